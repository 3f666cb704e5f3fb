#pragma once

#include <QAbstractTableModel>

#include "spreadsheet/cells/SheetCells.h"

// A column's name as a spreadsheet gives it: A to Z, then AA to ZZ, AAA...
QString ColumnName(size_t column);

// A read-only table model over a sheet's compact cells: the view asks for
// the cells it paints, and only those become texts, each cut to what a cell
// can show (the cells keep the whole text). Columns are named A, B, ...,
// rows numbered from 1.
class SheetModel : public QAbstractTableModel {
public:
  // The most characters a cell shows; a longer text ends in an ellipsis.
  static constexpr qsizetype MostShown = 1024;

  SheetModel(SheetCells cells, QObject* parent);

  const SheetCells& Cells() const { return FCells; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
  SheetCells FCells;
};
