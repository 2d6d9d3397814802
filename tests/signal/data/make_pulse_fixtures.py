#!/usr/bin/python3
"""Reference values for the waveform measurements on a noisy pulse train.

The record is a trapezoid train with damped ringing after each edge and a
little seeded noise.  The levels, crossings and edges are evaluated here with
numpy, written from the rules (histogram of bins over [min, max] with the
fullest bin of the lower 40 % and upper 60 %, mid-reference crossings with
hysteresis min(mid - low, high - mid), low/high-reference edges, linear
interpolation between samples).

Lines: "x v..." the samples; "levels method bins high low";
"pulse polarity k method bins period duration center";
"edge polarity k method bins start end slewRate" (references 90/50/10 %).
"""
import numpy as np

rng = np.random.default_rng(20261227)
n = 600
t = np.arange(n, dtype=float)
x = np.zeros(n)
for j in range(5):
    a = 20.37 + 113.3 * j
    up = np.clip((t - a) / 9.3, 0, 1)
    down = np.clip((t - a - 9.3 - 47.1) / 11.7, 0, 1)
    x += up - down
    for edge, sign in ((a + 9.3, 1.0), (a + 9.3 + 47.1 + 11.7, -1.0)):
        after = t > edge
        x[after] += sign * 0.08 * np.exp(-(t[after] - edge) / 4.0) * np.sin((t[after] - edge) * 1.3)
x = 0.25 + 1.7 * x + rng.normal(0.0, 0.01, n)


def levels(method, bins):
    lo, hi = x.min(), x.max()
    rng_ = hi - lo
    k = np.clip(np.trunc((x - lo) * bins / rng_), 0, bins - 1).astype(int)
    counts = np.bincount(k, minlength=bins)
    width = rng_ / bins
    lower = counts[: int(0.4 * bins) + 1]
    lb = int(np.argmax(lower))  # first maximum: ties to the lower bin
    upper = counts[int(0.6 * bins):]
    hb = int(0.6 * bins) + len(upper) - 1 - int(np.argmax(upper[::-1]))
    low, high = lo + (lb + 0.5) * width, lo + (hb + 0.5) * width
    if method == 2 and not (counts[lb] > 0.05 * n and counts[hb] > 0.05 * n):
        low, high = lo, hi
    if method == 1:
        low, high = lo, hi
    return high, low


def refs(method, bins):
    high, low = levels(method, bins)
    amp = high - low
    return low + 0.1 * amp, low + 0.5 * amp, low + 0.9 * amp


def cross(level, i):
    d = x[i] - x[i + 1]
    return i + (x[i] - level) / (d if d != 0 else 1.0)


def mid_crossings(rl, rm, rh):
    h = min(rm - rl, rh - rm)
    state, armed, out = None, False, []
    for i in range(n - 1):
        if x[i] >= rm + h and state != "high":
            state, armed = "high", True
        elif x[i] <= rm - h and state != "low":
            state, armed = "low", True
        if armed and (x[i + 1] - rm) * (x[i] - rm) <= 0:
            out.append((cross(rm, i), 0 if state == "high" else 1))
            armed = False
    return out


def edges(rl, rh):
    state, armed, out = None, False, []
    lowt = hight = None
    for i in range(n - 1):
        if x[i] >= rh and state != "high":
            state, armed, lowt, hight = "high", True, None, None
        elif x[i] <= rl and state != "low":
            state, armed, lowt, hight = "low", True, None, None
        if not armed:
            continue
        if (x[i + 1] - rl) * (x[i] - rl) <= 0:
            lowt = cross(rl, i)
        if (x[i + 1] - rh) * (x[i] - rh) <= 0:
            hight = cross(rh, i)
        if lowt is not None and hight is not None:
            if state == "low":
                out.append((lowt, hight, 1))
            else:
                out.append((hight, lowt, 0))
            armed, lowt, hight = False, None, None
    return out


lines = ["x " + " ".join(repr(float(v)) for v in x)]
for method in (0, 1, 2):
    for bins in (20, 100, 256):
        high, low = levels(method, bins)
        lines.append(f"levels {method} {bins} {high!r} {low!r}")
for method, bins in ((0, 100), (2, 50), (1, 10)):
    rl, rm, rh = refs(method, bins)
    c = mid_crossings(rl, rm, rh)
    for polarity in (0, 1):
        for k in (1, 2, 3):
            period = c[2 * k][0] - c[2 * k - 2][0]
            m = [j for j, (_, kind) in enumerate(c) if kind == polarity][k - 1]
            duration = c[m + 1][0] - c[m][0]
            center = 0.5 * (c[m + 1][0] + c[m][0])
            lines.append(f"pulse {polarity} {k} {method} {bins} {period!r} {duration!r} {center!r}")
    e = edges(rl, rh)
    for polarity in (0, 1):
        for k in (1, 3):
            start, end, _ = [r for r in e if r[2] == polarity][k - 1]
            lines.append(f"edge {polarity} {k} {method} {bins} {start!r} {end!r} {(rh - rl) / (end - start)!r}")

with open(__file__.replace("make_pulse_fixtures.py", "pulse_fixtures.txt"), "w") as f:
    f.write("\n".join(lines) + "\n")
