/*
 * Tests the file functions that map Windows-style paths onto host folders through a drive map of
 * letters to folders. The Drives fixture maps C to a fresh folder, and its TearDown restores the
 * working directory and reloads the map. Other cases cover splitting names, expanding paths,
 * drives whose folder is missing, directory listings, and the drives.ini setting file under
 * XDG_CONFIG_HOME.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "platform/rtl/Drives.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Writes one byte, creating the file or replacing it.
void Touch(const fs::path& file) { std::ofstream(file) << "x"; }

// C: stands for a fresh folder holding C:\book.xls and C:\data\book.xls; the
// working directory and the drive map are put back afterwards.
class Drives : public testing::Test {
protected:
  void SetUp() override
  {
    // Saved before any test changes the working directory, so TearDown can restore it.
    FOldCwd = fs::current_path();
    fs::create_directory(C() / "data");
    Touch(C() / "book.xls");
    Touch(C() / "data" / "book.xls");
    MapDrive('C', C());
  }
  void TearDown() override
  {
    fs::current_path(FOldCwd);
    ReloadDriveMap();
  }
  const fs::path& C() const { return FRoot.Path(); }

private:
  TempDir FRoot;
  fs::path FOldCwd;
};

// The drive setting file sits under the XDG config folder.
fs::path SettingFile() { return fs::path(std::getenv("XDG_CONFIG_HOME")) / "slot-consoles" / "drives.ini"; }

}

// "C:\\book.xls" keeps its backslash as the root, while "C:book.xls" has the bare drive as its
// folder. A trailing backslash gives an empty name and is dropped from the folder.
// "\\\\server\\share" splits like any other path.
TEST(FileNames, ExtractFileDirAndName)
{
  struct {
    const char* Path;
    const char* Dir;
    const char* Name;
  } cases[] = {
      {"C:\\data\\book.xls", "C:\\data", "book.xls"},
      {"C:\\book.xls", "C:\\", "book.xls"},
      {"\\book.xls", "\\", "book.xls"},
      {"C:book.xls", "C:", "book.xls"},
      {"book.xls", "", "book.xls"},
      {"", "", ""},
      {"C:\\data\\", "C:\\data", ""},
      {"\\\\server\\share", "\\\\server", "share"},
      {"C:\\資料\\表.xls", "C:\\資料", "表.xls"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractFileDir(c.Path), c.Dir) << c.Path;
    EXPECT_EQ(ExtractFileName(c.Path), c.Name) << c.Path;
  }
  // The drive letter keeps its case, and a path without a letter has no drive.
  EXPECT_EQ(ExtractFileDrive("c:\\x"), "c:");
  EXPECT_EQ(ExtractFileDrive("\\x"), "");
}

TEST_F(Drives, FileExistsOnlyForFilesInEveryPathForm)
{
  // Relative cases below resolve from C:\data.
  ASSERT_TRUE(SetCurrentDir("C:\\data"));
  struct {
    const char* Path;
    bool File;
    bool Directory;
  } cases[] = {
      {"C:\\data\\book.xls", true, false},
      {"c:/data/book.xls", true, false},
      {"C:\\book.xls", true, false},
      {"\\book.xls", true, false},
      {"C:book.xls", true, false},  // from the working directory C:\data
      {"book.xls", true, false},
      {"..\\book.xls", true, false},
      {"C:\\..\\..\\book.xls", true, false},  // ".." stops at the drive's root
      {"C:\\data\\book.xls\\", false, false},
      {"C:\\data", false, true},
      {"C:\\data\\", false, true},
      {"C:\\", false, true},
      {"C:", false, true},
      {"C:\\data\\none.xls", false, false},
      {"C:\\DATA\\BOOK.XLS", false, false},
      {"", false, false},
  };
  // Forward slashes are accepted. Letter case must match the host names, so the uppercase path
  // fails. A trailing backslash after a file name makes it neither a file nor a folder.
  for (const auto& c : cases) {
    EXPECT_EQ(FileExists(c.Path), c.File) << c.Path;
    EXPECT_EQ(DirectoryExists(c.Path), c.Directory) << c.Path;
  }
}

TEST_F(Drives, PathsMapToTheDriveFolderAndBack)
{
  // A drive path maps into the drive's host folder; "C:\\" maps to the folder itself.
  EXPECT_EQ(ToHostPath("C:\\data\\book.xls"), C() / "data" / "book.xls");
  EXPECT_EQ(ToHostPath("C:\\"), C());
  // Expansion uppercases the drive letter and removes ".", "..", and doubled backslashes. ".."
  // stops at the root.
  EXPECT_EQ(ExpandFileName("c:\\data\\..\\.\\data\\\\book.xls"), "C:\\data\\book.xls");
  EXPECT_EQ(ExpandFileName("C:\\data\\..\\.."), "C:\\");
  EXPECT_EQ(FromHostPath(C() / "data" / "book.xls"), "C:\\data\\book.xls");
  EXPECT_EQ(FromHostPath(C()), "C:\\");
  // A host path outside every drive folder has no Windows name, so the result is "".
  EXPECT_EQ(FromHostPath(C().parent_path()), "");
  // UNC paths have no host folder and raise.
  EXPECT_THROW(ToHostPath("\\\\server\\share\\x"), Exception);

  // Nested folders: the deepest drive names the path.
  MapDrive('d', C() / "data");
  EXPECT_EQ(FromHostPath(C() / "data" / "book.xls"), "D:\\book.xls");
  EXPECT_EQ(FromHostPath(C() / "book.xls"), "C:\\book.xls");

  // The current drive is the one holding the working directory; another
  // drive's relative paths start at its root.
  ASSERT_TRUE(SetCurrentDir("D:\\"));
  EXPECT_EQ(ExpandFileName("\\book.xls"), "D:\\book.xls");
  EXPECT_EQ(ExpandFileName("C:book.xls"), "C:\\book.xls");
  EXPECT_EQ(ExpandFileName("d:book.xls"), "D:\\book.xls");
  // True because C:book.xls resolves to C:\book.xls, which exists.
  EXPECT_TRUE(FileExists("C:book.xls"));
}

TEST_F(Drives, CreateDirMakesOneDirectoryWhoseParentExists)
{
  // Makes only one level. It fails when the folder exists, when the parent is missing, or when a
  // file already has the name. A relative name resolves from the working directory.
  EXPECT_TRUE(CreateDir("C:\\data\\new"));
  EXPECT_TRUE(fs::is_directory(C() / "data" / "new"));
  EXPECT_FALSE(CreateDir("C:\\data\\new"));
  EXPECT_FALSE(CreateDir("C:\\missing\\sub"));
  EXPECT_FALSE(fs::exists(C() / "missing"));
  EXPECT_FALSE(CreateDir("C:\\book.xls"));
  ASSERT_TRUE(SetCurrentDir("C:\\data"));
  EXPECT_TRUE(CreateDir("relative"));
  EXPECT_TRUE(fs::is_directory(C() / "data" / "relative"));
}

TEST_F(Drives, ADriveWhoseFolderIsMissingHasNoMedium)
{
  // D is listed in the map although its folder does not exist, so it is not ready and every
  // operation on it fails.
  MapDrive('D', C() / "gone");
  std::vector<char> drives = MappedDrives();
  EXPECT_EQ(drives, (std::vector<char>{'C', 'D'}));
  EXPECT_TRUE(DriveReady('C'));
  EXPECT_FALSE(DriveReady('D'));
  EXPECT_FALSE(FileExists("D:\\book.xls"));
  EXPECT_FALSE(DirectoryExists("D:\\"));
  EXPECT_FALSE(CreateDir("D:\\new"));
  EXPECT_FALSE(SetCurrentDir("D:\\"));
  EXPECT_THROW(ListDirectory("D:\\"), Exception);
  // The two messages tell a mapped drive without a folder apart from a letter that was never
  // mapped.
  try {
    ToHostPath("D:\\book.xls");
    ADD_FAILURE() << "no error for a drive without a medium";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find("drive D: has no medium"), std::string::npos) << e.Message();
  }
  try {
    ToHostPath("E:\\book.xls");
    ADD_FAILURE() << "no error for a letter that is no drive";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find("no drive E:"), std::string::npos) << e.Message();
  }
  EXPECT_FALSE(DirectoryExists("E:\\"));

  // Once the folder appears, D works without being mapped again.
  fs::create_directory(C() / "gone");
  EXPECT_TRUE(DirectoryExists("D:\\"));
  UnmapDrive('D');
  EXPECT_EQ(MappedDrives(), std::vector<char>{'C'});
}

TEST_F(Drives, TheWorkingDirectoryReallyChanges)
{
  // SetCurrentDir changes the process's real working directory, and a failed change leaves it
  // where it was.
  ASSERT_TRUE(SetCurrentDir("C:\\data"));
  EXPECT_EQ(fs::current_path(), fs::canonical(C() / "data"));
  EXPECT_EQ(GetCurrentDir(), "C:\\data");
  ASSERT_TRUE(SetCurrentDir(".."));
  EXPECT_EQ(GetCurrentDir(), "C:\\");
  ASSERT_TRUE(SetCurrentDir("data"));
  EXPECT_EQ(GetCurrentDir(), "C:\\data");
  EXPECT_FALSE(SetCurrentDir("C:\\none"));
  EXPECT_FALSE(SetCurrentDir("C:\\data\\book.xls"));
  EXPECT_EQ(GetCurrentDir(), "C:\\data");
  EXPECT_EQ(ExpandFileName("book.xls"), "C:\\data\\book.xls");
  EXPECT_EQ(ExpandFileName("\\book.xls"), "C:\\book.xls");

  // Outside every drive folder the directory has no Windows name, and
  // relative paths still resolve against it.
  fs::current_path(C().parent_path());
  EXPECT_EQ(GetCurrentDir(), "");
  // A relative path containing backslashes still resolves against the host working directory.
  EXPECT_TRUE(DirectoryExists(C().filename().string() + "\\data"));
}

TEST_F(Drives, ListingIsSortedWithHiddenEntriesFlagged)
{
  fs::path dir = C() / "list";
  fs::create_directory(dir);
  // Hidden means the name starts with a dot. A link to a folder is listed as a folder, and the
  // broken link is not listed.
  for (const char* file : {"b.txt", "A.txt", ".hidden"})
    Touch(dir / file);
  fs::create_directory(dir / "Zeta");
  fs::create_directory(dir / "sub");
  fs::create_directory_symlink(dir / "sub", dir / "link");
  fs::create_symlink(dir / "nowhere", dir / "broken");

  std::vector<TFileEntry> entries = ListDirectory("C:\\list");
  std::vector<std::tuple<std::string, bool, bool>> seen;
  for (const TFileEntry& e : entries)
    seen.emplace_back(e.Name, e.Directory, e.Hidden);
  // The order compares names without case, so "A.txt" comes before "b.txt" and "sub" before
  // "Zeta".
  EXPECT_EQ(seen, (std::vector<std::tuple<std::string, bool, bool>>{{".hidden", false, true},
                                                                    {"A.txt", false, false},
                                                                    {"b.txt", false, false},
                                                                    {"link", true, false},
                                                                    {"sub", true, false},
                                                                    {"Zeta", true, false}}));
  EXPECT_THROW(ListDirectory("C:\\none"), Exception);
  // The link keeps its own name; it is not resolved to sub.
  EXPECT_EQ(FromHostPath(dir / "link"), "C:\\list\\link");
}

TEST_F(Drives, TheSettingFileMapsDrivesAndTheProgrammaticMapOverridesIt)
{
  TempDir other;
  fs::create_directories(SettingFile().parent_path());
  // Section, ";" comments, letter case and spaces around "=" are all handled. E's relative folder,
  // F, and the malformed line leave no drive behind.
  std::ofstream(SettingFile()) << "[Drives]\n; the data disk\nc = " << C().string() << "\n d=" << other.Path().string()
                               << "\nE=relative/dir\nF=/nowhere\nF=\nnot a line\n";
  ReloadDriveMap();
  EXPECT_EQ(DriveFolder('C'), C());
  EXPECT_EQ(DriveFolder('d'), other.Path());
  EXPECT_EQ(MappedDrives(), (std::vector<char>{'C', 'D'}));
  EXPECT_TRUE(FileExists("C:\\data\\book.xls"));

  // A drive mapped in code takes precedence over the file.
  MapDrive('D', C());
  EXPECT_EQ(DriveFolder('D'), C());

  // "C=" removes even C. Without the file, the built-in map applies, with C at "/".
  std::ofstream(SettingFile()) << "C=\n";
  ReloadDriveMap();
  EXPECT_EQ(MappedDrives(), std::vector<char>{});
  fs::remove(SettingFile());
  ReloadDriveMap();
  EXPECT_EQ(DriveFolder('C'), fs::path("/"));
  EXPECT_EQ(MappedDrives(), std::vector<char>{'C'});
}

// A FIFO in the setting file's place is refused at once, by name, and the
// built-in map stands.
TEST_F(Drives, ASettingFileThatIsNoRegularFileIsRefusedByName)
{
  fs::create_directories(SettingFile().parent_path());
  // Reading the FIFO raises with a message naming the file, and the map loaded before stays in
  // force.
  ASSERT_EQ(mkfifo(SettingFile().c_str(), 0600), 0);
  try {
    ReloadDriveMap();
    ADD_FAILURE() << "a FIFO was taken for the setting file";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "The drive settings file " + SettingFile().string() + " is not read: it is not a regular file.");
  }
  EXPECT_EQ(MappedDrives(), std::vector<char>{'C'});
  EXPECT_EQ(DriveFolder('C'), fs::path("/"));
  fs::remove(SettingFile());
}
