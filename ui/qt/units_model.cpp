#include "ui/qt/units_model.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <unordered_map>
#include <utility>

#include "ui/qt/application.h"
#include "ui/qt/windows1252.h"

namespace klvr {
namespace {

// How much of the highlight colour a differing value's background takes: enough to stand out from the
// rows around it, little enough that the text colour keeps its contrast, in light and dark palettes.
constexpr float kDiffersShare = 0.35F;

QColor Blend(const QColor& base, const QColor& over, float share) {
  const auto mix = [share](float a, float b) { return a + (b - a) * share; };
  return QColor::fromRgbF(mix(base.redF(), over.redF()), mix(base.greenF(), over.greenF()),
                          mix(base.blueF(), over.blueF()));
}

}  // namespace

TUnitsModel::TUnitsModel(TUnitsTable& table, QFont font, QObject* parent)
    : QAbstractTableModel(parent), table_(table), font_(std::move(font)), rowUnits_(TableRows()),
      columns_(table.Columns()) {}

std::vector<int> TUnitsModel::TableRows() const {
  std::vector<int> rows(static_cast<std::size_t>(table_.RowCount()));
  for (std::size_t row = 0; row < rows.size(); ++row) rows[row] = table_.UnitOfRow(static_cast<int>(row));
  return rows;
}

bool TUnitsModel::Refresh() {
  const std::vector<TTableColumn>& columns = table_.Columns();
  if (columns != columns_) {
    beginResetModel();
    rowUnits_ = TableRows();
    columns_ = columns;
    endResetModel();
    return true;
  }
  if (std::vector<int> rows = TableRows(); rows != rowUnits_) {
    MoveRows(rows);
  } else if (!rows.empty() && !columns.empty()) {
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  }
  return false;
}

// The rows were sorted or filtered: every persistent index follows its unit to its new row, or goes
// when the unit no longer shows.
void TUnitsModel::MoveRows(const std::vector<int>& rows) {
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  std::unordered_map<int, int> rowOfUnit;
  for (std::size_t row = 0; row < rows.size(); ++row) rowOfUnit.emplace(rows[row], static_cast<int>(row));
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  for (const QModelIndex& kept : before) {
    const auto found = rowOfUnit.find(UnitOfRow(kept.row()));
    after.append(found != rowOfUnit.end() ? createIndex(found->second, kept.column()) : QModelIndex());
  }
  rowUnits_ = rows;
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int TUnitsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rowUnits_.size());
}

int TUnitsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

// Between a change of the table and the refresh that follows it, a view may still ask for a cell the
// table no longer has.
bool TUnitsModel::InTable(const QModelIndex& index) const {
  return index.isValid() && index.row() < table_.RowCount() &&
         index.column() < static_cast<int>(table_.Columns().size());
}

QVariant TUnitsModel::data(const QModelIndex& index, int role) const {
  if (!InTable(index)) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return ToQString(table_.CellText(index.row(), index.column()));
    case Qt::TextAlignmentRole:
      return ColumnDescriptor(Column(index.column()).Id).Alignment == TColumnAlignment::Right
                 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                 : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default: return Mark(index, role);
  }
}

QVariant TUnitsModel::Mark(const QModelIndex& index, int role) const {
  switch (role) {
    case Qt::FontRole:
    case Qt::ForegroundRole:
    case Qt::BackgroundRole:
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
    case kChangedRole: break;
    default: return {};
  }
  const TCellLook look = table_.Look(index.row(), index.column());
  const QPalette palette = QGuiApplication::palette();
  switch (role) {
    case Qt::FontRole: {
      if (!look.Changed) return {};
      QFont bold = font_;
      bold.setBold(true);
      return bold;
    }
    case kChangedRole: return look.Changed;
    case Qt::ForegroundRole:
      return look.Greyed ? QVariant(palette.color(QPalette::Disabled, QPalette::Text)) : QVariant();
    // A field without a line has no value to show grey: its cell takes the colour of what takes no input.
    case Qt::BackgroundRole:
      return look.Differs  ? QVariant(Blend(palette.color(QPalette::Base), palette.color(QPalette::Highlight),
                                            kDiffersShare))
             : look.NoLine ? QVariant(palette.color(QPalette::Disabled, QPalette::Window))
                           : QVariant();
    default: return look.Description.empty() ? QVariant() : QVariant(ToQString(look.Description));
  }
}

// A compared column's header takes two lines, its field's caption over the source's ("Cost" over
// "· game"), which keeps it as narrow as the values beneath; a screen reader hears it in one.
QVariant TUnitsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  const TTableColumn& column = Column(section);
  const QString caption = ToQString(column.Caption);
  switch (role) {
    case Qt::AccessibleTextRole: return caption;
    case Qt::DisplayRole: break;
    default: return {};
  }
  const TColumnDescriptor& descriptor = ColumnDescriptor(column.Id);
  const QString field = ToQString(descriptor.Caption);
  if (descriptor.Kind != TColumnKind::ComparedValue || !caption.startsWith(field)) return caption;
  return field + '\n' + caption.mid(field.size()).trimmed();
}

Qt::ItemFlags TUnitsModel::flags(const QModelIndex& index) const {
  if (!InTable(index)) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (table_.Editable(index.row(), index.column())) flags |= Qt::ItemIsEditable;
  return flags;
}

bool TUnitsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!InTable(index) || role != Qt::EditRole) return false;
  bool stored = false;
  RunGuarded([&] {
    table_.EditCell(index.row(), index.column(), ToUtf16(value.toString()));
    stored = true;
  });
  return stored;
}

}  // namespace klvr
