#!/usr/bin/python3
"""Reference peaks and valleys for the block-wise quadratic peak detector.

The record is a sum of Gaussian bumps and dips on a slow sine.  Every window
of w samples is fitted with numpy.polyfit (degree 2, in t = i - (w-1)/2), and
the detector's selection rule is applied to those fits: a candidate where the
sign of the slope (the curvature when the slope is within 1e-10 of 0)
changes, its vertex taken from the window or the one before when that lies
nearer its centre, kept within the middle half of the window and beyond the
threshold, results less than a sample apart merged.  scipy.signal.find_peaks
gives the sample positions of the maxima and minima to compare with.

Lines: "x v..."; "fit w valleys threshold loc amp d loc amp d ...";
"find_peaks idx..."; "find_valleys idx...".
"""
import numpy as np
from scipy.signal import find_peaks

n = 1200
i = np.arange(n, dtype=float)
x = 0.3 * np.sin(2 * np.pi * i / 700.0)
for c, a, s in ((80.3, 2.0, 9.0), (231.7, -1.5, 14.0), (402.2, 1.2, 20.0), (530.9, 3.1, 6.5),
                (690.4, -2.2, 11.0), (850.6, 1.7, 25.0), (1010.1, -0.9, 8.0), (1120.5, 2.6, 12.0)):
    x += a * np.exp(-((i - c) ** 2) / (2 * s * s))


def detect(w, valleys, threshold):
    t = np.arange(w) - (w - 1) / 2.0
    out = []
    prev = None
    flag = None
    for k in range(n - w + 1):
        c2, c1, c0 = np.polyfit(t, x[k:k + w], 2)
        slope = c2 if abs(c1) <= 1e-10 else c1
        s = 1 if slope > 0 else 0
        if flag is None:
            flag = s
        examine = ((c2 > 0) if valleys else (c2 < 0)) if w < 5 else s != flag
        if examine:
            d = 2 * c2
            cand = None
            if abs(d) >= 1e-10:
                tv = -c1 / d
                av = c0 + c1 * tv + c2 * tv * tv
                kk = k
                ok = True
                if k > 0 and tv < -0.5:
                    p0, p1, p2 = prev
                    if 2 * p2 == 0:
                        ok = False
                    else:
                        tp = -p1 / (2 * p2)
                        if abs(tp) < abs(tv):
                            tv, av, d, kk = tp, p0 + p1 * tp + p2 * tp * tp, 2 * p2, k - 1
                if ok and abs(tv) <= (w - 1) / 4 + 2.220446049250313e-15:
                    if (d > 0 and av < threshold) if valleys else (d < 0 and av > threshold):
                        cand = (kk + (w - 1) / 2 + tv, av, d)
            if cand is not None:
                if out and abs(out[-1][0] - cand[0]) < 1.0:
                    if (cand[1] < out[-1][1]) if valleys else (cand[1] > out[-1][1]):
                        out[-1] = cand
                else:
                    out.append(cand)
        flag = s
        prev = (c0, c1, c2)
    return out


lines = ["x " + " ".join(repr(float(v)) for v in x)]
for w, valleys, threshold in ((7, 0, 0.5), (21, 0, 0.5), (7, 1, -0.5), (35, 1, -0.5), (3, 0, 1.0),
                              (4, 1, -1.0)):
    peaks = detect(w, valleys, threshold)
    lines.append(f"fit {w} {valleys} {threshold!r} " +
                 " ".join(f"{l!r} {a!r} {d!r}" for l, a, d in peaks))
lines.append("find_peaks " + " ".join(str(int(k)) for k in find_peaks(x, height=0.5)[0]))
lines.append("find_valleys " + " ".join(str(int(k)) for k in find_peaks(-x, height=0.5)[0]))
with open(__file__.replace("make_peak_fixtures.py", "peak_fixtures.txt"), "w") as f:
    f.write("\n".join(lines) + "\n")
