// The table of all units as Qt's item views see it: the core's TUnitsTable, cell by cell, with its marks as
// the roles a view draws (bold for a change, the disabled text colour for a unit never read, a background
// for a value that differs from the compared one) and tells a screen reader.
#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <vector>

#include "editor/units_table.h"

namespace klvr {

class TUnitsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Whether a value cell holds a change that no file has yet, which the cell's delegate marks in its
  // corner beside the bold: an empty cell shows no bold.
  static constexpr int kChangedRole = Qt::UserRole + 1;

  // font is the view's, which a changed value shows in bold.
  TUnitsModel(TUnitsTable& table, QFont font, QObject* parent = nullptr);

  // The table changed: values only, the rows' order or filter, or the columns. Persistent indexes (the
  // view's current cell, its selection and an open editor) stay on their units where these still show;
  // a change of the columns resets the model, and the answer is true.
  bool Refresh();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Stores an edit as the table does, through the error route: false, with the error shown, when the
  // table refuses it.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // The catalog index a row shows, and the column a model column is, as they stand now.
  int UnitOfRow(int row) const { return rowUnits_.at(static_cast<std::size_t>(row)); }
  const TTableColumn& Column(int column) const { return columns_.at(static_cast<std::size_t>(column)); }

 private:
  bool InTable(const QModelIndex& index) const;
  std::vector<int> TableRows() const;
  void MoveRows(const std::vector<int>& rows);
  QVariant Mark(const QModelIndex& index, int role) const;

  TUnitsTable& table_;
  QFont font_;
  // What the view was last told, so that a refresh knows what changed.
  std::vector<int> rowUnits_;
  std::vector<TTableColumn> columns_;
};

}  // namespace klvr
