#pragma once

#include "job_console/JobWindowTop.h"
#include "platform/vcl/Form.h"

class TADOCommand;
class TADOConnection;
class TADODataSet;
class TDataSource;
class TDBGrid;
class TPanel;
class TSpeedButton;
class TTimer;

namespace quorvex {

// The ADO job window of slot Q: a source and a target connection, each with a
// data set, a command and a data source, two read-only grids, and the timed
// job of the base job windows, which here lets messages be processed before
// each step. Showing it takes the caption apart into parameter lines (caption,
// source connection string, target connection string, source command text)
// and opens each connection whose string is not empty. The console's Run
// enables Timer0, which starts the clock Timer1; the clock's first tick, or
// SBRun, runs the job.
class TFormVeskQ : public TForm, public TJobWindowTop {
  RTL_CLASS(TFormVeskQ)

public:
  // The connections start with the default connection strings of the
  // deployment; when those cannot be read, the error is reported and both
  // strings stay empty, so that nothing is opened with a configuration the
  // user did not mean.
  explicit TFormVeskQ(TComponent* AOwner);

  TDataSource* DSSource;
  TADODataSet* ADODataSetSource;
  TADOCommand* ADOCommandSource;
  TDBGrid* DBSource;
  TPanel* Panel0;
  TDBGrid* DBTarget;
  TDataSource* DSTarget;
  TADODataSet* ADODataSetTarget;
  TADOCommand* ADOCommandTarget;
  TSpeedButton* SBRun;
  TTimer* Timer0;
  TADOConnection* ADOConnectionSource;
  TADOConnection* ADOConnectionTarget;
  TTimer* Timer1;

  void FormShow(TObject* Sender);
  void Timer0Timer(TObject* Sender);
  void SBRunClick(TObject* Sender);
  void Timer1Timer(TObject* Sender);

  bool Started() const { return FStarted; }

private:
  bool FStarted = false;
  // A job is on the stack; a start meanwhile restarts it instead of nesting
  // a second job inside it.
  bool FJobRunning = false;
  bool FRestartJob = false;
};

}
