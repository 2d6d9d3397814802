// Complex FFT execution: the recursive decimation in time over the plan's
// factors.  Each stage splits its sequence into p interleaved subsequences,
// transforms them into consecutive blocks of the output and combines the
// blocks in place with the twiddle pass of its factor; the last factor is a
// first pass that reads the input directly, so no digit-reversal pass is
// needed.
#include "fft/complex_fft.h"

#include <cstddef>
#include <limits>

#include "fft/prime_dft.h"

namespace qen {
namespace {

// The first pass of the factor at `index`, howmany transforms of it.
StatusCode RunFirstPass(const FftPlan* plan, std::int32_t index,
                        const double* in_re, const double* in_im,
                        double* out_re, double* out_im, std::ptrdiff_t in_stride,
                        std::ptrdiff_t out_stride, std::int32_t howmany) {
  const std::int32_t q = plan->factors[index];
  const std::int32_t is = static_cast<std::int32_t>(in_stride);
  const std::int32_t os = static_cast<std::int32_t>(out_stride);
  switch (plan->kinds[index]) {
    case FftFactorKind::CodeletRadix:
      plan->complexFirstPass[index](in_re, in_im, out_re, out_im, is, os,
                                    howmany);
      return kSuccess;
    case FftFactorKind::DirectPrime:
      return DirectComplexFirstPass(q, in_re, in_im, out_re, out_im,
                                    plan->factorData[index], is, os, howmany);
    case FftFactorKind::RaderPrime:
      return RaderComplexFirstPass(q, in_re, in_im, out_re, out_im,
                                   plan->factorData[index], is, os, howmany);
  }
  return kSuccess;
}

// Sub-transforms computed side by side: `count` sub-transforms of one shape,
// sub-transform g with its input at g `in` and its output at out[g] from
// the stage's arrays.  Their first passes run together, one sub-transform
// per vector lane, so that the inputs of neighbouring sub-transforms,
// adjacent in memory, are loaded together; every value is computed as it is
// alone.
constexpr std::int32_t kMaxGroups = 8;
// The first stage's sub-transforms go four at a time, or eight where the
// first factor is at least 8 and they are this long: the grouped first pass
// then reads two neighbouring cache lines of input at every place instead
// of one (at 2^20, where each place is a page of its own, the first three
// stages took 7 % less time this way).
constexpr std::int32_t kNarrowGroups = 4;
constexpr std::int64_t kWideGroupLength = 32768;
struct Groups {
  std::int32_t count;
  std::ptrdiff_t in;
  std::ptrdiff_t out[kMaxGroups];
};

// The twiddle pass of the factor at `index` over m columns.
StatusCode RunTwiddlePass(const FftPlan* plan, std::int32_t index,
                          double* out_re, double* out_im,
                          std::ptrdiff_t out_stride, std::int64_t m) {
  const std::int32_t p = plan->factors[index];
  const FftFactorData* data = plan->factorData[index];
  const std::int32_t os = static_cast<std::int32_t>(out_stride);
  const std::int32_t columns = static_cast<std::int32_t>(m);
  switch (plan->kinds[index]) {
    case FftFactorKind::CodeletRadix:
      if (plan->complexLaneTwiddlePass[index] != nullptr &&
          data->laneTwiddleCos != nullptr) {
        plan->complexLaneTwiddlePass[index](
            out_re, out_im, data->twiddleCos, data->twiddleSin,
            data->laneTwiddleCos, data->laneTwiddleSin, os, columns);
        return kSuccess;
      }
      // A stage without the lane-layout copy has many columns: computing
      // its twiddles beats streaming them from the table.
      if (plan->complexRecurrenceTwiddlePass[index] != nullptr &&
          data->laneTwiddleCos == nullptr &&
          plan->complexRecurrenceTwiddlePass[index](out_re, out_im, os,
                                                    columns)) {
        return kSuccess;
      }
      plan->complexTwiddlePass[index](out_re, out_im, data->twiddleCos,
                                      data->twiddleSin, os, columns);
      return kSuccess;
    case FftFactorKind::DirectPrime:
      return DirectComplexTwiddlePass(p, out_re, out_im, data, os, columns);
    case FftFactorKind::RaderPrime:
      return RaderComplexTwiddlePass(p, out_re, out_im, data, os, columns);
  }
  return kSuccess;
}

// The stage of the factor at `index` on the sub-transforms of length L of
// `groups`.
StatusCode ComplexFftStage(std::int64_t L, const FftPlan* plan,
                           std::int32_t index, const double* in_re,
                           const double* in_im, double* out_re, double* out_im,
                           std::ptrdiff_t in_stride, std::ptrdiff_t out_stride,
                           const Groups& groups, bool twiddle = true) {
  const std::int32_t p = plan->factors[index];
  const std::int64_t m = L / p;
  StatusCode status = kSuccess;
  if (index == plan->factorCount - 2) {
    // The next factor is the last one: its first pass computes all p
    // sub-transforms at once.
    if (groups.count > 1) {
      plan->complexFirstPassGroups[index + 1](
          in_re, in_im, out_re, out_im, static_cast<std::int32_t>(in_stride),
          static_cast<std::int32_t>(out_stride), p, groups.count, groups.in,
          groups.out);
    } else {
      status = RunFirstPass(plan, index + 1, in_re, in_im, out_re, out_im,
                            in_stride, out_stride, p);
      if (status < 0) return status;
    }
  } else {
    for (std::int32_t r = 0; r < p; ++r) {
      status = ComplexFftStage(m, plan, index + 1, in_re + r * in_stride,
                               in_im + r * in_stride,
                               out_re + r * m * out_stride,
                               out_im + r * m * out_stride, p * in_stride,
                               out_stride, groups);
      if (status < 0) return status;
    }
  }
  if (!twiddle) return status;
  if (groups.count > 1 && plan->kinds[index] == FftFactorKind::CodeletRadix &&
      plan->complexTwiddlePassGroups[index] != nullptr) {
    // The sub-transforms' twiddle passes in one call, which pairs their
    // columns left over after the blocks of four.
    const FftFactorData* data = plan->factorData[index];
    const bool lanes = plan->complexLaneTwiddlePass[index] != nullptr &&
                       data->laneTwiddleCos != nullptr;
    plan->complexTwiddlePassGroups[index](
        out_re, out_im, data->twiddleCos, data->twiddleSin,
        lanes ? data->laneTwiddleCos : nullptr,
        lanes ? data->laneTwiddleSin : nullptr,
        static_cast<std::int32_t>(out_stride), static_cast<std::int32_t>(m),
        groups.count, groups.out);
    return status;
  }
  for (std::int32_t g = 0; g < groups.count; ++g) {
    const std::ptrdiff_t o = groups.out[g];
    status = RunTwiddlePass(plan, index, out_re + o, out_im + o, out_stride, m);
    if (status < 0) return status;
  }
  return status;
}

// The whole transform.  With three or more factors and a grouped first pass
// for the last one, the sub-transforms of the first stage go four (or eight)
// at a time (with a first factor of 2, two of the first stage times two of
// the second): their inputs are neighbours, where the first passes of one
// sub-transform alone read one value per cache line.
// With firstTwiddle false the twiddle pass of the first factor, the last
// pass, is left out.
StatusCode ComplexFftTop(const FftPlan* plan, const double* in_re,
                         const double* in_im, double* out_re, double* out_im,
                         std::ptrdiff_t in_stride, std::ptrdiff_t out_stride,
                         bool firstTwiddle = true) {
  const std::int32_t last = plan->factorCount - 1;
  if (plan->factorCount < 3 || plan->kinds[last] != FftFactorKind::CodeletRadix ||
      plan->complexFirstPassGroups[last] == nullptr) {
    return ComplexFftStage(plan->length, plan, 0, in_re, in_im, out_re, out_im,
                           in_stride, out_stride, Groups{1, 0, {0}},
                           firstTwiddle);
  }
  const std::int32_t p = plan->factors[0];
  const std::int64_t m = plan->length / p;
  StatusCode status = kSuccess;
  if (p == 2 && plan->factorCount >= 4) {
    // Sub-transform (r0, r1) of the second stage reads from (r0 + 2 r1) and
    // writes at r0 m + r1 m1.
    const std::int32_t p1 = plan->factors[1];
    const std::int64_t m1 = m / p1;
    for (std::int32_t a = 0; a < p1; a += 2) {
      Groups groups{p1 - a < 2 ? 2 : 4, in_stride, {0}};
      for (std::int32_t c = 0; c < groups.count; ++c) {
        groups.out[c] = ((c & 1) * m + (c >> 1) * m1) * out_stride;
      }
      const std::ptrdiff_t i0 = 2 * a * in_stride;
      const std::ptrdiff_t o0 = a * m1 * out_stride;
      status = ComplexFftStage(m1, plan, 2, in_re + i0, in_im + i0,
                               out_re + o0, out_im + o0, 2 * p1 * in_stride,
                               out_stride, groups);
      if (status < 0) return status;
    }
    for (std::int32_t r = 0; r < 2; ++r) {
      const std::ptrdiff_t o = r * m * out_stride;
      status = RunTwiddlePass(plan, 1, out_re + o, out_im + o, out_stride, m1);
      if (status < 0) return status;
    }
  } else {
    const std::int32_t width =
        p >= 8 && m >= kWideGroupLength ? kMaxGroups : kNarrowGroups;
    for (std::int32_t r = 0; r < p; r += width) {
      Groups groups{p - r < width ? p - r : width, in_stride, {0}};
      for (std::int32_t g = 0; g < groups.count; ++g) {
        groups.out[g] = g * m * out_stride;
      }
      status = ComplexFftStage(m, plan, 1, in_re + r * in_stride,
                               in_im + r * in_stride,
                               out_re + r * m * out_stride,
                               out_im + r * m * out_stride, p * in_stride,
                               out_stride, groups);
      if (status < 0) return status;
    }
  }
  if (!firstTwiddle) return status;
  return RunTwiddlePass(plan, 0, out_re, out_im, out_stride, m);
}

// The passes index with 32-bit strides: the farthest element of either
// array, (n-1) * stride, must fit.
bool ExtentFits(std::int32_t n, std::int32_t stride) {
  return (static_cast<std::int64_t>(n) - 1) * stride <=
         std::numeric_limits<std::int32_t>::max();
}

}  // namespace

StatusCode ExecuteComplexFft(const FftPlan* plan, const double* in_re,
                             const double* in_im, double* out_re,
                             double* out_im, std::int32_t in_stride,
                             std::int32_t out_stride, std::int32_t n) {
  if (plan->length != n) return -1;
  if (!ExtentFits(n, in_stride) || !ExtentFits(n, out_stride)) {
    return kNoMemory;
  }
  if (n == 1) {
    out_re[0] = in_re[0];
    out_im[0] = in_im[0];
    return kSuccess;
  }
  if (plan->factorCount != 1) {
    return ComplexFftTop(plan, in_re, in_im, out_re, out_im, in_stride,
                         out_stride);
  }
  return RunFirstPass(plan, 0, in_re, in_im, out_re, out_im, in_stride,
                      out_stride, 1);
}

StatusCode ExecuteComplexFftSubTransforms(const FftPlan* plan,
                                         const double* in_re,
                                         const double* in_im, double* out_re,
                                         double* out_im,
                                         std::int32_t in_stride,
                                         std::int32_t out_stride,
                                         std::int32_t n) {
  if (plan->length != n || plan->factorCount < 2) return -1;
  if (!ExtentFits(n, in_stride) || !ExtentFits(n, out_stride)) {
    return kNoMemory;
  }
  return ComplexFftTop(plan, in_re, in_im, out_re, out_im, in_stride,
                       out_stride, false);
}

StatusCode ExecuteInverseComplexFft(const FftPlan* plan, const double* in_re,
                                    const double* in_im, double* out_re,
                                    double* out_im, std::int32_t in_stride,
                                    std::int32_t out_stride, std::int32_t n) {
  if (plan->length != n) return -1;
  StatusCode status = ExecuteComplexFft(plan, in_re, in_im, out_re, out_im,
                                        in_stride, out_stride, n);
  if (status < 0) return status;
  ForwardToInverseSpectrum(out_re, out_im, out_stride, n);
  return status;
}

void ForwardToInverseSpectrum(double* re, double* im, std::int32_t stride,
                              std::int32_t n) {
  // The forward transform read in reverse order is the inverse: exchange
  // bins k and n-k, scaling by 1/n on the way.
  const double c = 1.0 / static_cast<double>(n);
  const std::ptrdiff_t os = stride;
  for (std::ptrdiff_t k = 1; k <= (n - 1) / 2; ++k) {
    const std::ptrdiff_t a = k * os;
    const std::ptrdiff_t b = (n - k) * os;
    const double r = re[a];
    const double i = im[a];
    re[a] = re[b] * c;
    im[a] = im[b] * c;
    re[b] = r * c;
    im[b] = i * c;
  }
  re[0] *= c;
  im[0] *= c;
  if (n % 2 == 0) {
    re[(n / 2) * os] *= c;
    im[(n / 2) * os] *= c;
  }
}

}  // namespace qen
