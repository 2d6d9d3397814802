// Equivalent noise bandwidth (ENBW, in bins) and coherent gain of a window:
// the fixed table of the named windows, and the values of arbitrary samples.
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "quenmath.h"

namespace qen {

// The tabulated constants of codes 0-9, 11 and 31-34; -20061 with *out
// untouched for every other code (the triangle 30 and the parametrised
// windows 60-62 have no row).
StatusCode WindowConstantsByType(std::uint32_t code, WindowConstants* out);

// Coherent gain sum(w)/n and ENBW n sum(w^2)/sum(w)^2 (no test for a zero
// sum).  -20003 for n < 1, *out untouched.
StatusCode WindowConstantsFromSamples(const double* w, std::int32_t n,
                                      WindowConstants* out);

}  // namespace qen
