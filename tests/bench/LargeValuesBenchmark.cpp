// Slots holding a value of 1 MiB: opening either settings window, the detail
// window, and a slot click of the workbook console. Each run checks that the
// stored bytes came back unchanged.

#include <cstdlib>
#include <memory>
#include <string>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>

#include "common/SlotKey.h"
#include "job_console/LinkDetail.h"
#include "job_console/LinkFile.h"
#include "platform/registry/RegistryStore.h"
#include "platform/registry/TRegistry.h"
#include "platform/rtl/Drives.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/BitBtn.h"
#include "tests/support/TempDir.h"
#include "workbook_console/LinkFile.h"
#include "workbook_console/Zembrio.h"

namespace {

// One paragraph without line breaks: words, as a pasted text would be, or
// one run of letters without a blank.
std::string LargeText(bool words)
{
  std::string text;
  for (int n = 0; text.size() < (1u << 20); ++n)
    text += words ? "word" + std::to_string(n % 1000) + " " : "letters";
  return text;
}

// Argument 0: words; 1: letters.
const std::string& Large(const benchmark::State& state)
{
  static const std::string words = LargeText(true);
  static const std::string letters = LargeText(false);
  return state.range(0) == 0 ? words : letters;
}

void Write(const std::string& key, const std::string& name, const std::string& text)
{
  TRegistry reg;
  reg.OpenKey(key, true);
  reg.WriteString(name, text);
}

bool Unchanged(const std::string& key, const std::string& name, const std::string& text)
{
  TRegistry reg;
  reg.OpenKeyReadOnly(key);
  return reg.ReadString(name) == text;
}

// 1 when every value came back unchanged, else 0.
void Report(benchmark::State& state, bool unchanged) { state.counters["unchanged"] = unchanged ? 1 : 0; }

// Shows the window, lets it paint, and closes it, as a user opening and
// closing it at once.
void ShowAndClose(TForm* form)
{
  form->Show();
  Application->ProcessMessages();
  form->Close();
  Application->ProcessMessages();
}

template <class TSettings>
void SettingsWindow(benchmark::State& state, const std::string& root)
{
  const std::string& text = Large(state);
  Write(SlotKeyPath(root, 1), "Title", text);
  Write(SlotKeyPath(root, 2), "FileName", text);
  for (auto _ : state) {
    std::unique_ptr<TSettings> form(NewForm<TSettings>(nullptr));
    ShowAndClose(form.get());
  }
  Report(state, Unchanged(SlotKeyPath(root, 1), "Title", text) && Unchanged(SlotKeyPath(root, 2), "FileName", text));
}

void JobConsoleSettingsWindow(benchmark::State& state)
{
  SettingsWindow<quorvex::TFormLinkFile>(state, JobConsoleRootKey);
}

void WorkbookConsoleSettingsWindow(benchmark::State& state)
{
  SettingsWindow<ravulen::TFormLinkFile>(state, WorkbookConsoleRootKey);
}

void DetailWindow(benchmark::State& state)
{
  const std::string key = SlotKeyPath(JobConsoleRootKey, 3);
  const std::string& text = Large(state);
  Write(key, "01", text);
  Write(key, "18", text);
  for (auto _ : state) {
    std::unique_ptr<quorvex::TFormLinkDetail> form(NewForm<quorvex::TFormLinkDetail>(nullptr));
    form->SetCaption(key);
    ShowAndClose(form.get());
  }
  Report(state, Unchanged(key, "01", text) && Unchanged(key, "18", text));
}

// The linked file does not exist: the click shows its path in a message box,
// which is answered as soon as it is up.
void WorkbookSlotClick(benchmark::State& state)
{
  const std::string key = SlotKeyPath(WorkbookConsoleRootKey, 1);
  Write(key, "Title", "Large");
  const std::string& text = Large(state);
  Write(key, "FileName", text);
  std::unique_ptr<ravulen::TFormZembrio> console(NewForm<ravulen::TFormZembrio>(nullptr));
  console->Show();
  Application->ProcessMessages();
  for (auto _ : state) {
    QTimer::singleShot(0, [] {
      if (QWidget* box = QApplication::activeModalWidget())
        box->close();
    });
    console->BBAClick(console->Find<TBitBtn>("BBA"));
  }
  Report(state, Unchanged(key, "FileName", text));
}

BENCHMARK(JobConsoleSettingsWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Arg(0)->Arg(1);
BENCHMARK(WorkbookConsoleSettingsWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Arg(0)->Arg(1);
BENCHMARK(DetailWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Arg(0)->Arg(1);
BENCHMARK(WorkbookSlotClick)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Arg(0)->Arg(1);

}

// A registry store, settings and drive C: of the run's own, so that the
// user's own slots stay untouched.
int main(int argc, char** argv)
{
  TempDir home;
  setenv("XDG_DATA_HOME", (home.Path() / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home.Path() / "config").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  MapDrive('C', home.Path());
  Application->Initialize();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Application->Shutdown();
  return 0;
}
