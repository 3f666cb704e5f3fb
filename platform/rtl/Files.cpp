/*
 * Implements the file functions on Windows-style paths by mapping each path to a host path with
 * ToHostPath, then calling std::filesystem or chdir. The existence tests, CreateDir and
 * SetCurrentDir turn a failed mapping into false through HostPathOrNothing. ListDirectory lets
 * ToHostPath's exceptions through. The name-splitting functions work on the text alone.
 */
#include "platform/rtl/Files.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <unistd.h>

#include "platform/rtl/Drives.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Text.h"

namespace fs = std::filesystem;

namespace {

// The host path, or nothing when the path cannot be resolved: the tests
// below answer false for a drive without a medium as for a missing file.
std::optional<fs::path> HostPathOrNothing(const std::string& path)
{
  try {
    return ToHostPath(path);
  } catch (const Exception&) {
    return std::nullopt;
  }
}

bool IsDelimiter(char c) { return c == '\\' || c == ':'; }

// Bytes are scanned one by one: no byte of a multibyte UTF-8 character is a
// delimiter.
std::size_t LastDelimiter(const std::string& path)
{
  std::size_t found = path.find_last_of("\\:");
  // The length of the directory part including its delimiter: 3 for "C:\a", 0 when the path has no
  // delimiter.
  return found == std::string::npos ? 0 : found + 1;
}

}

bool FileExists(const std::string& path)
{
  // A trailing separator names a directory, never a file.
  if (path.empty() || path.back() == '\\' || path.back() == '/')
    return false;
  std::optional<fs::path> host = HostPathOrNothing(path);
  std::error_code ec;
  return host && fs::is_regular_file(*host, ec);
}

bool DirectoryExists(const std::string& path)
{
  std::optional<fs::path> host = HostPathOrNothing(path);
  std::error_code ec;
  return host && fs::is_directory(*host, ec);
}

bool CreateDir(const std::string& path)
{
  std::optional<fs::path> host = HostPathOrNothing(path);
  std::error_code ec;
  // create_directory returns false for a directory that already exists, so that case also counts
  // as failure.
  return host && fs::create_directory(*host, ec) && !ec;
}

std::string ExtractFileDir(const std::string& path)
{
  std::size_t length = LastDelimiter(path);
  // "C:\data\book.xls" gives length 8; path[6] is 'a', so the length drops to 7 and the result is
  // "C:\data". For "C:\book.xls", path[1] is ':', so "C:\" keeps its '\'.
  if (length > 1 && path[length - 1] == '\\' && !IsDelimiter(path[length - 2]))
    --length;
  return path.substr(0, length);
}

std::string ExtractFileName(const std::string& path) { return path.substr(LastDelimiter(path)); }

std::string ExtractFileDrive(const std::string& path)
{
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
    return path.substr(0, 2);
  return {};
}

std::string GetCurrentDir()
{
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  return ec ? std::string() : FromHostPath(cwd);
}

bool SetCurrentDir(const std::string& dir)
{
  std::optional<fs::path> host = HostPathOrNothing(dir);
  return host && ::chdir(host->c_str()) == 0;
}

std::vector<TFileEntry> ListDirectory(const std::string& dir)
{
  fs::path host = ToHostPath(dir);
  std::error_code ec;
  fs::directory_iterator it(host, ec);
  if (ec)
    throw Exception(FormatMessage("Cannot read the directory %s: %s", {dir, ec.message()}));
  std::vector<TFileEntry> entries;
  // increment reports a read error through ec rather than throwing; ec is checked after the loop.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code statusError;
    fs::file_status status = it->status(statusError);
    bool directory = fs::is_directory(status);
    if (statusError || (!directory && !fs::is_regular_file(status)))
      continue;
    std::string name = it->path().filename().string();
    entries.push_back({name, directory, name[0] == '.'});
  }
  if (ec)
    throw Exception(FormatMessage("Cannot read the directory %s: %s", {dir, ec.message()}));
  std::sort(entries.begin(), entries.end(), [](const TFileEntry& a, const TFileEntry& b) {
    // Names that are equal apart from case are ordered by their bytes, so "A" comes before "a" and
    // the result does not depend on the sort's order.
    std::string ua = UpperCase(a.Name), ub = UpperCase(b.Name);
    return ua != ub ? ua < ub : a.Name < b.Name;
  });
  return entries;
}
