/*
 * Creates the toolbar, its progress bar and the memo on a job window and returns the three
 * pointers, which the shown windows assign to their own TJobWindowTop base.
 */
#include "job_console/JobWindowTop.h"

#include "common/FormLayout.h"

namespace quorvex {

TJobWindowTop PlaceJobWindowTop(TForm* Window, int MemoTop, const TNotifyEvent& OnToolBarResize)
{
  TJobWindowTop top;
  top.ToolBar0 = Place<TToolBar>(Window, Window, "ToolBar0", 0, 0, 632, 29, alTop);
  top.ToolBar0->SetTabOrder(0);
  top.ProgressBar0 = Place<TProgressBar>(Window, top.ToolBar0, "ProgressBar0", 0, 2, 632, 22, alClient);
  top.ToolBar0->OnResize = OnToolBarResize;
  top.Memo0 = Place<TMemo>(Window, Window, "Memo0", 0, MemoTop, 632, 89, alTop);
  top.Memo0->SetTabOrder(1);
  return top;
}

}
