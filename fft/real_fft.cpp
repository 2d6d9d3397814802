// Real FFT execution in half-complex order.  Each stage splits its sequence
// into p interleaved subsequences, transforms them into consecutive
// half-complex blocks of the output and combines the blocks in place with
// the real twiddle pass of its factor; the last factor is a real first pass
// that reads the input directly.
#include "fft/real_fft.h"

#include <cstddef>
#include <limits>

#include "fft/real_pass_bodies.h"
#include "fft/real_prime_dft.h"

namespace qen {
namespace {

// The real first pass of the factor at `index`, howmany transforms of it.
StatusCode RunRealFirstPass(const FftPlan* plan, std::int32_t index,
                            const double* in, double* out,
                            std::ptrdiff_t in_stride, std::ptrdiff_t out_stride,
                            std::int32_t howmany) {
  const std::int32_t q = plan->factors[index];
  const std::int32_t is = static_cast<std::int32_t>(in_stride);
  const std::int32_t os = static_cast<std::int32_t>(out_stride);
  switch (plan->kinds[index]) {
    case FftFactorKind::CodeletRadix:
      plan->realFirstPass[index](in, out, is, os, howmany);
      return kSuccess;
    case FftFactorKind::DirectPrime:
      return DirectRealFirstPass(q, in, out, plan->factorData[index], is, os,
                                 howmany);
    case FftFactorKind::RaderPrime:
      return RaderRealFirstPass(q, in, out, plan->factorData[index], is, os,
                                howmany);
  }
  return kSuccess;
}

// The real twiddle pass of the factor at `index` on the m columns of `out`.
StatusCode RunRealTwiddlePass(const FftPlan* plan, std::int32_t index,
                              double* out, std::ptrdiff_t out_stride,
                              std::int64_t m) {
  const std::int32_t p = plan->factors[index];
  const FftFactorData* data = plan->factorData[index];
  const std::int32_t os = static_cast<std::int32_t>(out_stride);
  const std::int32_t columns = static_cast<std::int32_t>(m);
  switch (plan->kinds[index]) {
    case FftFactorKind::CodeletRadix:
      if (plan->realLaneTwiddlePass[index] != nullptr &&
          data->realLaneTwiddleCos != nullptr) {
        plan->realLaneTwiddlePass[index](
            out, data->twiddleCos, data->twiddleSin, data->realLaneTwiddleCos,
            data->realLaneTwiddleSin, os, columns);
      } else if (plan->realRecurrenceTwiddlePass[index] != nullptr) {
        plan->realRecurrenceTwiddlePass[index](out, data->twiddleCos,
                                               data->twiddleSin, os, columns);
      } else {
        plan->realTwiddlePass[index](out, data->twiddleCos, data->twiddleSin,
                                     os, columns);
      }
      return kSuccess;
    case FftFactorKind::DirectPrime:
      return DirectRealTwiddlePass(p, out, data, os, columns);
    case FftFactorKind::RaderPrime:
      return RaderRealTwiddlePass(p, out, data, os, columns);
  }
  return kSuccess;
}

// The stage of the factor at `index` on a sub-transform of length L.
StatusCode RealFftStage(std::int64_t L, const FftPlan* plan, std::int32_t index,
                        const double* in, double* out, std::ptrdiff_t in_stride,
                        std::ptrdiff_t out_stride) {
  const std::int32_t p = plan->factors[index];
  const std::int64_t m = L / p;
  StatusCode status = kSuccess;
  if (index == plan->factorCount - 2) {
    // The next factor is the last one: its first pass computes all p
    // sub-transforms at once.
    status = RunRealFirstPass(plan, index + 1, in, out, in_stride, out_stride, p);
    if (status < 0) return status;
  } else {
    for (std::int32_t r = 0; r < p; ++r) {
      status = RealFftStage(m, plan, index + 1, in + r * in_stride,
                            out + r * m * out_stride, p * in_stride, out_stride);
      if (status < 0) return status;
    }
  }
  const StatusCode pass = RunRealTwiddlePass(plan, index, out, out_stride, m);
  return plan->kinds[index] == FftFactorKind::CodeletRadix ? status : pass;
}

// The same stage with every first pass below it done already: only the
// twiddle passes, in the order of RealFftStage.
// With lastDone the last twiddle stage (the factor before the last) is done
// too, by the fused first pass.
StatusCode RealTwiddleStages(std::int64_t L, const FftPlan* plan,
                             std::int32_t index, double* out,
                             std::ptrdiff_t out_stride, bool lastDone) {
  const std::int32_t p = plan->factors[index];
  const std::int64_t m = L / p;
  const std::int32_t child = index + 1;
  if (child == plan->factorCount - 2 && lastDone) {
    // The sub-spectra below are complete.
  } else if (child == plan->factorCount - 2 &&
      plan->kinds[child] == FftFactorKind::CodeletRadix &&
      plan->realTwiddleBatchPass[child] != nullptr) {
    // The p sub-spectra below are the last twiddle stage: one batch pass.
    const FftFactorData* data = plan->factorData[child];
    plan->realTwiddleBatchPass[child](
        out, data->twiddleCos, data->twiddleSin, data->realLaneTwiddleCos,
        data->realLaneTwiddleSin, static_cast<std::int32_t>(out_stride),
        static_cast<std::int32_t>(m / plan->factors[child]), p,
        m * out_stride);
  } else if (index < plan->factorCount - 2) {
    for (std::int32_t r = 0; r < p; ++r) {
      const StatusCode status =
          RealTwiddleStages(m, plan, index + 1, out + r * m * out_stride,
                            out_stride, lastDone);
      if (status < 0) return status;
    }
  }
  return RunRealTwiddlePass(plan, index, out, out_stride, m);
}

// The first passes of all the sub-transforms of RealFftStage as one scatter
// pass.  With the last factor R and N = n/R columns, the leaf first pass
// that RealFftStage reaches through the digits r_i < p_i of the factors
// p_0 .. p_(c-2) before it transforms column
// u = r_0 + p_0 (r_1 + p_1 (r_2 + ...)), which reads in[(u + N j) in_stride],
// into the block at position r_0 p_1 .. p_(c-2) + r_1 p_2 .. p_(c-2) + ...
// + r_(c-2) (times R): the digits in reverse order.
void RunScatterFirstPass(const FftPlan* plan, const double* in, double* out,
                         std::ptrdiff_t in_stride, std::ptrdiff_t out_stride,
                         std::int64_t n) {
  const std::int32_t last = plan->factorCount - 1;
  const std::int64_t r = plan->factors[last];
  const std::int64_t columns = n / r;
  std::int64_t weight[kFftMaxFactors];
  std::int32_t digit[kFftMaxFactors];
  weight[last - 1] = 1;
  for (std::int32_t i = last - 1; i > 0; --i) {
    weight[i - 1] = weight[i] * plan->factors[i];
  }
  for (std::int32_t i = 0; i < last; ++i) digit[i] = 0;
  const RealScatterFirstPass pass = plan->realScatterFirstPass[last];
  constexpr std::int64_t kChunk = 256;
  std::ptrdiff_t blocks[kChunk];
  std::int64_t position = 0;
  const std::int64_t factor0 = plan->factors[0];
  const std::ptrdiff_t blockStep = r * out_stride;
  for (std::int64_t u0 = 0; u0 < columns; u0 += kChunk) {
    const std::int64_t count =
        columns - u0 < kChunk ? columns - u0 : kChunk;
    for (std::int64_t c = 0; c < count; ++c) {
      blocks[c] = position * blockStep;
      // The next column: add one to the digits, r_0 first.
      position += weight[0];
      if (++digit[0] < factor0) continue;
      digit[0] = 0;
      position -= factor0 * weight[0];
      for (std::int32_t i = 1; i < last; ++i) {
        position += weight[i];
        if (++digit[i] < plan->factors[i]) break;
        digit[i] = 0;
        position -= plan->factors[i] * weight[i];
      }
    }
    pass(in + u0 * in_stride, out, in_stride, columns * in_stride, out_stride,
         blocks, static_cast<std::int32_t>(count));
  }
}

// The fused form of the scatter first pass and the last twiddle stage (see
// RealFusedFirstPass in fft/passes.h).  With the factors p_0 .. p_(c-1),
// P = p_(c-2), R = p_(c-1) and Q = p_0 .. p_(c-3), the transform of length
// P R at block position T = r_0 p_1 .. p_(c-3) + r_1 p_2 .. p_(c-3) + ... +
// r_(c-3) of the last twiddle stage combines the first-pass columns
// U + Q k, k = 0 .. P-1, U = r_0 + p_0 (r_1 + p_1 (... + p_(c-4) r_(c-3))),
// in the notation of RunScatterFirstPass: consecutive U, consecutive input
// columns.  Returns false, having done nothing, where the plan has no fused
// pass, too few transforms to fill its lanes or long crowded columns.
bool RunFusedFirstPass(const FftPlan* plan, const double* in, double* out,
                       std::ptrdiff_t in_stride, std::ptrdiff_t out_stride,
                       std::int64_t n) {
  const RealFusedFirstPass pass = plan->realFusedFirstPass;
  if (pass == nullptr) return false;
  const std::int32_t last = plan->factorCount - 1;
  const std::int64_t r = plan->factors[last];
  const std::int64_t p = plan->factors[last - 1];
  const std::int64_t transforms = n / (p * r);
  // Samples in rows that crowd into a few cache sets would be fetched again
  // for each group of lanes: there, at strides above 1, the scatter pass,
  // which copies chunks of columns out, does better (at stride 1 the fused
  // pass copies groups of transforms out).
  const std::int64_t sampleStep = (n / r) * in_stride;
  if (transforms < 4 ||
      (in_stride != 1 && real_pass::LinesShareCacheSets(sampleStep))) {
    return false;
  }
  const std::int32_t top = last - 2;  // the digit of weight 1 in T
  std::int64_t weight[kFftMaxFactors];
  std::int32_t digit[kFftMaxFactors];
  weight[top] = 1;
  for (std::int32_t i = top; i > 0; --i) {
    weight[i - 1] = weight[i] * plan->factors[i];
  }
  for (std::int32_t i = 0; i <= top; ++i) digit[i] = 0;
  const FftFactorData* data = plan->factorData[last - 1];
  constexpr std::int64_t kChunk = 64;
  std::ptrdiff_t blocks[kChunk];
  std::int64_t position = 0;
  const std::ptrdiff_t blockStep = p * r * out_stride;
  for (std::int64_t u0 = 0; u0 < transforms; u0 += kChunk) {
    const std::int64_t count =
        transforms - u0 < kChunk ? transforms - u0 : kChunk;
    for (std::int64_t c = 0; c < count; ++c) {
      blocks[c] = position * blockStep;
      // The next transform: add one to the digits, r_0 first.
      for (std::int32_t i = 0; i <= top; ++i) {
        position += weight[i];
        if (++digit[i] < plan->factors[i]) break;
        digit[i] = 0;
        position -= plan->factors[i] * weight[i];
      }
    }
    pass(in + u0 * in_stride, out, in_stride, transforms * in_stride,
         sampleStep, out_stride, data->twiddleCos, data->twiddleSin,
         blocks, static_cast<std::int32_t>(count));
  }
  return true;
}

// The passes index with 32-bit strides: the farthest element of either
// array, (n-1) * stride, must fit, and strides are positive.
bool ExtentFits(std::int32_t n, std::int32_t stride) {
  return stride >= 1 && (static_cast<std::int64_t>(n) - 1) * stride <=
                            std::numeric_limits<std::int32_t>::max();
}

// The Hartley recombination of the bin pairs (k, n-k), 1 <= k < n/2:
// (a, b) becomes (a - b, a + b).  Position 0 and, for even n, n/2 stay.
void RecombinePairs(double* h, std::ptrdiff_t stride, std::int32_t n) {
  const std::int64_t last = (static_cast<std::int64_t>(n) + 1) / 2 - 1;
  for (std::int64_t k = 1; k <= last; ++k) {
    double* lower = h + k * stride;
    double* upper = h + (n - k) * stride;
    const double a = *lower;
    const double b = *upper;
    *lower = a - b;
    *upper = a + b;
  }
}

}  // namespace

StatusCode ExecuteRealFft(const FftPlan* plan, const double* in, double* out,
                          std::int32_t in_stride, std::int32_t out_stride,
                          std::int32_t n) {
  if (plan->length != n) return -1;
  if (!ExtentFits(n, in_stride) || !ExtentFits(n, out_stride)) {
    return kNoMemory;
  }
  if (n == 1) {
    out[0] = in[0];
    return kSuccess;
  }
  const std::int32_t last = plan->factorCount - 1;
  if (last == 1 && plan->kinds[1] == FftFactorKind::CodeletRadix &&
      plan->kinds[0] == FftFactorKind::CodeletRadix) {
    // Two codelet factors: the first pass puts its blocks in column order,
    // where the scatter pass would put them, and the one twiddle pass
    // follows (without the scatter pass's block offsets and the stage
    // walk, a fixed cost that shows at short lengths such as 1024).
    plan->realFirstPass[1](in, out, in_stride, out_stride, plan->factors[0]);
    return RunRealTwiddlePass(plan, 0, out, out_stride, n / plan->factors[0]);
  }
  if (last > 0 && plan->kinds[last] == FftFactorKind::CodeletRadix &&
      plan->realScatterFirstPass[last] != nullptr) {
    if (RunFusedFirstPass(plan, in, out, in_stride, out_stride, n)) {
      return RealTwiddleStages(n, plan, 0, out, out_stride, true);
    }
    RunScatterFirstPass(plan, in, out, in_stride, out_stride, n);
    return RealTwiddleStages(n, plan, 0, out, out_stride, false);
  }
  if (last > 0) {
    return RealFftStage(n, plan, 0, in, out, in_stride, out_stride);
  }
  return RunRealFirstPass(plan, 0, in, out, in_stride, out_stride, 1);
}

StatusCode ExecuteInverseRealFft(const FftPlan* plan, double* in, double* out,
                                 std::int32_t in_stride,
                                 std::int32_t out_stride, std::int32_t n) {
  // For a real signal H[k] = Re X[k] - Im X[k] is its Hartley transform,
  // which is its own inverse up to 1/n: form H/n in place of the spectrum,
  // transform it forwards and recombine the result.
  const double c = 1.0 / static_cast<double>(n);
  if (plan->length != n) return -1;
  if (!ExtentFits(n, in_stride) || !ExtentFits(n, out_stride)) {
    return kNoMemory;
  }
  const std::ptrdiff_t is = in_stride;
  for (std::int64_t k = 0; k < n; ++k) in[k * is] *= c;
  RecombinePairs(in, is, n);
  const StatusCode status =
      ExecuteRealFft(plan, in, out, in_stride, out_stride, n);
  if (status < 0) return status;
  RecombinePairs(out, out_stride, n);
  return status;
}

}  // namespace qen
