#include "platform/posix/Descriptors.h"

#include <algorithm>
#include <cerrno>
#include <climits>

#include <poll.h>
#include <unistd.h>

namespace {

// Waits for events on fd until the deadline: false when it passed first.
bool AwaitEvents(int fd, short events, Deadline deadline)
{
  for (;;) {
    int timeout = -1;
    if (deadline != Deadline::max()) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0)
        return false;
      timeout = int(std::min<std::chrono::milliseconds::rep>(left.count(), INT_MAX));
    }
    pollfd p{fd, events, 0};
    const int ready = poll(&p, 1, timeout);
    if (ready > 0)
      return true;
    if (ready < 0 && errno != EINTR)
      return true; // what went wrong shows in the read or write that follows
  }
}

} // namespace

size_t WriteSome(int fd, const void* data, size_t size)
{
  const char* at = static_cast<const char*>(data);
  size_t written = 0;
  while (written < size) {
    const ssize_t n = write(fd, at + written, size - written);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    written += size_t(n);
  }
  return written;
}

bool WriteAll(int fd, const void* data, size_t size, Deadline deadline)
{
  const char* at = static_cast<const char*>(data);
  for (bool waited = false;; waited = true) {
    const size_t n = WriteSome(fd, at, size);
    at += n;
    size -= n;
    if (size == 0)
      return true;
    // Ready, yet it takes nothing: the peer has gone.
    if (n == 0 && waited)
      return false;
    if (!AwaitEvents(fd, POLLOUT, deadline))
      return false;
  }
}

bool AwaitReadable(int fd, Deadline deadline)
{
  return AwaitEvents(fd, POLLIN, deadline);
}
