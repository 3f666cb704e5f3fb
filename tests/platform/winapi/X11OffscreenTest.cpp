#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "platform/winapi/X11Windows.h"

// Off X11 there is no display to ask, not even for this process's windows.
TEST(FindTopLevelWindowX11, FindsNothingWhenTheApplicationDoesNotRunOnX11)
{
  int argc = 1;
  char name[] = "winapi_offscreen_tests";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("MicroSoft Excel - book.xls"));
  window.show();
  EXPECT_EQ(FindTopLevelWindowX11("MicroSoft Excel - book.xls"), 0u);
}
