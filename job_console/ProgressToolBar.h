#pragma once

#include "platform/vcl/Form.h"
#include "platform/vcl/ProgressBar.h"
#include "platform/vcl/ToolBar.h"

namespace quorvex {

// The tool bar of every job window: "ToolBar0" along the top of the window,
// first in tab order, holding "ProgressBar0" over its client area. The window
// binds the tool bar's OnResize to its ToolBar0Resize, which keeps the
// progress bar as wide as the tool bar.
void PlaceProgressToolBar(TForm* Window, TToolBar*& ToolBar0, TProgressBar*& ProgressBar0);

}
