// The Edit menu of the Qt window: the items' captions and enabled states, the platform's keys, a text
// field's own undo while it is edited, and an undo after a save.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include "tests/ui/editor_fixture.h"
#include "tests/ui/qt_test.h"

using klvr::test::ReadBytes;
using klvr::test::Replaced;
using klvr::test::SmallRules;
using klvr::test::TEditorFixture;

namespace {

QString Shown(QAction& item) { return item.text() + (item.isEnabled() ? "" : " (disabled)"); }

// The window active, as the user's keys need it, and the focus on the Set button, out of every field.
void FocusOnSet(TEditorFixture& editor) {
  editor.Form1().activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&editor.Form1()));
  editor.Control<QPushButton>("Button1").setFocus();
}

}  // namespace

class UndoTest : public klvr::test::TQtTest {
  Q_OBJECT

 private slots:
  void TheItemsNameTheirStepsAndAreDisabledWithNone() {
    TEditorFixture editor;
    QAction& undo = editor.Control<QAction>("Undo1");
    QAction& redo = editor.Control<QAction>("Redo1");
    QCOMPARE(Shown(undo), QString("&Undo (disabled)"));
    QCOMPARE(Shown(redo), QString("&Redo (disabled)"));
    editor.SetScoutCost("41");
    QCOMPARE(Shown(undo), QString("&Undo Set Atreides Scout"));
    QCOMPARE(Shown(redo), QString("&Redo (disabled)"));
    editor.ChooseMenuItem("Undo1");
    QCOMPARE(editor.Current(0).Cost, std::string("40"));
    QCOMPARE(editor.Field("ACost").text(), QString("40"));
    QVERIFY(!editor.Item("Outlook1", "Scout").font().bold());
    QCOMPARE(Shown(undo), QString("&Undo (disabled)"));
    QCOMPARE(Shown(redo), QString("&Redo Set Atreides Scout"));
    editor.ChooseMenuItem("Redo1");
    QCOMPARE(editor.Current(0).Cost, std::string("41"));
    QVERIFY(editor.Item("Outlook1", "Scout").font().bold());
    QCOMPARE(Shown(undo), QString("&Undo Set Atreides Scout"));
    QCOMPARE(Shown(redo), QString("&Redo (disabled)"));
  }

  // Out of a text field the platform's keys undo and redo the values.
  void TheStandardKeysUndoAndRedoTheValues() {
    TEditorFixture editor;
    editor.SetScoutCost("41");
    FocusOnSet(editor);
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Undo);
    QCOMPARE(editor.Current(0).Cost, std::string("40"));
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Redo);
    QCOMPARE(editor.Current(0).Cost, std::string("41"));
  }

  // In a field being edited the key undoes the typing, and the values stay as they are.
  void TheUndoKeyInAFieldUndoesItsTypingOnly() {
    TEditorFixture editor;
    editor.SetScoutCost("41");
    editor.Type("ABuildTime", "999");
    QLineEdit& field = editor.Field("ABuildTime");
    QCOMPARE(QApplication::focusWidget(), &field);
    editor.Form1().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor.Form1()));
    QTest::keySequence(&field, QKeySequence::Undo);
    QVERIFY(field.text() != "999");
    QCOMPARE(editor.Current(0).Cost, std::string("41"));
    QCOMPARE(editor.Control<QAction>("Undo1").text(), QString("&Undo Set Atreides Scout"));
    while (field.isUndoAvailable()) QTest::keySequence(&field, QKeySequence::Undo);
    QCOMPARE(field.text(), QString("120"));
    QCOMPARE(editor.Current(0).Cost, std::string("41"));
  }

  // Enter stores the field as Set does, which leaves the field's own undo nothing: the key then reaches
  // Edit > Undo, and the field and the record agree.
  void AfterEnterTheUndoKeyInAFieldUndoesTheSet() {
    TEditorFixture editor;
    editor.ClickItem("Outlook1", "Scout");
    editor.Type("ACost", "41");
    QLineEdit& field = editor.Field("ACost");
    editor.Form1().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor.Form1()));
    QTest::keyClick(&field, Qt::Key_Return);
    QCOMPARE(editor.Current(0).Cost, std::string("41"));
    QCOMPARE(QApplication::focusWidget(), &field);
    QTest::keySequence(&field, QKeySequence::Undo);
    QCOMPARE(editor.Current(0).Cost, std::string("40"));
    QCOMPARE(field.text(), QString("40"));
    QVERIFY(!editor.Item("Outlook1", "Scout").font().bold());
    QCOMPARE(editor.Control<QAction>("Redo1").text(), QString("&Redo Set Atreides Scout"));
    QTest::keySequence(&field, QKeySequence::Redo);
    QCOMPARE(field.text(), QString("41"));
  }

  // A read from the game that fails (here no game is registered) changes nothing: the steps, the marks
  // and the typing stay.
  void AReadFromKelvarThatFailsKeepsTheStepsAndTheTyping() {
    TEditorFixture editor;
    editor.SetScoutCost("41");
    editor.Type("AHealth", "130");
    klvr::test::TSeenBox seen;
    klvr::test::AnswerNextBox(seen, QMessageBox::Ok);  // read it all the same
    editor.ChooseMenuItem("Readfromkelvar1");
    QCOMPARE(editor.Errors.size(), 1);
    QCOMPARE(editor.Field("AHealth").text(), QString("130"));
    QCOMPARE(editor.Current(0).Cost, std::string("41"));
    QVERIFY(editor.Item("Outlook1", "Scout").font().bold());
    QCOMPARE(editor.Control<QAction>("Undo1").text(), QString("&Undo Set Atreides Scout"));
    QVERIFY(editor.Form1().statusBar()->accessibleName().endsWith("1 unit changed, 1 with typing not Set"));
  }

  // The marks compare with what was saved: undone after a save, the unit is unsaved again, and the next
  // save writes the older value.
  void AnUndoAfterSaveFileIsSavedByTheNextSave() {
    TEditorFixture editor;
    editor.SetScoutCost("41");
    editor.ChooseMenuItem("Savefile1");
    QCOMPARE(ReadBytes(editor.Dir() / "rules.txt"), Replaced(SmallRules(), "Cost = 40", "Cost = 41"));
    QVERIFY(!editor.Item("Outlook1", "Scout").font().bold());
    editor.ChooseMenuItem("Undo1");
    QVERIFY(editor.Item("Outlook1", "Scout").font().bold());
    QVERIFY(editor.Form1().statusBar()->accessibleName().endsWith("1 unit changed"));
    QCOMPARE(editor.Field("ACost").text(), QString("40"));
    editor.ChooseMenuItem("Savefile1");
    QCOMPARE(ReadBytes(editor.Dir() / "rules.txt"), SmallRules());
    QVERIFY(editor.Errors.isEmpty());
  }
};

QTEST_MAIN(UndoTest)
#include "undo_test.moc"
