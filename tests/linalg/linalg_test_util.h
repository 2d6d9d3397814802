// Helpers of the linear-algebra tests: the numpy reference fixture, plain
// loop products to compare with, error measures, and a sweep that fails
// every allocation of a call in turn.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frame/memory.h"
#include "frame/status.h"
#include "quenmath.h"
#include "tests/support/test_data.h"

namespace qen::testing {

using Complex = std::complex<double>;

inline Complex ToComplex(const ComplexValue& z) { return {z.re, z.im}; }
inline ComplexValue ToValue(const Complex& z) { return {z.real(), z.imag()}; }

// A row-major matrix of the fixture.
template <typename T>
struct Matrix {
  std::int32_t rows = 0;
  std::int32_t cols = 0;
  std::vector<T> values;
};

inline constexpr char kLinalgReference[] = "linalg/data/linalg_reference.txt";

// The lines of a reference fixture (linalg/data/linalg_reference.txt unless
// another file is named) by key.
inline const std::map<std::string, std::vector<double>>& Reference(
    const std::string& file = kLinalgReference) {
  // The cache lives as long as the program, so a file is read on its first request and not again,
  // even when it yielded no lines. std::map nodes do not move, so references handed out earlier
  // stay valid while tables for other files are added.
  static std::map<std::string, std::map<std::string, std::vector<double>>> tables;
  auto found = tables.find(file);
  if (found != tables.end()) return found->second;
  std::map<std::string, std::vector<double>>& table = tables[file];
  // A key that appears twice in the file keeps the values of its later line.
  for (KeyedValues& line : ReadKeyedValues(file)) table[line.key] = std::move(line.values);
  return table;
}

inline const std::vector<double>& ReferenceValues(const std::string& key,
                                                  const std::string& file = kLinalgReference) {
  // The static vector gives a missing key something with a lasting address to refer to. The failed
  // expectation does not end the test, so a caller that indexes the result should first check its
  // size or know that the key exists.
  static const std::vector<double> empty;
  const auto& table = Reference(file);
  const auto it = table.find(key);
  EXPECT_NE(it, table.end()) << "missing fixture line " << key;
  return it == table.end() ? empty : it->second;
}

// Starts at `from`, so that a header can be skipped, and drops a last number without a partner.
// With v = {1, 2, 5, 6, 7, 8} and from = 2 the result is (5, 6), (7, 8).
inline std::vector<ComplexValue> Pairs(const std::vector<double>& v, std::size_t from = 0) {
  std::vector<ComplexValue> out;
  for (std::size_t i = from; i + 1 < v.size(); i += 2) out.push_back({v[i], v[i + 1]});
  return out;
}

inline Matrix<double> RealMatrix(const std::string& key,
                                 const std::string& file = kLinalgReference) {
  const std::vector<double>& v = ReferenceValues(key, file);
  Matrix<double> M;
  // A line without both dimensions, including a missing one, gives a 0 x 0 matrix. The numbers
  // after the two dimensions are the elements, row by row.
  if (v.size() < 2) return M;
  M.rows = static_cast<std::int32_t>(v[0]);
  M.cols = static_cast<std::int32_t>(v[1]);
  M.values.assign(v.begin() + 2, v.end());
  return M;
}

inline Matrix<ComplexValue> ComplexMatrix(const std::string& key,
                                         const std::string& file = kLinalgReference) {
  const std::vector<double>& v = ReferenceValues(key, file);
  Matrix<ComplexValue> M;
  if (v.size() < 2) return M;
  M.rows = static_cast<std::int32_t>(v[0]);
  M.cols = static_cast<std::int32_t>(v[1]);
  M.values = Pairs(v, 2);
  return M;
}

// Plain-loop products of row-major matrices (A m x k, B k x n).
inline std::vector<double> LoopProduct(const std::vector<double>& A,
                                       const std::vector<double>& B, int m, int k,
                                       int n) {
  std::vector<double> C(static_cast<std::size_t>(m) * n, 0.0);
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < n; ++j) {
      // Summing in long double keeps the rounding of the expected product below that of the code
      // under test wherever long double is wider than double; the result is rounded once, at the
      // store.
      long double s = 0;
      for (int p = 0; p < k; ++p) s += static_cast<long double>(A[i * k + p]) * B[p * n + j];
      C[i * n + j] = static_cast<double>(s);
    }
  return C;
}

inline std::vector<ComplexValue> LoopProduct(const std::vector<ComplexValue>& A,
                                             const std::vector<ComplexValue>& B,
                                             int m, int k, int n) {
  std::vector<ComplexValue> C(static_cast<std::size_t>(m) * n);
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < n; ++j) {
      std::complex<long double> s = 0;
      for (int p = 0; p < k; ++p) {
        s += std::complex<long double>(A[i * k + p].re, A[i * k + p].im) *
             std::complex<long double>(B[p * n + j].re, B[p * n + j].im);
      }
      C[i * n + j] = {static_cast<double>(s.real()), static_cast<double>(s.imag())};
    }
  return C;
}

inline double Magnitude(double x) { return std::fabs(x); }
inline double Magnitude(const ComplexValue& z) { return std::hypot(z.re, z.im); }

// Largest |a[i] - b[i]| over the common length (infinite when the lengths
// differ).
template <typename T>
double MaxDifference(const std::vector<T>& a, const std::vector<T>& b) {
  // An infinite difference fails whatever bound the caller compares with, so a wrong length needs
  // no check of its own.
  if (a.size() != b.size()) return INFINITY;
  double worst = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    double d;
    if constexpr (std::is_same_v<T, double>) {
      d = std::fabs(a[i] - b[i]);
    } else {
      d = std::hypot(a[i].re - b[i].re, a[i].im - b[i].im);
    }
    if (!(d <= worst)) worst = d;
  }
  return worst;
}

inline std::vector<double> Transposed(const std::vector<double>& A, int rows, int cols) {
  std::vector<double> T(A.size());
  // The result has `rows` elements per row. In a 2 x 3 matrix the element (0, 2) moves from index
  // 2 to index 2 * 2 + 0 = 4.
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) T[j * rows + i] = A[i * cols + j];
  return T;
}

inline std::vector<ComplexValue> ConjugateTransposed(const std::vector<ComplexValue>& A,
                                                     int rows, int cols) {
  std::vector<ComplexValue> T(A.size());
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) T[j * rows + i] = {A[i * cols + j].re, -A[i * cols + j].im};
  return T;
}

// Calls `call` with the k-th allocation failing for k = 1, 2, ... until it
// succeeds; every failing call must return -20001 and leak nothing, and
// `untouched` (run after each failure) checks that outputs were not written.
inline void ExpectEveryAllocationFailureReported(
    const std::function<StatusCode()>& call,
    const std::function<void()>& untouched = [] {}) {
  // Starting from kNoMemory lets the loop run its first round.
  StatusCode status = kNoMemory;
  std::int64_t k = 1;
  // The limit ends the sweep for a call that reports kNoMemory forever; the status test after the
  // loop then fails.
  for (; k < 100 && status == kNoMemory; ++k) {
    // Counted before the failure is armed, so blocks the test already holds do not look like
    // leaks.
    const std::int64_t live = LiveBlockCount();
    FailAllocation(k);
    status = call();
    // Disarmed before the checks, so that neither they nor later code meet the planned failure.
    FailAllocation(0);
    EXPECT_EQ(LiveBlockCount(), live) << "k = " << k;
    // Positive statuses are warnings that still deliver a result, so they end the sweep like
    // kSuccess and skip `untouched`.
    if (status != kSuccess && status <= 0) {
      EXPECT_EQ(status, kNoMemory) << "k = " << k;
      untouched();
    }
  }
  EXPECT_GE(status, 0);
  // k is raised once more after the last call. A call with two allocations fails at k = 1 and 2,
  // succeeds at 3 and leaves k = 4; one that allocates nothing succeeds at once and leaves 2.
  EXPECT_GT(k, 2) << "the call allocated nothing";
}

}  // namespace qen::testing
