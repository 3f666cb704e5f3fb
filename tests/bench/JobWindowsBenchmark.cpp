/*
 * Times the job console on the forms layer, on the offscreen platform unless another is set. One
 * benchmark opens all 25 base job windows through their slot buttons, and each opening docks and
 * tiles its window. The other runs one job and compares it with the total of its pauses. Both use
 * real time and a fixed number of iterations.
 */
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "job_console/ClassVesk.h"
#include "job_console/Vesk.h"
#include "job_console/VeskLetters.h"
#include "job_console/Zembrio.h"
#include "platform/vcl/Application.h"
#include "tests/bench/TitledSlotsHome.h"

using namespace quorvex;

namespace {

// Opens the 25 base job windows in a console, as their slot buttons do: each
// opening docks its window and tiles the host area again.
void OpenAndTile25JobWindows(benchmark::State& state)
{
  for (auto _ : state) {
    // Making and showing the console, and later destroying it, run with timing paused, so only the
    // 25 clicks and the messages they leave are timed.
    state.PauseTiming();
    std::unique_ptr<TFormZembrio> console(NewForm<TFormZembrio>(nullptr));
    console->Show();
    Application->ProcessMessages();
    state.ResumeTiming();
    for (char letter : VeskLetters)
      console->BBAClick(console->FindComponent(std::string("BB") + letter));
    Application->ProcessMessages();
    state.PauseTiming();
    if (console->ComponentCount() < static_cast<int>(VeskLetters.size()))
      state.SkipWithError("not every job window opened");
    console.reset();
    Application->ProcessMessages();
    state.ResumeTiming();
  }
}

// One job, against the 10 seconds of its 1000 pauses of 10 ms.
void OneJob(benchmark::State& state)
{
  std::unique_ptr<TFormVesk> form(dynamic_cast<TFormVesk*>(GetClass("TFormVeskA")->Create(nullptr)));
  form->Show();
  double overshoot = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    form->Panel0Click(form->Panel0);
    // Only the last iteration's overshoot is kept: a click that takes 10,030 ms against 1000 steps
    // of 10 ms reports 30.
    overshoot = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() -
                TFormVesk::JobSteps * TFormVesk::StepPause;
  }
  state.counters["ms_over_10s"] = overshoot;
}

BENCHMARK(OpenAndTile25JobWindows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(OneJob)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}

int main(int argc, char** argv)
{
  TTitledSlotsHome home;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Made before the application is initialized and kept for the whole run.
  TClassVeskUnit classVesk;
  Application->Initialize();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Application->Shutdown();
  return 0;
}
