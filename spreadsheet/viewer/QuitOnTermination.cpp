/*
 * Quits the Qt event loop on SIGTERM, SIGINT or SIGHUP: the handler writes one byte to a
 * non-blocking pipe, whose read end a notifier watches. If the pipe cannot be made, no handler is
 * installed and the signals keep their default action.
 */
#include "spreadsheet/viewer/QuitOnTermination.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};
volatile sig_atomic_t WakeFd = -1;

void Wake(int)
{
  const int saved = errno;
  const char byte = 0;
  [[maybe_unused]] const ssize_t n = write(WakeFd, &byte, 1);
  errno = saved;
}

} // namespace

QuitOnTermination::QuitOnTermination()
{
  FWake = MakePipe(O_CLOEXEC | O_NONBLOCK);
  if (!FWake.Read)
    return;
  WakeFd = FWake.Write.Get();
  auto* asked = new QSocketNotifier(FWake.Read.Get(), QSocketNotifier::Read, this);
  connect(asked, &QSocketNotifier::activated, this, [asked] {
    // The byte is never read, so the notifier is disabled to keep it from firing again.
    asked->setEnabled(false);
    QCoreApplication::quit();
  });
  struct sigaction action {};
  action.sa_handler = Wake;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int signal : Signals)
    sigaction(signal, &action, nullptr);
}

QuitOnTermination::~QuitOnTermination()
{
  for (int signal : Signals)
    std::signal(signal, SIG_DFL);
  WakeFd = -1;
}
