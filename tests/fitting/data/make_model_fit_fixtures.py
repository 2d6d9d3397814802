#!/usr/bin/python3
"""Reference values for the fixed-model fits (tests/fitting/model_fit_test.cpp).

Writes model_fit_fixtures.txt: lines "key v1 v2 ...".  Least squares comes
from numpy.polyfit and scipy.optimize.curve_fit, the least absolute residual
from the smallest mean absolute residual (exact over the lines through two
points for the line, scipy.optimize.minimize for the curves), and the bounds
from the weighted-regression formulas with scipy.stats.t.ppf.
"""
import itertools
import os

import numpy as np
from scipy import optimize, stats

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "model_fit_fixtures.txt")
lines = []


def put(key, values):
    lines.append(key + " " + " ".join(repr(float(v)) for v in np.ravel(values)))


def noise(n, scale):
    return scale * np.sin(7.3 * np.arange(n) + 0.4)


# Straight line
x = np.arange(10, dtype=float)
y = 1.5 * x - 2.0 + noise(10, 0.3)
w = 1.0 + (np.arange(10) % 3)
put("line_x", x)
put("line_y", y)
put("line_w", w)
put("line_ls", np.polyfit(x, y, 1))
put("line_wls", np.polyfit(x, y, 1, w=np.sqrt(w)))

# LAR on one outlier: the least mean absolute residual over the lines
# through two points (an L1 line passes through two of the points).
xo = np.arange(1, 10, dtype=float)
yo = 2.0 * xo + 1.0 + noise(9, 0.01)
yo[4] = 100.0
best = np.inf
for i, j in itertools.combinations(range(9), 2):
    s = (yo[i] - yo[j]) / (xo[i] - xo[j])
    c = yo[i] - s * xo[i]
    best = min(best, np.mean(np.abs(yo - s * xo - c)))
put("lar_x", xo)
put("lar_y", yo)
put("line_lar_min", [best])
sl, ic = np.polyfit(xo, yo, 1)
put("line_lar_ls", [np.mean(np.abs(yo - sl * xo - ic))])

# Bisquare: small noise and an outlier that pulls the least-squares line by
# less than the noise spread, against the line without the outlier.
xb = np.arange(20, dtype=float)
yb = 0.5 * xb + 2.0 + noise(20, 0.05)
yb[7] += 3.0
keep = np.arange(20) != 7
put("bis_x", xb)
put("bis_y", yb)
put("line_clean", np.polyfit(xb[keep], yb[keep], 1))


def bounds(f, J, yv, wv, level):
    n, p = J.shape
    wa = np.ones(n) if wv is None else np.abs(wv)
    M = (J * wa[:, None]).T @ J
    Minv = np.linalg.inv(M)
    s2 = np.sum(wa * (yv - f) ** 2) / (n - p)
    t = stats.t.ppf(1 - (1 - level) / 2, n - p)
    g = np.einsum("ij,jk,ik->i", J, Minv, J)
    conf = t * np.sqrt(s2 * g)
    pred = t * np.sqrt(s2 * (g + 1.0 / wa))
    half = t * np.sqrt(np.diag(Minv)) * np.sqrt(s2)
    return conf, pred, half


sl, ic = np.polyfit(x, y, 1)
conf, pred, half = bounds(sl * x + ic, np.column_stack([x, np.ones(10)]), y, w, 0.95)
put("line_bounds_par", [sl, ic])
put("line_conf", conf)
put("line_pred", pred)
put("line_half", half)

# Exponential and power: weighted least squares by curve_fit, the closed
# log-linear form, LAR minima and bounds.
for name, model, jac, xs, truth in (
    ("exp", lambda t, a, b: a * np.exp(b * t),
     lambda t, a, b: np.column_stack([np.exp(b * t), a * t * np.exp(b * t)]),
     np.linspace(0.0, 2.0, 11), (2.0, 0.5)),
    ("pow", lambda t, a, b: a * t ** b,
     lambda t, a, b: np.column_stack([t ** b, a * np.log(t) * t ** b]),
     np.linspace(0.5, 3.0, 11), (3.0, 1.5)),
):
    n = xs.size
    ys = model(xs, *truth) * (1.0 + noise(n, 0.02))
    ws = 1.0 + (np.arange(n) % 4)
    put(name + "_x", xs)
    put(name + "_y", ys)
    put(name + "_w", ws)
    opts = dict(xtol=1e-14, ftol=1e-14, gtol=1e-14, maxfev=100000)
    p, _ = optimize.curve_fit(model, xs, ys, p0=truth, **opts)
    put(name + "_ls", p)
    pw, _ = optimize.curve_fit(model, xs, ys, p0=truth, sigma=1 / np.sqrt(ws), **opts)
    put(name + "_wls", pw)
    g = xs if name == "exp" else np.log(xs)
    c1, c0 = np.polyfit(g, np.log(ys), 1, w=np.abs(ys))
    put(name + "_closed", [np.exp(c0), c1])
    yo = model(xs, *truth) * (1.0 + noise(n, 0.002))
    yo[5] += 5.0
    put(name + "_out_y", yo)
    mar = lambda q: np.mean(np.abs(yo - model(xs, *q)))
    r = optimize.minimize(mar, truth, method="Nelder-Mead",
                          options=dict(xatol=1e-12, fatol=1e-14, maxiter=20000))
    put(name + "_lar_min", [r.fun])
    keep = np.arange(n) != 5
    pc, _ = optimize.curve_fit(model, xs[keep], yo[keep], p0=truth, **opts)
    put(name + "_clean", pc)
    f = model(xs, *p)
    conf, pred, half = bounds(f, jac(xs, *p), ys, ws, 0.9)
    put(name + "_conf", conf)
    put(name + "_pred", pred)
    put(name + "_half", half)

# Logarithm: the line of y against log(x), for base e and base 10.
xl = np.linspace(1.0, 10.0, 12)
yl = 2.0 * np.log(0.5 * xl) + noise(12, 0.05)
wl = 1.0 + (np.arange(12) % 3)
put("log_x", xl)
put("log_y", yl)
put("log_w", wl)
for key, lg in (("log_e", np.log), ("log_10", np.log10)):
    for suffix, wt in (("", None), ("_w", wl)):
        s, c = np.polyfit(lg(xl), yl, 1, w=None if wt is None else np.sqrt(wt))
        base = np.e if key == "log_e" else 10.0
        put(key + suffix, [s, base ** (c / s)])
logmodel = lambda t, a, b: a * np.log(b * t)
yo = logmodel(xl, 2.0, 0.5) + noise(12, 0.005)
yo[6] += 3.0
put("log_out_y", yo)
r = optimize.minimize(lambda q: np.mean(np.abs(yo - logmodel(xl, *q))), (2.0, 0.5),
                      method="Nelder-Mead", options=dict(xatol=1e-12, fatol=1e-14, maxiter=20000))
put("log_lar_min", [r.fun])
keep = np.arange(12) != 6
s, c = np.polyfit(np.log(xl[keep]), yo[keep], 1)
put("log_clean", [s, np.exp(c / s)])
a, b = 2.0, 0.5
s, c = np.polyfit(np.log(xl), yl, 1)
a, b = s, np.exp(c / s)
put("log_bounds_par", [a, b])
J = np.column_stack([np.log(b * xl), np.full(12, a / b)])
conf, pred, half = bounds(a * np.log(b * xl), J, yl, wl, 0.95)
put("log_conf", conf)
put("log_pred", pred)
put("log_half", half)

# Gaussian peak.
gauss = lambda t, A, c, s: A * np.exp(-((t - c) ** 2) / (2 * s * s))
gjac = lambda t, A, c, s: np.column_stack([
    np.exp(-((t - c) ** 2) / (2 * s * s)),
    A * np.exp(-((t - c) ** 2) / (2 * s * s)) * (t - c) / s ** 2,
    A * np.exp(-((t - c) ** 2) / (2 * s * s)) * (t - c) ** 2 / s ** 3])
xg = np.linspace(0.0, 4.0, 21)
yg = gauss(xg, 5.0, 2.0, 0.5) + noise(21, 0.05)
wg = 1.0 + (np.arange(21) % 3)
put("gauss_x", xg)
put("gauss_y", yg)
put("gauss_w", wg)
opts = dict(xtol=1e-14, ftol=1e-14, gtol=1e-14, maxfev=100000)
pg, _ = optimize.curve_fit(gauss, xg, yg, p0=(5.0, 2.0, 0.5), **opts)
put("gauss_ls", pg)
pgw, _ = optimize.curve_fit(gauss, xg, yg, p0=(5.0, 2.0, 0.5), sigma=1 / np.sqrt(wg), **opts)
put("gauss_wls", pgw)
yo = gauss(xg, 5.0, 2.0, 0.5) + noise(21, 0.005)
yo[13] += 1.0
put("gauss_out_y", yo)
r = optimize.minimize(lambda q: np.mean(np.abs(yo - gauss(xg, *q))), (5.0, 2.0, 0.5),
                      method="Nelder-Mead", options=dict(xatol=1e-12, fatol=1e-14, maxiter=40000))
put("gauss_lar_min", [r.fun])
keep = np.arange(21) != 13
pc, _ = optimize.curve_fit(gauss, xg[keep], yo[keep], p0=(5.0, 2.0, 0.5), **opts)
put("gauss_clean", pc)
conf, pred, half = bounds(gauss(xg, *pg), gjac(xg, *pg), yg, wg, 0.95)
put("gauss_conf", conf)
put("gauss_pred", pred)
put("gauss_half", half)

with open(OUT, "w") as fh:
    fh.write("\n".join(lines) + "\n")
