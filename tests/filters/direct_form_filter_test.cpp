// Direct-form FIR and IIR filtering with caller-held state, against
// scipy.signal.lfilter (see data/make_direct_form_fixtures.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "frame/memory.h"
#include "frame/status.h"
#include "quenmath.h"
#include "tests/support/test_data.h"

namespace qen {
namespace {

// Fixture signals are filtered through the real and complex FIR and IIR exports in blocks of
// varying size, and the joined output is compared with the output expected for the whole signal.
// The state arrays carry the history from one block to the next, so a wrong state update shows up
// as a wrong sample in a later block. One template runs the block loop for both element types and
// picks the export by overload. Smaller worked cases then fix the state order, the choice between
// the FIR and IIR paths, and what a refused or failed call must leave alone.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// bState holds the nb - 1 inputs before the signal and aState the na - 1 outputs before it, oldest
// first. xc and yc store complex values as real and imaginary pairs, so they have 2n entries where
// x and y have n.
struct Case {
  std::int32_t nb = 0, na = 0, n = 0;
  std::vector<double> b, a, bState, aState, x, y, xc, yc;
};

// The file is read on the first call and kept for the rest of the run, so the tests share one list
// that they must not modify.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = [] {
    std::vector<Case> out;
    for (const auto& line : testing::ReadKeyedValues("filters/data/direct_form_fixtures.txt")) {
      if (line.key == "case") {
        out.emplace_back();
        out.back().nb = static_cast<std::int32_t>(line.values[0]);
        out.back().na = static_cast<std::int32_t>(line.values[1]);
        out.back().n = static_cast<std::int32_t>(line.values[2]);
        continue;
      }
      // A "case" line has to come before its fields, because back() on an empty list is undefined.
      // The reference is taken anew for each line, as adding a case can move the list.
      Case& c = out.back();
      // A key that matches none of the names ends up in yc.
      std::vector<double>* field = line.key == "b"        ? &c.b
                                   : line.key == "a"      ? &c.a
                                   : line.key == "bstate" ? &c.bState
                                   : line.key == "astate" ? &c.aState
                                   : line.key == "x"      ? &c.x
                                   : line.key == "y"      ? &c.y
                                   : line.key == "xc"     ? &c.xc
                                                          : &c.yc;
      *field = line.values;
    }
    return out;
  }();
  return cases;
}

// Block sizes that cut the signal at many places: single samples, blocks
// shorter than the filter and longer ones.
std::vector<std::int32_t> Blocks(std::int32_t n, int pattern) {
  static const std::int32_t sizes[4][6] = {
      {1, 1, 1, 1, 1, 1}, {1, 2, 3, 5, 8, 13}, {7, 1, 4, 2, 11, 3}, {1000, 0, 0, 0, 0, 0}};
  std::vector<std::int32_t> blocks;
  std::int32_t done = 0;
  for (int k = 0; done < n; ++k) {
    // The floor of 1 turns the zeros in the last pattern into single samples; a block of size 0
    // would never advance done. A signal of 1003 samples is cut into 1000, 1, 1 and 1.
    std::int32_t size = std::max(1, sizes[pattern][k % 6]);
    // The last block is cut to what is left: 20 samples in the second pattern give 1, 2, 3, 5, 8
    // and then 1 instead of 13.
    size = std::min(size, n - done);
    blocks.push_back(size);
    done += size;
  }
  return blocks;
}

// Complex states from real ones (imaginary parts 0), as the fixtures start.
std::vector<ComplexValue> ToComplex(const std::vector<double>& v) {
  std::vector<ComplexValue> out;
  for (double d : v) out.push_back({d, 0.0});
  return out;
}

double Scale(const std::vector<double>& y) {
  // Starting at 1 keeps the tolerance from shrinking towards zero for quiet outputs. A peak of 0.2
  // gives 1, a peak of 3 gives 3.
  double m = 1.0;
  for (double v : y) m = std::max(m, std::fabs(v));
  return m;
}

// Filters a whole case in blocks, through the IIR export (or the FIR one
// when na = 1 and fir is set), in place or not; returns the output.
// The real and complex exports under one name, for the block loop below.
StatusCode Fir(const double* x, std::int32_t n, const double* b, double* bs, std::int32_t nb,
               double* y) {
  return QenFunc352(x, n, b, bs, nb, y);
}
// Only the signal and the state are complex; the coefficients stay real, so both overloads take
// the same b.
StatusCode Fir(const ComplexValue* x, std::int32_t n, const double* b, ComplexValue* bs,
               std::int32_t nb, ComplexValue* y) {
  return QenFunc353(x, n, b, bs, nb, y);
}
StatusCode Iir(const double* x, std::int32_t n, const double* a, double* as, std::int32_t na,
               const double* b, double* bs, std::int32_t nb, double* y) {
  return QenFunc92(x, n, a, as, na, b, bs, nb, y);
}
StatusCode Iir(const ComplexValue* x, std::int32_t n, const double* a, ComplexValue* as,
               std::int32_t na, const double* b, ComplexValue* bs, std::int32_t nb,
               ComplexValue* y) {
  return QenFunc354(x, n, a, as, na, b, bs, nb, y);
}

// Filters x in blocks through the IIR export (or the FIR one when fir is
// set), in place or not, starting from the case's history; returns the
// output.
template <typename T>
std::vector<T> FilterInBlocks(const Case& c, std::vector<T> x, std::vector<T> bState,
                              std::vector<T> aState, int pattern, bool inPlace, bool fir) {
  // One spare element keeps aState non-null for na = 1, which selects the
  // IIR path.
  aState.push_back(T{});
  std::vector<T> y(c.n);
  std::int32_t at = 0;
  for (std::int32_t size : Blocks(c.n, pattern)) {
    // In place, the output pointer equals the input pointer, so a sample is gone once its result
    // is written. x is a by-value copy, which leaves the caller's data intact.
    T* out = inPlace ? x.data() + at : y.data() + at;
    // The same state arrays go into each call, so a block starts from the history its predecessor
    // left.
    const StatusCode status =
        fir ? Fir(x.data() + at, size, c.b.data(), bState.data(), c.nb, out)
            : Iir(x.data() + at, size, c.a.data(), aState.data(), c.na, c.b.data(),
                  bState.data(), c.nb, out);
    // EXPECT is needed here: ASSERT returns without a value, which does not compile in a function
    // that returns one.
    EXPECT_EQ(status, kSuccess);
    at += size;
  }
  return inPlace ? x : y;
}

std::vector<double> FilterReal(const Case& c, int pattern, bool inPlace, bool fir) {
  return FilterInBlocks(c, c.x, c.bState, c.aState, pattern, inPlace, fir);
}

std::vector<double> FilterComplex(const Case& c, int pattern, bool inPlace, bool fir) {
  std::vector<ComplexValue> x(c.n);
  for (std::int32_t i = 0; i < c.n; ++i) x[i] = {c.xc[2 * i], c.xc[2 * i + 1]};
  const std::vector<ComplexValue> result = FilterInBlocks(
      c, x, ToComplex(c.bState), ToComplex(c.aState), pattern, inPlace, fir);
  // Flattened to the pair layout of yc, so that one index addresses the same part in both.
  std::vector<double> flat;
  for (const ComplexValue& v : result) {
    flat.push_back(v.re);
    flat.push_back(v.im);
  }
  return flat;
}

TEST(DirectFormFilter, MatchesLfilterInBlocksInPlaceAndComplex) {
  // Without the fixed count, a file that is empty or cut short would let the loops below pass with
  // little or nothing checked.
  ASSERT_EQ(Cases().size(), 13u);
  for (const Case& c : Cases()) {
    const double tolerance = 1e-13 * Scale(c.y);
    for (int pattern = 0; pattern < 4; ++pattern) {
      for (bool inPlace : {false, true}) {
        for (bool fir : {false, true}) {
          // With na above 1 the expected output includes feedback, which the FIR export does not
          // compute.
          if (fir && c.na != 1) continue;
          // The FIR export does not divide by a[0]: compare with a[0] y.
          const double gain = fir ? c.a[0] : 1.0;
          const std::string what = "nb " + std::to_string(c.nb) + " na " +
                                   std::to_string(c.na) + " pattern " + std::to_string(pattern) +
                                   (inPlace ? " in place" : "") + (fir ? " fir" : "");
          const std::vector<double> y = FilterReal(c, pattern, inPlace, fir);
          for (std::int32_t i = 0; i < c.n; ++i) {
            // The gain scales the tolerance too, so a[0] must be positive in the cases with na =
            // 1; a negative tolerance would fail every sample. With a[0] = 2 both the expected
            // value and the tolerance double.
            ASSERT_NEAR(y[i], gain * c.y[i], tolerance * gain) << what << " i " << i;
          }
          const std::vector<double> yc = FilterComplex(c, pattern, inPlace, fir);
          for (std::size_t i = 0; i < yc.size(); ++i) {
            ASSERT_NEAR(yc[i], gain * c.yc[i], tolerance * gain * 2) << what << " c " << i;
          }
        }
      }
    }
  }
}

TEST(DirectFormFilter, StateHoldsTheLastInputsAndOutputs) {
  for (const Case& c : Cases()) {
    // Both histories need at least one element for the comparison below.
    if (c.nb < 2 || c.na < 2) continue;
    std::vector<double> bState = c.bState, aState = c.aState, y(c.n);
    // The spare element past the na - 1 real ones is NaN. If the filter used it as history, the
    // output would turn NaN, and NaN never compares equal.
    aState.push_back(kNaN);
    ASSERT_EQ(QenFunc92(c.x.data(), c.n, c.a.data(), aState.data(), c.na, c.b.data(),
                        bState.data(), c.nb, y.data()),
              kSuccess);
    // The state ends as the last nb - 1 inputs, oldest first: nb = 3 and n = 10 give x[8] and
    // x[9]. The signal must have at least nb - 1 samples, or the index goes negative. The values
    // are plain copies, so no tolerance is needed.
    for (std::int32_t j = 0; j < c.nb - 1; ++j) EXPECT_EQ(bState[j], c.x[c.n - c.nb + 1 + j]);
    for (std::int32_t j = 0; j < c.na - 1; ++j) EXPECT_EQ(aState[j], y[c.n - c.na + 1 + j]);
  }
}

TEST(DirectFormFilter, WorkedFirCases) {
  const double b[] = {1.0, 1.0, 1.0};
  double state[] = {0.0, 0.0};
  const double x[] = {1.0, 2.0, 3.0, 4.0};
  double y[4];
  ASSERT_EQ(QenFunc352(x, 4, b, state, 3, y), kSuccess);
  // With three unit coefficients each output is the sum of the current and two previous inputs: 1,
  // 1 + 2, 1 + 2 + 3, 2 + 3 + 4.
  EXPECT_EQ(std::vector<double>(y, y + 4), (std::vector<double>{1, 3, 6, 9}));
  EXPECT_EQ(state[0], 3.0);
  EXPECT_EQ(state[1], 4.0);
  const double five = 5.0;
  // A single sample continues from the state (3, 4) left above, giving 3 + 4 + 5 = 12. A block
  // shorter than the state shifts it by one and does not replace it.
  ASSERT_EQ(QenFunc352(&five, 1, b, state, 3, y), kSuccess);
  EXPECT_EQ(y[0], 12.0);
  EXPECT_EQ(state[0], 4.0);
  EXPECT_EQ(state[1], 5.0);
  // nb = 4, n = 2: (p, q, r) becomes (r, x0, x1).
  const double b4[] = {0.5, 0.25, 0.125, 1.0};
  double s4[] = {10.0, 20.0, 30.0};
  const double x2[] = {-1.0, -2.0};
  ASSERT_EQ(QenFunc352(x2, 2, b4, s4, 4, y), kSuccess);
  EXPECT_EQ(s4[0], 30.0);
  EXPECT_EQ(s4[1], -1.0);
  EXPECT_EQ(s4[2], -2.0);
  // The newest state value goes with b[1] and the oldest with the last coefficient: 10 + 7.5 + 2.5
  // - 0.5 = 19.5.
  EXPECT_EQ(y[0], 10.0 + 0.25 * 30.0 + 0.125 * 20.0 - 0.5);
  // nb = 1 scales and leaves the state alone (it may be null).
  ASSERT_EQ(QenFunc352(x, 4, &five, nullptr, 1, y), kSuccess);
  EXPECT_EQ(y[3], 20.0);
}

TEST(DirectFormFilter, WorkedIirCasesAndDispatch) {
  const double a[] = {1.0, -0.5};
  const double b[] = {1.0};
  double aState[] = {0.0};
  const double x[] = {1.0, 0.0, 0.0};
  double y[3];
  // Feedback is subtracted, so a[1] = -0.5 adds half the previous output: 1, 0.5, 0.25. The b
  // state may be null because nb = 1 needs no past input.
  ASSERT_EQ(QenFunc92(x, 3, a, aState, 2, b, nullptr, 1, y), kSuccess);
  EXPECT_EQ(y[0], 1.0);
  EXPECT_EQ(y[1], 0.5);
  EXPECT_EQ(y[2], 0.25);
  EXPECT_EQ(aState[0], 0.25);
  // A null aState (or a, or na < 1) makes it an FIR call: no division.
  const double two[] = {2.0, 0.7};
  const double bb[] = {1.0, 3.0};
  for (int variant = 0; variant < 3; ++variant) {
    // Declared inside the loop so that each variant starts from a zero history.
    double bState[] = {0.0};
    double dummy[] = {0.0};
    const StatusCode status =
        variant == 0   ? QenFunc92(x, 3, two, nullptr, 2, bb, bState, 2, y)
        : variant == 1 ? QenFunc92(x, 3, nullptr, dummy, 2, bb, bState, 2, y)
                       : QenFunc92(x, 3, two, dummy, 0, bb, bState, 2, y);
    ASSERT_EQ(status, kSuccess) << variant;
    // The impulse returns the coefficients 1 and 3 themselves. Dividing by a[0] = 2 would give 0.5
    // and 1.5, which is what the na = 1 call further down expects.
    EXPECT_EQ(y[0], 1.0);
    EXPECT_EQ(y[1], 3.0);
    EXPECT_EQ(y[2], 0.0);
    EXPECT_EQ(dummy[0], 0.0);
  }
  // na = 1 divides by a[0]; aState selects the path but is not touched.
  double marker = 99.0;
  double bState[] = {0.0};
  ASSERT_EQ(QenFunc92(x, 3, two, &marker, 1, bb, bState, 2, y), kSuccess);
  EXPECT_EQ(y[0], 0.5);
  EXPECT_EQ(y[1], 1.5);
  EXPECT_EQ(marker, 99.0);
  // a[0] = 0 is not refused.
  const double zero[] = {0.0};
  // The previous call left a 0 in bState, so the numerator is 1 * 1 + 3 * 0 = 1, and 1 / 0 is
  // infinity.
  ASSERT_EQ(QenFunc92(x, 1, zero, &marker, 1, bb, bState, 2, y), kSuccess);
  EXPECT_TRUE(std::isinf(y[0]));
}

TEST(DirectFormFilter, ChecksWriteNothing) {
  const double coefficients[] = {1.0, 2.0};
  double x[2] = {1.0, 2.0};
  ComplexValue z[2] = {{1.0, 1.0}, {2.0, 2.0}};
  struct Bad {
    std::int32_t n, nb, na;
  };
  // In each row n or nb is below 1, and the last row has both. That alone must cause the refusal,
  // since the FIR exports never receive na.
  const Bad cases[] = {{2, 0, 2}, {0, 2, 2}, {-1, 2, 2}, {2, -5, 1}, {0, 0, 1}};
  for (const Bad& c : cases) {
    double bState[] = {7.0}, aState[] = {7.0}, y[2] = {7.0, 7.0};
    ComplexValue bz[] = {{7.0, 7.0}}, az[] = {{7.0, 7.0}}, yz[2] = {{7.0, 7.0}, {7.0, 7.0}};
    EXPECT_EQ(QenFunc352(x, c.n, coefficients, bState, c.nb, y), kSamplesNotPositive);
    EXPECT_EQ(QenFunc353(z, c.n, coefficients, bz, c.nb, yz), kSamplesNotPositive);
    EXPECT_EQ(QenFunc92(x, c.n, coefficients, aState, c.na, coefficients, bState, c.nb, y),
              kSamplesNotPositive);
    EXPECT_EQ(QenFunc354(z, c.n, coefficients, az, c.na, coefficients, bz, c.nb, yz),
              kSamplesNotPositive);
    EXPECT_EQ(bState[0], 7.0);
    EXPECT_EQ(aState[0], 7.0);
    EXPECT_EQ(y[0], 7.0);
    EXPECT_EQ(bz[0].re, 7.0);
    EXPECT_EQ(az[0].re, 7.0);
    EXPECT_EQ(yz[0].re, 7.0);
  }
  // A failed copy of the last inputs leaves y and the state.
  double bState[] = {7.0}, y[2] = {7.0, 7.0};
  ComplexValue bz[] = {{7.0, 7.0}}, yz[2] = {{7.0, 7.0}, {7.0, 7.0}};
  const std::int64_t live = testing::LiveBlockCount();
  // Makes the next allocation fail. It is armed again before each call so that every export meets
  // its own failure.
  testing::FailAllocation(1);
  EXPECT_EQ(QenFunc352(x, 2, coefficients, bState, 2, y), kNoMemory);
  testing::FailAllocation(1);
  EXPECT_EQ(QenFunc353(z, 2, coefficients, bz, 2, yz), kNoMemory);
  testing::FailAllocation(1);
  // The null aState sends this call down the FIR path, so it needs the same copy of the inputs.
  EXPECT_EQ(QenFunc92(x, 2, coefficients, nullptr, 2, coefficients, bState, 2, y), kNoMemory);
  // Turns the failure off again, so that it cannot hit an allocation in a later test.
  testing::FailAllocation(0);
  EXPECT_EQ(testing::LiveBlockCount(), live);
  EXPECT_EQ(bState[0], 7.0);
  EXPECT_EQ(y[1], 7.0);
  EXPECT_EQ(bz[0].re, 7.0);
  EXPECT_EQ(yz[1].re, 7.0);
}

}  // namespace
}  // namespace qen
