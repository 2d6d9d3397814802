#!/usr/bin/python3
"""Windowed FIR designs from scipy.signal.firwin (scale=False) for the design
tests: "case name export type nTaps fs fLow fHigh parameter" lines followed
by a "coef" line.  The parameter is the Kaiser beta, the window selector or,
for the any-window export, the window code (its parameter follows as the
last value)."""
import numpy as np
import scipy
from scipy import signal

PASS_ZERO = {0: True, 1: False, 2: False, 3: True}


def firwin(n, ftype, fs, f1, f2, window):
    cutoff = [f1] if ftype in (0, 1) else [f1, f2]
    return signal.firwin(n, cutoff, window=window, pass_zero=PASS_ZERO[ftype],
                         scale=False, fs=fs)


def main():
    lines = ["# Made by make_windowed_fir_fixtures.py (scipy %s, numpy %s)"
             % (scipy.__version__, np.__version__)]

    def emit(name, export, ftype, n, fs, f1, f2, parameter, coef, extra=()):
        values = [export, ftype, n, fs, f1, f2, parameter] + list(extra)
        lines.append("case %s " % name + " ".join(repr(float(v)) for v in values))
        lines.append("coef " + " ".join(repr(float(v)) for v in coef))

    # The ideal coefficients of every type, odd and even lengths where allowed.
    for ftype, n, fs, f1, f2 in [(0, 21, 1000.0, 120.0, 0.0), (0, 20, 1000.0, 120.0, 0.0),
                                 (1, 31, 48000.0, 6000.0, 0.0),
                                 (2, 41, 10.0, 1.5, 3.25), (2, 40, 10.0, 1.5, 3.25),
                                 (3, 41, 10.0, 1.5, 3.25)]:
        emit("ideal", 79, ftype, n, fs, f1, f2, 0, firwin(n, ftype, fs, f1, f2, "boxcar"))

    # Kaiser designs with length and beta from kaiserord.
    for ftype, fs, f1, f2, ripple_db, width in [(0, 2000.0, 300.0, 0.0, 60.0, 50.0),
                                                (1, 2000.0, 300.0, 0.0, 40.0, 80.0),
                                                (2, 2000.0, 200.0, 500.0, 50.0, 60.0),
                                                (3, 2000.0, 200.0, 500.0, 45.0, 70.0)]:
        n, beta = signal.kaiserord(ripple_db, width / (0.5 * fs))
        if ftype in (1, 3) and n % 2 == 0:
            n += 1
        export = {0: 112, 1: 111, 2: 109, 3: 110}[ftype]
        emit("kaiser", export, ftype, n, fs, f1, f2, beta,
             firwin(n, ftype, fs, f1, f2, ("kaiser", beta)))

    # The selector exports: each selector's window on one type each.
    for selector, window, ftype, export in [(1, "boxcar", 0, 189), (2, "bartlett", 1, 188),
                                            (3, "hann", 2, 186), (5, "blackman", 3, 187),
                                            (4, "hamming", 0, 189), (0, "hamming", 2, 186),
                                            (-3, "hamming", 1, 188)]:
        n, fs, f1, f2 = 33, 100.0, 12.0, 31.0
        emit("selector", export, ftype, n, fs, f1, f2, selector,
             firwin(n, ftype, fs, f1, f2, window))

    # Any window code with its parameter: Dolph-Chebyshev at the level in dB,
    # Gaussian with std = sigma n, Kaiser.
    n, fs, f1, f2 = 35, 100.0, 10.0, 30.0
    for code, parameter, window in [(61, 80.0, ("chebwin", 80.0)),
                                    (62, 0.15, ("gaussian", 0.15 * n)),
                                    (60, 7.0, ("kaiser", 7.0)),
                                    (2, 0.0, "hamming")]:
        emit("anywindow", 335, 2, n, fs, f1, f2, code,
             firwin(n, 2, fs, f1, f2, window), extra=(parameter,))

    with open("windowed_fir_fixtures.txt", "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
