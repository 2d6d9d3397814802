/*
 * Computes type-II cosine and type-I sine transforms and their inverses by reordering or extending
 * the input so that one FFT yields the wanted sums. The 1-D routines gather their whole input into
 * caller-provided scratch, run the FFT there and only then write the output, so input and output
 * may be the same array. The 2-D routines rely on this: their first pass writes y and their second
 * pass runs in place over y. Plan and scratch lengths must come from the length rules here, since
 * the routines check neither. The exported functions apply those rules, acquire the plans and
 * release them before returning.
 */
#include "fft/dct_dst.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "fft/complex_fft.h"
#include "fft/plan.h"
#include "fft/real_fft.h"
#include "frame/complex_ops.h"
#include "frame/memory.h"
#include "frame/status.h"

namespace qen {

namespace {

constexpr double kPi = std::numbers::pi;

// e^(-i k pi / (2N)) through ComplexExp.
inline void HalfBinTwiddle(std::int64_t k, std::int64_t N, double* c,
                           double* s) {
  // The real part of the exponent is 0, so the result has magnitude 1: c is cos(k pi / 2N) and s
  // is minus the sine. For k = 0 it is exactly the neutral turn, 1 and 0.
  ComplexExp(0.0, -(static_cast<double>(k) * kPi) / (2.0 * static_cast<double>(N)),
             c, s);
}

// Input of the padded transforms: the first min(n, N) values of x, zeros
// after them.  Owns the zero-padded copy when one is needed.
class PaddedInput {
 public:
  // With n = 5 and N = 8 the copy holds five values and three zeros. With N = 3 there is no copy,
  // and the transform reads the first three values of x at the caller's stride. n must be at least
  // 1, which Dct and Dst check first.
  PaddedInput(const double* x, std::int32_t n, std::int32_t in_stride,
              std::int32_t N)
      : in_(x), stride_(in_stride) {
    if (N <= n) return;
    if (AllocateArray(&copy_, N) != kSuccess) {
      status_ = kNoMemory;
      return;
    }
    // The copy is packed, so in_ and stride_ must change together below: keeping the caller's
    // stride would step past the N copied values. The index is 64-bit so that j * in_stride cannot
    // overflow 32 bits.
    for (std::int64_t j = 0; j < n; ++j) copy_[j] = x[j * in_stride];
    std::fill(copy_ + n, copy_ + N, 0.0);
    in_ = copy_;
    stride_ = 1;
  }
  ~PaddedInput() { FreeBlock(copy_); }
  PaddedInput(const PaddedInput&) = delete;
  PaddedInput& operator=(const PaddedInput&) = delete;

  // To be checked before in() is used: after a failed allocation in_ still points at x, which has
  // fewer than N values.
  StatusCode status() const { return status_; }
  const double* in() const { return in_; }
  std::int32_t stride() const { return stride_; }

 private:
  // Either the caller's x, not owned, or copy_, which the destructor frees. The pointer is valid
  // only while this object lives.
  const double* in_;
  std::int32_t stride_;
  double* copy_ = nullptr;
  StatusCode status_ = kSuccess;
};

// The odd extension of the DST-I, 2N + 2 values: 0, x, 0, -x reversed;
// then its real FFT into the second half of the scratch block.
StatusCode OddExtensionSpectrum(FftPlan* plan, const double* in,
                                std::int32_t in_stride, std::int32_t N,
                                double* scratch) {
  // For N = 2 the six values are 0, x0, x1, 0, -x1, -x0. The zeros at 0 and N + 1 are the points
  // about which the sequence is odd, and this symmetry makes the spectrum purely imaginary.
  // Scratch needs 2M values: M for the extension, M for the spectrum.
  const std::int64_t M = 2 * std::int64_t{N} + 2;
  double* v = scratch;
  v[0] = 0.0;
  v[N + 1] = 0.0;
  for (std::int64_t j = 0; j < N; ++j) {
    const double value = in[j * in_stride];
    v[j + 1] = value;
    v[M - 1 - j] = -value;
  }
  // The cast needs M within the 32-bit range, and the plan must be for length M.
  return ExecuteRealFft(plan, v, scratch + M, 1, 1, static_cast<std::int32_t>(M));
}

}  // namespace

// An even N is reordered in place of being extended, so its FFT has length N; an odd N is mirrored
// to length 2N. Dct picks its method by the same parity test, so a change here must be made there
// too.
std::int64_t DctPlanLength(std::int64_t N) { return N % 2 == 0 ? N : 2 * N; }
// Twice the plan length: the rearranged input followed by its spectrum. The size does not grow
// steadily with N: 3 needs 12 values but 4 needs only 8.
std::int64_t DctScratchSize(std::int64_t N) {
  return N % 2 == 0 ? 2 * N : 4 * N;
}
std::int64_t InverseDctPlanLength(std::int64_t n) {
  return n % 2 == 0 ? n : 2 * n;
}
// The same for both parities: an even n holds four arrays of n (real and imaginary parts, in and
// out), an odd n two arrays of 2n.
std::int64_t InverseDctScratchSize(std::int64_t n) { return 4 * n; }
std::int64_t DstPlanLength(std::int64_t N) { return 2 * N + 2; }
std::int64_t DstScratchSize(std::int64_t N) { return 4 * N + 4; }

// Reads bin k, 0 <= k < n, of a real sequence's spectrum stored as real parts ascending from h[0]
// and imaginary parts descending from h[n-1]. Bins above n/2 are not stored and come from the
// conjugate of bin n - k. For n = 6, bin 2 is (h[2], h[4]) and bin 4 is (h[2], -h[4]).
void HalfComplexBin(const double* h, std::int32_t n, std::int32_t k, double* re,
                    double* im) {
  // Doubling k in 64 bits avoids both overflow and a rounded n/2, so an odd n never takes the
  // middle-bin branch.
  const std::int64_t twice = 2 * std::int64_t{k};
  // Bin 0 needs its own case because the general rule would read its imaginary part from h[n], one
  // past the end.
  if (k == 0) {
    *re = h[0];
    *im = 0.0;
  } else if (twice < n) {
    *re = h[k];
    *im = h[n - k];
  } else if (twice == n) {
    *re = h[k];
    *im = 0.0;
  } else {
    *re = h[n - k];
    *im = -h[k];
  }
}

// Gives sqrt(2n) e^(i k pi / 2n), but sqrt(n) for k = 0. The smaller factor undoes the extra
// division of output 0 by sqrt 2 in the forward transforms. For k outside 0 .. n-1 it returns -1
// and leaves c and s unset; the inverse routines ignore the status because their k stays in range.
StatusCode DctTwiddle(std::int32_t n, std::int32_t k, double* c, double* s) {
  if (n < 0 || k < 0 || k >= n) return -1;
  if (k == 0) {
    *c = std::sqrt(static_cast<double>(n));
    *s = 0.0;
    return kSuccess;
  }
  const double angle = static_cast<double>(k) * kPi / (2.0 * static_cast<double>(n));
  double re;
  double im;
  ComplexExp(0.0, angle, &re, &im);
  const double scale = std::sqrt(2.0 * static_cast<double>(n));
  *c = scale * re;
  *s = scale * im;
  return kSuccess;
}

// The plan must be for length 2N and scratch must hold 4N values. The method itself works for
// either parity; it costs an FFT twice as long as DctEvenLength.
StatusCode DctOddLength(FftPlan* plan, const double* in, double* out,
                        std::int32_t in_stride, std::int32_t out_stride,
                        std::int32_t N, double* scratch) {
  // The sequence followed by its mirror image has, at bin k, the spectrum
  // 2 e^(i k pi / 2N) times the cosine sum of the DCT-II.
  const std::int64_t L = 2 * std::int64_t{N};
  for (std::int64_t j = 0; j < N; ++j) {
    const double value = in[j * in_stride];
    scratch[j] = value;
    // For N = 3 the buffer becomes x0, x1, x2, x2, x1, x0.
    scratch[L - 1 - j] = value;
  }
  double* spectrum = scratch + L;
  const StatusCode status =
      ExecuteRealFft(plan, scratch, spectrum, 1, 1, static_cast<std::int32_t>(L));
  if (status != kSuccess) return status;
  // The spectrum carries twice the cosine sum, and 2 / sqrt(2N) = sqrt(2 / N), the orthonormal
  // factor for k > 0.
  const double norm = std::sqrt(static_cast<double>(L));
  for (std::int64_t k = 0; k < N; ++k) {
    double yr;
    double yi;
    HalfComplexBin(spectrum, static_cast<std::int32_t>(L),
                   static_cast<std::int32_t>(k), &yr, &yi);
    double c;
    double s;
    HalfBinTwiddle(k, N, &c, &s);
    double re;
    double im;
    // The twiddle cancels the half-sample phase of the mirrored sequence. What remains is real up
    // to rounding, so im is dropped.
    ComplexMultiply(yr, yi, c / norm, s / norm, &re, &im);
    out[k * out_stride] = re;
  }
  // Output 0 needs the factor sqrt(1 / N) instead of sqrt(2 / N). For three ones: the spectrum's
  // bin 0 is 6, 6 / sqrt 6 / sqrt 2 = sqrt 3, which equals 3 / sqrt 3.
  out[0] /= std::numbers::sqrt2;
  return kSuccess;
}

// N must be even, as the loop fills scratch in pairs. The plan is for length N and scratch holds
// 2N values. The output scaling is the same as in DctOddLength.
StatusCode DctEvenLength(FftPlan* plan, const double* in, double* out,
                         std::int32_t in_stride, std::int32_t out_stride,
                         std::int32_t N, double* scratch) {
  // Even-indexed values ascending, then odd-indexed values descending: the
  // N-point spectrum of that order, turned by e^(-i k pi / 2N), has the
  // cosine sum of the DCT-II as its real part.
  for (std::int64_t j = 0; j < N / 2; ++j) {
    scratch[j] = in[2 * j * in_stride];
    // For N = 4 the order becomes x0, x2, x3, x1.
    scratch[N - 1 - j] = in[(2 * j + 1) * in_stride];
  }
  double* spectrum = scratch + N;
  const StatusCode status = ExecuteRealFft(plan, scratch, spectrum, 1, 1, N);
  if (status != kSuccess) return status;
  const double norm = std::sqrt(2.0 * static_cast<double>(N));
  for (std::int64_t k = 0; k < N; ++k) {
    double vr;
    double vi;
    HalfComplexBin(spectrum, N, static_cast<std::int32_t>(k), &vr, &vi);
    double c;
    double s;
    HalfBinTwiddle(k, N, &c, &s);
    double re;
    double im;
    // The N-point spectrum carries the cosine sum once, not twice as the mirrored one does, hence
    // the 2 here: 2 / sqrt(2N) = sqrt(2 / N). Unlike in DctOddLength, the discarded imaginary part
    // is generally not zero.
    ComplexMultiply(vr, vi, 2.0 * c / norm, 2.0 * s / norm, &re, &im);
    out[k * out_stride] = re;
  }
  out[0] /= std::numbers::sqrt2;
  return kSuccess;
}

// Writes N values to y from the n values of x, cut or zero-padded to N. The plan must have length
// DctPlanLength(N) and scratch DctScratchSize(N) values. Padding allocates its own block, so a
// call with N > n can fail for memory even though scratch is provided.
StatusCode Dct(FftPlan* plan, const double* x, std::int32_t n, double* y,
               std::int32_t in_stride, std::int32_t out_stride, std::int32_t N,
               double* scratch) {
  if (n < 1) return kSamplesNotPositive;
  if (N < 1) return kFftSizeNotPositive;
  PaddedInput input(x, n, in_stride, N);
  if (input.status() != kSuccess) return input.status();
  if (N % 2 == 0) {
    return DctEvenLength(plan, input.in(), y, input.stride(), out_stride, N,
                         scratch);
  }
  return DctOddLength(plan, input.in(), y, input.stride(), out_stride, N,
                      scratch);
}

// Scratch holds 4n values: the 2n results, then the 2n spectrum values. The scales invert
// DctOddLength given an inverse FFT that divides by its length.
StatusCode InverseDctOddLength(const double* x, double* y,
                               std::int32_t in_stride, std::int32_t out_stride,
                               std::int32_t n, double* scratch, FftPlan* plan) {
  if (n < 1) return kSamplesNotPositive;
  // Half-complex spectrum of length 2n whose bin k is
  // sqrt(2n) x[k] e^(i k pi / 2n), with bin 0 twice sqrt(n) x[0] and a zero
  // Nyquist bin; its inverse real FFT holds the result in its first half.
  const std::int64_t L = 2 * std::int64_t{n};
  double* result = scratch;
  double* H = scratch + L;
  double c;
  double s;
  DctTwiddle(n, 0, &c, &s);
  // Bin 0 occurs once in the inverse sum while each other bin is joined by its conjugate, hence
  // the 2. With n = 1, H is (2 x[0], 0), and dividing by L = 2 gives back x[0].
  H[0] = 2.0 * x[0] * c;
  for (std::int32_t k = 1; k < n; ++k) {
    const double value = x[std::int64_t{k} * in_stride];
    DctTwiddle(n, k, &c, &s);
    H[k] = value * c;
    // The imaginary part needs sin(k pi / 2n), which equals cos((n - k) pi / 2n), so the cosine
    // for n - k is used. As k runs from 1 to n - 1, n - k never reaches 0, where DctTwiddle scales
    // differently.
    DctTwiddle(n, n - k, &c, &s);
    H[L - k] = value * c;
  }
  H[n] = 0.0;
  const StatusCode status =
      ExecuteInverseRealFft(plan, H, result, 1, 1, static_cast<std::int32_t>(L));
  if (status != kSuccess) return status;
  for (std::int64_t j = 0; j < n; ++j) y[j * out_stride] = result[j];
  return kSuccess;
}

// n must be even, the plan of length n, and scratch 4n values. The real part of the inverse FFT at
// j is the cosine sum for output 2j; uIm is computed but not needed.
StatusCode InverseDctEvenLength(const double* x, double* y,
                                std::int32_t in_stride,
                                std::int32_t out_stride, std::int32_t n,
                                double* scratch, FftPlan* plan) {
  if (n < 1) return kSamplesNotPositive;
  double* zRe = scratch;
  double* zIm = scratch + n;
  double* uRe = scratch + 2 * std::int64_t{n};
  double* uIm = scratch + 3 * std::int64_t{n};
  for (std::int32_t k = 0; k < n; ++k) {
    const double value = x[std::int64_t{k} * in_stride];
    double c;
    double s;
    DctTwiddle(n, k, &c, &s);
    zRe[k] = c * value;
    zIm[k] = s * value;
  }
  const StatusCode status =
      ExecuteInverseComplexFft(plan, zRe, zIm, uRe, uIm, 1, 1, n);
  if (status != kSuccess) return status;
  // Even outputs come from the first half in order, odd outputs from the
  // second half in reverse.
  for (std::int64_t j = 0; j < n / 2; ++j) {
    y[2 * j * out_stride] = uRe[j];
    // For n = 4, y0 and y2 come from uRe[0] and uRe[1], y1 and y3 from uRe[3] and uRe[2]. This
    // undoes the order built in DctEvenLength.
    y[(2 * j + 1) * out_stride] = uRe[n - 1 - j];
  }
  return kSuccess;
}

StatusCode InverseDct(const double* x, double* y, std::int32_t in_stride,
                      std::int32_t out_stride, std::int32_t n, double* scratch,
                      FftPlan* plan) {
  // The parity test must agree with InverseDctPlanLength, as the two methods need plans of
  // different lengths. An n below 1 is rejected by whichever routine is called.
  if (n % 2 == 0) {
    return InverseDctEvenLength(x, y, in_stride, out_stride, n, scratch, plan);
  }
  return InverseDctOddLength(x, y, in_stride, out_stride, n, scratch, plan);
}

// Pads or cuts x to N as Dct does. The plan has length 2N + 2 and scratch 4N + 4 values. The
// output is the plain sine sum with no normalisation; InverseDst carries the whole factor.
StatusCode Dst(FftPlan* plan, const double* x, std::int32_t n, double* y,
               std::int32_t in_stride, std::int32_t out_stride, std::int32_t N,
               double* scratch) {
  if (n < 1) return kSamplesNotPositive;
  if (N < 1) return kFftSizeNotPositive;
  PaddedInput input(x, n, in_stride, N);
  if (input.status() != kSuccess) return input.status();
  const StatusCode status =
      OddExtensionSpectrum(plan, input.in(), input.stride(), N, scratch);
  if (status != kSuccess) return status;
  // Bin k+1 of the odd extension is -2i times the sine sum.
  const std::int32_t M = static_cast<std::int32_t>(DstPlanLength(N));
  const double* spectrum = scratch + M;
  for (std::int32_t k = 0; k < N; ++k) {
    double re;
    double im;
    HalfComplexBin(spectrum, M, k + 1, &re, &im);
    // Multiplying by -1/2 removes the -2i. Bin 0 of an odd sequence is zero, so output k is taken
    // from bin k + 1. For N = 1 the extension is 0, a, 0, -a, its bin 1 is -2i a, and y[0] = a.
    y[std::int64_t{k} * out_stride] = -0.5 * im;
  }
  return kSuccess;
}

// The type-I sine transform is its own inverse up to the factor 2 / (n + 1), so this runs the same
// extension and FFT as Dst and differs only in scale. It takes no padding length.
StatusCode InverseDst(const double* x, double* y, std::int32_t in_stride,
                      std::int32_t out_stride, std::int32_t n, double* scratch,
                      FftPlan* plan) {
  if (n < 1) return kSamplesNotPositive;
  const StatusCode status = OddExtensionSpectrum(plan, x, in_stride, n, scratch);
  if (status != kSuccess) return status;
  const std::int32_t M = static_cast<std::int32_t>(DstPlanLength(n));
  const double* spectrum = scratch + M;
  const double scale = static_cast<double>(n) + 1.0;
  for (std::int32_t k = 0; k < n; ++k) {
    double re;
    double im;
    HalfComplexBin(spectrum, M, k + 1, &re, &im);
    // Since -im is twice the sine sum, dividing by n + 1 gives the full factor 2 / (n + 1). For n
    // = 1 and input a, im is -2a and the result is 2a / 2 = a.
    y[std::int64_t{k} * out_stride] = -im / scale;
  }
  return kSuccess;
}

namespace {

// One scratch block for both directions of a 2-D transform.
class MatrixScratch {
 public:
  explicit MatrixScratch(std::int64_t size) {
    status_ = AllocateArray(&block_, size);
  }
  ~MatrixScratch() { FreeBlock(block_); }
  MatrixScratch(const MatrixScratch&) = delete;
  MatrixScratch& operator=(const MatrixScratch&) = delete;
  StatusCode status() const { return status_; }
  double* get() const { return block_; }

 private:
  double* block_ = nullptr;
  StatusCode status_;
};

}  // namespace

// Matrices are stored by rows, element (i, j) at i * cols + j. row_plan is the plan for length
// rows and so serves the column pass; col_plan is for length cols and serves the row pass. A
// failure part way leaves y partly written.
StatusCode Dct2D(const double* x, double* y, std::int32_t rows,
                 std::int32_t cols, FftPlan* row_plan, FftPlan* col_plan) {
  if (rows < 1 || cols < 1) return kSamplesNotPositive;
  // The maximum is taken over the two sizes, not over the lengths: for 3 by 4 the sizes are 12 and
  // 8, while the size for the longer side alone would be too small.
  MatrixScratch scratch(std::max(DctScratchSize(rows), DctScratchSize(cols)));
  if (scratch.status() != kSuccess) return kNoMemory;
  for (std::int64_t i = 0; i < rows; ++i) {
    const StatusCode status = Dct(col_plan, x + i * cols, cols, y + i * cols, 1,
                                  1, cols, scratch.get());
    if (status != kSuccess) return status;
  }
  for (std::int64_t j = 0; j < cols; ++j) {
    // Input and output are the same column of y, stepped by cols. This works because Dct reads the
    // whole column into scratch before writing.
    const StatusCode status =
        Dct(row_plan, y + j, rows, y + j, cols, cols, rows, scratch.get());
    if (status != kSuccess) return status;
  }
  return kSuccess;
}

StatusCode InverseDct2D(const double* x, double* y, std::int32_t rows,
                        std::int32_t cols, FftPlan* row_plan,
                        FftPlan* col_plan) {
  if (rows < 1 || cols < 1) return kSamplesNotPositive;
  // Here the size grows with the length, so the longer side's size covers both passes.
  MatrixScratch scratch(InverseDctScratchSize(std::max(rows, cols)));
  if (scratch.status() != kSuccess) return kNoMemory;
  // Columns first, rows second, the reverse of Dct2D. The first pass reads x and the second reads
  // only y, so swapping the loops means swapping those arguments as well.
  for (std::int64_t j = 0; j < cols; ++j) {
    const StatusCode status =
        InverseDct(x + j, y + j, cols, cols, rows, scratch.get(), row_plan);
    if (status != kSuccess) return status;
  }
  for (std::int64_t i = 0; i < rows; ++i) {
    const StatusCode status = InverseDct(y + i * cols, y + i * cols, 1, 1, cols,
                                         scratch.get(), col_plan);
    if (status != kSuccess) return status;
  }
  return kSuccess;
}

// Rows go through col_plan into y, then columns through row_plan in place. Both plans must have
// the length DstPlanLength gives for their side.
StatusCode Dst2D(const double* x, double* y, std::int32_t rows,
                 std::int32_t cols, FftPlan* row_plan, FftPlan* col_plan) {
  if (rows < 1 || cols < 1) return kSamplesNotPositive;
  MatrixScratch scratch(DstScratchSize(std::max(rows, cols)));
  if (scratch.status() != kSuccess) return kNoMemory;
  for (std::int64_t i = 0; i < rows; ++i) {
    const StatusCode status = Dst(col_plan, x + i * cols, cols, y + i * cols, 1,
                                  1, cols, scratch.get());
    if (status != kSuccess) return status;
  }
  for (std::int64_t j = 0; j < cols; ++j) {
    const StatusCode status =
        Dst(row_plan, y + j, rows, y + j, cols, cols, rows, scratch.get());
    if (status != kSuccess) return status;
  }
  return kSuccess;
}

// Both passes scale, so the result carries 4 / ((rows + 1)(cols + 1)) in total, matching the
// unscaled Dst2D.
StatusCode InverseDst2D(const double* x, double* y, std::int32_t rows,
                        std::int32_t cols, FftPlan* row_plan,
                        FftPlan* col_plan) {
  if (rows < 1 || cols < 1) return kSamplesNotPositive;
  MatrixScratch scratch(DstScratchSize(std::max(rows, cols)));
  if (scratch.status() != kSuccess) return kNoMemory;
  for (std::int64_t i = 0; i < rows; ++i) {
    const StatusCode status = InverseDst(x + i * cols, y + i * cols, 1, 1, cols,
                                         scratch.get(), col_plan);
    if (status != kSuccess) return status;
  }
  for (std::int64_t j = 0; j < cols; ++j) {
    const StatusCode status =
        InverseDst(y + j, y + j, cols, cols, rows, scratch.get(), row_plan);
    if (status != kSuccess) return status;
  }
  return kSuccess;
}

}  // namespace qen

namespace {

using qen::FftPlan;
using qen::StatusCode;

using PlanLengthRule = std::int64_t (*)(std::int64_t);

constexpr std::int64_t kMaxLength = std::numeric_limits<std::int32_t>::max();

// The plan of a call, released by the destructor.  The length may lie
// beyond the 32-bit range (twice a large odd length, say); such a request
// cannot be met and gets no plan.
class OwnedPlan {
 public:
  // The range test comes before the cast, which would otherwise alter the length. An odd cosine
  // length of 1073741825 asks for 2147483650, above the limit of 2147483647, and get() then
  // returns null, which callers must check.
  explicit OwnedPlan(std::int64_t length)
      : plan_(length <= kMaxLength
                  ? qen::AcquireFftPlan(static_cast<std::int32_t>(length))
                  : nullptr) {}
  ~OwnedPlan() { qen::ReleaseFftPlan(plan_); }
  OwnedPlan(const OwnedPlan&) = delete;
  OwnedPlan& operator=(const OwnedPlan&) = delete;
  FftPlan* get() const { return plan_; }

 private:
  FftPlan* plan_;
};

// Scratch, then the plan, for a 1-D export; the routine runs with unit
// strides.  A plan length beyond the 32-bit range fails before anything is
// allocated.
template <typename Run>
StatusCode RunOneDimensional(std::int64_t planLength, std::int64_t scratchSize,
                             Run run) {
  if (planLength > kMaxLength) return qen::kNoMemory;
  double* scratch = nullptr;
  if (qen::AllocateArray(&scratch, scratchSize) != qen::kSuccess) {
    return qen::kNoMemory;
  }
  StatusCode status;
  {
    // The inner scope ends the plan's life before the scratch is freed, and run is called only
    // when both were obtained.
    OwnedPlan plan(planLength);
    status = plan.get() != nullptr ? run(plan.get(), scratch) : qen::kNoMemory;
  }
  qen::FreeBlock(scratch);
  return status;
}

// Plans for the rows and for the columns of a 2-D export, then the routine.
template <typename Run>
StatusCode RunTwoDimensional(std::int32_t rows, std::int32_t cols,
                             PlanLengthRule rule, Run run) {
  // Checked before the rule is applied, so the plan lengths are positive. If the second plan
  // cannot be had, the destructor of rowPlan releases the first on return.
  if (rows < 1 || cols < 1) return qen::kSamplesNotPositive;
  OwnedPlan rowPlan(rule(rows));
  if (rowPlan.get() == nullptr) return qen::kNoMemory;
  OwnedPlan colPlan(rule(cols));
  if (colPlan.get() == nullptr) return qen::kNoMemory;
  return run(rowPlan.get(), colPlan.get());
}

}  // namespace

extern "C" StatusCode QenFunc270(const double* x, std::int32_t n,
                                 std::int32_t size, double* y) {
  if (n < 1) return qen::kSamplesNotPositive;
  // A size below 1 means the length of the data. y receives N values, so with a size above n it
  // must be longer than x.
  const std::int32_t N = size >= 1 ? size : n;
  return RunOneDimensional(
      qen::DctPlanLength(N), qen::DctScratchSize(N),
      [&](FftPlan* plan, double* scratch) {
        return qen::Dct(plan, x, n, y, 1, 1, N, scratch);
      });
}

extern "C" StatusCode QenFunc271(const double* x, std::int32_t n, double* y) {
  if (n < 1) return qen::kSamplesNotPositive;
  // Unlike the forward export there is no size argument: n values in, n values out.
  return RunOneDimensional(
      qen::InverseDctPlanLength(n), qen::InverseDctScratchSize(n),
      [&](FftPlan* plan, double* scratch) {
        return qen::InverseDct(x, y, 1, 1, n, scratch, plan);
      });
}

extern "C" StatusCode QenFunc272(const double* x, std::int32_t n,
                                 std::int32_t size, double* y) {
  if (n < 1) return qen::kSamplesNotPositive;
  // Same choice of length as in QenFunc270. The largest N that gets a plan is 1073741822, since 2N
  // + 2 must fit in 32 bits.
  const std::int32_t N = size >= 1 ? size : n;
  return RunOneDimensional(
      qen::DstPlanLength(N), qen::DstScratchSize(N),
      [&](FftPlan* plan, double* scratch) {
        return qen::Dst(plan, x, n, y, 1, 1, N, scratch);
      });
}

extern "C" StatusCode QenFunc273(const double* x, std::int32_t n, double* y) {
  if (n < 1) return qen::kSamplesNotPositive;
  return RunOneDimensional(
      qen::DstPlanLength(n), qen::DstScratchSize(n),
      [&](FftPlan* plan, double* scratch) {
        return qen::InverseDst(x, y, 1, 1, n, scratch, plan);
      });
}

extern "C" StatusCode QenFunc274(const double* x, std::int32_t rows,
                                 std::int32_t cols, double* y) {
  // The rule passed here must belong to the routine in the lambda, because the plans are made from
  // it. Scratch is not set up here; the 2-D routine allocates its own.
  return RunTwoDimensional(rows, cols, qen::DctPlanLength,
                           [&](FftPlan* rowPlan, FftPlan* colPlan) {
                             return qen::Dct2D(x, y, rows, cols, rowPlan,
                                               colPlan);
                           });
}

extern "C" StatusCode QenFunc275(const double* x, std::int32_t rows,
                                 std::int32_t cols, double* y) {
  return RunTwoDimensional(rows, cols, qen::InverseDctPlanLength,
                           [&](FftPlan* rowPlan, FftPlan* colPlan) {
                             return qen::InverseDct2D(x, y, rows, cols, rowPlan,
                                                      colPlan);
                           });
}

extern "C" StatusCode QenFunc276(const double* x, std::int32_t rows,
                                 std::int32_t cols, double* y) {
  return RunTwoDimensional(rows, cols, qen::DstPlanLength,
                           [&](FftPlan* rowPlan, FftPlan* colPlan) {
                             return qen::Dst2D(x, y, rows, cols, rowPlan,
                                               colPlan);
                           });
}

extern "C" StatusCode QenFunc277(const double* x, std::int32_t rows,
                                 std::int32_t cols, double* y) {
  // The sine transform and its inverse use the same extension, so both share DstPlanLength.
  return RunTwoDimensional(rows, cols, qen::DstPlanLength,
                           [&](FftPlan* rowPlan, FftPlan* colPlan) {
                             return qen::InverseDst2D(x, y, rows, cols, rowPlan,
                                                      colPlan);
                           });
}
