#include "ui/win32/file_dialogs.h"

#include <commdlg.h>

#include <array>
#include <span>
#include <stdexcept>
#include <string>

#include "editor/balance_patch.h"
#include "editor/units_layout.h"
#include "ui/win32/system_library.h"
#include "ui/win32/wide_text.h"

namespace klvr::win32 {
namespace {

// The longest path Windows takes, with its terminating zero.
constexpr DWORD kPathRoom = 32768;

// The rules files a comparison reads. (The core names the patches' filters; these are the window's own
// until it names these too.)
constexpr std::array<TFileFilter, 2> kRulesFilters{{
    {u"Rules files (*.txt)", u"*.txt"},
    {u"All files", u"*"},
}};

// Caption and pattern of each filter, every one ended by a zero, the list by one more.
std::wstring Filters(std::span<const TFileFilter> list) {
  std::wstring filters;
  for (const TFileFilter& filter : list) {
    filters += Wide(filter.Caption);
    filters += L'\0';
    filters += Wide(filter.Pattern);
    filters += L'\0';
  }
  return filters;
}

// The common dialogs, from their library as it is loaded when a file dialog is first shown: most
// sessions show none.
struct TDialogFunctions {
  decltype(&::GetOpenFileNameW) Open;
  decltype(&::GetSaveFileNameW) Save;
  decltype(&::CommDlgExtendedError) LastError;
};

const TDialogFunctions& DialogFunctions() {
  constexpr const char* kFailure = "Unable to show the file dialog";
  // Not made when the library fails to load, so that the next dialog tries again.
  static const TDialogFunctions functions{
      SystemFunction<decltype(&::GetOpenFileNameW)>(L"comdlg32.dll", "GetOpenFileNameW", kFailure),
      SystemFunction<decltype(&::GetSaveFileNameW)>(L"comdlg32.dll", "GetSaveFileNameW", kFailure),
      SystemFunction<decltype(&::CommDlgExtendedError)>(L"comdlg32.dll", "CommDlgExtendedError", kFailure)};
  return functions;
}

std::optional<std::filesystem::path> Ask(HWND owner, const std::filesystem::path& folder, std::u16string_view name,
                                         bool save, std::span<const TFileFilter> filterList, const std::wstring& title,
                                         const wchar_t* extension = L"patch") {
  const std::wstring filters = Filters(filterList);
  const std::wstring initialFolder = folder.wstring();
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
  if (save) dialog.lpstrDefExt = extension;  // a name typed without one is of the kind saved
  // The working folder stays the program's, whatever folder the user goes to.
  dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY |
                 (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  const TDialogFunctions& dialogs = DialogFunctions();
  const BOOL picked = save ? dialogs.Save(&dialog) : dialogs.Open(&dialog);
  if (!picked) {
    if (dialogs.LastError() != 0) throw std::runtime_error("Unable to show the file dialog");
    return std::nullopt;
  }
  return std::filesystem::path(file.c_str());
}

}  // namespace

std::optional<std::filesystem::path> AskPatchToWrite(HWND owner, const std::filesystem::path& folder,
                                                     std::u16string_view name) {
  return Ask(owner, folder, name, true, kPatchFilters, L"Export changes");
}

std::optional<std::filesystem::path> AskPatchToRead(HWND owner, const std::filesystem::path& folder) {
  return Ask(owner, folder, u"", false, kPatchFilters, L"Apply patch");
}

std::optional<std::filesystem::path> AskCsvToWrite(HWND owner, const std::filesystem::path& folder,
                                                   std::u16string_view name) {
  return Ask(owner, folder, name, true, kCsvFilters, L"Export table as CSV", L"csv");
}

std::optional<std::filesystem::path> AskCsvToRead(HWND owner, const std::filesystem::path& folder) {
  return Ask(owner, folder, u"", false, kCsvFilters, L"Import values from CSV");
}

std::optional<std::filesystem::path> AskRulesToCompare(HWND owner, const std::filesystem::path& folder) {
  return Ask(owner, folder, u"", false, kRulesFilters, AnsiToWide(design::UnitsButton(design::TUnitsButton::CompareWith).Caption));
}

}  // namespace klvr::win32
