#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "common/SlotKey.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/platform/winapi/X11TestSupport.h"
#include "tests/spreadsheet/XlsFixture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// C: is the host root: the host path with backslashes is its Windows path.
std::string WindowsPath(const fs::path& file)
{
  std::string path = "C:" + file.string();
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// Whether the window's parent is the root window: a top-level window.
bool TopLevel(const std::string& window)
{
  const std::string tree = Output("xwininfo -tree -id " + window);
  auto idAfter = [&](const std::string& label) {
    const auto at = tree.find(label);
    return at == std::string::npos ? std::string() : tree.substr(at + label.size(), tree.find_first_of(" \n", at + label.size()) - at - label.size());
  };
  return idAfter("Root window id: ") == idAfter("Parent window id: ");
}

// The viewers that run: the programs started by the shell come to the test
// process, which stands in as their parent.
int RunningViewers()
{
  int viewers = 0;
  for (pid_t pid : StartedPrograms::Running())
    viewers += Output("cat /proc/" + std::to_string(pid) + "/comm") == "spreadsheet" ? 1 : 0;
  return viewers;
}

// Whether a viewer has ended, within a long while: one that handed its
// workbook over ends once it is done.
bool AwaitViewerEnded()
{
  return WaitUntil([] { return waitpid(-1, nullptr, WNOHANG) > 0; });
}

// The real Ravulen on a virtual display of the test's own, with two slots
// linked to workbooks that the test writes, started by each test; the viewers
// that its shell starts end with the test.
class WorkbookConsoleE2ETest : public testing::Test {
protected:
  void SetUp() override
  {
    UseOwnDisplay();
    Books.push_back(Dir.Path() / "north.csv");
    Books.push_back(Dir.Path() / "south.csv");
    std::ofstream(Books[0]) << "Region,Sales\nNorth,120\nNorth-East,80\n";
    std::ofstream(Books[1]) << "Region,Sales\nSouth,95\nSouth-West,60\n";
    for (int slot = 1; slot <= 2; ++slot) {
      SetSlotValues(WorkbookConsoleRootKey, slot,
                    {{"Title", slot == 1 ? "North" : "South"}, {"FileName", WindowsPath(Books[slot - 1])}});
    }
  }
  // A click at a point of the console's client area.
  void ClickConsole(int x, int y) { ClickAt(Console, x, y); }

  StartedPrograms Viewers;
  TempDir Dir;
  std::vector<fs::path> Books;
  RunningProgram Program;
  std::string Console;
};

TEST_F(WorkbookConsoleE2ETest, TwoSlotButtonsDockAndTileTheirWorkbooksAndADockedOneStaysAlone)
{
  ASSERT_TRUE(Program.Start(RAVULEN_PROGRAM));
  Console = ShownWindowTitled("FormZembrio");
  ASSERT_FALSE(Console.empty()) << "the console did not come up";

  // Slot buttons A and B, the first two in the upper row of GBGroup.
  ClickConsole(40, 64);
  const std::string north = WindowTitled("MicroSoft Excel - north.csv");
  ASSERT_FALSE(north.empty()) << "slot A's workbook did not open";
  // The console is busy until the window is docked.
  EXPECT_TRUE(WaitUntil([&] { return !TopLevel(north); })) << "docked";
  ClickConsole(117, 64);
  const std::string south = WindowTitled("MicroSoft Excel - south.csv");
  ASSERT_FALSE(south.empty()) << "slot B's workbook did not open";
  EXPECT_TRUE(WaitUntil([&] { return !TopLevel(south); })) << "docked";

  // Tiling follows the docking; the docked windows take their places after it.
  const auto sideBySide = [&] {
    const TGeometry left = GeometryOf(north);
    const TGeometry right = GeometryOf(south);
    return left.X + left.Width <= right.X && left.Y == right.Y;
  };
  EXPECT_TRUE(WaitUntil(sideBySide)) << "not tiled";
  const TGeometry console = GeometryOf(Console);
  const TGeometry left = GeometryOf(north);
  const TGeometry right = GeometryOf(south);
  // Side by side below the slot buttons, each about half the host area.
  EXPECT_LT(left.X + left.Width, right.X + 1);
  EXPECT_GT(left.Y, console.Y + 155);
  EXPECT_EQ(left.Y, right.Y);
  EXPECT_GT(left.Width, console.Width / 2 - 40);
  EXPECT_GT(right.Width, console.Width / 2 - 40);
  EXPECT_LE(right.X + right.Width, console.X + console.Width);
  EXPECT_LE(left.Y + left.Height, console.Y + console.Height);

  Output("import -window " + Console + " " SCREENSHOT_DIR "/ravulen-console.png");

  // A docked window is no top-level window: slot A's button hands its
  // workbook to the shell again, and the viewer that shows it takes it back,
  // so the workbook keeps one viewer and one docked window.
  ClickConsole(40, 64);
  EXPECT_TRUE(AwaitViewerEnded()) << "the second viewer did not end";
  EXPECT_EQ(Output("xdotool search --name '^MicroSoft Excel - north.csv$' | wc -l"), "1");
  EXPECT_FALSE(TopLevel(north));
  EXPECT_EQ(RunningViewers(), 2);
  EXPECT_TRUE(Program.Running()) << "the program ended";
}

TEST_F(WorkbookConsoleE2ETest, SlotZsFirstClickGivesOneWindowAndClosingTheConsoleGivesTheWindowsBack)
{
  WriteXls(Dir.Path() / "SAMPLES.XLS", {{"Sheet1", {{"Sample", 1.0}}}});
  SetSlotValues(WorkbookConsoleRootKey, SlotCount,
                {{"Title", "Samples"}, {"FileName", WindowsPath(Dir.Path() / "SAMPLES.XLS")}});
  ASSERT_TRUE(Program.Start(RAVULEN_PROGRAM));
  Console = ShownWindowTitled("FormZembrio");
  ASSERT_FALSE(Console.empty()) << "the console did not come up";

  // Slot Z, the last of the lower row: its focus step opens and docks the
  // workbook, then the click hands it to the shell a second time.
  ClickConsole(975, 124);
  EXPECT_TRUE(AwaitViewerEnded()) << "the second viewer did not end";
  const std::string samples = WindowTitled("MicroSoft Excel - SAMPLES.XLS");
  ASSERT_FALSE(samples.empty());
  EXPECT_EQ(Output("xdotool search --name '^MicroSoft Excel - SAMPLES.XLS$' | wc -l"), "1");
  EXPECT_FALSE(TopLevel(samples));
  EXPECT_EQ(RunningViewers(), 1);

  // Closing the console gives the docked window back to the desktop, and its
  // viewer goes on showing the workbook.
  ClickConsole(GeometryOf(Console).Width - 16, 14);
  EXPECT_EQ(Program.Ended(60s), std::optional<int>(0));
  // The X server hands the window back once it has seen the program go.
  EXPECT_TRUE(WaitUntil([&] { return TopLevel(samples); }));
  EXPECT_EQ(RunningViewers(), 1);
}

}
