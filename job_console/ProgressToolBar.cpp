/*
 * Creates a job window's toolbar with its progress bar inside and returns both through the
 * reference parameters.
 */
#include "job_console/ProgressToolBar.h"

#include "common/FormLayout.h"

namespace quorvex {

void PlaceProgressToolBar(TForm* Window, TToolBar*& ToolBar0, TProgressBar*& ProgressBar0)
{
  ToolBar0 = Place<TToolBar>(Window, Window, "ToolBar0", 0, 0, 632, 29, alTop);
  ToolBar0->SetTabOrder(0);
  ProgressBar0 = Place<TProgressBar>(Window, ToolBar0, "ProgressBar0", 0, 2, 632, 22, alClient);
}

}
