/*
 * Tests TRegistry, a registry kept in an SQLite store file under the fixture's home folder. Each
 * test drives a TRegistry and checks the outcome through the fixture's store helpers (Find, Get,
 * Set, Make, Store), which reach the store directly and bypass TRegistry. Raised runs a call and
 * returns the message it raised, or "" when it raised none. The cases cover relative and absolute
 * key paths, how failed opens and the access mask affect the open key, case handling, string reads
 * by value type, refused writes, read-only marks, and SaveKey into a folder mapped as drive C.
 */
#include "platform/registry/TRegistry.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/registry/BackupPrivilege.h"
#include "platform/rtl/Drives.h"
#include "tests/platform/registry/RegistryFixture.h"

namespace {

using namespace std::string_literals;
using TRegistryTest = RegistryFixture;

TEST_F(TRegistryTest, CreatesAnObjectOnTheCurrentUserWithNoKeyOpen)
{
  // A default-built object asks for full access on the current-user root and has no key open until
  // OpenKey succeeds.
  TRegistry full;
  EXPECT_EQ(full.Access(), KEY_ALL_ACCESS);
  EXPECT_EQ(full.RootKey(), HKEY_CURRENT_USER);
  EXPECT_FALSE(full.HasCurrentKey());
  EXPECT_EQ(TRegistry(KEY_READ).Access(), KEY_READ);

  full.OpenKey("Brelno", true);
  // Setting the root closes the open key, even when the new root is the one already in use.
  full.SetRootKey(HKEY_CURRENT_USER);
  EXPECT_FALSE(full.HasCurrentKey());
  // Opening with create true brings the store file into being in the fixture's home.
  EXPECT_TRUE(std::filesystem::exists(Home().Path() / "data" / "slot-consoles" / "registry.sqlite3"));
}

TEST_F(TRegistryTest, PathsWithoutLeadingBackslashAreTakenFromTheOpenKey)
{
  TRegistry reg;
  // With no key open, a path without a leading backslash starts at the root, so this makes the
  // top-level key Brelno.
  ASSERT_TRUE(reg.OpenKey("Brelno", true));
  reg.CreateKey("A");
  // A leading backslash starts at the root, so Top is made beside Brelno, not under it.
  reg.CreateKey("\\Top");
  EXPECT_TRUE(Find("Brelno\\A"));
  EXPECT_FALSE(Find("A"));
  EXPECT_TRUE(Find("Top"));
  EXPECT_TRUE(reg.KeyExists("A"));
  // "\\A" names a top-level A, and no such key exists.
  EXPECT_FALSE(reg.KeyExists("\\A"));
  EXPECT_TRUE(reg.KeyExists("\\Brelno\\A"));

  // CreateKey and KeyExists leave the open key as it was.
  reg.WriteString("Title", "root");
  // Stored REG_SZ data keeps its terminating NUL, so "root" is five bytes.
  EXPECT_EQ(Get("Brelno", "Title")->Data, "root\0"s);

  ASSERT_TRUE(reg.OpenKey("A", false));
  reg.WriteString("Title", "slot");
  EXPECT_EQ(Get("Brelno\\A", "Title")->Data, "slot\0"s);
  // The relative open at the line above moved the open key down to Brelno\A; the absolute path
  // returns to Brelno, whose Title still holds "root".
  ASSERT_TRUE(reg.OpenKey("\\Brelno", false));
  EXPECT_EQ(reg.ReadString("Title"), "root");
}

TEST_F(TRegistryTest, AFailedOpeningKeepsTheOpenKey)
{
  Make("Brelno\\A");
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Brelno\\A", false));
  // Both the relative and the absolute failure leave Brelno\A open, and with create false neither
  // makes a key.
  EXPECT_FALSE(reg.OpenKey("Missing", false));
  EXPECT_FALSE(reg.OpenKeyReadOnly("\\Missing"));
  EXPECT_FALSE(Find("Missing"));
  reg.WriteString("Title", "kept");
  EXPECT_EQ(Get("Brelno\\A", "Title")->Data, "kept\0"s);

  reg.CloseKey();
  EXPECT_FALSE(reg.HasCurrentKey());
  // With no key open, a write raises instead of landing at the root.
  EXPECT_EQ(Raised([&] { reg.WriteString("Title", "x"); }), "Failed to set data for 'Title'");
}

TEST_F(TRegistryTest, NamesKeepTheirCaseAndCompareWithoutIt)
{
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Brelno\\Aa", true));
  reg.WriteString("Title", "one");
  // The second open matches the existing path although its case differs. Writing "TITLE" replaces
  // the value "Title" and keeps the name as it was first spelled.
  ASSERT_TRUE(reg.OpenKey("\\BRELNO\\aA", true));
  reg.WriteString("TITLE", "two");
  EXPECT_EQ(Store().SubKeys(*Find("brelno")), std::vector<std::string>{"Aa"});
  auto values = Store().Values(*Find("Brelno\\Aa"));
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0].Name, "Title");
  EXPECT_EQ(reg.ReadString("title"), "two");
}

// One stored value: its registry type, its raw bytes, the text ReadString should give, and whether
// the read should raise instead.
struct TReadCase {
  std::uint32_t Type;
  std::string Data;
  std::string Expected;
  bool Raises;
};

TEST_F(TRegistryTest, ReadStringByTypeAndBytes)
{
  // REG_SZ and REG_EXPAND_SZ read up to the first NUL, or to the end of the data when there is no
  // NUL. Every other type raises, including the unlisted type 99.
  const TReadCase cases[] = {
      {REG_SZ, "Function A\0"s, "Function A", false},
      {REG_SZ, "line 1\r\nline 2\0"s, "line 1\r\nline 2", false},
      {REG_SZ, "before\0behind\0"s, "before", false},
      {REG_SZ, "no terminating NUL", "no terminating NUL", false},
      {REG_SZ, "\0"s, "", false},
      {REG_EXPAND_SZ, "%HOME%\\book.xls\0"s, "%HOME%\\book.xls", false},
      {REG_DWORD, "\x01\0\0\0"s, "", true},
      {REG_QWORD, "\x01\0\0\0\0\0\0\0"s, "", true},
      {REG_BINARY, "\x41\x42", "", true},
      {REG_MULTI_SZ, "a\0b\0\0"s, "", true},
      {REG_NONE, "x", "", true},
      {99, "x", "", true},
  };
  TRegistry reg;
  for (const TReadCase& c : cases) {
    // Failures are labelled with the type number and the data of the failing case.
    SCOPED_TRACE("type " + std::to_string(c.Type) + " data " + c.Data);
    Set("Brelno\\A", "Title", c.Type, c.Data);
    // Read access is enough for ReadString and ValueExists.
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Brelno\\A"));
    if (c.Raises)
      EXPECT_EQ(Raised([&] { reg.ReadString("Title"); }), "Invalid data type for 'Title'");
    else
      EXPECT_EQ(reg.ReadString("Title"), c.Expected);
    // Without data any type reads as the empty text.
    Set("Brelno\\A", "Title", c.Type, "");
    // Empty data reads as "" for every type, including those that raise when they hold bytes, and
    // the value still counts as existing.
    EXPECT_EQ(reg.ReadString("Title"), "");
    EXPECT_TRUE(reg.ValueExists("Title"));
  }
  // A missing value reads as "" without raising. After CloseKey, reads give "" as well.
  EXPECT_EQ(reg.ReadString("Missing"), "");
  EXPECT_FALSE(reg.ValueExists("Missing"));
  reg.CloseKey();
  EXPECT_EQ(reg.ReadString("Title"), "");
  EXPECT_FALSE(reg.ValueExists("Title"));
}

TEST_F(TRegistryTest, WriteStringStoresTextWithItsNulAsRegSz)
{
  // The value starts as a REG_DWORD, so the checks below show that WriteString replaces the type
  // as well as the data.
  Set("Brelno\\A", "Title", REG_DWORD, "\x07\0\0\0"s);
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Brelno\\A", false));
  reg.WriteString("Title", "a\r\nb");
  // Empty text is stored as a single NUL.
  reg.WriteString("FileName", "");
  auto title = Get("Brelno\\A", "Title");
  EXPECT_EQ(title->Type, REG_SZ);
  EXPECT_EQ(title->Data, "a\r\nb\0"s);
  EXPECT_EQ(Get("Brelno\\A", "FileName")->Data, "\0"s);
  EXPECT_EQ(reg.ReadString("Title"), "a\r\nb");
}

TEST_F(TRegistryTest, WritesThatAreRefusedRaise)
{
  Make("Brelno\\A");
  TRegistry full;
  // A write raises in each of three cases: no key is open, the key was opened read-only, or the
  // object itself holds only KEY_READ even though OpenKey succeeded. Afterwards neither value
  // exists.
  EXPECT_EQ(Raised([&] { full.WriteString("Title", "x"); }), "Failed to set data for 'Title'");
  ASSERT_TRUE(full.OpenKeyReadOnly("Brelno\\A"));
  EXPECT_EQ(Raised([&] { full.WriteString("Title", "x"); }), "Failed to set data for 'Title'");

  TRegistry reader(KEY_READ);
  ASSERT_TRUE(reader.OpenKey("Brelno\\A", false));
  EXPECT_EQ(Raised([&] { reader.WriteString("FileName", "x"); }), "Failed to set data for 'FileName'");
  EXPECT_FALSE(Get("Brelno\\A", "Title"));
  EXPECT_FALSE(Get("Brelno\\A", "FileName"));
}

TEST_F(TRegistryTest, AKeyDeletedFromOutsideRefusesWritesThroughAnOpenHandle)
{
  Set("Brelno\\A", "Title", REG_SZ, "old\0"s);
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Brelno\\A", false));
  // Deleting Brelno straight from the store also removes A beneath it, while reg still holds A
  // open.
  ASSERT_TRUE(Store().DeleteKey(*Find("Brelno")));
  // Through the stale handle, reads give "" while writes and relative CreateKey calls raise.
  EXPECT_EQ(reg.ReadString("Title"), "");
  EXPECT_EQ(Raised([&] { reg.WriteString("Title", "x"); }), "Failed to set data for 'Title'");
  EXPECT_EQ(Raised([&] { reg.CreateKey("Sub"); }), "Failed to create key Sub");

  // A key made again under the same name is another key: the handle still
  // names the deleted one.
  Make("Brelno\\A");
  EXPECT_EQ(Raised([&] { reg.WriteString("Title", "x"); }), "Failed to set data for 'Title'");
  EXPECT_FALSE(Get("Brelno\\A", "Title"));
}

TEST_F(TRegistryTest, AReadOnlyMarkRefusesFullAccessAndNewSubkeys)
{
  Set("Brelno\\A", "Title", REG_SZ, "mine\0"s);
  // Brelno\A is marked read-only in the store.
  ASSERT_TRUE(Store().SetReadOnly(*Find("Brelno\\A"), true));

  TRegistry reg;
  // The mark leaves KeyExists unaffected. OpenKey fails with either create flag because this
  // object asks for full access, and no key stays open.
  EXPECT_TRUE(reg.KeyExists("Brelno\\A"));
  EXPECT_FALSE(reg.OpenKey("Brelno\\A", false));
  EXPECT_FALSE(reg.OpenKey("Brelno\\A", true));
  EXPECT_FALSE(reg.HasCurrentKey());
  // Creating a subkey beneath the marked key raises and leaves nothing behind.
  EXPECT_EQ(Raised([&] { reg.CreateKey("Brelno\\A\\Sub"); }), "Failed to create key Brelno\\A\\Sub");
  EXPECT_FALSE(Find("Brelno\\A\\Sub"));
  // An existing key is left as it is, mark or not.
  EXPECT_EQ(Raised([&] { reg.CreateKey("Brelno\\A"); }), "");

  // Read-only opens succeed on a marked key: OpenKeyReadOnly, and OpenKey on an object that holds
  // only KEY_READ.
  ASSERT_TRUE(reg.OpenKeyReadOnly("Brelno\\A"));
  EXPECT_EQ(reg.ReadString("Title"), "mine");
  TRegistry reader(KEY_READ);
  EXPECT_TRUE(reader.OpenKey("Brelno\\A", false));
  EXPECT_EQ(reader.ReadString("Title"), "mine");

  // A key opened for reading cannot get new subkeys through relative paths.
  Make("Palvinar");
  // Palvinar is opened read-only here, so a relative CreateKey through it raises.
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\Palvinar"));
  EXPECT_EQ(Raised([&] { reg.CreateKey("B"); }), "Failed to create key B");
}

// Maps drive C to a temporary host folder so that SaveKey's Windows paths land there. TearDown
// drops the backup privilege and reloads the drive map, so no later test inherits either.
class TSaveKeyTest : public RegistryFixture {
protected:
  void SetUp() override
  {
    RegistryFixture::SetUp();
    MapDrive('C', FDrive.Path());
  }
  void TearDown() override
  {
    EnableBackupPrivilege(false);
    ReloadDriveMap();
    RegistryFixture::TearDown();
  }
  // Returns the host path of the file named name in the root of C:.
  std::filesystem::path HostFile(const std::string& name) { return FDrive.Path() / name; }

private:
  TempDir FDrive;
};

// Reads the whole file as raw bytes.
std::string FileText(const std::filesystem::path& p)
{
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(TSaveKeyTest, RefusedWithoutTheBackupPrivilege)
{
  Make("Brelno\\A");
  TRegistry reg(KEY_ALL_ACCESS);
  // Without the backup privilege, SaveKey fails even for a full-access object and writes no file.
  EXPECT_FALSE(reg.SaveKey("\\Brelno", "C:\\Brelno"));
  EXPECT_FALSE(std::filesystem::exists(HostFile("Brelno")));
}

TEST_F(TSaveKeyTest, WritesTheWholeTreeAsAStoreFile)
{
  Set("Brelno\\A", "Title", REG_SZ, "Function A\0"s);
  Set("Brelno\\A", "FileName", REG_EXPAND_SZ, "%X%\0"s);
  Set("Brelno\\B\\Deep", "01", REG_DWORD, "\x05\0\0\0"s);
  Set("Brelno", "Raw", REG_BINARY, "");
  Set("Palvinar\\A", "Title", REG_SZ, "other\0"s);
  EnableBackupPrivilege(true);

  TRegistry reg(KEY_ALL_ACCESS);
  // An unrelated key is left open. The absolute path still saves Brelno, and the last check shows
  // Palvinar is not in the file.
  ASSERT_TRUE(reg.OpenKeyReadOnly("Palvinar"));
  ASSERT_TRUE(reg.SaveKey("\\Brelno", "C:\\Brelno"));

  // The saved file opens as a store whose root is the saved key, under that key's own name.
  TRegistryStore saved(HostFile("Brelno"));
  EXPECT_EQ(saved.KeyName(saved.Root()), "Brelno");
  EXPECT_EQ(saved.SubKeys(saved.Root()), (std::vector<std::string>{"A", "B"}));
  auto a = saved.FindKey(saved.Root(), "A");
  ASSERT_TRUE(a);
  EXPECT_EQ(saved.ReadValue(*a, "Title")->Data, "Function A\0"s);
  EXPECT_EQ(saved.ReadValue(*a, "FileName")->Type, REG_EXPAND_SZ);
  auto deep = saved.FindKey(saved.Root(), "B\\Deep");
  ASSERT_TRUE(deep);
  EXPECT_EQ(saved.ReadValue(*deep, "01")->Data, "\x05\0\0\0"s);
  auto raw = saved.ReadValue(saved.Root(), "Raw");
  ASSERT_TRUE(raw);
  // An empty REG_BINARY value is kept as a value with empty data.
  EXPECT_EQ(raw->Data, "");
  EXPECT_FALSE(saved.FindKey(saved.Root(), "Palvinar"));
}

TEST_F(TSaveKeyTest, NeverReplacesAnExistingFileOrFollowsALink)
{
  Make("Brelno\\A");
  EnableBackupPrivilege(true);
  { std::ofstream(HostFile("Brelno")) << "keep me"; }
  std::filesystem::create_symlink(HostFile("target"), HostFile("Link"));

  TRegistry reg;
  // SaveKey fails and leaves the existing file's bytes as they were.
  EXPECT_FALSE(reg.SaveKey("\\Brelno", "C:\\Brelno"));
  EXPECT_EQ(FileText(HostFile("Brelno")), "keep me");
  // Saving through the link fails without creating the file the link points to.
  EXPECT_FALSE(reg.SaveKey("\\Brelno", "C:\\Link"));
  EXPECT_FALSE(std::filesystem::exists(HostFile("target")));
  // A missing key or a folder that does not exist writes nothing.
  EXPECT_FALSE(reg.SaveKey("\\Missing", "C:\\Missing"));
  EXPECT_FALSE(std::filesystem::exists(HostFile("Missing")));
  EXPECT_FALSE(reg.SaveKey("\\Brelno", "C:\\no\\such\\folder"));
}

} // namespace
