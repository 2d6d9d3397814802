// Equiripple FIR design: coefficients against scipy.signal.remez
// (tests/filters/data/equiripple_fixtures.txt, made by
// make_equiripple_fixtures.py beside it), the deviation against the error
// measured on a dense grid, the argument checks in their order, the exchange's
// failures and allocation failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "filters/equiripple_fir.h"
#include "frame/memory.h"
#include "quenmath.h"
#include "tests/support/test_data.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Put into the outputs before a call, so that a later comparison shows whether the call wrote
// them. NaN would not serve, since it never compares equal and some exports write it on purpose.
constexpr double kUntouched = -777.25;

// One fixture case. The edges come in pairs, band j running from edges[2j] to edges[2j + 1] in the
// units of fs, while desired and weights have one value per band.
struct Design {
  std::string name;
  int exportNumber = 0;
  int32_t type = 0;
  int32_t nTaps = 0;
  double fs = 0;
  std::vector<double> edges, desired, weights, coef;
};

// A "case" line opens a new design and the lines after it fill the newest one, so it has to come
// before its edges, desired, weights and coef lines.
std::vector<Design> Fixtures() {
  std::vector<Design> designs;
  for (const auto& line : qen::testing::ReadKeyedValues("filters/data/equiripple_fixtures.txt")) {
    if (line.key == "case") {
      designs.emplace_back();
      designs.back().exportNumber = static_cast<int>(line.values[1]);  // [0] is the name
      designs.back().type = static_cast<int32_t>(line.values[2]);
      designs.back().nTaps = static_cast<int32_t>(line.values[3]);
      designs.back().fs = line.values[4];
    } else if (line.key == "edges") {
      designs.back().edges = line.values;
    } else if (line.key == "desired") {
      designs.back().desired = line.values;
    } else if (line.key == "weights") {
      designs.back().weights = line.values;
    } else if (line.key == "coef") {
      designs.back().coef = line.values;
    }
  }
  return designs;
}

// The band exports take only the inner edges: e[1] and e[2] for two bands, e[1] to e[4] for three.
// The outer edges of the fixture are not passed to them. Other numbers go to the general design,
// which gets the full arrays and the band count from desired.
StatusCode RunDesign(const Design& d, double* coef, double* delta) {
  const double* e = d.edges.data();
  switch (d.exportNumber) {
    case 69: return QenFunc69(d.fs, e[1], e[2], d.nTaps, coef, delta);
    case 68: return QenFunc68(d.fs, e[1], e[2], d.nTaps, coef, delta);
    case 66: return QenFunc66(d.fs, e[1], e[2], e[3], e[4], d.nTaps, coef, delta);
    case 67: return QenFunc67(d.fs, e[1], e[2], e[3], e[4], d.nTaps, coef, delta);
    default:
      return QenFunc65(static_cast<int32_t>(d.desired.size()), d.desired.data(),
                       d.weights.data(), d.fs, e, d.type, d.nTaps, coef, delta);
  }
}

// Largest weighted error of the amplitude response over the bands, on a grid
// far denser than the design's.
double MeasuredDeviation(const Design& d, const std::vector<double>& coef) {
  // The phase is taken about the middle of the taps, 5 for 11 taps and 15.5 for 32. Mirrored taps
  // then combine into a real amplitude, a cosine sum for type 1 and a sine sum for the others.
  const double centre = (d.nTaps - 1) / 2.0;
  double worst = 0.0;
  for (size_t j = 0; j < d.desired.size(); ++j) {
    const double lo = d.edges[2 * j] / d.fs, hi = d.edges[2 * j + 1] / d.fs;
    const int points = 4000;
    for (int i = 0; i <= points; ++i) {
      const double f = lo + (hi - lo) * i / points;
      // For the antisymmetric types the sine sum is 0 at f = 0 whatever the taps, and also at 0.5
      // for odd lengths. At f = 0 the type 2 weight would divide by zero as well.
      if (d.type != 1 && (f == 0.0 || f == 0.5)) continue;
      long double amplitude = 0.0L;
      for (int32_t k = 0; k < d.nTaps; ++k) {
        const long double w = 2.0L * std::numbers::pi_v<long double> * f * (k - centre);
        amplitude += d.type == 1 ? coef[k] * std::cos(w) : -coef[k] * std::sin(w);
      }
      double want = d.desired[j], weight = d.weights[j];
      // For type 2 the desired value is a slope and the weight falls as 1/f, which makes the error
      // relative. With desired 1 and weight 1 at f = 0.25 the target is 0.25 and the weight 4, so
      // an amplitude of 0.26 counts as an error of 0.04. Bands with a slope under 0.0001 keep
      // their plain weight.
      if (d.type == 2) {
        want = d.desired[j] * f;
        if (d.desired[j] >= 0.0001) weight = d.weights[j] / f;
      }
      // The magnitude is compared, so the overall sign of the response does not matter.
      const double err = std::fabs(weight * (static_cast<double>(std::fabs(amplitude)) - want));
      worst = std::max(worst, err);
    }
  }
  return worst;
}

TEST(EquirippleFir, DesignsMatchScipyRemez) {
  const std::vector<Design> designs = Fixtures();
  // The fixed count catches a fixture that was read only in part.
  ASSERT_EQ(designs.size(), 12u);
  for (const Design& d : designs) {
    SCOPED_TRACE(d.exportNumber);
    SCOPED_TRACE(d.nTaps);
    std::vector<double> coef(d.nTaps, kUntouched);
    double delta = kUntouched;
    ASSERT_EQ(RunDesign(d, coef.data(), &delta), 0);
    const double tolerance = d.nTaps > 1000 ? 1e-10 : 1e-12;
    for (int32_t k = 0; k < d.nTaps; ++k) {
      EXPECT_NEAR(coef[k], d.coef[k], tolerance) << k;
      // Linear phase: exact symmetry or antisymmetry.
      const double mirror = coef[d.nTaps - 1 - k];
      // Compared for equality, not closeness: the two halves must hold the same values, which
      // separately rounded computations would not ensure.
      EXPECT_EQ(coef[k], d.type == 1 ? mirror : -mirror) << k;
    }
    // The middle tap of an odd antisymmetric filter is its own mirror, so it must equal its own
    // negative, which only 0 does.
    if (d.type != 1 && d.nTaps % 2 == 1) {
      EXPECT_EQ(coef[d.nTaps / 2], 0.0);
    }
    // The deviation is the equiripple error: a dense grid finds it again, a
    // little above it between the design's grid points (most near f = 0,
    // where the differentiator's weight 1/f is steep).  The long design's
    // grid is too fine to check this way in a test's time.
    EXPECT_GT(delta, 0.0);
    if (d.nTaps < 1000) {
      const double measured = MeasuredDeviation(d, coef);
      // The measuring grid can land just beside a peak and come out slightly low, so the lower
      // bound leaves a margin of 1e-9.
      EXPECT_GE(measured, delta * (1 - 1e-9));
      EXPECT_LE(measured, 1.05 * delta);
    }
  }
}

TEST(EquirippleFir, GeneralDesignChecksInOrder) {
  const double desired[] = {1.0, 0.0}, weights[] = {1.0, 1.0};
  const double edges[] = {0.0, 0.2, 0.3, 0.5};
  struct Case {
    int32_t nBands;
    std::vector<double> desired, weights, edges;
    double fs;
    int32_t type, nTaps;
    StatusCode want;
  };
  const std::vector<double> d(desired, desired + 2), w(weights, weights + 2), e(edges, edges + 4);
  // Rows that break several rules show which check comes first. With fs = 1000 the last multiband
  // edge may miss fs/2 by 0.0005 but not by 0.002. A symmetric filter of even length has zero
  // response at fs/2, so 32 taps pass when the last band wants 0 and give -20033 when it wants 1.
  // An antisymmetric filter of odd length is zero there too: a differentiator of 31 taps is
  // refused with its edge at 0.5 and accepted at 0.45.
  const Case cases[] = {
      {0, d, w, e, kNaN, 9, 2, -20031},  // nTaps first
      {0, d, w, e, 1.0, 1, 11, -20003},
      {2, d, w, e, kInf, 1, 11, -20031},
      {2, d, w, e, kNaN, 1, 11, -20031},
      {2, d, w, e, -1.0, 1, 11, -20023},
      {2, d, w, {0.0, kNaN, 0.3, 0.5}, 1.0, 1, 11, -20031},
      {2, d, w, {0.0, 0.2, -0.3, 0.5}, 1.0, 1, 11, -20023},
      {2, d, {1.0, kNaN}, e, 1.0, 1, 11, -20031},
      {2, d, {1.0, 0.0}, e, 1.0, 1, 11, -20023},
      {2, {1.0, kInf}, w, e, 1.0, 1, 11, -20031},
      {2, {1.0, -0.5}, w, e, 1.0, 1, 11, -20023},
      {2, d, w, {0.0, 0.2, 0.3, 0.6}, 1.0, 1, 11, -20020},
      {2, d, w, {0.0, 0.3, 0.3, 0.5}, 1.0, 1, 11, -20023},  // zero-width transition
      {2, d, w, {0.0, 0.3, 0.2, 0.5}, 1.0, 1, 11, -20023},
      // Multiband rules.
      {2, d, w, {0.1, 0.2, 0.3, 0.5}, 1.0, 1, 11, -20031},
      {2, d, w, {0.0, 0.2, 0.3, 499.998}, 1000.0, 1, 11, -20031},
      {2, d, w, {0.0, 0.2, 0.3, 499.9995}, 1000.0, 1, 11, 0},
      {2, d, w, e, 1.0, 1, 32, 0},
      {2, {0.0, 1.0}, w, e, 1.0, 1, 32, -20033},
      // Differentiator and Hilbert transformer rules.
      {1, {1.0}, {1.0}, {0.0, 0.5}, 1.0, 2, 31, -20031},
      {1, {1.0}, {1.0}, {0.0, 0.495}, 1.0, 2, 32, -20031},
      {1, {1.0}, {1.0}, {0.0, 0.45}, 1.0, 2, 31, 0},
      {1, {1.0}, {1.0}, {0.0, 0.45}, 1.0, 3, 31, -20031},
      {1, {1.0}, {1.0}, {0.05, 0.4995}, 1.0, 3, 31, -20031},
      {1, {1.0}, {1.0}, {0.05, 0.4995}, 1.0, 3, 30, 0},
      {1, {1.0}, {1.0}, {0.05, 0.45}, 1.0, 3, 30, -20031},
      // Other types: antisymmetric, no edge rules; the size limit.
      {2, d, w, {0.0, 0.2, 0.3, 0.5}, 1.0, 4, 4093, -20001},
  };
  for (const Case& c : cases) {
    std::vector<double> coef(std::max(c.nTaps, 1), kUntouched);
    double delta = kUntouched;
    EXPECT_EQ(QenFunc65(c.nBands, c.desired.data(), c.weights.data(), c.fs, c.edges.data(),
                        c.type, c.nTaps, coef.data(), &delta),
              c.want)
        << c.type << " " << c.nTaps << " " << c.edges[0] << " " << c.edges.back();
    // On failure the general design leaves both outputs alone, unlike the band exports, which set
    // delta to NaN.
    if (c.want != 0) {
      EXPECT_EQ(delta, kUntouched);
      for (double v : coef) EXPECT_EQ(v, kUntouched);
    }
  }
}

TEST(EquirippleFir, SizeLimitComesBeforeAnyAllocation) {
  const double desired[] = {1.0}, weights[] = {1.0}, edges[] = {0.1, 0.4};
  std::vector<double> coef(4093, kUntouched);
  double delta = kUntouched;
  qen::testing::ResetAllocationCount();
  EXPECT_EQ(QenFunc65(1, desired, weights, 1.0, edges, 4, 4093, coef.data(), &delta), -20001);
  // The size limit and a failed allocation share the status -20001, so only the count of 0 shows
  // that the limit was what stopped the call.
  EXPECT_EQ(qen::testing::AllocationCount(), 0);
  // 4091 taps pass the size test and reach the allocations.
  qen::testing::FailAllocation(1);
  EXPECT_EQ(QenFunc65(1, desired, weights, 1.0, edges, 4, 4091, coef.data(), &delta), -20001);
  // Switches the forced failure off again so that it cannot reach later calls.
  qen::testing::FailAllocation(0);
  EXPECT_EQ(delta, kUntouched);
}

TEST(EquirippleFir, EveryFailedAllocationWritesNothing) {
  const std::int64_t live = qen::testing::LiveBlockCount();
  // Fails the first allocation, then the second and so on, until k is past the last one and the
  // design succeeds. Ending with k above 2 proves that at least two different allocations were
  // made to fail.
  for (int k = 1;; ++k) {
    std::vector<double> coef(31, kUntouched);
    double delta = kUntouched;
    qen::testing::FailAllocation(k);
    const StatusCode status = QenFunc69(2.0, 0.4, 0.5, 31, coef.data(), &delta);
    qen::testing::FailAllocation(0);
    if (status == 0) {
      EXPECT_GT(k, 2);
      break;
    }
    EXPECT_EQ(status, -20001) << k;
    EXPECT_TRUE(std::isnan(delta)) << k;  // the band exports always write it
    for (double v : coef) EXPECT_EQ(v, kUntouched);
  }
  // Each failed design must have released the blocks it had obtained before the failure.
  EXPECT_EQ(qen::testing::LiveBlockCount(), live);
}

TEST(EquirippleFir, BandExportsWriteNaNDeltaOnFailure) {
  std::vector<double> coef(32, kUntouched);
  double delta = kUntouched;
  // With fs = 2 the edges are fractions of half the rate. This design and the next need gain at
  // fs/2, where a symmetric filter of even length has none, so 32 taps are refused.
  EXPECT_EQ(QenFunc68(2.0, 0.4, 0.5, 32, coef.data(), &delta), -20033);
  EXPECT_TRUE(std::isnan(delta));
  // Set back before each call, so that the NaN must come from that call and not from the one
  // before.
  delta = kUntouched;
  EXPECT_EQ(QenFunc67(2.0, 0.2, 0.3, 0.6, 0.7, 32, coef.data(), &delta), -20033);
  EXPECT_TRUE(std::isnan(delta));
  delta = kUntouched;
  EXPECT_EQ(QenFunc69(2.0, 0.5, 0.4, 31, coef.data(), &delta), -20023);
  EXPECT_TRUE(std::isnan(delta));
  delta = kUntouched;
  EXPECT_EQ(QenFunc66(2.0, 0.2, 0.3, 0.6, 0.7, 2, coef.data(), &delta), -20031);
  EXPECT_TRUE(std::isnan(delta));
  // The four failed calls share one array, so a single check at the end covers them all.
  for (double v : coef) EXPECT_EQ(v, kUntouched);
  // Even bandpass and lowpass lengths are fine (their last band wants 0).
  EXPECT_EQ(QenFunc66(2.0, 0.2, 0.3, 0.6, 0.7, 32, coef.data(), &delta), 0);
  EXPECT_GT(delta, 0.0);
}

TEST(EquirippleFir, IterationLimitKeepsTheLastDeviation) {
  const double desired[] = {1.0, 0.0}, weights[] = {1.0, 1.0};
  const double edges[] = {0.0, 0.2, 0.25, 0.5};
  std::vector<double> coef(41, kUntouched);
  double delta = kUntouched;
  // Called below the exports to set the iteration limit, the 2 after the tap count. Two rounds are
  // too few for this narrow transition: the status is -20031, yet delta holds the deviation
  // reached so far.
  EXPECT_EQ(qen::DesignEquirippleFir(2, desired, weights, 1.0, edges, 1, 41, 2, coef.data(),
                                     &delta),
            -20031);
  EXPECT_GT(delta, 0.0);
  EXPECT_NE(delta, kUntouched);
  for (double v : coef) EXPECT_EQ(v, kUntouched);
  // Below 1 means the full 100.
  EXPECT_EQ(qen::DesignEquirippleFir(2, desired, weights, 1.0, edges, 1, 41, 0, coef.data(),
                                     &delta),
            0);
}

TEST(EquirippleFir, TooFewGridPointsForTheAlternationSetFails) {
  // Two bands so narrow that the grid has fewer points than the alternation
  // set: abscissae coincide and the interpolation breaks down.
  const double desired[] = {1.0, 0.0}, weights[] = {1.0, 1.0};
  // A symmetric filter of 201 taps has 101 free cosine coefficients and so needs 102 alternation
  // points, while the two bands together cover only 0.0002 of the rate. The status is the same as
  // at the iteration limit, but here delta stays untouched.
  const double edges[] = {0.0, 0.0001, 0.4999, 0.5};
  std::vector<double> coef(201, kUntouched);
  double delta = kUntouched;
  EXPECT_EQ(QenFunc65(2, desired, weights, 1.0, edges, 1, 201, coef.data(), &delta), -20031);
  EXPECT_EQ(delta, kUntouched);
  for (double v : coef) EXPECT_EQ(v, kUntouched);
}

}  // namespace
