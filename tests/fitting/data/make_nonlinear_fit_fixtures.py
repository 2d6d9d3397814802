#!/usr/bin/python3
"""Writes nonlinear_fit_fixtures.txt: least-squares optima of model fits,
computed by scipy.optimize.least_squares(method='lm') (MINPACK) run to
tight tolerances from the same guess as the tests.

Run from this folder:  /usr/bin/python3 make_nonlinear_fit_fixtures.py

One case per line, values printed with 17 significant digits:
    lm <model> <n> <p> x[n] y[n] guess[p] optimum[p] chi2
model: 0  a exp(b x)
       1  a exp(b x) + c
       2  a exp(-((x - b) / c)^2 / 2)
       3  a sin(b x + c)
chi2 is the sum of squared residuals at the optimum.  Noisy data add
seeded normal noise (numpy default_rng) of the stated size.
"""
import numpy as np
from scipy.optimize import least_squares

MODELS = {
    0: lambda c, x: c[0] * np.exp(c[1] * x),
    1: lambda c, x: c[0] * np.exp(c[1] * x) + c[2],
    2: lambda c, x: c[0] * np.exp(-0.5 * ((x - c[1]) / c[2]) ** 2),
    3: lambda c, x: c[0] * np.sin(c[1] * x + c[2]),
}
rng = np.random.default_rng(7113)
lines = []


def fmt(values):
    return " ".join("%.17g" % v for v in values)


def case(model, x, true, guess, noise):
    f = MODELS[model]
    y = f(true, x) + (rng.normal(scale=noise, size=len(x)) if noise else 0.0)
    fit = least_squares(lambda c: f(c, x) - y, guess, method="lm",
                        ftol=1e-15, xtol=1e-15, gtol=1e-15, max_nfev=100000)
    assert fit.success, fit.message
    chi2 = float(np.sum((f(fit.x, x) - y) ** 2))
    lines.append("lm %d %d %d %s %s %s %s %s" % (
        model, len(x), len(guess), fmt(x), fmt(y), fmt(guess), fmt(fit.x),
        "%.17g" % chi2))


# Exact data: the optimum is the generating coefficients, chi2 ~ 0.
case(0, np.linspace(0.0, 2.0, 21), [2.5, -1.3], [1.0, -0.5], 0.0)
case(2, np.linspace(-3.0, 5.0, 41), [2.0, 1.0, 0.7], [1.5, 0.7, 1.0], 0.0)
case(3, np.linspace(0.0, 6.0, 50), [1.5, 1.2, 0.4], [1.0, 1.1, 0.2], 0.0)
# Noisy data of each model.
case(1, np.linspace(0.0, 4.0, 30), [3.0, -0.9, 0.5], [2.0, -0.5, 0.0], 0.05)
case(2, np.linspace(-3.0, 5.0, 41), [2.0, 1.0, 0.7], [1.5, 0.7, 1.0], 0.05)
case(3, np.linspace(0.0, 6.0, 50), [1.5, 1.2, 0.4], [1.0, 1.1, 0.2], 0.05)
# Thirty noisy exponential decays (noise 0.05), the same guess for all.
x = np.linspace(0.0, 3.0, 25)
for k in range(30):
    true = [rng.uniform(0.8, 2.0), rng.uniform(-1.5, -0.5)]
    case(0, x, true, [1.0, -1.0], 0.05)

with open("nonlinear_fit_fixtures.txt", "w") as out:
    out.write("\n".join(lines) + "\n")
