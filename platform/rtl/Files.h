#pragma once

#include <string>
#include <vector>

// File functions on Windows-style paths, resolved through the drive map
// (platform/rtl/Drives.h). None of the tests throws: a path that cannot be
// resolved (a drive without a medium, no such drive) gives false.

// True only for an existing file; a directory counts as not existing.
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Creates one directory, whose parent must exist; true on success.
bool CreateDir(const std::string& path);

// The path up to its last '\' or ':'; that '\' is dropped unless it is the
// first character or follows a ':' or '\'. C:\data\book.xls -> C:\data,
// C:\book.xls -> C:\, \book.xls -> \, C:book.xls -> C:, book.xls -> "".
std::string ExtractFileDir(const std::string& path);
// Everything after the last '\' or ':'.
std::string ExtractFileName(const std::string& path);
// "C:" for a path starting with a drive letter and a colon, else "".
std::string ExtractFileDrive(const std::string& path);

// The process's working directory as a Windows path (C:\Data when C: stands
// for /tmp/x and the working directory is /tmp/x/Data); empty when no drive
// holds it.
std::string GetCurrentDir();
// Makes the directory the process's working directory (chdir); true on
// success.
bool SetCurrentDir(const std::string& dir);

struct TFileEntry {
  std::string Name;
  bool Directory;
  // A name starting with '.': hidden on this platform.
  bool Hidden;
};

// The directories and files in a directory, "." and ".." left out, sorted by
// name without regard to case. Symbolic links count as what they point to;
// entries that are neither a directory nor a file (devices, sockets, broken
// links) are left out. Throws Exception when the directory cannot be read.
std::vector<TFileEntry> ListDirectory(const std::string& dir);
