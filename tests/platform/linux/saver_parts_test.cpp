#include "platform/linux/saver_parts.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/pacing.h"
#include "platform/linux/host_services.h"

namespace quorvel {
namespace {

constexpr int kSlots = 4;
constexpr auto kPatience = std::chrono::seconds(5);

// What the parts report to the test, on a page they share with it: parts have no descriptor of
// the leader's left. A part named "a" writes slot 0, "b" slot 1 and so on.
struct Board {
  std::atomic<int> pid[kSlots];
  std::atomic<int> moves[kSlots];
  std::atomic<uint32_t> seed[kSlots];
};

class SharedBoard {
 public:
  SharedBoard() {
    void* page =
        mmap(nullptr, sizeof(Board), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    board_ = new (page) Board{};
  }
  ~SharedBoard() { munmap(board_, sizeof(Board)); }
  Board& operator*() { return *board_; }
  Board* operator->() { return board_; }

 private:
  Board* board_;
};

int Slot(const std::string& part) {
  return part[0] - 'a';
}

// A part that stays until it is ended: it takes SIGTERM as its default action ends it.
int StayingPart(Board& board, const std::string& part) {
  board.pid[Slot(part)] = getpid();
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (;;) pause();
}

bool WaitFor(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Gone, or a zombie that nobody has reaped yet (a container's first process may never reap).
bool Ended(pid_t pid) {
  if (kill(pid, 0) != 0) return true;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

std::vector<std::string> Sorted(std::vector<std::string> parts) {
  std::sort(parts.begin(), parts.end());
  return parts;
}

// The leader's side runs in a child of the test, since the signals it blocks are its whole
// process's; its exit status says which check failed.
int RunLeader(const std::function<int()>& leader) {
  const pid_t child = fork();
  if (child == 0) _exit(leader());
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST(SaverPartsTest, APartThatEndsEndsTheRest) {
  SharedBoard board;
  const int status = RunLeader([&] {
    SaverParts parts;
    parts.Start({"a", "b"}, [&](const std::string& part, uint32_t) {
      if (part == "a") return 0;
      return StayingPart(*board, part);
    });
    CloseSignals signals;
    signals.FollowParts(parts);
    int closes = 0;
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (closes == 0 && std::chrono::steady_clock::now() < end) {
      pollfd fd{signals.Descriptor(), POLLIN, 0};
      poll(&fd, 1, 100);
      closes += signals.Drain();
    }
    if (closes != 1) return 1;
    if (signals.Received() != 0) return 2;  // a part's end is no signal to die by
    if (parts.Running() != std::vector<std::string>{"b"}) return 3;
    if (!WaitFor([&] { return board->pid[1] != 0; })) return 4;
    parts.EndAll();
    if (!parts.Running().empty()) return 5;
    if (kill(board->pid[1], 0) == 0) return 6;  // ended and reaped
    return 0;
  });
  EXPECT_EQ(status, 0);
}

TEST(SaverPartsTest, AKilledLeaderTakesItsPartsAlong) {
  SharedBoard board;
  const pid_t leader = fork();
  if (leader == 0) {
    SaverParts parts;
    parts.Start({"a", "b"},
                [&](const std::string& part, uint32_t) { return StayingPart(*board, part); });
    for (;;) pause();
  }
  ASSERT_TRUE(WaitFor([&] { return board->pid[0] != 0 && board->pid[1] != 0; }));
  kill(leader, SIGKILL);
  waitpid(leader, nullptr, 0);
  EXPECT_TRUE(WaitFor([&] { return Ended(board->pid[0]) && Ended(board->pid[1]); }));
  // Parts left behind would hold the test's output open and outlive it.
  for (const int slot : {0, 1}) {
    if (!Ended(board->pid[slot])) kill(board->pid[slot], SIGKILL);
  }
}

TEST(SaverPartsTest, MovesAreCountedAcrossParts) {
  SharedBoard board;
  SaverParts parts;
  // The leader saw three moves; a part started later sees the fourth and is given all four, so
  // the part that sees the fourth move of the whole saver ends.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(parts.Moves().Record(), 1);
  parts.Start({"a"}, [&](const std::string& part, uint32_t) {
    board->moves[Slot(part)] = parts.Moves().Record();
    return 0;
  });
  ASSERT_TRUE(WaitFor([&] {
    parts.Reap();
    return parts.Running().empty();
  }));
  EXPECT_EQ(board->moves[0], 4);
  // The leader is given the part's move with its own next one.
  EXPECT_EQ(parts.Moves().Record(), 2);
}

TEST(SaverPartsTest, FollowRestartsOnlyThePartsThatChanged) {
  SharedBoard board;
  SaverParts parts;
  const auto run = [&](const std::string& part, uint32_t) { return StayingPart(*board, part); };
  parts.Start({"a", "b"}, run);
  ASSERT_TRUE(WaitFor([&] { return board->pid[0] != 0 && board->pid[1] != 0; }));
  const int a = board->pid[0];
  const int b = board->pid[1];
  parts.Follow({"b", "c"});
  EXPECT_EQ(Sorted(parts.Running()), (std::vector<std::string>{"b", "c"}));
  EXPECT_TRUE(Ended(a));
  ASSERT_TRUE(WaitFor([&] { return board->pid[2] != 0; }));
  EXPECT_EQ(board->pid[1], b);
  EXPECT_FALSE(Ended(b));
  // Parts ended by Follow do not end the saver.
  EXPECT_FALSE(parts.Reap());
  const int c = board->pid[2];
  parts.EndAll();
  EXPECT_TRUE(parts.Running().empty());
  EXPECT_TRUE(Ended(b));
  EXPECT_TRUE(Ended(c));
}

TEST(SaverPartsTest, EveryPartStartedIsHandedASeedOfItsOwn) {
  SharedBoard board;
  SaverParts parts;
  const auto run = [&](const std::string& part, uint32_t seed) {
    board->seed[Slot(part)] = seed;
    return StayingPart(*board, part);
  };
  const auto handed = [&](int slot) { return WaitFor([&] { return board->seed[slot] != 0; }); };
  parts.Start({"a", "b"}, run);
  ASSERT_TRUE(handed(0) && handed(1));
  std::vector<uint32_t> seeds{board->seed[0], board->seed[1]};
  // The monitors change: "a" ends, "c" and "d" come; then "a" comes back, as a new part.
  board->seed[0] = 0;
  parts.Follow({"b", "c", "d"});
  ASSERT_TRUE(handed(2) && handed(3));
  parts.Follow({"a", "b", "c", "d"});
  ASSERT_TRUE(handed(0));
  for (const int slot : {2, 3, 0}) seeds.push_back(board->seed[slot]);
  parts.EndAll();
  // None of them is a seed the leader could take from the clock, and no two are the same.
  for (const uint32_t seed : seeds) EXPECT_GE(seed, kClockSeeds);
  std::sort(seeds.begin(), seeds.end());
  EXPECT_EQ(std::adjacent_find(seeds.begin(), seeds.end()), seeds.end());
}

// The compositor moves the keyboard from the leader's surface to a part's, telling the two in no
// order: it stays with the saver while a running process of it holds it.
TEST(SaverPartsTest, TheKeyboardStaysWithTheSaverWhileAProcessOfItHoldsIt) {
  SharedBoard board;
  SaverParts parts;
  SharedKeyboard& keyboard = parts.Keyboard();
  EXPECT_FALSE(keyboard.Held());
  keyboard.Enter();
  EXPECT_TRUE(keyboard.Held());
  parts.Start({"a"}, [&](const std::string& part, uint32_t) {
    parts.Keyboard().Enter();
    return StayingPart(*board, part);
  });
  ASSERT_TRUE(WaitFor([&] { return board->pid[0] != 0; }));
  keyboard.Leave();
  EXPECT_TRUE(keyboard.Held());
  // A part that has ended holds nothing, whatever it last said.
  parts.EndAll();
  EXPECT_FALSE(keyboard.Held());
  keyboard.Enter();
  keyboard.Leave();
  EXPECT_FALSE(keyboard.Held());
}

TEST(SaverPartsTest, AskedPartsEndWithoutHoldingTheLeader) {
  SharedBoard board;
  SaverParts parts;
  parts.Start({"a", "b"}, [&](const std::string& part, uint32_t) { return StayingPart(*board, part); });
  ASSERT_TRUE(WaitFor([&] { return board->pid[0] != 0 && board->pid[1] != 0; }));
  // The leader goes on at once (to give its memory back) while the parts end.
  parts.AskAllToEnd();
  EXPECT_TRUE(WaitFor([&] { return Ended(board->pid[0]) && Ended(board->pid[1]); }));
  // Parts that were asked to end do not count as ending by themselves, and asking twice is
  // harmless.
  parts.AskAllToEnd();
  EXPECT_FALSE(parts.Reap());
  EXPECT_TRUE(parts.Running().empty());
  parts.EndAll();
  EXPECT_TRUE(parts.Running().empty());
}

}  // namespace
}  // namespace quorvel
