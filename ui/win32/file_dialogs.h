// The common dialogs in which the user picks a balance patch to write or to read, or a rules file to compare
// with.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string_view>

namespace klvr::win32 {

// The save dialog, in folder with name offered; it asks before replacing a file. Nothing when cancelled.
std::optional<std::filesystem::path> AskPatchToWrite(HWND owner, const std::filesystem::path& folder,
                                                     std::u16string_view name);
// The open dialog, in folder; only an existing file is taken. Nothing when cancelled.
std::optional<std::filesystem::path> AskPatchToRead(HWND owner, const std::filesystem::path& folder);
// The same dialogs for a CSV of the table of all units.
std::optional<std::filesystem::path> AskCsvToWrite(HWND owner, const std::filesystem::path& folder,
                                                   std::u16string_view name);
std::optional<std::filesystem::path> AskCsvToRead(HWND owner, const std::filesystem::path& folder);
// The open dialog for a rules file, titled as "Compare with", in folder.
std::optional<std::filesystem::path> AskRulesToCompare(HWND owner, const std::filesystem::path& folder);

}  // namespace klvr::win32
