/*
 * Turns an IIR design into digital sections on demand. The constructor does the work common to all
 * sections: it writes the frequency mapping as a ratio of two polynomials, forms their products
 * and derives the family parameters. Section() then finds the poles and zeros of one analog part,
 * substitutes the mapping and lets Map() normalise the result. It changes no members, so sections
 * can be asked for in any order and repeatedly. A caller must also ask OutputGain(), because some
 * designs leave a factor outside their sections.
 */
#include "filters/iir_sections.h"

#include <cmath>
#include <numbers>

#include "filters/iir_filter_record.h"

namespace qen {
namespace {

constexpr double kPi = std::numbers::pi;

// r = p q for polynomials of `length` coefficients each (r has 2 length - 1).
void MultiplyPolynomials(const double* p, const double* q, int length, double* r) {
  // r is cleared before p and q are read, so it must not overlap either. With p = q = {1, -1} the
  // result is {1, -2, 1}.
  for (int i = 0; i < 2 * length - 1; ++i) r[i] = 0.0;
  for (int i = 0; i < length; ++i) {
    for (int j = 0; j < length; ++j) r[i + j] = r[i + j] + p[i] * q[j];
  }
}

}  // namespace

IIRSectionGenerator::IIRSectionGenerator(const IIRDesign& design)
    : design_(design),
      sections_(IIRSectionCount(design.order)),
      odd_(design.order % 2 != 0),
      band_(IsIIRBandType(design.type)) {
  const IIRDesign& d = design_;
  int length = 2;
  if (!band_) {
    // Prewarping places the digital cut-off exactly on the prototype's unit edge. For fLow = fs/4,
    // t is 1.
    const double t = std::tan(kPi * d.fLow / d.fs);
    const double u[2] = {1.0, -1.0};
    const double tv[2] = {t, t};
    const bool lowpass = d.type == kIIRLowpass;
    for (int j = 0; j < 2; ++j) {
      ns_[j] = lowpass ? u[j] : tv[j];
      ds_[j] = lowpass ? tv[j] : u[j];
    }
  } else {
    const double tL = std::tan(kPi * d.fLow / d.fs);
    const double tH = std::tan(kPi * d.fHigh / d.fs);
    const double P = tL * tH;
    const double W = tH - tL;
    // Q = (1 - d)^2 + P (1 + d)^2 collected by powers of d; W u v becomes W (1 - d^2), hence the
    // zero in the middle.
    const double q[3] = {1.0 + P, -2.0 * (1.0 - P), 1.0 + P};
    const double wuv[3] = {W, 0.0, -W};
    const bool bandpass = d.type == kIIRBandpass;
    for (int j = 0; j < 3; ++j) {
      ns_[j] = bandpass ? q[j] : wuv[j];
      ds_[j] = bandpass ? wuv[j] : q[j];
    }
    length = 3;
  }
  MultiplyPolynomials(ns_, ns_, length, ns2_);
  MultiplyPolynomials(ns_, ds_, length, nsds_);
  MultiplyPolynomials(ds_, ds_, length, ds2_);

  const double n = static_cast<double>(d.order);
  switch (d.family) {
    case IIRFamily::kChebyshev: {
      const double e = std::pow(10.0, 0.1 * d.ripple);
      // x is exp(asinh(1/eps)/n) with eps^2 = e - 1, so sh_ and ch_ are the hyperbolic sine and
      // cosine of asinh(1/eps)/n. The ripple must be positive, or e - 1 would not be.
      const double x = std::pow((std::sqrt(e) + 1.0) / std::sqrt(e - 1.0), 1.0 / n);
      sh_ = (x - 1.0 / x) / 2.0;
      ch_ = (x + 1.0 / x) / 2.0;
      gain_ = 1.0 / std::sqrt(e);
      break;
    }
    case IIRFamily::kInverseChebyshev: {
      // Here e is the eps that gives the attenuation at the unit edge: 20 dB gives 1/sqrt(99),
      // about 0.1005.
      const double e = 1.0 / std::sqrt(std::pow(10.0, 0.1 * d.attenuation) - 1.0);
      const double x = std::pow((std::sqrt(1.0 + e * e) + 1.0) / e, 1.0 / n);
      sh_ = (x - 1.0 / x) / 2.0;
      ch_ = (x + 1.0 / x) / 2.0;
      break;
    }
    case IIRFamily::kElliptic:
      EllipticFilterParameters(d.ripple, d.attenuation, d.order, &elliptic_);
      gain_ = 1.0 / std::sqrt(1.0 + elliptic_.eps * elliptic_.eps);
      break;
    case IIRFamily::kBesselType:
    case IIRFamily::kButterworth:
      break;
  }
}

bool IIRSectionGenerator::OutputGain(double* gain) const {
  // *gain is left untouched when there is no such factor.
  if (design_.family != IIRFamily::kChebyshev || !band_ || odd_) return false;
  *gain = gain_;
  return true;
}

IIRSection IIRSectionGenerator::Map(const double* num, const double* den,
                                     int degree) {
  IIRSection section{};
  section.degree = degree;
  // Example: order 1 Butterworth lowpass at fs/4 has num {1, 1} and den {2, 0}, giving a1 = 0 and
  // b = {0.5, 0.5}.
  for (int j = 1; j <= section.degree; ++j) section.a[j - 1] = den[j] / den[0];
  for (int j = 0; j <= section.degree; ++j) section.b[j] = num[j] / den[0];
  return section;
}

IIRSection IIRSectionGenerator::Section(std::int64_t index) const {
  const IIRDesign& d = design_;
  const double n = static_cast<double>(d.order);
  if (odd_ && index == 0) {
    // The first-order part s0/(s + s0): num = s0 ds, den = ns + s0 ds.
    double s0 = 1.0;
    switch (d.family) {
      case IIRFamily::kChebyshev:
        // A band filter of order 1 keeps the pole at -1: the ripple does not
        // enter.
        s0 = (band_ && d.order == 1) ? 1.0 : sh_;
        break;
      case IIRFamily::kInverseChebyshev:
        s0 = 1.0 / sh_;
        break;
      case IIRFamily::kElliptic:
        s0 = elliptic_.sn0 * elliptic_.cn0 / (1.0 - elliptic_.sn0 * elliptic_.sn0);
        break;
      case IIRFamily::kBesselType:
      case IIRFamily::kButterworth:
        break;
    }
    const int degree = band_ ? 2 : 1;
    double num[3];
    double den[3];
    for (int j = 0; j <= degree; ++j) {
      num[j] = s0 * ds_[j];
      den[j] = ns_[j] + s0 * ds_[j];
    }
    return Map(num, den, degree);
  }

  const std::int64_t m = odd_ ? index - 1 : index;
  const double md = static_cast<double>(m);
  // The angle lies in the left half plane, so -cos(theta) is positive. Order 4 gives 5 pi/8 and 7
  // pi/8, and so sigma 0.383 and 0.924 for Butterworth.
  const double theta = (kPi + kPi / n) / 2.0 + md * kPi / n;
  const double i_m = (odd_ ? 2.0 : 1.0) + 2.0 * md;  // index of the zero pair
  double sigma = 0.0;
  double rho = 1.0;
  double g = 1.0;
  bool zeros = false;
  double omega2 = 0.0;  // Omega^2
  switch (d.family) {
    case IIRFamily::kBesselType: {
      // c is the imaginary part of a pole on the unit circle: order 4 gives 0.75 and 0.25. rho
      // stays 1.
      const double c = 1.0 - (2.0 * md + 1.0) / n;
      sigma = std::sqrt(1.0 - c * c);
      break;
    }
    case IIRFamily::kButterworth:
      sigma = -std::cos(theta);
      break;
    case IIRFamily::kChebyshev: {
      const double c = std::cos(theta);
      const double s = std::sin(theta);
      sigma = -sh_ * c;
      rho = sh_ * sh_ * c * c + ch_ * ch_ * s * s;
      // Only one section may carry the gain, so it goes to the first. Odd orders need none, and
      // even band filters get it through OutputGain().
      if (!band_ && !odd_ && m == 0) g = gain_;
      break;
    }
    case IIRFamily::kInverseChebyshev: {
      // The reciprocal of the Chebyshev-style pole sh cos + j ch sin.
      const double pr = sh_ * std::cos(theta);
      const double pi = ch_ * std::sin(theta);
      const double mag2 = pr * pr + pi * pi;
      const double qr = pr / mag2;
      const double qi = -pi / mag2;
      sigma = -qr;
      rho = qr * qr + qi * qi;
      zeros = true;
      // i_m stays below n, so the sine is between 0 and 1 and the zeros lie beyond the unit edge.
      const double omega = 1.0 / std::sin(i_m * kPi / (2.0 * n));
      omega2 = omega * omega;
      break;
    }
    case IIRFamily::kElliptic: {
      const EllipticParameters& e = elliptic_;
      double sn = 0.0;
      double cn = 0.0;
      double dn = 0.0;
      FilterJacobiSnCnDn(i_m * e.K / n, e.kc, &sn, &cn, &dn);
      const double den = 1.0 - dn * dn * e.sn0 * e.sn0;
      sigma = e.sn0 * e.cn0 * cn * dn / den;
      const double w = sn * e.dn0 / den;
      rho = sigma * sigma + w * w;
      zeros = true;
      const double omega = 1.0 / (e.k * sn);
      omega2 = omega * omega;
      // Unlike Chebyshev, the band types take the gain here too.
      if (!odd_ && m == 0) g = gain_;
      break;
    }
  }
  const int degree = band_ ? 4 : 2;
  double num[5];
  double den[5];
  for (int j = 0; j <= degree; ++j) {
    // s^2 + 2 sigma s + rho with s = ns/ds, multiplied through by ds^2. The numerator gets the
    // same factor, so it cancels; rho/omega2 makes the gain g at s = 0.
    den[j] = ns2_[j] + 2.0 * sigma * nsds_[j] + rho * ds2_[j];
    num[j] = zeros ? g * (rho / omega2) * (ns2_[j] + omega2 * ds2_[j])
                   : g * rho * ds2_[j];
  }
  return Map(num, den, degree);
}

}  // namespace qen
