/*
 * Makes the one application object that the tests need, waits out a window's reading, and finds
 * the table inside a sheet's tab.
 */
#include "tests/spreadsheet/ViewerApp.h"

#include <QApplication>
#include <QTabWidget>
#include <QTableView>

#include "spreadsheet/viewer/WorkbookWindow.h"

QApplication& ViewerApp()
{
  // These are static because the application keeps using argc and argv for its whole life.
  static int argc = 1;
  static char name[] = "spreadsheet_tests";
  static char* argv[] = {name, nullptr};
  static auto* app = new QApplication(argc, argv);
  return *app;
}

void AwaitRead(const WorkbookWindow& window)
{
  while (window.Reading())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

QTableView* SheetTable(const QTabWidget& sheets, int tab)
{
  return sheets.widget(tab)->findChild<QTableView*>();
}
