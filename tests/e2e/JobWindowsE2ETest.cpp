#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "common/SlotKey.h"
#include "platform/registry/TRegistry.h"
#include "tests/platform/winapi/X11TestSupport.h"

namespace {

using namespace std::chrono_literals;

// Output of a shell command line of test tools (xdotool, ImageMagick), its
// last line break dropped.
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

// The X window whose whole title is title, "" when there is none after wait.
std::string WindowTitled(const std::string& title, std::chrono::milliseconds wait = 10s)
{
  auto until = std::chrono::steady_clock::now() + wait;
  std::string id;
  while ((id = Output("xdotool search --name '^" + title + "$' 2>/dev/null | head -n 1")).empty() &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(100ms);
  return id;
}

// A hash of the pixels of a screenshot.
std::string PixelHash(const std::string& shot) { return Output("convert " + shot + " -format '%#' info:"); }

// The real program on the virtual display: three slots opened with Ctrl and
// their letters, run, and looked at on the screen.
class JobWindowsE2ETest : public testing::Test {
protected:
  void SetUp() override
  {
    // Keys go to the window that has the X focus: other tests' windows on a
    // shared display would take it.
    UseOwnDisplay();
    TRegistry reg;
    for (int slot = 1; slot <= SlotCount; ++slot) {
      MakeSureOfSlotKey(reg, JobConsoleRootKey, slot);
      reg.WriteString("Title", std::string("Function ") + SlotLetter(slot));
      reg.CloseKey();
    }
    Program = fork();
    ASSERT_GE(Program, 0);
    if (Program == 0) {
      setenv("QT_QPA_PLATFORM", "xcb", 1);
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
  // A click at a point of the console's client area.
  void ClickConsole(int x, int y)
  {
    Output("xdotool mousemove --window " + Console + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    std::this_thread::sleep_for(300ms);
  }
  void Key(const std::string& keys)
  {
    Output("xdotool key " + keys);
    std::this_thread::sleep_for(500ms);
  }

  pid_t Program = -1;
  std::string Console;
};

TEST_F(JobWindowsE2ETest, ThreeSlotsOpenedWithCtrlLettersRunTheirJobsOnScreen)
{
  Console = WindowTitled("FormZembrio", 20s);
  ASSERT_FALSE(Console.empty()) << "the console did not come up";
  Output("xdotool windowfocus --sync " + Console);
  std::this_thread::sleep_for(300ms);

  // An opened job window takes the focus; a click on the open slot A's
  // button (which changes nothing) gives it back to the console. Each window
  // is awaited before the next key: under load the program is slow to open one.
  for (char letter : {'a', 'b', 'c'}) {
    Key(std::string("ctrl+") + letter);
    const std::string title = std::string("TFormVesk") + char(std::toupper(letter));
    ASSERT_FALSE(WindowTitled(title, 30s).empty()) << "no window of slot " << char(std::toupper(letter));
    ClickConsole(40, 64);
  }
  EXPECT_TRUE(WindowTitled("TFormVeskD", 500ms).empty());

  std::string before = SCREENSHOT_DIR "/job-windows-opened.png";
  std::string after = SCREENSHOT_DIR "/job-windows-run.png";
  Output("import -window root " + before);
  // Run, on the console's top bar; the three jobs follow one another.
  ClickConsole(1016 - 115 + 60, 13);
  std::this_thread::sleep_for(45s);
  Output("import -window root " + after);
  // The names on the panels, the full bars and the time lines.
  EXPECT_NE(PixelHash(before), PixelHash(after)) << "Run changed nothing on the screen";
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(WindowTitled(std::string("TFormVesk") + char('A' + i), 500ms).empty());
  EXPECT_EQ(waitpid(Program, nullptr, WNOHANG), 0) << "the program ended";
}

}
