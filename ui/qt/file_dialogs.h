// The standard dialogs in which the user picks a balance patch to write or to read: Qt's own file dialog,
// the same on every desktop, which tests drive by its controls.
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

}  // namespace klvr
