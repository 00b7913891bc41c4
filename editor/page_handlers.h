// The main window's handlers of its pages' control events: one per event, named after its control
// ("Outlook1ItemClick", "ASpeedChange", "Button1Click"...), each passing the event to its page's editor.
// Both windows' TForm1 inherit them and bind each control to its handler through PageHandlers.
#pragma once

#include <array>
#include <string_view>

#include "editor/layout.h"
#include "editor/page_editor.h"

namespace klvr {

class TPageEventHandlers {
 protected:
  using TCaptionHandler = void (TPageEventHandlers::*)(std::string_view caption);
  using THandler = void (TPageEventHandlers::*)();

  // The handlers of one page's controls.
  struct TPageHandlers {
    TCaptionHandler ItemClick;  // the caption in ANSI
    THandler SpeedChange;
    THandler FieldChange;  // the user changed the text of the cost, build time or health field
    THandler SetClick;
    THandler ResetClick;
    THandler DefaultClick;

    // The buttons' handlers in the order of design::kPanelButtons.
    std::array<THandler, design::kPanelButtons.size()> ButtonClicks() const {
      return {SetClick, ResetClick, DefaultClick};
    }
  };
  static const std::array<TPageHandlers, kHousePageCount>& PageHandlers();  // in page order

  // The pages' editors in page order, set by the window as it builds its pages.
  std::array<TPageEditor*, kHousePageCount> pageEditors_{};

  void Outlook1ItemClick(std::string_view caption);
  void Outlook2ItemClick(std::string_view caption);
  void Outlook3ItemClick(std::string_view caption);
  void Outlook4ItemClick(std::string_view caption);
  void Outlook5ItemClick(std::string_view caption);
  void ASpeedChange();
  void HSpeedChange();
  void OSpeedChange();
  void SSpeedChange();
  void GSpeedChange();
  void AFieldChange();
  void HFieldChange();
  void OFieldChange();
  void SFieldChange();
  void GFieldChange();
  void Button1Click();   // "Set", "Reset" and "Default" of the Atreides page
  void Button2Click();
  void Button3Click();
  void Button4Click();   // ... of the Harkonnen page
  void Button5Click();
  void Button6Click();
  void Button7Click();   // ... of the Ordos page
  void Button8Click();
  void Button9Click();
  void Button10Click();  // ... of the Subhouses page
  void Button11Click();
  void Button12Click();
  void Button13Click();  // ... of the General page
  void Button14Click();
  void Button15Click();

 private:
  TPageEditor& Page(int index) { return *pageEditors_.at(index); }
};

}  // namespace klvr
