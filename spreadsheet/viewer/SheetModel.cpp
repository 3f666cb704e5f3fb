#include "spreadsheet/viewer/SheetModel.h"

#include <algorithm>
#include <climits>

SheetModel::SheetModel(SheetCells cells, QObject* parent) : QAbstractTableModel(parent), FCells(std::move(cells)) {}

int SheetModel::rowCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : int(std::min<size_t>(FCells.RowCount(), INT_MAX));
}

int SheetModel::columnCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : int(std::min<size_t>(FCells.ColumnCount(), INT_MAX));
}

QVariant SheetModel::data(const QModelIndex& index, int role) const
{
  if (role != Qt::DisplayRole || !index.isValid())
    return QVariant();
  const std::string_view text = FCells.Cell(size_t(index.row()), size_t(index.column()));
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
