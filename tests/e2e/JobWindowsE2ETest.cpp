#include <algorithm>
#include <chrono>
#include <cctype>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include "common/SlotKey.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/platform/winapi/X11TestSupport.h"

namespace {

using namespace std::chrono_literals;

// A hash of the pixels of a screenshot.
std::string PixelHash(const std::string& shot) { return Output("convert " + shot + " -format '%#' info:"); }

// The job window of a slot as the screen shows it, its frame left out: of
// the two X windows with its title, the frame holds the form.
QImage JobWindowShot(char letter)
{
  std::istringstream ids(Output("xdotool search --name '^TFormVesk" + std::string(1, letter) + "$'"));
  std::string form;
  int width = 0;
  for (std::string id; ids >> id;) {
    const int w = GeometryOf(id).Width;
    if (form.empty() || w < width) {
      form = id;
      width = w;
    }
  }
  const std::string shot = SCREENSHOT_DIR "/job-window-" + std::string(1, letter) + ".png";
  Output("import -window " + form + " " + shot);
  return QImage(QString::fromStdString(shot));
}

// What a job window's form shows at a few points: the middle of the progress
// bar, which fills the tool bar along the top, near either end; the memo
// under it and the panel under that, whose first look tells a drawn window
// from one not drawn yet; the end time line along the panel's bottom.
struct TJobWindowLook {
  explicit TJobWindowLook(QImage shot) : Shot(std::move(shot)) {}

  bool Drawn() const { return !Shot.isNull() && Shot.pixel(4, Shot.height() / 2) != Memo(); }
  bool BarEmpty() const { return Drawn() && BarLeft() == Memo() && BarRight() == Memo(); }
  bool BarFull() const { return Drawn() && BarLeft() == BarRight() && BarRight() != Memo(); }
  QImage EndLine() const { return Shot.copy(0, Shot.height() - 26, Shot.width(), 26); }

private:
  QRgb Memo() const { return Shot.pixel(Shot.width() / 2, 70); }
  QRgb BarLeft() const { return Shot.pixel(4, 12); }
  QRgb BarRight() const { return Shot.pixel(Shot.width() - 4, 12); }

  QImage Shot;
};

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
  void ClickConsole(int x, int y) { ClickAt(Console, x, y); }

  RunningProgram Program;
  std::string Console;
};

TEST_F(JobWindowsE2ETest, ThreeSlotsOpenedWithCtrlLettersRunTheirJobsOnScreen)
{
  Console = ShownWindowTitled("FormZembrio");
  ASSERT_FALSE(Console.empty()) << "the console did not come up";

  // An opened job window takes the focus; a click on the open slot A's
  // button (which changes nothing) gives it back to the console. Each window
  // is awaited, shown, before the next key: the program handles the click and
  // the key after what it did to show it.
  for (char letter : {'a', 'b', 'c'}) {
    ASSERT_TRUE(KeysTo(Console, std::string("ctrl+") + letter)) << "the console did not get the focus";
    const char slot = char(std::toupper(letter));
    ASSERT_FALSE(ShownWindowTitled(std::string("TFormVesk") + slot).empty()) << "no window of slot " << slot;
    ClickConsole(40, 64);
  }
  EXPECT_TRUE(WindowTitled("TFormVeskD", 500ms).empty());

  std::string before = SCREENSHOT_DIR "/job-windows-opened.png";
  std::string after = SCREENSHOT_DIR "/job-windows-run.png";
  Output("import -window root " + before);
  // Each job window as it is drawn before its job: an empty bar and the
  // "End Time" line.
  std::map<char, QImage> unrunEndLines;
  for (char slot : {'A', 'B', 'C'}) {
    SCOPED_TRACE(slot);
    std::optional<TJobWindowLook> look;
    ASSERT_TRUE(WaitUntil([&] { return look.emplace(JobWindowShot(slot)).BarEmpty(); }));
    unrunEndLines[slot] = look->EndLine();
  }
  // Run, on the console's top bar; the three jobs follow one another, each
  // some ten seconds long. A job has ended on the screen once its bar is
  // full and its end time line shows the time.
  ClickConsole(1016 - 115 + 60, 13);
  EXPECT_TRUE(WaitUntil(
    [&] {
      return std::all_of(unrunEndLines.begin(), unrunEndLines.end(), [](const auto& job) {
        const TJobWindowLook look(JobWindowShot(job.first));
        return look.BarFull() && look.EndLine() != job.second;
      });
    },
    5min))
    << "the job windows did not all show their jobs ended";
  Output("import -window root " + after);
  // The names on the panels, the full bars and the time lines.
  EXPECT_NE(PixelHash(before), PixelHash(after)) << "Run changed nothing on the screen";
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(WindowTitled(std::string("TFormVesk") + char('A' + i), 500ms).empty());
  EXPECT_TRUE(Program.Running()) << "the program ended";
}

}
