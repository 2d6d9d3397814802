/* A host program of quenmath: loads the library, shows what it can say,
 * generates a test signal and finds the strongest bins of its power
 * spectrum. */
#include <quenmath.h>
#include <stdio.h>
#include <string.h>

enum { kSamples = 1000, kPlotted = 40, kPlotWidth = 61, kShown = 4 };

static int Failed(const char* what, StatusCode status) {
  if (status == 0) return 0;
  printf("%s failed: %d %s\n", what, status, QenFunc240(status));
  return 1;
}

/* One text line per sample: the value, then a mark on a scale from -2 to 2
 * with the zero line drawn as '|'. */
static void PlotSample(int index, double value) {
  char line[kPlotWidth + 1];
  memset(line, ' ', kPlotWidth);
  line[kPlotWidth] = '\0';
  line[kPlotWidth / 2] = '|';
  double position = (value + 2.0) / 4.0 * (kPlotWidth - 1);
  if (position < 0.0) position = 0.0;
  if (position > kPlotWidth - 1) position = kPlotWidth - 1;
  line[(int)(position + 0.5)] = '*';
  printf("  %3d %7.3f %s\n", index, value, line);
}

int main(void) {
  static const int32_t codes[] = {0, -20001, -20003, -20068, 20003, 12345};
  puts("quenmath is loaded.");
  puts("Status codes and their messages:");
  for (size_t i = 0; i < sizeof codes / sizeof codes[0]; ++i) {
    printf("  %6d  %s\n", codes[i], QenFunc240(codes[i]));
  }

  /* One second sampled at 1 kHz: a 50 Hz sine of amplitude 1, a 120 Hz sine
   * of amplitude 0.5, and Gaussian noise (standard deviation 0.15, seed 17:
   * the same noise on every run).  Frequencies are in cycles per sample. */
  static double signal[kSamples], tone[kSamples], noise[kSamples];
  const double dt = 1e-3;
  double phase50 = 0.0, phase120 = 0.0;
  if (Failed("50 Hz sine", QenFunc159(kSamples, 1.0, 50 * dt, &phase50, signal)) ||
      Failed("120 Hz sine", QenFunc159(kSamples, 0.5, 120 * dt, &phase120, tone)) ||
      Failed("noise", QenFunc84(kSamples, 0.15, 17, noise)) ||
      Failed("sum", QenFunc3(signal, tone, kSamples, signal)) ||
      Failed("sum", QenFunc3(signal, noise, kSamples, signal))) {
    return 1;
  }
  printf("\nTest signal (first %d of %d samples):\n", kPlotted, kSamples);
  for (int i = 0; i < kPlotted; ++i) PlotSample(i, signal[i]);

  /* The two-sided power spectrum, in place: a sine of amplitude A puts A^2/4
   * into each of its two bins. */
  if (Failed("power spectrum", QenFunc161(signal, kSamples))) return 1;
  int shown[kShown];
  printf("\nPower spectrum, strongest bins up to the Nyquist frequency:\n");
  for (int s = 0; s < kShown; ++s) {
    int best = -1;
    for (int k = 0; k <= kSamples / 2; ++k) {
      int taken = 0;
      for (int u = 0; u < s; ++u) taken |= shown[u] == k;
      if (!taken && (best < 0 || signal[k] > signal[best])) best = k;
    }
    shown[s] = best;
    printf("  bin %4d  %7.2f Hz  power %.6f\n", best, best / (kSamples * dt),
           signal[best]);
  }
  return 0;
}
