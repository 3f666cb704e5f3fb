#pragma once

#include <string>
#include <vector>

#include "platform/vcl/WinControl.h"

class TDirectoryListBox;

// The files of one directory whose names match the mask, sorted by name
// without regard to case; folders and hidden files are left out. At most one
// entry is selected, none after each new listing. A double click raises
// OnDblClick. At creation the list shows the working directory.
class TFileListBox : public TWinControl {
  RTL_CLASS(TFileListBox)

public:
  explicit TFileListBox(TComponent* AOwner);
  ~TFileListBox() override;

  const std::string& Directory() const { return FDirectory; }
  // Lists the directory and makes it the working directory; throws
  // Exception, changing nothing, when it cannot be opened.
  void SetDirectory(const std::string& dir);
  // Wildcard patterns ('*', '?') separated by ';', matched without regard to
  // case; "*.*" matches every name, also one without a dot.
  const std::string& Mask() const { return FMask; }
  void SetMask(const std::string& mask);

  // The directory and the selected entry's name joined by one backslash;
  // empty when no entry is selected.
  std::string FileName() const;
  // Nothing for an empty text or one equal to FileName (without regard to
  // case). Otherwise the directory list opens the directory the text names
  // (the directory before the last part when that part is a wildcard pattern
  // or an existing file), a wildcard last part becomes the mask and an
  // existing file's entry is selected. Throws Exception, changing nothing,
  // when the directory cannot be opened.
  void ApplyFilePath(const std::string& path);

  const std::vector<std::string>& Items() const { return FNames; }
  // The selected entry, -1 when none.
  int ItemIndex() const;
  void SetItemIndex(int index);
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int height);

protected:
  bool WidgetEvent(QObject* target, QEvent* event) override;

private:
  friend class TDirectoryListBox;
  std::vector<std::string> Read(const std::string& dir, const std::string& mask) const;
  void ShowItems();

  std::string FDirectory;
  std::string FMask = "*.*";
  std::vector<std::string> FNames;
  int FItemHeight = 13;
  TDirectoryListBox* FDirList = nullptr;
};
