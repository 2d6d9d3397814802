#!/usr/bin/python3
"""Writes elliptic_fixtures.txt: reference values of the complete and
incomplete elliptic integrals of the first and second kind and of the Jacobi
elliptic functions with their amplitude, all in the parameter m (the square
of the modulus), computed with mpmath at 40 significant digits and rounded
once to the nearest double.

Run from this folder:  /usr/bin/python3 make_elliptic_fixtures.py

Format, one point per line, values printed with 17 significant digits:
    ellipk m K(m)            ellipe m E(m)
    ellipf phi m F(phi|m)    ellipeinc phi m E(phi|m)
    jacobi u m sn cn dn am
Every argument is an exact double (phi values near multiples of pi/2 are the
doubles nearest to them, and the reference is taken at that double).
"""
import math

import mpmath
from mpmath import mp, mpf

mp.dps = 40
lines = []


def d(v):
    return "%.17g" % float(v)


def add(key, args, *values):
    lines.append(" ".join([key] + [d(a) for a in args] + [d(v) for v in values]))


# Complete integrals; K switches to its logarithmic form at 1 - m = 7e-6.
ms = [0.0, 1e-12, 1e-6, 0.01, 0.1, 0.25, 0.3, 0.5, 0.7, 0.9, 0.99, 0.9999,
      1 - 1e-5, 1 - 7.1e-6, 1 - 6.9e-6, 1 - 1e-6, 1 - 1e-9, 1 - 1e-12]
for m in ms:
    add("ellipk", [m], mpmath.ellipk(mpf(m)))
    add("ellipe", [m], mpmath.ellipe(mpf(m)))

# Incomplete integrals: the first quadrant, the reduction by half periods,
# the doubles nearest to odd multiples of pi/2, m = 1 and m near 1.
half_pi = math.pi / 2
phis = [1e-8, 0.1, 0.5, 1.0, 1.2, 1.5, half_pi, math.nextafter(half_pi, 0.0),
        math.nextafter(half_pi, 4.0), 2.0, 3.0, math.pi, 3 * half_pi, 4.0, 5.0,
        5 * half_pi, 10.0, 30.0, 100.0]
for m in [1e-9, 0.05, 0.3, 0.5, 0.8, 0.95, 0.999, 0.999999]:
    for phi in phis:
        for s in (1, -1):
            p = mpf(s * phi)
            add("ellipf", [s * phi, m], mpmath.ellipf(p, mpf(m)))
            add("ellipeinc", [s * phi, m], mpmath.ellipe(p, mpf(m)))
for phi in [0.1, 0.5, 1.0, 1.5]:
    add("ellipf", [phi, 1.0], mpmath.ellipf(mpf(phi), 1))
for phi in [0.1, 1.0, 2.0, 3.0, 5.0, 10.0]:
    add("ellipeinc", [phi, 1.0], mpmath.ellipe(mpf(phi), 1))


# Jacobi functions.  The amplitude am(u|m) is atan2(sn, cn) moved by whole
# turns to lie next to pi u / (2 K), from which it differs by less than pi/2.
def amplitude(u, m, sn, cn):
    if m == 1:
        return 2 * mpmath.atan(mpmath.exp(u)) - mpmath.pi / 2
    base = mpmath.atan2(sn, cn)
    linear = mpmath.pi * u / (2 * mpmath.ellipk(m))
    turns = mpmath.nint((linear - base) / (2 * mpmath.pi))
    return base + 2 * mpmath.pi * turns


for m in [0.0, 1e-10, 1e-9 * (1 - 1e-6), 1e-9 * (1 + 1e-6), 1e-6, 0.1, 0.3,
          0.5, 0.7, 0.9, 0.99, 0.999999, 0.999999999 * (1 - 1e-10),
          0.999999999 * (1 + 1e-10), 1.0]:
    for u in [-3.0, -0.5, 1e-6, 0.2, 0.5, 1.0, 2.0, 3.5, 5.0, 10.0]:
        um, mm = mpf(u), mpf(m)
        sn = mpmath.ellipfun("sn", um, m=mm)
        cn = mpmath.ellipfun("cn", um, m=mm)
        dn = mpmath.ellipfun("dn", um, m=mm)
        add("jacobi", [u, m], sn, cn, dn, amplitude(um, mm, sn, cn))

with open("elliptic_fixtures.txt", "w") as f:
    f.write("# Made by make_elliptic_fixtures.py (mpmath %s)\n" % mpmath.__version__)
    f.write("\n".join(lines) + "\n")
