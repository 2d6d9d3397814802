#!/usr/bin/python3
"""Writes decomposition_reference.txt: matrices and what numpy and SciPy
compute from them (eigenvalues, balancing, Hessenberg form, pivoted QR, LU,
Cholesky, inverses, determinants, condition numbers), one "key values..."
line each.  Matrices are stored row by row as "NAME.A m n values...";
complex values as re, im pairs.  Balancing lines hold ilo and ihi 0-based,
then scale (exchange entries 1-based, as LAPACK returns them), then the
balanced matrix."""
import numpy as np
import scipy.linalg as sla
from scipy.linalg import lapack

rng = np.random.default_rng(20261228)
lines = []


def flat(values):
    out = []
    for v in np.ravel(np.asarray(values)):
        if np.iscomplexobj(v):
            out += [v.real, v.imag]
        else:
            out.append(v)
    return out


def emit(key, values):
    lines.append(key + " " + " ".join(repr(float(v)) for v in flat(values)))


def emit_matrix(name, A):
    m, n = A.shape
    emit(name + ".A", [m, n] + flat(A))


def cmat(m, n):
    return rng.standard_normal((m, n)) + 1j * rng.standard_normal((m, n))


def sorted_eigenvalues(w):
    return sorted(np.asarray(w, dtype=complex), key=lambda z: (round(z.real, 9), z.imag))


# General eigenproblems.
G = rng.standard_normal((5, 5))
emit_matrix("G55", G)
emit("G55.eig", sorted_eigenvalues(sla.eig(G, right=False)))
C = cmat(4, 4)
emit_matrix("C44", C)
emit("C44.eig", sorted_eigenvalues(sla.eig(C, right=False)))

# Symmetric and Hermitian eigenproblems (the lower triangle is the data).
S = rng.standard_normal((5, 5))
S = S + S.T
emit_matrix("S55", S)
emit("S55.eigh", sla.eigh(S, eigvals_only=True))
H = cmat(4, 4)
H = H + H.conj().T
emit_matrix("H44", H)
emit("H44.eigh", sla.eigh(H, eigvals_only=True))

# Balancing: a badly scaled matrix with an isolated eigenvalue, so that both
# permutation and scaling act.
B = np.array([[1.0, 1e-4, 0.0, 3e3],
              [1e4, 2.0, 0.0, 5e6],
              [7.0, -3.0, 4.0, 1.0],
              [1e-3, 2e-6, 0.0, -1.0]])
emit_matrix("B44", B)
for job, (permute, scale) in enumerate([(0, 0), (1, 0), (0, 1), (1, 1)]):
    ba, lo, hi, pivscale, info = lapack.dgebal(B, permute=permute, scale=scale)
    assert info == 0
    emit("B44.gebal%d" % job, [lo, hi] + list(pivscale) + flat(ba))
BC = B * (1 + 0.5j)
BC[2, 0] = 7 - 2j
emit_matrix("BC44", BC)
ba, lo, hi, pivscale, info = lapack.zgebal(BC, permute=1, scale=1)
assert info == 0
emit("BC44.gebal3", [lo, hi] + list(pivscale) + flat(ba))

# Hessenberg form.
emit("G55.hess", flat(sla.hessenberg(G)))
emit("C44.hess", flat(sla.hessenberg(C)))

# Column-pivoting QR (LAPACK geqp3 on A itself).
P43 = rng.standard_normal((4, 3))
emit_matrix("P43", P43)
R, piv = sla.qr(P43, pivoting=True, mode="r")
emit("P43.qrp", list(piv) + flat(R))
P35 = rng.standard_normal((3, 5))
emit_matrix("P35", P35)
R, piv = sla.qr(P35, pivoting=True, mode="r")
emit("P35.qrp", list(piv) + flat(R))
PC = cmat(3, 4)
emit_matrix("PC34", PC)
R, piv = sla.qr(PC, pivoting=True, mode="r")
emit("PC34.qrp", list(piv) + flat(R))

# LU with partial pivoting, inverse, determinant, condition numbers.
L = rng.standard_normal((5, 5))
emit_matrix("L55", L)
lu, piv = sla.lu_factor(L)
emit("L55.lu", list(piv) + flat(lu))
emit("L55.inv", np.linalg.inv(L))
emit("L55.det", [np.linalg.det(L)])
emit("L55.cond", [np.linalg.cond(L, p) for p in (2, 1, "fro", np.inf)])
LC = cmat(4, 4)
emit_matrix("LC44", LC)
lu, piv = sla.lu_factor(LC)
emit("LC44.lu", list(piv) + flat(lu))
emit("LC44.inv", np.linalg.inv(LC))
emit("LC44.det", [np.linalg.det(LC)])
emit("LC44.cond", [float(np.real(np.linalg.cond(LC, p))) for p in (2, 1, "fro", np.inf)])
W = rng.standard_normal((3, 5))
emit_matrix("W35", W)
emit("W35.cond2", [np.linalg.cond(W, 2)])

# Positive definite matrices: Cholesky factor, inverse, determinant.
M = rng.standard_normal((4, 4))
SPD = M @ M.T + 4 * np.eye(4)
emit_matrix("SPD44", SPD)
emit("SPD44.chol", sla.cholesky(SPD, lower=False))
emit("SPD44.inv", np.linalg.inv(SPD))
emit("SPD44.det", [np.linalg.det(SPD)])
MC = cmat(3, 3)
HPD = MC @ MC.conj().T + 3 * np.eye(3)
emit_matrix("HPD33", HPD)
emit("HPD33.chol", sla.cholesky(HPD, lower=False))
emit("HPD33.inv", np.linalg.inv(HPD))
emit("HPD33.det", [np.linalg.det(HPD)])

with open(__file__.replace("make_decomposition_reference.py", "decomposition_reference.txt"), "w") as out:
    out.write("\n".join(lines) + "\n")
