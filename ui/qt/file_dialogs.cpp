/*
 * Each public function sets up a QFileDialog with its title, accept mode and file mode, and passes
 * it to Ask, which adds the object name, filters and folder, runs it and turns the choice into a
 * path. The titles come from the captions of the main menu, so a dialog is called what its menu
 * item is. No chosen file is opened here: the caller gets a path or nothing.
 */
#include "ui/qt/file_dialogs.h"

#include <QFileDialog>
#include <QStringList>
#include <algorithm>

#include "editor/balance_patch.h"
#include "editor/main_menu.h"
#include "ui/qt/application.h"
#include "ui/qt/windows1252.h"

namespace klvr {
namespace {

// A caption "Tables" with the pattern "*.csv" becomes "Tables (*.csv)", while a caption that
// already ends in ")" is taken whole, so its own parentheses must hold the pattern.
template <std::size_t N>
QStringList NameFilters(const std::array<TFileFilter, N>& list) {
  QStringList filters;
  for (const TFileFilter& filter : list) {
    const QString caption = ToQString(filter.Caption);
    // Qt reads the names a filter shows from its caption's parentheses.
    filters << (caption.endsWith(')') ? caption : caption + " (" + ToQString(filter.Pattern) + ")");
  }
  return filters;
}

// The title of the dialog a menu item opens: the item's caption without its "...".
QString DialogTitle(TMenuCommand command) {
  // The row found is read without a check, so a command passed here must have its row in
  // kMainMenu.
  const auto* row = std::find_if(kMainMenu.begin(), kMainMenu.end(),
                                 [command](const TMenuItemRow& item) { return item.Command == command; });
  QString caption = FromAnsi(row->Caption);
  if (caption.endsWith("...")) caption.chop(3);
  return caption;
}

// The defaults are those of the patch dialogs; the others pass their own name and filters. A
// cancelled dialog and an accepted one without a file both give nullopt.
std::optional<std::filesystem::path> Ask(QFileDialog& dialog, const std::filesystem::path& folder,
                                         const QString& name = "PatchDialog",
                                         const QStringList& filters = NameFilters(kPatchFilters)) {
  dialog.setObjectName(name);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // An empty list leaves the dialog's own filter, which shows every file.
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  dialog.setDirectory(QString::fromStdU16String(folder.u16string()));
  if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // Paths go to and from Qt as UTF-16, so their letters do not depend on the narrow encoding of
  // the system.
  return std::filesystem::path(dialog.selectedFiles().front().toStdU16String());
}

}  // namespace

std::optional<std::filesystem::path> AskPatchToWrite(QWidget* parent, const std::filesystem::path& folder,
                                                     std::u16string_view name) {
  QFileDialog dialog(parent, DialogTitle(TMenuCommand::ExportChanges));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // AnyFile lets the user type the name of a file that does not exist yet.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.selectFile(ToQString(name));
  return Ask(dialog, folder);
}

std::optional<std::filesystem::path> AskPatchToRead(QWidget* parent, const std::filesystem::path& folder) {
  QFileDialog dialog(parent, DialogTitle(TMenuCommand::ApplyPatch));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // ExistingFile makes the dialog accept only a file that is there, so a mistyped name does not
  // come back as a path.
  dialog.setFileMode(QFileDialog::ExistingFile);
  return Ask(dialog, folder);
}

std::optional<std::filesystem::path> AskCsvToWrite(QWidget* parent, const std::filesystem::path& folder,
                                                   std::u16string_view name) {
  QFileDialog dialog(parent, DialogTitle(TMenuCommand::ExportTableCsv));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // A name typed without a suffix gets this one: "units" comes back as "units.csv". The patch
  // dialog sets none, so there a name comes back as typed.
  dialog.setDefaultSuffix("csv");
  dialog.selectFile(ToQString(name));
  return Ask(dialog, folder, "CsvDialog", NameFilters(kCsvFilters));
}

std::optional<std::filesystem::path> AskCsvToRead(QWidget* parent, const std::filesystem::path& folder) {
  QFileDialog dialog(parent, DialogTitle(TMenuCommand::ImportTableCsv));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  return Ask(dialog, folder, "CsvDialog", NameFilters(kCsvFilters));
}

// A rules file goes by any name ("Rules.txt", "rules.bak"), so the dialog shows every file.
std::optional<std::filesystem::path> AskRulesToRead(QWidget* parent, const std::filesystem::path& folder) {
  QFileDialog dialog(parent, DialogTitle(TMenuCommand::CompareWithFile));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // The empty braces stand for an empty filter list, not for the default one, which would offer
  // the patch filters.
  return Ask(dialog, folder, "RulesDialog", {});
}

}  // namespace klvr
