#pragma once

#include <memory>

#include "platform/rtl/Component.h"
#include "platform/vcl/Types.h"

class QTimer;

// Raises OnTimer every Interval milliseconds while enabled; it ticks only
// while messages are processed. Enabling an enabled timer changes nothing:
// it keeps counting its interval.
class TTimer : public TComponent {
  RTL_CLASS(TTimer)

public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled);
  unsigned Interval() const { return FInterval; }
  void SetInterval(unsigned interval);

  TNotifyEvent OnTimer;

private:
  void Update();

  std::unique_ptr<QTimer> FTimer;
  bool FEnabled = true;
  unsigned FInterval = 1000;
};
