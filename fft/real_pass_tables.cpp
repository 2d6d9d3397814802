// The real twiddle pass table: entry r is the real twiddle pass of radix r
// for the 21 codelet radices, null elsewhere.  The real first pass table
// lives with the real codelets.
#include "fft/passes.h"
#include "fft/real_twiddle_passes.h"

namespace qen {

const RealTwiddlePass RealTwiddlePassTable[kFftPassTableSize] = {
    /*  0 */ nullptr,
    /*  1 */ nullptr,
    /*  2 */ RealTwiddlePass2,
    /*  3 */ RealTwiddlePass3,
    /*  4 */ RealTwiddlePass4,
    /*  5 */ RealTwiddlePass5,
    /*  6 */ nullptr,
    /*  7 */ RealTwiddlePass7,
    /*  8 */ RealTwiddlePass8,
    /*  9 */ RealTwiddlePass9,
    /* 10 */ RealTwiddlePass10,
    /* 11 */ RealTwiddlePass11,
    /* 12 */ nullptr,
    /* 13 */ RealTwiddlePass13,
    /* 14 */ RealTwiddlePass14,
    /* 15 */ nullptr,
    /* 16 */ RealTwiddlePass16,
    /* 17 */ RealTwiddlePass17,
    /* 18 */ RealTwiddlePass18,
    /* 19 */ RealTwiddlePass19,
    /* 20 */ nullptr,
    /* 21 */ nullptr,
    /* 22 */ nullptr,
    /* 23 */ nullptr,
    /* 24 */ nullptr,
    /* 25 */ nullptr,
    /* 26 */ nullptr,
    /* 27 */ nullptr,
    /* 28 */ nullptr,
    /* 29 */ RealTwiddlePass29,
    /* 30 */ nullptr,
    /* 31 */ RealTwiddlePass31,
    /* 32 */ RealTwiddlePass32,
    /* 33 */ nullptr,
    /* 34 */ nullptr,
    /* 35 */ nullptr,
    /* 36 */ nullptr,
    /* 37 */ RealTwiddlePass37,
    /* 38 */ nullptr,
    /* 39 */ nullptr,
    /* 40 */ nullptr,
    /* 41 */ RealTwiddlePass41,
    /* 42 */ nullptr,
    /* 43 */ RealTwiddlePass43,
};

}  // namespace qen
