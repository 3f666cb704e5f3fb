#pragma once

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
