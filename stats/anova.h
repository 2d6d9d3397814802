// One-, two- and three-way analyses of variance on balanced designs and the
// chi-square test of independence on a contingency table.
//
// Observations y come with 0-based level indices per factor.  In the two-
// and three-way analyses a factor's level count is signed: its magnitude is
// the number of levels, a negative count declares the factor random.
// Significances are upper-tail probabilities 1 - P(X <= statistic) of the F
// and chi-square distributions.  Degenerate data (a zero error mean square,
// zero totals) give infinite or NaN statistics without an error.  Scratch
// is freed on every path; outputs may be partly written when a level or
// balance error is found.
#pragma once

#include <cstdint>

#include "frame/status.h"

namespace qen {

// Checks in order: n < 1 (-20003); k < 2 or k >= n (-20042); scratch
// (-20001); a level outside 0 .. k-1 (-20043); a level without observations
// (-20044).
StatusCode OneWayAnova(const double* y, const std::int32_t* level,
                       std::int32_t n, std::int32_t k, double* ssBetween,
                       double* msBetween, double* f, double* significance,
                       double* ssWithin, double* msWithin, double* ssTotal);

// table: SS, DF, MS, F of A, of B, of the interaction AB, then SS, DF, MS of
// the error (15 values).  With one observation per cell the interaction is
// the error and its row and sigAB are 0.  Checks in order: n != a b perCell
// (-20045, the product formed in 64 bits); a or b below 2 (-20042);
// perCell < 1 (-20044); scratch (-20001); a level out of range (-20043); a
// cell whose count is not perCell (-20047); perCell = 1 with a random
// factor (-20048).
StatusCode TwoWayAnova(const double* y, const std::int32_t* levelA,
                       const std::int32_t* levelB, std::int32_t n,
                       std::int32_t perCell, std::int32_t levelsA,
                       std::int32_t levelsB, double* table, double* sigA,
                       double* sigB, double* sigAB);

// table: eight rows SS, DF, MS, F in the order A, B, C, AB, AC, BC, ABC,
// error (32 values, the error's F 0).  Each F divides by the mean square of
// the row that the random factors call for; where no exact test exists F
// and the significance are -1.  sig holds A, B, C, AB, AC, BC, ABC.  Checks
// in order: n != a b c perCell (-20045); perCell < 2 (-20044); a, b or c
// below 2 (-20042); scratch (-20001); a level out of range, A before B
// before C (-20043); an unbalanced cell (-20047).
StatusCode ThreeWayAnova(const double* y, const std::int32_t* levelA,
                         const std::int32_t* levelB, const std::int32_t* levelC,
                         std::int32_t n, std::int32_t perCell,
                         std::int32_t levelsA, std::int32_t levelsB,
                         std::int32_t levelsC, double* table, double* sig[7]);

// Pearson's chi-square statistic of a rows x cols table of counts (row by
// row) and its significance with (rows - 1)(cols - 1) degrees of freedom.
// Checks in order: rows or cols negative (-20056); rows or cols below 2
// (-20055); rows * cols above INT32_MAX or scratch (-20001); a negative
// count (-20056).  A zero row or column total makes the statistic NaN.
StatusCode ContingencyChiSquare(std::int32_t rows, std::int32_t cols,
                                const std::int32_t* counts, double* chiSquare,
                                double* significance);

}  // namespace qen
