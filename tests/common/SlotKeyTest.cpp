/*
 * Tests the SlotKey helpers against the store of RegistryFixture, which Make, Set, Get, Find and
 * Store reach directly and Raised turns into an exception's message. It covers slot letters and
 * key paths, first-start detection, MakeSureOfSlotKey creating and opening keys even under
 * read-only keys, ReadSlotValue's handling of value types and missing keys, and WriteSlot. Every
 * value written as REG_SZ is compared with its terminating NUL included.
 */
#include "common/SlotKey.h"

#include <gtest/gtest.h>

#include "tests/platform/registry/RegistryFixture.h"

namespace {

using namespace std::string_literals;
using SlotKeyTest = RegistryFixture;

TEST_F(SlotKeyTest, LettersAndPaths)
{
  // The letter is 'A' plus the slot minus one: slot 17 gives 'Q'.
  EXPECT_EQ(SlotLetter(1), 'A');
  EXPECT_EQ(SlotLetter(17), 'Q');
  EXPECT_EQ(SlotLetter(26), 'Z');
  // A path is the root key's name, a backslash and the slot's letter.
  EXPECT_EQ(SlotKeyPath(JobConsoleRootKey, 1), "Brelno\\A");
  EXPECT_EQ(SlotKeyPath(WorkbookConsoleRootKey, 26), "Palvinar\\Z");
}

TEST_F(SlotKeyTest, OnlyAMissingRootKeyIsTheFirstStart)
{
  EXPECT_TRUE(IsFirstStart(JobConsoleRootKey));
  Make("Brelno");
  // The root key alone is enough; it needs no slot key below it.
  EXPECT_FALSE(IsFirstStart(JobConsoleRootKey));
  EXPECT_TRUE(IsFirstStart(WorkbookConsoleRootKey));
  Make("Brelno\\A");
  // Deleting the root with its slot key below brings back the first start.
  ASSERT_TRUE(Store().DeleteKey(*Find("Brelno")));
  EXPECT_TRUE(IsFirstStart(JobConsoleRootKey));
}

TEST_F(SlotKeyTest, MakingSureCreatesTheKeysAndLeavesTheSlotKeyOpen)
{
  // An existing value under slot B shows that making sure of the key keeps it.
  Set("Brelno\\B", "Title", REG_SZ, "kept\0"s);
  TRegistry reg;
  // A key left open by the caller does not move the root key.
  ASSERT_TRUE(reg.OpenKey("Palvinar", true));
  for (int slot = 1; slot <= 2; ++slot) {
    MakeSureOfSlotKey(reg, JobConsoleRootKey, slot);
    reg.WriteString("FileName", "f");
    reg.CloseKey();
  }
  EXPECT_EQ(Get("Brelno\\A", "FileName")->Data, "f\0"s);
  EXPECT_EQ(Get("Brelno\\B", "Title")->Data, "kept\0"s);
  // The root path is not taken relative to the key the caller left open.
  EXPECT_FALSE(Find("Palvinar\\Brelno"));
  // The root key itself never gets a value.
  EXPECT_TRUE(Store().Values(*Find("Brelno")).empty());
}

// A root key that refuses full access: the slot key is still made and opened
// under it, never under HKEY_CURRENT_USER, and the root gets no value.
TEST_F(SlotKeyTest, ARootKeyThatRefusesFullAccess)
{
  Make("Brelno\\A");
  // Slot A already exists under the read-only root, so it can still be opened and written.
  ASSERT_TRUE(Store().SetReadOnly(*Find("Brelno"), true));
  TRegistry reg;
  MakeSureOfSlotKey(reg, JobConsoleRootKey, 1);
  reg.WriteString("Title", "t");
  EXPECT_EQ(Get("Brelno\\A", "Title")->Data, "t\0"s);

  // The message names only the slot letter, and B is made neither under the root nor at the top.
  EXPECT_EQ(Raised([&] { MakeSureOfSlotKey(reg, JobConsoleRootKey, 2); }), "Failed to create key B");
  // After the failed creation the registry has no writable key, so the write raises too.
  EXPECT_EQ(Raised([&] { reg.WriteString("Title", "x"); }), "Failed to set data for 'Title'");
  EXPECT_FALSE(Find("B"));
  EXPECT_FALSE(Find("Brelno\\B"));
  EXPECT_TRUE(Store().Values(*Find("Brelno")).empty());
  EXPECT_TRUE(Store().Values(Store().Root()).empty());
}

TEST_F(SlotKeyTest, ARootKeyThatCannotBeMade)
{
  // With the store's top read-only, even the root key cannot be made; the message still names slot
  // A.
  ASSERT_TRUE(Store().SetReadOnly(Store().Root(), true));
  TRegistry reg;
  EXPECT_EQ(Raised([&] { MakeSureOfSlotKey(reg, JobConsoleRootKey, 1); }), "Failed to create key A");
  EXPECT_FALSE(Find("A"));
  EXPECT_FALSE(Find("Brelno"));
  // A failure leaves no key open.
  EXPECT_FALSE(reg.HasCurrentKey());
}

// A slot key that refuses full access reads as it is; writes raise and never
// reach the root key.
TEST_F(SlotKeyTest, ASlotKeyThatRefusesFullAccess)
{
  Set("Brelno\\A", "Title", REG_SZ, "mine\0"s);
  ASSERT_TRUE(Store().SetReadOnly(*Find("Brelno\\A"), true));
  TRegistry reg;
  MakeSureOfSlotKey(reg, JobConsoleRootKey, 1);
  // Reading works from the read-only slot key.
  EXPECT_EQ(reg.ReadString("Title"), "mine");
  EXPECT_EQ(Raised([&] { reg.WriteString("Title", "x"); }), "Failed to set data for 'Title'");
  EXPECT_EQ(Get("Brelno\\A", "Title")->Data, "mine\0"s);
  EXPECT_TRUE(Store().Values(*Find("Brelno")).empty());
}

TEST_F(SlotKeyTest, ReadingASlot)
{
  // Slots A to G: CR LF text, unexpanded REG_EXPAND_SZ, a DWORD, no slot D, an empty DWORD, text
  // with an inner NUL, and a key with no value.
  Set("Brelno\\A", "Title", REG_SZ, "line 1\r\nline 2\0"s);
  Set("Brelno\\B", "Title", REG_EXPAND_SZ, "%HOME%\0"s);
  Set("Brelno\\C", "Title", REG_DWORD, "\x01\0\0\0"s);
  Set("Brelno\\E", "Title", REG_DWORD, "");
  Set("Brelno\\F", "Title", REG_SZ, "shown\0hidden\0"s);
  Make("Brelno\\G");
  TRegistry reg;
  // A key open beforehand shows that ReadSlotValue closes the current key.
  ASSERT_TRUE(reg.OpenKey("Brelno\\B", false));
  EXPECT_EQ(ReadSlotValue(reg, JobConsoleRootKey, 1, "Title"), "line 1\r\nline 2");
  EXPECT_EQ(ReadSlotValue(reg, JobConsoleRootKey, 2, "Title"), "%HOME%");
  EXPECT_EQ(Raised([&] { ReadSlotValue(reg, JobConsoleRootKey, 3, "Title"); }), "Invalid data type for 'Title'");
  // The key is closed even when reading raises.
  EXPECT_FALSE(reg.HasCurrentKey());
  // Slot 4 is D, which does not exist: it reads as "" and is not made.
  EXPECT_EQ(ReadSlotValue(reg, JobConsoleRootKey, 4, "Title"), "");
  EXPECT_EQ(ReadSlotValue(reg, JobConsoleRootKey, 5, "Title"), "");
  // Text ends at the first NUL.
  EXPECT_EQ(ReadSlotValue(reg, JobConsoleRootKey, 6, "Title"), "shown");
  EXPECT_EQ(ReadSlotValue(reg, JobConsoleRootKey, 7, "Title"), "");
  EXPECT_EQ(ReadSlotValue(reg, WorkbookConsoleRootKey, 1, "Title"), "");
  EXPECT_FALSE(reg.HasCurrentKey());
  EXPECT_FALSE(Find("Brelno\\D"));
}

TEST_F(SlotKeyTest, WritingASlot)
{
  Set("Brelno\\A", "Title", REG_EXPAND_SZ, "%HOME%\0"s);
  Set("Palvinar\\A", "Title", REG_SZ, "other\0"s);
  TRegistry reg;
  // The title is stored literally as REG_SZ, replacing the REG_EXPAND_SZ value, and the FileName
  // is added.
  WriteSlot(reg, JobConsoleRootKey, 1, "%HOME%", "C:\\book.xls");
  EXPECT_FALSE(reg.HasCurrentKey());
  auto title = Get("Brelno\\A", "Title");
  EXPECT_EQ(title->Type, REG_SZ);
  EXPECT_EQ(title->Data, "%HOME%\0"s);
  EXPECT_EQ(Get("Brelno\\A", "FileName")->Data, "C:\\book.xls\0"s);
  EXPECT_EQ(Get("Palvinar\\A", "Title")->Data, "other\0"s);

  // A slot key removed from outside is not made again: "Title" raises first.
  EXPECT_EQ(Raised([&] { WriteSlot(reg, JobConsoleRootKey, 2, "t", "f"); }), "Failed to set data for 'Title'");
  EXPECT_FALSE(reg.HasCurrentKey());
  EXPECT_FALSE(Find("Brelno\\B"));
}

} // namespace
