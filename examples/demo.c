/* A host program of quenmath: loads the library, shows what it can say,
 * generates a test signal and finds the strongest bins of its power
 * spectrum, then measures a distorted tone: its window, its amplitude and
 * phase spectrum and its harmonic distortion. */
#include <quenmath.h>
#include <math.h>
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

/* The road of one measurement: 1000 samples at 1 kHz of a 100.4 Hz tone
 * (between bins) of amplitude 1 with its 2nd and 3rd harmonics at 5 % and
 * 2 % and a little seeded noise; the scaled Hann window with its constants;
 * the strongest bins of the amplitude and phase spectrum; the harmonics with
 * THD and THD plus noise. */
static int MeasureDistortedTone(void) {
  static double x[kSamples], part[kSamples], windowed[kSamples];
  static double amplitude[kSamples / 2], phase[kSamples / 2];
  const double fs = 1000.0, f1 = 100.4;
  const double levels[3] = {1.0, 0.05, 0.02};
  if (Failed("clear", QenFunc29(x, kSamples))) return 1;
  for (int h = 0; h < 3; ++h) {
    double startPhase = 30.0 * h;
    if (Failed("harmonic", QenFunc159(kSamples, levels[h], (h + 1) * f1 / fs, &startPhase,
                                      part)) ||
        Failed("sum", QenFunc3(x, part, kSamples, x))) {
      return 1;
    }
  }
  if (Failed("noise", QenFunc84(kSamples, 0.001, 23, part)) ||
      Failed("sum", QenFunc3(x, part, kSamples, x))) {
    return 1;
  }
  printf("\nA %.1f Hz tone with 5 %% 2nd and 2 %% 3rd harmonics, %d samples at %.0f Hz:\n",
         f1, kSamples, fs);

  memcpy(windowed, x, sizeof x);
  WindowConstants constants;
  if (Failed("Hann window", QenFunc337(windowed, kSamples, 1, 0.0, &constants))) return 1;
  printf("  scaled Hann window: ENBW %.3f bins, coherent gain %.3f\n", constants.enbw,
         constants.coherentGain);

  double df = 0.0;
  if (Failed("amplitude spectrum",
             QenFunc5(windowed, kSamples, 0, 1.0 / fs, amplitude, phase, &df))) {
    return 1;
  }
  printf("  amplitude and phase spectrum, strongest peaks (df = %.1f Hz):\n", df);
  int shown[3];
  for (int s = 0; s < 3; ++s) {
    int best = -1;
    for (int k = 1; k + 1 < kSamples / 2; ++k) {
      int taken = amplitude[k] < amplitude[k - 1] || amplitude[k] < amplitude[k + 1];
      for (int u = 0; u < s; ++u) taken |= shown[u] == k;
      if (!taken && (best < 0 || amplitude[k] > amplitude[best])) best = k;
    }
    shown[s] = best;
    printf("    %7.1f Hz  %.4f Vrms  %7.1f degrees\n", best * df, amplitude[best],
           phase[best] * 180.0 / 3.141592653589793);
  }

  double harmonicAmplitude[3], harmonicFrequency[3], thd = 0.0, thdPlusNoise = 0.0;
  if (Failed("harmonic analysis", QenFunc362(x, kSamples, 3, fs, 100.0, harmonicAmplitude,
                                             harmonicFrequency, &thd, &thdPlusNoise))) {
    return 1;
  }
  puts("  harmonic analysis of the time signal:");
  for (int h = 0; h < 3; ++h) {
    printf("    harmonic %d: %8.3f Hz, amplitude %.4f\n", h + 1, harmonicFrequency[h],
           harmonicAmplitude[h]);
  }
  printf("  THD %.3f %% (exact %.3f %%), THD+N %.3f %%\n", thd,
         100.0 * sqrt(levels[1] * levels[1] + levels[2] * levels[2]) / levels[0],
         thdPlusNoise);
  return 0;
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
  return MeasureDistortedTone();
}
