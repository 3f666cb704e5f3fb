/*
 * Tests the detail window TFormLinkDetail, which shows a slot key's values "01" to "18" in Memo1
 * to Memo18 and writes them back as REG_SZ. The fixture gives each test a registry store of its
 * own and collects raised errors in Errors. ShowDetail opens the window the way the settings
 * window does, with the key path as its caption. It runs checks inside the modal loop, then closes
 * the window. The tests cover how values are read and written, what a wrong type or a missing or
 * deleted key does, the memos' looks as the focus moves, and the settings window's detail button.
 */
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "job_console/LinkDetail.h"
#include "job_console/LinkFile.h"
#include "platform/registry/RegistryStore.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/Timer.h"
#include "tests/support/FormDriver.h"
#include "tests/support/StoredTexts.h"
#include "tests/support/TempDir.h"

using quorvex::TFormLinkDetail;
using quorvex::TFormLinkFile;

namespace {

using namespace std::string_literals;

// Slot C's key below the root key "Brelno".
const std::string SlotC = "Brelno\\C";
// An empty REG_SZ: one terminating NUL and nothing else.
const std::string EmptyText = "\0"s;

// Two-digit value names: 1 gives "01", 18 gives "18".
std::string ValueName(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Each test has a registry store of its own and collects what the default
// error handler would show.
class LinkDetailTest : public testing::Test {
protected:
  void SetUp() override
  {
    if (const char* old = std::getenv("XDG_DATA_HOME"))
      FSavedHome = old;
    setenv("XDG_DATA_HOME", (FHome.Path() / "data").c_str(), 1);
    Application->OnException = [this](TObject*, const Exception& e) { Errors.push_back(e.Message()); };
    Owner.reset(NewForm<TForm>(nullptr));
  }
  void TearDown() override
  {
    Owner.reset();
    Application->OnException = nullptr;
    Application->ProcessMessages();
    if (FSavedHome)
      setenv("XDG_DATA_HOME", FSavedHome->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }

  TRegistryStore& Store() { return *TRegistryStore::Default(); }
  std::optional<TRegKeyId> Find(const std::string& path) { return Store().FindKey(Store().Root(), path); }
  // CreateKey with true makes the key if needed, so a value can be set on a key that does not
  // exist yet.
  void Set(const std::string& key, const std::string& name, std::uint32_t type, const std::string& data)
  {
    ASSERT_TRUE(Store().WriteValue(*Store().CreateKey(Store().Root(), key, true), name, type, data));
  }
  std::optional<TRegValue> Get(const std::string& key, const std::string& name)
  {
    auto id = Find(key);
    return id ? Store().ReadValue(*id, name) : std::nullopt;
  }
  // Checks a value of slot C's key only: both its type and its exact bytes.
  void ExpectValue(const std::string& name, std::uint32_t type, const std::string& data)
  {
    auto value = Get(SlotC, name);
    ASSERT_TRUE(value) << name << " is missing";
    EXPECT_EQ(value->Type, type) << name;
    EXPECT_EQ(value->Data, data) << name;
  }

  // Opens the detail window on the key path as the settings window does,
  // runs inside in its modal loop, then closes it by its close box unless
  // inside closed it.
  void ShowDetail(const std::string& path, const std::function<void(TFormLinkDetail&)>& inside = {})
  {
    std::unique_ptr<TFormLinkDetail> detail(NewForm<TFormLinkDetail>(Owner.get()));
    // The caption carries the key path, and the window takes its key from it, as the caption check
    // in the detail button test bears out.
    detail->SetCaption(path);
    WhenModalForm([&](TForm& form) {
      if (inside)
        inside(static_cast<TFormLinkDetail&>(form));
      // The close box is used only if inside neither hid the window nor set a modal result.
      if (form.Visible() && form.ModalResult() == mrNone)
        CloseBox(&form);
    });
    detail->ShowModal();
    EXPECT_FALSE(detail->Visible());
  }

  static TMemo* Memo(TForm& form, int n) { return form.Find<TMemo>("Memo" + std::to_string(n)); }
  // The focused memo is expanded to 120 pixels in aqua; every other memo is collapsed to 24 pixels
  // in the window colour.
  static bool Expanded(TMemo* memo) { return memo->Height() == 120 && memo->Color() == clAqua; }
  static bool Collapsed(TMemo* memo) { return memo->Height() == 24 && memo->Color() == clWindow; }

  std::unique_ptr<TForm> Owner;
  std::vector<std::string> Errors;

private:
  TempDir FHome;
  std::optional<std::string> FSavedHome;
};

TEST_F(LinkDetailTest, ShowingASlotWithoutDetailValuesWritesAll18AsEmptyTextsAndNothingElse)
{
  struct TOther {
    std::string Name;
    std::uint32_t Type;
    std::string Data;
  };
  // Values that must stay untouched: names that look like numbers but are not the two-digit ones
  // ("19", "1", "001"), and values of other types.
  const std::vector<TOther> others = {
      {"Title", REG_SZ, "Function C\0"s}, {"FileName", REG_SZ, EmptyText},      {"19", REG_SZ, "nineteen\0"s},
      {"1", REG_SZ, "one digit\0"s},      {"001", REG_DWORD, "\x01\0\0\0"s}, {"Other", REG_BINARY, "\x07\x08"s}};
  for (const TOther& v : others)
    Set(SlotC, v.Name, v.Type, v.Data);

  ShowDetail(SlotC, [&](TFormLinkDetail& form) {
    EXPECT_EQ(WindowTitle(&form), SlotC);
    EXPECT_EQ(form.ActiveControl(), Memo(form, 1));
    EXPECT_TRUE(Expanded(Memo(form, 1))) << "Memo1 has the focus at open";
    for (int n = 1; n <= 18; ++n) {
      EXPECT_EQ(Memo(form, n)->Text(), "") << n;
      if (n > 1) {
        EXPECT_TRUE(Collapsed(Memo(form, n))) << n;
      }
    }
    // Checked inside the loop: opening the window has already written all 18 as empty texts.
    for (int n = 1; n <= 18; ++n)
      ExpectValue(ValueName(n), REG_SZ, EmptyText);
  });

  EXPECT_EQ(Errors, std::vector<std::string>{});
  for (int n = 1; n <= 18; ++n)
    ExpectValue(ValueName(n), REG_SZ, EmptyText);
  for (const TOther& v : others)
    ExpectValue(v.Name, v.Type, v.Data);
  // Exactly 18 values were added to the key, and nothing else was.
  EXPECT_EQ(Store().Values(*Find(SlotC)).size(), others.size() + 18);
}

TEST_F(LinkDetailTest, StoredValuesShowAsTextAndGoBackAsRegSz)
{
  struct TCase {
    std::uint32_t Type;
    std::string Stored;
    std::string Shown;
  };
  // Each case maps a stored value to its memo text. Text stops at the first NUL, %HOME% is not
  // expanded, and empty data of any type shows as empty text.
  const std::vector<TCase> cases = {
      {REG_SZ, "one\r\ntwo\r\nthree\0"s, "one\r\ntwo\r\nthree"},
      {REG_SZ, "shown\0hidden\0"s, "shown"},
      {REG_EXPAND_SZ, "%HOME%\\jobs\0"s, "%HOME%\\jobs"},
      {REG_SZ, ""s, ""},
      {REG_DWORD, ""s, ""},
      {REG_BINARY, ""s, ""},
      {REG_MULTI_SZ, ""s, ""},
      {REG_NONE, ""s, ""},
  };
  for (std::size_t i = 0; i < cases.size(); ++i)
    Set(SlotC, ValueName(static_cast<int>(i) + 1), cases[i].Type, cases[i].Stored);

  ShowDetail(SlotC, [&](TFormLinkDetail& form) {
    for (std::size_t i = 0; i < cases.size(); ++i)
      EXPECT_EQ(Memo(form, static_cast<int>(i) + 1)->Text(), cases[i].Shown) << "value " << i + 1;
  });

  EXPECT_EQ(Errors, std::vector<std::string>{});
  // On close, every value goes back as REG_SZ with a NUL, whatever its type was.
  for (std::size_t i = 0; i < cases.size(); ++i)
    ExpectValue(ValueName(static_cast<int>(i) + 1), REG_SZ, cases[i].Shown + '\0');
}

TEST_F(LinkDetailTest, StoredBytesGoBackUnchangedUnlessTheUserEditsThem)
{
  const std::vector<TStoredText>& texts = StoredTexts();
  // Each stored text's After is what the close must write back for its Before.
  for (std::size_t i = 0; i < texts.size(); ++i)
    Set(SlotC, ValueName(int(i) + 1), REG_SZ, texts[i].Before);
  const int edited = int(texts.size()) + 1;
  Set(SlotC, ValueName(edited), REG_SZ, "one\rtwo\xE2\x80\xA8three\0"s);

  ShowDetail(SlotC, [&](TFormLinkDetail& form) {
    Memo(form, edited)->SetFocus();
    // Ctrl+End puts the caret after "three", so the typed line is added at the end.
    PressKey(&form, VK_END, {ssCtrl});
    TypeText(&form, "\nfour");
  });

  EXPECT_EQ(Errors, std::vector<std::string>{});
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i].Case);
    ExpectValue(ValueName(int(i) + 1), REG_SZ, texts[i].After);
  }
  // Edited, the memo gives its lines joined by CR LF; a line separator stays
  // what it is, within its line.
  ExpectValue(ValueName(edited), REG_SZ, "one\r\ntwo\xE2\x80\xA8three\r\nfour\0"s);
}

TEST_F(LinkDetailTest, TypedLinesAndAnEmptiedMemoAreStoredAndShownAgain)
{
  Set(SlotC, "02", REG_SZ, "to be emptied\0"s);

  ShowDetail(SlotC, [&](TFormLinkDetail& form) {
    Memo(form, 2)->SetFocus();
    // Ctrl+A selects the whole memo and Delete empties it.
    PressKey(&form, 'A', {ssCtrl});
    PressKey(&form, VK_DELETE);
    EXPECT_EQ(Memo(form, 2)->Text(), "");
    Memo(form, 3)->SetFocus();
    TypeText(&form, "first line\nsecond line");
  });

  ExpectValue("02", REG_SZ, EmptyText);
  // A typed newline is stored as CR LF.
  ExpectValue("03", REG_SZ, "first line\r\nsecond line\0"s);
  // A second showing reads back the text that the first one stored.
  ShowDetail(SlotC, [&](TFormLinkDetail& form) { EXPECT_EQ(Memo(form, 3)->Text(), "first line\r\nsecond line"); });
  EXPECT_EQ(Errors, std::vector<std::string>{});
}

TEST_F(LinkDetailTest, AValueOfAnotherTypeStopsTheLoadAndCloseKeepsWhatWasNotLoaded)
{
  for (int n = 1; n <= 4; ++n)
    Set(SlotC, ValueName(n), REG_SZ, "v" + std::to_string(n) + '\0');
  const std::string dword = "\x2a\0\0\0"s;
  // The DWORD at "05" stops the load, so "06" and "07" are never read.
  Set(SlotC, "05", REG_DWORD, dword);
  Set(SlotC, "06", REG_SZ, "v6\0"s);
  Set(SlotC, "07", REG_EXPAND_SZ, "%v7%\0"s);

  ShowDetail(SlotC, [&](TFormLinkDetail& form) {
    EXPECT_EQ(Errors, std::vector<std::string>{"Invalid data type for '05'"});
    for (int n = 1; n <= 18; ++n)
      EXPECT_EQ(Memo(form, n)->Text(), n <= 4 ? "v" + std::to_string(n) : "") << n;
    EXPECT_TRUE(Expanded(Memo(form, 1)));
    Memo(form, 1)->SetText("changed");
    Memo(form, 6)->SetFocus();
    TypeText(&form, "typed over nothing");
  });

  // The one error is the load's; the close raises none.
  EXPECT_EQ(Errors.size(), 1u) << "the close itself fails in nothing";
  ExpectValue("01", REG_SZ, "changed\0"s);
  for (int n = 2; n <= 4; ++n)
    ExpectValue(ValueName(n), REG_SZ, "v" + std::to_string(n) + '\0');
  // Values from "05" on keep their type and data, even though Memo6 was typed into: the close
  // writes back only the values it loaded.
  ExpectValue("05", REG_DWORD, dword);
  ExpectValue("06", REG_SZ, "v6\0"s);
  ExpectValue("07", REG_EXPAND_SZ, "%v7%\0"s);
  // Nothing from "08" on is created.
  for (int n = 8; n <= 18; ++n)
    EXPECT_FALSE(Get(SlotC, ValueName(n))) << n;
}

TEST_F(LinkDetailTest, AMissingSlotKeyOpensBlankAndClosesWithoutWriting)
{
  Set("Brelno\\A", "Title", REG_SZ, "Function A\0"s);

  ShowDetail(SlotC, [&](TFormLinkDetail& form) {
    // With the key missing, writing "01" at open fails, yet the window still opens.
    EXPECT_EQ(Errors, std::vector<std::string>{"Failed to set data for '01'"});
    EXPECT_TRUE(form.Visible());
    EXPECT_TRUE(Expanded(Memo(form, 1)));
    TypeText(&form, "never stored");
  });

  EXPECT_EQ(Errors.size(), 1u);
  EXPECT_FALSE(Find(SlotC));
  // The failed writes create neither the slot key nor values in the root key or a sibling key.
  EXPECT_EQ(Store().Values(*Find("Brelno")).size(), 0u) << "nothing lands in the root key";
  EXPECT_EQ(Store().Values(*Find("Brelno\\A")).size(), 1u);
}

TEST_F(LinkDetailTest, ASlotKeyDeletedWhileOpenFailsTheFirstCloseAndTheSecondCloses)
{
  // With no handler, the error goes to a message box, which the test answers below.
  Application->OnException = nullptr;
  Set(SlotC, "Title", REG_SZ, "Function C\0"s);
  bool errorShown = false;
  bool stayedOpen = false;
  // Ends a window that the second close would leave open, so that the fault
  // shows as a failure rather than as a hang.
  std::unique_ptr<TTimer> watchdog(new TTimer(nullptr));
  // Off until the second close, so it cannot fire while the first close is still running.
  watchdog->SetEnabled(false);
  watchdog->SetInterval(3000);

  ShowDetail(SlotC, [&](TFormLinkDetail& form) {
    // The key is deleted while the window is open, so the first close's write fails.
    ASSERT_TRUE(Store().DeleteKey(*Find(SlotC)));
    AnswerMessageBox("OK", [&](const TMessageBoxSeen& box) {
      errorShown = box.Text == "Failed to set data for '01'";
      // Once the box is answered the detail window is the modal window again.
      WhenModalForm([&](TForm& again) {
        stayedOpen = &again == &form && again.Visible();
        // Errors are collected again, so that a write during the second close would show in
        // Errors.
        Application->OnException = [this](TObject*, const Exception& e) { Errors.push_back(e.Message()); };
        watchdog->OnTimer = [&](TObject*) {
          ADD_FAILURE() << "the second close left the window open";
          watchdog->SetEnabled(false);
          // OnClose is cleared so that this close cannot be refused, and the modal loop ends.
          form.OnClose = nullptr;
          form.Close();
        };
        watchdog->SetEnabled(true);
        again.Close();
      });
    });
    // This first close raises the message box answered above.
    form.Close();
  });

  EXPECT_TRUE(errorShown);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(Errors, std::vector<std::string>{}) << "the second close writes nothing";
  EXPECT_FALSE(Find(SlotC)) << "close creates no key";
}

TEST_F(LinkDetailTest, TabAndShiftTabGoThroughTheMemosInNumberOrder)
{
  ShowDetail(SlotC, [&](TFormLinkDetail& form) {
    auto expectFocusMoved = [&](int from, int to) {
      TMemo* entered = Memo(form, to);
      EXPECT_EQ(form.ActiveControl(), entered) << from << " to " << to;
      EXPECT_TRUE(Expanded(entered)) << to;
      EXPECT_TRUE(Collapsed(Memo(form, from))) << from;
      // The expanded memo is the last control, which puts it in front of its neighbours that it
      // overlaps.
      EXPECT_EQ(form.Controls(form.ControlCount() - 1), entered) << "the expanded memo lies in front";
    };
    for (int n = 1; n < 18; ++n) {
      PressKey(&form, VK_TAB);
      expectFocusMoved(n, n + 1);
    }
    // Memo18 grows downwards only; its top stays at 426.
    EXPECT_EQ(Memo(form, 18)->Top(), 426) << "an expanded memo keeps its top edge";
    for (int n = 18; n > 1; --n) {
      PressKey(&form, VK_TAB, {ssShift});
      expectFocusMoved(n, n - 1);
    }
  });
}

TEST_F(LinkDetailTest, ADetailButtonOpensTheWindowOnItsRowsSlotKeyAndFreesItAfterwards)
{
  std::unique_ptr<TFormLinkFile> settings(NewForm<TFormLinkFile>(Owner.get()));
  const int components = settings->ComponentCount();
  std::string caption, title;
  bool ownedBySettings = false;

  WhenModalForm([&](TForm& shown) {
    WhenModalForm([&](TForm& detail) {
      caption = detail.Caption();
      title = WindowTitle(&detail);
      ownedBySettings = detail.Owner() == &shown;
      TypeText(&detail, "detail of C");
      CloseBox(&detail);
    });
    // SB03 is the third row's detail button, which belongs to slot C.
    ClickOn(shown.Find<TControl>("SB03"));
    EXPECT_EQ(shown.ComponentCount(), components) << "the detail window is gone once closed";
    CloseBox(&shown);
  });
  settings->ShowModal();

  EXPECT_EQ(caption, SlotC);
  EXPECT_EQ(title, SlotC);
  EXPECT_TRUE(ownedBySettings);
  // Memo1 had the focus at open, so the typed text lands in "01".
  ExpectValue("01", REG_SZ, "detail of C\0"s);
  ExpectValue("18", REG_SZ, EmptyText);
  EXPECT_FALSE(Get("Brelno\\B", "01")) << "only the clicked row's slot";
  // The detail window leaves the slot's other values, such as Title, as they were.
  ExpectValue("Title", REG_SZ, "Function C\0"s);
  EXPECT_EQ(Errors, std::vector<std::string>{});
}

}
