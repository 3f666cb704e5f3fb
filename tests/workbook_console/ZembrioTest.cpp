/*
 * Tests the console window: one button per slot captioned with its title, an indicator per slot in
 * the top bar, and opening a slot's linked file through the shell. It also covers tiling the
 * windows docked in its host area, and Ctrl+F10 opening the settings window. The Console fixture
 * makes the console and, when asked, shows it and handles the messages that activate it. Launches
 * are read back from the recorder's file of the workbook fixture. Glyphs are compared pixel by
 * pixel against pictures drawn from the console's own image list.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QMdiSubWindow>

#include "common/SlotKey.h"
#include "platform/registry/RegistryTypes.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/QtBridge.h"
#include "platform/winapi/DockArea.h"
#include "platform/winapi/WindowFunctions.h"
#include "tests/support/FormDriver.h"
#include "tests/support/TextFit.h"
#include "tests/workbook_console/WorkbookFixture.h"
#include "workbook_console/LinkFile.h"
#include "workbook_console/Zembrio.h"

using ravulen::TFormLinkFile;
using ravulen::TFormZembrio;

namespace {

using namespace std::string_literals;

struct TPicture {
  int Width;
  int Height;
  std::vector<std::uint32_t> Pixels;
  // Equal only with the same size and every pixel the same.
  bool operator==(const TPicture&) const = default;
};

TPicture PictureOf(const TBitmap& bitmap) { return {bitmap.Width(), bitmap.Height(), bitmap.Pixels()}; }

TPicture Glyph(TFormZembrio& console, char letter)
{
  return PictureOf(*console.Find<TSpeedButton>("SB"s + letter)->Glyph());
}

// The picture that image index of the console's image list draws over what
// the bitmap held.
TPicture Drawn(TFormZembrio& console, std::vector<int> images)
{
  TBitmap bitmap;
  // Images are drawn in order onto one bitmap, so {1, 0} gives image 0 drawn over image 1.
  for (int image : images)
    console.ImageList0->GetBitmap(image, &bitmap);
  return PictureOf(bitmap);
}

// Closes a modal window by its close box. The message that follows wakes its
// modal loop: a close asked for from a timer of a loop nested in a key
// handler would else wait for the next message.
void Close(TForm& form)
{
  CloseBox(&form);
  // An empty callback, used only for the message it posts.
  Later([] {});
}

QRect FrameGeometry(TForm* docked) { return winapi::TDockArea::FrameOf(vcl::WidgetOf(docked))->geometry(); }

class Console : public WorkbookFixture {
protected:
  // The console, made as the program block makes it; shown when asked.
  TFormZembrio& Make(bool show = true)
  {
    // A second call destroys the console made before it.
    FConsole.reset(NewForm<TFormZembrio>(nullptr));
    if (show) {
      FConsole->Show();
      // The window system activates the console on its next message.
      Application->ProcessMessages();
    }
    return *FConsole;
  }
  TBitBtn* Button(char letter) { return FConsole->Find<TBitBtn>("BB"s + letter); }
  // A plain form of ours docked into the host area and shown.
  TForm* DockForm(const std::string& caption)
  {
    // Owned by the console, so it is destroyed with it; the SetParent below puts it into the host
    // area.
    auto* form = NewForm<TForm>(FConsole.get());
    form->SetCaption(caption);
    ::SetParent(form->Handle(), FConsole->GBSplitter->Handle());
    form->Show();
    return form;
  }
  void TearDown() override
  {
    // The console goes before the fixture's own teardown handles the remaining messages.
    FConsole.reset();
    WorkbookFixture::TearDown();
  }

  std::unique_ptr<TFormZembrio> FConsole;
};

TEST_F(Console, SlotButtonsAndIndicatorsComeFromTheTitlesWithIdleGlyphs)
{
  SetSlot('A', "Alpha", "");
  // A file without a title counts as empty: B's button stays disabled.
  SetSlot('B', "", "C:\\b.csv");
  SetSlot('D', "Two\r\nLines", "");
  TFormZembrio& console = Make(false);

  EXPECT_EQ(Button('A')->Caption(), "Alpha");
  EXPECT_TRUE(Button('A')->Enabled());
  EXPECT_EQ(console.Find<TSpeedButton>("SBA")->Hint(), "Alpha");
  EXPECT_EQ(Button('D')->Caption(), "Two\r\nLines");
  for (char empty : {'B', 'C', 'Z'}) {
    EXPECT_EQ(Button(empty)->Caption(), "") << empty;
    EXPECT_FALSE(Button(empty)->Enabled()) << empty;
    EXPECT_EQ(console.Find<TSpeedButton>("SB"s + empty)->Hint(), "") << empty;
  }
  // Image 1 is the idle glyph, and every indicator must show it.
  const TPicture idle = Drawn(console, {1});
  for (int n = 1; n <= SlotCount; ++n)
    EXPECT_TRUE(Glyph(console, SlotLetter(n)) == idle) << SlotLetter(n);
  // Unlike the settings window, the console creates no missing slot key.
  EXPECT_FALSE(SlotKeyExists('C')) << "the console only reads";
  EXPECT_EQ(Errors, std::vector<std::string>{});
}

TEST_F(Console, SlotButtonsAndIndicatorsAreLaidOutByLetter)
{
  SetSlot('A', "Alpha", "");
  TFormZembrio& console = Make(false);
  const struct {
    char Letter;
    int Left;
    int Top;
  } buttons[] = {{'A', 1, 8}, {'B', 78, 8}, {'M', 936, 8}, {'N', 1, 68}, {'O', 78, 68}, {'Z', 936, 68}};
  for (const auto& b : buttons) {
    TBitBtn* button = Button(b.Letter);
    EXPECT_EQ(button->Parent(), console.GBGroup);
    EXPECT_EQ((TRect{button->Left(), button->Top(), button->Left() + button->Width(), button->Top() + button->Height()}),
              (TRect{b.Left, b.Top, b.Left + 78, b.Top + 57}))
        << b.Letter;
    // Tag is the slot number, for example 'A' gives 1; tab order counts from 0.
    EXPECT_EQ(button->Tag(), b.Letter - 64);
    EXPECT_EQ(button->TabOrder(), b.Letter - 65);
  }
  // The top bar: Hide on the left, Set and Close on the right, the
  // indicators in between.
  console.Show();
  EXPECT_EQ(console.PanelTop->Height(), 28);
  EXPECT_EQ(console.ToolBar1->Width(), 40);
  EXPECT_EQ(console.ToolBar3->Width(), 63);
  EXPECT_EQ(console.ToolBar2->Left(), console.ToolBar1->Left() + 40);
  EXPECT_EQ(console.ToolBar2->Left() + console.ToolBar2->Width(), console.ToolBar3->Left());
  EXPECT_EQ(console.GBGroup->Top(), 28);
  EXPECT_EQ(console.GBSplitter->Top(), 155);
  for (char letter : {'A', 'B', 'Z'}) {
    auto* indicator = console.Find<TSpeedButton>("SB"s + letter);
    EXPECT_EQ(indicator->Parent(), console.ToolBar2);
    // Indicators sit 35 pixels apart from the bar's left, for example 'Z' at 35 * 25 = 875.
    EXPECT_EQ(indicator->Left(), 35 * (letter - 65));
    EXPECT_EQ(indicator->Width(), 35);
    EXPECT_EQ(indicator->Caption(), std::string(1, letter));
  }
  EXPECT_EQ(TextsNarrowedThatFit(console), std::vector<std::string>{});
}

TEST_F(Console, ATitleOfAnotherTypeStopsTheTitlesAtItsSlotAndKeepsTheDesignGlyphs)
{
  SetSlot('C', "Gamma", "");
  // Slot D's title has another type: reading stops there with one error.
  SetSlotValue('D', "Title", REG_DWORD, "\x01\x00\x00\x00"s);
  SetSlot('E', "Echo", "");
  TFormZembrio& console = Make();

  EXPECT_EQ(Errors, std::vector<std::string>{"Invalid data type for 'Title'"});
  EXPECT_EQ(Button('C')->Caption(), "Gamma");
  for (char kept : {'D', 'E', 'Z'}) {
    // From D on, the buttons keep the captions of the design, such as "BBD", and stay enabled.
    EXPECT_EQ(Button(kept)->Caption(), "BB"s + kept);
    EXPECT_TRUE(Button(kept)->Enabled());
  }
  EXPECT_EQ(Glyph(console, 'A').Width, 32) << "the lit and the grey bulb of the design";
}

TEST_F(Console, FirstStartClosedWithoutInputLeavesEverySlotEmpty)
{
  bool shown = false;
  // With no slot keys, making the console opens the settings window modally before Make returns.
  WhenModalForm([&](TForm& form) {
    shown = dynamic_cast<TFormLinkFile*>(&form) != nullptr;
    CloseBox(&form);
  });
  Make(false);

  EXPECT_TRUE(shown);
  for (int n = 1; n <= SlotCount; ++n) {
    EXPECT_EQ(Stored(SlotLetter(n), "Title"), "\0"s);
    EXPECT_EQ(Stored(SlotLetter(n), "FileName"), "\0"s);
    EXPECT_FALSE(Button(SlotLetter(n))->Enabled());
  }
  EXPECT_EQ(Errors, std::vector<std::string>{});
}

TEST_F(Console, FirstStartInputShowsInTheSlotButtonsAtOnce)
{
  WhenModalForm([&](TForm& form) {
    form.Find<TMemo>("MemoC")->SetText("Gamma");
    CloseBox(&form);
  });
  Make(false);

  // Titles typed on first start are already read by the console, as the close of the settings
  // window wrote them.
  EXPECT_EQ(Button('C')->Caption(), "Gamma");
  EXPECT_TRUE(Button('C')->Enabled());
  EXPECT_FALSE(Button('B')->Enabled());
}

TEST_F(Console, AnEmptiedTitleDisablesItsButtonAtTheNextStartOnly)
{
  SetSlot('B', "Bravo", "");
  TFormZembrio& console = Make();
  WhenModalForm([&](TForm& form) {
    form.Find<TMemo>("MemoB")->SetText("");
    Close(form);
  });
  // Ctrl+F10 opens the settings window; Close wakes its modal loop.
  PressKey(&console, VK_F10, {ssCtrl});
  EXPECT_EQ(Stored('B', "Title"), "\0"s);
  EXPECT_TRUE(Button('B')->Enabled()) << "titles are read at creation only";

  // A fresh console reads the emptied title and disables B.
  Make();
  EXPECT_FALSE(Button('B')->Enabled());
  EXPECT_EQ(Button('B')->Caption(), "");
}

TEST_F(Console, OpeningASlotLaunchesTheBareNameInItsDirectory)
{
  MakeFile("book.csv");
  MakeFile("data/two.csv");
  MakeFile("work/bare.csv");
  std::filesystem::create_directories(Drive() / "work");
  const struct {
    const char* Linked;
    std::filesystem::path Dir;
    const char* Name;
  } cases[] = {
      {"C:\\book.csv", Drive(), "book.csv"},
      {"C:\\data\\two.csv", Drive() / "data", "two.csv"},
      // A bare name in the working directory goes with an empty directory.
      {"bare.csv", Drive() / "work", "bare.csv"},
  };
  // The bare name "bare.csv" is resolved against this working directory.
  std::filesystem::current_path(Drive() / "work");
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    SetSlot('A', "Alpha", c.Linked);
    TFormZembrio& console = Make();
    ClickOn(Button('A'));
    // The recorder's file keeps every launch, so the expected list grows with each pass.
    expected.push_back(Launch(c.Dir, c.Dir / c.Name));
    EXPECT_EQ(Launches(), expected) << c.Linked;
    EXPECT_EQ(Glyph(console, 'A'), Drawn(console, {1, 0})) << "lit bulb drawn over the idle one";
    EXPECT_EQ(Glyph(console, 'B'), Drawn(console, {1}));
  }
  EXPECT_EQ(Errors, std::vector<std::string>{});
}

TEST_F(Console, AMissingLinkedFileShowsItsPathAndNothingElseHappens)
{
  MakeFile("data/other.csv");
  const struct {
    const char* Linked;
    const char* Message;
  } cases[] = {
      {"C:\\data\\book.csv", "C:\\data\\book.csv not exists !"},
      {"", " not exists !"},
      {"C:\\data", "C:\\data not exists !"},
  };
  for (const auto& c : cases) {
    SetSlot('A', "Alpha", c.Linked);
    TFormZembrio& console = Make();
    std::string seen;
    AnswerMessageBox("OK", [&](const TMessageBoxSeen& box) { seen = box.Text; });
    ClickOn(Button('A'));
    EXPECT_EQ(seen, c.Message);
    // The indicator stays idle, and nothing is launched.
    EXPECT_EQ(Glyph(console, 'A'), Drawn(console, {1})) << c.Linked;
  }
  EXPECT_EQ(Launches(), std::vector<std::string>{});
}

TEST_F(Console, AFailedLaunchLeavesTheIndicatorLit)
{
  // No program is associated with the file's type: the shell refuses it.
  MakeFile("notes.unknown");
  SetSlot('A', "Alpha", "C:\\notes.unknown");
  TFormZembrio& console = Make();
  ClickOn(Button('A'));
  EXPECT_EQ(Launches(), std::vector<std::string>{});
  // The indicator is lit before the shell is asked, and the refused launch reports no error.
  EXPECT_EQ(Glyph(console, 'A'), Drawn(console, {1, 0})) << "lit before the launch, whatever its outcome";
  EXPECT_EQ(Errors, std::vector<std::string>{});
}

TEST_F(Console, AWindowWithTheWorkbookTitleStopsTheClickUntilItIsDocked)
{
  MakeFile("book.csv");
  SetSlot('A', "Alpha", "C:\\book.csv");
  TFormZembrio& console = Make();
  // Hidden, and titled in other letter cases.
  std::unique_ptr<TForm> open(NewForm<TForm>(nullptr));
  // The title matches the workbook's title regardless of letter case, and the window blocks the
  // click even while hidden.
  open->SetCaption("microsoft EXCEL - BOOK.csv");

  ClickOn(Button('A'));
  EXPECT_EQ(Launches(), std::vector<std::string>{});
  EXPECT_EQ(Glyph(console, 'A'), Drawn(console, {1}));

  // Docked, it is no top-level window: the next click launches again.
  ::SetParent(open->Handle(), console.GBSplitter->Handle());
  ClickOn(Button('A'));
  // The launch starts in the file's directory with the bare name.
  EXPECT_EQ(Launches(), std::vector<std::string>{Launch(Drive(), Drive() / "book.csv")});
  EXPECT_EQ(Glyph(console, 'A'), Drawn(console, {1, 0}));
}

TEST_F(Console, OnlySetAndOpeningASlotTile)
{
  MakeFile("book.csv");
  SetSlot('A', "Alpha", "C:\\book.csv");
  TFormZembrio& console = Make();
  console.SetBounds(0, 0, 1024, 690);
  TForm* first = DockForm("first");
  TForm* second = DockForm("second");
  winapi::TDockArea::FrameOf(vcl::WidgetOf(first))->setGeometry(10, 10, 200, 150);
  winapi::TDockArea::FrameOf(vcl::WidgetOf(second))->setGeometry(40, 60, 200, 150);
  // Frames are set apart so that any tiling shows as a change.
  auto untouched = [&] { return FrameGeometry(first) == QRect(10, 10, 200, 150) && FrameGeometry(second) == QRect(40, 60, 200, 150); };

  ClickOn(console.SB0);
  EXPECT_EQ(console.SB0->Caption(), "Show");
  EXPECT_FALSE(console.GBGroup->Visible());
  EXPECT_EQ(console.GBSplitter->Top(), 28) << "the host area takes the room";
  EXPECT_TRUE(untouched()) << "Hide does not tile";
  ClickOn(console.SB0);
  EXPECT_EQ(console.SB0->Caption(), "Hide");
  EXPECT_TRUE(console.GBGroup->Visible());
  console.SetBounds(0, 0, 900, 600);
  Application->ProcessMessages();
  EXPECT_TRUE(untouched()) << "Show and resizing do not tile";

  const QRect area = winapi::TDockArea::Of(vcl::WidgetOf(console.GBSplitter))->rect();
  auto tiled = [&] {
    // Set tiles side by side: the first frame takes half the width rounded down and the second the
    // rest, for example a width of 801 gives 400 and 401.
    return FrameGeometry(first) == QRect(0, 0, area.width() / 2, area.height()) &&
           FrameGeometry(second) == QRect(area.width() / 2, 0, area.width() - area.width() / 2, area.height());
  };
  ClickOn(console.SBSet);
  EXPECT_TRUE(tiled());

  winapi::TDockArea::FrameOf(vcl::WidgetOf(first))->setGeometry(10, 10, 200, 150);
  // The first frame is moved again so that the tiling done by the click shows.
  ClickOn(Button('A'));
  ASSERT_EQ(Launches().size(), 1u);
  EXPECT_TRUE(tiled()) << "opening a slot tiles, also when nothing was docked";
}

TEST_F(Console, CtrlF10OpensTheSettingsWindowWhateverShiftAndAlt)
{
  MakeFile("book.csv");
  SetSlot('A', "Alpha", "C:\\book.csv");
  const struct {
    Word Key;
    TShiftState Shift;
    bool Opens;
  } cases[] = {
      {VK_F10, {ssCtrl}, true},        {VK_F10, {ssCtrl, ssShift}, true}, {VK_F10, {ssCtrl, ssAlt}, true},
      {VK_F10, {}, false},             {VK_F10, {ssShift}, false},        {'A', {ssCtrl}, false},
  };
  for (const auto& c : cases) {
    TFormZembrio& console = Make();
    bool opened = false;
    // Runs inside the nested modal loop when the settings window opened, finds it among the
    // console's components, notes it is modal and closes it.
    Later([&] {
      for (int i = 0; i < console.ComponentCount(); ++i)
        if (auto* settings = dynamic_cast<TFormLinkFile*>(console.Components(i))) {
          opened = settings->Modal();
          Close(*settings);
        }
    });
    PressKey(&console, c.Key, c.Shift);
    // Gives the posted callback time to run when no modal loop opened.
    ProcessMessagesFor(50);
    EXPECT_EQ(opened, c.Opens) << c.Key << " " << c.Shift.Contains(ssCtrl) << c.Shift.Contains(ssShift)
                               << c.Shift.Contains(ssAlt);
    EXPECT_EQ(console.ComponentCount(), FConsole->ComponentCount());
  }
  EXPECT_EQ(Launches(), std::vector<std::string>{}) << "Ctrl with a letter means nothing here";
  EXPECT_EQ(Errors, std::vector<std::string>{});
}

TEST_F(Console, SlotZFocusStepRunsBeforeItsClick)
{
  MakeFile("z.csv");
  std::filesystem::create_directories(Drive() / "work");
  std::filesystem::current_path(Drive() / "work");
  SetSlot('A', "Alpha", "");
  SetSlot('Z', "Zulu", "C:\\z.csv");
  TFormZembrio& console = Make();
  // Slot A is enabled and takes the focus at show, so slot Z's focus step has not run yet.
  ASSERT_EQ(console.FindComponent("TFormExcelZ"), nullptr) << "slot A's button took the focus";
  auto* samples = NewForm<TForm>(nullptr);
  std::unique_ptr<TForm> samplesOwner(samples);
  samples->SetCaption("MicroSoft Excel - SAMPLES.XLS");

  // Clicking Z first gives it the focus, which runs the focus step before the click itself.
  ClickOn(Button('Z'));
  // The focus step hands the whole stored path to the shell with no
  // directory: the program starts in the working directory. The click then
  // launches the bare name in the file's directory.
  const std::string focusLaunch = Launch(Drive() / "work", Drive() / "z.csv");
  const std::string clickLaunch = Launch(Drive(), Drive() / "z.csv");
  EXPECT_EQ(Launches(), (std::vector<std::string>{focusLaunch, clickLaunch}));
  // The focus step creates a hidden blank form owned by the console, named and captioned
  // "TFormExcelZ".
  auto* blank = console.Find<TForm>("TFormExcelZ");
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->ClassType().ClassName(), "TForm");
  EXPECT_EQ(blank->Caption(), "TFormExcelZ");
  EXPECT_FALSE(blank->Visible());
  // The samples window is no longer found as a top-level window, because the focus step docked it.
  EXPECT_EQ(FindWindowA(nullptr, "MicroSoft Excel - SAMPLES.XLS"), 0u) << "docked";

  // While it keeps the focus, only the click runs.
  ClickOn(Button('Z'));
  EXPECT_EQ(Launches().size(), 3u);
  EXPECT_EQ(Launches().back(), clickLaunch);

  // The focus back on it shows the blank form, and nothing else.
  Button('A')->SetFocus();
  Button('Z')->SetFocus();
  EXPECT_TRUE(blank->Visible());
  EXPECT_EQ(Launches().size(), 3u);
  EXPECT_EQ(Errors, std::vector<std::string>{});
}

TEST_F(Console, SlotZTakesTheFocusAtShowWhenItIsTheFirstEnabledSlotButtonAndMaximizesTheSamplesWindow)
{
  // Z is the only enabled slot, so it takes the focus at show and its focus step runs with no file
  // to launch.
  SetSlot('Z', "Zulu", "");
  std::unique_ptr<TForm> samples(NewForm<TForm>(nullptr));
  samples->SetCaption("microsoft excel - samples.xls");
  TFormZembrio& console = Make();

  EXPECT_TRUE(Button('Z')->Focused());
  QMdiSubWindow* frame = winapi::TDockArea::FrameOf(vcl::WidgetOf(samples.get()));
  ASSERT_NE(frame, nullptr) << "the samples window is docked";
  // The docked samples window is shown maximized in the host area.
  EXPECT_TRUE(frame->isMaximized());
  EXPECT_TRUE(frame->isVisible());
  auto* blank = console.Find<TForm>("TFormExcelZ");
  ASSERT_NE(blank, nullptr);
  EXPECT_FALSE(blank->Visible());
  EXPECT_EQ(Launches(), std::vector<std::string>{}) << "no file is linked";
}

}
