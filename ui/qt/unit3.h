// The window of all units: one table of every catalog unit's values, sorted, filtered, edited in place,
// compared side by side with other values, changed in bulk and copied to and from a spreadsheet. What the
// table does is the core's TUnitsTable; the window builds the controls, passes their events in and shows
// what comes back. The main window owns the one window of the program, which lives until it goes.
#pragma once

#include <QWidget>
#include <array>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "editor/units_layout.h"
#include "editor/units_table.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTableView;

namespace klvr {

class TCellDelegate;
class TUnitsModel;

class TForm3 : public QWidget, private TUnitsView {
  Q_OBJECT

 public:
  // Built hidden, showing table from now on, at its designed size.
  TForm3(TUnitsTable& table, QWidget* parent);
  ~TForm3() override;

  // Shows the window without making it modal and brings it to the front.
  void ShowUnits();

 protected:
  // Esc closes the window when no cell is being edited (an editor takes its own Esc).
  void keyPressEvent(QKeyEvent* event) override;
  // An open cell edit is stored as the window closes; a text the cell refuses keeps the window open.
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Enter on a cell edits it, as F2 does.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildToolRow();
  QPushButton* AddButton(const design::TUnitsControlRow& row);
  void BuildTable();
  void BuildActions();
  void OrderTabs();

  // The view's selection and current cell as cells of the table.
  std::vector<TTableCell> ViewSelection() const;
  std::optional<TTableCell> ViewCurrent() const;
  // The table's selection and current cell, shown where the view shows others.
  void ShowSelection();
  void ShowFilter();
  void FitColumns();
  int FitWidth(int column) const;
  void ShowComparing();
  void ShowSortIndicator();
  void MoveDown(const QModelIndex& cell);

  // The controls' events, each named after its control.
  void UnitsFilterChange(const QString& text);
  void OnlyDifferencesClick(bool checked);
  void CompareWithClick(TCompareSource source);
  void StopComparingClick();
  void TakeComparedClick();
  void ChangeByClick();
  void UnitsTableHeaderClick(int section);
  void UnitsTableSelectionChange();
  void UnitsTableCopy();
  void UnitsTablePaste();

  QPushButton* Button(design::TUnitsButton button) const { return buttons_[design::UnitsButtonIndex(button)]; }

  void ShowTable() override;
  void ShowTitle(std::u16string_view title) override;
  void ShowSourceLine(std::u16string_view text) override;
  std::optional<std::filesystem::path> AskRulesPath(const std::filesystem::path& folder) override;

  TUnitsTable& table_;
  TUnitsModel* model_ = nullptr;
  TCellDelegate* delegate_ = nullptr;
  QTableView* grid_ = nullptr;
  QLineEdit* filter_ = nullptr;
  QCheckBox* onlyDifferences_ = nullptr;
  std::array<QPushButton*, design::kUnitsButtons.size()> buttons_{};  // in design::kUnitsButtons order
  QLabel* sourceLine_ = nullptr;
  QAction* takeCompared_ = nullptr;  // the table's context menu
  // While the window shows the table's state, the view's own changes of its selection are not the user's.
  bool showing_ = false;
};

}  // namespace klvr
