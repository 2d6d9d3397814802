#!/usr/bin/python3
"""Equiripple FIR designs from scipy.signal.remez (grid density 16, at most
100 iterations) for the design tests: one "case" line (name, export, design
type, nTaps, fs), then "edges", "desired", "weights" and "coef" lines."""
import numpy as np
import scipy
from scipy import signal

CASES = [
    # name, export, design type, numtaps, fs, edges (Hz), desired, weights
    ("lowpass_odd", 69, 1, 31, 2.0, [0, 0.4, 0.5, 1.0], [1, 0], [1, 1]),
    ("lowpass_even", 69, 1, 32, 1000.0, [0, 150, 200, 500], [1, 0], [1, 1]),
    ("highpass_odd", 68, 1, 33, 48000.0, [0, 8000, 10000, 24000], [0, 1], [1, 1]),
    ("bandpass_odd", 66, 1, 45, 10.0, [0, 1.0, 1.5, 3.0, 3.5, 5.0], [0, 1, 0], [1, 1, 1]),
    ("bandpass_even", 66, 1, 44, 10.0, [0, 1.0, 1.5, 3.0, 3.5, 5.0], [0, 1, 0], [1, 1, 1]),
    ("bandstop_odd", 67, 1, 51, 100.0, [0, 15, 20, 30, 35, 50], [1, 0, 1], [1, 1, 1]),
    ("multiband_weighted", 65, 1, 61, 1.0,
     [0, 0.08, 0.12, 0.2, 0.24, 0.32, 0.36, 0.5], [1, 0, 0.5, 0], [1, 10, 2, 5]),
    ("differentiator_odd", 65, 2, 31, 1.0, [0, 0.45], [1], [1]),
    ("differentiator_even", 65, 2, 32, 1.0, [0, 0.5], [1], [1]),
    ("hilbert_odd", 65, 3, 31, 1.0, [0.05, 0.45], [1], [1]),
    ("hilbert_even", 65, 3, 30, 1.0, [0.05, 0.5], [1], [1]),
    ("lowpass_long", 69, 1, 2501, 1.0, [0, 0.1, 0.102, 0.5], [1, 0], [1, 1]),
]
KIND = {1: "bandpass", 2: "differentiator", 3: "hilbert"}


def main():
    lines = ["# Made by make_equiripple_fixtures.py (scipy %s, numpy %s)"
             % (scipy.__version__, np.__version__)]
    for name, export, dtype, n, fs, edges, desired, weights in CASES:
        coef = signal.remez(n, edges, desired, weight=weights, type=KIND[dtype],
                            maxiter=100, grid_density=16, fs=fs)
        lines.append("case %s %d %d %d %r" % (name, export, dtype, n, fs))
        for key, values in (("edges", edges), ("desired", desired),
                            ("weights", weights), ("coef", coef)):
            lines.append(key + " " + " ".join(repr(float(v)) for v in values))
    with open("equiripple_fixtures.txt", "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
