#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct xcb_connection_t;

// The X server's view of the display, as a user meets it: which top-level
// windows are mapped and when anything is drawn on the screen (XDamage on the
// root window reports every drawing, native child windows included), and a
// keyboard and a mouse through XTest. The benchmarks that use it start the
// programs under measure themselves and run alone on their display.
class TXServerView {
public:
  using Clock = std::chrono::steady_clock;

  TXServerView();
  ~TXServerView();
  TXServerView(const TXServerView&) = delete;
  TXServerView& operator=(const TXServerView&) = delete;

  // Forgets what was seen so far: the next map and drawings count from here.
  void Reset();
  // Handles the server's events until a top-level window is mapped; its
  // window, 0 after the ceiling.
  std::uint32_t WaitMapped(std::chrono::milliseconds ceiling = std::chrono::seconds(30));
  Clock::time_point Mapped() const { return FMapped; }
  // Handles the server's events until nothing has been drawn for quiet, and
  // not before from; the time of the last drawing (the reset's time when none
  // came).
  Clock::time_point WaitDrawn(std::chrono::milliseconds quiet, Clock::time_point from = {},
                              std::chrono::milliseconds ceiling = std::chrono::seconds(60));
  // Drawings seen since the reset, and the pixels they covered.
  long Drawings() const { return FDrawings; }
  long long DrawnPixels() const { return FDrawnPixels; }

  // Input, queued until Send: the keyboard focus to a window, Ctrl with a
  // letter, a click of the first button at a point of the screen.
  void Focus(std::uint32_t window);
  void CtrlLetter(char letter);
  void Click(int x, int y);
  // Sends the queued input; the time it went.
  Clock::time_point Send();
  // A window's place on the screen.
  std::pair<int, int> Origin(std::uint32_t window);

private:
  void Handle(bool wait, Clock::time_point until);
  std::uint8_t KeyCode(std::uint32_t keysym);
  void Fake(std::uint8_t type, std::uint8_t detail, std::uint32_t window = 0, int x = 0, int y = 0);

  xcb_connection_t* FConnection = nullptr;
  std::uint32_t FRoot = 0;
  std::uint8_t FDamageEvent = 0;
  std::uint32_t FDamage = 0;
  std::uint32_t FMappedWindow = 0;
  Clock::time_point FReset;
  Clock::time_point FMapped;
  Clock::time_point FLastDrawing;
  long FDrawings = 0;
  long long FDrawnPixels = 0;
};

// A program of the build started with the benchmark's environment and these
// arguments; killed and reaped when the object goes.
class TStartedProgram {
public:
  TStartedProgram(const std::string& path, const std::vector<std::string>& arguments = {});
  ~TStartedProgram();
  TStartedProgram(const TStartedProgram&) = delete;
  TStartedProgram& operator=(const TStartedProgram&) = delete;

  bool Started() const { return FPid > 0; }

private:
  pid_t FPid = -1;
};
