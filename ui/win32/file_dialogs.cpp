#include "ui/win32/file_dialogs.h"

#include <commdlg.h>

#include <stdexcept>
#include <string>

#include "editor/balance_patch.h"
#include "ui/win32/wide_text.h"

namespace klvr::win32 {
namespace {

// The longest path Windows takes, with its terminating zero.
constexpr DWORD kPathRoom = 32768;

// Caption and pattern of each filter, every one ended by a zero, the list by one more.
std::wstring Filters() {
  std::wstring filters;
  for (const TFileFilter& filter : kPatchFilters) {
    filters += Wide(filter.Caption);
    filters += L'\0';
    filters += Wide(filter.Pattern);
    filters += L'\0';
  }
  return filters;
}

std::optional<std::filesystem::path> Ask(HWND owner, const std::filesystem::path& folder, std::u16string_view name,
                                         bool save) {
  const std::wstring filters = Filters();
  const std::wstring initialFolder = folder.wstring();
  const std::wstring title = save ? L"Export changes" : L"Apply patch";
  std::wstring file = Wide(name);
  file.resize(kPathRoom);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filters.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = kPathRoom;
  dialog.lpstrInitialDir = initialFolder.c_str();
  dialog.lpstrTitle = title.c_str();
  if (save) dialog.lpstrDefExt = L"patch";  // a name typed without one is a patch
  // The working folder stays the program's, whatever folder the user goes to.
  dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY |
                 (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  const BOOL picked = save ? ::GetSaveFileNameW(&dialog) : ::GetOpenFileNameW(&dialog);
  if (!picked) {
    if (::CommDlgExtendedError() != 0) throw std::runtime_error("Unable to show the file dialog");
    return std::nullopt;
  }
  return std::filesystem::path(file.c_str());
}

}  // namespace

std::optional<std::filesystem::path> AskPatchToWrite(HWND owner, const std::filesystem::path& folder,
                                                     std::u16string_view name) {
  return Ask(owner, folder, name, true);
}

std::optional<std::filesystem::path> AskPatchToRead(HWND owner, const std::filesystem::path& folder) {
  return Ask(owner, folder, u"", false);
}

}  // namespace klvr::win32
