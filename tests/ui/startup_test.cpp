// Start-up, the main window, its menu, the error route and the About box.
#include <QAction>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

#include "tests/ui/editor_fixture.h"
#include "tests/ui/qt_test.h"
#include "ui/qt/application.h"
#include "editor/program_texts.h"

using klvr::test::TEditorFixture;

// Stands in for the desktop's browser and mail program: remembers every address it is asked to open.
class TAddressRecorder : public QObject {
  Q_OBJECT

 public:
  // Qt calls the handler by the slot's name, through the meta-object: Open must stay a slot of a
  // Q_OBJECT class, and renaming it means changing this string too.
  explicit TAddressRecorder(const QString& scheme) : scheme_(scheme) { QDesktopServices::setUrlHandler(scheme, this, "Open"); }
  // Qt keeps a bare pointer to the handler, so the scheme is given back before the recorder is
  // gone. That is what scheme_ is kept for.
  ~TAddressRecorder() override { QDesktopServices::unsetUrlHandler(scheme_); }
  QList<QUrl> Opened;

 public slots:
  void Open(const QUrl& url) { Opened.append(url); }

 private:
  QString scheme_;
};

// Qt Test runs the private slots in their order here. Each builds its own TEditorFixture, so no
// edit or open window carries over from one to the next.
class StartupTest : public klvr::test::TQtTest {
  Q_OBJECT

 private slots:
  void WithoutRulesFileShowsFileNotFoundOnceThenTheWindow() {
    TEditorFixture editor(std::nullopt);
    // QCOMPARE returns from the test when it fails, so checking the count first keeps Errors[0]
    // from reading past an empty list.
    QCOMPARE(editor.Errors.size(), 1);
    QCOMPARE(editor.Errors[0].Caption, QString("Kelvar - Ini Editor"));
    QCOMPARE(editor.Errors[0].Text, editor.AboutFile("File not found.", "rules.txt"));
    QVERIFY(editor.Form1().isVisible());
    // The 88 units are there without a file; it is their values that a read fills in.
    QCOMPARE(editor.Form1().Units().CurrentUnits.size(), std::size_t{88});
    editor.ClickItem("Outlook1", "Scout");
    // A click on Scout selects no unit while nothing has been read, and it raises no second
    // message: the count below is still 1.
    QCOMPARE(editor.Form1().SelectedUnit(0), std::nullopt);
    QCOMPARE(editor.Errors.size(), 1);
  }

  void WithRulesFileShowsNoMessageAndEmptyFields() {
    TEditorFixture editor;
    QVERIFY(editor.Errors.isEmpty());
    QCOMPARE(editor.Control<QTabWidget>("PageControl1").currentIndex(), 0);
    // The letter is the prefix of a page's control names: "A" gives ACost and ASpeedlabel, "G"
    // gives GCost and GSpeedlabel.
    for (const QString letter : {"A", "H", "O", "S", "G"}) {
      QVERIFY(editor.Field(letter + "Cost").text().isEmpty());
      QVERIFY(editor.Label(letter + "Speedlabel").text().isEmpty());
    }
    QCOMPARE(editor.Panel("GroupBox1").title(), QString("Name"));
    // The record already holds 40 while ACost is empty: reading the file fills the records, and
    // the fields wait until a unit is chosen.
    QCOMPARE(editor.Current(0).Cost, std::string("40"));
  }

  // An error in the start-up read keeps what was read before it, and the window opens all the same.
  void ErrorInStartupReadKeepsWhatWasReadBeforeIt() {
    // The x is the third value of the second section. Scout is complete by then, and Kindjal keeps
    // the 90 read ahead of the x, so a failed read can leave a unit partly filled.
    TEditorFixture editor(klvr::test::Section("[ATScout]", "40", "120", "4", "120") +
                          klvr::test::Section("[ATKindjal]", "90", "240", "x", "260"));
    QCOMPARE(editor.Errors.size(), 1);
    QCOMPARE(editor.Errors[0].Text, editor.AboutFile("'x' is not a valid integer value.", "rules.txt"));
    QCOMPARE(editor.Current(0).Health, std::string("120"));
    QCOMPARE(editor.Current(1).Cost, std::string("90"));
    QVERIFY(editor.Form1().isVisible());
  }

  // The box shows a NUL byte escaped, and the message after it.
  void AnErrorBoxShowsTheBytesThatAreNoTextEscaped() {
    // The length 2 keeps the NUL in the string. Without it the text would end at "1", a valid
    // integer, and no error would come.
    TEditorFixture editor(klvr::test::Section("[ATScout]", "40", "120", std::string("1\0", 2), "120"));
    QCOMPARE(editor.Errors.size(), 1);
    // The doubled backslash makes the expected text four plain characters, \x00, not a NUL byte.
    QCOMPARE(editor.Errors[0].Text, editor.AboutFile("'1\\x00' is not a valid integer value.", "rules.txt"));
  }

  void WindowHasItsCaptionPlaceAndFont() {
    TEditorFixture editor;
    QCOMPARE(editor.Form1().windowTitle(), QString("KLVR-IE"));
    QCOMPARE(editor.Form1().font().family(), QString("MS Sans Serif"));
    // pixelSize() gives -1 for a font set in points, so this also holds the form to a size in
    // pixels.
    QCOMPARE(editor.Form1().font().pixelSize(), 11);
    QCOMPARE(editor.Control<QTabWidget>("PageControl1").geometry(), QRect(0, 0, 545, 529));
    // The client area holds the page control below the menu.
    QVERIFY(editor.Form1().centralWidget()->height() >= 529);
  }

  // On the test platform's 800 x 800 screen the main window fits at its designed place and keeps it.
  void WindowsOpenAtTheirDesignedPlacesWhereTheyFit() {
    TEditorFixture editor;
    QCOMPARE(editor.Form1().frameGeometry().topLeft(), QPoint(194, 107));
    QCOMPARE(editor.Form2().pos(), QPoint(168, 157));
  }

  void PagesHaveTheirCaptionsInOrder() {
    TEditorFixture editor;
    QTabWidget& pages = editor.Control<QTabWidget>("PageControl1");
    QStringList captions;
    for (int i = 0; i < pages.count(); ++i) captions << pages.tabText(i);
    QCOMPARE(captions, QStringList({"Atreides", "Harkonnen", "Ordos", "Subhouses", "General"}));
  }

  // The captions as the design has them, an access key marked in each ("E&xit"); no shortcut besides the
  // platform's own for Undo, Redo and Save file.
  void MenuHasItsItemsInOrderWithAccessKeysAndOnlyUndoRedoAndSaveShortcuts() {
    TEditorFixture editor;
    QStringList menus;
    for (QAction* menu : editor.Form1().menuBar()->actions()) {
      QStringList items;
      for (QAction* item : menu->menu()->actions()) {
        // A separator is written as "-", so its place among the items is compared too.
        items << (item->isSeparator() ? QString("-") : item->text());
        // A standard key resolves to the running platform's own binding, so the test names no
        // fixed keys. For all other items an empty sequence is expected, and a shortcut added to
        // one of them fails here.
        const QKeySequence expected = item->objectName() == "Undo1"   ? QKeySequence(QKeySequence::Undo)
                                      : item->objectName() == "Redo1" ? QKeySequence(QKeySequence::Redo)
                                      : item->objectName() == "Savefile1" ? QKeySequence(QKeySequence::Save)
                                                                          : QKeySequence();
        QCOMPARE(item->shortcut(), expected);
      }
      // Gives one line for a menu, such as "&Edit: &Undo, &Redo", so a single comparison covers
      // names, order and access keys.
      menus << menu->text() + ": " + items.join(", ");
    }
    QCOMPARE(menus, QStringList({"&File: &Read from kelvar, -, &Save file, Save &to kelvar, &Export changes..., &Apply patch..., Export table as &CSV..., &Import values from CSV..., -, E&xit",
                                 "&Edit: &Undo, &Redo",
                                 "&View: &All units, -, Compare with &values last read, Compare with the &game's file, "
                                 "Compare with a &file..., &Stop comparing",
                                 "&Help: &Homepage, &About"}));
  }

  void AltAndAMenusKeyOpensItAndAnItemsKeyChoosesIt() {
    TEditorFixture editor;
    editor.Form1().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor.Form1()));
    // H is the letter marked in "&Help". The window must be active first, since a menu's access
    // key works as a shortcut of the active window.
    QTest::keyClick(&editor.Form1(), Qt::Key_H, Qt::AltModifier);
    QMenu* help = editor.Form1().findChild<QMenu*>("Help1");
    QTRY_COMPARE(QApplication::activePopupWidget(), help);
    // The key goes to the open menu, not to the form, and needs no Alt there: A is the letter
    // marked in "&About".
    QTest::keyClick(help, Qt::Key_A);
    QTRY_VERIFY(editor.Form2().isVisible());
  }

  void ExitClosesTheWindow() {
    TEditorFixture editor;
    editor.ChooseMenuItem("Exit1");
    QVERIFY(!editor.Form1().isVisible());
  }

  void HomepageOpensTheHomePageAddress() {
    TEditorFixture editor;
    // The scheme is taken from the address itself, so the recorder still catches it if the address
    // changes scheme. It must be in place before the menu item is chosen, or the desktop's browser
    // would be asked.
    TAddressRecorder browser(QUrl(klvr::program::kHomePageAddress).scheme());
    editor.ChooseMenuItem("Homepage1");
    // Comparing the whole list also shows that the address was opened once, not twice.
    QCOMPARE(browser.Opened, QList<QUrl>({QUrl(klvr::program::kHomePageAddress)}));
    QVERIFY(editor.Errors.isEmpty());
  }

  void AboutTwiceShowsOneBox() {
    TEditorFixture editor;
    QVERIFY(!editor.Form2().isVisible());
    editor.ChooseMenuItem("About1");
    editor.ChooseMenuItem("About1");
    QVERIFY(editor.Form2().isVisible());
    int shownBoxes = 0;
    // topLevelWidgets() lists hidden windows too, hence the isVisible() test. The condition adds 1
    // or 0 to the count.
    for (QWidget* window : QApplication::topLevelWidgets()) shownBoxes += window->isVisible() && window->windowTitle() == "About";
    QCOMPARE(shownBoxes, 1);
  }

  void AboutBoxShowsTitleVersionAndClosesWithClose() {
    TEditorFixture editor;
    editor.ChooseMenuItem("About1");
    CheckAboutBoxContents(editor);
    QTest::mouseClick(editor.Form2().findChild<QPushButton*>("Button1"), Qt::LeftButton);
    QVERIFY(!editor.Form2().isVisible());
    // Closing hides the box and leaves the form alive, so the same Form2 can be shown again.
    editor.ChooseMenuItem("About1");
    QVERIFY(editor.Form2().isVisible());
  }

  void ContactLineOpensTheMailAddress() {
    TEditorFixture editor;
    // The handler is registered for the scheme alone, without a colon; kContactAddress must be a
    // mailto address to reach it.
    TAddressRecorder mail("mailto");
    editor.ChooseMenuItem("About1");
    QLabel* contact = editor.Form2().findChild<QLabel*>("Label3");
    QVERIFY(contact != nullptr);
    // With no point given the click would fall on the label's centre. This one lands 20 pixels
    // from the left edge, at half the height.
    QTest::mouseClick(contact, Qt::LeftButton, {}, QPoint(20, contact->height() / 2));
    QCOMPARE(mail.Opened, QList<QUrl>({QUrl(klvr::program::kContactAddress)}));
  }

 private:
  // Kept out of the slots, or Qt Test would take it for a test. A failed check in here marks the
  // running test as failed but returns from this function alone, so the caller goes on.
  static void CheckAboutBoxContents(TEditorFixture& editor) {
    QWidget& box = editor.Form2();
    QVERIFY(box.windowFlags().testFlag(Qt::FramelessWindowHint));
    // Without a frame the geometry is the whole window, so its corner is the same (168, 157) that
    // the test of the designed places expects from pos().
    QCOMPARE(box.geometry(), QRect(168, 157, 392, 250));
    QStringList texts;
    for (const char* name : {"Label1", "Label2"}) texts << box.findChild<QLabel*>(name)->text();
    QCOMPARE(texts, QStringList({"Kelvar - Ini Editor", "KLVR-IE v 0.6"}));
    QCOMPARE(box.findChild<QPushButton*>("Button1")->text(), QString("Close"));
  }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
