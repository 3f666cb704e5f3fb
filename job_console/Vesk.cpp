#include "job_console/Vesk.h"

#include "common/FormLayout.h"
#include "job_console/ProgressToolBar.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/Timer.h"
#include "platform/winapi/WindowFunctions.h"

namespace quorvex {

RTL_CLASS_IMPL(TFormVesk, TForm)

TFormVesk::TFormVesk(TComponent* AOwner) : TForm(AOwner)
{
  SetCaption("FormVesk");
  SetBounds(390, 149, 640, 480);
  SetColor(clBtnFace);
  OnShow = [this](TObject* Sender) { FormShow(Sender); };

  PlaceProgressToolBar(this, ToolBar0, ProgressBar0);
  ToolBar0->OnResize = [this](TObject* Sender) { ToolBar0Resize(Sender); };

  Memo0 = new TMemo(this);
  Memo0->SetName("Memo0");
  Memo0->SetParent(this);
  Memo0->SetBounds(0, 56, 632, 89);
  Memo0->SetAlign(alTop);
  Memo0->SetTabOrder(1);

  Panel0 = new TPanel(this);
  Panel0->SetName("Panel0");
  Panel0->SetParent(this);
  Panel0->SetBounds(0, 145, 632, 308);
  Panel0->SetAlign(alClient);
  Panel0->SetCaption("");
  Panel0->SetAlignment(taCenter);
  Panel0->SetBevelOuter(bvRaised);
  Panel0->SetBevelWidth(1);
  SetFont(Panel0, "Times New Roman", 16, clWindowText, false);
  Panel0->SetTabOrder(2);
  Panel0->OnClick = [this](TObject* Sender) { Panel0Click(Sender); };

  Timer0 = new TTimer(this);
  Timer0->SetName("Timer0");
  Timer0->SetEnabled(false);
  Timer0->SetInterval(2000);
  Timer0->OnTimer = [this](TObject* Sender) { Timer0Timer(Sender); };

  STStart = new TStaticText(this);
  STStart->SetName("STStart");
  STStart->SetParent(Panel0);
  STStart->SetBounds(1, 1, 630, 23);
  STStart->SetAlign(alTop);
  STStart->SetAlignment(taCenter);
  STStart->SetCaption("Start Time");
  STStart->Font()->Assign(*Panel0->Font());
  STStart->SetTabOrder(0);

  STEnd = new TStaticText(this);
  STEnd->SetName("STEnd");
  STEnd->SetParent(Panel0);
  STEnd->SetBounds(1, 284, 630, 23);
  STEnd->SetAlign(alBottom);
  STEnd->SetAlignment(taCenter);
  STEnd->SetCaption("End Time");
  STEnd->Font()->Assign(*Panel0->Font());
  STEnd->SetTabOrder(1);

  // Designed between the toolbar and the memo; hidden, it takes no room, so
  // at run time the memo lies directly under the toolbar.
  ListBox0 = new TListBox(this);
  ListBox0->SetName("ListBox0");
  ListBox0->SetVisible(false);
  ListBox0->SetParent(this);
  ListBox0->SetBounds(0, 29, 632, 27);
  ListBox0->SetAlign(alTop);
  ListBox0->SetItemHeight(13);
  ListBox0->SetTabOrder(3);
}

void TFormVesk::FormShow(TObject*) {}

void TFormVesk::ToolBar0Resize(TObject*) { ProgressBar0->SetWidth(ToolBar0->Width()); }

void TFormVesk::Timer0Timer(TObject*)
{
  // Off before the job: each time the timer is switched on, one job follows.
  Timer0->SetEnabled(false);
  Panel0Click(Panel0);
}

void TFormVesk::Panel0Click(TObject*)
{
  // The job processes no messages from here to the end: nothing else of the
  // program runs meanwhile, and only the progress bar draws itself anew.
  STStart->SetCaption("Start : " + TimeOfDayText(Time()));
  ProgressBar0->SetPosition(0);
  ProgressBar0->SetMax(JobSteps);
  for (int step = 0; step < JobSteps; ++step) {
    ProgressBar0->SetPosition(ProgressBar0->Position() + 1);
    Sleep(StepPause);
  }
  STEnd->SetCaption("End   : " + TimeOfDayText(Time()));
}

std::string TFormVesk::TimeOfDayText(TDateTime time) { return FormatDateTime("hh:nn:ss", time); }

}
