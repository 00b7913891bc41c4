// The main window's questions and its information box: task dialogs owned by the main window with the application title as
// caption, the question icon and the program's icon in their title bar.
#pragma once

#include <windows.h>

#include <string_view>

#include "editor/main_editor.h"
#include "editor/page_editor.h"

namespace klvr::win32 {

// Save, Don't Save and Cancel; Save the default, Esc cancelling.
TCloseAnswer AskSaveBeforeClosing(HWND owner, std::u16string_view question);
// OK and Cancel, Cancel the default: true for OK.
bool AskReplaceChanges(HWND owner, std::u16string_view question);
// Save and Cancel, Cancel the default: true for Save.
bool AskSaveUnmarked(HWND owner, std::u16string_view question);
// "Save the others" and Cancel, Cancel the default: true for "Save the others".
bool AskSaveOthers(HWND owner, std::u16string_view question);
// Yes, No and Cancel; Yes the default, Esc cancelling.
TStoreAnswer AskStoreTyping(HWND owner, std::u16string_view question);
// Yes and No, No the default and Esc: true for Yes.
bool AskApplyAllTheSame(HWND owner, std::u16string_view question);
// The information icon and one OK button.
void ShowInformation(HWND owner, std::u16string_view text);

// The program's icon, as its windows show it in their title bars.
HICON ProgramIcon(bool small);
// A box centred over the window that owns it, on its monitor's work area; where it opens.
void PlaceOverOwner(HWND box);

}  // namespace klvr::win32
