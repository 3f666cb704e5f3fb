#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWindow>

#include <xcb/xcb.h>

#include "common/SlotKey.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/QtBridge.h"
#include "platform/winapi/DockArea.h"
#include "platform/winapi/X11EmbedContainer.h"
#include "platform/winapi/ShellReport.h"
#include "tests/platform/winapi/X11TestSupport.h"
#include "tests/spreadsheet/WrittenWorkbookFixture.h"
#include "tests/spreadsheet/XlsFixture.h"
#include "tests/support/TempDir.h"
#include "workbook_console/Zembrio.h"

extern char** environ;

// Launch speed on the virtual display, as a user meets it: a click on a slot
// of the workbook console until the viewer's window shows docked and tiled in
// the host area, against the viewer's own start until its window is mapped.
// Each iteration takes both, one after the other, so that a load that comes
// and goes weighs on both alike; the figures are medians. Then large
// workbooks until their painted window, for a release build, by hand.
namespace {

using Clock = std::chrono::steady_clock;

TempDir* Files;
// The console's workbook, and a copy for the viewer's own start: a viewer of
// a workbook that another viewer shows would hand it over.
std::string Book;
std::string OwnBook;

double MillisecondsSince(Clock::time_point start)
{
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// Handles messages until done() holds; false after ten seconds.
bool Eventually(const std::function<bool()>& done)
{
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (Clock::now() > deadline)
      return false;
    Application->HandleMessage(false);
  }
  return true;
}

long PeakKiB(pid_t pid)
{
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0)
      return std::stol(line.substr(6));
  return 0;
}

// Starts the viewer on a file and waits for its painted window; gives the
// viewer's peak memory and, through waiting for it, its reader's.
struct Opened {
  double Seconds = 0;
  long ViewerKiB = 0;
};

std::optional<Opened> OpenInViewer(const std::string& file)
{
  int report[2];
  if (pipe(report) != 0)
    return std::nullopt;
  setenv(ShellReport::FdVariable, std::to_string(report[1]).c_str(), 1);
  fcntl(report[0], F_SETFD, FD_CLOEXEC);
  char* argv[] = {const_cast<char*>(SPREADSHEET_PROGRAM), const_cast<char*>(file.c_str()), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, SPREADSHEET_PROGRAM, nullptr, nullptr, argv, environ);
  unsetenv(ShellReport::FdVariable);
  close(report[1]);
  char c = 0;
  const bool reported = !failed && read(report[0], &c, 1) == 1;
  Opened opened;
  opened.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  close(report[0]);
  if (failed)
    return std::nullopt;
  opened.ViewerKiB = PeakKiB(pid);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return reported ? std::optional(opened) : std::nullopt;
}

// The reader's peak memory for a file, run on its own.
long ReaderPeakKiB(const std::string& file)
{
  char* argv[] = {const_cast<char*>(SPREADSHEET_READER), const_cast<char*>(file.c_str()),
                  const_cast<char*>("8589934592"), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  long kib = 0;
  if (posix_spawn(&pid, SPREADSHEET_READER, &quiet, nullptr, argv, environ) == 0) {
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    kib = usage.ru_maxrss;
  }
  posix_spawn_file_actions_destroy(&quiet);
  return kib;
}

// A large workbook until its painted window: time, and memory against the
// file's size (the viewer's over the empty viewer's own, and the reader's,
// which is gone once the window shows).
void OpenLargeWorkbook(benchmark::State& state, const std::string& file)
{
  const std::string empty = (Files->Path() / "empty.csv").string();
  std::ofstream(empty) << "\n";
  const auto base = OpenInViewer(empty);
  const double fileKiB = double(std::filesystem::file_size(file)) / 1024;
  for (auto _ : state) {
    const auto opened = OpenInViewer(file);
    if (!opened || !base) {
      state.SkipWithError("the viewer did not report its window");
      break;
    }
    state.SetIterationTime(opened->Seconds);
    state.counters["file_MB"] = fileKiB / 1024;
    state.counters["viewer_over_empty_MB"] = double(opened->ViewerKiB - base->ViewerKiB) / 1024;
    state.counters["reader_MB"] = double(ReaderPeakKiB(file)) / 1024;
    state.counters["viewer_over_empty_per_file"] = double(opened->ViewerKiB - base->ViewerKiB) / fileKiB;
  }
}

// A million cells: 100 000 rows of 10 numbers.
void OpenMillionCellCsv(benchmark::State& state)
{
  const std::string file = (Files->Path() / "million.csv").string();
  {
    std::ofstream out(file);
    for (int r = 0; r < 100000; ++r)
      for (int c = 0; c < 10; ++c)
        out << (r * 10 + c) % 1000 << (c == 9 ? '\n' : ',');
  }
  OpenLargeWorkbook(state, file);
}

// A hundred thousand cells, 10 000 rows of 10, in an .xls that a
// spreadsheet program wrote.
void OpenHundredThousandCellXls(benchmark::State& state)
{
  const std::string csv = (Files->Path() / "cells.csv").string();
  const std::string file = (Files->Path() / "cells.xls").string();
  {
    std::ofstream out(csv);
    for (int r = 0; r < 10000; ++r)
      for (int c = 0; c < 10; ++c)
        out << (c % 2 ? "" : "t") << (c % 2 ? r * 10 + c : r) << (c == 9 ? '\n' : ',');
  }
  ConvertWithSpreadsheetProgram(csv, file);
  OpenLargeWorkbook(state, file);
}

// The viewer's own start until it reports its mapped window: started
// directly, shown as a program started by hand shows its window.
std::optional<double> OwnStart()
{
  const std::optional<Opened> opened = OpenInViewer(OwnBook);
  return opened ? std::optional(opened->Seconds * 1000) : std::nullopt;
}

// The real console of the workbook console, with slot A linked to the workbook.
class Console {
public:
  Console() : FServer(xcb_connect(nullptr, nullptr))
  {
    std::string path = "C:" + Book;
    std::replace(path.begin(), path.end(), '/', '\\');
    TRegistry reg;
    for (int slot = 1; slot <= SlotCount; ++slot) {
      MakeSureOfSlotKey(reg, WorkbookConsoleRootKey, slot);
      reg.WriteString("Title", slot == 1 ? "Book" : "");
      reg.WriteString("FileName", slot == 1 ? path : "");
      reg.CloseKey();
    }
    FForm.reset(NewForm<ravulen::TFormZembrio>(nullptr));
    FForm->Show();
    Eventually([&] { return vcl::WidgetOf(FForm.get())->windowHandle()->isExposed(); });
  }
  ~Console() { xcb_disconnect(FServer); }

  QMdiArea* Area() const { return winapi::TDockArea::Of(vcl::WidgetOf(FForm->GBSplitter)); }

  // The click on slot A until the X server shows the viewer's window inside
  // its frame, which tiling has made the whole host area.
  std::optional<double> SlotClickToDocked()
  {
    auto* slotA = static_cast<TControl*>(FForm->FindComponent("BBA"));
    const auto start = Clock::now();
    slotA->Click();
    const bool docked = Eventually([&] { return DockedAndTiled(); });
    const double took = MillisecondsSince(start);
    return docked ? std::optional(took) : std::nullopt;
  }

  // Closes what was docked: the viewer ends and its frame goes.
  bool Clear()
  {
    for (QMdiSubWindow* frame : Area()->subWindowList())
      frame->close();
    return Eventually([&] { return Area()->subWindowList().empty(); });
  }

private:
  bool DockedAndTiled()
  {
    const QList<QMdiSubWindow*> frames = Area()->subWindowList();
    if (frames.size() != 1 || frames[0]->geometry() != Area()->rect())
      return false;
    auto* container = dynamic_cast<winapi::TX11EmbedContainer*>(frames[0]->widget());
    if (!container)
      return false;
    const xcb_window_t w = container->Window();
    auto* attributes = xcb_get_window_attributes_reply(FServer, xcb_get_window_attributes(FServer, w), nullptr);
    auto* geometry = xcb_get_geometry_reply(FServer, xcb_get_geometry(FServer, w), nullptr);
    auto* origin = geometry ? xcb_translate_coordinates_reply(
                                  FServer, xcb_translate_coordinates(FServer, w, geometry->root, 0, 0), nullptr)
                            : nullptr;
    const QRect onScreen(container->mapToGlobal(QPoint(0, 0)), container->size());
    const bool placed = attributes && origin && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                        QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height) == onScreen;
    free(attributes);
    free(geometry);
    free(origin);
    return placed;
  }

  xcb_connection_t* FServer;
  std::unique_ptr<ravulen::TFormZembrio> FForm;
};

void SlotClickToDockedAndTiled(benchmark::State& state)
{
  std::optional<StartedPrograms> programs;
  Console console;
  std::vector<double> own;
  std::vector<double> docked;
  bool ownFirst = true;
  for (auto _ : state) {
    programs.emplace();
    // Each goes first every other time: the X server may still be tidying up
    // after the program that ended just before.
    std::optional<double> start;
    std::optional<double> click;
    if (ownFirst)
      start = OwnStart();
    click = console.SlotClickToDocked();
    if (!ownFirst)
      start = OwnStart();
    ownFirst = !ownFirst;
    if (!start || !click) {
      state.SkipWithError(start ? "the workbook's window was not docked and tiled" : "the viewer did not report its window");
      break;
    }
    own.push_back(*start);
    docked.push_back(*click);
    state.SetIterationTime(*click / 1000);
    if (!console.Clear()) {
      state.SkipWithError("the docked window did not go");
      break;
    }
    programs.reset();
  }
  state.counters["own_start_ms"] = Median(own);
  state.counters["docked_ms"] = Median(docked);
  state.counters["docked_per_own_start"] = Median(own) > 0 ? Median(docked) / Median(own) : 0;
}

BENCHMARK(OpenMillionCellCsv)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(OpenHundredThousandCellXls)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(SlotClickToDockedAndTiled)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

// The console's report, which also notes whether a benchmark stopped with an
// error: then the program fails, and ctest with it.
class ErrorNotingReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override
  {
    for (const Run& run : runs)
      FFailed = FFailed || run.error_occurred;
    ConsoleReporter::ReportRuns(runs);
  }
  bool Failed() const { return FFailed; }

private:
  bool FFailed = false;
};

} // namespace

// The console reads its slots and the shell the per-user classes: the
// benchmark keeps its registry in a folder of its own, never the user's.
int main(int argc, char** argv)
{
  auto home = std::make_unique<TempDir>();
  Files = home.get();
  setenv("XDG_DATA_HOME", (home->Path() / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home->Path() / "config").c_str(), 1);
  // The viewers' sockets, which the killed ones leave behind, go with it too.
  setenv("XDG_RUNTIME_DIR", home->Path().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 0);
  Book = (home->Path() / "bench.xls").string();
  OwnBook = (home->Path() / "own.xls").string();
  for (const std::string& book : {Book, OwnBook})
    WriteXls(book, {{"Sales", {{std::string("Region"), std::string("Sales")}, {std::string("North"), 120.0}}},
                    {"Costs", {{std::string("Region"), std::string("Costs")}, {std::string("North"), 80.0}}}});
  Application->Initialize();
  benchmark::Initialize(&argc, argv);
  ErrorNotingReporter reporter;
  bool failed = false;
  try {
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "A benchmark stopped: %s\n", error.what());
    failed = true;
  }
  benchmark::Shutdown();
  Application->Shutdown();
  return failed || reporter.Failed() ? 1 : 0;
}
