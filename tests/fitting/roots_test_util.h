// Helpers of the root-finder tests: complex arithmetic on ComplexValue,
// matching a computed root set against a reference set, the backward
// residual and products of linear factors.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "quenmath.h"

namespace qen::roots_test {

using Complex = std::complex<double>;

inline Complex ToStd(ComplexValue z) { return {z.re, z.im}; }
inline ComplexValue FromStd(Complex z) { return {z.real(), z.imag()}; }

// Ascending coefficients of prod (x - r_i).
inline std::vector<Complex> FromRoots(const std::vector<Complex>& roots) {
  std::vector<Complex> c{1.0};
  for (const Complex& r : roots) {
    std::vector<Complex> next(c.size() + 1, 0.0);
    for (std::size_t k = 0; k < c.size(); ++k) {
      next[k + 1] += c[k];
      next[k] -= r * c[k];
    }
    c = next;
  }
  return c;
}

// Expands (root, multiplicity) pairs into a list of roots.
inline std::vector<Complex> Repeated(
    const std::vector<std::pair<Complex, int>>& groups) {
  std::vector<Complex> roots;
  for (const auto& [r, m] : groups) roots.insert(roots.end(), m, r);
  return roots;
}

// |p(r)| / sum |c_k| |r|^k for ascending coefficients c: the relative
// backward error of r as a root.
inline double BackwardResidual(const std::vector<Complex>& c, Complex r) {
  Complex p = 0.0;
  double scale = 0.0;
  const double a = std::abs(r);
  for (std::size_t k = c.size(); k-- > 0;) {
    p = p * r + c[k];
    scale = scale * a + std::abs(c[k]);
  }
  return std::abs(p) / scale;
}

// Every computed root within tol (relative to max(1, |r|)) of a distinct
// reference root, matched one to one (greedy, nearest first).
inline void ExpectSameRoots(const std::vector<Complex>& got,
                            const std::vector<Complex>& want, double tol) {
  ASSERT_EQ(got.size(), want.size());
  std::vector<bool> used(want.size(), false);
  for (const Complex& g : got) {
    std::size_t best = want.size();
    double bestDistance = INFINITY;
    for (std::size_t j = 0; j < want.size(); ++j) {
      if (!used[j] && std::abs(g - want[j]) < bestDistance) {
        bestDistance = std::abs(g - want[j]);
        best = j;
      }
    }
    ASSERT_LT(best, want.size());
    used[best] = true;
    EXPECT_LE(bestDistance, tol * std::fmax(1.0, std::abs(want[best])))
        << "root " << g << " nearest " << want[best];
  }
}

inline std::vector<Complex> ToStd(const std::vector<ComplexValue>& v,
                                  std::size_t count) {
  std::vector<Complex> out;
  for (std::size_t i = 0; i < count; ++i) out.push_back(ToStd(v[i]));
  return out;
}

}  // namespace qen::roots_test
