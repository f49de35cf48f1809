// The one full-screen saver of a user's display on Linux: an exclusive record lock on the first
// byte of a private file in the user's folder for locks (UserLockPath), named after the display
// (the user may have sessions on several, each with a saver of its own), taken without waiting
// before the saver looks for a running one, so that checking and claiming are one step. The kernel
// drops the lock when its holder ends, however it ends. The holder writes its process id into the
// file, and the kernel reports which process holds the lock: `quorvel --stop` signals a process
// only when both agree.
//
// A record lock belongs to its process and is not inherited: processes that a saver starts as
// part of itself (one per monitor, say) count as the same saver by not claiming at all, and the
// stop request reaches them through the process that holds the lock.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <sys/types.h>

#include "platform/linux/private_file.h"
#include "shell/saver_claim.h"

namespace quorvel {

// The display a lock is for, in one spelling for every name of it, so that a stop request finds
// the saver however each was given the display.
// X11: "x11-", the host and the display number, without the screen number (the saver covers every
// screen of the display it shows). A display of this host is ":N" whether it was named ":N",
// "unix:N" or by `local_host` (the host's name, in any letter case); other hosts keep their name,
// in small letters. Leading zeros of the number do not count.
std::string X11SaverDisplay(std::string_view display_name,
                            std::string_view local_host = LocalHostName());
// Wayland: "wayland-" and the socket's absolute path, as the library finds it: a name that is not
// absolute lies in `runtime_dir` (the session's XDG_RUNTIME_DIR), and no name at all is
// wayland-0. Arguments are the environment's values (null for unset).
std::string WaylandSaverDisplay(const char* socket_name, const char* runtime_dir);

class SaverLock {
 public:
  explicit SaverLock(std::string display) : display_(std::move(display)) {}
  ~SaverLock();
  SaverLock(const SaverLock&) = delete;
  SaverLock& operator=(const SaverLock&) = delete;

  // Takes the lock if it is free; never waits. Claiming again while held answers Claimed;
  // Unavailable when no lock file that this user alone owns can be had.
  SaverClaim Claim();

  // The process that holds the lock and has its id in the file: a running full-screen saver of
  // this user. Nothing when the lock is free, the file is missing or not this user's own private
  // file, or the id in it is not the holder's. For other processes only: a record lock ends with
  // any close of its file in the holding process, and this opens and closes the file.
  static std::optional<pid_t> Holder(const std::string& display);

  // Asks the holder, if there is one, to end (SIGTERM), and waits up to `wait` for it to give up
  // the lock. True when a saver was asked to end.
  static bool StopHolder(const std::string& display, std::chrono::milliseconds wait);

  // The user's lock file for the display (UserLockPath), with the display's letters and digits in
  // its name (any other character as '_'); empty when the user has no folder for locks.
  static std::string Path(const std::string& display);

 private:
  std::string display_;
  int fd_ = -1;
};

}  // namespace quorvel
