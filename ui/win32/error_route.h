// The one route by which errors reach the user: the error box, a message box owned by the window whose
// event raised the error and opening over it, with the application title as caption, the error icon and
// OK. That window is active again when the box closes.
#pragma once

#include <windows.h>

#include <functional>
#include <type_traits>

namespace klvr::win32 {

// Runs the work of one event. An error it raises ends the work and is shown in the error box, owned by
// the top-level window that window belongs to (the window of all units, a box), or while that is hidden
// by the window that owns it; whatever the work changed before the error stays changed.
void RunGuarded(HWND window, const std::function<void()>& work);

// A control event's handler that runs through the error route, for a typed connection:
//   page.OnSetClick = Guarded(Handle(), [this] { Button1Click(); });
template <class F>
auto Guarded(HWND window, F handler) {
  return [window, handler](const auto&... args) { RunGuarded(window, [&] { handler(args...); }); };
}

// Makes the window that raised a box or a dialog the active one again, once the box has gone.
void GiveActivationBack(HWND window);

// A control's event as a form binds its handler to it; empty until bound.
template <class... TArgs>
using TEvent = std::function<void(TArgs...)>;

template <class... TArgs>
void Fire(const TEvent<TArgs...>& event, const TArgs&... args) {
  if (event) event(args...);
}

}  // namespace klvr::win32
