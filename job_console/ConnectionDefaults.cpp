#include "job_console/ConnectionDefaults.h"

#include <filesystem>
#include <fstream>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Text.h"
#include "platform/rtl/UserSettings.h"

namespace fs = std::filesystem;

namespace quorvex {

const char* const DeliveredConnectionString = "Provider=MSDASQL.1;Password=;User ID=KELVARO;Data Source=KELVARO2";

namespace {
fs::path SettingsFile() { return UserConfigFolder() / "ado-connections.ini"; }

[[noreturn]] void CannotRead(const fs::path& file)
{
  throw Exception("The connection settings file " + file.string() + " cannot be read");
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
  for (const auto& [key, value] : ReadSettingLines(in)) {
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
