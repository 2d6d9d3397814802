#!/usr/bin/python3
"""Writes linalg_reference.txt: matrices and what numpy.linalg computes from
them (norms, singular values, ranks, pseudo-inverses, least-squares
solutions), one "key values..." line each.  Matrices are stored row by row;
complex values as re, im pairs.  A line "NAME.A m n ..." gives a matrix,
"NAME.B m nrhs ..." a right-hand side block."""
import numpy as np

rng = np.random.default_rng(20261227)
lines = []


def emit(key, values):
    flat = []
    for v in np.ravel(values):
        if np.iscomplexobj(v):
            flat += [v.real, v.imag]
        else:
            flat.append(v)
    lines.append(key + " " + " ".join(repr(float(v)) for v in flat))


def complex_matrix(m, n):
    return rng.standard_normal((m, n)) + 1j * rng.standard_normal((m, n))


matrices = {
    "R43": rng.standard_normal((4, 3)),
    "R35": rng.standard_normal((3, 5)),
    "R33rank2": np.outer([1.0, 2.0, -1.0], [0.5, 1.0, 3.0]) + np.outer([0.0, 1.0, 1.0], [2.0, -1.0, 0.25]),
    "R11": np.array([[-2.5]]),
    "C43": complex_matrix(4, 3),
    "C24": complex_matrix(2, 4),
    "C33rank1": np.outer([1 + 1j, 2, -1j], [0.5, 1 - 2j, 3]),
}
for name, A in matrices.items():
    m, n = A.shape
    emit(name + ".A", [m, n] + (A.view(np.float64).ravel().tolist() if np.iscomplexobj(A) else A.ravel().tolist()))
    emit(name + ".norms", [np.linalg.norm(A, 2), np.linalg.norm(A, 1),
                           np.linalg.norm(A, "fro"), np.linalg.norm(A, np.inf)])
    s = np.linalg.svd(A, compute_uv=False)
    emit(name + ".sv", s)
    emit(name + ".rank", [np.linalg.matrix_rank(A)])
    emit(name + ".pinv", np.linalg.pinv(A, rcond=max(m, n) * np.finfo(float).eps))

# Least-squares problems: full rank (over- and underdetermined) and rank
# deficient; minimum-norm solutions as dgelsd gives them.
problems = {
    "L32": (rng.standard_normal((3, 2)), rng.standard_normal((3, 2))),
    "L24": (rng.standard_normal((2, 4)), rng.standard_normal((2, 3))),
    "L33rank1": (np.outer([1.0, 2.0, 3.0], [1.0, -1.0, 2.0]), np.array([[1.0], [0.5], [-2.0]])),
    "LC32": (complex_matrix(3, 2), complex_matrix(3, 2)),
    "LC23": (complex_matrix(2, 3), complex_matrix(2, 1)),
}
for name, (A, B) in problems.items():
    m, n = A.shape
    flat = lambda M: M.view(np.float64).ravel().tolist() if np.iscomplexobj(M) else M.ravel().tolist()
    emit(name + ".A", [m, n] + flat(A))
    emit(name + ".B", [B.shape[0], B.shape[1]] + flat(B))
    X, _, rank, _ = np.linalg.lstsq(A, B, rcond=max(m, n) * np.finfo(float).eps)
    emit(name + ".X", X)
    emit(name + ".rank", [rank])

with open("linalg_reference.txt", "w") as out:
    out.write("\n".join(lines) + "\n")
