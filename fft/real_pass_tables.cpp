// The real twiddle pass table.  An empty placeholder: the real FFT path
// fills it with its passes (and owns this file).  The real first pass table
// lives with the real codelets.
#include "fft/passes.h"

namespace qen {

const RealTwiddlePass RealTwiddlePassTable[kFftPassTableSize] = {};

}  // namespace qen
