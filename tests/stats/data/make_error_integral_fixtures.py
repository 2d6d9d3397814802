#!/usr/bin/python3
"""Writes error_integral_fixtures.txt: reference values of the error
functions, Dawson's and Fresnel's integrals, the exponential, sine, cosine and
hyperbolic integrals, the dilogarithm and the Riemann zeta function, computed
with mpmath at 40 significant digits (more where a function cancels) and
rounded once to the nearest double.

Run from this folder:  /usr/bin/python3 make_error_integral_fixtures.py

Format, one point per line, values printed with 17 significant digits:
    erf x value        erfc x value       dawson x value
    fresnel x S C      (integrals of sin and cos of pi t^2 / 2 from 0 to x)
    expn n x value     (E_n(x))
    si x value   ci x value   shi x value   chi x value
    spence x value     (the dilogarithm Li2(1 - x))
    zeta x value
Every argument is an exact double.
"""
import mpmath
from mpmath import mp, mpf

mp.dps = 40
lines = []


def d(v):
    return "%.17g" % float(v)


def add(key, args, *values):
    lines.append(" ".join([key] + [d(a) for a in args] + [d(v) for v in values]))


def both_sides(points, rel=1e-9):
    # Each boundary point, and one point just below and just above it.
    out = []
    for p in points:
        out += [p * (1 - rel), p, p * (1 + rel)]
    return out


# Error functions: the rational branches meet at |x| = 1 and 8.
erf_points = [1e-300, 1e-10, 0.01, 0.25, 0.5, 0.75, 2.0, 3.0, 4.5, 6.0, 10.0,
              15.0, 20.0, 26.0, 27.0] + both_sides([1.0, 8.0])
for x in erf_points:
    for s in (1, -1):
        add("erf", [s * x], mpmath.erf(mpf(s * x)))
        add("erfc", [s * x], mpmath.erfc(mpf(s * x)))

# Dawson's integral x 1F1(1; 3/2; -x^2): branches at 3.25, 6.25 and 1e9.
for x in [1e-8, 0.1, 0.5, 1.0, 1.5, 2.0, 3.0, 4.0, 5.0, 8.0, 20.0, 100.0,
          1e4, 1e6, 2e9] + both_sides([3.25, 6.25, 1e9]):
    for s in (1, -1):
        v = mpf(s * x)
        add("dawson", [s * x], v * mpmath.hyp1f1(1, mpf(3) / 2, -v * v))

# Fresnel integrals: branches at x^2 = 2.5625 and |x| = 36974.
for x in [1e-5, 0.1, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 5.0, 10.0, 31.5, 100.0,
          1000.0, 1e4, 36973.0] + both_sides([2.5625 ** 0.5]):
    for s in (1, -1):
        v = mpf(s * x)
        add("fresnel", [s * x], mpmath.fresnels(v), mpmath.fresnelc(v))


# E_n(x): series for x <= 1, continued fraction above, asymptotic expansion
# for n > 5000, the power term dropped from n = 170 on.  mpmath sums with
# cancellation for large n and x, so the working precision grows with both
# and every value is checked against a second evaluation at a higher one.
def expn(n, x):
    digits = 40 + n // 5 + int(x)
    values = []
    for extra in (0, 30):
        with mp.workdps(digits + extra):
            values.append(mpmath.expint(n, mpf(x)))
    assert abs(values[0] - values[1]) <= abs(values[1]) * mpf(10) ** -30, (n, x)
    return values[1]


for n in [0, 1, 2, 3, 5, 10, 30]:
    for x in [1e-6, 0.01, 0.25, 0.5, 0.999, 1.0, 1.001, 2.0, 5.0, 20.0, 50.0,
              300.0, 700.0]:
        add("expn", [n, x], expn(n, x))
for n in [100, 169, 170, 171, 200, 1000]:
    for x in [0.001, 0.5, 1.0, 3.0]:
        add("expn", [n, x], expn(n, x))
for n in [4999, 5000, 5001, 6000, 20000]:
    for x in [0.5, 1.0, 2.0, 10.0]:
        add("expn", [n, x], expn(n, x))

# Sine and cosine integrals: branches at 4 and 8.  Ci(-x) is taken as Ci(x),
# the real part of the principal value.
for x in [1e-8, 0.1, 0.5, 1.0, 2.0, 3.0, 5.0, 6.0, 10.0, 20.0, 50.0, 100.0,
          1e3, 1e5, 1e8, 1e10] + both_sides([4.0, 8.0]):
    v = mpf(x)
    add("si", [x], mpmath.si(v))
    add("si", [-x], -mpmath.si(v))
    add("ci", [x], mpmath.ci(v))

# Hyperbolic sine and cosine integrals: branches at 8, 18, 88 and 880 (exp
# overflows above 709.78).
for x in [1e-8, 0.1, 0.5, 1.0, 2.0, 5.0, 10.0, 12.0, 15.0, 25.0, 40.0, 60.0,
          100.0, 200.0, 400.0, 600.0, 700.0, 709.0] + both_sides([8.0, 18.0, 88.0]):
    v = mpf(x)
    add("shi", [x], mpmath.shi(v))
    add("shi", [-x], -mpmath.shi(v))
    add("chi", [x], mpmath.chi(v))

# Dilogarithm Li2(1 - x): branches at 0.5, 1.5 and 2.
for x in [1e-10, 0.01, 0.1, 0.3, 0.7, 0.9, 0.999, 1.001, 1.2, 1.7, 3.0, 10.0,
          100.0, 1e6, 1e12] + both_sides([0.5, 1.5, 2.0]):
    add("spence", [x], mpmath.polylog(2, 1 - mpf(x)))

# Riemann zeta: the pole at 1, the table of integers below 31, branches at
# 10, 50 and 127, the reflection for x < 0 down to -30.8148.
zeta_points = [0.0, 0.25, 0.5, 0.9, 0.999, 1.001, 1.1, 1.5, 2.5, 3.7, 7.25,
               12.5, 20.5, 30.5, 31.0, 40.0, 64.0, 75.5, 100.0, 126.0, 127.0,
               128.0, -0.5, -1.0, -1.5, -3.0, -7.5, -11.0, -15.25, -20.5,
               -25.0, -29.5, -30.5, -30.8] + both_sides([10.0, 50.0])
zeta_points += [float(n) for n in range(2, 31)]
for x in zeta_points:
    add("zeta", [x], mpmath.zeta(mpf(x)))

with open("error_integral_fixtures.txt", "w") as f:
    f.write("# Made by make_error_integral_fixtures.py (mpmath %s)\n" % mpmath.__version__)
    f.write("\n".join(lines) + "\n")
