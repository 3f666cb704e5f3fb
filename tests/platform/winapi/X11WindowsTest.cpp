#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "platform/winapi/X11Windows.h"
#include "tests/platform/winapi/X11TestSupport.h"

namespace {

std::unique_ptr<QWidget> Window(const QString& title)
{
  X11App();
  auto window = std::make_unique<QWidget>();
  window->setWindowTitle(title);
  window->winId();
  return window;
}

} // namespace

TEST(FindTopLevelWindowX11, FindsThisProcessesWindowsHiddenOrShownByTheirWholeTitle)
{
  auto hidden = Window(QStringLiteral("MicroSoft Excel - Ärger.xls"));
  auto shown = Window(QStringLiteral("MicroSoft Excel - shown.xls"));
  shown->show();
  QApplication::processEvents();

  EXPECT_EQ(FindTopLevelWindowX11("MicroSoft Excel - Ärger.xls"), hidden->winId());
  EXPECT_EQ(FindTopLevelWindowX11("MICROSOFT EXCEL - ÄRGER.XLS"), hidden->winId());
  EXPECT_EQ(FindTopLevelWindowX11("microsoft excel - SHOWN.xls"), shown->winId());
  for (const char* other : {"MicroSoft Excel - ", "MicroSoft Excel - shown", "MicroSoft Excel - shown.xls "})
    EXPECT_EQ(FindTopLevelWindowX11(other), 0u) << other;
}

TEST(FindTopLevelWindowX11, SeesNoChildWindowAndNoWindowThatIsGone)
{
  auto top = Window(QStringLiteral("top"));
  auto* child = new QWidget(top.get());
  child->setWindowTitle(QStringLiteral("child"));
  child->winId();
  EXPECT_EQ(FindTopLevelWindowX11("child"), 0u);

  top.reset();
  QApplication::processEvents();
  EXPECT_EQ(FindTopLevelWindowX11("top"), 0u);
}
