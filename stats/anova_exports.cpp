// Entry points of the analyses of variance and the contingency test; each
// forwards to one routine of stats/anova.
#include "quenmath.h"
#include "stats/anova.h"

extern "C" {

// Plain C linkage for the one-way analysis; the status comes back unchanged, and any argument
// checking is left to the routine.
StatusCode QenFunc6(const double* y, const int32_t* level, int32_t n,
                    int32_t k, double* ssBetween, double* msBetween, double* f,
                    double* significance, double* ssWithin, double* msWithin,
                    double* ssTotal) {
  return qen::OneWayAnova(y, level, n, k, ssBetween, msBetween, f,
                          significance, ssWithin, msWithin, ssTotal);
}

// The signs of levelsA and levelsB pass through untouched, because they tell the routine which
// factors are random.
StatusCode QenFunc7(const double* y, const int32_t* levelA,
                    const int32_t* levelB, int32_t n, int32_t perCell,
                    int32_t levelsA, int32_t levelsB, double* table,
                    double* sigA, double* sigB, double* sigAB) {
  return qen::TwoWayAnova(y, levelA, levelB, n, perCell, levelsA, levelsB,
                          table, sigA, sigB, sigAB);
}

StatusCode QenFunc8(const double* y, const int32_t* levelA,
                    const int32_t* levelB, const int32_t* levelC, int32_t n,
                    int32_t perCell, int32_t levelsA, int32_t levelsB,
                    int32_t levelsC, double* table, double* sigA, double* sigB,
                    double* sigC, double* sigAB, double* sigAC, double* sigBC,
                    double* sigABC) {
  // Packs the separate pointers in the order of the table rows, A, B, C, AB, AC, BC, ABC. A swap
  // here would deliver a significance to the wrong caller variable. The array is needed only
  // during the call.
  double* sig[7] = {sigA, sigB, sigC, sigAB, sigAC, sigBC, sigABC};
  return qen::ThreeWayAnova(y, levelA, levelB, levelC, n, perCell, levelsA,
                            levelsB, levelsC, table, sig);
}

// A failure status from the distribution can arrive with both outputs already written.
StatusCode QenFunc31(int32_t rows, int32_t cols, const int32_t* counts,
                     double* chiSquare, double* significance) {
  return qen::ContingencyChiSquare(rows, cols, counts, chiSquare,
                                   significance);
}

}  // extern "C"
