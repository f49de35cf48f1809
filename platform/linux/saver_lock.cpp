#include "platform/linux/saver_lock.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/linux/private_file.h"

namespace quorvel {
namespace {

constexpr const char* kDefaultWaylandSocket = "wayland-0";
// The host part by which Xlib names a display of this host reached through its local socket.
constexpr std::string_view kUnixHost = "unix";
constexpr std::size_t kPidTextMax = 24;
constexpr std::chrono::milliseconds kStopPoll{20};

// The process id the file holds: decimal digits and a line end, nothing else.
std::optional<pid_t> RecordedPid(int fd) {
  char text[kPidTextMax];
  const ssize_t length = pread(fd, text, sizeof text, 0);
  if (length < 2 || text[length - 1] != '\n') return std::nullopt;
  pid_t pid = 0;
  const char* end = text + length - 1;
  const auto [stop, error] = std::from_chars(text, end, pid);
  if (error != std::errc() || stop != end || pid <= 0) return std::nullopt;
  return pid;
}

// This process's id as the file's whole content; false when it could not be written.
bool RecordPid(int fd) {
  const std::string text = std::to_string(getpid()) + "\n";
  return ftruncate(fd, 0) == 0 &&
         pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

}  // namespace

std::string X11SaverDisplay(std::string_view display_name, std::string_view local_host) {
  // [host]:number[.screen]; the host may hold colons of its own, the number never does.
  const std::size_t colon = display_name.rfind(':');
  if (colon == std::string_view::npos) return "x11-" + std::string(display_name);
  std::string host(display_name.substr(0, colon));
  std::string_view number = display_name.substr(colon + 1);
  number = number.substr(0, number.find('.'));
  const bool digits = !number.empty() && std::all_of(number.begin(), number.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
  if (digits) {
    const std::size_t first = number.find_first_not_of('0');
    number =
        first == std::string_view::npos ? number.substr(number.size() - 1) : number.substr(first);
  }
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string local(local_host);
  for (char& c : local) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (host == kUnixHost || (!local.empty() && host == local)) host.clear();
  return "x11-" + host + ":" + std::string(number);
}

std::string WaylandSaverDisplay(const char* socket_name, const char* runtime_dir) {
  std::filesystem::path socket =
      socket_name != nullptr && *socket_name != '\0' ? socket_name : kDefaultWaylandSocket;
  if (socket.is_relative() && runtime_dir != nullptr && *runtime_dir != '\0') {
    socket = std::filesystem::path(runtime_dir) / socket;
  }
  return "wayland-" + socket.lexically_normal().string();
}

std::string SaverLock::Path(const std::string& display) {
  // Only letters and digits reach the file name as they are, so no display names another folder.
  std::string safe;
  for (const char c : display) safe += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
  return UserLockPath("-saver-" + safe + ".lock");
}

SaverLock::~SaverLock() {
  if (fd_ >= 0) close(fd_);
}

SaverClaim SaverLock::Claim() {
  if (fd_ >= 0) return SaverClaim::Claimed;
  const int fd = OpenPrivateFile(Path(display_), O_RDWR | O_CREAT);
  if (fd < 0) return SaverClaim::Unavailable;
  struct flock lock = FirstByte(F_WRLCK);
  if (fcntl(fd, F_SETLK, &lock) != 0) {
    const bool held = errno == EAGAIN || errno == EACCES;
    close(fd);
    return held ? SaverClaim::HeldElsewhere : SaverClaim::Unavailable;
  }
  fd_ = fd;
  // The id is written after the lock is taken: a stop request that reads the file in between
  // finds no id that matches the holder's and signals nobody. A write that fails leaves the claim
  // in force: only a stop request cannot find this saver then.
  RecordPid(fd_);
  return SaverClaim::Claimed;
}

std::optional<pid_t> SaverLock::Holder(const std::string& display) {
  const int fd = OpenPrivateFile(Path(display), O_RDONLY);
  if (fd < 0) return std::nullopt;
  struct flock probe = FirstByte(F_WRLCK);
  std::optional<pid_t> holder;
  // The kernel names the lock's holder (0 for one outside this process's pid namespace).
  if (fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK && probe.l_pid > 0 &&
      RecordedPid(fd) == probe.l_pid) {
    holder = probe.l_pid;
  }
  close(fd);
  return holder;
}

bool SaverLock::StopHolder(const std::string& display, std::chrono::milliseconds wait) {
  const std::optional<pid_t> holder = Holder(display);
  if (!holder.has_value() || kill(*holder, SIGTERM) != 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (Holder(display) == holder && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kStopPoll);
  }
  return true;
}

}  // namespace quorvel
