#include "platform/vcl/ProgressBar.h"

#include <algorithm>

#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QProgressBar>
#include <QStyle>
#include <QStyleOptionProgressBar>

#include "platform/vcl/LookCache.h"

namespace {

// Columns either side of the end of the filled part that a style draws with
// that end: its rounded corner, shadow lines and antialiasing.
constexpr int EdgeReach = 4;
// A frame of a 60 Hz screen: a bar drawn more often shows nothing more.
constexpr qint64 FrameMs = 16;

class TBarWidget : public QProgressBar {
public:
  // Where the style draws the filled part: asked again only when the size or
  // the style changes, not at every step of a job.
  QRect Contents()
  {
    if (size() != FContentsSize || style() != FContentsStyle) {
      QStyleOptionProgressBar option;
      initStyleOption(&option);
      FContents = style()->subElementRect(QStyle::SE_ProgressBarContents, &option, this);
      FContentsSize = size();
      FContentsStyle = style();
    }
    return FContents;
  }

  // Draws the area anew: at once when the bar was last drawn a frame ago or
  // more, so that it follows a job that processes no messages, else with the
  // next drawing of the window, which a pause of the job (Sleep) brings at once.
  void Draw(const QRect& area)
  {
    if (FDrawn.isValid() && FDrawn.elapsed() < FrameMs)
      update(area);
    else
      repaint(area);
  }

protected:
  void paintEvent(QPaintEvent* event) override
  {
    FDrawn.start();
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    const QBrush background = palette().brush(backgroundRole());
    const auto draw = [&](QPainter& painter) { style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this); };
    // A step draws a few columns: those, straight. A whole bar looks as the
    // bars of the same size, range, position and colours do (every job
    // window's bar at rest): drawn once, and copied.
    if (event->region() != QRegion(rect()) || background.style() != Qt::SolidPattern) {
      QPainter painter(this);
      draw(painter);
      return;
    }
    const QString kind = QStringLiteral("bar:%1:%2:%3").arg(option.minimum).arg(option.maximum).arg(option.progress);
    QPainter(this).drawPixmap(0, 0, vcl::CachedLook(kind, this, option, background.color(), draw));
  }

private:
  QElapsedTimer FDrawn;
  QRect FContents;
  QSize FContentsSize;
  const QStyle* FContentsStyle = nullptr;
};

}

RTL_CLASS_IMPL(TProgressBar, TWinControl)

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner, new TBarWidget)
{
  auto* bar = static_cast<QProgressBar*>(Widget());
  bar->setTextVisible(false);
  // A windowed control paints its whole rectangle, its background too: a
  // step then draws the bar alone, not the controls beneath it as well.
  bar->setAutoFillBackground(true);
  SetBounds(0, 0, 150, 16);
  Apply();
}

void TProgressBar::SetMin(int value)
{
  FMin = value;
  Apply();
}

void TProgressBar::SetMax(int value)
{
  FMax = value;
  Apply();
}

void TProgressBar::SetPosition(int value)
{
  FPosition = std::clamp(value, FMin, std::max(FMin, FMax));
  Apply();
}

void TProgressBar::Apply()
{
  auto* bar = static_cast<TBarWidget*>(Widget());
  const int max = std::max(FMin, FMax);
  const int before = bar->value();
  const bool sameRange = bar->minimum() == FMin && bar->maximum() == max;
  {
    // QProgressBar repaints the whole bar itself whenever the filled part
    // grows by a chunk; the bar repaints what changed below instead, at once,
    // so that it follows a job that processes no messages.
    const bool held = bar->testAttribute(Qt::WA_UpdatesDisabled);
    bar->setAttribute(Qt::WA_UpdatesDisabled, true);
    struct TRestore {
      QWidget* Bar;
      bool Held;
      ~TRestore() { Bar->setAttribute(Qt::WA_UpdatesDisabled, Held); }
    } restore{bar, held};
    bar->setRange(FMin, max);
    bar->setValue(FPosition);
  }
  if (!bar->isVisible() || (sameRange && before == bar->value()))
    return;
  // The ends look different from the steps between them (no filled part, a
  // full one with both corners rounded): there, and with another range, the
  // whole bar is drawn anew; a step draws the columns where the filled part
  // ended before and ends now.
  const auto ends = [&](int value) { return value <= FMin || value >= max; };
  if (!sameRange || ends(before) || ends(bar->value())) {
    bar->Draw(bar->rect());
    return;
  }
  const QRect contents = bar->Contents();
  const auto edge = [&](int value) {
    return contents.left() + static_cast<int>(static_cast<long long>(value - FMin) * contents.width() / (max - FMin));
  };
  const int from = edge(std::min(before, bar->value()));
  const int to = edge(std::max(before, bar->value()));
  if (from != to)
    bar->Draw(QRect(from - EdgeReach, 0, to - from + 2 * EdgeReach, bar->height()));
}
