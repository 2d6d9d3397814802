#!/usr/bin/python3
"""Savitzky-Golay fixtures: the exact weighted least-squares matrices
P = (V^T W V)^-1 V^T W and H = V P in mpmath (50 digits), the rows of
scipy.signal.savgol_coeffs(..., pos=r, use='dot'), and savgol_filter(...,
mode='interp') of a test signal.  Lines: "matrices order side w..." then
"fit" and "hat" (row-major); "coeffs order side pos" then its row; "filter
order side n" then "x" and "y"."""
import mpmath
import numpy as np
import scipy
from scipy import signal

mpmath.mp.dps = 50


def fmt(key, values):
    return key + " " + " ".join(repr(float(v)) for v in values)


def exact_matrices(order, side, weights):
    F = 2 * side + 1
    V = mpmath.matrix(F, order + 1)
    for i in range(F):
        for j in range(order + 1):
            V[i, j] = mpmath.mpf(i - side) ** j
    W = mpmath.diag([abs(mpmath.mpf(w)) for w in weights])
    P = (V.T * W * V) ** -1 * V.T * W
    H = V * P
    return P, H


def main():
    lines = ["# Made by make_savitzky_golay_fixtures.py (scipy %s, numpy %s, mpmath %s)"
             % (scipy.__version__, np.__version__, mpmath.__version__)]
    for order, side, weights in [(2, 3, [1] * 7),
                                 (3, 4, [0.5, 2, 1, 3, 1, 0.25, 1, 2, -1.5]),
                                 (1, 2, [1, 1, 0, 1, 1]),
                                 (4, 5, [1] * 11)]:
        P, H = exact_matrices(order, side, weights)
        lines.append(fmt("matrices", [order, side] + weights))
        lines.append(fmt("fit", [P[i, j] for i in range(P.rows) for j in range(P.cols)]))
        lines.append(fmt("hat", [H[i, j] for i in range(H.rows) for j in range(H.cols)]))
    for order, side in [(2, 3), (4, 5)]:
        F = 2 * side + 1
        for pos in range(F):
            lines.append(fmt("coeffs", [order, side, pos]))
            lines.append(fmt("row", signal.savgol_coeffs(F, order, pos=pos, use="dot")))
    rng = np.random.default_rng(7)
    for order, side, n in [(2, 3, 40), (3, 6, 30)]:
        t = np.arange(n)
        x = np.sin(0.3 * t) + 0.1 * rng.standard_normal(n)
        y = signal.savgol_filter(x, 2 * side + 1, order, mode="interp")
        lines.append(fmt("filter", [order, side, n]))
        lines.append(fmt("x", x))
        lines.append(fmt("y", y))
    with open("savitzky_golay_fixtures.txt", "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
