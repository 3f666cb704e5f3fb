#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "job_console/ClassVesk.h"
#include "job_console/ConnectionDefaults.h"
#include "job_console/VeskQ.h"
#include "job_console/Zembrio.h"
#include "platform/ado/ADOConnection.h"
#include "platform/ado/ADODataSet.h"
#include "platform/ado/DataSource.h"
#include "platform/registry/TRegistry.h"
#include "platform/rtl/MetaClass.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/BitBtn.h"
#include "platform/vcl/BoxText.h"
#include "platform/vcl/DBGrid.h"
#include "platform/vcl/GroupBox.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/ProgressBar.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/SpeedButton.h"
#include "platform/vcl/Timer.h"
#include "platform/vcl/ToolBar.h"
#include "platform/winapi/WindowFunctions.h"
#include "tests/platform/ado/OdbcSandbox.h"
#include "tests/support/FormDriver.h"

using quorvex::TFormVeskQ;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::string Env(const char* name)
{
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string Sqlite(const std::string& dataSource, const std::string& password = "")
{
  return "Provider=MSDASQL.1;Password=" + password + ";User ID=KELVARO;Data Source=" + dataSource;
}

fs::path SettingsFile() { return fs::path(Env("XDG_CONFIG_HOME")) / "slot-consoles" / "ado-connections.ini"; }

// Runs action after the given time, inside whatever loop processes messages
// then: a job's own processing included.
void After(int milliseconds, std::function<void()> action)
{
  QTimer::singleShot(milliseconds, qApp, std::move(action));
}

// A console as far as the job window contract goes: it owns the window,
// names it, docks it into its host area, shows it, tiles, and frees the
// window when it closes. Errors that the default handler would show are
// collected.
class VeskQTest : public testing::Test {
protected:
  void SetUp() override
  {
    Application->OnException = [this](TObject*, const Exception& e) { Errors.push_back(e.Message()); };
    Console.reset(NewForm<TForm>(nullptr));
    Console->SetBounds(0, 0, 1024, 690);
    HostArea = new TGroupBox(Console.get());
    HostArea->SetParent(Console.get());
    HostArea->SetAlign(alClient);
    Console->Show();
  }
  void TearDown() override
  {
    Console.reset();
    Application->ProcessMessages();
    Application->OnException = nullptr;
    fs::remove(SettingsFile());
  }

  TFormVeskQ* Create() { return NewForm<TFormVeskQ>(Console.get()); }

  // The console's opening steps, the caption given as the console would
  // give it or as a test wants it.
  void Open(TFormVeskQ* form, const std::string& caption = "TFormVeskQ\r\n")
  {
    form->SetTag(17);
    HWND handle = form->Handle();
    form->SetName("TFormVeskQ");
    form->SetCaption(caption);
    form->OnClose = [this](TObject*, TCloseAction& action) {
      ++Closes;
      action = caFree;
    };
    SetParent(handle, HostArea->Handle());
    form->Show();
    Tiled = TileWindows(HostArea->Handle(), MDITILE_VERTICAL, nullptr, 0, nullptr);
  }
  TFormVeskQ* Open(const std::string& caption)
  {
    TFormVeskQ* form = Create();
    Open(form, caption);
    return form;
  }

  bool Exists() const { return Console->FindComponent("TFormVeskQ") != nullptr; }

  // Counts the clock's ticks, the window's own handler still doing its work;
  // at, when given, receives the time of each.
  static void CountTicks(TFormVeskQ* form, int& ticks, std::vector<Clock::time_point>* at = nullptr)
  {
    TNotifyEvent clock = form->Timer1->OnTimer;
    form->Timer1->OnTimer = [clock, &ticks, at](TObject* Sender) {
      ++ticks;
      if (at)
        at->push_back(Clock::now());
      clock(Sender);
    };
  }

  // Processes messages until done() or the time is up.
  static void WaitFor(const std::function<bool()>& done, int milliseconds)
  {
    auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done() && Clock::now() < until)
      ProcessMessagesFor(10);
  }

  std::unique_ptr<TForm> Console;
  TGroupBox* HostArea = nullptr;
  std::vector<std::string> Errors;
  int Closes = 0;
  int Tiled = 0;
};

TEST_F(VeskQTest, CreatedClosedWithItsLayoutAndTheDeliveredConnectionStrings)
{
  TFormVeskQ* form = Create();
  EXPECT_EQ(form->ClassType().ClassName(), "TFormVeskQ");
  EXPECT_EQ(form->ClassType().ClassParent(), &TForm::StaticClass());
  EXPECT_EQ(form->Caption(), "FormVeskQ");
  EXPECT_EQ(form->Font()->Name(), "MS Sans Serif");
  EXPECT_EQ(form->Font()->Height(), -11);
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(form->FindComponent("ListBox0"), nullptr);
  EXPECT_EQ(form->FindComponent("Timer0"), form->Timer0);
  EXPECT_EQ(form->FindComponent("Panel0"), form->Panel0);

  // The client area is 632 x 453: tool bar and memo on top, the source grid
  // and the panel from the left, the target grid in the rest.
  struct TBounds {
    TControl* Control;
    int Left, Top, Width, Height;
  };
  for (const TBounds& b : {TBounds{form->ToolBar0, 0, 0, 632, 29}, TBounds{form->ProgressBar0, 0, 2, 632, 22},
                           TBounds{form->Memo0, 0, 29, 632, 89}, TBounds{form->DBSource, 0, 118, 233, 335},
                           TBounds{form->Panel0, 233, 118, 128, 335}, TBounds{form->SBRun, 24, 156, 80, 22},
                           TBounds{form->DBTarget, 361, 118, 271, 335}}) {
    SCOPED_TRACE(b.Control->Name());
    EXPECT_EQ(b.Control->Left(), b.Left);
    EXPECT_EQ(b.Control->Top(), b.Top);
    EXPECT_EQ(b.Control->Width(), b.Width);
    EXPECT_EQ(b.Control->Height(), b.Height);
  }
  EXPECT_EQ(form->SBRun->Caption(), "Run");
  EXPECT_EQ(form->Panel0->Caption(), "");
  EXPECT_EQ(form->Memo0->Text(), "");
  EXPECT_EQ(form->ProgressBar0->Position(), 0);
  EXPECT_EQ(form->ProgressBar0->Max(), 100);

  EXPECT_FALSE(form->Timer0->Enabled());
  EXPECT_EQ(form->Timer0->Interval(), 10u);
  EXPECT_FALSE(form->Timer1->Enabled());
  EXPECT_EQ(form->Timer1->Interval(), 100u);
  EXPECT_FALSE(form->Started());

  for (TADOConnection* c : {form->ADOConnectionSource, form->ADOConnectionTarget}) {
    EXPECT_FALSE(c->Connected());
    EXPECT_FALSE(c->LoginPrompt());
    EXPECT_EQ(c->Provider(), "MSDASQL.1");
    EXPECT_EQ(c->ConnectionString(), quorvex::DeliveredConnectionString);
  }
  EXPECT_EQ(form->ADODataSetSource->Connection(), form->ADOConnectionSource);
  EXPECT_EQ(form->ADODataSetTarget->Connection(), form->ADOConnectionTarget);
  EXPECT_EQ(form->ADODataSetSource->CommandText(), "");
  EXPECT_EQ(form->DSSource->DataSet(), form->ADODataSetSource);
  EXPECT_EQ(form->DSTarget->DataSet(), form->ADODataSetTarget);
  EXPECT_EQ(form->DBSource->DataSource(), form->DSSource);
  EXPECT_EQ(form->DBTarget->DataSource(), nullptr);
  for (TDBGrid* grid : {form->DBSource, form->DBTarget}) {
    EXPECT_TRUE(grid->ReadOnly());
    EXPECT_EQ(grid->TitleFont()->Name(), "MS Sans Serif");
    EXPECT_EQ(grid->TitleFont()->Height(), -11);
  }
  EXPECT_TRUE(Errors.empty());
}

// Tiled into host areas of three heights, the panel's centred clock lies
// above the Run button, on it, or below it. The button's face hides whatever
// of the clock falls behind it; a clock apart from the button shows.
TEST_F(VeskQTest, TheClockNeverShowsThroughTheRunButton)
{
  TFormVeskQ* form = Open("TFormVeskQ\r\n");
  QWidget* panel = vcl::WidgetOf(form->Panel0);
  const QRect button(form->SBRun->Left(), form->SBRun->Top(), form->SBRun->Width(), form->SBRun->Height());
  struct TCase {
    int ConsoleHeight;
    bool Apart;
  } cases[] = {{400, true}, {525, false}, {690, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.ConsoleHeight);
    Console->SetHeight(c.ConsoleHeight);
    TileWindows(HostArea->Handle(), MDITILE_VERTICAL, nullptr, 0, nullptr);
    const int middle = form->Panel0->Height() / 2;
    ASSERT_TRUE(QRect(QPoint(), panel->size()).contains(button));
    ASSERT_NE(middle >= button.top() && middle <= button.bottom(), c.Apart) << form->Panel0->Height();

    form->Panel0->SetCaption("");
    const QImage blank = panel->grab().toImage();
    // What the clock writes.
    form->Panel0->SetCaption("23:59:58");
    const QImage clock = panel->grab().toImage();
    bool inButton = false, outside = false;
    for (int y = 0; y < clock.height(); ++y)
      for (int x = 0; x < clock.width(); ++x)
        if (clock.pixel(x, y) != blank.pixel(x, y))
          (button.contains(x, y) ? inButton : outside) = true;
    EXPECT_FALSE(inButton);
    EXPECT_EQ(outside || !c.Apart, true) << "the clock does not show";

    // The face stands out from the panel along the button's top and bottom edges.
    const QRgb panelColour = blank.pixel(button.left() - 8, button.center().y());
    int edge = 0;
    for (int x = button.left(); x <= button.right(); ++x)
      edge += (blank.pixel(x, button.top()) != panelColour) + (blank.pixel(x, button.bottom()) != panelColour);
    EXPECT_GT(edge, button.width()) << "no button face";
  }
}

// The caption's lines: caption, source and target connection string, source
// command text; a missing line leaves its target as it was, an empty
// connection string leaves that connection closed.
TEST_F(VeskQTest, CaptionParameterLines)
{
  const std::string source = Sqlite("VeskQSource");
  const std::string target = Sqlite("VeskQTarget");
  const std::string delivered = quorvex::DeliveredConnectionString;
  struct TCase {
    const char* Name;
    std::string Caption;
    std::string Title, Source, Target, CommandText;
  } cases[] = {
      {"the console's caption", "TFormVeskQ\r\n", "TFormVeskQ", delivered, delivered, ""},
      {"empty", "", "", delivered, delivered, ""},
      {"two lines", "Two\r\n" + source, "Two", source, delivered, ""},
      {"line 1 empty", "Gap\r\n\r\n" + target, "Gap", "", target, ""},
      {"five lines", "Five\r\n" + source + "\r\n" + target + "\r\nselect 1\r\nProvider=Nobody;;=", "Five", source,
       target, "select 1"},
      {"CR only", "Cr\r" + source + "\r" + target + "\rselect 2", "Cr", source, target, "select 2"},
      {"LF only", "Lf\n" + source + "\n" + target + "\nselect 3\n", "Lf", source, target, "select 3"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFormVeskQ* form = Open(c.Caption);
    EXPECT_EQ(form->Caption(), c.Title);
    EXPECT_EQ(form->ADOConnectionSource->ConnectionString(), c.Source);
    EXPECT_EQ(form->ADOConnectionTarget->ConnectionString(), c.Target);
    EXPECT_EQ(form->ADODataSetSource->CommandText(), c.CommandText);
    EXPECT_EQ(form->ADOConnectionSource->Connected(), !c.Source.empty());
    EXPECT_EQ(form->ADOConnectionTarget->Connected(), !c.Target.empty());
    EXPECT_EQ(form->DBSource->RowCount(), 0);
    EXPECT_EQ(form->DBTarget->RowCount(), 0);
    EXPECT_FALSE(form->Started());
    EXPECT_TRUE(Errors.empty()) << Errors.front();
    Errors.clear();
    delete form;
  }
}

// Each bad input gives one error with the driver's or the platform's text and
// never the password; the window is shown, docked and tiled all the same.
TEST_F(VeskQTest, BadConnectionStringsGiveOneErrorEachAndTheWindowOpens)
{
  const std::string secret = "Hx9-secret";
  struct TCase {
    const char* Name;
    std::string Source;
    std::string Expected;
    bool NeedsPostgres = false;
  } cases[] = {
      {"malformed", "Provider=MSDASQL.1;Password=\"" + secret + ";Data Source=KELVARO2", "quote"},
      {"unknown provider", "Provider=SQLOLEDB.1;Password=" + secret + ";Data Source=KELVARO2",
       "The provider \"SQLOLEDB.1\" is not available"},
      {"empty data source", Sqlite("", secret), "names no ODBC data source"},
      {"unknown data source", Sqlite("VeskQNowhere", secret), "Cannot connect to the ODBC data source \"VeskQNowhere\""},
      {"unopenable database", Sqlite("Unopenable", secret),
       "Cannot connect to the ODBC data source \"Unopenable\""},
      {"silent server", "Provider=MSDASQL.1;Password=" + secret + ";User ID=KELVARO;Data Source=Silent",
       "Cannot connect to the ODBC data source \"Silent\":\nSQLSTATE ", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.NeedsPostgres && !OdbcSandbox::HavePostgresDriver())
      continue;
    TFormVeskQ* form = Create();
    // The silent server's wait ends at the login timeout, shortened here.
    form->ADOConnectionSource->SetConnectionTimeout(2);
    auto start = Clock::now();
    Open(form, "Bad\r\n" + c.Source + "\r\n" + Sqlite("VeskQTarget"));
    // Well before the default login timeout of 15 s.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(12));
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_NE(Errors[0].find(c.Expected), std::string::npos) << Errors[0];
    EXPECT_EQ(Errors[0].find(secret), std::string::npos) << Errors[0];
    EXPECT_FALSE(form->ADOConnectionSource->Connected());
    EXPECT_FALSE(form->ADOConnectionTarget->Connected());
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(form->Caption(), "Bad");
    EXPECT_EQ(Tiled, 1);
    Errors.clear();
    delete form;
  }
}

// The password goes to the driver as an argument of its own: a password that
// tries to name another database adds no attribute, and the data source's
// own database is opened.
TEST_F(VeskQTest, APasswordAddsNoOdbcAttribute)
{
  const fs::path other = OdbcSandbox::Folder() / "injected.sqlite3";
  TFormVeskQ* form = Open("Inject\r\n" + Sqlite("VeskQOther", Quoted("x;Database=" + other.string())));
  EXPECT_TRUE(form->ADOConnectionSource->Connected());
  EXPECT_TRUE(Errors.empty());
  EXPECT_FALSE(fs::exists(other));
  EXPECT_TRUE(fs::exists(OdbcSandbox::Folder() / "VeskQOther.sqlite3"));
}

// The default connection strings come from the owner-only settings file; a
// file that others can read is reported once and opens nothing.
TEST_F(VeskQTest, DefaultConnectionStringsFromTheSettingsFile)
{
  fs::create_directories(SettingsFile().parent_path());
  {
    std::ofstream file(SettingsFile());
    file << "Source=" << Sqlite("VeskQSource", "Pw1") << "\nTarget=" << Sqlite("VeskQTarget", "Pw2") << "\n";
  }
  fs::permissions(SettingsFile(), fs::perms::owner_read | fs::perms::owner_write);
  {
    TFormVeskQ* form = Open("TFormVeskQ\r\n");
    EXPECT_EQ(form->ADOConnectionSource->ConnectionString(), Sqlite("VeskQSource", "Pw1"));
    EXPECT_EQ(form->ADOConnectionTarget->ConnectionString(), Sqlite("VeskQTarget", "Pw2"));
    EXPECT_TRUE(form->ADOConnectionSource->Connected());
    EXPECT_TRUE(form->ADOConnectionTarget->Connected());
    EXPECT_TRUE(Errors.empty());
    delete form;
  }

  fs::permissions(SettingsFile(), fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
  TFormVeskQ* form = Create();
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_NE(Errors[0].find("can be read or changed by other users"), std::string::npos) << Errors[0];
  EXPECT_EQ(Errors[0].find("Pw1"), std::string::npos) << Errors[0];
  EXPECT_EQ(form->ADOConnectionSource->ConnectionString(), "");
  EXPECT_EQ(form->ADOConnectionTarget->ConnectionString(), "");
  Open(form);
  EXPECT_EQ(Errors.size(), 1u);
  EXPECT_FALSE(form->ADOConnectionSource->Connected());
  EXPECT_FALSE(form->ADOConnectionTarget->Connected());
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(Tiled, 1);
}

// A failed source connection: one real error box, the target is not opened,
// the window is docked and tiled, and the console's Run still starts the
// clock and the job. Closing the window during the job ends the job, and the
// window goes only once the job and the clock tick that started it have
// returned.
TEST_F(VeskQTest, FailedSourceThenRunThenCloseDuringTheJob)
{
  Application->OnException = nullptr;
  std::vector<std::string> boxes;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
      boxes.push_back(QString(box->text()).remove(vcl::BoxBreak).toStdString());
      box->buttons().front()->click();
    }
  });
  watcher.start(5);
  TFormVeskQ* form = Open("TFormVeskQ\r\n" + Sqlite("Unopenable", "Hx9-secret") + "\r\n" + Sqlite("VeskQTarget"));
  watcher.stop();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Cannot connect to the ODBC data source \"Unopenable\""), std::string::npos) << boxes[0];
  EXPECT_EQ(boxes[0].find("Hx9"), std::string::npos);
  EXPECT_FALSE(form->ADOConnectionSource->Connected());
  EXPECT_FALSE(form->ADOConnectionTarget->Connected());
  EXPECT_TRUE(form->Visible());
  EXPECT_NE(vcl::WidgetOf(form)->parentWidget(), nullptr);
  EXPECT_EQ(Tiled, 1);
  EXPECT_EQ(form->Caption(), "TFormVeskQ");

  int ticks = 0;
  CountTicks(form, ticks);
  QPointer<QWidget> bar = vcl::WidgetOf(form->ProgressBar0);
  int ticksInJob = 0, positionAtClose = 0;
  bool existedAfterClose = false;
  Clock::time_point closedAt;
  After(1000, [&] {
    ticksInJob = ticks;
    EXPECT_TRUE(form->Started());
    EXPECT_NE(form->Panel0->Caption(), "");
    EXPECT_EQ(form->ProgressBar0->Max(), 1000);
    positionAtClose = form->ProgressBar0->Position();
    CloseBox(form);
    closedAt = Clock::now();
    existedAfterClose = Exists();
  });
  form->Timer0->SetEnabled(true);
  WaitFor([&] { return !Exists(); }, 60000);
  auto destroyedAt = Clock::now();

  EXPECT_EQ(Closes, 1);
  EXPECT_TRUE(existedAfterClose);
  EXPECT_FALSE(Exists());
  EXPECT_TRUE(bar.isNull());
  // The clock runs inside the job it started.
  EXPECT_GE(ticksInJob, 5);
  EXPECT_GT(positionAtClose, 0);
  EXPECT_LT(positionAtClose, 1000);
  // The job ended early: the steps it had left would have taken longer.
  EXPECT_LT(destroyedAt - closedAt, std::chrono::milliseconds((1000 - positionAtClose) * TFormVeskQ::StepPause));
}

// SBRun before Run: the job runs with a blank clock; Run starts the clock,
// which starts no second job, and a second Run neither; SBRun during the job
// restarts it from 0 without nesting. After the job the clock writes every
// 100 ms and the bar stays full.
TEST_F(VeskQTest, RunSBRunAndClockGiveOneJobAtATime)
{
  TFormVeskQ* form = Open("TFormVeskQ\r\n");
  int ticks = 0;
  std::vector<Clock::time_point> tickTimes;
  CountTicks(form, ticks, &tickTimes);
  std::vector<int> positions;
  auto sample = [&] { positions.push_back(form->ProgressBar0->Position()); };
  std::string clockBeforeRun = "unset";
  After(300, [&] {
    clockBeforeRun = form->Panel0->Caption();
    sample();
    form->Timer0->SetEnabled(true);
  });
  After(700, [&] {
    sample();
    form->Timer0->SetEnabled(true);
  });
  int positionAfterRestart = -1;
  Clock::time_point restartedAt;
  std::chrono::nanoseconds restartClickTook{};
  After(1200, [&] {
    sample();
    restartedAt = Clock::now();
    ClickOn(form->SBRun);
    restartClickTook = Clock::now() - restartedAt;
    positionAfterRestart = form->ProgressBar0->Position();
  });
  std::string clockInJob;
  After(1700, [&] {
    sample();
    clockInJob = form->Panel0->Caption();
  });

  ClickOn(form->SBRun);
  auto jobEnded = Clock::now();

  EXPECT_EQ(clockBeforeRun, "");
  EXPECT_NE(clockInJob, "");
  EXPECT_TRUE(form->Started());
  ASSERT_EQ(positions.size(), 4u);
  EXPECT_GT(positions[0], 0);
  EXPECT_GT(positions[1], positions[0]);
  EXPECT_GT(positions[2], positions[1]);
  EXPECT_EQ(positionAfterRestart, 0);
  // The restart returns at once: a job nested inside it would hold it a whole job.
  EXPECT_LT(restartClickTook, std::chrono::milliseconds(TFormVeskQ::JobSteps * TFormVeskQ::StepPause));
  EXPECT_LT(positions[3], positions[2]);
  EXPECT_GE(jobEnded - restartedAt, std::chrono::milliseconds(TFormVeskQ::JobSteps * TFormVeskQ::StepPause));
  EXPECT_EQ(form->ProgressBar0->Position(), 1000);
  EXPECT_EQ(form->ProgressBar0->Max(), 1000);
  EXPECT_GT(ticks, 50);

  // The clock goes on after the job, never faster than every 100 ms (less
  // the few per cent a coarse timer may come early).
  tickTimes.clear();
  WaitFor([&] { return tickTimes.size() >= 6; }, 60000);
  ASSERT_GE(tickTimes.size(), 6u);
  EXPECT_GE(tickTimes[5] - tickTimes[0], std::chrono::milliseconds(450));
  EXPECT_EQ(form->ProgressBar0->Position(), 1000);
  EXPECT_NE(form->Panel0->Caption(), "");
}

// Slot Q through the console: the class is found by its name, a failing
// source connection is reported once and the opening goes on; the console's
// Run starts the clock and the job; a close during the job clears the slot at
// once, the window goes when the job has ended early, and the slot opens
// again.
TEST_F(VeskQTest, SlotQThroughTheConsole)
{
  quorvex::TClassVeskUnit registration;
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Brelno\\Q", true));
    reg.WriteString("Title", "ADO");
  }
  fs::create_directories(SettingsFile().parent_path());
  {
    std::ofstream file(SettingsFile());
    file << "Source=" << Sqlite("Unopenable", "Hx9-secret") << "\n";
  }
  fs::permissions(SettingsFile(), fs::perms::owner_read | fs::perms::owner_write);
  std::unique_ptr<quorvex::TFormZembrio> console(NewForm<quorvex::TFormZembrio>(nullptr));
  console->Show();
  ClickOn(console->Find<TBitBtn>("BBQ"));

  auto* form = console->Find<TFormVeskQ>("TFormVeskQ");
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_NE(Errors[0].find("\"Unopenable\""), std::string::npos) << Errors[0];
  EXPECT_EQ(Errors[0].find("Hx9"), std::string::npos) << Errors[0];
  EXPECT_EQ(form->Tag(), 17);
  EXPECT_EQ(form->Caption(), "TFormVeskQ");
  EXPECT_FALSE(form->ADOConnectionSource->Connected());
  EXPECT_FALSE(form->ADOConnectionTarget->Connected());
  EXPECT_EQ(form->ADOConnectionTarget->ConnectionString(), quorvex::DeliveredConnectionString);
  EXPECT_TRUE(form->Visible());
  EXPECT_NE(vcl::WidgetOf(form)->parentWidget(), nullptr);
  EXPECT_NE(console->WindowHandle(17), 0u);

  bool startedInJob = false, existedAfterClose = false;
  HWND handleAfterClose = 1;
  After(1000, [&] {
    startedInJob = form->Started() && form->ProgressBar0->Position() > 0;
    CloseBox(form);
    handleAfterClose = console->WindowHandle(17);
    existedAfterClose = console->FindComponent("TFormVeskQ") != nullptr;
  });
  auto start = Clock::now();
  ClickOn(console->SBRun);
  WaitFor([&] { return console->FindComponent("TFormVeskQ") == nullptr; }, 60000);
  // Gone before a whole job could have run.
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(TFormVeskQ::JobSteps * TFormVeskQ::StepPause));
  EXPECT_TRUE(startedInJob);
  EXPECT_EQ(handleAfterClose, 0u);
  EXPECT_TRUE(existedAfterClose);
  EXPECT_EQ(console->FindComponent("TFormVeskQ"), nullptr);

  ClickOn(console->Find<TBitBtn>("BBQ"));
  EXPECT_NE(console->FindComponent("TFormVeskQ"), nullptr);
  EXPECT_EQ(Errors.size(), 2u);
}

class VeskQPostgres : public VeskQTest {
protected:
  void SetUp() override
  {
    if (!OdbcSandbox::HavePostgresServer())
      GTEST_SKIP() << "no PostgreSQL server for the tests (scripts/test starts one)";
    VeskQTest::SetUp();
  }
};

// The server's password holds quotes, ';', '=' and braces; a wrong one is
// refused with the driver's text, and neither password shows.
TEST_F(VeskQPostgres, TheWindowConnectsWithTheRightPasswordOnly)
{
  const std::string right = OdbcSandbox::PostgresPassword();
  const std::string rightString = OdbcSandbox::PostgresConnectionString(right);
  TFormVeskQ* form = Open("TFormVeskQ\r\n" + rightString + "\r\n" + rightString);
  EXPECT_TRUE(form->ADOConnectionSource->Connected());
  EXPECT_TRUE(form->ADOConnectionTarget->Connected());
  EXPECT_TRUE(Errors.empty()) << Errors.front();
  delete form;

  const std::string wrong = right + ";UID=postgres";
  form = Open("TFormVeskQ\r\n" + OdbcSandbox::PostgresConnectionString(wrong) + "\r\n" + rightString);
  EXPECT_FALSE(form->ADOConnectionSource->Connected());
  EXPECT_FALSE(form->ADOConnectionTarget->Connected());
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_NE(Errors[0].find("password authentication failed"), std::string::npos) << Errors[0];
  EXPECT_EQ(Errors[0].find(wrong), std::string::npos) << Errors[0];
  EXPECT_EQ(Errors[0].find(right), std::string::npos) << Errors[0];
  EXPECT_TRUE(form->Visible());
}

}
