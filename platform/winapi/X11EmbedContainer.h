#pragma once

// The widget in which another process's window is docked, for platform code
// only.

#include <xcb/xcb.h>

#include <QString>
#include <QWidget>

class QWindow;

namespace winapi {

// Holds the window in a window container. The window stays the other
// program's: closing the container asks that program to close it, and
// deleting the container gives the window back to the desktop, before Qt
// would destroy it together with our own windows.
class TX11EmbedContainer : public QWidget {
public:
  TX11EmbedContainer(xcb_window_t window, const QString& title, QSize size);
  ~TX11EmbedContainer() override;

  // The container that holds window, or nullptr.
  static TX11EmbedContainer* Holding(xcb_window_t window);

  xcb_window_t Window() const { return FWindow; }
  // The window was destroyed: there is nothing left to give back.
  void WindowGone() { FGivenBack = true; }
  // Makes the window a top-level window again where it is on the screen,
  // shown when map is set; the container is empty afterwards.
  void GiveBack(bool map);

  // The window's own size when it was docked.
  QSize sizeHint() const override { return FSize; }

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  xcb_window_t FWindow;
  QSize FSize;
  QWidget* FContainer;
  bool FGivenBack = false;
};

}
