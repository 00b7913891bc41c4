// The editor started as the program starts it, in a fresh working directory of its own (with a Wine
// prefix that names no game), its error box replaced by a list of what it would have shown.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "tests/support/temp_dir.h"
#include "ui/qt/application.h"
#include "ui/qt/startup.h"

class QAbstractButton;
class QAction;
class QLineEdit;
class QSlider;
class QLabel;
class QGroupBox;
class QListWidget;
class QListWidgetItem;

namespace klvr::test {

// One unit section of a rules file, CR LF line ends.
std::string Section(const std::string& header, const std::string& cost, const std::string& buildTime,
                    const std::string& speed, const std::string& health);

// A rules file with a few units of the Atreides and Harkonnen pages.
std::string SmallRules();

// text with the first occurrence of from replaced by to.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

// What a question box showed before the test answered it.
struct TSeenBox {
  QString Caption;
  QString Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons Buttons;
  QMessageBox::StandardButton Default = QMessageBox::NoButton;
  bool HasWindowIcon = false;
  QWidget* Parent = nullptr;
};

// Answers the next modal box with answer (its button, or Esc when nothing) and keeps what it showed.
void AnswerNextBox(TSeenBox& seen, std::optional<QMessageBox::StandardButton> answer);

// Runs work on the next modal window once it shows (a dialog opened by a menu item runs its own loop).
template <class TWindow>
void WhenShown(std::function<void(TWindow&)> work, int tries = 200) {
  QTimer::singleShot(10, [work = std::move(work), tries] {
    auto* window = qobject_cast<TWindow*>(QApplication::activeModalWidget());
    if (window != nullptr) return work(*window);
    if (tries > 0) WhenShown<TWindow>(work, tries - 1);
  });
}

// What a file dialog showed when the test answered it.
struct TSeenDialog {
  QString Title;
  QString Folder;
  QString Name;
  QStringList Filters;
  bool Saves = false;
};

// Types name into the next file dialog's file name field and presses Enter, as a user picks a file; then
// runs first, if given, once the dialog shows.
void PickFile(TSeenDialog& seen, const QString& name, std::function<void()> then = {});

struct TShownError {
  QString Caption;
  QString Text;
};

// Sets up the working directory, then starts the editor with "rules.txt" holding rulesText (no file
// when nothing) and shows the main window, with every page built (the window builds a page when its tab
// is first shown) unless told otherwise.
class TEditorFixture {
 public:
  explicit TEditorFixture(const std::optional<std::string>& rulesText = SmallRules(), bool buildEveryPage = true);
  ~TEditorFixture();
  TEditorFixture(const TEditorFixture&) = delete;
  TEditorFixture& operator=(const TEditorFixture&) = delete;

  TForm1& Form1() { return *windows_.Form1; }
  TForm2& Form2() { return *windows_.Form2; }
  const TUnit& Current(int index) const { return windows_.Form1->Units().CurrentUnits.at(index); }
  const std::filesystem::path& Dir() const { return dir_.Path(); }
  // An error box's text for a message about a file of the working directory: the file on its own line.
  QString AboutFile(const QString& message, const std::filesystem::path& name) const {
    return message + '\n' + QString::fromStdString((Dir() / name).string());
  }

  // The control of that object name in the main window; the test fails when there is none.
  template <class TControl>
  TControl& Control(const QString& name) {
    return Checked(windows_.Form1->findChild<TControl*>(name), name);
  }
  QLineEdit& Field(const QString& name);
  QSlider& Slider(const QString& name);
  QLabel& Label(const QString& name);
  QGroupBox& Panel(const QString& name);

  // Opens the page of that caption by clicking its tab.
  void OpenPage(const QString& caption);
  // Clicks an item of a category bar with the mouse, opening its category first.
  void ClickItem(const QString& bar, const QString& caption);
  // The list of the bar's category that holds the caption, and its item.
  QListWidgetItem& Item(const QString& bar, const QString& caption);
  // The bar's header of that category.
  QAbstractButton& Header(const QString& bar, const QString& category);
  void ClickButton(const QString& name);
  // Replaces a field's text by typing.
  void Type(const QString& field, const QString& text);
  void ChooseMenuItem(const QString& name);
  // Shows the Atreides scout, types its cost and presses Set: the one change most tests start from.
  void SetScoutCost(const QString& cost);
  // The names of the controls the focus goes to with each of steps presses of Tab, from the bar's
  // category header of that caption.
  QStringList TabOrderFromHeader(const QString& bar, const QString& header, int steps);

  QList<TShownError> Errors;

 private:
  template <class T>
  static T& Checked(T* control, const QString& name) {
    if (control == nullptr) throw std::runtime_error("no control named " + name.toStdString());
    return *control;
  }

  TTempDir dir_;
  std::filesystem::path previousDir_;
  std::optional<QByteArray> previousWinePrefix_;
  TErrorPresenter previousPresenter_;
  TEditorWindows windows_;
};

}  // namespace klvr::test
