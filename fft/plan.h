// FFT plans: the reference-counted record that holds, for one transform
// length, the factorisation, the kind of every factor, the per-factor tables
// and the pass of every stage; and the process-wide cache that shares one
// plan per length among all callers.
//
// Every FFT runs in three phases: AcquireFftPlan (n), any number of
// transforms on the plan (complex_fft.h, and the real FFT), ReleaseFftPlan.
// A cached plan is read-only apart from its reference count and links, so
// transforms read it without holding the lock.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fft/passes.h"
#include "frame/status.h"
#include "quenmath.h"  // the public handle type FftPlan

namespace qen {

// Slots of a plan.  A positive 32-bit length has at most 13 factors.
inline constexpr std::int32_t kFftMaxFactors = 20;

enum class FftFactorKind : std::int32_t {
  CodeletRadix = 0,  // a radix of FftRadixList, run by the pass tables
  DirectPrime = 1,   // a prime below 50 without a codelet: 23 or 47
  RaderPrime = 2,    // a prime of 53 or more, run by Rader's algorithm
};

// Tables of one factor p, split off at a stage of length L = p m.  Fields
// that do not apply to the factor's kind are null.
struct FftFactorData {
  double* rootCos;       // DirectPrime: cos(2 pi k / p), k = 0 .. p-1
  double* rootSin;       // DirectPrime: -sin(2 pi k / p)
  double* twiddleCos;    // every factor but the last: (m-1)(p-1) values
  double* twiddleSin;    //   entry (k-1)(p-1) + (j-1) = -sin(2 pi j k / L)
  ::FftPlan* raderPlan;  // RaderPrime: cached plan of length p-1 (one ref)
  double* raderKernelRe;  // RaderPrime: kernel spectrum, p-1 values
  double* raderKernelIm;
  std::int32_t* raderInversePowers;  // RaderPrime: [0] = 0, [j] = g^(p-j)
  std::int32_t* raderPowers;         // RaderPrime: [0] = 0, [j] = g^(j-1)
  // RaderPrime: the one block the four Rader tables above and the scratch
  // point into (RaderBlockLayout in prime_dft.h); the scratch of
  // raderScratchDoubles doubles serves one pass at a time (RaderWork), the
  // flag (used atomically) being 1 while a pass holds it.
  void* raderBlock;
  double* raderScratch;
  std::int64_t raderScratchDoubles;
  std::int32_t raderScratchBusy;
  // Where the factor's complexLaneTwiddlePass is set and the stage keeps
  // them: the twiddles in lane layout (FillLaneTwiddles), stored after the
  // (m-1)(p-1) values of twiddleCos and twiddleSin (not owned apart).
  const double* laneTwiddleCos;
  const double* laneTwiddleSin;
  // Where the factor's realLaneTwiddlePass is set and the stage keeps them:
  // the twiddles in the real lane layout (FillRealLaneTwiddles), stored
  // after the complex lane-layout copy (not owned apart).
  const double* realLaneTwiddleCos;
  const double* realLaneTwiddleSin;
};

}  // namespace qen

// The plan record.  `length` is the first field: the exports that take a
// plan from a host compare it with their transform size.
struct FftPlan {
  std::int32_t length;
  std::int32_t refCount;
  std::int32_t factors[qen::kFftMaxFactors];  // ascending
  qen::FftFactorKind kinds[qen::kFftMaxFactors];
  std::int32_t factorCount;  // 0 for length 1
  qen::FftFactorData* factorData[qen::kFftMaxFactors];
  // Pass entries, set for CodeletRadix factors only.
  qen::RealFirstPass realFirstPass[qen::kFftMaxFactors];
  qen::RealTwiddlePass realTwiddlePass[qen::kFftMaxFactors];
  // Null where the radix has no scatter form; the real driver uses the
  // entry of the last factor.
  qen::RealScatterFirstPass realScatterFirstPass[qen::kFftMaxFactors];
  // The lane-layout form of realTwiddlePass where the level has one, else
  // null.
  qen::RealLaneTwiddlePass realLaneTwiddlePass[qen::kFftMaxFactors];
  // The batch form of realTwiddlePass where the level has one, else null.
  qen::RealTwiddleBatchPass realTwiddleBatchPass[qen::kFftMaxFactors];
  // The form of realTwiddlePass that computes its twiddles, for the stages
  // that keep no real lane-layout copy, where the level has one, else null.
  qen::RealTwiddlePass realRecurrenceTwiddlePass[qen::kFftMaxFactors];
  // The fused form of the real first pass and the last twiddle stage where
  // the level has one for the last two factors, else null.
  qen::RealFusedFirstPass realFusedFirstPass;
  qen::ComplexFirstPass complexFirstPass[qen::kFftMaxFactors];
  qen::ComplexTwiddlePass complexTwiddlePass[qen::kFftMaxFactors];
  // The grouped form of complexFirstPass where the level has one, else null.
  qen::ComplexFirstPassGroups complexFirstPassGroups[qen::kFftMaxFactors];
  // The lane-layout form of complexTwiddlePass where the level has one,
  // else null.
  qen::ComplexLaneTwiddlePass complexLaneTwiddlePass[qen::kFftMaxFactors];
  // The form of complexTwiddlePass that computes its twiddles, for the
  // stages that keep no lane-layout copy, where the level has one, else null.
  qen::ComplexRecurrenceTwiddlePass
      complexRecurrenceTwiddlePass[qen::kFftMaxFactors];
  // The grouped form of the twiddle pass where the level has one, else null.
  qen::ComplexTwiddlePassGroups complexTwiddlePassGroups[qen::kFftMaxFactors];
  // The one block that holds the FftFactorData records and every table they
  // point to except the Rader data (BuildFactorData); null for length 1.
  void* tableBlock;
  FftPlan* prev;  // the next newer plan of the cache
  FftPlan* next;  // the next older plan of the cache (null at the tail)
};

static_assert(offsetof(FftPlan, length) == 0);

namespace qen {

using ::FftPlan;

// Whether a transform of length n can read or write its values as
// interleaved pairs (stride 2): the passes index with 32-bit strides and
// offsets.
constexpr bool InterleavedPairsFit(std::int32_t n) {
  return n <= (std::int32_t{1} << 30);
}

// ---- Plan cache -----------------------------------------------------------

// The plan of length n with one more reference, built when no cached plan
// has that length; null when n < 1 or memory runs out (the cache is then
// unchanged).  Takes the process-wide mutex.
FftPlan* AcquireFftPlan(std::int32_t n);

// Gives back one reference; the last one destroys the plan.  Null is
// accepted.  Returns the result of unlocking the mutex (nonzero when it was
// released), not a status code.
std::int32_t ReleaseFftPlan(FftPlan* plan);

// The same with the process-wide mutex already held by the caller: used
// inside plan construction and destruction for the nested plans of Rader
// factors, so that one call chain never locks twice.
FftPlan* AcquireFftPlanLocked(std::int32_t n);
void ReleaseFftPlanLocked(FftPlan* plan);

// Cache primitives (the mutex is held): look-up from the newest plan,
// raising the reference count of the plan found; insertion as the newest
// plan with reference count 1; and the release of everything a plan owns.
FftPlan* FindCachedFftPlan(std::int32_t n);
void InsertCachedFftPlan(FftPlan* plan);
void DestroyFftPlanTables(FftPlan* plan);

// ---- Factorisation and plan tables ----------------------------------------

// Codelet radices in the order in which they are tried, ended by -1.
extern const std::int32_t FftRadixList[];

// Fills factors, kinds and factorCount: the radices of radixList divided out
// in list order, then the remaining primes by trial division; ascending.
void FactoriseLength(std::int32_t n, FftPlan* plan,
                     const std::int32_t* radixList);
void SortFactors(FftPlan* plan);
// Sets the pass entries of every CodeletRadix factor to the passes of the
// selected CPU level; the second form to those of `level` (tests compare
// levels with it).
void AssignPassEntries(FftPlan* plan);
void AssignPassEntries(FftPlan* plan, FftCpuLevel level);
// Allocates one block (tableBlock) for the FftFactorData records, the stage
// twiddles and the roots of the DirectPrime factors and fills them, then
// sets up the Rader data, with the mutex held.  The stages of fewer than four
// rows are handed over as chains (see DeferRootChain below), complete after
// RunDeferredRootChains.  On failure (-20001) the tables built so far stay
// attached to the plan, and DestroyFftPlanTables frees them; every pointer
// not yet filled is null.
StatusCode BuildFactorData(FftPlan* plan);
// The stage twiddles of factor p at a stage of length L = p m, (m-1)(p-1)
// values each, in the layout of FftFactorData, with the vector lanes of
// `level` (one the CPU supports); every level gives the same bits.
void FillStageTwiddles(double* twCos, double* twSin, std::int64_t L,
                       std::int32_t p, std::int64_t m, FftCpuLevel level);
// ---- Single-row chains run together ---------------------------------------

// One two-term recurrence: value 1 is c = 1 - alpha, s = beta, and value
// k+1 is c' = c - (alpha c + beta s), s' = s - (alpha s - beta c); value k
// (k = 1 .. count) goes to cos[(k-1) stride] and sin[(k-1) stride].  The
// stage twiddles of a row, and the roots of a Rader prime, are such chains.
struct RootChain {
  double alpha;
  double beta;
  double* cos;
  double* sin;
  std::ptrdiff_t stride;
  std::int64_t count;
};

// A plan build (the mutex is held) hands its long serial chains over
// instead of running them one after the other: RunDeferredRootChains runs
// every chain handed over so far, several side by side, and must be called
// before any table so filled is read (before a nested plan's transform, and
// when a build completes).  A failed build discards the chains, whose
// arrays it is about to free.
void DeferRootChain(const RootChain& chain);
void RunDeferredRootChains();
void DiscardDeferredRootChains();

// cos[k] + i sin[k] = exp(-2 pi i k / p), k = 0 .. p-1, by recurrence.
void ComputeUnitRoots(double* cos, std::int32_t p, double* sin);

#ifdef QEN_TEST_SEAMS
namespace testing {
// The newest cached plan (null when the cache is empty); read under the
// mutex by the caller.
FftPlan* NewestCachedFftPlan();
}  // namespace testing
#endif

}  // namespace qen
