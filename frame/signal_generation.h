// Test-signal generators: periodic waveforms whose phase (in degrees) the
// caller carries from call to call, finite patterns, and seeded noise whose
// generator state lives in the calling thread's context.
//
// Every routine checks its own arguments (ordered comparisons, so a NaN
// passes them) and writes nothing when a check fails.
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "frame/thread_context.h"

namespace qen {

// ---- Waveforms --------------------------------------------------------------
// n samples; frequency in cycles per sample; *phase is the start phase in
// degrees and receives the phase of the sample after the last one, reduced
// to [0, 360).  -20003 when n < 1 (then *phase is left alone too).

StatusCode SineWave(std::int32_t n, double amplitude, double frequency,
                    double* phase, double* y);
// dutyCycle in percent, clamped to [0, 100].
StatusCode SquareWave(std::int32_t n, double amplitude, double frequency,
                      double* phase, double dutyCycle, double* y);
StatusCode SawtoothWave(std::int32_t n, double amplitude, double frequency,
                        double* phase, double* y);
StatusCode TriangleWave(std::int32_t n, double amplitude, double frequency,
                        double* phase, double* y);
// One period in table[0 .. tableSize-1]; interpolation 1 is linear, any
// other value takes the entry below the position.
StatusCode ArbitraryWave(std::int32_t n, double amplitude, double frequency,
                         double* phase, const double* table,
                         std::int32_t tableSize, std::int32_t interpolation,
                         double* y);

// ---- Patterns ---------------------------------------------------------------
// Time-based patterns sample at t = i*dt - delay.

StatusCode ChirpPattern(std::int32_t n, double amplitude, double f1, double f2,
                        double* y);
StatusCode ImpulsePattern(std::int32_t n, double amplitude, std::int32_t delay,
                          double* y);
StatusCode PulsePattern(std::int32_t n, double amplitude, std::int32_t delay,
                        std::int32_t width, double* y);
StatusCode RampPattern(std::int32_t n, double first, double last, double* y);
StatusCode SincPattern(std::int32_t n, double amplitude, double delay,
                       double dt, double* y);
// amplitude*sin(phase + 360*cycles*i/n degrees) for i = 0 .. n-1, with
// 0 < cycles <= n.  The phase is taken by value: the caller's copy is never
// changed.
StatusCode SinePattern(std::int32_t n, double amplitude, double phase,
                       double cycles, double* y);
StatusCode TrianglePattern(std::int32_t n, double amplitude, double* y);
StatusCode GaussMonopulse(std::int32_t n, double amplitude, double delay,
                          double dt, double centerFrequency, double* y);
// bandwidth as a fraction of the centre frequency, attenuation in dB.
StatusCode GaussModulatedSinusoid(std::int32_t n, double amplitude,
                                  double delay, double dt,
                                  double centerFrequency, double bandwidth,
                                  double attenuation, double* y);
StatusCode PeriodicSincPattern(std::int32_t n, double amplitude, double delay,
                               double dt, std::int32_t order, double* y);
StatusCode TrianglePulsePattern(std::int32_t n, double amplitude, double delay,
                                double dt, double width, double skew,
                                double* y);

// ---- Noise ------------------------------------------------------------------
// Wichmann-Hill generator.  The seeds are stored as 32-bit words and used
// as signed 32-bit integers; products wrap modulo 2^32.

// Advances the three seeds and returns the next number in [0, 1).
double WichmannHillNext(std::uint32_t* seed1, std::uint32_t* seed2,
                        std::uint32_t* seed3);
// Sets the seeds from one value; s = 0 leaves them as they are.
void SeedWichmannHill(std::int32_t s, std::uint32_t* seed1,
                      std::uint32_t* seed2, std::uint32_t* seed3);

// The routines behind the noise exports, on a state that the caller (the
// export, with the thread's context) provides.  seed >= 0 reseeds first
// (0 keeps the seeds); -20003 when n < 1, with nothing changed.
StatusCode GaussianNoise(std::int32_t n, double standardDeviation,
                         std::int32_t seed, double* y,
                         GaussianNoiseState* state);
StatusCode UniformRandom(std::int32_t n, std::int32_t seed, double* y,
                         UniformRandomState* state);
StatusCode UniformNoise(std::int32_t n, double amplitude, std::int32_t seed,
                        double* y, UniformRandomState* state);

#ifdef QEN_TEST_SEAMS
namespace testing {
// Replaces the calendar clock (seconds) used to time-seed a thread's first
// noise call with a negative seed; null restores the real clock.
void SetNoiseClock(std::int64_t (*clock)());
}  // namespace testing
#endif

}  // namespace qen
