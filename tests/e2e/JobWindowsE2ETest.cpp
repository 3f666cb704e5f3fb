#include <chrono>
#include <cctype>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "common/SlotKey.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/platform/winapi/X11TestSupport.h"

namespace {

using namespace std::chrono_literals;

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
    for (int slot = 1; slot <= SlotCount; ++slot)
      SetSlotValues(JobConsoleRootKey, slot, {{"Title", std::string("Function ") + SlotLetter(slot)}});
    ASSERT_TRUE(Program.Start(QUORVEX_PROGRAM));
  }
  // A click at a point of the console's client area.
  void ClickConsole(int x, int y)
  {
    ClickAt(Console, x, y);
    std::this_thread::sleep_for(300ms);
  }
  void Key(const std::string& keys)
  {
    Output("xdotool key " + keys);
    std::this_thread::sleep_for(500ms);
  }

  RunningProgram Program;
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
  EXPECT_TRUE(Program.Running()) << "the program ended";
}

}
