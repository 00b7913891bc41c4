// Both windows on a screen too small for them (1600 x 1000 from scaled_screen.json, at a scale of 2: 800 x 500
// to the windows): each stays on the screen, the main window's pages scroll inside it, the window of all
// units opens beside the main window's panel, and what it raises opens over it.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QDialog>
#include <QFileDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "tests/ui/editor_fixture.h"
#include "tests/ui/qt_test.h"

using klvr::test::TEditorFixture;
using klvr::test::WhenShown;

namespace {

QRect OnScreen(const QWidget& widget) { return {widget.mapToGlobal(QPoint(0, 0)), widget.size()}; }

QWidget& OpenUnitsWindow(TEditorFixture& editor) {
  editor.ChooseMenuItem("Allunits1");
  QWidget& window = editor.Control<QWidget>("UnitsWindow");
  if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; })) {
    throw std::runtime_error("the window of all units is not active");
  }
  return window;
}

}  // namespace

class ScreenFitTest : public klvr::test::TQtTest {
  Q_OBJECT

 public:
  static void initMain() {
    UseOffscreenScreens(KLVR_SCALED_SCREEN);
    qputenv("QT_SCALE_FACTOR", "2");
  }

 private slots:
  void TheMainWindowFitsTheScreenAndItsPagesScroll() {
    TEditorFixture editor;
    klvr::TForm1& form = editor.Form1();
    const QRect available = form.screen()->availableGeometry();
    QCOMPARE(available.size(), QSize(800, 500));
    QVERIFY(available.contains(form.frameGeometry()));
    QVERIFY(available.contains(OnScreen(editor.Control<QStatusBar>("StatusBar1"))));
    // The pages keep their designed size inside; Set, at their foot, is scrolled to.
    auto& scroller = editor.Control<QScrollArea>("PageScroller");
    QVERIFY(scroller.widget()->height() >= 534);
    QVERIFY(scroller.verticalScrollBar()->maximum() > 0);
    QPushButton& set = editor.Control<QPushButton>("Button1");
    scroller.ensureWidgetVisible(&set);
    QVERIFY(OnScreen(*scroller.viewport()).contains(OnScreen(set)));
    QVERIFY(available.contains(OnScreen(set)));
  }

  // Ctrl+Tab goes on to the next page, in the scrolled window too.
  void CtrlTabShowsTheNextPage() {
    TEditorFixture editor;
    auto& pages = editor.Control<QTabWidget>("PageControl1");
    editor.Form1().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor.Form1()));
    QTabBar& tabs = *pages.tabBar();
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(0).center());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(pages.currentIndex(), 1);
  }

  // On the main window's category bar, up to its panel: the only room beside the panel there is.
  void TheUnitsWindowOpensBesideThePanelOnTheScreen() {
    TEditorFixture editor;
    QWidget& units = OpenUnitsWindow(editor);
    const QRect available = units.screen()->availableGeometry();
    QVERIFY(available.contains(units.frameGeometry()));
    const QRect panel = OnScreen(editor.Control<QWidget>("GroupBox1"));
    QVERIFY2(!units.frameGeometry().intersects(panel), "the window of all units covers the main window's panel");
    QVERIFY(units.width() >= units.minimumWidth());
    // Its tool row takes more lines, the table below it.
    const QRect changeBy = OnScreen(editor.Control<QPushButton>("ChangeBy"));
    QVERIFY(OnScreen(units).contains(changeBy));
    QVERIFY(OnScreen(editor.Control<QTableView>("UnitsTable")).top() > changeBy.bottom());
  }

  void WhatTheUnitsWindowRaisesOpensOverIt() {
    TEditorFixture editor;
    QWidget& units = OpenUnitsWindow(editor);
    editor.Control<QTableView>("UnitsTable").setCurrentIndex(
        editor.Control<QTableView>("UnitsTable").model()->index(0, 3));
    QWidget* parent = nullptr;
    WhenShown<QDialog>([&](QDialog& box) {
      parent = box.parentWidget();
      box.reject();
    });
    editor.ClickButton("ChangeBy");
    QCOMPARE(parent, &units);
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &units; }));

    units.activateWindow();
    klvr::test::TSeenDialog seen;
    parent = nullptr;
    klvr::test::PickFile(seen, "rules.txt", [&] { parent = QApplication::activeModalWidget()->parentWidget(); });
    for (QAction* action : editor.Control<QPushButton>("CompareWith").menu()->actions()) {
      if (action->text() == "A file...") action->trigger();
    }
    QCOMPARE(seen.Title, QString("Compare with a file"));
    QCOMPARE(parent, &units);
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &units; }));
  }
};

QTEST_MAIN(ScreenFitTest)
#include "screen_fit_test.moc"
