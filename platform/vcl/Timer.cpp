#include "platform/vcl/Timer.h"

#include <QTimer>

#include "platform/vcl/QtBridge.h"

RTL_CLASS_IMPL(TTimer, TComponent)

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), FTimer(std::make_unique<QTimer>())
{
  QObject::connect(FTimer.get(), &QTimer::timeout, [this] {
    if (OnTimer)
      vcl::RunEvent(this, [this] { OnTimer(this); });
  });
  Update();
}

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool enabled)
{
  if (enabled == FEnabled)
    return;
  FEnabled = enabled;
  Update();
}

void TTimer::SetInterval(unsigned interval)
{
  if (interval == FInterval)
    return;
  FInterval = interval;
  Update();
}

void TTimer::Update()
{
  if (FEnabled && FInterval > 0)
    FTimer->start(static_cast<int>(FInterval));
  else
    FTimer->stop();
}
