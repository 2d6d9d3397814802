// Real DFT codelets and the real first passes.
//
// RealCodelet<r> computes the r-point DFT X_k = sum_j x_j exp(-2 pi i jk/r)
// of r real samples x_j = in[j*in_stride] and stores it in half-complex
// order at out[k*out_stride]: position 0 holds X_0, position k (1 <= k <=
// r/2) Re X_k, position r-k (1 <= k < r/2) Im X_k; for even r position r/2
// holds X_(r/2).  The codelets give the same result in place (out == in,
// out_stride == in_stride); otherwise output and input must not overlap.
// Strides count doubles and are positive; positions between the strided
// elements are neither read nor written.
//
// RealFirstPass<r>(in, out, in_stride, out_stride, howmany) transforms
// howmany interleaved columns: column j (j = 0 .. howmany-1) holds the
// samples in[(j + t*howmany)*in_stride], t = 0 .. r-1, and its r-point
// half-complex spectrum goes to out[(j*r + k)*out_stride], k = 0 .. r-1.
// howmany <= 0 does nothing.  Output and input must not overlap.
//
// RealFirstPassTable (fft/passes.h) holds the pass of every codelet radix at
// its index and null elsewhere.
#pragma once

#include <cstdint>

#include "fft/passes.h"

namespace qen {

void RealCodelet4(const double* in, double* out, std::int32_t in_stride,
                  std::int32_t out_stride);
void RealCodelet5(const double* in, double* out, std::int32_t in_stride,
                  std::int32_t out_stride);
void RealCodelet7(const double* in, double* out, std::int32_t in_stride,
                  std::int32_t out_stride);
void RealCodelet8(const double* in, double* out, std::int32_t in_stride,
                  std::int32_t out_stride);
void RealCodelet9(const double* in, double* out, std::int32_t in_stride,
                  std::int32_t out_stride);
void RealCodelet10(const double* in, double* out, std::int32_t in_stride,
                   std::int32_t out_stride);
void RealCodelet11(const double* in, double* out, std::int32_t in_stride,
                   std::int32_t out_stride);
void RealCodelet13(const double* in, double* out, std::int32_t in_stride,
                   std::int32_t out_stride);
void RealCodelet14(const double* in, double* out, std::int32_t in_stride,
                   std::int32_t out_stride);
void RealCodelet16(const double* in, double* out, std::int32_t in_stride,
                   std::int32_t out_stride);
void RealCodelet17(const double* in, double* out, std::int32_t in_stride,
                   std::int32_t out_stride);
void RealCodelet18(const double* in, double* out, std::int32_t in_stride,
                   std::int32_t out_stride);
void RealCodelet19(const double* in, double* out, std::int32_t in_stride,
                   std::int32_t out_stride);
void RealCodelet29(const double* in, double* out, std::int32_t in_stride,
                   std::int32_t out_stride);
void RealCodelet31(const double* in, double* out, std::int32_t in_stride,
                   std::int32_t out_stride);
void RealCodelet32(const double* in, double* out, std::int32_t in_stride,
                   std::int32_t out_stride);
void RealCodelet37(const double* in, double* out, std::int32_t in_stride,
                   std::int32_t out_stride);
void RealCodelet41(const double* in, double* out, std::int32_t in_stride,
                   std::int32_t out_stride);
void RealCodelet43(const double* in, double* out, std::int32_t in_stride,
                   std::int32_t out_stride);

// The signature shared by all real codelets.
using RealCodeletFunction = void (*)(const double* in, double* out,
                                     std::int32_t in_stride,
                                     std::int32_t out_stride);

void RealFirstPass2(const double* in, double* out, std::int32_t in_stride,
                    std::int32_t out_stride, std::int32_t howmany);
void RealFirstPass3(const double* in, double* out, std::int32_t in_stride,
                    std::int32_t out_stride, std::int32_t howmany);
void RealFirstPass4(const double* in, double* out, std::int32_t in_stride,
                    std::int32_t out_stride, std::int32_t howmany);
void RealFirstPass5(const double* in, double* out, std::int32_t in_stride,
                    std::int32_t out_stride, std::int32_t howmany);
void RealFirstPass7(const double* in, double* out, std::int32_t in_stride,
                    std::int32_t out_stride, std::int32_t howmany);
void RealFirstPass8(const double* in, double* out, std::int32_t in_stride,
                    std::int32_t out_stride, std::int32_t howmany);
void RealFirstPass9(const double* in, double* out, std::int32_t in_stride,
                    std::int32_t out_stride, std::int32_t howmany);
void RealFirstPass10(const double* in, double* out, std::int32_t in_stride,
                     std::int32_t out_stride, std::int32_t howmany);
void RealFirstPass11(const double* in, double* out, std::int32_t in_stride,
                     std::int32_t out_stride, std::int32_t howmany);
void RealFirstPass13(const double* in, double* out, std::int32_t in_stride,
                     std::int32_t out_stride, std::int32_t howmany);
void RealFirstPass14(const double* in, double* out, std::int32_t in_stride,
                     std::int32_t out_stride, std::int32_t howmany);
void RealFirstPass16(const double* in, double* out, std::int32_t in_stride,
                     std::int32_t out_stride, std::int32_t howmany);
void RealFirstPass17(const double* in, double* out, std::int32_t in_stride,
                     std::int32_t out_stride, std::int32_t howmany);
void RealFirstPass18(const double* in, double* out, std::int32_t in_stride,
                     std::int32_t out_stride, std::int32_t howmany);
void RealFirstPass19(const double* in, double* out, std::int32_t in_stride,
                     std::int32_t out_stride, std::int32_t howmany);
void RealFirstPass29(const double* in, double* out, std::int32_t in_stride,
                     std::int32_t out_stride, std::int32_t howmany);
void RealFirstPass31(const double* in, double* out, std::int32_t in_stride,
                     std::int32_t out_stride, std::int32_t howmany);
void RealFirstPass32(const double* in, double* out, std::int32_t in_stride,
                     std::int32_t out_stride, std::int32_t howmany);
void RealFirstPass37(const double* in, double* out, std::int32_t in_stride,
                     std::int32_t out_stride, std::int32_t howmany);
void RealFirstPass41(const double* in, double* out, std::int32_t in_stride,
                     std::int32_t out_stride, std::int32_t howmany);
void RealFirstPass43(const double* in, double* out, std::int32_t in_stride,
                     std::int32_t out_stride, std::int32_t howmany);

// RealFirstPassTable and the pass type RealFirstPass are declared in
// fft/passes.h.

}  // namespace qen
