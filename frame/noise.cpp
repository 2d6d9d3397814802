// Seeded noise: Gaussian white noise, uniform random numbers in [0, 1) and
// uniform white noise, each from a Wichmann-Hill generator whose state lives
// in the calling thread's context, one state per export.
#include <atomic>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <random>

#include "frame/signal_generation.h"
#include "frame/thread_context.h"
#include "quenmath.h"

namespace qen {
namespace {

// One multiplicative congruential step: seed = (multiplier * seed) mod
// modulus as signed 32-bit arithmetic.  The product wraps modulo 2^32 (done
// unsigned, then read back as signed) and the remainder truncates, so a
// seed that has wrapped negative stays at or below 0.
std::int32_t CongruentialStep(std::uint32_t* seed, std::uint32_t multiplier,
                              std::int32_t modulus) {
  const std::int32_t product = static_cast<std::int32_t>(multiplier * *seed);
  const std::int32_t next = product % modulus;
  *seed = static_cast<std::uint32_t>(next);
  return next;
}

std::atomic<std::int64_t (*)()> g_clockOverride{nullptr};

std::int64_t CalendarSeconds() {
  std::int64_t (*clock)() = g_clockOverride.load(std::memory_order_relaxed);
  if (clock != nullptr) return clock();
  return static_cast<std::int64_t>(std::time(nullptr));
}

// The standard generator used to pick time-based seeds.  Its state belongs
// to the thread, so threads seeding at the same moment do not disturb each
// other.
thread_local std::minstd_rand t_timeSeedGenerator;

// The first call of a thread with a negative seed starts from a seed taken
// from the clock (plus that seed); the first-call flag is cleared by every
// first call, whatever its seed and whether the call then succeeds.
void SeedFromClockOnFirstCall(std::int32_t seed, std::int32_t* firstCall,
                              std::uint32_t* seed1, std::uint32_t* seed2,
                              std::uint32_t* seed3) {
  if (*firstCall != 0 && seed < 0) {
    const std::uint32_t start =
        static_cast<std::uint32_t>(CalendarSeconds()) +
        static_cast<std::uint32_t>(seed);
    t_timeSeedGenerator.seed(start);
    const auto draw =
        static_cast<std::int32_t>(t_timeSeedGenerator() & 0x3fffu);
    SeedWichmannHill(draw, seed1, seed2, seed3);
  }
  *firstCall = 0;
}

}  // namespace

double WichmannHillNext(std::uint32_t* seed1, std::uint32_t* seed2,
                        std::uint32_t* seed3) {
  const std::int32_t s1 = CongruentialStep(seed1, 171u, 30269);
  const std::int32_t s2 = CongruentialStep(seed2, 172u, 30307);
  const std::int32_t s3 = CongruentialStep(seed3, 170u, 30323);
  const double u = static_cast<double>(s1) * 3.3037100664045725e-05 +
                   static_cast<double>(s2) * 3.2995677566238825e-05 +
                   static_cast<double>(s3) * 3.297826732183491e-05;
  return u - std::floor(u);
}

void SeedWichmannHill(std::int32_t s, std::uint32_t* seed1,
                      std::uint32_t* seed2, std::uint32_t* seed3) {
  if (s == 0) return;
  const std::uint32_t value = static_cast<std::uint32_t>(s);
  *seed1 = value;
  *seed2 = (value * 8191u) & 0x3fffu;
  *seed3 = (*seed2 * 8191u) & 0x3fffu;
}

StatusCode UniformRandom(std::int32_t n, std::int32_t seed, double* y,
                         UniformRandomState* state) {
  if (n < 1) return kSamplesNotPositive;
  if (seed >= 0) SeedWichmannHill(seed, &state->seed1, &state->seed2, &state->seed3);
  for (std::int64_t i = 0; i < n; ++i) {
    y[i] = WichmannHillNext(&state->seed1, &state->seed2, &state->seed3);
  }
  return kSuccess;
}

StatusCode UniformNoise(std::int32_t n, double amplitude, std::int32_t seed,
                        double* y, UniformRandomState* state) {
  if (n < 1) return kSamplesNotPositive;
  if (seed >= 0) SeedWichmannHill(seed, &state->seed1, &state->seed2, &state->seed3);
  const double span = amplitude + amplitude;
  for (std::int64_t i = 0; i < n; ++i) {
    y[i] = (WichmannHillNext(&state->seed1, &state->seed2, &state->seed3) - 0.5) *
           span;
  }
  return kSuccess;
}

StatusCode GaussianNoise(std::int32_t n, double standardDeviation,
                         std::int32_t seed, double* y,
                         GaussianNoiseState* state) {
  if (n < 1) return kSamplesNotPositive;
  if (seed >= 0) {
    SeedWichmannHill(seed, &state->seed1, &state->seed2, &state->seed3);
    state->spareValid = 0;
    state->spare = 0.0;
  }
  // Polar Box-Muller: each accepted point of the unit disc gives two
  // deviates; the second waits in the state, unscaled, for the next value.
  for (std::int64_t i = 0; i < n; ++i) {
    if (state->spareValid != 0) {
      y[i] = state->spare * standardDeviation;
    } else {
      double a = 0.0;
      double b = 0.0;
      double r = 0.0;
      bool stopped = false;
      do {
        const double u1 =
            WichmannHillNext(&state->seed1, &state->seed2, &state->seed3);
        const double u2 =
            WichmannHillNext(&state->seed1, &state->seed2, &state->seed3);
        a = 2.0 * u1 - 1.0;
        b = 2.0 * u2 - 1.0;
        r = b * b + a * a;
        // Some seeds bring all three generators to 0, where they stay: every
        // number is then 0 and every pair (-1, -1) would be rejected for
        // ever.  Such a generator gives deviates of 0.
        stopped = state->seed1 == 0 && state->seed2 == 0 && state->seed3 == 0;
      } while ((r >= 1.0 || r == 0.0) && !stopped);
      if (stopped) {
        state->spare = 0.0;
        y[i] = 0.0 * standardDeviation;
      } else {
        const double f = std::sqrt(-2.0 * std::log(r) / r);
        state->spare = a * f;
        y[i] = b * f * standardDeviation;
      }
    }
    state->spareValid = state->spareValid != 0 ? 0 : 1;
  }
  return kSuccess;
}

#ifdef QEN_TEST_SEAMS
namespace testing {
void SetNoiseClock(std::int64_t (*clock)()) {
  g_clockOverride.store(clock, std::memory_order_relaxed);
}
}  // namespace testing
#endif

}  // namespace qen

extern "C" {

StatusCode QenFunc84(int32_t n, double standardDeviation, int32_t seed,
                     double* y) {
  qen::ThreadContext* context = qen::GetThreadContext();
  if (context == nullptr) return qen::kNoMemory;
  qen::GaussianNoiseState& state = context->gaussian;
  qen::SeedFromClockOnFirstCall(seed, &state.firstCall, &state.seed1,
                                &state.seed2, &state.seed3);
  return qen::GaussianNoise(n, standardDeviation, seed, y, &state);
}

StatusCode QenFunc182(int32_t n, int32_t seed, double* y) {
  qen::ThreadContext* context = qen::GetThreadContext();
  if (context == nullptr) return qen::kNoMemory;
  qen::UniformRandomState& state = context->uniform;
  qen::SeedFromClockOnFirstCall(seed, &state.firstCall, &state.seed1,
                                &state.seed2, &state.seed3);
  return qen::UniformRandom(n, seed, y, &state);
}

StatusCode QenFunc185(int32_t n, double amplitude, int32_t seed, double* y) {
  qen::ThreadContext* context = qen::GetThreadContext();
  if (context == nullptr) return qen::kNoMemory;
  qen::UniformRandomState& state = context->uniformNoise;
  qen::SeedFromClockOnFirstCall(seed, &state.firstCall, &state.seed1,
                                &state.seed2, &state.seed3);
  return qen::UniformNoise(n, amplitude, seed, y, &state);
}

}  // extern "C"
