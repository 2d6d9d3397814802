// The split-array complex exports: the count check, agreement with the
// scalar forms element by element (special values included), results in
// place, and the null outputs of the linear evaluation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "frame/complex_ops.h"
#include "quenmath.h"
#include "tests/support/test_data.h"

namespace qen {
namespace {

// Runs the split-array complex exports on generated operands and compares their output, element by
// element, with the scalar exports. A table pairs an array form with its scalar form, so the tests
// loop over operations instead of repeating themselves. The linear evaluation has a different
// signature and is tested apart, against a scalar product followed by a scalar sum. Output arrays
// are often filled with a marker first, so a skipped or unwanted write shows up.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The marker must compare equal to itself, which rules out NaN. It is an exact binary value, so
// EXPECT_EQ needs no tolerance.
constexpr double kUntouched = -12345.5;

using qen::testing::SameDouble;

using ArrayExport = StatusCode (*)(const double*, const double*, const double*,
                                   const double*, int32_t, double*, double*);
using ScalarExport = StatusCode (*)(double, double, double, double, double*,
                                    double*);

struct Pairing {
  const char* name;
  ArrayExport array;
  ScalarExport scalar;
};

const Pairing kPairings[] = {
    {"add", QenFunc39, QenFunc38},
    {"divide", QenFunc41, QenFunc40},
    {"multiply", QenFunc47, QenFunc46},
    {"subtract", QenFunc52, QenFunc51},
};

// Operands that reach every branch: signed zeros, zero divisors, equal-size
// parts, NaN and infinite parts, and ordinary values.
struct Operands {
  std::vector<double> xRe, xIm, yRe, yIm;
};

// The seed is fixed, so a failing element number names the same operands on the next run. The
// first draw turns 12345 into 3554416254; shifted right by 16 that is 54236, and modulo 9 it is 2,
// so xRe[0] is 1.0.
Operands MakeOperands() {
  const double parts[] = {0.0, -0.0, 1.0, -2.5, 3e-5, 7e4, kInf, -kInf, kNaN};
  Operands o;
  std::uint32_t state = 12345;
  auto next = [&state, &parts]() {
    // Unsigned arithmetic wraps modulo 2^32 by definition. The index comes from the upper half
    // because the low bits of such a generator repeat after very short cycles.
    state = state * 1103515245u + 12345u;
    return parts[(state >> 16) % (sizeof(parts) / sizeof(parts[0]))];
  };
  for (int i = 0; i < 400; ++i) {
    o.xRe.push_back(next());
    o.xIm.push_back(next());
    o.yRe.push_back(next());
    o.yIm.push_back(next());
  }
  return o;
}

TEST(ComplexArrays, CountBelowOneWritesNothing) {
  const double x[1] = {1.0};
  for (const Pairing& p : kPairings) {
    // INT32_MIN catches a check that negates the count or subtracts from it, since both overflow
    // there.
    for (int32_t n : {0, -1, INT32_MIN}) {
      double zRe[1] = {kUntouched};
      double zIm[1] = {kUntouched};
      EXPECT_EQ(p.array(x, x, x, x, n, zRe, zIm), kSamplesNotPositive) << p.name << " " << n;
      EXPECT_EQ(zRe[0], kUntouched);
      EXPECT_EQ(zIm[0], kUntouched);
    }
  }
  for (int32_t n : {0, -7}) {
    double xRe[1] = {1.0};
    double xIm[1] = {2.0};
    double zRe[1] = {kUntouched};
    double zIm[1] = {kUntouched};
    EXPECT_EQ(QenFunc43(xRe, xIm, n, 1, 1, 1, 1, zRe, zIm), kSamplesNotPositive);
    // With null outputs the results would go over the inputs, so the inputs are checked below as
    // well as the output arrays.
    EXPECT_EQ(QenFunc43(xRe, xIm, n, 1, 1, 1, 1, nullptr, nullptr), kSamplesNotPositive);
    EXPECT_EQ(zRe[0], kUntouched);
    EXPECT_EQ(zIm[0], kUntouched);
    EXPECT_EQ(xRe[0], 1.0);
    EXPECT_EQ(xIm[0], 2.0);
  }
}

TEST(ComplexArrays, AgreeWithScalarFormsAndWorkInPlace) {
  const Operands o = MakeOperands();
  const int32_t n = static_cast<int32_t>(o.xRe.size());
  for (const Pairing& p : kPairings) {
    std::vector<double> zRe(n, kUntouched), zIm(n, kUntouched);
    ASSERT_EQ(p.array(o.xRe.data(), o.xIm.data(), o.yRe.data(), o.yIm.data(), n,
                      zRe.data(), zIm.data()),
              kSuccess);
    for (int32_t i = 0; i < n; ++i) {
      double re, im;
      p.scalar(o.xRe[i], o.xIm[i], o.yRe[i], o.yIm[i], &re, &im);
      // Plain == would reject matching NaN results and would accept 0.0 where the scalar form
      // gives -0.0.
      ASSERT_TRUE(SameDouble(zRe[i], re) && SameDouble(zIm[i], im))
          << p.name << " element " << i << ": (" << o.xRe[i] << ", " << o.xIm[i]
          << ") and (" << o.yRe[i] << ", " << o.yIm[i] << ")";
    }

    // The result over x and over y agrees with the result elsewhere.
    Operands over = o;
    // Running in place works only if both parts of an element are read before either is stored.
    // For (1 + 2i)(3 + 4i) the real part is -5; had it replaced the 1 too early, the imaginary
    // part would be -5*4 + 2*3 = -14 instead of 10.
    ASSERT_EQ(p.array(over.xRe.data(), over.xIm.data(), over.yRe.data(),
                      over.yIm.data(), n, over.xRe.data(), over.xIm.data()),
              kSuccess);
    Operands overY = o;
    ASSERT_EQ(p.array(overY.xRe.data(), overY.xIm.data(), overY.yRe.data(),
                      overY.yIm.data(), n, overY.yRe.data(), overY.yIm.data()),
              kSuccess);
    for (int32_t i = 0; i < n; ++i) {
      ASSERT_TRUE(SameDouble(over.xRe[i], zRe[i]) && SameDouble(over.xIm[i], zIm[i])) << p.name << " " << i;
      ASSERT_TRUE(SameDouble(overY.yRe[i], zRe[i]) && SameDouble(overY.yIm[i], zIm[i])) << p.name << " " << i;
      // The operand that does not receive the result must keep its real parts.
      ASSERT_TRUE(SameDouble(over.yRe[i], o.yRe[i]) && SameDouble(overY.xRe[i], o.xRe[i]));
    }
  }
}

// The building blocks behind the exports give the same results.
TEST(ComplexArrays, RoutinesMatchExports) {
  const Operands o = MakeOperands();
  const int32_t n = static_cast<int32_t>(o.xRe.size());
  using Routine = StatusCode (*)(const double*, const double*, const double*,
                                 const double*, std::int32_t, double*, double*);
  const std::pair<Routine, ArrayExport> pairs[] = {
      {ComplexAddArrays, QenFunc39},
      {ComplexDivideArrays, QenFunc41},
      {ComplexMultiplyArrays, QenFunc47},
      {ComplexSubtractArrays, QenFunc52},
  };
  // Results are compared bit for bit, so an export wired to another operation's routine fails
  // here.
  for (const auto& [routine, exported] : pairs) {
    std::vector<double> aRe(n), aIm(n), bRe(n), bIm(n);
    routine(o.xRe.data(), o.xIm.data(), o.yRe.data(), o.yIm.data(), n, aRe.data(), aIm.data());
    exported(o.xRe.data(), o.xIm.data(), o.yRe.data(), o.yIm.data(), n, bRe.data(), bIm.data());
    for (int32_t i = 0; i < n; ++i) {
      ASSERT_TRUE(SameDouble(aRe[i], bRe[i]) && SameDouble(aIm[i], bIm[i]));
    }
  }
}

TEST(ComplexArrays, ZeroDivisorGivesNaNAndSuccess) {
  const double xRe[] = {1.0, 4.0, 1.0};
  const double xIm[] = {1.0, 0.0, 2.0};
  const double yRe[] = {0.0, 2.0, -0.0};
  const double yIm[] = {0.0, 0.0, 0.0};
  double zRe[3], zIm[3];
  // Zero divisors sit on both sides of an ordinary one: the call reports success for the whole
  // array, and 4 / 2 in the middle still gives 2.
  ASSERT_EQ(QenFunc41(xRe, xIm, yRe, yIm, 3, zRe, zIm), kSuccess);
  EXPECT_TRUE(std::isnan(zRe[0]) && std::isnan(zIm[0]));
  EXPECT_EQ(zRe[1], 2.0);
  EXPECT_EQ(zIm[1], 0.0);
  EXPECT_TRUE(std::isnan(zRe[2]) && std::isnan(zIm[2]));
}

TEST(ComplexArrays, LinearEvalOutputsAndNullOutputs) {
  const double aRe = 2.0, aIm = -1.0, bRe = 0.5, bIm = 3.0;
  const std::vector<double> xRe = {1.0, -0.0, 3.0, kNaN, 1e300};
  const std::vector<double> xIm = {0.0, 2.0, -4.0, 1.0, 1e300};
  const int32_t n = static_cast<int32_t>(xRe.size());
  // Reference: the scalar product, then the scalar sum.
  std::vector<double> wantRe(n), wantIm(n);
  // The comparison below is exact, so the linear evaluation has to round as these two calls do,
  // product first and then sum.
  for (int32_t i = 0; i < n; ++i) {
    double re, im;
    QenFunc46(xRe[i], xIm[i], aRe, aIm, &re, &im);
    QenFunc38(re, im, bRe, bIm, &wantRe[i], &wantIm[i]);
  }
  // (2 - i)(1 + 0i) + (0.5 + 3i) = 2.5 + 2i
  EXPECT_EQ(wantRe[0], 2.5);
  EXPECT_EQ(wantIm[0], 2.0);

  // A false flag passes null for that part, which sends its result into the matching input array.
  struct Variant {
    const char* what;
    bool realOut, imagOut;
  };
  for (const Variant v : {Variant{"separate", true, true}, Variant{"both null", false, false},
                          Variant{"real null", false, true}, Variant{"imag null", true, false}}) {
    std::vector<double> inRe = xRe, inIm = xIm;
    std::vector<double> zRe(n, kUntouched), zIm(n, kUntouched);
    ASSERT_EQ(QenFunc43(inRe.data(), inIm.data(), n, aRe, aIm, bRe, bIm,
                        v.realOut ? zRe.data() : nullptr, v.imagOut ? zIm.data() : nullptr),
              kSuccess);
    // Picks the array where the result should have landed. In the mixed variants one part
    // overwrites its input while the other goes elsewhere.
    const std::vector<double>& gotRe = v.realOut ? zRe : inRe;
    const std::vector<double>& gotIm = v.imagOut ? zIm : inIm;
    for (int32_t i = 0; i < n; ++i) {
      EXPECT_TRUE(SameDouble(gotRe[i], wantRe[i]) && SameDouble(gotIm[i], wantIm[i])) << v.what << " " << i;
      // An input is overwritten only when its own output is null, so here it must still hold the
      // original values.
      if (v.realOut) {
        EXPECT_TRUE(SameDouble(inRe[i], xRe[i])) << v.what;
      }
      if (v.imagOut) {
        EXPECT_TRUE(SameDouble(inIm[i], xIm[i])) << v.what;
      }
    }
  }

  // Outputs given as the inputs themselves.
  std::vector<double> inRe = xRe, inIm = xIm;
  // Naming the inputs as outputs must give the same values as passing null. This calls the routine
  // directly, not the export.
  ASSERT_EQ(ComplexLinearEval(inRe.data(), inIm.data(), n, aRe, aIm, bRe, bIm, inRe.data(),
                              inIm.data()),
            kSuccess);
  for (int32_t i = 0; i < n; ++i) {
    EXPECT_TRUE(SameDouble(inRe[i], wantRe[i]) && SameDouble(inIm[i], wantIm[i])) << i;
  }
}

}  // namespace
}  // namespace qen
