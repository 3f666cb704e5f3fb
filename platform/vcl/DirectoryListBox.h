#pragma once

#include <string>
#include <vector>

#include "platform/vcl/WinControl.h"

class TDriveComboBox;
class TFileListBox;

// The open directory within its drive's tree: the drive's root and every
// directory on the way down, then the open directory (selected), then its
// subdirectories sorted by name without regard to case (hidden ones left
// out). A double click or Enter on an entry opens it. Opening a directory
// makes it the process's working directory and leaves it there; the linked
// file list lists it and a drive list linked to this list follows its drive.
// At creation the list shows the working directory without opening it.
class TDirectoryListBox : public TWinControl {
  RTL_CLASS(TDirectoryListBox)

public:
  explicit TDirectoryListBox(TComponent* AOwner);
  ~TDirectoryListBox() override;

  // The open directory's full path, without a trailing backslash except at a
  // drive's root (C:\); empty when the working directory lay on no drive.
  const std::string& Directory() const { return FDirectory; }
  // Nothing for an empty path or the open directory's own path. Any other
  // path opens the directory it names (a last part that is a wildcard
  // pattern or an existing file is dropped), has the file list list it when
  // it is another directory, and raises OnChange, also when the directory
  // opened is the one that was open. Throws Exception, changing nothing, when
  // the directory cannot be opened.
  void SetDirectory(const std::string& path);
  // Opens the selected entry.
  void OpenCurrent();

  TFileListBox* FileList() const { return FFileList; }
  void SetFileList(TFileListBox* list);

  // The entries' names as listed (the root as "C:\") and their full paths.
  const std::vector<std::string>& Items() const { return FNames; }
  std::string GetItemPath(int index) const;
  // The selected entry, -1 when none.
  int ItemIndex() const;
  void SetItemIndex(int index);
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int height);

  TNotifyEvent OnChange;

protected:
  bool WidgetEvent(QObject* target, QEvent* event) override;

private:
  friend class TDriveComboBox;
  friend class TFileListBox;
  void Open(const std::string& dir);
  void ShowItems();
  void OpenItem(int index);

  std::string FDirectory;
  std::vector<std::string> FNames;
  std::vector<std::string> FPaths;
  std::vector<int> FLevels;
  int FOpenIndex = -1;
  int FItemHeight = 16;
  TFileListBox* FFileList = nullptr;
  TDriveComboBox* FDriveCombo = nullptr;
};
