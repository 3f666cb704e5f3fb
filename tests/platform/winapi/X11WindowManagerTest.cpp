#include <fstream>

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include "platform/winapi/Shell.h"
#include "platform/winapi/X11Windows.h"
#include "tests/platform/winapi/X11TestSupport.h"
#include "tests/support/TempDir.h"

// With a window manager, clients live inside its frames: the lookup reads the
// manager's client list. Every test runs on a display of its own with
// openbox, made once for the test binary.
class WithWindowManager : public testing::Test {
protected:
  static void SetUpTestSuite() { UseOwnDisplayWithWindowManager(); }

  StartedPrograms Programs;
};

TEST_F(WithWindowManager, FindsAnotherProcessesFramedWindowRightAfterTheLaunch)
{
  TempDir dir;
  std::ofstream(dir.Path() / "Framed Book.csv") << "a,b\n";
  ASSERT_GT(ShellExecuteA(0, "open", (dir.Path() / "Framed Book.csv").c_str(), nullptr, nullptr, 0), 32);
  EXPECT_NE(FindTopLevelWindowX11("microsoft excel - framed book.csv"), 0u);
}

TEST_F(WithWindowManager, FindsThisProcessesWindowsShownHiddenAndWithdrawn)
{
  QWidget never;
  never.setWindowTitle(QStringLiteral("never shown"));
  never.winId();
  QWidget shown;
  shown.setWindowTitle(QStringLiteral("shown"));
  shown.show();
  QWidget withdrawn;
  withdrawn.setWindowTitle(QStringLiteral("withdrawn"));
  withdrawn.show();
  for (int i = 0; i < 500 && !(shown.windowHandle()->isExposed() && withdrawn.windowHandle()->isExposed()); ++i)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  withdrawn.hide();
  QApplication::processEvents();

  EXPECT_EQ(FindTopLevelWindowX11("NEVER SHOWN"), never.winId());
  EXPECT_EQ(FindTopLevelWindowX11("Shown"), shown.winId());
  EXPECT_EQ(FindTopLevelWindowX11("withdrawn"), withdrawn.winId());
}
