#include "spreadsheet/viewer/SheetModel.h"

#include <algorithm>
#include <climits>

QString ColumnName(size_t column)
{
  QString name;
  for (size_t rest = column + 1; rest > 0; rest = (rest - 1) / 26)
    name.prepend(QChar(u'A' + char16_t((rest - 1) % 26)));
  return name;
}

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
  std::string_view text = FCells.Cell(size_t(index.row()), size_t(index.column()));
  // A character takes at most four bytes: more are never decoded, so that a
  // cell of a hundred megabytes paints as fast as a short one.
  const bool longer = text.size() > size_t(MostShown) * 4;
  text = text.substr(0, size_t(MostShown) * 4);
  QString shown = QString::fromUtf8(text.data(), qsizetype(text.size()));
  if (!longer && shown.size() <= MostShown)
    return shown;
  // Cut where no surrogate pair is split.
  qsizetype end = std::min(shown.size(), MostShown);
  if (end > 0 && shown[end - 1].isHighSurrogate())
    --end;
  shown.truncate(end);
  return shown + QChar(0x2026);
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0)
    return ColumnName(size_t(section));
  return QAbstractTableModel::headerData(section, orientation, role);
}
