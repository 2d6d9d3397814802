// Roots with multiplicities of real and complex polynomials.
#include "fitting/polynomial_roots.h"

#include <cmath>

#include "fitting/multiplicity_structure.h"
#include "fitting/quadratic_roots.h"
#include "fitting/root_scalars.h"
#include "frame/memory.h"

namespace qen {

namespace {

// Finds the roots of a polynomial from ascending coefficients by stripping zeros at both ends and
// choosing a method by the degree that is left. Low-order zeros become the zero root, degrees 1
// and 2 are solved directly, and higher degrees go through a multiplicity search with companion
// eigenvalues as the fallback. ExpandedRoots runs the same template and repeats each distinct root
// by its multiplicity. The QuadraticRoots overloads let the template reach the real or complex
// formula through its argument types.
void QuadraticRoots(double a0, double a1, double a2, ComplexValue* r) {
  RealQuadraticRoots(a0, a1, a2, &r[0], &r[1]);
}
void QuadraticRoots(ComplexValue a0, ComplexValue a1, ComplexValue a2,
                    ComplexValue* r) {
  ComplexQuadraticRoots(a0, a1, a2, &r[0], &r[1]);
}

template <typename T>
StatusCode RootsWithMultiplicity(const T* c, std::int32_t n, double tol,
                                 ComplexValue* distinct, std::int32_t* count,
                                 ComplexValue* work,
                                 std::int32_t* multiplicity) {
  using S = RootScalar<T>;
  // The checks run from cheapest to most specific, and *count is set only at the successful end,
  // so callers can rely on it staying unchanged after an error.
  if (n < 1) return kSamplesNotPositive;
  if (S::HasNonFinite(c, n)) return kInvalidPolynomial;
  // Written as a negated test so that a NaN tolerance also selects the default.
  if (!(tol > 0.0)) tol = kDefaultRootTolerance;
  std::int64_t top = n;
  while (top > 0 && S::IsZero(c[top - 1])) --top;
  if (top == 0) return kAllZeroPolynomial;
  if (top == 1) return kOrderNotPositive;
  // Needs no bound, because c[top - 1] is already known to be non-zero and stops the loop.
  std::int64_t z = 0;
  while (S::IsZero(c[z])) ++z;
  // The number of coefficients between the outermost non-zero ones, so the remaining degree is m -
  // 1. For {0, 0, 3}, top = 3, z = 2 and m = 1: no branch below runs and only the double zero root
  // is reported.
  const std::int64_t m = top - z;
  std::int64_t found = 0;
  if (m == 2) {
    // Solves c[z] + c[z + 1] x = 0; 6 + 2x gives 6 / 2 = 3, negated to -3.
    distinct[0] = S::ToComplex(S::Div(c[z], c[z + 1]));
    distinct[0] = {-distinct[0].re, -distinct[0].im};
    multiplicity[0] = 1;
    found = 1;
  } else if (m == 3) {
    QuadraticRoots(c[z], c[z + 1], c[z + 2], distinct);
    multiplicity[0] = multiplicity[1] = 1;
    found = 2;
  } else if (m >= 4) {
    // Monic, descending, then the roots scaled to modulus about 1.
    ScratchArray<T> buffer;
    StatusCode status = buffer.Allocate(2 * m);
    if (status != kSuccess) return status;
    T* p = buffer.get();
    T* scaled = p + m;
    for (std::int64_t i = 0; i < m; ++i) p[i] = c[top - 1 - i];
    MakeMonicOf(p, m);
    const std::int32_t len = static_cast<std::int32_t>(m);
    // The product of the root moduli is |p[m - 1]|, so s is their geometric mean. For x^3 - 8 it
    // is 8^(1/3) = 2.
    double s = std::pow(S::Abs(p[m - 1]), 1.0 / static_cast<double>(m - 1));
    bool useScaled = s != 1.0 && std::isfinite(s) && s > 0.0;
    if (useScaled) {
      double sk = 1.0;
      scaled[0] = p[0];
      for (std::int64_t k = 1; k < m; ++k) {
        sk *= s;
        // Substituting x = s t divides coefficient k by s^k: the -8 of x^3 - 8 becomes -8 / 8 =
        // -1, with roots of modulus 1.
        scaled[k] = S::Div(p[k], S::Real(sk));
      }
      // Powers of s may overflow or underflow at high degree; the unscaled p is used then.
      useScaled = std::isfinite(sk) && sk > 0.0 && !S::HasNonFinite(scaled, len);
    }
    // Keeps s in step with the array passed on, since s != 1 is what triggers scaling the roots
    // back.
    if (!useScaled) s = 1.0;
    std::int32_t structureCount = 0;
    status = MultiplicityStructureOf(useScaled ? scaled : p, len, tol,
                                     distinct, multiplicity, &structureCount);
    if (status != kSuccess) return status;
    found = structureCount;
    if (s != 1.0) {
      for (std::int64_t i = 0; i < found; ++i) {
        distinct[i] = {distinct[i].re * s, distinct[i].im * s};
      }
    }
    std::int64_t total = 0;
    for (std::int64_t i = 0; i < found; ++i) total += multiplicity[i];
    // A complete answer has multiplicities that add up to the degree. The fallback starts again
    // from the unscaled p, so its roots must not be multiplied by s.
    if (total != m - 1) {
      // Fall back on the companion eigenvalues, grouped by exact equality.
      status = PolynomialRootsByEigenvaluesOf(p, len, work);
      if (status != kSuccess) return status;
      found = 0;
      for (std::int64_t i = 0; i < m - 1; ++i) {
        std::int64_t g = 0;
        while (g < found && !(distinct[g].re == work[i].re &&
                              distinct[g].im == work[i].im)) {
          ++g;
        }
        if (g == found) {
          distinct[found] = work[i];
          multiplicity[found++] = 1;
        } else {
          ++multiplicity[g];
        }
      }
    }
  }
  // There is always room for this entry: the other roots number at most m - 1, and z >= 1 slots
  // remain out of top - 1.
  if (z > 0) {
    distinct[found] = {0.0, 0.0};
    multiplicity[found++] = static_cast<std::int32_t>(z);
  }
  *count = static_cast<std::int32_t>(found);
  return kSuccess;
}

template <typename T>
StatusCode ExpandedRoots(const T* c, std::int32_t n, ComplexValue* roots) {
  if (n < 1) return kSamplesNotPositive;
  const std::int64_t slots = static_cast<std::int64_t>(n) - 1;
  // Nothing is allocated for a zero count (n = 1 leaves no room for roots).
  ScratchArray<ComplexValue> buffer;
  ScratchArray<std::int32_t> multiplicity;
  // With n = 1 the call below gets null arrays but returns an error code before it writes to them.
  if (slots > 0) {
    StatusCode status = buffer.Allocate(2 * slots);
    if (status != kSuccess) return status;
    status = multiplicity.Allocate(slots);
    if (status != kSuccess) return status;
  }
  std::int32_t count = 0;
  // The tolerance -1.0 selects the default. One buffer serves two purposes: distinct roots in the
  // first half, work space in the second.
  const StatusCode status =
      RootsWithMultiplicity(c, n, -1.0, buffer.get(), &count,
                            buffer.get() + slots, multiplicity.get());
  // count is still 0 after any early return, so roots stays untouched even for a status that is
  // not negative.
  if (status < 0 || count < 1) return status;
  std::int64_t out = 0;
  for (std::int64_t i = 0; i < count; ++i) {
    // Roots 1 (twice) and 2 (once) are written as 1, 1, 2; the test on out keeps the writes within
    // n - 1 entries.
    for (std::int32_t j = 0; j < multiplicity[i] && out < slots; ++j) {
      roots[out++] = buffer[i];
    }
  }
  return status;
}

}  // namespace

StatusCode RealPolynomialRootsWithMultiplicity(const double* c, std::int32_t n,
                                               double tol,
                                               ComplexValue* distinct,
                                               std::int32_t* count,
                                               ComplexValue* work,
                                               std::int32_t* multiplicity) {
  return RootsWithMultiplicity(c, n, tol, distinct, count, work, multiplicity);
}

StatusCode ComplexPolynomialRootsWithMultiplicity(
    const ComplexValue* c, std::int32_t n, double tol, ComplexValue* distinct,
    std::int32_t* count, ComplexValue* work, std::int32_t* multiplicity) {
  return RootsWithMultiplicity(c, n, tol, distinct, count, work, multiplicity);
}

StatusCode RealPolynomialRoots(const double* c, std::int32_t n,
                               ComplexValue* roots) {
  return ExpandedRoots(c, n, roots);
}

StatusCode ComplexPolynomialRoots(const ComplexValue* c, std::int32_t n,
                                  ComplexValue* roots) {
  return ExpandedRoots(c, n, roots);
}

}  // namespace qen
