#include "spreadsheet/cells/WorkbookStream.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

#include <poll.h>
#include <unistd.h>

namespace {

constexpr uint64_t Magic = 0x31534c4c45435357; // "WSCELLS1"

void WriteBytes(int fd, const void* data, size_t size)
{
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, at, size);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      throw std::runtime_error("the viewer has gone");
    at += n;
    size -= size_t(n);
  }
}

void WriteNumber(int fd, uint64_t value)
{
  WriteBytes(fd, &value, sizeof value);
}

class Source {
public:
  Source(int fd, std::chrono::steady_clock::time_point deadline) : FFd(fd), FDeadline(deadline) {}

  bool Bytes(void* data, size_t size)
  {
    char* at = static_cast<char*>(data);
    while (size > 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(FDeadline - std::chrono::steady_clock::now());
      pollfd p{FFd, POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, int(std::min<int64_t>(left.count() + 1, 60000))) < 0) {
        if (errno == EINTR && left.count() > 0)
          continue;
        return false;
      }
      if (p.revents == 0)
        continue;
      const ssize_t n = read(FFd, at, size);
      if (n < 0 && (errno == EINTR || errno == EAGAIN))
        continue;
      if (n <= 0)
        return false;
      at += n;
      size -= size_t(n);
    }
    return true;
  }

  bool Number(uint64_t& value, uint64_t most)
  {
    return Bytes(&value, sizeof value) && value <= most;
  }

private:
  int FFd;
  std::chrono::steady_clock::time_point FDeadline;
};

} // namespace

void WorkbookStream::Write(int fd, const std::vector<Sheet>& sheets)
{
  WriteNumber(fd, Magic);
  WriteNumber(fd, sheets.size());
  for (const Sheet& sheet : sheets) {
    WriteNumber(fd, sheet.Name.size());
    WriteBytes(fd, sheet.Name.data(), sheet.Name.size());
    const SheetCells& cells = sheet.Cells;
    WriteNumber(fd, cells.FColumns);
    WriteNumber(fd, cells.FRowEnds.size());
    WriteBytes(fd, cells.FRowEnds.data(), cells.FRowEnds.size() * sizeof(uint32_t));
    WriteNumber(fd, cells.FPool.size());
    WriteBytes(fd, cells.FPool.data(), cells.FPool.size());
  }
}

bool WorkbookStream::Read(int fd, std::chrono::steady_clock::time_point deadline, std::vector<Sheet>& sheets)
{
  Source in(fd, deadline);
  constexpr uint64_t MostBytes = std::numeric_limits<uint32_t>::max();
  uint64_t magic = 0;
  uint64_t count = 0;
  if (!in.Number(magic, Magic) || magic != Magic || !in.Number(count, 0xFFFF))
    return false;
  sheets.resize(count);
  for (Sheet& sheet : sheets) {
    SheetCells& cells = sheet.Cells;
    uint64_t size = 0;
    uint64_t columns = 0;
    uint64_t rows = 0;
    if (!in.Number(size, 1 << 20))
      return false;
    sheet.Name.resize(size);
    if (!in.Bytes(sheet.Name.data(), size) || !in.Number(columns, MostBytes) || !in.Number(rows, MostBytes))
      return false;
    cells.FColumns = columns;
    cells.FRowEnds.resize(rows);
    if (!in.Bytes(cells.FRowEnds.data(), rows * sizeof(uint32_t)) || !in.Number(size, MostBytes))
      return false;
    cells.FPool.resize(size);
    if (!in.Bytes(cells.FPool.data(), size))
      return false;
    // Cell() trusts the row ends to rise and stay inside the buffer.
    if (!std::is_sorted(cells.FRowEnds.begin(), cells.FRowEnds.end()) ||
        (rows > 0 && cells.FRowEnds.back() != size))
      return false;
  }
  char more = 0;
  return !in.Bytes(&more, 1);
}
