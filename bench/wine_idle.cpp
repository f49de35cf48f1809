// An empty Windows program for bench/wine_bench.sh: it only waits until it is ended, so that what
// Wine keeps resident for any program can be measured beside the saver on the same server.
#include <chrono>
#include <thread>

namespace {

constexpr auto kLongEnough = std::chrono::hours(24);

}  // namespace

int main() {
  std::this_thread::sleep_for(kLongEnough);
  return 0;
}
