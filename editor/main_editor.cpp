#include "editor/main_editor.h"

#include <exception>
#include <filesystem>
#include <stdexcept>

#include "editor/balance_patch.h"
#include "editor/counted_text.h"
#include "editor/error_text.h"
#include "editor/field_text.h"
#include "editor/file_commands.h"
#include "editor/house_pages.h"
#include "editor/listing.h"
#include "editor/main_menu.h"
#include "editor/unsaved_changes.h"
#include "game/game_data_dir.h"
#include "game/game_files.h"
#include "game/host_path.h"
#include "rules/patch_check.h"
#include "rules/patch_line.h"
#include "rules/patch_reader.h"
#include "rules/patch_writer.h"
#include "rules/unit_values.h"
#include "rules/units_csv.h"

namespace klvr {
namespace {

// Runs a command on a patch file; an error it raises names that file as the user picked it.
template <class F>
auto ConcerningPatch(const std::filesystem::path& path, F command) {
  try {
    return command();
  } catch (const EPlaceError&) {
    throw;
  } catch (const EPatchTooLarge& error) {
    throw EPlaceError(std::string("The patch is ") + error.what(), std::filesystem::absolute(path).u16string());
  } catch (const std::exception& error) {
    throw EPlaceError(ErrorMessage(error), std::filesystem::absolute(path).u16string());
  }
}

std::string FileName(TRulesFile file) { return file == TRulesFile::Startup ? kStartupRulesFileName : kRulesFileName; }

// The changes behind the refusals of stale old values, with the values they expect and find.
std::vector<TStaleChange> StaleChanges(const TPatch& patch, const std::vector<TRefusal>& refusals,
                                       const TUnitCatalog& catalog, const TUnits& units) {
  std::vector<TStaleChange> stale;
  for (const TRefusal& refusal : refusals) {
    for (const TPatchChange& change : patch.Changes) {
      if (change.Line != refusal.Line) continue;
      const int unit = change.New.Unit;
      const TField field = change.New.Field;
      stale.push_back({UnitTitle(catalog[unit].Key), field, ValueText(units[unit], field), change.Old,
                       field == TField::Speed ? std::to_string(change.New.Speed) : change.New.Text});
    }
  }
  return stale;
}

bool AllStale(const std::vector<TRefusal>& refusals) {
  for (const TRefusal& refusal : refusals) {
    if (!refusal.StaleOldValue) return false;
  }
  return true;
}

TValueChanges NewValues(const std::vector<TPatchChange>& changes) {
  TValueChanges values;
  for (const TPatchChange& change : changes) values.push_back(change.New);
  return values;
}

TRulesFile SaveTargetOf(TSaveCommand command) {
  return command == TSaveCommand::SaveFile ? TRulesFile::Working : TRulesFile::Game;
}

// A value as a question shows it, its bytes that are no text escaped, cut short where it would fill the box.
std::u16string Shown(std::string_view value) {
  constexpr std::size_t kLongest = 40;
  if (value.size() <= kLongest) return FieldText(Escaped(value));
  return FieldText(Escaped(value.substr(0, kLongest))) + u"\u2026";
}

}  // namespace

std::u16string SaveQuestion(std::u16string_view target) {
  return u"Save your changes to " + std::u16string(target) + u" before closing?";
}

std::u16string ReadQuestion(std::u16string_view source) {
  return u"Reading " + std::u16string(source) + u" replaces the changes you have not saved. Read it all the same?";
}

std::u16string UnmarkedChangesQuestion(std::u16string_view target, const TUnitCatalog& catalog,
                                       const std::vector<TUnmarkedChange>& changes) {
  std::u16string list = ListedItems(changes.size(), u", ", [&](std::size_t i) {
    const TUnmarkedChange& change = changes[i];
    return UnitTitle(catalog.at(change.Unit).Key) + u" " +
           FieldText(KeyName(change.Field)) + u" " + Shown(change.Old) + u" \u2192 " + Shown(change.New);
  });
  return u"Saving to " + std::u16string(target) + u" also changes " +
         Counted(changes.size(), u"value that you did not change", u"values that you did not change") +
         u" in this run:" + list.substr(1) + u".";
}

std::u16string LinelessValuesQuestion(std::u16string_view fileName, const TUnitCatalog& catalog,
                                      const std::vector<TLinelessValue>& values) {
  const std::u16string list = ListedItems(values.size(), u", ", [&](std::size_t i) {
    const TLinelessValue& value = values[i];
    return UnitTitle(catalog.at(value.Unit).Key) + u" " + FieldText(KeyName(value.Field)) + u" " +
           Shown(value.Value);
  });
  const bool one = values.size() == 1;
  return Counted(values.size(), u"value cannot", u"values cannot") + u" be saved to " + std::u16string(fileName) +
         (one ? u", which has no line for it:" : u", which has no line for them:") + list.substr(1) + u".";
}

std::u16string NotSavedText(std::size_t count, std::u16string_view fileName) {
  return Counted(count, u"value not saved: ", u"values not saved: ") + std::u16string(fileName) +
         (count == 1 ? u" has no line for it" : u" has no lines for them");
}

TMainEditor::TMainEditor() {
  // The status line counts the typing the panels hold once they have followed the change.
  following_ = document_.Events().SubscribeLast([this](const TDocumentEvent& event) { Follow(event); });
}

// The pages and the table go before the document they follow.
TMainEditor::~TMainEditor() = default;

TPageEditor& TMainEditor::AttachPanel(int index, TPanelView& view) {
  if (pages_.at(index)) document_.RemovePendingEdits(*pages_[index]);
  auto page = std::make_unique<TPageEditor>(HousePages().at(index), document_.Records(), document_.SavedUnits(),
                                            selectedUnits_.at(index), view,
                                            [this](const TValueChanges& changes, std::u16string_view stepName) {
                                              document_.ChangeValues(changes, stepName, TChangeOrigin::Page);
                                            },
                                            [this] { document_.PendingEditsChanged(); });
  TPageEditor& attached = *page;
  pagesFollowing_.at(index) =
      document_.Events().Subscribe([&attached](const TDocumentEvent& event) { attached.Follow(event); });
  document_.AddPendingEdits(attached);
  pages_[index] = std::move(page);
  attached.ShowUnitAgain();  // a page shown for the first time reports no slider move
  return attached;
}

void TMainEditor::AttachWindow(TMainView& window) {
  window_ = &window;
  UpdateStatus();
  UpdateEditMenu();
}

std::array<TPageEditor*, kHousePageCount> TMainEditor::Pages() const {
  std::array<TPageEditor*, kHousePageCount> pages{};
  for (std::size_t i = 0; i < pages.size(); ++i) pages[i] = pages_[i].get();
  return pages;
}

// The read goes into empty records first, which then hold exactly what the file gave. A read that breaks
// off changes nothing, but at start-up, where there is nothing to keep and what it read is all there is.
template <class F>
void TMainEditor::Read(TRulesFile file, F read) {
  TUnitRecords fromFile;
  SizeRecords(fromFile, Catalog());
  try {
    ConcerningFile(file, TFileUse::Read, [&] { read(fromFile); });
  } catch (...) {
    if (file == TRulesFile::Startup) document_.TakeRead(fromFile, file, false);
    throw;
  }
  document_.TakeRead(fromFile, file, true);
}

void TMainEditor::ReadStartupRules() {
  Read(TRulesFile::Startup,
       [this](TUnitRecords& into) { klvr::ReadStartupRules(Catalog(), into, buffering_); });
}

void TMainEditor::ReadFromKelvar(TMainView& window) {
  if (HasUnsavedWork() && !window.AskReplaceChanges(ReadQuestion(UserPath(TRulesFile::Game)))) return;
  Read(TRulesFile::Game, [this](TUnitRecords& into) { LoadFromGame(Catalog(), into, buffering_); });
}

bool TMainEditor::SaveFile(TMainView& window) { return Save(TSaveCommand::SaveFile, window); }

bool TMainEditor::SaveToKelvar(TMainView& window) { return Save(TSaveCommand::SaveToKelvar, window); }

// What a save would change that nobody marked is found under the save lock, from the file as it is then:
// where it differs from what the user was last asked about (nothing, at first), the lock goes, the user is
// asked with the new list, and the save starts again. So nothing another program wrote since the
// question, or since the read, is written over unasked.
bool TMainEditor::Save(TSaveCommand command, TMainView& window) {
  const TMenuItemRow& item = command == TSaveCommand::SaveFile ? kSaveFileItem : kSaveToKelvarItem;
  document_.StorePendingEdits(u"typing stored by " + FieldText(item.Caption));
  const TRulesFile target = SaveTargetOf(command);
  std::optional<TSaveAgreement> agreed = AgreedBeforePlacing(command, window);
  if (!agreed) return false;
  for (;;) {
    TSaveAgreement found;
    const TSaveCheck check = [&](const TUnitRecords& file) {
      found = FoundIn(file);
      return found == *agreed;
    };
    bool saved = false;
    ConcerningFile(target, TFileUse::Save, [&] {
      saved = command == TSaveCommand::SaveFile ? SaveLocal(Catalog(), Records(), check, buffering_)
                                                : SaveToGame(Catalog(), Records(), check, buffering_);
    });
    if (saved) break;
    if (!AgreesTo(found, *agreed, target, window)) return false;
    agreed = std::move(found);
  }
  TFieldRefs notWritten;
  for (const TLinelessValue& value : agreed->Lineless) notWritten.push_back({value.Unit, value.Field});
  document_.TakeSave(target, notWritten);
  return true;
}

// The target's current records hold its values, its loaded records its lines.
TSaveAgreement TMainEditor::FoundIn(const TUnitRecords& target) const {
  return {UnmarkedChanges(Records(), SavedUnits(), target.CurrentUnits),
          LinelessValues(Records().CurrentUnits, SavedUnits(), target.LoadedUnits)};
}

bool TMainEditor::AgreesTo(const TSaveAgreement& found, const TSaveAgreement& agreed, TRulesFile target,
                           TMainView& window) {
  if (found.Unmarked != agreed.Unmarked && !found.Unmarked.empty() &&
      !window.AskSaveUnmarked(UnmarkedChangesQuestion(UserPath(target), Catalog(), found.Unmarked))) {
    return false;
  }
  return found.Lineless == agreed.Lineless || found.Lineless.empty() ||
         window.AskSaveOthers(LinelessValuesQuestion(FileNameIn(UserPath(target)), Catalog(), found.Lineless));
}

// A save into a game folder without its file places the working directory's there first, which is asked
// about before anything is placed: what the user let it do (nothing asked), or nothing on Cancel. With no
// file to place there is nothing to ask: the save fails with its own error.
std::optional<TSaveAgreement> TMainEditor::AgreedBeforePlacing(TSaveCommand command, TMainView& window) {
  TSaveAgreement found;
  ConcerningFile(TRulesFile::Game, TFileUse::Save, [&] {
    if (command != TSaveCommand::SaveToKelvar || GameRulesExist()) return;
    if (!std::filesystem::is_regular_file(HostPathOf(TRulesFile::Working))) return;
    TUnitRecords target;
    SizeRecords(target, Catalog());
    PeekGameTarget(Catalog(), target, buffering_);
    found = FoundIn(target);
  });
  if (!AgreesTo(found, {}, TRulesFile::Game, window)) return std::nullopt;
  return found;
}

bool TMainEditor::MayClose(TMainView& window) {
  if (!HasUnsavedWork()) return true;
  switch (window.AskSaveBeforeClosing(SaveQuestion(SaveTarget()))) {
    case TCloseAnswer::Save:
      return Save(document_.LastFile() == TRulesFile::Game ? TSaveCommand::SaveToKelvar : TSaveCommand::SaveFile,
                  window);
    case TCloseAnswer::DontSave: return true;
    case TCloseAnswer::Cancel: return false;
  }
  return false;
}

// The notes of an export (a field that holds a value on one side only) name the two sides as the user
// knows them.
void TMainEditor::ExportChanges(TMainView& window) {
  const std::string patch = DiffUnits(Catalog(), Records().LoadedUnits, "the file last read", Records().CurrentUnits,
                                      "the window");
  if (patch.empty()) return window.ShowInformation(kNoChangesToExport);
  const std::optional<std::filesystem::path> path = window.AskExportPath(std::filesystem::current_path(), kPatchFileName);
  if (!path) return;
  ConcerningPatch(*path, [&] { SavePatch(*path, WithHostLineEnds(patch)); });
}

// The patch is checked against the current values, and against the file last read for the lines a save
// can change.
void TMainEditor::ApplyPatch(TMainView& window) {
  const std::optional<std::filesystem::path> path = window.AskPatchPath(std::filesystem::current_path());
  if (!path) return;
  TPatch patch = ConcerningPatch(*path, [&] { return ReadPatchFile(*path, Catalog()); });
  document_.StorePendingEditsReachedBy(FieldsOf(NewValues(patch.Changes)));  // the typing is what old values meet
  const TPatchTarget target{Records().CurrentUnits, Records().LoadedUnits, FileName(document_.LastRead())};
  TPatch checked = patch;
  CheckAgainst(checked, Catalog(), target, false);
  if (!AllStale(checked.Refusals)) {
    throw EPatchRefused(RefusalsText(path->filename().u16string(), checked.Refusals),
                        std::filesystem::absolute(*path).u16string());
  }
  if (!checked.Refusals.empty()) {
    const std::vector<TStaleChange> stale = StaleChanges(patch, checked.Refusals, Catalog(), Records().CurrentUnits);
    if (!window.AskApplyAllTheSame(StaleValuesQuestion(stale))) return;
    CheckAgainst(patch, Catalog(), target, true);
    checked = std::move(patch);
  }
  if (checked.Changes.empty()) return window.ShowInformation(kNoChangesInPatch);
  TakeChanges(checked.Changes, u"apply of " + path->filename().u16string());
}

void TMainEditor::ExportTableCsv(TMainView& window) {
  const std::optional<std::filesystem::path> path = window.AskCsvExportPath(std::filesystem::current_path(), kCsvFileName);
  if (!path) return;
  const std::string csv = UnitsTable().ExportCsv();
  ConcerningPatch(*path, [&] { SavePatch(*path, csv); });
}

void TMainEditor::ImportTableCsv(TMainView& window) {
  const std::optional<std::filesystem::path> path = window.AskCsvImportPath(std::filesystem::current_path());
  if (!path) return;
  const std::string csv = ConcerningPatch(*path, [&] { return ReadCsvFile(*path); });
  const std::u16string name = path->filename().u16string();
  if (UnitsTable().ImportCsv(csv, name) == 0) window.ShowInformation(name + u" changes no value.");
}

void TMainEditor::TakeChanges(const std::vector<TPatchChange>& changes, std::u16string_view stepName) {
  document_.ChangeValues(NewValues(changes), stepName, TChangeOrigin::Patch);
}

// The status line follows every change of values, read and save; the Edit menu what Undo and Redo would
// take. A read or a save may name another file, found anew.
void TMainEditor::Follow(const TDocumentEvent& event) {
  if (std::holds_alternative<TValuesWillChange>(event)) return;
  if (std::holds_alternative<THistoryChanged>(event)) return UpdateEditMenu();
  if (std::holds_alternative<TPendingEditsChanged>(event)) UpdateEditMenu();  // Undo may take typing back
  const bool sameFile = std::holds_alternative<TValuesChanged>(event) || std::holds_alternative<TPendingEditsChanged>(event);
  if (!sameFile) statusPlace_.reset();
  UpdateStatus();
}

std::u16string TMainEditor::UndoCaption() const {
  const std::u16string caption = FieldText(kUndoItem.Caption);
  return CanUndo() ? caption + u" " + std::u16string(document_.UndoName()) : caption;
}

std::u16string TMainEditor::RedoCaption() const {
  const std::u16string caption = FieldText(kRedoItem.Caption);
  return CanRedo() ? caption + u" " + std::u16string(document_.RedoName()) : caption;
}

void TMainEditor::UpdateEditMenu() {
  if (window_ != nullptr) window_->ShowEditMenu(UndoCaption(), CanUndo(), RedoCaption(), CanRedo());
}

std::u16string TMainEditor::SaveTarget() const { return UserPath(document_.LastFile()); }

// Made when first asked for: a session that never opens the table spends nothing on it.
TUnitsTable& TMainEditor::UnitsTable() {
  if (!unitsTable_) unitsTable_ = std::make_unique<TUnitsTable>(document_);
  return *unitsTable_;
}

void TMainEditor::UpdateStatus() {
  if (window_ != nullptr) window_->ShowStatus(StatusText());
}

// The file as the user knows it; where nothing was read, the one start-up tried.
std::u16string TMainEditor::StatusText() {
  const TFileEvent event = document_.LastEvent();
  if (!statusPlace_) statusPlace_ = UserPath(event == TFileEvent::NoneRead ? TRulesFile::Startup : document_.LastFile());
  std::u16string text;
  switch (event) {
    case TFileEvent::NoneRead: text = u"Not read: "; break;
    case TFileEvent::Read: text = u"Read from "; break;
    case TFileEvent::Saved: text = u"Saved to "; break;
  }
  text += *statusPlace_;
  const auto changed = static_cast<std::size_t>(document_.ChangedUnitCount());
  const auto typed = static_cast<std::size_t>(document_.PendingUnitCount());
  text += u" \u00B7 ";
  if (changed == 0 && typed == 0) return text + u"no unsaved changes";
  if (changed == 0) return text + Counted(typed, u"unit with typing not Set", u"units with typing not Set");
  text += Counted(changed, u"unit changed", u"units changed");
  if (typed != 0) text += u", " + FieldText(std::to_string(typed)) + u" with typing not Set";
  // Only a save leaves values unsaved, so the file named is the one it wrote.
  const std::size_t notSaved = document_.NotSaved().size();
  return notSaved == 0 ? text : text + u" \u00B7 " + NotSavedText(notSaved, FileNameIn(*statusPlace_));
}

}  // namespace klvr
