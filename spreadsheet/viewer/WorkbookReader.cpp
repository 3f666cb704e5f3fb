#include "spreadsheet/viewer/WorkbookReader.h"

#include <chrono>
#include <csignal>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "spreadsheet/cells/UniqueFd.h"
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
int ExitStatus(pid_t pid, std::chrono::steady_clock::time_point deadline)
{
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid && WIFEXITED(status))
      return WEXITSTATUS(status);
    // The processor time limit ends the reader with SIGXCPU.
    if (done == pid)
      return WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU ? ReaderExit::TimedOut : ReaderExit::NotAWorkbook;
    if (done < 0)
      return ReaderExit::NotAWorkbook;
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return ReaderExit::TimedOut;
    }
    // The reader has closed its output: it is about to exit.
    poll(nullptr, 0, 5);
  }
}

} // namespace

int ReadInReaderProcess(const std::string& path, uint64_t memory, std::vector<Sheet>& sheets)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(ReaderSeconds);
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0)
    return ReaderExit::NotAWorkbook;
  const UniqueFd readEnd(out[0]);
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
    return ReaderExit::NotAWorkbook;
  // The reader holds the write end now: the stream ends when it does.
  writeEnd.Reset();
  const bool complete = WorkbookStream::Read(readEnd.Get(), deadline, sheets);
  int status = ExitStatus(pid, deadline);
  if ((status == ReaderExit::Read && !complete)
      || (status != ReaderExit::Read && status != ReaderExit::TooLarge && status != ReaderExit::TimedOut))
    status = ReaderExit::NotAWorkbook;
  if (status != ReaderExit::Read)
    sheets.clear();
  return status;
}
