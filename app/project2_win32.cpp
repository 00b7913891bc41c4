// Project2 on Windows, the program entry: the windows of Windows' own controls over the editor core.
#include <windows.h>

#include "ui/win32/startup.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return klvr::win32::RunEditor(); }
