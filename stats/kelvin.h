// Kelvin functions ber, bei, ker and kei of integer order.
#pragma once

#include <cstdint>

namespace qen {

// flag 1: ber_n(x) (ker_n(x)); flag 0: bei_n(x) (kei_n(x)).
double KelvinBerBei(std::int32_t n, double x, std::int32_t flag);
double KelvinKerKei(std::int32_t n, double x, std::int32_t flag);

}  // namespace qen
