#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

#include "platform/linux/host_services.h"

namespace quorvel {
namespace {

constexpr int kChildFailed = 99;

// In a child process, since the signals' block and the ending are the whole process's: the child
// takes a signal through the descriptor, and then ends as the signal's default action ends it.
int StatusOfChildEndedBy(int signal) {
  const pid_t child = fork();
  if (child == 0) {
    CloseSignals signals;
    kill(getpid(), signal);
    if (signals.Drain() != 1 || signals.Received() != signal) _exit(kChildFailed);
    _exit(EndBySignal(signals.Received(), 0));
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST(CloseSignals, ARunASignalClosedDiesByThatSignal) {
  for (const int signal : {SIGTERM, SIGINT}) {
    const int status = StatusOfChildEndedBy(signal);
    ASSERT_TRUE(WIFSIGNALED(status))
        << "signal " << signal << ": exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signal);
  }
}

TEST(CloseSignals, WithoutASignalTheStatusStands) {
  EXPECT_EQ(EndBySignal(0, 3), 3);
}

}  // namespace
}  // namespace quorvel
