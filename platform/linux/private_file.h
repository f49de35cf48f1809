// The user's own lock files in a folder others may share: where they live, and an open that keeps
// a file only when this user alone can have made it and reach it.
#pragma once

#include <fcntl.h>

#include <string>
#include <string_view>

namespace quorvel {

// $XDG_RUNTIME_DIR when set, else /tmp; the file is "quorvel-", the user's id and `suffix`.
std::string UserLockPath(std::string_view suffix);

// Opens `path` with `flags` (O_CREAT creates it private to the user) and keeps it only when it is
// a regular file of this user, with one name, that no one else may open: in a shared folder such
// as /tmp another user could have made it first (to hold a lock that keeps every saver from
// starting, or to have a stop request signal a process of their choosing), and a link there could
// point anywhere. Never blocks: a FIFO at the path is opened without waiting, then refused.
// -1 when the file cannot be opened or trusted.
int OpenPrivateFile(const std::string& path, int flags);

// A record lock of `type` on the file's first byte.
struct flock FirstByte(short type);

}  // namespace quorvel
