/*
 * Tests of the directory list, file list and drive combo box against real folders mapped to drive
 * letters. The fixture maps C: and E: to fresh temporary folders and D: to a folder that does not
 * exist. It makes C:\Data the working directory and collects exceptions raised through
 * Application->OnException. The tests link the controls (drives to directories, directories to
 * files) and check how opening a directory, changing a mask or picking a drive spreads through the
 * linked lists, the working directory and OnChange.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QListWidget>
#include <QTest>

#include "platform/rtl/Drives.h"
#include "platform/rtl/Files.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DirectoryListBox.h"
#include "platform/vcl/DriveComboBox.h"
#include "platform/vcl/FileListBox.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/QtBridge.h"
#include "tests/support/FormDriver.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

// The temporary stream is closed at the end of the statement, so the file exists with one byte
// before the next step.
void Touch(const fs::path& file) { std::ofstream(file) << "x"; }

// C: stands for a fresh folder:
//   C:\in.txt  C:\Data\{a.txt B.TXT c.doc README 文.txt .hidden.txt}
//   C:\Data\{sub2 Sub1 .git}\   C:\Data\Sub1\x.txt
// E: for another fresh folder, D: for a folder that is missing (a drive
// without a medium). The lists sit on a shown form; the working directory
// starts at C:\Data and is put back afterwards, with the drive map.
class FileListControls : public testing::Test {
protected:
  void SetUp() override
  {
    FOldCwd = fs::current_path();
    fs::create_directories(C() / "Data" / "Sub1");
    fs::create_directories(C() / "Data" / "sub2");
    fs::create_directories(C() / "Data" / ".git");
    for (const char* name : {"a.txt", "B.TXT", "c.doc", "README", "文.txt", ".hidden.txt"})
      Touch(C() / "Data" / name);
    Touch(C() / "Data" / "Sub1" / "x.txt");
    Touch(C() / "in.txt");
    MapDrive('C', C());
    // The missing folder's drive stands for a drive without a medium; Q: is never mapped, so it is
    // an unknown drive.
    MapDrive('D', C() / "missing");
    MapDrive('E', FOther.Path());
    fs::current_path(C() / "Data");
    // Errors that reach the application's handler, such as one raised from a key press, are
    // collected here instead of being shown.
    Application->OnException = [this](TObject*, const Exception& e) { Errors.push_back(e.Message()); };
    Form.reset(NewForm<TForm>(nullptr));
    Form->SetBounds(0, 0, 500, 400);
  }
  void TearDown() override
  {
    // The form and its controls go first, while the drive map and the working directory they use
    // are still in place; pending messages then run before both are restored.
    Form.reset();
    Application->OnException = nullptr;
    Application->ProcessMessages();
    fs::current_path(FOldCwd);
    ReloadDriveMap();
  }
  const fs::path& C() const { return FRoot.Path(); }
  const fs::path& E() const { return FOther.Path(); }
  template <class T>
  T* Make(int top)
  {
    auto* control = new T(Form.get());
    control->SetParent(Form.get());
    control->SetBounds(10, top, 200, 120);
    return control;
  }
  fs::path Cwd() const { return fs::current_path(); }

  std::unique_ptr<TForm> Form;
  Names Errors;

private:
  TempDir FRoot;
  TempDir FOther;
  fs::path FOldCwd;
};

// Double clicks the entry as the window system delivers it: a click, then
// the second press as a double click.
void DoubleClickItem(TWinControl* list, int row)
{
  // The cast assumes these list controls are backed by a QListWidget.
  auto* view = static_cast<QListWidget*>(vcl::WidgetOf(list));
  QPoint at = view->visualItemRect(view->item(row)).center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

TEST_F(FileListControls, DirectoryListShowsTheTreeDownToTheOpenDirectoryAndItsSubdirectories)
{
  auto* dirs = Make<TDirectoryListBox>(0);
  EXPECT_EQ(dirs->Directory(), "C:\\Data") << "a new list shows the working directory";
  // Only the path down to the open directory and its direct subdirectories are listed; Sub1 comes
  // before sub2 because the sort ignores case.
  EXPECT_EQ(dirs->Items(), (Names{"C:\\", "Data", "Sub1", "sub2"})) << "hidden directories left out, sorted without case";
  EXPECT_EQ(dirs->ItemIndex(), 1);
  EXPECT_EQ(dirs->GetItemPath(2), "C:\\Data\\Sub1");

  int changes = 0;
  dirs->OnChange = [&](TObject*) { ++changes; };
  dirs->SetDirectory("C:\\Data\\Sub1");
  // Opening Sub1 drops sub2: siblings of the open directory are not listed.
  EXPECT_EQ(dirs->Items(), (Names{"C:\\", "Data", "Sub1"}));
  EXPECT_EQ(dirs->ItemIndex(), 2);
  EXPECT_EQ(Cwd(), C() / "Data" / "Sub1") << "opening makes it the working directory";
  dirs->SetDirectory("C:\\");
  EXPECT_EQ(dirs->Directory(), "C:\\");
  EXPECT_EQ(dirs->Items(), (Names{"C:\\", "Data"}));
  EXPECT_EQ(dirs->ItemIndex(), 0);
  EXPECT_EQ(Cwd(), C());
  EXPECT_EQ(changes, 2);
}

TEST_F(FileListControls, SettingDirectory)
{
  auto* dirs = Make<TDirectoryListBox>(0);
  auto* files = Make<TFileListBox>(130);
  dirs->SetFileList(files);
  int changes = 0;
  dirs->OnChange = [&](TObject*) { ++changes; };
  files->SetItemIndex(0);

  dirs->SetDirectory("C:\\Data");
  // The exact current path is ignored, yet the other spellings of the same directory below each
  // fire OnChange.
  EXPECT_EQ(changes, 0) << "the open directory's own path does nothing";
  dirs->OpenCurrent();
  EXPECT_EQ(changes, 0) << "on a new list the selected entry is the open directory";

  struct {
    const char* Path;
    const char* Opened;
  } cases[] = {
      {"C:\\Data\\", "C:\\Data"},
      {"C:\\Data\\*.doc", "C:\\Data"},
      {"C:\\Data\\a.txt", "C:\\Data"},
      {"Sub1\\..\\.", "C:\\Data"},
  };
  for (const auto& c : cases) {
    int before = changes;
    dirs->SetDirectory(c.Path);
    EXPECT_EQ(dirs->Directory(), c.Opened) << c.Path;
    EXPECT_EQ(changes, before + 1) << c.Path << ": OnChange also when the same directory opens again";
    // The file list's selection survives, so it was not reloaded for a directory it already shows.
    EXPECT_EQ(files->ItemIndex(), 0) << c.Path << ": the same directory is not listed again";
  }
  // A file's path opens its directory, and the linked file list reloads with nothing selected.
  dirs->SetDirectory("C:\\Data\\Sub1\\x.txt");
  EXPECT_EQ(dirs->Directory(), "C:\\Data\\Sub1");
  EXPECT_EQ(files->Directory(), "C:\\Data\\Sub1");
  EXPECT_EQ(files->Items(), Names{"x.txt"});
  EXPECT_EQ(files->ItemIndex(), -1);
}

TEST_F(FileListControls, ADirectoryThatCannotBeOpenedChangesNothing)
{
  auto* dirs = Make<TDirectoryListBox>(0);
  auto* files = Make<TFileListBox>(130);
  dirs->SetFileList(files);
  int changes = 0;
  dirs->OnChange = [&](TObject*) { ++changes; };
  // In turn: a missing folder, a missing folder with a mask, a drive whose folder is missing, and
  // a drive that is not mapped.
  for (const char* path : {"C:\\Missing", "C:\\Missing\\*.txt", "D:\\", "Q:\\"}) {
    EXPECT_THROW(dirs->SetDirectory(path), Exception) << path;
    EXPECT_EQ(dirs->Directory(), "C:\\Data") << path;
    EXPECT_EQ(files->Directory(), "C:\\Data") << path;
    // The list still holds its four entries for C:\Data.
    EXPECT_EQ(dirs->Items().size(), 4u) << path;
    EXPECT_EQ(Cwd(), C() / "Data") << path;
  }
  EXPECT_EQ(changes, 0);
}

TEST_F(FileListControls, DoubleClickOrEnterOpensAnEntry)
{
  auto* dirs = Make<TDirectoryListBox>(0);
  Form->Show();
  dirs->SetFocus();
  // Row 3 is sub2 in C:\, Data, Sub1, sub2.
  DoubleClickItem(dirs, 3);
  EXPECT_EQ(dirs->Directory(), "C:\\Data\\sub2");
  DoubleClickItem(dirs, 0);
  EXPECT_EQ(dirs->Directory(), "C:\\");
  dirs->SetItemIndex(1);
  EXPECT_EQ(dirs->Directory(), "C:\\") << "selecting alone opens nothing";
  PressKey(Form.get(), VK_RETURN);
  EXPECT_EQ(dirs->Directory(), "C:\\Data");
  EXPECT_EQ(Cwd(), C() / "Data");
}

TEST_F(FileListControls, FileListListsMatchingFilesSortedWithNoneSelected)
{
  auto* files = Make<TFileListBox>(0);
  EXPECT_EQ(files->Directory(), "C:\\Data");
  EXPECT_EQ(files->Mask(), "*.*");
  EXPECT_EQ(files->Items(), (Names{"a.txt", "B.TXT", "c.doc", "README", "文.txt"}))
      << "*.* matches a name without a dot; folders and hidden files are left out";
  EXPECT_EQ(files->ItemIndex(), -1);
  EXPECT_EQ(files->FileName(), "");

  struct {
    const char* Mask;
    Names Listed;
  } cases[] = {
      {"*.txt", {"a.txt", "B.TXT", "文.txt"}},
      {"?.txt", {"a.txt", "B.TXT", "文.txt"}},
      {"*.doc;READ*", {"c.doc", "README"}},
      {"README.*", {"README"}},
      {"*.xls", {}},
  };
  for (const auto& c : cases) {
    // A selection is set before each mask so the test can see the mask clear it.
    files->SetItemIndex(0);
    files->SetMask(c.Mask);
    EXPECT_EQ(files->Items(), c.Listed) << c.Mask;
    EXPECT_EQ(files->ItemIndex(), -1) << c.Mask;
  }
}

TEST_F(FileListControls, FileNameJoinsDirectoryAndSelectionWithOneBackslash)
{
  auto* files = Make<TFileListBox>(0);
  files->SetItemIndex(1);
  // Index 1 is B.TXT in the list's case-insensitive order.
  EXPECT_EQ(files->FileName(), "C:\\Data\\B.TXT");
  files->SetDirectory("C:\\");
  EXPECT_EQ(files->ItemIndex(), -1);
  files->SetItemIndex(0);
  // The root already ends in a backslash, so no second one is added.
  EXPECT_EQ(files->FileName(), "C:\\in.txt");
  // Setting the file list's directory also changes the working directory.
  EXPECT_EQ(Cwd(), C());
}

TEST_F(FileListControls, ApplyFilePath)
{
  auto* dirs = Make<TDirectoryListBox>(0);
  auto* files = Make<TFileListBox>(130);
  dirs->SetFileList(files);
  dirs->SetDirectory("C:\\Data\\Sub1");
  int changes = 0;
  dirs->OnChange = [&](TObject*) { ++changes; };

  files->ApplyFilePath("");
  EXPECT_EQ(changes, 0);
  // A directory with a mask opens the directory through the linked directory list, which fires its
  // OnChange once, and replaces the mask.
  files->ApplyFilePath("C:\\Data\\*.TXT");
  EXPECT_EQ(dirs->Directory(), "C:\\Data");
  EXPECT_EQ(files->Mask(), "*.TXT");
  EXPECT_EQ(files->Items(), (Names{"a.txt", "B.TXT", "文.txt"}));
  EXPECT_EQ(changes, 1);

  files->ApplyFilePath("C:\\Data\\B.TXT");
  EXPECT_EQ(files->FileName(), "C:\\Data\\B.TXT") << "an existing file is selected";
  EXPECT_EQ(changes, 2);
  files->ApplyFilePath("c:\\data\\b.txt");
  EXPECT_EQ(changes, 2) << "the current FileName, in other letter case, does nothing";
  EXPECT_EQ(files->ItemIndex(), 1);

  files->ApplyFilePath("Sub1");
  EXPECT_EQ(dirs->Directory(), "C:\\Data\\Sub1") << "relative to the working directory";
  // x.txt still matches *.TXT, since matching ignores letter case.
  EXPECT_EQ(files->Items(), Names{"x.txt"}) << "the mask stays";

  EXPECT_THROW(files->ApplyFilePath("C:\\Missing\\*.doc"), Exception);
  EXPECT_EQ(files->Mask(), "*.TXT") << "a directory that cannot be opened changes nothing";
  EXPECT_EQ(dirs->Directory(), "C:\\Data\\Sub1");
}

TEST_F(FileListControls, DriveListFollowsTheDirectoryListAndReportsADriveWithoutAMedium)
{
  auto* dirs = Make<TDirectoryListBox>(0);
  auto* files = Make<TFileListBox>(130);
  auto* drives = Make<TDriveComboBox>(260);
  dirs->SetFileList(files);
  drives->SetDirList(dirs);
  EXPECT_EQ(drives->Drives(), (std::vector<char>{'C', 'D', 'E'}));
  EXPECT_EQ(drives->Drive(), 'C');
  Form->Show();
  drives->SetFocus();

  // Down moves to D:, which has no medium: the error reaches the OnException handler, and the
  // drive, both lists and the working directory stay on C:.
  PressKey(Form.get(), VK_DOWN);
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_NE(Errors[0].find("I/O error"), std::string::npos) << Errors[0];
  EXPECT_EQ(drives->Drive(), 'C');
  EXPECT_EQ(dirs->Directory(), "C:\\Data");
  EXPECT_EQ(files->Directory(), "C:\\Data");
  EXPECT_EQ(Cwd(), C() / "Data");

  // The drive letter is accepted in lower case and reported in upper case.
  drives->SetDrive('e');
  EXPECT_EQ(dirs->Directory(), "E:\\") << "another drive opens at its root";
  EXPECT_EQ(files->Directory(), "E:\\");
  EXPECT_EQ(drives->Drive(), 'E');
  dirs->SetDirectory("C:\\Data\\Sub1");
  EXPECT_EQ(drives->Drive(), 'C');
  drives->SetDrive('C');
  // Going back to C: reopens the directory last open on that drive, not its root.
  EXPECT_EQ(dirs->Directory(), "C:\\Data\\Sub1") << "the drive's current directory";
}

TEST_F(FileListControls, LinkedListsMayGoInAnyOrder)
{
  auto* dirs = Make<TDirectoryListBox>(0);
  auto* files = Make<TFileListBox>(130);
  auto* drives = Make<TDriveComboBox>(260);
  dirs->SetFileList(files);
  drives->SetDirList(dirs);
  // Deleting linked controls first must leave the others usable: the directory list opens a
  // directory without its file list, then the drive box changes drive without its directory list,
  // and the working directory still follows.
  delete files;
  dirs->SetDirectory("C:\\Data\\Sub1");
  delete dirs;
  drives->SetDrive('E');
  EXPECT_EQ(Cwd(), E());
}

}
