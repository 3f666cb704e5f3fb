#include "job_console/Vesk.h"

#include "common/FormLayout.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/ListBox.h"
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

  TJobWindowTop::operator=(PlaceJobWindowTop(this, 56, [this](TObject* Sender) { ToolBar0Resize(Sender); }));

  Panel0 = Place<TPanel>(this, this, "Panel0", 0, 145, 632, 308, alClient);
  Panel0->SetCaption("");
  Panel0->SetAlignment(taCenter);
  Panel0->SetBevelOuter(bvRaised);
  Panel0->SetBevelWidth(1);
  SetFont(Panel0, "Times New Roman", 16, clWindowText, false);
  Panel0->SetTabOrder(2);
  Panel0->OnClick = [this](TObject* Sender) { Panel0Click(Sender); };

  Timer0 = Make<TTimer>(this, "Timer0");
  Timer0->SetEnabled(false);
  Timer0->SetInterval(2000);
  Timer0->OnTimer = [this](TObject* Sender) { Timer0Timer(Sender); };

  // The start and end time lines along the panel's top and bottom.
  const struct {
    TStaticText*& Line;
    const char* Name;
    int Top;
    TAlign Align;
    const char* Caption;
  } lines[] = {{STStart, "STStart", 1, alTop, "Start Time"}, {STEnd, "STEnd", 284, alBottom, "End Time"}};
  for (int i = 0; i < 2; ++i) {
    auto& l = lines[i];
    l.Line = Place<TStaticText>(this, Panel0, l.Name, 1, l.Top, 630, 23, l.Align);
    l.Line->SetAlignment(taCenter);
    l.Line->SetCaption(l.Caption);
    l.Line->Font()->Assign(*Panel0->Font());
    l.Line->SetTabOrder(i);
  }

  // Designed between the toolbar and the memo; hidden, it takes no room, so
  // at run time the memo lies directly under the toolbar.
  ListBox0 = Place<TListBox>(this, this, "ListBox0", 0, 29, 632, 27, alTop);
  ListBox0->SetVisible(false);
  ListBox0->SetItemHeight(13);
  ListBox0->SetTabOrder(3);
}

void TFormVesk::FormShow(TObject*) {}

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
