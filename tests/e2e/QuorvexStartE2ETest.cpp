#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/SlotKey.h"
#include "platform/registry/TRegistry.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/platform/winapi/X11TestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;

// Whether no shown window has that title, within a long while.
bool Gone(const std::string& title)
{
  return WaitUntil([&] { return ShownWindowTitled(title, 0ms).empty(); });
}

// The built program, started on a virtual display of the test's own (keys go
// to the window that has the X focus, which other tests' windows would take)
// with a registry store of its own that is empty: a first start.
class QuorvexStartE2ETest : public testing::Test {
protected:
  void SetUp() override
  {
    UseOwnDisplay();
    ASSERT_TRUE(Program.Start(QUORVEX_PROGRAM, {{"XDG_DATA_HOME", (Home.Path() / "data").string()},
                                                {"XDG_CONFIG_HOME", (Home.Path() / "config").string()}}));
  }

  TempDir Home;
  RunningProgram Program;
};

TEST_F(QuorvexStartE2ETest, FirstStartShowsTheSettingsWindowBeforeTheConsole)
{
  const std::string settings = ShownWindowTitled("FormLinkFile");
  ASSERT_FALSE(settings.empty()) << "no settings window at the first start";
  EXPECT_TRUE(ShownWindowTitled("FormZembrio", 0ms).empty()) << "the console came before the settings window";

  // Enter on the focused Close button closes it; then the console shows.
  EXPECT_TRUE(KeysTo(settings, "Return"));
  EXPECT_TRUE(Gone("FormLinkFile"));
  const std::string console = ShownWindowTitled("FormZembrio");
  ASSERT_FALSE(console.empty()) << "no console after the settings window";

  // Ctrl+F10 brings the settings window back over the running console.
  EXPECT_TRUE(KeysTo(console, "ctrl+F10"));
  const std::string again = ShownWindowTitled("FormLinkFile");
  ASSERT_FALSE(again.empty()) << "Ctrl+F10 showed no settings window";
  EXPECT_TRUE(KeysTo(again, "Return"));
  EXPECT_TRUE(Gone("FormLinkFile"));

  // Closing the console ends the program.
  EXPECT_TRUE(KeysTo(console, "alt+F4"));
  EXPECT_EQ(Program.Ended(60s), std::optional<int>(0));

  // The first start made the 26 slot keys with their first-start titles.
  setenv("XDG_DATA_HOME", (Home.Path() / "data").c_str(), 1);
  TRegistry reg;
  for (int n : {1, 17, 26}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(ReadSlotValue(reg, JobConsoleRootKey, n, "Title"), std::string("Function ") + SlotLetter(n));
  }
}

// A FIFO in place of the drive setting is reported in a box at the start,
// and the program goes on to its first start.
TEST(QuorvexSettingsFileE2ETest, ASettingsFileThatIsNoRegularFileIsReportedAndTheProgramGoesOn)
{
  UseOwnDisplay();
  TempDir home;
  const std::filesystem::path settings = home.Path() / "config" / "slot-consoles" / "drives.ini";
  std::filesystem::create_directories(settings.parent_path());
  ASSERT_EQ(mkfifo(settings.c_str(), 0600), 0);
  RunningProgram program;
  ASSERT_TRUE(program.Start(QUORVEX_PROGRAM, {{"XDG_DATA_HOME", (home.Path() / "data").string()},
                                              {"XDG_CONFIG_HOME", (home.Path() / "config").string()}}));
  const std::string box = ShownWindowTitled("Quorvex", 20s);
  ASSERT_FALSE(box.empty()) << "no message about the drive setting";
  EXPECT_TRUE(ShownWindowTitled("FormLinkFile", 0ms).empty()) << "the program went on before the message";
  KeysTo(box, "Return");
  EXPECT_FALSE(ShownWindowTitled("FormLinkFile", 20s).empty()) << "the program did not go on";
}

}
