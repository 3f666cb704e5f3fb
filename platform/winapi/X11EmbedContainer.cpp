#include "platform/winapi/X11EmbedContainer.h"

#include <map>
#include <utility>

#include <QCloseEvent>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/winapi/X11Atoms.h"
#include "platform/winapi/X11EmbedWatcher.h"
#include "platform/winapi/X11Xcb.h"

namespace winapi {

namespace {
std::map<xcb_window_t, TX11EmbedContainer*>& Containers()
{
  static std::map<xcb_window_t, TX11EmbedContainer*> containers;
  return containers;
}
}

TX11EmbedContainer::TX11EmbedContainer(xcb_window_t window, const QString& title, QSize size)
    : FWindow(window), FSize(size)
{
  setWindowTitle(title);
  QWindow* foreign = QWindow::fromWinId(window);
  FContainer = QWidget::createWindowContainer(foreign, this);
  FContainer->setFocusPolicy(Qt::NoFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FContainer);
  resize(FSize);
  Containers()[window] = this;
  if (TX11EmbedWatcher* watcher = TX11EmbedWatcher::Instance())
    watcher->Watch(window);
}

TX11EmbedContainer::~TX11EmbedContainer()
{
  GiveBack(true);
  Containers().erase(FWindow);
  if (TX11EmbedWatcher* watcher = TX11EmbedWatcher::Instance())
    watcher->Unwatch(FWindow);
}

TX11EmbedContainer* TX11EmbedContainer::Holding(xcb_window_t window)
{
  auto it = Containers().find(window);
  return it == Containers().end() ? nullptr : it->second;
}

void TX11EmbedContainer::GiveBack(bool map)
{
  xcb_connection_t* c = xcb::QtConnection();
  if (FGivenBack || !c) {
    delete std::exchange(FContainer, nullptr);
    return;
  }
  FGivenBack = true;
  // Out of our windows first: destroying them would destroy it as well. Qt
  // then unmaps it as it lets go of it, so it is mapped again afterwards.
  const QPoint at = FContainer->mapToGlobal(QPoint(0, 0));
  xcb_change_save_set(c, XCB_SET_MODE_DELETE, FWindow);
  // A mapped window reparented to the root is mapped there again, which a
  // window manager takes as a request to manage it, later, when the window
  // may be docked elsewhere already: one that is not given back shown is
  // unmapped first.
  if (!map)
    xcb_unmap_window(c, FWindow);
  xcb_reparent_window(c, FWindow, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, int16_t(at.x()),
                      int16_t(at.y()));
  delete std::exchange(FContainer, nullptr);
  if (map)
    xcb_map_window(c, FWindow);
  xcb_flush(c);
}

void TX11EmbedContainer::closeEvent(QCloseEvent* event)
{
  // The window is the other program's: it decides whether it goes, as it
  // does for the close box of a window manager's frame. When it goes, its
  // DestroyNotify takes the frame away.
  event->ignore();
  xcb_connection_t* c = xcb::QtConnection();
  if (FGivenBack || !c)
    return;
  xcb_client_message_event_t message = {};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = FWindow;
  const xcb::TAtoms& atoms = xcb::Atoms(c);
  message.type = atoms.WmProtocols;
  message.data.data32[0] = atoms.WmDeleteWindow;
  message.data.data32[1] = XCB_CURRENT_TIME;
  xcb::SendEvent(c, FWindow, XCB_EVENT_MASK_NO_EVENT, message);
  xcb_flush(c);
}

}
