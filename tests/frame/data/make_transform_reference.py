#!/usr/bin/python3
"""Writes transform_reference.txt: reference values for the array transforms.

Run from this folder: /usr/bin/python3 make_transform_reference.py

Each line is a record name followed by C99 hex floats:

  rect   re im  magnitude phase      (math.hypot, math.atan2)
  polar  magnitude phase  re im      (mpmath at 40 digits, then rounded)
  poly   nc c[0] .. c[nc-1]  x  y    (numpy.polyval; c in ascending powers)

The rectangular values include magnitudes near 1e200 and 1e-200, where the
sum of squares leaves the range of doubles.
"""
import math
import random

import mpmath
import numpy

rng = random.Random(20260612)
mpmath.mp.dps = 40


def h(v):
    return float(v).hex()


lines = []
for scale in (1.0, 1.0, 1.0, 1e200, 1e-200, 1e-160):
    for _ in range(8):
        re = rng.uniform(-10.0, 10.0) * scale
        im = rng.uniform(-10.0, 10.0) * scale
        lines.append(["rect", re, im, math.hypot(re, im), math.atan2(im, re)])
for _ in range(30):
    m = 10.0 ** rng.uniform(-3.0, 3.0)
    ph = rng.uniform(-7.0, 7.0)
    mm, pp = mpmath.mpf(m), mpmath.mpf(ph)
    lines.append(["polar", m, ph, float(mpmath.cos(pp) * mm),
                  float(mpmath.sin(pp) * mm)])
for _ in range(40):
    nc = rng.randint(1, 9)
    c = [rng.uniform(-5.0, 5.0) for _ in range(nc)]
    x = rng.uniform(-2.0, 2.0)
    y = numpy.polyval(numpy.array(c[::-1]), x)
    lines.append(["poly", float(nc)] + c + [x, float(y)])

with open("transform_reference.txt", "w") as out:
    for line in lines:
        out.write(" ".join([line[0]] + [h(v) for v in line[1:]]) + "\n")
