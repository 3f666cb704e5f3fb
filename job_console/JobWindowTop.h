#pragma once

#include "platform/vcl/Form.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/ProgressBar.h"
#include "platform/vcl/ToolBar.h"

namespace quorvex {

// What every job window has at its top, and its job's length: "ToolBar0"
// along the top of the window, first in tab order, holding "ProgressBar0"
// over its client area, and under it the memo "Memo0", second in tab order.
struct TJobWindowTop {
  TToolBar* ToolBar0 = nullptr;
  TProgressBar* ProgressBar0 = nullptr;
  TMemo* Memo0 = nullptr;

  // The tool bar's OnResize: keeps the progress bar as wide as the tool bar.
  void ToolBar0Resize(TObject*) { ProgressBar0->SetWidth(ToolBar0->Width()); }

  // A job moves the progress bar JobSteps steps, pausing StepPause
  // milliseconds after each.
  static constexpr int JobSteps = 1000;
  static constexpr unsigned StepPause = 10;
};

// Places the top of a job window, Memo0 at MemoTop; the tool bar's OnResize
// goes to OnToolBarResize, which the window binds to its ToolBar0Resize.
TJobWindowTop PlaceJobWindowTop(TForm* Window, int MemoTop, const TNotifyEvent& OnToolBarResize);

}
