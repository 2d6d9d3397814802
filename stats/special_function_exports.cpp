// Entry points of the special functions: one thin shim per export.
//
// Conventions shared by every shim of this file:
// - A shim forwards to one routine (gamma.h, beta.h, incomplete_gamma.h and
//   the files of the other families), reordering the arguments where the
//   export's order differs; it tests nothing itself except its optional
//   pointers.
// - The result is returned by value; exports that write through pointers
//   skip a null target (an export that returns a constant status still
//   returns it).  A null input pointer selects the function named in the
//   header (QenFunc307, QenFunc309).
// - No status codes, no allocation, no state: errors show as NaN or an
//   infinity after a MathErrorHook report inside the routine.
//
// Each family has its own section below; add a family's shims at the end of
// its section, in export order, and its declarations to the matching
// section of include/quenmath.h.
#include <cstdint>

#include "quenmath.h"
#include "stats/airy.h"
#include "stats/bessel_jy.h"
#include "stats/beta.h"
#include "stats/dilogarithm.h"
#include "stats/elliptic_integrals.h"
#include "stats/error_functions.h"
#include "stats/exponential_integrals.h"
#include "stats/gamma.h"
#include "stats/hypergeometric.h"
#include "stats/incomplete_gamma.h"
#include "stats/kelvin.h"
#include "stats/modified_bessel.h"
#include "stats/riemann_zeta.h"

extern "C" {

/* ---- Gamma and beta family ---- */

double QenFunc307(double a, double b, const double* x) {
  return x == nullptr ? qen::BetaFunction(a, b)
                      : qen::RegularizedIncompleteBeta(a, b, *x);
}

double QenFunc308(int32_t n) { return qen::Factorial(n); }

double QenFunc309(double a, const double* x) {
  return x == nullptr ? qen::GammaFunction(a)
                      : qen::RegularizedLowerGamma(a, *x);
}

double QenFunc310(double a, double x) {
  return qen::RegularizedUpperGamma(a, x);
}

double QenFunc311(int32_t n) { return qen::LogFactorial(n); }

double QenFunc312(double x) { return qen::LogGamma(x); }

double QenFunc313(double x) { return qen::Digamma(x); }

double QenFunc314(double x) { return qen::StirlingGamma(x); }

/* ---- Error functions, integrals and elliptic functions ---- */

int32_t QenFunc70(double x, double* result) {
  if (result != nullptr) *result = qen::ErrorFunction(x);
  return 0;
}

int32_t QenFunc71(double x, double* result) {
  if (result != nullptr) *result = qen::ComplementaryErrorFunction(x);
  return 0;
}

double QenFunc318(double m, const double* phi) {
  return phi == nullptr ? qen::EllipticK(m) : qen::EllipticF(*phi, m);
}

double QenFunc319(double m, const double* phi) {
  return phi == nullptr ? qen::EllipticE(m)
                        : qen::EllipticEIncomplete(*phi, m);
}

double QenFunc320(double x) { return qen::DawsonIntegral(x); }

double QenFunc321(double x, int32_t n) {
  return qen::ExponentialIntegralEn(n, x);
}

double QenFunc322(double x) { return qen::CosineIntegral(x); }

double QenFunc323(double x) { return qen::SineIntegral(x); }

double QenFunc324(double x) {
  return qen::HyperbolicCosineIntegral(x);
}

double QenFunc325(double x) { return qen::HyperbolicSineIntegral(x); }

double QenFunc326(double x) { return qen::Dilogarithm(x); }

double QenFunc329(double x) { return qen::RiemannZeta(x); }

void QenFunc331(double x, double* s, double* c) {
  qen::FresnelIntegrals(x, s, c);
}

void QenFunc332(double u, double m, double* cn, double* sn, double* dn,
                double* phi) {
  double amplitude = qen::JacobiElliptic(u, m, cn, sn, dn);
  if (phi != nullptr) *phi = amplitude;
}

/* ---- Bessel, hypergeometric, Airy and Kelvin functions ---- */

double QenFunc301(double v, double x) { return qen::BesselYv(v, x); }

double QenFunc302(double v, double x) { return qen::BesselJv(v, x); }

double QenFunc303(int32_t n, double x) { return qen::SphericalBesselJ(n, x); }

double QenFunc304(int32_t n, double x) { return qen::SphericalBesselY(n, x); }

double QenFunc305(double v, double x) { return qen::BesselIv(v, x); }

double QenFunc306(int32_t n, double x) { return qen::BesselKn(n, x); }

double QenFunc315(double x, double a, double b, double c) {
  return qen::Hypergeometric2F1(a, b, c, x);
}

double QenFunc316(double x, double a, double b) {
  return qen::Hypergeometric1F1(a, b, x);
}

double QenFunc317(double x, double a, double b) { return qen::TricomiU(a, b, x); }

double QenFunc327(double x, double v) { return qen::ParabolicCylinderD(v, x); }

double QenFunc328(double x, double v) { return qen::StruveH(v, x); }

void QenFunc330(double x, double* ai, double* bi) {
  qen::AiryFunctions(x, ai, bi, nullptr, nullptr);
}

void QenFunc333(double x, int32_t n, ComplexValue* result) {
  if (result == nullptr) return;
  result->re = qen::KelvinBerBei(n, x, 1);
  result->im = qen::KelvinBerBei(n, x, 0);
}

void QenFunc334(double x, int32_t n, ComplexValue* result) {
  if (result == nullptr) return;
  result->re = qen::KelvinKerKei(n, x, 1);
  result->im = qen::KelvinKerKei(n, x, 0);
}

}  // extern "C"
