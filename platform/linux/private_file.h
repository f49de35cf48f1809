// The user's own lock files: where they live, and an open that keeps a file only when this user
// alone can have made it and reach it.
#pragma once

#include <fcntl.h>

#include <string>
#include <string_view>

namespace quorvel {

// A lock file of the user, in a folder no other user can create files in, so that no one can
// take a lock's name first. In $XDG_RUNTIME_DIR when set: "quorvel-", the user's id and `suffix`.
// Without it, in the user's cache folder ($XDG_CACHE_HOME when it is an absolute path, else
// $HOME/.cache), in a folder "quorvel" made private to the user: the host's name and `suffix`,
// since a home shared over the network is seen from several hosts, each with savers of its own.
// The folder is used only when it belongs to the user and no one else may write to it; never a
// shared folder such as /tmp. Empty when there is no such folder: no lock file can be had then.
std::string UserLockPath(std::string_view suffix);

// This host's name, as gethostname gives it; empty when it cannot be had.
std::string LocalHostName();

// Opens `path` with `flags` (O_CREAT creates it private to the user) and keeps it only when it is
// a regular file of this user, with one name, that no one else may open: whatever made the file
// (the user by mistake, an older version in a shared folder), a lock that another user could hold
// would keep every saver from starting, or have a stop request signal a process of their choosing,
// and a link could point anywhere. Never blocks: a FIFO at the path is opened without waiting,
// then refused. -1 when the file cannot be opened or trusted (an empty path included).
int OpenPrivateFile(const std::string& path, int flags);

// A record lock of `type` on the file's first byte.
struct flock FirstByte(short type);

}  // namespace quorvel
