#!/usr/bin/python3
"""Eigenvalues for the Schur and QZ tests: numpy.linalg.eigvals of a real and
a complex matrix, and scipy.linalg.eigvals of a real and a complex pair
(lambda = alpha / beta).  Lines: "key re/im pairs"; the matrices are fixed
below and repeated in the test."""
import numpy as np
import scipy
from scipy import linalg

A = np.array([[4, -2, 1, 0.5], [3, 1, -1, 2], [0.5, 2, -3, 1], [1, -1, 2, 2]], dtype=float)
B = np.array([[2, 1, 0, 0.5], [0, 3, 1, -1], [1, 0, 1, 0], [0.5, 1, -2, 4]], dtype=float)
CA = np.array([[1 + 2j, -1, 0.5j], [2, 3 - 1j, 1], [-1j, 1 + 1j, -2]])
CB = np.array([[2, 1j, 0], [0.5, 1 - 1j, 1], [0, 1, 3 + 1j]])


def fmt(key, values):
    return key + " " + " ".join("%r %r" % (float(v.real), float(v.imag)) for v in values)


def main():
    lines = ["# Made by make_schur_qz_fixtures.py (numpy %s, scipy %s)"
             % (np.__version__, scipy.__version__)]
    lines.append(fmt("eig_real", np.linalg.eigvals(A)))
    lines.append(fmt("eig_complex", np.linalg.eigvals(CA)))
    lines.append(fmt("gen_real", linalg.eigvals(A, B)))
    lines.append(fmt("gen_complex", linalg.eigvals(CA, CB)))
    with open("schur_qz_fixtures.txt", "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
