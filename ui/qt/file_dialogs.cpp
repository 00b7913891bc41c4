#include "ui/qt/file_dialogs.h"

#include <QFileDialog>
#include <QStringList>

#include "editor/balance_patch.h"
#include "ui/qt/windows1252.h"

namespace klvr {
namespace {

QStringList NameFilters() {
  QStringList filters;
  for (const TFileFilter& filter : kPatchFilters) {
    const QString caption = ToQString(filter.Caption);
    // Qt reads the names a filter shows from its caption's parentheses.
    filters << (caption.endsWith(')') ? caption : caption + " (" + ToQString(filter.Pattern) + ")");
  }
  return filters;
}

std::optional<std::filesystem::path> Ask(QFileDialog& dialog, const std::filesystem::path& folder) {
  dialog.setObjectName("PatchDialog");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilters(NameFilters());
  dialog.setDirectory(QString::fromStdU16String(folder.u16string()));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return std::filesystem::path(dialog.selectedFiles().front().toStdU16String());
}

}  // namespace

std::optional<std::filesystem::path> AskPatchToWrite(QWidget* parent, const std::filesystem::path& folder,
                                                     std::u16string_view name) {
  QFileDialog dialog(parent, "Export changes");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.selectFile(ToQString(name));
  return Ask(dialog, folder);
}

std::optional<std::filesystem::path> AskPatchToRead(QWidget* parent, const std::filesystem::path& folder) {
  QFileDialog dialog(parent, "Apply patch");
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  return Ask(dialog, folder);
}

}  // namespace klvr
