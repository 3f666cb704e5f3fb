#include "tests/platform/winapi/X11TestSupport.h"

#include <QApplication>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include "platform/winapi/X11Windows.h"

namespace {

std::set<pid_t>& Kept()
{
  static std::set<pid_t> kept;
  return kept;
}

pid_t ParentOf(const std::filesystem::path& statFile)
{
  // Plain reads: a process may be gone between listing and reading.
  const int fd = open(statFile.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return -1;
  char buffer[512];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  close(fd);
  if (n <= 0)
    return -1;
  const std::string stat(buffer, size_t(n));
  const size_t close = stat.rfind(')');
  if (close == std::string::npos)
    return -1;
  std::istringstream rest(stat.substr(close + 1));
  std::string state;
  pid_t parent = -1;
  rest >> state >> parent;
  return state == "Z" ? -1 : parent;
}

using TConnection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

bool Framed(xcb_connection_t* c, xcb_window_t window)
{
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
  const bool framed = tree && tree->parent != tree->root;
  free(tree);
  return framed;
}

// Openbox names its check window after itself as it takes the screen, then
// goes on starting up; events that reach it meanwhile are read but not
// handled when it starts waiting for more, until another one comes. A window
// mapped in that time stays unmapped for as long as nothing else happens on
// the display. A probe window mapped now, with a change on the root to wake
// openbox up until it frames the probe, shows that it handles what comes.
void WaitUntilWindowManagerHandlesEvents()
{
  TConnection c(xcb_connect(nullptr, nullptr), xcb_disconnect);
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c.get())).data;
  const xcb_atom_t wakeUp = Atom("SLOT_CONSOLES_TEST_WAKE_UP", c.get());
  const xcb_window_t probe = xcb_generate_id(c.get());
  xcb_create_window(c.get(), XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, 0, nullptr);
  xcb_map_window(c.get(), probe);
  bool framed = false;
  for (uint32_t i = 0; i < 1200 && !(framed = Framed(c.get(), probe)); ++i) {
    xcb_change_property(c.get(), XCB_PROP_MODE_REPLACE, screen->root, wakeUp, XCB_ATOM_CARDINAL, 32, 1, &i);
    xcb_flush(c.get());
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  xcb_delete_property(c.get(), screen->root, wakeUp);
  xcb_destroy_window(c.get(), probe);
  free(xcb_get_input_focus_reply(c.get(), xcb_get_input_focus(c.get()), nullptr));
  if (!framed)
    throw std::runtime_error("openbox did not manage a window");
}

} // namespace

xcb_connection_t* QtConnection()
{
  return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

uint32_t Atom(const std::string& name, xcb_connection_t* c)
{
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.c_str()), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

QApplication& X11App()
{
  static int argc = 1;
  static char name[] = "winapi_x11_tests";
  static char* argv[] = {name, nullptr};
  // Destroyed at exit, before Qt's own globals: the connection then frees
  // the events it still holds.
  static const auto app = std::make_unique<QApplication>(argc, argv);
  return *app;
}

StartedPrograms::StartedPrograms()
{
  prctl(PR_SET_CHILD_SUBREAPER, 1);
}

StartedPrograms::~StartedPrograms()
{
  // A killed program's own children come to us in turn: repeat until none is left.
  for (int round = 0; round < 50; ++round) {
    const std::vector<pid_t> running = Running();
    for (pid_t pid : running)
      kill(pid, SIGKILL);
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    if (running.empty())
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::vector<pid_t> StartedPrograms::Running()
{
  std::vector<pid_t> children;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos)
      continue;
    const pid_t pid = std::stoi(name);
    if (ParentOf(entry.path() / "stat") == getpid() && !Kept().count(pid))
      children.push_back(pid);
  }
  return children;
}

void StartedPrograms::Keep(pid_t pid)
{
  Kept().insert(pid);
}

pid_t StartChild(const std::vector<std::string>& argv)
{
  std::vector<char*> args;
  for (const std::string& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
      _exit(1);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 1);
    dup2(null, 2);
    execvp(args[0], args.data());
    _exit(127);
  }
  if (pid < 0)
    throw std::runtime_error("fork failed");
  StartedPrograms::Keep(pid);
  return pid;
}

void UseOwnDisplay()
{
  // Xvfb picks a free display number and writes it to the pipe once it is ready.
  int ready[2];
  if (pipe(ready) != 0)
    throw std::runtime_error("pipe failed");
  StartChild({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
  close(ready[1]);
  std::string number;
  char c;
  pollfd p{ready[0], POLLIN, 0};
  while (poll(&p, 1, 30000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n')
    number += c;
  close(ready[0]);
  if (number.empty())
    throw std::runtime_error("the virtual display did not start");
  setenv("DISPLAY", (":" + number).c_str(), 1);
}

void UseOwnDisplayWithWindowManager()
{
  UseOwnDisplay();
  X11App();
  StartWindowManager();
}

void StartWindowManager()
{
  StartChild({"openbox", "--replace"});
  // Openbox names its check window after itself as it takes the screen;
  // on a loaded machine that may take seconds (30 at most here).
  for (int i = 0; i < 1200 && !FindTopLevelWindowX11("Openbox"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  if (!FindTopLevelWindowX11("Openbox"))
    throw std::runtime_error("openbox did not start");
  WaitUntilWindowManagerHandlesEvents();
}
