#include "platform/vcl/Timer.h"

#include <memory>

#include <QTimer>

#include "platform/vcl/QtBridge.h"

RTL_CLASS_IMPL(TTimer, TComponent)

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), FTimer(std::make_unique<QTimer>())
{
  // Qt fires no timer again while its own timeout is being handled, not even
  // in a loop nested in the handler. A handler that lets messages be
  // processed must see its own timer's next ticks, so the tick runs once the
  // timeout has returned; one tick at most waits at a time.
  auto tickWaiting = std::make_shared<bool>(false);
  QObject::connect(FTimer.get(), &QTimer::timeout, [this, tickWaiting] {
    if (*tickWaiting)
      return;
    *tickWaiting = true;
    QMetaObject::invokeMethod(
        FTimer.get(),
        [this, tickWaiting] {
          *tickWaiting = false;
          if (FEnabled && OnTimer)
            vcl::RunEvent(this, [this] { OnTimer(this); });
        },
        Qt::QueuedConnection);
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
