#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <utility>

// A file descriptor closed when its owner goes.
class UniqueFd {
public:
  explicit UniqueFd(int fd = -1) : FFd(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : FFd(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept
  {
    Reset(other.Release());
    return *this;
  }
  ~UniqueFd() { Reset(); }

  int Get() const { return FFd; }
  explicit operator bool() const { return FFd >= 0; }
  int Release() { return std::exchange(FFd, -1); }
  void Reset(int fd = -1)
  {
    if (FFd >= 0)
      close(FFd);
    FFd = fd;
  }

private:
  int FFd;
};

// Both ends of a pipe.
struct UniquePipe {
  UniqueFd Read;
  UniqueFd Write;
};

// A new pipe made with pipe2's flags; both ends empty when none could be made.
inline UniquePipe MakePipe(int flags)
{
  int ends[2];
  if (pipe2(ends, flags) != 0)
    return {};
  return {UniqueFd(ends[0]), UniqueFd(ends[1])};
}
