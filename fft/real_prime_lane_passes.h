// Real first and twiddle passes of the prime codelet radices 11 to 43 that
// run several columns or column pairs at once (two with SSE2, four with
// AVX2).  Every lane performs the operations of the scalar pass in the
// scalar order, so the results keep the bits of the table entries of
// passes.h.
#pragma once

#include <cstdint>

#include "fft/passes.h"

namespace qen {

// The multi-column real first and twiddle passes of the prime codelet
// radix r at a vector level the CPU supports; null for the scalar level and
// for every other radix.
RealFirstPass SelectPrimeRealFirstPass(std::int32_t r, FftCpuLevel level);
RealTwiddlePass SelectPrimeRealTwiddlePass(std::int32_t r, FftCpuLevel level);

}  // namespace qen
