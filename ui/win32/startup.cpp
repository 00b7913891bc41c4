#include "ui/win32/startup.h"

#include <windows.h>
#include <commctrl.h>

#include "ui/win32/pictures.h"
#include "ui/win32/unit1.h"
#include "ui/win32/unit2.h"
#include "ui/win32/unit3.h"
#include "ui/win32/error_route.h"

namespace klvr::win32 {
namespace {

int RunEventLoop(TForm1& form1, TForm2& form2) {
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (form1.HandleShortcuts(message)) continue;
    if (form1.HandlePageKeys(message)) continue;
    TForm3* units = form1.UnitsWindow();
    if (units != nullptr && units->HandleWindowKeys(message)) continue;
    // The dialog keys in every window: Tab between the controls, Enter for the default button, Escape.
    HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
    const bool ours = root == form1.Handle() || root == form2.Handle() || (units != nullptr && root == units->Handle());
    if (ours && ::IsDialogMessageW(root, &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace

int RunEditor(bool quitOnceShown) {
  // Only what fails before the first event is shown from here: the windows could not be built.
  int exitCode = 1;
  RunGuarded(nullptr, [&] {
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&controls);
    const TComApartment com;
    TForm1 form1;
    TForm2 form2(form1.Handle());
    form1.SetAboutBox(&form2);
    form1.Show();
    if (quitOnceShown) {
      // Drawn now, controls and all; the loop then handles what the start posted and ends.
      ::RedrawWindow(form1.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      ::PostQuitMessage(0);
    }
    exitCode = RunEventLoop(form1, form2);
    // Timed as a start, the process ends here: taking the windows down is no part of it.
    if (quitOnceShown) ::ExitProcess(static_cast<UINT>(exitCode));
  });
  return exitCode;
}

}  // namespace klvr::win32
