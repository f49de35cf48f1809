#include "platform/linux/saver_parts.h"

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <new>
#include <thread>

#include "platform/linux/host_services.h"

namespace quorvel {
namespace {

// How long a part has to end by itself once asked, before it is killed.
constexpr std::chrono::seconds kEndGrace{1};
constexpr std::chrono::milliseconds kReapPoll{1};
constexpr unsigned kHighestDescriptor = ~0U;

void BlockChildSignal() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGCHLD);
  sigprocmask(SIG_BLOCK, &signals, nullptr);
}

}  // namespace

SharedMoves::SharedMoves() {
  void* page = mmap(nullptr, sizeof(std::atomic<uint32_t>), PROT_READ | PROT_WRITE,
                    MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) {
    count_ = &own_;
    return;
  }
  shared_ = true;
  count_ = new (page) std::atomic<uint32_t>(0);
}

SharedMoves::~SharedMoves() {
  if (shared_) munmap(count_, sizeof(std::atomic<uint32_t>));
}

int SharedMoves::Record() {
  const uint32_t total = count_->fetch_add(1) + 1;
  const uint32_t moves = total - delivered_;
  delivered_ = total;
  return static_cast<int>(moves);
}

SharedKeyboard::SharedKeyboard() {
  void* page = mmap(nullptr, sizeof(std::atomic<pid_t>), PROT_READ | PROT_WRITE,
                    MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) {
    holder_ = &own_;
    return;
  }
  shared_ = true;
  holder_ = new (page) std::atomic<pid_t>(0);
}

SharedKeyboard::~SharedKeyboard() {
  if (shared_) munmap(holder_, sizeof(std::atomic<pid_t>));
}

void SharedKeyboard::Enter() {
  holder_->store(getpid());
}

void SharedKeyboard::Leave() {
  // Another process may have been given the keyboard already: that one holds it now.
  pid_t self = getpid();
  holder_->compare_exchange_strong(self, 0);
}

bool SharedKeyboard::Held() const {
  const pid_t holder = holder_->load();
  return holder > 0 && (kill(holder, 0) == 0 || errno == EPERM);
}

SaverParts::SaverParts() : seeds_(LocalSecondsSinceMidnight()), leader_(getpid()) {
  BlockChildSignal();
}

SaverParts::~SaverParts() {
  EndAll();
}

void SaverParts::Start(const std::vector<std::string>& parts, PartRunner run) {
  run_ = std::move(run);
  for (const std::string& part : parts) StartOne(part);
}

void SaverParts::StartOne(const std::string& part) {
  if (!run_) return;
  // What the leader has buffered must not be written a second time by the part.
  std::fflush(nullptr);
  const uint32_t seed = seeds_.Next();
  const pid_t pid = fork();
  if (pid < 0) {
    std::fprintf(stderr, "quorvel: cannot start the saver for monitor %s\n", part.c_str());
    return;
  }
  if (pid > 0) {
    running_.emplace(pid, part);
    return;
  }
  // The part dies with the leader; a leader that died before this line would never signal it,
  // so the part looks whether it has been handed to another parent already.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != leader_) _exit(0);
  // Nothing of the leader's is the part's: its connection, its signal descriptor, its lock files.
  // The part opens its own and never returns into the leader's code.
  close_range(3, kHighestDescriptor, 0);
  moves_.BeginPart();
  _exit(run_(part, seed));
}

void SaverParts::Follow(const std::vector<std::string>& parts) {
  std::vector<pid_t> gone;
  for (const auto& [pid, part] : running_) {
    if (std::find(parts.begin(), parts.end(), part) == parts.end()) gone.push_back(pid);
  }
  for (const pid_t pid : gone) End(pid);
  const std::vector<std::string> kept = Running();
  for (const std::string& part : parts) {
    if (std::find(kept.begin(), kept.end(), part) == kept.end()) StartOne(part);
  }
}

bool SaverParts::Reap() {
  bool ended = false;
  for (auto it = running_.begin(); it != running_.end();) {
    int status = 0;
    const pid_t reaped = waitpid(it->first, &status, WNOHANG);
    if (reaped == it->first || (reaped < 0 && errno == ECHILD)) {
      const bool asked = asked_.erase(it->first) != 0;
      ended = ended || !asked;
      it = running_.erase(it);
    } else {
      ++it;
    }
  }
  return ended;
}

void SaverParts::End(pid_t pid) {
  kill(pid, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + kEndGrace;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(kReapPoll);
  }
  running_.erase(pid);
  asked_.erase(pid);
}

void SaverParts::AskAllToEnd() {
  // Every part is asked at once, so that all of them leave their monitors together.
  for (const auto& entry : running_) {
    if (asked_.insert(entry.first).second) kill(entry.first, SIGTERM);
  }
}

void SaverParts::EndAll() {
  AskAllToEnd();
  const auto deadline = std::chrono::steady_clock::now() + kEndGrace;
  while (!running_.empty()) {
    for (auto it = running_.begin(); it != running_.end();) {
      int status = 0;
      const pid_t reaped = waitpid(it->first, &status, WNOHANG);
      if (reaped == 0) {
        ++it;
        continue;
      }
      asked_.erase(it->first);
      it = running_.erase(it);
    }
    if (running_.empty()) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      for (const auto& entry : running_) kill(entry.first, SIGKILL);
      for (const auto& entry : running_) waitpid(entry.first, nullptr, 0);
      running_.clear();
      asked_.clear();
      break;
    }
    std::this_thread::sleep_for(kReapPoll);
  }
}

std::vector<std::string> SaverParts::Running() const {
  std::vector<std::string> parts;
  parts.reserve(running_.size());
  for (const auto& entry : running_) parts.push_back(entry.second);
  return parts;
}

}  // namespace quorvel
