#!/usr/bin/python3
"""Reference roots of polynomials with simple roots for the root-finder tests.

Each line: key, the coefficient count n, the coefficients, then the n-1 roots
as (re, im) pairs.  The roots come from mpmath.polyroots at 50 digits and are
checked against numpy.roots.  Keys:
  real    real coefficients, descending powers
  complex complex coefficients as (re, im) pairs, ascending powers
"""
import numpy as np
import mpmath

mpmath.mp.dps = 50
rng = np.random.default_rng(20261227)


def reference_roots(desc):
    roots = mpmath.polyroots([mpmath.mpmathify(c) for c in desc],
                             maxsteps=400, extraprec=400)
    roots = [complex(r) for r in roots]
    check = np.roots(np.array(desc, dtype=complex))
    for r in roots:
        assert min(abs(check - r)) < 1e-8 * max(1.0, abs(r)), (desc, r)
    return roots


def fmt(x):
    return repr(float(x))


lines = []
for degree in (3, 4, 5, 6, 8, 10, 12):
    desc = list(rng.uniform(-2.0, 2.0, degree + 1))
    roots = reference_roots(desc)
    values = [fmt(c) for c in desc]
    for r in roots:
        values += [fmt(r.real), fmt(r.imag)]
    lines.append("real %d %s" % (degree + 1, " ".join(values)))

for degree in (3, 4, 5, 7, 9):
    asc = list(rng.normal(size=degree + 1) + 1j * rng.normal(size=degree + 1))
    roots = reference_roots(asc[::-1])
    values = []
    for c in asc:
        values += [fmt(c.real), fmt(c.imag)]
    for r in roots:
        values += [fmt(r.real), fmt(r.imag)]
    lines.append("complex %d %s" % (degree + 1, " ".join(values)))

with open("roots_fixtures.txt", "w") as out:
    out.write("# made by make_roots_fixtures.py\n")
    out.write("\n".join(lines) + "\n")
