/*
 * A drive chooser that lists the mapped drives and keeps one drive letter, FDrive. Follow only
 * updates the drive shown. SetDrive and a user's choice change the directory, through the linked
 * directory list when there is one (which then calls Follow back) or directly otherwise.
 */
#include "platform/vcl/DriveComboBox.h"

#include <algorithm>

#include <QComboBox>

#include "platform/rtl/Drives.h"
#include "platform/rtl/Files.h"
#include "platform/vcl/DirectoryListBox.h"
#include "platform/vcl/QtBridge.h"

namespace {
QComboBox* Combo(const TDriveComboBox* box) { return static_cast<QComboBox*>(vcl::WidgetOf(box)); }

// Only ASCII lower-case letters are raised; any other character is returned as is.
char UpperLetter(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
}

RTL_CLASS_IMPL(TDriveComboBox, TWinControl)

TDriveComboBox::TDriveComboBox(TComponent* AOwner) : TWinControl(AOwner, new QComboBox)
{
  FFocusable = true;
  SetTabStop(true);
  SetBounds(0, 0, 145, 22);
  QComboBox* combo = Combo(this);
  FDrives = MappedDrives();
  for (char letter : FDrives)
    combo->addItem(vcl::ToQString(std::string(1, letter) + ":"));
  std::string cwd = GetCurrentDir();
  // With no working directory the letter is 0, which matches no drive and leaves nothing shown.
  Follow(cwd.empty() ? 0 : cwd[0]);
  QObject::connect(combo, &QComboBox::activated, EventContext(), [this](int index) {
    vcl::RunEvent(this, [this, index] { Chosen(index); });
  });
}

TDriveComboBox::~TDriveComboBox()
{
  if (FDirList && FDirList->FDriveCombo == this)
    FDirList->FDriveCombo = nullptr;
}

void TDriveComboBox::SetDrive(char letter)
{
  letter = UpperLetter(letter);
  std::string dir = ExpandFileName(std::string(1, letter) + ":");
  if (FDirList) {
    // The directory list changes the directory and, being linked, makes this combo follow the new
    // drive.
    FDirList->SetDirectory(dir);
    return;
  }
  ToHostPath(dir);
  if (!SetCurrentDir(dir))
    throw Exception(FormatMessage("I/O error: cannot open the directory %s", {dir}));
  Follow(letter);
}

// A choice that fails shows the drive of the open directory again before
// the error is reported.
void TDriveComboBox::Chosen(int index)
{
  if (index < 0 || index >= static_cast<int>(FDrives.size()))
    return;
  try {
    SetDrive(FDrives[static_cast<std::size_t>(index)]);
  } catch (const Exception&) {
    Follow(FDrive);
    // The error is rethrown after the shown drive is restored, so the caller still reports it.
    throw;
  }
}

void TDriveComboBox::Follow(char letter)
{
  letter = UpperLetter(letter);
  auto at = std::find(FDrives.begin(), FDrives.end(), letter);
  // A letter missing from the drive list gives FDrive 0 and index -1, an empty selection.
  FDrive = at == FDrives.end() ? 0 : letter;
  Combo(this)->setCurrentIndex(at == FDrives.end() ? -1 : static_cast<int>(at - FDrives.begin()));
}

void TDriveComboBox::SetDirList(TDirectoryListBox* list)
{
  if (FDirList && FDirList->FDriveCombo == this)
    FDirList->FDriveCombo = nullptr;
  FDirList = list;
  if (!list)
    return;
  list->FDriveCombo = this;
  if (!list->Directory().empty())
    Follow(list->Directory()[0]);
}
