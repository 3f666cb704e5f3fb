#pragma once

#include <filesystem>
#include <istream>
#include <string>
#include <utility>
#include <vector>

// The per-user folders that both programs share: data (the registry store,
// the embedded data source) under $XDG_DATA_HOME/slot-consoles (default
// ~/.local/share/slot-consoles), settings (drive map, connection settings)
// under $XDG_CONFIG_HOME/slot-consoles (default ~/.config/slot-consoles).
std::filesystem::path UserDataFolder();
std::filesystem::path UserConfigFolder();

// The "key=value" lines of a settings file, in file order, key and value
// trimmed. Blank lines, "[section]" lines, lines starting with ';' or '#' and
// lines without '=' are skipped.
std::vector<std::pair<std::string, std::string>> ReadSettingLines(std::istream& in);
