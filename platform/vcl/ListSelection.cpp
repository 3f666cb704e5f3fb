/*
 * Gives a QListWidget at most one selected row, and reads or sets that row as an index, with -1
 * for none.
 */
#include "platform/vcl/ListSelection.h"

#include <QListWidget>

namespace vcl {

QListWidget* NewSingleSelectionList()
{
  auto* view = new QListWidget;
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return view;
}

int SelectedRow(const QListWidget* view)
{
  QListWidgetItem* current = view->currentItem();
  return current && current->isSelected() ? view->row(current) : -1;
}

void SelectRow(QListWidget* view, int row)
{
  if (row < 0 || row >= view->count()) {
    // Clearing the current row as well keeps SelectedRow at -1.
    view->setCurrentRow(-1);
    view->clearSelection();
  } else {
    view->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
  }
}

}
