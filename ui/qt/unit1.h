// The main window: the five house pages, the File, View and Help menus, and the program-wide state they
// share (the catalog, the unit records and the pages' selected units), which lives as long as the window,
// as does the window of all units once made.
#pragma once

#include <QMainWindow>
#include <array>
#include <optional>

#include "editor/main_editor.h"
#include "editor/main_menu.h"
#include "editor/menu_handlers.h"
#include "editor/page_handlers.h"
#include "ui/qt/application.h"
#include "ui/qt/file_dialogs.h"
#include "ui/qt/shell.h"
#include "ui/qt/windows1252.h"

class QAction;
class QLabel;
class QTabWidget;

namespace klvr {

class TForm2;
class TForm3;
class THousePage;

// The pages' handlers, one per control event and named after its control, are TPageEventHandlers'. What
// the window does with its state is the core's TMainEditor; the window shows its questions.
class TForm1 : public QMainWindow, private TPageEventHandlers, private TMenuEventHandlers,
               private TMenuView {
  Q_OBJECT

 public:
  // Builds the window and then runs FormCreate; an error in FormCreate is shown in the error box and the
  // window is created all the same.
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The box Help > "About" shows.
  void SetAboutBox(TForm2* aboutBox) { aboutBox_ = aboutBox; }

  const TUnitCatalog& UnitCatalog() const { return editor_.Catalog(); }
  const TUnitRecords& Units() const { return editor_.Records(); }
  // The catalog index the page (0 to 4, in page order) shows, or nothing.
  std::optional<int> SelectedUnit(int page) const { return editor_.SelectedUnit(page); }
  const TMainEditor& Editor() const { return editor_; }
  // Builds the pages whose tabs have not been shown yet, for a caller that reaches into every page at
  // once.
  void BuildEveryPage();

 protected:
  // Closing by any route asks first when anything is unsaved.
  void closeEvent(QCloseEvent* event) override;

 private:
  // Starts the rules data: the catalog, the record arrays sized to it, and "rules.txt" of the working directory.
  void FormCreate();
  void BuildMenu();
  void BuildPages();
  void BuildStatusBar();
  void ConnectPage(THousePage& page, const TPageHandlers& handlers);
  // The page, built if it has not been yet.
  THousePage& BuiltPage(std::size_t index);
  void PlaceWindow();
  // The shown page's unit panel on the screen.
  QRect PanelOnScreen() const;

  // The menu's window-only actions and the main editor's questions, by Qt's means.
  void CloseWindow() override { close(); }
  void OpenWebPage(const char* address) override { OpenAddress(address); }
  void ShowAboutBox() override;
  void ShowUnitsWindow() override;
  TCloseAnswer AskSaveBeforeClosing(std::u16string_view question) override {
    return klvr::AskSaveBeforeClosing(this, ToQString(question));
  }
  bool AskReplaceChanges(std::u16string_view question) override {
    return klvr::AskReplaceChanges(this, ToQString(question));
  }
  bool AskApplyAllTheSame(std::u16string_view question) override {
    return klvr::AskApplyAllTheSame(this, ToQString(question));
  }
  bool AskSaveUnmarked(std::u16string_view question) override {
    return klvr::AskSaveUnmarked(this, ToQString(question));
  }
  bool AskSaveOthers(std::u16string_view question) override { return klvr::AskSaveOthers(this, ToQString(question)); }
  void ShowStatus(std::u16string_view text) override;
  void ShowEditMenu(std::u16string_view undoCaption, bool undoEnabled, std::u16string_view redoCaption,
                    bool redoEnabled) override;
  void ShowInformation(std::u16string_view text) override { klvr::ShowInformation(this, ToQString(text)); }
  std::optional<std::filesystem::path> AskExportPath(const std::filesystem::path& folder,
                                                     std::u16string_view name) override {
    return AskPatchToWrite(this, folder, name);
  }
  std::optional<std::filesystem::path> AskPatchPath(const std::filesystem::path& folder) override {
    return AskPatchToRead(this, folder);
  }
  std::optional<std::filesystem::path> AskCsvExportPath(const std::filesystem::path& folder,
                                                        std::u16string_view name) override {
    return AskCsvToWrite(this, folder, name);
  }
  std::optional<std::filesystem::path> AskCsvImportPath(const std::filesystem::path& folder) override {
    return AskCsvToRead(this, folder);
  }

  TMainEditor editor_;
  QTabWidget* pageControl_ = nullptr;
  std::array<THousePage*, kHousePageCount> pages_{};  // each built when its tab is first shown
  TForm2* aboutBox_ = nullptr;
  TForm3* unitsWindow_ = nullptr;  // made on first use
  QLabel* status_ = nullptr;
  QAction* undo_ = nullptr;  // the Edit menu's items, whose captions name their steps
  QAction* redo_ = nullptr;
};

}  // namespace klvr
