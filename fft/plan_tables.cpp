// Filling a new plan: the factorisation of its length, the pass entries of
// the codelet radices and the per-factor tables (stage twiddles, roots of
// the direct primes, Rader data).
#include <cmath>
#include <cstring>

#include "fft/plan.h"
#include "fft/prime_dft.h"
#include "frame/memory.h"

namespace qen {

// Large composite radices come early so that they absorb small factors:
// 1000 becomes 10, 10, 10 and 4096 becomes 4, 32, 32.
const std::int32_t FftRadixList[] = {10, 43, 41, 37, 32, 31, 29, 19, 18, 17, 16,
                                     14, 13, 11, 9,  8,  7,  5,  4,  3,  2,  -1};

namespace {

constexpr double kTwoPi = 6.283185307179586;

void AppendFactor(FftPlan* plan, std::int32_t factor, FftFactorKind kind) {
  plan->factors[plan->factorCount] = factor;
  plan->kinds[plan->factorCount] = kind;
  ++plan->factorCount;
}

FftFactorKind PrimeKind(std::int64_t p) {
  return p < 50 ? FftFactorKind::DirectPrime : FftFactorKind::RaderPrime;
}

// Rows of stage twiddles computed together.  Each row j runs its own
// recurrence along the columns; walking the columns in the outer loop for a
// block of rows writes the table in index order and gives the same values
// as walking each row on its own.
constexpr std::int32_t kTwiddleRowBlock = 64;

void FillStageTwiddles(double* twCos, double* twSin, std::int64_t L,
                       std::int32_t p, std::int64_t m) {
  const double d = kTwoPi / static_cast<double>(L);
  const std::int64_t rows = p - 1;
  for (std::int64_t first = 0; first < rows; first += kTwiddleRowBlock) {
    const std::int64_t count =
        rows - first < kTwiddleRowBlock ? rows - first : kTwiddleRowBlock;
    double alpha[kTwiddleRowBlock];
    double beta[kTwiddleRowBlock];
    double c[kTwiddleRowBlock];
    double sn[kTwiddleRowBlock];
    for (std::int64_t r = 0; r < count; ++r) {
      const double theta = static_cast<double>(first + r + 1) * d;
      const double s = std::sin(theta / 2.0);
      alpha[r] = s * (s + s);
      beta[r] = -std::sin(theta);
      c[r] = 1.0 - alpha[r];
      sn[r] = beta[r];
    }
    for (std::int64_t k = 1; k < m; ++k) {
      if (k > 1) {
        for (std::int64_t r = 0; r < count; ++r) {
          const double pc = c[r];
          const double ps = sn[r];
          c[r] = pc - (alpha[r] * pc + beta[r] * ps);
          sn[r] = ps - (alpha[r] * ps - beta[r] * pc);
        }
      }
      double* cosRow = twCos + (k - 1) * rows + first;
      double* sinRow = twSin + (k - 1) * rows + first;
      for (std::int64_t r = 0; r < count; ++r) {
        cosRow[r] = c[r];
        sinRow[r] = sn[r];
      }
    }
  }
}

}  // namespace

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
  const FftCpuLevel level = SelectedFftCpuLevel();
  for (std::int32_t i = 0; i < plan->factorCount; ++i) {
    if (plan->kinds[i] != FftFactorKind::CodeletRadix) continue;
    const std::int32_t r = plan->factors[i];
    plan->realFirstPass[i] = SelectRealFirstPass(r, level);
    plan->realTwiddlePass[i] = SelectRealTwiddlePass(r, level);
    plan->complexFirstPass[i] = SelectComplexFirstPass(r, level);
    plan->complexTwiddlePass[i] = SelectComplexTwiddlePass(r, level);
  }
}

StatusCode ComputeStageTwiddles(FftPlan* plan) {
  std::int64_t L = plan->length;
  for (std::int32_t i = 0; i + 1 < plan->factorCount; ++i) {
    const std::int32_t p = plan->factors[i];
    const std::int64_t m = L / p;
    // (m-1)(p-1) < L: no overflow, and the byte count is formed in 64 bits.
    const std::int64_t entries = (m - 1) * (p - 1);
    FftFactorData* data = plan->factorData[i];
    if (AllocateArray(&data->twiddleCos, entries) != kSuccess ||
        AllocateArray(&data->twiddleSin, entries) != kSuccess) {
      return kNoMemory;
    }
    FillStageTwiddles(data->twiddleCos, data->twiddleSin, L, p, m);
    L = m;
  }
  return kSuccess;
}

void ComputeUnitRoots(double* cos, std::int32_t p, double* sin) {
  const double d = kTwoPi / static_cast<double>(p);
  const double s = std::sin(d / 2.0);
  const double alpha = s * (s + s);
  const double beta = -std::sin(d);
  cos[0] = 1.0;
  sin[0] = 0.0;
  for (std::int32_t k = 1; k < p; ++k) {
    cos[k] = cos[k - 1] - (alpha * cos[k - 1] + beta * sin[k - 1]);
    sin[k] = sin[k - 1] - (alpha * sin[k - 1] - beta * cos[k - 1]);
  }
}

StatusCode BuildPrimeRootTables(FftPlan* plan) {
  for (std::int32_t i = 0; i < plan->factorCount; ++i) {
    if (plan->kinds[i] != FftFactorKind::DirectPrime) continue;
    const std::int32_t p = plan->factors[i];
    FftFactorData* data = plan->factorData[i];
    if (AllocateArray(&data->rootCos, p) != kSuccess ||
        AllocateArray(&data->rootSin, p) != kSuccess) {
      return kNoMemory;
    }
    ComputeUnitRoots(data->rootCos, p, data->rootSin);
  }
  return kSuccess;
}

StatusCode BuildFactorData(FftPlan* plan) {
  for (std::int32_t i = 0; i < plan->factorCount; ++i) {
    if (AllocateArray(&plan->factorData[i], 1) != kSuccess) return kNoMemory;
    std::memset(static_cast<void*>(plan->factorData[i]), 0,
                sizeof(FftFactorData));
  }
  StatusCode status = ComputeStageTwiddles(plan);
  if (status == kSuccess) status = BuildPrimeRootTables(plan);
  if (status == kSuccess) status = SetupRaderFactors(plan);
  return status;
}

}  // namespace qen
