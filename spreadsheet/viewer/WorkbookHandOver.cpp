#include "spreadsheet/viewer/WorkbookHandOver.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include "platform/posix/Descriptors.h"
#include "spreadsheet/viewer/WindowReport.h"

namespace {

using Clock = std::chrono::steady_clock;

// A running viewer answers at once from its event loop; one that has not
// answered by then is stuck, and the shell stops waiting soon after.
constexpr auto HandOverBound = std::chrono::seconds(3);
// A claiming viewer listens a moment after it took the lock; a lock held
// longer than this with nobody listening belongs to a viewer whose socket was
// removed or replaced: then the later viewer opens the workbook itself.
constexpr auto ListenBound = std::chrono::seconds(1);
// A later viewer sends its request as soon as it is connected: a connection
// that says nothing for this long is dropped.
constexpr auto SilentPeerBound = std::chrono::seconds(2);
// Out of descriptors, the listener pauses this long rather than spin on the
// connection it cannot take.
constexpr auto AcceptPause = std::chrono::milliseconds(100);
// Between tries while a claiming viewer has not listened yet, or a leaving
// one has not let go of its lock yet.
constexpr auto RetryPause = std::chrono::milliseconds(10);
constexpr char Request = 'o';

// The user's own folder for the viewers' locks and sockets: under
// XDG_RUNTIME_DIR, else in /tmp; empty when it is not the user's alone.
std::string SocketFolder()
{
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string folder = runtime && runtime[0] == '/' ? std::string(runtime) + "/slot-consoles"
                                                          : "/tmp/slot-consoles-" + std::to_string(getuid());
  mkdir(folder.c_str(), 0700);
  struct stat st {};
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077) != 0)
    return {};
  return folder;
}

bool SameFile(int fd, const std::string& path)
{
  struct stat opened {};
  struct stat named {};
  return fstat(fd, &opened) == 0 && lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

bool PeerIsUser(int fd)
{
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer && peer.uid == getuid();
}

sockaddr_un Address(const std::string& path)
{
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

UniqueFd Socket() { return UniqueFd(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)); }

// Waits for one byte until the deadline: 1 with it, 0 when the peer closed
// or failed, -1 when the time ran out.
int AwaitByte(int fd, Deadline deadline)
{
  for (;;) {
    if (!AwaitReadable(fd, deadline))
      return -1;
    char byte = 0;
    const ssize_t n = recv(fd, &byte, 1, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
      continue;
    return n == 1 ? 1 : 0;
  }
}

// Answers one hand-over on a connection: shows the window and passes the
// shell's pipe that came with the request on to the report. False while the
// request has not arrived yet.
bool Answer(int fd, QWidget& window, WindowReport& report)
{
  char request = 0;
  iovec data{&request, 1};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
  msghdr message{};
  message.msg_iov = &data;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  const ssize_t n = recvmsg(fd, &message, MSG_CMSG_CLOEXEC | MSG_DONTWAIT);
  if (n < 0 && (errno == EAGAIN || errno == EINTR))
    return false;
  std::vector<UniqueFd> passed;
  for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
    if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS)
      for (size_t i = 0; i < (c->cmsg_len - CMSG_LEN(0)) / sizeof(int); ++i) {
        int received = -1;
        std::memcpy(&received, CMSG_DATA(c) + i * sizeof(int), sizeof received);
        passed.emplace_back(received);
      }
  if (n != 1 || request != Request || (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)))
    return true;
  if (window.isMinimized())
    window.showNormal();
  window.raise();
  if (!passed.empty())
    report.Add(std::move(passed.front()));
  const char done = Request;
  send(fd, &done, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
  return true;
}

} // namespace

WorkbookHandOver::WorkbookHandOver(const QString& path)
{
  // Never blocks, not even on a FIFO: what is no regular file is not shared.
  FWorkbook = UniqueFd(open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  struct stat st {};
  if (!FWorkbook || fstat(FWorkbook.Get(), &st) != 0 || !S_ISREG(st.st_mode))
    return;
  const std::string folder = SocketFolder();
  char key[64];
  std::snprintf(key, sizeof key, "/%llx-%llx", static_cast<unsigned long long>(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));
  const std::string socketPath = folder + key + ".socket";
  if (folder.empty() || socketPath.size() >= sizeof(sockaddr_un::sun_path))
    return;
  const std::string lockPath = folder + key + ".lock";

  const Deadline deadline = DeadlineIn(HandOverBound);
  // Set once a claiming viewer is first found not listening.
  Deadline listenDeadline = Deadline::max();
  const int shellPipe = WindowReport::ShellPipe();
  for (;;) {
    UniqueFd lock(open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!lock)
      return;
    if (flock(lock.Get(), LOCK_EX | LOCK_NB) == 0) {
      // A leaving viewer removes its lock file while it holds it: a lock
      // taken on the removed file claims nothing.
      if (SameFile(lock.Get(), lockPath)) {
        if (Listen(socketPath, std::move(lock)))
          FLockPath = lockPath;
        return;
      }
    } else {
      if (errno != EWOULDBLOCK)
        return;
      lock.Reset();
      switch (HandOver(socketPath, shellPipe, deadline)) {
      case TOutcome::Done:
      case TOutcome::TimedOut:
        FOpensHere = false;
        return;
      case TOutcome::Unshared:
        return;
      case TOutcome::NotListening:
        if (listenDeadline == Deadline::max())
          listenDeadline = DeadlineIn(ListenBound);
        else if (Clock::now() >= listenDeadline)
          return;
        break;
      case TOutcome::Retry:
        listenDeadline = Deadline::max();
        break;
      }
    }
    if (Clock::now() >= deadline) {
      FOpensHere = false;
      return;
    }
    std::this_thread::sleep_for(RetryPause);
  }
}

WorkbookHandOver::~WorkbookHandOver()
{
  // Removed while the lock is still held, so that no later viewer's files go.
  if (!FLockPath.empty()) {
    unlink(FSocketPath.c_str());
    unlink(FLockPath.c_str());
  }
}

bool WorkbookHandOver::Listen(const std::string& socketPath, UniqueFd lock)
{
  // Left behind by a viewer that ended without cleaning up.
  unlink(socketPath.c_str());
  UniqueFd listener = Socket();
  const sockaddr_un address = Address(socketPath);
  if (!listener || bind(listener.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return false;
  // From here on the socket is ours to remove, whatever follows.
  FSocketPath = socketPath;
  if (listen(listener.Get(), 16) != 0) {
    unlink(socketPath.c_str());
    return false;
  }
  FLock = std::move(lock);
  FListener = std::move(listener);
  return true;
}

WorkbookHandOver::TOutcome WorkbookHandOver::HandOver(const std::string& socketPath, int shellPipe, Deadline deadline) const
{
  const UniqueFd connection = Socket();
  if (!connection)
    return TOutcome::Unshared;
  const sockaddr_un address = Address(socketPath);
  // Not listening yet, or gone; or its queue is full: try again.
  if (connect(connection.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return errno == ENOENT || errno == ECONNREFUSED ? TOutcome::NotListening : TOutcome::Retry;
  if (!PeerIsUser(connection.Get()))
    return TOutcome::Unshared;

  char request = Request;
  iovec data{&request, 1};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr message{};
  message.msg_iov = &data;
  message.msg_iovlen = 1;
  if (shellPipe >= 0) {
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&message);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(c), &shellPipe, sizeof shellPipe);
  }
  if (sendmsg(connection.Get(), &message, MSG_NOSIGNAL) != 1)
    return TOutcome::Retry;
  // A viewer that closes without answering is on its way out.
  switch (AwaitByte(connection.Get(), deadline)) {
  case 1:
    return TOutcome::Done;
  case 0:
    return TOutcome::Retry;
  default:
    return TOutcome::TimedOut;
  }
}

void WorkbookHandOver::Serve(QWidget& window, WindowReport& report)
{
  if (!FListener)
    return;
  FListening = new QSocketNotifier(FListener.Get(), QSocketNotifier::Read, &window);
  QObject::connect(FListening, &QSocketNotifier::activated, FListening,
                   [this, &window, &report] { Accept(window, report); });
}

void WorkbookHandOver::Accept(QWidget& window, WindowReport& report)
{
  const auto drop = [](QSocketNotifier* waiting) {
    waiting->setEnabled(false);
    waiting->deleteLater();
  };
  for (;;) {
    auto connection = std::make_shared<UniqueFd>(accept4(FListener.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!*connection) {
      // The connection that could not be taken is still waiting: the
      // listener would be woken for it again at once.
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        FListening->setEnabled(false);
        QTimer::singleShot(AcceptPause, FListening, [listening = FListening] { listening->setEnabled(true); });
      }
      return;
    }
    if (!PeerIsUser(connection->Get()))
      continue;
    // The connection closes with its notifier: once answered, or once it has
    // kept silent too long.
    auto* waiting = new QSocketNotifier(connection->Get(), QSocketNotifier::Read, &window);
    QObject::connect(waiting, &QSocketNotifier::activated, waiting, [waiting, connection, &window, &report, drop] {
      if (Answer(connection->Get(), window, report))
        drop(waiting);
    });
    QTimer::singleShot(SilentPeerBound, waiting, [waiting, drop] { drop(waiting); });
  }
}
