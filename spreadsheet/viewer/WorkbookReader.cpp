#include "spreadsheet/viewer/WorkbookReader.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/posix/Descriptors.h"
#include "platform/posix/UniqueFd.h"
#include "spreadsheet/cells/WorkbookStream.h"

extern char** environ;

namespace {

// This build's reader, else the installed one.
std::string ReaderProgram()
{
  for (const char* candidate : {SPREADSHEET_READER_BUILD_PATH, SPREADSHEET_READER_INSTALL_PATH})
    if (access(candidate, X_OK) == 0)
      return candidate;
  return SPREADSHEET_READER_INSTALL_PATH;
}

// Waits for the reader until the deadline, then ends it.
ReaderOutcome ExitOutcome(pid_t pid, Deadline deadline)
{
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid && WIFEXITED(status)) {
      switch (const auto outcome = ReaderOutcome(WEXITSTATUS(status))) {
      case ReaderOutcome::Read:
      case ReaderOutcome::NotAWorkbook:
      case ReaderOutcome::TooLarge:
      case ReaderOutcome::TimedOut:
        return outcome;
      }
      return ReaderOutcome::NotAWorkbook;
    }
    // The processor time limit ends the reader with SIGXCPU.
    if (done == pid)
      return WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU ? ReaderOutcome::TimedOut : ReaderOutcome::NotAWorkbook;
    if (done < 0)
      return ReaderOutcome::NotAWorkbook;
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return ReaderOutcome::TimedOut;
    }
    // The reader has closed its output: it is about to exit.
    poll(nullptr, 0, 5);
  }
}

// Takes the stream until it ends, breaks or the deadline passes: whether it
// came whole.
bool ReadStream(int fd, Deadline deadline, std::vector<Sheet>& sheets, const std::function<void(double)>& progress)
{
  WorkbookStreamReader stream;
  for (;;) {
    if (!AwaitReadable(fd, deadline))
      return false;
    const std::span<char> room = stream.Room();
    const ssize_t n = read(fd, room.data(), room.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
      continue;
    if (n <= 0) {
      if (n == 0 && stream.Complete())
        sheets = stream.TakeSheets();
      return n == 0 && stream.Complete();
    }
    const double share = stream.Share();
    if (!stream.Take(size_t(n)))
      return false;
    if (stream.Share() != share)
      progress(stream.Share());
  }
}

} // namespace

ReaderOutcome ReadInReaderProcess(const std::string& path, uint64_t memory, std::vector<Sheet>& sheets,
                                  const std::function<void(double share)>& progress)
{
  const Deadline deadline = DeadlineIn(ReaderBound);
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0)
    return ReaderOutcome::NotAWorkbook;
  UniqueFd readEnd(out[0]);
  UniqueFd writeEnd(out[1]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), STDOUT_FILENO);
  const std::string program = ReaderProgram();
  const std::string limit = std::to_string(memory);
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(path.c_str()),
                  const_cast<char*>(limit.c_str()), nullptr};
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed)
    return ReaderOutcome::NotAWorkbook;
  // The reader holds the write end now: the stream ends when it does.
  writeEnd.Reset();
  const bool complete = ReadStream(readEnd.Get(), deadline, sheets, progress);
  // A reader still writing a stream that broke off ends at once on the
  // closed pipe, rather than at the deadline.
  readEnd.Reset();
  ReaderOutcome outcome = ExitOutcome(pid, deadline);
  if (outcome == ReaderOutcome::Read && !complete)
    outcome = ReaderOutcome::NotAWorkbook;
  if (outcome != ReaderOutcome::Read)
    sheets.clear();
  return outcome;
}
