#pragma once

class QApplication;
class QTabWidget;
class QTableView;
class WorkbookWindow;

// The application object that the viewer's windows need, made once for the
// test program.
QApplication& ViewerApp();

// Handles events until the window has read its workbook (the reader's own
// time bound ends every reading).
void AwaitRead(const WorkbookWindow& window);

// The table of a sheet that the window shows.
QTableView* SheetTable(const QTabWidget& sheets, int tab);
