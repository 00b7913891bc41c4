#include "editor/main_editor.h"

#include <exception>
#include <filesystem>
#include <stdexcept>

#include "editor/balance_patch.h"
#include "editor/error_text.h"
#include "editor/field_text.h"
#include "editor/file_commands.h"
#include "editor/house_pages.h"
#include "editor/unsaved_changes.h"
#include "game/force_folder.h"
#include "game/game_data_dir.h"
#include "game/game_files.h"
#include "game/host_path.h"
#include "rules/patch_check.h"
#include "rules/patch_reader.h"
#include "rules/patch_writer.h"
#include "rules/unit_values.h"

namespace klvr {
namespace {

bool IsRootedWindowsPath(std::string_view path) {
  return path.starts_with("\\\\") || (path.size() >= 3 && path[1] == ':' && path[2] == '\\');
}

// A Windows path as the user knows it: the game's path as the registry gives it; a relative one, which
// lies in the working directory, as this host names it in full.
std::u16string UserPathOf(const std::string& windowsPath) {
  if (IsRootedWindowsPath(windowsPath)) return FieldText(windowsPath);
  std::filesystem::path path = std::filesystem::absolute(HostPath(windowsPath));
  if (!path.has_filename()) path = path.parent_path();  // a folder without its closing separator
  return path.u16string();
}

// Runs a command on a patch file; an error it raises names that file as the user picked it.
template <class F>
auto ConcerningPatch(const std::filesystem::path& path, F command) {
  try {
    return command();
  } catch (const EPlaceError&) {
    throw;
  } catch (const std::exception& error) {
    throw EPlaceError(error.what(), std::filesystem::absolute(path).u16string());
  }
}

std::string FileName(TRulesFile file) { return file == TRulesFile::Startup ? kStartupRulesFileName : kRulesFileName; }

bool AllStale(const std::vector<TRefusal>& refusals) {
  for (const TRefusal& refusal : refusals) {
    if (!refusal.StaleOldValue) return false;
  }
  return true;
}

TRulesFile SaveTargetOf(TSaveCommand command) {
  return command == TSaveCommand::SaveFile ? TRulesFile::Working : TRulesFile::Game;
}

}  // namespace

std::u16string UserPath(TRulesFile file) {
  switch (file) {
    case TRulesFile::Startup: return UserPathOf(kStartupRulesFileName);
    case TRulesFile::Working: return UserPathOf(kRulesFileName);
    case TRulesFile::Game: break;
  }
  return UserPathOf(GetGameDataDir() + kRulesFileName);
}

void ConcerningFile(TRulesFile file, const std::function<void()>& command) {
  try {
    command();
  } catch (const EPlaceError&) {
    throw;
  } catch (const std::exception& error) {
    const std::exception_ptr original = std::current_exception();
    std::u16string place;
    try {
      place = file == TRulesFile::Game && dynamic_cast<const EFolderError*>(&error) != nullptr
                  ? UserPathOf(GetGameDataDir())
                  : UserPath(file);
    } catch (const std::exception&) {
      std::rethrow_exception(original);  // the place is not to be known (the registry failed)
    }
    throw EPlaceError(error.what(), std::move(place));
  }
}

std::u16string SaveQuestion(std::u16string_view target) {
  return u"Save your changes to " + std::u16string(target) + u" before closing?";
}

std::u16string ReadQuestion(std::u16string_view source) {
  return u"Reading " + std::u16string(source) + u" replaces the changes you have not saved. Read it all the same?";
}

TMainEditor::TMainEditor() {
  BuildCatalog(catalog_);
  SizeRecords(records_, catalog_);
  savedUnits_ = records_.CurrentUnits;
}

TPageEditor& TMainEditor::AttachPanel(int index, TPanelView& view) {
  pages_.at(index) = std::make_unique<TPageEditor>(HousePages().at(index), records_, savedUnits_,
                                                   selectedUnits_.at(index), view);
  return *pages_[index];
}

std::array<TPageEditor*, kHousePageCount> TMainEditor::Pages() const {
  std::array<TPageEditor*, kHousePageCount> pages{};
  for (std::size_t i = 0; i < pages.size(); ++i) pages[i] = pages_[i].get();
  return pages;
}

// The read goes into empty records first, which then hold exactly what the file gave.
template <class F>
void TMainEditor::Read(F read) {
  TUnitRecords fromFile;
  SizeRecords(fromFile, catalog_);
  try {
    read(fromFile);
  } catch (...) {
    TakeRead(fromFile);
    throw;
  }
  TakeRead(fromFile);
}

void TMainEditor::TakeRead(const TUnitRecords& read) {
  for (int i = 0; i < static_cast<int>(savedUnits_.size()); ++i) {
    klvr::TakeRead(records_, savedUnits_[i], catalog_, read, i);
  }
  for (const auto& page : pages_) {
    if (page) page->ShowUnitAgain();
  }
}

void TMainEditor::ReadStartupRules() {
  lastRead_ = TRulesFile::Startup;
  Read([this](TUnitRecords& into) {
    ConcerningFile(TRulesFile::Startup, [&] { klvr::ReadStartupRules(catalog_, into); });
  });
}

void TMainEditor::ReadFromKelvar(TMainView& window) {
  if (HasUnsavedWork() && !window.AskReplaceChanges(ReadQuestion(UserPath(TRulesFile::Game)))) return;
  lastRead_ = TRulesFile::Game;
  Read([this](TUnitRecords& into) { ConcerningFile(TRulesFile::Game, [&] { LoadFromGame(catalog_, into); }); });
}

void TMainEditor::SaveFile() { Save(TSaveCommand::SaveFile); }

void TMainEditor::SaveToKelvar() { Save(TSaveCommand::SaveToKelvar); }

void TMainEditor::Save(TSaveCommand command) {
  ConcerningFile(SaveTargetOf(command), [this, command] {
    if (command == TSaveCommand::SaveFile) {
      SaveLocal(catalog_, records_);
    } else {
      SaveToGame(catalog_, records_);
    }
  });
  savedUnits_ = records_.CurrentUnits;
  lastSave_ = command;
  for (const auto& page : pages_) {
    if (page) page->ShowMarks();
  }
}

bool TMainEditor::MayClose(TMainView& window) {
  if (!HasUnsavedWork()) return true;
  switch (window.AskSaveBeforeClosing(SaveQuestion(SaveTarget()))) {
    case TCloseAnswer::Save:
      StoreUnsavedTyping();
      Save(lastSave_);
      return true;
    case TCloseAnswer::DontSave: return true;
    case TCloseAnswer::Cancel: return false;
  }
  return false;
}

// The notes of an export (a field that holds a value on one side only) name the two sides as the user
// knows them.
void TMainEditor::ExportChanges(TMainView& window) {
  const std::string patch = DiffUnits(catalog_, records_.LoadedUnits, "the file last read", records_.CurrentUnits,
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
  TPatch patch = ConcerningPatch(*path, [&] { return ReadPatchFile(*path, catalog_); });
  const TPatchTarget target{records_.CurrentUnits, records_.LoadedUnits, FileName(lastRead_)};
  TPatch checked = patch;
  CheckAgainst(checked, catalog_, target, false);
  if (!AllStale(checked.Refusals)) {
    throw EPatchRefused(RefusalsText(path->filename().u16string(), checked.Refusals),
                        std::filesystem::absolute(*path).u16string());
  }
  if (!checked.Refusals.empty()) {
    if (!window.AskApplyAllTheSame(StaleValuesQuestion(checked.Refusals.size()))) return;
    CheckAgainst(patch, catalog_, target, true);
    checked = std::move(patch);
  }
  if (checked.Changes.empty()) return window.ShowInformation(kNoChangesInPatch);
  TakeChanges(checked.Changes);
}

// Pages whose unit changed show it again; the others keep what the user typed and mark their bars anew.
void TMainEditor::TakeChanges(const std::vector<TPatchChange>& changes) {
  std::vector<bool> changed(catalog_.size());
  TValueChanges values;
  for (const TPatchChange& change : changes) {
    values.push_back(change.New);
    changed[change.New.Unit] = true;
  }
  StoreUnit(records_, values);
  for (const auto& page : pages_) {
    if (!page) continue;
    const std::optional<int> unit = page->SelectedUnit();
    if (unit && changed[*unit]) {
      page->ShowUnitAgain();
    } else {
      page->ShowMarks();
    }
  }
}

void TMainEditor::StoreUnsavedTyping() {
  for (const auto& page : pages_) {
    if (page && page->HasUnsavedTyping()) page->StoreUnit();
  }
}

bool TMainEditor::HasUnsavedWork() const {
  for (int i = 0; i < static_cast<int>(savedUnits_.size()); ++i) {
    if (UnitChanged(i)) return true;
  }
  for (const auto& page : pages_) {
    if (page && page->HasUnsavedTyping()) return true;
  }
  return false;
}

bool TMainEditor::UnitChanged(int index) const {
  return klvr::UnitChanged(records_.CurrentUnits.at(index), savedUnits_.at(index));
}

std::u16string TMainEditor::SaveTarget() const { return UserPath(SaveTargetOf(lastSave_)); }

}  // namespace klvr
