/*
 * Lists the visible files of a directory that match a wildcard mask separated by semicolons. Read
 * scans and filters without touching any state, and SetDirectory and SetMask assign only after it
 * returns, so a failing read leaves the list as it was. ApplyFilePath splits a typed path into
 * directory, mask and file. It sends the directory change through a linked directory list, which
 * calls back into SetDirectory. ShowItems redraws from FNames and clears the selection.
 */
#include "platform/vcl/FileListBox.h"

#include <QListWidget>
#include <QMouseEvent>

#include "platform/rtl/Drives.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Text.h"
#include "platform/vcl/DirectoryListBox.h"
#include "platform/vcl/ListSelection.h"
#include "platform/vcl/QtBridge.h"

namespace {
QListWidget* View(const TFileListBox* list) { return static_cast<QListWidget*>(vcl::WidgetOf(list)); }

bool HasWildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// '*' matches any run of characters, '?' one character; letters match
// without regard to case. Characters are whole code points.
bool Matches(const std::u32string& name, const std::u32string& pattern)
{
  auto same = [](char32_t a, char32_t b) { return QChar::toCaseFolded(a) == QChar::toCaseFolded(b); };
  // Greedy matching that backtracks to the last '*': star remembers that '*' and resume the name
  // position it began at, so a mismatch retries with the star taking one more character. For
  // "ab.txt" against "*.t?t", the '*' first takes nothing and '.' fails on 'a', then on 'b'; once
  // the '*' has taken "ab", the rest matches.
  std::size_t n = 0, p = 0, star = std::u32string::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == U'?' || (pattern[p] != U'*' && same(pattern[p], name[n])))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == U'*') {
      star = p++;
      resume = n;
    } else if (star != std::u32string::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  // Trailing stars match an empty rest, so "abc" matches "abc*".
  while (p < pattern.size() && pattern[p] == U'*')
    ++p;
  return p == pattern.size();
}

bool MatchesMask(const std::string& name, const std::string& mask)
{
  std::u32string wide = vcl::ToQString(name).toStdU32String();
  // Empty parts are skipped and each part is trimmed, so "*.txt; *.doc;" gives two patterns.
  for (const QString& part : vcl::ToQString(mask).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    std::u32string pattern = part.trimmed().toStdU32String();
    // As on Windows, "x.*" also matches "x": a name without an extension.
    if (Matches(wide, pattern)
        || (pattern.size() >= 2 && pattern.ends_with(U".*") && Matches(wide, pattern.substr(0, pattern.size() - 2))))
      return true;
  }
  return false;
}
}

RTL_CLASS_IMPL(TFileListBox, TWinControl)

TFileListBox::TFileListBox(TComponent* AOwner) : TWinControl(AOwner, vcl::NewSingleSelectionList())
{
  FFocusable = true;
  SetTabStop(true);
  SetBounds(0, 0, 145, 97);
  WatchWidget(View(this)->viewport());
  FDirectory = GetCurrentDir();
  if (!FDirectory.empty()) {
    try {
      // An unreadable working directory leaves the list empty with no directory, instead of
      // failing construction.
      FNames = Read(FDirectory, FMask);
    } catch (const Exception&) {
      FDirectory.clear();
    }
  }
  ShowItems();
}

TFileListBox::~TFileListBox()
{
  if (FDirList && FDirList->FFileList == this)
    FDirList->FFileList = nullptr;
}

std::vector<std::string> TFileListBox::Read(const std::string& dir, const std::string& mask) const
{
  std::vector<std::string> names;
  for (const TFileEntry& entry : ListDirectory(dir))
    if (!entry.Directory && !entry.Hidden && MatchesMask(entry.Name, mask))
      names.push_back(entry.Name);
  return names;
}

void TFileListBox::SetDirectory(const std::string& dir)
{
  std::string full = ExpandFileName(dir);
  std::vector<std::string> names = Read(full, FMask);
  // Reading comes before changing the directory and assigning, so a failure leaves the list
  // unchanged.
  if (!SetCurrentDir(full))
    throw Exception(FormatMessage("I/O error: cannot open the directory %s", {full}));
  FDirectory = full;
  FNames = std::move(names);
  ShowItems();
}

void TFileListBox::SetMask(const std::string& mask)
{
  if (mask == FMask)
    return;
  if (!FDirectory.empty())
    FNames = Read(FDirectory, mask);
  FMask = mask;
  ShowItems();
}

std::string TFileListBox::FileName() const
{
  int index = ItemIndex();
  if (index < 0)
    return {};
  const std::string& name = FNames[static_cast<std::size_t>(index)];
  // Joins with one backslash; at a root such as "C:\" none is added.
  return !FDirectory.empty() && FDirectory.back() == '\\' ? FDirectory + name : FDirectory + "\\" + name;
}

void TFileListBox::ApplyFilePath(const std::string& path)
{
  if (path.empty() || SameText(path, FileName()))
    return;
  std::string full = ExpandFileName(path);
  std::string name = ExtractFileName(full);
  bool wildcard = HasWildcard(name);
  bool file = !wildcard && FileExists(full);
  // The directory list drops the last part itself, and raises OnChange even
  // when the directory stays the same.
  if (FDirList)
    FDirList->SetDirectory(path);
  else if (std::string dir = wildcard || file ? ExtractFileDir(full) : full; dir != FDirectory)
    SetDirectory(dir);
  if (wildcard)
    SetMask(name);
  if (file)
    for (std::size_t i = 0; i < FNames.size(); ++i)
      if (FNames[i] == name) {
        SetItemIndex(static_cast<int>(i));
        break;
      }
}

void TFileListBox::ShowItems()
{
  QListWidget* view = View(this);
  view->clear();
  for (const std::string& name : FNames) {
    auto* item = new QListWidgetItem(vcl::ToQString(name), view);
    item->setSizeHint(QSize(0, FItemHeight));
  }
  SetItemIndex(-1);
}

int TFileListBox::ItemIndex() const { return vcl::SelectedRow(View(this)); }

void TFileListBox::SetItemIndex(int index) { vcl::SelectRow(View(this), index); }

void TFileListBox::SetItemHeight(int height)
{
  FItemHeight = height;
  QListWidget* view = View(this);
  // Existing items are resized in place, with no new listing.
  for (int i = 0; i < view->count(); ++i)
    view->item(i)->setSizeHint(QSize(0, height));
}

bool TFileListBox::WidgetEvent(QObject* target, QEvent* event)
{
  if (event->type() == QEvent::MouseButtonDblClick && target == View(this)->viewport()) {
    if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && OnDblClick)
      vcl::RunEvent(this, [this] { OnDblClick(this); });
    // Every double click on the viewport is consumed, and OnDblClick is raised only for the left
    // button.
    return true;
  }
  return TWinControl::WidgetEvent(target, event);
}
