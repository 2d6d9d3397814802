/* A C host of the IIR cascade record: the layout it sees through the public
 * header, and the record's life cycle through the exports.  Exit code 0 when
 * everything behaved. */
#include <quenmath.h>

#include <stddef.h>
#include <stdio.h>

_Static_assert(sizeof(IIRFilter) == 56, "IIRFilter is 56 bytes");
_Static_assert(offsetof(IIRFilter, type) == 0, "type at 0");
_Static_assert(offsetof(IIRFilter, order) == 4, "order at 4");
_Static_assert(offsetof(IIRFilter, reset) == 8, "reset at 8");
_Static_assert(offsetof(IIRFilter, aCount) == 12, "aCount at 12");
_Static_assert(offsetof(IIRFilter, a) == 16, "a at 16");
_Static_assert(offsetof(IIRFilter, bCount) == 24, "bCount at 24");
_Static_assert(offsetof(IIRFilter, b) == 32, "b at 32");
_Static_assert(offsetof(IIRFilter, stateCount) == 40, "stateCount at 40");
_Static_assert(offsetof(IIRFilter, state) == 48, "state at 48");

static int failures = 0;

static void expect(int ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
  }
}

int main(void) {
  /* A third-order bandpass record: two fourth-order sections. */
  IIRFilter* f = QenFunc233(2, 3);
  expect(f != NULL, "record allocated");
  if (f == NULL) return 1;
  expect(f->aCount == 8 && f->bCount == 10 && f->stateCount == 8, "counts");
  expect((char*)f->a == (char*)f + 56, "a right behind the header");
  expect(f->b == f->a + 8 && f->state == f->b + 10, "b, then state");

  /* The host writes the coefficients: y[n] = x[n] + 0.5 y[n-1] in the first
   * section, identity in the second. */
  f->a[0] = -0.5;
  f->b[0] = 1.0;
  f->b[5] = 1.0;
  double x[4] = {1.0, 0.0, 0.0, 0.0};
  double y[4];
  expect(QenFunc91(x, 4, f, y) == 0, "filtering");
  expect(y[0] == 1.0 && y[1] == 0.5 && y[2] == 0.25 && y[3] == 0.125, "impulse response");
  expect(f->state[0] == 0.125, "state carried");
  QenFunc235(f);
  expect(f->reset == 1, "reset requested");
  expect(QenFunc91(x, 0, f, y) == -20003, "n = 0 after the reset");
  expect(f->reset == 0 && f->state[0] == 0.0, "reset carried out");

  double a[7];
  double b[7];
  expect(QenFunc236(f, a, 7, b, 7) == 0, "direct form");
  expect(a[0] == 1.0 && a[1] == -0.5 && b[0] == 1.0 && b[1] == 0.0, "direct form values");
  expect(QenFunc236(f, a, 6, b, 7) == -20066, "too short a direct form");
  QenFunc234(f);
  QenFunc234(NULL);

  /* A design into a new record: a second-order Butterworth lowpass at a
   * quarter of the sampling rate, b = (1, 2, 1)/(2 + sqrt 2). */
  f = QenFunc233(0, 2);
  expect(f != NULL && QenFunc18(1000.0, 250.0, 0.0, f) == 0, "Butterworth design");
  if (f != NULL) {
    expect(f->b[0] > 0.292893 && f->b[0] < 0.292894 && f->b[1] > 0.585786 &&
               f->b[1] < 0.585787,
           "Butterworth coefficients");
    QenFunc234(f);
  }
  expect(QenFunc19(0, 0, 1000.0, 250.0, 0.0, a, 7, b, 7) == -20001, "one call, order 0");
  expect(QenFunc233(4, 1) == NULL, "bad type");
  if (failures == 0) printf("IIR record host: all checks passed\n");
  return failures == 0 ? 0 : 1;
}
