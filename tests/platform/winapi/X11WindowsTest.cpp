/*
 * Tests FindTopLevelWindowX11 against this process's Qt windows and against bare X windows made
 * straight on the application's xcb connection. Qt windows get their native window from winId()
 * without being shown, so the lookup is tried on hidden and shown windows, on case-insensitive
 * whole-title matches, on child windows and on destroyed ones. Bare windows carry _NET_WM_NAME and
 * WM_NAME as raw properties of chosen types. Each one is then docked into a host widget, to check
 * that the container's caption equals the title the lookup matched.
 */
#include <string>

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include "platform/winapi/X11Embed.h"
#include "platform/winapi/X11Windows.h"
#include "tests/platform/winapi/X11TestSupport.h"

namespace {

std::unique_ptr<QWidget> Window(const QString& title)
{
  // The application must exist before any QWidget, and X11App makes it only once.
  X11App();
  auto window = std::make_unique<QWidget>();
  window->setWindowTitle(title);
  // winId() creates the native X window without mapping it, so the window exists on the display
  // while it has never been shown.
  window->winId();
  return window;
}

// A bare top-level window of "another program", with its names as raw
// properties; a type of XCB_ATOM_NONE leaves the property out.
xcb_window_t BareWindow(xcb_atom_t netNameType, const std::string& netName, xcb_atom_t nameType,
                        const std::string& name)
{
  xcb_connection_t* c = QtConnection();
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t window = xcb_generate_id(c);
  // Made on the root, so it is top-level, and never mapped; the requests stay buffered until the
  // flush below.
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 120, 80, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, 0, nullptr);
  if (netNameType != XCB_ATOM_NONE)
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, Atom("_NET_WM_NAME"), netNameType, 8,
                        uint32_t(netName.size()), netName.data());
  if (nameType != XCB_ATOM_NONE)
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, nameType, 8, uint32_t(name.size()),
                        name.data());
  // Sends the window and its properties to the server before the caller looks them up.
  xcb_flush(c);
  return window;
}

} // namespace

TEST(FindTopLevelWindowX11, FindsThisProcessesWindowsHiddenOrShownByTheirWholeTitle)
{
  auto hidden = Window(QStringLiteral("MicroSoft Excel - Ärger.xls"));
  auto shown = Window(QStringLiteral("MicroSoft Excel - shown.xls"));
  shown->show();
  // Lets Qt send the requests for show() before the lookups run.
  QApplication::processEvents();

  EXPECT_EQ(FindTopLevelWindowX11("MicroSoft Excel - Ärger.xls"), hidden->winId());
  // Ä in upper case shows that matching ignores case beyond ASCII.
  EXPECT_EQ(FindTopLevelWindowX11("MICROSOFT EXCEL - ÄRGER.XLS"), hidden->winId());
  EXPECT_EQ(FindTopLevelWindowX11("microsoft excel - SHOWN.xls"), shown->winId());
  // A prefix, a partial name and a trailing space all miss, so only the whole title matches.
  for (const char* other : {"MicroSoft Excel - ", "MicroSoft Excel - shown", "MicroSoft Excel - shown.xls "})
    EXPECT_EQ(FindTopLevelWindowX11(other), 0u) << other;
}

TEST(FindTopLevelWindowX11, SeesNoChildWindowAndNoWindowThatIsGone)
{
  auto top = Window(QStringLiteral("top"));
  auto* child = new QWidget(top.get());
  child->setWindowTitle(QStringLiteral("child"));
  child->winId();
  // A native child window with its own title is still not found, because only top-level windows
  // count.
  EXPECT_EQ(FindTopLevelWindowX11("child"), 0u);

  // Deleting top also deletes its child, and processEvents lets the destruction reach the display.
  top.reset();
  QApplication::processEvents();
  EXPECT_EQ(FindTopLevelWindowX11("top"), 0u);
}

// The title by which FindWindowA finds a window is the caption of its frame
// once it is docked, whatever types its names have.
TEST(FindTopLevelWindowX11, FindsByTheTitleThatADockedFrameShows)
{
  X11App();
  const xcb_atom_t utf8 = Atom("UTF8_STRING");
  struct {
    const char* Case;
    xcb_atom_t NetNameType;
    std::string NetName;
    xcb_atom_t NameType;
    std::string Name;
    QString Title;
  } cases[] = {
      {"UTF-8 _NET_WM_NAME first", utf8, "MicroSoft Excel - Ärger.xls", XCB_ATOM_STRING, "other",
       QStringLiteral("MicroSoft Excel - Ärger.xls")},
      {"_NET_WM_NAME of another type", XCB_ATOM_STRING, "wrong", XCB_ATOM_STRING, "MicroSoft Excel - caf\xe9.xls",
       QStringLiteral("MicroSoft Excel - café.xls")},
      {"UTF-8 WM_NAME alone", XCB_ATOM_NONE, "", utf8, "MicroSoft Excel - 第二.xls",
       QStringLiteral("MicroSoft Excel - 第二.xls")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    const xcb_window_t window = BareWindow(c.NetNameType, c.NetName, c.NameType, c.Name);
    // The QString title is turned into UTF-8 bytes for the lookup, so the second case finds "café"
    // that WM_NAME holds as STRING bytes.
    EXPECT_EQ(FindTopLevelWindowX11(c.Title.toStdString()), window);
    auto host = std::make_unique<QWidget>();
    // Docking and then fetching the container by window checks the caption that the frame shows.
    winapi::DockForeignWindow(window, host.get());
    QWidget* container = winapi::ForeignWindowContainer(window);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->windowTitle(), c.Title);
    // The host goes before the bare window is destroyed, so no case leaves a window behind for the
    // next one.
    host.reset();
    xcb_destroy_window(QtConnection(), window);
  }
}
