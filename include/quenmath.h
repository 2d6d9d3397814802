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
 *
 * Pointers are a contract, as in BLAS and FFTW: every pointer argument must
 * be valid for the elements the export uses, unless its comment here says it
 * may be null.  Null required pointers are not tested.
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

/* Equivalent noise bandwidth (in bins) and coherent gain of a window. */
typedef struct WindowConstants { double enbw; double coherentGain; } WindowConstants;

/* ==== Library frame and basic numerics =================================== */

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
 * nc < 1; null y: over x.  y may be, or overlap, the coefficient array c:
 * the coefficients are then read from a copy (-20001, nothing written, when
 * it cannot be had). */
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

/* ==== FFT engine and transforms ========================================== */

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

/* ==== Linear algebra ===================================================== */

/* ---- Matrix products, transposes and norms ---------------------------- */
/*
 * Matrices are stored row by row: element (i, j) of an m x n matrix is at
 * i*n + j.  Outputs must not overlap inputs unless a comment allows it.
 * A dimension below 1 gives -20003 with nothing written (the matrix
 * products accept 0 and reject only negative dimensions).
 */

/* C (m x n) = A (m x k) B (k x n).  m = 0 or n = 0: 0, C untouched; k = 0:
 * every element of C is NaN. */
QEN_API StatusCode QenFunc119(const double* A, const double* B, int32_t m,
                              int32_t k, int32_t n, double* C);
/* Complex C = A B; k = 0 sets both parts of every element to NaN. */
QEN_API StatusCode QenFunc214(const ComplexValue* A, const ComplexValue* B,
                              int32_t m, int32_t k, int32_t n, ComplexValue* C);
/* Sum of the diagonal of the n x n matrix A. */
QEN_API StatusCode QenFunc175(const double* A, int32_t n, double* trace);
/* Complex trace of the n x n matrix A; the third argument is not read. */
QEN_API StatusCode QenFunc225(const ComplexValue* A, int32_t n, int32_t unused,
                              ComplexValue* trace);
/* T (n x m) = A (m x n) transposed.  T may be null: A is then overwritten
 * with its transpose (an n x m matrix), and -20001 leaves A untouched when
 * the scratch copy cannot be had. */
QEN_API StatusCode QenFunc177(double* A, int32_t m, int32_t n, double* T);
/* T (n x m) = conjugate transpose of A (m x n); T may be null (in place, as
 * for QenFunc177). */
QEN_API StatusCode QenFunc217(ComplexValue* A, int32_t m, int32_t n,
                              ComplexValue* T);
/* *dot = sum of x[i] y[i]. */
QEN_API StatusCode QenFunc191(const double* x, const double* y, int32_t n,
                              double* dot);
/* *dot = sum of conj(x[i]) y[i]: the first vector is conjugated (x^H y). */
QEN_API StatusCode QenFunc221(const ComplexValue* x, const ComplexValue* y,
                              int32_t n, ComplexValue* dot);
/* P (n x m) with P[i][j] = x[i] y[j]. */
QEN_API StatusCode QenFunc203(const double* x, int32_t n, const double* y,
                              int32_t m, double* P);
/* Complex P[i][j] = x[i] y[j], neither factor conjugated. */
QEN_API StatusCode QenFunc224(const ComplexValue* x, int32_t n,
                              const ComplexValue* y, int32_t m, ComplexValue* P);
/* Matrix norm of A (m x n): normType 0 the 2-norm (largest singular value),
 * 1 the largest column sum of |a_ij|, 2 the Frobenius norm, 3 the largest
 * row sum.  After the dimension check *norm is NaN and stays so on every
 * error: -20068 for an infinite or NaN element or one at the double range
 * limit, -20061 for another normType, -20001 when the scratch of type 0
 * cannot be had, -20062 when its SVD does not converge. */
QEN_API StatusCode QenFunc206(const double* A, int32_t m, int32_t n,
                              int32_t normType, double* norm);
/* The complex twin of QenFunc206 (|z| = sqrt(re^2 + im^2)). */
QEN_API StatusCode QenFunc223(const ComplexValue* A, int32_t m, int32_t n,
                              int32_t normType, double* norm);
/* *rank = number of singular values of A strictly above tol; tol < 0 means
 * max(m, n) * s_max * DBL_EPSILON.  *rank is -1 first and stays so on every
 * error (-20003, -20001, and -20068 or -20062 of the singular values). */
QEN_API StatusCode QenFunc207(const double* A, int32_t m, int32_t n, double tol,
                              int32_t* rank);
/* The complex twin of QenFunc207. */
QEN_API StatusCode QenFunc215(const ComplexValue* A, int32_t m, int32_t n,
                              double tol, int32_t* rank);
/* Kronecker product K (rowsA*rowsB x colsA*colsB),
 * K[i*rowsB + p][j*colsB + q] = A[i][j] B[p][q]. */
QEN_API StatusCode QenFunc358(const double* A, const double* B, int32_t rowsA,
                              int32_t colsA, int32_t rowsB, int32_t colsB,
                              double* K);
/* The complex Kronecker product (no conjugation). */
QEN_API StatusCode QenFunc359(const ComplexValue* A, const ComplexValue* B,
                              int32_t rowsA, int32_t colsA, int32_t rowsB,
                              int32_t colsB, ComplexValue* K);

/* ---- Special matrices ---------------------------------------------- */
/*
 * Structured matrices, row by row, every element of M written.  matrixType:
 * 0 identity of order n (n x n), 1 diagonal of x (xLen x xLen), 2 Toeplitz
 * with first column x and first row y (xLen x yLen; y[0] is not read),
 * 3 Vandermonde of x (xLen x xLen, row i = x_i^(xLen-1) .. x_i, 1),
 * 4 companion of the polynomial x[0] t^(xLen-1) + ... + x[xLen-1]
 * ((xLen-1) x (xLen-1); its eigenvalues are the roots; a zero x[0] gives
 * infinite or NaN entries with status 0).  Arguments a type does not use
 * are not read and may be null (x and y for type 0, y for types 1, 3, 4).
 * -20061 for another type; then -20003 for a size below 1, -20006 for
 * xLen < 2 with type 4; M untouched on an error.
 */
QEN_API StatusCode QenFunc208(int32_t matrixType, int32_t n, const double* x,
                              int32_t xLen, const double* y, int32_t yLen,
                              double* M);
/* The complex twin of QenFunc208. */
QEN_API StatusCode QenFunc227(int32_t matrixType, int32_t n,
                              const ComplexValue* x, int32_t xLen,
                              const ComplexValue* y, int32_t yLen,
                              ComplexValue* M);

/* ---- Linear systems -------------------------------------------------- */
/*
 * A x = b and A X = B with row-major A; B (m x nrhs) and X (n x nrhs) are
 * row-major with one column per right-hand side.  Where x or X may be
 * null, the solution replaces b or B.  On an error the solution is not
 * written, except as said for QenFunc11 and QenFunc82.
 *
 * matrixType of QenFunc197, 241, 218 and 242:
 *   0 general: the minimum-norm least-squares solution (real: LAPACK dgelsd
 *     with singular values below max(m, n) * DBL_EPSILON * s_max dropped;
 *     complex: through the SVD with the same threshold).  X must not be
 *     null (-20008).  A rank below min(m, n) gives the warning 20001 with
 *     the solution.  -20003 for m, n or nrhs < 1 (complex: nrhs is not
 *     tested first: nrhs = 0 writes nothing and returns 0 or 20001, a
 *     negative nrhs gives -20003 after the SVD), -20068 for an infinite or
 *     NaN element of A or B, -20062 when the SVD does not converge.
 *   1 positive definite (symmetric or Hermitian): only the lower triangle
 *     of A is read.  -20040 for m != n, -20003, -20068, -20071 when A is not
 *     positive definite.
 *   2 lower, 3 upper triangular: only that triangle is read.  -20040 for
 *     m != n, -20003, -20068, -20041 for a diagonal element at or below
 *     DBL_EPSILON times the largest magnitude in the triangle.
 *   Another type gives -20061 before anything else.  Every path may give
 *   -20001 when scratch cannot be had.
 */

/* Back substitution U x = b, U upper triangular (only its upper triangle is
 * read); x may be null.  -20041 for a diagonal element exactly 0, with x
 * (b copied into it first) solved below that row. */
QEN_API StatusCode QenFunc11(const double* U, double* b, int32_t n, double* x);
/* Forward substitution x = solution of L x = P b, L unit lower triangular
 * (diagonal and upper part not read), P the exchanges of the 0-based pivot
 * vector applied in order; x may be null.  -20017 when a pivot lies outside
 * 0 .. n-1, with b and x untouched. */
QEN_API StatusCode QenFunc82(const double* L, double* b, int32_t n, double* x,
                             const int32_t* pivots);
/* A x = b by LU with partial pivoting; x may be null.  -20041 for a
 * singular A (b has been copied into x then). */
QEN_API StatusCode QenFunc114(const double* A, double* b, int32_t n, double* x);
/* A (m x n) x = b (m) by matrixType; x (n) may be null for types 1 to 3. */
QEN_API StatusCode QenFunc197(const double* A, int32_t m, int32_t n, double* b,
                              int32_t matrixType, double* x);
/* A X = B for nrhs right-hand sides by matrixType; X may be null for types
 * 1 to 3. */
QEN_API StatusCode QenFunc241(const double* A, int32_t m, int32_t n,
                              int32_t matrixType, double* B, int32_t nrhs,
                              double* X);
/* Complex A x = b by matrixType; x may be null for types 1 to 3. */
QEN_API StatusCode QenFunc218(const ComplexValue* A, int32_t m, int32_t n,
                              ComplexValue* b, int32_t matrixType, ComplexValue* x);
/* Complex A X = B by matrixType; X may be null for types 1 to 3. */
QEN_API StatusCode QenFunc242(const ComplexValue* A, int32_t m, int32_t n,
                              int32_t matrixType, ComplexValue* B, int32_t nrhs,
                              ComplexValue* X);

/* ---- Inverses, determinants, factorizations, condition numbers ------ */
/*
 * A is n x n.  matrixType: 0 general, 1 positive definite (symmetric or
 * Hermitian; the upper triangle is read), 2 lower triangular, 3 upper
 * triangular (only the triangle is read).  A null output writes the result
 * over A.  -20003 for n < 1; outputs untouched on errors unless said.
 */
/* General inverse; -20001, -20041 for a singular matrix. */
QEN_API StatusCode QenFunc105(double* A, int32_t n, double* inv);
/* Inverse by type (-20061 for another type): positive definite gives the
 * full symmetric inverse (-20071 when A is not positive definite); a
 * triangular inverse keeps A's elements outside the triangle; -20041 for a
 * singular matrix. */
QEN_API StatusCode QenFunc198(double* A, int32_t n, int32_t matrixType,
                              double* inv);
/* The complex twin of QenFunc198 (type 1 gives the full Hermitian inverse). */
QEN_API StatusCode QenFunc212(ComplexValue* A, int32_t n, int32_t matrixType,
                              ComplexValue* inv);
/* Determinant of a general matrix; *det is NaN first and stays so on an
 * error; an exactly singular matrix gives 0 with status 0. */
QEN_API StatusCode QenFunc55(const double* A, int32_t n, double* det);
/* Determinant by type (-20061 for another type, det NaN); type 1 not
 * positive definite: -20071 with det = 0; types 2 and 3 multiply the
 * diagonal. */
QEN_API StatusCode QenFunc204(const double* A, int32_t n, int32_t matrixType,
                              double* det);
/* The complex twin of QenFunc204 (both parts NaN first). */
QEN_API StatusCode QenFunc220(const ComplexValue* A, int32_t n,
                              int32_t matrixType, ComplexValue* det);
/* LU factorization with partial pivoting in place: L (unit diagonal) below,
 * U on and above the diagonal; pivots[i] (0-based) is the row exchanged
 * with row i at step i; *signFlag is 1 when the permutation is odd (0 after
 * the size check).  An exactly zero pivot: the warning 20003 with
 * everything written. */
QEN_API StatusCode QenFunc118(double* A, int32_t n, int32_t* pivots,
                              uint32_t* signFlag);
/* The complex twin of QenFunc118. */
QEN_API StatusCode QenFunc213(ComplexValue* A, int32_t n, int32_t* pivots,
                              uint32_t* signFlag);
/* Upper Cholesky factor R with A = R^T R from the upper triangle, zeros
 * below the diagonal (also when it fails).  R may be null or A (in place);
 * a distinct R receives a copy of A first.  -20071 when A is not positive
 * definite (R then holds LAPACK's partial factor). */
QEN_API StatusCode QenFunc196(double* A, int32_t n, double* R);
/* The complex twin of QenFunc196: A = R^H R, real positive diagonal. */
QEN_API StatusCode QenFunc210(ComplexValue* A, int32_t n, ComplexValue* R);
/* *isPositiveDefinite = 1 when A is exactly symmetric and every eigenvalue
 * exceeds DBL_EPSILON times the larger magnitude of the extreme ones, else
 * 0 (set after the size check; an unsymmetric A is status 0); -20068,
 * -20001, -20062 of the eigenvalues. */
QEN_API StatusCode QenFunc209(const double* A, int32_t n,
                              uint32_t* isPositiveDefinite);
/* The complex twin of QenFunc209 (exactly Hermitian, real diagonal). */
QEN_API StatusCode QenFunc226(const ComplexValue* A, int32_t n,
                              uint32_t* isPositiveDefinite);
/* Condition number of A (m x n): normType 0 2-norm (any shape), 1 1-norm,
 * 2 Frobenius, 3 infinity-norm (square only).  Checks: -20003, -20061 for
 * the type, -20068 for a non-finite element (cond untouched so far); then
 * *cond = NaN, -20040 for a non-square A with types 1 to 3, -20001, and the
 * singular values' errors.  +Inf for a singular matrix (types 1 to 3: an
 * exactly zero pivot; a nearly singular A may give a huge finite value). */
QEN_API StatusCode QenFunc205(const double* A, int32_t m, int32_t n,
                              int32_t normType, double* cond);
/* The complex twin of QenFunc205; the element test comes before the type
 * test. */
QEN_API StatusCode QenFunc222(const ComplexValue* A, int32_t m, int32_t n,
                              int32_t normType, double* cond);

/* ---- QR decompositions ---------------------------------------------- */
/*
 * A (m x n) = Q R, or A P = Q R with column pivoting (column j of Q R is
 * column p[j] of A, p 0-based); k = min(m, n).  Full size: Q m x m, R m x n;
 * economy size (economy != 0): Q m x k, R k x n; R is zero below the
 * diagonal and Q orthogonal (unitary; no result is conjugated).  Q may be
 * null (not computed); a null R writes R over the start of A.  -20003 for
 * m < 1 or n < 1, -20001 when scratch cannot be had; nothing else is
 * reported.
 */
/* Full-size QR by algorithm 0 Householder, 1 Givens rotations, 2 fast
 * Givens (the rank that the Givens algorithms count is not handed out);
 * another algorithm: -20061 first.  The Givens algorithms give exact zeros
 * below the diagonal and skip entries below a tolerance that grows with the
 * column index. */
QEN_API StatusCode QenFunc192(double* A, int32_t m, int32_t n, int32_t algorithm,
                              double* Q, double* R);
/* Complex full-size Householder QR. */
QEN_API StatusCode QenFunc228(ComplexValue* A, int32_t m, int32_t n,
                              ComplexValue* Q, ComplexValue* R);
/* Householder QR with pivoting 0 none (P not used, may be null), 1 column
 * pivoting with the pivot vector in P (n values), 2 column pivoting with the
 * n x n permutation matrix in P (P[p[j]][j] = 1, else 0; written only when
 * the status is not negative).  Another pivoting: -20061 first; pivoting 2
 * with a negative n: -20001, with n = 0: -20003. */
QEN_API StatusCode QenFunc243(double* A, int32_t m, int32_t n, int32_t pivoting,
                              int32_t economy, int32_t* P, double* Q, double* R);
/* The complex twin of QenFunc243. */
QEN_API StatusCode QenFunc245(ComplexValue* A, int32_t m, int32_t n,
                              int32_t pivoting, int32_t economy, int32_t* P,
                              ComplexValue* Q, ComplexValue* R);

/* ---- Singular value decomposition and pseudo-inverse ------------------ */
/*
 * A is m x n, row by row, and only read (except by the pseudo-inverses with
 * a null output); k = min(m, n).  A = U diag(S) V^T (V^H for complex A) with
 * the k singular values S in descending order; U and V are row-major and V
 * is V itself, not its transpose.  Economy size: U m x k, V n x k; full
 * size: U m x m, V n x n.  Codes: -20003 for m < 1 or n < 1, -20068 for an
 * element of A that is infinite, NaN or at the double range limit, -20001
 * when scratch cannot be had, -20062 when LAPACK does not converge.  On an
 * error U, S and V are not written, except that the real singular-value
 * exports (QenFunc195, QenFunc246 and QenFunc247 without U or V) leave S
 * undefined after -20062.
 */

/* Economy SVD. */
QEN_API StatusCode QenFunc193(const double* A, int32_t m, int32_t n, double* U,
                              double* S, double* V);
/* The singular values alone. */
QEN_API StatusCode QenFunc195(const double* A, int32_t m, int32_t n, double* S);
/* Pseudo-inverse out (n x m) = V diag(S^+) U^T, S^+[j] = 1/S[j] for S[j] > tol
 * and 0 otherwise; tol < 0 means max(m, n) * S[0] * DBL_EPSILON, and a NaN
 * tol keeps nothing.  out may be null: the n x m result then replaces A.
 * out is written only on success. */
QEN_API StatusCode QenFunc200(double* A, int32_t m, int32_t n, double tol,
                              double* out);
/* Complex singular values, written as (s, 0) pairs only on success. */
QEN_API StatusCode QenFunc216(const ComplexValue* A, int32_t m, int32_t n,
                              ComplexValue* S);
/* Economy complex SVD; S as (s, 0) pairs. */
QEN_API StatusCode QenFunc219(const ComplexValue* A, int32_t m, int32_t n,
                              ComplexValue* U, ComplexValue* S, ComplexValue* V);
/* Complex pseudo-inverse V diag(S^+) U^H, as QenFunc200; out may be null. */
QEN_API StatusCode QenFunc229(ComplexValue* A, int32_t m, int32_t n, double tol,
                              ComplexValue* out);
/* With U and V both non-null: the SVD of the size chosen (0 full,
 * 1 economy; another size gives -20061 before any other check).  With U or
 * V null (either may be): the singular values alone, size not looked at. */
QEN_API StatusCode QenFunc246(const double* A, int32_t m, int32_t n, int32_t size,
                              double* U, double* S, double* V);
/* The complex twin of QenFunc246, S as plain doubles. */
QEN_API StatusCode QenFunc247(const ComplexValue* A, int32_t m, int32_t n,
                              int32_t size, ComplexValue* U, double* S,
                              ComplexValue* V);

/* ---- Eigenvalues, balancing and Hessenberg form --------------------- */
/*
 * A is n x n.  vectors: 0 eigenvalues only, 1 with eigenvectors (another
 * value: -20061).  Eigenvector k is column k of the n x n vector matrix,
 * of unit length (A v = lambda v).  Codes in order: -20003 for n < 1, -20061,
 * -20068 for an infinite, NaN or extreme element, -20001 for memory, -20062
 * when the iteration does not converge, -20999 when LAPACK rejects an
 * argument.  Vector arrays are written only on success; eigenvalue arrays
 * may hold partial results after -20062.
 */
/* General real matrix: n complex eigenvalues (a conjugate pair as two
 * consecutive entries, positive imaginary part first) and complex vectors.
 * vecs may be null: then only the eigenvalues are computed. */
QEN_API StatusCode QenFunc201(const double* A, int32_t n, int32_t vectors,
                              ComplexValue* values, ComplexValue* vecs);
/* Symmetric real matrix: ascending eigenvalues from the lower triangle (the
 * whole matrix is tested for non-finite elements); vecs may be null: the
 * vectors are then written over A. */
QEN_API StatusCode QenFunc202(double* A, int32_t n, int32_t vectors,
                              double* values, double* vecs);
/* Complex matrix, matrixType 0 general, 1 Hermitian (the lower triangle is
 * read; values as (lambda, 0), ascending).  For type 1 the whole matrix is
 * tested first (-20068), then the type (-20061); after an error of the
 * Hermitian driver the values are (0, 0) or partial.  vecs may be null:
 * the vectors are then written over A. */
QEN_API StatusCode QenFunc211(ComplexValue* A, int32_t n, int32_t matrixType,
                              int32_t vectors, ComplexValue* values,
                              ComplexValue* vecs);
/* Balances A: B = D^-1 P^T A P D with job 0 none, 1 permute, 2 scale, 3 both
 * (another: -20061).  ilo, ihi are 0-based; scale[j] is, for j < ilo or
 * j > ihi, the 1-based row exchanged with j and otherwise D[j].  B may be
 * null (over A).  -20999 when LAPACK fails (B, ilo, ihi not written). */
QEN_API StatusCode QenFunc248(double* A, int32_t n, int32_t job, int32_t* ilo,
                              int32_t* ihi, double* scale, double* B);
/* The complex twin of QenFunc248 (scale stays real). */
QEN_API StatusCode QenFunc249(ComplexValue* A, int32_t n, int32_t job,
                              int32_t* ilo, int32_t* ihi, double* scale,
                              ComplexValue* B);
/* W (n x n) = the eigenvectors V (columns) of a balanced matrix transformed
 * back to the original matrix; side 0 right vectors, another value left
 * ones; job, ilo, ihi and scale as QenFunc248 returned them.  W may be null
 * (over V).  Codes: -20003, -20061 for the job, -20017 unless
 * 0 <= ilo <= ihi <= n-1 and, for jobs 1 and 3, every exchange entry of
 * scale (truncated) is in 1..n; -20001; -20999.  V and W untouched on every
 * error. */
QEN_API StatusCode QenFunc250(double* V, int32_t n, int32_t side, int32_t job,
                              int32_t ilo, int32_t ihi, const double* scale,
                              double* W);
/* The complex twin of QenFunc250. */
QEN_API StatusCode QenFunc251(ComplexValue* V, int32_t n, int32_t side,
                              int32_t job, int32_t ilo, int32_t ihi,
                              const double* scale, ComplexValue* W);
/* A = Q H Q^T with H upper Hessenberg (exact zeros below the subdiagonal)
 * and Q orthogonal.  H may be null (over A), Q may be null (not computed).
 * -20003, -20068, -20001. */
QEN_API StatusCode QenFunc254(double* A, int32_t n, double* H, double* Q);
/* The complex twin of QenFunc254: A = Q H Q^H with Q unitary. */
QEN_API StatusCode QenFunc255(ComplexValue* A, int32_t n, ComplexValue* H,
                              ComplexValue* Q);

/* ---- Schur decomposition and generalized eigenproblem ------------------- */
/* Square n x n row-major matrices.  sort orders the eigenvalues along the
 * diagonal: 0 as LAPACK leaves them, 1/2 real part ascending/descending, 3/4
 * modulus ascending/descending (any other value: -20061); equal keys keep
 * their places and a real conjugate pair stays together, the positive
 * imaginary part first. */

/* A = Z T Z^T: T quasi-upper-triangular (2 x 2 blocks for complex pairs), Z
 * orthogonal (may be null), eigenvalues in the order of T's diagonal blocks.
 * Checks in order: sort outside 0..4: -20061; n < 1: -20003; A non-finite:
 * -20068; then -20001, -20062 (no convergence), -20073 (a block exchange
 * that LAPACK declines for eigenvalues too close to each other), -20999.
 * Nothing is written on an error. */
QEN_API StatusCode QenFunc258(const double* A, int32_t n, int32_t sort, double* Z, double* T,
                              ComplexValue* eigenvalues);
/* A = Z T Z^H of a complex matrix, T upper triangular; as QenFunc258. */
QEN_API StatusCode QenFunc259(const ComplexValue* A, int32_t n, int32_t sort,
                              ComplexValue* Z, ComplexValue* T, ComplexValue* eigenvalues);
/* Generalized eigenvalues lambda = alpha / beta of A x = lambda B x (an
 * infinite eigenvalue gives a non-finite pair) and, when left or right is
 * not null, the left (y^H A = lambda y^H B) and right eigenvectors as the
 * columns of n x n matrices, scaled as LAPACK scales them.  Checks in order:
 * n < 1: -20003; -20001; A, then B non-finite: -20068; -20062 when the QZ
 * iteration fails; -20999.  lambda is written only for a non-negative
 * status. */
QEN_API StatusCode QenFunc252(const double* A, const double* B, int32_t n,
                              ComplexValue* lambda, ComplexValue* left, ComplexValue* right);
/* The complex twin (lambda by Smith's division: beta = 0 gives NaN parts). */
QEN_API StatusCode QenFunc253(const ComplexValue* A, const ComplexValue* B, int32_t n,
                              ComplexValue* lambda, ComplexValue* left, ComplexValue* right);
/* Generalized Schur decomposition A = Q S Z^T, B = Q T Z^T of a real pair
 * (S quasi-upper-triangular, T upper triangular; each of S, T, Q, Z, left,
 * right may be null), the eigenvalue pairs (alpha[j], beta[j] >= 0) ordered
 * by sort without dividing by beta (an infinite eigenvalue goes to the end
 * of an ascending order, to the front of a descending one).  Checks in
 * order: n < 1: -20003; -20001 for the vector scratch; sort outside 0..4:
 * -20061; A, then B non-finite: -20068; then -20001, -20062, -20073 (an
 * exchange that LAPACK declines), -20999.  20005 when an undetermined
 * eigenvalue (alpha = beta = 0) prevents the ordering: everything comes in
 * LAPACK's order.  On an error alpha and beta may be partly written. */
QEN_API StatusCode QenFunc256(const double* A, const double* B, int32_t n, int32_t sort,
                              double* S, double* T, double* Q, double* Z, ComplexValue* alpha,
                              double* beta, ComplexValue* left, ComplexValue* right);
/* The complex twin (S and T upper triangular, beta complex).  Checks in
 * order: sort outside 0..4: -20061; n < 1: -20003; A, then B non-finite:
 * -20068; then as QenFunc256. */
QEN_API StatusCode QenFunc257(const ComplexValue* A, const ComplexValue* B, int32_t n,
                              int32_t sort, ComplexValue* S, ComplexValue* T, ComplexValue* Q,
                              ComplexValue* Z, ComplexValue* alpha, ComplexValue* beta,
                              ComplexValue* left, ComplexValue* right);

/* Polynomial fits y = coef[0] + coef[1] x + ... + coef[order] x^order of n
 * points by weighted least squares, coef[order+1] in ascending powers.  At
 * most the orders 0..25 are fitted (with fixed coefficients, up to the
 * second free order when that lies above 25); the coefficients above come
 * back 0 with the warning 20031.  With mse given, the fitted values go to
 * bestFit[n], or over x when bestFit is null (x is written in no other
 * case); *mse = sum |w_i| r_i^2 / n.  Without fixed coefficients bestFit
 * and mse are written only together and only on success.  Fixed
 * coefficients: nFixed pairs "coefficient fixedOrders[j] is fixedValues[j]"
 * (orders outside 0..order ignored; the later of two entries wins; both
 * arrays may be null when nFixed is 0); a bestFit alone is then written too.
 * Checks in order: nFixed < 0 or order < 0: -20103; n <= order - nFixed:
 * -20037; then those of QenFunc86 (-20068 for an infinite or NaN x, y or
 * weight).  algorithm 0 SVD, 1 Householder QR, 2 normal equations by LU, 3
 * normal equations by Cholesky.  On an error coef may be partly written. */

/* Unweighted fit by SVD without fixed coefficients. */
QEN_API StatusCode QenFunc137(double* x, const double* y, int32_t n,
                              int32_t order, double* bestFit, double* coef,
                              double* mse);
/* Unweighted fit with fixed coefficients; algorithm above 3: -20061 before
 * any other check. */
QEN_API StatusCode QenFunc298(double* x, const double* y, int32_t n,
                              int32_t order, const int32_t* fixedOrders,
                              const double* fixedValues, int32_t nFixed,
                              uint32_t algorithm, double* bestFit,
                              double* coef, double* mse);
/* Weighted fit (weights[n] may be null: unweighted) with fixed
 * coefficients; algorithm 0..3 as above, 4 LU, 5 Cholesky, 6 SVD with rank
 * threshold (the codes of QenFunc86), another value -20061 after the other
 * checks.  With every coefficient fixed nothing is solved and the algorithm
 * is not looked at. */
QEN_API StatusCode QenFunc361(double* x, const double* y,
                              const double* weights, int32_t n, int32_t order,
                              const int32_t* fixedOrders,
                              const double* fixedValues, int32_t nFixed,
                              int32_t algorithm, double* bestFit,
                              double* coef, double* mse);

/* Goodness of fit of bestFit[n] to y[n]: *sse = sum w_i (y_i - f_i)^2 and
 * *rSquare = 1 - sse / sst, sst = sum w_i (y_i - mean)^2 about the plain
 * mean of y, with the weights[n] taken with their signs (may be null: all
 * 1); *rmse = sqrt(sse / dof), dof < 1 meaning n - 2 (so n = 2 gives +Inf,
 * or NaN for sse 0).  All y equal: rSquare 1 for a perfect fit, else +Inf.
 * Checks: n < 2: -20006; dof >= n: -20052; nothing written on either. */
QEN_API StatusCode QenFunc284(const double* y, const double* bestFit,
                              const double* weights, int32_t n, int32_t dof,
                              double* sse, double* rSquare, double* rmse);
/* Point removal: x[*n], y[*n] and weights[*n] (may be null) are compacted
 * in place, the kept points moving to the front in their order, and *n
 * becomes the number kept.  On an error the arrays and *n are unchanged. */

/* Removes the points at the nIndices indices (duplicates allowed).  Checks
 * in order: *n <= 0 or nIndices <= 0: -20003; -20001 for scratch; an index
 * outside 0..*n-1: -20017. */
QEN_API StatusCode QenFunc296(double* x, double* y, double* weights, int32_t* n,
                              const int32_t* indices, int32_t nIndices);
/* Removes every point whose y (rangeType 0), x (1), or x or y (2) is not
 * strictly inside its range: bounds[0..1] (either order) for types 0 and 1;
 * for type 2 bounds[0..1] limit x and bounds[2..3] y.  A NaN value stays.
 * removedIndices receives the removed positions (as before the call,
 * ascending); *removedCount is the capacity on entry and their number on
 * return.  Checks in order: *n <= 0 or nBounds <= 0: -20003; rangeType
 * above 2: -20061; -20001 for scratch; types 0 and 1 with nBounds < 2:
 * -20006, type 2 with nBounds < 4: -20069; a NaN bound: -20068; more points
 * to remove than the capacity: -20010, with *removedCount set to the
 * capacity needed (otherwise unchanged on an error). */
QEN_API StatusCode QenFunc297(double* x, double* y, double* weights, int32_t* n,
                              uint32_t rangeType, const double* bounds,
                              int32_t nBounds, int32_t* removedIndices,
                              int32_t* removedCount);

/* ==== Statistics, probability and special functions ====================== */

/* ---- Descriptive statistics ------------------------------------------ */
/*
 * Population forms (divisor n).  -20003 when n < 1, with the outputs
 * untouched (QenFunc369 writes NaN into *rms).  NaN propagates through the
 * arithmetic, except in the median (NaN and -20104), the sort (NaNs first)
 * and the histogram (NaN values ignored).  No pointer may be null unless
 * marked so.
 */

/* Arithmetic mean. */
QEN_API StatusCode QenFunc122(const double* x, int32_t n, double* mean);
/* Mean and population variance in one pass (sum x^2 / n - mean^2, which
 * rounding can make slightly negative for nearly constant data). */
QEN_API StatusCode QenFunc184(const double* x, int32_t n, double* mean,
                              double* variance);
/* Mean and population standard deviation in two passes. */
QEN_API StatusCode QenFunc166(const double* x, int32_t n, double* mean,
                              double* standardDeviation);
/* Root mean square. */
QEN_API StatusCode QenFunc150(const double* x, int32_t n, double* rms);
/* Root mean square of n complex values; n < 1 writes NaN. */
QEN_API StatusCode QenFunc369(const ComplexValue* z, int32_t n, double* rms);
/* Central moment sum (x - mean)^order / n; -20021 when order < 1. */
QEN_API StatusCode QenFunc125(const double* x, int32_t n, int32_t order,
                              double* moment);
/* Median; -20001 without scratch memory; any NaN in x: NaN and -20104. */
QEN_API StatusCode QenFunc123(const double* x, int32_t n, double* median);
/* Sorts NaNs first, then the other values ascending (descending when the
 * flag is nonzero).  y (n values) may be null: x is sorted in place;
 * otherwise x is only read. */
QEN_API StatusCode QenFunc160(double* x, int32_t n, int32_t descending,
                              double* y);
/* Histogram of nbins equal bins over [base, top]: counts and bin centres
 * (nbins each).  -20101 when top <= base (checked first), -20003 when n < 1
 * or nbins < 1.  A value equal to top counts in the last bin; values outside
 * [base, top] and NaN are ignored. */
QEN_API StatusCode QenFunc90(const double* x, int32_t n, double base,
                             double top, int32_t* counts, double* binCenters,
                             int32_t nbins);
/* Centre of the first fullest bin of that histogram.  -20003 when nbins < 1
 * (checked first), -20001 without scratch, then the histogram's codes. */
QEN_API StatusCode QenFunc124(const double* x, int32_t n, double base,
                              double top, int32_t nbins, double* mode);
/* All modes: nbins > 0 the centres of the fullest bins of an nbins
 * histogram over [min, max] (none when no bin holds two values); nbins <= 0
 * the values that start the longest runs (two or more) of equal values.
 * *count holds the capacity of modes on entry and receives the number of
 * modes found, which may exceed it (only the capacity is written).  On an
 * error *count is 0 and nothing is copied; -20001 without scratch. */
QEN_API StatusCode QenFunc340(const double* x, int32_t n, int32_t nbins,
                              double* modes, int32_t* count);
/* y = (x - mean) / sd with the population sd, which are returned; y may be
 * null (in place).  A constant array gives sd 0 and NaN in every element. */
QEN_API StatusCode QenFunc132(double* x, int32_t n, double* y, double* mean,
                              double* standardDeviation);
/* The same over the rows * cols values of a matrix; -20003 when rows < 1
 * or cols < 1, -20001 when rows * cols exceeds INT32_MAX. */
QEN_API StatusCode QenFunc133(double* x, int32_t rows, int32_t cols,
                              double* y, double* mean,
                              double* standardDeviation);

/* ---- Analysis of variance and contingency tables ---------------------- */
/*
 * Balanced designs: observations y (n) with 0-based level indices per
 * factor.  In the two- and three-way analyses a level count's magnitude is
 * the number of levels and a negative count declares the factor random.
 * Significances are upper-tail probabilities; degenerate data give infinite
 * or NaN statistics without an error.  Outputs may be partly written when a
 * level or balance error is found.  No pointer may be null.
 */

/* One-way analysis over k levels.  Checks in order: n < 1 (-20003); k < 2
 * or k >= n (-20042); scratch (-20001); a level outside 0 .. k-1 (-20043);
 * a level without observations (-20044). */
QEN_API StatusCode QenFunc6(const double* y, const int32_t* level, int32_t n,
                            int32_t k, double* ssBetween, double* msBetween,
                            double* f, double* significance, double* ssWithin,
                            double* msWithin, double* ssTotal);
/* Two-way analysis.  table (15): SS, DF, MS, F of A, of B, of AB, then SS,
 * DF, MS of the error; with perCell = 1 the AB row and sigAB are 0 and the
 * interaction is the error.  Checks in order: n != |levelsA| |levelsB|
 * perCell (-20045); fewer than 2 levels (-20042); perCell < 1 (-20044);
 * scratch (-20001); a level out of range (-20043); a cell without exactly
 * perCell observations (-20047); perCell = 1 with a random factor
 * (-20048). */
QEN_API StatusCode QenFunc7(const double* y, const int32_t* levelA,
                            const int32_t* levelB, int32_t n, int32_t perCell,
                            int32_t levelsA, int32_t levelsB, double* table,
                            double* sigA, double* sigB, double* sigAB);
/* Three-way analysis.  table (32): rows SS, DF, MS, F of A, B, C, AB, AC,
 * BC, ABC and the error (its F 0); where the random factors leave no exact
 * test, F and the significance are -1.  Checks in order: n != the product
 * of the level counts and perCell (-20045); perCell < 2 (-20044); fewer
 * than 2 levels (-20042); scratch (-20001); a level out of range (-20043);
 * an unbalanced cell (-20047). */
QEN_API StatusCode QenFunc8(const double* y, const int32_t* levelA,
                            const int32_t* levelB, const int32_t* levelC,
                            int32_t n, int32_t perCell, int32_t levelsA,
                            int32_t levelsB, int32_t levelsC, double* table,
                            double* sigA, double* sigB, double* sigC,
                            double* sigAB, double* sigAC, double* sigBC,
                            double* sigABC);
/* Chi-square test of independence on a rows x cols table of counts (row by
 * row).  Checks in order: rows or cols negative (-20056); rows or cols
 * below 2 (-20055); rows * cols above INT32_MAX or scratch (-20001); a
 * negative count (-20056).  A zero row or column total gives NaN. */
QEN_API StatusCode QenFunc31(int32_t rows, int32_t cols, const int32_t* counts,
                             double* chiSquare, double* significance);

/* ---- Probability distributions ---------------------------------------- */
/*
 * Cumulative probabilities P(X <= x) and their inverses; the result is
 * written through the last pointer, which must be valid.  Degrees of
 * freedom below 1 give -20052 and a probability outside [0, 1] -20053, the
 * result untouched.  The t, F and chi-square inverses bisect the
 * probability down to a bracket 1e-4 wide and return its lower end.
 */

/* Standard normal, the approximation 26.2.16 of Abramowitz and Stegun
 * (absolute error about 1e-5).  Always 0. */
QEN_API StatusCode QenFunc134(double x, double* p);
/* Student t with dof degrees of freedom; a NaN t: NaN and -20104. */
QEN_API StatusCode QenFunc181(double t, int32_t dof, double* p);
/* F with (dof1, dof2) degrees of freedom; 0 for f <= 0; a NaN f: NaN and
 * -20104. */
QEN_API StatusCode QenFunc83(double f, int32_t dof1, int32_t dof2, double* p);
/* Chi-square with dof degrees of freedom; 0 for x <= 0; NaN for a NaN x. */
QEN_API StatusCode QenFunc190(double x, int32_t dof, double* p);
/* Inverse standard normal, the approximation 26.2.23 of Abramowitz and
 * Stegun (absolute error about 4.5e-4): -inf at 0, +inf at 1; a NaN p gives
 * NaN with status 0. */
QEN_API StatusCode QenFunc106(double p, double* x);
/* Inverse Student t on [-10000, 10000]: -inf at p = 0, +inf at p = 1.
 * Checks: dof (-20052), a NaN p (NaN and -20104), then p (-20053). */
QEN_API StatusCode QenFunc107(double p, int32_t dof, double* t);
/* Inverse F on [1e-6, 10000]: 0 at p = 0, +inf at p = 1.  Checks: dof1 and
 * dof2 (-20052), a NaN p (NaN and -20104), then p (-20053). */
QEN_API StatusCode QenFunc104(double p, int32_t dof1, int32_t dof2, double* f);
/* Inverse chi-square on [0, hi], hi the first multiple of 5000 that the
 * quantile does not exceed: 0 at p = 0, +inf at p = 1.  Checks: a NaN p
 * (NaN and -20104), p (-20053), then dof (-20052). */
QEN_API StatusCode QenFunc108(double p, int32_t dof, double* x);

/* ---- Special functions ------------------------------------------------ */
/*
 * Scalar functions of real arguments.  They return their value (the
 * exports noted otherwise write it through pointers) and no status code:
 * a domain error gives NaN, a pole or an overflow an infinity and an
 * underflow 0, NaN arguments give NaN.  Output pointers may be null (that
 * result is then not written); the optional input pointers of QenFunc307 and
 * QenFunc309 select the function.  Pure functions of their arguments, safe
 * from any thread.  Grouped by family.
 */

/* Gamma and beta family. */

/* x null: the beta function B(a, b); else the regularized incomplete beta
 * function I_x(a, b) at *x (NaN unless a > 0, b > 0 and 0 <= *x <= 1). */
QEN_API double QenFunc307(double a, double b, const double* x);
/* n! (NaN for n < 0, +infinity from 171 on). */
QEN_API double QenFunc308(int32_t n);
/* x null: gamma(a) (NaN at 0 and the negative integers); else the
 * regularized lower incomplete gamma function P(a, *x) (NaN unless a > 0 and
 * *x >= 0). */
QEN_API double QenFunc309(double a, const double* x);
/* Regularized upper incomplete gamma function Q(a, x) = 1 - P(a, x). */
QEN_API double QenFunc310(double a, double x);
/* ln n! (NaN for n < 0). */
QEN_API double QenFunc311(int32_t n);
/* ln gamma(x) for x >= 0 (NaN below 0, +infinity at 0). */
QEN_API double QenFunc312(double x);
/* Digamma psi(x) (+infinity at 0 and the negative integers). */
QEN_API double QenFunc313(double x);
/* gamma(x) by Stirling's series, for large x (+infinity at 0 and from
 * about 171.6 on, NaN below 0). */
QEN_API double QenFunc314(double x);

/* Error functions, integrals and elliptic functions. */

/* *result = erf(x) (+-1 at +-infinity); returns 0.  A null result stores
 * nothing. */
QEN_API int32_t QenFunc70(double x, double* result);
/* *result = erfc(x) = 1 - erf(x) (0 at +infinity, 2 at -infinity); returns 0.
 * A null result stores nothing. */
QEN_API int32_t QenFunc71(double x, double* result);
/* phi null: the complete elliptic integral K(m) of the first kind in the
 * parameter m = k^2 (+infinity at m = 1); else the incomplete integral
 * F(*phi | m), any real *phi.  NaN unless 0 <= m <= 1. */
QEN_API double QenFunc318(double m, const double* phi);
/* phi null: the complete elliptic integral E(m) of the second kind; else the
 * incomplete integral E(*phi | m), any real *phi.  NaN unless 0 <= m <= 1. */
QEN_API double QenFunc319(double m, const double* phi);
/* Dawson's integral exp(-x^2) * integral_0^x exp(t^2) dt (NaN at
 * +-infinity). */
QEN_API double QenFunc320(double x);
/* Exponential integral E_n(x) = integral_1^inf exp(-x t) t^-n dt: NaN for
 * n < 0, x < 0 and x = +infinity; +infinity at x = 0 for n = 0 and 1. */
QEN_API double QenFunc321(double x, int32_t n);
/* Cosine integral Ci(x) = gamma + ln|x| + integral_0^x (cos t - 1)/t dt
 * (even in x; -infinity at 0, 0 at +-infinity). */
QEN_API double QenFunc322(double x);
/* Sine integral Si(x) = integral_0^x sin(t)/t dt (+-pi/2 at +-infinity). */
QEN_API double QenFunc323(double x);
/* Hyperbolic cosine integral Chi(x) = gamma + ln|x| + integral_0^x
 * (cosh t - 1)/t dt (even in x; -infinity at 0, +infinity beyond
 * |x| = 709.78). */
QEN_API double QenFunc324(double x);
/* Hyperbolic sine integral Shi(x) = integral_0^x sinh(t)/t dt (+-infinity
 * beyond |x| = 709.78). */
QEN_API double QenFunc325(double x);
/* Dilogarithm (Spence's function) Li2(1 - x) = -integral_1^x ln(t)/(t - 1) dt
 * for x >= 0 (NaN below 0 and at +infinity). */
QEN_API double QenFunc326(double x);
/* Riemann zeta function (+infinity at 1, 1 at +infinity, NaN below -30.8148
 * where the reflection overflows). */
QEN_API double QenFunc329(double x);
/* Fresnel integrals: *s = integral_0^x sin(pi t^2/2) dt and *c the same with
 * cos (+-0.5 at +-infinity).  s or c may be null. */
QEN_API void QenFunc331(double x, double* s, double* c);
/* Jacobi elliptic functions cn, sn, dn of u in the parameter m and the
 * amplitude am(u | m) into *phi.  Any of the four targets may be null.  For
 * a NaN or infinite argument or m outside [0, 1] only *phi is written (NaN). */
QEN_API void QenFunc332(double u, double m, double* cn, double* sn, double* dn,
                        double* phi);

/* Bessel, hypergeometric, Airy and Kelvin functions. */

/* Bessel functions of the first and second kind, real order v: J_v(x)
 * (NaN for x < 0 with non-integer v and for non-integer v < -200) and Y_v(x)
 * (NaN for x <= 0, v < -200, non-integer v > 200 and integer |v| above
 * 2147483647). */
QEN_API double QenFunc301(double v, double x);
QEN_API double QenFunc302(double v, double x);
/* Spherical Bessel functions j_n(x) and y_n(x) (NaN for x < 0; y_n(0) is
 * -infinity). */
QEN_API double QenFunc303(int32_t n, double x);
QEN_API double QenFunc304(int32_t n, double x);
/* Modified Bessel functions I_v(x), real order (NaN for x < 0 with
 * non-integer v and for v < -200), and K_n(x), integer order (NaN for x < 0,
 * +infinity at 0). */
QEN_API double QenFunc305(double v, double x);
QEN_API double QenFunc306(int32_t n, double x);
/* Gauss hypergeometric function 2F1(a, b; c; x) for |x| <= 1 (NaN beyond,
 * and at x = 1 unless c > a + b). */
QEN_API double QenFunc315(double x, double a, double b, double c);
/* Kummer's confluent hypergeometric function 1F1(a; b; x). */
QEN_API double QenFunc316(double x, double a, double b);
/* Tricomi's confluent hypergeometric function U(a, b, x) for x >= 0
 * (+infinity at 0). */
QEN_API double QenFunc317(double x, double a, double b);
/* Parabolic cylinder function D_v(x). */
QEN_API double QenFunc327(double x, double v);
/* Struve function H_v(x) (NaN at x = 0 with v < 0 and for x < 0 with
 * non-integer v). */
QEN_API double QenFunc328(double x, double v);
/* Airy functions: *ai = Ai(x), *bi = Bi(x); either may be null. */
QEN_API void QenFunc330(double x, double* ai, double* bi);
/* Kelvin functions of integer order n: result->re = ber_n(x),
 * result->im = bei_n(x); result may be null. */
QEN_API void QenFunc333(double x, int32_t n, ComplexValue* result);
/* Kelvin functions of integer order n: result->re = ker_n(x),
 * result->im = kei_n(x) (both NaN for x <= 0); result may be null. */
QEN_API void QenFunc334(double x, int32_t n, ComplexValue* result);

/* ==== Signal processing and measurements ================================= */

/* ---- Windows ------------------------------------------------------------ */
/*
 * Every window multiplies x[0 .. n-1] in place.  All but QenFunc281 use the
 * periodic form: the first n points of a window of period n, so that
 * w[n-i] = w[i] and w[0] is the lone end value (the cosine taper, the
 * exponential and the force window work by sample index instead).  Window
 * codes: 0 rectangular, 1 Hann, 2 Hamming, 3 3-term Blackman-Harris, 4 exact
 * Blackman, 5 Blackman, 6 flat top, 7 4-term Blackman-Harris, 8 7-term
 * Blackman-Harris, 9 low side lobe, 11 Blackman-Nuttall, 30 triangle,
 * 31 Bartlett-Hann, 32 Bohman, 33 Parzen, 34 Welch, 60 Kaiser (parameter
 * beta), 61 Dolph-Chebyshev (parameter: side-lobe level in dB), 62 Gaussian
 * (parameter sigma, relative to the length); 10 and any other code give
 * -20061.  Unless said otherwise: -20003 for n < 1, n = 1 leaves x, -20001
 * when scratch memory runs out, and x is unchanged on every error.
 * Parameters are not range-checked: a value outside its natural range gives
 * the formula's result.  The Kaiser windows take I0 from a power series of at
 * most 25 terms: relative accuracy about 2e-9 up to beta = 20, 1.5e-6 at 25
 * and 4 % at 40.  Null pointers are not accepted.
 */

/* Cosine sums w[i] = sum_k (-1)^k a[k] cos(2 pi k i / n).  Blackman. */
QEN_API StatusCode QenFunc14(double* x, int32_t n);
/* 3-term Blackman-Harris. */
QEN_API StatusCode QenFunc15(double* x, int32_t n);
/* Exact Blackman. */
QEN_API StatusCode QenFunc72(double* x, int32_t n);
/* Flat top. */
QEN_API StatusCode QenFunc80(double* x, int32_t n);
/* Hamming. */
QEN_API StatusCode QenFunc88(double* x, int32_t n);
/* Hann. */
QEN_API StatusCode QenFunc89(double* x, int32_t n);
/* Blackman-Nuttall. */
QEN_API StatusCode QenFunc336(double* x, int32_t n);
/* Cosine sum with the caller's na coefficients a, unscaled.  Checks: n < 1:
 * -20003; n = 1: 0 with x unchanged (a not read); na < 1: -20003. */
QEN_API StatusCode QenFunc85(double* x, int32_t n, const double* a, int32_t na);

/* Cosine taper by sample index with ratio 0.2 (QenFunc35) or the given
 * ratio: m = trunc(ratio n / 2); x[0] = x[n-1] = 0 and x[i], x[n-1-i] *=
 * sin^2(pi i / (2m)) for 0 < i < m, the middle left as it is.  A ratio
 * <= 0 or NaN (or m = 0) leaves x; a ratio >= 1 applies Hann instead. */
QEN_API StatusCode QenFunc35(double* x, int32_t n);
QEN_API StatusCode QenFunc278(double* x, int32_t n, double ratio);
/* Exponential window x[k] *= finalValue^(k/(n-1)).  -20006 for n < 2,
 * -20027 for finalValue <= 0. */
QEN_API StatusCode QenFunc74(double* x, int32_t n, double finalValue);
/* Force window: x[k] = 0 from k0 = trunc(duty n / 100) on, k0 clipped to
 * [0, n]: a duty of 100 or more (percent) keeps every sample, 0 or below or
 * NaN clears them all.  -20006 for n < 2. */
QEN_API StatusCode QenFunc81(double* x, int32_t n, double duty);
/* Kaiser with parameter beta; n = 1 multiplies x[0] by 1/I0(beta). */
QEN_API StatusCode QenFunc113(double* x, int32_t n, double beta);
/* Triangle: x[0] = 0 and x[k], x[n-k] *= 2k/n; n = 1 sets x[0] = 0. */
QEN_API StatusCode QenFunc180(double* x, int32_t n);
/* Dolph-Chebyshev with the side-lobe amplitude ratio 10^(level/20), peak 1.
 * A level below 0 dB gives a ratio below 1 and NaN samples with status 0. */
QEN_API StatusCode QenFunc279(double* x, int32_t n, double sideLobeLevel);
/* Gaussian exp(-0.5 ((i - n/2)/(sigma (n+1)))^2); sigma <= 0 means 0.2. */
QEN_API StatusCode QenFunc280(double* x, int32_t n, double sigma);
/* Bartlett-Hann, Bohman, Parzen and Welch. */
QEN_API StatusCode QenFunc343(double* x, int32_t n);
QEN_API StatusCode QenFunc344(double* x, int32_t n);
QEN_API StatusCode QenFunc345(double* x, int32_t n);
QEN_API StatusCode QenFunc346(double* x, int32_t n);

/* The symmetric n-point window of any code, for filter design
 * (w[n-1-i] = w[i]): the periodic window of n - 1 points with its first
 * value repeated at the end (so the 2-point cosine windows are (1, 1)); codes
 * 61 and 62 are built on n points.  The parameter is beta (60), the side-lobe
 * level in dB (61: 1000 as ratio for a level below 0) or sigma (62: below 0
 * means 0.2), ignored otherwise.  n = 1 returns 0 for any code. */
QEN_API StatusCode QenFunc281(double* x, int32_t n, int32_t code, double parameter);

/* The window of `code` scaled to unit coherent gain (x[i] *= w[i]/CG) and
 * its constants in *constants.  n = 0 is accepted (-20004 for n < 0): codes
 * 0-9 and 11 then give their tabulated constants, codes 30-34 and 60-62
 * -20003.  Codes 0-9 and 11 write the tabulated constants, the others the
 * constants of their samples.  On -20061 and every other error after the
 * scratch was had, *constants = (NaN, NaN); when the scratch cannot be had
 * (-20001) it is untouched.  QenFunc337 takes the parameter as QenFunc281;
 * QenFunc152 passes 0.0: Kaiser with beta 0 (x unchanged), Gaussian with
 * sigma 0.2, and Dolph-Chebyshev with ratio 0, which gives NaN samples and
 * constants with status 0. */
QEN_API StatusCode QenFunc337(double* x, int32_t n, int32_t code, double parameter,
                              WindowConstants* constants);
QEN_API StatusCode QenFunc152(double* x, int32_t n, int32_t code,
                              WindowConstants* constants);

/* Tabulated constants of codes 0-9, 11 and 31-34; -20061 (nothing written)
 * for any other code, the triangle and the parametrised windows included. */
QEN_API StatusCode QenFunc282(int32_t code, WindowConstants* constants);
/* Constants of the n window samples w: coherent gain sum(w)/n and ENBW
 * n sum(w^2)/sum(w)^2 (infinite or NaN for a zero sum); -20003 for n < 1. */
QEN_API StatusCode QenFunc283(const double* w, int32_t n, WindowConstants* constants);

/* ---- Integration, differentiation, phase unwrapping, decimation ------- */
/*
 * Equally spaced samples with interval dt.  Nothing is written when a check
 * fails; a null output writes over the input where that is stated (the
 * routines read every input value they still need first).
 */

/* Definite integral of y[0 .. n-1] at spacing |dt| by method 0 trapezoid,
 * 1 Simpson, 2 Simpson 3/8, 3 Boole; the intervals that do not fill a last
 * panel are integrated by the trapezoid (one), Simpson (two) or the 3/8 rule
 * (three).  Checks: method > 3: -20061; n below 2, 3, 4, 5 for methods 0 to
 * 3: -20008. */
QEN_API StatusCode QenFunc230(const double* y, int32_t n, double dt, uint32_t method,
                              double* integral);
/* Running integral y[i] = y[i-1] + dt/6 (x[i-1] + 4 x[i] + x[i+1]), starting
 * from 0, with x[-1] = initial and x[n] = final.  Null y: over x.  Checks:
 * n < 1: -20003; dt <= 0: -20016. */
QEN_API StatusCode QenFunc95(double* x, int32_t n, double dt, double initial, double final,
                             double* y);
/* Derivative by central differences (x[i+1] - x[i-1]) / (2 dt) with
 * x[-1] = initial and x[n] = final.  Null y: over x.  Checks: n < 1: -20003;
 * dt <= 0: -20016. */
QEN_API StatusCode QenFunc56(double* x, int32_t n, double dt, double initial, double final,
                             double* y);
/* Derivative by method 0 central (x[i+1] - x[i-1]) / (2 dt), 1 fourth-order
 * central (x[i-2] - 8 x[i-1] + 8 x[i+1] - x[i+2]) / (12 dt), 2 forward
 * (x[i+1] - x[i]) / dt, 3 backward (x[i] - x[i-1]) / dt.  The samples beyond
 * the ends: x[-1] = initial[0] (methods 0, 3), x[-2] = initial[0] and
 * x[-1] = initial[1] (method 1), x[n] = final[0], x[n+1] = final[1]; only
 * these are read, and an array the method does not read may be null.  Null
 * y: over x.  Checks in order: method > 3: -20061; too few boundary values:
 * -20003 (methods 0, 2, 3: fewer than 1 where read), -20006 (method 1: fewer
 * than 2 on either side); n < 1: -20003; dt <= 0: -20016. */
QEN_API StatusCode QenFunc367(double* x, int32_t n, double dt, const double* initial,
                              int32_t nInitial, const double* final, int32_t nFinal,
                              uint32_t method, double* y);
/* Unwraps phase[0 .. n-1] in place: each step phase[i] - phase[i-1] is
 * brought into [-P/2, P/2) by whole periods P (a jump of exactly +P/2
 * becomes -P/2).  QenFunc183 works in radians (-20003 for n < 1);
 * QenFunc368 takes mode 0 radians, 1 radians in and degrees out, 2 degrees,
 * 3 degrees in and radians out, any other mode as 0 (-20008 for n < 1). */
QEN_API StatusCode QenFunc183(double* phase, int32_t n);
QEN_API StatusCode QenFunc368(double* phase, int32_t n, int32_t mode);
/* Decimation by `factor`: n/factor results, each the first value of its
 * block of factor values (average 0) or the block's mean; the last
 * n mod factor values are dropped.  Checks: n < 1: -20003; factor < 1 or
 * factor > n: -20022.  QenFunc53 needs y (it may be x); QenFunc360 with a
 * null y writes over the start of x. */
QEN_API StatusCode QenFunc53(const double* x, int32_t n, int32_t factor, uint32_t average,
                             double* y);
QEN_API StatusCode QenFunc360(ComplexValue* x, int32_t n, int32_t factor, int32_t average,
                              ComplexValue* y);

/* ---- Pulse, state-level and transition measurements ------------------- */
/* AC (rms) and DC content through a Hann window: with m the mean and mw, vw
 * the mean and variance of the windowed x - m, ac = sqrt(max(0, vw -
 * 0.5 mw^2) / 0.375) and dc = 2 mw + m.  n < 1: -20003; scratch: -20001;
 * nothing written on an error. */
QEN_API StatusCode QenFunc2(const double* x, int32_t n, double* ac, double* dc);
/* Parameters of the first pulse from a 101-bin histogram over [min, max]:
 * base and top (bin centres), amplitude = top - base, the 90/50/10 % levels,
 * overshoot = max - top, preshoot = base - min, and in samples (truncated
 * toward zero, saturating) delay and width at the 50 % level and the 10-90 %
 * rise and 90-10 % fall times; slewRate = 0.8 amplitude / rise (1e30 for a
 * rise of 0).  A record that starts above its 50 % level is a negative-going
 * pulse: negative amplitude and slew rate, top and base exchanged.  n < 1:
 * -20003; scratch: -20001; nothing written on an error. */
QEN_API StatusCode QenFunc142(const double* x, int32_t n, double* amplitude, double* high,
                              double* mid, double* low, double* top, double* base,
                              double* overshoot, double* preshoot, int32_t* delay,
                              int32_t* width, int32_t* riseTime, int32_t* fallTime,
                              double* slewRate);
/* The waveform measurements below count times in samples from sample 0 and
 * take a histogram of histSize bins for their state levels (method 0
 * histogram: bin centres of the fullest bins of the lower 40 % and upper
 * 60 %; 1 peak: max and min; 2 auto: the histogram levels when each peak bin
 * holds more than 5 % of the samples, max and min otherwise).  Reference
 * levels are absolute with refUnit 0 and percent of the amplitude above the
 * low level otherwise.  Checks begin: histSize < 1: -20317; counts scratch:
 * -20311.  State levels then give: n < 1 or null x: -20312; method outside
 * 0-2: -20316; a record without range (histogram and auto): -20309.  The
 * outputs are 0 on an error except what was measured before it. */
QEN_API StatusCode QenFunc363(const double* x, int32_t n, int32_t method, int32_t histSize,
                              double* high, double* low, double* amplitude);
/* Period, duration, duty cycle (a ratio) and centre of the pulseNumber-th
 * pulse of polarity 1 (positive-going) or 0 (negative-going), from crossings
 * of the mid reference with hysteresis.  The references used (absolute) go
 * to lowRef, midRef and highRef on every path (the given ones when the
 * failure came before the percent conversion).  Further codes: pulseNumber
 * < 1: -20323; a reference order that leaves a negative hysteresis: -20313;
 * too few crossings, or a polarity other than 0 and 1: -20308. */
QEN_API StatusCode QenFunc364(const double* x, int32_t n, int32_t polarity,
                              int32_t pulseNumber, double refHigh, double refMid,
                              double refLow, int32_t refUnit, int32_t levelMethod,
                              int32_t histSize, double* period, double* duration,
                              double* dutyCycle, double* center, double* lowRef,
                              double* midRef, double* highRef);
/* Mean and rms of the samples of the cycleNumber-th cycle (mid crossings
 * 2k-2 to 2k) with its start and end; the references as for QenFunc364
 * (written first, then again with those used).  Further codes as
 * QenFunc364, and -20319 for a cycle of no sample. */
QEN_API StatusCode QenFunc365(const double* x, int32_t n, int32_t cycleNumber, double refHigh,
                              double refMid, double refLow, int32_t refUnit,
                              int32_t levelMethod, int32_t histSize, double* cycleMean,
                              double* cycleRms, double* cycleStart, double* cycleEnd,
                              double* lowRef, double* midRef, double* highRef);
/* Slew rate, duration, start and end of the edgeNumber-th edge of polarity 1
 * (rising: low- to high-reference crossing) or 0 (falling), and the pre- and
 * post-transition aberrations in percent of the amplitude between the
 * histogram peaks (undershoot and overshoot of the level before and after).
 * The eight measurements are set to 0 after the histSize and scratch checks;
 * the references as for QenFunc364.  Further codes: edgeNumber < 1: -20323;
 * references out of order: -20313; peak levels without amplitude: -20309;
 * no such edge (or a polarity other than 0 and 1): -20310; an empty
 * aberration window: -20312; an edge of no duration: -20326. */
QEN_API StatusCode QenFunc366(const double* x, int32_t n, int32_t polarity, int32_t edgeNumber,
                              double refHigh, double refMid, double refLow, int32_t refUnit,
                              int32_t levelMethod, int32_t histSize, double* slewRate,
                              double* duration, double* start, double* end, double* lowRef,
                              double* midRef, double* highRef, double* preAberration1,
                              double* preAberration2, double* postAberration1,
                              double* postAberration2);

/* ---- Spectral measurements ------------------------------------------------ */
/* Single-sided spectra of n real samples at interval dt: bins 0 .. n/2 - 1,
 * so every single-sided output holds max(1, n/2) values (bin 0 is written
 * also for n = 1, except by QenFunc10 and QenFunc129).  df receives the
 * frequency step 1/(n dt) (dt is not tested).  Phases are in radians.  Each
 * export returns -20003 for n < 1, -20001 when its scratch (or an FFT plan)
 * cannot be had, and then leaves its outputs untouched.  Divisions by zero
 * bins are not guarded: they give infinite or NaN values with status 0. */

/* rms amplitude |X0|/n, sqrt(2)|Xk|/n and phase (bin 0: 0, or pi when X0 is
 * negative or NaN); unwrap nonzero unwraps the phases. */
QEN_API StatusCode QenFunc5(const double* x, int32_t n, int32_t unwrap, double dt,
                            double* amplitude, double* phase, double* df);
/* Power spectrum |X0|^2/n^2, 2|Xk|^2/n^2. */
QEN_API StatusCode QenFunc10(const double* x, int32_t n, double dt, double* power, double* df);
/* Cross power spectrum of conj(X) Y / n^2 (doubled above bin 0) as magnitude
 * and phase. */
QEN_API StatusCode QenFunc37(const double* x, const double* y, int32_t n, double dt,
                             double* magnitude, double* phase, double* df);
/* z (n values) = inverse FFT of FFT(y) / FFT(x): y deconvolved by x
 * (circularly). */
QEN_API StatusCode QenFunc94(const double* x, const double* y, int32_t n, double* z);
/* Network functions of frames pairs of n-sample frames (x and y hold
 * frames n values): the averaged cross spectrum, the transfer function
 * Sxy/Sxx, the coherence |Sxy|^2/(Sxx Syy) (each max(1, n/2) values, none
 * written for n = 1) and the impulse response (n values, the inverse FFT of
 * the transfer function).  -20003 also for frames < 1. */
QEN_API StatusCode QenFunc129(const double* x, const double* y, int32_t n, int32_t frames,
                              double dt, double* crossMagnitude, double* crossPhase,
                              double* transferMagnitude, double* transferPhase,
                              double* coherence, double* impulse, double* df);
/* Power and frequency of the spectral peak in a power spectrum of n bins:
 * the bins around searchFrequency (or around the largest bin when it is
 * negative, NaN or beyond the spectrum), span bins wide (at least 3, even
 * spans raised by one), summed and divided by the window's enbw; the
 * frequency is their power-weighted centre.  reserved is not used. */
QEN_API StatusCode QenFunc139(const double* power, int32_t n, double searchFrequency,
                              double enbw, double reserved, double df, int32_t span,
                              double* peakFrequency, double* peakPower);
/* A spectrum in a display unit, and the unit's text.  kind 0 power, 1
 * amplitude, 2 linear magnitude; scale 0 linear, 1 dB, 2 dBm (reference
 * 0.6084); mode bits: 1 peak, 2 power, 4 density (divided by a b).  unit holds
 * the base text (e.g. "V") on entry and the unit on return, so it needs
 * room for its text plus 10 characters and the terminator.  -20061 for kind
 * or scale above 2 or mode above 7; -20001 when the copy of the text cannot
 * be had (out is written by then).  out may be in.  reserved is not used. */
QEN_API StatusCode QenFunc162(const double* in, int32_t n, uint32_t kind, uint32_t scale,
                              uint32_t mode, double a, double b, double reserved,
                              double* out, char* unit);
/* Transfer function H = Y / X of stimulus x and response y as magnitude and
 * phase. */
QEN_API StatusCode QenFunc176(const double* x, const double* y, int32_t n, double dt,
                              double* magnitude, double* phase, double* df);

/* ---- Harmonic analysis ----------------------------------------------------- */
/* Harmonics of a single-sided power spectrum of n bins made with cosine
 * window windowCode (0 rectangular .. 8 7-term Blackman-Harris) from an FFT
 * of fftSize samples (<= 0: 2n): amplitudes and frequencies of at most
 * nHarmonics harmonics below samplingRate/2 (the rest of the nHarmonics
 * entries set to 0; nothing written for nHarmonics <= 0), THD and THD plus
 * noise in percent (1e9 when undefined).  Checks in order: fundamental or
 * samplingRate exactly 0: -20067; windowCode above 8: -20061; fewer bins
 * than the window's search span needs: -20003.  A failing peak refinement
 * keeps the harmonics found before it, still computes both percentages and
 * returns its status. */
QEN_API StatusCode QenFunc87(const double* power, int32_t n, int32_t fftSize,
                             int32_t nHarmonics, uint32_t windowCode, double samplingRate,
                             double fundamental, double* amplitudes, double* frequencies,
                             double* thd, double* thdPlusNoise);
/* Harmonics of a time signal of n samples: the fundamental near
 * searchFrequency (Hz) and its harmonics below samplingRate/2, each by Hann
 * interpolation on the windowed spectrum; peak amplitudes, frequencies,
 * THD and THD plus noise in percent.  With nHarmonics <= 0 (or above the
 * count H = floor(samplingRate / (2 f1)) below samplingRate/2, H <= n) all H
 * harmonics are measured, so the arrays must then hold H entries.  Checks in
 * order: n < 1: -20003; searchFrequency or samplingRate not above 0: -20059
 * (nothing written); then the outputs are cleared, -20001 for scratch,
 * -20017 when a tone's peak has no neighbour on both sides, -20020 for a
 * tone at 0 or above samplingRate/2, -20060 for an infinite tone or a
 * signal without variation; the first failing harmonic ends the analysis
 * with the later entries 0 and thd 0. */
QEN_API StatusCode QenFunc362(const double* x, int32_t n, int32_t nHarmonics,
                              double samplingRate, double searchFrequency, double* amplitudes,
                              double* frequencies, double* thd, double* thdPlusNoise);

/* ---- Peak and threshold detection -------------------------------------- */
/* Peaks (peaksOrValleys 0) or valleys (1) of a stream of blocks on the
 * calling thread: a quadratic is fitted by least squares to every window of
 * width samples; where the slope changes sign (for width below 5: where the
 * curvature has the wanted sign) its vertex is reported when it lies in the
 * middle half of the window and its value is above (peaks) or below
 * (valleys) threshold.  Locations count in samples from the start of the
 * stream; amplitudes are the fitted values, secondDerivatives twice the
 * quadratic coefficient.  The first block passes initialize nonzero, the
 * last endOfData nonzero; every block holds at least width samples and the
 * same width.  Each call returns new arrays of *count entries (null when
 * none were allocated) that the caller frees with QenFunc238.  Checks in
 * order: no thread context: -20001; width outside 3 .. 2^30: -20061 (the
 * stream ends, outputs untouched); then *count = 0 and the arrays null;
 * work memory: -20001; no stream without initialize: -20064; a width other
 * than the stream's: -20061; fewer than width samples: -20013; results:
 * -20001.  After endOfData or any error the stream ends (its memory is
 * freed); on an error *count is 0 and the arrays null.  A thread that ends
 * with a stream open has its memory freed too. */
QEN_API StatusCode QenFunc194(const double* x, int32_t n, double threshold, int32_t width,
                              uint32_t peaksOrValleys, int32_t initialize, int32_t endOfData,
                              int32_t* count, double** locations, double** amplitudes,
                              double** secondDerivatives);
/* Start index of every run of at least width consecutive samples that do
 * not compare below threshold (NaN counts as above); indices must hold
 * (n + 1) / 2 entries.  Checks in order: *count = 0; n < 1: -20003; width
 * < 1 or width >= n: -20013. */
QEN_API StatusCode QenFunc237(const double* x, int32_t n, double threshold, int32_t width,
                              int32_t* indices, int32_t* count);

/* ==== Digital filters ==================================================== */

/* ---- IIR filters ------------------------------------------------------ */
/*
 * Frequencies are in hertz beside the sampling rate fs; ripple and
 * attenuation in dB.  type: 0 lowpass, 1 highpass, 2 bandpass, 3 bandstop.
 * A filter of order N is S = (N+1)/2 sections of degree k = 2 (lowpass,
 * highpass) or k = 4 (bandpass, bandstop: overall degree 2N); for odd N the
 * first section holds the first-order part, padded with zeros.  Designs:
 * Bessel-type (poles on the unit circle, imaginary parts evenly spaced),
 * Butterworth, Chebyshev (passband ripple; even orders have a gain of
 * -ripple dB at DC), inverse Chebyshev (stopband attenuation from the
 * cut-off on) and elliptic (both), all by the bilinear transformation with
 * prewarped edges.  A NaN argument that passes the checks gives NaN values.
 */

/* The cascade filter record.  QenFunc233 allocates header and arrays as one
 * block (a right behind the header, then b, then state) and only QenFunc234
 * gives it back.  Section s owns a[s*k .. s*k+k-1] = a1..ak (the leading 1
 * is not stored), b[s*(k+1) .. s*(k+1)+k] = b0..bk and
 * state[s*k .. s*k+k-1], the section's last k intermediate values, newest
 * first.  Hosts may read every field and write the array values; a record
 * that a host builds itself may go to QenFunc91, QenFunc236 and the designs,
 * never to QenFunc234.  Calls on one record must not overlap. */
typedef struct IIRFilter { /* x86-64 offsets; 56 bytes */
  int32_t type;       /*  0: 0 lowpass, 1 highpass, 2 bandpass, 3 bandstop */
  int32_t order;      /*  4: N >= 1 */
  int32_t reset;      /*  8: nonzero: the next QenFunc91 zeroes the state first */
  int32_t aCount;     /* 12: S*k */
  double* a;          /* 16 */
  int32_t bCount;     /* 24: S*(k+1), then 4 bytes of padding */
  double* b;          /* 32 */
  int32_t stateCount; /* 40: equal to aCount, then 4 bytes of padding */
  double* state;      /* 48 */
} IIRFilter;

/* A record for type and order with a, b and state all 0.0 and no reset
 * pending; null when order < 1, type is outside 0..3, a count does not fit
 * 32 bits or the memory cannot be had. */
QEN_API IIRFilter* QenFunc233(int32_t type, int32_t order);
/* Frees a record made by QenFunc233; null does nothing. */
QEN_API void QenFunc234(IIRFilter* filter);
/* Asks for the state to be zeroed by the next QenFunc91; null does nothing. */
QEN_API void QenFunc235(IIRFilter* filter);
/* Filters x through the record's sections (direct form II each), the state
 * carried over from the previous call, so that a signal filtered block by
 * block gives the output of one call.  y may be x.  -20066 for a null record,
 * inconsistent counts (the degree is aCount/S, which must be 2 or 4) or a
 * null array; then a pending reset is carried out; then -20003 for n < 1.
 * y is written only on success. */
QEN_API StatusCode QenFunc91(const double* x, int32_t n, IIRFilter* filter, double* y);
/* The sections multiplied out into one direct form of L = N+1 (types 0, 1)
 * or 2N+1 (types 2, 3) values: a[0] = 1, a[1..L-1], b[0..L-1].  -20066 for
 * a null record, -20021 for order < 1, -20061 for a type outside 0..3,
 * -20066 for counts that do not match type and order, a null a or b array
 * in the record, or aLen or bLen below L, -20001 without memory; a and b
 * are written only on success.  The state is not looked at. */
QEN_API StatusCode QenFunc236(const IIRFilter* filter, double* a, int32_t aLen,
                              double* b, int32_t bLen);

/* Designs into a record (QenFunc233's or the host's own): writes its a and b
 * and leaves state and reset alone.  For lowpass and highpass fLow is the
 * cut-off and fHigh is not used (it is taken as (fs/2 + fLow)/2, so that
 * the cut-off must lie below fs/2).  Checks in order: -20066 null record;
 * -20021 order < 1; -20023 unless 0 < fLow < fHigh (a NaN edge fails here)
 * and fs > 0; inverse Chebyshev: -20025 attenuation <= 0; -20020 an edge
 * above fs/2 (fHigh = fs/2 is accepted); Chebyshev and elliptic: -20024
 * ripple <= 0; elliptic: -20025 attenuation <= 0, -20028 ripple >=
 * attenuation; -20061 type outside 0..3; -20066 aCount or bCount too small
 * for the order or a null a or b array.  Nothing is written on failure. */
QEN_API StatusCode QenFunc12(double fs, double fLow, double fHigh, IIRFilter* filter);
QEN_API StatusCode QenFunc18(double fs, double fLow, double fHigh, IIRFilter* filter);
QEN_API StatusCode QenFunc24(double fs, double fLow, double fHigh, double ripple,
                             IIRFilter* filter);
QEN_API StatusCode QenFunc61(double fs, double fLow, double fHigh, double ripple,
                             double attenuation, IIRFilter* filter);
QEN_API StatusCode QenFunc98(double fs, double fLow, double fHigh, double attenuation,
                             IIRFilter* filter);

/* One call from design to direct form (the design of QenFunc12, 18, 24, 61
 * or 98 on a record of its own, then QenFunc236): -20001 when the record
 * cannot be had (order < 1 and a type outside 0..3 included), else the
 * design's status, else the conversion's.  a and b are written only on
 * success. */
QEN_API StatusCode QenFunc13(int32_t type, int32_t order, double fs, double fLow,
                             double fHigh, double* a, int32_t aLen, double* b,
                             int32_t bLen);
QEN_API StatusCode QenFunc19(int32_t type, int32_t order, double fs, double fLow,
                             double fHigh, double* a, int32_t aLen, double* b,
                             int32_t bLen);
QEN_API StatusCode QenFunc25(int32_t type, int32_t order, double fs, double fLow,
                             double fHigh, double ripple, double* a, int32_t aLen,
                             double* b, int32_t bLen);
QEN_API StatusCode QenFunc62(int32_t type, int32_t order, double fs, double fLow,
                             double fHigh, double ripple, double attenuation, double* a,
                             int32_t aLen, double* b, int32_t bLen);
QEN_API StatusCode QenFunc99(int32_t type, int32_t order, double fs, double fLow,
                             double fHigh, double attenuation, double* a, int32_t aLen,
                             double* b, int32_t bLen);

/* One-shot filters: design and filter x in one call from zero initial
 * conditions, each section run over the whole array in direct form I;
 * nothing is kept.  The result goes to y, or over x when y is null (x is
 * therefore not const); y may be x.  fc is the lowpass or highpass cut-off;
 * fc = fs/2 and fHigh = fs/2 are accepted.  Checks in order: -20003 n < 1;
 * -20021 order < 1; -20023 an edge or fs <= 0; -20024 ripple <= 0; -20025
 * attenuation <= 0; -20028 ripple >= attenuation; -20023 fHigh <= fLow;
 * -20020 fc or fHigh above fs/2.  Nothing is written on failure. */

/* Butterworth lowpass, highpass, bandpass, bandstop. */
QEN_API StatusCode QenFunc21(double* x, int32_t n, double fs, double fc, int32_t order,
                             double* y);
QEN_API StatusCode QenFunc20(double* x, int32_t n, double fs, double fc, int32_t order,
                             double* y);
QEN_API StatusCode QenFunc16(double* x, int32_t n, double fs, double fLow, double fHigh,
                             int32_t order, double* y);
QEN_API StatusCode QenFunc17(double* x, int32_t n, double fs, double fLow, double fHigh,
                             int32_t order, double* y);
/* Chebyshev lowpass, highpass, bandpass, bandstop. */
QEN_API StatusCode QenFunc27(double* x, int32_t n, double fs, double fc, double ripple,
                             int32_t order, double* y);
QEN_API StatusCode QenFunc26(double* x, int32_t n, double fs, double fc, double ripple,
                             int32_t order, double* y);
QEN_API StatusCode QenFunc22(double* x, int32_t n, double fs, double fLow, double fHigh,
                             double ripple, int32_t order, double* y);
QEN_API StatusCode QenFunc23(double* x, int32_t n, double fs, double fLow, double fHigh,
                             double ripple, int32_t order, double* y);
/* Elliptic lowpass, highpass, bandpass, bandstop. */
QEN_API StatusCode QenFunc64(double* x, int32_t n, double fs, double fc, double ripple,
                             double attenuation, int32_t order, double* y);
QEN_API StatusCode QenFunc63(double* x, int32_t n, double fs, double fc, double ripple,
                             double attenuation, int32_t order, double* y);
QEN_API StatusCode QenFunc59(double* x, int32_t n, double fs, double fLow, double fHigh,
                             double ripple, double attenuation, int32_t order, double* y);
QEN_API StatusCode QenFunc60(double* x, int32_t n, double fs, double fLow, double fHigh,
                             double ripple, double attenuation, int32_t order, double* y);
/* Inverse Chebyshev lowpass, highpass, bandpass, bandstop. */
QEN_API StatusCode QenFunc101(double* x, int32_t n, double fs, double fc,
                              double attenuation, int32_t order, double* y);
QEN_API StatusCode QenFunc100(double* x, int32_t n, double fs, double fc,
                              double attenuation, int32_t order, double* y);
QEN_API StatusCode QenFunc96(double* x, int32_t n, double fs, double fLow, double fHigh,
                             double attenuation, int32_t order, double* y);
QEN_API StatusCode QenFunc97(double* x, int32_t n, double fs, double fLow, double fHigh,
                             double attenuation, int32_t order, double* y);

/* ---- FIR filter design ------------------------------------------------- */
/* Linear-phase FIR filters.  Frequencies are in Hz beside the sampling rate
 * fs; coef receives nTaps coefficients.  A failing call writes no
 * coefficients. */

/* Ideal (rectangular-window) coefficients, symmetric about the centre:
 * type 0 lowpass and 1 highpass with cut-off fLow (fHigh not used), 2
 * bandpass and 3 bandstop from fLow to fHigh.  Checks in order: type
 * outside 0..3: -20061; nTaps < 1: -20021; an edge above fs/2: -20020; fs
 * or an edge not above 0, or fLow >= fHigh for the band types: -20023; an
 * even nTaps for highpass and bandstop: -20033. */
QEN_API StatusCode QenFunc79(int32_t type, double fs, double fLow, double fHigh,
                             int32_t nTaps, double* coef);
/* The ideal design of QenFunc79 times a symmetric Kaiser window of the
 * given beta (below 0: 4.5): lowpass, highpass (cut-off fc), bandpass,
 * bandstop.  Kaiser windows are accurate to about 2e-9 relative up to
 * beta = 20. */
QEN_API StatusCode QenFunc112(double fs, double fc, int32_t nTaps, double* coef, double beta);
QEN_API StatusCode QenFunc111(double fs, double fc, int32_t nTaps, double* coef, double beta);
QEN_API StatusCode QenFunc109(double fs, double fLow, double fHigh, int32_t nTaps,
                              double* coef, double beta);
QEN_API StatusCode QenFunc110(double fs, double fLow, double fHigh, int32_t nTaps,
                              double* coef, double beta);
/* The ideal design times the symmetric window a selector chooses: 1
 * rectangular, 2 triangle, 3 Hann, 5 Blackman, any other value Hamming:
 * lowpass, highpass, bandpass, bandstop. */
QEN_API StatusCode QenFunc189(double fs, double fc, int32_t nTaps, double* coef,
                              int32_t windowSelector);
QEN_API StatusCode QenFunc188(double fs, double fc, int32_t nTaps, double* coef,
                              int32_t windowSelector);
QEN_API StatusCode QenFunc186(double fs, double fLow, double fHigh, int32_t nTaps,
                              double* coef, int32_t windowSelector);
QEN_API StatusCode QenFunc187(double fs, double fLow, double fHigh, int32_t nTaps,
                              double* coef, int32_t windowSelector);
/* The ideal design of QenFunc79, then the symmetric window of any window
 * code with its parameter, as QenFunc281 applies it; a code without a
 * window returns -20061 with the ideal coefficients written. */
QEN_API StatusCode QenFunc335(int32_t type, double fs, double fLow, double fHigh,
                              int32_t nTaps, int32_t windowType, double windowParameter,
                              double* coef);

/* Equiripple design by the Remez exchange: nBands bands, band j from
 * edges[2j] to edges[2j+1] Hz with desired value desired[j] and weight
 * weights[j].  designType 1: multiband (symmetric taps; first edge 0, last
 * edge within 0.001 Hz of fs/2; an even nTaps needs desired 0 in the last
 * band, else -20033); 2: differentiator (desired[j] f, weight weights[j]/f
 * where desired[j] >= 0.0001; first edge 0; last edge within 0.001 Hz of
 * fs/2 for even nTaps, at least 0.01 Hz below it for odd); 3: Hilbert
 * transformer (first edge above 0; last edge within 0.001 Hz of fs/2 for
 * even nTaps, at least 0.001 Hz below it for odd); any other value: an
 * antisymmetric design without edge rules.  *delta receives the final
 * weighted deviation.  Checks in order: nTaps < 3: -20031; nBands < 1:
 * -20003; fs not finite -20031, fs <= 0 -20023; each edge not finite -20031,
 * below 0 -20023; each band's weight (not finite -20031, <= 0 -20023) and
 * desired value (not finite -20031, < 0 -20023); last edge above fs/2:
 * -20020; edges not strictly increasing: -20023; the type's edge rules
 * (-20031); nTaps above 4091 or so (nfcns + 2 >= 2048): -20001.  Nothing is
 * written on those errors.  When the exchange fails (-20031) coef is not
 * written and *delta holds the last deviation if the 99 exchange iterations
 * ran out, else it is not written. */
QEN_API StatusCode QenFunc65(int32_t nBands, const double* desired, const double* weights,
                             double fs, const double* edges, int32_t designType,
                             int32_t nTaps, double* coef, double* delta);
/* Equiripple bandpass: stopband [0, fStop1], passband [fPass1, fPass2],
 * stopband [fStop2, fs/2], weights 1.  *delta is always written: |deviation|
 * when the design produced one, NaN otherwise. */
QEN_API StatusCode QenFunc66(double fs, double fStop1, double fPass1, double fPass2,
                             double fStop2, int32_t nTaps, double* coef, double* delta);
/* Equiripple bandstop: passband [0, fPass1], stopband [fStop1, fStop2],
 * passband [fPass2, fs/2]; an even nTaps gives -20033 first.  *delta as for
 * QenFunc66. */
QEN_API StatusCode QenFunc67(double fs, double fPass1, double fStop1, double fStop2,
                             double fPass2, int32_t nTaps, double* coef, double* delta);
/* Equiripple highpass: stopband [0, fStop], passband [fPass, fs/2]; an even
 * nTaps gives -20033 first.  *delta as for QenFunc66. */
QEN_API StatusCode QenFunc68(double fs, double fStop, double fPass, int32_t nTaps,
                             double* coef, double* delta);
/* Equiripple lowpass: passband [0, fPass], stopband [fStop, fs/2].  *delta
 * as for QenFunc66. */
QEN_API StatusCode QenFunc69(double fs, double fPass, double fStop, int32_t nTaps,
                             double* coef, double* delta);

/* ---- Direct-form filtering with caller-held state --------------------- */
/*
 * y[i] = (sum_{j<nb} b[j] x[i-j] - sum_{1<=j<na} a[j] y[i-j]) / a[0], the
 * values before the block coming from state arrays that the caller keeps
 * between calls: bState holds the last nb-1 inputs and aState the last na-1
 * outputs, oldest first (zeros: a filter at rest).  The library rewrites
 * them on every call, so a signal filtered in blocks of any sizes gives the
 * output of one call.  Complex data (interleaved) takes the real
 * coefficients on both parts.  y may be x; x, b and y must not be null, nor
 * bState when nb > 1.  a[0] = 0 is not refused (infinite or NaN outputs).
 */

/* FIR filtering.  -20003 when nb < 1 or n < 1; -20001 when the copy of the
 * last min(n, nb-1) inputs cannot be had; nothing written on failure. */
QEN_API StatusCode QenFunc352(const double* x, int32_t n, const double* b, double* bState,
                              int32_t nb, double* y);
QEN_API StatusCode QenFunc353(const ComplexValue* x, int32_t n, const double* b,
                              ComplexValue* bState, int32_t nb, ComplexValue* y);
/* IIR filtering.  When na < 1 or a or aState is null (either may be), the
 * call is FIR filtering of x with b (a ignored, a[0] included); otherwise
 * -20003 when nb < 1 or n < 1, nothing written.  With na = 1 the outputs are
 * divided by a[0] and aState (non-null, no values) is not touched. */
QEN_API StatusCode QenFunc92(const double* x, int32_t n, const double* a, double* aState,
                             int32_t na, const double* b, double* bState, int32_t nb,
                             double* y);
QEN_API StatusCode QenFunc354(const ComplexValue* x, int32_t n, const double* a,
                              ComplexValue* aState, int32_t na, const double* b,
                              ComplexValue* bState, int32_t nb, ComplexValue* y);

/* ---- Savitzky-Golay smoothing ------------------------------------------ */
/* A polynomial of the given order fitted by least squares to every window of
 * F = 2 side + 1 samples, with optional weights (F values, only |w| counts;
 * null: all equal).  Checks in order: order < 1: -20063; F <= order (a
 * negative side included): -20037; then (smoothing) n < F: -20008; -20001
 * when scratch cannot be had; -20041 when zero weights leave too few samples
 * for the order.  Nothing is written on those errors. */

/* The hat matrix H (F x F, row r maps a window to the fitted value at offset
 * r - side) and, when wantFit is nonzero, the fit matrix P ((order+1) x F,
 * maps a window to the polynomial's coefficients in the offset, constant
 * first); with wantFit 0, fit is not touched and may be null. */
QEN_API StatusCode QenFunc355(int32_t order, int32_t side, const double* weights,
                              int32_t wantFit, double* hat, double* fit);
/* Smooths n samples: the centre row of H on the interior, its first and last
 * side rows on the ends, so y has n values.  y may be x. */
QEN_API StatusCode QenFunc356(const double* x, int32_t n, int32_t order, int32_t side,
                              const double* weights, double* y);
/* The same on the real and the imaginary parts of complex samples; y may be
 * x. */
QEN_API StatusCode QenFunc357(const ComplexValue* x, int32_t n, int32_t order,
                              int32_t side, const double* weights, ComplexValue* y);

/* ==== Curve fitting, interpolation and polynomials ======================= */

/* ---- Fixed-model fits: line, exponential, Gaussian, logarithm, power -- */
/*
 * The fits take x[n] and y[n], optional weights[n] (null: all 1; only |w|
 * counts; a NaN weight gives -20068, a single nonzero weight -20141 (one or
 * two for the Gaussian), and an all-zero array is set to 1.0 in place), a
 * method (0 least squares, 1 least absolute residual, 2 bisquare; any other
 * value: -20061 before anything else) and a tolerance (<= 0: 0.0001).
 * bestFit[n] and mse may be null: with bestFit given it receives the fitted
 * values; with bestFit null and mse given the fitted values are written
 * over y.  mse is the weighted mean squared residual for methods 0 and 2
 * and the weighted mean absolute residual for method 1.  Parameters and mse
 * are written only on success.
 *
 * The bound exports take the data, optional weights, intervalType (0
 * confidence, 1 prediction; other: -20061 after the count check) and a level
 * in (0, 1) (else -20053), and write upper[n] and lower[n]; the confidence
 * type also writes the half-widths of the parameters (set to 0 after an
 * error; the prediction type leaves them as they were).  A non-finite
 * parameter gives -20068.  A zero weight makes that point's prediction
 * bound infinite.
 */
/* Least-squares line y = slope x + intercept, unweighted.  -20006 n < 2.
 * All x equal gives a non-finite line with status 0. */
QEN_API StatusCode QenFunc117(const double* x, double* y, int32_t n,
                              double* bestFit, double* slope,
                              double* intercept, double* mse);
/* The line by any method.  Method 1 alternates weighted medians (-20055
 * when two x are exactly 0); n = 2 gives the line through both points. */
QEN_API StatusCode QenFunc288(const double* x, double* y, double* weights,
                              int32_t n, uint32_t method, double tolerance,
                              double* bestFit, double* slope,
                              double* intercept, double* mse);
/* Bounds of a line.  -20007 n < 3. */
QEN_API StatusCode QenFunc293(const double* x, const double* y,
                              const double* weights, int32_t n,
                              int32_t intervalType, double level,
                              double slope, double intercept, double* upper,
                              double* lower, double* slopeHalfWidth,
                              double* interceptHalfWidth);

/* Exponential y = a exp(b x), unweighted, in closed form: the line of
 * ln |y| against x over the points of the majority sign of y, weighted by
 * y^2.  -20006 n < 2; -20037 fewer than two such points. */
QEN_API StatusCode QenFunc73(const double* x, double* y, int32_t n,
                             double* bestFit, double* a, double* b,
                             double* mse);
/* Exponential by any method; least squares by Gauss-Newton from the closed
 * form. */
QEN_API StatusCode QenFunc286(const double* x, double* y, double* weights,
                              int32_t n, uint32_t method, double tolerance,
                              double* bestFit, double* a, double* b,
                              double* mse);
/* Bounds of an exponential.  -20007 n < 3. */
QEN_API StatusCode QenFunc291(const double* x, const double* y,
                              const double* weights, int32_t n,
                              int32_t intervalType, double level, double a,
                              double b, double* upper, double* lower,
                              double* aHalfWidth, double* bHalfWidth);
/* Power y = a x^b, every x > 0 (-20140, tested after the weights), by any
 * method.  -20006 n < 2; -20037 fewer than two points of the majority sign
 * of y. */
QEN_API StatusCode QenFunc290(const double* x, double* y, double* weights,
                              int32_t n, uint32_t method, double tolerance,
                              double* bestFit, double* a, double* b,
                              double* mse);
/* Bounds of a power curve.  -20007 n < 3; -20140 an x <= 0 (after the
 * level). */
QEN_API StatusCode QenFunc295(const double* x, const double* y,
                              const double* weights, int32_t n,
                              int32_t intervalType, double level, double a,
                              double b, double* upper, double* lower,
                              double* aHalfWidth, double* bHalfWidth);

/* Gaussian peak y = amplitude exp(-(x - center)^2 / (2 stdDev^2)) by any
 * method; least squares by steepest descent with step halving.
 * initialGuess [3] (amplitude, center, stdDev) may be null; with a
 * non-finite element it is not used and the start comes from the largest
 * |y| and the points above a tenth of it.  -20007 n < 3; -20068 a
 * non-finite x; -20026 a start width that is 0 or not finite (a guessed
 * stdDev of 0, or only the peak above a tenth of its height).  The returned
 * stdDev is positive. */
QEN_API StatusCode QenFunc287(const double* x, double* y, double* weights,
                              int32_t n, uint32_t method, double tolerance,
                              const double* initialGuess, double* bestFit,
                              double* amplitude, double* center,
                              double* stdDev, double* mse);
/* Bounds of a Gaussian peak.  -20069 n < 4; confidence bounds with
 * stdDev 0: -20026. */
QEN_API StatusCode QenFunc292(const double* x, const double* y,
                              const double* weights, int32_t n,
                              int32_t intervalType, double level,
                              double amplitude, double center, double stdDev,
                              double* upper, double* lower,
                              double* amplitudeHalfWidth,
                              double* centerHalfWidth,
                              double* stdDevHalfWidth);
/* Logarithm y = a log_base(b x) by any method; a base <= 0 means e (2.71828
 * is the value that stands for e; 10 gives log10).  x must be all > 0 or
 * all < 0 (-20036, after the weights); b takes the sign of x.  -20006
 * n < 2.  A base of 1 or NaN gives a non-finite fit with status 0. */
QEN_API StatusCode QenFunc289(const double* x, double* y, double* weights,
                              int32_t n, double base, uint32_t method,
                              double tolerance, double* bestFit, double* a,
                              double* b, double* mse);
/* Bounds of a logarithm curve.  -20007 n < 3; a point with b x <= 0 gets
 * NaN or infinite bounds. */
QEN_API StatusCode QenFunc294(const double* x, const double* y,
                              const double* weights, int32_t n, double base,
                              int32_t intervalType, double level, double a,
                              double b, double* upper, double* lower,
                              double* aHalfWidth, double* bHalfWidth);

/* ---- Linear least squares and polynomial fits ------------------------ */
/* Weighted linear least squares for a row-major n x k design matrix H (row
 * i holds the k basis values of point i): the k coefficients coef minimising
 * sum_i |w_i| (sum_j H_ij coef_j - y_i)^2.  algorithm: 0 SVD (every nonzero
 * singular value used), 1, 2 and 3 Householder QR, 4 normal equations by
 * LU, 5 normal equations by Cholesky, 6 SVD dropping the singular values at
 * or below n * s_max * DBL_EPSILON (minimum-norm solution).  Checks in
 * order: k < 1: -20021; n < k: -20037; algorithm outside 0..6: -20061; an
 * infinite or NaN value in H, y or the weights: -20068 (nothing written).
 * An exact zero on R's diagonal or an exactly singular normal matrix gives
 * -20041, a failed Cholesky factorization -20071.  On an error coef and
 * covariance may be partly written. */

/* Weighted fit with all outputs.  stdDev[n] may be null (unweighted);
 * otherwise w_i = 1 / stdDev_i^2, and 1 where stdDev_i is exactly 0 (a NaN
 * stdDev_i, or one so small that w_i overflows, gives -20068).
 * bestFit[n] = H coef and *mse = sum w_i (y_i - bestFit_i)^2 / n are
 * written together, only on success and only when both are non-null
 * (either may be null).
 * covariance[k*k] (may be null) receives (H^T W H)^-1, not scaled by the
 * residual variance.  -20001 when scratch cannot be had. */
QEN_API StatusCode QenFunc86(const double* H, int32_t n, int32_t k,
                             const double* y, const double* stdDev,
                             int32_t algorithm, double* bestFit, double* coef,
                             double* covariance, double* mse);
/* Unweighted fit, coefficients coef[k] only. */
QEN_API StatusCode QenFunc239(const double* H, int32_t n, int32_t k,
                              const double* y, double* coef,
                              int32_t algorithm);

/* ---- Nonlinear fit of a caller's model ------------------------------- */
/* The caller's model: its value at x for the coefficient vector (count =
 * nCoef values).  It is called on the calling thread only, inside the fit;
 * the vector is the library's own and valid only during the call (read it,
 * do not keep it).  A ctypes host passes
 * CFUNCTYPE(c_double, c_double, POINTER(c_double), c_int32). */
typedef double (*ModelFunction)(double x, const double* coefficients,
                                int32_t count);

/* Levenberg-Marquardt fit of coef[nCoef] (in: the guess; out: the last
 * accepted coefficients, also on an error) to the points x[n], y[n] by
 * minimising the sum of (y_i - model(x_i))^2, derivatives by central
 * differences.  Steps damp the diagonal of the curvature matrix by
 * 1 + lambda (lambda from 0.001, times 10 after a rejected step, one
 * whose chi-square is higher, NaN or infinite, and times 0.1 after an
 * accepted one); the fit ends
 * at its second accepted step whose decrease is below 0.001 or below 1e-5
 * of the chi-square, or when a damped diagonal overflows (both success).
 * When both bestFit[n] and mse are given (either may be null) and the
 * status is 0, they receive the model at x_i and the mean squared residual;
 * otherwise neither is written.  -20003 when n < 1, -20037 when n < nCoef,
 * -20003 when nCoef < 1, -20001 when memory runs out, and the errors of the
 * least-squares solve of the damped system.
 *
 * QenFunc131 and QenFunc338 take an iteration limit (< 0: none): reaching it
 * gives -20062, with nothing but coef written, unless the last trial's
 * chi-square agrees with the current one to 1e-6 of the smaller; a limit of
 * 0 takes no step (status 0; bestFit and mse at the guess).  The host's two
 * calling conventions of the model are one on this platform: QenFunc130 and
 * QenFunc339 behave identically, as do QenFunc131 and QenFunc338. */
QEN_API StatusCode QenFunc130(const double* x, const double* y,
                              double* bestFit, int32_t n, ModelFunction model,
                              double* coef, int32_t nCoef, double* mse);
QEN_API StatusCode QenFunc131(const double* x, const double* y,
                              double* bestFit, int32_t n,
                              int32_t maxIterations, ModelFunction model,
                              double* coef, int32_t nCoef, double* mse);
QEN_API StatusCode QenFunc338(const double* x, const double* y,
                              double* bestFit, int32_t n,
                              int32_t maxIterations, ModelFunction model,
                              double* coef, int32_t nCoef, double* mse);
QEN_API StatusCode QenFunc339(const double* x, const double* y,
                              double* bestFit, int32_t n, ModelFunction model,
                              double* coef, int32_t nCoef, double* mse);

/* ---- Interpolation and splines --------------------------------------- */
/* Tabulated data x[n], y[n] (never written); -20003 when n < 1, -20001 when
 * scratch cannot be had.  Infinite and NaN inputs propagate into the
 * results. */

/* Value *y0 at x0 of the polynomial of degree n-1 through the n points
 * (Neville's tableau, started at the node nearest x0); *error is the last
 * correction, the difference from an interpolant through n-1 of the points.
 * -20049 when two abscissae are equal: *y0 then holds a partial sum and
 * *error is not written. */
QEN_API StatusCode QenFunc138(const double* x, const double* y, int32_t n,
                              double x0, double* y0, double* error);
/* Value *y0 at x0 of the diagonal rational function through the n points
 * (Bulirsch-Stoer tableau); *error is the last correction.  x0 equal to a
 * node gives that node's y with error 0.  Scaling y scales the result.
 * -20050 when the function has a pole at x0: *y0 then holds a partial sum
 * and *error is not written. */
QEN_API StatusCode QenFunc146(const double* x, const double* y, int32_t n,
                              double x0, double* y0, double* error);
/* Value *y0 at x0 of the cubic spline through the n points with the second
 * derivatives y2[n] (from QenFunc164).  x must be ascending or descending;
 * beyond the ends the first or last cubic is extended.  -20049 when the
 * interval found has zero width (always for n = 1); *y0 is then not
 * written. */
QEN_API StatusCode QenFunc163(const double* x, const double* y,
                              const double* y2, int32_t n, double x0,
                              double* y0);
/* Second derivatives y2[n] of the cubic spline through the n points.  An end
 * slope above 9.9e29 makes that end natural (zero second derivative); any
 * other value, NaN included, is the first derivative there.  n = 1 gives
 * y2[0] = 0.  -20049 when two of three neighbouring abscissae are equal; y2
 * is then partly written. */
QEN_API StatusCode QenFunc164(const double* x, const double* y, int32_t n,
                              double firstSlope, double lastSlope,
                              double* y2);
/* Smoothing spline: fitted[n] (null: over y) = the values at x of the
 * piecewise cubic f with natural ends that minimises
 *   p sum |w_i| (y_i - f(x_i))^2 + (1 - p) sum_k |s_k| int_k f''(t)^2 dt,
 * the integral over [x_k, x_(k+1)], p = balance, w = weights[n] (null: all
 * 1), s = smoothness[n-1] (null: all 1).  With equal |s_k| f is the
 * natural cubic smoothing spline; a larger |s_k| smooths interval k more
 * (f'' then jumps where s changes, |s_k| f'' being continuous).
 * p = 0 gives the weighted least-squares line, p = 1 the data themselves; p
 * outside [0, 1] becomes 8 / (8 + H^3) with H = (x[n-1] - x[0]) / n.
 * -20006 when n < 2; n = 2 returns the data.  p = 1: the data are copied
 * first, then -20049 when two of three neighbouring abscissae are equal.
 * Otherwise -20049 unless x is strictly increasing, -20141 for a zero
 * weight, then a zero smoothness factor, and -20008 for 3 <= n <= 6 (the
 * banded system is narrower than its five bands); nothing is written on
 * those errors. */
QEN_API StatusCode QenFunc285(const double* x, double* y,
                              const double* weights, int32_t n,
                              double balance, const double* smoothness,
                              double* fitted);

/* ---- Polynomial roots ------------------------------------------------- */
/* Roots are written as ComplexValue from roots[0] on; roots has room for
 * n - 1 values and only the first d (the degree after dropping zero leading
 * coefficients) are written.  No pointer may be null when n > 1. */

/* All roots of c[0] x^(n-1) + ... + c[n-1] (real, descending powers) by a
 * damped Newton search with deflation: roots at zero first, then in the order
 * found.  Codes in order: n < 1: -20003; scratch: -20001; a coefficient
 * infinite or NaN: -20063 (nothing written); fewer than two coefficients
 * after dropping zero leading ones: -20063; the search for one root fails
 * (more than 100 unsuccessful rounds, or more than 1000 steps): -20062,
 * with the roots found before it written. */
QEN_API StatusCode QenFunc231(const double* c, int32_t n, ComplexValue* roots);
/* All roots of c[0] + c[1] x + ... + c[n-1] x^(n-1) (real, ascending powers)
 * with their multiplicities: each distinct root written as many consecutive
 * times as it occurs, the zero root last.  Codes in order: n < 1: -20003;
 * scratch: -20001; a coefficient infinite, NaN or at the double range limit:
 * -20063; all coefficients zero: -20111; only the constant term non-zero:
 * -20021; an error of the SVD, QR or eigenvalue routines passed on.  Nothing
 * is written on an error. */
QEN_API StatusCode QenFunc299(const double* c, int32_t n, ComplexValue* roots);
/* The same for complex coefficients (a non-finite real or imaginary part:
 * -20063). */
QEN_API StatusCode QenFunc300(const ComplexValue* c, int32_t n,
                              ComplexValue* roots);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* QUENMATH_H */
