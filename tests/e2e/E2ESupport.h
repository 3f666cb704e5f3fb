#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What the end-to-end tests share: the test tools of the shell (xdotool,
// xwininfo, ImageMagick), windows looked up by title, the program under test
// and its slots in the registry store.

// Output of a shell command line, its last line breaks dropped.
std::string Output(const std::string& command);

// The X window whose whole title is title, "" when there is none after wait.
std::string WindowTitled(const std::string& title, std::chrono::milliseconds wait = std::chrono::seconds(30));
// The same among the shown windows only.
std::string ShownWindowTitled(const std::string& title, std::chrono::milliseconds wait = std::chrono::seconds(30));

// A click at a point of the window's client area.
void ClickAt(const std::string& window, int x, int y);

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
