/*
 * Binds the controls of each house page to that page's editor. PageHandlers gives one row of
 * member pointers per page, and each handler makes a single call on the editor that Page returns
 * for its fixed index. The handlers keep no state of their own, so row order, handler and index
 * must agree: row 3 holds the S handlers and Button10 to Button12, which all act on Page(3).
 */
#include "editor/page_handlers.h"

namespace klvr {

const std::array<TPageEventHandlers::TPageHandlers, kHousePageCount>& TPageEventHandlers::PageHandlers() {
  using T = TPageEventHandlers;
  // The handlers bear their pages' names, so a page added to the table needs its own here.
  static const std::array<TPageHandlers, kHousePageCount> handlers = std::to_array<TPageHandlers>({
      {&T::Outlook1ItemClick, &T::ASpeedChange, &T::AFieldChange, &T::Button1Click, &T::Button2Click, &T::Button3Click},
      {&T::Outlook2ItemClick, &T::HSpeedChange, &T::HFieldChange, &T::Button4Click, &T::Button5Click, &T::Button6Click},
      {&T::Outlook3ItemClick, &T::OSpeedChange, &T::OFieldChange, &T::Button7Click, &T::Button8Click, &T::Button9Click},
      {&T::Outlook4ItemClick, &T::SSpeedChange, &T::SFieldChange, &T::Button10Click, &T::Button11Click, &T::Button12Click},
      {&T::Outlook5ItemClick, &T::GSpeedChange, &T::GFieldChange, &T::Button13Click, &T::Button14Click, &T::Button15Click},
  });
  // The array takes its length from the rows, so a kHousePageCount other than five does not
  // compile until the rows match it.
  return handlers;
}

// The result can be dropped because a cancelled click has already put the bar's highlight back on
// the unit shown.
void TPageEventHandlers::Outlook1ItemClick(std::string_view caption) { Page(0).ShowUnit(caption); }
void TPageEventHandlers::Outlook2ItemClick(std::string_view caption) { Page(1).ShowUnit(caption); }
void TPageEventHandlers::Outlook3ItemClick(std::string_view caption) { Page(2).ShowUnit(caption); }
void TPageEventHandlers::Outlook4ItemClick(std::string_view caption) { Page(3).ShowUnit(caption); }
void TPageEventHandlers::Outlook5ItemClick(std::string_view caption) { Page(4).ShowUnit(caption); }
// This may also run while the page itself places the slider; SpeedChange ignores those calls, so
// no check is needed here.
void TPageEventHandlers::ASpeedChange() { Page(0).SpeedChange(); }
void TPageEventHandlers::HSpeedChange() { Page(1).SpeedChange(); }
void TPageEventHandlers::OSpeedChange() { Page(2).SpeedChange(); }
void TPageEventHandlers::SSpeedChange() { Page(3).SpeedChange(); }
void TPageEventHandlers::GSpeedChange() { Page(4).SpeedChange(); }
// Only tells that typing changed; the text stays in the control until the page reads it.
void TPageEventHandlers::AFieldChange() { Page(0).TypingChange(); }
void TPageEventHandlers::HFieldChange() { Page(1).TypingChange(); }
void TPageEventHandlers::OFieldChange() { Page(2).TypingChange(); }
void TPageEventHandlers::SFieldChange() { Page(3).TypingChange(); }
void TPageEventHandlers::GFieldChange() { Page(4).TypingChange(); }
// A text the file cannot hold makes StoreUnit throw before any value is stored, and the exception
// passes through to the caller.
void TPageEventHandlers::Button1Click() { Page(0).StoreUnit(); }
void TPageEventHandlers::Button2Click() { Page(0).ReloadUnit(); }
void TPageEventHandlers::Button3Click() { Page(0).RestoreUnit(); }
void TPageEventHandlers::Button4Click() { Page(1).StoreUnit(); }
void TPageEventHandlers::Button5Click() { Page(1).ReloadUnit(); }
void TPageEventHandlers::Button6Click() { Page(1).RestoreUnit(); }
void TPageEventHandlers::Button7Click() { Page(2).StoreUnit(); }
void TPageEventHandlers::Button8Click() { Page(2).ReloadUnit(); }
void TPageEventHandlers::Button9Click() { Page(2).RestoreUnit(); }
void TPageEventHandlers::Button10Click() { Page(3).StoreUnit(); }
void TPageEventHandlers::Button11Click() { Page(3).ReloadUnit(); }
void TPageEventHandlers::Button12Click() { Page(3).RestoreUnit(); }
void TPageEventHandlers::Button13Click() { Page(4).StoreUnit(); }
void TPageEventHandlers::Button14Click() { Page(4).ReloadUnit(); }
void TPageEventHandlers::Button15Click() { Page(4).RestoreUnit(); }

}  // namespace klvr
