#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/posix/UniqueFd.h"
#include "platform/winapi/ShellReport.h"
#include "tests/spreadsheet/ChildProcesses.h"
#include "tests/platform/winapi/X11TestSupport.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A viewer started as the shell starts it, with the write end of a pipe for
// its window report.
struct TViewer {
  pid_t Pid = -1;
  UniqueFd Report;
};

// A viewer started as the shell starts it; with a full pipe, as a peer that
// passes a pipe without room for the report.
TViewer StartViewer(const fs::path& file, bool fullPipe = false)
{
  auto [read, write] = MakePipe(O_CLOEXEC);
  if (!read)
    throw std::runtime_error("pipe failed");
  if (fullPipe) {
    fcntl(write.Get(), F_SETFL, O_NONBLOCK);
    const std::string block(4096, 'x');
    while (::write(write.Get(), block.data(), block.size()) > 0) {
    }
    fcntl(write.Get(), F_SETFL, 0);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, write.Get(), ShellReport::Fd);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> environment = {
      std::string(ShellReport::FdVariable) + "=" + std::to_string(ShellReport::Fd), "QT_QPA_PLATFORM=xcb"};
  for (char** e = environ; *e; ++e)
    environment.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : environment)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string program = SPREADSHEET_PROGRAM;
  std::string path = file.string();
  char* argv[] = {const_cast<char*>(program.c_str()), path.data(), nullptr};
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed)
    throw std::runtime_error("the viewer did not start");
  return {pid, std::move(read)};
}

// The window id that the viewer reported; "" when the pipe closed without
// one or nothing came for a long while.
std::string ReportOf(TViewer& viewer)
{
  std::string text;
  const auto until = std::chrono::steady_clock::now() + 20s;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    pollfd p{viewer.Report.Get(), POLLIN, 0};
    char c = 0;
    if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0 || read(viewer.Report.Get(), &c, 1) != 1)
      return "";
    if (c == '\n')
      return text;
    text += c;
  }
}

// The viewer's exit status once it ended; none when it still runs after a
// long while.
std::optional<int> EndOf(const TViewer& viewer)
{
  int status = 0;
  for (auto until = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < until;) {
    if (waitpid(viewer.Pid, &status, WNOHANG) == viewer.Pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(20ms);
  }
  return std::nullopt;
}

// Whether all viewers but one have ended, within a long while.
bool AwaitOneRunning()
{
  for (auto until = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < until;) {
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    if (StartedPrograms::Running().size() == 1)
      return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

// The viewers' folder of locks and sockets.
fs::path SocketFolder()
{
  return fs::path(std::getenv("XDG_RUNTIME_DIR")) / "slot-consoles";
}

// The socket of the one viewer that runs.
fs::path ViewerSocket()
{
  for (const auto& entry : fs::directory_iterator(SocketFolder()))
    if (entry.path().extension() == ".socket")
      return entry.path();
  return {};
}

// Processor time that a process has taken, in clock ticks.
long CpuTicks(pid_t pid)
{
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  // utime and stime are the 12th and 13th fields after the name.
  for (int i = 0; i < 13 && fields >> field; ++i)
    if (i >= 11)
      ticks += std::stol(field);
  return ticks;
}

// The viewers on a display of the suite's own, their sockets in the test
// binary's private runtime folder; every viewer ends with its test.
class HandOverTest : public testing::Test {
protected:
  static void SetUpTestSuite() { UseOwnDisplay(); }

  void SetUp() override { std::ofstream(Book) << "Region,Sales\nNorth,120\n"; }

  // The viewer that runs first takes the workbook and shows its window.
  std::string FirstViewer(const fs::path& file)
  {
    Viewers.push_back(StartViewer(file));
    return ReportOf(Viewers.back());
  }

  // A later viewer of the workbook: its report, once it has ended.
  std::string HandedOver(const fs::path& file)
  {
    TViewer viewer = StartViewer(file);
    const std::string report = ReportOf(viewer);
    EXPECT_EQ(EndOf(viewer), 0) << file;
    return report;
  }

  StartedPrograms Programs;
  TempDir Dir;
  fs::path Book = Dir.Path() / "handover.csv";
  std::vector<TViewer> Viewers;
};

TEST_F(HandOverTest, EveryNameOfAnOpenWorkbookReachesItsViewer)
{
  const std::string window = FirstViewer(Book);
  ASSERT_FALSE(window.empty());
  fs::create_directory(Dir.Path() / "sub");
  fs::create_symlink(Book, Dir.Path() / "link.csv");
  fs::create_hard_link(Book, Dir.Path() / "hard.csv");
  for (const fs::path& name : {Book, Dir.Path() / "sub" / ".." / "handover.csv", Dir.Path() / "link.csv",
                               Dir.Path() / "hard.csv"})
    EXPECT_EQ(HandedOver(name), window) << name;

  // Renamed while open, it is still the workbook that the viewer shows; a
  // new file under the old name is another workbook.
  fs::rename(Book, Dir.Path() / "renamed.csv");
  EXPECT_EQ(HandedOver(Dir.Path() / "renamed.csv"), window);
  EXPECT_EQ(StartedPrograms::Running(), std::vector<pid_t>{Viewers[0].Pid});
  std::ofstream(Book) << "a,b\n";
  EXPECT_FALSE(FirstViewer(Book).empty());
  EXPECT_EQ(StartedPrograms::Running().size(), 2u);
}

TEST_F(HandOverTest, AViewerThatDiedLeavesItsSocketAndTheNextTakesOver)
{
  ASSERT_FALSE(FirstViewer(Book).empty());
  kill(Viewers[0].Pid, SIGKILL);
  waitpid(Viewers[0].Pid, nullptr, 0);
  const fs::path folder = fs::path(std::getenv("XDG_RUNTIME_DIR")) / "slot-consoles";
  int sockets = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    sockets += entry.is_socket() ? 1 : 0;
  EXPECT_EQ(sockets, 1) << "left behind";

  const std::string window = FirstViewer(Book);
  EXPECT_FALSE(window.empty());
  EXPECT_EQ(HandedOver(Book), window);
  EXPECT_EQ(StartedPrograms::Running(), std::vector<pid_t>{Viewers[1].Pid});
}

TEST_F(HandOverTest, ViewersStartedTogetherShowOneWindow)
{
  for (int i = 0; i < 4; ++i)
    Viewers.push_back(StartViewer(Book));
  std::vector<std::string> reports;
  for (TViewer& viewer : Viewers)
    reports.push_back(ReportOf(viewer));
  EXPECT_FALSE(reports[0].empty());
  EXPECT_EQ(reports, std::vector<std::string>(4, reports[0]));
  EXPECT_TRUE(AwaitOneRunning());
}

TEST_F(HandOverTest, AStuckViewerIsNotWaitedForLongAndOutlivesTheRequestItMissed)
{
  ASSERT_FALSE(FirstViewer(Book).empty());
  kill(Viewers[0].Pid, SIGSTOP);
  // No second window: the later viewer gives up and shows nothing.
  TViewer later = StartViewer(Book);
  EXPECT_EQ(EndOf(later), 0);
  pollfd p{later.Report.Get(), POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 0), 0) << "no report";
  EXPECT_EQ(StartedPrograms::Running(), std::vector<pid_t>{Viewers[0].Pid});
  // Resumed, it answers the missed request into a pipe that nobody reads.
  later.Report.Reset();
  kill(Viewers[0].Pid, SIGCONT);
  EXPECT_FALSE(HandedOver(Book).empty());
  EXPECT_EQ(StartedPrograms::Running(), std::vector<pid_t>{Viewers[0].Pid});
}

// A later viewer that passes a pipe without room for the report, and peers
// that connect and never speak, more than the viewer has descriptors for:
// the viewer neither waits for them nor spins on them, and goes on answering.
TEST_F(HandOverTest, PeersThatPassAFullPipeOrNeverSpeakCannotHoldTheViewer)
{
  const std::string window = FirstViewer(Book);
  ASSERT_FALSE(window.empty());
  TViewer full = StartViewer(Book, true);
  EXPECT_EQ(EndOf(full), 0);
  EXPECT_EQ(HandedOver(Book), window);

  const pid_t viewer = Viewers[0].Pid;
  const auto openFiles = std::distance(fs::directory_iterator("/proc/" + std::to_string(viewer) + "/fd"), {});
  const rlimit few{rlim_t(openFiles + 16), rlim_t(openFiles + 16)};
  ASSERT_EQ(prlimit(viewer, RLIMIT_NOFILE, &few, nullptr), 0);
  const sockaddr_un address = [] {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strcpy(a.sun_path, ViewerSocket().c_str());
    return a;
  }();
  std::vector<UniqueFd> silent;
  for (int i = 0; i < 64; ++i) {
    UniqueFd peer(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (connect(peer.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
      silent.push_back(std::move(peer));
  }
  ASSERT_GT(silent.size(), 16u);
  const long ticksBefore = CpuTicks(viewer);
  const auto before = std::chrono::steady_clock::now();
  // The first peer is dropped once its bound has passed.
  pollfd dropped{silent[0].Get(), POLLIN, 0};
  ASSERT_EQ(poll(&dropped, 1, 20000), 1) << "a silent peer is kept";
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
  const double cpuSeconds = double(CpuTicks(viewer) - ticksBefore) / double(sysconf(_SC_CLK_TCK));
  EXPECT_LT(cpuSeconds, 0.3 * seconds) << "the viewer spins while it has no descriptor left";
  silent.clear();
  EXPECT_EQ(HandedOver(Book), window);
}

// A viewer whose socket was removed, or replaced by one that nobody listens
// on, still holds its lock: a later viewer of the workbook opens it itself
// rather than wait for an answer that cannot come.
TEST_F(HandOverTest, AViewerWhoseSocketIsGoneDoesNotKeepItsWorkbookFromOthers)
{
  ASSERT_FALSE(FirstViewer(Book).empty());
  const fs::path socketPath = ViewerSocket();
  ASSERT_FALSE(socketPath.empty());
  for (const char* how : {"removed", "replaced"}) {
    SCOPED_TRACE(how);
    fs::remove(socketPath);
    if (std::string(how) == "replaced") {
      const UniqueFd dead(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::strcpy(address.sun_path, socketPath.c_str());
      ASSERT_EQ(bind(dead.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    }
    EXPECT_FALSE(FirstViewer(Book).empty()) << "the later viewer showed nothing";
  }
  EXPECT_EQ(StartedPrograms::Running().size(), 3u);
}

// Ended by SIGTERM while it reads, a viewer goes as it goes when its window
// closes: its reader with it, its lock and socket removed.
TEST_F(HandOverTest, AViewerEndedBySigtermLeavesNothingBehind)
{
  const fs::path large = Dir.Path() / "large.csv";
  {
    std::ofstream out(large);
    for (int r = 0; r < 400000; ++r)
      out << "1234567,2345678,3456789,4567890,5678901,6789012,7890123,8901234,9012345,1234567\n";
  }
  ASSERT_FALSE(FirstViewer(large).empty());
  ASSERT_EQ(ChildrenOf(Viewers[0].Pid).size(), 1u) << "read before the window came";
  kill(Viewers[0].Pid, SIGTERM);
  EXPECT_EQ(EndOf(Viewers[0]), 0);
  EXPECT_TRUE(fs::is_empty(SocketFolder()));
  EXPECT_TRUE(StartedPrograms::Running().empty()) << "the reader outlived its viewer";
}

// A workbook that takes its reader some seconds: 4 million cells, generated
// at test time.
TEST_F(HandOverTest, AViewerReportsItsWindowAndTakesHandOversWhileItReads)
{
  const fs::path large = Dir.Path() / "large.csv";
  {
    std::ofstream out(large);
    for (int r = 0; r < 400000; ++r)
      for (int c = 0; c < 10; ++c)
        out << 1000000 + r * 10 + c << (c == 9 ? '\n' : ',');
  }
  const std::string window = FirstViewer(large);
  ASSERT_FALSE(window.empty());
  const std::vector<pid_t> readers = ChildrenOf(Viewers[0].Pid);
  ASSERT_EQ(readers.size(), 1u) << "the window came only once the workbook was read";
  // Held, the reader cannot end the reading while the later viewer asks.
  kill(readers[0], SIGSTOP);
  EXPECT_EQ(HandedOver(large), window);
  kill(readers[0], SIGCONT);
}

} // namespace
