#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What the end-to-end tests share: the test tools of the shell (xdotool,
// xwininfo, ImageMagick), windows looked up by title, the program under test
// and its slots in the registry store.

// Output of a shell command line, its last line breaks dropped.
std::string Output(const std::string& command);

// Asks done again and again until it holds or wait is over; whether it held.
// Every wait of these tests is for something to happen, never for a time:
// the ceilings are generous, since a loaded machine is slow and a condition
// that holds costs only its first look.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds wait = std::chrono::seconds(30));

// The X window whose whole title is title, "" when there is none after wait.
std::string WindowTitled(const std::string& title, std::chrono::milliseconds wait = std::chrono::seconds(30));
// The same among the shown windows only.
std::string ShownWindowTitled(const std::string& title, std::chrono::milliseconds wait = std::chrono::seconds(30));

// A click at a point of the window's client area.
void ClickAt(const std::string& window, int x, int y);

// Gives the window the keyboard focus and, once the X server reports it
// focused, types keys into it, as a user does; false when the focus did not
// come. The caller waits for what the keys bring about.
bool KeysTo(const std::string& window, const std::string& keys);

struct TGeometry {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
};

// Where a window is on the screen.
TGeometry GeometryOf(const std::string& window);

// Makes sure of the slot key under the root key and writes these text values.
void SetSlotValues(const std::string& rootName, int slot,
                   const std::vector<std::pair<std::string, std::string>>& values);

// A program of the build, started on $DISPLAY with Qt's xcb platform and the
// environment variables given; killed and reaped when the object goes.
class RunningProgram {
public:
  RunningProgram() = default;
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // False when no process could be made.
  bool Start(const std::string& path, const std::vector<std::pair<std::string, std::string>>& environment = {});
  // Whether it still runs.
  bool Running();
  // Its exit status (-1 after a signal) once it ended within the time; none
  // when it still runs.
  std::optional<int> Ended(std::chrono::milliseconds wait);

private:
  pid_t FPid = -1;
};
