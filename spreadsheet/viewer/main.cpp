#include <QApplication>
#include <QString>

#include "spreadsheet/viewer/QuitOnTermination.h"
#include "spreadsheet/viewer/WindowReport.h"
#include "spreadsheet/viewer/WindowShow.h"
#include "spreadsheet/viewer/WorkbookHandOver.h"
#include "spreadsheet/viewer/WorkbookWindow.h"

// spreadsheet FILE: shows the workbook FILE (relative to the working
// directory) read-only, or has the viewer that shows it already show it.
int main(int argc, char** argv)
{
  const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  WorkbookHandOver handOver(path);
  if (!handOver.OpensHere())
    return 0;
  // The argument is a file name, never one of Qt's own options (a file may be
  // called "-style"), so Qt sees the program name alone.
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  const QuitOnTermination quitOnTermination;
  // The window is made, reported and shown before its workbook is read, and
  // takes hand-overs from the start: the reading goes on in the background.
  WorkbookWindow window(path);
  WindowReport report(window);
  WindowShow show(window);
  handOver.Serve(window, report);
  show.Show(report);
  return application.exec();
}
