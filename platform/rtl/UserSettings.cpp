#include "platform/rtl/UserSettings.h"

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

#include "platform/rtl/Text.h"

namespace fs = std::filesystem;

namespace {
// The folder an XDG variable names when it holds an absolute path, else the
// default below the user's home.
fs::path XdgFolder(const char* variable, const char* fallbackBelowHome)
{
  const char* value = std::getenv(variable);
  if (value && *value == '/')
    return value;
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* pw = getpwuid(getuid());
    home = pw ? pw->pw_dir : "/";
  }
  return fs::path(home) / fallbackBelowHome;
}
}

fs::path UserDataFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share") / "slot-consoles"; }

fs::path UserConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config") / "slot-consoles"; }

std::vector<std::pair<std::string, std::string>> ReadSettingLines(std::istream& in)
{
  std::vector<std::pair<std::string, std::string>> lines;
  for (std::string line; std::getline(in, line);) {
    std::string_view text = Trim(line);
    if (text.empty() || text[0] == ';' || text[0] == '#' || text[0] == '[')
      continue;
    std::size_t eq = text.find('=');
    if (eq == std::string_view::npos)
      continue;
    lines.emplace_back(std::string(Trim(text.substr(0, eq))), std::string(Trim(text.substr(eq + 1))));
  }
  return lines;
}
