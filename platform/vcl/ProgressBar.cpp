#include "platform/vcl/ProgressBar.h"

#include <algorithm>

#include <QProgressBar>

RTL_CLASS_IMPL(TProgressBar, TWinControl)

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner, new QProgressBar)
{
  auto* bar = static_cast<QProgressBar*>(Widget());
  bar->setTextVisible(false);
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
  auto* bar = static_cast<QProgressBar*>(Widget());
  bar->setRange(FMin, std::max(FMin, FMax));
  bar->setValue(FPosition);
  if (bar->isVisible())
    bar->repaint();
}
