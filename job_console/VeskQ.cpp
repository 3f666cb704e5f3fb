/*
 * Builds the ADO job window of slot Q, with two connections, each feeding a data set and a
 * command. Construction wires them and applies the configured connection strings. Showing applies
 * the caption's parameter lines and opens the connections. Timer0 hands over to the clock Timer1,
 * which starts the job. Because the job processes messages at each step, FJobRunning and
 * FRestartJob turn a start that arrives mid-job into a restart.
 */
#include "job_console/VeskQ.h"

#include <memory>

#include "common/FormLayout.h"
#include "job_console/ConnectionDefaults.h"
#include "job_console/JobWindowTop.h"
#include "platform/ado/ADOCommand.h"
#include "platform/ado/ADOConnection.h"
#include "platform/ado/ADODataSet.h"
#include "platform/ado/DataSource.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/StringList.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DBGrid.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/SpeedButton.h"
#include "platform/vcl/Timer.h"
#include "platform/winapi/WindowFunctions.h"

namespace quorvex {

namespace {
// Returns the file's defaults. When reading throws an Exception, the error goes to the
// application's handler and both strings come back empty, so construction still completes.
TConnectionDefaults DefaultsOrReport(TObject* Sender)
{
  try {
    return ReadConnectionDefaults();
  } catch (const Exception&) {
    Application->HandleException(Sender);
    return {};
  }
}

void InitConnection(TADOConnection* connection, const std::string& connectionString)
{
  connection->SetLoginPrompt(false);
  connection->SetProvider("MSDASQL.1");
  connection->SetConnectionString(connectionString);
}
}

RTL_CLASS_IMPL(TFormVeskQ, TForm)

TFormVeskQ::TFormVeskQ(TComponent* AOwner) : TForm(AOwner)
{
  SetCaption("FormVeskQ");
  SetBounds(410, 379, 640, 480);
  SetColor(clBtnFace);
  SetFont(this, "MS Sans Serif", 11, clWindowText, false);
  OnShow = [this](TObject* Sender) { FormShow(Sender); };

  DSSource = Make<TDataSource>(this, "DSSource");
  ADODataSetSource = Make<TADODataSet>(this, "ADODataSetSource");
  ADOCommandSource = Make<TADOCommand>(this, "ADOCommandSource");

  TJobWindowTop::operator=(PlaceJobWindowTop(this, 29, [this](TObject* Sender) { ToolBar0Resize(Sender); }));

  // The source grid, the panel with the Run button and the target grid side
  // by side under the memo.
  DBSource = Place<TDBGrid>(this, this, "DBSource", 0, 118, 233, 335, alLeft);
  Panel0 = Place<TPanel>(this, this, "Panel0", 233, 118, 128, 335, alLeft);
  Panel0->SetCaption("");
  DBTarget = Place<TDBGrid>(this, this, "DBTarget", 361, 118, 271, 335, alClient);
  for (TDBGrid* grid : {DBSource, DBTarget}) {
    grid->SetReadOnly(true);
    grid->TitleFont()->Assign(*Font());
  }
  DBSource->SetTabOrder(2);
  Panel0->SetTabOrder(3);
  DBTarget->SetTabOrder(4);

  DSTarget = Make<TDataSource>(this, "DSTarget");
  ADODataSetTarget = Make<TADODataSet>(this, "ADODataSetTarget");
  ADOCommandTarget = Make<TADOCommand>(this, "ADOCommandTarget");

  SBRun = Place<TSpeedButton>(this, Panel0, "SBRun", 24, 156, 80, 22);
  SBRun->SetCaption("Run");
  SBRun->OnClick = [this](TObject* Sender) { SBRunClick(Sender); };

  Timer0 = Make<TTimer>(this, "Timer0");
  Timer0->SetEnabled(false);
  Timer0->SetInterval(10);
  Timer0->OnTimer = [this](TObject* Sender) { Timer0Timer(Sender); };

  ADOConnectionSource = Make<TADOConnection>(this, "ADOConnectionSource");
  ADOConnectionTarget = Make<TADOConnection>(this, "ADOConnectionTarget");

  Timer1 = Make<TTimer>(this, "Timer1");
  Timer1->SetEnabled(false);
  Timer1->SetInterval(100);
  Timer1->OnTimer = [this](TObject* Sender) { Timer1Timer(Sender); };

  DSSource->SetDataSet(ADODataSetSource);
  ADODataSetSource->SetConnection(ADOConnectionSource);
  ADOCommandSource->SetConnection(ADOConnectionSource);
  DBSource->SetDataSource(DSSource);
  DSTarget->SetDataSet(ADODataSetTarget);
  ADODataSetTarget->SetConnection(ADOConnectionTarget);
  ADOCommandTarget->SetConnection(ADOConnectionTarget);

  const TConnectionDefaults defaults = DefaultsOrReport(this);
  InitConnection(ADOConnectionSource, defaults.Source);
  InitConnection(ADOConnectionTarget, defaults.Target);
}

void TFormVeskQ::FormShow(TObject*)
{
  FStarted = false;
  auto lines = std::make_unique<TStringList>();
  // Each caption line fills one setting in order: caption, source string, target string, command
  // text. A one-line caption changes only the caption itself.
  lines->SetText(Caption());
  if (lines->Count() >= 1)
    SetCaption(lines->Strings(0));
  if (lines->Count() >= 2)
    ADOConnectionSource->SetConnectionString(lines->Strings(1));
  if (lines->Count() >= 3)
    ADOConnectionTarget->SetConnectionString(lines->Strings(2));
  if (lines->Count() >= 4)
    ADODataSetSource->SetCommandText(lines->Strings(3));
  // A failed source connection ends the showing here: the target is not opened.
  ADOConnectionSource->SetConnected(!ADOConnectionSource->ConnectionString().empty());
  ADOConnectionTarget->SetConnected(!ADOConnectionTarget->ConnectionString().empty());
}

void TFormVeskQ::Timer0Timer(TObject*)
{
  // Timer0 fires only once: it switches itself off and starts the 100 ms clock.
  Timer0->SetEnabled(false);
  Timer1->SetEnabled(true);
  Application->ProcessMessages();
}

void TFormVeskQ::Timer1Timer(TObject*)
{
  // Every tick updates the clock on the panel. Only a tick while FStarted is false starts the job,
  // and SBRunClick sets it at once.
  Panel0->SetCaption(FormatDateTime("hh:nn:ss", Time()));
  if (!FStarted)
    SBRunClick(nullptr);
}

void TFormVeskQ::SBRunClick(TObject*)
{
  // Set first, so clock ticks reached through the job's own message processing do not start it
  // again.
  FStarted = true;
  ProgressBar0->SetPosition(0);
  ProgressBar0->SetMax(JobSteps);
  if (FJobRunning) {
    // This start came in through the running job's message processing: that
    // job counts its steps from 0 again, and no second job nests inside it.
    FRestartJob = true;
    return;
  }
  FJobRunning = true;
  // Clears both flags on every way out, a normal end or an early return, so a later start runs a
  // fresh job.
  TScopeGuard jobEnd([this] {
    FJobRunning = false;
    FRestartJob = false;
  });
  for (int step = 0; step < JobSteps; ++step) {
    // Clicks, clock ticks and a close can reach the window between steps here.
    Application->ProcessMessages();
    // Closed meanwhile, or the program ends: the window only waits for this
    // job to be destroyed, so the job ends here.
    if (ReleasePending() || Application->Terminated())
      return;
    if (FRestartJob) {
      FRestartJob = false;
      // With the bar reset to 0 by the nested start, this step moves it to 1 and steps 1 to 999
      // follow, so the bar still ends at JobSteps.
      step = 0;
    }
    ProgressBar0->SetPosition(ProgressBar0->Position() + 1);
    Sleep(StepPause);
  }
}

}
