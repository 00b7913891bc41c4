// How a cell of the table of all units is edited in place. The open editor is the table's cell edit: its
// text goes to the core as it changes, so that the document counts it, asks about it before closing and
// stores it before a save. Enter stores the text and, when the table took it, closes the editor and says
// so (the window then moves down a row); so does the focus moving to another control of the window, as a
// spreadsheet stores it. A refused text shows its error and stays in the editor to be put right. Esc drops
// it. The focus going to another window leaves the edit open, counted. A changed value carries a mark in
// its corner, which shows on an empty cell too.
#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>
#include <string>

#include "editor/units_table.h"

class QLineEdit;

namespace klvr {

class TCellDelegate : public QStyledItemDelegate {
 public:
  // Edits the cells of table, which the view's model shows; stored is called with the cell after Enter
  // stored it.
  TCellDelegate(TUnitsTable& table, std::function<void(const QModelIndex&)> stored, QObject* parent = nullptr);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  // A commit of the view's own (its current cell moved) stores through the table as well.
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  // An editor the view let go while the table still holds its edit opens again over the edited cell.
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // The table showed again: an editor whose edit the table ended (a save or a change of its field stored
  // it, a read replaced it) closes.
  void FollowTable();
  // The table's open edit stored, as the window closes: false, with the error shown, when refused.
  bool StoreOpenEdit();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Stores through the error route; true when the table took it.
  bool Store() const;
  void CloseEditor() const;

  TUnitsTable& table_;
  std::function<void(const QModelIndex&)> stored_;
  mutable QPointer<QLineEdit> editor_;
  mutable QPersistentModelIndex editing_;
  // While an error box is open, the editor's loss of focus is no reason to store it again.
  mutable bool storing_ = false;
  // The text last refused, which a commit of the view's own does not ask about again.
  mutable std::optional<std::u16string> refused_;
};

}  // namespace klvr
