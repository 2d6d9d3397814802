// Complete elliptic integrals, Jacobi elliptic functions, the inverse of sc
// and the modulus from the nome, in the form the elliptic IIR designs use
// them.  Each routine takes the complementary modulus kc (the modulus is
// sqrt(1 - kc^2)), works in double precision and ends its iteration by a
// tolerance or after 25 rounds, so that no argument (NaN included) can make
// it loop for ever.  These are separate from the special-function exports.
#pragma once

#include <cstdint>

#include "frame/status.h"

namespace qen {

// K(k) for k = sqrt(1 - kc^2), by the arithmetic-geometric mean of 1 and kc.
double FilterEllipticK(double kc);

// sn(u), cn(u), dn(u) for the modulus sqrt(1 - kc^2), by the descending
// Landen (AGM) scale and its back-substitution; exactly (0, 1, 1) at u = 0.
// sn is never negative (the designs use 0 <= u <= K).  Returns 0.
StatusCode FilterJacobiSnCnDn(double u, double kc, double* sn, double* cn,
                              double* dn);

// u with sc(u) = x for the modulus sqrt(1 - kc^2), that is F(atan x); the
// iteration stops at a relative tolerance of about 1e-7 on the AGM.
double FilterInverseSc(double x, double kc);

// The modulus k whose nome is exp(-pi ratio), that is K'(k)/K(k) = ratio,
// from the theta series k = (theta2/theta3)^2; at most 1.
double ModulusFromNome(double ratio);

// The parameters of an elliptic design of the given order with passband
// ripple and stopband attenuation in dB.
struct EllipticParameters {
  double eps;      // sqrt(10^(ripple/10) - 1)
  double k1;       // eps / sqrt(10^(attenuation/10) - 1)
  double k1c;      // sqrt(1 - k1^2)
  double K1;       // K(k1)
  double K1c;      // K(k1c)
  double k;        // selectivity from K'(k)/K(k) = K1c / (N K1)
  double kc;       // sqrt(1 - k^2)
  double K;        // K(k)
  double Kc;       // K(kc)
  double nu0;      // F(atan(1/eps); k1c) (K/N) / K1
  double sn0;      // sn(nu0), cn(nu0), dn(nu0) for the modulus kc
  double cn0;
  double dn0;
};

// Fills *out in the order of its fields; returns the status of the Jacobi
// functions (0).
StatusCode EllipticFilterParameters(double ripple, double attenuation,
                                    std::int32_t order,
                                    EllipticParameters* out);

}  // namespace qen
