#include "tests/spreadsheet/ViewerApp.h"

#include <QApplication>

QApplication& ViewerApp()
{
  static int argc = 1;
  static char name[] = "spreadsheet_tests";
  static char* argv[] = {name, nullptr};
  static auto* app = new QApplication(argc, argv);
  return *app;
}
