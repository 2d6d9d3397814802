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
