#pragma once

#include <chrono>

// What the shell (ShellExecuteA) and a document program that it starts agree
// on, so that the shell returns once the program's document window exists.
// The shell hands the program the write end of a pipe as descriptor Fd and
// names it in FdVariable; the program writes its X11 window id there in
// decimal, with a line break, once a lookup by title finds the window, and
// closes it. ShowVariable holds the show command for that window. The shell
// waits at most Bound; a program started otherwise reports nothing.
namespace ShellReport {
inline constexpr const char* FdVariable = "SLOT_CONSOLES_WINDOW_FD";
inline constexpr const char* ShowVariable = "SLOT_CONSOLES_SHOW_COMMAND";
inline constexpr int Fd = 3;
inline constexpr std::chrono::seconds Bound(5);
} // namespace ShellReport
