// What the window asks before unsaved changes are lost, and how it marks them: the question before
// closing and before "Read from kelvar", the bold mark in the bar.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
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

namespace {

// What a question box showed before the test answered it.
struct TSeenBox {
  QString Caption;
  QString Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons Buttons;
  QMessageBox::StandardButton Default = QMessageBox::NoButton;
  bool HasWindowIcon = false;
};

// Answers the next modal box with answer (its button, or Esc for Cancel) and keeps what it showed.
void AnswerNextBox(TSeenBox& seen, std::optional<QMessageBox::StandardButton> answer) {
  QTimer::singleShot(0, [&seen, answer] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
            box->standardButton(box->defaultButton()), !box->windowIcon().isNull()};
    if (answer) {
      box->button(*answer)->click();
    } else {
      QTest::keyClick(box, Qt::Key_Escape);
    }
  });
}

QString WorkingRules(TEditorFixture& editor) {
  return QString::fromStdString(std::filesystem::absolute(editor.Dir() / "rules.txt").string());
}

}  // namespace

class UnsavedChangesTest : public klvr::test::TQtTest {
  Q_OBJECT

 private slots:
  void ClosingWithNothingUnsavedAsksNothing() {
    TEditorFixture editor;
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
    QCOMPARE(seen.Default, QMessageBox::Save);
    QVERIFY(seen.HasWindowIcon);
    QVERIFY(editor.Form1().isVisible());
    QCOMPARE(editor.Current(0).Cost, std::string("41"));
  }

  void DontSaveClosesAndWritesNothing() {
    TEditorFixture editor;
    editor.SetScoutCost("41");
    TSeenBox seen;
    AnswerNextBox(seen, QMessageBox::Discard);
    editor.ChooseMenuItem("Exit1");
    QVERIFY(!editor.Form1().isVisible());
    QCOMPARE(ReadBytes(editor.Dir() / "rules.txt"), SmallRules());
  }

  // Typing that no "Set" took is stored as "Set" would store it, then saved.
  void SaveStoresTheTypingAndSaves() {
    TEditorFixture editor;
    editor.ClickItem("Outlook1", "Scout");
    editor.Type("ACost", "41");
    TSeenBox seen;
    AnswerNextBox(seen, QMessageBox::Save);
    QVERIFY(editor.Form1().close());
    QCOMPARE(seen.Default, QMessageBox::Save);
    QCOMPARE(ReadBytes(editor.Dir() / "rules.txt"), Replaced(SmallRules(), "Cost = 40\r\n", "Cost = 41\r\n"));
  }

  void AFailedSaveKeepsTheWindowOpen() {
    TEditorFixture editor;
    editor.SetScoutCost("41");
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
    WriteBytes(game / "Rules.txt", Replaced(SmallRules(), "Cost = 40\r\n", "Cost = 50\r\n"));
    editor.SetScoutCost("41");
    TSeenBox seen;
    AnswerNextBox(seen, QMessageBox::Cancel);
    editor.ChooseMenuItem("Readfromkelvar1");
    QCOMPARE(seen.Buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QVERIFY(seen.Text.contains("replaces the changes you have not saved"));
    QCOMPARE(editor.Current(0).Cost, std::string("41"));
    QCOMPARE(editor.Field("ACost").text(), QString("41"));

    AnswerNextBox(seen, QMessageBox::Ok);
    editor.ChooseMenuItem("Readfromkelvar1");
    QCOMPARE(editor.Current(0).Cost, std::string("50"));
    QCOMPARE(editor.Field("ACost").text(), QString("50"));
  }

  // The mark follows Set, Default and a save.
  void TheBarMarksChangedUnitsBold() {
    TEditorFixture editor;
    QListWidgetItem& scout = editor.Item("Outlook1", "Scout");
    const auto marked = [&] {
      return scout.font().bold() && scout.data(Qt::AccessibleDescriptionRole).toString() == "changed";
    };
    editor.SetScoutCost("41");
    QVERIFY(marked());
    QVERIFY(!editor.Item("Outlook1", "Kindjal infantry").font().bold());
    editor.ClickButton("Button3");  // Default
    QVERIFY(!marked());
    editor.SetScoutCost("42");
    QVERIFY(marked());
    editor.ChooseMenuItem("Savefile1");
    QVERIFY(!marked());
    QVERIFY(scout.data(Qt::AccessibleDescriptionRole).toString().isEmpty());
  }
};

QTEST_MAIN(UnsavedChangesTest)
#include "unsaved_changes_test.moc"
