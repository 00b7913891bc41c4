#include "ui/qt/cell_delegate.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <limits>
#include <utility>

namespace klvr {

TCellDelegate::TCellDelegate(QAbstractItemModel& model, std::function<void(const QModelIndex&)> stored,
                             QObject* parent)
    : QStyledItemDelegate(parent), model_(model), stored_(std::move(stored)) {}

QWidget* TCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    line->setMaxLength(std::numeric_limits<int>::max());  // a value takes any text the table takes
    line->setObjectName("CellEditor");
  }
  editing_ = index;
  return editor;
}

bool TCellDelegate::eventFilter(QObject* watched, QEvent* event) {
  auto* editor = qobject_cast<QLineEdit*>(watched);
  if (editor == nullptr) return QStyledItemDelegate::eventFilter(watched, event);
  if (storing_ && event->type() == QEvent::FocusOut) return true;
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      StoreOnEnter(*editor);
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(watched, event);
}

void TCellDelegate::StoreOnEnter(QLineEdit& editor) {
  const QPersistentModelIndex cell = editing_;
  storing_ = true;
  const bool stored = model_.setData(cell, editor.text(), Qt::EditRole);
  storing_ = false;
  if (!stored) return editor.selectAll();
  emit closeEditor(&editor, QAbstractItemDelegate::NoHint);
  if (cell.isValid()) stored_(cell);
}

}  // namespace klvr
