/*
 * Builds the window for one workbook: a tab per sheet, each holding a read-only table of its cell
 * text, or a centred, wrapped notice when ReadWorkbook gave one.
 */
#include "spreadsheet/WorkbookWindow.h"

#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "spreadsheet/Workbook.h"

namespace {

QTableWidget* SheetTable(const Sheet& sheet)
{
  // The table is as wide as the longest row; shorter rows leave their last cells without items, so
  // rows of 3 and 1 fields make a 2×3 table with two empty cells.
  qsizetype columns = 0;
  for (const QStringList& row : sheet.Rows)
    columns = std::max(columns, row.size());
  auto* table = new QTableWidget(int(sheet.Rows.size()), int(columns));
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int r = 0; r < sheet.Rows.size(); ++r)
    for (int c = 0; c < sheet.Rows[r].size(); ++c)
      table->setItem(r, c, new QTableWidgetItem(sheet.Rows[r][c]));
  return table;
}

} // namespace

WorkbookWindow::WorkbookWindow(const QString& path)
{
  // The title is a fixed prefix followed by the file name without its directory.
  setWindowTitle(QStringLiteral("MicroSoft Excel - ") + QFileInfo(path).fileName());
  resize(640, 480);
  auto* layout = new QVBoxLayout(this);
  const Workbook book = ReadWorkbook(path);
  if (!book.Notice.isEmpty()) {
    FNotice = new QLabel(book.Notice);
    FNotice->setAlignment(Qt::AlignCenter);
    FNotice->setWordWrap(true);
    layout->addWidget(FNotice);
    // With a notice no tabs are built; the label is the layout's only widget.
    return;
  }
  FSheets = new QTabWidget;
  for (const Sheet& sheet : book.Sheets)
    FSheets->addTab(SheetTable(sheet), sheet.Name);
  layout->addWidget(FSheets);
}
