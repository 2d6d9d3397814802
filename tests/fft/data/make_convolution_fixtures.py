#!/usr/bin/python3
"""Writes convolution_fixtures.txt: reference convolutions and correlations
computed by numpy's direct sums (numpy.convolve, numpy.correlate).

Run from this folder:  /usr/bin/python3 make_convolution_fixtures.py

Format, one case per block, values printed with 17 significant digits:
    case <kind> <nx> <ny>
    x <nx values>            (complex kinds: re im pairs)
    y <ny values>            (absent for kind acorr)
    out <nx + ny - 1 values>
kind: conv (real convolution), corr (real cross-correlation, out[nx-1] is
lag 0), acorr (autocorrelation of x with itself, ny = nx), cconv (complex
convolution).
"""
import numpy as np

rng = np.random.default_rng(20240611)


def fmt(values):
    return " ".join("%.17g" % v for v in values)


def cfmt(values):
    return " ".join("%.17g %.17g" % (v.real, v.imag) for v in values)


def real(n):
    return rng.uniform(-1.0, 1.0, n)


def cplx(n):
    return rng.uniform(-1.0, 1.0, n) + 1j * rng.uniform(-1.0, 1.0, n)


lines = []
# Lengths chosen so that nx + ny - 1 leads to fast FFT lengths that are not
# powers of two (19, 48, 54, 98, 123, 400) besides a few small ones.
for nx, ny in [(1, 1), (1, 9), (7, 13), (24, 24), (40, 14), (61, 37),
               (100, 23), (250, 150)]:
    x, y = real(nx), real(ny)
    lines += ["case conv %d %d" % (nx, ny), "x " + fmt(x), "y " + fmt(y),
              "out " + fmt(np.convolve(x, y))]
for nx, ny in [(2, 3), (13, 7), (24, 24), (40, 14), (100, 23)]:
    x, y = real(nx), real(ny)
    # Our correlation out[k] = sum_j x[j] y[j + k - (nx-1)] is numpy's
    # correlate with the arguments in the other order.
    lines += ["case corr %d %d" % (nx, ny), "x " + fmt(x), "y " + fmt(y),
              "out " + fmt(np.correlate(y, x, "full"))]
for nx in [1, 4, 53]:
    x = real(nx)
    lines += ["case acorr %d %d" % (nx, nx), "x " + fmt(x),
              "out " + fmt(np.correlate(x, x, "full"))]
for nx, ny in [(1, 1), (5, 9), (33, 20), (64, 47), (23, 1), (3, 120)]:
    x, y = cplx(nx), cplx(ny)
    lines += ["case cconv %d %d" % (nx, ny), "x " + cfmt(x), "y " + cfmt(y),
              "out " + cfmt(np.convolve(x, y))]

with open("convolution_fixtures.txt", "w") as f:
    f.write("# Made by make_convolution_fixtures.py (numpy %s)\n" % np.__version__)
    f.write("\n".join(lines) + "\n")
