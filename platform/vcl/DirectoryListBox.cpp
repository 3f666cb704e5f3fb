/*
 * Keeps a list of the drive's tree in step with the working directory, a linked file list and a
 * linked drive combo. Open builds three parallel vectors (names, full paths and indent levels) for
 * the path from the root down, plus the open directory's visible subdirectories. ShowItems then
 * draws them indented and selects the open entry. SetDirectory, OpenCurrent and the double-click
 * and Enter handlers all lead to Open, then pass the new directory on to the partners, whose
 * back-pointers are cleared when they are relinked or destroyed.
 */
#include "platform/vcl/DirectoryListBox.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>

#include "platform/rtl/Drives.h"
#include "platform/rtl/Files.h"
#include "platform/vcl/DriveComboBox.h"
#include "platform/vcl/FileListBox.h"
#include "platform/vcl/ListSelection.h"
#include "platform/vcl/QtBridge.h"

namespace {
// Joins with one backslash: "C:\" and "a" give "C:\a", and "C:\a" and "b" give "C:\a\b".
std::string Join(const std::string& dir, const std::string& name)
{
  return !dir.empty() && dir.back() == '\\' ? dir + name : dir + "\\" + name;
}

QListWidget* View(const TDirectoryListBox* list) { return static_cast<QListWidget*>(vcl::WidgetOf(list)); }
}

RTL_CLASS_IMPL(TDirectoryListBox, TWinControl)

TDirectoryListBox::TDirectoryListBox(TComponent* AOwner) : TWinControl(AOwner, vcl::NewSingleSelectionList())
{
  FFocusable = true;
  SetTabStop(true);
  SetBounds(0, 0, 145, 97);
  WatchWidget(View(this)->viewport());
  // The working directory is shown as it is, with no OnChange, so that
  // OpenCurrent on a new list changes nothing.
  FDirectory = GetCurrentDir();
  if (!FDirectory.empty()) {
    try {
      // A directory that cannot be read leaves the list empty instead of failing construction.
      Open(FDirectory);
    } catch (const Exception&) {
      FDirectory.clear();
    }
  }
}

TDirectoryListBox::~TDirectoryListBox()
{
  // Only a back-pointer that still points here is cleared, so a partner since relinked to another
  // list keeps its link.
  if (FFileList && FFileList->FDirList == this)
    FFileList->FDirList = nullptr;
  if (FDriveCombo && FDriveCombo->FDirList == this)
    FDriveCombo->FDirList = nullptr;
}

void TDirectoryListBox::SetDirectory(const std::string& path)
{
  if (path.empty() || path == FDirectory)
    return;
  std::string dir = ExpandFileName(path);
  std::string last = ExtractFileName(dir);
  // A wildcard or existing file as the last part is dropped: "C:\a\*.txt" opens "C:\a".
  if (last.find_first_of("*?") != std::string::npos || FileExists(dir))
    dir = ExtractFileDir(dir);
  Open(dir);
  if (FFileList && FFileList->Directory() != FDirectory)
    FFileList->SetDirectory(FDirectory);
  if (FDriveCombo)
    FDriveCombo->Follow(FDirectory[0]);
  if (OnChange)
    OnChange(this);
}

// Reads the tree first and changes the working directory last, so that a
// directory that cannot be opened leaves the list as it was.
void TDirectoryListBox::Open(const std::string& dir)
{
  ToHostPath(dir);
  if (!DirectoryExists(dir))
    throw Exception(FormatMessage("I/O error: the directory %s does not exist", {dir}));
  std::vector<std::string> names, paths;
  std::vector<int> levels;
  // The first three characters are taken as the drive's root. For "C:\a\b" the entries become
  // "C:\" (level 0), "a" (level 1, path "C:\a") and "b" (level 2, path "C:\a\b"), and the open
  // index is 2.
  std::string root = dir.substr(0, 3);
  names.push_back(root);
  paths.push_back(root);
  levels.push_back(0);
  std::string rest = dir.substr(3);
  std::string walked = root;
  for (std::size_t start = 0; start < rest.size();) {
    std::size_t end = rest.find('\\', start);
    if (end == std::string::npos)
      end = rest.size();
    walked = Join(walked, rest.substr(start, end - start));
    names.push_back(rest.substr(start, end - start));
    paths.push_back(walked);
    // Each entry on the path is one level deeper than the one before, so its level equals its
    // index.
    levels.push_back(static_cast<int>(levels.size()));
    start = end + 1;
  }
  int openIndex = static_cast<int>(names.size()) - 1;
  for (const TFileEntry& entry : ListDirectory(dir))
    if (entry.Directory && !entry.Hidden) {
      names.push_back(entry.Name);
      paths.push_back(Join(dir, entry.Name));
      levels.push_back(openIndex + 1);
    }
  if (!SetCurrentDir(dir))
    throw Exception(FormatMessage("I/O error: cannot open the directory %s", {dir}));
  FDirectory = dir;
  FNames = std::move(names);
  FPaths = std::move(paths);
  FLevels = std::move(levels);
  FOpenIndex = openIndex;
  ShowItems();
}

void TDirectoryListBox::ShowItems()
{
  QListWidget* view = View(this);
  view->clear();
  for (std::size_t i = 0; i < FNames.size(); ++i) {
    // Each level indents the name by two spaces.
    auto* item = new QListWidgetItem(QString(FLevels[i] * 2, QLatin1Char(' ')) + vcl::ToQString(FNames[i]), view);
    item->setSizeHint(QSize(0, FItemHeight));
  }
  SetItemIndex(FOpenIndex);
}

void TDirectoryListBox::OpenCurrent()
{
  int index = ItemIndex();
  if (index >= 0)
    SetDirectory(FPaths[static_cast<std::size_t>(index)]);
}

void TDirectoryListBox::OpenItem(int index)
{
  // OpenCurrent reads the selection, so the row is selected first.
  SetItemIndex(index);
  OpenCurrent();
}

void TDirectoryListBox::SetFileList(TFileListBox* list)
{
  if (FFileList && FFileList->FDirList == this)
    FFileList->FDirList = nullptr;
  FFileList = list;
  if (!list)
    return;
  list->FDirList = this;
  // A newly linked file list is moved to this list's directory at once.
  if (!FDirectory.empty() && list->Directory() != FDirectory)
    list->SetDirectory(FDirectory);
}

std::string TDirectoryListBox::GetItemPath(int index) const { return FPaths.at(static_cast<std::size_t>(index)); }

int TDirectoryListBox::ItemIndex() const { return vcl::SelectedRow(View(this)); }

void TDirectoryListBox::SetItemIndex(int index) { vcl::SelectRow(View(this), index); }

void TDirectoryListBox::SetItemHeight(int height)
{
  FItemHeight = height;
  ShowItems();
}

bool TDirectoryListBox::WidgetEvent(QObject* target, QEvent* event)
{
  QListWidget* view = View(this);
  if (event->type() == QEvent::MouseButtonDblClick && target == view->viewport()) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    QModelIndex at = view->indexAt(mouse->position().toPoint());
    if (mouse->button() == Qt::LeftButton && at.isValid())
      vcl::RunEvent(this, [this, row = at.row()] { OpenItem(row); });
    // Every double click on the viewport is consumed before the base class sees it, including one
    // off an item or made with another button.
    return true;
  }
  if (TWinControl::WidgetEvent(target, event))
    return true;
  // Enter is looked at only when the base class did not handle the key.
  if (event->type() == QEvent::KeyPress && target == view) {
    int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      vcl::RunEvent(this, [this] { OpenCurrent(); });
      return true;
    }
  }
  return false;
}
