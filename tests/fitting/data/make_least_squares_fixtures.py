#!/usr/bin/python3
"""Reference values for the linear least-squares, polynomial-fit and
goodness-of-fit tests (least_squares_fixtures.txt).

Weighted problems are solved by scipy.linalg.lstsq on the rows scaled by
sqrt|w|; the error is sum |w| r^2 / n and the covariance inv(H^T W H).
Rank-deficient designs use numpy.linalg.pinv.  Every line is
"key v1 v2 ..." with values in repr form.
"""
import numpy as np
import scipy.linalg

rng = np.random.default_rng(20261227)
out = []


def emit(key, *parts):
    values = []
    for p in parts:
        values.extend(np.ravel(np.asarray(p, dtype=float)).tolist())
    out.append(key + " " + " ".join(repr(v) for v in values))


def weighted_lstsq(H, y, w):
    s = np.sqrt(np.abs(w))
    coef = scipy.linalg.lstsq(H * s[:, None], y * s)[0]
    fit = H @ coef
    mse = np.sum(np.abs(w) * (y - fit) ** 2) / len(y)
    cov = np.linalg.inv(H.T @ (np.abs(w)[:, None] * H))
    return coef, fit, mse, cov


# lsq n k weighted H y w coef fit mse cov   (w present only when weighted;
# signed weights, so that only |w| may count)
def lsq_case(H, y, w):
    n, k = H.shape
    ww = np.ones(n) if w is None else w
    coef, fit, mse, cov = weighted_lstsq(H, y, ww)
    parts = [[n, k, 0 if w is None else 1], H, y]
    if w is not None:
        parts.append(w)
    emit("lsq", *parts, coef, fit, [mse], cov)


for n, k in [(12, 4), (30, 6), (5, 5)]:
    t = np.linspace(-1.0, 1.0, n)
    H = np.column_stack([np.cos(j * np.arccos(t)) for j in range(k)])
    H += 0.05 * rng.standard_normal(H.shape)
    y = rng.standard_normal(n)
    lsq_case(H, y, None)
    w = rng.uniform(0.2, 3.0, n) * rng.choice([-1.0, 1.0], n)
    lsq_case(H, y, w)

# Standard deviations for QenFunc86: sd present, one exactly 0 (weight 1).
# sd86 n k H y sd coef fit mse cov
n, k = 15, 3
x = np.linspace(0.0, 3.0, n)
H = np.column_stack([np.ones(n), x, np.sin(x)])
y = 1.0 + 0.5 * x - 2.0 * np.sin(x) + 0.1 * rng.standard_normal(n)
sd = rng.uniform(0.05, 0.5, n)
sd[4] = 0.0
w = np.ones(n)
w[sd != 0.0] = 1.0 / sd[sd != 0.0] ** 2
coef, fit, mse, cov = weighted_lstsq(H, y, w)
emit("sd86", [n, k], H, y, sd, coef, fit, [mse], cov)

# Data far from 0: y = 1e8 + 2x + noise; the error must not cancel.
# offset n k H y coef mse
n = 40
x = np.arange(n, dtype=float)
H = np.column_stack([np.ones(n), x])
y = 1e8 + 2.0 * x + 0.25 * rng.standard_normal(n)
coef, fit, mse, cov = weighted_lstsq(H, y, np.ones(n))
emit("offset", [n, 2], H, y, coef, [mse])

# Rank-deficient designs for algorithm 6: minimum-norm solution and the
# covariance pinv(Hw) pinv(Hw)^T.  pinv name n k weighted H y [w] coef cov
def pinv_case(name, H, y, w):
    n, k = H.shape
    ww = np.ones(n) if w is None else w
    s = np.sqrt(np.abs(ww))
    P = np.linalg.pinv(H * s[:, None])
    coef = P @ (y * s)
    cov = P @ P.T
    parts = [[n, k, 0 if w is None else 1], H, y]
    if w is not None:
        parts.append(w)
    out.append(name + " " + " ".join(repr(v) for v in np.concatenate(
        [np.ravel(np.asarray(p, dtype=float)) for p in parts + [coef, cov]]).tolist()))


n = 10
x = np.linspace(-2.0, 2.0, n)
y = 3.0 + x - 0.5 * x ** 2 + 0.1 * rng.standard_normal(n)
equal = np.column_stack([np.ones(n), x, x, x ** 2])
pinv_case("pinv_equal", equal, y, None)
pinv_case("pinv_equal", equal, y, rng.uniform(0.5, 2.0, n))
zero = np.column_stack([np.ones(n), x, np.zeros(n), x ** 2])
pinv_case("pinv_zero", zero, y, None)

# Polynomial fits.  poly name n order nFixed weighted x y [w] fixedOrders
# fixedValues coef[order+1] fit[n] mse: the free coefficients by lstsq on the
# free columns (numpy.polyfit with w = sqrt|w| without fixed ones), at most
# orders 0 .. h fitted, h as the fit caps it, the rest 0.
def fitted_top(order, free):
    if order <= 25:
        return order
    seen = 0
    for q in range(order + 1):
        if q in free:
            seen += 1
            if seen == 2:
                return max(25, q)
    return order


def poly_case(name, x, y, w, order, fixed):
    n = len(x)
    ww = np.ones(n) if w is None else w
    fixedMap = {}
    for o, v in fixed:
        if 0 <= o <= order:
            fixedMap[o] = v
    free = [i for i in range(order + 1) if i not in fixedMap]
    h = fitted_top(order, set(free))
    free = [i for i in free if i <= h]
    coef = np.zeros(order + 1)
    for o, v in fixedMap.items():
        coef[o] = v
    if not fixed:
        c = np.polyfit(x, y, min(order, 25), w=np.sqrt(np.abs(ww)))[::-1]
        coef[:len(c)] = c
    elif free:
        t = y - sum(v * x ** o for o, v in fixedMap.items())
        s = np.sqrt(np.abs(ww))
        M = np.column_stack([x ** i for i in free])
        c = scipy.linalg.lstsq(M * s[:, None], t * s)[0]
        coef[free] = c
    fit = np.polynomial.polynomial.polyval(x, coef)
    mse = np.sum(np.abs(ww) * (y - fit) ** 2) / n
    parts = [[n, order, len(fixed), 0 if w is None else 1], x, y]
    if w is not None:
        parts.append(w)
    parts += [[o for o, _ in fixed], [v for _, v in fixed], coef, fit, [mse]]
    emit("poly_" + name, *parts)


x = np.linspace(-1.5, 2.0, 20)
y = 1.0 - 2.0 * x + 0.5 * x ** 3 + 0.2 * rng.standard_normal(20)
w = rng.uniform(0.3, 2.0, 20) * rng.choice([-1.0, 1.0], 20)
poly_case("plain", x, y, None, 3, [])
poly_case("plain", x, y, w, 4, [])
poly_case("plain", x, y, w, 0, [])
poly_case("fixed", x, y, w, 3, [(1, -2.0)])
# out-of-range entries are ignored; the later of two entries wins
poly_case("fixed", x, y, None, 3, [(-1, 7.0), (2, 9.0), (4, 1.0), (2, 0.25)])
poly_case("fixed", x, y, w, 2, [(0, 1.0), (1, -2.0), (2, 0.1)])
xs = np.array([-1.0, -0.25, 0.5, 1.5, 2.0])
poly_case("exact", xs, 1.0 + xs - xs ** 4, None, 4, [])

xc = np.cos(np.pi * (np.arange(60) + 0.5) / 60)
yc = np.exp(xc) + 0.01 * rng.standard_normal(60)
poly_case("capped", xc, yc, None, 26, [])
poly_case("capped", xc, yc, None, 30, [(0, 1.0)])
poly_case("capped", xc, yc, None, 40, [(i, 0.5 / (i + 1)) for i in range(30)])
poly_case("capped", xc, yc, None, 30, [(i, 0.5 / (i + 1)) for i in range(30)])

with open(__file__.replace("make_least_squares_fixtures.py",
                           "least_squares_fixtures.txt"), "w") as f:
    f.write("\n".join(out) + "\n")
