// The summary the benchmark prints at its end: for every FFT length that
// ran, the time of the library over the time of FFTW, complex and real, on
// held plans and one-shot.  It is built from the runs the reporter sees, so
// a filtered run shows just the rows (and cells) that ran.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace qen_bench {

class FftRatioTable {
 public:
  // Takes the time of every run of an FFT benchmark (complex_fft_bench.cpp,
  // real_fft_bench.cpp, the split one-shot of fft_plan_bench.cpp); other
  // runs are ignored.  With repetitions the
  // median is used, else the fastest repetition.
  void Add(const benchmark::BenchmarkReporter::Run& run);

  // Prints the table; nothing when no FFT benchmark ran.
  void Print(std::ostream& out) const;

 private:
  struct Time {
    double seconds = 0.0;
    bool median = false;
  };
  // Benchmark function name -> length -> time.
  std::map<std::string, std::map<std::int64_t, Time>> times_;
};

}  // namespace qen_bench
