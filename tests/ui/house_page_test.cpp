// The house pages: the category bar, the unit panel and its three buttons, on every page.
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QTest>
#include <QToolBox>

#include "rules/catalog.h"
#include "tests/ui/editor_fixture.h"
#include "tests/ui/qt_test.h"

using klvr::test::Section;
using klvr::test::TEditorFixture;

namespace {

// Rows of the unit catalog, which SelectedUnit returns and Current takes. The speeds in the notes
// are those of the fixture's default rules: 4 lies inside the slider's range, 35 above its end at
// 28, and 0 below its start at 1, so the three Atreides units cover the slider's three cases.
constexpr int kScout = 0;        // speed 4
constexpr int kKindjal = 1;      // speed 35
constexpr int kConYard = 13;     // speed 0
constexpr int kHarkonnenScout = 25;

// Every catalog unit, its values telling it apart: cost i, build time "b<i>", speed 1 + i % 28, health "h<i>".
std::string AllUnitsRules() {
  // The catalog supplies the section headers, so a unit added there gets a section here too. Unit
  // 30, for example, gets cost "30", build time "b30", speed 1 + 30 % 28 = 3 and health "h30". The
  // remainder keeps every speed within 1 to 28, where the slider can show it exactly. Speeds
  // repeat after 28 units, so the cost and the health are what identify a unit.
  klvr::TUnitCatalog catalog;
  klvr::BuildCatalog(catalog);
  std::string text;
  for (std::size_t i = 0; i < catalog.size(); ++i) {
    const std::string n = std::to_string(i);
    text += Section(catalog[i].Header, n, "b" + n, std::to_string(1 + i % 28), "h" + n);
  }
  return text;
}

// Indexed by page number, 0 to 4. The letter begins the names of the page's fields and slider and
// the catalog keys of its units: page 1 has "HCost" and "HSpeed".
const char* const kLetters[] = {"A", "H", "O", "S", "G"};

}  // namespace

// Each test builds its own editor, so no edit carries over to the next one. Three sets of values
// matter throughout: what the panel shows, the current units and the loaded units. Clicking an
// item or "Reset" (Button2) copies current to panel, "Set" (Button1) copies panel to current, and
// "Default" (Button3) copies loaded to both. Names follow the page number: page p has the bar
// Outlook p+1, the panel GroupBox p+1 and the buttons from 3p+1 to 3p+3.
class HousePageTest : public klvr::test::TQtTest {
  Q_OBJECT

 private slots:
  void ClickingAUnitShowsItsValuesAndSelectsIt() {
    TEditorFixture editor;
    editor.ClickItem("Outlook1", "Scout");
    QCOMPARE(editor.Form1().SelectedUnit(0), kScout);
    QCOMPARE(editor.Panel("GroupBox1").title(), QString("Scout"));
    QCOMPARE(editor.Field("ACost").text(), QString("40"));
    QCOMPARE(editor.Field("ABuildTime").text(), QString("120"));
    QCOMPARE(editor.Slider("ASpeed").value(), 4);
    QVERIFY(editor.Slider("ASpeed").isEnabled());
    QCOMPARE(editor.Field("AHealth").text(), QString("120"));
    QCOMPARE(editor.Label("ASpeedlabel").text(), QString("4"));
  }

  // Both pages have an item "Scout", so a lookup by caption alone would find row 0 with cost 40 in
  // place of row 25 with cost 45. Each page also keeps its own selection: the click on the second
  // page must leave the first page's unit and fields as they were.
  void SameCaptionOnAnotherPageIsThatPagesUnit() {
    TEditorFixture editor;
    editor.ClickItem("Outlook1", "Scout");
    editor.OpenPage("Harkonnen");
    editor.ClickItem("Outlook2", "Scout");
    QCOMPARE(editor.Form1().SelectedUnit(1), kHarkonnenScout);
    QCOMPARE(editor.Field("HCost").text(), QString("45"));
    QCOMPARE(editor.Form1().SelectedUnit(0), kScout);
    QCOMPARE(editor.Field("ACost").text(), QString("40"));
  }

  // "Sniper" has no section in the file: the panel is cleared and "Set" stores nothing.
  void UnitNotReadClearsThePanel() {
    TEditorFixture editor;
    editor.ClickItem("Outlook1", "Construction yard");  // speed 0: the slider is disabled
    editor.ClickItem("Outlook1", "Sniper");
    // The title still follows the click, but no unit counts as selected. That empty selection is
    // what tells "clicked" from "shown from a file".
    QCOMPARE(editor.Form1().SelectedUnit(0), std::nullopt);
    QCOMPARE(editor.Panel("GroupBox1").title(), QString("Sniper"));
    QVERIFY(editor.Field("ACost").text().isEmpty());
    QVERIFY(editor.Field("ABuildTime").text().isEmpty());
    QVERIFY(editor.Field("AHealth").text().isEmpty());
    QCOMPARE(editor.Slider("ASpeed").value(), 1);
    QVERIFY(!editor.Slider("ASpeed").isEnabled());  // keeps its state

    // A copy, not a reference, so that the comparison below is with the records as they were
    // before "Set".
    const klvr::TUnitRecords before = editor.Form1().Units();
    editor.Type("ACost", "5");
    editor.ClickButton("Button1");
    QCOMPARE(editor.Form1().Units().CurrentUnits, before.CurrentUnits);
  }

  // With no unit shown the panel takes no typing that "Set" would ignore: fields and buttons are disabled
  // until a unit read from a file is shown; the slider keeps its own state.
  void NoUnitShownTakesNoInput() {
    TEditorFixture editor;
    // Collects the names of the enabled controls rather than one yes or no, so a failed comparison
    // prints which control was wrong. An empty list means the panel takes no input. The slider is
    // left out because it follows the unit's speed as well.
    const auto inputEnabled = [&](const QString& letter, int page) {
      QStringList enabled;
      for (const char* field : {"Cost", "BuildTime", "Health"}) {
        if (editor.Field(letter + field).isEnabled()) enabled << field;
      }
      // Three buttons to a page, numbered through all pages: page 0 has 1 to 3, page 2 has 7 to 9.
      for (int button = 3 * page + 1; button <= 3 * page + 3; ++button) {
        const QString name = QString("Button%1").arg(button);
        if (editor.Control<QAbstractButton>(name).isEnabled()) enabled << name;
      }
      return enabled;
    };
    // A widget reports its enabled state whether or not its page is open, so no page has to be
    // opened first.
    for (int page = 0; page < 5; ++page) {
      QCOMPARE(inputEnabled(kLetters[page], page), QStringList());
      QVERIFY(!editor.Slider(QString(kLetters[page]) + "Speed").isEnabled());  // no unit, no speed to move
    }
    editor.ClickItem("Outlook1", "Sniper");  // not read
    QCOMPARE(inputEnabled("A", 0), QStringList());
    editor.ClickItem("Outlook1", "Scout");
    QCOMPARE(inputEnabled("A", 0),
             QStringList({"Cost", "BuildTime", "Health", "Button1", "Button2", "Button3"}));
    QVERIFY(editor.Errors.isEmpty());
  }

  // The values are texts, not numbers: a trailing blank, an empty text and "1e3" must all be
  // stored as typed, with no trimming and no conversion.
  void SetStoresTheTypedTextsExactly() {
    TEditorFixture editor;
    editor.ClickItem("Outlook1", "Scout");
    editor.Type("ACost", "41 x ");
    editor.Type("ABuildTime", "");
    editor.Type("AHealth", "1e3");
    editor.ClickButton("Button1");
    const klvr::TUnit& unit = editor.Current(kScout);
    QCOMPARE(unit.Cost, std::string("41 x "));
    QCOMPARE(unit.BuildTime, std::string());
    QCOMPARE(unit.Health, std::string("1e3"));
    QCOMPARE(unit.Speed, 4);
    // "Set" changes only the current unit. The loaded one must keep the file's 40, since "Default"
    // takes its values from there.
    QCOMPARE(editor.Form1().Units().LoadedUnits.at(kScout).Cost, std::string("40"));
    QCOMPARE(editor.Field("ACost").text(), QString("41 x "));
    QVERIFY(editor.Errors.isEmpty());
    // A read passes over the blanks after "=", so " 42" would come back as "42": refused, nothing stored.
    editor.Type("ACost", " 42");
    // A valid health beside the refused cost: "Set" has to check every field before it stores the
    // first, or the 7 would get in without the cost.
    editor.Type("AHealth", "7");
    editor.ClickButton("Button1");
    QCOMPARE(editor.Errors.size(), 1);
    QCOMPARE(editor.Errors[0].Text, QString("The Cost value begins with a blank or a tab, which a rules file cannot keep."));
    QCOMPARE(unit.Cost, std::string("41 x "));
    QCOMPARE(unit.Health, std::string("1e3"));
  }

  // "Set" takes the slider's position as the speed only after the user has moved the slider.
  void SetStoresTheSliderOnlyWhenTheUserMovedIt_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("steps");       // arrow key presses on the slider, negative to the left
    QTest::addColumn<bool>("reset");      // "Reset" between the moves and "Set"
    QTest::addColumn<int>("stored");
    // Speed 35 is shown at the slider's end, 28. Storing the position without a move would
    // silently turn 35 into 28.
    QTest::newRow("speed 35, not moved") << "Kindjal infantry" << 0 << false << 35;
    QTest::newRow("speed 35, moved left") << "Kindjal infantry" << -1 << false << 27;
    // The slider already stands at its end, so the key press moves nothing and the 35 stays.
    QTest::newRow("speed 35, moved to the end") << "Kindjal infantry" << 1 << false << 35;
    // The slider stands at 1 but is disabled, so the two key presses do not reach it. Were they
    // taken, or the position stored, the speed would no longer be 0.
    QTest::newRow("speed 0, slider disabled") << "Construction yard" << 2 << false << 0;
    QTest::newRow("speed 4, moved right") << "Scout" << 1 << false << 5;
    // Three presses take the slider from 4 to 7. "Reset" puts it back to 4 and drops the move
    // before "Set" looks at it.
    QTest::newRow("speed 4, moved, then reset") << "Scout" << 3 << true << 4;
  }
  void SetStoresTheSliderOnlyWhenTheUserMovedIt() {
    QFETCH(QString, caption);
    QFETCH(int, steps);
    QFETCH(bool, reset);
    QFETCH(int, stored);
    TEditorFixture editor;
    editor.ClickItem("Outlook1", caption);
    QSlider& slider = editor.Slider("ASpeed");
    for (int i = 0; i < std::abs(steps); ++i) QTest::keyClick(&slider, steps < 0 ? Qt::Key_Left : Qt::Key_Right);
    if (reset) editor.ClickButton("Button2");
    editor.ClickButton("Button1");
    // The selection can be dereferenced without a check because each caption in the table is a
    // unit the default rules hold. A row for a unit without a section, such as "Sniper", would
    // have no value here.
    QCOMPARE(editor.Current(*editor.Form1().SelectedUnit(0)).Speed, stored);
  }

  // What counts is that the user moved the slider, not where it ends up. It goes 28, 27, 28, so
  // its position is the same as at the start, yet 28 is stored in place of 35. A comparison of the
  // positions before and after would miss this.
  void MovedBackToWhereItWasStillCountsAsMoved() {
    TEditorFixture editor;
    editor.ClickItem("Outlook1", "Kindjal infantry");  // speed 35, shown at 28
    QTest::keyClick(&editor.Slider("ASpeed"), Qt::Key_Left);
    QTest::keyClick(&editor.Slider("ASpeed"), Qt::Key_Right);
    editor.ClickButton("Button1");
    QCOMPARE(editor.Current(kKindjal).Speed, 28);
  }

  void SpeedAboveTheRangeShowsTheEndAndDefaultBringsItBack() {
    TEditorFixture editor;
    editor.ClickItem("Outlook1", "Kindjal infantry");
    QCOMPARE(editor.Slider("ASpeed").value(), 28);
    QTest::keyClick(&editor.Slider("ASpeed"), Qt::Key_Left);
    editor.ClickButton("Button1");
    QCOMPARE(editor.Current(kKindjal).Speed, 27);
    // The slider cannot show 35, so the value has to come from the loaded unit. Afterwards slider
    // and label differ on purpose: 28 is the nearest position, 35 the real speed.
    editor.ClickButton("Button3");
    QCOMPARE(editor.Current(kKindjal).Speed, 35);
    QCOMPARE(editor.Slider("ASpeed").value(), 28);
    QCOMPARE(editor.Label("ASpeedlabel").text(), QString("35"));
  }

  void SpeedZeroDisablesTheSliderAndTheLabelSaysZero() {
    TEditorFixture editor;
    editor.ClickItem("Outlook1", "Construction yard");
    QVERIFY(!editor.Slider("ASpeed").isEnabled());
    QCOMPARE(editor.Slider("ASpeed").value(), 1);
    QCOMPARE(editor.Label("ASpeedlabel").text(), QString("0"));
    // "Reset" fills the panel again, which must neither enable the slider nor let its position, 1,
    // reach the label.
    editor.ClickButton("Button2");
    QCOMPARE(editor.Label("ASpeedlabel").text(), QString("0"));
    QVERIFY(!editor.Slider("ASpeed").isEnabled());
    // "Set" must not take the 1 at which the disabled slider stands.
    editor.ClickButton("Button1");
    QCOMPARE(editor.Current(kConYard).Speed, 0);
  }

  // The label tells the shown unit's own speed, and the slider's position once the user moves it.
  void SpeedLabelTellsTheUnitsOwnSpeed() {
    TEditorFixture editor;
    // The slider's value does not change here, and Qt sends valueChanged only on a change. The
    // label therefore has to be written when the unit is shown, not just when the slider reports a
    // move.
    editor.ClickItem("Outlook1", "Light infantry");  // speed 1, as the slider stands
    QCOMPARE(editor.Label("ASpeedlabel").text(), QString("1"));
    editor.ClickItem("Outlook1", "Kindjal infantry");
    QCOMPARE(editor.Label("ASpeedlabel").text(), QString("35"));
    QCOMPARE(editor.Slider("ASpeed").value(), 28);
    editor.ClickItem("Outlook1", "Scout");
    QCOMPARE(editor.Label("ASpeedlabel").text(), QString("4"));
    QTest::keyClick(&editor.Slider("ASpeed"), Qt::Key_Right);
    QCOMPARE(editor.Label("ASpeedlabel").text(), QString("5"));
    klvr::test::TSeenBox seen;
    // The answer has to be arranged before the click, because the question comes up while the
    // click is still being handled. It is asked because the slider was moved from 4 to 5 without
    // "Set".
    klvr::test::AnswerNextBox(seen, QMessageBox::No);  // the move goes
    editor.ClickItem("Outlook1", "Sniper");  // not read
    QVERIFY(editor.Label("ASpeedlabel").text().isEmpty());
  }

  void ResetShowsTheStoredValuesAgain() {
    TEditorFixture editor;
    editor.ClickItem("Outlook1", "Scout");
    editor.Type("ACost", "99");
    QTest::keyClick(&editor.Slider("ASpeed"), Qt::Key_Right);
    editor.ClickButton("Button2");
    QCOMPARE(editor.Field("ACost").text(), QString("40"));
    QCOMPARE(editor.Slider("ASpeed").value(), 4);
    QCOMPARE(editor.Label("ASpeedlabel").text(), QString("4"));
    QCOMPARE(editor.Panel("GroupBox1").title(), QString("Scout"));

    // Second half: after a "Set", "Reset" goes back to the stored 99, not to the file's 40. Going
    // back to the file is the work of "Default".
    editor.Type("ACost", "99");
    editor.ClickButton("Button1");
    editor.Type("ACost", "100");
    editor.ClickButton("Button2");
    QCOMPARE(editor.Field("ACost").text(), QString("99"));
  }

  void DefaultBringsBackTheValuesLastRead() {
    TEditorFixture editor;
    editor.ClickItem("Outlook1", "Scout");
    editor.Type("ACost", "99");
    editor.Type("AHealth", "1");
    QTest::keyClick(&editor.Slider("ASpeed"), Qt::Key_Right);
    editor.ClickButton("Button1");
    editor.ClickButton("Button3");
    // Compares the whole record, so the build time, which was not edited, is covered too.
    QCOMPARE(editor.Current(kScout), editor.Form1().Units().LoadedUnits.at(kScout));
    QCOMPARE(editor.Field("ACost").text(), QString("40"));
    QCOMPARE(editor.Field("AHealth").text(), QString("120"));
    QCOMPARE(editor.Slider("ASpeed").value(), 4);
    QCOMPARE(editor.Label("ASpeedlabel").text(), QString("4"));
  }

  // Changing pages must not fill the panel again from the stored unit: 777 was typed but never
  // set, so it exists only in the field.
  void PageKeepsItsTypedTextAcrossPageChanges() {
    TEditorFixture editor;
    editor.OpenPage("Harkonnen");
    editor.ClickItem("Outlook2", "Buzzsaw");
    editor.Type("HCost", "777");
    editor.OpenPage("Ordos");
    editor.OpenPage("Harkonnen");
    QCOMPARE(editor.Field("HCost").text(), QString("777"));
    QCOMPARE(editor.Panel("GroupBox2").title(), QString("Buzzsaw"));
  }

  // The fields show the file's bytes as Windows-1252 and give untouched text back byte for byte.
  void AnsiTextGoesBackByteForByte() {
    // Bytes such as 0x81, which Windows-1252 leaves unassigned, must become the control character
    // of the same number, U+0081, and turn back into the same byte. The blank before "caf" also
    // ends the hex escape, which would otherwise swallow those letters as further digits.
    TEditorFixture editor(Section("[ATScout]", "\x80\x81 caf\xE9", "\x8D\x8F\x90\x9D", "4", "\xFF"));
    editor.ClickItem("Outlook1", "Scout");
    QCOMPARE(editor.Field("ACost").text(), QString::fromUtf8("\u20AC\u0081 caf\u00E9"));
    QCOMPARE(editor.Field("AHealth").text(), QString::fromUtf8("\u00FF"));
    // Nothing was typed, so "Set" sends each text through both conversions, bytes to field and
    // field to bytes.
    editor.ClickButton("Button1");
    QCOMPARE(editor.Current(kScout).Cost, std::string("\x80\x81 caf\xE9"));
    QCOMPARE(editor.Current(kScout).BuildTime, std::string("\x8D\x8F\x90\x9D"));
    QCOMPARE(editor.Current(kScout).Health, std::string("\xFF"));
  }

  // Every byte a line can hold (all but the line ends and Ctrl-Z) survives a field untouched.
  void EveryByteOfALineSurvivesTheField() {
    std::string bytes;
    // That leaves 253 bytes. The first is NUL, so the value does not begin with a blank or tab,
    // which a read would pass over. The NUL is also why the text is built in a std::string: a C
    // string would end at it.
    for (int byte = 0; byte < 256; ++byte) {
      if (byte != '\r' && byte != '\n' && byte != 26) bytes += static_cast<char>(byte);
    }
    TEditorFixture editor(Section("[ATScout]", bytes, "1", "4", "1"));
    // Checked before the field is involved, so that a byte lost in reading the file is not taken
    // for one lost in the field.
    QCOMPARE(editor.Current(kScout).Cost, bytes);
    editor.ClickItem("Outlook1", "Scout");
    editor.ClickButton("Button1");
    QCOMPARE(editor.Current(kScout).Cost, bytes);
  }

  void CharacterTheFileCannotHoldIsAnErrorAndStoresNothing() {
    TEditorFixture editor;
    editor.ClickItem("Outlook1", "Scout");
    editor.Type("ACost", "41");
    editor.Type("ABuildTime", QString::fromUtf8("\u0141\u00F3d\u017A"));
    editor.ClickButton("Button1");
    QCOMPARE(editor.Errors.size(), 1);
    QCOMPARE(editor.Errors[0].Text,
             QString::fromUtf8("The Buildtime field holds the character \u0141, U+0141, which a rules file cannot store."));
    QCOMPARE(editor.Current(kScout).Cost, std::string("40"));
    QCOMPARE(editor.Current(kScout).BuildTime, std::string("120"));
  }

  // A line break would end the value's line and a Ctrl-Z the file, and a NUL is no text, so a pasted one
  // stores nothing.
  void LineBreakCtrlZOrNulIsAnErrorAndStoresNothing() {
    const struct {
      const char* Field;
      const char* Name;
    } fields[] = {{"ACost", "Cost"}, {"ABuildTime", "Buildtime"}, {"AHealth", "Health"}};
    for (const auto& field : fields) {
      for (const char byte : {'\r', '\n', '\x1a', '\0'}) {
        // A new editor for each of the twelve pairs of field and character, so that one error is
        // the right count every time.
        TEditorFixture editor;
        const klvr::TUnit before = editor.Current(kScout);
        editor.ClickItem("Outlook1", "Scout");
        // A valid edit next to the refused one, which would show up if "Set" stored field by
        // field. When the cost is itself the field under test, the next line replaces it.
        editor.Type("ACost", "41");
        // The character is placed with setText, giving for example "1", carriage return, "2",
        // because a key press of Return would act as a command instead of entering text.
        editor.Field(field.Field).setText(QString("1") + QChar(byte) + "2");
        editor.ClickButton("Button1");
        QCOMPARE(editor.Errors.size(), 1);
        const QString refused = byte == '\0' ? "a NUL byte" : "a line break or Ctrl-Z";
        QCOMPARE(editor.Errors[0].Text,
                 QString("The %1 field holds %2, which a rules file cannot store.").arg(field.Name, refused));
        // The field's name is passed along because a failure inside these loops would not
        // otherwise say which field it was.
        QVERIFY2(editor.Current(kScout) == before, field.Field);
      }
    }
  }

  // Every item of every bar shows the unit of its own catalog row, and every row of a page has an item.
  void EveryItemShowsItsOwnUnit() {
    // With these rules every unit can be read, and its cost is its own row number, so the panel
    // itself tells which unit it shows.
    TEditorFixture editor(AllUnitsRules());
    klvr::TUnitCatalog catalog;
    klvr::BuildCatalog(catalog);
    const QStringList pages = {"Atreides", "Harkonnen", "Ordos", "Subhouses", "General"};
    for (int page = 0; page < 5; ++page) {
      editor.OpenPage(pages[page]);
      const QString letter = kLetters[page];
      const QString bar = QString("Outlook%1").arg(page + 1);
      QList<int> shown;
      // Takes the lists of all categories, not only the open one.
      for (QListWidget* list : editor.Control<QToolBox>(bar).findChildren<QListWidget*>()) {
        for (int row = 0; row < list->count(); ++row) {
          const QString caption = list->item(row)->text();
          editor.ClickItem(bar, caption);
          const std::optional<int> index = editor.Form1().SelectedUnit(page);
          // Must come before the index is used below: it ends the test with the item's name if the
          // click selected nothing.
          QVERIFY2(index.has_value(), qPrintable(letter + caption));
          QCOMPARE(QString::fromStdString(catalog[*index].Key), letter + caption);
          QCOMPARE(editor.Field(letter + "Cost").text(), QString::number(*index));
          QCOMPARE(editor.Field(letter + "Health").text(), QString("h%1").arg(*index));
          // Row 25 shows 26, and row 28 shows 1 again.
          QCOMPARE(editor.Slider(letter + "Speed").value(), 1 + *index % 28);
          shown << *index;
        }
      }
      const klvr::TPageRange range = *klvr::PageRange(letter[0].toLatin1());
      // The bar's order is not the catalog's: the Atreides construction yard comes first in the
      // bar but is row 13. Sorted, the list must equal the page's range with both ends included,
      // so a missing unit and one listed twice both fail.
      std::sort(shown.begin(), shown.end());
      QList<int> all;
      for (int i = range.First; i <= range.Last; ++i) all << i;
      QCOMPARE(shown, all);
    }
    QVERIFY(editor.Errors.isEmpty());
  }

  void EnterAndSpaceActivateTheCurrentItem_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
  }
  void EnterAndSpaceActivateTheCurrentItem() {
    QFETCH(int, key);
    TEditorFixture editor;
    QListWidget* list = editor.Item("Outlook1", "Construction yard").listWidget();
    list->setFocus();
    // NoUpdate moves the current row without selecting it. That gives the state in which the
    // keyboard stands on an item that is not shown yet, and the title is still the initial "Name".
    list->setCurrentRow(0, QItemSelectionModel::NoUpdate);  // where the keyboard stands, not highlighted
    QCOMPARE(editor.Panel("GroupBox1").title(), QString("Name"));
    QTest::keyClick(list, Qt::Key(key));
    QCOMPARE(editor.Form1().SelectedUnit(0), kConYard);
    QVERIFY(list->currentItem()->isSelected());
    editor.Type("ACost", "typed");
    // Activating the unit already shown must not fill the panel again, or the text typed but not
    // set would be lost without a question.
    QTest::keyClick(list, Qt::Key(key));  // the unit shown: the typing stays
    QCOMPARE(editor.Field("ACost").text(), QString("typed"));
    editor.ClickButton("Button2");  // "Reset" shows the unit again
    QTest::keyClick(list, Qt::Key(key));
    QCOMPARE(editor.Field("ACost").text(), QString("2000"));
  }

  // Moving the highlight by the keyboard shows its unit, as a click would.
  void KeysThatMoveTheHighlightShowItsUnit_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Down") << "Construction yard" << int(Qt::Key_Down) << "Windtrap";
    QTest::newRow("Up") << "Light infantry" << int(Qt::Key_Up) << "Scout";
    QTest::newRow("Home") << "Refinery" << int(Qt::Key_Home) << "Construction yard";
    QTest::newRow("End") << "Refinery" << int(Qt::Key_End) << "Palace";
    // End stays within the list that has the focus, so from "Scout" it reaches the last infantry
    // item and not the last item of the bar.
    QTest::newRow("End of another category") << "Scout" << int(Qt::Key_End) << "Engineer";
    // The one row where the highlight cannot move, so nothing is asked and the typed text stays.
    QTest::newRow("Up at the top") << "Construction yard" << int(Qt::Key_Up) << "Construction yard";
  }
  void KeysThatMoveTheHighlightShowItsUnit() {
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, shown);
    TEditorFixture editor;
    editor.ClickItem("Outlook1", from);
    QListWidget* list = editor.Item("Outlook1", from).listWidget();
    editor.Type("ACost", "typed");
    klvr::test::TSeenBox seen;
    // The question is expected only when another unit is to be shown. It has to be arranged before
    // the key press that brings it up.
    if (shown != from) klvr::test::AnswerNextBox(seen, QMessageBox::No);  // the typing goes
    QTest::keyClick(list, Qt::Key(key));
    QCOMPARE(editor.Panel("GroupBox1").title(), shown);
    QCOMPARE(list->selectedItems(), QList<QListWidgetItem*>({&editor.Item("Outlook1", shown)}));
    // A key that leaves the highlight where it is shows nothing anew, so the typed text stays.
    const std::optional<int> unit = editor.Form1().SelectedUnit(0);
    // An item whose unit the file does not hold leaves the selection empty and the field cleared,
    // so the expected text is then empty.
    const QString cost = unit ? QString::fromStdString(editor.Current(*unit).Cost) : QString();
    QCOMPARE(editor.Field("ACost").text(), shown == from ? QString("typed") : cost);
  }

  // Home and End on a category header choose the first and the last item of the open category.
  void HomeAndEndOnAHeaderChooseInTheOpenCategory() {
    TEditorFixture editor;
    // "Air" is not the open category; the bar starts with the structures open. The keys must act
    // on the open list, not on the one that belongs to the focused header.
    QAbstractButton* air = &editor.Header("Outlook1", "Air");
    QTest::keyClick(air, Qt::Key_End);
    QCOMPARE(editor.Panel("GroupBox1").title(), QString("Palace"));
    QTest::keyClick(air, Qt::Key_Home);
    QCOMPARE(editor.Form1().SelectedUnit(0), kConYard);
  }

  // On a header the arrow keys move to the header above or below, and Enter opens its category.
  void ArrowKeysOnAHeaderMoveBetweenHeadersAndEnterOpens() {
    TEditorFixture editor;
    // Qt reports a focus widget only while one of the application's windows is active, so the
    // window is activated and waited for before any focus is checked.
    QApplication::setActiveWindow(&editor.Form1());
    QVERIFY(QTest::qWaitForWindowActive(&editor.Form1()));
    QToolBox& bar = editor.Control<QToolBox>("Outlook1");
    // Gives an empty text when the focus is on something other than a button, so the comparisons
    // fail cleanly instead of using a null pointer.
    const auto focusedHeader = [] {
      const auto* header = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
      return header != nullptr ? header->text() : QString();
    };
    editor.Header("Outlook1", "Vehicles").setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(focusedHeader(), QString("Infantry"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(bar.itemText(bar.currentIndex()), QString("Infantry"));
    // Moving between headers changes only the focus: "Infantry" stays open while "Vehicles" has
    // the keyboard.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(focusedHeader(), QString("Vehicles"));
    QCOMPARE(bar.itemText(bar.currentIndex()), QString("Infantry"));
    // Left does the same as Up. The next press shows that the first header does not wrap round to
    // the last.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(focusedHeader(), QString("Structures"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);  // the first stays
    QCOMPARE(focusedHeader(), QString("Structures"));
    QCOMPARE(editor.Panel("GroupBox1").title(), QString("Name"));
  }

  // The bar highlights one item, the shown one, also across its categories.
  void OnlyTheShownItemIsHighlighted() {
    TEditorFixture editor;
    editor.ClickItem("Outlook1", "Scout");
    editor.ClickItem("Outlook1", "Windtrap");
    // Every category has its own list with its own selection, and Qt clears a selection only
    // within one list. The highlight in the category just left has to be removed separately, in
    // both directions.
    QCOMPARE(editor.Item("Outlook1", "Scout").listWidget()->selectedItems(), QList<QListWidgetItem*>());
    QVERIFY(editor.Item("Outlook1", "Windtrap").isSelected());
    editor.ClickItem("Outlook1", "Scout");
    QCOMPARE(editor.Item("Outlook1", "Windtrap").listWidget()->selectedItems(), QList<QListWidgetItem*>());
    QCOMPARE(editor.Form1().SelectedUnit(0), kScout);
  }

  // Enter in any field of the panel stores the unit, as "Set" does.
  void EnterInAFieldStoresTheUnit_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    QTest::newRow("cost, Return") << "ACost" << int(Qt::Key_Return);
    QTest::newRow("build time, Enter") << "ABuildTime" << int(Qt::Key_Enter);
    QTest::newRow("health, Return") << "AHealth" << int(Qt::Key_Return);
  }
  // All three fields are changed before the key press, so the test fails if Enter stores only the
  // field it was pressed in.
  void EnterInAFieldStoresTheUnit() {
    QFETCH(QString, field);
    QFETCH(int, key);
    TEditorFixture editor;
    editor.ClickItem("Outlook1", "Scout");
    editor.Type("ACost", "41");
    editor.Type("ABuildTime", "121");
    editor.Type("AHealth", "122");
    QTest::keyClick(&editor.Field(field), Qt::Key(key));
    const klvr::TUnit& unit = editor.Current(kScout);
    QCOMPARE(unit.Cost, std::string("41"));
    QCOMPARE(unit.BuildTime, std::string("121"));
    QCOMPARE(unit.Health, std::string("122"));
  }

  // From an item list, Tab reaches the next category's header, Space opens it, and Tab enters its items.
  void KeyboardReachesEveryCategory() {
    TEditorFixture editor;
    QApplication::setActiveWindow(&editor.Form1());
    QVERIFY(QTest::qWaitForWindowActive(&editor.Form1()));
    QToolBox& bar = editor.Control<QToolBox>("Outlook1");
    QListWidget* structures = editor.Item("Outlook1", "Construction yard").listWidget();
    structures->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(qobject_cast<QAbstractButton*>(QApplication::focusWidget())->text(), QString("Vehicles"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(bar.itemText(bar.currentIndex()), QString("Vehicles"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), editor.Item("Outlook1", "Sand bike").listWidget());
    // No arrow key was pressed, so the list must already have its first item as the current one
    // when Tab enters it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(editor.Panel("GroupBox1").title(), QString("Sand bike"));
  }

  void HeaderClickOpensTheCategoryOnly() {
    TEditorFixture editor;
    QToolBox& bar = editor.Control<QToolBox>("Outlook1");
    QCOMPARE(bar.currentIndex(), 0);
    // The header is found by its text and clicked with the mouse. Opening a category must select
    // no unit and leave the panel's title alone.
    for (QAbstractButton* header : bar.findChildren<QAbstractButton*>()) {
      if (header->text() == "Infantry") QTest::mouseClick(header, Qt::LeftButton);
    }
    QCOMPARE(bar.itemText(bar.currentIndex()), QString("Infantry"));
    QCOMPARE(editor.Panel("GroupBox1").title(), QString("Name"));
    QCOMPARE(editor.Form1().SelectedUnit(0), std::nullopt);
  }

  void ControlsHaveAccessibleNamesAndTabRunsFromTheBarDownThePanel() {
    TEditorFixture editor;
    for (const char* letter : kLetters) {
      const QString l(letter);
      QCOMPARE(editor.Field(l + "Cost").accessibleName(), QString("Cost"));
      QCOMPARE(editor.Field(l + "BuildTime").accessibleName(), QString("Buildtime"));
      QCOMPARE(editor.Slider(l + "Speed").accessibleName(), QString("Speed"));
      QCOMPARE(editor.Field(l + "Health").accessibleName(), QString("Health"));
    }
    // The unit also needs a speed the slider can take: with the construction yard's 0 the slider
    // would be disabled, and Tab would pass over "ASpeed".
    editor.ClickItem("Outlook1", "Scout");  // the panel takes input once a unit is shown
    QApplication::setActiveWindow(&editor.Form1());
    QVERIFY(QTest::qWaitForWindowActive(&editor.Form1()));
    // From the bar's last header.
    QCOMPARE(editor.TabOrderFromHeader("Outlook1", "Air", 7), QStringList({"ACost", "ABuildTime", "ASpeed", "AHealth", "Button3", "Button2", "Button1"}));
  }
};

// Supplies main, which creates the application object the widgets need and runs each private slot
// as a test. Slots ending in _data are not run as tests but give the rows for the slot of the same
// name.
QTEST_MAIN(HousePageTest)
#include "house_page_test.moc"
