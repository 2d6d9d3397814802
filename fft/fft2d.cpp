/*
 * Runs a 1-D FFT along the rows into a separate work matrix, then gathers that matrix column by
 * column into a contiguous buffer for a second 1-D FFT whose results go to y. The real forward
 * transform carries only about half the columns through the column pass and rebuilds the rest from
 * conjugate symmetry. The inverse paths undo centring on the way into each pass, so the 1-D
 * routines see natural order. The exported functions at the end choose the transform sizes,
 * acquire both plans for the duration of the call and hand over to the namespace routines.
 */
#include "fft/fft2d.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "fft/complex_fft.h"
#include "fft/fft_exports.h"
#include "fft/plan.h"
#include "fft/real_fft.h"
#include "frame/memory.h"
#include "frame/status.h"
#include "quenmath.h"

namespace qen {

namespace {

inline void CopyElements(ComplexValue* to, const ComplexValue* from,
                         std::int64_t count) {
  // The regions must not overlap; moves within one array use memmove instead.
  std::memcpy(to, from, static_cast<std::size_t>(count) * sizeof(ComplexValue));
}

// Index of the negated frequency of index j in a dimension of length N.
inline std::int64_t MirrorIndex(std::int64_t j, std::int64_t N,
                                std::int32_t shift) {
  // Centred order puts frequency zero at floor(N/2). For N = 5 that is index 2, so index 0
  // (frequency -2) pairs with index 4 (frequency +2).
  if (shift != 0 && N % 2 != 0) return N - 1 - j;
  // Also right for centred order when N is even: with N = 4, index 1 (frequency -1) pairs with 3,
  // and index 0 (frequency -2) pairs with itself. The modulo keeps index 0 from mapping to N.
  return (N - j) % N;
}

// Frees up to three blocks when it goes out of scope.
struct Scratch {
  // A block freed before the scope ends must have its entry reset to null, or the destructor would
  // free it a second time.
  void* blocks[3] = {nullptr, nullptr, nullptr};
  ~Scratch() {
    for (void* b : blocks) FreeBlock(b);
  }
};

// Once this passes, at least one row and one column remain from the start position, so the row and
// column counts the callers derive from it are at least 1.
StatusCode CheckForwardArguments(std::int32_t rows, std::int32_t cols,
                                 std::int32_t startRow,
                                 std::int32_t startCol) {
  if (rows < 1 || cols < 1) return kSamplesNotPositive;
  if (startRow < 0 || startRow >= rows || startCol < 0 || startCol >= cols) {
    return kIndexRange;
  }
  return kSuccess;
}

}  // namespace

// Needs workRows <= Nr, room for Nr * workCols elements in y, and a y that does not overlap work,
// because y is filled column by column while later columns are still to be read.
StatusCode ColumnFft2d(FftPlan* planR, const ComplexValue* work,
                       std::int32_t workRows, std::int32_t workCols,
                       std::int32_t shift, ComplexValue* y) {
  const std::int64_t Nr = planR->length;
  const std::int64_t pitch = workCols;
  Scratch scratch;
  ComplexValue* column = nullptr;
  ComplexValue* spectrum = nullptr;
  if (AllocateArray(&column, Nr) != kSuccess) return kNoMemory;
  scratch.blocks[0] = column;
  if (AllocateArray(&spectrum, Nr) != kSuccess) return kNoMemory;
  scratch.blocks[1] = spectrum;
  // The zero padding is set once: the loop below rewrites only the first workRows entries for each
  // column.
  std::fill(column + workRows, column + Nr, ComplexValue{0.0, 0.0});
  for (std::int64_t c = 0; c < workCols; ++c) {
    // Gathering the column first gives the FFT contiguous input. The stride of 2 in the call
    // counts doubles and steps over the interleaved real and imaginary parts.
    for (std::int64_t r = 0; r < workRows; ++r) column[r] = work[r * pitch + c];
    const StatusCode status =
        ExecuteComplexFft(planR, RealParts(column), ImagParts(column),
                          RealParts(spectrum), ImagParts(spectrum), 2, 2,
                          static_cast<std::int32_t>(Nr));
    if (status != kSuccess) return status;
    for (std::int64_t k = 0; k < Nr; ++k) y[k * pitch + c] = spectrum[k];
  }
  if (shift != 0) {
    // New row j is old row (j - floor(Nr/2)) mod Nr: the first
    // Nr - floor(Nr/2) rows move down behind the last floor(Nr/2).
    const std::int64_t tail = Nr / 2;
    // With Nr = 5, tail is 2 and head is 3: rows 3 and 4 move to the top and rows 0, 1 and 2
    // follow them. With Nr = 1, tail is 0 and the row stays where it is.
    const std::int64_t head = Nr - tail;
    ComplexValue* saved = nullptr;
    // The column pass has already filled y by now, so a failure here returns with y holding the
    // spectrum in natural row order.
    if (AllocateArray(&saved, head * pitch) != kSuccess) return kNoMemory;
    scratch.blocks[2] = saved;
    CopyElements(saved, y, head * pitch);
    // Source and destination overlap when tail exceeds 1 and, for odd Nr, is larger than the gap
    // between them, so this has to tolerate overlap. The head rows it overwrites are already in
    // saved.
    std::memmove(y, y + head * pitch,
                 static_cast<std::size_t>(tail * pitch) * sizeof(ComplexValue));
    CopyElements(y + tail * pitch, saved, head * pitch);
  }
  return kSuccess;
}

StatusCode RealFft2d(FftPlan* planC, FftPlan* planR, const double* x,
                     std::int32_t rows, std::int32_t cols,
                     std::int32_t startRow, std::int32_t startCol,
                     std::int32_t shift, ComplexValue* y) {
  const StatusCode check = CheckForwardArguments(rows, cols, startRow, startCol);
  if (check != kSuccess) return check;
  const std::int32_t Nc = planC->length;
  const std::int32_t Nr = planR->length;
  // The transform of a single value is that value, and centring does not move it, so no scratch is
  // needed.
  if (Nc == 1 && Nr == 1) {
    y[0] = ComplexValue{x[std::int64_t{startRow} * cols + startCol], 0.0};
    return kSuccess;
  }
  // Rows beyond R are either cut off by a smaller Nr or are zero padding, which the column pass
  // supplies, so no row transform is spent on them.
  const std::int32_t R = std::min(Nr, rows - startRow);
  const std::int32_t available = cols - startCol;
  const std::int64_t half = Nc / 2;
  const std::int64_t pitch = half + 1;

  // Row spectra keep bins 0 .. floor(Nc/2) (or, centred, the indices of the
  // negative frequencies and zero) at pitch floor(Nc/2) + 1; each row's
  // conversion writes Nc elements, spilling into the next row, hence the
  // floor(Nc/2) spare elements at the end.
  Scratch scratch;
  ComplexValue* work = nullptr;
  // The last row starts at (R - 1) * pitch and writes Nc elements. With Nc = 8 the pitch is 5, so
  // it runs 3 elements past its own row, within the 4 spare ones.
  if (AllocateArray(&work, R * pitch + half) != kSuccess) return kNoMemory;
  scratch.blocks[0] = work;
  double* rowBuffer = nullptr;
  // A copy is needed only for padding. When the row is long enough, the FFT reads its first Nc
  // values straight from x.
  if (Nc > available) {
    if (AllocateArray(&rowBuffer, Nc) != kSuccess) return kNoMemory;
    scratch.blocks[1] = rowBuffer;
    std::fill(rowBuffer + available, rowBuffer + Nc, 0.0);
  }
  // Rows must run in ascending order: the spill of row r lands at the start of row r + 1, which is
  // then overwritten by that row's own transform. In descending order it would destroy finished
  // bins.
  for (std::int64_t r = 0; r < R; ++r) {
    const double* row = x + (startRow + r) * cols + startCol;
    if (rowBuffer != nullptr) {
      std::memcpy(rowBuffer, row, static_cast<std::size_t>(available) * sizeof(double));
      row = rowBuffer;
    }
    ComplexValue* out = work + r * pitch;
    // The half-complex result goes into the real parts of out (output stride 2), which is the
    // layout UnpackHalfComplex expands in place.
    const StatusCode status = ExecuteRealFft(planC, row, RealParts(out), 1, 2, Nc);
    if (status != kSuccess) return status;
    UnpackHalfComplex(out, Nc, shift);
  }

  // y comes back packed, with pitch columns per row in its first Nr * pitch elements.
  const StatusCode status =
      ColumnFft2d(planR, work, R, static_cast<std::int32_t>(pitch), shift, y);
  if (status != kSuccess) return status;

  // Spread the rows to the full pitch Nc, from the last row backwards.
  for (std::int64_t r = Nr - 1; r >= 1; --r) {
    std::memmove(y + r * Nc, y + r * pitch,
                 static_cast<std::size_t>(pitch) * sizeof(ComplexValue));
  }
  // The missing columns are the conjugates at the mirrored indices.
  for (std::int64_t c = pitch; c < Nc; ++c) {
    // The mirrored column is below pitch, so it holds computed data and is not written by this
    // loop. For Nc = 5, columns 3 and 4 read columns 2 and 1 in natural order, and columns 1 and 0
    // when centred.
    const std::int64_t cm = MirrorIndex(c, Nc, shift);
    for (std::int64_t r = 0; r < Nr; ++r) {
      // Negating a two-dimensional frequency negates both parts, so the row index is mirrored as
      // well as the column.
      const ComplexValue v = y[MirrorIndex(r, Nr, shift) * Nc + cm];
      y[r * Nc + c] = ComplexValue{v.re, -v.im};
    }
  }
  return kSuccess;
}

StatusCode ComplexFft2d(FftPlan* planC, FftPlan* planR, const ComplexValue* x,
                        std::int32_t rows, std::int32_t cols,
                        std::int32_t startRow, std::int32_t startCol,
                        std::int32_t shift, ComplexValue* y) {
  const StatusCode check = CheckForwardArguments(rows, cols, startRow, startCol);
  if (check != kSuccess) return check;
  const std::int64_t Nc = planC->length;
  const std::int32_t Nr = planR->length;
  if (Nc == 1 && Nr == 1) {
    y[0] = x[std::int64_t{startRow} * cols + startCol];
    return kSuccess;
  }
  const std::int32_t R = std::min(Nr, rows - startRow);
  const std::int64_t available = cols - startCol;

  Scratch scratch;
  ComplexValue* temp = nullptr;
  // The centred order is produced while copying from temp to out, which avoids rotating a row in
  // place.
  if (shift != 0) {
    if (AllocateArray(&temp, Nc) != kSuccess) return kNoMemory;
    scratch.blocks[0] = temp;
  }
  ComplexValue* work = nullptr;
  if (AllocateArray(&work, R * Nc) != kSuccess) return kNoMemory;
  scratch.blocks[1] = work;
  ComplexValue* rowBuffer = nullptr;
  if (Nc > available) {
    if (AllocateArray(&rowBuffer, Nc) != kSuccess) return kNoMemory;
    scratch.blocks[2] = rowBuffer;
    std::fill(rowBuffer + available, rowBuffer + Nc, ComplexValue{0.0, 0.0});
  }
  const std::int64_t half = Nc / 2;
  for (std::int64_t r = 0; r < R; ++r) {
    const ComplexValue* row = x + (startRow + r) * cols + startCol;
    if (rowBuffer != nullptr) {
      CopyElements(rowBuffer, row, available);
      row = rowBuffer;
    }
    ComplexValue* out = work + r * Nc;
    ComplexValue* dest = temp != nullptr ? temp : out;
    const StatusCode status =
        ExecuteComplexFft(planC, RealParts(row), ImagParts(row), RealParts(dest),
                          ImagParts(dest), 2, 2, static_cast<std::int32_t>(Nc));
    if (status != kSuccess) return status;
    if (temp != nullptr) {
      // out[j] = temp[(j - floor(Nc/2)) mod Nc].
      CopyElements(out, temp + (Nc - half), half);
      CopyElements(out + half, temp, Nc - half);
    }
  }
  // The row pass is done with the input; only work is needed from here.
  FreeBlock(scratch.blocks[0]);
  FreeBlock(scratch.blocks[2]);
  scratch.blocks[0] = scratch.blocks[2] = nullptr;
  return ColumnFft2d(planR, work, R, static_cast<std::int32_t>(Nc), shift, y);
}

StatusCode RowInverseFft2d(ComplexValue* work, FftPlan* planC,
                           const ComplexValue* X, std::int32_t rowCount,
                           std::int32_t shift) {
  const std::int64_t Nc = planC->length;
  const std::int64_t half = Nc / 2;
  ComplexValue* temp = nullptr;
  // Without shift, temp stays null and the rows are read directly from X.
  if (shift != 0 && AllocateArray(&temp, Nc) != kSuccess) return kNoMemory;
  StatusCode status = kSuccess;
  // A status other than success ends the loop through its condition rather than a return, so that
  // temp is freed on the way out.
  for (std::int64_t r = 0; r < rowCount && status == kSuccess; ++r) {
    const ComplexValue* row = X + r * Nc;
    if (temp != nullptr) {
      // temp[t] = X[r][(t + floor(Nc/2)) mod Nc].
      CopyElements(temp, row + half, Nc - half);
      CopyElements(temp + (Nc - half), row, half);
      row = temp;
    }
    ComplexValue* out = work + r * Nc;
    status = ExecuteInverseComplexFft(planC, RealParts(row), ImagParts(row),
                                      RealParts(out), ImagParts(out), 2, 2,
                                      static_cast<std::int32_t>(Nc));
  }
  FreeBlock(temp);
  return status;
}

StatusCode InverseRealFft2d(FftPlan* planC, FftPlan* planR,
                            const ComplexValue* X, std::int32_t shift,
                            double* y) {
  const std::int64_t Nc = planC->length;
  const std::int32_t Nr = planR->length;
  Scratch scratch;
  ComplexValue* work = nullptr;
  if (AllocateArray(&work, std::int64_t{Nr} * Nc) != kSuccess) return kNoMemory;
  scratch.blocks[0] = work;
  // This pass undoes only the column centring. The rows of work are still centred when shift is
  // set, which is why shift is passed on to PackHalfComplex below.
  StatusCode status = RowInverseFft2d(work, planC, X, Nr, shift);
  if (status != kSuccess) return status;
  double* buffer = nullptr;
  if (AllocateArray(&buffer, 2 * std::int64_t{Nr}) != kSuccess) return kNoMemory;
  scratch.blocks[1] = buffer;
  double* h = buffer;
  double* result = buffer + Nr;
  for (std::int64_t c = 0; c < Nc; ++c) {
    // Only the rows of zero, positive and Nyquist row frequency are read;
    // the others are their conjugates in a real matrix's spectrum.
    PackHalfComplex(work + c, Nr, shift, h, Nc);
    status = ExecuteInverseRealFft(planR, h, result, 1, 1, Nr);
    // Only a negative status stops the loop. The value returned at the end is that of the last
    // column.
    if (status < 0) return status;
    for (std::int64_t k = 0; k < Nr; ++k) y[k * Nc + c] = result[k];
  }
  return status;
}

StatusCode InverseComplexFft2d(FftPlan* planC, FftPlan* planR,
                               const ComplexValue* X, std::int32_t shift,
                               ComplexValue* y) {
  const std::int64_t Nc = planC->length;
  const std::int64_t Nr = planR->length;
  Scratch scratch;
  ComplexValue* work = nullptr;
  if (AllocateArray(&work, Nr * Nc) != kSuccess) return kNoMemory;
  scratch.blocks[0] = work;
  StatusCode status =
      RowInverseFft2d(work, planC, X, static_cast<std::int32_t>(Nr), shift);
  if (status != kSuccess) return status;
  ComplexValue* buffer = nullptr;
  if (AllocateArray(&buffer, 2 * Nr) != kSuccess) return kNoMemory;
  scratch.blocks[1] = buffer;
  ComplexValue* column = buffer;
  ComplexValue* result = buffer + Nr;
  // Row of work that holds frequency zero. With Nr = 5 and shift set, column takes rows 2, 3, 4,
  // 0, 1.
  const std::int64_t start = shift != 0 ? Nr / 2 : 0;
  for (std::int64_t c = 0; c < Nc; ++c) {
    for (std::int64_t t = 0; t < Nr; ++t) {
      column[t] = work[((t + start) % Nr) * Nc + c];
    }
    status = ExecuteInverseComplexFft(planR, RealParts(column), ImagParts(column),
                                      RealParts(result), ImagParts(result), 2,
                                      2, static_cast<std::int32_t>(Nr));
    if (status < 0) return status;
    for (std::int64_t k = 0; k < Nr; ++k) y[k * Nc + c] = result[k];
  }
  return status;
}

}  // namespace qen

namespace {

// The plans of a two-dimensional export: the column count's first, then the
// row count's; both released by the destructor.
class PlanPair {
 public:
  // The column length comes first, the reverse of the rows-then-columns order of the exports'
  // parameters. If one plan cannot be acquired the other may still be held, and the destructor
  // releases it.
  PlanPair(std::int32_t colLength, std::int32_t rowLength)
      : planC_(qen::AcquireFftPlan(colLength)),
        planR_(qen::AcquireFftPlan(rowLength)) {}
  ~PlanPair() {
    qen::ReleaseFftPlan(planR_);
    qen::ReleaseFftPlan(planC_);
  }
  // A copy would release the same two plans a second time.
  PlanPair(const PlanPair&) = delete;
  PlanPair& operator=(const PlanPair&) = delete;
  // Has to be checked before the plans are used, since the transforms read their lengths at once.
  bool ok() const { return planC_ != nullptr && planR_ != nullptr; }
  FftPlan* planC() const { return planC_; }
  FftPlan* planR() const { return planR_; }

 private:
  FftPlan* planC_;
  FftPlan* planR_;
};

}  // namespace

extern "C" StatusCode QenFunc266(const double* x, std::int32_t rows,
                                 std::int32_t cols, std::int32_t fftRows,
                                 std::int32_t fftCols, std::int32_t shift,
                                 ComplexValue* y) {
  if (rows < 1 || cols < 1) return qen::kSamplesNotPositive;
  // A size below 1 selects the matrix's own dimension; a larger or smaller one pads or truncates.
  // y must hold Nr * Nc elements for these resolved sizes, including the columns rebuilt by
  // symmetry.
  const std::int32_t Nr = fftRows >= 1 ? fftRows : rows;
  const std::int32_t Nc = fftCols >= 1 ? fftCols : cols;
  PlanPair plans(Nc, Nr);
  if (!plans.ok()) return qen::kNoMemory;
  return qen::RealFft2d(plans.planC(), plans.planR(), x, rows, cols, 0, 0,
                        shift, y);
}

extern "C" StatusCode QenFunc267(const ComplexValue* x, std::int32_t rows,
                                 std::int32_t cols, std::int32_t fftRows,
                                 std::int32_t fftCols, std::int32_t shift,
                                 ComplexValue* y) {
  if (rows < 1 || cols < 1) return qen::kSamplesNotPositive;
  const std::int32_t Nr = fftRows >= 1 ? fftRows : rows;
  const std::int32_t Nc = fftCols >= 1 ? fftCols : cols;
  PlanPair plans(Nc, Nr);
  if (!plans.ok()) return qen::kNoMemory;
  return qen::ComplexFft2d(plans.planC(), plans.planR(), x, rows, cols, 0, 0,
                           shift, y);
}

extern "C" StatusCode QenFunc268(const ComplexValue* X, std::int32_t rows,
                                 std::int32_t cols, std::int32_t shift,
                                 double* y) {
  if (rows < 1 || cols < 1) return qen::kSamplesNotPositive;
  // The inverse exports take no separate transform size: X has to be the full rows x cols
  // spectrum, also for the real output.
  PlanPair plans(cols, rows);
  if (!plans.ok()) return qen::kNoMemory;
  return qen::InverseRealFft2d(plans.planC(), plans.planR(), X, shift, y);
}

extern "C" StatusCode QenFunc269(const ComplexValue* X, std::int32_t rows,
                                 std::int32_t cols, std::int32_t shift,
                                 ComplexValue* y) {
  if (rows < 1 || cols < 1) return qen::kSamplesNotPositive;
  PlanPair plans(cols, rows);
  if (!plans.ok()) return qen::kNoMemory;
  return qen::InverseComplexFft2d(plans.planC(), plans.planR(), X, shift, y);
}
