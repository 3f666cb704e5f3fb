#pragma once

class QListWidget;

namespace vcl {
// A list widget that selects one entry at most and edits none.
QListWidget* NewSingleSelectionList();
// The row of the one selected entry of a single-selection list, -1 when none.
int SelectedRow(const QListWidget* view);
// Selects the row alone; a row outside the list leaves nothing selected.
void SelectRow(QListWidget* view, int row);
}
