#!/usr/bin/python3
"""Writes interpolation_fixtures.txt: reference values for the polynomial,
rational and cubic-spline interpolation tests.

Run from this folder:  /usr/bin/python3 make_interpolation_fixtures.py

One case per line, values printed with 17 significant digits:
    neville n x[n] y[n] x0 p p_without_last p_without_first
        p: the interpolating polynomial through all points at x0
        (scipy.interpolate.BarycentricInterpolator); the other two are the
        interpolants through the points without the last and without the
        first node, the two candidates of the error estimate.
    rational n x[n] y[n] x0 r
        y = R(x) for a rational R with numerator degree floor((n-1)/2) and
        denominator degree ceil((n-1)/2), the degrees of the diagonal
        tableau (denominator without zeros near the nodes); r = R(x0) computed in 40-digit arithmetic (mpmath).
    spline n firstSlope lastSlope x[n] y[n] y2[n] m x0[m] s[m]
        scipy.interpolate.CubicSpline; a slope of 1e30 marks a natural end
        (second derivative 0), any other value a clamped first derivative.
        y2 = second derivatives at the nodes, s = spline values at x0
        (points beyond the ends use the end cubics, as CubicSpline
        extrapolates).
"""
import mpmath
import numpy as np
from scipy.interpolate import BarycentricInterpolator, CubicSpline

rng = np.random.default_rng(20261227)
mpmath.mp.dps = 40
NATURAL = 1e30
lines = []


def fmt(values):
    return " ".join("%.17g" % v for v in values)


def neville(x, y, x0):
    p = BarycentricInterpolator(x, y)(x0)
    pl = BarycentricInterpolator(x[:-1], y[:-1])(x0) if len(x) > 1 else y[0]
    pf = BarycentricInterpolator(x[1:], y[1:])(x0) if len(x) > 1 else y[0]
    lines.append("neville %d %s %s %s" % (len(x), fmt(x), fmt(y),
                                          fmt([x0, p, pl, pf])))


# Unsorted nodes, a smooth function and random data, inside and just outside.
for n, x0 in [(3, 0.37), (5, -0.81), (7, 0.05), (9, 1.1), (12, 0.5)]:
    x = rng.permutation(np.cos(np.pi * (np.arange(n) + 0.5) / n))
    neville(x, np.exp(x) * np.sin(3 * x), x0)
for n, x0 in [(4, 2.2), (6, 4.9), (8, -0.3)]:
    x = np.sort(rng.uniform(0.0, 5.0, n))
    neville(x, rng.normal(size=n), x0)


def rational(x, num, den, x0):
    def r(t):
        t = mpmath.mpf(float(t))
        return (mpmath.polyval([mpmath.mpf(c) for c in num], t) /
                mpmath.polyval([mpmath.mpf(c) for c in den], t))
    y = [float(r(t)) for t in x]
    lines.append("rational %d %s %s %s" % (len(x), fmt(x), fmt(y),
                                           fmt([x0, float(r(x0))])))


for n, x0, scale in [(3, 0.45, 1.0), (4, 1.7, 1.0), (5, 2.35, 1.0),
                     (6, 0.9, 1.0), (7, 3.3, 1.0), (8, 1.25, 1.0),
                     (5, 2.35, 1e-9), (5, 2.35, 1e-12), (7, 3.3, 1e6)]:
    nu = (n - 1) // 2    # numerator degree floor((n-1)/2)
    de = n // 2          # denominator degree ceil((n-1)/2)
    num = list(scale * rng.uniform(0.5, 2.0, nu + 1))
    # Denominator 1 + sum of squares of shifted terms has no real zero.
    den = [0.0] * (de + 1)
    den[-1] = 1.0
    if de >= 1:
        q = np.poly1d([1.0])
        for _ in range(de // 2):
            a = rng.uniform(-1.0, 4.0)
            q = q * np.poly1d([1.0, -2 * a, a * a + 0.5])
        if de % 2 == 1:
            q = q * np.poly1d([1.0, 3.0])  # zero at -3, away from the nodes
        den = list(q.coeffs)
    x = np.sort(rng.uniform(0.0, 4.0, n))
    rational(x, num, den, x0)


def spline(x, y, first, last, x0):
    bc = (((2, 0.0) if first == NATURAL else (1, first)),
          ((2, 0.0) if last == NATURAL else (1, last)))
    cs = CubicSpline(x, y, bc_type=bc)
    lines.append("spline %d %s %s %s %s %d %s %s" % (
        len(x), fmt([first, last]), fmt(x), fmt(y), fmt(cs(x, 2)), len(x0),
        fmt(x0), fmt(cs(x0))))


for n, first, last in [(2, NATURAL, NATURAL), (2, 0.5, -1.5),
                       (3, NATURAL, 2.0), (5, NATURAL, NATURAL),
                       (8, 1.0, -0.5), (8, NATURAL, 3.0), (11, -2.0, NATURAL),
                       (11, 0.0, 0.0)]:
    x = np.cumsum(rng.uniform(0.2, 1.5, n))
    y = np.sin(x) + rng.normal(scale=0.1, size=n)
    inside = rng.uniform(x[0], x[-1], 5)
    x0 = np.concatenate([[x[0] - 0.7, x[-1] + 0.9, x[n // 2]], inside])
    spline(x, y, first, last, x0)

with open("interpolation_fixtures.txt", "w") as out:
    out.write("\n".join(lines) + "\n")
