#!/usr/bin/python3
"""Writes fftx_oracles.txt: reference values for the FFT-with-plan, 2-D FFT,
DCT/DST and Hilbert tests, computed with numpy and SciPy.

Run from this directory:  /usr/bin/python3 make_fftx_fixtures.py

Format: records of a header line "name count" followed by count values, one
per line, printed with repr (shortest round-trip form).  Complex arrays are
stored interleaved (re, im, re, im, ...); matrices row by row.
"""
import numpy as np
import scipy.fft
import scipy.signal

rng = np.random.default_rng(20240607)
records = []


def put(name, values):
    flat = np.asarray(values)
    if np.iscomplexobj(flat):
        flat = np.column_stack([flat.real.ravel(), flat.imag.ravel()]).ravel()
    records.append((name, [float(v) for v in flat.ravel()]))


def shifted(spectrum, shift):
    return np.fft.fftshift(spectrum) if shift else spectrum


# One-dimensional inputs: odd and even lengths, real and complex.
x7 = rng.standard_normal(7)
x8 = rng.standard_normal(8)
z6 = rng.standard_normal(6) + 1j * rng.standard_normal(6)
z7 = rng.standard_normal(7) + 1j * rng.standard_normal(7)
put("x7", x7)
put("x8", x8)
put("z6", z6)
put("z7", z7)

# numpy's fft(a, N) truncates or zero-pads to N exactly as fftSize does.
for name, x in (("x7", x7), ("x8", x8)):
    for N in (1, 4, 5, 6, 7, 8, 9, 12):
        for shift in (0, 1):
            put(f"fft_{name}_N{N}_s{shift}", shifted(np.fft.fft(x, N), shift))
for name, z in (("z6", z6), ("z7", z7)):
    for N in (1, 3, 4, 5, 6, 7, 8, 11):
        for shift in (0, 1):
            put(f"fft_{name}_N{N}_s{shift}", shifted(np.fft.fft(z, N), shift))

# Inverse transforms of arbitrary spectra.  irfft reads bins 0 .. n/2 only
# and drops the imaginary parts of the zero and Nyquist bins.
for n in (5, 6):
    S = rng.standard_normal(n) + 1j * rng.standard_normal(n)
    put(f"S{n}", S)
    put(f"ifft_S{n}", np.fft.ifft(S))
    put(f"irfft_S{n}", np.fft.irfft(S[: n // 2 + 1], n))

# Two-dimensional: a 3 x 4 real and a 3 x 4 complex matrix, padded and
# truncated per dimension through fft2's shape argument.
A = rng.standard_normal((3, 4))
B = rng.standard_normal((3, 4)) + 1j * rng.standard_normal((3, 4))
put("A", A)
put("B", B)
for Nr, Nc in ((3, 4), (1, 4), (3, 1), (2, 3), (5, 6), (4, 3), (2, 7), (5, 5),
               (4, 4)):
    for shift in (0, 1):
        for name, M in (("A", A), ("B", B)):
            spectrum = np.fft.fft2(M, s=(Nr, Nc))
            if shift:
                spectrum = np.fft.fftshift(spectrum)
            put(f"fft2_{name}_{Nr}x{Nc}_s{shift}", spectrum)

# DCT-II (orthonormal) with padding and truncation; SciPy's DST-I is twice
# the unnormalised sum used here, hence the halving.
for name, x in (("x7", x7), ("x8", x8)):
    for N in (1, 2, 4, 5, 7, 8, 11, 12):
        put(f"dct_{name}_N{N}", scipy.fft.dct(x, type=2, norm="ortho", n=N))
        put(f"dst_{name}_N{N}", scipy.fft.dst(x, type=1, n=N) / 2)

# Two-dimensional DCT-II and DST-I of 3 x 4 and 4 x 5 matrices.
C = rng.standard_normal((4, 5))
put("C", C)
for name, M in (("A", A), ("C", C)):
    put(f"dct2_{name}", scipy.fft.dctn(M, type=2, norm="ortho"))
    put(f"dst2_{name}", scipy.fft.dstn(M, type=1) / 4)

# Hilbert transform: the imaginary part of SciPy's analytic signal.
for name, x in (("x7", x7), ("x8", x8)):
    put(f"hilbert_{name}", np.imag(scipy.signal.hilbert(x)))

with open("fftx_oracles.txt", "w") as out:
    for name, values in records:
        out.write(f"{name} {len(values)}\n")
        for v in values:
            out.write(repr(v) + "\n")
