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
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTableView>
#include <QWindow>

#include <xcb/xcb.h>

#include "common/SlotKey.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/QtBridge.h"
#include "platform/winapi/DockArea.h"
#include "platform/winapi/X11EmbedContainer.h"
#include "platform/winapi/ShellReport.h"
#include "spreadsheet/cells/SheetLimits.h"
#include "spreadsheet/viewer/WorkbookWindow.h"
#include "tests/platform/winapi/X11TestSupport.h"
#include "tests/spreadsheet/ChildProcesses.h"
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

// Starts the viewer on a file and waits for its painted window, then for its
// cells: until its reader, once seen, is gone. Gives both times and the
// viewer's peak memory with the cells.
struct Opened {
  double Seconds = 0;
  double CellsSeconds = 0;
  long ViewerKiB = 0;
};

void AwaitReaderGone(pid_t viewer)
{
  bool seen = false;
  for (const auto until = Clock::now() + std::chrono::seconds(60); Clock::now() < until;) {
    const bool reading = !ChildrenOf(viewer).empty();
    if (seen && !reading)
      return;
    seen = seen || reading;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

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
  AwaitReaderGone(pid);
  opened.CellsSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
    state.counters["to_cells_ms"] = opened->CellsSeconds * 1000;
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

// Rows of 10 cells, texts and numbers by turns, in a workbook that a
// spreadsheet program wrote as name; written once for the run.
std::string WrittenBook(const std::string& name, int rows)
{
  const std::string file = (Files->Path() / name).string();
  if (std::filesystem::exists(file))
    return file;
  const std::string csv = file + ".csv";
  {
    std::ofstream out(csv);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < 10; ++c)
        out << (c % 2 ? "" : "t") << (c % 2 ? r * 10 + c : r) << (c == 9 ? '\n' : ',');
  }
  ConvertWithSpreadsheetProgram(csv, file);
  return file;
}

void OpenHundredThousandCellXls(benchmark::State& state)
{
  OpenLargeWorkbook(state, WrittenBook("cells.xls", 10000));
}

void OpenHundredCellXlsx(benchmark::State& state)
{
  OpenLargeWorkbook(state, WrittenBook("small.xlsx", 10));
}

void OpenFourMillionCellXlsx(benchmark::State& state)
{
  OpenLargeWorkbook(state, WrittenBook("four-million.xlsx", 400000));
}

// 500 MB of commas: one row of cells far past the columns a sheet holds.
void OpenHalfAGigabyteOfCommas(benchmark::State& state)
{
  const std::string file = (Files->Path() / "commas.csv").string();
  std::ofstream(file, std::ios::binary) << std::string(500 << 20, ',');
  OpenLargeWorkbook(state, file);
}

// A sheet's table repainted whole, at its top left corner and scrolled to
// its bottom right one, in a window of the virtual display's size.
void RepaintSheet(benchmark::State& state, const std::string& name, const std::string& text)
{
  const std::string file = (Files->Path() / name).string();
  std::ofstream(file, std::ios::binary) << text;
  WorkbookWindow window(QString::fromStdString(file));
  window.resize(1280, 1000);
  window.show();
  if (!Eventually([&] { return !window.Reading(); }) || !window.Sheets()) {
    state.SkipWithError("the sheet was not read");
    return;
  }
  auto* table = window.Sheets()->widget(0)->findChild<QTableView*>();
  const auto repaint = [&](const QModelIndex& at) {
    table->scrollTo(at);
    Application->ProcessMessages();
    const auto start = Clock::now();
    table->viewport()->repaint();
    return MillisecondsSince(start);
  };
  std::vector<double> topLeft;
  std::vector<double> bottomRight;
  for (auto _ : state) {
    const QAbstractItemModel* model = table->model();
    topLeft.push_back(repaint(model->index(0, 0)));
    bottomRight.push_back(repaint(model->index(model->rowCount() - 1, model->columnCount() - 1)));
    state.SetIterationTime(std::max(topLeft.back(), bottomRight.back()) / 1000);
  }
  state.counters["top_left_ms"] = Median(topLeft);
  state.counters["bottom_right_ms"] = Median(bottomRight);
}

void RepaintSheetAtTheLimits(benchmark::State& state)
{
  RepaintSheet(state, "limits.csv", std::string(MostColumns + 1, ',') + std::string(MostRows + 1, '\n'));
}

// Rows as wide as a sheet holds, every cell filled: a cell is found by
// walking its row.
void RepaintFullWidthRows(benchmark::State& state)
{
  std::string row;
  for (uint32_t c = 0; c < MostColumns; ++c)
    row += c + 1 < MostColumns ? "1," : "1\n";
  std::string text;
  for (int r = 0; r < 2000; ++r)
    text += row;
  RepaintSheet(state, "full-width.csv", text);
}

void RepaintTenMegabyteCell(benchmark::State& state)
{
  RepaintSheet(state, "ten-megabytes.csv", std::string(10 << 20, 'x') + "\n");
}

void RepaintHundredMegabyteCell(benchmark::State& state)
{
  RepaintSheet(state, "hundred-megabytes.csv", std::string(100 << 20, 'x') + "\n");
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
  explicit Console(const std::string& book) : FServer(xcb_connect(nullptr, nullptr))
  {
    std::string path = "C:" + book;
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
  Console console(Book);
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

// A slot whose workbook takes its reader seconds: docked and tiled as soon
// as a small one, with its progress shown; then its cells.
void SlotClickFourMillionCellXlsx(benchmark::State& state)
{
  Console console(WrittenBook("four-million.xlsx", 400000));
  std::vector<double> docked;
  std::vector<double> cells;
  for (auto _ : state) {
    StartedPrograms programs;
    const auto start = Clock::now();
    const std::optional<double> click = console.SlotClickToDocked();
    const std::vector<pid_t> viewers = StartedPrograms::Running();
    if (!click || viewers.size() != 1) {
      state.SkipWithError("the workbook's window was not docked and tiled");
      break;
    }
    AwaitReaderGone(viewers[0]);
    cells.push_back(MillisecondsSince(start));
    docked.push_back(*click);
    state.SetIterationTime(*click / 1000);
    if (!console.Clear()) {
      state.SkipWithError("the docked window did not go");
      break;
    }
  }
  state.counters["docked_ms"] = Median(docked);
  state.counters["cells_ms"] = Median(cells);
}

BENCHMARK(OpenMillionCellCsv)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(OpenHundredThousandCellXls)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(OpenHundredCellXlsx)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(11);
BENCHMARK(OpenFourMillionCellXlsx)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(OpenHalfAGigabyteOfCommas)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(RepaintSheetAtTheLimits)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(11);
BENCHMARK(RepaintFullWidthRows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(11);
BENCHMARK(RepaintTenMegabyteCell)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(11);
BENCHMARK(RepaintHundredMegabyteCell)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(11);
BENCHMARK(SlotClickToDockedAndTiled)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(SlotClickFourMillionCellXlsx)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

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
