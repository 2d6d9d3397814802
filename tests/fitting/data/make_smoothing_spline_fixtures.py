#!/usr/bin/python3
"""Writes smoothing_spline_fixtures.txt: reference values of the smoothing
spline
    minimise  p sum_i w_i (y_i - f(x_i))^2
              + (1 - p) sum_k s_k (integral over [x_k, x_(k+1)] of f''^2)
at the abscissae.

Run from this folder:  /usr/bin/python3 make_smoothing_spline_fixtures.py

Oracles:
  scipy  scipy.interpolate.make_smoothing_spline(x, y, w, lam = (1 - p)/p)
         (all s_k = 1);
  dense  a direct solution of the minimisation over C1 piecewise cubics with
         knots at the abscissae (values and slopes at the nodes as the 2n
         unknowns, the exact integrals of f''^2 per interval), by a dense
         linear solve; with unit smoothness factors it agrees with
         scipy to 1e-9 (checked here);
  line   p = 0: numpy.polyfit(x, y, 1, w = sqrt(w)), the weighted
         least-squares line.
One case per line, values printed with 17 significant digits:
    smooth_<oracle> <n> <p> <hasWeights> <hasSmoothness> x[n] y[n] w[n] s[n-1] f[n]
w and s are written also when absent (all 1; the test then passes null).
"""
import numpy as np
from scipy.interpolate import make_smoothing_spline

rng = np.random.default_rng(285)
lines = []


def fmt(values):
    return " ".join("%.17g" % v for v in values)


def dense(x, y, w, s, p):
    """Values at x of the minimiser over C1 piecewise cubics."""
    n = len(x)
    m = np.zeros((2 * n, 2 * n))
    rhs = np.zeros(2 * n)
    # Data term on the values f_i (unknown 2i); slopes are unknown 2i+1.
    for i in range(n):
        m[2 * i, 2 * i] += p * w[i]
        rhs[2 * i] += p * w[i] * y[i]
    # Roughness: f'' on interval k in the Hermite basis, integrated exactly
    # by two-point Gauss-Legendre (f''^2 is quadratic).
    gauss = [0.5 - 0.5 / np.sqrt(3.0), 0.5 + 0.5 / np.sqrt(3.0)]
    for k in range(n - 1):
        h = x[k + 1] - x[k]
        K = np.zeros((4, 4))
        for t in gauss:
            b = np.array([(12 * t - 6) / h**2, (6 * t - 4) / h,
                          (6 - 12 * t) / h**2, (6 * t - 2) / h])
            K += 0.5 * h * np.outer(b, b)
        idx = [2 * k, 2 * k + 1, 2 * k + 2, 2 * k + 3]
        m[np.ix_(idx, idx)] += (1.0 - p) * s[k] * K
    z = np.linalg.solve(m, rhs)
    return z[0::2]


def case(oracle, x, y, w, s, p, has_w, has_s):
    n = len(x)
    if oracle == "scipy":
        f = make_smoothing_spline(x, y, w=w if has_w else None,
                                  lam=(1.0 - p) / p)(x)
    elif oracle == "dense":
        f = dense(x, y, w, s, p)
    else:
        c = np.polyfit(x, y, 1, w=np.sqrt(w))
        f = np.polyval(c, x)
    lines.append("smooth_%s %d %s %d %d %s %s %s %s %s" % (
        oracle, n, "%.17g" % p, has_w, has_s, fmt(x), fmt(y), fmt(w),
        fmt(s), fmt(f)))


def data(n, spread=1.0):
    x = np.cumsum(rng.uniform(0.3, 1.2, n) * spread)
    y = np.sin(x / spread) + rng.normal(scale=0.2, size=n)
    return x, y


# Self-check of the dense oracle against SciPy with unit factors.
x, y = data(14)
w = rng.uniform(0.5, 2.0, 14)
ref = make_smoothing_spline(x, y, w=w, lam=(1 - 0.6) / 0.6)(x)
assert np.max(np.abs(dense(x, y, w, np.ones(13), 0.6) - ref)) < 1e-9

for n, p, has_w in [(7, 0.5, 0), (12, 0.5, 0), (20, 0.9, 1), (9, 0.999, 0),
                    (16, 0.05, 1)]:
    x, y = data(n)
    w = rng.uniform(0.5, 2.0, n) if has_w else np.ones(n)
    case("scipy", x, y, w, np.ones(n - 1), p, has_w, 0)
for n, p, has_w in [(15, 0.2, 0), (15, 0.7, 1), (10, 0.95, 1)]:
    x, y = data(n, 2.0)
    w = rng.uniform(0.5, 2.0, n) if has_w else np.ones(n)
    s = rng.uniform(0.3, 3.0, n - 1)
    case("dense", x, y, w, s, p, has_w, 1)
for n, has_w in [(10, 1), (8, 0)]:
    x, y = data(n)
    w = rng.uniform(0.5, 2.0, n) if has_w else np.ones(n)
    case("line", x, y, w, np.ones(n - 1), 0.0, has_w, 0)
# The default balance for 11 points from 0 to 10.
x = np.linspace(0.0, 10.0, 11)
y = np.cos(x) + rng.normal(scale=0.2, size=11)
case("scipy", x, y, np.ones(11), np.ones(10), 8.0 / (8.0 + (10.0 / 11.0) ** 3),
     0, 0)

with open("smoothing_spline_fixtures.txt", "w") as out:
    out.write("\n".join(lines) + "\n")
