/*
 * Tests row C's button SBC on the settings window, which opens a file picker starting from the
 * text of the edit ExeNameC. The fixture gives each test a registry store of its own through
 * XDG_DATA_HOME. It maps C: to a fresh folder holding two files and makes that folder the working
 * directory. TearDown puts each of these back. Nested WhenModalForm handlers drive the settings
 * window and each picker inside their modal loops. The test checks the edit while the window is
 * open, and the registry after its close.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/GetPath.h"
#include "job_console/LinkFile.h"
#include "platform/registry/RegistryStore.h"
#include "platform/rtl/Drives.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Edit.h"
#include "tests/support/FormDriver.h"
#include "tests/support/TempDir.h"

using quorvex::TFormLinkFile;

namespace fs = std::filesystem;

namespace {

using namespace std::string_literals;

// A registry store of its own, and C: standing for a fresh folder with
// C:\Data\in.txt and C:\Data\b.txt; the working directory, the drive map and
// the store's place are put back afterwards.
class GetPathCaller : public testing::Test {
protected:
  void SetUp() override
  {
    // The old value is kept so that TearDown can restore it, or unset the variable if there was
    // none.
    if (const char* old = std::getenv("XDG_DATA_HOME"))
      FSavedHome = old;
    setenv("XDG_DATA_HOME", (FHome.Path() / "data").c_str(), 1);
    FOldCwd = fs::current_path();
    fs::create_directories(FDrive.Path() / "Data");
    std::ofstream(FDrive.Path() / "Data" / "in.txt") << "x";
    std::ofstream(FDrive.Path() / "Data" / "b.txt") << "x";
    // With C: mapped here, "C:\Data\..." paths resolve to the temporary folder.
    MapDrive('C', FDrive.Path());
    fs::current_path(FDrive.Path());
    Application->OnException = [this](TObject*, const Exception& e) { Errors.push_back(e.Message()); };
    // Owner of the forms under test; it is freed first in TearDown, before the error handler and
    // the drive map go.
    Owner.reset(NewForm<TForm>(nullptr));
  }
  void TearDown() override
  {
    Owner.reset();
    Application->OnException = nullptr;
    // Pending messages are handled while the drive map still points at the temporary folder.
    Application->ProcessMessages();
    fs::current_path(FOldCwd);
    ReloadDriveMap();
    if (FSavedHome)
      setenv("XDG_DATA_HOME", FSavedHome->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }

  // The raw data of the slot's FileName value, its terminating NUL included. It gives nullopt when
  // the key "Brelno\<letter>" or the value is missing.
  std::optional<std::string> StoredFileName(char letter)
  {
    TRegistryStore& store = *TRegistryStore::Default();
    auto key = store.FindKey(store.Root(), "Brelno\\"s + letter);
    if (!key)
      return std::nullopt;
    auto value = store.ReadValue(*key, "FileName");
    return value ? std::optional<std::string>(value->Data) : std::nullopt;
  }

  std::unique_ptr<TForm> Owner;
  std::vector<std::string> Errors;

private:
  TempDir FHome;
  TempDir FDrive;
  fs::path FOldCwd;
  std::optional<std::string> FSavedHome;
};

TEST_F(GetPathCaller, RowCStartsFromItsEditAndOnlyANonEmptyResultReplacesItsText)
{
  std::unique_ptr<TFormLinkFile> settings(NewForm<TFormLinkFile>(Owner.get()));
  // Counted now, so that later checks show each picker freed once it closes.
  const int components = settings->ComponentCount();
  std::vector<std::string> startedIn;
  bool ownedBySettings = false;

  WhenModalForm([&](TForm& shown) {
    auto* exeNameC = shown.Find<TEdit>("ExeNameC");
    // The picker opened next starts in this file's folder, C:\Data.
    exeNameC->SetText("C:\\Data\\in.txt");

    // A pick: the file list's selection replaces the text.
    WhenModalForm([&](TForm& form) {
      auto& picker = static_cast<TFormGetPath&>(form);
      ownedBySettings = picker.Owner() == &shown;
      startedIn.push_back(picker.DirectoryName->Text());
      // Index 0 is b.txt, as the assert shows, so the pick changes the edit's text away from
      // in.txt.
      picker.FileListBox1->SetItemIndex(0);
      ASSERT_EQ(picker.FileListBox1->FileName(), "C:\\Data\\b.txt");
      ClickOn(picker.BBOK);
    });
    // The click returns only after the picker has closed, so the checks below see its result.
    ClickOn(shown.Find<TControl>("SBC"));
    EXPECT_EQ(exeNameC->Text(), "C:\\Data\\b.txt");
    EXPECT_EQ(shown.ComponentCount(), components) << "the picker is freed once closed";
    // Until the settings window closes, the row's stored file name stays a lone NUL, an empty
    // text.
    EXPECT_EQ(StoredFileName('C'), "\0"s) << "the slot key waits for the settings window's close";

    // Empty results leave the text: a cancel, and a confirm with nothing selected.
    WhenModalForm([&](TForm& form) {
      auto& picker = static_cast<TFormGetPath&>(form);
      startedIn.push_back(picker.DirectoryName->Text());
      // A selection is made and then cancelled: a cancelled picker gives an empty result whatever
      // is selected.
      picker.FileListBox1->SetItemIndex(1);
      ClickOn(picker.BBCancel);
    });
    ClickOn(shown.Find<TControl>("SBC"));
    // This picker records nothing; OK with no selection also gives an empty result.
    WhenModalForm([&](TForm& form) { ClickOn(static_cast<TFormGetPath&>(form).BBOK); });
    ClickOn(shown.Find<TControl>("SBC"));
    EXPECT_EQ(exeNameC->Text(), "C:\\Data\\b.txt");
    EXPECT_EQ(shown.ComponentCount(), components);
    // Closing the settings window is what writes row C's file name to its slot key.
    CloseBox(&shown);
  });
  settings->ShowModal();

  EXPECT_TRUE(ownedBySettings);
  // Both recording pickers started in C:\Data, the folder of the edit's file before and after the
  // pick.
  EXPECT_EQ(startedIn, (std::vector<std::string>{"C:\\Data", "C:\\Data"}));
  // Stored as REG_SZ data with its terminating NUL.
  EXPECT_EQ(StoredFileName('C'), "C:\\Data\\b.txt\0"s);
  EXPECT_EQ(StoredFileName('B'), "\0"s) << "only the clicked row";
  EXPECT_EQ(Errors, std::vector<std::string>{});
}

}
