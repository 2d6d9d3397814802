// Periodic waveforms whose phase continues from call to call: the caller
// passes the start phase in degrees and gets back the phase at which the
// next block would start.
#include <cmath>
#include <cstdint>
#include <limits>

#include "frame/signal_generation.h"
#include "quenmath.h"

namespace qen {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kRadiansPerDegree = 0.017453292519943295;

// fmod into [0, 360).  A tiny negative remainder plus 360 can round to 360
// itself, which is the same phase as 0 and is returned as 0.
double ReduceDegrees(double p) {
  double r = std::fmod(p, 360.0);
  if (r < 0.0) r += 360.0;
  if (r >= 360.0) r = 0.0;
  return r;
}

// Phase of sample i of a block, computed afresh from the start phase.
double SamplePhase(double p0, std::int64_t i, double frequency) {
  return ReduceDegrees(p0 + (static_cast<double>(i) * 360.0) * frequency);
}

// The phase after n samples, handed back to the caller.
double PhaseAfter(double p0, std::int32_t n, double frequency) {
  return ReduceDegrees(p0 + (static_cast<double>(n) * 360.0) * frequency);
}

}  // namespace

StatusCode SineWave(std::int32_t n, double amplitude, double frequency,
                    double* phase, double* y) {
  if (n < 1) return kSamplesNotPositive;
  const double p0 = *phase;
  const double w = kTwoPi * frequency;
  const double k = 2.0 * std::sin(w);
  const double phi = p0 * kRadiansPerDegree;
  const double limit = std::fabs(amplitude);

  // y[k] = A sin(phi + k w) and c[k] = A cos(phi + k w) advance together:
  // y[k] = y[k-2] + 2 sin(w) c[k-1], c[k] = c[k-2] - 2 sin(w) y[k-1].
  // Rounding can carry the recursion past the peak, so from the third
  // sample on it is held within +-|amplitude|.
  y[0] = amplitude * std::sin(phi);
  if (n >= 2) {
    double cBefore = amplitude * std::cos(phi);
    y[1] = amplitude * std::sin(phi + w);
    double cLast = amplitude * std::cos(phi + w);
    for (std::int64_t i = 2; i < n; ++i) {
      double v = y[i - 2] + k * cLast;
      if (v > limit) {
        v = limit;
      } else if (v < -limit) {
        v = -limit;
      }
      y[i] = v;
      const double c = cBefore - k * y[i - 1];
      cBefore = cLast;
      cLast = c;
    }
  }
  *phase = ReduceDegrees(p0 + (frequency * 360.0) * static_cast<double>(n));
  return kSuccess;
}

StatusCode SquareWave(std::int32_t n, double amplitude, double frequency,
                      double* phase, double dutyCycle, double* y) {
  if (n < 1) return kSamplesNotPositive;
  const double p0 = *phase;
  double duty = dutyCycle;
  if (duty < 0.0) duty = 0.0;
  if (duty > 100.0) duty = 100.0;
  const double threshold = duty * 3.6;
  for (std::int64_t i = 0; i < n; ++i) {
    const double r = SamplePhase(p0, i, frequency);
    y[i] = r < threshold ? amplitude : -amplitude;
  }
  *phase = PhaseAfter(p0, n, frequency);
  return kSuccess;
}

StatusCode SawtoothWave(std::int32_t n, double amplitude, double frequency,
                        double* phase, double* y) {
  if (n < 1) return kSamplesNotPositive;
  const double p0 = *phase;
  for (std::int64_t i = 0; i < n; ++i) {
    const double r = SamplePhase(p0, i, frequency);
    const double s = r * 0.005555555555555556;
    y[i] = r < 180.0 ? amplitude * s : amplitude * (s - 2.0);
  }
  *phase = PhaseAfter(p0, n, frequency);
  return kSuccess;
}

StatusCode TriangleWave(std::int32_t n, double amplitude, double frequency,
                        double* phase, double* y) {
  if (n < 1) return kSamplesNotPositive;
  const double p0 = *phase;
  for (std::int64_t i = 0; i < n; ++i) {
    const double u = SamplePhase(p0, i, frequency) / 180.0;
    if (u < 0.5) {
      y[i] = amplitude * (2.0 * u);
    } else if (u < 1.5) {
      y[i] = amplitude * (2.0 * (1.0 - u));
    } else {
      y[i] = amplitude * (2.0 * (u - 2.0));
    }
  }
  *phase = PhaseAfter(p0, n, frequency);
  return kSuccess;
}

StatusCode ArbitraryWave(std::int32_t n, double amplitude, double frequency,
                         double* phase, const double* table,
                         std::int32_t tableSize, std::int32_t interpolation,
                         double* y) {
  if (n < 1) return kSamplesNotPositive;
  if (tableSize <= 0) {
    for (std::int64_t i = 0; i < n; ++i) y[i] = amplitude * 0.0;
    *phase = 0.0;
    return kSuccess;
  }

  // Positions count table entries; one period is `size` positions.
  const double size = static_cast<double>(tableSize);
  double position = *phase * (size / 360.0);
  const double step = size * frequency;
  for (std::int64_t i = 0; i < n; ++i) {
    double q = std::fmod(position, size);
    if (q < 0.0) q += size;
    // A tiny negative remainder plus the size rounds to the size itself,
    // which is position 0 of the next period.
    if (q >= size) q = 0.0;
    double value;
    if (q >= 0.0) {
      // 0 <= q < size here, so the index lies inside the table.
      const std::int64_t index = static_cast<std::int64_t>(q);
      if (interpolation == 1) {
        const std::int64_t next = index + 1 == tableSize ? 0 : index + 1;
        const double g = q - std::floor(q);
        value = table[index] + (table[next] - table[index]) * g;
      } else {
        value = table[index];
      }
    } else {
      // A NaN or infinite phase, frequency or position has no place in the
      // table; such samples are NaN.
      value = std::numeric_limits<double>::quiet_NaN();
    }
    y[i] = amplitude * value;
    position = position + step;
  }
  *phase = ReduceDegrees(position * (360.0 / size));
  return kSuccess;
}

}  // namespace qen

extern "C" {

StatusCode QenFunc159(int32_t n, double amplitude, double frequency,
                      double* phase, double* y) {
  return qen::SineWave(n, amplitude, frequency, phase, y);
}

StatusCode QenFunc165(int32_t n, double amplitude, double frequency,
                      double* phase, double dutyCycle, double* y) {
  return qen::SquareWave(n, amplitude, frequency, phase, dutyCycle, y);
}

StatusCode QenFunc151(int32_t n, double amplitude, double frequency,
                      double* phase, double* y) {
  return qen::SawtoothWave(n, amplitude, frequency, phase, y);
}

StatusCode QenFunc179(int32_t n, double amplitude, double frequency,
                      double* phase, double* y) {
  return qen::TriangleWave(n, amplitude, frequency, phase, y);
}

StatusCode QenFunc9(int32_t n, double amplitude, double frequency,
                    double* phase, const double* table, int32_t tableSize,
                    int32_t interpolation, double* y) {
  return qen::ArbitraryWave(n, amplitude, frequency, phase, table, tableSize,
                            interpolation, y);
}

}  // extern "C"
