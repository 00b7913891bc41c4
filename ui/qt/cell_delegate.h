// How a cell of the table of all units is edited in place: Enter stores the text and, when the table took
// it, closes the editor and says so (the window then moves down a row); a refused text shows its error and
// stays in the editor to be put right. Esc cancels, as every item view's editor does.
#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <functional>

class QLineEdit;

namespace klvr {

class TCellDelegate : public QStyledItemDelegate {
 public:
  // Edits the cells of model; stored is called with the cell after Enter stored it.
  TCellDelegate(QAbstractItemModel& model, std::function<void(const QModelIndex&)> stored,
                QObject* parent = nullptr);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void StoreOnEnter(QLineEdit& editor);

  QAbstractItemModel& model_;
  std::function<void(const QModelIndex&)> stored_;
  mutable QPersistentModelIndex editing_;
  // While an Enter's error box is open, the editor's loss of focus is no reason to store it again.
  bool storing_ = false;
};

}  // namespace klvr
