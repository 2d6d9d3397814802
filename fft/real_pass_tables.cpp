// The real first and twiddle pass tables.  Empty placeholders: the real FFT
// path fills them with its passes (and owns this file).
#include "fft/passes.h"

namespace qen {

const RealFirstPass RealFirstPassTable[kFftPassTableSize] = {};
const RealTwiddlePass RealTwiddlePassTable[kFftPassTableSize] = {};

}  // namespace qen
