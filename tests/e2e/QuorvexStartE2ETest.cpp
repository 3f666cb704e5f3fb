#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "common/SlotKey.h"
#include "platform/registry/TRegistry.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;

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

// The shown X window whose whole title is title; "" when none came in time.
std::string ShownWindow(const std::string& title, std::chrono::milliseconds wait = 10s)
{
  auto until = std::chrono::steady_clock::now() + wait;
  std::string id;
  while ((id = Output("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null | head -n 1")).empty() &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(100ms);
  return id;
}

// Waits until no shown window has that title; true when it went in time.
bool Gone(const std::string& title, std::chrono::milliseconds wait = 10s)
{
  auto until = std::chrono::steady_clock::now() + wait;
  while (!ShownWindow(title, 0ms).empty())
    if (std::chrono::steady_clock::now() > until)
      return false;
    else
      std::this_thread::sleep_for(100ms);
  return true;
}

// Gives the window the keyboard focus and types keys into it, as a user does.
void KeysTo(const std::string& window, const std::string& keys)
{
  Output("xdotool windowfocus --sync " + window);
  std::this_thread::sleep_for(200ms);
  Output("xdotool key " + keys);
  std::this_thread::sleep_for(300ms);
}

// The built program, started on the virtual display with a registry store of
// its own that is empty: a first start.
class QuorvexStartE2ETest : public testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs the virtual display of the test command";
    const std::string data = (Home.Path() / "data").string();
    const std::string config = (Home.Path() / "config").string();
    Program = fork();
    ASSERT_GE(Program, 0);
    if (Program == 0) {
      setenv("QT_QPA_PLATFORM", "xcb", 1);
      setenv("XDG_DATA_HOME", data.c_str(), 1);
      setenv("XDG_CONFIG_HOME", config.c_str(), 1);
      execl(QUORVEX_PROGRAM, QUORVEX_PROGRAM, static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  void TearDown() override
  {
    if (Program > 0) {
      kill(Program, SIGTERM);
      waitpid(Program, nullptr, 0);
    }
  }
  // The program's exit status once it ended within the time; none otherwise.
  std::optional<int> Ended(std::chrono::milliseconds wait)
  {
    auto until = std::chrono::steady_clock::now() + wait;
    int status = 0;
    while (waitpid(Program, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > until)
        return std::nullopt;
      std::this_thread::sleep_for(100ms);
    }
    Program = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  TempDir Home;
  pid_t Program = -1;
};

TEST_F(QuorvexStartE2ETest, FirstStartShowsTheSettingsWindowBeforeTheConsole)
{
  const std::string settings = ShownWindow("FormLinkFile", 20s);
  ASSERT_FALSE(settings.empty()) << "no settings window at the first start";
  EXPECT_TRUE(ShownWindow("FormZembrio", 0ms).empty()) << "the console came before the settings window";

  // Enter on the focused Close button closes it; then the console shows.
  KeysTo(settings, "Return");
  EXPECT_TRUE(Gone("FormLinkFile"));
  const std::string console = ShownWindow("FormZembrio");
  ASSERT_FALSE(console.empty()) << "no console after the settings window";

  // Ctrl+F10 brings the settings window back over the running console.
  KeysTo(console, "ctrl+F10");
  const std::string again = ShownWindow("FormLinkFile");
  ASSERT_FALSE(again.empty()) << "Ctrl+F10 showed no settings window";
  KeysTo(again, "Return");
  EXPECT_TRUE(Gone("FormLinkFile"));

  // Closing the console ends the program.
  KeysTo(console, "alt+F4");
  EXPECT_EQ(Ended(10s), std::optional<int>(0));

  // The first start made the 26 slot keys with their first-start titles.
  setenv("XDG_DATA_HOME", (Home.Path() / "data").c_str(), 1);
  TRegistry reg;
  for (int n : {1, 17, 26}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(ReadSlotValue(reg, JobConsoleRootKey, n, "Title"), std::string("Function ") + SlotLetter(n));
  }
}

}
