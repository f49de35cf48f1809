// A program on the fake host with an in-memory store: run it as the screen-saver host would.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "settings/memory_store.h"
#include "settings/saver_settings.h"
#include "shell/program.h"
#include "tests/fake/fake_host.h"

namespace quorvel::testing {

struct ProgramRun {
  FakeHost host;
  MemoryStore store;
  SaverSettings settings;
  Program program{host, store, settings};

  explicit ProgramRun(std::string command_line) {
    host.command_line = std::move(command_line);
    // A tiny screen keeps the mazes drawn while the scripted input arrives quick.
    host.client_size = {48, 36};
    host.clock = 1000.0;
    host.clock_per_pump = 0.01;
  }

  int Run() { return program.Run(); }

  // The window calls from the first whose text starts with `first` on, `count` of them.
  std::vector<std::string> CallsFrom(const std::string& first, std::size_t count) const {
    const auto it = std::find_if(host.calls.begin(), host.calls.end(),
                                 [&](const std::string& c) { return c.rfind(first, 0) == 0; });
    std::vector<std::string> out(it, host.calls.end());
    if (out.size() > count) out.resize(count);
    return out;
  }

  bool Called(const std::string& prefix) const { return !CallsFrom(prefix, 1).empty(); }
};

}  // namespace quorvel::testing
