/*
 * Checks the design arguments in a fixed order, then has a section generator compute each section
 * and stores it in the arrays of the caller's record, whose type and order select the design.
 * Every check precedes the first write, so a refused design leaves the record unchanged. The
 * direct-form entry runs the same design on a temporary record and multiplies it out into the
 * caller's arrays.
 */
#include "filters/iir_designs.h"

#include "filters/iir_filter_record.h"

namespace qen {
StatusCode DesignIIRFilter(IIRFamily family, double fs, double fLow,
                           double fHigh, double ripple, double attenuation,
                           IIRFilter* filter) {
  if (filter == nullptr) return kBadIIRFilter;
  const std::int32_t type = filter->type;
  // A lowpass or highpass cut-off has an upper edge halfway to fs/2, so that
  // the band checks below refuse a cut-off at or above fs/2.
  if (type == kIIRLowpass || type == kIIRHighpass) fHigh = (fs * 0.5 + fLow) * 0.5;
  if (filter->order < 1) return kOrderNotPositive;
  // With fs = 1000 a lowpass cut-off of 600 gives fHigh = 550, below fLow, so it is refused here
  // and not by the fs/2 test.
  if (!(0.0 < fLow) || !(0.0 < fHigh) || !(fLow < fHigh) || fs <= 0.0) {
    return kBandEdgesRange;
  }
  if (family == IIRFamily::kInverseChebyshev && attenuation <= 0.0) {
    return kAttenuationNotPositive;
  }
  if (fHigh > fs / 2.0 || fLow > fs / 2.0) return kCutoffRange;
  if (IIRFamilyTakesRipple(family)) {
    if (ripple <= 0.0) return kRippleNotPositive;
    if (family == IIRFamily::kElliptic) {
      if (attenuation <= 0.0) return kAttenuationNotPositive;
      if (ripple >= attenuation) return kAttenuationBelowRipple;
    }
  }
  if (!IsIIRFilterType(type)) return kInvalidSelection;
  const std::int64_t sections = IIRSectionCount(filter->order);
  const std::int64_t k = IIRSectionDegree(type);
  // Each section stores k values in a, its leading 1 being implied, and k + 1 in b: three sections
  // with k = 2 need 6 and 9.
  if (filter->aCount < k * sections || filter->bCount < (k + 1) * sections ||
      filter->a == nullptr || filter->b == nullptr) {
    return kBadIIRFilter;
  }

  const IIRSectionGenerator generator(
      {family, type, filter->order, fs, fLow, fHigh, ripple, attenuation});
  for (std::int64_t s = 0; s < sections; ++s) {
    const IIRSection section = generator.Section(s);
    double* a = filter->a + s * k;
    double* b = filter->b + s * (k + 1);
    // The first-order part of an odd order is padded with zeros.
    for (int j = 0; j < k; ++j) a[j] = j < section.degree ? section.a[j] : 0.0;
    for (int j = 0; j <= k; ++j) b[j] = j <= section.degree ? section.b[j] : 0.0;
  }
  double gain = 1.0;
  if (generator.OutputGain(&gain)) {
    double* b = filter->b + (sections - 1) * (k + 1);
    // The sections run in series, so scaling one numerator scales the whole output; scaling each
    // would apply the gain once per section.
    for (int j = 0; j <= k; ++j) b[j] = b[j] * gain;
  }
  return kSuccess;
}

StatusCode DesignIIRDirectForm(IIRFamily family, std::int32_t type,
                               std::int32_t order, double fs, double fLow,
                               double fHigh, double ripple, double attenuation,
                               double* a, std::int32_t aLen, double* b,
                               std::int32_t bLen) {
  IIRFilter* filter = AllocateIIRFilter(type, order);
  if (filter == nullptr) return kNoMemory;
  StatusCode status =
      DesignIIRFilter(family, fs, fLow, fHigh, ripple, attenuation, filter);
  // The conversion runs only after a successful design, so the first failure is the one returned;
  // the record is freed either way.
  if (status == kSuccess) status = IIRFilterToDirectForm(filter, a, aLen, b, bLen);
  FreeIIRFilter(filter);
  return status;
}

}  // namespace qen
