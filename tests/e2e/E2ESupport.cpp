/*
 * Shells out through popen to command-line X tools, polls conditions every 100 ms until a
 * deadline, and finds windows by exact title with xdotool. Slot values are written through the
 * registry helpers. RunningProgram forks and execs a program with extra environment variables,
 * polls or waits for its exit and terminates and reaps it on destruction.
 */
#include "tests/e2e/E2ESupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "common/SlotKey.h"
#include "platform/registry/TRegistry.h"

using namespace std::chrono_literals;

namespace {

std::string Search(const std::string& options, const std::string& title, std::chrono::milliseconds wait)
{
  std::string id;
  // The assignment keeps the latest output for the return; ^ and $ match the whole title, head
  // keeps the first id and stderr is discarded.
  WaitUntil([&] { return !(id = Output("xdotool search " + options + "--name '^" + title + "$' 2>/dev/null | head -n 1")).empty(); },
            wait);
  return id;
}

}

std::string Output(const std::string& command)
{
  std::string out;
  // A command that cannot be started gives "".
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    // Long lines arrive in pieces of up to 255 characters and are joined.
    while (fgets(buffer, sizeof buffer, pipe))
      out += buffer;
    pclose(pipe);
  }
  // Every trailing line break goes: "a\n\n" becomes "a".
  while (!out.empty() && out.back() == '\n')
    out.pop_back();
  return out;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds wait)
{
  const auto until = std::chrono::steady_clock::now() + wait;
  while (!done()) {
    // The deadline is checked only after a failed look, so done is asked at least once even with
    // no wait.
    if (std::chrono::steady_clock::now() > until)
      return false;
    std::this_thread::sleep_for(100ms);
  }
  return true;
}

std::string WindowTitled(const std::string& title, std::chrono::milliseconds wait) { return Search("", title, wait); }

std::string ShownWindowTitled(const std::string& title, std::chrono::milliseconds wait)
{
  return Search("--onlyvisible ", title, wait);
}

void ClickAt(const std::string& window, int x, int y)
{
  // The coordinates are relative to the window.
  Output("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
}

bool KeysTo(const std::string& window, const std::string& keys)
{
  // Asked again on every look: a window that was not yet mapped refuses it.
  const bool focused = WaitUntil([&] {
    Output("xdotool windowfocus " + window + " 2>/dev/null");
    // Equal when xdotool prints the same decimal window id back.
    return Output("xdotool getwindowfocus") == window;
  });
  // The keys go out even when the focus never came; the return value tells.
  Output("xdotool key " + keys);
  return focused;
}

TGeometry GeometryOf(const std::string& window)
{
  TGeometry g;
  const std::string shell = Output("xdotool getwindowgeometry --shell " + window + " | tr '\\n' ' '");
  // tr puts the --shell lines on one line for a single format; the window id is skipped, and
  // fields that do not parse stay 0.
  std::sscanf(shell.c_str(), "WINDOW=%*d X=%d Y=%d WIDTH=%d HEIGHT=%d", &g.X, &g.Y, &g.Width, &g.Height);
  return g;
}

void SetSlotValues(const std::string& rootName, int slot, const std::vector<std::pair<std::string, std::string>>& values)
{
  TRegistry reg;
  // MakeSureOfSlotKey leaves the slot key open for the writes, and it is closed after them.
  MakeSureOfSlotKey(reg, rootName, slot);
  for (const auto& [name, text] : values)
    reg.WriteString(name, text);
  reg.CloseKey();
}

RunningProgram::~RunningProgram()
{
  if (FPid > 0) {
    // SIGTERM, then waitpid reaps the child, blocking until it has ended.
    kill(FPid, SIGTERM);
    waitpid(FPid, nullptr, 0);
  }
}

bool RunningProgram::Start(const std::string& path, const std::vector<std::pair<std::string, std::string>>& environment)
{
  FPid = fork();
  if (FPid == 0) {
    // Set before the given variables, so an entry for QT_QPA_PLATFORM in environment wins.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    for (const auto& [name, value] : environment)
      setenv(name.c_str(), value.c_str(), 1);
    // The program gets no arguments beyond its path.
    execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    // Reached only when exec fails; _exit leaves the child without running the parent's exit
    // handlers.
    _exit(127);
  }
  // A failed fork leaves -1 and returns false.
  return FPid > 0;
}

bool RunningProgram::Running()
{
  // Nonzero means the child was reaped or cannot be waited for; either way FPid becomes -1 so the
  // destructor sends nothing.
  if (FPid > 0 && waitpid(FPid, nullptr, WNOHANG) != 0)
    FPid = -1;
  return FPid > 0;
}

std::optional<int> RunningProgram::Ended(std::chrono::milliseconds wait)
{
  int status = 0;
  // Polls every 100 ms; status comes from the call that reaped the child.
  if (FPid <= 0 || !WaitUntil([&] { return waitpid(FPid, &status, WNOHANG) != 0; }, wait))
    return std::nullopt;
  FPid = -1;
  // A child ended by a signal has no exit code and yields -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
