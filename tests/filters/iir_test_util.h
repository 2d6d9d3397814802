// Shared pieces of the IIR filter tests: the reference fixture, the
// frequency response of a cascade record and a record owned by a test.
#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "quenmath.h"
#include "tests/support/test_data.h"

namespace qen::testing {

// Lines of tests/filters/data/iir_fixtures.txt (see make_iir_fixtures.py).
inline const std::vector<KeyedValues>& IIRFixtures() {
  static const std::vector<KeyedValues> lines =
      ReadKeyedValues("filters/data/iir_fixtures.txt");
  return lines;
}

inline std::vector<const KeyedValues*> IIRFixtureLines(const std::string& key) {
  std::vector<const KeyedValues*> found;
  for (const KeyedValues& line : IIRFixtures()) {
    if (line.key == key) found.push_back(&line);
  }
  return found;
}

// A record from QenFunc233 that is freed by QenFunc234 at the end of scope.
struct RecordDeleter {
  void operator()(IIRFilter* f) const { QenFunc234(f); }
};
using RecordPtr = std::unique_ptr<IIRFilter, RecordDeleter>;
inline RecordPtr MakeRecord(std::int32_t type, std::int32_t order) {
  return RecordPtr(QenFunc233(type, order));
}

// Section degree taken from the counts, as the filtering does.
inline std::int32_t RecordDegree(const IIRFilter& f) {
  return f.aCount / ((f.order + 1) / 2);
}

// H(exp(j 2 pi freq / fs)) of the record's cascade.
inline std::complex<double> RecordResponse(const IIRFilter& f, double freq, double fs) {
  const std::int32_t k = RecordDegree(f);
  const std::int32_t sections = (f.order + 1) / 2;
  const std::complex<double> d = std::polar(1.0, -2.0 * std::numbers::pi * freq / fs);
  std::complex<double> h = 1.0;
  for (std::int32_t s = 0; s < sections; ++s) {
    std::complex<double> num = 0.0;
    std::complex<double> den = 0.0;
    for (std::int32_t j = k; j >= 0; --j) {
      num = num * d + f.b[s * (k + 1) + j];
      den = den * d + (j == 0 ? 1.0 : f.a[s * k + j - 1]);
    }
    h *= num / den;
  }
  return h;
}

// The same of a direct form a[0..L-1], b[0..L-1].
inline std::complex<double> DirectFormResponse(const std::vector<double>& a,
                                               const std::vector<double>& b,
                                               double freq, double fs) {
  const std::complex<double> d = std::polar(1.0, -2.0 * std::numbers::pi * freq / fs);
  std::complex<double> num = 0.0;
  std::complex<double> den = 0.0;
  for (std::size_t j = a.size(); j-- > 0;) {
    num = num * d + b[j];
    den = den * d + a[j];
  }
  return num / den;
}

// A deterministic test signal: a sum of incommensurate sines and a step.
inline std::vector<double> TestSignal(std::int32_t n) {
  std::vector<double> x(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    x[i] = std::sin(0.05 * i) + 0.5 * std::sin(0.9 * i + 0.3) +
           0.25 * std::cos(2.4 * i) + (i >= n / 3 ? 0.7 : 0.0);
  }
  return x;
}

}  // namespace qen::testing
