#include "platform/linux/host_services.h"

#include "platform/linux/saver_parts.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include <ctime>

namespace quorvel {
namespace {

constexpr int kNewDescriptor = -1;  // signalfd: make a descriptor rather than change one
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;
constexpr double kNanosecondsPerSecond = 1e9;

}  // namespace

CloseSignals::CloseSignals() {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGTERM);
  sigaddset(&signals_, SIGINT);
  sigprocmask(SIG_BLOCK, &signals_, nullptr);
  fd_ = signalfd(kNewDescriptor, &signals_, SFD_NONBLOCK | SFD_CLOEXEC);
}

void CloseSignals::FollowParts(SaverParts& parts) {
  parts_ = &parts;
  sigaddset(&signals_, SIGCHLD);
  sigprocmask(SIG_BLOCK, &signals_, nullptr);
  if (fd_ >= 0) signalfd(fd_, &signals_, SFD_NONBLOCK | SFD_CLOEXEC);
  // A part that ended before this call sent its signal already; it is still pending, or was
  // taken by nobody: look once now.
  if (parts_->Reap()) ++pending_closes_;
}

CloseSignals::~CloseSignals() {
  if (fd_ >= 0) close(fd_);
}

int CloseSignals::Drain() {
  int count = pending_closes_;
  pending_closes_ = 0;
  if (fd_ < 0) return count;
  signalfd_siginfo info;
  while (read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
    if (info.ssi_signo == SIGCHLD) {
      if (parts_ != nullptr && parts_->Reap()) ++count;
      continue;
    }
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
