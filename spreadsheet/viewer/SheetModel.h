#pragma once

#include <QAbstractTableModel>

#include "spreadsheet/cells/SheetCells.h"

// A read-only table model over a sheet's compact cells: the view asks for
// the cells it paints, and only those become texts.
class SheetModel : public QAbstractTableModel {
public:
  SheetModel(SheetCells cells, QObject* parent);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
  SheetCells FCells;
};
