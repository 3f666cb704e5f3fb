#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include "platform/vcl/Application.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/GroupBox.h"
#include "platform/vcl/QtBridge.h"
#include "platform/winapi/DockArea.h"
#include "platform/winapi/Shell.h"
#include "platform/winapi/WindowFunctions.h"
#include "platform/winapi/X11Embed.h"
#include "platform/winapi/X11Windows.h"
#include "tests/platform/winapi/X11TestSupport.h"
#include "tests/support/TempDir.h"

// The spreadsheet viewer's window docked into a console of ours, on a display
// of each test's own: keys and clicks are real X input (xdotool, through
// XTest), so no other test's window may come under the pointer.
namespace {

using Clock = std::chrono::steady_clock;

// Handles messages until done() holds or the time is up.
bool Eventually(const std::function<bool()>& done, int milliseconds = 30000)
{
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (!done()) {
    if (Clock::now() > deadline)
      return false;
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Where a window is in the X server's own view.
struct Placement {
  bool Exists = false;
  bool AtRoot = false;
  bool Viewable = false;
  QRect OnScreen;
};

Placement PlacementOf(HWND window)
{
  xcb_connection_t* c = QtConnection();
  const auto w = xcb_window_t(window);
  auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
  auto* attributes = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
  auto* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
  Placement placement;
  if (tree && attributes && geometry) {
    auto* origin = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, tree->root, 0, 0), nullptr);
    placement.Exists = true;
    placement.AtRoot = tree->parent == tree->root;
    placement.Viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    if (origin)
      placement.OnScreen = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    free(origin);
  }
  free(tree);
  free(attributes);
  free(geometry);
  return placement;
}

xcb_window_t InputFocus()
{
  xcb_connection_t* c = QtConnection();
  auto* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  const xcb_window_t focus = reply ? reply->focus : 0;
  free(reply);
  return focus;
}

QRect OnScreen(QWidget* widget)
{
  return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// Runs xdotool on the display, handling messages meanwhile: a press in a
// docked window waits for us to let it through.
void Xdotool(const std::vector<std::string>& arguments)
{
  std::vector<char*> argv{const_cast<char*>("xdotool")};
  for (const std::string& a : arguments)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ), 0);
  int status = 0;
  ASSERT_TRUE(Eventually([&] { return waitpid(pid, &status, WNOHANG) == pid; }));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << arguments[0];
}

void ClickAt(QPoint point)
{
  Xdotool({"mousemove", std::to_string(point.x()), std::to_string(point.y()), "click", "1"});
}

// The key presses that the X server delivers to a window, seen on a
// connection of the test's own (any number of clients may listen for keys).
class KeyPresses {
public:
  explicit KeyPresses(HWND window) : FConnection(xcb_connect(nullptr, nullptr)), FWindow(xcb_window_t(window))
  {
    const uint32_t mask = XCB_EVENT_MASK_KEY_PRESS;
    xcb_change_window_attributes(FConnection, FWindow, XCB_CW_EVENT_MASK, &mask);
    free(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
  }
  ~KeyPresses() { xcb_disconnect(FConnection); }

  int Count()
  {
    while (xcb_generic_event_t* event = xcb_poll_for_event(FConnection)) {
      if ((event->response_type & 0x7f) == XCB_KEY_PRESS &&
          reinterpret_cast<xcb_key_press_event_t*>(event)->event == FWindow)
        ++FCount;
      free(event);
    }
    return FCount;
  }

private:
  xcb_connection_t* FConnection;
  xcb_window_t FWindow;
  int FCount = 0;
};

// What the X server tells about the top-level windows, seen on a connection
// of the test's own from before a launch on: maps and reparentings of the
// root's children.
class TopLevelEvents {
public:
  TopLevelEvents() : FConnection(xcb_connect(nullptr, nullptr))
  {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(FConnection, root, XCB_CW_EVENT_MASK, &mask);
    free(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
  }
  ~TopLevelEvents() { xcb_disconnect(FConnection); }

  // The window's moves so far: "mapped" at the root, or "into <parent>".
  std::vector<std::string> Of(HWND window)
  {
    free(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(FConnection)) {
      const auto type = event->response_type & 0x7f;
      if (type == XCB_MAP_NOTIFY && reinterpret_cast<xcb_map_notify_event_t*>(event)->window == window)
        FSeen.push_back("mapped");
      if (type == XCB_REPARENT_NOTIFY && reinterpret_cast<xcb_reparent_notify_event_t*>(event)->window == window)
        FSeen.push_back("into " + std::to_string(reinterpret_cast<xcb_reparent_notify_event_t*>(event)->parent));
      free(event);
    }
    return FSeen;
  }

private:
  xcb_connection_t* FConnection;
  std::vector<std::string> FSeen;
};

// The frame in which a window of another process is docked, or nullptr.
QMdiSubWindow* FrameOf(HWND window)
{
  QWidget* container = winapi::ForeignWindowContainer(window);
  return container ? winapi::TDockArea::FrameOf(container) : nullptr;
}

} // namespace

#ifdef EMBED_WITH_WINDOW_MANAGER
#define X11EMBED_SUITE X11EmbedUnderWindowManager
#else
#define X11EMBED_SUITE X11EmbedWithoutWindowManager
#endif

class X11EMBED_SUITE : public testing::Test {
protected:
  static void SetUpTestSuite()
  {
    UseOwnDisplay();
    Application->Initialize();
#ifdef EMBED_WITH_WINDOW_MANAGER
    StartWindowManager();
#endif
  }
  // Before the statics go: Qt's own widgets (the one it makes when the
  // pointer leaves for another program's window) need them.
  static void TearDownTestSuite() { Application->Shutdown(); }

  void SetUp() override
  {
    Console.reset(NewForm<TForm>(nullptr));
    Console->SetCaption("FormZembrio");
    Console->SetBounds(0, 0, 1024, 690);
    Host = new TGroupBox(Console.get());
    Host->SetParent(Console.get());
    Host->SetAlign(alClient);
    Job = NewForm<TForm>(Console.get());
    Job->SetCaption("TFormVeskA");
    Job->SetBounds(0, 0, 300, 200);
    Edit = new TEdit(Job);
    Edit->SetParent(Job);
    Edit->SetBounds(10, 10, 200, 24);
    Console->Show();
    ASSERT_TRUE(Eventually([&] { return vcl::WidgetOf(Console.get())->windowHandle()->isExposed(); }));
  }

  // Opens the workbook through the shell and looks its window up at once.
  HWND Launch(const std::string& name)
  {
    std::ofstream(Dir.Path() / name) << "alpha,beta\ngamma,delta\n";
    EXPECT_GT(ShellExecuteA(Console->Handle(), "open", name.c_str(), nullptr, Dir.Path().c_str(), SW_HIDE), 32);
    return FindWindowA(nullptr, ("microsoft EXCEL - " + name).c_str());
  }

  QWidget* HostWidget() const { return vcl::WidgetOf(Host); }

  StartedPrograms Programs;
  TempDir Dir;
  std::unique_ptr<TForm> Console;
  TGroupBox* Host = nullptr;
  TForm* Job = nullptr;
  TEdit* Edit = nullptr;
};

TEST_F(X11EMBED_SUITE, DockedBesideOurFormTiledMaximizedAndEachTakesItsOwnKeys)
{
  const HWND viewer = Launch("Book.csv");
  ASSERT_NE(viewer, 0u) << "found right after the shell returned";
  SetParent(Job->Handle(), Host->Handle());
  Job->Show();
  EXPECT_EQ(SetParent(viewer, Host->Handle()), 0u) << "it was a top-level window";
  EXPECT_EQ(FindWindowA(nullptr, "MicroSoft Excel - Book.csv"), 0u) << "a docked window is not top-level";
  QMdiSubWindow* frame = FrameOf(viewer);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("MicroSoft Excel - Book.csv"));
  EXPECT_EQ(frame->widget()->size(), QSize(640, 480)) << "docked at its own size";
  QMdiSubWindow* jobFrame = winapi::TDockArea::FrameOf(vcl::WidgetOf(Job));

  EXPECT_EQ(TileWindows(Host->Handle(), MDITILE_VERTICAL, nullptr, 0, nullptr), 2);
  QWidget* area = winapi::TDockArea::Of(HostWidget());
  EXPECT_EQ(jobFrame->geometry().united(frame->geometry()), area->rect());
  EXPECT_EQ(frame->geometry().left(), area->width() / 2) << "docked after our form: the right half";
  // The viewer's window itself fills its frame below the caption bar.
  ASSERT_TRUE(Eventually([&] {
    const Placement p = PlacementOf(viewer);
    return !p.AtRoot && p.Viewable && p.OnScreen == OnScreen(frame->widget());
  })) << "on screen at " << PlacementOf(viewer).OnScreen.x() << "," << PlacementOf(viewer).OnScreen.y();

  ShowWindow(viewer, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(frame->isMaximized());
  EXPECT_EQ(frame->geometry(), area->rect());
  EXPECT_EQ(static_cast<QMdiArea*>(area)->subWindowList(QMdiArea::StackingOrder).back(), frame) << "raised";
  ASSERT_TRUE(Eventually([&] { return PlacementOf(viewer).OnScreen == OnScreen(frame->widget()); }));
  EXPECT_EQ(TileWindows(Host->Handle(), MDITILE_VERTICAL, nullptr, 0, nullptr), 2);
  EXPECT_FALSE(frame->isMaximized());

  // The focus follows the clicks, both ways, twice over. The second click in
  // each lands elsewhere, so that neither counts as a double click.
  KeyPresses viewerKeys(viewer);
  const QRect viewerRect = PlacementOf(viewer).OnScreen;
  const QRect editRect = OnScreen(vcl::WidgetOf(Edit));
  struct Step {
    QPoint Click;
    const char* Keys;
    bool InViewer;
  };
  const Step steps[] = {{viewerRect.center(), "xyz", true},
                        {editRect.center(), "abc", false},
                        {viewerRect.center() + QPoint(40, 40), "q", true},
                        {QPoint(editRect.right() - 5, editRect.center().y()), "d", false}};
  int viewerSaw = 0;
  std::string editSaw;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.Keys);
    ClickAt(step.Click);
    ASSERT_TRUE(Eventually([&] {
      return step.InViewer ? InputFocus() == viewer : InputFocus() == Console->Handle() && Edit->Focused();
    }));
    Xdotool({"type", step.Keys});
    if (step.InViewer)
      viewerSaw += int(std::string(step.Keys).size());
    else
      editSaw += step.Keys;
    EXPECT_TRUE(Eventually([&] { return viewerKeys.Count() == viewerSaw && Edit->Text() == editSaw; }))
        << "the viewer saw " << viewerKeys.Count() << " keys, our edit holds " << Edit->Text();
  }

  // Our program closes: the window goes back to the desktop, alive and shown.
  Console.reset();
  EXPECT_TRUE(Eventually([&] {
    return FindTopLevelWindowX11("MicroSoft Excel - Book.csv") == viewer && PlacementOf(viewer).Viewable;
  }));
}

// The console asks for its workbook hidden: the viewer's window is found, but
// never shown before it is docked, where it shows. One that nobody docks
// shows on the desktop after some seconds, where the user can reach it.
TEST_F(X11EMBED_SUITE, AWorkbookAskedForHiddenShowsOnlyDockedOrWhenNobodyDocksIt)
{
  TopLevelEvents events;
  const HWND viewer = Launch("Book.csv");
  ASSERT_NE(viewer, 0u) << "found, hidden";
  EXPECT_FALSE(PlacementOf(viewer).Viewable);
  SetParent(viewer, Host->Handle());
  TileWindows(Host->Handle(), MDITILE_VERTICAL, nullptr, 0, nullptr);
  ASSERT_TRUE(Eventually([&] {
    const Placement p = PlacementOf(viewer);
    return !p.AtRoot && p.Viewable && p.OnScreen == OnScreen(FrameOf(viewer)->widget());
  }));
  // Once out of the desktop, straight into our windows: never mapped there,
  // nor framed by a window manager and withdrawn again.
  const std::vector<std::string> seen = events.Of(viewer);
  std::string moves;
  for (const std::string& move : seen)
    moves += move + "; ";
  ASSERT_EQ(seen.size(), 1u) << moves;
  EXPECT_EQ(seen[0].substr(0, 5), "into ") << moves;

  const HWND undocked = Launch("Other.csv");
  ASSERT_NE(undocked, 0u);
  EXPECT_TRUE(Eventually([&] { return PlacementOf(undocked).Viewable; }, 20000));
  EXPECT_EQ(FindTopLevelWindowX11("MicroSoft Excel - Other.csv"), undocked);
}

TEST_F(X11EMBED_SUITE, ADockedProgramThatExitsLeavesNoEmptyFrame)
{
  QWidget* area = winapi::TDockArea::Of(HostWidget());
  SetParent(Job->Handle(), Host->Handle());
  Job->Show();
  for (const char* how : {"close box", "killed"}) {
    SCOPED_TRACE(how);
    const HWND viewer = Launch("Book.csv");
    ASSERT_NE(viewer, 0u);
    SetParent(viewer, Host->Handle());
    ASSERT_NE(FrameOf(viewer), nullptr);
    ASSERT_EQ(TileWindows(Host->Handle(), MDITILE_VERTICAL, nullptr, 0, nullptr), 2);
    const std::vector<pid_t> running = StartedPrograms::Running();
    ASSERT_EQ(running.size(), 1u);
    if (std::string(how) == "close box")
      FrameOf(viewer)->close();
    else
      kill(running[0], SIGKILL);
    ASSERT_TRUE(Eventually([&] { return static_cast<QMdiArea*>(area)->subWindowList().size() == 1; }, 20000));
    EXPECT_TRUE(Eventually([] { return StartedPrograms::Running().empty(); }, 20000)) << "the viewer itself ended";
    EXPECT_EQ(TileWindows(Host->Handle(), MDITILE_VERTICAL, nullptr, 0, nullptr), 1);
    EXPECT_EQ(SetParent(viewer, Host->Handle()), 0u) << "a window that is gone docks nowhere";
    EXPECT_EQ(static_cast<QMdiArea*>(area)->subWindowList().size(), 1);
  }
}

TEST_F(X11EMBED_SUITE, MovesFromOneHostToAnotherWithoutPassingTheDesktop)
{
  std::unique_ptr<TForm> other(NewForm<TForm>(nullptr));
  other->SetBounds(0, 0, 700, 500);
  auto* otherHost = new TGroupBox(other.get());
  otherHost->SetParent(other.get());
  otherHost->SetAlign(alClient);
  other->Show();
  const HWND viewer = Launch("Book.csv");
  ASSERT_NE(viewer, 0u);
  SetParent(viewer, Host->Handle());
  EXPECT_EQ(SetParent(viewer, otherHost->Handle()), Host->Handle()) << "the previous parent";
  EXPECT_EQ(SetParent(viewer, otherHost->Handle()), otherHost->Handle()) << "already there";
  QMdiSubWindow* frame = FrameOf(viewer);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->mdiArea(), winapi::TDockArea::Of(vcl::WidgetOf(otherHost)));
  EXPECT_EQ(frame->widget()->size(), QSize(640, 480));
  ASSERT_TRUE(Eventually([&] { return PlacementOf(viewer).Viewable; }));
  Eventually([] { return false; }, 300);
  EXPECT_FALSE(PlacementOf(viewer).AtRoot) << "no window manager took it meanwhile";
  EXPECT_EQ(FindTopLevelWindowX11("MicroSoft Excel - Book.csv"), 0u);
  EXPECT_TRUE(static_cast<QMdiArea*>(winapi::TDockArea::Of(HostWidget()))->subWindowList().empty());
}

TEST_F(X11EMBED_SUITE, TheDockedWindowGoesBackToTheDesktopWhenItsHostIsKilled)
{
  const HWND viewer = Launch("Book.csv");
  ASSERT_NE(viewer, 0u);
  const pid_t host = StartChild({EMBED_HOST, std::to_string(viewer)});
  const bool docked = Eventually([&] {
    return !PlacementOf(viewer).AtRoot && !FindTopLevelWindowX11("MicroSoft Excel - Book.csv") &&
           FindTopLevelWindowX11("Embed host");
  }, 10000);
  kill(host, SIGKILL);
  waitpid(host, nullptr, 0);
  ASSERT_TRUE(docked);
  EXPECT_TRUE(Eventually([&] {
    return FindTopLevelWindowX11("MicroSoft Excel - Book.csv") == viewer && PlacementOf(viewer).Viewable;
  }));
}
