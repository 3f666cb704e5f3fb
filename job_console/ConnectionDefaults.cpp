#include "job_console/ConnectionDefaults.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Text.h"

namespace fs = std::filesystem;

namespace quorvex {

const char* const DeliveredConnectionString = "Provider=MSDASQL.1;Password=;User ID=KELVARO;Data Source=KELVARO2";

namespace {
fs::path SettingsFile()
{
  const char* config = std::getenv("XDG_CONFIG_HOME");
  fs::path folder;
  if (config && *config)
    folder = config;
  else if (const char* home = std::getenv("HOME"))
    folder = fs::path(home) / ".config";
  return folder / "slot-consoles" / "ado-connections.ini";
}

[[noreturn]] void CannotRead(const fs::path& file)
{
  throw Exception("The connection settings file " + file.string() + " cannot be read");
}

std::string Trimmed(const std::string& s)
{
  std::size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos)
    return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}
}

TConnectionDefaults ReadConnectionDefaults()
{
  TConnectionDefaults result{DeliveredConnectionString, DeliveredConnectionString};
  const fs::path file = SettingsFile();
  std::error_code error;
  fs::file_status status = fs::status(file, error);
  if (status.type() == fs::file_type::not_found)
    return result;
  const fs::perms others = fs::perms::group_all | fs::perms::others_all;
  if (error)
    CannotRead(file);
  if ((status.permissions() & others) != fs::perms::none)
    throw Exception("The connection settings file " + file.string()
                    + " may hold passwords and can be read or changed by other users; only its owner may "
                      "have access to it (chmod 600)");
  std::ifstream in(file);
  if (!in)
    CannotRead(file);
  for (std::string line; std::getline(in, line);) {
    std::string text = Trimmed(line);
    if (text.empty() || text[0] == ';' || text[0] == '#' || text[0] == '[')
      continue;
    std::size_t eq = text.find('=');
    if (eq == std::string::npos)
      continue;
    std::string key = Trimmed(text.substr(0, eq));
    std::string value = Trimmed(text.substr(eq + 1));
    if (SameText(key, "Source"))
      result.Source = value;
    else if (SameText(key, "Target"))
      result.Target = value;
  }
  if (in.bad())
    CannotRead(file);
  return result;
}

}
