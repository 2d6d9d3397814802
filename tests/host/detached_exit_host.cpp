// A host whose worker threads are detached, as a Python host's are: each
// draws noise (so it holds a per-thread context) and ends while the process
// exits and the library unloads.  The thread-exit hook of an ending thread and
// the unload must hand over cleanly; under ThreadSanitizer a race between them
// fails this program.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "quenmath.h"

namespace {

constexpr int kThreads = 48;
std::atomic<int> ready{0};
std::atomic<bool> go{false};

void Worker(int index) {
  double values[16];
  if (QenFunc84(16, 1.0, index + 1, values) != 0) std::fputs("noise failed\n", stderr);
  if (QenFunc185(16, 1.0, index + 7, values) != 0) std::fputs("noise failed\n", stderr);
  ready.fetch_add(1);
  while (!go.load()) std::this_thread::yield();
  // Some end at once, some a little later, so that the ends are spread over
  // the exit and unload.
  std::this_thread::sleep_for(std::chrono::microseconds((index % 8) * 50));
}

}  // namespace

int main() {
  for (int i = 0; i < kThreads; ++i) std::thread(Worker, i).detach();
  while (ready.load() != kThreads) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  go.store(true);
  return 0;
}
