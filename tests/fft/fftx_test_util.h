// Helpers of the transform tests: reference values computed offline
// (data/fftx_oracles.txt, written by data/make_fftx_fixtures.py), naive DFTs
// in long double, comparisons, and the sweep over injected allocation
// failures.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "frame/memory.h"
#include "frame/status.h"
#include "quenmath.h"
#include "tests/support/test_data.h"

namespace fftx_test {

using Values = std::vector<double>;

inline const std::map<std::string, Values>& OracleTable() {
  static const std::map<std::string, Values> table = [] {
    std::map<std::string, Values> records;
    const std::string path = qen::testing::TestDataPath("fft/data/fftx_oracles.txt");
    std::ifstream in(path);
    std::string name;
    std::size_t count = 0;
    while (in >> name >> count) {
      Values values(count);
      for (double& v : values) in >> v;
      records.emplace(name, std::move(values));
    }
    return records;
  }();
  return table;
}

// The reference record of that name; an empty vector (and a failure) when
// the fixture lacks it.
inline const Values& Oracle(const std::string& name) {
  static const Values empty;
  const auto& table = OracleTable();
  const auto it = table.find(name);
  if (it == table.end()) {
    ADD_FAILURE() << "fixture record " << name << " missing";
    return empty;
  }
  return it->second;
}

inline std::vector<ComplexValue> AsComplex(const Values& interleaved) {
  std::vector<ComplexValue> out(interleaved.size() / 2);
  for (std::size_t k = 0; k < out.size(); ++k) {
    out[k] = {interleaved[2 * k], interleaved[2 * k + 1]};
  }
  return out;
}

inline Values Interleave(const std::vector<ComplexValue>& v) {
  Values out;
  for (const auto& c : v) {
    out.push_back(c.re);
    out.push_back(c.im);
  }
  return out;
}

// Element-wise comparison with a tolerance relative to the largest
// magnitude of the reference.
inline void ExpectAllNear(const Values& actual, const Values& expected,
                          double relTol, const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  double scale = 1.0;
  for (double e : expected) scale = std::max(scale, std::fabs(e));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_NEAR(actual[i], expected[i], relTol * scale) << what << " at " << i;
  }
}

inline void ExpectAllNear(const std::vector<ComplexValue>& actual,
                          const std::vector<ComplexValue>& expected,
                          double relTol, const std::string& what) {
  ExpectAllNear(Interleave(actual), Interleave(expected), relTol, what);
}

// X[k] = sum_j x[j] exp(sign 2 pi i j k / n), in long double.
inline std::vector<ComplexValue> NaiveDft(const std::vector<ComplexValue>& x,
                                          int sign = -1) {
  const std::int64_t n = static_cast<std::int64_t>(x.size());
  std::vector<ComplexValue> out(x.size());
  const long double twoPi = 2.0L * std::numbers::pi_v<long double>;
  for (std::int64_t k = 0; k < n; ++k) {
    long double re = 0.0L;
    long double im = 0.0L;
    for (std::int64_t j = 0; j < n; ++j) {
      const long double a = sign * twoPi * static_cast<long double>((j * k) % n) / n;
      re += x[j].re * std::cos(a) - x[j].im * std::sin(a);
      im += x[j].re * std::sin(a) + x[j].im * std::cos(a);
    }
    out[k] = {static_cast<double>(re), static_cast<double>(im)};
  }
  return out;
}

inline std::vector<ComplexValue> NaiveDft(const Values& x) {
  std::vector<ComplexValue> z(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) z[i] = {x[i], 0.0};
  return NaiveDft(z);
}

// Centred order: index j holds bin (j - floor(N/2)) mod N.
template <typename T>
std::vector<T> Centred(const std::vector<T>& natural) {
  const std::size_t N = natural.size();
  std::vector<T> out(N);
  for (std::size_t j = 0; j < N; ++j) out[j] = natural[(j + N - N / 2) % N];
  return out;
}

// Deterministic test values in [-1, 1).
inline Values Samples(std::size_t n, unsigned seed) {
  Values v(n);
  std::uint64_t state = 0x9E3779B97F4A7C15ull * (seed + 1);
  for (double& x : v) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    x = static_cast<double>(state >> 11) / 4503599627370496.0 - 1.0;
  }
  return v;
}

inline std::vector<ComplexValue> ComplexSamples(std::size_t n, unsigned seed) {
  const Values a = Samples(2 * n, seed);
  return AsComplex(a);
}

// Runs call() with the k-th allocation failing, k = 1, 2, ..., until a run
// makes fewer than k allocations.  Every run whose k-th allocation failed
// must return -20001 and leave no block behind; returns the status of the
// final, undisturbed run.
template <typename Call>
qen::StatusCode SweepAllocationFailures(Call call, const std::string& what) {
  for (std::int64_t k = 1; k <= 400; ++k) {
    const std::int64_t live = qen::testing::LiveBlockCount();
    qen::testing::FailAllocation(k);
    const qen::StatusCode status = call();
    const bool hit = qen::testing::AllocationCount() >= k;
    qen::testing::FailAllocation(0);
    EXPECT_EQ(qen::testing::LiveBlockCount(), live) << what << ", k = " << k;
    if (!hit) return status;
    EXPECT_EQ(status, qen::kNoMemory) << what << ", k = " << k;
  }
  ADD_FAILURE() << what << ": allocations never ran out";
  return qen::kNoMemory;
}

}  // namespace fftx_test
