#pragma once

#include <sys/types.h>

#include <cstdint>

#include <string>
#include <vector>

class QApplication;
struct xcb_connection_t;

// The application of a test binary on X11, made on first use on $DISPLAY.
QApplication& X11App();
// The X connection of the application.
xcb_connection_t* QtConnection();
// The atom of name on connection c (the application's by default), made
// where it does not exist yet.
uint32_t Atom(const std::string& name, xcb_connection_t* c = QtConnection());

// Programs that the shell starts detach from their starter; this makes them
// children of the test process all the same (a child subreaper), so that a
// test can see what it started and end it. The destructor kills and reaps
// every child but those kept (a display server, a window manager).
class StartedPrograms {
public:
  StartedPrograms();
  ~StartedPrograms();
  StartedPrograms(const StartedPrograms&) = delete;
  StartedPrograms& operator=(const StartedPrograms&) = delete;

  // The live children of this process that are not kept.
  static std::vector<pid_t> Running();
  static void Keep(pid_t pid);
};

// Starts a program as a direct child that dies with the test process.
pid_t StartChild(const std::vector<std::string>& argv);

// Points $DISPLAY at a fresh virtual display of this process's own, before
// the application is made: tests that move the pointer and the keyboard
// focus must not meet other tests' windows.
void UseOwnDisplay();
// The same with openbox managing it: a window manager started on the shared
// display would change what every other test sees.
void UseOwnDisplayWithWindowManager();
// Starts openbox on $DISPLAY, once an application exists there, and waits
// until it manages the screen.
void StartWindowManager();
