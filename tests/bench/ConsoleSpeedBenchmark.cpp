// The job console's speed as a user meets it, seen from the X server, each
// figure beside a bare Qt program doing the same in the same run: the start
// until the window is mapped and until its last drawing, 25 job windows
// opened with Ctrl and their letters until the last drawing after tiling, and
// a job until its last drawing against 1000 pauses of 10 ms. Iterations take
// ours and the baseline one after the other, each first every other time, so
// that a load that comes and goes weighs on both alike; the figures are
// medians. Run it alone on a virtual display: every drawing there counts.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <time.h>

#include <benchmark/benchmark.h>

#include "job_console/VeskLetters.h"
#include "tests/bench/TitledSlotsHome.h"
#include "tests/bench/XServerView.h"

namespace {

using Clock = TXServerView::Clock;
using std::chrono::milliseconds;

// A program has drawn its last when the screen stays still this long.
constexpr milliseconds Quiet(400);

TXServerView* View;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

struct TFigures {
  std::vector<double> Ours;
  std::vector<double> Base;

  void Report(benchmark::State& state, const std::string& name) const
  {
    state.counters[name + "_ms"] = Median(Ours);
    state.counters[name + "_base_ms"] = Median(Base);
    state.counters[name + "_ratio"] = Median(Base) > 0 ? Median(Ours) / Median(Base) : 0;
  }
};

// Starts a program and waits for its window to be mapped and drawn.
struct TStart {
  std::unique_ptr<TStartedProgram> Program;
  std::uint32_t Window = 0;
  double MappedMs = 0;
  double DrawnMs = 0;
  long Drawings = 0;
};

TStart Start(const std::string& path)
{
  TStart s;
  View->Reset();
  const auto start = Clock::now();
  s.Program = std::make_unique<TStartedProgram>(path);
  s.Window = s.Program->Started() ? View->WaitMapped() : 0;
  if (s.Window == 0)
    return s;
  s.MappedMs = Ms(View->Mapped() - start);
  s.DrawnMs = Ms(View->WaitDrawn(Quiet) - start);
  s.Drawings = View->Drawings();
  return s;
}

void StartToMappedAndDrawn(benchmark::State& state)
{
  TFigures mapped;
  TFigures drawn;
  TFigures drawings;
  bool oursFirst = true;
  for (auto _ : state) {
    for (bool ours : {oursFirst, !oursFirst}) {
      const TStart s = Start(ours ? QUORVEX_PROGRAM : BARE_LABEL_PROGRAM);
      if (s.Window == 0) {
        state.SkipWithError("no window was mapped");
        return;
      }
      (ours ? mapped.Ours : mapped.Base).push_back(s.MappedMs);
      (ours ? drawn.Ours : drawn.Base).push_back(s.DrawnMs);
      (ours ? drawings.Ours : drawings.Base).push_back(static_cast<double>(s.Drawings));
      if (ours)
        state.SetIterationTime(s.DrawnMs / 1000);
    }
    oursFirst = !oursFirst;
  }
  mapped.Report(state, "mapped");
  drawn.Report(state, "drawn");
  state.counters["drawings"] = Median(drawings.Ours);
  state.counters["drawings_base"] = Median(drawings.Base);
}

// Ctrl and the letter of each base job window, all at once, until the last
// drawing after tiling. An opened job window takes the keyboard focus: a
// click on slot A's button, which opens nothing more, gives it back to the
// console before each next letter, as a user does.
double OpenJobWindows(const std::string& path)
{
  TStart s = Start(path);
  if (s.Window == 0)
    return 0;
  const auto [x, y] = View->Origin(s.Window);
  View->Reset();
  View->Focus(s.Window);
  for (char letter : quorvex::VeskLetters) {
    View->CtrlLetter(letter);
    View->Click(x + 40, y + 64);
  }
  const auto start = View->Send();
  return Ms(View->WaitDrawn(Quiet) - start);
}

void TwentyFiveJobWindows(benchmark::State& state)
{
  TFigures opened;
  bool oursFirst = true;
  for (auto _ : state) {
    for (bool ours : {oursFirst, !oursFirst}) {
      const double took = OpenJobWindows(ours ? QUORVEX_PROGRAM : BARE_MDI_AREA_PROGRAM);
      if (took <= 0) {
        state.SkipWithError("no window was mapped");
        return;
      }
      (ours ? opened.Ours : opened.Base).push_back(took);
      if (ours)
        state.SetIterationTime(took / 1000);
    }
    oursFirst = !oursFirst;
  }
  opened.Report(state, "tiled");
}

constexpr int JobSteps = quorvex::TJobWindowTop::JobSteps;
constexpr milliseconds StepPause(quorvex::TJobWindowTop::StepPause);

double SleepFloorMs()
{
  const auto start = Clock::now();
  const timespec pause{0, std::chrono::nanoseconds(StepPause).count()};
  for (int step = 0; step < JobSteps; ++step)
    nanosleep(&pause, nullptr);
  return Ms(Clock::now() - start);
}

// A click on the job window of slot A, which tiling has made the whole host
// area, until the job's last drawing, the end time line.
void OneJob(benchmark::State& state)
{
  TStart s = Start(QUORVEX_PROGRAM);
  if (s.Window == 0) {
    state.SkipWithError("no window was mapped");
    return;
  }
  View->Focus(s.Window);
  View->CtrlLetter('A');
  View->Send();
  View->WaitDrawn(Quiet);
  const auto [x, y] = View->Origin(s.Window);
  TFigures job;
  double drawings = 0;
  double pixels = 0;
  bool oursFirst = true;
  for (auto _ : state) {
    for (bool ours : {oursFirst, !oursFirst}) {
      if (!ours) {
        job.Base.push_back(SleepFloorMs());
        continue;
      }
      View->Reset();
      View->Click(x + 512, y + 420);
      const auto start = View->Send();
      const double took = Ms(View->WaitDrawn(Quiet, start + JobSteps * StepPause) - start);
      job.Ours.push_back(took);
      drawings = static_cast<double>(View->Drawings());
      pixels = static_cast<double>(View->DrawnPixels());
      state.SetIterationTime(took / 1000);
    }
    oursFirst = !oursFirst;
  }
  job.Report(state, "job");
  state.counters["drawings_per_step"] = drawings / JobSteps;
  state.counters["pixels_per_step"] = pixels / JobSteps;
}

BENCHMARK(StartToMappedAndDrawn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(TwentyFiveJobWindows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(11);
BENCHMARK(OneJob)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}

int main(int argc, char** argv)
{
  TTitledSlotsHome home;
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  TXServerView view;
  View = &view;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
