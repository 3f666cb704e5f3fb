#include "platform/winapi/Shell.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/posix/Descriptors.h"
#include "platform/posix/UniqueFd.h"
#include "platform/registry/TRegistry.h"
#include "platform/rtl/Drives.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Text.h"
#include "platform/winapi/ShellReport.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr HINSTANCE Success = 42;

bool IsDriveOrRooted(const std::string& path)
{
  return (!path.empty() && (path[0] == '\\' || path[0] == '/')) || (path.size() >= 2 && path[1] == ':');
}

// The bundled viewer: this build's own, else the installed one.
std::optional<fs::path> SpreadsheetProgram()
{
  for (const char* candidate : {SPREADSHEET_BUILD_PATH, SPREADSHEET_INSTALL_PATH})
    if (access(candidate, X_OK) == 0)
      return fs::path(candidate);
  return std::nullopt;
}

// Splits a command template into words: blanks separate, double quotes
// group (a backslash is a path's separator, never an escape).
std::vector<std::string> SplitWords(const std::string& text)
{
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (inWord)
        words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord)
    words.push_back(word);
  return words;
}

// Fills a command template's placeholders; every word stays one argument,
// whatever the file's name holds.
std::vector<std::string> FillTemplate(const std::vector<std::string>& words, const std::string& file,
                                      const std::string& params)
{
  std::vector<std::string> arguments;
  bool fileUsed = false;
  for (const std::string& word : words) {
    if (word == "%*") {
      for (const std::string& p : SplitWords(params))
        arguments.push_back(p);
      continue;
    }
    std::string filled;
    for (size_t i = 0; i < word.size(); ++i) {
      const char next = i + 1 < word.size() ? word[i + 1] : '\0';
      if (word[i] == '%' && (next == '1' || next == 'L' || next == 'l')) {
        filled += file;
        fileUsed = true;
        ++i;
      } else if (word[i] == '%' && next == '%') {
        filled += '%';
        ++i;
      } else {
        filled += word[i];
      }
    }
    arguments.push_back(filled);
  }
  if (!fileUsed && !arguments.empty())
    arguments.push_back(file);
  return arguments;
}

// The command template that the per-user classes give the file's type for
// the operation: the type's key names a class, whose key holds the command.
// A value of another type, or a store that cannot be read, names nothing.
std::optional<std::string> RegisteredCommand(const std::string& extension, const std::string& operation)
{
  if (extension.empty())
    return std::nullopt;
  try {
    TRegistry registry(KEY_READ);
    if (!registry.OpenKeyReadOnly("\\Software\\Classes\\" + extension))
      return std::nullopt;
    const std::string className = registry.ReadString("");
    if (className.empty() || !registry.OpenKeyReadOnly("\\Software\\Classes\\" + className + "\\shell\\" +
                                                        operation + "\\command"))
      return std::nullopt;
    std::string command = registry.ReadString("");
    return command.empty() ? std::nullopt : std::optional(command);
  } catch (const Exception&) {
    return std::nullopt;
  }
}

// A program named by a Windows path ("C:\Tools\view", "\Tools\view") goes
// through the drive map, one with a '/' is a host path, a bare name is
// looked up along PATH.
std::optional<fs::path> FindProgram(const std::string& name)
{
  if (name.find('\\') != std::string::npos || (name.size() >= 2 && name[1] == ':')) {
    const fs::path path = ToHostPath(name);
    return fs::exists(path) ? std::optional(path) : std::nullopt;
  }
  if (name.find('/') != std::string::npos)
    return fs::exists(name) ? std::optional(fs::path(name)) : std::nullopt;
  const char* searchPath = std::getenv("PATH");
  std::string dirs = searchPath ? searchPath : "/usr/local/bin:/usr/bin:/bin";
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos)
      end = dirs.size();
    const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
    if (access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

HINSTANCE CodeOf(int error)
{
  switch (error) {
  case ENOENT:
  case ENOTDIR:
    return SE_ERR_FNF;
  case EACCES:
  case EPERM:
    return SE_ERR_ACCESSDENIED;
  case ENOEXEC:
    return ERROR_BAD_FORMAT;
  default:
    return SE_ERR_OOM;
  }
}

// Waits until the program reports its window, closes the pipe (it exited),
// or the bound has passed.
void AwaitWindowReport(int fd)
{
  const Deadline deadline = DeadlineIn(ShellReport::Bound);
  char buffer[64];
  while (AwaitReadable(fd, deadline)) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0 || std::find(buffer, buffer + n, '\n') != buffer + n)
      return;
  }
}

// The parts of a spawn that are released on every way out.
struct SpawnSetup {
  SpawnSetup()
  {
    posix_spawn_file_actions_init(&Actions);
    posix_spawnattr_init(&Attributes);
  }
  ~SpawnSetup()
  {
    posix_spawn_file_actions_destroy(&Actions);
    posix_spawnattr_destroy(&Attributes);
  }
  posix_spawn_file_actions_t Actions;
  posix_spawnattr_t Attributes;
};

// Starts the program detached, in a session of its own, its standard streams
// on /dev/null, with the report pipe as the only other open file. Neither
// vfork nor posix_spawn copies the caller's memory as fork does, so a large
// console starts a program as fast as a small one.
HINSTANCE Launch(const fs::path& program, const std::vector<std::string>& arguments, const fs::path& directory,
                 int showCmd)
{
  auto [reportRead, reportWrite] = MakePipe(O_CLOEXEC);
  if (!reportRead)
    return SE_ERR_OOM;

  // Ours replace whatever the caller's environment holds under their names.
  const std::pair<std::string_view, std::string> ours[] = {
      {ShellReport::FdVariable, std::to_string(ShellReport::Fd)}, {ShellReport::ShowVariable, std::to_string(showCmd)}};
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    const std::string_view name = std::string_view(*e).substr(0, std::string_view(*e).find('='));
    if (std::none_of(std::begin(ours), std::end(ours), [&](const auto& our) { return our.first == name; }))
      environment.emplace_back(*e);
  }
  for (const auto& [name, value] : ours)
    environment.push_back(std::string(name) + "=" + value);
  std::vector<char*> envp;
  for (std::string& e : environment)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argvStrings = arguments;
  std::vector<char*> argv;
  for (std::string& a : argvStrings)
    argv.push_back(a.data());
  argv.push_back(nullptr);

  SpawnSetup setup;
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&setup.Attributes, &none);
  posix_spawnattr_setflags(&setup.Attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
  posix_spawn_file_actions_addchdir_np(&setup.Actions, directory.c_str());
  posix_spawn_file_actions_adddup2(&setup.Actions, reportWrite.Get(), ShellReport::Fd);
  posix_spawn_file_actions_addopen(&setup.Actions, 0, "/dev/null", O_RDWR, 0);
  posix_spawn_file_actions_adddup2(&setup.Actions, 0, 1);
  posix_spawn_file_actions_adddup2(&setup.Actions, 0, 2);
  posix_spawn_file_actions_addclosefrom_np(&setup.Actions, ShellReport::Fd + 1);
  // The middle process shares our memory until it exits (vfork): it spawns
  // the program, hands back the outcome in a variable of ours and exits, so
  // that the program is never our child and leaves no zombie behind.
  volatile int error = 0;
  const pid_t middle = vfork();
  if (middle < 0)
    return SE_ERR_OOM;
  if (middle == 0) {
    error = posix_spawn(nullptr, program.c_str(), &setup.Actions, &setup.Attributes, argv.data(), envp.data());
    _exit(0);
  }
  while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
  }
  if (error)
    return CodeOf(error);
  reportWrite.Reset();
  AwaitWindowReport(reportRead.Get());
  return Success;
}

} // namespace

HINSTANCE ShellExecuteA(HWND, const char* operation, const char* file, const char* params, const char* directory,
                        int showCmd)
{
  const std::string verb = operation && *operation ? operation : "open";
  const std::string name = file ? file : "";
  const std::string dir = directory ? directory : "";
  if (name.empty())
    return SE_ERR_FNF;

  fs::path hostDirectory;
  fs::path hostFile;
  try {
    hostDirectory = dir.empty() ? fs::current_path() : ToHostPath(dir);
    std::string full = name;
    if (!dir.empty() && !IsDriveOrRooted(name)) {
      const char last = dir.back();
      full = dir + (last == '\\' || last == '/' || last == ':' ? "" : "\\") + name;
    }
    hostFile = ToHostPath(full);
  } catch (const Exception&) {
    return SE_ERR_PNF;
  }
  std::error_code ec;
  if (!fs::is_directory(hostDirectory, ec))
    return SE_ERR_PNF;
  if (!fs::exists(hostFile, ec))
    return fs::is_directory(hostFile.parent_path(), ec) ? SE_ERR_FNF : SE_ERR_PNF;

  const std::string extension = hostFile.extension().string();
  std::vector<std::string> words;
  if (const auto command = RegisteredCommand(extension, verb)) {
    words = SplitWords(*command);
  } else if (SameText(verb, "open") && (SameText(extension, ".xls") || SameText(extension, ".xlsx") ||
                                        SameText(extension, ".ods") || SameText(extension, ".csv"))) {
    const auto viewer = SpreadsheetProgram();
    if (!viewer)
      return SE_ERR_FNF;
    words = {viewer->string(), "%1"};
  }
  if (words.empty())
    return SE_ERR_NOASSOC;

  std::vector<std::string> arguments = FillTemplate(words, hostFile.string(), params ? params : "");
  std::optional<fs::path> program;
  try {
    program = FindProgram(arguments[0]);
  } catch (const Exception&) {
    return SE_ERR_PNF;
  }
  if (!program)
    return SE_ERR_FNF;
  return Launch(*program, arguments, hostDirectory, showCmd);
}
