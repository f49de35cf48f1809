#include "platform/linux/host_services.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include <csignal>
#include <ctime>

namespace quorvel {
namespace {

constexpr int kNewDescriptor = -1;  // signalfd: make a descriptor rather than change one
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;
constexpr double kNanosecondsPerSecond = 1e9;

}  // namespace

CloseSignals::CloseSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  sigprocmask(SIG_BLOCK, &signals, nullptr);
  fd_ = signalfd(kNewDescriptor, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
}

CloseSignals::~CloseSignals() {
  if (fd_ >= 0) close(fd_);
}

int CloseSignals::Drain() {
  if (fd_ < 0) return 0;
  int count = 0;
  signalfd_siginfo info;
  while (read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
    if (received_ == 0) received_ = static_cast<int>(info.ssi_signo);
    ++count;
  }
  return count;
}

int EndBySignal(int signal, int status) {
  if (signal == 0) return status;
  std::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  // Raised while blocked, it stays pending and is delivered, with its default action, as soon as
  // it is unblocked.
  raise(signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  return status;
}

float LocalSecondsSinceMidnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const double seconds = local.tm_hour * kSecondsPerHour + local.tm_min * kSecondsPerMinute +
                         local.tm_sec + static_cast<double>(now.tv_nsec) / kNanosecondsPerSecond;
  return static_cast<float>(seconds);
}

}  // namespace quorvel
