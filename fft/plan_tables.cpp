// Filling a new plan: the factorisation of its length, the pass entries of
// the codelet radices and the per-factor tables (stage twiddles, roots of
// the direct primes, Rader data).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <sys/mman.h>

#include "fft/plan.h"
#include "fft/prime_dft.h"
#include "fft/stage_twiddles.h"
#include "frame/memory.h"

// The lane types pass through inlined templates only; their argument ABI
// never matters.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace qen {

// Large composite radices come early so that they absorb small factors:
// 1000 becomes 10, 10, 10 and 4096 becomes 4, 32, 32.
const std::int32_t FftRadixList[] = {10, 43, 41, 37, 32, 31, 29, 19, 18, 17, 16,
                                     14, 13, 11, 9,  8,  7,  5,  4,  3,  2,  -1};

namespace {

using stage_twiddles::AngleStep;
using stage_twiddles::RecurrenceStep;
using stage_twiddles::RowCoefficients;

void AppendFactor(FftPlan* plan, std::int32_t factor, FftFactorKind kind) {
  plan->factors[plan->factorCount] = factor;
  plan->kinds[plan->factorCount] = kind;
  ++plan->factorCount;
}

FftFactorKind PrimeKind(std::int64_t p) {
  return p < 50 ? FftFactorKind::DirectPrime : FftFactorKind::RaderPrime;
}

// Stage twiddles.  Each row j = 1 .. p-1 of a stage of length L runs its own
// two-term recurrence along the columns k = 1 .. m-1, started from
// theta = j 2 pi / L; the table holds column k at (k-1)(p-1) .. k(p-1)-1, so
// the rows of one column are contiguous.  The rows are independent: several
// run at once, one per vector lane, each lane doing exactly the scalar
// operations of its row, and a block of them walks the columns with its
// state in registers.  The last lane group of a stage is moved back to end
// at the last row, so it may share rows with the group before it; a shared
// row gets the same bits from both, and no store leaves the table.

typedef double TableLane2 __attribute__((vector_size(16)));
typedef double TableLane4 __attribute__((vector_size(32)));

template <typename V>
inline constexpr int kTableLanes = sizeof(V) / sizeof(double);

#define QEN_TABLE_INLINE inline __attribute__((always_inline))

// A lane vector stored at any double-aligned address.
template <typename V>
QEN_TABLE_INLINE void StoreLanes(double* to, const V& v) {
  typedef V Unaligned __attribute__((aligned(alignof(double)), may_alias));
  *reinterpret_cast<Unaligned*>(to) = v;
}

// Lane groups in flight together: four keep the adders and multipliers
// busy through the latency of one step without running out of registers.
constexpr int kTableGroups = 4;

// Up to kTableGroups groups of W = kTableLanes<V> rows, the state of their
// recurrences between the columns they have filled.
template <typename V>
struct RowGroupBlock {
  V alpha[kTableGroups];
  V beta[kTableGroups];
  V c[kTableGroups];
  V s[kTableGroups];
  std::ptrdiff_t at[kTableGroups];  // the first row of each group
  int count;
};

// Starts the groups at rows start[0 .. count-1]: the values of column 1,
// from theta = (row + 1) d.
template <typename V>
QEN_TABLE_INLINE void StartRowGroups(RowGroupBlock<V>* block,
                                     const std::int64_t* start, int count,
                                     double d) {
  constexpr int W = kTableLanes<V>;
  block->count = count;
  for (int g = 0; g < count; ++g) {
    block->at[g] = start[g];
    double a[W], b[W];
    for (int l = 0; l < W; ++l) RowCoefficients(start[g] + l, d, &a[l], &b[l]);
    std::memcpy(&block->alpha[g], a, sizeof(V));
    std::memcpy(&block->beta[g], b, sizeof(V));
    block->c[g] = 1.0 - block->alpha[g];
    block->s[g] = block->beta[g];
  }
}

// Columns from .. to-1 (1 <= from < to) of the G groups of the block in a
// table of `rows` rows: column 1 takes the starting values, every later
// column one step of the recurrence.  The state stays in registers while
// the block walks the columns.
template <typename V, int G>
QEN_TABLE_INLINE void FillRowGroupColumns(RowGroupBlock<V>* block,
                                          double* twCos, double* twSin,
                                          std::int64_t rows, std::int64_t from,
                                          std::int64_t to) {
  V alpha[G], beta[G], c[G], sn[G];
  std::ptrdiff_t at[G];
#pragma GCC unroll 4
  for (int g = 0; g < G; ++g) {
    alpha[g] = block->alpha[g];
    beta[g] = block->beta[g];
    c[g] = block->c[g];
    sn[g] = block->s[g];
    at[g] = block->at[g];
  }
  double* cosColumn = twCos + (from - 1) * rows;
  double* sinColumn = twSin + (from - 1) * rows;
  std::int64_t k = from;
  if (k == 1) {
#pragma GCC unroll 4
    for (int g = 0; g < G; ++g) {
      StoreLanes(cosColumn + at[g], c[g]);
      StoreLanes(sinColumn + at[g], sn[g]);
    }
    ++k;
    cosColumn += rows;
    sinColumn += rows;
  }
  for (; k < to; ++k) {
#pragma GCC unroll 4
    for (int g = 0; g < G; ++g) {
      RecurrenceStep(c[g], sn[g], alpha[g], beta[g]);
      StoreLanes(cosColumn + at[g], c[g]);
      StoreLanes(sinColumn + at[g], sn[g]);
    }
    cosColumn += rows;
    sinColumn += rows;
  }
#pragma GCC unroll 4
  for (int g = 0; g < G; ++g) {
    block->c[g] = c[g];
    block->s[g] = sn[g];
  }
}

template <typename V>
QEN_TABLE_INLINE void FillBlockColumns(RowGroupBlock<V>* block, double* twCos,
                                       double* twSin, std::int64_t rows,
                                       std::int64_t from, std::int64_t to) {
  switch (block->count) {
    case 1: FillRowGroupColumns<V, 1>(block, twCos, twSin, rows, from, to); break;
    case 2: FillRowGroupColumns<V, 2>(block, twCos, twSin, rows, from, to); break;
    case 3: FillRowGroupColumns<V, 3>(block, twCos, twSin, rows, from, to); break;
    default: FillRowGroupColumns<V, 4>(block, twCos, twSin, rows, from, to); break;
  }
}

// Blocks of lane groups that fill the same columns one after the other, a
// chunk of columns at a time: a column's cache lines are then still at hand
// when the next block writes its part of them, instead of each block
// walking the whole table once.  A chunk of the four blocks (64 rows) takes
// 16 KB of cos and sin.
constexpr int kTableBlocks = 4;
constexpr std::int64_t kTableChunkColumns = 16;

template <typename V>
QEN_TABLE_INLINE void FillStageRows(double* twCos, double* twSin,
                                    std::int64_t rows, std::int64_t m,
                                    double d) {
  // At least four rows, so at least one full lane group (the stages of
  // fewer rows run as chains).
  constexpr int W = kTableLanes<V>;
  static_assert(W <= 4);
  if (m < 2) return;
  const std::int64_t groups = (rows + W - 1) / W;
  constexpr std::int64_t kBlockGroups = kTableBlocks * kTableGroups;
  for (std::int64_t first = 0; first < groups; first += kBlockGroups) {
    RowGroupBlock<V> blocks[kTableBlocks];
    int blockCount = 0;
    for (std::int64_t g0 = first; g0 < groups && g0 < first + kBlockGroups;
         g0 += kTableGroups) {
      std::int64_t start[kTableGroups];
      const int count = static_cast<int>(
          groups - g0 < kTableGroups ? groups - g0 : kTableGroups);
      for (int g = 0; g < count; ++g) {
        const std::int64_t row = (g0 + g) * W;
        start[g] = row + W <= rows ? row : rows - W;
      }
      StartRowGroups(&blocks[blockCount++], start, count, d);
    }
    const std::int64_t chunk = blockCount == 1 ? m : kTableChunkColumns;
    for (std::int64_t from = 1; from < m; from += chunk) {
      const std::int64_t to = m - from > chunk ? from + chunk : m;
      for (int b = 0; b < blockCount; ++b) {
        FillBlockColumns(&blocks[b], twCos, twSin, rows, from, to);
      }
    }
  }
}

void FillStageRowsScalar(double* twCos, double* twSin, std::int64_t rows,
                         std::int64_t m, double d) {
  FillStageRows<double>(twCos, twSin, rows, m, d);
}

void FillStageRowsSse2(double* twCos, double* twSin, std::int64_t rows,
                       std::int64_t m, double d) {
  FillStageRows<TableLane2>(twCos, twSin, rows, m, d);
}

__attribute__((target("avx2"))) void FillStageRowsAvx2(
    double* twCos, double* twSin, std::int64_t rows, std::int64_t m,
    double d) {
  FillStageRows<TableLane4>(twCos, twSin, rows, m, d);
}

// ---- Single-row chains side by side ----------------------------------------
//
// A stage of one, two or three rows (p = 2, 3, 4) and the roots of a Rader
// prime are serial chains: each step waits for the one before, and the
// processor sits mostly idle.  Such chains are run up to four at a time,
// each in its own registers with exactly its own operations, so that their
// latencies overlap.

struct ChainLane {
  double c;
  double s;
  double alpha;
  double beta;
  double* cos;  // the value last stored
  double* sin;
  std::ptrdiff_t stride;
  std::int64_t left;  // values still to come
};

template <int K>
void AdvanceChainLanes(ChainLane* lanes, std::int64_t steps) {
  double c[K], s[K], alpha[K], beta[K];
  double* cos[K];
  double* sin[K];
  std::ptrdiff_t stride[K];
#pragma GCC unroll 4
  for (int l = 0; l < K; ++l) {
    c[l] = lanes[l].c;
    s[l] = lanes[l].s;
    alpha[l] = lanes[l].alpha;
    beta[l] = lanes[l].beta;
    cos[l] = lanes[l].cos;
    sin[l] = lanes[l].sin;
    stride[l] = lanes[l].stride;
  }
  for (std::int64_t k = 0; k < steps; ++k) {
#pragma GCC unroll 4
    for (int l = 0; l < K; ++l) {
      RecurrenceStep(c[l], s[l], alpha[l], beta[l]);
      cos[l] += stride[l];
      sin[l] += stride[l];
      *cos[l] = c[l];
      *sin[l] = s[l];
    }
  }
#pragma GCC unroll 4
  for (int l = 0; l < K; ++l) {
    lanes[l].c = c[l];
    lanes[l].s = s[l];
    lanes[l].cos = cos[l];
    lanes[l].sin = sin[l];
    lanes[l].left -= steps;
  }
}

constexpr int kChainLanes = 4;

// Runs the chains, longest first, up to kChainLanes at once; a lane whose
// chain ends takes the next one.
void RunChains(RootChain* chains, std::int32_t count) {
  for (std::int32_t i = 1; i < count; ++i) {
    const RootChain chain = chains[i];
    std::int32_t j = i;
    for (; j > 0 && chains[j - 1].count < chain.count; --j) {
      chains[j] = chains[j - 1];
    }
    chains[j] = chain;
  }
  ChainLane lanes[kChainLanes];
  int active = 0;
  std::int32_t next = 0;
  for (;;) {
    for (; active < kChainLanes && next < count; ++next) {
      const RootChain& chain = chains[next];
      if (chain.count < 1) continue;
      ChainLane& lane = lanes[active++];
      lane.alpha = chain.alpha;
      lane.beta = chain.beta;
      lane.c = 1.0 - chain.alpha;
      lane.s = chain.beta;
      lane.cos = chain.cos;
      lane.sin = chain.sin;
      lane.stride = chain.stride;
      lane.left = chain.count - 1;
      chain.cos[0] = lane.c;
      chain.sin[0] = lane.s;
    }
    if (active == 0) return;
    std::int64_t steps = lanes[0].left;
    for (int l = 1; l < active; ++l) {
      if (lanes[l].left < steps) steps = lanes[l].left;
    }
    switch (active) {
      case 1: AdvanceChainLanes<1>(lanes, steps); break;
      case 2: AdvanceChainLanes<2>(lanes, steps); break;
      case 3: AdvanceChainLanes<3>(lanes, steps); break;
      default: AdvanceChainLanes<4>(lanes, steps); break;
    }
    int kept = 0;
    for (int l = 0; l < active; ++l) {
      if (lanes[l].left > 0) lanes[kept++] = lanes[l];
    }
    active = kept;
  }
}

// The rows of a stage with fewer than four, as chains.
std::int32_t StageRowChains(double* twCos, double* twSin, std::int64_t rows,
                            std::int64_t m, double d, RootChain* chains) {
  for (std::int64_t r = 0; r < rows; ++r) {
    double alpha = 0.0;
    double beta = 0.0;
    RowCoefficients(r, d, &alpha, &beta);
    chains[r] = RootChain{alpha, beta, twCos + r, twSin + r, rows, m - 1};
  }
  return static_cast<std::int32_t>(rows);
}

constexpr std::int64_t kChainRows = 4;

// Chains waiting to run; guarded by the plan cache's mutex.
constexpr std::int32_t kMaxDeferredChains = 32;
RootChain g_deferredChains[kMaxDeferredChains];
std::int32_t g_deferredChainCount = 0;

}  // namespace

void DeferRootChain(const RootChain& chain) {
  if (g_deferredChainCount == kMaxDeferredChains) RunDeferredRootChains();
  g_deferredChains[g_deferredChainCount++] = chain;
}

void RunDeferredRootChains() {
  RunChains(g_deferredChains, g_deferredChainCount);
  g_deferredChainCount = 0;
}

void DiscardDeferredRootChains() { g_deferredChainCount = 0; }

void FillStageTwiddles(double* twCos, double* twSin, std::int64_t L,
                       std::int32_t p, std::int64_t m, FftCpuLevel level) {
  const double d = AngleStep(L);
  const std::int64_t rows = p - 1;
  if (rows < kChainRows) {
    RootChain chains[kChainRows];
    RunChains(chains, StageRowChains(twCos, twSin, rows, m, d, chains));
    return;
  }
  switch (level) {
    case FftCpuLevel::Avx2: FillStageRowsAvx2(twCos, twSin, rows, m, d); break;
    case FftCpuLevel::Sse2: FillStageRowsSse2(twCos, twSin, rows, m, d); break;
    case FftCpuLevel::Scalar:
      FillStageRowsScalar(twCos, twSin, rows, m, d);
      break;
  }
}

void FactoriseLength(std::int32_t n, FftPlan* plan,
                     const std::int32_t* radixList) {
  plan->factorCount = 0;
  if (n < 2) return;
  std::int32_t rest = n;
  for (const std::int32_t* r = radixList; *r != -1 && rest != 1; ++r) {
    while (rest % *r == 0) {
      AppendFactor(plan, *r, FftFactorKind::CodeletRadix);
      rest /= *r;
    }
  }
  if (rest != 1) {
    if (rest >= 9) {
      // Every prime of the radix list is gone, so the divisors found here
      // are the primes without a codelet.
      std::int64_t d = 3;
      do {
        while (rest % d == 0) {
          AppendFactor(plan, static_cast<std::int32_t>(d), PrimeKind(d));
          rest = static_cast<std::int32_t>(rest / d);
        }
        d += 2;
      } while (d * d <= rest);
    }
    if (rest != 1) AppendFactor(plan, rest, PrimeKind(rest));
  }
  SortFactors(plan);
}

void SortFactors(FftPlan* plan) {
  const std::int32_t count = plan->factorCount;
  for (std::int32_t i = 0; i + 1 < count; ++i) {
    for (std::int32_t j = i + 1; j < count; ++j) {
      if (plan->factors[i] > plan->factors[j]) {
        std::int32_t f = plan->factors[i];
        plan->factors[i] = plan->factors[j];
        plan->factors[j] = f;
        FftFactorKind k = plan->kinds[i];
        plan->kinds[i] = plan->kinds[j];
        plan->kinds[j] = k;
      }
    }
  }
}

void AssignPassEntries(FftPlan* plan) {
  AssignPassEntries(plan, SelectedFftCpuLevel());
}

void AssignPassEntries(FftPlan* plan, FftCpuLevel level) {
  for (std::int32_t i = 0; i < plan->factorCount; ++i) {
    if (plan->kinds[i] != FftFactorKind::CodeletRadix) continue;
    const std::int32_t r = plan->factors[i];
    plan->realFirstPass[i] = SelectRealFirstPass(r, level);
    plan->realTwiddlePass[i] = SelectRealTwiddlePass(r, level);
    plan->realScatterFirstPass[i] = SelectRealScatterFirstPass(r, level);
    plan->realLaneTwiddlePass[i] = SelectRealLaneTwiddlePass(r, level);
    plan->realTwiddleBatchPass[i] = SelectRealTwiddleBatchPass(r, level);
    plan->realRecurrenceTwiddlePass[i] =
        SelectRealRecurrenceTwiddlePass(r, level);
    plan->complexFirstPass[i] = SelectComplexFirstPass(r, level);
    plan->complexTwiddlePass[i] = SelectComplexTwiddlePass(r, level);
    plan->complexFirstPassGroups[i] = SelectComplexFirstPassGroups(r, level);
    plan->complexLaneTwiddlePass[i] = SelectComplexLaneTwiddlePass(r, level);
    plan->complexRecurrenceTwiddlePass[i] =
        SelectComplexRecurrenceTwiddlePass(r, level);
    plan->complexTwiddlePassGroups[i] = SelectComplexTwiddlePassGroups(r, level);
  }
  const std::int32_t last = plan->factorCount - 1;
  plan->realFusedFirstPass =
      last >= 2 && plan->kinds[last] == FftFactorKind::CodeletRadix &&
              plan->kinds[last - 1] == FftFactorKind::CodeletRadix
          ? SelectRealFusedFirstPass(plan->factors[last - 1],
                                     plan->factors[last], level)
          : nullptr;
}

void ComputeUnitRoots(double* cos, std::int32_t p, double* sin) {
  double alpha = 0.0;
  double beta = 0.0;
  RowCoefficients(0, AngleStep(p), &alpha, &beta);
  double c = 1.0;
  double sn = 0.0;
  cos[0] = c;
  sin[0] = sn;
  for (std::int32_t k = 1; k < p; ++k) {
    RecurrenceStep(c, sn, alpha, beta);
    cos[k] = c;
    sin[k] = sn;
  }
}

namespace {

// Every table of BuildFactorData starts on a cache line of its block.
constexpr std::int64_t kTableAlignment = 64;

// A block of this many table bytes or more (lengths from about 2^18) starts
// its tables on a huge page and asks the kernel to back them with huge
// pages: a fresh block then takes a few faults instead of one per 4 KB page
// (4000 at 2^20, most of a one-shot transform's time in a virtual machine),
// and its passes fewer TLB misses.  The advice changes nothing where the
// kernel ignores it; the slack before the first huge page stays untouched.
constexpr std::int64_t kHugePageBytes = std::int64_t{1} << 21;
constexpr std::int64_t kHugeTableBytes = std::int64_t{4} << 20;

// Hands out the arrays of one block in turn, each on a cache line; with a
// null base it only adds up the bytes they take.
class TableCarver {
 public:
  explicit TableCarver(char* base) : base_(base) {}

  template <typename T>
  T* Take(std::int64_t count) {
    static_assert(alignof(T) <= kTableAlignment);
    // Once a size has overflowed, the sum is no longer formed.
    if (!fits_) return nullptr;
    std::int64_t start = 0;
    std::int64_t bytes = 0;
    if (CheckedAdd(used_, kTableAlignment - 1, &start)) {
      start -= start % kTableAlignment;
      fits_ = CheckedMultiply(count, static_cast<std::int64_t>(sizeof(T)),
                              &bytes) &&
              CheckedAdd(start, bytes, &used_);
    } else {
      fits_ = false;
    }
    if (!fits_) return nullptr;
    return base_ != nullptr ? reinterpret_cast<T*>(base_ + start) : nullptr;
  }

  // The bytes taken so far, false when they do not fit in 64 bits.
  bool Bytes(std::int64_t* bytes) const {
    *bytes = used_;
    return fits_;
  }

 private:
  char* base_;
  std::int64_t used_ = 0;
  bool fits_ = true;
};

// The arrays of a plan's block, in this order: the FftFactorData records,
// then for each stage its twiddles (cos, then sin, each followed by its
// lane-layout copy where the stage keeps one), then the roots of the
// direct primes.  The tables of one transform are thus one allocation.  With
// a real base the records are cleared and the table pointers set.
void CarveFactorTables(FftPlan* plan, TableCarver* carver) {
  const std::int32_t count = plan->factorCount;
  FftFactorData* records = carver->Take<FftFactorData>(count);
  if (records != nullptr) {
    std::memset(static_cast<void*>(records), 0,
                static_cast<std::size_t>(count) * sizeof(FftFactorData));
    for (std::int32_t i = 0; i < count; ++i) plan->factorData[i] = records + i;
  }
  std::int64_t L = plan->length;
  for (std::int32_t i = 0; i + 1 < count; ++i) {
    const std::int32_t p = plan->factors[i];
    const std::int64_t m = L / p;
    // (m-1)(p-1) < L: no overflow.
    const std::int64_t entries = (m - 1) * (p - 1);
    // The lane-layout copies follow the twiddles in the same arrays.
    const std::int64_t lane = plan->complexLaneTwiddlePass[i] != nullptr
                                  ? LaneTwiddleCount(p, m)
                                  : 0;
    // Then the real lane-layout copy where the stage keeps one.
    const std::int64_t realLane = plan->realLaneTwiddlePass[i] != nullptr
                                      ? RealLaneTwiddleCount(p, m)
                                      : 0;
    double* twCos = carver->Take<double>(entries + lane + realLane);
    double* twSin = carver->Take<double>(entries + lane + realLane);
    if (records != nullptr) {
      records[i].twiddleCos = twCos;
      records[i].twiddleSin = twSin;
      if (lane > 0) {
        records[i].laneTwiddleCos = twCos + entries;
        records[i].laneTwiddleSin = twSin + entries;
      }
      if (realLane > 0) {
        records[i].realLaneTwiddleCos = twCos + entries + lane;
        records[i].realLaneTwiddleSin = twSin + entries + lane;
      }
    }
    L = m;
  }
  for (std::int32_t i = 0; i < count; ++i) {
    if (plan->kinds[i] != FftFactorKind::DirectPrime) continue;
    const std::int32_t p = plan->factors[i];
    double* rootCos = carver->Take<double>(p);
    double* rootSin = carver->Take<double>(p);
    if (records != nullptr) {
      records[i].rootCos = rootCos;
      records[i].rootSin = rootSin;
    }
  }
}

// Fills the stage twiddles of the carved tables.
void ComputeStageTwiddles(FftPlan* plan) {
  const FftCpuLevel level = SelectedFftCpuLevel();
  std::int64_t L = plan->length;
  for (std::int32_t i = 0; i + 1 < plan->factorCount; ++i) {
    const std::int32_t p = plan->factors[i];
    const std::int64_t m = L / p;
    const std::int64_t entries = (m - 1) * (p - 1);
    FftFactorData* data = plan->factorData[i];
    if (p - 1 < kChainRows && data->laneTwiddleCos == nullptr) {
      // Run later beside the other chains of the build (a stage with a
      // lane-layout copy runs its chains at once, below, to copy them).
      RootChain chains[kChainRows];
      const std::int32_t count =
          StageRowChains(data->twiddleCos, data->twiddleSin, p - 1, m,
                         AngleStep(L), chains);
      for (std::int32_t r = 0; r < count; ++r) DeferRootChain(chains[r]);
    } else {
      FillStageTwiddles(data->twiddleCos, data->twiddleSin, L, p, m, level);
      if (data->laneTwiddleCos != nullptr) {
        FillLaneTwiddles(data->twiddleCos, p, m, data->twiddleCos + entries);
        FillLaneTwiddles(data->twiddleSin, p, m, data->twiddleSin + entries);
      }
      if (data->realLaneTwiddleCos != nullptr) {
        // The copy lies in the stage's own arrays (CarveFactorTables).
        const std::ptrdiff_t at = data->realLaneTwiddleCos - data->twiddleCos;
        FillRealLaneTwiddles(data->twiddleCos, p, m, data->twiddleCos + at);
        FillRealLaneTwiddles(data->twiddleSin, p, m, data->twiddleSin + at);
      }
    }
    L = m;
  }
}

void ComputePrimeRoots(FftPlan* plan) {
  for (std::int32_t i = 0; i < plan->factorCount; ++i) {
    if (plan->kinds[i] != FftFactorKind::DirectPrime) continue;
    FftFactorData* data = plan->factorData[i];
    ComputeUnitRoots(data->rootCos, plan->factors[i], data->rootSin);
  }
}

}  // namespace

StatusCode BuildFactorData(FftPlan* plan) {
  if (plan->factorCount == 0) return kSuccess;
  TableCarver sizes(nullptr);
  CarveFactorTables(plan, &sizes);
  std::int64_t tableBytes = 0;
  if (!sizes.Bytes(&tableBytes)) return kNoMemory;
  // The heap's blocks are aligned to 16 bytes at least; the first table
  // moves up to the next cache line, or in a large block to the next huge
  // page.
  const bool huge = tableBytes >= kHugeTableBytes;
  const std::int64_t alignment = huge ? kHugePageBytes : kTableAlignment;
  // A large block also reaches to the end of the huge page its tables end
  // in, so that every page of the tables is a huge one.
  std::int64_t span = tableBytes;
  std::int64_t bytes = 0;
  if ((huge && !CheckedAdd(tableBytes,
                           (kHugePageBytes - tableBytes % kHugePageBytes) %
                               kHugePageBytes,
                           &span)) ||
      !CheckedAdd(span, alignment - 1, &bytes)) {
    return kNoMemory;
  }
  void* block = nullptr;
  if (AllocateBlock(&block, bytes) != kSuccess) return kNoMemory;
  plan->tableBlock = block;
  const auto address = reinterpret_cast<std::uintptr_t>(block);
  const auto align = static_cast<std::uintptr_t>(alignment);
  const std::uintptr_t skip = (align - address % align) % align;
  if (huge) {
    // Advice only: a kernel without it leaves the block as it is.
    (void)madvise(static_cast<char*>(block) + skip,
                  static_cast<std::size_t>(span), MADV_HUGEPAGE);
  }
  TableCarver tables(static_cast<char*>(block) + skip);
  CarveFactorTables(plan, &tables);
  ComputeStageTwiddles(plan);
  ComputePrimeRoots(plan);
  return SetupRaderFactors(plan);
}

}  // namespace qen
