#!/usr/bin/python3
"""Reference outputs of scipy.signal.lfilter for the direct-form filter tests.

Writes direct_form_fixtures.txt, one block of lines per case:
  case <nb> <na> <n>
  b ...            numerator, nb values
  a ...            denominator, na values (a[0] not 1 in general)
  bstate ...       the nb-1 inputs before x, oldest first
  astate ...       the na-1 outputs before y, oldest first
  x ...            n real inputs
  y ...            lfilter output continuing from that history
  xc ...           n complex inputs, interleaved (re, im)
  yc ...           their output from the same history (imaginary parts 0)
The initial conditions come from lfiltic with b and a divided by a[0]; na = 1
cases are FIR filters.  The denominators have their poles inside radius 0.9.
"""
import os
import numpy as np
from scipy.signal import lfilter, lfiltic

rng = np.random.default_rng(61072026)


def denominator(na):
    if na == 1:
        return np.array([rng.uniform(0.5, 2.0)])
    poles = []
    while len(poles) < na - 1:
        r, t = rng.uniform(0.1, 0.9), rng.uniform(0, np.pi)
        if len(poles) + 2 <= na - 1 and rng.uniform() < 0.6:
            poles += [r * np.exp(1j * t), r * np.exp(-1j * t)]
        else:
            poles.append(rng.uniform(-0.9, 0.9))
    return rng.uniform(0.5, 2.0) * np.real(np.poly(poles))


def fmt(values):
    return " ".join(repr(float(v)) for v in values)


lines = []
for nb, na in [(1, 1), (2, 1), (3, 1), (8, 1), (17, 1), (1, 2), (1, 3), (2, 2),
               (3, 3), (4, 2), (2, 5), (6, 4), (9, 9)]:
    n = 40
    b = rng.uniform(-1, 1, nb)
    a = denominator(na)
    bstate = rng.uniform(-1, 1, nb - 1)
    astate = rng.uniform(-1, 1, na - 1)
    bn, an = b / a[0], a / a[0]
    zi = None
    if max(nb, na) > 1:
        zi = lfiltic(bn, an, y=astate[::-1], x=bstate[::-1])
    x = rng.uniform(-1, 1, n)
    xc = rng.uniform(-1, 1, n) + 1j * rng.uniform(-1, 1, n)
    if zi is None:
        y = lfilter(bn, an, x)
        yc = lfilter(bn, an, xc)
    else:
        y, _ = lfilter(bn, an, x, zi=zi)
        # The complex case continues from the same history (imaginary parts 0).
        yc, _ = lfilter(bn, an, xc, zi=zi.astype(complex))
    lines.append("case %d %d %d" % (nb, na, n))
    lines.append("b " + fmt(b))
    lines.append("a " + fmt(a))
    lines.append("bstate " + fmt(bstate))
    lines.append("astate " + fmt(astate))
    lines.append("x " + fmt(x))
    lines.append("y " + fmt(y))
    lines.append("xc " + fmt(np.column_stack([xc.real, xc.imag]).ravel()))
    lines.append("yc " + fmt(np.column_stack([yc.real, yc.imag]).ravel()))

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "direct_form_fixtures.txt"), "w") as f:
    f.write("\n".join(lines) + "\n")
