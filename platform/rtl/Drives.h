#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Drive letters stand for host folders. Without any setting C: is the host
// root "/". The setting is the file drives.ini in
// $XDG_CONFIG_HOME/slot-consoles/ (default ~/.config), read by the
// application's start-up (ReloadDriveMap), else on first use:
// lines "C=/some/dir" map a letter (either case) to a folder, "D=" with no
// folder removes a drive; blank lines, "[section]" lines and lines starting
// with ';' or '#' are skipped. MapDrive/UnmapDrive override it for the rest of
// the process (tests map C: to a temporary folder this way).
//
// A drive whose folder is missing is a drive without a medium: it is still
// listed, but every operation on a path on it fails.
//
// There is one current directory, the process's real working directory, not
// one per drive. A path is resolved as Windows does while the current drive
// is the one that holds the working directory:
//   C:\a\b   absolute on drive C:
//   \a\b     from the root of the current drive (C: when the working
//            directory lies on no drive)
//   C:a\b    from the working directory when it lies on C:, else from C:'s root
//   a\b      from the working directory
// Both '\' and '/' separate parts; "." and ".." are resolved on the Windows
// path, so ".." never climbs above a drive's root. Names are handed to the
// host as they are: the host file system tells letter case apart.
//
// Text is UTF-8. No byte of a multibyte UTF-8 character equals '\\', '/' or
// ':', so scanning bytes for the delimiters never splits a character.

void MapDrive(char letter, const std::filesystem::path& hostDir);
void UnmapDrive(char letter);
// Forgets MapDrive/UnmapDrive and reads the setting file again. The file is
// read only when it is a regular file of the user's own (UserSettings.h);
// anything else leaves the built-in map and raises Exception naming it.
void ReloadDriveMap();

// The mapped drive letters in upper case, in alphabetical order, drives
// without a medium included.
std::vector<char> MappedDrives();
// The folder that a drive stands for; empty when the letter is not mapped.
std::filesystem::path DriveFolder(char letter);
// True when the drive is mapped and its folder exists.
bool DriveReady(char letter);

// The full Windows path that a path names, resolved as above, without a
// trailing '\' except at a drive's root ("C:\"); "" for an empty path.
// Throws Exception for a network path, or for a relative path while the
// working directory lies on no drive.
std::string ExpandFileName(const std::string& path);
// The host path of a Windows path. Throws Exception for a drive without a
// medium, a letter that is no drive, or a network path (\\server\share).
std::filesystem::path ToHostPath(const std::string& path);
// The Windows path of a host path (made absolute against the working
// directory): the drive whose folder holds it, the deepest one when folders
// nest, then its parts joined by '\' ("C:\" for a drive's root). Empty when
// no drive holds the path.
std::string FromHostPath(const std::filesystem::path& hostPath);
