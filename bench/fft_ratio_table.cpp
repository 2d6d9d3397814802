/*
 * Turns finished benchmark runs into a text table of FFT times and their ratios to FFTW. Add keeps
 * only the runs whose function name appears in kKinds and stores one time in seconds per function
 * and length in times_. Print walks the same kKinds and looks those times up again, so a function
 * absent from that array is neither stored nor shown. Print only reads times_, so it shows just
 * the runs added before it is called.
 */
#include "bench/fft_ratio_table.h"

#include <cstdio>
#include <cstdlib>
#include <set>

namespace qen_bench {
namespace {

// The benchmark functions of one kind of transform, by column (null: none).
struct Families {
  const char* title;
  const char* held;
  const char* fftwHeld;
  const char* oneShot;
  const char* fftwEstimate;
  const char* fftwMeasure;
};

// Each string must equal the registered function name, template argument included, because Add
// compares with it and Print uses it as the key into times_. A benchmark renamed without its entry
// here drops out of the table with no error.
const Families kKinds[] = {
    {"complex", "QenHeld", "FftwHeld", "QenOneShot",
     "FftwOneShot<FFTW_ESTIMATE>", "FftwOneShot<FFTW_MEASURE>"},
    {"real", "QenRealHeld", "FftwRealHeld", "QenRealOneShot",
     "FftwRealOneShot<FFTW_ESTIMATE>", "FftwRealOneShot<FFTW_MEASURE>"},
    {"split", nullptr, nullptr, "QenSplitOneShot", "FftwSplitOneShot",
     nullptr},
};

bool IsFftFamily(const std::string& name) {
  for (const Families& kind : kKinds) {
    for (const char* family : {kind.held, kind.fftwHeld, kind.oneShot,
                               kind.fftwEstimate, kind.fftwMeasure}) {
      // The null test must come first: comparing a std::string with a null pointer is undefined,
      // and the split kind has null columns.
      if (family != nullptr && name == family) return true;
    }
  }
  return false;
}

double SecondsPerUnit(benchmark::TimeUnit unit) {
  switch (unit) {
    case benchmark::kNanosecond: return 1e-9;
    case benchmark::kMicrosecond: return 1e-6;
    case benchmark::kMillisecond: return 1e-3;
    case benchmark::kSecond: return 1.0;
  }
  // Reached only for a value that is none of the enumerators above; the number is then taken as
  // seconds.
  return 1.0;
}

// Microseconds with about four significant digits, in a field of 9.
std::string Micros(double seconds) {
  const double us = seconds * 1e6;
  char text[32];
  // Decimals shrink as the value grows: 5.1234 prints as 5.123, 51.234 as 51.23, 512.34 as 512.3
  // and 5123.4 as 5123, each padded on the left to 9 characters.
  const int decimals = us < 10 ? 3 : us < 100 ? 2 : us < 1000 ? 1 : 0;
  std::snprintf(text, sizeof text, "%9.*f", decimals, us);
  return text;
}

std::string Ratio(double ours, double theirs) {
  char text[32];
  std::snprintf(text, sizeof text, "%6.2f", ours / theirs);
  return text;
}

}  // namespace

void FftRatioTable::Add(const benchmark::BenchmarkReporter::Run& run) {
  if (run.error_occurred || !IsFftFamily(run.run_name.function_name)) return;
  const bool median = run.run_type == benchmark::BenchmarkReporter::Run::RT_Aggregate;
  // With repetitions the library also reports aggregates such as the mean and the standard
  // deviation under the same function name; letting those through would store them as if they were
  // times of a run.
  if (median && run.aggregate_name != "median") return;
  // The arguments arrive as text, here just the length, so "1024" gives 1024.
  const std::int64_t n = std::strtoll(run.run_name.args.c_str(), nullptr, 10);
  // The adjusted time is per iteration in the run's own unit, so 12.5 with kMicrosecond becomes
  // 1.25e-5 s and runs in different units can be compared.
  const double seconds = run.GetAdjustedRealTime() * SecondsPerUnit(run.time_unit);
  auto [entry, added] = times_[run.run_name.function_name].try_emplace(n);
  Time& time = entry->second;
  // A new entry starts at 0 seconds, which no run could beat, hence the test of added. Repetitions
  // of 5, 4 and 6 us leave 4; a median of 5 then replaces it although it is slower, and its flag
  // keeps later single runs from displacing it.
  if (added || median || (!time.median && seconds < time.seconds)) {
    time = {seconds, median};
  }
}

void FftRatioTable::Print(std::ostream& out) const {
  const auto find = [this](const char* family,
                           std::int64_t n) -> const Time* {
    if (family == nullptr) return nullptr;
    const auto lengths = times_.find(family);
    if (lengths == times_.end()) return nullptr;
    const auto time = lengths->second.find(n);
    return time == lengths->second.end() ? nullptr : &time->second;
  };
  // FFTW's time and the ratio of ours to it (dashes for what did not run).
  const auto cells = [](const Time* ours, const Time* theirs) {
    // The dashes fill the same 9 and 6 characters as Micros and Ratio, so the columns stay aligned
    // when a cell is empty.
    std::string text = theirs ? Micros(theirs->seconds) : "        -";
    text += ours && theirs ? Ratio(ours->seconds, theirs->seconds) : "     -";
    return text;
  };
  bool header = false;
  for (const Families& kind : kKinds) {
    // The union of the lengths of all columns, in ascending order, so a length that only one of
    // the functions ran still gets a row.
    std::set<std::int64_t> lengths;
    for (const char* family : {kind.held, kind.fftwHeld, kind.oneShot,
                               kind.fftwEstimate, kind.fftwMeasure}) {
      if (family == nullptr) continue;
      const auto it = times_.find(family);
      if (it == times_.end()) continue;
      for (const auto& [n, time] : it->second) lengths.insert(n);
    }
    if (lengths.empty()) continue;
    // Written ahead of the first kind that has rows, so the heading appears once and not at all
    // when nothing ran.
    if (!header) {
      out << "\nFFT time ratios, quenmath / FFTW (one thread; below 1 quenmath "
             "is faster; times in us).\n"
             "held: transform on a plan built once, FFTW planned with "
             "FFTW_MEASURE.\n"
             "one-shot: plan, transform and release per call, beside FFTW's "
             "one-shot\n"
             "planned with FFTW_ESTIMATE and with FFTW_MEASURE (the latter "
             "helped by the\n"
             "wisdom of earlier runs in the process).\n"
             "complex: interleaved arrays; real: real samples to the "
             "half-complex spectrum;\n"
             "split: the one-shot export QenFunc77 on split arrays (in place), "
             "beside FFTW's\n"
             "split one-shot planned with FFTW_ESTIMATE.\n";
      header = true;
    }
    char title[128];
    std::snprintf(title, sizeof title, "\n%-8s |%-27s|%s\n", kind.title,
                  " held", " one-shot");
    out << title
        << "       n | quenmath     FFTW ratio   | quenmath FFTW est ratio"
           " FFTW meas ratio\n";
    for (std::int64_t n : lengths) {
      const Time* held = find(kind.held, n);
      const Time* oneShot = find(kind.oneShot, n);
      char length[32];
      std::snprintf(length, sizeof length, "%8lld", static_cast<long long>(n));
      out << length << " |"
          << (held ? Micros(held->seconds) : "        -")
          << cells(held, find(kind.fftwHeld, n)) << "   |"
          << (oneShot ? Micros(oneShot->seconds) : "        -")
          << cells(oneShot, find(kind.fftwEstimate, n))
          << cells(oneShot, find(kind.fftwMeasure, n)) << "\n";
    }
  }
}

}  // namespace qen_bench
