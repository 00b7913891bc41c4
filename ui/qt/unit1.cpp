#include "ui/qt/unit1.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QLineEdit>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/house_pages.h"
#include "editor/layout.h"
#include "ui/qt/application.h"
#include "ui/qt/category_bar.h"
#include "ui/qt/house_page.h"
#include "ui/qt/pictures.h"
#include "ui/qt/unit2.h"
#include "ui/qt/unit3.h"
#include "ui/qt/window_font.h"
#include "ui/qt/window_place.h"
#include "ui/qt/windows1252.h"

namespace klvr {
namespace {

// The platform's own keys for Undo, Redo and Save file. A text field being edited takes Undo and Redo
// first, as the shortcut's override, for its own undo; Save file's works in every window of the program
// that no modal box shadows, the window of all units too.
void GiveStandardKey(QAction& item, TStandardKey key) {
  switch (key) {
    case TStandardKey::Undo: return item.setShortcut(QKeySequence::Undo);
    case TStandardKey::Redo: return item.setShortcut(QKeySequence::Redo);
    case TStandardKey::Save:
      item.setShortcut(QKeySequence::Save);
      return item.setShortcutContext(Qt::ApplicationShortcut);
    case TStandardKey::None: return;
  }
}

void ShowItem(QAction& item, std::u16string_view caption, std::size_t accessKey, bool enabled) {
  item.setText(ToQString(AccessKeyCaption(caption, accessKey)));
  item.setEnabled(enabled);
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName(FromAnsi(design::kMainName));
  setWindowTitle(FromAnsi(design::kMainCaption));
  setWindowIcon(ProgramIcon());
  setFont(WindowFont());
  FollowWorkWindows();
  BuildMenu();
  BuildPages();
  BuildStatusBar();
  PlaceWindow();
  editor_.AttachWindow(*this);
  RunGuarded([this] { FormCreate(); });
}

// The window of all units shows the editor's table, so it goes before the editor does.
TForm1::~TForm1() { delete unitsWindow_; }

void TForm1::FormCreate() { editor_.ReadStartupRules(); }

void TForm1::closeEvent(QCloseEvent* event) {
  bool mayClose = false;
  RunGuarded([&] { mayClose = editor_.MayClose(*this); });
  event->setAccepted(mayClose);
}

void TForm1::BuildMenu() {
  BindMenu(editor_, *this);
  QMenu* menu = nullptr;
  for (const TMenuItemRow& row : kMainMenu) {
    if (menu == nullptr || menu->objectName() != FromAnsi(row.Menu) + "1") {
      menu = menuBar()->addMenu(FromAnsi(AccessKeyCaption(row.Menu)));
      menu->setObjectName(FromAnsi(row.Menu) + "1");
      menu->setFont(WindowFont());  // a menu is a window of its own and does not take ours
    }
    const bool separator = row.Command == TMenuCommand::None;
    QAction* item =
        separator ? menu->addSeparator() : menu->addAction(FromAnsi(AccessKeyCaption(row.Caption, row.AccessKey)));
    item->setObjectName(FromAnsi(row.Name));
    if (separator) continue;
    GiveStandardKey(*item, StandardKey(row.Command));
    if (row.Command == TMenuCommand::Undo) undo_ = item;
    if (row.Command == TMenuCommand::Redo) redo_ = item;
    // Offered as the core says when the menu opens ("Stop comparing" only while comparing).
    const auto showEnabled = [this, item, command = row.Command] { item->setEnabled(MenuItemEnabled(editor_, command)); };
    showEnabled();
    connect(menu, &QMenu::aboutToShow, item, showEnabled);
    connect(item, &QAction::triggered, this, Guarded([this, command = row.Command] { RunMenuCommand(command); }));
  }
}

void TForm1::BuildPages() {
  // The pages scroll in a window smaller than designed, on a screen too small for the design.
  auto* scroller = new QScrollArea(this);
  scroller->setObjectName("PageScroller");
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setWidgetResizable(true);
  scroller->setFocusPolicy(Qt::NoFocus);  // the focus starts on the pages, whose keys (Ctrl+Tab) it keeps
  auto* centre = new QWidget;
  scroller->setWidget(centre);
  setCentralWidget(scroller);
  auto* pages = new QTabWidget(centre);
  pages->setObjectName(FromAnsi(design::kPageControlName));
  const design::TRect& area = design::kPageControl;
  pages->setGeometry(area.Left, area.Top, area.Width, area.Height);
  // Each tab holds a page, built when the tab is first shown: building the pages is most of the start.
  for (std::size_t i = 0; i < HousePages().size(); ++i) {
    auto* holder = new QWidget;
    auto* fill = new QVBoxLayout(holder);
    fill->setContentsMargins(0, 0, 0, 0);
    pages->addTab(holder, FromAnsi(HousePages()[i].Caption));
  }
  pageControl_ = pages;
  connect(pages, &QTabWidget::currentChanged, this, Guarded([this](int index) {
    if (index >= 0) BuiltPage(static_cast<std::size_t>(index));
  }));
  pages->setCurrentIndex(0);
  BuiltPage(0);
}

THousePage& TForm1::BuiltPage(std::size_t index) {
  if (pages_.at(index) != nullptr) return *pages_[index];
  QWidget* holder = pageControl_->widget(static_cast<int>(index));
  auto* page = new THousePage(HousePages()[index], holder);
  holder->layout()->addWidget(page);
  page->show();  // at once: a child made for a shown window is shown only after the events in waiting
  ConnectPage(*page, PageHandlers()[index]);
  pages_[index] = page;
  pageEditors_[index] = &editor_.AttachPanel(static_cast<int>(index), page->View());
  return *page;
}

void TForm1::BuildEveryPage() {
  for (std::size_t i = 0; i < pages_.size(); ++i) BuiltPage(i);
}

void TForm1::ConnectPage(THousePage& page, const TPageHandlers& handlers) {
  // Captions come from the bar, which built them from the page table, so they always encode.
  connect(page.Bar(), &TCategoryBar::ItemClick, this,
          Guarded([this, handler = handlers.ItemClick](const QString& caption) {
            (this->*handler)(ToAnsi(caption, "caption"));
          }));
  connect(page.Speed(), &QSlider::valueChanged, this,
          Guarded([this, handler = handlers.SpeedChange] { (this->*handler)(); }));
  for (QLineEdit* field : page.TextFields()) {
    connect(field, &QLineEdit::textEdited, this, Guarded([this, handler = handlers.FieldChange] { (this->*handler)(); }));
  }
  const auto clicks = handlers.ButtonClicks();
  for (std::size_t i = 0; i < clicks.size(); ++i) {
    connect(page.Button(i), &QPushButton::clicked, this, Guarded([this, handler = clicks[i]] { (this->*handler)(); }));
  }
}

// A label that no passing message hides, which screen readers read as the status bar's.
void TForm1::BuildStatusBar() {
  statusBar()->setObjectName(FromAnsi(design::kStatusBarName));
  statusBar()->setSizeGripEnabled(false);
  status_ = new QLabel(statusBar());
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  statusBar()->addPermanentWidget(status_, 1);
}

void TForm1::ShowStatus(std::u16string_view text) {
  status_->setText(ToQString(text));
  statusBar()->setAccessibleName(status_->text());
}

void TForm1::ShowEditMenu(std::u16string_view undoCaption, bool undoEnabled, std::u16string_view redoCaption,
                          bool redoEnabled) {
  ShowItem(*undo_, undoCaption, kUndoItem.AccessKey, undoEnabled);
  ShowItem(*redo_, redoCaption, kRedoItem.AccessKey, redoEnabled);
}

// The window's frame is the desktop's, so its client area is what is sized: the page control with the
// margin it has in a 556 x 580 window with a classic frame, and the status line below. The window may
// grow, but never shrink below that, where the buttons at the pages' foot would be cut off; only on a
// screen too small for it does it open as large as the screen leaves room for, the pages scrolling inside.
void TForm1::PlaceWindow() {
  const QSize designed(design::kMainClientWidth, design::kMainClientHeight);
  static_cast<QScrollArea*>(centralWidget())->widget()->setMinimumSize(designed);
  const int bars = menuBar()->sizeHint().height() + statusBar()->sizeHint().height();
  resize(designed.width(), bars + designed.height());
  OpenFittedAt(*this, QPoint(design::kMainWindow.Left, design::kMainWindow.Top));
  // A side cut short gets its scroll bar, which takes room across: the window grows by it where it can.
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const QSize cut(height() < bars + designed.height() ? bar : 0, width() < designed.width() ? bar : 0);
  if (!cut.isNull()) {
    resize(size() + cut);
    OpenFittedAt(*this, pos());
  }
  centralWidget()->setMinimumSize(designed.boundedTo(QSize(width(), height() - bars)));
}

QRect TForm1::PanelOnScreen() const {
  const THousePage* page = pages_.at(static_cast<std::size_t>(std::max(0, pageControl_->currentIndex())));
  if (page == nullptr) return {};
  const QWidget& panel = page->Panel();
  return {panel.mapToGlobal(QPoint(0, 0)), panel.size()};
}

void TForm1::ShowAboutBox() {
  if (aboutBox_ != nullptr) aboutBox_->ShowAbout();
}

// Made on first use beside the main window, or as near it as the screen allows.
void TForm1::ShowUnitsWindow() {
  if (unitsWindow_ == nullptr) {
    unitsWindow_ = new TForm3(editor_.UnitsTable(), this);
    // Undo and Redo act on the values from the table's window too, where the menu bar is not.
    unitsWindow_->addActions({undo_, redo_});
    OpenBeside(*unitsWindow_, *this, PanelOnScreen());
  }
  unitsWindow_->ShowUnits();
}

}  // namespace klvr
