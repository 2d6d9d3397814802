// The real first and twiddle pass tables: entry r is the pass of radix r for
// the 21 codelet radices, null elsewhere.
#include "fft/passes.h"
#include "fft/real_codelet_stand_ins.h"
#include "fft/real_twiddle_passes.h"

namespace qen {

const RealFirstPass RealFirstPassTable[kFftPassTableSize] = {
    nullptr,           nullptr,         RealFirstPass2,  RealFirstPass3,
    RealFirstPass4,    RealFirstPass5,  nullptr,         RealFirstPass7,
    RealFirstPass8,    RealFirstPass9,  RealFirstPass10, RealFirstPass11,
    nullptr,           RealFirstPass13, RealFirstPass14, nullptr,
    RealFirstPass16,   RealFirstPass17, RealFirstPass18, RealFirstPass19,
    nullptr,           nullptr,         nullptr,         nullptr,
    nullptr,           nullptr,         nullptr,         nullptr,
    nullptr,           RealFirstPass29, nullptr,         RealFirstPass31,
    RealFirstPass32,   nullptr,         nullptr,         nullptr,
    nullptr,           RealFirstPass37, nullptr,         nullptr,
    nullptr,           RealFirstPass41, nullptr,         RealFirstPass43,
};

const RealTwiddlePass RealTwiddlePassTable[kFftPassTableSize] = {
    nullptr,            nullptr,           RealTwiddlePass2,  RealTwiddlePass3,
    RealTwiddlePass4,   RealTwiddlePass5,  nullptr,           RealTwiddlePass7,
    RealTwiddlePass8,   RealTwiddlePass9,  RealTwiddlePass10, RealTwiddlePass11,
    nullptr,            RealTwiddlePass13, RealTwiddlePass14, nullptr,
    RealTwiddlePass16,  RealTwiddlePass17, RealTwiddlePass18, RealTwiddlePass19,
    nullptr,            nullptr,           nullptr,           nullptr,
    nullptr,            nullptr,           nullptr,           nullptr,
    nullptr,            RealTwiddlePass29, nullptr,           RealTwiddlePass31,
    RealTwiddlePass32,  nullptr,           nullptr,           nullptr,
    nullptr,            RealTwiddlePass37, nullptr,           nullptr,
    nullptr,            RealTwiddlePass41, nullptr,           RealTwiddlePass43,
};

}  // namespace qen
