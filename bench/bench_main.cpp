// Entry of quenmath_bench: runs the benchmarks as Google Benchmark's own
// main does, with a reporter that passes every run on to the usual reporter
// (console, or the one --benchmark_format names) and keeps the FFT runs,
// then prints the FFT ratio table (to stdout beside the console output,
// else to stderr so that JSON and CSV output stay whole).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "bench/fft_ratio_table.h"

namespace {

// The value of --name=value among the arguments ("" when absent).
std::string FlagValue(int argc, char** argv, const char* name) {
  const std::string prefix = std::string("--") + name + "=";
  std::string value;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) {
      value = argv[i] + prefix.size();
    }
  }
  return value;
}

bool IsTrue(const std::string& value) {
  return value == "true" || value == "yes" || value == "1" || value == "on";
}

// The console options Google Benchmark itself would choose from
// --benchmark_color (auto: colour on a terminal) and
// --benchmark_counters_tabular.
benchmark::ConsoleReporter::OutputOptions ConsoleOptions(int argc,
                                                         char** argv) {
  const std::string color = FlagValue(argc, argv, "benchmark_color");
  bool colored;
  if (color.empty() || color == "auto") {
    const char* term = std::getenv("TERM");
    colored = isatty(STDOUT_FILENO) != 0 && term != nullptr &&
              std::strcmp(term, "dumb") != 0;
  } else {
    colored = IsTrue(color);
  }
  int options = benchmark::ConsoleReporter::OO_None;
  if (colored) options |= benchmark::ConsoleReporter::OO_Color;
  if (IsTrue(FlagValue(argc, argv, "benchmark_counters_tabular"))) {
    options |= benchmark::ConsoleReporter::OO_Tabular;
  }
  return static_cast<benchmark::ConsoleReporter::OutputOptions>(options);
}

class CollectingReporter : public benchmark::BenchmarkReporter {
 public:
  explicit CollectingReporter(std::unique_ptr<BenchmarkReporter> display)
      : display_(std::move(display)) {}
  bool ReportContext(const Context& context) override {
    return display_->ReportContext(context);
  }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) table_.Add(run);
    display_->ReportRuns(runs);
  }
  void Finalize() override { display_->Finalize(); }
  const qen_bench::FftRatioTable& table() const { return table_; }

 private:
  std::unique_ptr<BenchmarkReporter> display_;
  qen_bench::FftRatioTable table_;
};

}  // namespace

int main(int argc, char** argv) {
  const std::string format = FlagValue(argc, argv, "benchmark_format");
  const ::benchmark::ConsoleReporter::OutputOptions options =
      ConsoleOptions(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::unique_ptr<benchmark::BenchmarkReporter> display;
  if (format == "json") {
    display = std::make_unique<benchmark::JSONReporter>();
  } else if (format == "csv") {
    // Deprecated in Google Benchmark, but still what --benchmark_format=csv
    // gives there.
    BENCHMARK_DISABLE_DEPRECATED_WARNING
    display = std::make_unique<benchmark::CSVReporter>();
    BENCHMARK_RESTORE_DEPRECATED_WARNING
  } else {
    display = std::make_unique<benchmark::ConsoleReporter>(options);
  }
  const bool console = format.empty() || format == "console";
  CollectingReporter reporter(std::move(display));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.table().Print(console ? std::cout : std::cerr);
  benchmark::Shutdown();
  return 0;
}
