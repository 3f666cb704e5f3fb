#include "spreadsheet/viewer/WorkbookWindow.h"

#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "spreadsheet/viewer/SheetModel.h"
#include "spreadsheet/viewer/Workbook.h"

namespace {

QTableView* SheetTable(Sheet& sheet)
{
  auto* table = new QTableView;
  table->setModel(new SheetModel(std::move(sheet.Cells), table));
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return table;
}

} // namespace

WorkbookWindow::WorkbookWindow(const QString& path)
{
  setWindowTitle(QStringLiteral("MicroSoft Excel - ") + QFileInfo(path).fileName());
  resize(640, 480);
  auto* layout = new QVBoxLayout(this);
  Workbook book = ReadWorkbook(path);
  if (!book.Notice.isEmpty()) {
    FNotice = new QLabel(book.Notice);
    FNotice->setAlignment(Qt::AlignCenter);
    FNotice->setWordWrap(true);
    layout->addWidget(FNotice);
    return;
  }
  FSheets = new QTabWidget;
  for (Sheet& sheet : book.Sheets)
    FSheets->addTab(SheetTable(sheet), QString::fromStdString(sheet.Name));
  layout->addWidget(FSheets);
}
