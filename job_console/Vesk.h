#pragma once

#include <string>

#include "job_console/JobWindowTop.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/Form.h"

class TListBox;
class TPanel;
class TStaticText;
class TTimer;

namespace quorvex {

// The base job window: a progress bar, start and end time lines and a start
// timer. The console names it, docks it, enables Timer0 with its Run and puts
// the window name (item 0 of the hidden ListBox0) on Panel0; the window's own
// work is the job, run by a click on Panel0 or by the start timer.
class TFormVesk : public TForm, public TJobWindowTop {
  RTL_CLASS(TFormVesk)

public:
  explicit TFormVesk(TComponent* AOwner);

  void FormShow(TObject* Sender);
  void Timer0Timer(TObject* Sender);
  void Panel0Click(TObject* Sender);

  TPanel* Panel0;
  TTimer* Timer0;
  TStaticText* STStart;
  TStaticText* STEnd;
  TListBox* ListBox0;

  // How the job shows a time of day on its start and end lines: the time
  // alone, no date, so a job past midnight ends "earlier" than it started.
  static std::string TimeOfDayText(TDateTime time);
};

}
