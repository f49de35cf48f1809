#include "platform/idle/saver_child.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace quorvel {
namespace {

constexpr const char* kSaverSwitch = "/s";
constexpr unsigned kFirstInherited = 3;  // past stdin, stdout and stderr
constexpr unsigned kHighestDescriptor = ~0U;
constexpr int kExecFailed = 127;
// A saver leaves its screens within this time of being asked, or is killed.
constexpr std::chrono::seconds kEndGrace{3};
constexpr std::chrono::milliseconds kReapPoll{10};

}  // namespace

bool SaverChild::Start() {
  if (Running()) return true;
  const pid_t watcher = getpid();
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("quorvel: cannot start the saver");
    return false;
  }
  if (pid == 0) {
    // Only what is safe between fork and exec in a process with threads (GDBus has one).
    // The saver dies with the watcher, even one that was killed; a watcher that died before
    // this line would never signal it, so it looks whether it has a new parent already.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != watcher) _exit(0);
    // Nothing of the watcher's is the saver's: its connections, its lock files.
    close_range(kFirstInherited, kHighestDescriptor, 0);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    char* const argv[] = {const_cast<char*>(program_.c_str()), const_cast<char*>(kSaverSwitch),
                          nullptr};
    execv(program_.c_str(), argv);
    _exit(kExecFailed);
  }
  pid_ = pid;
  watch_ = g_child_watch_add(pid_, &SaverChild::Exited, this);
  return true;
}

void SaverChild::Exited(GPid pid, gint, gpointer self) {
  auto* child = static_cast<SaverChild*>(self);
  g_spawn_close_pid(pid);
  child->pid_ = 0;
  child->watch_ = 0;
}

void SaverChild::End() {
  if (!Running()) return;
  // The watch would reap the saver later, in the loop; this waits for it here instead.
  g_source_remove(watch_);
  watch_ = 0;
  kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + kEndGrace;
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(kReapPoll);
  }
  pid_ = 0;
}

}  // namespace quorvel
