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

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* QUENMATH_H */
