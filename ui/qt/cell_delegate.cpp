/*
 * Edits and paints the cells of a units table. The text being typed belongs to the table:
 * createEditor opens the edit there, each change of the line edit is passed on, and Store asks the
 * table to take it. The edit can therefore outlive its widget, and destroyEditor then opens a new
 * one over it. The fields editor_, storing_ and refused_ keep the view, the table and the focus
 * events from closing or storing the same edit twice.
 */
#include "ui/qt/cell_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPolygon>
#include <QTimer>
#include <limits>
#include <utility>

#include "ui/qt/application.h"
#include "ui/qt/units_model.h"
#include "ui/qt/windows1252.h"

namespace klvr {
namespace {

// The side of the triangle in a changed value's top left corner, in the font's units of a line.
constexpr double kMarkShare = 0.5;

TTableCell CellOf(const QModelIndex& index) { return {index.row(), index.column()}; }

}  // namespace

TCellDelegate::TCellDelegate(TUnitsTable& table, std::function<void(const QModelIndex&)> stored, QObject* parent)
    : QStyledItemDelegate(parent), table_(table), stored_(std::move(stored)) {}

// The table's own edit of the cell, where it holds one (the view let its editor go), goes on.
QWidget* TCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  if (table_.EditedCell() != CellOf(index)) {
    // RunGuarded shows an error and returns normally, so this flag alone tells whether the table
    // opened the edit.
    bool opened = false;
    RunGuarded([&] {
      table_.OpenCellEdit(CellOf(index), table_.CellText(index.row(), index.column()));
      opened = true;
    });
    if (!opened) return nullptr;
  }
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    line->setMaxLength(std::numeric_limits<int>::max());  // a value takes any text the table takes
    line->setObjectName("CellEditor");
    connect(line, &QLineEdit::textChanged, this, [this](const QString& text) {
      refused_.reset();
      RunGuarded([&] { table_.CellEditChange(ToUtf16(text)); });
    });
    editor_ = line;
  }
  editing_ = index;
  return editor;
}

void TCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* line = qobject_cast<QLineEdit*>(editor);
  // A resumed edit shows the text typed so far, not the cell's stored value.
  if (line != nullptr && table_.EditedCell() == CellOf(index)) return line->setText(ToQString(table_.CellEditText()));
  QStyledItemDelegate::setEditorData(editor, index);
}

void TCellDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const {
  // The view may commit the same text again; once refused, it is not offered until it changes, so
  // its error is not shown twice.
  if (!table_.EditedCell() || refused_ == table_.CellEditText()) return;
  Store();
}

void TCellDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  if (editor == editor_) editor_ = nullptr;
  QStyledItemDelegate::destroyEditor(editor, index);
  auto* view = qobject_cast<QAbstractItemView*>(parent());
  if (view == nullptr || !table_.EditedCell()) return;
  // Waits for the event loop, as the view is still letting the old editor go. By then the edit may
  // have ended or another editor opened, so both are checked again. The call to edit leads back to
  // createEditor, which resumes the edit.
  QTimer::singleShot(0, view, [this, view] {
    const std::optional<TTableCell> cell = table_.EditedCell();
    if (!cell || editor_ != nullptr) return;
    const QModelIndex edited = view->model()->index(cell->Row, cell->Column);
    view->setCurrentIndex(edited);
    view->edit(edited);
  });
}

bool TCellDelegate::Store() const {
  bool stored = false;
  // The error box opens inside RunGuarded, while this is still set; the focus the editor then
  // loses must not start a second store.
  storing_ = true;
  RunGuarded([&] {
    try {
      table_.StoreCellEdit();
    } catch (...) {
      refused_ = table_.CellEditText();
      // Thrown on so that RunGuarded shows the error; the edit counts as not stored.
      throw;
    }
    stored = true;
  });
  storing_ = false;
  return stored;
}

void TCellDelegate::CloseEditor() const {
  QLineEdit* editor = editor_;
  if (editor == nullptr) return;
  // Cleared before the signal, so that a call arriving while the view closes the editor finds
  // nothing left to close.
  editor_ = nullptr;
  emit const_cast<TCellDelegate*>(this)->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// Closes the widget when the table has ended the edit by itself. During Store it holds back, since
// Store's callers close the editor.
void TCellDelegate::FollowTable() {
  if (editor_ != nullptr && !storing_ && !table_.EditedCell()) CloseEditor();
}

// True when no edit is left open; after a refusal the editor stays, with its text.
bool TCellDelegate::StoreOpenEdit() {
  if (!table_.EditedCell()) return true;
  if (!Store()) return false;
  CloseEditor();
  return true;
}

bool TCellDelegate::eventFilter(QObject* watched, QEvent* event) {
  auto* editor = qobject_cast<QLineEdit*>(watched);
  if (editor == nullptr || editor != editor_) return QStyledItemDelegate::eventFilter(watched, event);
  if (event->type() == QEvent::FocusOut) {
    if (storing_) return true;
    // To another control of this window: stored. To a box or another window: the edit waits, counted.
    const QWidget* next = QApplication::focusWidget();
    // Returning true keeps the base class from committing and closing the editor.
    if (next == nullptr || next->window() != editor->window() || editor->isAncestorOf(next)) return true;
    if (Store()) {
      CloseEditor();
    } else if (editor_ != nullptr) {
      editor->setFocus();
    }
    return true;
  }
  if (event->type() != QEvent::KeyPress) return QStyledItemDelegate::eventFilter(watched, event);
  switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      // Taken before Store, which may change the table; a persistent index follows its row and
      // turns invalid if the row goes.
      const QPersistentModelIndex cell = editing_;
      if (!Store()) {
        editor->selectAll();
        return true;
      }
      CloseEditor();
      if (cell.isValid()) stored_(cell);
      return true;
    }
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      // The key is used up here, so the view does not move on to the next cell; refused text stays
      // in the editor.
      if (Store()) CloseEditor();
      return true;
    case Qt::Key_Escape:
      editor_ = nullptr;  // the table shows again as the edit ends, with nothing left to close
      RunGuarded([&] { table_.CancelCellEdit(); });
      // Put back because CloseEditor does nothing without it.
      editor_ = editor;
      CloseEditor();
      return true;
    default: return QStyledItemDelegate::eventFilter(watched, event);
  }
}

// The mark in the highlight colour, or in the highlight's text colour on a selected cell.
void TCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // The base class paints first, so that the mark lies over the cell's background.
  QStyledItemDelegate::paint(painter, option, index);
  if (!index.data(TUnitsModel::kChangedRole).toBool()) return;
  const bool selected = option.state.testFlag(QStyle::State_Selected);
  const QColor colour = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Highlight);
  // A line height of 17 gives 8.5, cut to 8 pixels; a height of 6 would give 3 and is raised to 4.
  const int side = std::max(4, static_cast<int>(option.fontMetrics.height() * kMarkShare));
  const QPoint corner = option.rect.topLeft() + QPoint(1, 1);
  const QPolygon mark({corner, corner + QPoint(side, 0), corner + QPoint(0, side)});
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(Qt::NoPen);
  painter->setBrush(colour);
  painter->drawPolygon(mark);
  painter->restore();
}

}  // namespace klvr
