// One-shot IIR filtering: a design's sections run one after the other over
// a whole array, each in direct form I from zero initial conditions, with
// nothing kept afterwards and no memory taken.
#pragma once

#include <cstdint>

#include "filters/iir_sections.h"
#include "frame/status.h"

namespace qen {

// Filters x[0..n-1] with the design of family, type and order; the result
// goes to y, or over x when y is null or x (x is then the working array; a
// separate y receives a copy of x first).  For lowpass and highpass fLow is
// the cut-off fc and fHigh is not used.  Checks in order: -20003 n < 1;
// -20021 order < 1; -20023 an edge or fs <= 0; -20024 ripple <= 0
// (Chebyshev, elliptic); -20025 attenuation <= 0 (elliptic, inverse
// Chebyshev); -20028 ripple >= attenuation (elliptic); band types: -20023
// fHigh <= fLow; -20020 fc or fHigh above fs/2 (fs/2 itself is accepted).
// Every comparison lets a NaN pass.  Nothing is written on failure.
StatusCode OneShotIIRFilter(IIRFamily family, std::int32_t type, double* x,
                            std::int32_t n, double fs, double fLow,
                            double fHigh, double ripple, double attenuation,
                            std::int32_t order, double* y);

}  // namespace qen
