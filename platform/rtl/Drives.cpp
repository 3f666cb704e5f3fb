#include "platform/rtl/Drives.h"

#include <cctype>
#include <map>
#include <mutex>
#include <optional>

#include "platform/rtl/Exception.h"
#include "platform/rtl/UserSettings.h"

namespace fs = std::filesystem;

namespace {

struct TDriveMap {
  std::mutex Lock;
  bool Loaded = false;
  std::map<char, fs::path> Folders;
};

TDriveMap& Map()
{
  static TDriveMap map;
  return map;
}


char DriveLetter(char c)
{
  return std::isalpha(static_cast<unsigned char>(c)) ? char(std::toupper(static_cast<unsigned char>(c))) : 0;
}

// Reads drives.ini over the built-in C: = "/". Lines that map no letter to an
// absolute folder are skipped: a folder relative to whatever the working
// directory happens to be would move with every SetCurrentDir. A refused file
// leaves the built-in map and raises.
void Load(TDriveMap& map)
{
  map.Folders.clear();
  map.Folders['C'] = "/";
  map.Loaded = true;
  std::optional<TSettingsFile> settings = ReadSettingsFile(UserConfigFolder() / "drives.ini", "drive settings file");
  if (!settings)
    return;
  for (auto [key, folder] : settings->Lines) {
    if (key.size() == 2 && key[1] == ':')
      key.pop_back();
    char letter = key.size() == 1 ? DriveLetter(key[0]) : 0;
    if (!letter)
      continue;
    if (folder.empty())
      map.Folders.erase(letter);
    else if (folder[0] == '/')
      map.Folders[letter] = fs::path(folder).lexically_normal();
  }
}

// The first use reads the setting where the program has not (ReloadDriveMap,
// which the application's start-up calls and which reports a refused file).
void LoadOnFirstUse(TDriveMap& map)
{
  if (map.Loaded)
    return;
  try {
    Load(map);
  } catch (const Exception&) {
    // The built-in map stands; nothing here can tell the user.
  }
}

std::map<char, fs::path> Folders()
{
  TDriveMap& map = Map();
  std::lock_guard guard(map.Lock);
  LoadOnFirstUse(map);
  return map.Folders;
}

std::string DriveName(char letter) { return std::string(1, letter) + ":"; }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A full path on a drive: its letter and the names below its root.
struct TWinPath {
  char Drive;
  std::vector<std::string> Parts;
};

std::string ToText(const TWinPath& path)
{
  std::string text = DriveName(path.Drive);
  if (path.Parts.empty())
    return text + "\\";
  for (const std::string& part : path.Parts)
    text += "\\" + part;
  return text;
}

std::vector<std::string> NonEmptyParts(const fs::path& path)
{
  std::vector<std::string> parts;
  for (const fs::path& part : path.relative_path())
    if (!part.empty())
      parts.push_back(part.string());
  return parts;
}

// How many parts of an absolute, normal host path the folder covers; none
// when the path does not lie inside the folder.
std::optional<std::size_t> Covered(const std::vector<std::string>& path, const fs::path& folder)
{
  std::vector<std::string> prefix = NonEmptyParts(folder);
  if (prefix.size() > path.size())
    return std::nullopt;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (prefix[i] != path[i])
      return std::nullopt;
  return prefix.size();
}

std::optional<TWinPath> OnDrive(const fs::path& absolute, bool canonicalFolders)
{
  std::vector<std::string> parts = NonEmptyParts(absolute);
  std::optional<TWinPath> best;
  std::size_t bestDepth = 0;
  for (const auto& [letter, folder] : Folders()) {
    std::error_code ec;
    fs::path compared = canonicalFolders ? fs::weakly_canonical(folder, ec) : folder;
    if (ec)
      continue;
    std::optional<std::size_t> depth = Covered(parts, compared);
    if (depth && (!best || *depth > bestDepth)) {
      bestDepth = *depth;
      best = TWinPath{letter, std::vector<std::string>(parts.begin() + long(*depth), parts.end())};
    }
  }
  return best;
}

std::optional<TWinPath> WinPathOf(const fs::path& hostPath)
{
  std::error_code ec;
  fs::path absolute = hostPath.is_absolute() ? hostPath : fs::current_path(ec) / hostPath;
  if (ec)
    return std::nullopt;
  absolute = absolute.lexically_normal();
  if (std::optional<TWinPath> found = OnDrive(absolute, false))
    return found;
  // The folder or the path may go through a symbolic link (getcwd gives the
  // resolved path); the last name stays as it is, so that a link listed in a
  // folder keeps its own name.
  fs::path parent = fs::weakly_canonical(absolute.parent_path(), ec);
  if (ec)
    return std::nullopt;
  return OnDrive(absolute.has_filename() ? parent / absolute.filename() : parent, true);
}

std::optional<TWinPath> CurrentWinDir()
{
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  if (ec)
    return std::nullopt;
  return WinPathOf(cwd);
}

bool IsNetworkPath(const std::string& path)
{
  return path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
}

// Resolves a Windows path against the working directory; nullopt for a
// relative path while the working directory lies on no drive.
std::optional<TWinPath> Resolve(const std::string& path)
{
  if (IsNetworkPath(path))
    throw Exception(FormatMessage("Network paths are not supported: %s", {path}));
  std::optional<TWinPath> cwd = CurrentWinDir();
  TWinPath full;
  std::string rest = path;
  char letter = path.size() >= 2 && path[1] == ':' ? DriveLetter(path[0]) : 0;
  if (letter) {
    rest = path.substr(2);
    if (!rest.empty() && IsSeparator(rest[0]))
      full = TWinPath{letter, {}};
    else
      full = cwd && cwd->Drive == letter ? *cwd : TWinPath{letter, {}};
  } else if (!path.empty() && IsSeparator(path[0])) {
    full = TWinPath{cwd ? cwd->Drive : 'C', {}};
  } else if (cwd) {
    full = *cwd;
  } else {
    return std::nullopt;
  }
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t end = start;
    while (end < rest.size() && !IsSeparator(rest[end]))
      ++end;
    std::string part = rest.substr(start, end - start);
    if (part == "..") {
      if (!full.Parts.empty())
        full.Parts.pop_back();
    } else if (!part.empty() && part != ".") {
      full.Parts.push_back(part);
    }
    start = end + 1;
  }
  return full;
}

}

void MapDrive(char letter, const fs::path& hostDir)
{
  char drive = DriveLetter(letter);
  if (!drive)
    throw Exception(FormatMessage("%s is no drive letter", {std::string(1, letter)}));
  TDriveMap& map = Map();
  std::lock_guard guard(map.Lock);
  LoadOnFirstUse(map);
  map.Folders[drive] = fs::absolute(hostDir).lexically_normal();
}

void UnmapDrive(char letter)
{
  TDriveMap& map = Map();
  std::lock_guard guard(map.Lock);
  LoadOnFirstUse(map);
  map.Folders.erase(DriveLetter(letter));
}

void ReloadDriveMap()
{
  TDriveMap& map = Map();
  std::lock_guard guard(map.Lock);
  Load(map);
}

std::vector<char> MappedDrives()
{
  std::vector<char> letters;
  for (const auto& entry : Folders())
    letters.push_back(entry.first);
  return letters;
}

fs::path DriveFolder(char letter)
{
  std::map<char, fs::path> folders = Folders();
  auto it = folders.find(DriveLetter(letter));
  return it == folders.end() ? fs::path() : it->second;
}

bool DriveReady(char letter)
{
  fs::path folder = DriveFolder(letter);
  std::error_code ec;
  return !folder.empty() && fs::is_directory(folder, ec);
}

std::string ExpandFileName(const std::string& path)
{
  if (path.empty())
    return {};
  std::optional<TWinPath> full = Resolve(path);
  if (!full)
    throw Exception(FormatMessage("The working directory lies on no drive: cannot resolve %s", {path}));
  return ToText(*full);
}

fs::path ToHostPath(const std::string& path)
{
  if (path.empty())
    throw Exception("I/O error: empty path");
  std::optional<TWinPath> full = Resolve(path);
  if (!full) {
    std::string hostRelative = path;
    for (char& c : hostRelative)
      if (c == '\\')
        c = '/';
    return (fs::current_path() / hostRelative).lexically_normal();
  }
  fs::path folder = DriveFolder(full->Drive);
  if (folder.empty())
    throw Exception(FormatMessage("I/O error: there is no drive %s (path %s)", {DriveName(full->Drive), path}));
  std::error_code ec;
  if (!fs::is_directory(folder, ec))
    throw Exception(FormatMessage("I/O error: drive %s has no medium (path %s)", {DriveName(full->Drive), path}));
  for (const std::string& part : full->Parts)
    folder /= part;
  return folder;
}

std::string FromHostPath(const fs::path& hostPath)
{
  std::optional<TWinPath> found = WinPathOf(hostPath);
  return found ? ToText(*found) : std::string();
}
