/*
 * Maps window calls onto Qt widgets, whose window ids serve as handles (found again with
 * QWidget::find); a handle that is no widget of ours goes through the X11 embedding code.
 * SetParent docks a window into the host's TDockArea, first taking it out of any frame it sat in,
 * and TileWindows and ShowWindow then act on the frames of that area. FindWindowA searches this
 * process's top-level widgets before other processes' X11 windows.
 */
#include "platform/winapi/WindowFunctions.h"

#include <chrono>
#include <cmath>
#include <thread>

#include <QApplication>
#include <QMdiSubWindow>
#include <QWidget>

#include "platform/rtl/Text.h"
#include "platform/vcl/QtBridge.h"
#include "platform/winapi/DockArea.h"
#include "platform/winapi/X11Embed.h"
#include "platform/winapi/X11Windows.h"

namespace {
QWidget* OwnWindow(HWND window) { return window ? QWidget::find(static_cast<WId>(window)) : nullptr; }
// Our own window, or the container of another process's docked window.
QWidget* OwnOrDockedWindow(HWND window)
{
  QWidget* own = OwnWindow(window);
  return own ? own : winapi::ForeignWindowContainer(window);
}
}

HWND SetParent(HWND child, HWND host)
{
  QWidget* window = OwnWindow(child);
  QWidget* hostWidget = OwnWindow(host);
  // A handle that is none of our widgets, given with one of our hosts, is taken to be another
  // process's window.
  if (!window && hostWidget)
    return winapi::DockForeignWindow(child, hostWidget);
  if (!window || !hostWidget)
    return 0;
  QWidget* previous = window->parentWidget();
  // A window docked already leaves its old frame, so the previous parent given back is the old
  // host, not the frame; docking into the same host again changes nothing and gives host.
  if (QMdiSubWindow* frame = winapi::TDockArea::FrameOf(window)) {
    if (frame->mdiArea()->parentWidget() == hostWidget)
      return host;
    previous = frame->mdiArea()->parentWidget();
    frame->setWidget(nullptr);
    // Taken out of the frame and made top-level before the frame is deleted, so that deleting the
    // frame does not take the window with it.
    window->setParent(nullptr, Qt::Window);
    frame->deleteLater();
  }
  winapi::TDockArea::Of(hostWidget)->Dock(window);
  return previous ? static_cast<HWND>(previous->winId()) : 0;
}

WORD TileWindows(HWND parent, UINT how, const RECT* rect, UINT, const HWND*)
{
  QWidget* host = OwnWindow(parent);
  if (!host)
    return 0;
  winapi::TDockArea* area = winapi::TDockArea::Of(host);
  area->FitHost();
  std::vector<QMdiSubWindow*> frames = area->VisibleFrames();
  int total = static_cast<int>(frames.size());
  if (total == 0)
    return 0;
  // RECT's right and bottom are exclusive, QRect's corner points inclusive: 0,0,800,600 becomes
  // 0,0 to 799,599, still 800 wide.
  QRect client = rect ? QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)) : area->rect();
  // Rows of about the square root; the last column takes what is left over.
  int rows = static_cast<int>(std::sqrt(static_cast<double>(total)));
  // Example: 5 windows give rows 2 and columns 2, and the last column takes the 3 left over;
  // horizontal tiling swaps the counts first.
  int columns = total / rows;
  if (how & MDITILE_HORIZONTAL)
    std::swap(rows, columns);
  int placed = 0;
  for (int c = 0; c < columns && placed < total; ++c) {
    int inColumn = c == columns - 1 ? total - placed : rows;
    // Each edge is computed from the index, so one column's x1 is the next one's x0: no gaps or
    // overlap, whatever the remainder.
    int x0 = client.left() + client.width() * c / columns;
    int x1 = client.left() + client.width() * (c + 1) / columns;
    for (int r = 0; r < inColumn; ++r) {
      int y0 = client.top() + client.height() * r / inColumn;
      int y1 = client.top() + client.height() * (r + 1) / inColumn;
      QMdiSubWindow* frame = frames[static_cast<std::size_t>(placed++)];
      // A maximized frame is restored first, so that the geometry below places it as a tile.
      if (frame->isMaximized())
        frame->showNormal();
      frame->setGeometry(x0, y0, x1 - x0, y1 - y0);
    }
  }
  return static_cast<WORD>(total);
}

BOOL ShowWindow(HWND window, int command)
{
  QWidget* widget = OwnOrDockedWindow(window);
  if (!widget)
    return 0;
  BOOL wasVisible = widget->isVisible();
  // A docked window's frame takes the command; the window inside is shown, so the frame alone
  // decides what is seen.
  QWidget* target = winapi::TDockArea::FrameOf(widget);
  if (target)
    widget->show();
  else
    target = widget;
  switch (command) {
  case SW_HIDE: target->hide(); break;
  case SW_SHOWMAXIMIZED:
    target->showMaximized();
    target->raise();
    break;
  case SW_SHOWNORMAL:
  case SW_RESTORE: target->showNormal(); break;
  default: target->show(); break;
  }
  return wasVisible;
}

HWND FindWindowA(const char*, const char* title)
{
  if (!title)
    return 0;
  // Tooltips and popups are skipped; the first match wins.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isWindow() && !(widget->windowType() == Qt::ToolTip || widget->windowType() == Qt::Popup) &&
        SameText(vcl::FromQString(widget->windowTitle()), title))
      return static_cast<HWND>(widget->winId());
  return FindTopLevelWindowX11(title);
}

void Sleep(DWORD milliseconds)
{
  // The windows draw what has changed (a job's progress bar its step) within
  // the pause, not on top of it: the caller is held as long as it asked.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  vcl::DrawPendingUpdates();
  std::this_thread::sleep_until(until);
}
