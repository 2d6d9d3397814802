// Decimation of real and complex sequences by an integer factor k: blocks
// of k consecutive values are taken while k values remain, giving n/k
// results (the last n mod k values are dropped), each the block's first
// value or its mean.
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "quenmath.h"

namespace qen {

// y[j] = x[j k] when average is 0, else the mean of x[j k .. j k + k - 1].
// y may be x (the results then fill its start).  Checks: n < 1: -20003;
// factor < 1 or factor > n: -20022.
StatusCode DecimateReal(const double* x, std::int32_t n, std::int32_t factor,
                        std::uint32_t average, double* y);

// The same on complex values, the mean taken on the real and imaginary parts
// separately; a null y writes the results over the start of x.
StatusCode DecimateComplex(ComplexValue* x, std::int32_t n,
                           std::int32_t factor, std::int32_t average,
                           ComplexValue* y);

}  // namespace qen
