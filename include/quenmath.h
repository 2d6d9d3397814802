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

/* ---- Real array arithmetic ------------------------------------------- */
/*
 * Element-wise operations on arrays of n doubles.  Every export returns
 * -20003 when n < 1 and then writes nothing.  Where an output may be null,
 * the result replaces the input array, which is why that input is not
 * const.  An output may be the same array as an input; other overlaps are
 * supported only by the block moves (QenFunc34, QenFunc156, QenFunc169).
 * Two-dimensional arrays are stored row by row; their exports work on
 * rows * cols elements, a 32-bit product that wraps modulo 2^32 (so
 * rows = -2, cols = -3 is 6 elements), and the caller keeps that product
 * within the signed 32-bit range.
 */

/* y[i] = |x[i]|; null y: over x. */
QEN_API StatusCode QenFunc1(double* x, int32_t n, double* y);
/* z[i] = x[i] + y[i]. */
QEN_API StatusCode QenFunc3(const double* x, const double* y, int32_t n, double* z);
/* z = x + y on rows * cols elements. */
QEN_API StatusCode QenFunc4(const double* x, const double* y, int32_t rows, int32_t cols,
                            double* z);
/* x[i] = +0.0. */
QEN_API StatusCode QenFunc29(double* x, int32_t n);
/* Clips into [lower, upper]; -20019 when upper < lower (a NaN bound clips
 * nothing on its side; NaN elements pass); null y: over x. */
QEN_API StatusCode QenFunc30(double* x, int32_t n, double upper, double lower, double* y);
/* Copies n doubles; overlapping ranges are moved correctly. */
QEN_API StatusCode QenFunc34(const double* src, int32_t n, double* dst);
/* z[i] = x[i] / y[i]; -20060 at the first zero divisor, with the quotients
 * before it written and the rest of z untouched. */
QEN_API StatusCode QenFunc57(const double* x, const double* y, int32_t n, double* z);
/* The same on rows * cols elements; -20003 first when rows < 1 or cols < 1. */
QEN_API StatusCode QenFunc58(const double* x, const double* y, int32_t rows, int32_t cols,
                             double* z);
/* y[i] = x[i] * a + b; null y: over x. */
QEN_API StatusCode QenFunc115(double* x, int32_t n, double a, double b, double* y);
/* The same on rows * cols elements; null y: over x. */
QEN_API StatusCode QenFunc116(double* x, int32_t rows, int32_t cols, double a, double b,
                              double* y);
/* Largest and smallest element with their first indices, NaN skipped; when
 * every element is NaN both values are NaN and both indices -1. */
QEN_API StatusCode QenFunc120(const double* x, int32_t n, double* max, int32_t* maxIndex,
                              double* min, int32_t* minIndex);
/* The same on a rows x cols array, with row and column of each extremum;
 * -20003 when rows < 1 or cols < 1. */
QEN_API StatusCode QenFunc121(const double* x, int32_t rows, int32_t cols, double* max,
                              int32_t* maxRow, int32_t* maxCol, double* min, int32_t* minRow,
                              int32_t* minCol);
/* z[i] = x[i] * y[i]. */
QEN_API StatusCode QenFunc126(const double* x, const double* y, int32_t n, double* z);
/* The same on rows * cols elements. */
QEN_API StatusCode QenFunc127(const double* x, const double* y, int32_t rows, int32_t cols,
                              double* z);
/* y[i] = -x[i] (sign flipped); null y: over x. */
QEN_API StatusCode QenFunc128(double* x, int32_t n, double* y);
/* Product of all elements, in index order from 1.0. */
QEN_API StatusCode QenFunc140(const double* x, int32_t n, double* product);
/* Reverses the order; null y or y = x: in place. */
QEN_API StatusCode QenFunc149(double* x, int32_t n, double* y);
/* x[i] = value (its bit pattern). */
QEN_API StatusCode QenFunc155(double* x, int32_t n, double value);
/* Shifts by `shifts` places (positive towards higher indices) with zero
 * fill; -20102 when |shifts| > n; null y: over x. */
QEN_API StatusCode QenFunc156(double* x, int32_t n, int32_t shifts, double* y);
/* z[i] = x[i] - y[i]. */
QEN_API StatusCode QenFunc167(const double* x, const double* y, int32_t n, double* z);
/* The same on rows * cols elements. */
QEN_API StatusCode QenFunc168(const double* x, const double* y, int32_t rows, int32_t cols,
                              double* z);
/* y[j] = x[index + j] for j < length; -20017 when index is outside [0, n),
 * -20003 when length < 1, -20018 when index + length > n. */
QEN_API StatusCode QenFunc169(const double* x, int32_t n, int32_t index, int32_t length,
                              double* y);
/* Sum of all elements, in index order from 0.0. */
QEN_API StatusCode QenFunc170(const double* x, int32_t n, double* sum);
/* The same on rows * cols elements. */
QEN_API StatusCode QenFunc171(const double* x, int32_t rows, int32_t cols, double* sum);

/* ---- Complex arithmetic ----------------------------------------------- */
/* A complex scalar is two doubles by value, real part first; its result goes
 * through two pointers (real, imaginary).  The array forms take split arrays
 * (real parts and imaginary parts in two arrays of n values), return -20003
 * for n < 1, and accept outputs equal to the inputs. */

/* z = x + y. */
QEN_API StatusCode QenFunc38(double xRe, double xIm, double yRe, double yIm,
                             double* zRe, double* zIm);
/* z[i] = x[i] + y[i]. */
QEN_API StatusCode QenFunc39(const double* xRe, const double* xIm,
                             const double* yRe, const double* yIm, int32_t n,
                             double* zRe, double* zIm);
/* z = x / y (Smith's method); a zero y gives NaN parts with status 0. */
QEN_API StatusCode QenFunc40(double xRe, double xIm, double yRe, double yIm,
                             double* zRe, double* zIm);
/* z[i] = x[i] / y[i]; a zero y[i] gives NaN parts with status 0. */
QEN_API StatusCode QenFunc41(const double* xRe, const double* xIm,
                             const double* yRe, const double* yIm, int32_t n,
                             double* zRe, double* zIm);
/* e to the power x + iy. */
QEN_API StatusCode QenFunc42(double x, double y, double* re, double* im);
/* z[i] = a x[i] + b; a null zRe (zIm) writes over xRe (xIm). */
QEN_API StatusCode QenFunc43(double* xRe, double* xIm, int32_t n, double aRe,
                             double aIm, double bRe, double bIm, double* zRe,
                             double* zIm);
/* Natural logarithm of x + iy; -20060 at zero. */
QEN_API StatusCode QenFunc44(double x, double y, double* re, double* im);
/* Base-10 logarithm of x + iy; -20060 at zero. */
QEN_API StatusCode QenFunc45(double x, double y, double* re, double* im);
/* z = x y. */
QEN_API StatusCode QenFunc46(double xRe, double xIm, double yRe, double yIm,
                             double* zRe, double* zIm);
/* z[i] = x[i] y[i]. */
QEN_API StatusCode QenFunc47(const double* xRe, const double* xIm,
                             const double* yRe, const double* yIm, int32_t n,
                             double* zRe, double* zIm);
/* (x + iy) to the real power p; at zero, p = 0 gives -20060 (re and im are
 * left as they were) and any other p gives 0 + 0i. */
QEN_API StatusCode QenFunc48(double x, double y, double p, double* re,
                             double* im);
/* 1 / (x + iy); -20060 at zero. */
QEN_API StatusCode QenFunc49(double x, double y, double* re, double* im);
/* Principal square root of x + iy (cut along the negative real axis, the
 * sign of a zero y picking the side). */
QEN_API StatusCode QenFunc50(double x, double y, double* re, double* im);
/* z = x - y. */
QEN_API StatusCode QenFunc51(double xRe, double xIm, double yRe, double yIm,
                             double* zRe, double* zIm);
/* z[i] = x[i] - y[i]. */
QEN_API StatusCode QenFunc52(const double* xRe, const double* xIm,
                             const double* yRe, const double* yIm, int32_t n,
                             double* zRe, double* zIm);

/* ---- Array transforms ------------------------------------------------- */
/* Element-by-element transforms of arrays of n doubles; the array forms
 * return -20003 when n < 1 and then write nothing.  A null output writes over
 * the input named beside it, which is why those inputs are not const;
 * outputs equal to the inputs work.  The two-dimensional forms work on
 * rows * cols elements, a 32-bit product that wraps modulo 2^32 (rows = -2,
 * cols = -3 is 6 elements).  Angles are in radians. */

/* Magnitude and phase (atan2, in [-pi, pi]) of re + i im; 0 and 0 when both
 * parts are zero of either sign. */
QEN_API StatusCode QenFunc172(double re, double im, double* magnitude,
                              double* phase);
/* The same element by element; null magnitude: over re, null phase: over
 * im. */
QEN_API StatusCode QenFunc173(double* re, double* im, int32_t n,
                              double* magnitude, double* phase);
/* re = magnitude cos(phase), im = magnitude sin(phase). */
QEN_API StatusCode QenFunc174(double magnitude, double phase, double* re,
                              double* im);
/* The same element by element; null re: over magnitude, null im: over
 * phase. */
QEN_API StatusCode QenFunc232(double* magnitude, double* phase, int32_t n,
                              double* re, double* im);
/* y[i] = c[0] + c[1] x[i] + ... + c[nc-1] x[i]^(nc-1); -20003 also when
 * nc < 1; null y: over x. */
QEN_API StatusCode QenFunc135(double* x, int32_t n, const double* c,
                              int32_t nc, double* y);
/* The same on rows * cols elements. */
QEN_API StatusCode QenFunc136(double* x, int32_t rows, int32_t cols,
                              const double* c, int32_t nc, double* y);
/* y = x / max |x[i]| (NaN skipped), that maximum in *maxAbs; when it is 0,
 * y is a copy of x; null y: over x. */
QEN_API StatusCode QenFunc143(double* x, int32_t n, double* y,
                              double* maxAbs);
/* The same on rows * cols elements. */
QEN_API StatusCode QenFunc144(double* x, int32_t rows, int32_t cols,
                              double* y, double* maxAbs);
/* y = (x - offset) / scale, mapping the smallest element to -1 and the
 * largest to +1 (NaN skipped); a zero range gives scale 1 and offset the
 * largest element; every element NaN gives NaN offset and scale and leaves
 * y alone; null y: over x. */
QEN_API StatusCode QenFunc153(double* x, int32_t n, double* y, double* offset,
                              double* scale);
/* The same on rows * cols elements. */
QEN_API StatusCode QenFunc154(double* x, int32_t rows, int32_t cols,
                              double* y, double* offset, double* scale);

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

/* ---- FFT plans ---------------------------------------------------------- */

/* A reference-counted FFT plan for one transform length.  Hosts treat it as
 * an opaque handle; its first field is the transform length (int32_t). */
typedef struct FftPlan FftPlan;

/* Acquires the shared plan of length n (built on first use, then cached), so
 * that later transforms of that length reuse its tables.  Null when n < 1 or
 * memory runs out.  Give each plan back once with QenFunc261. */
QEN_API FftPlan* QenFunc260(int32_t n);

/* Gives back one reference to a plan from QenFunc260; the last reference
 * destroys it.  Null is accepted and changes nothing.  Returns nonzero when
 * the plan cache's lock was released; it is not a status code. */
QEN_API int32_t QenFunc261(FftPlan* plan);

/* ---- FFT on split arrays and power spectra ------------------------------ */
/*
 * One-dimensional FFTs on split complex arrays (all real parts in one array
 * of n doubles, all imaginary parts in another), in place on the caller's
 * arrays, for every length n >= 1.  Spectra are the unscaled forward DFT
 * X[k] = sum_j x[j] exp(-2 pi i j k / n); inverse transforms scale by 1/n.
 * Every export returns -20003 when n < 1 (nothing written) and -20001 when
 * memory runs out; QenFunc77, QenFunc102 and QenFunc161 then leave their
 * arrays unchanged, and QenFunc147 its input x, while the other outputs may
 * be partly written.
 */

/* Two-sided cross power spectrum S[k] = conj(X[k]) Y[k] / n^2 of the real
 * sequences x and y into re and im (which must not overlap x or y). */
QEN_API StatusCode QenFunc36(const double* x, const double* y, int32_t n, double* re,
                             double* im);
/* Forward complex FFT of (re, im) in place. */
QEN_API StatusCode QenFunc77(double* re, double* im, int32_t n);
/* Inverse complex FFT of (re, im) in place, scaled by 1/n. */
QEN_API StatusCode QenFunc102(double* re, double* im, int32_t n);
/* Full spectrum of the real samples in x: Re X over x, Im X into im. */
QEN_API StatusCode QenFunc147(double* x, double* im, int32_t n);
/* Real samples from the spectrum of a real signal, into re, scaled by 1/n.
 * Only Re X[0 .. n/2] (in re) and Im X[n/2+1 .. n-1] (in im) are read; im
 * is overwritten. */
QEN_API StatusCode QenFunc148(double* re, double* im, int32_t n);
/* Two-sided auto power spectrum |X[k]|^2 / n^2 of the real samples in x,
 * over x. */
QEN_API StatusCode QenFunc161(double* x, int32_t n);

/* ---- FFT with plans, padding and shift --------------------------------- */
/* Interleaved complex spectra of N = fftSize bins (n when fftSize < 1): the
 * input is padded with zeros or truncated to N values.  A plan from
 * QenFunc260 must have the transform length (N forward, n inverse), else
 * -20070; a null plan is acquired for the call.  With shift nonzero the
 * spectrum is in centred order: index j holds bin (j - floor(N/2)) mod N.
 * The output may be the input array itself. */

/* Real samples x[n] to the complex spectrum y[N], unscaled. */
QEN_API StatusCode QenFunc262(const double* x, int32_t n, int32_t fftSize,
                              FftPlan* plan, int32_t shift, ComplexValue* y);
/* Complex samples x[n] to the complex spectrum y[N], unscaled. */
QEN_API StatusCode QenFunc263(const ComplexValue* x, int32_t n,
                              int32_t fftSize, FftPlan* plan, int32_t shift,
                              ComplexValue* y);
/* Inverse FFT of a conjugate-symmetric spectrum X[n] to real y[n], scaled
 * 1/n; only bins 0 .. floor(n/2) of X are read. */
QEN_API StatusCode QenFunc264(const ComplexValue* X, int32_t n, FftPlan* plan,
                              int32_t shift, double* y);
/* Inverse FFT of X[n] to complex y[n], scaled 1/n. */
QEN_API StatusCode QenFunc265(const ComplexValue* X, int32_t n, FftPlan* plan,
                              int32_t shift, ComplexValue* y);

/* ---- Two-dimensional FFT ---------------------------------------------- */
/* Row-major matrices.  The forward transforms pad with zeros or truncate to
 * Nr = fftRows by Nc = fftCols (rows, cols when below 1) and write an
 * Nr x Nc complex spectrum; shift nonzero centres both dimensions.  The
 * inverses take a rows x cols spectrum (centred when shift is nonzero) and
 * scale by 1/(rows cols).  -20003 when rows or cols < 1. */

/* Real matrix x to its complex spectrum y. */
QEN_API StatusCode QenFunc266(const double* x, int32_t rows, int32_t cols,
                              int32_t fftRows, int32_t fftCols, int32_t shift,
                              ComplexValue* y);
/* Complex matrix x to its complex spectrum y. */
QEN_API StatusCode QenFunc267(const ComplexValue* x, int32_t rows,
                              int32_t cols, int32_t fftRows, int32_t fftCols,
                              int32_t shift, ComplexValue* y);
/* Inverse of a conjugate-symmetric spectrum X to the real matrix y. */
QEN_API StatusCode QenFunc268(const ComplexValue* X, int32_t rows,
                              int32_t cols, int32_t shift, double* y);
/* Inverse of the spectrum X to the complex matrix y. */
QEN_API StatusCode QenFunc269(const ComplexValue* X, int32_t rows,
                              int32_t cols, int32_t shift, ComplexValue* y);

/* ---- DCT and DST -------------------------------------------------------- */
/* Orthonormal DCT-II and its inverse (DCT-III), unnormalised DST-I and its
 * inverse (2/(N+1) times the DST-I), one- and two-dimensional.  The size of
 * the forward 1-D transforms pads with zeros or truncates (n when below 1).
 * y may be x itself. */

/* DCT-II of x[n] to y[N], N = size (n when size < 1). */
QEN_API StatusCode QenFunc270(const double* x, int32_t n, int32_t size,
                              double* y);
/* Inverse DCT of x[n] to y[n]. */
QEN_API StatusCode QenFunc271(const double* x, int32_t n, double* y);
/* DST-I of x[n] to y[N], N = size (n when size < 1). */
QEN_API StatusCode QenFunc272(const double* x, int32_t n, int32_t size,
                              double* y);
/* Inverse DST-I of x[n] to y[n]. */
QEN_API StatusCode QenFunc273(const double* x, int32_t n, double* y);
/* 2-D DCT-II of the rows x cols matrix x to y. */
QEN_API StatusCode QenFunc274(const double* x, int32_t rows, int32_t cols,
                              double* y);
/* 2-D inverse DCT. */
QEN_API StatusCode QenFunc275(const double* x, int32_t rows, int32_t cols,
                              double* y);
/* 2-D DST-I. */
QEN_API StatusCode QenFunc276(const double* x, int32_t rows, int32_t cols,
                              double* y);
/* 2-D inverse DST-I. */
QEN_API StatusCode QenFunc277(const double* x, int32_t rows, int32_t cols,
                              double* y);

/* ---- Hilbert and Hartley transforms ----------------------------------- */
/* In place on x[n]; -20003 when n < 1. */

/* Hilbert transform (mean and Nyquist component removed). */
QEN_API StatusCode QenFunc75(double* x, int32_t n);
/* Negated Hilbert transform: undoes QenFunc75 for zero-mean input without a
 * Nyquist component. */
QEN_API StatusCode QenFunc76(double* x, int32_t n);
/* Discrete Hartley transform, unscaled: H[k] = Re X[k] - Im X[k]. */
QEN_API StatusCode QenFunc78(double* x, int32_t n);
/* Inverse Hartley transform: the Hartley transform divided by n. */
QEN_API StatusCode QenFunc103(double* x, int32_t n);

/* ---- Convolution, correlation and deconvolution ---------------------- */
/* Real sequences with 32-bit lengths, all by FFTs; the output may overlap an
 * input.  -20003 when a length is below 1, -20001 when memory (or an FFT
 * length within 32 bits) cannot be had. */

/* z[k] = sum_j x[j] y[k-j], the nx + ny - 1 values of the convolution. */
QEN_API StatusCode QenFunc32(const double* x, int32_t nx, const double* y,
                             int32_t ny, double* z);
/* z[k] = sum_j x[j] y[j + k - (nx-1)], nx + ny - 1 values: z[nx-1] is lag 0,
 * lower indices negative lags.  Not normalised. */
QEN_API StatusCode QenFunc33(const double* x, int32_t nx, const double* y,
                             int32_t ny, double* z);
/* The ny - nh + 1 values x whose convolution with h is y, by division of
 * spectra on the smallest power of two >= ny.  -20008 when nh > ny; -20060
 * when the kernel's spectrum there has a bin that is zero to within rounding
 * (x is then untouched). */
QEN_API StatusCode QenFunc54(const double* y, int32_t ny, const double* h,
                             int32_t nh, double* x);

/* ---- Chirp-Z transform ------------------------------------------------- */
/* y[m] = sum_k x[k] A^(-k) W^(m k), m = 0 .. M-1 (M < 1 means n): the
 * z-transform at z_m = A W^(-m).  method 0 sums directly, 1 uses Bluestein's
 * method on an FFT convolution.  y must not overlap x.  -20003 for n < 1,
 * -20061 for another method, -20068 for a non-finite A or W and -20141 for
 * a zero one (A before W). */

/* Transform of n real values. */
QEN_API StatusCode QenFunc341(const double* x, int32_t n, double A_re,
                              double A_im, double W_re, double W_im,
                              int32_t method, int32_t M, ComplexValue* y);
/* Transform of n complex values. */
QEN_API StatusCode QenFunc342(const ComplexValue* x, int32_t n, double A_re,
                              double A_im, double W_re, double W_im,
                              int32_t method, int32_t M, ComplexValue* y);
/* Inverse: the M coefficients p (M < 1 means n) whose transform with the
 * same A and W reproduces x at M consecutive points (all n of them when
 * M = n).  A null y writes the result over x[0 .. M-1].  -20008 for M > n;
 * -20049 when W^j = 1 for some 0 < j < M (the points coincide); -20046 when
 * the powers of W overflow on a long spiral (|W| != 1).  Away from the unit
 * circle the interpolation loses accuracy quickly as M grows. */
QEN_API StatusCode QenFunc351(ComplexValue* x, int32_t n, double A_re,
                              double A_im, double W_re, double W_im,
                              ComplexValue* y, int32_t M);

/* ---- Special functions: error functions and integrals ------------------ */
/* These report no status: a domain error gives NaN, a pole or an overflow an
 * infinity.  NaN arguments give NaN. */

/* *result = erf(x) (+-1 at +-infinity); returns 0.  A null result stores
 * nothing. */
QEN_API int32_t QenFunc70(double x, double* result);
/* *result = erfc(x) = 1 - erf(x) (0 at +infinity, 2 at -infinity); returns 0.
 * A null result stores nothing. */
QEN_API int32_t QenFunc71(double x, double* result);
/* Dawson's integral exp(-x^2) * integral_0^x exp(t^2) dt; NaN at +-infinity. */
QEN_API double QenFunc320(double x);
/* Exponential integral E_n(x) = integral_1^inf exp(-x t) t^-n dt; NaN for
 * n < 0, x < 0 or x = +infinity; +infinity at x = 0 for n = 0 and 1. */
QEN_API double QenFunc321(double x, int32_t n);
/* Cosine integral Ci(x) = gamma + ln|x| + integral_0^x (cos t - 1)/t dt
 * (even in x); -infinity at 0, 0 at +-infinity. */
QEN_API double QenFunc322(double x);
/* Sine integral Si(x) = integral_0^x sin(t)/t dt; +-pi/2 at +-infinity. */
QEN_API double QenFunc323(double x);
/* Hyperbolic cosine integral Chi(x) = gamma + ln|x| + integral_0^x
 * (cosh t - 1)/t dt (even in x); -infinity at 0, +infinity beyond |x| = 709.8. */
QEN_API double QenFunc324(double x);
/* Hyperbolic sine integral Shi(x) = integral_0^x sinh(t)/t dt; +-infinity
 * beyond |x| = 709.8. */
QEN_API double QenFunc325(double x);
/* Dilogarithm (Spence's function) Li2(1 - x) = -integral_1^x ln(t)/(t - 1) dt
 * for x >= 0; NaN for x < 0 and x = +infinity. */
QEN_API double QenFunc326(double x);
/* Riemann zeta function; +infinity at 1, 1 at +infinity, NaN below -30.8148
 * (where the reflection overflows). */
QEN_API double QenFunc329(double x);
/* Fresnel integrals: *s = integral_0^x sin(pi t^2/2) dt and *c = the same with
 * cos; +-0.5 at +-infinity.  Either of s and c may be null and is skipped. */
QEN_API void QenFunc331(double x, double* s, double* c);

/* ---- Special functions: elliptic integrals and Jacobi functions -------- */
/* In the parameter m = k^2, 0 <= m <= 1; m outside gives NaN. */

/* phi null: complete integral K(m) (+infinity at m = 1); else the incomplete
 * integral F(*phi | m) of the first kind, any real *phi. */
QEN_API double QenFunc318(double m, const double* phi);
/* phi null: complete integral E(m); else the incomplete integral E(*phi | m)
 * of the second kind, any real *phi. */
QEN_API double QenFunc319(double m, const double* phi);
/* Jacobi elliptic functions cn, sn, dn of u and the amplitude am(u | m) into
 * the targets; each of cn, sn, dn and phi may be null and is skipped.  For a
 * NaN or infinite argument or m outside [0, 1] only *phi is written (NaN). */
QEN_API void QenFunc332(double u, double m, double* cn, double* sn, double* dn,
                        double* phi);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* QUENMATH_H */
