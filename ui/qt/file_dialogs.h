// The standard dialogs in which the user picks a balance patch to write or to read, or a rules file to
// compare with: Qt's own file dialog, the same on every desktop, which tests drive by its controls.
#pragma once

#include <QWidget>
#include <filesystem>
#include <optional>
#include <string_view>

namespace klvr {

// The save dialog, in folder with name offered; it asks before replacing a file. Nothing when cancelled.
std::optional<std::filesystem::path> AskPatchToWrite(QWidget* parent, const std::filesystem::path& folder,
                                                     std::u16string_view name);
// The open dialog, in folder. Nothing when cancelled.
std::optional<std::filesystem::path> AskPatchToRead(QWidget* parent, const std::filesystem::path& folder);
// The same dialogs for a CSV of the table of all units.
std::optional<std::filesystem::path> AskCsvToWrite(QWidget* parent, const std::filesystem::path& folder,
                                                   std::u16string_view name);
std::optional<std::filesystem::path> AskCsvToRead(QWidget* parent, const std::filesystem::path& folder);
// The open dialog for a rules file to compare the values with, in folder.
std::optional<std::filesystem::path> AskRulesToRead(QWidget* parent, const std::filesystem::path& folder);

}  // namespace klvr
