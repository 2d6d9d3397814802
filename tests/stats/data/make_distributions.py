#!/usr/bin/python3
"""Writes distributions.txt: cumulative probabilities and quantiles of the
normal, Student t, F and chi-square distributions from scipy.stats.

Line forms:
    norm X P              P = Phi(x)
    normppf P X           x = Phi^-1(p)
    t T DOF P             Student t cdf
    tppf P DOF T          Student t quantile
    f F DOF1 DOF2 P       F cdf
    fppf P DOF1 DOF2 F    F quantile
    chi2 X DOF P          chi-square cdf
    chi2ppf P DOF X       chi-square quantile
Rerun with /usr/bin/python3 make_distributions.py > distributions.txt.
"""
from scipy import stats


def out(kind, *values):
    print(kind + " " + " ".join(repr(float(v)) for v in values))


for x in [-6.0, -3.0, -1.96, -1.0, -0.3, 0.0, 0.3, 1.0, 1.96, 3.0, 6.0]:
    out("norm", x, stats.norm.cdf(x))
for p in [1e-10, 0.001, 0.025, 0.2, 0.5, 0.8, 0.975, 0.999, 1 - 1e-10]:
    out("normppf", p, stats.norm.ppf(p))

for dof in [1, 2, 5, 30, 200]:
    for t in [-50.0, -4.0, -2.0, -0.5, 0.5, 1.0, 2.5, 12.0]:
        out("t", t, dof, stats.t.cdf(t, dof))
    for p in [0.001, 0.025, 0.3, 0.5, 0.7, 0.975, 0.999]:
        out("tppf", p, dof, stats.t.ppf(p, dof))

for d1, d2 in [(1, 1), (2, 7), (5, 3), (10, 40), (60, 120)]:
    for f in [0.01, 0.3, 1.0, 2.5, 8.0, 100.0]:
        out("f", f, d1, d2, stats.f.cdf(f, d1, d2))
    for p in [0.01, 0.3, 0.5, 0.9, 0.95, 0.99]:
        out("fppf", p, d1, d2, stats.f.ppf(p, d1, d2))

for dof in [1, 2, 7, 50, 400, 10000]:
    for x in [0.01, 0.5, 2.0, 0.9 * dof, dof, 1.2 * dof, 2.0 * dof + 20.0]:
        out("chi2", x, dof, stats.chi2.cdf(x, dof))
    for p in [0.001, 0.05, 0.5, 0.95, 0.999999]:
        out("chi2ppf", p, dof, stats.chi2.ppf(p, dof))
