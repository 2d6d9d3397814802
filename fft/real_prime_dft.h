// Real DFTs of the prime factors that have no codelet, into half-complex
// order: the direct O(p^2) DFT of 23 and 47 over symmetric sample pairs and
// Rader's algorithm for primes of 53 and more; and the real first and
// twiddle passes that run them inside the real mixed-radix FFT with the data
// layout of the codelet passes.  The paired columns of a twiddle pass are
// complex data and go through the complex prime DFTs (prime_dft.h).
#pragma once

#include <cstdint>

#include "fft/plan.h"

namespace qen {

// ---- Prime real DFTs ----------------------------------------------------------

// Half-complex spectrum of the p real samples in[j in_stride] (p odd) into
// out[k out_stride].  workA and workB hold at least (p-1)/2 doubles each.
// In place is allowed when the pointers and strides are equal.
void DirectRealDft(std::int32_t p, const double* in, double* out,
                   const double* rootCos, const double* rootSin,
                   std::int32_t in_stride, std::int32_t out_stride,
                   double* workA, double* workB);

// The same for a RaderPrime factor; workA and workB hold at least 2p doubles
// each.  Returns 0, or the status of a failing transform on the factor's
// sub-plan (-20001), the output then being undefined.
StatusCode RaderRealDft(std::int32_t p, const double* in, double* out,
                        const FftFactorData* factor, std::int32_t in_stride,
                        std::int32_t out_stride, double* workA, double* workB);

// ---- Passes -------------------------------------------------------------------

// A real first pass of radix q (passes.h) for a prime factor: transform t
// reads its samples at elements t + j howmany and writes its half-complex
// block to elements t q + k.  One scratch block per call; 0, or -20001 when
// the scratch (or a nested transform) fails.
StatusCode DirectRealFirstPass(std::int32_t q, const double* in, double* out,
                               const FftFactorData* factor,
                               std::int32_t in_stride, std::int32_t out_stride,
                               std::int32_t howmany);
StatusCode RaderRealFirstPass(std::int32_t q, const double* in, double* out,
                              const FftFactorData* factor,
                              std::int32_t in_stride, std::int32_t out_stride,
                              std::int32_t howmany);

// A real twiddle pass of radix p (passes.h) with the factor's stage
// twiddles: p half-complex rows of m columns become the half-complex
// spectrum of length p m, in place.  The same statuses.
StatusCode DirectRealTwiddlePass(std::int32_t p, double* data,
                                 const FftFactorData* factor,
                                 std::int32_t stride, std::int32_t m);
StatusCode RaderRealTwiddlePass(std::int32_t p, double* data,
                                const FftFactorData* factor,
                                std::int32_t stride, std::int32_t m);

// ---- Column steps of the twiddle passes ---------------------------------------

// Columns j and m-j (1 <= j < m/2) of a twiddle pass: they hold the real and
// imaginary parts of bin j of every row; rows are rowDistance apart and
// cosColumn, sinColumn point at column j's p-1 stage twiddles.  The column
// pair is twiddled, transformed as one complex column of length p and
// written back in half-complex order.  workA and workB hold at least p-1
// doubles each.
void DirectPairColumnButterfly(std::int32_t p, double* columnJ,
                               double* columnMinusJ, const double* rootCos,
                               const double* rootSin, const double* cosColumn,
                               const double* sinColumn,
                               std::int32_t rowDistance, double* workA,
                               double* workB);
// The same for a RaderPrime factor; the status of its complex Rader DFT.
StatusCode RaderPairColumnButterfly(std::int32_t p, double* columnJ,
                                    double* columnMinusJ,
                                    const FftFactorData* factor,
                                    const double* cosColumn,
                                    const double* sinColumn,
                                    std::int32_t rowDistance, double* workA,
                                    double* workB);

// Column m/2 (m even), which holds the real middle bin of every row.  workA
// and workB hold at least 2p doubles each.
void DirectMiddleColumn(std::int32_t p, double* column, const double* rootCos,
                        const double* rootSin, const double* cosColumn,
                        const double* sinColumn, std::int32_t rowDistance,
                        double* workA, double* workB);

}  // namespace qen
