// The digital sections of the IIR design families, shared by the cascade
// designs and the one-shot filters.
//
// Every design is an analog prototype of unit band edge: at most one
// first-order part s0/(s + s0) (odd orders) and floor(N/2) second-order
// parts g rho/(s^2 + 2 sigma s + rho), or g (rho/Omega^2)(s^2 + Omega^2)/(...)
// for the families with zeros.  Each part is mapped with prewarped edges
// (t = tan(pi f/fs)) by s = u/(t v) (lowpass), s = t v/u (highpass),
// s = Q/(W u v) (bandpass) or s = W u v/Q (bandstop), with u = 1 - d,
// v = 1 + d, d = z^-1, Q = u^2 + P v^2, P = tL tH and W = tH - tL, and both
// polynomials are divided by the constant term of the denominator.
#pragma once

#include <cstdint>

#include "filters/elliptic_helpers.h"

namespace qen {

enum class IIRFamily {
  kBesselType,        // poles on the unit circle, imaginary parts evenly spaced
  kButterworth,
  kChebyshev,         // passband ripple
  kInverseChebyshev,  // stopband attenuation from the cut-off on
  kElliptic,          // both
};

// Which of the dB parameters a family takes.
inline bool IIRFamilyTakesRipple(IIRFamily family) {
  return family == IIRFamily::kChebyshev || family == IIRFamily::kElliptic;
}
inline bool IIRFamilyTakesAttenuation(IIRFamily family) {
  return family == IIRFamily::kElliptic || family == IIRFamily::kInverseChebyshev;
}

// What a design is made from.  For lowpass and highpass fLow is the cut-off
// and fHigh is not used.  Ripple and attenuation in dB, used only by the
// families that take them.
struct IIRDesign {
  IIRFamily family;
  std::int32_t type;
  std::int32_t order;
  double fs;
  double fLow;
  double fHigh;
  double ripple;
  double attenuation;
};

// One digital section: a[0..degree-1] = a1..a_degree (leading 1 not stored)
// and b[0..degree] = b0..b_degree.  degree is 1 for the first-order part of
// a lowpass or highpass filter, 2 for the other parts of those and for the
// first-order part of a band filter, 4 for the other parts of a band filter.
struct IIRSection {
  int degree;
  double a[4];
  double b[5];
};

// The sections of one design in their order: the first-order part first for
// an odd order, then the second-order parts m = 0, 1, ...  The type must be
// 0..3 and the order at least 1; other values are the caller's to refuse.
class IIRSectionGenerator {
 public:
  explicit IIRSectionGenerator(const IIRDesign& design);

  std::int64_t SectionCount() const { return sections_; }
  IIRSection Section(std::int64_t index) const;

  // The Chebyshev bandpass and bandstop of even order take their gain
  // 10^(-ripple/20) after the last section rather than in a section's
  // numerator; true with that factor in *gain for them.
  bool OutputGain(double* gain) const;

 private:
  // The section num/den (degree+1 coefficients each) divided by den[0].
  static IIRSection Map(const double* num, const double* den, int degree);

  IIRDesign design_;
  std::int64_t sections_ = 0;
  bool odd_ = false;
  bool band_ = false;
  // s = ns/ds as polynomials in d, and the products a second-order part
  // needs (lengths 2 and 3, or 3 and 5 for the band types).
  double ns_[3] = {};
  double ds_[3] = {};
  double ns2_[5] = {};
  double nsds_[5] = {};
  double ds2_[5] = {};
  // Family parameters.
  double sh_ = 0.0;
  double ch_ = 0.0;
  double gain_ = 1.0;  // Chebyshev 1/sqrt(E), elliptic 1/sqrt(1 + eps^2)
  EllipticParameters elliptic_ = {};
};

}  // namespace qen
