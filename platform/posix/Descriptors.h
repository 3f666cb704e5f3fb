#pragma once

#include <chrono>
#include <cstddef>

// The one way this program writes to and waits on a descriptor that a peer
// controls (a pipe, a socket): never longer than a deadline, and through
// interruptions by signals.
using Deadline = std::chrono::steady_clock::time_point;

inline Deadline DeadlineIn(std::chrono::steady_clock::duration bound)
{
  return std::chrono::steady_clock::now() + bound;
}

// Writes what the descriptor takes without waiting for room: the count
// written, short on a non-blocking descriptor that is full, or when the peer
// has gone.
size_t WriteSome(int fd, const void* data, size_t size);

// Writes all size bytes; on a non-blocking descriptor it waits for room
// until the deadline. False when the peer has gone or the time ran out.
bool WriteAll(int fd, const void* data, size_t size, Deadline deadline = Deadline::max());

// Waits until fd has something to read, or its peer has closed it: false
// when the deadline passed first.
bool AwaitReadable(int fd, Deadline deadline);
