// What the window asks before unsaved changes are lost, and how it marks them: the question before
// closing and before "Read from kelvar", the bold mark in the bar.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>
#include <QSlider>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "tests/ui/editor_fixture.h"
#include "tests/ui/qt_test.h"

using klvr::test::ReadBytes;
using klvr::test::Replaced;
using klvr::test::SmallRules;
using klvr::test::TEditorFixture;
using klvr::test::WriteBytes;
using klvr::test::TSeenBox;
using klvr::test::AnswerNextBox;

namespace {

// Builds the absolute path that the close question has to quote, so the expected text does not
// depend on how the fixture names its folder.
QString WorkingRules(TEditorFixture& editor) {
  return QString::fromStdString(std::filesystem::absolute(editor.Dir() / "rules.txt").string());
}

}  // namespace

// The tests each build a fixture of their own, so no edit or file passes from one to the next. The
// answer to a box is arranged before the action that opens it, because that action's result
// already depends on the answer: close() returns false after Cancel. What the box showed is in the
// TSeenBox afterwards.
class UnsavedChangesTest : public klvr::test::TQtTest {
  Q_OBJECT

 private slots:
  void ClosingWithNothingUnsavedAsksNothing() {
    TEditorFixture editor;
    // Showing a unit is no change, so close() must succeed although no answer to a box has been
    // arranged.
    editor.ClickItem("Outlook1", "Scout");
    QVERIFY(editor.Form1().close());
  }

  void CloseAsksAndCancelKeepsTheWindow() {
    TEditorFixture editor;
    editor.SetScoutCost("41");
    TSeenBox seen;
    AnswerNextBox(seen, std::nullopt);  // Esc
    QVERIFY(!editor.Form1().close());
    QCOMPARE(seen.Caption, QString("Kelvar - Ini Editor"));
    QCOMPARE(seen.Text, "Save your changes to " + WorkingRules(editor) + " before closing?");
    QCOMPARE(seen.Icon, QMessageBox::Question);
    QCOMPARE(seen.Buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // Enter saves here, which loses nothing. The question before reading from kelvar has Cancel as
    // its default instead.
    QCOMPARE(seen.Default, QMessageBox::Save);
    QVERIFY(seen.HasWindowIcon);
    QVERIFY(editor.Form1().isVisible());
    // Cancel has to leave the edit in the records as well as the window on the screen: the cost is
    // still 41, not the 40 of the sample.
    QCOMPARE(editor.Current(0).Cost, std::string("41"));
  }

  void DontSaveClosesAndWritesNothing() {
    TEditorFixture editor;
    editor.SetScoutCost("41");
    TSeenBox seen;
    AnswerNextBox(seen, QMessageBox::Discard);
    // Leaves by the menu instead of close(), so that both ways out are held to the same question.
    editor.ChooseMenuItem("Exit1");
    QVERIFY(!editor.Form1().isVisible());
    // The comparison takes the whole file, so a rewrite with equal values but other spacing would
    // fail too.
    QCOMPARE(ReadBytes(editor.Dir() / "rules.txt"), SmallRules());
  }

  // Typing that no "Set" took is stored as "Set" would store it, then saved.
  void SaveStoresTheTypingAndSaves() {
    TEditorFixture editor;
    editor.ClickItem("Outlook1", "Scout");
    // The text is typed and not Set, so the file can get 41 only if the answer Save first stores
    // the panel's text and then writes the records.
    editor.Type("ACost", "41");
    TSeenBox seen;
    AnswerNextBox(seen, QMessageBox::Save);
    QVERIFY(editor.Form1().close());
    QCOMPARE(seen.Default, QMessageBox::Save);
    // One line differs and the rest is the same byte for byte, line ends included.
    QCOMPARE(ReadBytes(editor.Dir() / "rules.txt"), Replaced(SmallRules(), "Cost = 40\r\n", "Cost = 41\r\n"));
  }

  void AFailedSaveKeepsTheWindowOpen() {
    TEditorFixture editor;
    editor.SetScoutCost("41");
    // Takes away the file that the save works on, so the answer Save ends in an error. The window
    // must then stay open, or the 41 would be lost with it.
    std::filesystem::remove(editor.Dir() / "rules.txt");
    TSeenBox seen;
    AnswerNextBox(seen, QMessageBox::Save);
    QVERIFY(!editor.Form1().close());
    QCOMPARE(editor.Errors.size(), 1);
    QCOMPARE(editor.Errors[0].Text, editor.AboutFile("File not found.", "Rules.txt"));
  }

  void ReadFromKelvarAsksFirst() {
    TEditorFixture editor;
    const std::filesystem::path game = editor.Dir() / "Data" / "Model";
    std::filesystem::create_directories(game);
    // Three costs tell the sources apart: 40 is what the editor started with, 41 is the user's
    // change and 50 is in the game's file.
    WriteBytes(game / "Rules.txt", Replaced(SmallRules(), "Cost = 40\r\n", "Cost = 50\r\n"));
    editor.SetScoutCost("41");
    TSeenBox seen;
    AnswerNextBox(seen, QMessageBox::Cancel);
    editor.ChooseMenuItem("Readfromkelvar1");
    QCOMPARE(seen.Buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(seen.Default, QMessageBox::Cancel);  // the read replaces changes: not what Enter does
    QVERIFY(seen.Text.contains("replaces the changes you have not saved"));
    QCOMPARE(editor.Current(0).Cost, std::string("41"));
    QCOMPARE(editor.Field("ACost").text(), QString("41"));

    // After Cancel the change is still unsaved, so the same command asks once more. With Ok the
    // game's 50 replaces the 41 in the record and in the field.
    AnswerNextBox(seen, QMessageBox::Ok);
    editor.ChooseMenuItem("Readfromkelvar1");
    QCOMPARE(editor.Current(0).Cost, std::string("50"));
    QCOMPARE(editor.Field("ACost").text(), QString("50"));
  }

  // The mark follows Set, Default and a save.
  void TheBarMarksChangedUnitsBold() {
    TEditorFixture editor;
    // The reference is used across Set, Default and the save, so the bar has to update this item
    // in place; rebuilding the list would leave it dangling.
    QListWidgetItem& scout = editor.Item("Outlook1", "Scout");
    // The mark has two signs, the bold font for the eye and the description for screen readers,
    // and counts as set only when both are there.
    const auto marked = [&] {
      return scout.font().bold() && scout.data(Qt::AccessibleDescriptionRole).toString() == "changed";
    };
    editor.SetScoutCost("41");
    QVERIFY(marked());
    QVERIFY(!editor.Item("Outlook1", "Kindjal infantry").font().bold());
    // Default takes the change back, so the mark has to go without a save.
    editor.ClickButton("Button3");  // Default
    QVERIFY(!marked());
    editor.SetScoutCost("42");
    QVERIFY(marked());
    editor.ChooseMenuItem("Savefile1");
    QVERIFY(!marked());
    // marked() is already false when one of the two signs is gone, so the description is checked
    // by itself.
    QVERIFY(scout.data(Qt::AccessibleDescriptionRole).toString().isEmpty());
  }

  // A click on another unit asks before typing goes; Cancel keeps the panel and the bar's highlight.
  void AClickOnAnotherUnitAsksFirst() {
    TEditorFixture editor;
    editor.ClickItem("Outlook1", "Scout");
    editor.Type("ACost", "777");
    TSeenBox seen;
    AnswerNextBox(seen, QMessageBox::Cancel);
    editor.ClickItem("Outlook1", "Kindjal infantry");
    QCOMPARE(seen.Text, QString("You typed values for Scout that are not Set. Set them before showing Kindjal "
                                "infantry?"));
    QCOMPARE(seen.Buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(seen.Parent->window(), &editor.Form1());  // the box opens over the main window
    QCOMPARE(editor.Field("ACost").text(), QString("777"));
    QCOMPARE(editor.Panel("GroupBox1").title(), QString("Scout"));
    // The highlight must agree with the panel: left on the other unit, it would name Kindjal
    // infantry above the Scout's values.
    QCOMPARE(editor.Item("Outlook1", "Scout").listWidget()->selectedItems(),
             QList<QListWidgetItem*>({&editor.Item("Outlook1", "Scout")}));

    // Yes stores the typed 777 in the unit being left, record 0, before the panel moves on to the
    // other one.
    AnswerNextBox(seen, QMessageBox::Yes);
    editor.ClickItem("Outlook1", "Kindjal infantry");
    QCOMPARE(editor.Panel("GroupBox1").title(), QString("Kindjal infantry"));
    QCOMPARE(editor.Current(0).Cost, std::string("777"));

    // No drops the typing: the 5 meant for Kindjal infantry is gone, its record keeps 90, and the
    // Scout shows the 777 stored before.
    editor.Type("ACost", "5");
    AnswerNextBox(seen, QMessageBox::No);
    editor.ClickItem("Outlook1", "Scout");
    QCOMPARE(editor.Field("ACost").text(), QString("777"));
    QCOMPARE(editor.Current(1).Cost, std::string("90"));
  }

  // "Save file" writes what the panel shows; the status line says which file and what is unsaved.
  void SaveFileStoresTheTypingAndTheStatusSaysSo() {
    TEditorFixture editor;
    // Looks the label up on every call, so each comparison sees the text as it is after the latest
    // step.
    const auto status = [&] { return editor.Control<QStatusBar>("StatusBar1").findChild<QLabel*>()->text(); };
    // The working folder's file, in the spelling it has on the disk.
    const QString file = QString::fromStdString(std::filesystem::absolute(editor.Dir() / "rules.txt").string());
    QCOMPARE(status(), QString::fromUtf16(u"Read from ") + file + QString::fromUtf16(u" \u00B7 no unsaved changes"));
    editor.SetScoutCost("333");
    QCOMPARE(status(), QString::fromUtf16(u"Read from ") + file + QString::fromUtf16(u" \u00B7 1 unit changed"));
    // 999 is typed over the 333 that was Set. A save of the records alone would write 333 to the
    // file.
    editor.Type("ACost", "999");
    editor.ChooseMenuItem("Savefile1");
    QVERIFY(editor.Errors.isEmpty());
    QCOMPARE(ReadBytes(editor.Dir() / "rules.txt"), Replaced(SmallRules(), "Cost = 40\r\n", "Cost = 999\r\n"));
    QCOMPARE(status(), QString::fromUtf16(u"Saved to ") + file + QString::fromUtf16(u" \u00B7 no unsaved changes"));
    // The status line takes its own room below the pages, which keep their designed place.
    QCOMPARE(editor.Control<QWidget>("PageControl1").geometry(), QRect(0, 0, 545, 529));
    QVERIFY(editor.Control<QStatusBar>("StatusBar1").geometry().top() >= editor.Form1().centralWidget()->geometry().bottom());
  }

  // Saving into the game's file values that nobody changed asks first; Cancel writes nothing.
  void SaveToKelvarAsksBeforeWritingUnmarkedValues() {
    TEditorFixture editor;
    const std::filesystem::path game = editor.Dir() / "Data" / "Model";
    std::filesystem::create_directories(game);
    // The game's file differs from the editor's values in a cost nobody touched, 95 against 90.
    // Saving would write the user's 41 and also turn that 95 into 90; only the second needs the
    // question.
    const std::string gameRules = Replaced(SmallRules(), "Cost = 90\r\n", "Cost = 95\r\n");
    WriteBytes(game / "Rules.txt", gameRules);
    editor.SetScoutCost("41");
    TSeenBox seen;
    AnswerNextBox(seen, std::nullopt);  // Esc
    editor.ChooseMenuItem("Savetokelvar1");
    QCOMPARE(seen.Buttons, QMessageBox::Save | QMessageBox::Cancel);
    QCOMPARE(seen.Default, QMessageBox::Cancel);
    QVERIFY(seen.Text.endsWith(QString::fromUtf16(u"also changes 1 value that you did not change in this run: "
                                                  u"Atreides Kindjal infantry Cost 95 \u2192 90.")));
    QCOMPARE(ReadBytes(game / "Rules.txt"), gameRules);

    AnswerNextBox(seen, QMessageBox::Save);
    editor.ChooseMenuItem("Savetokelvar1");
    // With the answer Save the editor's values win throughout: the expected text has the 41 and,
    // being made from the sample, 90 where the game's file had 95.
    QCOMPARE(ReadBytes(game / "Rules.txt"), Replaced(SmallRules(), "Cost = 40\r\n", "Cost = 41\r\n"));
  }

  // Enter on the slider is "Set", as in the fields.
  void EnterOnTheSliderSetsTheUnit() {
    TEditorFixture editor;
    editor.ClickItem("Outlook1", "Scout");
    QSlider& slider = editor.Slider("ASpeed");
    slider.setFocus();
    // The slider has to move first: Return on an unmoved slider would store the speed the unit
    // already had and show nothing.
    QTest::keyClick(&slider, Qt::Key_Right);
    QTest::keyClick(&slider, Qt::Key_Return);
    QCOMPARE(editor.Current(0).Speed, 5);
  }
};

// The class has Q_OBJECT in a .cpp file, so moc's output is included below it; the test runner
// finds the private slots through that meta-object.
QTEST_MAIN(UnsavedChangesTest)
#include "unsaved_changes_test.moc"
