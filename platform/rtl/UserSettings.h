#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The per-user folders that both programs share: data (the registry store,
// the embedded data source) under $XDG_DATA_HOME/slot-consoles (default
// ~/.local/share/slot-consoles), settings (drive map, connection settings)
// under $XDG_CONFIG_HOME/slot-consoles (default ~/.config/slot-consoles).
std::filesystem::path UserDataFolder();
std::filesystem::path UserConfigFolder();

struct TSettingsFile {
  // The "key=value" lines, in file order, key and value trimmed. Blank
  // lines, "[section]" lines, lines starting with ';' or '#' and lines
  // without '=' are skipped.
  std::vector<std::pair<std::string, std::string>> Lines;
  std::filesystem::perms Permissions;
};

// No settings file of ours comes near this size; a larger one is refused
// rather than read into memory whole.
inline constexpr std::uintmax_t MaxSettingsFileSize = 1 << 20;

// Reads a settings file of the user's. Only a regular file that the user
// owns, of at most MaxSettingsFileSize bytes, is read. A symbolic link is
// followed, and what it leads to is judged by the opened file, so that the
// file judged is the file read; it is opened without waiting for a writer
// (a FIFO in its place would hold the program). Nothing when there is no
// file (or a link leads nowhere); anything else in its place, or a file that
// cannot be read, raises Exception naming it: "The <what> <file> ...".
std::optional<TSettingsFile> ReadSettingsFile(const std::filesystem::path& file, const std::string& what);
