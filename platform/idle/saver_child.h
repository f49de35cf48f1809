// The full-screen saver the watcher starts: this program with /s, as a child process that dies
// with the watcher however the watcher ends. The watcher's main loop reaps it when it ends.
#pragma once

#include <sys/types.h>

#include <string>

#include <glib.h>

namespace quorvel {

class SaverChild {
 public:
  explicit SaverChild(std::string program) : program_(std::move(program)) {}
  ~SaverChild() { End(); }
  SaverChild(const SaverChild&) = delete;
  SaverChild& operator=(const SaverChild&) = delete;

  // Starts the saver unless it runs; false when it could not be started.
  bool Start();
  bool Running() const { return pid_ > 0; }

  // Asks a running saver to end (SIGTERM), and kills it when it has not ended a moment later;
  // returns once it has gone.
  void End();

 private:
  static void Exited(GPid pid, gint status, gpointer self);

  std::string program_;
  pid_t pid_ = 0;
  guint watch_ = 0;
};

}  // namespace quorvel
