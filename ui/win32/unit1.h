// The main window: the five house pages on a tab control, the File, View and Help menus, the status line at its
// foot, and the program-wide state they share (the catalog, the unit records and the pages' selected
// units), which lives as long as the window.
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <type_traits>

#include "editor/main_editor.h"
#include "editor/main_menu.h"
#include "editor/menu_handlers.h"
#include "editor/page_handlers.h"
#include "ui/win32/error_route.h"
#include "ui/win32/scaling.h"
#include "ui/win32/win32_window.h"

namespace klvr::win32 {

class TForm2;
class TForm3;
class THousePage;

// The pages' handlers, one per control event and named after its control, are TPageEventHandlers'. What
// the window does with its state is the core's TMainEditor; the window shows its questions.
class TForm1 : public TWindow, private TPageEventHandlers, private TMenuEventHandlers,
               private TMenuView {
 public:
  // Builds the window, hidden, and then runs FormCreate; an error in FormCreate is shown in the error
  // box and the window is created all the same.
  TForm1();
  ~TForm1() override;

  // The box Help > "About" shows.
  void SetAboutBox(TForm2* aboutBox) { aboutBox_ = aboutBox; }
  void Show();
  // The window of all units, once View > "All units" has made it.
  TForm3* UnitsWindow() const { return unitsWindow_.get(); }

  // Keys that belong to the whole window before any control sees them: Ctrl+Tab and Ctrl+Shift+Tab
  // move between the pages. True when the message was one of them.
  bool HandlePageKeys(const MSG& message);
  // The menu's shortcuts (Ctrl+Z, Ctrl+Y), in this window and the windows it owns but the About box; not
  // while a text field has the focus, which then does its own undo. True when the message was one.
  bool HandleShortcuts(const MSG& message);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Starts the rules data: the catalog, the record arrays sized to it, and "rules.txt" of the working directory.
  void FormCreate();
  void BuildMenu();
  void BuildPages();
  void BuildStatusBar();
  void ConnectPage(THousePage& page, const TPageHandlers& handlers);
  // Places everything for the window's DPI; the window itself too when asked.
  void Place(bool placeWindow);
  // The design's outer size at the window's DPI, with the status bar below the designed client area.
  RECT DesignOuterRect() const;
  int StatusBarHeight() const;
  // The page control and the pages where the scroll bars have moved them.
  void PlaceContent();
  // Scroll bars where the client area is smaller than designed (a screen too small for the window).
  void ShowScrollBars();
  void Scroll(int bar, WORD request);
  // The shown page's unit panel on the screen: what the window of all units leaves in sight.
  RECT PanelOnScreen() const;
  void ShowPage(int index);
  // The page, built if it has not been yet.
  THousePage& BuiltPage(std::size_t index);
  // Places the page for the window's DPI where it has not been since the DPI last changed.
  void PlacePage(std::size_t index);

  void CloseWindow() override;
  void OpenWebPage(const char* address) override;
  void ShowAboutBox() override;
  void ShowUnitsWindow() override;
  // Closing by any route (Exit, the title bar, Alt+F4, the task bar) asks first when anything is unsaved.
  void FormClose();

  TCloseAnswer AskSaveBeforeClosing(std::u16string_view question) override;
  bool AskReplaceChanges(std::u16string_view question) override;
  bool AskApplyAllTheSame(std::u16string_view question) override;
  bool AskSaveUnmarked(std::u16string_view question) override;
  bool AskSaveOthers(std::u16string_view question) override;
  void ShowStatus(std::u16string_view text) override;
  void ShowEditMenu(std::u16string_view undoCaption, bool undoEnabled, std::u16string_view redoCaption,
                    bool redoEnabled) override;
  void ShowMenuItem(const TMenuItemRow& item, std::u16string_view caption, bool enabled);
  void ShowMenuOffers();
  void ShowInformation(std::u16string_view text) override;
  std::optional<std::filesystem::path> AskExportPath(const std::filesystem::path& folder,
                                                     std::u16string_view name) override;
  std::optional<std::filesystem::path> AskPatchPath(const std::filesystem::path& folder) override;
  std::optional<std::filesystem::path> AskCsvExportPath(const std::filesystem::path& folder,
                                                        std::u16string_view name) override;
  std::optional<std::filesystem::path> AskCsvImportPath(const std::filesystem::path& folder) override;

  TMainEditor editor_;
  HWND pageControl_ = nullptr;
  HWND statusBar_ = nullptr;
  std::array<std::unique_ptr<THousePage>, kHousePageCount> pages_;  // each built when first shown
  // Placing a page costs as much as building it under Wine: a hidden page is placed when it is shown.
  std::array<bool, kHousePageCount> pagePlaced_{};
  RECT pageArea_{};
  POINT scroll_{};  // how far the content is scrolled, in pixels
  HWND pageToolTips_ = nullptr;  // one control for the tips of every page's buttons
  std::array<TEvent<>, kMainMenu.size()> menuEvents_;
  std::unique_ptr<std::remove_pointer_t<HACCEL>, decltype(&::DestroyAcceleratorTable)> shortcuts_{nullptr,
                                                                                                  &::DestroyAcceleratorTable};
  TWindowFont font_;
  TForm2* aboutBox_ = nullptr;
  std::unique_ptr<TForm3> unitsWindow_;  // closed before the editor whose table it shows
};

}  // namespace klvr::win32
