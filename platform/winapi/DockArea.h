#pragma once

// The multiple-document area inside a host control, for platform code only.

#include <vector>

#include <QMdiArea>
#include <QPointer>

class QMdiSubWindow;
class TWinControl;

namespace winapi {

// Covers the host's client area. Each docked window sits in a sub-window
// frame; closing the frame is an ordinary close of what it holds, which
// decides itself whether it goes. Taking the area down gives the docked
// windows back as top-level windows before Qt would destroy them with it,
// since their owners decide their life; another process's window goes back
// to the desktop.
class TDockArea : public QMdiArea {
public:
  // The host's area, made on first use.
  static TDockArea* Of(QWidget* host);
  // The area that holds this docked window, or nullptr.
  static QMdiSubWindow* FrameOf(QWidget* window);

  ~TDockArea() override;

  // Puts window into a new frame of the area, keeping its size.
  QMdiSubWindow* Dock(QWidget* window);
  // The frames whose windows are visible, in docking order.
  std::vector<QMdiSubWindow*> VisibleFrames() const;
  // Follows the host's client area.
  void FitHost();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  explicit TDockArea(QWidget* host);

  QWidget* FHost;
  std::vector<QPointer<QMdiSubWindow>> FFrames;
};

}
