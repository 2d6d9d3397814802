/* A host program of quenmath: loads the library and shows what it can say. */
#include <quenmath.h>
#include <stdio.h>

/* sin(a) by its Taylor series after reduction to [-pi, pi]; the demo needs
 * nothing beyond the library. */
static double Sine(double a) {
  const double pi = 3.14159265358979323846;
  while (a > pi) a -= 2 * pi;
  while (a < -pi) a += 2 * pi;
  double term = a, sum = a;
  for (int k = 1; k < 20; ++k) {
    term *= -a * a / ((2 * k) * (2 * k + 1));
    sum += term;
  }
  return sum;
}

/* The two-sided power spectrum of one second of a signal sampled at 1 kHz:
 * sines of 50 Hz (amplitude 1), 120 Hz (0.5) and 200 Hz (0.25) on a small
 * offset.  A sine of amplitude A puts A^2/4 into each of its two bins. */
static int ShowPowerSpectrum(void) {
  enum { kSamples = 1000, kShown = 4 };
  const double dt = 1e-3;
  const double pi = 3.14159265358979323846;
  static double x[kSamples];
  for (int j = 0; j < kSamples; ++j) {
    const double t = j * dt;
    x[j] = 0.1 + Sine(2 * pi * 50 * t) + 0.5 * Sine(2 * pi * 120 * t) +
           0.25 * Sine(2 * pi * 200 * t + pi / 2);
  }
  const StatusCode status = QenFunc161(x, kSamples);
  if (status != 0) {
    printf("Power spectrum failed: %d %s\n", status, QenFunc240(status));
    return 1;
  }
  /* The strongest bins from 0 to the Nyquist frequency. */
  int shown[kShown];
  printf("Power spectrum of %d samples, strongest bins (two-sided):\n", kSamples);
  for (int s = 0; s < kShown; ++s) {
    int best = -1;
    for (int k = 0; k <= kSamples / 2; ++k) {
      int taken = 0;
      for (int u = 0; u < s; ++u) taken |= shown[u] == k;
      if (!taken && (best < 0 || x[k] > x[best])) best = k;
    }
    shown[s] = best;
    printf("  bin %4d  %7.2f Hz  power %.6f\n", best, best / (kSamples * dt),
           x[best]);
  }
  return 0;
}

int main(void) {
  static const int32_t codes[] = {0, -20001, -20003, -20068, 20003, 12345};
  puts("quenmath is loaded.");
  puts("Status codes and their messages:");
  for (size_t i = 0; i < sizeof codes / sizeof codes[0]; ++i) {
    printf("  %6d  %s\n", codes[i], QenFunc240(codes[i]));
  }
  return ShowPowerSpectrum();
}
