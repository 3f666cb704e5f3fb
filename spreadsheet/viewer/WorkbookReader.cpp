#include "spreadsheet/viewer/WorkbookReader.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// What the event loop takes of the stream before it paints and answers
// again: a few milliseconds' worth.
constexpr size_t BytesPerTurn = size_t(8) << 20;

// This build's reader, else the installed one.
std::string ReaderProgram()
{
  for (const char* candidate : {SPREADSHEET_READER_BUILD_PATH, SPREADSHEET_READER_INSTALL_PATH})
    if (access(candidate, X_OK) == 0)
      return candidate;
  return SPREADSHEET_READER_INSTALL_PATH;
}

ReaderOutcome OutcomeOf(int status)
{
  // The processor time limit ends the reader with SIGXCPU.
  if (WIFSIGNALED(status))
    return WTERMSIG(status) == SIGXCPU ? ReaderOutcome::TimedOut : ReaderOutcome::NotAWorkbook;
  if (!WIFEXITED(status))
    return ReaderOutcome::NotAWorkbook;
  switch (const auto outcome = ReaderOutcome(WEXITSTATUS(status))) {
  case ReaderOutcome::Read:
  case ReaderOutcome::NotAWorkbook:
  case ReaderOutcome::TooLarge:
  case ReaderOutcome::TimedOut:
    return outcome;
  }
  return ReaderOutcome::NotAWorkbook;
}

// The parts of a spawn that are released on every way out.
struct SpawnActions {
  SpawnActions() { posix_spawn_file_actions_init(&Actions); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&Actions); }
  posix_spawn_file_actions_t Actions;
};

} // namespace

WorkbookReader::WorkbookReader(const std::string& path, uint64_t memory, TProgress progress, TDone done,
                               QObject* parent)
    : QObject(parent), FProgress(std::move(progress)), FDone(std::move(done))
{
  Start(path, memory);
  if (FPid < 0)
    QMetaObject::invokeMethod(this, [this] { Finish(ReaderOutcome::NotAWorkbook); }, Qt::QueuedConnection);
}

WorkbookReader::~WorkbookReader()
{
  StopWatching();
  EndReader();
}

void WorkbookReader::StopWatching()
{
  // Stopped, not deleted: this may run in one of their own signals.
  for (QSocketNotifier* watch : {FOutputWatch, FExitWatch})
    if (watch)
      watch->setEnabled(false);
  if (FBound)
    FBound->stop();
}

void WorkbookReader::Start(const std::string& path, uint64_t memory)
{
  auto [readEnd, writeEnd] = MakePipe(O_CLOEXEC);
  if (!readEnd)
    return;
  FOutput = std::move(readEnd);
  // Only the viewer's end waits for nobody: the reader writes as fast as the
  // viewer takes.
  fcntl(FOutput.Get(), F_SETFL, O_NONBLOCK);
  SpawnActions spawn;
  posix_spawn_file_actions_addopen(&spawn.Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&spawn.Actions, writeEnd.Get(), STDOUT_FILENO);
  // Whatever this program holds open, the reader holds nothing of it.
  posix_spawn_file_actions_addclosefrom_np(&spawn.Actions, STDERR_FILENO + 1);
  const std::string program = ReaderProgram();
  const std::string limit = std::to_string(memory);
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(path.c_str()),
                  const_cast<char*>(limit.c_str()), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &spawn.Actions, nullptr, argv, environ) != 0)
    return;
  FPid = pid;
  // The reader's end, watched as a descriptor.
  FExit = UniqueFd(int(syscall(SYS_pidfd_open, pid, 0)));
  if (!FExit) {
    EndReader();
    return;
  }
  FOutputWatch = new QSocketNotifier(FOutput.Get(), QSocketNotifier::Read, this);
  connect(FOutputWatch, &QSocketNotifier::activated, this, [this] { TakeStream(); });
  FExitWatch = new QSocketNotifier(FExit.Get(), QSocketNotifier::Read, this);
  connect(FExitWatch, &QSocketNotifier::activated, this, [this] { Exited(); });
  FBound = new QTimer(this);
  FBound->setSingleShot(true);
  connect(FBound, &QTimer::timeout, this, [this] {
    EndReader();
    Finish(ReaderOutcome::TimedOut);
  });
  FBound->start(ReaderBound);
}

void WorkbookReader::TakeStream()
{
  for (size_t taken = 0; taken < BytesPerTurn;) {
    const std::span<char> room = FStream.Room();
    const ssize_t n = read(FOutput.Get(), room.data(), room.size());
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
      return;
    if (n <= 0)
      return StreamEnded(n == 0 && FStream.Complete());
    const double share = FStream.Share();
    if (!FStream.Take(size_t(n)))
      return StreamEnded(false);
    if (FStream.Share() != share && FProgress)
      FProgress(FStream.Share());
    taken += size_t(n);
  }
}

void WorkbookReader::StreamEnded(bool whole)
{
  FWhole = whole;
  FOutputWatch->setEnabled(false);
  // A reader still writing a stream that broke off ends at once on the
  // closed pipe, rather than at its time bound.
  FOutput.Reset();
  Conclude();
}

void WorkbookReader::Exited()
{
  int status = 0;
  const pid_t ended = waitpid(FPid, &status, WNOHANG);
  if (ended == 0)
    return;
  // Reaped by someone else (-1), it tells nothing of how it went.
  FExitOutcome = ended == FPid ? OutcomeOf(status) : ReaderOutcome::NotAWorkbook;
  FPid = -1;
  FExitWatch->setEnabled(false);
  Conclude();
}

void WorkbookReader::Conclude()
{
  // What the reader wrote before it ended may still be in the pipe, and a
  // reader that closed its output may not have ended yet: the outcome needs
  // both: the stream is over once its pipe is closed.
  if (!FOutput && FExitOutcome)
    Finish(*FExitOutcome == ReaderOutcome::Read && !FWhole ? ReaderOutcome::NotAWorkbook : *FExitOutcome);
}

void WorkbookReader::Finish(ReaderOutcome outcome)
{
  if (!FDone)
    return;
  StopWatching();
  std::vector<Sheet> sheets;
  if (outcome == ReaderOutcome::Read)
    sheets = FStream.TakeSheets();
  // Done may end this object.
  const TDone done = std::move(FDone);
  FDone = nullptr;
  done(outcome, std::move(sheets));
}

void WorkbookReader::EndReader()
{
  if (FPid < 0)
    return;
  kill(FPid, SIGKILL);
  while (waitpid(FPid, nullptr, 0) < 0 && errno == EINTR) {
  }
  FPid = -1;
}
