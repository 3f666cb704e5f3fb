#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/ProgressBar.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/ToolBar.h"
#include "platform/winapi/WindowFunctions.h"

namespace {

// A bar on a tool bar, as the job windows hold theirs.
struct TBarForm {
  explicit TBarForm(int width) : Form(NewForm<TForm>(nullptr))
  {
    Form->SetBounds(0, 0, width + 40, 80);
    auto* bar = new TToolBar(Form.get());
    bar->SetParent(Form.get());
    Bar = new TProgressBar(Form.get());
    Bar->SetBounds(0, 2, width, 22);
    Bar->SetParent(bar);
    Form->Show();
    Application->ProcessMessages();
  }

  // What the window shows of the bar now.
  QImage Shown() const
  {
    QWidget* widget = vcl::WidgetOf(Bar);
    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
    return widget->screen()
        ->grabWindow(widget->window()->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }

  // What it shows once the whole bar is drawn anew.
  QImage Redrawn() const
  {
    vcl::WidgetOf(Bar)->repaint();
    return Shown();
  }

  std::unique_ptr<TForm> Form;
  TProgressBar* Bar;
};

// A job's steps draw only the columns where the filled part ended and ends
// now, each within the pause that follows it: at every step the window shows
// what drawing the whole bar shows.
TEST(ProgressBarTest, StepsShowWhatDrawingTheWholeBarShows)
{
  const struct {
    int Width;
    int Max;
  } cases[] = {{632, 1000}, {1004, 1000}, {300, 1000}, {40, 1000}, {632, 7}, {632, 100000}};
  for (const auto& c : cases) {
    SCOPED_TRACE("width " + std::to_string(c.Width) + ", max " + std::to_string(c.Max));
    TBarForm form(c.Width);
    form.Bar->SetPosition(0);
    form.Bar->SetMax(c.Max);
    Sleep(0);
    const int steps = std::min(c.Max, 1000);
    for (int step = 1; step <= steps; ++step) {
      form.Bar->SetPosition(c.Max / steps * step);
      Sleep(0);
      if (step % 97 == 0 || step == 1 || step == steps) {
        const QImage shown = form.Shown();
        ASSERT_EQ(shown, form.Redrawn()) << "at position " << form.Bar->Position();
      }
    }
    EXPECT_EQ(form.Bar->Position(), c.Max / steps * steps);
  }
}

// Without a pause, a bar drawn a frame ago or longer draws its step at once,
// and a step left to the next drawing of the window shows with it.
TEST(ProgressBarTest, AStepAFrameAfterTheLastDrawingIsDrawnAtOnce)
{
  TBarForm form(632);
  form.Bar->SetMax(100);
  Sleep(20);
  const QImage empty = form.Shown();
  form.Bar->SetPosition(50);
  const QImage half = form.Shown();
  EXPECT_NE(half, empty);
  EXPECT_EQ(half, form.Redrawn());
  form.Bar->SetPosition(60);
  Application->ProcessMessages();
  EXPECT_EQ(form.Shown(), form.Redrawn());
}

}
