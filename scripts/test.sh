#!/usr/bin/env bash
# Installs what the build needs, then builds and runs every test: once in an
# optimised build (with the benchmarks, run only briefly so that they keep
# building and running) and once under AddressSanitizer and
# UndefinedBehaviorSanitizer; last the tests that run threads at once under
# ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=${QEN_JOBS:-$(nproc)}  # QEN_JOBS caps the parallel build and test jobs

run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600
}

run_suite build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQEN_BUILD_BENCH=ON
build/test/bench/quenmath_bench --benchmark_filter='/64$' --benchmark_min_time=0.01
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build/asan -DCMAKE_BUILD_TYPE=Debug -DQEN_SANITIZE=address,undefined

# The tests that run threads at once, under ThreadSanitizer: the targets that
# hold them and a pattern of their CTest names.  The test programs are built
# from the files that name such tests only, and the run must list the very
# tests that match in the full build.
tsan_targets=(quenmath test_frame test_fft test_linalg test_signal detached_exit_host)
tsan_tests='Concurrency|ThreadsAtOnce|detached_threads_end_at_unload'
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQEN_SANITIZE=thread \
  -DQEN_BUILD_EXAMPLES=OFF -DQEN_TEST_FILE_FILTER="$tsan_tests"
cmake --build build/tsan -j "$jobs" --target "${tsan_targets[@]}"
matching_tests() {
  "$1" --gtest_list_tests | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }' |
    { grep -E "$tsan_tests" || true; }
}
for target in "${tsan_targets[@]}"; do
  [ -x "build/tsan/tests/$target" ] || continue
  if ! diff <(matching_tests "build/test/tests/$target") <(matching_tests "build/tsan/tests/$target"); then
    echo "$target under ThreadSanitizer lacks tests that run threads at once (lines with <)" >&2
    exit 1
  fi
done
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/tsan -R "$tsan_tests" \
  --output-on-failure --no-tests=error
