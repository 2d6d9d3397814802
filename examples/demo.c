/* A host program of quenmath: loads the library, shows what it can say and
 * generates a test signal. */
#include <quenmath.h>
#include <stdio.h>
#include <string.h>

enum { kSamples = 48, kPlotWidth = 61 };

/* One text line per sample: the value, then a mark on a scale from -1.5 to
 * 1.5 with the zero line drawn as '|'. */
static void PlotSample(int index, double value) {
  char line[kPlotWidth + 1];
  memset(line, ' ', kPlotWidth);
  line[kPlotWidth] = '\0';
  line[kPlotWidth / 2] = '|';
  double position = (value + 1.5) / 3.0 * (kPlotWidth - 1);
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

  /* Two cycles of a unit sine plus Gaussian noise (standard deviation 0.15,
   * seed 17: the same noise on every run). */
  double signal[kSamples];
  double noise[kSamples];
  double phase = 0.0;
  StatusCode status = QenFunc159(kSamples, 1.0, 2.0 / kSamples, &phase, signal);
  if (status == 0) status = QenFunc84(kSamples, 0.15, 17, noise);
  if (status != 0) {
    printf("signal generation failed: %d %s\n", status, QenFunc240(status));
    return 1;
  }
  puts("");
  puts("Test signal: sine, 2 cycles in 48 samples, plus Gaussian noise (sd 0.15, seed 17):");
  for (int i = 0; i < kSamples; ++i) PlotSample(i, signal[i] + noise[i]);
  printf("Phase for the next block: %.1f degrees\n", phase);
  return 0;
}
