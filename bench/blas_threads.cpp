// Every benchmark runs on one thread, BLAS included.  OpenBLAS starts a pool
// of threads while it is loaded, one per CPU the process may use (none under
// `taskset -c N`), and the pool spins in sched_yield for about 0.1 s after
// that and after every threaded BLAS call, taking CPU time beside the timed
// thread; openblas_set_num_threads(1) comes too late to prevent the start.
// So, before any benchmark runs, a program started without
// OPENBLAS_NUM_THREADS starts itself again with OPENBLAS_NUM_THREADS=1 and
// the same arguments; should that fail, it runs on as it is.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool RestartWithOneBlasThread() {
  if (std::getenv("OPENBLAS_NUM_THREADS") != nullptr) return false;
  std::FILE* file = std::fopen("/proc/self/cmdline", "rb");
  if (file == nullptr) return false;
  std::string line;
  char chunk[4096];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
    line.append(chunk, got);
  }
  std::fclose(file);
  // The arguments, each ended by a NUL (one is added should the last lack
  // it).
  if (line.empty()) return false;
  if (line.back() != '\0') line.push_back('\0');
  std::vector<char*> argv;
  for (std::size_t at = 0; at < line.size(); at = line.find('\0', at) + 1) {
    argv.push_back(&line[at]);
  }
  argv.push_back(nullptr);
  if (setenv("OPENBLAS_NUM_THREADS", "1", 1) != 0) return false;
  execv("/proc/self/exe", argv.data());
  unsetenv("OPENBLAS_NUM_THREADS");  // still here: the restart failed
  return false;
}

// Runs before main, while the benchmarks register.
const bool kBlasThreadsChecked = RestartWithOneBlasThread();

}  // namespace
