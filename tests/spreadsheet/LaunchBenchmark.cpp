#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/winapi/Shell.h"
#include "platform/winapi/X11Windows.h"
#include "spreadsheet/WindowReport.h"
#include "tests/platform/winapi/X11TestSupport.h"
#include "tests/spreadsheet/WrittenWorkbookFixture.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace {

TempDir* Files;

std::string Workbook()
{
  const auto path = Files->Path() / "bench.csv";
  std::ofstream(path) << "a,b\n1,2\n";
  return path.string();
}

// From ShellExecuteA to the window found by its title: what a console's
// click costs until it can dock the window.
void ShellExecuteToWindowFound(benchmark::State& state)
{
  X11App();
  const std::string file = Workbook();
  std::optional<StartedPrograms> programs;
  for (auto _ : state) {
    state.PauseTiming();
    programs.reset();
    programs.emplace();
    state.ResumeTiming();
    if (ShellExecuteA(0, "open", file.c_str(), nullptr, nullptr, 0) <= 32 ||
        !FindTopLevelWindowX11("MicroSoft Excel - bench.csv")) {
      state.SkipWithError("the window was not found after the launch");
      break;
    }
  }
}

// The viewer's own start until it reports its mapped window, started
// directly: the floor under the shell's time above.
void SpreadsheetStartToWindow(benchmark::State& state)
{
  const std::string file = Workbook();
  for (auto _ : state) {
    int report[2];
    if (pipe(report) != 0) {
      state.SkipWithError("pipe failed");
      break;
    }
    setenv(WindowReport::FdVariable, std::to_string(report[1]).c_str(), 1);
    fcntl(report[0], F_SETFD, FD_CLOEXEC);
    char* argv[] = {const_cast<char*>(SPREADSHEET_PROGRAM), const_cast<char*>(file.c_str()), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, SPREADSHEET_PROGRAM, &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    unsetenv(WindowReport::FdVariable);
    close(report[1]);
    char c = 0;
    const bool reported = !failed && read(report[0], &c, 1) == 1;
    state.PauseTiming();
    close(report[0]);
    if (!failed) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    state.ResumeTiming();
    if (!reported) {
      state.SkipWithError("the viewer did not report its window");
      break;
    }
  }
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
  setenv(WindowReport::FdVariable, std::to_string(report[1]).c_str(), 1);
  fcntl(report[0], F_SETFD, FD_CLOEXEC);
  char* argv[] = {const_cast<char*>(SPREADSHEET_PROGRAM), const_cast<char*>(file.c_str()), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, SPREADSHEET_PROGRAM, nullptr, nullptr, argv, environ);
  unsetenv(WindowReport::FdVariable);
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

BENCHMARK(OpenMillionCellCsv)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(OpenHundredThousandCellXls)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(SpreadsheetStartToWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(ShellExecuteToWindowFound)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

// The shell reads the per-user classes: the benchmark keeps its registry in a
// folder of its own, never the user's.
int main(int argc, char** argv)
{
  auto home = std::make_unique<TempDir>();
  Files = home.get();
  setenv("XDG_DATA_HOME", (home->Path() / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home->Path() / "config").c_str(), 1);
  // The viewers' sockets, which the killed ones leave behind, go with it too.
  setenv("XDG_RUNTIME_DIR", home->Path().c_str(), 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
