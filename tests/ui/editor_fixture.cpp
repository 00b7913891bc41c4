/*
 * Drives the editor's real widgets from inside the test process: it starts the windows in a
 * temporary working directory, sends them mouse and key events, and afterwards puts back the
 * process-wide state it changed. Controls are found by object name, tabs and bar items by their
 * visible text, and a lookup that finds nothing throws. A modal window holds up its opener in a
 * nested event loop, so the functions that answer one only schedule a timer and must be called
 * before the action that opens it.
 */
#include "tests/ui/editor_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBox>
#include <stdexcept>

#include "ui/qt/application.h"

namespace klvr::test {

// The timer fires once, in the box's own event loop; if no message box is active by then, seen
// keeps its old content, with no retry as in WhenShown. seen is held by reference and must outlive
// the timer.
void AnswerNextBox(TSeenBox& seen, std::optional<QMessageBox::StandardButton> answer) {
  QTimer::singleShot(0, [&seen, answer] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
            box->standardButton(box->defaultButton()), !box->windowIcon().isNull(), box->parentWidget()};
    if (answer) {
      box->button(*answer)->click();
    } else {
      QTest::keyClick(box, Qt::Key_Escape);
    }
  });
}
void PickFile(TSeenDialog& seen, const QString& name, std::function<void()> then) {
  WhenShown<QFileDialog>([&seen, name, then](QFileDialog& dialog) {
    auto* field = dialog.findChild<QLineEdit*>("fileNameEdit");
    seen = {dialog.windowTitle(), dialog.directory().absolutePath(), field ? field->text() : QString(),
            dialog.nameFilters(), dialog.acceptMode() == QFileDialog::AcceptSave};
    // Runs before Return closes the dialog, so that an answer to a box opened right after it is
    // already scheduled.
    if (then) then();
    // Rejecting ends the dialog's loop, which would otherwise keep the test waiting.
    if (field == nullptr) return dialog.reject();
    field->setText(name);
    QTest::keyClick(field, Qt::Key_Return);
  });
}

namespace {

// Gives the editor's error box a stand-in that records what it would show.
TErrorPresenter RecordErrorsIn(QList<TShownError>& errors) {
  // The recorder refers to errors, so another presenter must be set before that list goes away.
  return SetErrorPresenter([&errors](const QString& caption, const QString& text) { errors.append({caption, text}); });
}

// Keeps an unset variable apart from one set to nothing, which qgetenv alone returns alike, so
// that restoring is exact.
std::optional<QByteArray> Environment(const char* name) {
  return qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
}

void SetEnvironment(const char* name, const std::optional<QByteArray>& value) {
  if (value) {
    qputenv(name, *value);
  } else {
    qunsetenv(name);
  }
}

std::filesystem::path EnterDirectory(const std::filesystem::path& dir) {
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  return previous;
}

}  // namespace

std::string Section(const std::string& header, const std::string& cost, const std::string& buildTime,
                    const std::string& speed, const std::string& health) {
  return header + "\r\nCost = " + cost + "\r\nBuildTime = " + buildTime + "\r\nSpeed = " + speed +
         "\r\nHealth = " + health + "\r\n\r\n";
}

// No two sections share a value for the same field (the two scouts cost 40 and 45), so a value
// taken from the wrong unit shows up in a comparison.
std::string SmallRules() {
  return "; a small rules file\r\n\r\n" + Section("[ATScout]", "40", "120", "4", "120") +
         Section("[ATKindjal]", "90", "240", "35", "260") + Section("[ATInfantry]", "50", "150", "1", "140") +
         Section("[ATConYard]", "2000", "0", "0", "4000") + Section("[HKScout]", "45", "125", "5", "130") +
         Section("[HKBuzzsaw]", "700", "600", "9", "800");
}

// The initializers save the old directory and prefix before the body changes anything. The file
// and the error recorder are in place before StartEditor, so an error presented during the start
// lands in Errors too.
TEditorFixture::TEditorFixture(const std::optional<std::string>& rulesText, bool buildEveryPage)
    : previousDir_(EnterDirectory(dir_.Path())), previousWinePrefix_(Environment("WINEPREFIX")) {
  SetEnvironment("WINEPREFIX", QByteArray::fromStdString((dir_.Path() / "no-wine").string()));
  if (rulesText) WriteBytes(dir_ / "rules.txt", *rulesText);
  previousPresenter_ = RecordErrorsIn(Errors);
  windows_ = StartEditor();
  if (buildEveryPage) windows_.Form1->BuildEveryPage();
  windows_.Form1->show();
  if (!QTest::qWaitForWindowExposed(windows_.Form1.get())) throw std::runtime_error("the main window is not shown");
}

// The windows go first, while the directory, prefix and recorder they ran with still hold. The
// members are destroyed after this body, so the process has left dir_ and the recorder is detached
// by then.
TEditorFixture::~TEditorFixture() {
  windows_ = {};
  SetErrorPresenter(previousPresenter_);
  SetEnvironment("WINEPREFIX", previousWinePrefix_);
  std::filesystem::current_path(previousDir_);
}

QLineEdit& TEditorFixture::Field(const QString& name) { return Control<QLineEdit>(name); }
QSlider& TEditorFixture::Slider(const QString& name) { return Control<QSlider>(name); }
QLabel& TEditorFixture::Label(const QString& name) { return Control<QLabel>(name); }
QGroupBox& TEditorFixture::Panel(const QString& name) { return Control<QGroupBox>(name); }

void TEditorFixture::OpenPage(const QString& caption) {
  QTabWidget& pages = Control<QTabWidget>("PageControl1");
  QTabBar* tabs = pages.tabBar();
  for (int i = 0; i < tabs->count(); ++i) {
    if (tabs->tabText(i) == caption) {
      QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
      return;
    }
  }
  throw std::runtime_error("no page " + caption.toStdString());
}

// The bar has to be given because captions repeat between bars, as "Scout" does; within a bar the
// first list with an exact match wins.
QListWidgetItem& TEditorFixture::Item(const QString& bar, const QString& caption) {
  for (QListWidget* list : Control<QToolBox>(bar).findChildren<QListWidget*>()) {
    const QList<QListWidgetItem*> found = list->findItems(caption, Qt::MatchExactly);
    if (!found.isEmpty()) return *found.front();
  }
  throw std::runtime_error("no item " + caption.toStdString() + " in " + bar.toStdString());
}

QAbstractButton& TEditorFixture::Header(const QString& bar, const QString& category) {
  for (QAbstractButton* header : Control<QToolBox>(bar).findChildren<QAbstractButton*>()) {
    if (header->text() == category) return *header;
  }
  throw std::runtime_error("no header " + category.toStdString() + " in " + bar.toStdString());
}

void TEditorFixture::ClickItem(const QString& bar, const QString& caption) {
  QToolBox& box = Control<QToolBox>(bar);
  QListWidgetItem& item = Item(bar, caption);
  QListWidget* list = item.listWidget();
  if (box.currentWidget() != list) QTest::mouseClick(&Header(bar, box.itemText(box.indexOf(list))), Qt::LeftButton);
  // The click goes to a point in the viewport, so the item must be scrolled into view before its
  // rectangle is taken.
  list->scrollToItem(&item);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(&item).center());
}

void TEditorFixture::SetScoutCost(const QString& cost) {
  ClickItem("Outlook1", "Scout");
  Type("ACost", cost);
  ClickButton("Button1");
}

void TEditorFixture::ClickButton(const QString& name) { QTest::mouseClick(&Control<QPushButton>(name), Qt::LeftButton); }

void TEditorFixture::Type(const QString& field, const QString& text) {
  QLineEdit& edit = Field(field);
  edit.setFocus();
  edit.selectAll();
  // Deleting by key counts as a user's edit, for which QLineEdit emits textEdited; setText would
  // not.
  QTest::keyClick(&edit, Qt::Key_Delete);
  // One key a character, as a keyboard of any layout would send it; a surrogate pair is one character.
  for (qsizetype i = 0; i < text.size(); ++i) {
    // For a letter followed by a surrogate pair (size 3), i = 0 sends one unit, i = 1 sends two
    // and moves on to 2, and the loop ends at 3.
    const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
    i += length - 1;
  }
}

// As the user does: the menu opens first, which shows its items offered or not.
void TEditorFixture::ChooseMenuItem(const QString& name) {
  QAction& item = Control<QAction>(name);
  // Handlers of aboutToShow may enable or disable the item, and trigger does nothing on a disabled
  // action.
  if (auto* menu = qobject_cast<QMenu*>(item.parent())) emit menu->aboutToShow();
  item.trigger();
}

QStringList TEditorFixture::TabOrderFromHeader(const QString& bar, const QString& header, int steps) {
  Header(bar, header).setFocus();
  QStringList order;
  for (int i = 0; i < steps; ++i) {
    // The focus widget is read afresh for each press, since Tab has moved it; the window must be
    // active for there to be one. The starting header is not in the list.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    order << QApplication::focusWidget()->objectName();
  }
  return order;
}

}  // namespace klvr::test
