/*
 * Checks the complex FFT engine from the outside in: whole transforms run on a plan first, then
 * the prime DFTs and the codelet passes that make them up. A typical test builds a HeldPlan for
 * one length, runs the forward or inverse routine on split re and im arrays, and compares the
 * result with a reference DFT or with values worked out by hand. The lower tests skip the executor
 * and call the prime routines with the plan's factor data, or the pass tables with twiddles made
 * on the spot. Places between strided values hold marker numbers, so stray writes show. The
 * allocation test arms a failure counter and marks the plan's scratch as taken, and both must be
 * put back before other work goes on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "fft/complex_fft.h"
#include "fft/plan.h"
#include "fft/prime_dft.h"
#include "frame/memory.h"
#include "tests/fft/fft_oracle.h"
#include "tests/fft/held_plan.h"
#include "tests/fft/rader_scratch.h"

namespace qen {
namespace {

using fft_test::RandomSignal;
using fft_test::ReferenceDft;
using fft_test::RelativeRmsError;
using fft_test::SplitSignal;

using fft_test::HeldPlan;
using fft_test::MarkRaderScratch;

// The tolerance goes with the length and is used unchanged for both directions.
struct AccuracyCase {
  std::int32_t n;
  double tolerance;  // relative RMS error against the reference
};

// The lengths that matter for each piece of the engine: every codelet radix
// alone and as a twiddle stage, the direct primes, Rader primes (nested
// ones included), mixed lengths and large powers.
const AccuracyCase kAccuracyCases[] = {
    {2, 1e-15},      {3, 1e-15},     {4, 1e-15},      {5, 1e-15},
    {7, 1e-13},      {8, 1e-15},     {9, 1e-15},      {10, 1e-15},
    {11, 1e-13},     {13, 1e-13},    {14, 1e-13},     {16, 1e-15},
    {17, 1e-13},     {18, 1e-15},    {19, 1e-13},     {29, 1e-12},
    {31, 1e-12},     {32, 1e-15},    {37, 1e-12},     {41, 1e-12},
    {43, 1e-12},     {6, 1e-15},     {12, 1e-15},     {20, 1e-15},
    {64, 1e-15},     {96, 1e-15},    {128, 1e-15},    {210, 1e-13},
    {243, 1e-14},    {250, 1e-14},   {360, 1e-14},    {1000, 1e-14},
    {1536, 1e-14},   {4096, 1e-14},  {2 * 3 * 4 * 5 * 7, 1e-13},
    {8 * 9 * 11 * 13, 1e-13},        {14 * 16 * 17, 1e-13},
    {18 * 19 * 29, 1e-12},           {31 * 32 * 37, 1e-12},
    {41 * 43, 1e-12},
    {23, 1e-14},     {46, 1e-14},    {47, 1e-14},     {94, 1e-14},
    {529, 1e-14},    {2209, 1e-14},
    {53, 1e-13},     {59, 1e-13},    {106, 1e-13},    {107, 1e-13},
    {159, 1e-13},    {244, 1e-13},   {2809, 1e-13},   {10007, 1e-12},
    {65537, 1e-12},
    {2491, 1e-13},   {3127, 1e-13},  {65231, 1e-12},
    {1 << 10, 1e-14}, {1 << 11, 1e-14}, {1 << 13, 1e-14},
    {1 << 15, 2e-14}, {1 << 16, 2e-14}, {1 << 17, 2e-14}, {1 << 20, 2e-14},
    {1000000, 2e-14},
};

// Carries only the parameter; the plan and the signals are built inside the test body, so lengths
// share no state through the fixture.
class ComplexFftAccuracy : public ::testing::TestWithParam<AccuracyCase> {};

// Both directions start from the same x and are compared with their own reference. A round trip
// alone would not do, because an error made in one direction and undone in the other would cancel.
TEST_P(ComplexFftAccuracy, MatchesReferenceForwardAndInverse) {
  const AccuracyCase c = GetParam();
  HeldPlan plan(c.n);
  ASSERT_NE(plan.get(), nullptr);
  const SplitSignal x = RandomSignal(c.n, 1000 + c.n);
  SplitSignal y(c.n);
  ASSERT_EQ(ExecuteComplexFft(plan.get(), x.re.data(), x.im.data(),
                              y.re.data(), y.im.data(), 1, 1, c.n),
            kSuccess);
  EXPECT_LT(RelativeRmsError(y.re, y.im, ReferenceDft(x)), c.tolerance);
  ASSERT_EQ(ExecuteInverseComplexFft(plan.get(), x.re.data(), x.im.data(),
                                     y.re.data(), y.im.data(), 1, 1, c.n),
            kSuccess);
  EXPECT_LT(RelativeRmsError(y.re, y.im, ReferenceDft(x, true)), c.tolerance);
}

// The suite takes its cases from the table, so a new length needs only a new row there.
INSTANTIATE_TEST_SUITE_P(
    Lengths, ComplexFftAccuracy, ::testing::ValuesIn(kAccuracyCases),
    [](const ::testing::TestParamInfo<AccuracyCase>& info) {
      // The length alone names the test, as in N360. Test names within a suite must be unique, so
      // a length may appear only once in the table, also when it is written as a product or a
      // shift.
      return "N" + std::to_string(info.param.n);
    });

// The inverse carries the 1/n factor, so forward then inverse gives x itself and not n * x. The
// lengths include the trivial 1, the primes 23 and 53, and 2491 = 47 * 53.
TEST(ComplexFft, InverseOfForwardRestoresInput) {
  for (std::int32_t n : {1, 2, 15, 16, 23, 53, 106, 360, 2491}) {
    SCOPED_TRACE(n);
    HeldPlan plan(n);
    const SplitSignal x = RandomSignal(n, n);
    SplitSignal y(n), z(n);
    ASSERT_EQ(ExecuteComplexFft(plan.get(), x.re.data(), x.im.data(),
                                y.re.data(), y.im.data(), 1, 1, n),
              kSuccess);
    ASSERT_EQ(ExecuteInverseComplexFft(plan.get(), y.re.data(), y.im.data(),
                                       z.re.data(), z.im.data(), 1, 1, n),
              kSuccess);
    // The bound is absolute per value, unlike the relative RMS bound of the accuracy cases, so a
    // single bad element cannot hide in an average.
    for (std::int32_t j = 0; j < n; ++j) {
      EXPECT_NEAR(z.re[j], x.re[j], 1e-13);
      EXPECT_NEAR(z.im[j], x.im[j], 1e-13);
    }
  }
}

// Sums and halves of these small numbers are exact in binary, so the results are compared with ==.
// For length 2 the bins are (1+2i) + (4-3i) = 5-i and (1+2i) - (4-3i) = -3+5i; the inverse gives
// the same two values divided by 2.
TEST(ComplexFft, LengthOneAndTwo) {
  HeldPlan one(1);
  double re = 3.5, im = -2.0, outRe = 0.0, outIm = 0.0;
  EXPECT_EQ(ExecuteComplexFft(one.get(), &re, &im, &outRe, &outIm, 1, 1, 1), 0);
  EXPECT_EQ(outRe, 3.5);
  EXPECT_EQ(outIm, -2.0);
  EXPECT_EQ(ExecuteInverseComplexFft(one.get(), &re, &im, &outRe, &outIm, 1, 1, 1), 0);
  EXPECT_EQ(outRe, 3.5);
  EXPECT_EQ(outIm, -2.0);

  HeldPlan two(2);
  const double xr[2] = {1.0, 4.0}, xi[2] = {2.0, -3.0};
  double yr[2], yi[2];
  EXPECT_EQ(ExecuteComplexFft(two.get(), xr, xi, yr, yi, 1, 1, 2), 0);
  EXPECT_EQ(yr[0], 5.0);
  EXPECT_EQ(yi[0], -1.0);
  EXPECT_EQ(yr[1], -3.0);
  EXPECT_EQ(yi[1], 5.0);
  EXPECT_EQ(ExecuteInverseComplexFft(two.get(), xr, xi, yr, yi, 1, 1, 2), 0);
  EXPECT_EQ(yr[0], 2.5);
  EXPECT_EQ(yi[0], -0.5);
  EXPECT_EQ(yr[1], -1.5);
  EXPECT_EQ(yi[1], 2.5);
}

TEST(ComplexFft, InverseScalesButDoesNotMoveTheMiddleBin) {
  // X = delta at bin n/2: the inverse is (-1)^j / n.
  const std::int32_t n = 12;
  HeldPlan plan(n);
  std::vector<double> xr(n, 0.0), xi(n, 0.0), yr(n), yi(n);
  // Bin 6 of 12 is its own mirror under k -> n - k, so it stays put when the direction is
  // reversed. What remains to be seen is the alternating sign and the factor 1/12.
  xr[n / 2] = 1.0;
  ASSERT_EQ(ExecuteInverseComplexFft(plan.get(), xr.data(), xi.data(),
                                     yr.data(), yi.data(), 1, 1, n),
            0);
  for (std::int32_t j = 0; j < n; ++j) {
    EXPECT_NEAR(yr[j], (j % 2 == 0 ? 1.0 : -1.0) / n, 1e-16);
    EXPECT_NEAR(yi[j], 0.0, 1e-16);
  }
}

// Interleaved complex arrays and matrix columns: only the strided places are
// read and written.
TEST(ComplexFft, StridedInterleavedAndColumns) {
  // Fills the places that no value belongs to. In an input it would spoil the accuracy check if it
  // were read as data; in an output it must still be there afterwards.
  const double kGuard = 12345.0;
  for (std::int32_t n : {6, 23, 53, 360, 2491}) {
    HeldPlan plan(n);
    const SplitSignal x = RandomSignal(n, 7 * n);
    // Strides change where values lie but not what they are, so one reference serves all nine
    // stride pairs.
    const fft_test::LongSpectrum want = ReferenceDft(x);
    for (std::int32_t is : {1, 2, 3}) {
      for (std::int32_t os : {1, 2, 5}) {
        SCOPED_TRACE(::testing::Message() << n << " " << is << " " << os);
        // Interleaved input when the stride is 2: imaginary parts one
        // double after the real parts.
        std::vector<double> in(static_cast<std::size_t>(n) * is + 1, kGuard);
        std::vector<double> inIm(static_cast<std::size_t>(n) * is, kGuard);
        double* inRe = in.data();
        // With stride 2 the imaginary parts fill the odd places of the same array, the last one at
        // 2n - 1. With strides 1 and 3 they have an array of their own.
        double* inImPtr = is == 2 ? in.data() + 1 : inIm.data();
        for (std::int32_t j = 0; j < n; ++j) {
          inRe[j * is] = x.re[j];
          inImPtr[j * is] = x.im[j];
        }
        std::vector<double> outRe(static_cast<std::size_t>(n) * os, kGuard);
        std::vector<double> outIm(static_cast<std::size_t>(n) * os, kGuard);
        ASSERT_EQ(ExecuteComplexFft(plan.get(), inRe, inImPtr, outRe.data(),
                                    outIm.data(), is, os, n),
                  kSuccess);
        SplitSignal y(n);
        for (std::int32_t k = 0; k < n; ++k) {
          y.re[k] = outRe[k * os];
          y.im[k] = outIm[k * os];
          // Checks the os - 1 places after each value, those behind the last value included. For
          // os = 1 there are none and the loop does not run.
          for (std::int32_t g = 1; g < os; ++g) {
            ASSERT_EQ(outRe[k * os + g], kGuard);
            ASSERT_EQ(outIm[k * os + g], kGuard);
          }
        }
        EXPECT_LT(RelativeRmsError(y.re, y.im, want), 1e-13);
      }
    }
  }
}

// The length argument must equal the plan's, whether it is larger (16 against 8) or smaller (4
// against 8). The first call names more output than out has room for, so the refusal has to come
// before the first write.
TEST(ComplexFft, PlanOfAnotherLengthIsRefused) {
  HeldPlan plan(8);
  std::vector<double> x(16, 1.0), out(16, 7.0);
  EXPECT_EQ(ExecuteComplexFft(plan.get(), x.data(), x.data(), out.data(),
                              out.data() + 8, 1, 1, 16),
            -1);
  EXPECT_EQ(ExecuteInverseComplexFft(plan.get(), x.data(), x.data(),
                                     out.data(), out.data() + 8, 1, 1, 4),
            -1);
  for (double v : out) EXPECT_EQ(v, 7.0);
}

// The passes index with 32-bit strides: an extent beyond that range is
// refused before anything is touched.
TEST(ComplexFft, ExtentBeyondIndexRangeIsRefused) {
  const std::int32_t n = 1000;
  HeldPlan plan(n);
  double in[2] = {1.0, 2.0};
  double out[2] = {3.0, 4.0};
  // The smallest stride whose last index overflows: 2147483647 / 999 + 1 = 2149634, and 999 *
  // 2149634 = 2147484366 is above the 32-bit maximum. The index of the last value, (n - 1) *
  // stride, is what counts. The arrays hold two doubles, so the stride has to be refused before it
  // is used.
  const std::int32_t huge = std::numeric_limits<std::int32_t>::max() / 999 + 1;
  EXPECT_EQ(ExecuteComplexFft(plan.get(), in, in + 1, out, out + 1, huge, 1, n),
            kNoMemory);
  EXPECT_EQ(ExecuteComplexFft(plan.get(), in, in + 1, out, out + 1, 1, huge, n),
            kNoMemory);
  EXPECT_EQ(ExecuteInverseComplexFft(plan.get(), in, in + 1, out, out + 1, 1,
                                     huge, n),
            kNoMemory);
  EXPECT_EQ(out[0], 3.0);
  EXPECT_EQ(out[1], 4.0);
}

// Every scratch allocation a transform makes, at every depth of nested
// Rader sub-transforms, reports -20001 instead of a result.  The Rader
// factors' own scratch is marked taken, as by a concurrent transform, so
// that every pass allocates.
TEST(ComplexFft, ScratchFailureIsReportedAtEveryDepth) {
  // Length 107 shows the nesting: Rader's method turns a prime p into a convolution of length p -
  // 1, here 106 = 2 * 53, and 53 is a Rader prime itself.
  for (std::int32_t n : {23, 46, 53, 106, 107, 2491, 10007}) {
    for (bool inverse : {false, true}) {
      SCOPED_TRACE(::testing::Message() << n << (inverse ? " inverse" : ""));
      HeldPlan plan(n);
      // Stays set for the whole loop, so that successive attempts go through the same sequence of
      // allocations and k means the same one each time.
      MarkRaderScratch(plan.get(), 1);
      const SplitSignal x = RandomSignal(n, 5);
      SplitSignal y(n);
      // Taken once the plan exists, so the plan's own blocks are part of the baseline and only
      // what a transform leaves behind would change the count.
      const std::int64_t live = testing::LiveBlockCount();
      std::int64_t k = 1;
      // Fails the first allocation, then the second, and so on, until k lies past the last one and
      // the transform succeeds. A transform with three allocations fails for k = 1, 2, 3 and
      // leaves the loop with k = 4.
      for (;; ++k) {
        testing::FailAllocation(k);
        const StatusCode status =
            (inverse ? ExecuteInverseComplexFft : ExecuteComplexFft)(
                plan.get(), x.re.data(), x.im.data(), y.re.data(), y.im.data(),
                1, 1, n);
        // Disarms the counter before anything else runs; in the successful round it has not fired
        // yet and would hit some later allocation.
        testing::FailAllocation(0);
        EXPECT_EQ(testing::LiveBlockCount(), live);
        if (status == kSuccess) break;
        ASSERT_EQ(status, kNoMemory) << "allocation " << k;
      }
      MarkRaderScratch(plan.get(), 0);
      // If k were still 1, the first attempt would have succeeded and no failure would have been
      // tested.
      EXPECT_GT(k, 1);
      // y comes from the successful attempt that followed the failed ones on the same plan, so
      // this also shows that failures left the plan usable.
      EXPECT_LT(RelativeRmsError(y.re, y.im, ReferenceDft(x, inverse)), 1e-12);
    }
  }
}

// ---- Prime DFTs and passes ----------------------------------------------------

struct PrimeCase {
  std::int32_t n;
  FftFactorKind kind;
};

// The out-of-place run must come first, since the in-place run overwrites its input. The two are
// compared with ==, so the result may not depend on where it is written, not even in the last bit.
TEST(PrimeDft, InPlaceEqualsOutOfPlace) {
  for (const PrimeCase& c : {PrimeCase{23, FftFactorKind::DirectPrime},
                             PrimeCase{47, FftFactorKind::DirectPrime},
                             PrimeCase{53, FftFactorKind::RaderPrime},
                             PrimeCase{107, FftFactorKind::RaderPrime}}) {
    SCOPED_TRACE(c.n);
    HeldPlan plan(c.n);
    // A prime length has a single factor, so factorData[0] describes the whole transform and can
    // be handed to the prime routine directly. The kind is checked too, because the branch below
    // relies on it.
    ASSERT_EQ(plan.get()->factorCount, 1);
    ASSERT_EQ(plan.get()->kinds[0], c.kind);
    const FftFactorData* data = plan.get()->factorData[0];
    const std::int32_t p = c.n;
    // The input is spread by 3. The first run packs its output with stride 1, the second writes
    // back with stride 3 over its own input.
    const std::int32_t stride = 3;
    const SplitSignal x = RandomSignal(p, 99);
    std::vector<double> re(p * stride), im(p * stride);
    for (std::int32_t j = 0; j < p; ++j) {
      re[j * stride] = x.re[j];
      im[j * stride] = x.im[j];
    }
    std::vector<double> outRe(p), outIm(p), workA(p), workB(p);
    if (c.kind == FftFactorKind::DirectPrime) {
      DirectComplexDft(p, re.data(), im.data(), outRe.data(), outIm.data(),
                       data->rootCos, data->rootSin, stride, 1, workA.data(),
                       workB.data());
      DirectComplexDft(p, re.data(), im.data(), re.data(), im.data(),
                       data->rootCos, data->rootSin, stride, stride,
                       workA.data(), workB.data());
    } else {
      ASSERT_EQ(RaderComplexDft(p, re.data(), im.data(), outRe.data(),
                                outIm.data(), data, stride, 1, workA.data(),
                                workB.data()),
                kSuccess);
      ASSERT_EQ(RaderComplexDft(p, re.data(), im.data(), re.data(), im.data(),
                                data, stride, stride, workA.data(),
                                workB.data()),
                kSuccess);
    }
    for (std::int32_t k = 0; k < p; ++k) {
      EXPECT_EQ(re[k * stride], outRe[k]);
      EXPECT_EQ(im[k * stride], outIm[k]);
    }
    // The in-place values have just been found equal to these, so one comparison with the
    // reference covers both runs.
    EXPECT_LT(RelativeRmsError(outRe, outIm, ReferenceDft(x)), 1e-13);
  }
}

// A twiddle pass with one column is an in-place DFT with row distance equal
// to the stride; no twiddles are read.
TEST(PrimePasses, TwiddlePassWithOneColumn) {
  for (const PrimeCase& c : {PrimeCase{47, FftFactorKind::DirectPrime},
                             PrimeCase{59, FftFactorKind::RaderPrime}}) {
    SCOPED_TRACE(c.n);
    HeldPlan plan(c.n);
    // A copy of the struct, so that clearing the twiddle pointers leaves the plan's own factor
    // data as it was.
    FftFactorData data = *plan.get()->factorData[0];
    data.twiddleCos = nullptr;
    data.twiddleSin = nullptr;
    const SplitSignal x = RandomSignal(c.n, 3);
    // Values go to the even places; the 9.0 in the odd places must survive the pass.
    std::vector<double> re(2 * c.n, 9.0), im(2 * c.n, 9.0);
    for (std::int32_t j = 0; j < c.n; ++j) {
      re[2 * j] = x.re[j];
      im[2 * j] = x.im[j];
    }
    StatusCode status =
        c.kind == FftFactorKind::DirectPrime
            ? DirectComplexTwiddlePass(c.n, re.data(), im.data(), &data, 2, 1)
            : RaderComplexTwiddlePass(c.n, re.data(), im.data(), &data, 2, 1);
    ASSERT_EQ(status, kSuccess);
    SplitSignal y(c.n);
    for (std::int32_t k = 0; k < c.n; ++k) {
      y.re[k] = re[2 * k];
      y.im[k] = im[2 * k];
      EXPECT_EQ(re[2 * k + 1], 9.0);
    }
    EXPECT_LT(RelativeRmsError(y.re, y.im, ReferenceDft(x)), 1e-13);
  }
}

// ---- Codelet passes -------------------------------------------------------------

TEST(ComplexPasses, TablesHoldExactlyTheCodeletRadices) {
  const std::vector<std::int32_t> radices = {2,  3,  4,  5,  7,  8,  9,
                                             10, 11, 13, 14, 16, 17, 18,
                                             19, 29, 31, 32, 37, 41, 43};
  // Tests both ways: a listed radix must have an entry in both tables, and an index not listed,
  // such as 0, 1 or 23, must be null. Code that picks a pass can therefore use null to mean that
  // there is no codelet.
  for (std::int32_t r = 0; r < kFftPassTableSize; ++r) {
    const bool codelet =
        std::find(radices.begin(), radices.end(), r) != radices.end();
    EXPECT_EQ(ComplexFirstPassTable[r] != nullptr, codelet) << r;
    EXPECT_EQ(ComplexTwiddlePassTable[r] != nullptr, codelet) << r;
  }
}

// The last argument is the number of transforms; zero and negative counts must both do nothing.
// Radix 16 needs more values than these arrays hold, so a pass that ran once regardless would
// leave them.
TEST(ComplexPasses, FirstPassWithNoTransformsWritesNothing) {
  double in[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  double out[8] = {};
  for (std::int32_t r : {2, 3, 4, 16}) {
    ComplexFirstPassTable[r](in, in, out, out + 4, 1, 1, 0);
    ComplexFirstPassTable[r](in, in, out, out + 4, 1, 1, -3);
  }
  for (double v : out) EXPECT_EQ(v, 0.0);
}

// With one column there are no twiddles to apply, so null tables are allowed. A unit value in row
// 0 gives 1 in all three bins.
TEST(ComplexPasses, RadixThreeTwiddleColumnZero) {
  double re[3] = {1.0, 0.0, 0.0}, im[3] = {0.0, 0.0, 0.0};
  ComplexTwiddlePassTable[3](re, im, nullptr, nullptr, 1, 1);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(re[k], 1.0);
    EXPECT_EQ(im[k], 0.0);
  }
  // A unit value in row 1 gives exp(-2 pi i k / 3), that is 1, then -1/2 - i sqrt(3)/2, then -1/2
  // + i sqrt(3)/2. The signs of the imaginary parts fix the forward direction, and the equality
  // asks for the correctly rounded constants.
  double re2[3] = {0.0, 1.0, 0.0}, im2[3] = {0.0, 0.0, 0.0};
  ComplexTwiddlePassTable[3](re2, im2, nullptr, nullptr, 1, 1);
  EXPECT_EQ(re2[1], -0.5);
  EXPECT_EQ(im2[1], -0.8660254037844386);
  EXPECT_EQ(re2[2], -0.5);
  EXPECT_EQ(im2[2], 0.8660254037844386);
}

// Every twiddle pass with m columns against the definition: twiddled rows,
// then an r-point DFT across them.
TEST(ComplexPasses, TwiddlePassesMatchTheirDefinition) {
  const long double pi = 3.141592653589793238462643383279502884L;
  for (std::int32_t r = 2; r < kFftPassTableSize; ++r) {
    if (ComplexTwiddlePassTable[r] == nullptr) continue;
    for (std::int32_t m : {1, 3}) {
      SCOPED_TRACE(::testing::Message() << r << " x " << m);
      const std::int32_t L = r * m, stride = 2;
      // Column 0 has only unit twiddles and is not stored, nor is row 0, which leaves (m - 1) * (r
      // - 1) entries, none for m = 1. For r = 4 and m = 3, column j = 2 and row k = 1 are at index
      // 3 and hold exp(-2 pi i 2 / 12), so the cosine is 0.5.
      std::vector<double> twCos((m - 1) * (r - 1)), twSin((m - 1) * (r - 1));
      for (std::int32_t j = 1; j < m; ++j) {
        for (std::int32_t k = 1; k < r; ++k) {
          twCos[(j - 1) * (r - 1) + k - 1] = std::cos(2.0L * pi * j * k / L);
          twSin[(j - 1) * (r - 1) + k - 1] = -std::sin(2.0L * pi * j * k / L);
        }
      }
      const SplitSignal x = RandomSignal(L, r * 31 + m);
      std::vector<double> re(L * stride, 5.0), im(L * stride, 5.0);
      // Value e = j + k * m belongs to column j and row k, so a column's values lie m apart and
      // are 2 * m doubles from each other in memory.
      for (std::int32_t e = 0; e < L; ++e) {
        re[e * stride] = x.re[e];
        im[e * stride] = x.im[e];
      }
      ComplexTwiddlePassTable[r](re.data(), im.data(), twCos.data(),
                                 twSin.data(), stride, m);
      long double err = 0.0L;
      for (std::int32_t j = 0; j < m; ++j) {
        for (std::int32_t s = 0; s < r; ++s) {
          long double wr = 0.0L, wi = 0.0L;
          for (std::int32_t k = 0; k < r; ++k) {
            // The first term is the twiddle of row k in column j, the second the r-point DFT from
            // row k to bin s. Adding the angles does both multiplications in one.
            const long double a = -2.0L * pi * (j * k) / L - 2.0L * pi * k * s / r;
            const long double xr = x.re[j + k * m], xi = x.im[j + k * m];
            wr += xr * std::cos(a) - xi * std::sin(a);
            wi += xr * std::sin(a) + xi * std::cos(a);
          }
          // The pass works in place: bin s of column j lands where row s of that column was.
          const std::int32_t e = (j + s * m) * stride;
          err = std::max(err, std::hypot(re[e] - wr, im[e] - wi));
          EXPECT_EQ(re[e + 1], 5.0);
        }
      }
      EXPECT_LT(err, 1e-12);
    }
  }
}

}  // namespace
}  // namespace qen
