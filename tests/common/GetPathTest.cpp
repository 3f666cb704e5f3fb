/*
 * Tests the directory and file picker TFormGetPath on a temporary C: drive. Each test goes through
 * Pick, which sets the initial path in Caption, registers a callback with WhenModalForm, shows the
 * picker modally and returns Caption as the result; the callback drives the picker from inside the
 * modal loop and must end it. Exceptions the application catches are collected in Errors. Small
 * helpers find, select and double click rows of the file list and press Enter in DirectoryName.
 * The cases cover where the picker opens, the result of each way of ending it, creating missing
 * directories, Enter handling, the working directory, tab order and who frees the picker.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QListWidget>
#include <QTest>

#include "common/GetPath.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/QtBridge.h"
#include "tests/support/FormDriver.h"
#include "tests/support/TempDrive.h"

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

// Creates the file or overwrites it with one byte.
void Touch(const fs::path& file) { std::ofstream(file) << "x"; }

// C: stands for a fresh folder with C:\in.txt, C:\b.txt, C:\Data\{a.txt
// b.txt c.doc in.txt} and C:\Data\Sub\. The working directory starts at
// C:\Data\Sub and is put back afterwards, with the drive map.
class GetPath : public testing::Test {
protected:
  void SetUp() override
  {
    fs::create_directories(C() / "Data" / "Sub");
    for (const char* name : {"a.txt", "b.txt", "c.doc", "in.txt"})
      Touch(C() / "Data" / name);
    Touch(C() / "in.txt");
    Touch(C() / "b.txt");
    // Sub is the working directory so that initial paths that are not existing files can be seen
    // falling back to it.
    fs::current_path(C() / "Data" / "Sub");
    // Caught exceptions are recorded instead of shown, so a test can count them and nothing modal
    // blocks the run.
    Application->OnException = [this](TObject*, const Exception& e) { Errors.push_back(e.Message()); };
  }
  void TearDown() override
  {
    // Cleared first because the handler captures this fixture; the messages processed next can no
    // longer reach it.
    Application->OnException = nullptr;
    Application->ProcessMessages();
  }
  const fs::path& C() const { return FDrive.Path(); }

  // Runs the caller's contract: a new picker, the initial path in Caption,
  // ShowModal with inside() run in its modal loop (which must end it), then
  // Caption read and the picker freed.
  std::string Pick(const std::string& initial, std::function<void(TFormGetPath&)> inside)
  {
    // The unique_ptr is the caller's single free after ShowModal that
    // TheCallerAloneFreesThePickerOnceHoweverItEnds checks.
    std::unique_ptr<TFormGetPath> picker(NewForm<TFormGetPath>(nullptr));
    picker->SetCaption(initial);
    // Registered before ShowModal, which blocks until the callback has ended the modal loop.
    WhenModalForm([&](TForm& form) { inside(static_cast<TFormGetPath&>(form)); });
    picker->ShowModal();
    return picker->Caption();
  }

  Names Errors;

private:
  TempDrive FDrive{'C'};
};

// An absent name gives the item count, one past the last row: with four items, a missing name
// yields 4.
int Row(TFileListBox* files, const std::string& name)
{
  const Names& items = files->Items();
  return static_cast<int>(std::find(items.begin(), items.end(), name) - items.begin());
}

void Select(TFileListBox* files, const std::string& name) { files->SetItemIndex(Row(files, name)); }

// As the window system delivers a double click: a click, then the second
// press as a double click.
void DoubleClickFile(TFileListBox* files, const std::string& name)
{
  // The file list's Qt widget is taken as a QListWidget so that a row's rectangle gives the point
  // to click.
  auto* view = static_cast<QListWidget*>(vcl::WidgetOf(files));
  QPoint at = view->visualItemRect(view->item(Row(files, name))).center();
  // The plain click comes first, so the widget sees press, release and then the second press as a
  // double click.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void PressEnterIn(TFormGetPath& picker, const std::string& text)
{
  picker.DirectoryName->SetText(text);
  // Focus goes to DirectoryName first, so Return is handled with it as the active control.
  picker.DirectoryName->SetFocus();
  PressKey(&picker, VK_RETURN);
}

TEST_F(GetPath, AnExistingInitialFileOpensItsDirectoryWithNothingSelected)
{
  struct {
    const char* Initial;
    const char* Opened;
  } cases[] = {{"C:\\Data\\in.txt", "C:\\Data"}, {"C:\\in.txt", "C:\\"}};
  for (const auto& c : cases) {
    Pick(c.Initial, [&](TFormGetPath& picker) {
      EXPECT_EQ(WindowTitle(&picker), "目錄設定");
      EXPECT_EQ(picker.DirectoryName->Text(), c.Opened);
      EXPECT_EQ(picker.DirectoryListBox1->Directory(), c.Opened);
      EXPECT_EQ(picker.FileListBox1->Directory(), c.Opened);
      // -1: no row is selected even when the initial file is in the list.
      EXPECT_EQ(picker.FileListBox1->ItemIndex(), -1);
      EXPECT_EQ(picker.DriveComboBox1->Drive(), 'C');
      // A dialog frame: its client size is fixed, with a close box only.
      QWidget* window = vcl::WidgetOf(&picker);
      EXPECT_EQ(picker.BorderStyle(), bsDialog);
      // Equal minimum and maximum sizes fix the window at 453 by 347.
      EXPECT_EQ(window->minimumSize(), QSize(453, 347));
      EXPECT_EQ(window->maximumSize(), QSize(453, 347));
      EXPECT_FALSE(window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
      ClickOn(picker.BBCancel);
    });
  }
}

TEST_F(GetPath, AnInitialPathThatIsNoExistingFileStartsInTheWorkingDirectory)
{
  // An empty path, a directory with and without a trailing backslash and a missing file all fall
  // back to C:\Data\Sub.
  for (const char* initial : {"", "C:\\Data", "C:\\Data\\missing.txt", "C:\\Data\\"}) {
    int changes = 0;
    Pick(initial, [&](TFormGetPath& picker) {
      EXPECT_EQ(picker.DirectoryName->Text(), "") << initial;
      EXPECT_EQ(picker.DirectoryListBox1->Directory(), "C:\\Data\\Sub") << initial;
      EXPECT_EQ(picker.FileListBox1->Directory(), "C:\\Data\\Sub") << initial;
      // Hooked only after opening, so the count covers just the cancel, which must not change the
      // directory.
      picker.DirectoryListBox1->OnChange = [&](TObject*) { ++changes; };
      ClickOn(picker.BBCancel);
    });
    EXPECT_EQ(changes, 0);
  }
}

TEST_F(GetPath, TheResultIsTheSelectedFileOnAConfirmAndEmptyOtherwise)
{
  enum TEnd { OK, DoubleClick, Cancel, Escape, Box };
  struct {
    const char* Initial;
    const char* Selected;
    TEnd End;
    const char* Result;
  } cases[] = {
      {"C:\\Data\\in.txt", "b.txt", OK, "C:\\Data\\b.txt"},
      {"C:\\in.txt", "b.txt", OK, "C:\\b.txt"},
      {"C:\\Data\\in.txt", "b.txt", DoubleClick, "C:\\Data\\b.txt"},
      {"C:\\in.txt", "b.txt", DoubleClick, "C:\\b.txt"},
      {"C:\\Data\\in.txt", "", OK, ""},
      {"C:\\Data\\in.txt", "b.txt", Cancel, ""},
      {"C:\\Data\\in.txt", "b.txt", Escape, ""},
      {"C:\\Data\\in.txt", "b.txt", Box, ""},
  };
  for (const auto& c : cases) {
    std::string result = Pick(c.Initial, [&](TFormGetPath& picker) {
      // An empty Selected leaves no row selected, which is why OK then yields "".
      if (*c.Selected)
        Select(picker.FileListBox1, c.Selected);
      switch (c.End) {
      case OK: ClickOn(picker.BBOK); break;
      case DoubleClick: DoubleClickFile(picker.FileListBox1, c.Selected); break;
      case Cancel: ClickOn(picker.BBCancel); break;
      case Escape: PressKey(&picker, VK_ESCAPE); break;
      case Box: CloseBox(&picker); break;
      }
    });
    // c.End prints as its number in the enum.
    EXPECT_EQ(result, c.Result) << c.Initial << " " << c.Selected << " " << c.End;
  }
  EXPECT_TRUE(Errors.empty());
}

TEST_F(GetPath, AMissingDirectoryIsCreatedOnYesAndTheConfirmGoesOnEitherWay)
{
  for (bool yes : {true, false}) {
    // Each round starts without New; removing a missing path only returns false.
    fs::remove(C() / "Data" / "New");
    TMessageBoxSeen seen;
    std::string result = Pick("C:\\Data\\in.txt", [&](TFormGetPath& picker) {
      Select(picker.FileListBox1, "a.txt");
      picker.DirectoryName->SetText("C:\\Data\\New");
      // Registered before the click because the message box is modal inside the click handler.
      AnswerMessageBox(yes ? "&Yes" : "&No", [&](const TMessageBoxSeen& box) { seen = box; });
      ClickOn(picker.BBOK);
      EXPECT_EQ(picker.DirectoryListBox1->Directory(), "C:\\Data") << "the new directory is not opened";
    });
    EXPECT_EQ(seen.Title, "Confirm");
    EXPECT_EQ(seen.Text, "目錄不存在，是否建立？");
    EXPECT_EQ(seen.Buttons, "&Yes|&No");
    EXPECT_EQ(seen.Default, "&Yes");
    EXPECT_EQ(seen.Escape, "&No");
    EXPECT_TRUE(seen.QuestionIcon);
    EXPECT_EQ(fs::is_directory(C() / "Data" / "New"), yes);
    // Yes or No, the result is the selected file in the list's directory, not the typed path.
    EXPECT_EQ(result, "C:\\Data\\a.txt");
  }
}

// Yes to the question, then the failure's message box.
void AnswerYesThenSeeFailure(std::string& failure)
{
  // The second answer is registered only once the question box is shown, so it answers the failure
  // box that follows.
  AnswerMessageBox("&Yes", [&failure](const TMessageBoxSeen&) {
    AnswerMessageBox("OK", [&failure](const TMessageBoxSeen& box) { failure = box.Text; });
  });
}

TEST_F(GetPath, AFailedCreationYieldsNoResultAndOnlyBBOKStillEndsThePicker)
{
  // The first path has no parent folder C:\Missing; the second names an existing file.
  for (const char* typed : {"C:\\Missing\\New", "C:\\Data\\b.txt"}) {
    std::string failure;
    std::string result = Pick("C:\\Data\\in.txt", [&](TFormGetPath& picker) {
      Select(picker.FileListBox1, "a.txt");
      picker.DirectoryName->SetText(typed);
      AnswerYesThenSeeFailure(failure);
      ClickOn(picker.BBOK);
    });
    EXPECT_EQ(failure, "目錄無法建立！") << typed;
    EXPECT_EQ(result, "") << typed << ": BBOK's modal result ends the picker, with no result";
  }
  // Creating the directory never made its missing parent.
  EXPECT_FALSE(fs::exists(C() / "Missing"));

  std::string failure;
  std::string result = Pick("C:\\Data\\in.txt", [&](TFormGetPath& picker) {
    picker.DirectoryName->SetText("C:\\Missing\\New");
    AnswerYesThenSeeFailure(failure);
    // With a failed creation, the double click sets FileName but does not close the picker.
    DoubleClickFile(picker.FileListBox1, "a.txt");
    // Lets any posted close run before Visible is checked.
    Application->ProcessMessages();
    EXPECT_TRUE(picker.Visible()) << "a double click brings no modal result";
    EXPECT_EQ(picker.DirectoryName->Text(), "C:\\Missing\\New");
    EXPECT_EQ(picker.FileListBox1->FileName(), "C:\\Data\\a.txt");
    ClickOn(picker.BBCancel);
  });
  EXPECT_EQ(failure, "目錄無法建立！");
  EXPECT_EQ(result, "");
}

TEST_F(GetPath, EnterInDirectoryNameAppliesTheTypedPath)
{
  std::string result = Pick("C:\\in.txt", [&](TFormGetPath& picker) {
    // The mask opens C:\Data and lists only .txt files, while DirectoryName keeps just the
    // directory and Label3 stays as it was.
    PressEnterIn(picker, "C:\\Data\\*.txt");
    EXPECT_EQ(picker.DirectoryListBox1->Directory(), "C:\\Data");
    EXPECT_EQ(picker.FileListBox1->Items(), (Names{"a.txt", "b.txt", "in.txt"}));
    EXPECT_EQ(picker.DirectoryName->Text(), "C:\\Data");
    EXPECT_EQ(picker.Label3->Caption(), "Files:(*.*)");

    PressEnterIn(picker, "C:\\Data\\b.txt");
    EXPECT_EQ(picker.FileListBox1->FileName(), "C:\\Data\\b.txt");
    EXPECT_EQ(picker.DirectoryName->Text(), "C:\\Data") << "the same directory opened again still shows";

    int changes = 0;
    // The handler is wrapped so that the picker's own change handling still runs while changes are
    // counted.
    picker.DirectoryListBox1->OnChange = [&](TObject* sender) {
      ++changes;
      picker.DirectoryListBox1Change(sender);
    };
    PressEnterIn(picker, "");
    // The same file in other letter case counts as the current FileName: nothing happens and the
    // text stays as typed.
    PressEnterIn(picker, "c:\\data\\B.TXT");
    EXPECT_EQ(changes, 0) << "an empty text or the current FileName does nothing";
    EXPECT_EQ(picker.DirectoryName->Text(), "c:\\data\\B.TXT");

    // C:\Nowhere does not exist: one exception is reported and the directory, FileName and picker
    // stay as they were.
    PressEnterIn(picker, "C:\\Nowhere\\*.txt");
    EXPECT_EQ(Errors.size(), 1u) << "a directory that cannot be opened is reported";
    EXPECT_EQ(picker.DirectoryListBox1->Directory(), "C:\\Data");
    EXPECT_EQ(picker.DirectoryName->Text(), "C:\\Nowhere\\*.txt");
    EXPECT_EQ(picker.FileListBox1->FileName(), "C:\\Data\\b.txt");
    EXPECT_TRUE(picker.Visible());
    EXPECT_EQ(changes, 0);

    // The current directory is typed back so that OK does not meet the missing C:\Nowhere.
    picker.DirectoryName->SetText("C:\\Data");
    ClickOn(picker.BBOK);
  });
  EXPECT_EQ(result, "C:\\Data\\b.txt");
}

TEST_F(GetPath, TheWorkingDirectoryStaysWhereThePickerWasLastEvenAfterACancel)
{
  // Enter with C:\Data changes the process's working directory, and Cancel does not undo it.
  Pick("", [&](TFormGetPath& picker) {
    PressEnterIn(picker, "C:\\Data");
    ClickOn(picker.BBCancel);
  });
  EXPECT_EQ(fs::current_path(), C() / "Data");
  Pick("", [&](TFormGetPath& picker) {
    EXPECT_EQ(picker.DirectoryListBox1->Directory(), "C:\\Data");
    // With no mask given, the second picker lists all four files of C:\Data.
    EXPECT_EQ(picker.FileListBox1->Items(), (Names{"a.txt", "b.txt", "c.doc", "in.txt"}));
    ClickOn(picker.BBCancel);
  });
}

TEST_F(GetPath, FocusMovesFromTheDirectoryListInTabOrder)
{
  Pick("", [&](TFormGetPath& picker) {
    // The expected tab order, starting from the control that is active when the picker opens.
    std::vector<TWinControl*> order{picker.DirectoryListBox1, picker.DriveComboBox1, picker.DirectoryName,
                                    picker.FileListBox1,      picker.BBOK,           picker.BBCancel};
    for (TWinControl* expected : order) {
      EXPECT_EQ(picker.ActiveControl(), expected) << expected->Name();
      PressKey(&picker, VK_TAB);
    }
    ClickOn(picker.BBCancel);
  });
}

// The picker asks for caFree as it closes; its caller frees it right after
// ShowModal, and the release posted meanwhile must not destroy it again.
TEST_F(GetPath, TheCallerAloneFreesThePickerOnceHoweverItEnds)
{
  // Owned by the picker, the witness is destroyed with it, so Count tells when and how often the
  // picker went.
  struct TWitness : TComponent {
    TWitness(TComponent* owner, int& count) : TComponent(owner), Count(count) {}
    ~TWitness() override { ++Count; }
    int& Count;
  };
  // An owner form lets the test check that deleting the picker also removes it from its owner's
  // components.
  std::unique_ptr<TForm> owner(NewForm<TForm>(nullptr));
  // Ways 0, 1 and 2 end by OK, by the close box and by double clicking b.txt.
  for (int way = 0; way < 3; ++way) {
    int destroyed = 0;
    auto* picker = NewForm<TFormGetPath>(owner.get());
    new TWitness(picker, destroyed);
    WhenModalForm([way](TForm& form) {
      auto& p = static_cast<TFormGetPath&>(form);
      if (way == 0)
        ClickOn(p.BBOK);
      else if (way == 1)
        CloseBox(&p);
      else
        DoubleClickFile(p.FileListBox1, "b.txt");
    });
    picker->ShowModal();
    // When ShowModal returns, caFree has not destroyed the picker yet.
    EXPECT_EQ(destroyed, 0) << "not before its caller frees it";
    delete picker;
    // Several rounds give the posted release every chance to run; destroyed must still be 1.
    for (int i = 0; i < 5; ++i)
      Application->ProcessMessages();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(owner->ComponentCount(), 0);
  }
}

}
