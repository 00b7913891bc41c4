#include "ui/qt/application.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWindow>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

#include "editor/error_text.h"
#include "ui/qt/pictures.h"
#include "ui/qt/windows1252.h"

namespace klvr {
namespace {

QString& Title() {
  static QString title;
  return title;
}

// The room a window manager's title bar takes besides the caption: the window's icon and the buttons to
// close, maximise and minimise it, with their padding.
constexpr int kTitleBarButtons = 120;

// A message box is as wide as its text asks, which leaves a short message's box too narrow for its
// caption; a spacer across the box's foot keeps it wide enough to show the caption whole.
void WidenForCaption(QMessageBox& box, const QString& caption) {
  QFont titleFont = box.font();
  titleFont.setBold(true);
  const int width = QFontMetrics(titleFont).horizontalAdvance(caption) + kTitleBarButtons;
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                grid->columnCount());
}

// The editor's window the user last worked in: the main window or the window of all units, no box or
// dialog.
QPointer<QWidget>& LastWorkWindow() {
  static QPointer<QWidget> window;
  return window;
}

// The window a box opens over: the active one; where none is (just after a file dialog closed, before
// the desktop has activated the window that raised it) the window the user last worked in; else the
// main window.
QWidget* BoxParent() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  if (QWidget* last = LastWorkWindow(); last != nullptr && last->isVisible()) return last;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->inherits("QMainWindow") && window->isVisible()) return window;
  }
  return nullptr;
}

void ShowMessageBox(const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, BoxParent());
  box.setWindowIcon(ProgramIcon());
  WidenForCaption(box, caption);
  RunModal(box);
}

// saveCaption, where given, names the Save button for what it does.
QMessageBox::StandardButton Ask(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton byDefault, const QString& saveCaption = {}) {
  QMessageBox box(QMessageBox::Question, ApplicationTitle(), text, buttons, parent);
  box.setObjectName("QuestionBox");
  box.setWindowIcon(ProgramIcon());
  if (!saveCaption.isEmpty() && box.button(QMessageBox::Save) != nullptr) box.button(QMessageBox::Save)->setText(saveCaption);
  box.setDefaultButton(byDefault);
  box.setEscapeButton(buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No);
  WidenForCaption(box, ApplicationTitle());
  return static_cast<QMessageBox::StandardButton>(RunModal(box));
}

TErrorPresenter& Presenter() {
  static TErrorPresenter presenter = ShowMessageBox;
  return presenter;
}

}  // namespace

void SetApplicationTitle(const QString& title) { Title() = title; }

int RunModal(QDialog& dialog) {
  const QPointer<QWidget> over = dialog.parentWidget() != nullptr ? dialog.parentWidget()->window() : nullptr;
  const int result = dialog.exec();
  if (over != nullptr && over->isVisible()) over->activateWindow();
  return result;
}

void FollowWorkWindows() {
  static bool following = false;
  if (following) return;
  following = true;
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [] {
    QWidget* active = QApplication::activeWindow();
    if (active != nullptr && qobject_cast<QDialog*>(active) == nullptr) LastWorkWindow() = active;
  });
}

QString ApplicationTitle() { return Title(); }

TErrorPresenter SetErrorPresenter(TErrorPresenter presenter) { return std::exchange(Presenter(), std::move(presenter)); }

TCloseAnswer AskSaveBeforeClosing(QWidget* parent, const QString& text) {
  switch (Ask(parent, text, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save)) {
    case QMessageBox::Save: return TCloseAnswer::Save;
    case QMessageBox::Discard: return TCloseAnswer::DontSave;
    default: return TCloseAnswer::Cancel;
  }
}

bool AskReplaceChanges(QWidget* parent, const QString& text) {
  return Ask(parent, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Ok;
}

bool AskSaveUnmarked(QWidget* parent, const QString& text) {
  return Ask(parent, text, QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Save;
}

bool AskSaveOthers(QWidget* parent, const QString& text) {
  return Ask(parent, text, QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Cancel, ToQString(kSaveTheOthers)) ==
         QMessageBox::Save;
}

TStoreAnswer AskStoreTyping(QWidget* parent, const QString& text) {
  switch (Ask(parent, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
    case QMessageBox::Yes: return TStoreAnswer::Yes;
    case QMessageBox::No: return TStoreAnswer::No;
    default: return TStoreAnswer::Cancel;
  }
}

bool AskApplyAllTheSame(QWidget* parent, const QString& text) {
  return Ask(parent, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void ShowInformation(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Information, ApplicationTitle(), text, QMessageBox::Ok, parent);
  box.setObjectName("InformationBox");
  box.setWindowIcon(ProgramIcon());
  WidenForCaption(box, ApplicationTitle());
  RunModal(box);
}

void RunGuarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception&) {
    Presenter()(ApplicationTitle(), ToQString(ErrorBoxText(std::current_exception())));
  }
}

}  // namespace klvr
