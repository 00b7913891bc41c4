// "Export changes..." and "Apply patch..." of the File menu, through Qt's file dialog driven by its
// controls, and the boxes they show.
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "tests/ui/editor_fixture.h"
#include "tests/ui/qt_test.h"

using klvr::test::PickFile;
using klvr::test::ReadBytes;
using klvr::test::Replaced;
using klvr::test::SmallRules;
using klvr::test::TEditorFixture;
using klvr::test::TSeenDialog;
using klvr::test::WhenShown;
using klvr::test::WriteBytes;

namespace {

struct TSeenBox {
  QString Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons Buttons;
  QMessageBox::StandardButton Default = QMessageBox::NoButton;
};

void AnswerBox(TSeenBox& seen, QMessageBox::StandardButton answer) {
  WhenShown<QMessageBox>([&seen, answer](QMessageBox& box) {
    seen = {box.text(), box.icon(), box.standardButtons(), box.standardButton(box.defaultButton())};
    box.button(answer)->click();
  });
}

QString DirOf(TEditorFixture& editor) { return QString::fromStdString(editor.Dir().string()); }

}  // namespace

class BalancePatchTest : public klvr::test::TQtTest {
  Q_OBJECT

 private slots:
  void ExportWritesTheChangesWhereTheUserSays() {
    TEditorFixture editor;
    editor.SetScoutCost("41");
    TSeenDialog seen;
    PickFile(seen, "mine.patch");
    editor.ChooseMenuItem("Exportchanges1");
    QCOMPARE(seen.Title, QString("Export changes"));
    QVERIFY(seen.Saves);
    QCOMPARE(seen.Folder, DirOf(editor));
    QCOMPARE(seen.Name, QString("changes.patch"));
    QCOMPARE(seen.Filters, QStringList({"Balance patches (*.patch)", "All files (*)"}));
    QCOMPARE(ReadBytes(editor.Dir() / "mine.patch"), std::string("AScout\tCost\t40\t41\n"));
    QVERIFY(editor.Errors.isEmpty());
  }

  void ExportWithNoChangesSaysSo() {
    TEditorFixture editor;
    TSeenBox seen;
    AnswerBox(seen, QMessageBox::Ok);
    editor.ChooseMenuItem("Exportchanges1");
    QCOMPARE(seen.Text, QString("There are no changes to export."));
    QCOMPARE(seen.Icon, QMessageBox::Information);
    QVERIFY(!std::filesystem::exists(editor.Dir() / "changes.patch"));
  }

  // The panel, the bar and a save after a patch is applied.
  void ApplyTakesThePatchIntoThePanelUntilSaved() {
    TEditorFixture editor;
    editor.ClickItem("Outlook1", "Scout");
    WriteBytes(editor.Dir() / "tuning.patch", "AScout\tCost\t40\t55\r\nAScout\tSpeed\t4\t11\r\n");
    TSeenDialog seen;
    PickFile(seen, "tuning.patch");
    editor.ChooseMenuItem("Applypatch1");
    QVERIFY(!seen.Saves);
    QCOMPARE(seen.Title, QString("Apply patch"));
    QCOMPARE(seen.Folder, DirOf(editor));
    QCOMPARE(seen.Filters, QStringList({"Balance patches (*.patch)", "All files (*)"}));
    QVERIFY(editor.Errors.isEmpty());
    QCOMPARE(editor.Field("ACost").text(), QString("55"));
    QCOMPARE(editor.Slider("ASpeed").value(), 11);
    QVERIFY(editor.Item("Outlook1", "Scout").font().bold());
    QCOMPARE(ReadBytes(editor.Dir() / "rules.txt"), SmallRules());
    editor.ChooseMenuItem("Savefile1");
    QCOMPARE(ReadBytes(editor.Dir() / "rules.txt"),
             Replaced(Replaced(SmallRules(), "Cost = 40\r", "Cost = 55\r"), "Speed = 4\r", "Speed = 11\r"));
  }

  // The table as CSV out and back in through the File menu: the export is the dump's columns after a
  // byte order mark; the same file with a value changed, as a spreadsheet saves it (LF), shows in the
  // panel, unsaved.
  void TheTableGoesOutAsCsvAndComesBackChanged() {
    TEditorFixture editor;
    editor.ClickItem("Outlook1", "Scout");
    TSeenDialog seen;
    PickFile(seen, "balance.csv");
    editor.ChooseMenuItem("Exporttableascsv1");
    QCOMPARE(seen.Title, QString("Export table as CSV"));
    QVERIFY(seen.Saves);
    QCOMPARE(seen.Name, QString("units.csv"));
    QCOMPARE(seen.Filters, QStringList({"CSV files (*.csv)", "All files (*)"}));
    QVERIFY2(editor.Errors.isEmpty(), qPrintable(editor.Errors.value(0).Text));
    std::string csv = ReadBytes(editor.Dir() / "balance.csv");
    QVERIFY(csv.starts_with("\xEF\xBB\xBFindex,key,Cost,BuildTime,Speed,Health\r\n0,AScout,40,"));
    csv = Replaced(csv, "0,AScout,40,", "0,AScout,\"48\",");
    std::erase(csv, '\r');
    WriteBytes(editor.Dir() / "balance.csv", csv);
    PickFile(seen, "balance.csv");
    editor.ChooseMenuItem("Importvaluesfromcsv1");
    QCOMPARE(seen.Title, QString("Import values from CSV"));
    QVERIFY(!seen.Saves);
    QVERIFY2(editor.Errors.isEmpty(), qPrintable(editor.Errors.value(0).Text));
    QCOMPARE(editor.Field("ACost").text(), QString("48"));
    QVERIFY(editor.Item("Outlook1", "Scout").font().bold());
    QCOMPARE(ReadBytes(editor.Dir() / "rules.txt"), SmallRules());
  }

  // A page is built when its tab is first shown, and then shows what the records hold, here a patch
  // applied before; its panel takes input once a unit is clicked.
  void APageBuiltAfterAPatchShowsItsChanges() {
    TEditorFixture editor(SmallRules(), /*buildEveryPage=*/false);
    QVERIFY(editor.Form1().findChild<QWidget*>("Harkonnen") == nullptr);
    WriteBytes(editor.Dir() / "tuning.patch", "HScout\tCost\t45\t55\n");
    TSeenDialog seen;
    PickFile(seen, "tuning.patch");
    editor.ChooseMenuItem("Applypatch1");
    QVERIFY2(editor.Errors.isEmpty(), qPrintable(editor.Errors.value(0).Text));
    editor.OpenPage("Harkonnen");
    QVERIFY(editor.Control<QWidget>("Harkonnen").isVisible());
    QVERIFY(editor.Item("Outlook2", "Scout").font().bold());
    QVERIFY(!editor.Item("Outlook2", "Buzzsaw").font().bold());
    QVERIFY(!editor.Field("HCost").isEnabled());
    editor.ClickItem("Outlook2", "Scout");
    QCOMPARE(editor.Field("HCost").text(), QString("55"));
    QVERIFY(editor.Field("HCost").isEnabled());
    // Tab runs from the bar down its panel, as on a page built at the start.
    QApplication::setActiveWindow(&editor.Form1());
    QVERIFY(QTest::qWaitForWindowActive(&editor.Form1()));
    // From the bar's last header.
    QCOMPARE(editor.TabOrderFromHeader("Outlook2", "Air", 7), QStringList({"HCost", "HBuildTime", "HSpeed", "HHealth", "Button6", "Button5", "Button4"}));
  }

  void RefusedLinesAreListedAndChangeNothing() {
    TEditorFixture editor;
    WriteBytes(editor.Dir() / "changes.patch", "AScout\tCost\t40\t55\nANobody\tCost\t1\t2\n");
    TSeenDialog seen;
    PickFile(seen, "changes.patch");
    editor.ChooseMenuItem("Applypatch1");
    QCOMPARE(editor.Errors.size(), 1);
    QCOMPARE(editor.Errors[0].Text,
             editor.AboutFile("Nothing was applied: 1 line of the patch is refused.\n"
                              "changes.patch:2: unknown unit key 'ANobody'",
                              "changes.patch"));
    QCOMPARE(editor.Current(0).Cost, std::string("40"));
  }

  void StaleOldValuesAskYesOrNo() {
    TEditorFixture editor;
    WriteBytes(editor.Dir() / "changes.patch", "AScout\tCost\t39\t55\n");
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
      TSeenDialog seen;
      TSeenBox box;
      PickFile(seen, "changes.patch", [&box, answer] { AnswerBox(box, answer); });
      editor.ChooseMenuItem("Applypatch1");
      QCOMPARE(box.Text, QString("1 change of the patch expects an old value other than the current one:\n"
                                 "Atreides Scout Cost is '40', the patch expects '39' and sets '55'\n"
                                 "Apply the patch all the same?"));
      QCOMPARE(box.Buttons, QMessageBox::Yes | QMessageBox::No);
      QCOMPARE(box.Default, QMessageBox::No);
      QCOMPARE(editor.Current(0).Cost, std::string(answer == QMessageBox::Yes ? "55" : "40"));
    }
  }

  void ABadFileIsNamed() {
    TEditorFixture editor;
    WhenShown<QFileDialog>([](QFileDialog& dialog) {
      // Typed into the name field itself: the dialog's own selectFile leaves the field alone while it has
      // the focus, which it has or not by the timing of the window's activation.
      auto* field = dialog.findChild<QLineEdit*>("fileNameEdit");
      if (field == nullptr) return dialog.reject();
      field->setText("gone.patch");
      dialog.QDialog::accept();  // a file that is not there, as when it goes while the dialog is open
    });
    editor.ChooseMenuItem("Applypatch1");
    QCOMPARE(editor.Errors.size(), 1);
    QVERIFY(editor.Errors[0].Text.startsWith("File not found."));
    QVERIFY(editor.Errors[0].Text.endsWith("\n" + DirOf(editor) + "/gone.patch"));
  }
};

QTEST_MAIN(BalancePatchTest)
#include "balance_patch_test.moc"
