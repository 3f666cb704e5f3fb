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
  const auto until = std::chrono::steady_clock::now() + wait;
  std::string id;
  while ((id = Output("xdotool search " + options + "--name '^" + title + "$' 2>/dev/null | head -n 1")).empty() &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(100ms);
  return id;
}

}

std::string Output(const std::string& command)
{
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
      out += buffer;
    pclose(pipe);
  }
  while (!out.empty() && out.back() == '\n')
    out.pop_back();
  return out;
}

std::string WindowTitled(const std::string& title, std::chrono::milliseconds wait) { return Search("", title, wait); }

std::string ShownWindowTitled(const std::string& title, std::chrono::milliseconds wait)
{
  return Search("--onlyvisible ", title, wait);
}

void ClickAt(const std::string& window, int x, int y)
{
  Output("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
}

void SetSlotValues(const std::string& rootName, int slot, const std::vector<std::pair<std::string, std::string>>& values)
{
  TRegistry reg;
  MakeSureOfSlotKey(reg, rootName, slot);
  for (const auto& [name, text] : values)
    reg.WriteString(name, text);
  reg.CloseKey();
}

RunningProgram::~RunningProgram()
{
  if (FPid > 0) {
    kill(FPid, SIGTERM);
    waitpid(FPid, nullptr, 0);
  }
}

bool RunningProgram::Start(const std::string& path, const std::vector<std::pair<std::string, std::string>>& environment)
{
  FPid = fork();
  if (FPid == 0) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    for (const auto& [name, value] : environment)
      setenv(name.c_str(), value.c_str(), 1);
    execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return FPid > 0;
}

bool RunningProgram::Running()
{
  if (FPid > 0 && waitpid(FPid, nullptr, WNOHANG) != 0)
    FPid = -1;
  return FPid > 0;
}

std::optional<int> RunningProgram::Ended(std::chrono::milliseconds wait)
{
  if (FPid <= 0)
    return std::nullopt;
  const auto until = std::chrono::steady_clock::now() + wait;
  int status = 0;
  while (waitpid(FPid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until)
      return std::nullopt;
    std::this_thread::sleep_for(100ms);
  }
  FPid = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
