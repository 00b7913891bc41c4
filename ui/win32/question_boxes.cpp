/*
 * Puts each question to the user as one modal task dialog and turns the button chosen into an enum
 * or a bool. The asking functions supply only their buttons and default to Ask, which fills in the
 * configuration, shows the box and returns the chosen id. While the box opens, its callback sets
 * the icons and has PlaceOverOwner centre it. An id that a function does not test for, such as
 * IDCANCEL, ends as its Cancel or false.
 */
#include "ui/win32/question_boxes.h"

#include <commctrl.h>

#include <stdexcept>
#include <string>

#include "editor/program_texts.h"
#include "ui/win32/scaling.h"
#include "ui/win32/wide_text.h"

namespace klvr::win32 {
namespace {

// Custom and common buttons answer through the same int, so these ids stay clear of the system's
// own, such as IDOK (1), IDCANCEL (2) and IDNO (7).
constexpr int kSaveButton = 100;
constexpr int kDontSaveButton = 101;

// Every task dialog places itself over its owner on Windows, but not every version of Wine does.
HRESULT CALLBACK ShowProgramIconOverOwner(HWND box, UINT notification, WPARAM, LPARAM, LONG_PTR) {
  // Handling both notifications is harmless: the place is worked out afresh from the owner, so a
  // second pass over a box of the same size gives the same place.
  if (notification == TDN_DIALOG_CONSTRUCTED || notification == TDN_CREATED) {
    ::SendMessageW(box, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(ProgramIcon(true)));
    ::SendMessageW(box, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(ProgramIcon(false)));
    PlaceOverOwner(box);
  }
  // For a button click, S_OK lets the box close; S_FALSE would keep it open.
  return S_OK;
}

// Shows the question and returns the id of the button chosen; Esc and the title bar's close are Cancel.
int Ask(HWND owner, std::u16string_view question, const TASKDIALOG_BUTTON* buttons, UINT buttonCount,
        TASKDIALOG_COMMON_BUTTON_FLAGS commonButtons, int byDefault, LPCWSTR icon = IDI_QUESTION) {
  // The configuration holds only pointers, so both strings must live until TaskDialogIndirect
  // returns.
  const std::wstring title = AnsiToWide(program::kApplicationTitle);
  const std::wstring text = Wide(question);
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  config.hwndParent = owner;
  config.hInstance = ::GetModuleHandleW(nullptr);
  // TDF_USE_HICON_MAIN makes the dialog read hMainIcon, not the resource name sharing its storage.
  // Cancellation is allowed explicitly so that Esc also works in boxes without a Cancel button.
  config.dwFlags = TDF_USE_HICON_MAIN | TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
  config.dwCommonButtons = commonButtons;
  config.pszWindowTitle = title.c_str();
  config.hMainIcon = ::LoadIconW(nullptr, icon);
  config.pszContent = text.c_str();
  config.cButtons = buttonCount;
  config.pButtons = buttons;
  config.nDefaultButton = byDefault;
  config.pfCallback = ShowProgramIconOverOwner;
  int chosen = IDCANCEL;
  if (FAILED(::TaskDialogIndirect(&config, &chosen, nullptr, nullptr))) {
    throw std::runtime_error("Unable to show the question");
  }
  return chosen;
}

}  // namespace

HICON ProgramIcon(bool small) {
  const int size = ::GetSystemMetrics(small ? SM_CXSMICON : SM_CXICON);
  // LR_SHARED leaves the icon to the system: callers must not destroy it.
  return static_cast<HICON>(
      ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, LR_SHARED));
}

// Half the difference of the edge sums is the distance between the centres: an owner from 100 to
// 900 and a box from 0 to 300 give (1000 - 300) / 2 = 350, so the box spans 350 to 650. Without an
// owner the box stays where it is.
void PlaceOverOwner(HWND box) {
  HWND owner = ::GetWindow(box, GW_OWNER);
  RECT ownerPlace;
  RECT place;
  if (owner == nullptr || !::GetWindowRect(owner, &ownerPlace) || !::GetWindowRect(box, &place)) return;
  ::OffsetRect(&place, (ownerPlace.left + ownerPlace.right - place.left - place.right) / 2,
               (ownerPlace.top + ownerPlace.bottom - place.top - place.bottom) / 2);
  place = OnWorkArea(place);
  ::SetWindowPos(box, nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TCloseAnswer AskSaveBeforeClosing(HWND owner, std::u16string_view question) {
  static const TASKDIALOG_BUTTON buttons[] = {{kSaveButton, L"&Save"}, {kDontSaveButton, L"Do&n't Save"}};
  switch (Ask(owner, question, buttons, 2, TDCBF_CANCEL_BUTTON, kSaveButton)) {
    case kSaveButton: return TCloseAnswer::Save;
    case kDontSaveButton: return TCloseAnswer::DontSave;
    default: return TCloseAnswer::Cancel;
  }
}

// The read replaces what the user has not saved: Enter keeps it.
bool AskReplaceChanges(HWND owner, std::u16string_view question) {
  return Ask(owner, question, nullptr, 0, TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON, IDCANCEL) == IDOK;
}

bool AskSaveUnmarked(HWND owner, std::u16string_view question) {
  static const TASKDIALOG_BUTTON buttons[] = {{kSaveButton, L"&Save"}};
  return Ask(owner, question, buttons, 1, TDCBF_CANCEL_BUTTON, IDCANCEL) == kSaveButton;
}

bool AskSaveOthers(HWND owner, std::u16string_view question) {
  // Static, so the caption is built once and the pointer in the button stays valid during the
  // call.
  static const std::wstring caption = L"&" + Wide(kSaveTheOthers);
  const TASKDIALOG_BUTTON buttons[] = {{kSaveButton, caption.c_str()}};
  return Ask(owner, question, buttons, 1, TDCBF_CANCEL_BUTTON, IDCANCEL) == kSaveButton;
}

TStoreAnswer AskStoreTyping(HWND owner, std::u16string_view question) {
  switch (Ask(owner, question, nullptr, 0, TDCBF_YES_BUTTON | TDCBF_NO_BUTTON | TDCBF_CANCEL_BUTTON, IDYES)) {
    case IDYES: return TStoreAnswer::Yes;
    case IDNO: return TStoreAnswer::No;
    default: return TStoreAnswer::Cancel;
  }
}

bool AskApplyAllTheSame(HWND owner, std::u16string_view question) {
  // Esc gives IDCANCEL although no Cancel button is shown; being unequal to IDYES, it counts as
  // No.
  return Ask(owner, question, nullptr, 0, TDCBF_YES_BUTTON | TDCBF_NO_BUTTON, IDNO) == IDYES;
}

void ShowInformation(HWND owner, std::u16string_view text) {
  Ask(owner, text, nullptr, 0, TDCBF_OK_BUTTON, IDOK, IDI_INFORMATION);
}

}  // namespace klvr::win32
