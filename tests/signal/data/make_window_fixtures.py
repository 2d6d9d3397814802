#!/usr/bin/python3
"""Reference windows from scipy.signal.windows for the window tests.

Writes window_fixtures.txt: one line per window,
  window <symmetric> <code> <n> <parameter> w[0] ... w[n-1]
with the periodic form (sym=False) for symmetric = 0 and the symmetric form
(sym=True) for symmetric = 1.  The parameter is beta (code 60), the side-lobe
level in dB (61) or the relative sigma (62; scipy takes sigma * m as std,
m = n + 1 periodic, n symmetric).
"""
import os
from scipy.signal import windows

COSINE = {
    1: lambda n, s: windows.hann(n, sym=s),
    2: lambda n, s: windows.hamming(n, sym=s),
    3: lambda n, s: windows.general_cosine(n, [0.42323, 0.49755, 0.07922], sym=s),
    4: lambda n, s: windows.general_cosine(
        n, [0.4265907136715391, 0.4965606190885641, 0.07684866723989682], sym=s),
    5: lambda n, s: windows.blackman(n, sym=s),
    6: lambda n, s: windows.general_cosine(
        n, [0.215578948, 0.41663158, 0.277263158, 0.083578947, 0.006947368], sym=s),
    7: lambda n, s: windows.blackmanharris(n, sym=s),
    8: lambda n, s: windows.general_cosine(
        n, [0.27105140069342415, 0.43329793923448606, 0.21812299954311062,
            0.0659254463880309, 0.010811742098372268, 0.0007765848252250934,
            1.3887217350903198e-5], sym=s),
    9: lambda n, s: windows.general_cosine(
        n, [0.323215218, 0.471492057, 0.17553428, 0.028497078, 0.001261367], sym=s),
    11: lambda n, s: windows.nuttall(n, sym=s),
    30: lambda n, s: windows.bartlett(n, sym=s),
    31: lambda n, s: windows.barthann(n, sym=s),
    32: lambda n, s: windows.bohman(n, sym=s),
}


def parametric(code, n, sym, p):
    if code == 60:
        return windows.kaiser(n, p, sym=sym)
    if code == 61:
        return windows.chebwin(n, p, sym=sym)
    m = n if sym else n + 1
    return windows.gaussian(n, p * m, sym=sym)


PARAMETERS = {60: [0.0, 3.0, 8.6, 14.0], 61: [50.0, 100.0], 62: [0.1, 0.3]}
SIZES = [2, 3, 4, 7, 8, 16, 33, 64, 129]

lines = []
for sym in (0, 1):
    for n in SIZES:
        # The 2-point symmetric windows are defined here as the periodic
        # window of one point repeated; scipy's differ, so they are tested
        # by their own values.
        if sym and n == 2:
            continue
        for code, make in COSINE.items():
            lines.append((sym, code, n, 0.0, make(n, bool(sym))))
        for code, values in PARAMETERS.items():
            for p in values:
                lines.append((sym, code, n, p, parametric(code, n, bool(sym), p)))

# Long Dolph-Chebyshev windows with deep side lobes: the tails are small
# differences of large terms.
lines.append((0, 61, 1000, 120.0, parametric(61, 1000, False, 120.0)))
lines.append((1, 61, 1001, 120.0, parametric(61, 1001, True, 120.0)))

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "window_fixtures.txt"), "w") as f:
    for sym, code, n, p, w in lines:
        f.write("window %d %d %d %r %s\n" % (sym, code, n, p, " ".join(repr(float(v)) for v in w)))
