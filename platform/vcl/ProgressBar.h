#pragma once

#include "platform/vcl/WinControl.h"

// A horizontal progress bar. A change of its position draws the columns it
// changes, at once or, within a frame of the last drawing, with the next
// drawing of the window (a pause of the job, Sleep, brings it at once): so it
// follows a job that processes no messages.
class TProgressBar : public TWinControl {
  RTL_CLASS(TProgressBar)

public:
  explicit TProgressBar(TComponent* AOwner);

  int Min() const { return FMin; }
  void SetMin(int value);
  int Max() const { return FMax; }
  void SetMax(int value);
  int Position() const { return FPosition; }
  void SetPosition(int value);

private:
  void Apply();

  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
};
