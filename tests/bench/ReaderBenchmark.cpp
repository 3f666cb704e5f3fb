// Large .xlsx and .ods workbooks that ssconvert wrote (10 columns of texts
// and numbers), opened by the viewer and by gnumeric in the same run: the
// viewer's window from its making to its painted sheets, the reading in a
// reader process included, against gnumeric's start to its mapped window;
// and the reader's peak memory against the cells' own store. Run on a
// release build on a display (a virtual one does):
//   reader_bench --benchmark_counters_tabular=true
// Writing the workbooks with ssconvert takes some minutes first.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTabWidget>
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include "spreadsheet/viewer/WorkbookWindow.h"
#include "tests/spreadsheet/WrittenWorkbookFixture.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

TempDir* Files;

double SecondsSince(Clock::time_point start)
{
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A workbook of rows of 10 cells, texts and numbers by turns, in the format
// that suffix names; written once a run.
std::string Workbook(long cells, const std::string& suffix)
{
  static std::map<std::pair<long, std::string>, std::string> written;
  std::string& path = written[{cells, suffix}];
  if (path.empty()) {
    const fs::path csv = Files->Path() / (std::to_string(cells) + ".csv");
    if (!fs::exists(csv)) {
      std::ofstream out(csv);
      for (long r = 0; r < cells / 10; ++r)
        for (int c = 0; c < 10; ++c) {
          if (c % 2 == 0)
            out << 't' << r;
          else
            out << r * 10 + c;
          out << (c == 9 ? '\n' : ',');
        }
    }
    path = (Files->Path() / (std::to_string(cells) + suffix)).string();
    ConvertWithSpreadsheetProgram(csv, path);
  }
  return path;
}

// The viewer's window from its making until its sheets are painted.
std::optional<double> OpenInViewer(const std::string& path)
{
  const auto start = Clock::now();
  WorkbookWindow window(QString::fromStdString(path));
  window.show();
  const auto deadline = start + std::chrono::seconds(60);
  while (!window.Sheets() && !window.Notice() && Clock::now() < deadline)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  if (!window.Sheets())
    return std::nullopt;
  window.grab();
  return SecondsSince(start);
}

// Whether a top-level window's title is title.
bool HasWindowTitled(xcb_connection_t* x, const std::string& title)
{
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x, xcb_query_tree(x, root), nullptr);
  if (!tree)
    return false;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  std::vector<xcb_get_property_cookie_t> names;
  for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
    names.push_back(xcb_get_property(x, 0, children[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024));
  bool found = false;
  for (const xcb_get_property_cookie_t cookie : names) {
    xcb_get_property_reply_t* name = xcb_get_property_reply(x, cookie, nullptr);
    if (name && std::string(static_cast<const char*>(xcb_get_property_value(name)),
                            size_t(xcb_get_property_value_length(name))) == title)
      found = true;
    free(name);
  }
  free(tree);
  return found;
}

// gnumeric's start until its window for the file is mapped: it titles the
// window "<file> - Gnumeric" once the file is read.
std::optional<double> OpenInGnumeric(const std::string& path)
{
  xcb_connection_t* x = xcb_connect(nullptr, nullptr);
  const std::string title = fs::path(path).filename().string() + " - Gnumeric";
  char* argv[] = {const_cast<char*>("gnumeric"), const_cast<char*>("--no-splash"), const_cast<char*>(path.c_str()),
                  nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t pid = 0;
  std::optional<double> took;
  if (posix_spawnp(&pid, "gnumeric", &quiet, nullptr, argv, environ) == 0) {
    const auto deadline = start + std::chrono::seconds(120);
    while (!took && Clock::now() < deadline && waitpid(pid, nullptr, WNOHANG) == 0) {
      if (HasWindowTitled(x, title))
        took = SecondsSince(start);
      else
        usleep(2000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  posix_spawn_file_actions_destroy(&quiet);
  xcb_disconnect(x);
  return took;
}

struct ReaderRun {
  double PeakMB;
  double StreamMB;
};

// The reader on its own: its peak memory, and the size of the sheets it
// streams, which is the cells' own store and a few bytes more. GNU time
// starts it: a process started from this large one would count this one's
// memory as its own peak.
ReaderRun RunReader(const std::string& file)
{
  const std::string out = (Files->Path() / "stream").string();
  const std::string peak = (Files->Path() / "peak").string();
  char* argv[] = {const_cast<char*>("/usr/bin/time"), const_cast<char*>("-f"), const_cast<char*>("%M"),
                  const_cast<char*>("-o"), const_cast<char*>(peak.c_str()), const_cast<char*>(SPREADSHEET_READER),
                  const_cast<char*>(file.c_str()), const_cast<char*>("8589934592"), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  ReaderRun run{0, 0};
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) == 0 && waitpid(pid, nullptr, 0) == pid) {
    double kib = 0;
    std::ifstream(peak) >> kib;
    run.PeakMB = kib / 1024;
    run.StreamMB = double(fs::file_size(out)) / (1024 * 1024);
  }
  posix_spawn_file_actions_destroy(&actions);
  fs::remove(out);
  return run;
}

double Median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// Argument 0: the cells; 1: 0 for .xlsx, 1 for .ods.
void OpenLargeWorkbook(benchmark::State& state)
{
  const std::string file = Workbook(long(state.range(0)), state.range(1) == 0 ? ".xlsx" : ".ods");
  const std::string tiny = (Files->Path() / "tiny.csv").string();
  std::ofstream(tiny) << "1\n";
  std::vector<double> ours;
  std::vector<double> theirs;
  for (auto _ : state) {
    const auto viewer = OpenInViewer(file);
    const auto gnumeric = OpenInGnumeric(file);
    if (!viewer || !gnumeric) {
      state.SkipWithError(viewer ? "gnumeric showed no window" : "the viewer showed no sheets");
      return;
    }
    state.SetIterationTime(*viewer);
    ours.push_back(*viewer);
    theirs.push_back(*gnumeric);
  }
  const ReaderRun base = RunReader(tiny);
  const ReaderRun reader = RunReader(file);
  state.counters["file_MB"] = double(fs::file_size(file)) / (1024 * 1024);
  state.counters["viewer_s"] = Median(ours);
  state.counters["gnumeric_s"] = Median(theirs);
  state.counters["viewer_per_gnumeric"] = Median(ours) / Median(theirs);
  state.counters["cells_MB"] = reader.StreamMB;
  state.counters["reader_peak_MB"] = reader.PeakMB;
  state.counters["reader_over_own_MB"] = reader.PeakMB - base.PeakMB;
  state.counters["reader_peak_per_cells"] = reader.PeakMB / reader.StreamMB;
}

BENCHMARK(OpenLargeWorkbook)
    ->ArgsProduct({{1000000, 4000000}, {0, 1}})
    ->ArgNames({"cells", "ods"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(11);

} // namespace

int main(int argc, char** argv)
{
  TempDir files;
  Files = &files;
  setenv("QT_QPA_PLATFORM", "xcb", 0);
  // The viewer's hand-over sockets go with the files.
  setenv("XDG_RUNTIME_DIR", files.Path().c_str(), 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
