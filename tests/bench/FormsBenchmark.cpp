// Costs of the forms layer on the offscreen platform: making and showing a
// form of 60 controls, and docking and tiling 25 forms in a host area.

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/vcl/Application.h"
#include "platform/vcl/BitBtn.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/GroupBox.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/SpeedButton.h"
#include "platform/winapi/WindowFunctions.h"

namespace {

// Passes the parent to both the constructor and SetParent, then places the control; the control is
// returned so that a caller can set its caption, text or kind in the same statement.
template <class T>
T* Add(TWinControl* parent, int left, int top, int width, int height)
{
  auto* control = new T(parent);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

// A settings-window-like form: 12 rows of label, memo, speed button, edit and
// bit button.
void CreateAndShowForm(benchmark::State& state)
{
  for (auto _ : state) {
    std::unique_ptr<TForm> form(NewForm<TForm>(nullptr));
    form->SetBounds(0, 0, 800, 630);
    for (int row = 0; row < 12; ++row) {
      // Rows lie 22 pixels apart starting at 19: row 0 is at 19 and row 11 at 19 + 22 * 11 = 261.
      int top = 19 + 22 * row;
      // The labels read A to L, one letter for each row.
      Add<TLabel>(form.get(), 39, top, 20, 19)->SetCaption(std::string(1, static_cast<char>('A' + row)));
      Add<TMemo>(form.get(), 65, top, 160, 24)->SetText("Function");
      Add<TSpeedButton>(form.get(), 225, top, 23, 22);
      Add<TEdit>(form.get(), 406, top, 297, 23);
      Add<TBitBtn>(form.get(), 702, top, 55, 25)->SetKind(bkClose);
    }
    form->Show();
    // Messages are processed inside the timed loop, so the showing and painting that the form has
    // queued are measured too.
    Application->ProcessMessages();
    benchmark::DoNotOptimize(form->ControlCount());
  }
  // 12 rows of 5 controls each.
  state.counters["controls"] = 60;
}
BENCHMARK(CreateAndShowForm)->Unit(benchmark::kMillisecond);

void DockAndTileForms(benchmark::State& state)
{
  // The console and its client-aligned host are made once, outside the loop, so only docking and
  // tiling are timed.
  std::unique_ptr<TForm> console(NewForm<TForm>(nullptr));
  console->SetBounds(0, 0, 1024, 690);
  auto* host = new TGroupBox(console.get());
  host->SetParent(console.get());
  host->SetAlign(alClient);
  console->Show();
  for (auto _ : state) {
    std::vector<TForm*> docked;
    for (int i = 0; i < 25; ++i) {
      auto* form = NewForm<TForm>(console.get());
      form->SetBounds(0, 0, 640, 480);
      form->SetCaption("TFormVesk" + std::string(1, static_cast<char>('A' + i)));
      // Reparents the form's native window into the host's window, which docks it there.
      SetParent(form->Handle(), host->Handle());
      form->Show();
      docked.push_back(form);
    }
    TileWindows(host->Handle(), MDITILE_VERTICAL, nullptr, 0, nullptr);
    Application->ProcessMessages();
    // Deleting the 25 forms, and processing the messages that leaves, runs with timing paused, so
    // each iteration starts with an empty host.
    state.PauseTiming();
    for (TForm* form : docked)
      delete form;
    Application->ProcessMessages();
    state.ResumeTiming();
  }
  state.counters["forms"] = 25;
}
BENCHMARK(DockAndTileForms)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
  // An overwrite flag of 0 keeps a platform the caller has already set.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  Application->Initialize();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Application->Shutdown();
  return 0;
}
