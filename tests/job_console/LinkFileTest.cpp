/*
 * Tests the settings window that shows, for each lettered slot A to Z, a title memo, a file-name
 * edit and two speed buttons. The window loads these from per-slot registry values and writes them
 * back when it closes. Each test seeds the registry through the ConsoleFixture helpers, drives the
 * modal window from inside its loop through ShowSettings, then checks the stored values and the
 * errors the fixture collected. The cases cover layout and tab order, each way of closing,
 * byte-exact round trips, first-start defaults, failed loads and saves, and the Save Key button,
 * which depends on the backup privilege.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "job_console/LinkFile.h"
#include "platform/registry/BackupPrivilege.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/SpeedButton.h"
#include "platform/vcl/Timer.h"
#include "tests/job_console/ConsoleFixture.h"
#include "tests/support/FormDriver.h"
#include "tests/support/StoredTexts.h"
#include "tests/support/TextFit.h"

using namespace quorvex;
using namespace std::string_literals;

namespace {

// Maps a slot number to its letter: L(1) is "A" and L(26) is "Z". Callers keep n in 1..26.
std::string L(int n) { return std::string(1, char('A' + n - 1)); }

class LinkFileTest : public ConsoleFixture {
protected:
  void TearDown() override
  {
    // Turns the privilege off before the base teardown, so a test that enabled it leaves it off
    // for the next test.
    EnableBackupPrivilege(false);
    ConsoleFixture::TearDown();
  }
  // Creates the settings window, runs action inside its modal loop (the
  // action closes it), and frees it, as the console does.
  void ShowSettings(std::function<void(TFormLinkFile&)> action)
  {
    // The unique_ptr frees the form after ShowModal returns, as the console does.
    std::unique_ptr<TFormLinkFile> form(NewForm<TFormLinkFile>(nullptr));
    bool ran = false;
    // ran shows the callback fired; without it, a callback that never ran would leave every
    // expectation inside the action unchecked and the test still passing.
    WhenModalForm([&](TForm& f) {
      ran = true;
      action(static_cast<TFormLinkFile&>(f));
    });
    form->ShowModal();
    EXPECT_TRUE(ran);
  }
  // Memos are named "MemoA" to "MemoZ" and edits "ExeNameA" to "ExeNameZ", so L(n) picks the slot.
  static TMemo* Memo(TForm& f, int n) { return f.Find<TMemo>("Memo" + L(n)); }
  static TEdit* Edit(TForm& f, int n) { return f.Find<TEdit>("ExeName" + L(n)); }
};

// Latin and Chinese texts fit their controls in the faces that stand in for
// the layout's fonts, as in the workbook console's settings window; the
// headers and letters, sized to their texts, show at their font's own width.
TEST_F(LinkFileTest, EveryTextOfTheLayoutFitsItsControl)
{
  // The form is only created, never shown; text fit is judged on the layout as built.
  std::unique_ptr<TFormLinkFile> form(NewForm<TFormLinkFile>(nullptr));
  // Comparing with an empty vector makes gtest print the offending texts on failure.
  EXPECT_EQ(TextsThatDoNotFit(*form), std::vector<std::string>{});
  EXPECT_EQ(TextsNarrowedThatFit(*form), std::vector<std::string>{});
}

TEST_F(LinkFileTest, LayoutOfTheRows)
{
  SetTitles({});
  ShowSettings([](TFormLinkFile& f) {
    EXPECT_EQ(f.Caption(), "FormLinkFile");
    EXPECT_EQ(f.Width(), 800);
    EXPECT_EQ(f.Height(), 630);
    EXPECT_EQ(f.Position(), poScreenCenter);
    EXPECT_EQ(f.LabelCode->Caption(), "Code");
    EXPECT_EQ(f.LabelTitle->Left(), 133);
    EXPECT_EQ(f.LabelLink->Caption(), "Link File Name");
    EXPECT_EQ(f.BBClose->Kind(), bkClose);
    EXPECT_EQ((TRect{f.BBClose->Left(), f.BBClose->Top(), f.BBClose->Width(), f.BBClose->Height()}),
              (TRect{733, 4, 55, 25}));
    EXPECT_EQ(f.Button1->Caption(), "Save Key");
    EXPECT_EQ(f.ActiveControl(), f.BBClose);

    // Row tops: the pattern 19 + 22 (n - 1), row Z at 570; the memos of A to
    // M a pixel higher; the letters 1, 2 or 3 pixels lower.
    struct TRow {
      int Slot;
      int Top;
      int MemoTop;
      int LabelTop;
    };
    // The chosen rows sit where an offset changes. Slot 10 has top 19 + 22 * 9 = 217 and its
    // letter at +2, where slot 9's is at +1. Slot 14's memo is level with its row, where slot 13's
    // is one pixel higher. Slot 26 is at 570, not 569.
    for (TRow r : {TRow{1, 19, 18, 20}, TRow{9, 195, 194, 196}, TRow{10, 217, 216, 219}, TRow{13, 283, 282, 285},
                   TRow{14, 305, 305, 307}, TRow{17, 371, 371, 373}, TRow{18, 393, 393, 396},
                   TRow{25, 547, 547, 550}, TRow{26, 570, 570, 573}}) {
      SCOPED_TRACE(r.Slot);
      // Detail buttons are named by the two-digit slot and pickers by the letter; slot 9 gives
      // "SB09" and "SBI".
      const std::string two = (r.Slot < 10 ? "0" : "") + std::to_string(r.Slot);
      auto* detail = f.Find<TSpeedButton>("SB" + two);
      auto* picker = f.Find<TSpeedButton>("SB" + L(r.Slot));
      auto* label = f.Find<TLabel>("Label" + L(r.Slot));
      // Stops this row before the pointers are dereferenced.
      ASSERT_TRUE(detail && picker && label);
      EXPECT_EQ((TRect{detail->Left(), detail->Top(), detail->Width(), detail->Height()}), (TRect{225, r.Top, 23, 22}));
      EXPECT_EQ((TRect{picker->Left(), picker->Top(), picker->Width(), picker->Height()}), (TRect{702, r.Top, 23, 22}));
      // The Tag holds the slot number, for example 9 for both SB09 and SBI.
      EXPECT_EQ(detail->Tag(), r.Slot);
      EXPECT_EQ(picker->Tag(), r.Slot);
      EXPECT_EQ((TRect{Edit(f, r.Slot)->Left(), Edit(f, r.Slot)->Top(), Edit(f, r.Slot)->Width(), Edit(f, r.Slot)->Height()}),
                (TRect{406, r.Top, 297, 23}));
      EXPECT_EQ((TRect{Memo(f, r.Slot)->Left(), Memo(f, r.Slot)->Top(), Memo(f, r.Slot)->Width(), Memo(f, r.Slot)->Height()}),
                (TRect{65, r.MemoTop, 160, 24}));
      EXPECT_EQ(label->Left(), 39);
      EXPECT_EQ(label->Top(), r.LabelTop);
      EXPECT_EQ(label->Caption(), L(r.Slot));
      EXPECT_EQ(label->Font()->Color(), clNavy);
    }

    // Tab walks BBClose, Button1, the file-name edits, then the title memos.
    std::vector<std::string> order;
    // 54 presses cover BBClose, Button1, 26 edits and 26 memos; edits land at indexes 2..27 and
    // memos at 28..53.
    for (int i = 0; i < 2 + 2 * 26; ++i) {
      order.push_back(f.ActiveControl()->Name());
      PressKey(&f, VK_TAB);
      // Lets the focus change be handled before the next ActiveControl read.
      Application->ProcessMessages();
    }
    EXPECT_EQ(order[0], "BBClose");
    EXPECT_EQ(order[1], "Button1");
    EXPECT_EQ(order[2], "ExeNameA");
    EXPECT_EQ(order[27], "ExeNameZ");
    EXPECT_EQ(order[28], "MemoA");
    EXPECT_EQ(order[53], "MemoZ");
    EXPECT_EQ(f.ActiveControl(), f.BBClose) << "round again";
    ClickOn(f.BBClose);
  });
}

TEST_F(LinkFileTest, RowsAreLoadedAndEveryWayOfClosingWritesAll26)
{
  struct TWay {
    const char* Name;
    std::function<void(TFormLinkFile&)> Close;
  };
  // Four ways to close; each pass must still write all 26 rows.
  const std::vector<TWay> ways = {
      {"BBClose", [](TFormLinkFile& f) { ClickOn(f.BBClose); }},
      {"Enter on BBClose",
       [](TFormLinkFile& f) {
         f.BBClose->SetFocus();
         PressKey(&f, VK_RETURN);
       }},
      {"close box", [](TFormLinkFile& f) { CloseBox(&f); }},
      {"Alt+F4", [](TFormLinkFile& f) { PressKey(&f, VK_F4, {ssAlt}); }},
  };
  for (const TWay& way : ways) {
    SCOPED_TRACE(way.Name);
    // The registry is reseeded on each pass so one way's writes do not feed the next.
    SetTitles({"One", "Two\r\nlines", "Three"});
    // The 10 bytes include the terminating NUL; the edit shows the 9 characters without it.
    SetValue(Slot(1), "FileName", REG_SZ, std::string("C:\\in.txt\0", 10));
    SetValue(Slot(4), "Title", REG_EXPAND_SZ, std::string("%TEMP%\0", 7));
    // A REG_NONE value with no bytes loads as an empty title without an error.
    SetValue(Slot(5), "Title", REG_NONE, "");
    ShowSettings([&](TFormLinkFile& f) {
      EXPECT_EQ(Memo(f, 1)->Text(), "One");
      EXPECT_EQ(Edit(f, 1)->Text(), "C:\\in.txt");
      EXPECT_EQ(Memo(f, 2)->Text(), "Two\r\nlines");
      EXPECT_EQ(Memo(f, 4)->Text(), "%TEMP%");
      EXPECT_EQ(Memo(f, 5)->Text(), "");
      // Esc closes nothing.
      PressKey(&f, VK_ESCAPE);
      // Gives a handled Esc the chance to hide the window before Visible is read.
      Application->ProcessMessages();
      EXPECT_TRUE(f.Visible());
      // Clearing slot 1's title must store an empty string rather than keep "One".
      Memo(f, 1)->SetText("");
      Memo(f, 3)->SetText("Three\r\nand four");
      Edit(f, 26)->SetText("D:\\last.xls");
      way.Close(f);
    });
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(Stored(Slot(1), "Title"), "");
    EXPECT_EQ(Stored(Slot(1), "FileName"), "C:\\in.txt");
    EXPECT_EQ(Stored(Slot(2), "Title"), "Two\r\nlines");
    EXPECT_EQ(Stored(Slot(3), "Title"), "Three\r\nand four");
    EXPECT_EQ(Stored(Slot(4), "Title"), "%TEMP%") << "written back as REG_SZ";
    EXPECT_EQ(Stored(Slot(5), "Title"), "");
    EXPECT_EQ(Stored(Slot(26), "FileName"), "D:\\last.xls");
    EXPECT_EQ(Stored(Slot(26), "Title"), "");
  }
}

TEST_F(LinkFileTest, StoredBytesGoBackUnchangedUnlessTheUserEditsThem)
{
  SetTitles({});
  const std::vector<TStoredText>& texts = StoredTexts();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SetValue(Slot(int(i) + 1), "Title", REG_SZ, texts[i].Before);
    SetValue(Slot(int(i) + 1), "FileName", REG_SZ, texts[i].Before);
  }
  // The first slot after the stored-text cases, so there must be fewer than 26 cases.
  const int edited = int(texts.size()) + 1;
  // The s literal keeps the embedded NULs. The title holds a UTF-8 no-break space, a bare LF and a
  // 0xFF byte that is not UTF-8.
  SetValue(Slot(edited), "Title", REG_SZ, "a\xC2\xA0" "b\n\xFF\0"s);
  SetValue(Slot(edited), "FileName", REG_SZ, "C:\\\xFF\0"s);
  ShowSettings([&](TFormLinkFile& f) {
    Memo(f, edited)->SetFocus();
    // Ctrl+End puts the caret after the last character, so "!" is appended.
    PressKey(&f, VK_END, {ssCtrl});
    TypeText(&f, "!");
    Edit(f, edited)->SetFocus();
    PressKey(&f, VK_END);
    TypeText(&f, "x");
    ClickOn(f.BBClose);
  });
  EXPECT_TRUE(Errors.empty());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i].Case);
    // Unedited slots must come back exactly as the After bytes.
    EXPECT_EQ(Value(Slot(int(i) + 1), "Title")->Data, texts[i].After);
    EXPECT_EQ(Value(Slot(int(i) + 1), "FileName")->Data, texts[i].After);
  }
  // What the rows edited show: their line break as CR LF, a byte that is no
  // UTF-8 as the replacement character it showed as.
  EXPECT_EQ(Value(Slot(edited), "Title")->Data, "a\xC2\xA0" "b\r\n\xEF\xBF\xBD!\0"s);
  // The edit's 0xFF became U+FFFD (EF BF BD), followed by the typed x and the terminating NUL.
  EXPECT_EQ(Value(Slot(edited), "FileName")->Data, "C:\\\xEF\xBF\xBDx\0"s);
}

TEST_F(LinkFileTest, FirstStartWritesTheFirstStartTitles)
{
  // With no SetTitles, the window shows the first-start titles "Function A" to "Function Z".
  ShowSettings([](TFormLinkFile& f) {
    for (int n = 1; n <= 26; ++n) {
      EXPECT_EQ(Memo(f, n)->Text(), "Function " + L(n));
      EXPECT_EQ(Edit(f, n)->Text(), "");
    }
    // Enter closes the window because BBClose is the active control.
    PressKey(&f, VK_RETURN);
  });
  for (int n = 1; n <= 26; ++n) {
    EXPECT_EQ(Stored(Slot(n), "Title"), "Function " + L(n));
    EXPECT_EQ(Stored(Slot(n), "FileName"), "");
    // Stored gives "<missing>" for a value that does not exist.
    EXPECT_EQ(Stored(Slot(n), "01"), "<missing>") << "detail values come with the detail window";
  }
}

TEST_F(LinkFileTest, ATitleMemoGrowsWhileItHasTheFocus)
{
  SetTitles({});
  ShowSettings([](TFormLinkFile& f) {
    TMemo* c = Memo(f, 3);
    c->SetFocus();
    Application->ProcessMessages();
    EXPECT_EQ(c->Height(), 100);
    EXPECT_EQ(c->Width(), 160);
    // The focused memo moves to the end of Controls, so it is drawn over the rows below it.
    EXPECT_EQ(f.Controls(f.ControlCount() - 1), c) << "in front of the rows below";
    Memo(f, 4)->SetFocus();
    Application->ProcessMessages();
    EXPECT_EQ(c->Height(), 24);
    // Memo C returns to 19 + 22 * 2 - 1 = 62.
    EXPECT_EQ(c->Top(), 62);
    EXPECT_EQ(Memo(f, 4)->Height(), 100);
    f.BBClose->SetFocus();
    Application->ProcessMessages();
    EXPECT_EQ(Memo(f, 4)->Height(), 24);
    ClickOn(f.BBClose);
  });
}

TEST_F(LinkFileTest, AFailedLoadLeavesTheRowsNotLoadedDisabledAndUnwritten)
{
  SetTitles({"One", "Two", "Three", "Four", "Five", "Six"});
  // The four bytes are the DWORD 5; loading a REG_DWORD as a file name raises "Invalid data type"
  // and ends the load there.
  SetValue(Slot(5), "FileName", REG_DWORD, std::string("\x05\0\0\0", 4));
  ShowSettings([](TFormLinkFile& f) {
    EXPECT_EQ(Memo(f, 4)->Text(), "Four");
    EXPECT_TRUE(Edit(f, 4)->Enabled());
    EXPECT_EQ(Memo(f, 5)->Text(), "Five") << "its title was loaded";
    EXPECT_TRUE(Memo(f, 5)->Enabled());
    // Slot 5's title loaded before the failure, so its memo stays enabled while its edit is
    // disabled; row 6 is neither loaded nor enabled.
    EXPECT_FALSE(Edit(f, 5)->Enabled());
    EXPECT_EQ(Memo(f, 6)->Text(), "");
    EXPECT_FALSE(Memo(f, 6)->Enabled());
    Memo(f, 1)->SetText("Edited");
    Memo(f, 5)->SetText("Five edited");
    ClickOn(f.BBClose);
  });
  EXPECT_EQ(Errors, std::vector<std::string>{"Invalid data type for 'FileName'"});
  // Rows and titles loaded before the failure are saved, slot 5's DWORD stays type 4, and row 6
  // keeps its stored title.
  EXPECT_EQ(Stored(Slot(1), "Title"), "Edited");
  EXPECT_EQ(Stored(Slot(5), "Title"), "Five edited");
  EXPECT_EQ(Stored(Slot(5), "FileName"), "<type 4>");
  EXPECT_EQ(Stored(Slot(6), "Title"), "Six");
  EXPECT_EQ(Stored(Slot(26), "Title"), "");
}

TEST_F(LinkFileTest, ASlotKeyDeletedBeforeTheWindowIsMadeIsMadeAgain)
{
  SetTitles({"One", "Two"});
  // Slot B's key is gone before loading; the row shows empty and enabled, and the close writes it
  // again with empty values.
  DeleteKey(Slot(2));
  ShowSettings([](TFormLinkFile& f) {
    EXPECT_EQ(Memo(f, 2)->Text(), "");
    EXPECT_TRUE(Memo(f, 2)->Enabled());
    ClickOn(f.BBClose);
  });
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(Stored(Slot(2), "Title"), "");
  EXPECT_EQ(Stored(Slot(2), "FileName"), "");
}

TEST_F(LinkFileTest, ASlotKeyDeletedBeforeTheCloseFailsOnceThenTheWindowCloses)
{
  SetTitles({"One", "Two", "Three"});
  // Looks at the window once the modal loop has handled the first close.
  TTimer afterFirstClose(nullptr);
  afterFirstClose.SetEnabled(false);
  afterFirstClose.SetInterval(20);
  ShowSettings([&](TFormLinkFile& f) {
    Memo(f, 1)->SetText("First");
    Memo(f, 3)->SetText("Third");
    // Deleting slot 2's key after the load makes its title write fail on the first close.
    DeleteKey(Slot(2));
    afterFirstClose.OnTimer = [&](TObject*) {
      afterFirstClose.SetEnabled(false);
      EXPECT_TRUE(f.Visible()) << "the first failed save keeps the window open";
      EXPECT_EQ(Errors, std::vector<std::string>{"Failed to set data for 'Title'"});
      EXPECT_EQ(Stored(Slot(1), "Title"), "First");
      // Slot 3 still holds "Three": the save stopped at slot 2, so later rows were not written.
      EXPECT_EQ(Stored(Slot(3), "Title"), "Three");
      // The second close reports the failure again and this time closes the window.
      ClickOn(f.BBClose);
    };
    afterFirstClose.SetEnabled(true);
    ClickOn(f.BBClose);
  });
  EXPECT_EQ(Errors.size(), 2u) << "reported again, and closed";
  // The failed save does not create slot 2's key again.
  EXPECT_EQ(Stored(Slot(2), "Title"), "<missing>");
}

TEST_F(LinkFileTest, SaveKeyNeedsThePrivilegeAndNeverReplacesAFile)
{
  SetTitles({"One"});
  // Save Key writes its file at the root of drive C under this name.
  const std::filesystem::path file = DriveC() / "Brelno";
  // Each call edits slot 1 without saving, clicks Save Key, and checks the window stays open. It
  // then closes the window, which stores the edit in the registry.
  auto saveKey = [this] {
    ShowSettings([](TFormLinkFile& f) {
      Memo(f, 1)->SetText("Not yet saved");
      ClickOn(f.Button1);
      Application->ProcessMessages();
      EXPECT_TRUE(f.Visible());
      ClickOn(f.BBClose);
    });
  };

  saveKey();
  EXPECT_FALSE(std::filesystem::exists(file)) << "refused without the backup privilege";

  EnableBackupPrivilege(true);
  // Reseeds "One" because the previous close stored "Not yet saved".
  SetTitles({"One"});
  saveKey();
  ASSERT_TRUE(std::filesystem::exists(file));
  {
    // Scoped so the store is released before the file's time and size are read.
    TRegistryStore saved(file);
    auto a = saved.FindKey(saved.Root(), "A");
    ASSERT_TRUE(a);
    auto title = saved.ReadValue(*a, "Title");
    ASSERT_TRUE(title);
    // The title is read back with its NUL.
    EXPECT_EQ(title->Data, std::string("One\0", 4)) << "the registry as it was, without the unsaved edit";
    EXPECT_TRUE(saved.FindKey(saved.Root(), "Z"));
  }

  // The file's time and size are recorded so the third call can be shown to leave the existing
  // file untouched.
  const auto before = std::filesystem::last_write_time(file);
  const auto size = std::filesystem::file_size(file);
  saveKey();
  EXPECT_EQ(std::filesystem::last_write_time(file), before);
  EXPECT_EQ(std::filesystem::file_size(file), size);
  EXPECT_TRUE(Errors.empty()) << "nothing is reported";
}

}
