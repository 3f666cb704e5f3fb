#pragma once

#include <vector>

#include "platform/vcl/WinControl.h"

class TDirectoryListBox;

// The drives of the drive map, drives without a medium included. Choosing a
// drive opens that drive's current directory in the linked directory list
// (the working directory when it lies on that drive, else its root); the
// list follows the drive of every directory that the directory list opens.
// A drive that cannot be opened is reported as an input/output error through
// Application->HandleException, and the lists stay where they were.
class TDriveComboBox : public TWinControl {
  RTL_CLASS(TDriveComboBox)

public:
  explicit TDriveComboBox(TComponent* AOwner);
  ~TDriveComboBox() override;

  // The drive shown, in upper case; 0 when none.
  char Drive() const { return FDrive; }
  // Opens the drive's current directory, in the directory list when one is
  // linked; throws Exception, changing nothing, when it cannot be opened.
  void SetDrive(char letter);

  TDirectoryListBox* DirList() const { return FDirList; }
  void SetDirList(TDirectoryListBox* list);

  const std::vector<char>& Drives() const { return FDrives; }

private:
  friend class TDirectoryListBox;
  void Follow(char letter);
  void Chosen(int index);

  std::vector<char> FDrives;
  char FDrive = 0;
  TDirectoryListBox* FDirList = nullptr;
};
