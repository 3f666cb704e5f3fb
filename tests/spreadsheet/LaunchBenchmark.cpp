#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/winapi/Shell.h"
#include "platform/winapi/X11Windows.h"
#include "spreadsheet/WindowReport.h"
#include "tests/platform/winapi/X11TestSupport.h"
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
