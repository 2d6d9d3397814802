// DFTs of the prime factors that have no codelet: the direct O(p^2) DFT of
// 23 and 47 over symmetric input pairs, and Rader's algorithm for primes of
// 53 and more (a cyclic convolution of length p-1 on the cached plan of that
// length); their setup while a plan is built, and the complex first and
// twiddle passes that run them inside the mixed-radix FFT with the data
// layout of the codelet passes.
#pragma once

#include <cstdint>

#include "fft/plan.h"

namespace qen {

// ---- Rader setup (under the plan cache's mutex) ---------------------------

// Smallest primitive root of the prime p; 1 when p <= 2.
std::int32_t PrimitiveRoot(std::int32_t p);

// raderPowers[0] = raderInversePowers[0] = 0; raderPowers[j] = g^(j-1) mod p
// and raderInversePowers[j] = g^(p-j) mod p for j = 1 .. p-1.
void RaderPermutations(std::int32_t* raderPowers,
                       std::int32_t* raderInversePowers, std::int32_t p);

// Kernel spectrum K[q] = (1/(p-1)) sum_t exp(-2 pi i g^t / p)
// exp(-2 pi i t q / (p-1)), q = 0 .. p-2, p-1 being the sub-plan's length,
// into kernelRe/kernelIm, which hold on entry the roots exp(-2 pi i k / p),
// k = 1 .. p-1, at k-1 (the RootChain with alpha and beta of the angle
// 2 pi / p).  -20001 when its temporary cannot be had or the sub-plan's
// transform fails.
StatusCode RaderKernel(const FftPlan* raderPlan,
                       const std::int32_t* raderPowers, double* kernelRe,
                       double* kernelIm);

// Byte offsets of a Rader factor's tables in its one block (raderBlock),
// each on a cache line: raderInversePowers and raderPowers (p values
// each), raderKernelRe and raderKernelIm (p-1 each), then raderScratch of
// scratchDoubles = 4p doubles (the kernel transform's temporary of 2(p-1)
// while the plan is built, then the work of a pass at the factor).
struct RaderBlockOffsets {
  std::int64_t inversePowers, powers, kernelRe, kernelIm, scratch,
      scratchDoubles, bytes;
};
// False when p < 2 or the sizes do not fit in 64 bits.
bool RaderBlockLayout(std::int32_t p, RaderBlockOffsets* offsets);

// The work block of a pass at a RaderPrime factor: the factor's scratch
// when it holds `doubles` and no other transform on the plan has it at the
// moment (taken and given back atomically), else a block of its own (always
// with a null factor); status() is -20001 when that cannot be had.
class RaderWork {
 public:
  RaderWork(const FftFactorData* factor, std::int64_t doubles);
  ~RaderWork();
  RaderWork(const RaderWork&) = delete;
  RaderWork& operator=(const RaderWork&) = delete;
  double* get() const { return data_; }
  StatusCode status() const { return status_; }

 private:
  double* data_ = nullptr;
  std::int32_t* busy_ = nullptr;  // the factor's flag while its scratch is held
  StatusCode status_ = kSuccess;
};

// Rader data of every RaderPrime factor of the plan (its FftFactorData
// records exist).  On failure the data built so far stays attached and
// FreeRaderFactors releases it.
StatusCode SetupRaderFactors(FftPlan* plan);
void FreeRaderFactors(FftPlan* plan);

// ---- Prime DFTs -------------------------------------------------------------

// X[k] = sum_j x[j] exp(-2 pi i j k / p), k = 0 .. p-1, unscaled; x[j] at
// in_re[j in_stride], X[k] to out_re[k out_stride].  workA and workB hold
// at least p-1 doubles each.  In place is allowed when the input and output
// pointers and strides are equal.
void DirectComplexDft(std::int32_t p, const double* in_re, const double* in_im,
                      double* out_re, double* out_im, const double* rootCos,
                      const double* rootSin, std::int32_t in_stride,
                      std::int32_t out_stride, double* workA, double* workB);

// The same for a RaderPrime factor; returns the status of the two
// transforms on the sub-plan (-20001 when one of them fails, the output
// then being undefined).
StatusCode RaderComplexDft(std::int32_t p, const double* in_re,
                           const double* in_im, double* out_re, double* out_im,
                           const FftFactorData* factor, std::int32_t in_stride,
                           std::int32_t out_stride, double* workA,
                           double* workB);

// A plan that is one Rader factor too large for the lane passes: its
// transform takes 2p of the factor's 4p scratch doubles, so a caller holding
// the scratch (RaderWork of 4p) may keep data in the other half.
bool IsSingleLargeRaderPlan(const FftPlan* plan);

// ExecuteComplexFft on such a plan (the same bits and statuses, the same
// extent check left to the caller) with its work in the 2p doubles at
// `work` instead of the factor's scratch.
StatusCode SingleRaderComplexFft(const FftPlan* plan, const double* in_re,
                                 const double* in_im, double* out_re,
                                 double* out_im, std::int32_t in_stride,
                                 std::int32_t out_stride, double* work);

// The transform on a Rader factor's sub-plan whose factors are all radices
// of prime_lane::LaneFft (LaneFftFits in prime_lane_dft.h) of 2 (Sse2) or 4
// (Avx2, at that level only) sequences interleaved lane by lane: element e
// of sequence l at e W + l.  Each lane gets the bits of ExecuteComplexFft on
// its sequence.
void RaderLaneFftSse2(const FftPlan* plan, const double* inRe,
                      const double* inIm, double* outRe, double* outIm);
void RaderLaneFftAvx2(const FftPlan* plan, const double* inRe,
                      const double* inIm, double* outRe, double* outIm);

// ---- Passes -------------------------------------------------------------------

// The instruction set at which the prime passes run their multi-column
// forms: SelectedFftCpuLevel(), or the level a test has set.  Every level
// gives the bits of the scalar one.
FftCpuLevel PrimePassLevel();
#ifdef QEN_TEST_SEAMS
namespace testing {
// Sets the level PrimePassLevel() returns (a level the CPU supports);
// ResetPrimePassLevel() goes back to SelectedFftCpuLevel().
void SetPrimePassLevel(FftCpuLevel level);
void ResetPrimePassLevel();
}  // namespace testing
#endif

// A complex first pass of radix q (passes.h) for a prime factor: one scratch
// block per call; 0, or -20001 when the scratch (or a nested transform)
// fails.
StatusCode DirectComplexFirstPass(std::int32_t q, const double* in_re,
                                  const double* in_im, double* out_re,
                                  double* out_im, const FftFactorData* factor,
                                  std::int32_t in_stride,
                                  std::int32_t out_stride,
                                  std::int32_t howmany);
StatusCode RaderComplexFirstPass(std::int32_t q, const double* in_re,
                                 const double* in_im, double* out_re,
                                 double* out_im, const FftFactorData* factor,
                                 std::int32_t in_stride,
                                 std::int32_t out_stride, std::int32_t howmany);

// A complex twiddle pass of radix p (passes.h) with the factor's stage
// twiddles, in place; the same statuses.
StatusCode DirectComplexTwiddlePass(std::int32_t p, double* re, double* im,
                                    const FftFactorData* factor,
                                    std::int32_t stride, std::int32_t m);
StatusCode RaderComplexTwiddlePass(std::int32_t p, double* re, double* im,
                                   const FftFactorData* factor,
                                   std::int32_t stride, std::int32_t m);

}  // namespace qen
