// Two-dimensional FFT of row-major matrices: rows first, then columns.
//
// planC is the plan of the column count (it serves the row transforms) and
// planR the plan of the row count (the column transforms); the transform
// sizes are the plans' lengths.  The forward routines transform the Nr x Nc
// matrix x' with x'[r][c] = x[startRow + r][startCol + c] where that element
// exists and 0 elsewhere (zero padding and truncation per dimension), and
// write the Nr x Nc spectrum y, unscaled, centred in both dimensions when
// shift is nonzero.  The inverse routines take an Nr x Nc spectrum (centred
// when shift is nonzero) and scale by 1/(Nr Nc).
//
// Every routine reads its input completely into scratch before it writes
// the output, so y may be the input array itself.
#pragma once

#include <cstdint>

#include "fft/plan.h"
#include "frame/status.h"
#include "quenmath.h"

namespace qen {

// -20003 when rows or cols < 1; -20017 when the start lies outside the
// matrix; -20001 when scratch cannot be had; else the status of the FFTs.
StatusCode RealFft2d(FftPlan* planC, FftPlan* planR, const double* x,
                     std::int32_t rows, std::int32_t cols,
                     std::int32_t startRow, std::int32_t startCol,
                     std::int32_t shift, ComplexValue* y);
StatusCode ComplexFft2d(FftPlan* planC, FftPlan* planR, const ComplexValue* x,
                        std::int32_t rows, std::int32_t cols,
                        std::int32_t startRow, std::int32_t startCol,
                        std::int32_t shift, ComplexValue* y);

// Column pass of both forward routines: the workRows x workCols matrix work
// (row-transformed, zero rows below workRows up to Nr) becomes the Nr x
// workCols matrix y (row pitch workCols), rows rotated into centred order
// when shift is nonzero.
StatusCode ColumnFft2d(FftPlan* planR, const ComplexValue* work,
                       std::int32_t workRows, std::int32_t workCols,
                       std::int32_t shift, ComplexValue* y);

StatusCode InverseRealFft2d(FftPlan* planC, FftPlan* planR,
                            const ComplexValue* X, std::int32_t shift,
                            double* y);
StatusCode InverseComplexFft2d(FftPlan* planC, FftPlan* planR,
                               const ComplexValue* X, std::int32_t shift,
                               ComplexValue* y);

// Row pass of both inverse routines: rowCount rows of X (centred columns
// when shift is nonzero) through the inverse complex FFT into work.
StatusCode RowInverseFft2d(ComplexValue* work, FftPlan* planC,
                           const ComplexValue* X, std::int32_t rowCount,
                           std::int32_t shift);

}  // namespace qen
