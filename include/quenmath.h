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
/* The ny - nh + 1 values x whose convolution with h is y.  -20008 when
 * nh > ny; -20060 when the kernel's spectrum has a zero bin (x untouched). */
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
 * -20049 when W^j = 1 for some 0 < j < M (the points coincide). */
QEN_API StatusCode QenFunc351(ComplexValue* x, int32_t n, double A_re,
                              double A_im, double W_re, double W_im,
                              ComplexValue* y, int32_t M);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* QUENMATH_H */
