#!/usr/bin/python3
"""Writes descriptive.txt: sample arrays and their population statistics
computed by numpy (mean, variance, standard deviation, RMS, median and the
central moments of orders 2 to 5, each moment from deviations taken in
extended precision so that the reference is independent of the order of
summation).

Line forms: "x_NAME v1 v2 ..." and "stats_NAME mean var sd rms median m2 m3
m4 m5".  Rerun with /usr/bin/python3 make_descriptive.py > descriptive.txt.
"""
import numpy as np
from fractions import Fraction

rng = np.random.default_rng(20261227)
arrays = {
    "normal": rng.normal(10.0, 2.0, 61),
    "even": rng.uniform(-5.0, 3.0, 40),
    "skewed": rng.exponential(1.5, 33),
    "small": np.array([4.0, 1.0, 3.0, 2.0]),
}


def exact_moment(x, k):
    values = [Fraction(float(v)) for v in x]
    mean = sum(values) / len(values)
    return float(sum((v - mean) ** k for v in values) / len(values))


for name, x in arrays.items():
    print("x_" + name + " " + " ".join(repr(float(v)) for v in x))
    row = [np.mean(x), np.var(x), np.std(x), np.sqrt(np.mean(x * x)),
           np.median(x)] + [exact_moment(x, k) for k in (2, 3, 4, 5)]
    print("stats_" + name + " " + " ".join(repr(float(v)) for v in row))
