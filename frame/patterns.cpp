// Finite test patterns: chirp, impulse, pulse, ramp, sinc, whole-cycle sine,
// triangle, Gaussian monopulse, Gaussian-modulated sinusoid, periodic sinc
// and triangle pulse.  No state is kept between calls.
#include <cmath>
#include <cstdint>

#include "frame/signal_generation.h"
#include "quenmath.h"

namespace qen {
namespace {

constexpr double kPi = 3.141592653589793;
// pi - kPi, the part of pi below kPi's last place.
constexpr double kPiLow = 1.2246467991473532e-16;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kE = 2.718281828459045;
constexpr double kEpsilon = 2.220446049250313e-16;

// Sample time of the time-based patterns.
double SampleTime(std::int64_t i, double dt, double delay) {
  return static_cast<double>(i) * dt - delay;
}

}  // namespace

StatusCode ChirpPattern(std::int32_t n, double amplitude, double f1, double f2,
                        double* y) {
  if (n < 1) return kSamplesNotPositive;
  const double k = (f2 - f1) * kPi / static_cast<double>(n);
  const double w1 = kTwoPi * f1;
  for (std::int64_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i);
    y[i] = amplitude * std::sin(t * (k * t + w1));
  }
  return kSuccess;
}

StatusCode ImpulsePattern(std::int32_t n, double amplitude, std::int32_t delay,
                          double* y) {
  if (n < 1) return kSamplesNotPositive;
  if (delay >= n || delay < 0) return kIndexRange;
  for (std::int64_t i = 0; i < n; ++i) y[i] = 0.0;
  y[delay] = amplitude;
  return kSuccess;
}

StatusCode PulsePattern(std::int32_t n, double amplitude, std::int32_t delay,
                        std::int32_t width, double* y) {
  if (n < 1) return kSamplesNotPositive;
  // The end of the pulse is formed in 64 bits: delay + width may exceed the
  // 32-bit range.
  const std::int64_t end = static_cast<std::int64_t>(delay) + width;
  if (delay < 0 || width < 0 || end > n || delay > n || width > n) {
    return kDelayWidthRange;
  }
  for (std::int64_t i = 0; i < n; ++i) {
    y[i] = (i >= delay && i < end) ? amplitude : 0.0;
  }
  return kSuccess;
}

StatusCode RampPattern(std::int32_t n, double first, double last, double* y) {
  if (n < 2 && !(n == 1 && first == last)) return kSamplesBelowTwo;
  if (n == 1) {
    y[0] = last;
    return kSuccess;
  }
  const double step = (last - first) / static_cast<double>(n - 1);
  y[0] = first;
  for (std::int64_t i = 1; i < n - 1; ++i) {
    y[i] = static_cast<double>(i) * step + first;
  }
  y[n - 1] = last;
  return kSuccess;
}

StatusCode SincPattern(std::int32_t n, double amplitude, double delay,
                       double dt, double* y) {
  if (n < 1) return kSamplesNotPositive;
  if (dt <= 0.0) return kDtNotPositive;
  for (std::int64_t i = 0; i < n; ++i) {
    const double x = SampleTime(i, dt, delay) * kPi;
    y[i] = x == 0.0 ? amplitude : amplitude * std::sin(x) / x;
  }
  return kSuccess;
}

StatusCode SinePattern(std::int32_t n, double amplitude, double phase,
                       double cycles, double* y) {
  if (n < 1) return kSamplesNotPositive;
  if (cycles > n) return kCyclesRange;
  if (cycles <= 0.0) return kCyclesRange;
  double localPhase = phase;
  return SineWave(n, amplitude, cycles / static_cast<double>(n), &localPhase,
                  y);
}

StatusCode TrianglePattern(std::int32_t n, double amplitude, double* y) {
  if (n < 2) return kSamplesBelowTwo;
  const std::int64_t half = n / 2;
  const bool odd = (n % 2) != 0;
  const double step = amplitude / static_cast<double>(half);
  y[0] = 0.0;
  if (odd) y[n - 1] = 0.0;
  for (std::int64_t j = 1; j <= half; ++j) {
    y[j] = y[j - 1] + step;
    y[odd ? n - 1 - j : n - j] = y[j];
  }
  return kSuccess;
}

StatusCode GaussMonopulse(std::int32_t n, double amplitude, double delay,
                          double dt, double centerFrequency, double* y) {
  if (centerFrequency <= 0.0) return kNumberNotPositive;
  if (n < 1) return kSamplesNotPositive;
  if (dt <= 0.0) return kDtNotPositive;
  // 2 sqrt(e) scales the extremes at x = +-1/2 to +-amplitude.
  const double scale = 2.0 * std::sqrt(kE);
  for (std::int64_t i = 0; i < n; ++i) {
    const double x = SampleTime(i, dt, delay) * kPi * centerFrequency;
    y[i] = std::exp(-2.0 * (x * x)) * x * scale * amplitude;
  }
  return kSuccess;
}

StatusCode GaussModulatedSinusoid(std::int32_t n, double amplitude,
                                  double delay, double dt,
                                  double centerFrequency, double bandwidth,
                                  double attenuation, double* y) {
  if (centerFrequency <= 0.0) return kNumberNotPositive;
  if (bandwidth <= 0.0) return kNumberNotPositive;
  if (attenuation <= 0.0) return kNumberNotPositive;
  if (n < 1) return kSamplesNotPositive;
  if (dt <= 0.0) return kDtNotPositive;
  // The envelope exp(k x^2) is `attenuation` dB down, in the spectrum, at
  // centerFrequency * (1 +- bandwidth/2).
  const double k =
      -5.0 * (bandwidth * bandwidth) / std::log(10.0) / attenuation;
  for (std::int64_t i = 0; i < n; ++i) {
    const double x = SampleTime(i, dt, delay) * kPi * centerFrequency;
    y[i] = std::exp(k * (x * x)) * amplitude * std::cos(2.0 * x);
  }
  return kSuccess;
}

StatusCode PeriodicSincPattern(std::int32_t n, double amplitude, double delay,
                               double dt, std::int32_t order, double* y) {
  if (order < 1) return kNumberNotPositive;
  if (n < 1) return kSamplesNotPositive;
  if (dt <= 0.0) return kDtNotPositive;
  const double m = static_cast<double>(order);
  const bool evenOrder = (order % 2) == 0;
  for (std::int64_t i = 0; i < n; ++i) {
    const double x = SampleTime(i, dt, delay) * 0.5;
    // sin(m x) / (m sin x) loses all accuracy near the kernel's singular
    // points x = k pi, where both sines are tiny and m x carries the rounding
    // of the product.  With x = k pi + d the kernel is
    // (-1)^(k (m - 1)) sin(m d) / (m sin d), evaluated on the small remainder
    // d, which is formed with pi split in two parts.  Where sin d is within
    // the double epsilon of 0 the value is its limit, (-1)^(k (m - 1)): -1
    // for odd k with an even order, +1 otherwise (+1 at x = 0).
    const double k = std::round(x / kPi);
    const double d = std::fma(-k, kPi, x) - k * kPiLow;
    const bool oddK = std::fmod(k, 2.0) != 0.0;
    const double sign = (oddK && evenOrder) ? -1.0 : 1.0;
    const double s = std::sin(d);
    if (std::fabs(s) <= kEpsilon) {
      y[i] = sign * amplitude;
    } else {
      y[i] = sign * (amplitude * std::sin(m * d) / (m * s));
    }
  }
  return kSuccess;
}

StatusCode TrianglePulsePattern(std::int32_t n, double amplitude, double delay,
                                double dt, double width, double skew,
                                double* y) {
  if (n < 1) return kSamplesNotPositive;
  if (width <= 0.0) return kNumberNotPositive;
  if (dt <= 0.0) return kDtNotPositive;
  if (skew < 0.0 || skew > 1.0) return kProbabilityRange;
  const double peak = skew * width;
  for (std::int64_t i = 0; i < n; ++i) {
    const double t = SampleTime(i, dt, delay);
    double value = 0.0;
    if (t >= 0.0 && t <= width) {
      if (skew == 0.0) {
        value = (width - t) * (amplitude / width);
      } else if (skew == 1.0) {
        value = t * (amplitude / width);
      } else if (t <= peak) {
        value = t * (amplitude / peak);
      } else {
        value = (width - t) * (amplitude / (width - peak));
      }
    }
    y[i] = value;
  }
  return kSuccess;
}

}  // namespace qen

extern "C" {

StatusCode QenFunc28(int32_t n, double amplitude, double f1, double f2,
                     double* y) {
  return qen::ChirpPattern(n, amplitude, f1, f2, y);
}

StatusCode QenFunc93(int32_t n, double amplitude, int32_t delay, double* y) {
  return qen::ImpulsePattern(n, amplitude, delay, y);
}

StatusCode QenFunc141(int32_t n, double amplitude, int32_t delay,
                      int32_t width, double* y) {
  return qen::PulsePattern(n, amplitude, delay, width, y);
}

StatusCode QenFunc145(int32_t n, double first, double last, double* y) {
  return qen::RampPattern(n, first, last, y);
}

StatusCode QenFunc157(int32_t n, double amplitude, double delay, double dt,
                      double* y) {
  return qen::SincPattern(n, amplitude, delay, dt, y);
}

StatusCode QenFunc158(int32_t n, double amplitude, double phase, double cycles,
                      double* y) {
  return qen::SinePattern(n, amplitude, phase, cycles, y);
}

StatusCode QenFunc178(int32_t n, double amplitude, double* y) {
  return qen::TrianglePattern(n, amplitude, y);
}

StatusCode QenFunc347(int32_t n, double amplitude, double delay, double dt,
                      double centerFrequency, double* y) {
  return qen::GaussMonopulse(n, amplitude, delay, dt, centerFrequency, y);
}

StatusCode QenFunc348(int32_t n, double amplitude, double delay, double dt,
                      double centerFrequency, double bandwidth,
                      double attenuation, double* y) {
  return qen::GaussModulatedSinusoid(n, amplitude, delay, dt, centerFrequency,
                                     bandwidth, attenuation, y);
}

StatusCode QenFunc349(int32_t n, double amplitude, double delay, double dt,
                      int32_t order, double* y) {
  return qen::PeriodicSincPattern(n, amplitude, delay, dt, order, y);
}

StatusCode QenFunc350(int32_t n, double amplitude, double delay, double dt,
                      double width, double skew, double* y) {
  return qen::TrianglePulsePattern(n, amplitude, delay, dt, width, skew, y);
}

}  // extern "C"
