#pragma once

// What docked windows of other processes need from the X server beyond Qt's
// own events, for platform code only.

#include <memory>

#include <xcb/xcb.h>

#include <QObject>

class QSocketNotifier;

namespace winapi {

// Keeps a second connection to the display for docked windows of other
// processes: their DestroyNotify, and a passive button grab on each, so that
// a press in one gives it the keyboard focus before the press is replayed to
// it. X moves the focus into a docked window, but Qt does not take it back
// when one of our own widgets is clicked afterwards: a press in our windows
// while a docked window holds the focus sets it to our top-level window.
class TX11EmbedWatcher : public QObject {
public:
  // Made on first use, it lives as long as the application; nullptr when the
  // display does not answer.
  static TX11EmbedWatcher* Instance();
  ~TX11EmbedWatcher() override;

  void Watch(xcb_window_t window);
  void Unwatch(xcb_window_t window);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  explicit TX11EmbedWatcher(xcb_connection_t* connection);
  void ReadEvents();

  xcb_connection_t* FConnection;
  std::unique_ptr<QSocketNotifier> FNotifier;
};

}
