/*
 * Checks the job windows built from the classes registered under VeskClassName names, first on
 * their own and then inside a running console. VeskTest makes each window through GetClass and its
 * metaclass factory, as the console does, and checks its layout, its components and the job that a
 * click on Panel0 runs. That job holds the thread for about ten seconds and steps the bar to 1000.
 * VeskInConsoleTest writes a title for every slot, shows a TFormZembrio and opens windows by
 * clicking its BB buttons, then times Run, closes and jobs with HandleUntil. TJobCounter counts
 * jobs by watching the Qt bar's value reach 1.
 */
#include <chrono>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QMdiSubWindow>
#include <QProgressBar>

#include "common/SlotKey.h"
#include "job_console/ClassVesk.h"
#include "job_console/Vesk.h"
#include "job_console/VeskLetters.h"
#include "job_console/Zembrio.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/ProgressBar.h"
#include "platform/vcl/Timer.h"
#include "platform/vcl/ToolBar.h"
#include "platform/winapi/WindowFunctions.h"
#include "tests/support/FormDriver.h"

using namespace quorvex;

namespace {

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so changes to the wall clock do not disturb the timings; the count is
// truncated to whole milliseconds.
long long MillisecondsSince(Clock::time_point start)
{
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Seconds of the day of a job line's "hh:nn:ss", whatever the separator.
int SecondsOfDay(const std::string& line)
{
  std::smatch m;
  // The pattern is anchored at the end and takes three two-digit groups split by any non-digit, so
  // the locale's separator does not matter; "Start : 23:59:55" gives 23*3600 + 59*60 + 55 = 86395.
  EXPECT_TRUE(std::regex_search(line, m, std::regex("(\\d\\d)\\D(\\d\\d)\\D(\\d\\d)$"))) << line;
  // With no match the groups are empty, so -1 is returned instead of calling stoi on them; the
  // EXPECT above has already recorded the failure.
  if (m.empty())
    return -1;
  return std::stoi(m[1]) * 3600 + std::stoi(m[2]) * 60 + std::stoi(m[3]);
}

// Made as the console makes them: from the class registered under the name.
class VeskTest : public testing::Test {
protected:
  // Looks the class up by its registered name, as the console does; the dynamic_cast gives null
  // when the made object is not a TFormVesk, which the tests catch with ASSERT_NE, and the caller
  // owns the window.
  std::unique_ptr<TFormVesk> Make(char letter)
  {
    const TMetaClass* meta = GetClass(VeskClassName(letter));
    EXPECT_NE(meta, nullptr);
    return std::unique_ptr<TFormVesk>(dynamic_cast<TFormVesk*>(meta->Create(nullptr)));
  }
  // Handles the messages left by the test before the next one starts.
  void TearDown() override { Application->ProcessMessages(); }

  TClassVeskUnit Unit;
};

TEST_F(VeskTest, EveryLetterBuildsTheBaseLayoutWithItsOwnCaptionAndPlace)
{
  // SCOPED_TRACE tags each failure with the letter whose window broke the rule.
  for (char letter : VeskLetters) {
    SCOPED_TRACE(letter);
    auto form = Make(letter);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ClassType().ClassName(), VeskClassName(letter));
    EXPECT_EQ(form->Caption(), std::string("FormVesk") + letter);
    // Only 'A' has its own designed place; every other letter shares one.
    EXPECT_EQ(form->Left(), letter == 'A' ? 413 : 390);
    EXPECT_EQ(form->Top(), letter == 'A' ? 526 : 149);
    EXPECT_EQ(form->Width(), 640);
    EXPECT_EQ(form->Height(), 480);
    // The client area is 8 narrower and 27 shorter than the outer size of 640 by 480.
    EXPECT_EQ(form->ClientWidth(), 632);
    EXPECT_EQ(form->ClientHeight(), 453);
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(form->Timer0->Enabled());
  }
}

TEST_F(VeskTest, ComponentsStatesAndRunTimeLayout)
{
  auto form = Make('C');
  std::vector<std::string> names;
  for (int i = 0; i < form->ComponentCount(); ++i)
    names.push_back(form->Components(i)->Name());
  // The names come in creation order, so adding or reordering components changes this list.
  EXPECT_EQ(names, (std::vector<std::string>{"ToolBar0", "ProgressBar0", "Memo0", "Panel0", "Timer0", "STStart",
                                              "STEnd", "ListBox0"}));

  // This 2000 ms interval is the start delay that the console tests time their jobs against.
  EXPECT_EQ(form->Timer0->Interval(), 2000u);
  EXPECT_EQ(form->Panel0->Caption(), "");
  EXPECT_EQ(form->STStart->Caption(), "Start Time");
  EXPECT_EQ(form->STEnd->Caption(), "End Time");
  EXPECT_EQ(form->Memo0->Text(), "");
  EXPECT_FALSE(form->ListBox0->Visible());
  EXPECT_EQ(form->ListBox0->Items()->Count(), 0);
  EXPECT_EQ(form->ProgressBar0->Min(), 0);
  EXPECT_EQ(form->ProgressBar0->Max(), 100);
  EXPECT_EQ(form->ProgressBar0->Position(), 0);
  EXPECT_EQ(form->Panel0->Font()->Name(), "Times New Roman");
  EXPECT_EQ(form->STStart->Font()->Name(), "Times New Roman");
  EXPECT_EQ(form->STEnd->Font()->Name(), "Times New Roman");

  // The hidden list takes no room: the memo lies under the toolbar and the
  // panel fills the rest, its time lines inside its bevel.
  struct TPlace {
    TControl* Control;
    int Left, Top, Width, Height;
  } places[] = {
      {form->ToolBar0, 0, 0, 632, 29},     {form->ProgressBar0, 0, 2, 632, 22}, {form->Memo0, 0, 29, 632, 89},
      {form->Panel0, 0, 118, 632, 335},    {form->STStart, 1, 1, 630, 23},      {form->STEnd, 1, 311, 630, 23},
  };
  // Worked layout: the memo's top of 29 is the toolbar's height, the panel's top is 29 + 89 = 118
  // and 118 + 335 = 453 fills the client height; STEnd sits at 311 + 23 = 334, one pixel inside
  // the panel's bevel.
  for (const TPlace& p : places) {
    SCOPED_TRACE(p.Control->Name());
    EXPECT_EQ(p.Control->Left(), p.Left);
    EXPECT_EQ(p.Control->Top(), p.Top);
    EXPECT_EQ(p.Control->Width(), p.Width);
    EXPECT_EQ(p.Control->Height(), p.Height);
  }
}

TEST_F(VeskTest, TheBarSpansTheToolBarWhenTheWindowIsResized)
{
  auto form = Make('D');
  // The window is shown before the resize so that the alignment is applied; the bar lies inside
  // the toolbar and follows its width, 900 and then 300.
  form->Show();
  form->SetClientWidth(900);
  EXPECT_EQ(form->ToolBar0->Width(), 900);
  EXPECT_EQ(form->ProgressBar0->Width(), 900);
  form->SetClientWidth(300);
  EXPECT_EQ(form->ProgressBar0->Width(), 300);
}

TEST_F(VeskTest, ShowingStartsNothingAndAClickOnATimeLineRunsNoJob)
{
  auto form = Make('E');
  form->Show();
  // The pause lets any timer or posted message from showing fire before the check that nothing
  // started.
  ProcessMessagesFor(50);
  ClickOn(form->STStart);
  ClickOn(form->STEnd);
  ProcessMessagesFor(50);
  EXPECT_EQ(form->STStart->Caption(), "Start Time");
  EXPECT_EQ(form->STEnd->Caption(), "End Time");
  EXPECT_EQ(form->ProgressBar0->Max(), 100);
  EXPECT_FALSE(form->Timer0->Enabled());
}

TEST_F(VeskTest, TheTimeLinesShowTheTimeOfDayAloneSoAJobPastMidnightEndsEarlier)
{
  // The separator comes from the locale, so the expected texts are built with it.
  std::string sep = TimeSeparator();
  std::string start = TFormVesk::TimeOfDayText(EncodeTime(23, 59, 55));
  // Whole days are dropped: 1.0 plus five seconds is the next day and reads "00..00..05", which
  // compares below "23..59..55" as text, and the date part 45000.0 below is ignored in the same
  // way.
  std::string end = TFormVesk::TimeOfDayText(1.0 + EncodeTime(0, 0, 5));
  EXPECT_EQ(start, "23" + sep + "59" + sep + "55");
  EXPECT_EQ(end, "00" + sep + "00" + sep + "05");
  EXPECT_LT(end, start);
  EXPECT_EQ(TFormVesk::TimeOfDayText(45000.0 + EncodeTime(9, 5, 7)), "09" + sep + "05" + sep + "07");
}

// Real time: two jobs of ten seconds each. A probe on the bar's first step
// sees the lines as they stand while a job runs.
TEST_F(VeskTest, AClickOnThePanelRunsTheJobAndASecondJobStartsTheBarAgain)
{
  auto form = Make('F');
  form->Show();
  struct TSeen {
    std::string Start, End;
    int Max = 0;
  };
  std::vector<TSeen> firstSteps;
  // The probe runs inside the blocking job, because valueChanged is emitted as the bar moves;
  // position 1 marks each job's first step, and the captions are copied at that moment.
  auto* bar = qobject_cast<QProgressBar*>(form->ProgressBar0->Widget());
  ASSERT_NE(bar, nullptr);
  QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int value) {
    if (value == 1)
      firstSteps.push_back({form->STStart->Caption(), form->STEnd->Caption(), form->ProgressBar0->Max()});
  });

  auto started = Clock::now();
  // The click returns only when the job is over, so the elapsed time is at least the ten seconds
  // of the job.
  ClickOn(form->Panel0);
  long long took = MillisecondsSince(started);
  EXPECT_GE(took, 10000);
  EXPECT_LT(took, 60000);
  std::string firstStart = form->STStart->Caption(), firstEnd = form->STEnd->Caption();
  EXPECT_TRUE(std::regex_match(firstStart, std::regex("Start : \\d\\d.\\d\\d.\\d\\d"))) << firstStart;
  EXPECT_TRUE(std::regex_match(firstEnd, std::regex("End   : \\d\\d.\\d\\d.\\d\\d"))) << firstEnd;
  // Adding 86400 before the modulo handles a job past midnight: a start of 86395 and an end of 5
  // give (5 - 86395 + 86400) % 86400 = 10.
  int seconds = (SecondsOfDay(firstEnd) - SecondsOfDay(firstStart) + 86400) % 86400;
  EXPECT_GE(seconds, 9);
  EXPECT_LE(seconds, 61);
  EXPECT_EQ(form->ProgressBar0->Position(), 1000);
  EXPECT_EQ(form->ProgressBar0->Max(), 1000);
  EXPECT_EQ(form->Panel0->Caption(), "");
  EXPECT_FALSE(form->Timer0->Enabled());

  ClickOn(form->Panel0);
  // One record per job: during the first job End still reads the design text, and during the
  // second it still shows the first job's end while Start has already changed.
  ASSERT_EQ(firstSteps.size(), 2u);
  EXPECT_EQ(firstSteps[0].Start, firstStart);
  EXPECT_EQ(firstSteps[0].End, "End Time");
  EXPECT_EQ(firstSteps[0].Max, 1000);
  EXPECT_NE(firstSteps[1].Start, firstStart);
  EXPECT_EQ(firstSteps[1].End, firstEnd);
  EXPECT_NE(form->STEnd->Caption(), firstEnd);
  EXPECT_EQ(form->ProgressBar0->Position(), 1000);
}


// Counts the jobs of a window: each job's first step moves the bar to 1.
class TJobCounter {
public:
  // The bar is the connection's context object, so the connection ends with the bar; Jobs grows by
  // one for each move to 1, so the counter must exist before the job starts.
  explicit TJobCounter(TFormVesk* form) : FBar(qobject_cast<QProgressBar*>(form->ProgressBar0->Widget()))
  {
    QObject::connect(FBar, &QProgressBar::valueChanged, FBar, [this](int value) { Jobs += value == 1; });
  }
  int Jobs = 0;

private:
  // Not owned: the bar belongs to the form's widget tree.
  QProgressBar* FBar;
};

// The job windows as the real console opens, runs and closes them.
class VeskInConsoleTest : public testing::Test {
protected:
  // A title is written under JobConsoleRootKey for every slot before the console is made, so each
  // BB button carries a title when the console reads them.
  void SetUp() override
  {
    TRegistry reg;
    for (int slot = 1; slot <= SlotCount; ++slot) {
      MakeSureOfSlotKey(reg, JobConsoleRootKey, slot);
      reg.WriteString("Title", std::string("Function ") + SlotLetter(slot));
      reg.CloseKey();
    }
    Console.reset(NewForm<TFormZembrio>(nullptr));
    Console->Show();
  }
  void TearDown() override
  {
    // The console goes first, taking its job windows with it, and the pending messages are then
    // handled.
    Console.reset();
    Application->ProcessMessages();
  }

  // Returns null when the click made no window, since the lookup is by class name on the console.
  TFormVesk* Open(char letter)
  {
    ClickOn(Console->Find<TControl>(std::string("BB") + letter));
    return Job(letter);
  }
  TFormVesk* Job(char letter) const { return Console->Find<TFormVesk>(VeskClassName(letter)); }
  // The docking QMdiSubWindow is the parent of the form's widget; qobject_cast gives null when the
  // window is not docked.
  static QMdiSubWindow* Frame(TFormVesk* job) { return qobject_cast<QMdiSubWindow*>(job->Widget()->parentWidget()); }
  // Compares the pixels of the SB button's glyph with image image of ImageList0; the tests use 0
  // for an open slot and 1 for an idle one.
  bool ShowsGlyph(char letter, int image) const
  {
    TBitmap expected;
    Console->ImageList0->GetBitmap(image, &expected);
    return Console->Find<TSpeedButton>(std::string("SB") + letter)->Glyph()->Pixels() == expected.Pixels();
  }
  // Handles messages until done holds; gives the time, counted from since,
  // at which messages were last handled without done holding.
  static long long HandleUntil(const std::function<bool()>& done, Clock::time_point since, int limit = 30000)
  {
    // Stays 0 when done already holds at the first check; Sleep(2) keeps the loop from spinning,
    // and the EXPECT after the loop reports a timeout at limit.
    long long lastBefore = 0;
    while (!done() && MillisecondsSince(since) < limit) {
      lastBefore = MillisecondsSince(since);
      Application->ProcessMessages();
      Sleep(2);
    }
    EXPECT_TRUE(done());
    return lastBefore;
  }

  TClassVeskUnit Unit;
  std::unique_ptr<TFormZembrio> Console;
};

TEST_F(VeskInConsoleTest, OpeningDocksTilesAndNamesTheWindowAndASecondClickChangesNothing)
{
  TFormVesk* c = Open('C');
  TFormVesk* d = Open('D');
  ASSERT_NE(c, nullptr);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(c->ClassType().ClassName(), "TFormVeskC");
  // The tag is the slot number, so C gives 3.
  EXPECT_EQ(c->Tag(), 3);
  EXPECT_EQ(c->Caption(), "TFormVeskC\r\n");
  EXPECT_EQ(c->ListBox0->Items()->Count(), 1);
  EXPECT_EQ(c->ListBox0->Items()->Strings(0), "TFormVeskC");
  EXPECT_EQ(Console->WindowHandle(3), c->Handle());
  EXPECT_TRUE(c->Visible());
  EXPECT_TRUE(ShowsGlyph('C', 0));
  EXPECT_TRUE(ShowsGlyph('D', 0));
  EXPECT_TRUE(ShowsGlyph('E', 1));
  // Nothing starts on opening.
  EXPECT_EQ(c->Panel0->Caption(), "");
  EXPECT_EQ(c->STStart->Caption(), "Start Time");
  EXPECT_FALSE(c->Timer0->Enabled());

  // Docked with a frame and caption bar of its own, tiled side by side.
  QMdiSubWindow* fc = Frame(c);
  QMdiSubWindow* fd = Frame(d);
  ASSERT_NE(fc, nullptr);
  ASSERT_NE(fd, nullptr);
  EXPECT_TRUE(Console->GBSplitter->Widget()->isAncestorOf(fc));
  // The frame's title has no trailing line break, unlike the form's caption.
  EXPECT_EQ(fc->windowTitle().toStdString(), "TFormVeskC");
  EXPECT_GT(fc->height(), c->Widget()->height());
  // Tiled side by side: no overlap, the same top and each wider than a third of the host area.
  EXPECT_FALSE(fc->geometry().intersects(fd->geometry()));
  EXPECT_EQ(fc->y(), fd->y());
  EXPECT_GT(fc->width(), Console->GBSplitter->ClientWidth() / 3);

  // An open slot clicked again: no second window, no re-tiling.
  int components = Console->ComponentCount();
  // Moving the frame by hand makes any re-tiling by the second click show as a changed geometry.
  fc->move(fc->x() + 7, fc->y() + 5);
  QRect moved = fc->geometry();
  EXPECT_EQ(Open('C'), c);
  EXPECT_EQ(Console->ComponentCount(), components);
  EXPECT_EQ(fc->geometry(), moved);
  EXPECT_EQ(c->ListBox0->Items()->Count(), 1);
}

TEST_F(VeskInConsoleTest, ClosingWhileTheTimerIsPendingRunsNoJobAndLeavesTheOthersInPlace)
{
  TFormVesk* a = Open('A');
  Open('B');
  TFormVesk* c = Open('C');
  // Called directly with SBRun as sender, which starts the timers of the open windows.
  Console->SBRunClick(Console->SBRun);
  QRect aPlace = Frame(a)->geometry(), cPlace = Frame(c)->geometry();

  auto started = Clock::now();
  // The glyph and the handle of slot 2 change at once, while the window itself is destroyed only
  // later, during message handling.
  CloseBox(Job('B'));
  EXPECT_TRUE(ShowsGlyph('B', 1));
  EXPECT_EQ(Console->WindowHandle(2), 0u);
  HandleUntil([&] { return Job('B') == nullptr; }, started);
  EXPECT_EQ(Frame(a)->geometry(), aPlace);
  EXPECT_EQ(Frame(c)->geometry(), cPlace);
  CloseBox(a);
  CloseBox(c);
  // Past the start timers' 2000 ms: a job would have held the thread ten seconds.
  ProcessMessagesFor(2600);
  // JobSteps times StepPause is the length of one job, so a job that had run would push the
  // elapsed time past this bound.
  EXPECT_LT(MillisecondsSince(started), 2600 + TFormVesk::JobSteps * TFormVesk::StepPause);
  EXPECT_EQ(Job('A'), nullptr);
  EXPECT_EQ(Job('C'), nullptr);

  // The slot opens again at once, with a fresh window.
  TFormVesk* b = Open('B');
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Tag(), 2);
  EXPECT_EQ(b->Panel0->Caption(), "");
  EXPECT_EQ(b->STStart->Caption(), "Start Time");
  EXPECT_FALSE(b->Timer0->Enabled());
  EXPECT_TRUE(ShowsGlyph('B', 0));
  EXPECT_EQ(Console->WindowHandle(2), b->Handle());
}

TEST_F(VeskInConsoleTest, AWindowClosedWhileRunHandlesMessagesIsSkipped)
{
  Open('A');
  Open('B');
  TFormVesk* c = Open('C');
  TFormVesk* b = Job('B');
  // Run handles messages first in its first iteration: the close comes then.
  QMetaObject::invokeMethod(b->Widget(), [b] { CloseBox(b); }, Qt::QueuedConnection);
  Console->SBRunClick(Console->SBRun);
  EXPECT_EQ(Job('A')->Panel0->Caption(), "TFormVeskA");
  EXPECT_EQ(c->Panel0->Caption(), "TFormVeskC");
  EXPECT_EQ(Console->WindowHandle(2), 0u);
  CloseBox(Job('A'));
  CloseBox(c);
  // Lets the closed windows finish being destroyed before TearDown.
  ProcessMessagesFor(100);
}

// Real time: Run, a second Run 700 ms later, one job two seconds after the
// first Run (a restarted interval would bring it at 2700 ms).
TEST_F(VeskInConsoleTest, RunNamesThePanelAtOnceAndTwoRunsGiveOneJobTwoSecondsLater)
{
  TFormVesk* c = Open('C');
  TJobCounter counter(c);
  auto run = Clock::now();
  Console->SBRunClick(Console->SBRun);
  EXPECT_EQ(c->Panel0->Caption(), "TFormVeskC");
  EXPECT_TRUE(c->Timer0->Enabled());
  ProcessMessagesFor(1500);
  auto secondRun = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - run).count();
  Console->SBRunClick(Console->SBRun);

  // A second Run that restarted the timer would put the job 2000 ms after it;
  // the bound leaves a loaded machine room to deliver the first timer late.
  long long lastIdle = HandleUntil([&] { return counter.Jobs > 0; }, run);
  EXPECT_GE(lastIdle, 1900);
  EXPECT_LT(lastIdle, secondRun + 1900);
  EXPECT_EQ(c->ProgressBar0->Position(), 1000);
  EXPECT_EQ(c->ProgressBar0->Max(), 1000);
  EXPECT_TRUE(std::regex_match(c->STStart->Caption(), std::regex("Start : \\d\\d.\\d\\d.\\d\\d")));
  EXPECT_TRUE(std::regex_match(c->STEnd->Caption(), std::regex("End   : \\d\\d.\\d\\d.\\d\\d")));
  EXPECT_FALSE(c->Timer0->Enabled());
  EXPECT_EQ(c->Panel0->Caption(), "TFormVeskC");

  // Waits past another interval: the timer is disabled after the job, so no second job comes.
  ProcessMessagesFor(2500);
  EXPECT_EQ(counter.Jobs, 1);
}

// Real time: two jobs of ten seconds.
TEST_F(VeskInConsoleTest, AClickOnThePanelWhileTheTimerIsPendingGivesTwoJobsBackToBack)
{
  TFormVesk* g = Open('G');
  TJobCounter counter(g);
  Console->SBRunClick(Console->SBRun);
  // The click runs a job at once and holds the thread, while the pending timer stays enabled.
  ClickOn(g->Panel0);
  EXPECT_EQ(counter.Jobs, 1);
  EXPECT_TRUE(g->Timer0->Enabled());
  std::string firstStart = g->STStart->Caption();
  auto afterFirst = Clock::now();
  // At once, not an interval of 2000 ms after the first job.
  EXPECT_LT(HandleUntil([&] { return counter.Jobs == 2; }, afterFirst), 1500);
  EXPECT_NE(g->STStart->Caption(), firstStart);
  EXPECT_FALSE(g->Timer0->Enabled());
  ProcessMessagesFor(2500);
  EXPECT_EQ(counter.Jobs, 2);
}
}
