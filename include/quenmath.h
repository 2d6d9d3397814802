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

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* QUENMATH_H */
