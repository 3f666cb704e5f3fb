/*
 * Reads the ADO connection strings from the user's settings file. Both sides start from the
 * delivered string, and a side changes only for a key the file gives.
 */
#include "job_console/ConnectionDefaults.h"

#include <filesystem>
#include <optional>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Text.h"
#include "platform/rtl/UserSettings.h"

namespace fs = std::filesystem;

namespace quorvex {

const char* const DeliveredConnectionString = "Provider=MSDASQL.1;Password=;User ID=KELVARO;Data Source=KELVARO2";

TConnectionDefaults ReadConnectionDefaults()
{
  TConnectionDefaults result{DeliveredConnectionString, DeliveredConnectionString};
  const fs::path file = UserConfigFolder() / "ado-connections.ini";
  std::optional<TSettingsFile> settings = ReadSettingsFile(file, "connection settings file");
  if (!settings)
    return result;
  // Any group or other permission bit, whether read, write or execute, makes the whole file
  // refused: mode 600 passes, while 640 throws.
  if ((settings->Permissions & (fs::perms::group_all | fs::perms::others_all)) != fs::perms::none)
    throw Exception("The connection settings file " + file.string()
                    + " may hold passwords and can be read or changed by other users; only its owner may "
                      "have access to it (chmod 600)");
  // Keys compare without case, so "source" counts as Source. A key given twice keeps its last
  // value, and any other key is ignored.
  for (const auto& [key, value] : settings->Lines) {
    if (SameText(key, "Source"))
      result.Source = value;
    else if (SameText(key, "Target"))
      result.Target = value;
  }
  return result;
}

}
