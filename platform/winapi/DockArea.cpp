#include "platform/winapi/DockArea.h"

#include <QEvent>
#include <QMdiSubWindow>

#include "platform/vcl/QtBridge.h"
#include "platform/vcl/WinControl.h"
#include "platform/winapi/X11EmbedContainer.h"

namespace winapi {

namespace {
constexpr const char* kAreaName = "dockArea";
}

TDockArea* TDockArea::Of(QWidget* host)
{
  if (auto* area = dynamic_cast<TDockArea*>(host->findChild<QMdiArea*>(kAreaName, Qt::FindDirectChildrenOnly)))
    return area;
  return new TDockArea(host);
}

QMdiSubWindow* TDockArea::FrameOf(QWidget* window)
{
  auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
  return frame && dynamic_cast<TDockArea*>(frame->mdiArea()) ? frame : nullptr;
}

TDockArea::TDockArea(QWidget* host) : QMdiArea(host), FHost(host)
{
  setObjectName(kAreaName);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setBackground(Qt::NoBrush);
  host->installEventFilter(this);
  FitHost();
  show();
}

TDockArea::~TDockArea()
{
  for (const QPointer<QMdiSubWindow>& frame : FFrames)
    if (frame && frame->widget()) {
      QWidget* window = frame->widget();
      // Another process's window goes back to the desktop with its container.
      if (dynamic_cast<TX11EmbedContainer*>(window)) {
        delete window;
        continue;
      }
      window->hide();
      window->setParent(nullptr, Qt::Window);
    }
}

void TDockArea::FitHost()
{
  TRect client{0, 0, FHost->width(), FHost->height()};
  if (auto* host = dynamic_cast<TWinControl*>(vcl::ControlOf(FHost)))
    client = host->ClientRect();
  setGeometry(client.Left, client.Top, client.Width(), client.Height());
}

bool TDockArea::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == FHost && event->type() == QEvent::Resize)
    FitHost();
  return QMdiArea::eventFilter(watched, event);
}

QMdiSubWindow* TDockArea::Dock(QWidget* window)
{
  QSize size = window->size();
  bool visible = window->isVisible();
  auto* frame = new QMdiSubWindow;
  frame->setAttribute(Qt::WA_DeleteOnClose, false);
  // The docked window is native, and so its frame; the area and the host
  // around them need not be: every native window more between a frame and
  // the top-level window costs Qt a round trip to the X server each time
  // the frame's window is placed.
  frame->setAttribute(Qt::WA_DontCreateNativeAncestors);
  frame->setWidget(window);
  addSubWindow(frame);
  frame->resize(frame->sizeHint().expandedTo(size));
  // A docked window that goes takes its empty frame with it.
  QObject::connect(window, &QObject::destroyed, frame, &QObject::deleteLater);
  std::erase_if(FFrames, [](const QPointer<QMdiSubWindow>& f) { return f.isNull(); });
  FFrames.emplace_back(frame);
  frame->setVisible(visible);
  return frame;
}

std::vector<QMdiSubWindow*> TDockArea::VisibleFrames() const
{
  std::vector<QMdiSubWindow*> frames;
  for (const QPointer<QMdiSubWindow>& frame : FFrames)
    if (frame && frame->widget() && frame->isVisibleTo(const_cast<TDockArea*>(this)) && !frame->isMinimized())
      frames.push_back(frame);
  return frames;
}

}
