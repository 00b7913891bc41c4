#include "ui/qt/unit3.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QClipboard>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <algorithm>

#include "editor/main_menu.h"
#include "editor/window_places.h"
#include "ui/qt/application.h"
#include "ui/qt/cell_delegate.h"
#include "ui/qt/change_by_box.h"
#include "ui/qt/design_rect.h"
#include "ui/qt/file_dialogs.h"
#include "ui/qt/pictures.h"
#include "ui/qt/units_model.h"
#include "ui/qt/window_font.h"
#include "ui/qt/windows1252.h"

namespace klvr {

using namespace design;

namespace {

// A row as high as a line of text and the room a cell's frame and focus mark take.
constexpr int kRowPadding = 6;

QString Caption(const TUnitsControlRow& row) { return FromAnsi(AccessKeyCaption(row.Caption, row.AccessKey)); }

}  // namespace

TForm3::TForm3(TUnitsTable& table, QWidget* parent) : QWidget(parent, Qt::Window), table_(table) {
  setObjectName(FromAnsi(kUnitsWindowName));
  setWindowIcon(ProgramIcon());
  setFont(WindowFont());
  setAttribute(Qt::WA_QuitOnClose, false);  // closing the main window alone ends the program
  BuildToolRow();
  BuildTable();
  BuildActions();
  OrderTabs();
  // The tool row is never cut off (in a narrow window it takes more lines); the table takes what the
  // window grows by, and the columns of a comparison scroll within it.
  setMinimumWidth(UnitsLeastClientWidth());
  resize(kUnitsClientWidth, kUnitsClientHeight);
  table_.AttachView(this);  // which shows the title, the source line and the table
  FitColumns();
}

TForm3::~TForm3() { table_.AttachView(nullptr); }

void TForm3::ShowUnits() {
  show();
  raise();
  activateWindow();
}

void TForm3::BuildToolRow() {
  auto* label = new QLabel(Caption(kFilterLabel), this);
  label->setObjectName(FromAnsi(kFilterLabel.Name));
  label->setGeometry(ToQRect(kFilterLabel.Place));
  filter_ = new QLineEdit(this);
  filter_->setObjectName(FromAnsi(kFilterField.Name));
  filter_->setGeometry(ToQRect(kFilterField.Place));
  filter_->setClearButtonEnabled(true);
  label->setBuddy(filter_);
  connect(filter_, &QLineEdit::textChanged, this, Guarded([this](const QString& text) { UnitsFilterChange(text); }));

  onlyDifferences_ = new QCheckBox(Caption(kOnlyDifferences), this);
  onlyDifferences_->setObjectName(FromAnsi(kOnlyDifferences.Name));
  onlyDifferences_->setGeometry(ToQRect(kOnlyDifferences.Place));
  connect(onlyDifferences_, &QCheckBox::toggled, this, Guarded([this](bool checked) { OnlyDifferencesClick(checked); }));

  for (std::size_t i = 0; i < kUnitsButtons.size(); ++i) buttons_[i] = AddButton(kUnitsButtons[i]);
  auto* sources = new QMenu(Button(TUnitsButton::CompareWith));
  sources->setObjectName("CompareSources");
  sources->setFont(WindowFont());  // a menu is a window of its own and does not take ours
  for (const TCompareSourceRow& source : kCompareSources) {
    connect(sources->addAction(FromAnsi(source.Caption)), &QAction::triggered, this,
            Guarded([this, id = source.Id] { CompareWithClick(id); }));
  }
  Button(TUnitsButton::CompareWith)->setMenu(sources);
  connect(Button(TUnitsButton::StopComparing), &QPushButton::clicked, this, Guarded([this] { StopComparingClick(); }));
  connect(Button(TUnitsButton::TakeCompared), &QPushButton::clicked, this, Guarded([this] { TakeComparedClick(); }));
  connect(Button(TUnitsButton::ChangeBy), &QPushButton::clicked, this, Guarded([this] { ChangeByClick(); }));

  sourceLine_ = new QLabel(this);
  sourceLine_->setObjectName(FromAnsi(kSourceLineName));
  sourceLine_->setGeometry(ToQRect(kSourceLine));
  sourceLine_->setTextFormat(Qt::PlainText);
  sourceLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

QPushButton* TForm3::AddButton(const TUnitsControlRow& row) {
  auto* button = new QPushButton(Caption(row), this);
  button->setObjectName(FromAnsi(row.Name));
  button->setGeometry(ToQRect(row.Place));
  button->setAutoDefault(false);
  return button;
}

void TForm3::BuildTable() {
  grid_ = new QTableView(this);
  grid_->setObjectName(FromAnsi(kUnitsTableName));
  model_ = new TUnitsModel(table_, font(), grid_);
  grid_->setModel(model_);
  delegate_ = new TCellDelegate(table_, [this](const QModelIndex& cell) { MoveDown(cell); }, grid_);
  grid_->setItemDelegate(delegate_);
  grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  grid_->setTabKeyNavigation(false);  // Tab goes on to the next control; the arrow keys move between cells
  grid_->setWordWrap(false);
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + kRowPadding);
  QHeaderView* header = grid_->horizontalHeader();
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(true);
  header->setHighlightSections(false);
  // A click on a column's header sorts by it and leaves the selection alone; a row's header selects the row.
  disconnect(header, &QHeaderView::sectionPressed, grid_, nullptr);
  disconnect(header, &QHeaderView::sectionEntered, grid_, nullptr);
  connect(header, &QHeaderView::sectionClicked, this, Guarded([this](int section) { UnitsTableHeaderClick(section); }));
  QItemSelectionModel* selection = grid_->selectionModel();
  connect(selection, &QItemSelectionModel::selectionChanged, this, Guarded([this](const QItemSelection&, const QItemSelection&) {
            UnitsTableSelectionChange();
          }));
  connect(selection, &QItemSelectionModel::currentChanged, this, Guarded([this](const QModelIndex&, const QModelIndex&) {
            UnitsTableSelectionChange();
          }));
  grid_->installEventFilter(this);
}

void TForm3::BuildActions() {
  // Copy and paste take the spreadsheet's text; a field or an open editor keeps its own.
  const auto addShortcut = [this](QKeySequence::StandardKey key, void (TForm3::*handler)()) {
    auto* action = new QAction(this);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    grid_->addAction(action);
    connect(action, &QAction::triggered, this, Guarded([this, handler] { (this->*handler)(); }));
  };
  addShortcut(QKeySequence::Copy, &TForm3::UnitsTableCopy);
  addShortcut(QKeySequence::Paste, &TForm3::UnitsTablePaste);

  auto* find = new QShortcut(QKeySequence::Find, this);
  connect(find, &QShortcut::activated, this, [this] {
    filter_->setFocus(Qt::ShortcutFocusReason);
    filter_->selectAll();
  });

  // The table's context menu: the two buttons that work on its selection.
  auto* menu = new QMenu(grid_);
  menu->setFont(WindowFont());
  takeCompared_ = menu->addAction(Caption(UnitsButton(TUnitsButton::TakeCompared)));
  takeCompared_->setObjectName(FromAnsi(UnitsButton(TUnitsButton::TakeCompared).Name) + "1");
  connect(takeCompared_, &QAction::triggered, this, Guarded([this] { TakeComparedClick(); }));
  QAction* changeBy = menu->addAction(Caption(UnitsButton(TUnitsButton::ChangeBy)));
  changeBy->setObjectName(FromAnsi(UnitsButton(TUnitsButton::ChangeBy).Name) + "1");
  connect(changeBy, &QAction::triggered, this, Guarded([this] { ChangeByClick(); }));
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid_, &QWidget::customContextMenuRequested, menu,
          [this, menu](const QPoint& place) { menu->popup(grid_->viewport()->mapToGlobal(place)); });
}

// Along the tool row, left to right, then into the table.
void TForm3::OrderTabs() {
  std::vector<QWidget*> order{filter_, onlyDifferences_};
  order.insert(order.end(), buttons_.begin(), buttons_.end());
  order.push_back(grid_);
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void TForm3::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const TUnitsRowPlaces row = UnitsRowPlaces(this->width());
  findChild<QLabel*>(FromAnsi(kFilterLabel.Name))->setGeometry(ToQRect(row.FilterLabel));
  filter_->setGeometry(ToQRect(row.FilterField));
  onlyDifferences_->setGeometry(ToQRect(row.OnlyDifferences));
  for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setGeometry(ToQRect(row.Buttons[i]));
  const int width = std::max(0, this->width() - 2 * kUnitsMargin);
  sourceLine_->setGeometry(kSourceLine.Left, row.SourceLineTop, width, kSourceLine.Height);
  grid_->setGeometry(kUnitsMargin, row.TableTop, width, std::max(0, height() - row.TableTop - kUnitsMargin));
}

void TForm3::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TForm3::closeEvent(QCloseEvent* event) {
  if (!delegate_->StoreOpenEdit()) return event->ignore();
  QWidget::closeEvent(event);
}

bool TForm3::eventFilter(QObject* watched, QEvent* event) {
  // An open editor has the focus, and takes its own Enter.
  if (watched == grid_ && event->type() == QEvent::KeyPress && grid_->hasFocus()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && grid_->currentIndex().isValid()) {
      grid_->edit(grid_->currentIndex());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// In the table's order, row by row.
std::vector<TTableCell> TForm3::ViewSelection() const {
  std::vector<TTableCell> cells;
  for (const QModelIndex& index : grid_->selectionModel()->selectedIndexes()) {
    cells.push_back({index.row(), index.column()});
  }
  std::sort(cells.begin(), cells.end(), [](const TTableCell& a, const TTableCell& b) {
    return a.Row != b.Row ? a.Row < b.Row : a.Column < b.Column;
  });
  return cells;
}

std::optional<TTableCell> TForm3::ViewCurrent() const {
  const QModelIndex current = grid_->currentIndex();
  if (!current.isValid()) return std::nullopt;
  return TTableCell{current.row(), current.column()};
}

void TForm3::ShowSelection() {
  const std::vector<TTableCell> cells = table_.SelectedCells();
  const std::optional<TTableCell> current = table_.CurrentCell();
  if (ViewSelection() == cells && ViewCurrent() == current) return;
  QItemSelectionModel& selection = *grid_->selectionModel();
  if (current) selection.setCurrentIndex(model_->index(current->Row, current->Column), QItemSelectionModel::NoUpdate);
  QItemSelection shown;
  for (const TTableCell& cell : cells) shown.select(model_->index(cell.Row, cell.Column), model_->index(cell.Row, cell.Column));
  selection.select(shown, QItemSelectionModel::ClearAndSelect);
}

// The whole table again, also while an editor is open: values and rows change under it, and only a change
// of the columns makes a new table, which fits the columns again. The selection and the current cell are
// the table's, kept on their units.
void TForm3::ShowTable() {
  showing_ = true;
  const bool newColumns = model_->Refresh();
  ShowSelection();
  showing_ = false;
  delegate_->FollowTable();
  if (newColumns) FitColumns();
  ShowSortIndicator();
  ShowComparing();
  ShowFilter();
}

// Each column as wide as its widest value or its header's widest line, with a margin on either side. Only the sorted column makes room
// for the sort arrow: Qt's own fit makes room in every column for an arrow the header's height wide,
// which puts the columns of a comparison out of sight.
void TForm3::FitColumns() {
  for (int column = 0; column < model_->columnCount(); ++column) grid_->horizontalHeader()->resizeSection(column, FitWidth(column));
}

int TForm3::FitWidth(int column) const {
  QHeaderView& header = *grid_->horizontalHeader();
  const QAbstractItemView& cells = *grid_;  // where the table's hint for a column's values is public
  const QFontMetrics metrics(header.font());
  const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
  int text = 0;
  for (const QString& line : model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().split('\n')) {
    text = std::max(text, metrics.horizontalAdvance(line));
  }
  // The styles draw the arrow half the header's height wide, between two margins on each side.
  const int arrow = column == table_.SortColumn() ? header.sizeHint().height() / 2 + 2 * margin : 0;
  return std::max(cells.sizeHintForColumn(column), text + 4 * margin + arrow);
}

// A column sorted by for the first time grows to show its arrow beside its header.
void TForm3::ShowSortIndicator() {
  const std::optional<int> column = table_.SortColumn();
  QHeaderView& header = *grid_->horizontalHeader();
  header.setSortIndicator(column.value_or(-1), table_.SortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
  if (column && header.sectionSize(*column) < FitWidth(*column)) header.resizeSection(*column, FitWidth(*column));
}
// What works only on a comparison is offered only during one.
void TForm3::ShowComparing() {
  const bool comparing = table_.Comparing();
  const QSignalBlocker drawn(onlyDifferences_);
  onlyDifferences_->setChecked(table_.OnlyDifferencesChecked());
  onlyDifferences_->setEnabled(table_.OnlyDifferencesEnabled());
  Button(TUnitsButton::StopComparing)->setEnabled(comparing);
  Button(TUnitsButton::TakeCompared)->setEnabled(comparing);
  takeCompared_->setEnabled(comparing);
}

// The field keeps its cursor while it holds the table's text already, as it does while the user types.
void TForm3::ShowFilter() {
  const QString text = ToQString(table_.FilterText());
  if (filter_->text() == text) return;
  const QSignalBlocker drawn(filter_);
  filter_->setText(text);
}

void TForm3::ShowTitle(std::u16string_view title) { setWindowTitle(ToQString(title)); }

void TForm3::ShowSourceLine(std::u16string_view text) {
  sourceLine_->setText(ToQString(text));
  sourceLine_->setAccessibleName(sourceLine_->text());
}

std::optional<std::filesystem::path> TForm3::AskRulesPath(const std::filesystem::path& folder) {
  return AskRulesToRead(this, folder);
}

void TForm3::MoveDown(const QModelIndex& cell) {
  const QModelIndex below = model_->index(cell.row() + 1, cell.column());
  grid_->setCurrentIndex(below.isValid() ? below : cell);
}

void TForm3::UnitsFilterChange(const QString& text) { table_.Filter(ToUtf16(text)); }

void TForm3::OnlyDifferencesClick(bool checked) { table_.OnlyDifferences(checked); }

void TForm3::CompareWithClick(TCompareSource source) { table_.CompareWith(source); }

void TForm3::StopComparingClick() { table_.StopComparing(); }

void TForm3::TakeComparedClick() { table_.TakeCompared(table_.SelectedCells()); }

void TForm3::ChangeByClick() {
  TChangeByBox box(table_, table_.SelectedCells(), this);
  RunModal(box);
}

void TForm3::UnitsTableHeaderClick(int section) { table_.SortBy(section); }

void TForm3::UnitsTableSelectionChange() {
  if (!showing_) table_.Select(ViewSelection(), ViewCurrent());
}

void TForm3::UnitsTableCopy() {
  QApplication::clipboard()->setText(ToQString(table_.CopyText(table_.SelectedCells())));
}

void TForm3::UnitsTablePaste() {
  const std::optional<TTableCell> current = table_.CurrentCell();
  if (!current) return;
  table_.Paste(*current, ToUtf16(QApplication::clipboard()->text()));
}

}  // namespace klvr
