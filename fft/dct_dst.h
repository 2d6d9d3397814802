// Discrete cosine transform of type II (orthonormal) and its inverse (the
// orthonormal DCT-III), the unnormalised discrete sine transform of type I
// and its inverse (2/(N+1) times the DST-I), and their two-dimensional forms.
//
// Each transform runs one real FFT of a related length (the inverse DCT of
// even length one inverse complex FFT) and reads the wanted values from the
// spectrum with a per-bin twiddle:
//
//   transform of length N       plan length   scratch (doubles)
//   DCT, N even                 N             2N
//   DCT, N odd                  2N            4N
//   inverse DCT, n even / odd   n / 2n        4n
//   DST and inverse DST         2N + 2        4N + 4
//
// Strides count elements.  Every routine reads all of its input into the
// scratch block before it writes any output, so the output may be the input.
#pragma once

#include <cstdint>

#include "fft/plan.h"
#include "frame/status.h"

namespace qen {

// Plan length and scratch size of the transforms above; the plan length may
// exceed the 32-bit range, and then the transform cannot be run.
std::int64_t DctPlanLength(std::int64_t N);
std::int64_t DctScratchSize(std::int64_t N);
std::int64_t InverseDctPlanLength(std::int64_t n);
std::int64_t InverseDctScratchSize(std::int64_t n);
std::int64_t DstPlanLength(std::int64_t N);
std::int64_t DstScratchSize(std::int64_t N);

// Bin k (0 <= k < n) of a spectrum of length n held in half-complex order.
void HalfComplexBin(const double* h, std::int32_t n, std::int32_t k, double* re,
                    double* im);

// c + i s = sqrt(2n) e^(i k pi / (2n)) for 1 <= k < n and sqrt(n) for k = 0.
// 0, or -1 (nothing written) when n < 0, k < 0 or k >= n.
StatusCode DctTwiddle(std::int32_t n, std::int32_t k, double* c, double* s);

// DCT-II of length N of the first min(n, N) values of x, zero-padded to N.
// -20003 for n < 1, -20115 for N < 1, -20001 when the padded copy cannot be
// had, else the status of the FFT.
StatusCode Dct(FftPlan* plan, const double* x, std::int32_t n, double* y,
               std::int32_t in_stride, std::int32_t out_stride, std::int32_t N,
               double* scratch);
StatusCode DctOddLength(FftPlan* plan, const double* in, double* out,
                        std::int32_t in_stride, std::int32_t out_stride,
                        std::int32_t N, double* scratch);
StatusCode DctEvenLength(FftPlan* plan, const double* in, double* out,
                         std::int32_t in_stride, std::int32_t out_stride,
                         std::int32_t N, double* scratch);

// Inverse DCT of n values; -20003 for n < 1.
StatusCode InverseDct(const double* x, double* y, std::int32_t in_stride,
                      std::int32_t out_stride, std::int32_t n, double* scratch,
                      FftPlan* plan);
StatusCode InverseDctOddLength(const double* x, double* y,
                               std::int32_t in_stride, std::int32_t out_stride,
                               std::int32_t n, double* scratch, FftPlan* plan);
StatusCode InverseDctEvenLength(const double* x, double* y,
                                std::int32_t in_stride,
                                std::int32_t out_stride, std::int32_t n,
                                double* scratch, FftPlan* plan);

// DST-I with the padding and truncation of Dct, and its inverse.
StatusCode Dst(FftPlan* plan, const double* x, std::int32_t n, double* y,
               std::int32_t in_stride, std::int32_t out_stride, std::int32_t N,
               double* scratch);
StatusCode InverseDst(const double* x, double* y, std::int32_t in_stride,
                      std::int32_t out_stride, std::int32_t n, double* scratch,
                      FftPlan* plan);

// Two-dimensional forms on a rows x cols row-major matrix.  row_plan serves
// the column transforms (length rows), col_plan the row transforms (length
// cols).  -20003 when rows or cols < 1, -20001 when the scratch cannot be
// had, else the first failing status of the 1-D transforms.
StatusCode Dct2D(const double* x, double* y, std::int32_t rows,
                 std::int32_t cols, FftPlan* row_plan, FftPlan* col_plan);
StatusCode InverseDct2D(const double* x, double* y, std::int32_t rows,
                        std::int32_t cols, FftPlan* row_plan,
                        FftPlan* col_plan);
StatusCode Dst2D(const double* x, double* y, std::int32_t rows,
                 std::int32_t cols, FftPlan* row_plan, FftPlan* col_plan);
StatusCode InverseDst2D(const double* x, double* y, std::int32_t rows,
                        std::int32_t cols, FftPlan* row_plan,
                        FftPlan* col_plan);

}  // namespace qen
