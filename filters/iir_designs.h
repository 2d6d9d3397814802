// IIR cascade designs into an IIRFilter record, and the one-call designs
// that hand back the direct form without the caller holding a record.
#pragma once

#include <cstdint>

#include "filters/iir_sections.h"
#include "frame/status.h"
#include "quenmath.h"

namespace qen {

// Writes the record's a and b with the sections of a design of the record's
// type and order; state and reset are left alone.  For lowpass and highpass
// fLow is the cut-off and fHigh is replaced by (fs/2 + fLow)/2 before the
// checks.  Checks in order: -20066 null record; -20021 order < 1; -20023
// unless 0 < fLow, 0 < fHigh, fLow < fHigh (a NaN fails here) and fs > 0;
// inverse Chebyshev: -20025 attenuation <= 0; -20020 fHigh or fLow above
// fs/2; Chebyshev and elliptic: -20024 ripple <= 0, elliptic: -20025
// attenuation <= 0, -20028 ripple >= attenuation; -20061 type outside 0..3;
// -20066 a or b too short for S sections.
StatusCode DesignIIRFilter(IIRFamily family, double fs, double fLow,
                           double fHigh, double ripple, double attenuation,
                           IIRFilter* filter);

// A design of the given type and order on a record of its own, multiplied
// out into a[0..L-1] and b[0..L-1]: -20001 when the record cannot be had
// (order < 1 and a type outside 0..3 included), else the design's status,
// else the conversion's.
StatusCode DesignIIRDirectForm(IIRFamily family, std::int32_t type,
                               std::int32_t order, double fs, double fLow,
                               double fHigh, double ripple, double attenuation,
                               double* a, std::int32_t aLen, double* b,
                               std::int32_t bLen);

}  // namespace qen
