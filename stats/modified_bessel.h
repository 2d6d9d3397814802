// Modified Bessel functions I (real order) and K (integer order).
#pragma once

#include <cstdint>

namespace qen {

double BesselI0(double x);
double BesselI1(double x);
double BesselK0(double x);
double BesselK1(double x);
double BesselIn(std::int32_t n, double x);
double BesselKn(std::int32_t n, double x);
double BesselIv(double v, double x);

}  // namespace qen
