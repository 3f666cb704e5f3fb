#pragma once

#include <cstdint>

#include "platform/winapi/Windows.h"

// The shell's result: greater than 32 on success, else one of the codes below.
using HINSTANCE = std::intptr_t;

inline constexpr HINSTANCE SE_ERR_FNF = 2;          // the file, or the program for it, is missing
inline constexpr HINSTANCE SE_ERR_PNF = 3;          // the directory is missing, or its drive
inline constexpr HINSTANCE SE_ERR_ACCESSDENIED = 5; // the program may not be run
inline constexpr HINSTANCE SE_ERR_OOM = 8;          // no process could be made
inline constexpr HINSTANCE ERROR_BAD_FORMAT = 11;   // the program is no executable
inline constexpr HINSTANCE SE_ERR_NOASSOC = 31;     // no program for this type and operation

// Performs `operation` ("open" when null or empty) on `file`: finds the
// program for the file's type and starts it on the file, in `directory` (the
// working directory when null or empty), against which a relative `file` is
// resolved. Paths are Windows paths, through the drive map.
//
// The program for a type: the per-user classes first, as in
// HKEY_CURRENT_USER\Software\Classes: the type's key (".xls") names a class in
// its default value, whose key holds shell\<operation>\command, a command
// template (program and arguments; double quotes group; %1 or %L stands for
// the file, %* for `params`, %% for a percent sign; without %1 the file comes
// last). Then the built-in associations: .xls, .xlsx, .ods and .csv open in the
// bundled spreadsheet viewer. The program runs detached in a session of its
// own, with its standard streams on /dev/null, from an argument vector (never
// through a command shell).
//
// A document program may report that its window exists (see
// platform/winapi/ShellReport.h); the call waits for that report for at most
// five seconds, and returns at once when the program exits or closes the
// report pipe without reporting. The program is handed `showCmd` as the show
// command for its window: the bundled viewer keeps a window asked for with
// SW_HIDE hidden until the caller docks it. `owner` is accepted and not used:
// the shell shows nothing of its own.
HINSTANCE ShellExecuteA(HWND owner, const char* operation, const char* file, const char* params,
                        const char* directory, int showCmd);
