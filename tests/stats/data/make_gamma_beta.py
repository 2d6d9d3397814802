#!/usr/bin/python3
"""Writes gamma_beta.txt: reference values of the gamma and beta family
computed with mpmath at 40 significant digits, at the exact double arguments
listed here.

Line forms (values are the double nearest to the mpmath result):
    gamma X VALUE        gamma(x)
    lgamma X VALUE       ln gamma(x)
    digamma X VALUE      psi(x)
    beta A B VALUE       B(a, b)
    incbeta A B X VALUE  I_x(a, b)
    igam A X P Q         P(a, x) and Q(a, x)
Rerun with /usr/bin/python3 make_gamma_beta.py > gamma_beta.txt.
"""
import mpmath
from mpmath import mpf

mpmath.mp.dps = 40


def out(kind, args, values):
    print(kind + " " + " ".join(repr(float(a)) for a in args) + " " +
          " ".join(repr(float(v)) for v in values))


gamma_points = [-170.3, -100.5, -40.5, -33.5, -33.2, -32.7, -10.1, -3.5,
                -2.0000001, -1.9999999, -0.5, -1e-10, 1e-10, 1e-8, 0.1, 0.5,
                1.0, 1.5, 2.5, 3.0, 5.0, 10.3, 20.7, 32.9, 33.0, 33.1, 50.5,
                100.2, 143.0, 143.01608, 143.02, 150.0, 170.5, 171.6]
for x in gamma_points:
    out("gamma", [x], [mpmath.gamma(mpf(x))])

lgamma_points = [1e-300, 1e-10, 0.5, 0.999, 1.0, 1.001, 1.5, 1.999, 2.0,
                 2.001, 2.5, 3.0, 7.7, 12.9, 13.1, 32.9, 33.0, 33.1, 100.0,
                 999.9, 1000.0, 1000.1, 1e5, 1e9, 1e15, 1e300]
for x in lgamma_points:
    out("lgamma", [x], [mpmath.loggamma(mpf(x))])

digamma_points = [-10.7, -2.3, -1.5, -0.5, -1e-5, 1e-8, 0.5, 1.0,
                  1.4616321449683622, 2.0, 5.0, 9.5, 10.0, 10.5, 30.0, 1e3,
                  1e8, 9.99e8, 1e9, 1.01e9, 1e12]
for x in digamma_points:
    out("digamma", [x], [mpmath.digamma(mpf(x))])

beta_points = [(2.0, 3.0), (0.5, 0.5), (1.0, 7.25), (10.0, 20.0), (50.5, 3.25),
               (150.0, 170.0), (1e-3, 2.0), (-0.5, 2.0), (2.0, -1.5),
               (-1.5, -2.25), (-40.5, 45.0)]
for a, b in beta_points:
    out("beta", [a, b], [mpmath.beta(mpf(a), mpf(b))])

incbeta_points = []
for a in [0.5, 1.0, 2.5, 10.0, 40.0, 85.0]:
    for b in [0.5, 1.0, 3.0, 20.0, 85.0]:
        for x in [1e-6, 0.01, 0.2, 0.5, 0.8, 0.99, 0.999999]:
            incbeta_points.append((a, b, x))
incbeta_points += [(1.0, 1e-14, 0.5), (1.0, 2.0, 1e-20), (0.1, 0.2, 0.3),
                   (3.0, 4.0, 3.0 / 7.0)]
for a, b, x in incbeta_points:
    out("incbeta", [a, b, x], [mpmath.betainc(mpf(a), mpf(b), 0, mpf(x), regularized=True)])

igam_points = []
for a in [0.1, 0.5, 1.0, 3.3, 10.0, 50.0, 100.0]:
    for x in [0.01, 0.5, 1.0, 0.9 * a, a, 1.1 * a, 2.0 * a + 5.0, 5.0 * a + 30.0]:
        igam_points.append((a, x))
igam_points += [(1000.0, 990.0), (1000.0, 1010.0), (2.5, 700.0), (3.0, 1e-300)]
for a, x in igam_points:
    p = mpmath.gammainc(mpf(a), 0, mpf(x), regularized=True)
    q = mpmath.gammainc(mpf(a), mpf(x), mpmath.inf, regularized=True)
    out("igam", [a, x], [p, q])
