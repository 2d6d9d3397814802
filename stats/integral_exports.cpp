// Exports of the error functions and integrals and of the elliptic
// integrals and Jacobi functions (order of the parameters as the host sees
// them; the routines may take them in another order).
#include "quenmath.h"
#include "stats/dilogarithm.h"
#include "stats/elliptic_integrals.h"
#include "stats/error_functions.h"
#include "stats/exponential_integrals.h"
#include "stats/riemann_zeta.h"

// A null result skips the evaluation, and the return value is 0 either way, so it carries no error
// information.
extern "C" QEN_API int32_t QenFunc70(double x, double* result) {
  if (result != nullptr) *result = qen::ErrorFunction(x);
  return 0;
}

extern "C" QEN_API int32_t QenFunc71(double x, double* result) {
  if (result != nullptr) *result = qen::ComplementaryErrorFunction(x);
  return 0;
}

// A null phi selects the complete integral, which differs from passing a pointer to 0. The
// incomplete routine takes phi before m, the reverse of the exported order.
extern "C" QEN_API double QenFunc318(double m, const double* phi) {
  return phi == nullptr ? qen::EllipticK(m) : qen::EllipticF(*phi, m);
}

// Follows the same null-phi convention and argument swap as QenFunc318, for the integral of the
// second kind.
extern "C" QEN_API double QenFunc319(double m, const double* phi) {
  return phi == nullptr ? qen::EllipticE(m) : qen::EllipticEIncomplete(*phi, m);
}

extern "C" QEN_API double QenFunc320(double x) { return qen::DawsonIntegral(x); }

// The host passes x first, but the routine expects the order n first.
extern "C" QEN_API double QenFunc321(double x, int32_t n) {
  return qen::ExponentialIntegralEn(n, x);
}

extern "C" QEN_API double QenFunc322(double x) { return qen::CosineIntegral(x); }

extern "C" QEN_API double QenFunc323(double x) { return qen::SineIntegral(x); }

extern "C" QEN_API double QenFunc324(double x) { return qen::HyperbolicCosineIntegral(x); }

extern "C" QEN_API double QenFunc325(double x) { return qen::HyperbolicSineIntegral(x); }

extern "C" QEN_API double QenFunc326(double x) { return qen::Dilogarithm(x); }

extern "C" QEN_API double QenFunc329(double x) { return qen::RiemannZeta(x); }

extern "C" QEN_API void QenFunc331(double x, double* s, double* c) {
  qen::FresnelIntegrals(x, s, c);
}

// Only phi is optional here: cn, sn and dn are forwarded without a null check. JacobiElliptic runs
// even when phi is null, since the amplitude is its return value and the other results go through
// the pointers.
extern "C" QEN_API void QenFunc332(double u, double m, double* cn, double* sn, double* dn,
                                   double* phi) {
  double amplitude = qen::JacobiElliptic(u, m, cn, sn, dn);
  if (phi != nullptr) *phi = amplitude;
}
