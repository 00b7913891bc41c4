// The windows' sizes and places on a small screen (800 x 640, from small_screen.json): the main window
// keeps its designed client area at least and opens on the screen.
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "tests/ui/editor_fixture.h"
#include "tests/ui/qt_test.h"
#include "ui/qt/window_place.h"

using klvr::test::TEditorFixture;

class WindowPlaceTest : public klvr::test::TQtTest {
  Q_OBJECT

 public:
  static void initMain() { UseOffscreenScreens(KLVR_SMALL_SCREEN); }

 private slots:
  // The window never gets smaller than its designed client area, so the buttons at the pages' foot stay.
  void WindowKeepsItsDesignedSizeAtLeast() {
    TEditorFixture editor;
    klvr::TForm1& form = editor.Form1();
    form.resize(200, 150);
    QVERIFY(form.centralWidget()->width() >= 548);
    QVERIFY(form.centralWidget()->height() >= 534);
    QPushButton& set = editor.Control<QPushButton>("Button1");
    QVERIFY(form.rect().contains(QRect(set.mapTo(&form, QPoint(0, 0)), set.size())));
  }

  // Framed, the main window would reach below the screen at its designed place; it is moved up onto it.
  void MainWindowOnASmallScreenStaysOnIt() {
    TEditorFixture editor;
    const QRect available = editor.Form1().screen()->availableGeometry();
    QCOMPARE(available.size(), QSize(800, 640));
    QVERIFY2(available.contains(editor.Form1().frameGeometry()), "the main window reaches off the screen");
    QCOMPARE(editor.Form1().frameGeometry().left(), 194);
    QCOMPARE(editor.Form2().pos(), QPoint(168, 157));
  }

  void PlaceOnScreenKeepsTheDesignedPlaceWhereItFits_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("place");
    const QRect screen(0, 0, 1024, 768);
    QTest::newRow("fits") << QRect(194, 107, 556, 580) << screen << QPoint(194, 107);
    QTest::newRow("too low") << QRect(194, 107, 556, 580) << QRect(0, 0, 800, 600) << QPoint(194, 20);
    QTest::newRow("too far right") << QRect(600, 10, 556, 580) << screen << QPoint(468, 10);
    QTest::newRow("left of the area") << QRect(-30, -5, 200, 100) << QRect(0, 24, 1024, 744) << QPoint(0, 24);
    QTest::newRow("panel above") << QRect(194, 107, 556, 580) << QRect(0, 200, 1024, 568) << QPoint(194, 200);
    QTest::newRow("larger than the area") << QRect(194, 107, 1112, 1160) << screen << QPoint(0, 0);
    QTest::newRow("second screen") << QRect(1300, 107, 556, 580) << QRect(1024, 0, 640, 480) << QPoint(1108, 0);
  }
  void PlaceOnScreenKeepsTheDesignedPlaceWhereItFits() {
    QFETCH(QRect, frame);
    QFETCH(QRect, available);
    QFETCH(QPoint, place);
    QCOMPARE(klvr::PlaceOnScreen(frame, available), place);
  }
};

QTEST_MAIN(WindowPlaceTest)
#include "window_place_test.moc"
