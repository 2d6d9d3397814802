/*
 * quenmath: numerical analysis for test, measurement and signal processing.
 *
 * Every export is known by its number.  Nearly all return a StatusCode: 0 is
 * success, a negative code is an error (the operation stopped; outputs may be
 * partly written) and a positive code from 20001 to 20031 is a warning that
 * comes with a usable result.  QenFunc240 gives the message text of a code.
 *
 * Arrays belong to the caller; counts are 32-bit.  A complex value is two
 * doubles, real part first.
 */
#ifndef QUENMATH_H
#define QUENMATH_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define QEN_API __attribute__((visibility("default")))
#else
#define QEN_API
#endif

typedef int32_t StatusCode;

typedef struct ComplexValue {
  double re;
  double im;
} ComplexValue;

/* ---- Library services ------------------------------------------------- */

/* Message text of a status code; "Unknown error number" for a code that is
 * not in the table.  The text is constant: do not free or modify it. */
QEN_API const char* QenFunc240(int32_t code);

/* Gives back a block that the library allocated for the caller (the peak
 * detector's result arrays).  Null does nothing. */
QEN_API void QenFunc238(void* block);

/* ---- Signal generation ----------------------------------------------- */

/* Waveforms.  n samples (-20003 when n < 1; nothing is written then, not
 * even the phase).  frequency is in cycles per sample.  *phase is the start
 * phase in degrees; it receives the phase of the sample after the last one,
 * in [0, 360), so that the next call continues the waveform. */

/* Sine wave: amplitude*sin(phase + 360*frequency*i degrees). */
QEN_API StatusCode QenFunc159(int32_t n, double amplitude, double frequency,
                              double* phase, double* y);
/* Square wave: +amplitude for the first dutyCycle percent of each period
 * (clamped to 0..100), -amplitude for the rest. */
QEN_API StatusCode QenFunc165(int32_t n, double amplitude, double frequency,
                              double* phase, double dutyCycle, double* y);
/* Sawtooth wave: rises from 0, jumps from +amplitude to -amplitude at 180
 * degrees and rises back to 0. */
QEN_API StatusCode QenFunc151(int32_t n, double amplitude, double frequency,
                              double* phase, double* y);
/* Triangle wave: 0 rising, +amplitude at 90 degrees, -amplitude at 270. */
QEN_API StatusCode QenFunc179(int32_t n, double amplitude, double frequency,
                              double* phase, double* y);
/* Arbitrary wave: one period in table[0 .. tableSize-1]; interpolation 1
 * interpolates linearly, any other value takes the entry below.  A
 * tableSize below 1 gives zeros and phase 0. */
QEN_API StatusCode QenFunc9(int32_t n, double amplitude, double frequency,
                            double* phase, const double* table,
                            int32_t tableSize, int32_t interpolation,
                            double* y);

/* Patterns.  n samples into y; time-based patterns sample at
 * t = i*dt - delay.  The first failing check decides the status and nothing
 * is written then. */

/* Chirp from f1 to f2 cycles per sample: amplitude*sin(i*(k*i + 2*pi*f1)),
 * k = (f2 - f1)*pi/n.  -20003 for n < 1. */
QEN_API StatusCode QenFunc28(int32_t n, double amplitude, double f1, double f2,
                             double* y);
/* Impulse: zeros and y[delay] = amplitude.  -20003 for n < 1; -20017 unless
 * 0 <= delay < n. */
QEN_API StatusCode QenFunc93(int32_t n, double amplitude, int32_t delay,
                             double* y);
/* Rectangular pulse: amplitude for delay <= i < delay + width, 0 elsewhere.
 * -20003 for n < 1; -20014 unless delay >= 0, width >= 0 and
 * delay + width <= n. */
QEN_API StatusCode QenFunc141(int32_t n, double amplitude, int32_t delay,
                              int32_t width, double* y);
/* Ramp from first to last (both exact).  -20006 for n < 2, except n = 1
 * with first = last. */
QEN_API StatusCode QenFunc145(int32_t n, double first, double last, double* y);
/* Sinc: amplitude*sin(pi t)/(pi t), amplitude at t = 0.  -20003 for n < 1;
 * -20016 for dt <= 0. */
QEN_API StatusCode QenFunc157(int32_t n, double amplitude, double delay,
                              double dt, double* y);
/* Sine of a whole number of cycles over n samples:
 * amplitude*sin(phase + 360*cycles*i/n degrees).  -20003 for n < 1; -20012
 * unless 0 < cycles <= n. */
QEN_API StatusCode QenFunc158(int32_t n, double amplitude, double phase,
                              double cycles, double* y);
/* Triangle from 0 up to amplitude at n/2 and down again.  -20006 for
 * n < 2. */
QEN_API StatusCode QenFunc178(int32_t n, double amplitude, double* y);
/* Gaussian monopulse with extremes +-amplitude at t = +-1/(2*pi*fc).
 * -20140 for centerFrequency <= 0; -20003 for n < 1; -20016 for dt <= 0. */
QEN_API StatusCode QenFunc347(int32_t n, double amplitude, double delay,
                              double dt, double centerFrequency, double* y);
/* Gaussian-modulated sinusoid at centerFrequency whose spectrum is
 * attenuation dB below its peak at centerFrequency*(1 +- bandwidth/2).
 * -20140 for centerFrequency, bandwidth or attenuation <= 0; -20003 for
 * n < 1; -20016 for dt <= 0. */
QEN_API StatusCode QenFunc348(int32_t n, double amplitude, double delay,
                              double dt, double centerFrequency,
                              double bandwidth, double attenuation, double* y);
/* Periodic sinc (Dirichlet kernel):
 * amplitude*sin(order*t/2)/(order*sin(t/2)), with its limit where
 * sin(t/2) = 0.  -20140 for order < 1; -20003 for n < 1; -20016 for
 * dt <= 0. */
QEN_API StatusCode QenFunc349(int32_t n, double amplitude, double delay,
                              double dt, int32_t order, double* y);
/* Triangle pulse over 0 <= t <= width with its peak amplitude at
 * t = skew*width, 0 elsewhere.  -20003 for n < 1; -20140 for width <= 0;
 * -20016 for dt <= 0; -20053 unless 0 <= skew <= 1. */
QEN_API StatusCode QenFunc350(int32_t n, double amplitude, double delay,
                              double dt, double width, double skew, double* y);

/* Noise.  Each export keeps its own generator per calling thread.  A seed
 * above 0 restarts the sequence from that seed; 0 continues it (a thread's
 * first call starts from the default seeds); a negative seed continues it,
 * except on a thread's first call, which starts from a seed taken from the
 * clock.  -20001 when the thread's state cannot be allocated; -20003 for
 * n < 1. */

/* Gaussian white noise with mean 0 and the given standard deviation.  A
 * seed >= 0 also discards a deviate left over from the last call. */
QEN_API StatusCode QenFunc84(int32_t n, double standardDeviation, int32_t seed,
                             double* y);
/* Uniform random numbers in [0, 1). */
QEN_API StatusCode QenFunc182(int32_t n, int32_t seed, double* y);
/* Uniform white noise in [-amplitude, amplitude). */
QEN_API StatusCode QenFunc185(int32_t n, double amplitude, int32_t seed,
                              double* y);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* QUENMATH_H */
