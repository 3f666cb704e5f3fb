/*
 * Tests the settings window that edits the slot rows: each row has a title memo, a file-name edit
 * and a path picker button. The window loads the rows from the slot keys of the registry store
 * when it is made, and writes them back when it closes. The Settings fixture makes the window
 * under an owner form of its own. It drives the window modally through WhenModalForm, which runs
 * the test's action inside the modal loop before the close box is clicked. Stored values are
 * compared as raw bytes, so a written string ends with its terminating NUL. Errors holds the
 * exception messages the application would otherwise have shown.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/GetPath.h"
#include "common/SlotKey.h"
#include "platform/registry/BackupPrivilege.h"
#include "platform/registry/RegistryTypes.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/SpeedButton.h"
#include "tests/support/FormDriver.h"
#include "tests/support/StoredTexts.h"
#include "tests/support/TextFit.h"
#include "tests/workbook_console/WorkbookFixture.h"
#include "workbook_console/LinkFile.h"

using ravulen::TFormLinkFile;

namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;


class Settings : public WorkbookFixture {
protected:
  void SetUp() override
  {
    WorkbookFixture::SetUp();
    Owner.reset(NewForm<TForm>(nullptr));
  }
  // Window is reset before Owner: destroying the owner first would also destroy the form it owns,
  // which Window still holds.
  void TearDown() override
  {
    Window.reset();
    Owner.reset();
    // The Save Key test turns the privilege on, and turning it off here keeps it from reaching the
    // next test.
    EnableBackupPrivilege(false);
    WorkbookFixture::TearDown();
  }
  // Made, as the console makes it, with an owner of its own.
  TFormLinkFile& Make()
  {
    // A second call destroys the window made before, so each test or loop pass works on one fresh
    // window.
    Window.reset(NewForm<TFormLinkFile>(Owner.get()));
    return *Window;
  }
  // Shown modally; action runs inside, then the close box is clicked (twice
  // when asked, for a close that failed once).
  void ShowAndClose(const std::function<void(TFormLinkFile&)>& action = {})
  {
    // The handler is registered before ShowModal, because ShowModal only returns once the form has
    // closed.
    WhenModalForm([&](TForm& form) {
      if (action)
        action(static_cast<TFormLinkFile&>(form));
      CloseBox(&form);
    });
    Window->ShowModal();
  }
  // Looked up by name, for example 'K' gives "MemoK"; the edit is "EditK".
  TMemo* Memo(char letter) { return Window->Find<TMemo>("Memo"s + letter); }
  TEdit* Edit(char letter) { return Window->Find<TEdit>("Edit"s + letter); }

  std::unique_ptr<TForm> Owner;
  std::unique_ptr<TFormLinkFile> Window;
};

TEST_F(Settings, RowsAreLaidOutByLetterWithTheirTabOrder)
{
  TFormLinkFile& window = Make();
  const struct {
    char Letter;
    int RowTop;
    int LabelTop;
    int LabelWidth;
  } rows[] = {{'A', 19, 20, 11}, {'I', 195, 196, 6}, {'J', 217, 219, 8},  {'M', 283, 285, 16},
              {'Q', 371, 373, 12}, {'R', 393, 396, 12}, {'Y', 547, 550, 10}, {'Z', 570, 573, 9}};
  for (const auto& r : rows) {
    const std::string l(1, r.Letter);
    auto* label = window.Find<TLabel>("Label" + l);
    EXPECT_EQ((TRect{label->Left(), label->Top(), label->Width(), label->Height()}), (TRect{39, r.LabelTop, r.LabelWidth, 19})) << l;
    EXPECT_EQ(label->Caption(), l);
    TMemo* memo = Memo(r.Letter);
    EXPECT_EQ((TRect{memo->Left(), memo->Top(), memo->Width(), memo->Height()}), (TRect{71, r.RowTop, 321, 24})) << l;
    TEdit* edit = Edit(r.Letter);
    EXPECT_EQ((TRect{edit->Left(), edit->Top(), edit->Width(), edit->Height()}), (TRect{406, r.RowTop, 297, 23})) << l;
    auto* picker = window.Find<TSpeedButton>("SB" + l);
    EXPECT_EQ((TRect{picker->Left(), picker->Top(), picker->Width(), picker->Height()}), (TRect{702, r.RowTop, 23, 22})) << l;
    // Letter minus 64 is the slot number, for example 'A' gives 1 and 'Z' gives 26.
    EXPECT_EQ(picker->Tag(), r.Letter - 64);
    // Memo and edit of each slot take consecutive tab stops after the close button: A gets 1 and
    // 2, Z gets 51 and 52, and Button1 follows at 53.
    EXPECT_EQ(memo->TabOrder(), 2 * (r.Letter - 64) - 1);
    EXPECT_EQ(edit->TabOrder(), 2 * (r.Letter - 64));
  }
  EXPECT_EQ(window.BBClose->TabOrder(), 0);
  EXPECT_EQ(window.Button1->TabOrder(), 53);
  EXPECT_EQ(window.Button1->Caption(), "Save Key");
}

TEST_F(Settings, FirstStartWritesEmptyRowsAndTheCloseWritesThemAgain)
{
  TFormLinkFile& window = Make();
  for (int n = 1; n <= SlotCount; ++n) {
    // No slot key exists before Make, yet each value holds a lone terminating NUL. Creating the
    // window therefore wrote every row empty.
    EXPECT_EQ(Stored(SlotLetter(n), "Title"), "\0"s);
    EXPECT_EQ(Stored(SlotLetter(n), "FileName"), "\0"s);
    EXPECT_EQ(Memo(SlotLetter(n))->Text(), "");
    EXPECT_TRUE(Memo(SlotLetter(n))->Enabled());
  }
  // Only K's file name is typed, and its title stays empty.
  ShowAndClose([](TFormLinkFile& shown) { shown.Find<TEdit>("EditK")->SetText("C:\\k.csv"); });
  EXPECT_FALSE(window.Visible());
  EXPECT_EQ(Stored('K', "FileName"), "C:\\k.csv\0"s);
  EXPECT_EQ(Stored('K', "Title"), "\0"s);
  EXPECT_EQ(Errors, std::vector<std::string>{});
}

TEST_F(Settings, RowsAreLoadedAndEveryRowIsWrittenOnClose)
{
  SetSlot('A', "Alpha", "C:\\a.csv");
  // The CR LF pair is kept through loading, so a multi-line title reaches the memo unchanged.
  SetSlot('B', "Two\r\nLines", "");
  SetSlot('D', "Delta", "C:\\d.csv");
  Make();
  EXPECT_EQ(Memo('A')->Text(), "Alpha");
  EXPECT_EQ(Edit('A')->Text(), "C:\\a.csv");
  EXPECT_EQ(Memo('B')->Text(), "Two\r\nLines");
  // Slot C has no key before Make: loading creates the key but writes no values into it until the
  // close.
  EXPECT_TRUE(SlotKeyExists('C')) << "a missing slot key is made";
  EXPECT_EQ(Stored('C', "Title"), std::nullopt) << "without values";
  EXPECT_EQ(Memo('C')->Text(), "");

  ShowAndClose([](TFormLinkFile& shown) {
    shown.Find<TMemo>("MemoA")->SetText("");
    shown.Find<TEdit>("EditC")->SetText("C:\\c.csv");
  });
  EXPECT_EQ(Stored('A', "Title"), "\0"s) << "an emptied title";
  EXPECT_EQ(Stored('A', "FileName"), "C:\\a.csv\0"s);
  EXPECT_EQ(Stored('B', "Title"), "Two\r\nLines\0"s);
  EXPECT_EQ(Stored('C', "Title"), "\0"s);
  EXPECT_EQ(Stored('C', "FileName"), "C:\\c.csv\0"s);
  EXPECT_EQ(Stored('D', "Title"), "Delta\0"s);
  // Z was never touched, yet it is written on close, because every row is saved.
  EXPECT_EQ(Stored('Z', "Title"), "\0"s);
  EXPECT_EQ(Errors, std::vector<std::string>{});
}

TEST_F(Settings, StoredBytesGoBackUnchangedUnlessTheUserEditsThem)
{
  const std::vector<TStoredText>& texts = StoredTexts();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // One slot per stored text, with the same bytes in both values; the next free letter is left
    // for the edited row.
    SetSlotValue(SlotLetter(int(i) + 1), "Title", REG_SZ, texts[i].Before);
    SetSlotValue(SlotLetter(int(i) + 1), "FileName", REG_SZ, texts[i].Before);
  }
  const char edited = SlotLetter(int(texts.size()) + 1);
  SetSlot(edited, "a\xC2\xA0" "b", "C:\\\xA4\xA4.xls");
  Make();
  ShowAndClose([&](TFormLinkFile& shown) {
    Memo(edited)->SetFocus();
    // Ctrl+Home puts the caret at the start of the memo, and Home does the same in the edit, so
    // the typed letter ends up in front of the loaded text.
    PressKey(&shown, VK_HOME, {ssCtrl});
    TypeText(&shown, "!");
    Edit(edited)->SetFocus();
    PressKey(&shown, VK_HOME);
    TypeText(&shown, "D");
  });
  EXPECT_EQ(Errors, std::vector<std::string>{});
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i].Case);
    // Rows the user did not touch must come back as the case's After bytes.
    EXPECT_EQ(Stored(SlotLetter(int(i) + 1), "Title"), texts[i].After);
    EXPECT_EQ(Stored(SlotLetter(int(i) + 1), "FileName"), texts[i].After);
  }
  EXPECT_EQ(Stored(edited, "Title"), "!a\xC2\xA0" "b\0"s) << "an edited memo keeps its no-break space";
  EXPECT_EQ(Stored(edited, "FileName"), "DC:\\\xEF\xBF\xBD\xEF\xBF\xBD.xls\0"s)
    << "an edited edit gives what it showed";
}

TEST_F(Settings, BBCloseEnterOnItAndAltF4CloseAndSaveWhileEscClosesNothing)
{
  const struct {
    const char* Name;
    std::function<void(TFormLinkFile&)> Close;
  } ways[] = {
      {"BBClose", [](TFormLinkFile& f) { ClickOn(f.BBClose); }},
      {"Enter on BBClose",
       [](TFormLinkFile& f) {
         f.BBClose->SetFocus();
         PressKey(&f, VK_RETURN);
       }},
      {"Alt+F4", [](TFormLinkFile& f) { PressKey(&f, VK_F4, {ssAlt}); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.Name);
    SetSlot('A', "Alpha", "C:\\a.csv");
    Make();
    WhenModalForm([&](TForm& form) {
      auto& shown = static_cast<TFormLinkFile&>(form);
      // Escape is pressed and its messages handled first, so a close it might post would already
      // have happened before Visible is checked.
      PressKey(&shown, VK_ESCAPE);
      Application->ProcessMessages();
      EXPECT_TRUE(shown.Visible());
      shown.Find<TMemo>("MemoA")->SetText(way.Name);
      way.Close(shown);
    });
    Window->ShowModal();
    EXPECT_FALSE(Window->Visible());
    // Each way of closing saves, so the title becomes the name of that way.
    EXPECT_EQ(Stored('A', "Title"), way.Name + "\0"s);
    EXPECT_EQ(Stored('A', "FileName"), "C:\\a.csv\0"s);
    Window.reset();
  }
  EXPECT_EQ(Errors, std::vector<std::string>{});
}

TEST_F(Settings, AFailedLoadLeavesTheValuesNotLoadedAsTheyAreStored)
{
  const struct {
    const char* Value;
    bool TitleLoaded;
  } cases[] = {{"Title", false}, {"FileName", true}};
  for (const auto& c : cases) {
    SetSlot('E', "Echo", "C:\\e.csv");
    SetSlot('F', "Foxtrot", "C:\\f.csv");
    // A value of another type in slot F makes the load fail there with "Invalid data type".
    SetSlotValue('F', c.Value, REG_DWORD, "\x07\x00\x00\x00"s);
    SetSlot('G', "Golf", "C:\\g.csv");
    // Cleared on each pass, so only the message from this Make is compared.
    Errors.clear();
    Make();
    EXPECT_EQ(Errors, std::vector<std::string>{"Invalid data type for '"s + c.Value + "'"});
    EXPECT_TRUE(Edit('E')->Enabled());
    // Title is read before FileName: a bad Title leaves both F controls disabled, while a bad
    // FileName leaves only the edit disabled.
    EXPECT_EQ(Memo('F')->Enabled(), c.TitleLoaded) << c.Value;
    EXPECT_FALSE(Edit('F')->Enabled());
    // Loading stops at F, so G stays disabled and empty, and H's key is never made.
    EXPECT_FALSE(Memo('G')->Enabled());
    EXPECT_EQ(Memo('G')->Text(), "");

    ShowAndClose([](TFormLinkFile& shown) {
      shown.Find<TMemo>("MemoE")->SetText("Echo 2");
      shown.Find<TMemo>("MemoF")->SetText("Foxtrot 2");
    });
    EXPECT_EQ(Stored('E', "Title"), "Echo 2\0"s);
    // On close only the loaded values are written: F's title changes only when it was loaded, and
    // G keeps its stored values.
    EXPECT_EQ(Stored('F', "Title"), c.TitleLoaded ? "Foxtrot 2\0"s : "\x07\x00\x00\x00"s) << c.Value;
    EXPECT_EQ(Stored('F', "FileName"), c.TitleLoaded ? "\x07\x00\x00\x00"s : "C:\\f.csv\0"s);
    EXPECT_EQ(Stored('G', "Title"), "Golf\0"s);
    EXPECT_EQ(Stored('G', "FileName"), "C:\\g.csv\0"s);
    EXPECT_FALSE(SlotKeyExists('H')) << "the load stopped before slot H";
  }
}

TEST_F(Settings, AFailedSaveShowsItsMessageAndAFurtherCloseCloses)
{
  SetSlot('G', "Golf", "");
  SetSlot('I', "India", "");
  TFormLinkFile& window = Make();
  bool openAfterFirstClose = false;
  WhenModalForm([&](TForm& form) {
    form.Find<TMemo>("MemoG")->SetText("Golf 2");
    DeleteSlotKey('H');
    CloseBox(&form);
    // Runs after the failed close, records that the form is still open, then closes again. The
    // second close reports the same failure but does close.
    Later([&] {
      openAfterFirstClose = form.Visible();
      CloseBox(&form);
    });
  });
  window.ShowModal();

  EXPECT_TRUE(openAfterFirstClose);
  EXPECT_FALSE(window.Visible());
  EXPECT_EQ(Errors, (std::vector<std::string>{"Failed to set data for 'Title'", "Failed to set data for 'Title'"}));
  EXPECT_EQ(Stored('G', "Title"), "Golf 2\0"s) << "the rows before it are written";
  EXPECT_EQ(Stored('I', "Title"), "India\0"s) << "the rows after it are not";
}

TEST_F(Settings, SaveKeyWritesANewFileOnlyWithTheBackupPrivilege)
{
  SetSlot('A', "Alpha", "C:\\a.csv");
  TFormLinkFile& window = Make();
  const fs::path saved = Drive() / "Ostrakel.txt";

  // Button1 writes the file into the drive's root only when the backup privilege is on, and it
  // never replaces a file that already exists.
  window.Button1->Click();
  EXPECT_FALSE(fs::exists(saved)) << "the privilege is not enabled";

  EnableBackupPrivilege(true);
  window.Button1->Click();
  ASSERT_TRUE(fs::exists(saved));
  EXPECT_GT(fs::file_size(saved), 0u);

  std::ofstream(saved, std::ios::trunc) << "kept";
  window.Button1->Click();
  std::ifstream in(saved);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept") << "an existing file is not replaced";
  EXPECT_EQ(Errors, std::vector<std::string>{}) << "nothing is reported";
}

TEST_F(Settings, PathPickerStartsFromTheRowsEditAndOnlyAChoiceReplacesIt)
{
  MakeFile("Data/in.csv");
  MakeFile("Data/b.csv");
  Make();
  std::vector<std::string> startedIn;
  ShowAndClose([&](TFormLinkFile& shown) {
    // The picker opens in the directory of the path already in edit C.
    shown.Find<TEdit>("EditC")->SetText("C:\\Data\\in.csv");
    WhenModalForm([&](TForm& form) {
      auto& picker = static_cast<TFormGetPath&>(form);
      startedIn.push_back(picker.DirectoryName->Text());
      // Index 0 is b.csv here, so OK replaces the edit with it.
      picker.FileListBox1->SetItemIndex(0);
      ClickOn(picker.BBOK);
    });
    ClickOn(shown.Find<TControl>("SBC"));
    EXPECT_EQ(shown.Find<TEdit>("EditC")->Text(), "C:\\Data\\b.csv");
    WhenModalForm([&](TForm& form) {
      auto& picker = static_cast<TFormGetPath&>(form);
      // Cancel leaves the edit as it was, even with another item selected.
      picker.FileListBox1->SetItemIndex(1);
      ClickOn(picker.BBCancel);
    });
    ClickOn(shown.Find<TControl>("SBC"));
    EXPECT_EQ(shown.Find<TEdit>("EditC")->Text(), "C:\\Data\\b.csv");
    EXPECT_EQ(Stored('C', "FileName"), "\0"s) << "stored only when the window closes";
  });
  // Only the first picker records its directory, so one entry is expected.
  EXPECT_EQ(startedIn, std::vector<std::string>{"C:\\Data"});
  EXPECT_EQ(Stored('C', "FileName"), "C:\\Data\\b.csv\0"s);
  EXPECT_EQ(Stored('B', "FileName"), "\0"s);
}

TEST_F(Settings, ATitleMemoGrowsOverTheNextRowsWhileItHasTheFocus)
{
  TFormLinkFile& window = Make();
  window.Show();
  Memo('C')->SetFocus();
  // Focus grows the memo to 100 pixels and moves it last among the controls, so it is drawn in
  // front of the rows below.
  EXPECT_EQ(Memo('C')->Height(), 100);
  EXPECT_EQ(window.Controls(window.ControlCount() - 1), Memo('C')) << "in front";
  Edit('C')->SetFocus();
  EXPECT_EQ(Memo('C')->Height(), 24);
  // Back to the row height at its own place: 63 is 19 plus two row steps of 22.
  EXPECT_EQ(Memo('C')->Top(), 63);
  window.Hide();
}

// Latin and Chinese texts fit their controls in the faces that stand in for
// the layout's fonts: the header is not cut to "Link File Nam", a Chinese
// title keeps the bottom of its glyphs in the 24-pixel memo.
// A header or letter narrower than its text's advance ("Link File Name" in
// 104 pixels) is narrowed as far as it needs; the others keep their width.
TEST_F(Settings, EveryTextOfTheLayoutFitsItsControl)
{
  // The window from Make is the one Window holds, so both checks measure the same form.
  EXPECT_EQ(TextsThatDoNotFit(Make()), std::vector<std::string>{});
  EXPECT_EQ(TextsNarrowedThatFit(*Window), std::vector<std::string>{});
}

}
