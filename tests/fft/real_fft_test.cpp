// Real FFT in half-complex order: the pass tables, the real twiddle passes
// of every radix, the real prime DFTs and passes, and the driver, each
// against the long-double DFT (or FFTW's long-double r2c transform).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "fft/passes.h"
#include "fft/plan.h"
#include "fft/real_fft.h"
#include "fft/real_prime_dft.h"
#include "frame/memory.h"
#include "tests/fft/real_fft_oracle.h"

namespace qen {
namespace {

using fft_test::HeldPlan;
using real_fft_test::RandomSamples;
using real_fft_test::ReferenceHalfComplex;
using real_fft_test::RelativeRms;

// Lies far outside the [-1, 1] range of the random samples and is exactly representable, so an
// untouched place can be tested with plain equality.
constexpr double kSentinel = 12345.0;
// NaN spreads through arithmetic and makes every less-than comparison false, so a pass that lets a
// forbidden twiddle into its result fails the RMS check instead of hiding a small error.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const long double kPi = 3.141592653589793238462643383279502884L;

// This list is written by hand and compared with both pass tables over their whole index range, so
// a codelet added to or removed from the tables has to be changed here too.
const std::int32_t kRadices[] = {2,  3,  4,  5,  7,  8,  9,  10, 11, 13, 14,
                                 16, 17, 18, 19, 29, 31, 32, 37, 41, 43};

bool IsRadix(std::int32_t r) {
  for (std::int32_t q : kRadices) {
    if (q == r) return true;
  }
  return false;
}

// Half-complex spectra of the r decimated subsequences x[k + r t] of x
// (length r m), laid out as the input of a twiddle pass: value (j, k) at
// element (j + k m) stride; the places between are set to the sentinel.
std::vector<double> TwiddlePassInput(const std::vector<double>& x,
                                     std::int32_t r, std::int32_t m,
                                     std::int32_t stride) {
  // Every place starts as the sentinel and only multiples of stride are overwritten below.
  // GapsKept relies on this after the pass has run in place.
  std::vector<double> data(static_cast<std::size_t>(r) * m * stride, kSentinel);
  for (std::int32_t k = 0; k < r; ++k) {
    std::vector<double> sub(m);
    // With r = 3 and m = 2, row k = 1 takes x[1] and x[4].
    for (std::int32_t t = 0; t < m; ++t) sub[t] = x[k + r * t];
    const std::vector<long double> h = ReferenceHalfComplex(sub);
    for (std::int32_t j = 0; j < m; ++j) {
      // Rows follow each other m elements apart. With r = 3, m = 2 and stride 3, value (1, 2) goes
      // to element 1 + 2 * 2 = 5, which is data[15] of 18.
      data[static_cast<std::size_t>(j + k * m) * stride] =
          static_cast<double>(h[j]);
    }
  }
  return data;
}

// Stage twiddles of a level of length r m, entry (j-1)(r-1) + (k-1) =
// exp(-2 pi i j k / (r m)).  A real pass reads the columns up to m/2 only
// (radix 2 not even column m/2), so the others are NaN.
struct Twiddles {
  std::vector<double> cos;
  // Holds the negated sine, the imaginary part of the forward factor exp(-i a).
  std::vector<double> sin;
};

// Gives (m-1)(r-1) entries per table. For m = 1 the loop never runs and both vectors stay empty.
Twiddles StageTwiddles(std::int32_t r, std::int32_t m) {
  Twiddles w;
  const std::int32_t n = r * m;
  for (std::int32_t j = 1; j < m; ++j) {
    // Columns j and m-j are handled as a pair from the twiddles of the lower one. With m = 4 and r
    // = 3, columns 1 and 2 get values and column 3 gets NaN. For radix 2 the middle column has the
    // single factor exp(-pi i / 2) = -i, a constant that needs no table entry, so it is NaN as
    // well.
    const bool read = 2 * j < m || (2 * j == m && r != 2);
    for (std::int32_t k = 1; k < r; ++k) {
      // The product runs from left to right in long double, so j * k is never formed as a 32-bit
      // integer, and the factor is rounded to double only once, when it is stored.
      const long double a = 2.0L * kPi * j * k / n;
      // A NaN is pushed rather than the entry skipped, because the passes index the table by
      // (j-1)(r-1) + (k-1) and later columns must keep their places.
      w.cos.push_back(read ? static_cast<double>(std::cos(a)) : kNaN);
      w.sin.push_back(read ? static_cast<double>(-std::sin(a)) : kNaN);
    }
  }
  return w;
}

// Elements of a strided result, and whether the places between kept the
// sentinel.
std::vector<double> Strided(const std::vector<double>& data, std::int64_t n,
                            std::int32_t stride) {
  std::vector<double> out(n);
  for (std::int64_t k = 0; k < n; ++k) out[k] = data[k * stride];
  return out;
}

// With stride 1 there are no gaps and the result is true. Elements at multiples of the stride are
// not looked at; their values are checked through Strided.
bool GapsKept(const std::vector<double>& data, std::int32_t stride) {
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (i % stride != 0 && data[i] != kSentinel) return false;
  }
  return true;
}

// ---- Pass tables ----------------------------------------------------------------

TEST(RealPassTables, EntriesExactlyAtTheCodeletRadices) {
  // Runs over the whole table, so indices that are no codelet radix, such as 0, 1 and 6, are
  // required to hold null in both tables.
  for (std::int32_t r = 0; r < kFftPassTableSize; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(RealFirstPassTable[r] != nullptr, IsRadix(r));
    EXPECT_EQ(RealTwiddlePassTable[r] != nullptr, IsRadix(r));
  }
}

// The input holds the columns interleaved, with column t at elements t + j * howmany, while the
// output holds one contiguous block of r values per column. With r = 2 and howmany = 3, column 1
// is x[1] and x[4], and its spectrum lands in elements 2 and 3, that is out[4] and out[6] at
// output stride 2.
TEST(RealPassTables, FirstPassComputesEachColumnsBlock) {
  for (std::int32_t r : kRadices) {
    for (std::int32_t howmany : {0, 1, 2, 3, 4, 5, 7, 8, 9}) {
      SCOPED_TRACE(::testing::Message() << "r " << r << " howmany " << howmany);
      // The two strides differ so that a pass using one in place of the other gives a wrong
      // result.
      const std::int32_t is = 3;
      const std::int32_t os = 2;
      const std::int32_t total = r * howmany;
      const std::vector<double> x = RandomSamples(total, 100 + r);
      // The extra element keeps the array non-empty when howmany is 0; the output array has one
      // for the same reason, and there out[0] shows whether an empty call wrote anything.
      std::vector<double> in(static_cast<std::size_t>(total) * is + 1, kSentinel);
      for (std::int32_t e = 0; e < total; ++e) in[e * is] = x[e];
      std::vector<double> out(static_cast<std::size_t>(total) * os + 1,
                              kSentinel);
      RealFirstPassTable[r](in.data(), out.data(), is, os, howmany);
      EXPECT_TRUE(GapsKept(out, os));
      if (howmany == 0) {
        EXPECT_EQ(out[0], kSentinel);
        continue;
      }
      for (std::int32_t t = 0; t < howmany; ++t) {
        std::vector<double> column(r);
        for (std::int32_t j = 0; j < r; ++j) column[j] = x[t + j * howmany];
        std::vector<double> block(r);
        for (std::int32_t k = 0; k < r; ++k) block[k] = out[(t * r + k) * os];
        EXPECT_LT(RelativeRms(block, ReferenceHalfComplex(column)), 1e-13);
      }
    }
  }
}

// ---- Real twiddle passes of the codelet radices -------------------------------

// Every radix with m = 1 (column 0 alone), m = 2 (column 0 and the middle
// column), odd m (pairs only) and even m (pairs and the middle column), at
// unit and wider strides.  Twiddle entries that must not be read are NaN.
TEST(RealTwiddlePass, CombinesSubSpectraForEveryRadixAndColumnKind) {
  for (std::int32_t r : kRadices) {
    for (std::int32_t m : {1, 2, 3, 4, 5, 6, 7, 8, 9}) {
      for (std::int32_t stride : {1, 3}) {
        SCOPED_TRACE(::testing::Message()
                     << "r " << r << " m " << m << " stride " << stride);
        const std::vector<double> x = RandomSamples(r * m, 7 * r + m);
        std::vector<double> data = TwiddlePassInput(x, r, m, stride);
        const Twiddles w = StageTwiddles(r, m);
        // With m = 1 there is only column 0, whose factors are all 1, so the pass is given null
        // tables and must not read them.
        RealTwiddlePassTable[r](data.data(), m > 1 ? w.cos.data() : nullptr,
                                m > 1 ? w.sin.data() : nullptr, stride, m);
        EXPECT_TRUE(GapsKept(data, stride));
        // The pass works in place: the r spectra of length m it was given have become the one
        // half-complex spectrum of all r * m samples.
        EXPECT_LT(RelativeRms(Strided(data, r * m, stride),
                              ReferenceHalfComplex(x)),
                  1e-13);
      }
    }
  }
}

TEST(RealTwiddlePass, SmallExactCases) {
  // r = 2, m = 2: rows (x0 + x2, x0 - x2) and (x1 + x3, x1 - x3) become
  // X0, Re X1, X2, Im X1.
  {
    const double x[4] = {1.0, 2.0, 4.0, 8.0};
    // The rows are (5, -3) and (10, -6). Column 0 gives X0 = 5 + 10 = 15 and X2 = 5 - 10 = -5. The
    // middle column gives X1 = -3 - i * (-6) = -3 + 6i, whose real part goes to element 1 and
    // imaginary part to element 3. Small integers add exactly in double, so the checks use
    // equality.
    double data[4] = {x[0] + x[2], x[0] - x[2], x[1] + x[3], x[1] - x[3]};
    const double c[1] = {kNaN};  // the middle column reads no twiddle
    RealTwiddlePassTable[2](data, c, c, 1, 2);
    EXPECT_EQ(data[0], 15.0);
    EXPECT_EQ(data[1], -3.0);
    EXPECT_EQ(data[2], -5.0);
    EXPECT_EQ(data[3], 6.0);
  }
  // r = 3, m = 1: the impulses at 0, 1 and 2.
  const double s3 = 0.8660254037844386;
  // Row i is the spectrum of a unit impulse at sample i: X0 = 1, Re X1 = cos(2 pi i / 3) and Im X1
  // = -sin(2 pi i / 3). The sine changes sign between i = 1 and i = 2, which catches a swap of
  // those two inputs.
  const double expected[3][3] = {
      {1.0, 1.0, 0.0}, {1.0, -0.5, -s3}, {1.0, -0.5, s3}};
  for (int i = 0; i < 3; ++i) {
    double data[3] = {0.0, 0.0, 0.0};
    data[i] = 1.0;
    // With m = 1 each row is a spectrum of length one, which is the sample itself, so the impulse
    // can be passed in directly.
    RealTwiddlePassTable[3](data, nullptr, nullptr, 1, 1);
    // Equality treats -0.0 and 0.0 as the same, so the sign of a zero imaginary part does not
    // matter.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(data[k], expected[i][k]);
  }
}

// ---- Real prime DFTs and passes -----------------------------------------------

struct PrimeCase {
  std::int32_t p;
  FftFactorKind kind;
};

// The expected kind is written out rather than read from the plan, so the DFT test below fails if
// the planner moves one of these primes to the other algorithm.
const PrimeCase kPrimeCases[] = {{23, FftFactorKind::DirectPrime},
                                 {47, FftFactorKind::DirectPrime},
                                 {53, FftFactorKind::RaderPrime},
                                 {59, FftFactorKind::RaderPrime},
                                 {107, FftFactorKind::RaderPrime}};

void RunRealPrimeDft(std::int32_t p, FftFactorKind kind,
                     const FftFactorData* factor, const double* in,
                     double* out, std::int32_t is, std::int32_t os) {
  // Both algorithms get two work arrays of 2p doubles each from the caller.
  std::vector<double> a(2 * p), b(2 * p);
  if (kind == FftFactorKind::DirectPrime) {
    DirectRealDft(p, in, out, factor->rootCos, factor->rootSin, is, os,
                  a.data(), b.data());
  } else {
    // A fatal assertion needs a function returning void, and it leaves only this helper. The
    // caller goes on and then compares an output that may be incomplete.
    ASSERT_EQ(RaderRealDft(p, in, out, factor, is, os, a.data(), b.data()),
              kSuccess);
  }
}

TEST(RealPrimeDft, InPlaceAndOutOfPlaceGiveTheDft) {
  for (const PrimeCase& c : kPrimeCases) {
    SCOPED_TRACE(c.p);
    HeldPlan plan(c.p);
    ASSERT_NE(plan.get(), nullptr);
    ASSERT_EQ(plan.get()->factorCount, 1);
    ASSERT_EQ(plan.get()->kinds[0], c.kind);
    const FftFactorData* factor = plan.get()->factorData[0];
    const std::vector<double> x = RandomSamples(c.p, c.p);
    const std::vector<long double> want = ReferenceHalfComplex(x);

    // Input stride 3 and output stride 2 leave gaps in both arrays; those of the input are checked
    // after the in-place call, when it has become the output.
    std::vector<double> in(3 * c.p, kSentinel), out(2 * c.p, kSentinel);
    for (std::int32_t j = 0; j < c.p; ++j) in[3 * j] = x[j];
    RunRealPrimeDft(c.p, c.kind, factor, in.data(), out.data(), 3, 2);
    EXPECT_TRUE(GapsKept(out, 2));
    const std::vector<double> outOfPlace = Strided(out, c.p, 2);
    EXPECT_LT(RelativeRms(outOfPlace, want), 1e-14);

    // Uses the same input array again, so the out-of-place call before it must have left the
    // samples unchanged.
    RunRealPrimeDft(c.p, c.kind, factor, in.data(), in.data(), 3, 3);
    EXPECT_TRUE(GapsKept(in, 3));
    // No tolerance here: running in place must give the same values as running out of place.
    EXPECT_EQ(Strided(in, c.p, 3), outOfPlace);
  }
}

// The prime twiddle passes with columns of every kind, odd and even m
// included (a Rader pass never meets even m inside a plan, but the pass
// keeps its contract for it).
TEST(RealPrimeTwiddlePass, CombinesSubSpectra) {
  for (const PrimeCase& c : kPrimeCases) {
    HeldPlan plan(c.p);
    ASSERT_NE(plan.get(), nullptr);
    for (std::int32_t m : {1, 2, 3, 4, 5}) {
      for (std::int32_t stride : {1, 2}) {
        SCOPED_TRACE(::testing::Message()
                     << "p " << c.p << " m " << m << " stride " << stride);
        // A copy of the plan's factor data, so that the twiddle pointers can be replaced without
        // touching the plan. Its other pointers still lead to data held by the plan, and the new
        // ones to w, so both must outlive the pass call.
        FftFactorData factor = *plan.get()->factorData[0];
        // The columns above the middle are NaN here too, so the prime passes are held to the same
        // reading rule as the codelet passes.
        Twiddles w = StageTwiddles(c.p, m);
        factor.twiddleCos = w.cos.data();
        factor.twiddleSin = w.sin.data();
        const std::vector<double> x = RandomSamples(c.p * m, c.p + m);
        std::vector<double> data = TwiddlePassInput(x, c.p, m, stride);
        const StatusCode status =
            c.kind == FftFactorKind::DirectPrime
                ? DirectRealTwiddlePass(c.p, data.data(), &factor, stride, m)
                : RaderRealTwiddlePass(c.p, data.data(), &factor, stride, m);
        ASSERT_EQ(status, kSuccess);
        EXPECT_TRUE(GapsKept(data, stride));
        EXPECT_LT(RelativeRms(Strided(data, c.p * m, stride),
                              ReferenceHalfComplex(x)),
                  1e-13);
      }
    }
  }
}

// ---- The real FFT driver ------------------------------------------------------

struct LengthCase {
  std::int32_t n;
  double tolerance;  // relative RMS error against the reference
  // Text for failure messages only; no test compares it with the factors the plan really has.
  const char* reaches;
};

// The tolerance of an entry bounds both the forward error and the error of the round trip. The
// strings name the twiddle stages first and the first-pass radix last, so "4 over 32" for 128 is a
// radix-4 twiddle pass over first passes of 32.
const LengthCase kLengthCases[] = {
    {2, 1e-15, "radix 2 first pass alone"},
    {3, 1e-15, "radix 3"},
    {4, 1e-15, "radix 4"},
    {5, 1e-15, "radix 5"},
    {7, 1e-13, "radix 7"},
    {8, 1e-15, "radix 8"},
    {9, 1e-15, "radix 9"},
    {10, 1e-15, "radix 10"},
    {11, 1e-13, "radix 11"},
    {13, 1e-13, "radix 13"},
    {14, 1e-13, "radix 14"},
    {16, 1e-15, "radix 16"},
    {17, 1e-13, "radix 17"},
    {18, 1e-15, "radix 18"},
    {19, 1e-13, "radix 19"},
    {29, 1e-12, "radix 29"},
    {31, 1e-12, "radix 31"},
    {32, 1e-15, "radix 32"},
    {37, 1e-12, "radix 37"},
    {41, 1e-12, "radix 41"},
    {43, 1e-12, "radix 43"},
    {6, 1e-15, "2 twiddle over 3, odd m"},
    {12, 1e-15, "3 twiddle over 4, even m"},
    {64, 1e-15, "2 over 32"},
    {96, 1e-15, "3 over 32"},
    {128, 1e-15, "4 over 32"},
    {360, 1e-14, "2, 10, 18"},
    {1000, 1e-14, "10, 10, 10"},
    {1536, 1e-14, "3, 16, 32"},
    {4096, 1e-14, "4, 32, 32"},
    {243, 1e-14, "3, 9, 9"},
    {250, 1e-14, "5, 5, 10"},
    {840, 1e-13, "2, 3, 10 twiddles over 14, even m"},
    {88, 1e-13, "8 twiddle over 11, odd m"},
    {99, 1e-13, "9 twiddle over 11"},
    {315, 1e-13, "5 and 7 twiddles over 9, odd m"},
    {5544, 1e-13, "2, 11, 14 twiddles over 18"},
    {7 * 11 * 13 * 32, 1e-13, "7, 11, 13 twiddles over 32, even m"},
    {17 * 18 * 19, 1e-13, "17, 18 twiddles over 19"},
    {2 * 19 * 29 * 31, 1e-12, "19, 29 twiddles over 31"},
    {31 * 32 * 37, 1e-12, "31, 32 twiddles over 37"},
    {37 * 41 * 43, 1e-12, "37, 41 twiddles over 43"},
    {43 * 43, 1e-12, "43 twiddle over 43"},
    {23, 1e-14, "direct prime first pass"},
    {47, 1e-14, "direct prime first pass"},
    {46, 1e-14, "direct prime first pass, two columns"},
    {667, 1e-13, "23 twiddle over 29, odd m"},
    {736, 1e-13, "23 twiddle over 32, even m: middle column"},
    {529, 1e-14, "23 over 23"},
    {1081, 1e-14, "23 over 47"},
    {2209, 1e-14, "47 over 47"},
    {53, 1e-13, "Rader first pass"},
    {59, 1e-13, "Rader first pass"},
    {106, 1e-13, "Rader first pass, two columns"},
    {107, 1e-13, "Rader with a nested Rader sub-plan"},
    {139, 1e-13, "Rader with a direct prime in its sub-plan"},
    {2491, 1e-13, "Rader first pass under a direct twiddle pass"},
    {3127, 1e-13, "Rader twiddle pass over a Rader first pass"},
    {3 * 7 * 10 * 23 * 53, 1e-12, "codelet, direct and Rader stages"},
    {65537, 1e-12, "large Rader prime"},
    {1 << 16, 1e-13, "power of two"},
    {1000000, 1e-13, "ten to the sixth"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LengthCase; otherwise a failing case is printed as raw bytes.
void PrintTo(const LengthCase& c, std::ostream* os) {
  *os << "n " << c.n << ": " << c.reaches;
}

class RealFftLength : public ::testing::TestWithParam<LengthCase> {};

// The forward result is checked against the reference before it is fed to the inverse, so an error
// that the two directions would cancel still shows.
TEST_P(RealFftLength, ForwardMatchesTheReferenceAndInverseRestoresTheSamples) {
  const LengthCase c = GetParam();
  SCOPED_TRACE(c.reaches);
  HeldPlan plan(c.n);
  ASSERT_NE(plan.get(), nullptr);
  const std::vector<double> x = RandomSamples(c.n, c.n);
  std::vector<double> h(c.n), y(c.n);
  ASSERT_EQ(ExecuteRealFft(plan.get(), x.data(), h.data(), 1, 1, c.n),
            kSuccess);
  EXPECT_LT(RelativeRms(h, ReferenceHalfComplex(x)), c.tolerance);
  ASSERT_EQ(ExecuteInverseRealFft(plan.get(), h.data(), y.data(), 1, 1, c.n),
            kSuccess);
  // The samples come back without a factor n, so the inverse itself applies the 1/n.
  EXPECT_LT(RelativeRms(y, x), c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, RealFftLength, ::testing::ValuesIn(kLengthCases),
    [](const ::testing::TestParamInfo<LengthCase>& info) {
      // Names must be unique within the suite, so a length may appear only once in kLengthCases.
      return "N" + std::to_string(info.param.n);
    });

// The inverse against an independent inverse DFT: a random half-complex
// spectrum is the spectrum of the real signal
// x[j] = (1/n) (X0 + 2 sum_k (Re X_k cos - Im X_k sin)(2 pi j k / n) + ...).
TEST(RealFft, InverseMatchesTheInverseDft) {
  for (std::int32_t n : {1, 2, 3, 4, 5, 12, 23, 53, 60, 105, 736}) {
    SCOPED_TRACE(n);
    HeldPlan plan(n);
    const std::vector<double> h = RandomSamples(n, 3 * n);
    std::vector<long double> want(n);
    for (std::int32_t j = 0; j < n; ++j) {
      long double sum = h[0];
      // Bins k and n-k are conjugates of each other, so each pair is visited once and counted
      // twice. For n = 4 only k = 1 is visited, with its real part in h[1] and its imaginary part
      // in h[3].
      for (std::int32_t k = 1; 2 * k < n; ++k) {
        const long double a = 2.0L * kPi * j * k / n;
        sum += 2.0L * (h[k] * std::cos(a) - h[n - k] * std::sin(a));
      }
      // For even n the middle bin is its own conjugate: it is real, counts once, and its cosine is
      // +1 or -1 as j is even or odd.
      if (n % 2 == 0) sum += h[n / 2] * ((j % 2 == 0) ? 1.0L : -1.0L);
      want[j] = sum / n;
    }
    std::vector<double> in = h, out(n);
    ASSERT_EQ(ExecuteInverseRealFft(plan.get(), in.data(), out.data(), 1, 1, n),
              kSuccess);
    EXPECT_LT(RelativeRms(out, want), 1e-14);
  }
}

TEST(RealFft, ExactSmallCases) {
  struct Case {
    std::vector<double> x;
    std::vector<double> h;
  };
  // For {1, 2, 3}, Re X1 = 1 - 1 - 1.5 = -1.5 and Im X1 = (3 - 2) * 0.866... For {1, 2, 3, 4}, X1
  // = (1 - 3) - i(2 - 4) = -2 + 2i and X2 = 1 - 2 + 3 - 4 = -2, stored in the order X0, Re X1, X2,
  // Im X1.
  const Case cases[] = {
      {{2.5}, {2.5}},
      {{1.0, 2.0}, {3.0, -1.0}},
      {{1.0, 2.0, 3.0}, {6.0, -1.5, 0.8660254037844386}},
      {{1.0, 2.0, 3.0, 4.0}, {10.0, -2.0, -2.0, 2.0}},
  };
  for (const Case& c : cases) {
    const std::int32_t n = static_cast<std::int32_t>(c.x.size());
    SCOPED_TRACE(n);
    HeldPlan plan(n);
    std::vector<double> h(n), y(n);
    ASSERT_EQ(ExecuteRealFft(plan.get(), c.x.data(), h.data(), 1, 1, n),
              kSuccess);
    for (std::int32_t k = 0; k < n; ++k) EXPECT_NEAR(h[k], c.h[k], 1e-15);
    ASSERT_EQ(ExecuteInverseRealFft(plan.get(), h.data(), y.data(), 1, 1, n),
              kSuccess);
    for (std::int32_t j = 0; j < n; ++j) EXPECT_NEAR(y[j], c.x[j], 1e-15);
  }
}

TEST(RealFft, ConstantAndAlternatingSignals) {
  for (std::int32_t n : {6, 23, 46, 64, 106, 736}) {
    SCOPED_TRACE(n);
    HeldPlan plan(n);
    std::vector<double> x(n, 0.75), h(n);
    ASSERT_EQ(ExecuteRealFft(plan.get(), x.data(), h.data(), 1, 1, n),
              kSuccess);
    EXPECT_NEAR(h[0], 0.75 * n, 1e-12);
    // Covers the real and the imaginary parts alike, since both live in elements 1 to n-1. The
    // bound is absolute because the expected values are zero.
    for (std::int32_t k = 1; k < n; ++k) EXPECT_NEAR(h[k], 0.0, 1e-12);
    // Only at even length does the alternating signal fall exactly on one bin.
    if (n % 2 != 0) continue;
    // This is 1.5 cos(pi j), the wave of bin n/2, so the whole sum collects there: for n = 6, h[3]
    // = 9 and the rest vanish.
    for (std::int32_t j = 0; j < n; ++j) x[j] = (j % 2 == 0) ? 1.5 : -1.5;
    ASSERT_EQ(ExecuteRealFft(plan.get(), x.data(), h.data(), 1, 1, n),
              kSuccess);
    for (std::int32_t k = 0; k < n; ++k) {
      EXPECT_NEAR(h[k], k == n / 2 ? 1.5 * n : 0.0, 1e-12);
    }
  }
}

TEST(RealFft, StridedInputAndOutput) {
  // The lengths reach codelet stages alone (12), a direct prime stage (736) and Rader stages
  // (3127), so each kind of pass meets strides other than 1.
  for (std::int32_t n : {12, 736, 3127}) {
    SCOPED_TRACE(n);
    HeldPlan plan(n);
    const std::vector<double> x = RandomSamples(n, 9);
    std::vector<double> in(static_cast<std::size_t>(n) * 3, kSentinel);
    for (std::int32_t j = 0; j < n; ++j) in[3 * j] = x[j];
    std::vector<double> out(static_cast<std::size_t>(n) * 2, kSentinel);
    ASSERT_EQ(ExecuteRealFft(plan.get(), in.data(), out.data(), 3, 2, n),
              kSuccess);
    EXPECT_TRUE(GapsKept(out, 2));
    EXPECT_LT(RelativeRms(Strided(out, n, 2), ReferenceHalfComplex(x)), 1e-13);
    std::vector<double> back(static_cast<std::size_t>(n) * 3, kSentinel);
    // The strides change roles: the inverse reads the gapped spectrum at stride 2 and writes the
    // samples at stride 3.
    ASSERT_EQ(
        ExecuteInverseRealFft(plan.get(), out.data(), back.data(), 2, 3, n),
        kSuccess);
    EXPECT_TRUE(GapsKept(back, 3));
    EXPECT_LT(RelativeRms(Strided(back, n, 3), x), 1e-13);
  }
}

TEST(RealFft, PlanOfAnotherLengthChangesNothing) {
  HeldPlan plan(12);
  std::vector<double> in(10, 1.0), out(10, kSentinel);
  // The arrays fit the requested length 10, not the plan's 12. The mismatch must be reported
  // before either array is written.
  EXPECT_EQ(ExecuteRealFft(plan.get(), in.data(), out.data(), 1, 1, 10), -1);
  EXPECT_EQ(ExecuteInverseRealFft(plan.get(), in.data(), out.data(), 1, 1, 10),
            -1);
  EXPECT_EQ(in, std::vector<double>(10, 1.0));
  EXPECT_EQ(out, std::vector<double>(10, kSentinel));
}

TEST(RealFft, StridedExtentBeyondIndexRangeIsRefused) {
  HeldPlan plan(4);
  double in[4] = {1.0, 2.0, 3.0, 4.0};
  double out[4] = {0.0, 0.0, 0.0, 0.0};
  // About 2^30, so the last of four elements would sit at 3 * 1073741823 = 3221225469, above the
  // 32-bit limit of 2147483647. The arrays hold only four values, so the call has to be refused
  // before it touches any strided element.
  const std::int32_t huge = std::numeric_limits<std::int32_t>::max() / 2;
  EXPECT_EQ(ExecuteRealFft(plan.get(), in, out, huge, 1, 4), kNoMemory);
  // Here the output stride is the large one, so the two calls together cover the check on both
  // sides.
  EXPECT_EQ(ExecuteInverseRealFft(plan.get(), in, out, 1, huge, 4), kNoMemory);
  EXPECT_EQ(in[1], 2.0);
  EXPECT_EQ(out[0], 0.0);
}

// Every scratch allocation of the prime passes, nested ones inside the
// Rader DFTs included (107: the sub-plan 106 has a Rader factor 53; 139: the
// sub-plan 138 has the direct prime 23), reports -20001, never success with
// an incomplete result, and leaks nothing.
TEST(RealFft, EveryFailedScratchAllocationReportsNoMemory) {
  for (std::int32_t n : {23, 53, 107, 139, 736, 2491, 3127}) {
    for (bool inverse : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "n " << n << " inverse " << inverse);
      HeldPlan plan(n);
      ASSERT_NE(plan.get(), nullptr);
      const std::vector<double> x = RandomSamples(n, 11);
      const std::vector<long double> spectrum = ReferenceHalfComplex(x);
      // Counted after the plan is built, so blocks held by the plan belong to the baseline and
      // only those left behind by a transform make a difference.
      const std::int64_t live = testing::LiveBlockCount();
      std::int64_t k = 1;
      // Shared by all attempts, so the call that finally succeeds must overwrite whatever the
      // failed ones left here.
      std::vector<double> out(n);
      // Makes allocation k fail for k = 1, 2, ... until a call succeeds because it makes fewer
      // than k allocations. With three allocations, k = 1 to 3 report kNoMemory and k = 4 ends the
      // loop.
      for (;; ++k) {
        // Rebuilt for every attempt, so each one starts from the same values whatever the previous
        // call did to its input.
        std::vector<double> in(n);
        for (std::int32_t j = 0; j < n; ++j) {
          in[j] = inverse ? static_cast<double>(spectrum[j]) : x[j];
        }
        testing::FailAllocation(k);
        const StatusCode status =
            inverse ? ExecuteInverseRealFft(plan.get(), in.data(), out.data(),
                                            1, 1, n)
                    : ExecuteRealFft(plan.get(), in.data(), out.data(), 1, 1, n);
        // Disarmed before anything else runs: when k exceeds the number of allocations made, the
        // request is still pending and would hit a later, unrelated allocation.
        testing::FailAllocation(0);
        // Checked before the loop can end, so the successful call is held to the same count as the
        // failed ones.
        EXPECT_EQ(testing::LiveBlockCount(), live);
        if (status == kSuccess) break;
        // Any status other than success or kNoMemory stops the test at once, with the number of
        // the allocation that caused it.
        ASSERT_EQ(status, kNoMemory) << "allocation " << k;
      }
      // A first call that already succeeded would mean that no allocation was made to fail and
      // that the loop had tested nothing.
      EXPECT_GT(k, 1);
      // After all the failed attempts the same plan must still give an accurate result, so a
      // failure may not leave it in a damaged state.
      if (inverse) {
        EXPECT_LT(RelativeRms(out, x), 1e-13);
      } else {
        EXPECT_LT(RelativeRms(out, spectrum), 1e-13);
      }
    }
  }
}

}  // namespace
}  // namespace qen
