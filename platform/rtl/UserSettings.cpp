/*
 * Finds the per-user folders from the XDG variables and reads a settings file. ReadSettingsFile
 * opens the file first and then checks its type, owner and size on the open descriptor, so the
 * checks and the read concern one file. It reads at most one byte past MaxSettingsFileSize and
 * parses the text into trimmed key-value pairs, along with the file's permission bits.
 */
#include "platform/rtl/UserSettings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/Exception.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Text.h"

namespace fs = std::filesystem;

namespace {
// The folder an XDG variable names when it holds an absolute path, else the
// default below the user's home.
fs::path XdgFolder(const char* variable, const char* fallbackBelowHome)
{
  const char* value = std::getenv(variable);
  // A relative or empty value is ignored, so XDG_CONFIG_HOME=conf gives $HOME/.config.
  if (value && *value == '/')
    return value;
  const char* home = std::getenv("HOME");
  // Without HOME, the password database's home folder is used, and "/" when the user has no entry
  // there.
  if (!home || !*home) {
    const passwd* pw = getpwuid(getuid());
    home = pw ? pw->pw_dir : "/";
  }
  return fs::path(home) / fallbackBelowHome;
}
}

fs::path UserDataFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share") / "slot-consoles"; }

fs::path UserConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config") / "slot-consoles"; }

std::optional<TSettingsFile> ReadSettingsFile(const fs::path& file, const std::string& what)
{
  const std::string named = "The " + what + " " + file.string();
  // O_NONBLOCK keeps open from waiting for a writer on a FIFO, and O_NOCTTY keeps a terminal
  // device from becoming the controlling terminal.
  const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  // ENOTDIR covers a path that runs through something that is not a folder; like ENOENT, it means
  // there is no file rather than an error.
  if (fd < 0 && (errno == ENOENT || errno == ENOTDIR))
    return std::nullopt;
  // A socket cannot be opened at all.
  if (fd < 0 && errno == ENXIO)
    throw Exception(named + " is not read: it is not a regular file.");
  if (fd < 0)
    throw Exception(named + " cannot be read: " + std::strerror(errno));
  // Closes the descriptor on each return and on each throw below.
  TScopeGuard closeFile([fd] { close(fd); });
  struct stat status {};
  if (fstat(fd, &status) != 0)
    throw Exception(named + " cannot be read: " + std::strerror(errno));
  if (!S_ISREG(status.st_mode))
    throw Exception(named + " is not read: it is not a regular file.");
  // The owner is compared with the effective user id, the id that open used.
  if (status.st_uid != geteuid())
    throw Exception(named + " is not read: it belongs to another user.");
  const std::string tooLarge = named + " is not read: it is larger than 1 MB.";
  if (std::uintmax_t(status.st_size) > MaxSettingsFileSize)
    throw Exception(tooLarge);

  // Read up to one byte past the limit, as the file may grow meanwhile.
  std::string text;
  char buffer[4096];
  // The loop stops once the text passes the limit, so at most the limit plus one buffer is held in
  // memory; a read interrupted by a signal is retried.
  while (text.size() <= MaxSettingsFileSize) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      throw Exception(named + " cannot be read: " + std::strerror(errno));
    if (n == 0)
      break;
    text.append(buffer, std::size_t(n));
  }
  if (text.size() > MaxSettingsFileSize)
    throw Exception(tooLarge);

  // Only the permission bits of st_mode are kept; the file type bits are masked off.
  TSettingsFile settings{{}, fs::perms(status.st_mode) & fs::perms::mask};
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::string_view content = Trim(line);
    if (content.empty() || content[0] == ';' || content[0] == '#' || content[0] == '[')
      continue;
    // Only the first '=' splits the line, so a value may itself hold '=': "a = b=c" gives key "a"
    // and value "b=c".
    std::size_t eq = content.find('=');
    if (eq == std::string_view::npos)
      continue;
    settings.Lines.emplace_back(std::string(Trim(content.substr(0, eq))), std::string(Trim(content.substr(eq + 1))));
  }
  return settings;
}
