// The window of all units (View > All units): opened once, sorted by its headers, filtered, edited in place
// and saved, pasted into from the clipboard, compared with a file whose values it takes, changed in bulk.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <tuple>
#include <vector>

#include "editor/units_columns.h"
#include "tests/ui/editor_fixture.h"
#include "tests/ui/qt_test.h"
#include "ui/qt/units_model.h"

using klvr::test::PickFile;
using klvr::test::ReadBytes;
using klvr::test::AnswerNextBox;
using klvr::test::Replaced;
using klvr::test::SmallRules;
using klvr::test::TEditorFixture;
using klvr::test::TSeenBox;
using klvr::test::TSeenDialog;
using klvr::test::WhenShown;
using klvr::test::WriteBytes;

namespace {

// The columns where they show, as the descriptor table places them.
constexpr int Shown(klvr::TColumnId column, bool comparing = false) { return *klvr::ShownColumnIndex(column, comparing); }
constexpr int kHouse = Shown(klvr::TColumnId::House), kCategory = Shown(klvr::TColumnId::Category),
              kUnit = Shown(klvr::TColumnId::Unit), kCost = Shown(klvr::TColumnId::Cost),
              kBuildTime = Shown(klvr::TColumnId::BuildTime), kSpeed = Shown(klvr::TColumnId::Speed),
              kHealth = Shown(klvr::TColumnId::Health);
constexpr int kComparedCost = Shown(klvr::TColumnId::ComparedCost, true);
constexpr int kHealthWhileComparing = Shown(klvr::TColumnId::Health, true);

// The window of the editor's units, opened by its menu item, and its table.
class TUnitsWindow {
 public:
  explicit TUnitsWindow(TEditorFixture& editor) : editor_(editor) {
    editor.ChooseMenuItem("Allunits1");
    window_ = &editor.Control<QWidget>("UnitsWindow");
    table_ = &editor.Control<QTableView>("UnitsTable");
    WaitUntilActive();
  }
  // The main window's own activation may still be on its way, or a box's end.
  void WaitUntilActive() {
    if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == window_; })) {
      throw std::runtime_error("the window of all units is not active");
    }
  }

  QWidget& Window() { return *window_; }
  QTableView& Table() { return *table_; }
  QAbstractItemModel& Model() { return *table_->model(); }
  int Rows() { return Model().rowCount(); }
  int Columns() { return Model().columnCount(); }
  // A header as a screen reader names it.
  QString Header(int column) { return Model().headerData(column, Qt::Horizontal, Qt::AccessibleTextRole).toString(); }

  // The cell of the unit of that house and caption in the column, where the table shows it now.
  QModelIndex Cell(const QString& house, const QString& unit, int column) {
    for (int row = 0; row < Rows(); ++row) {
      if (Text(row, kHouse) == house && Text(row, kUnit) == unit) return Model().index(row, column);
    }
    throw std::runtime_error("no row of " + house.toStdString() + " " + unit.toStdString());
  }
  QString Text(int row, int column) { return Model().index(row, column).data().toString(); }
  QString Text(const QModelIndex& cell) { return cell.data().toString(); }
  // The texts of a column, top down, leaving out empty cells.
  QStringList Values(int column) {
    QStringList values;
    for (int row = 0; row < Rows(); ++row) {
      if (!Text(row, column).isEmpty()) values << Text(row, column);
    }
    return values;
  }

  void ClickHeader(int column) {
    QHeaderView& header = *table_->horizontalHeader();
    const QPoint centre(header.sectionViewportPosition(column) + header.sectionSize(column) / 2, header.height() / 2);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, centre);
  }
  // A click on the cell, with Ctrl to add it to the selection.
  void Click(const QModelIndex& cell, Qt::KeyboardModifiers keys = {}) {
    table_->scrollTo(cell);
    QTest::mouseClick(table_->viewport(), Qt::LeftButton, keys, table_->visualRect(cell).center());
  }
  void DoubleClick(const QModelIndex& cell) {
    Click(cell);
    QTest::mouseDClick(table_->viewport(), Qt::LeftButton, {}, table_->visualRect(cell).center());
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(Focus(), key, modifiers); }
  // The cell's editor opened as the keyboard opens it: a click on the cell, then F2.
  void OpenWithF2(const QModelIndex& cell) {
    Click(cell);
    Key(Qt::Key_F2);
  }
  // Key by key to whichever control has the focus then: the first key typed on a cell opens its editor.
  void Type(const QString& text) {
    for (const QChar c : text) QTest::keyClicks(Focus(), QString(c));
  }
  // The control that takes the keyboard: an open cell editor, the table or a field.
  QWidget* Focus() {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus : table_;
  }
  // The cell editor open now; a closed one may wait for the event loop to delete it.
  QLineEdit* OpenEditor() {
    for (QLineEdit* editor : table_->findChildren<QLineEdit*>("CellEditor")) {
      if (editor->isVisible()) return editor;
    }
    return nullptr;
  }
  bool Editing() { return OpenEditor() != nullptr; }
  void ChooseSource(const QString& caption) {
    for (QAction* action : editor_.Control<QPushButton>("CompareWith").menu()->actions()) {
      if (action->text() == caption) return action->trigger();
    }
    throw std::runtime_error("no source " + caption.toStdString());
  }

 private:
  TEditorFixture& editor_;
  QWidget* window_ = nullptr;
  QTableView* table_ = nullptr;
};

QString Description(const QModelIndex& cell) { return cell.data(Qt::AccessibleDescriptionRole).toString(); }
bool Bold(const QModelIndex& cell) { return cell.data(Qt::FontRole).value<QFont>().bold(); }

}  // namespace

class UnitsWindowTest : public klvr::test::TQtTest {
  Q_OBJECT

 public:
  static void initMain() { UseOffscreenScreens(KLVR_ROOMY_SCREEN); }

 private slots:
  void OpensOnceWithEveryUnitAndColumn() {
    TEditorFixture editor;
    TUnitsWindow units(editor);
    QVERIFY(units.Window().isVisible());
    QCOMPARE(units.Window().windowTitle(), QString("All units - KLVR-IE"));
    QCOMPARE(units.Window().size(), QSize(840, 560));
    QCOMPARE(units.Rows(), 88);
    QStringList headers;
    for (int column = 0; column < units.Columns(); ++column) headers << units.Header(column);
    QCOMPARE(headers, QStringList({"House", "Category", "Unit", "Cost", "Build time", "Speed", "Health"}));
    QCOMPARE(units.Text(0, kHouse) + "/" + units.Text(0, kCategory) + "/" + units.Text(0, kUnit) + "/" +
                 units.Text(0, kCost),
             QString("Atreides/Infantry/Scout/40"));
    // A unit never read: its names greyed, no values, no edit.
    const QModelIndex sniper = units.Cell("Atreides", "Sniper", kCost);
    QVERIFY(units.Text(sniper).isEmpty());
    QVERIFY(units.Cell("Atreides", "Sniper", kUnit).data(Qt::ForegroundRole).isValid());
    QVERIFY(!units.Model().flags(sniper).testFlag(Qt::ItemIsEditable));
    QVERIFY(units.Model().flags(units.Cell("Atreides", "Scout", kCost)).testFlag(Qt::ItemIsEditable));

    units.Window().close();
    TUnitsWindow again(editor);
    QCOMPARE(&again.Window(), &units.Window());
    QVERIFY(again.Window().isVisible());
    QCOMPARE(editor.Form1().findChildren<QWidget*>("UnitsWindow").size(), 1);
  }

  // The View menu's sources open the window, comparing.
  void TheViewMenuComparesInTheWindow() {
    TEditorFixture editor;
    auto& view = *editor.Form1().findChild<QMenu*>("View1");
    const auto stopOffered = [&] {
      emit view.aboutToShow();
      return editor.Control<QAction>("Stopcomparing1").isEnabled();
    };
    QVERIFY(!stopOffered());  // nothing compared
    editor.ChooseMenuItem("Comparewithvalueslastread1");
    QVERIFY(stopOffered());
    TUnitsWindow units(editor);
    QCOMPARE(units.Columns(), 11);
    QCOMPARE(units.Header(kComparedCost), QString::fromUtf8("Cost \u00B7 last read"));
    QCOMPARE(units.Model().headerData(kComparedCost, Qt::Horizontal).toString(), QString::fromUtf8("Cost\n\u00B7 last read"));
    editor.ChooseMenuItem("Stopcomparing1");
    QCOMPARE(units.Columns(), 7);
    QVERIFY(!stopOffered());
  }

  void HeaderClicksSortAndReverse() {
    TEditorFixture editor;
    TUnitsWindow units(editor);
    units.Click(units.Cell("Harkonnen", "Buzzsaw", kCost));
    units.ClickHeader(kCost);
    QCOMPARE(units.Values(kCost), QStringList({"40", "45", "50", "90", "700", "2000"}));
    QCOMPARE(units.Table().currentIndex(), units.Cell("Harkonnen", "Buzzsaw", kCost));  // it moved with its unit
    QCOMPARE(units.Table().currentIndex().row(), 4);
    QCOMPARE(units.Table().horizontalHeader()->sortIndicatorSection(), kCost);
    QCOMPARE(units.Table().horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    units.ClickHeader(kCost);
    QCOMPARE(units.Values(kCost), QStringList({"2000", "700", "90", "50", "45", "40"}));
    QCOMPARE(units.Table().horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    units.ClickHeader(kUnit);
    QCOMPARE(units.Text(0, kUnit), QString("AA mine"));
    QCOMPARE(units.Table().horizontalHeader()->sortIndicatorSection(), kUnit);
  }

  void TheFilterKeepsRowsWhoseNamesHoldIt_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");
    QTest::newRow("a house, in any case") << "hARKONNEN" << 26;
    QTest::newRow("part of a unit") << "scout" << 4;
    QTest::newRow("a category") << "Fremen" << 2;
    QTest::newRow("nothing") << "zeppelin" << 0;
    QTest::newRow("empty") << "" << 88;
  }
  void TheFilterKeepsRowsWhoseNamesHoldIt() {
    QFETCH(QString, text);
    QFETCH(int, rows);
    TEditorFixture editor;
    TUnitsWindow units(editor);
    units.Click(units.Model().index(0, kCost));
    units.Key(Qt::Key_F, Qt::ControlModifier);  // Ctrl+F goes to the filter
    QCOMPARE(units.Focus(), &editor.Field("UnitsFilter"));
    units.Type(text);
    QCOMPARE(units.Rows(), rows);
  }

  // Each way into a cell's editor, Enter storing and moving down; then a save writes exactly those.
  void EditsInPlaceAreSavedByteForByte() {
    TEditorFixture editor;
    TUnitsWindow units(editor);
    struct TEdit {
      const char* Unit;
      int Column;
      std::function<void(const QModelIndex&)> Open;
      QString Typed;
      std::string From, To;
    };
    const std::vector<TEdit> edits{
        {"Scout", kCost, [&](const QModelIndex& cell) { units.OpenWithF2(cell); }, "41",
         "Cost = 40\r", "Cost = 41\r"},
        {"Kindjal infantry", kHealth, [&](const QModelIndex& cell) { units.Click(cell), units.Key(Qt::Key_Return); },
         "261", "Health = 260\r", "Health = 261\r"},
        {"Light infantry", kBuildTime, [&](const QModelIndex& cell) { units.DoubleClick(cell); }, "151",
         "BuildTime = 150\r", "BuildTime = 151\r"},
        // Typing replaces the value; a speed takes any whole number.
        {"Construction yard", kSpeed, [&](const QModelIndex& cell) { units.Click(cell); }, "40", "Speed = 0\r",
         "Speed = 40\r"},
    };
    std::string saved = SmallRules();
    for (const TEdit& edit : edits) {
      const QModelIndex cell = units.Cell("Atreides", edit.Unit, edit.Column);
      edit.Open(cell);
      if (units.Editing()) units.OpenEditor()->selectAll();
      units.Type(edit.Typed);
      QVERIFY2(units.Editing(), edit.Unit);
      units.Key(Qt::Key_Return);
      QVERIFY(!units.Editing());
      QCOMPARE(units.Text(cell), edit.Typed);
      QVERIFY(Bold(cell));
      QCOMPARE(Description(cell), QString("changed"));
      QCOMPARE(units.Table().currentIndex(), cell.siblingAtRow(cell.row() + 1));
      saved = Replaced(saved, edit.From, edit.To);
    }
    QVERIFY(editor.Errors.isEmpty());
    editor.ChooseMenuItem("Savefile1");
    QCOMPARE(ReadBytes(editor.Dir() / "rules.txt"), saved);
    QVERIFY(!Bold(units.Cell("Atreides", "Scout", kCost)));
  }

  // The platform's Undo key is the open cell editor's own; out of an editor it undoes the stored value.
  void TheStandardKeysUndoTypingThenValuesInTheWindow() {
    TEditorFixture editor;
    TUnitsWindow units(editor);
    const QModelIndex cost = units.Cell("Atreides", "Scout", kCost);
    units.OpenWithF2(cost);
    units.OpenEditor()->selectAll();
    units.Type("41");
    QTest::keySequence(units.Focus(), QKeySequence::Undo);
    QVERIFY(units.Editing());
    QCOMPARE(units.OpenEditor()->text(), QString("40"));
    QCOMPARE(editor.Current(0).Cost, std::string("40"));
    units.OpenEditor()->selectAll();
    units.Type("41");
    units.Key(Qt::Key_Return);
    QCOMPARE(editor.Current(0).Cost, std::string("41"));
    QTest::keySequence(units.Focus(), QKeySequence::Undo);
    QCOMPARE(editor.Current(0).Cost, std::string("40"));
    QCOMPARE(units.Text(cost), QString("40"));
    QTest::keySequence(units.Focus(), QKeySequence::Redo);
    QCOMPARE(editor.Current(0).Cost, std::string("41"));
  }

  void EscCancelsAnEditThenClosesTheWindow() {
    TEditorFixture editor;
    TUnitsWindow units(editor);
    const QModelIndex cost = units.Cell("Atreides", "Scout", kCost);
    units.OpenWithF2(cost);
    units.Type("99");
    units.Key(Qt::Key_Escape);
    QVERIFY(!units.Editing());
    QCOMPARE(editor.Current(0).Cost, std::string("40"));
    QCOMPARE(units.Text(cost), QString("40"));
    QVERIFY(units.Window().isVisible());
    units.Key(Qt::Key_Escape);
    QVERIFY(!units.Window().isVisible());
  }

  // A refused edit says why, once, and keeps the typing in the editor to be put right.
  void ARefusedEditStaysInTheEditor() {
    TEditorFixture editor;
    // A modal box, as the error box is, takes the focus from the editor while it shows.
    klvr::SetErrorPresenter([&editor](const QString& caption, const QString& text) {
      editor.Errors.append({caption, text});
      QDialog box(QApplication::activeWindow());
      QTimer::singleShot(20, &box, &QDialog::accept);
      box.exec();
    });
    TUnitsWindow units(editor);
    const QModelIndex cost = units.Cell("Atreides", "Scout", kCost);
    units.OpenWithF2(cost);
    units.OpenEditor()->setText(QString::fromUtf8("4\u0141"));
    units.Key(Qt::Key_Return);
    QCOMPARE(editor.Errors.size(), 1);
    QCOMPARE(editor.Errors[0].Text,
             QString::fromUtf8("The Cost field holds the character \u0141, U+0141, which a rules file cannot store."));
    QVERIFY(units.Editing());
    QCOMPARE(editor.Current(0).Cost, std::string("40"));
    // The editor keeps the window's focus, which it takes back when the window is active again.
    QCOMPARE(units.Window().focusWidget(), units.OpenEditor());
    units.Window().activateWindow();
    units.WaitUntilActive();
    units.OpenEditor()->setText("42");
    units.Key(Qt::Key_Return);
    QCOMPARE(editor.Current(0).Cost, std::string("42"));
    QCOMPARE(editor.Errors.size(), 1);
  }

  // The Atreides palace's section has no Speed line, nor a BuildTime one: the cells are greyed and take no
  // typing, the page's controls are closed. The Harkonnen palace's Speed line goes after the read (another
  // program's save): the save asks before it leaves that value unsaved.
  void AFieldWithoutALineIsGreyedRefusedAndItsValueNotSaved() {
    const std::string rules = SmallRules() + "[ATPalace]\r\nCost = 1000\r\nHealth = 3000\r\n" +
                              "[HKPalace]\r\nCost = 1100\r\nSpeed = 3\r\n";
    TEditorFixture editor(rules);
    TUnitsWindow units(editor);
    const QModelIndex speed = units.Cell("Atreides", "Palace", kSpeed);
    QVERIFY(speed.data(Qt::ForegroundRole).isValid());
    QVERIFY(speed.data(Qt::BackgroundRole).isValid());  // an empty cell shows no grey text
    QVERIFY(!units.Cell("Atreides", "Palace", kCost).data(Qt::BackgroundRole).isValid());
    QCOMPARE(Description(speed), QString("no Speed line in rules.txt"));
    QVERIFY(!(speed.flags() & Qt::ItemIsEditable));
    units.Click(speed);
    units.Type("5");
    QVERIFY(!units.Editing());
    QVERIFY(!editor.Current(24).Held.Has(klvr::TField::Speed));
    QVERIFY(units.Cell("Atreides", "Palace", kCost).flags() & Qt::ItemIsEditable);

    editor.ClickItem("Outlook1", "Palace");
    QVERIFY(!editor.Slider("ASpeed").isEnabled());
    QVERIFY(!editor.Field("ABuildTime").isEnabled());
    QVERIFY(editor.Field("ACost").isEnabled());

    units.Window().activateWindow();
    units.WaitUntilActive();
    for (const auto& [unit, column, text] : {std::tuple{"Palace", kSpeed, "7"}, std::tuple{"Scout", kCost, "41"}}) {
      units.Click(units.Cell("Harkonnen", unit, column));
      units.Type(text);
      units.Key(Qt::Key_Return);
    }
    const std::string withoutSpeed = Replaced(rules, "Cost = 1100\r\nSpeed = 3\r\n", "Cost = 1100\r\n");
    WriteBytes(editor.Dir() / "rules.txt", withoutSpeed);
    const QString question("1 value cannot be saved to rules.txt, which has no line for it: Harkonnen Palace Speed 7.");
    klvr::test::TSeenBox seen;
    klvr::test::AnswerNextBox(seen, std::nullopt);  // Esc: Cancel
    editor.ChooseMenuItem("Savefile1");
    QCOMPARE(seen.Text, question);
    QCOMPARE(seen.Default, QMessageBox::Cancel);
    QCOMPARE(ReadBytes(editor.Dir() / "rules.txt"), withoutSpeed);

    QString saveCaption;
    WhenShown<QMessageBox>([&](QMessageBox& box) {
      saveCaption = box.button(QMessageBox::Save)->text();
      box.button(QMessageBox::Save)->click();
    });
    editor.ChooseMenuItem("Savefile1");
    QCOMPARE(saveCaption, QString("Save the others"));
    QVERIFY(editor.Errors.isEmpty());
    QCOMPARE(ReadBytes(editor.Dir() / "rules.txt"), Replaced(withoutSpeed, "Cost = 45\r", "Cost = 41\r"));
    QVERIFY(Bold(units.Cell("Harkonnen", "Palace", kSpeed)));
    QVERIFY(!Bold(units.Cell("Harkonnen", "Scout", kCost)));
  }

  // Typing in a cell without Enter is unsaved work: the status line counts it, closing the main window
  // asks and keeps it on Cancel and writes it on Save; "Save file" writes it; closing the table's window
  // or moving to another of its controls stores it, and a refused text keeps the window open.
  void TypingInACellIsUnsavedWorkThatClosingAndSavingKeep() {
    TEditorFixture editor;
    TUnitsWindow units(editor);
    const auto status = [&] { return editor.Control<QStatusBar>("StatusBar1").findChild<QLabel*>()->text(); };
    const auto typeInto = [&](const QModelIndex& cell, const QString& text) {
      units.OpenWithF2(cell);
      units.OpenEditor()->selectAll();
      units.Type(text);
    };
    const QModelIndex scout = units.Cell("Atreides", "Scout", kCost);
    typeInto(scout, "888");
    QVERIFY2(status().endsWith(QString::fromUtf8("\u00B7 1 unit with typing not Set")), qPrintable(status()));
    editor.ChooseMenuItem("Savefile1");
    QCOMPARE(ReadBytes(editor.Dir() / "rules.txt"), Replaced(SmallRules(), "Cost = 40\r\n", "Cost = 888\r\n"));
    QVERIFY(QTest::qWaitFor([&] { return !units.Editing(); }));
    QVERIFY(status().endsWith("no unsaved changes"));

    typeInto(scout, "555");
    units.Window().close();
    QVERIFY(!units.Window().isVisible());
    QCOMPARE(editor.Current(0).Cost, std::string("555"));

    TUnitsWindow again(editor);
    typeInto(again.Cell("Atreides", "Scout", kSpeed), "fast");
    QVERIFY(!again.Window().close());
    QCOMPARE(editor.Errors.size(), 1);
    QCOMPARE(editor.Errors[0].Text, QString("'fast' is not a valid integer value."));
    QVERIFY(again.Window().isVisible());
    QVERIFY(again.Editing());
    QCOMPARE(again.OpenEditor()->text(), QString("fast"));
    again.OpenEditor()->setText("6");
    editor.Field("UnitsFilter").setFocus(Qt::MouseFocusReason);  // another control of the window: stored
    QVERIFY(QTest::qWaitFor([&] { return !again.Editing(); }));
    QCOMPARE(editor.Current(0).Speed, 6);

    typeInto(again.Cell("Atreides", "Scout", kCost), "777");
    TSeenBox seen;
    AnswerNextBox(seen, std::nullopt);  // Esc: Cancel
    QVERIFY(!editor.Form1().close());
    QVERIFY(seen.Text.startsWith("Save your changes to "));
    QVERIFY(again.Editing());
    QCOMPARE(again.OpenEditor()->text(), QString("777"));
    AnswerNextBox(seen, QMessageBox::Save);
    QVERIFY(editor.Form1().close());
    QCOMPARE(ReadBytes(editor.Dir() / "rules.txt"),
             Replaced(Replaced(SmallRules(), "Cost = 40\r\n", "Cost = 777\r\n"), "Speed = 4\r\n", "Speed = 6\r\n"));
  }

  // An emptied value is marked as any changed one (bold cannot show on it) and said as such; Undo gives it
  // back.
  void AnEmptiedValueIsMarkedAndSaid() {
    TEditorFixture editor;
    TUnitsWindow units(editor);
    const QModelIndex cost = units.Cell("Atreides", "Scout", kCost);
    QVERIFY(!cost.data(klvr::TUnitsModel::kChangedRole).toBool());
    QApplication::clipboard()->setText("\r\n");
    units.Click(cost);
    units.Key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor.Current(0).Cost, std::string());
    QVERIFY(cost.data(klvr::TUnitsModel::kChangedRole).toBool());
    QCOMPARE(Description(cost), QString("changed, now empty"));
    QTest::keySequence(units.Focus(), QKeySequence::Undo);
    QCOMPARE(editor.Current(0).Cost, std::string("40"));
    QVERIFY(!cost.data(klvr::TUnitsModel::kChangedRole).toBool());
  }

  // Copy gives a spreadsheet the cells; a pasted block goes in right and down from the current cell, or,
  // with any cell refused, not at all.
  void CopyAndPasteTakeTabSeparatedBlocks() {
    TEditorFixture editor;
    TUnitsWindow units(editor);
    units.ClickHeader(kCost);  // the Atreides scout, then the Harkonnen one
    units.Click(units.Model().index(0, kCost));
    units.Click(units.Model().index(0, kBuildTime), Qt::ShiftModifier);
    units.Key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("40\t120\r\n"));

    QApplication::clipboard()->setText("41\t121\r\n46\t126\r\n");
    units.Click(units.Model().index(0, kCost));
    units.Key(Qt::Key_V, Qt::ControlModifier);
    QVERIFY(editor.Errors.isEmpty());
    QCOMPARE(editor.Current(0).Cost + "/" + editor.Current(0).BuildTime, std::string("41/121"));
    QCOMPARE(editor.Current(25).Cost + "/" + editor.Current(25).BuildTime, std::string("46/126"));

    QApplication::clipboard()->setText("1\t2\t3\t4\t5\r\n");
    units.Click(units.Cell("Atreides", "Scout", kCost));
    units.Key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor.Errors.size(), 1);
    QVERIFY(editor.Errors[0].Text.startsWith("Nothing was pasted"));
    QCOMPARE(editor.Current(0).Cost, std::string("41"));

    QApplication::clipboard()->clear();
    units.Key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor.Errors.size(), 2);
    QCOMPARE(editor.Errors[1].Text, QString("The clipboard holds no text to paste."));

    // Cells that are no block: the clipboard keeps what it held.
    QApplication::clipboard()->setText("kept");
    units.Click(units.Model().index(0, kCost));
    units.Click(units.Model().index(1, kBuildTime), Qt::ControlModifier);
    units.Key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(editor.Errors.size(), 3);
    QCOMPARE(editor.Errors[2].Text, QString("Copy works on one block of cells."));
    QCOMPARE(QApplication::clipboard()->text(), QString("kept"));
  }

  void ComparingWithAFileShowsItsValuesToTake() {
    TEditorFixture editor;
    WriteBytes(editor.Dir() / "other.txt", Replaced(SmallRules(), "Cost = 40\r", "Cost = 55\r"));
    TUnitsWindow units(editor);
    units.Click(units.Cell("Atreides", "Scout", kHealth));
    TSeenDialog seen;
    PickFile(seen, "other.txt");
    units.ChooseSource("A file...");
    QCOMPARE(seen.Title, QString("Compare with a file"));
    QCOMPARE(seen.Folder, QString::fromStdString(editor.Dir().string()));
    QVERIFY(editor.Errors.isEmpty());
    QCOMPARE(units.Columns(), 11);
    QCOMPARE(units.Header(kComparedCost), QString::fromUtf8("Cost \u00B7 other.txt"));
    // The new columns keep the current cell and the selection on their unit and field.
    const QModelIndex health = units.Cell("Atreides", "Scout", kHealthWhileComparing);
    QCOMPARE(units.Header(health.column()), QString("Health"));
    QCOMPARE(units.Table().currentIndex(), health);
    QCOMPARE(units.Table().selectionModel()->selectedIndexes(), QModelIndexList({health}));
    QCOMPARE(units.Window().windowTitle(), QString("All units compared with other.txt - KLVR-IE"));
    QVERIFY(QRegularExpression("^" + QRegularExpression::escape("Compared with other.txt: " +
                                                                 QString::fromStdString((editor.Dir() / "other.txt").string())) +
                               ", read at \\d\\d:\\d\\d:\\d\\d$")
                .match(editor.Label("CompareSource").text())
                .hasMatch());
    const QModelIndex cost = units.Cell("Atreides", "Scout", kCost);
    QCOMPARE(units.Text(cost.siblingAtColumn(kComparedCost)), QString("55"));
    QVERIFY(cost.data(Qt::BackgroundRole).isValid());
    QCOMPARE(Description(cost), QString("differs from other.txt: 55"));
    QCOMPARE(units.Text(units.Cell("Atreides", "Sniper", kComparedCost)), QString("-"));

    editor.Control<QCheckBox>("OnlyDifferences").click();
    QCOMPARE(units.Rows(), 1);
    units.Click(units.Model().index(0, kCost));
    editor.ClickButton("TakeCompared");
    QCOMPARE(editor.Current(0).Cost, std::string("55"));
    QCOMPARE(units.Rows(), 0);

    editor.ClickButton("StopComparing");
    QCOMPARE(units.Columns(), 7);
    QCOMPARE(units.Rows(), 88);
    QCOMPARE(units.Window().windowTitle(), QString("All units - KLVR-IE"));
    QVERIFY(editor.Label("CompareSource").text().isEmpty());
  }

  // A comparison with the working file follows a save into it: the saved change is no difference, and
  // "Take compared" has nothing of the file's old value to store.
  void AComparisonFollowsASaveIntoItsFile() {
    TEditorFixture editor;
    TUnitsWindow units(editor);
    TSeenDialog seen;
    PickFile(seen, "rules.txt");
    units.ChooseSource("A file...");
    units.Window().activateWindow();  // the file dialog gone
    units.WaitUntilActive();
    const QModelIndex cost = units.Cell("Atreides", "Scout", kCost);
    units.OpenWithF2(cost);
    QVERIFY(units.Editing());
    units.OpenEditor()->selectAll();
    units.Type("50");
    units.Key(Qt::Key_Return);
    QVERIFY(cost.data(Qt::BackgroundRole).isValid());
    editor.ChooseMenuItem("Savefile1");
    QVERIFY(editor.Errors.isEmpty());
    QCOMPARE(units.Text(cost.siblingAtColumn(kComparedCost)), QString("50"));
    QVERIFY(!cost.data(Qt::BackgroundRole).isValid());
    const QString undo = editor.Control<QAction>("Undo1").text();
    units.Click(cost.siblingAtColumn(kComparedCost));
    editor.ClickButton("TakeCompared");
    QCOMPARE(editor.Current(0).Cost, std::string("50"));
    QCOMPARE(editor.Control<QAction>("Undo1").text(), undo);
  }

  // "Stop comparing" clears the box with the comparison: the next one shows every row, and the box says so.
  void OnlyDifferencesIsClearedByStopComparing() {
    TEditorFixture editor;
    TUnitsWindow units(editor);
    auto& only = editor.Control<QCheckBox>("OnlyDifferences");
    units.ChooseSource("Values last read");
    only.click();
    QVERIFY(only.isChecked());
    QCOMPARE(units.Rows(), 0);  // nothing differs from the values last read yet
    editor.ClickButton("StopComparing");
    QVERIFY(!only.isChecked());
    QVERIFY(!only.isEnabled());
    units.ChooseSource("Values last read");
    QVERIFY(!only.isChecked());
    QVERIFY(only.isEnabled());
    QCOMPARE(units.Rows(), 88);
  }

  // A source that cannot be read is named in the error box and leaves the table as it was.
  // Typing on a page that a table edit reaches is stored first, and the edit, the latest change, wins:
  // the field shows it and the save writes it; Undo steps back through both.
  void AnEditInTheTableWinsOverOlderTypingOnThePage() {
    TEditorFixture editor;
    editor.ClickItem("Outlook1", "Scout");
    editor.Type("ACost", "111");
    TUnitsWindow units(editor);
    units.OpenWithF2(units.Cell("Atreides", "Scout", kCost));
    units.OpenEditor()->selectAll();
    units.Type("222");
    units.Key(Qt::Key_Return);
    QCOMPARE(editor.Field("ACost").text(), QString("222"));
    editor.ChooseMenuItem("Savefile1");
    QVERIFY(editor.Errors.isEmpty());
    QCOMPARE(ReadBytes(editor.Dir() / "rules.txt"), Replaced(SmallRules(), "Cost = 40\r", "Cost = 222\r"));
    editor.ChooseMenuItem("Undo1");
    QCOMPARE(editor.Current(0).Cost, std::string("111"));
    QCOMPARE(editor.Field("ACost").text(), QString("111"));
    editor.ChooseMenuItem("Undo1");
    QCOMPARE(editor.Current(0).Cost, std::string("40"));
  }

  void ASourceThatCannotBeReadChangesNothing() {
    TEditorFixture editor;
    TUnitsWindow units(editor);
    units.ChooseSource("The game's file");
    QCOMPARE(editor.Errors.size(), 1);
    QCOMPARE(units.Columns(), 7);
    QVERIFY(!editor.Control<QPushButton>("StopComparing").isEnabled());
  }

  void ChangeByChangesTheSelectedCellsPassingOverUnitsNeverRead_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("withSniper");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QString>("costs");
    QTest::newRow("by percent, halves away from zero")
        << "By N %" << "-10" << false << QString::fromUtf8("Atreides Scout Cost: 40 \u2192 36\nHarkonnen Scout Cost: 45 \u2192 41")
        << "36/41";
    QTest::newRow("by an amount") << "By +N / -N" << "+5" << false
                                  << QString::fromUtf8("Atreides Scout Cost: 40 \u2192 45\nHarkonnen Scout Cost: 45 \u2192 50") << "45/50";
    QTest::newRow("a unit never read is passed over")
        << "Set to N" << "7" << true
        << QString::fromUtf8("Atreides Scout Cost: 40 \u2192 7\nHarkonnen Scout Cost: 45 \u2192 7\n"
                             "Not changed: 1 cell is of a unit never read")
        << "7/7";
  }
  void ChangeByChangesTheSelectedCellsPassingOverUnitsNeverRead() {
    QFETCH(QString, kind);
    QFETCH(QString, amount);
    QFETCH(bool, withSniper);
    QFETCH(QString, preview);
    QFETCH(QString, costs);
    TEditorFixture editor;
    TUnitsWindow units(editor);
    units.ClickHeader(kCost);
    units.Click(units.Model().index(0, kCost));
    units.Click(units.Model().index(1, kCost), Qt::ControlModifier);
    if (withSniper) units.Click(units.Cell("Atreides", "Sniper", kCost), Qt::ControlModifier);
    QString shown;
    WhenShown<QDialog>([&](QDialog& box) {
      for (QRadioButton* button : box.findChildren<QRadioButton*>()) {
        if (button->text() == kind) button->click();
      }
      QTest::keyClicks(box.findChild<QLineEdit*>("BulkAmount"), amount);
      shown = box.findChild<QLabel*>("BulkPreview")->text();
      box.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
      if (box.isVisible()) box.reject();  // a refusal keeps the box open
    });
    editor.ClickButton("ChangeBy");
    QCOMPARE(shown, preview);
    QCOMPARE(QString::fromStdString(editor.Current(0).Cost + "/" + editor.Current(25).Cost), costs);
    QCOMPARE(editor.Errors.size(), 0);
  }

  void TabReachesEveryControl() {
    TEditorFixture editor;
    TUnitsWindow units(editor);
    units.ChooseSource("Values last read");
    QStringList reached;
    editor.Field("UnitsFilter").setFocus();
    for (int i = 0; i < 8; ++i) {
      reached << units.Focus()->objectName();
      units.Key(Qt::Key_Tab);
    }
    QCOMPARE(reached, QStringList({"UnitsFilter", "OnlyDifferences", "CompareWith", "StopComparing", "TakeCompared",
                                   "ChangeBy", "UnitsTable", "UnitsFilter"}));
  }
};

QTEST_MAIN(UnitsWindowTest)
#include "units_window_test.moc"
