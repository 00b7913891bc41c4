// The document and its events: who hears what, in which order, and what one user action makes one step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/document.h"
#include "editor/main_editor.h"
#include "editor/notifier.h"
#include "tests/editor/fake_panel.h"

namespace klvr {
namespace {

using test::TEditorWithPanels;
using test::TFakeWindow;
using test::TWorkingFolder;
using test::WriteBytes;

// Positions in CurrentUnits, which the field references in the events use too.
constexpr int kScout = 0, kAssault = 30;

// The last subscription outlives its notifier, which the sanitizers watch.
TEST(Notifier, TellsThoseSubscribedInOrderAndNoneThatLeftWhileItTold) {
  // Declared before the notifier, so it is destroyed after it; ending a subscription must
  // therefore cope with a notifier that is gone.
  TNotifier<int>::TSubscription outliving;
  TNotifier<int> notifier;
  std::vector<std::string> told;
  // Declared ahead of the first observer, whose callback cancels it by reference.
  TNotifier<int>::TSubscription second;
  // Subscribed before the others and yet told after them: SubscribeLast decides the place, not the
  // time of subscribing.
  const TNotifier<int>::TSubscription last =
      notifier.SubscribeLast([&](int event) { told.push_back("last " + std::to_string(event)); });
  TNotifier<int>::TSubscription first = notifier.Subscribe([&](int event) {
    told.push_back("first " + std::to_string(event));
    second.Cancel();  // the observer after it leaves before its turn
  });
  second = notifier.Subscribe([&](int event) { told.push_back("second " + std::to_string(event)); });
  notifier.Notify(1);
  EXPECT_EQ(told, (std::vector<std::string>{"first 1", "last 1"}));

  second = notifier.Subscribe([&](int event) { told.push_back("third " + std::to_string(event)); });
  // After this only "third" and "last" remain, so event 2 adds "third 2" and "last 2" and nothing
  // from the first observer.
  first = {};  // a subscription given another ends the one it held
  notifier.Notify(2);
  EXPECT_EQ(told, (std::vector<std::string>{"first 1", "last 1", "third 2", "last 2"}));
  outliving = notifier.Subscribe([&](int) { told.push_back("outliving"); });
}

// A unit's section in which only the cost varies; the tests can then expect a save to find no
// other field changed.
std::string Section(const char* header, const char* cost) {
  return std::string(header) + "\r\nCost = " + cost + "\r\nBuildTime = 120\r\nSpeed = 4\r\nHealth = 120\r\n";
}

// The event kinds as names, with what the file events say.
struct TEventLog {
  // The callback keeps a pointer to this log. The subscription is the last member, so it starts
  // once Names and Written exist and ends before they are destroyed.
  explicit TEventLog(TDocument& document)
      : following(document.Events().Subscribe([this](const TDocumentEvent& event) { Hear(event); })) {}

  // Turns each event into a short name, so a test can compare the whole order in one list. The
  // counts are part of the name: "changed 3" is one event about three fields.
  void Hear(const TDocumentEvent& event) {
    if (const auto* read = std::get_if<TRulesRead>(&event)) {
      Names.push_back(read->Whole ? "read" : "read broken off");
    } else if (const auto* saved = std::get_if<TRulesSaved>(&event)) {
      Names.push_back("saved " + std::to_string(saved->Written.size()));
      Written = saved->Written;
    } else if (const auto* changed = std::get_if<TValuesChanged>(&event)) {
      Names.push_back("changed " + std::to_string(changed->Fields.size()));
    } else if (std::holds_alternative<TValuesWillChange>(event)) {
      Names.push_back("will change");
    } else if (std::holds_alternative<TPendingEditsChanged>(event)) {
      Names.push_back("typing");
    } else {
      Names.push_back("history");
    }
  }

  std::vector<std::string> Names;
  TFieldRefs Written;
  TDocumentEvents::TSubscription following;
};

// An editor with fake panels and a fake window, over a rules file in a folder of its own. The
// constructor writes the file but does not read it, so a test can subscribe or replace the file
// before it calls ReadStartupRules.
class Document : public ::testing::Test {
 protected:
  Document() {
    WriteBytes(folder / "Rules.txt", Section("[ATScout]", "40") + Section("[HKAssault]", "700"));
    Core().AttachWindow(window);
  }
  TMainEditor& Core() { return editor.Editor; }
  // Leaves the cost typed but not stored: the fake panel only marks the text as typed, and the
  // value changes when StoreUnit or a save takes it up.
  void Type(int page, const char* caption, std::u16string cost) {
    editor.Pages[page]->ShowUnit(caption);
    editor.Panels[page].Type(TField::Cost, std::move(cost));
  }
  const TUnit& Current(int unit) { return Core().Records().CurrentUnits.at(unit); }

  TWorkingFolder folder;
  TEditorWithPanels editor;
  TFakeWindow window;
};

TEST_F(Document, TellsOfAReadAChangeAndASaveWithTheFieldsItWrote) {
  TEventLog log(Core().Document());
  Core().ReadStartupRules();
  Type(0, "Scout", u"41");
  editor.Pages[0]->StoreUnit();  // "Set" stores the panel's three text fields
  ASSERT_TRUE(Core().SaveFile(window));
  // Storing the panel reports three fields, but only Cost, 40 to 41, differs from the file, so the
  // save writes one. "will change" comes before "changed", which lets an observer act while the
  // old values still stand.
  EXPECT_EQ(log.Names, (std::vector<std::string>{"history", "read", "typing", "will change", "changed 3", "history", "typing", "saved 1"}));
  EXPECT_EQ(log.Written, (TFieldRefs{{kScout, TField::Cost}}));
  EXPECT_EQ(Core().Document().LastEvent(), TFileEvent::Saved);
}

TEST_F(Document, AReadThatBreaksOffSaysSoAndNamesNoFileForTheStatusLine) {
  // The error sits in the second section, so the first unit has been read by the time the read
  // throws.
  WriteBytes(folder / "Rules.txt", Section("[ATScout]", "40") + "[HKAssault]\r\nSpeed = x\r\n");
  TEventLog log(Core().Document());
  EXPECT_ANY_THROW(Core().ReadStartupRules());
  EXPECT_EQ(log.Names, (std::vector<std::string>{"history", "read broken off"}));
  EXPECT_EQ(Current(kScout).Cost, "40") << "what it read before the error";
  EXPECT_EQ(Core().Document().LastEvent(), TFileEvent::NoneRead);
}

// Typing on two pages, stored by the save, is one step that one Undo takes back whole.
TEST_F(Document, ASaveThatStoresTypingOfSeveralPagesMakesOneStep) {
  Core().ReadStartupRules();
  Type(0, "Scout", u"41");
  Type(1, "Assault tank", u"701");
  ASSERT_TRUE(Core().SaveFile(window));
  EXPECT_EQ(Current(kScout).Cost, "41");
  EXPECT_EQ(Current(kAssault).Cost, "701");
  EXPECT_EQ(Core().UndoCaption(), u"Undo typing stored by Save file");
  Core().Undo();
  EXPECT_EQ(Current(kScout).Cost, "40");
  EXPECT_EQ(Current(kAssault).Cost, "700");
  // One Undo leaves nothing more to undo: both pages' changes were in that step, and reading the
  // file made none.
  EXPECT_FALSE(Core().CanUndo());
  EXPECT_EQ(Core().RedoCaption(), u"Redo typing stored by Save file");
}

// A step inside another is part of it; a step in which nothing changed is none.
TEST_F(Document, AStepOfOneChangeKeepsItsNameAndAnEmptyStepIsNone) {
  Core().ReadStartupRules();
  TDocument& document = Core().Document();
  {
    // A step lasts as long as its object, so it needs a named variable; a temporary would end at
    // once. The inner one is destroyed first, then the outer.
    const TDocument::TStep outer = document.BeginStep(u"outer");
    const TDocument::TStep inner = document.BeginStep(u"inner");
  }
  EXPECT_FALSE(document.CanUndo());
  {
    const TDocument::TStep step = document.BeginStep(u"both");
    // With a single change inside, the step takes the change's own name, not "both".
    document.ChangeValues({{kScout, TField::Cost, "42"}}, u"change of Cost of Scout", TChangeOrigin::Cell);
  }
  EXPECT_EQ(document.UndoName(), u"change of Cost of Scout");
  {
    const TDocument::TStep step = document.BeginStep(u"both");
    const TDocument::TStep inner = document.BeginStep(u"inner");
    document.ChangeValues({{kScout, TField::Cost, "43"}}, u"first", TChangeOrigin::Cell);
    // Two changes make the outermost step's name count: "both", not "inner" or "second". Scout's
    // cost goes 42, 43, 44 within the step, and Undo returns to 42, passing over 43.
    document.ChangeValues({{kScout, TField::Cost, "44"}, {kAssault, TField::Cost, "9"}}, u"second", TChangeOrigin::Paste);
  }
  EXPECT_EQ(document.UndoName(), u"both");
  document.Undo();
  EXPECT_EQ(Current(kScout).Cost, "42") << "as before the step's first change";
  EXPECT_EQ(Current(kAssault).Cost, "700");
}

}  // namespace
}  // namespace klvr
