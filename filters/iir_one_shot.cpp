/*
 * Runs a whole IIR design over one array. The arguments are checked first, before any sample is
 * touched. An IIRSectionGenerator built from the design then hands out one section at a time, and
 * each section sweeps the full array before the next is made, so the output of one is the input of
 * the next. Any gain the sections do not carry is multiplied in last.
 */
#include "filters/iir_one_shot.h"

#include <cstring>

#include "filters/iir_filter_record.h"

namespace qen {
namespace {

// One section of degree K over x[0..n-1] in place, in direct form I:
//   out[i] = b0 in[i] + b1 in[i-1] + ... + bK in[i-K]
//            - a1 out[i-1] - ... - aK out[i-K],
// the values before index 0 taken as 0.  The last K inputs and outputs are
// kept in locals, since each output replaces its input.
template <int K>
void FilterSectionInPlace(double* x, std::int64_t n, const IIRSection& section) {
  double a[K];
  double b[K + 1];
  for (int j = 0; j < K; ++j) a[j] = section.a[j];
  for (int j = 0; j <= K; ++j) b[j] = section.b[j];
  double in[K] = {};
  double out[K] = {};
  for (std::int64_t i = 0; i < n; ++i) {
    const double xi = x[i];
    double acc = b[0] * xi;
    for (int j = 0; j < K; ++j) acc = acc + b[j + 1] * in[j];
    for (int j = 0; j < K; ++j) acc = acc - a[j] * out[j];
    // Shift from the oldest slot down so that each value moves before it is overwritten: for K =
    // 4, slot 3 takes slot 2, then 2 takes 1, then 1 takes 0. For K = 1 nothing shifts.
    for (int j = K - 1; j > 0; --j) {
      in[j] = in[j - 1];
      out[j] = out[j - 1];
    }
    in[0] = xi;
    out[0] = acc;
    x[i] = acc;
  }
}

// The order of the tests fixes which status is returned when several arguments are bad.
StatusCode CheckOneShot(IIRFamily family, bool band, std::int32_t n,
                        double fs, double fLow, double fHigh, double ripple,
                        double attenuation, std::int32_t order) {
  if (n < 1) return kSamplesNotPositive;
  if (order < 1) return kOrderNotPositive;
  if (fLow <= 0.0 || (band && fHigh <= 0.0) || fs <= 0.0) return kBandEdgesRange;
  if (IIRFamilyTakesRipple(family) && ripple <= 0.0) return kRippleNotPositive;
  if (IIRFamilyTakesAttenuation(family) && attenuation <= 0.0) {
    return kAttenuationNotPositive;
  }
  if (family == IIRFamily::kElliptic && ripple >= attenuation) {
    return kAttenuationBelowRipple;
  }
  if (band && fHigh <= fLow) return kBandEdgesRange;
  // Only the highest edge needs this test, since fHigh > fLow holds by now. With fs = 1000, an
  // edge of 500 passes and 501 gives kCutoffRange.
  if ((band ? fHigh : fLow) > fs / 2.0) return kCutoffRange;
  return kSuccess;
}

}  // namespace

StatusCode OneShotIIRFilter(IIRFamily family, std::int32_t type, double* x,
                            std::int32_t n, double fs, double fLow,
                            double fHigh, double ripple, double attenuation,
                            std::int32_t order, double* y) {
  const bool band = IsIIRBandType(type);
  const StatusCode status = CheckOneShot(family, band, n, fs, fLow, fHigh,
                                         ripple, attenuation, order);
  if (status != kSuccess) return status;
  double* work = x;
  // y == x is left out because memcpy must not be given overlapping blocks.
  if (y != nullptr && y != x) {
    std::memcpy(y, x, static_cast<std::size_t>(n) * sizeof(double));
    work = y;
  }
  const IIRSectionGenerator generator(
      {family, type, order, fs, fLow, fHigh, ripple, attenuation});
  for (std::int64_t s = 0; s < generator.SectionCount(); ++s) {
    const IIRSection section = generator.Section(s);
    // The degree becomes a template argument, so the loop lengths are fixed at compile time. The
    // generator makes degrees 1, 2 and 4 only, so the default case is degree 4.
    switch (section.degree) {
      case 1:
        FilterSectionInPlace<1>(work, n, section);
        break;
      case 2:
        FilterSectionInPlace<2>(work, n, section);
        break;
      default:
        FilterSectionInPlace<4>(work, n, section);
        break;
    }
  }
  double gain = 1.0;
  if (generator.OutputGain(&gain)) {
    for (std::int32_t i = 0; i < n; ++i) work[i] = work[i] * gain;
  }
  return kSuccess;
}

}  // namespace qen
