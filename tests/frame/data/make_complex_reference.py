#!/usr/bin/python3
"""Writes complex_reference.txt: reference values for the complex arithmetic.

Run from this folder: /usr/bin/python3 make_complex_reference.py

Each line is an operation name followed by its inputs and the two parts of
the result, all as C99 hex floats so that they read back exactly.

  add, sub, mul, div   aRe aIm bRe bIm  re im   (Python's complex operators)
  lin                  xRe xIm aRe aIm bRe bIm  re im   (a * x + b)
  exp, log, log10,
  recip, sqrt          x y  re im                (cmath; 1 / z)
  pow                  x y p  re im              (z ** p in mpmath, 40 digits)

Python's complex + - * / are the textbook sum, difference and product and
Smith's quotient in IEEE double, so the first group is exact.  The others
come from independent, more careful code and are compared with a tolerance.
"""
import cmath
import random

import mpmath

rng = random.Random(20260611)


def value():
    """A double of random sign with a magnitude spread over 1e-3 .. 1e3."""
    return rng.choice((-1.0, 1.0)) * 10.0 ** rng.uniform(-3.0, 3.0)


def cvalue():
    return complex(value(), value())


def h(v):
    return float(v).hex()


lines = []
for _ in range(30):
    a, b = cvalue(), cvalue()
    for name, r in (("add", a + b), ("sub", a - b), ("mul", a * b),
                    ("div", a / b)):
        lines.append([name, a.real, a.imag, b.real, b.imag, r.real, r.imag])
# Quotients by divisors with equal-size parts, and by purely real and purely
# imaginary divisors, exercise both branches and the tie between them.
for b in (complex(3.0, 3.0), complex(-2.5, 2.5), complex(4.0, 0.0),
          complex(0.0, -8.0), complex(1e-3, -1e-3)):
    a = cvalue()
    r = a / b
    lines.append(["div", a.real, a.imag, b.real, b.imag, r.real, r.imag])
for _ in range(12):
    x, a, b = cvalue(), cvalue(), cvalue()
    r = a * x + b
    lines.append(["lin", x.real, x.imag, a.real, a.imag, b.real, b.imag,
                  r.real, r.imag])
for _ in range(25):
    z = cvalue()
    e = complex(rng.uniform(-20.0, 20.0), rng.uniform(-10.0, 10.0))
    for name, arg, r in (("exp", e, cmath.exp(e)), ("log", z, cmath.log(z)),
                         ("log10", z, cmath.log10(z)), ("recip", z, 1 / z),
                         ("sqrt", z, cmath.sqrt(z))):
        lines.append([name, arg.real, arg.imag, r.real, r.imag])

mpmath.mp.dps = 40
for _ in range(25):
    z = cvalue()
    p = rng.choice((rng.uniform(-4.0, 4.0), float(rng.randint(-3, 3))))
    r = mpmath.power(mpmath.mpc(z.real, z.imag), mpmath.mpf(p))
    lines.append(["pow", z.real, z.imag, p, float(r.real), float(r.imag)])

with open("complex_reference.txt", "w") as out:
    for line in lines:
        out.write(" ".join([line[0]] + [h(v) for v in line[1:]]) + "\n")
