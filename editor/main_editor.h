// The main window's half that knows no toolkit: the document of the user's state, the five pages' editors,
// the file commands of the File menu, and the window's questions before closing, reading and saving.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/document.h"
#include "editor/file_places.h"
#include "editor/page_editor.h"
#include "editor/units_table.h"
#include "editor/unsaved_changes.h"
#include "rules/catalog.h"
#include "rules/line_source.h"
#include "rules/patch.h"
#include "rules/records.h"

namespace klvr {

enum class TCloseAnswer { Save, DontSave, Cancel };

// The main window's question boxes, as the window shows them.
class TMainView {
 public:
  virtual ~TMainView() = default;
  // Save (the default), Don't Save, Cancel (Esc).
  virtual TCloseAnswer AskSaveBeforeClosing(std::u16string_view question) = 0;
  // OK or Cancel: true for OK.
  virtual bool AskReplaceChanges(std::u16string_view question) = 0;
  // Yes or No: true for Yes.
  virtual bool AskApplyAllTheSame(std::u16string_view question) = 0;
  // Save or Cancel (the default): true for Save.
  virtual bool AskSaveUnmarked(std::u16string_view question) = 0;
  // "Save the others" or Cancel (the default, Esc): true for "Save the others".
  virtual bool AskSaveOthers(std::u16string_view question) = 0;
  // The status line at the window's foot.
  virtual void ShowStatus(std::u16string_view text) = 0;
  // The Edit menu's two items: their captions ("Undo Set Sand bike", or "Redo" alone) and whether they
  // can be chosen. Told whenever what Undo or Redo would take changes.
  virtual void ShowEditMenu(std::u16string_view undoCaption, bool undoEnabled, std::u16string_view redoCaption,
                            bool redoEnabled) = 0;
  virtual void ShowInformation(std::u16string_view text) = 0;
  // The platform's save dialog for a patch, opening in folder and offering name; the path chosen, or
  // nothing when the user cancels.
  virtual std::optional<std::filesystem::path> AskExportPath(const std::filesystem::path& folder,
                                                             std::u16string_view name) = 0;
  // The platform's open dialog for a patch, opening in folder.
  virtual std::optional<std::filesystem::path> AskPatchPath(const std::filesystem::path& folder) = 0;
  // The same dialogs for a CSV of the table (the filters of kCsvFilters).
  virtual std::optional<std::filesystem::path> AskCsvExportPath(const std::filesystem::path& folder,
                                                                std::u16string_view name) = 0;
  virtual std::optional<std::filesystem::path> AskCsvImportPath(const std::filesystem::path& folder) = 0;
};

// The save commands.
enum class TSaveCommand { SaveFile, SaveToKelvar };

// What the user let a save do besides writing the marked values: write these unmarked ones too, and leave
// these marked ones unsaved, as the target has no line for them.
struct TSaveAgreement {
  std::vector<TUnmarkedChange> Unmarked;
  std::vector<TLinelessValue> Lineless;
  bool operator==(const TSaveAgreement&) const = default;
};

// The captions of the question's buttons before a save that leaves values unsaved.
inline constexpr std::u16string_view kSaveTheOthers = u"Save the others";

// The main window's half that knows no toolkit: the document, the five pages' editors over it, the file
// commands, the questions before closing, reading and saving, and the status line and Edit menu, which
// follow the document's events as every view does.
class TMainEditor {
 public:
  // The catalog built and both record arrays sized to it; nothing is read.
  TMainEditor();
  ~TMainEditor();

  // Binds page index (in page order) to its panel, as the window builds its pages, and the panel shows
  // what the records hold: a window may build a page after a read, a patch or an undo.
  TPageEditor& AttachPanel(int index, TPanelView& view);
  // The window whose status line tells the file worked on and what is unsaved, and whose Edit menu names
  // the steps to undo and redo, from now on.
  void AttachWindow(TMainView& window);
  std::array<TPageEditor*, kHousePageCount> Pages() const;

  // The start-up read of "rules.txt" in the working directory.
  void ReadStartupRules();
  // "Read from kelvar": asks first when there is anything unsaved, which the read would replace. A read
  // that fails changes nothing: the records, the marks, the typing and the steps stay as they were.
  void ReadFromKelvar(TMainView& window);
  // "Save file" and "Save to kelvar": every page's unsaved typing is stored first, as "Set" would store
  // it, as one step. A save that would also change values in the file that nobody changed in this run
  // asks first; true when it saved.
  bool SaveFile(TMainView& window);
  bool SaveToKelvar(TMainView& window);
  // Closing the window: with anything unsaved, asks whether to save first. "Save" saves as above into
  // the file this run last read or saved; an error in that, or a Cancel, keeps the window open (an error
  // reaches the caller). True when the window may close.
  bool MayClose(TMainView& window);
  // "Export changes...": the patch from the values last read to the current ones, in a file the user
  // picks; with no changes, only a box saying so.
  void ExportChanges(TMainView& window);
  // "Apply patch...": a patch the user picks goes into the current records, as "Set" stores values, when
  // every change fits them; a patch with refused lines changes nothing. Changes whose old value is not the
  // current one are applied only when the user says so.
  void ApplyPatch(TMainView& window);
  // File > "Export table as CSV...": the table's CSV (TUnitsTable::ExportCsv) written as a patch is, into
  // the file the save dialog gives, offering kCsvFileName in the working folder.
  void ExportTableCsv(TMainView& window);
  // File > "Import values from CSV...": the file the open dialog gives, read whole and imported as
  // TUnitsTable::ImportCsv imports it; an error names the file. A file that changes no value says so.
  void ImportTableCsv(TMainView& window);

  // A unit changed since this run last read or saved it, or a page's unsaved typing.
  bool HasUnsavedWork() const { return document_.HasUnsavedWork(); }
  bool UnitChanged(int index) const { return document_.UnitChanged(index); }
  // The file a save before closing writes, in the user's own form.
  std::u16string SaveTarget() const;
  // The status line: the file this run last read or saved and how many units hold unsaved changes.
  std::u16string StatusText();

  const std::u16string& LastStepName() const { return document_.LastStepName(); }

  // Undo and Redo; see TDocument.
  void Undo() { document_.Undo(); }
  void Redo() { document_.Redo(); }
  bool CanUndo() const { return document_.CanUndo(); }
  bool CanRedo() const { return document_.CanRedo(); }
  // "Undo Set Sand bike", or "Undo" alone when there is nothing to undo; the same for Redo.
  std::u16string UndoCaption() const;
  std::u16string RedoCaption() const;
  // The program's one table of all units.
  TUnitsTable& UnitsTable();
  const TUnits& SavedUnits() const { return document_.SavedUnits(); }

  TDocument& Document() { return document_; }
  const TUnitCatalog& Catalog() const { return document_.Catalog(); }
  // The buffers the file commands read and write through from now on; the defaults hold any file.
  void SetLineBuffering(const TLineBuffering& buffering) { buffering_ = buffering; }
  const TUnitRecords& Records() const { return document_.Records(); }
  std::optional<int> SelectedUnit(int page) const { return selectedUnits_.at(page); }

 private:
  // Runs a read (given records to read into) of file into the document, which takes it when it was read
  // whole; at start-up also what a read that broke off gave.
  template <class F>
  void Read(TRulesFile file, F read);
  bool Save(TSaveCommand command, TMainView& window);
  std::optional<TSaveAgreement> AgreedBeforePlacing(TSaveCommand command, TMainView& window);
  // What a save into target found, under its lock or before, against what the user agreed to before: asks
  // about each list that differs (and holds anything), unmarked changes first; false on a Cancel.
  bool AgreesTo(const TSaveAgreement& found, const TSaveAgreement& agreed, TRulesFile target, TMainView& window);
  TSaveAgreement FoundIn(const TUnitRecords& target) const;
  void TakeChanges(const std::vector<TPatchChange>& changes, std::u16string_view stepName);
  // The status line and the Edit menu follow the document.
  void Follow(const TDocumentEvent& event);
  void UpdateEditMenu();
  void UpdateStatus();

  TDocument document_;
  TLineBuffering buffering_;
  std::array<std::optional<int>, kHousePageCount> selectedUnits_;
  std::array<std::unique_ptr<TPageEditor>, kHousePageCount> pages_;
  std::array<TDocumentEvents::TSubscription, kHousePageCount> pagesFollowing_;
  std::unique_ptr<TUnitsTable> unitsTable_;
  TMainView* window_ = nullptr;
  // The file the status line names, found at the read or save: a Wine path is found on the disk, which
  // each change to a value need not ask again.
  std::optional<std::u16string> statusPlace_;
  TDocumentEvents::TSubscription following_;
};

// The question before closing, naming the file a save would write.
std::u16string SaveQuestion(std::u16string_view target);
// The question before "Read from kelvar" replaces unsaved changes, naming the file it reads.
std::u16string ReadQuestion(std::u16string_view source);
// The question before a save into the file of that name leaves values unsaved that it has no line for.
std::u16string LinelessValuesQuestion(std::u16string_view fileName, const TUnitCatalog& catalog,
                                      const std::vector<TLinelessValue>& values);
// What the status line says of values the last save into the file of that name could not write.
std::u16string NotSavedText(std::size_t count, std::u16string_view fileName);
// The question before a save into target writes over values that nobody changed in this run.
std::u16string UnmarkedChangesQuestion(std::u16string_view target, const TUnitCatalog& catalog,
                                       const std::vector<TUnmarkedChange>& changes);

}  // namespace klvr
