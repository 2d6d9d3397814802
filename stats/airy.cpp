// Airy functions (Cephes airy): the rational asymptotic forms beyond
// |x| = 2.09 and the Maclaurin series in between.
#include "stats/airy.h"

#include <cmath>
#include <limits>

#include "frame/numeric.h"
#include "stats/special_constants.h"
#include "stats/special_tables_airy.h"

namespace qen {
namespace {

using namespace special_tables;

using special::kMachineEpsilon;
constexpr double kLargestAiryArgument = 103.892;
constexpr double kC1 = 0.3550280538878172;
constexpr double kC2 = 0.2588194037928068;
constexpr double kSqrt3 = 1.7320508075688772;
constexpr double kInvSqrtPi = 0.5641895835477563;
using special::kPi;

void Store(double* target, double value) {
  if (target != nullptr) *target = value;
}

}  // namespace

void AiryFunctions(double x, double* ai, double* bi, double* aip, double* bip) {
  const bool derivatives = aip != nullptr;
  if (std::isnan(x)) {
    Store(ai, x);
    Store(bi, x);
    if (derivatives) {
      *aip = x;
      *bip = x;
    }
    return;
  }
  if (std::isinf(x) || x > kLargestAiryArgument) {
    Store(ai, 0.0);
    Store(bi, x > 0 ? std::numeric_limits<double>::infinity() : 0.0);
    if (derivatives) {
      // Ai' decays with Ai, so above the range it is 0 (a largest double here
      // would be read as a huge value by the uniform Bessel expansion);
      // Bi' stands for an overflow, and at -infinity both oscillate without
      // bound.
      *aip = x > 0 ? 0.0 : std::numeric_limits<double>::max();
      *bip = std::numeric_limits<double>::max();
    }
    return;
  }

  if (x < -2.09) {
    double t = std::sqrt(-x);
    const double zeta = -2.0 * x * t / 3.0;
    t = std::sqrt(t);
    double k = kInvSqrtPi / t;
    const double z = 1.0 / zeta;
    const double zz = z * z;
    double uf = 1.0 + zz * PolyEvalDescending(zz, kAiryAFN, 8) / PolyEvalMonic(zz, kAiryAFD, 9);
    double ug = z * PolyEvalDescending(zz, kAiryAGN, 10) / PolyEvalMonic(zz, kAiryAGD, 10);
    const double theta = zeta + 0.25 * kPi;
    const double f = std::sin(theta);
    const double g = std::cos(theta);
    Store(ai, k * (f * uf - g * ug));
    Store(bi, k * (g * uf + f * ug));
    if (derivatives) {
      uf = 1.0 + zz * PolyEvalDescending(zz, kAiryAPFN, 8) / PolyEvalMonic(zz, kAiryAPFD, 9);
      ug = z * PolyEvalDescending(zz, kAiryAPGN, 10) / PolyEvalMonic(zz, kAiryAPGD, 10);
      k = kInvSqrtPi * t;
      *aip = -k * (g * uf + f * ug);
      *bip = k * (f * uf - g * ug);
    }
    return;
  }

  // Which of the four values the asymptotic forms above 2.09 have set.
  bool aiDone = false;
  bool aipDone = false;
  if (x >= 2.09) {
    double t = std::sqrt(x);
    const double zeta = 2.0 * x * t / 3.0;
    const double g = std::exp(zeta);
    t = std::sqrt(t);
    double k = 2.0 * t * g;
    const double z = 1.0 / zeta;
    double f = PolyEvalDescending(z, kAiryAN, 7) / PolyEvalDescending(z, kAiryAD, 7);
    Store(ai, kInvSqrtPi * f / k);
    aiDone = true;
    if (derivatives) {
      k = -0.5 * kInvSqrtPi * t / g;
      f = PolyEvalDescending(z, kAiryAPN, 7) / PolyEvalDescending(z, kAiryAPD, 7);
      *aip = f * k;
      aipDone = true;
    }
    if (x > 8.3203353) {
      f = z * PolyEvalDescending(z, kAiryBN16, 4) / PolyEvalMonic(z, kAiryBD16, 5);
      k = kInvSqrtPi * g;
      Store(bi, k * (1.0 + f) / t);
      if (derivatives) {
        f = z * PolyEvalDescending(z, kAiryBPPN, 4) / PolyEvalMonic(z, kAiryBPPD, 5);
        *bip = k * t * (1.0 + f);
      }
      return;
    }
  }

  // Maclaurin series of the two solutions f and g.
  const double z = x * x * x;
  double f = 1.0;
  double g = x;
  double uf = 1.0;
  double ug = x;
  double k = 1.0;
  double t = 1.0;
  while (t > kMachineEpsilon) {
    uf *= z;
    k += 1.0;
    uf /= k;
    ug *= z;
    k += 1.0;
    ug /= k;
    uf /= k;
    f += uf;
    k += 1.0;
    ug /= k;
    g += ug;
    t = std::fabs(uf / f);
  }
  uf = kC1 * f;
  ug = kC2 * g;
  if (!aiDone) Store(ai, uf - ug);
  Store(bi, kSqrt3 * (uf + ug));
  if (!derivatives) return;

  // The same for the derivatives.
  k = 4.0;
  uf = x * x / 2.0;
  ug = z / 3.0;
  f = uf;
  g = 1.0 + ug;
  uf /= 3.0;
  t = 1.0;
  while (t > kMachineEpsilon) {
    uf *= z;
    ug /= k;
    k += 1.0;
    ug *= z;
    uf /= k;
    f += uf;
    k += 1.0;
    ug /= k;
    uf /= k;
    g += ug;
    k += 1.0;
    t = std::fabs(ug / g);
  }
  uf = kC1 * f;
  ug = kC2 * g;
  if (!aipDone) *aip = uf - ug;
  *bip = kSqrt3 * (uf + ug);
}

}  // namespace qen
