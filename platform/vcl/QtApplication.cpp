#include "platform/vcl/QtApplication.h"

#include <QEvent>

#include "platform/rtl/ScopeGuard.h"

namespace {
// One delivery of a key press, for as long as Qt delivers it; deliveries
// started from inside a handler nest.
struct TKeyDelivery {
  const QEvent* Event;
  bool Claimed;
  TKeyDelivery* Outer;
};
TKeyDelivery* CurrentDelivery = nullptr;
}

bool TQtApplication::notify(QObject* receiver, QEvent* event)
{
  if (event->type() != QEvent::KeyPress)
    return QApplication::notify(receiver, event);
  TKeyDelivery delivery{event, false, CurrentDelivery};
  CurrentDelivery = &delivery;
  TScopeGuard pop([&delivery] { CurrentDelivery = delivery.Outer; });
  return QApplication::notify(receiver, event);
}

bool TQtApplication::ClaimKeyPress(const QEvent* event)
{
  for (TKeyDelivery* d = CurrentDelivery; d; d = d->Outer)
    if (d->Event == event) {
      if (d->Claimed)
        return false;
      d->Claimed = true;
      return true;
    }
  return true;
}
