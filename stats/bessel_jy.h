// Bessel functions of the first and second kind: integer and real order, and
// the spherical Bessel functions.
#pragma once

#include <cstdint>

namespace qen {

double BesselJ0(double x);
double BesselJ1(double x);
double BesselY0(double x);
double BesselY1(double x);
double BesselJn(std::int32_t n, double x);
double BesselYn(std::int32_t n, double x);

// J_v(x) and Y_v(x) of real order.
double BesselJv(double v, double x);
double BesselYv(double v, double x);

// The pieces of BesselJv.
double BesselJvSeries(double v, double x);
double BesselHankelAsymptotic(double v, double x);
double BesselUniformAsymptotic(double v, double x);
double BesselTransitionExpansion(double v, double x);
// J_k(x) / J_v(x) by the continued fraction at *v and backward recurrence to
// *k; may lower *v by one (negative orders) and raise *k by one (it keeps the
// larger of the last two iterates); NaN when the fraction does not settle.
double BesselRatioRecurrence(double* v, double x, double* k);

double SphericalBesselJ(std::int32_t n, double x);
double SphericalBesselY(std::int32_t n, double x);

// x^n / n! (n >= 0, x >= 0), by logarithms where n! or the power is out of
// range.
double PowerOverFactorial(double x, std::int64_t n);

}  // namespace qen
