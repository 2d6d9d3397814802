#!/usr/bin/python3
"""Reference values for the signal generation tests.

Run from the repository root:

    /usr/bin/python3 tests/frame/data/make_signal_fixtures.py > tests/frame/data/signal_generation.txt

Each record is one line:

    name  P p1 .. pP  V v1 .. vV

with P parameters and V expected values; the tests know what the parameters
of each name mean.  The shapes come from SciPy and NumPy (square, sawtooth,
chirp, gausspulse, diric, sinc, interp), the monopulse from mpmath's
derivative of a Gaussian, and the noise from a second, plain Python
Wichmann-Hill generator with explicit signed 32-bit wrap-around.
"""
import math

import mpmath
import numpy as np
import scipy.signal
import scipy.special

records = []


def record(name, params, values):
    records.append((name, [float(p) for p in params], [float(v) for v in values]))


def phases(n, frequency, phase0):
    """Reduced phase in degrees of each sample, exactly as a caller sees it."""
    r = np.array([math.fmod(phase0 + (i * 360.0) * frequency, 360.0) for i in range(n)])
    return np.where(r < 0, r + 360.0, r)


def clear_of(r, edges, margin=1e-6):
    for e in edges:
        assert np.all(np.abs(r - e) > margin), "a sample lies on a discontinuity"


# ---- Waveforms -------------------------------------------------------------
# square: n, amplitude, frequency, phase, duty
for n, amp, f, p0, duty in [(60, 1.5, 0.0371, 13.7, 30.0), (45, -2.0, -0.0613, 200.0, 75.0)]:
    r = phases(n, f, p0)
    clear_of(r, [0.0, duty * 3.6, 360.0])
    record("square", [n, amp, f, p0, duty],
           amp * scipy.signal.square(2 * np.pi * r / 360.0, duty / 100.0))

# sawtooth: n, amplitude, frequency, phase (rises from 0, jumps at 180)
for n, amp, f, p0 in [(60, 1.5, 0.0371, 13.7), (50, -0.75, -0.0213, -30.0)]:
    r = phases(n, f, p0)
    clear_of(r, [0.0, 180.0, 360.0])
    record("sawtooth", [n, amp, f, p0],
           amp * scipy.signal.sawtooth(2 * np.pi * r / 360.0 + np.pi, 1.0))

# triangle: n, amplitude, frequency, phase (0 rising, peak at 90 degrees)
for n, amp, f, p0 in [(60, 1.5, 0.0371, 13.7), (50, 3.0, -0.0413, 100.0)]:
    r = phases(n, f, p0)
    record("triangle", [n, amp, f, p0],
           amp * scipy.signal.sawtooth(2 * np.pi * r / 360.0 + np.pi / 2, 0.5))

# arbitrary: n, amplitude, frequency, phase, interpolation, size, table...
for n, amp, f, p0, interp, table in [
        (40, 2.0, 0.0917, 33.0, 1, [0.5, -1.0, 2.0, 0.25, 3.0]),
        (40, 2.0, 0.0917, 33.0, 0, [0.5, -1.0, 2.0, 0.25, 3.0]),
        (30, -1.0, -0.13, 10.0, 1, [1.0, 4.0, -2.0])]:
    size = len(table)
    position = p0 * (size / 360.0) + np.arange(n) * (size * f)
    q = np.mod(position, size)
    # The library sums the step sample by sample; keep every position clear
    # of a table entry so that the entry chosen does not hang on rounding.
    assert np.all(np.abs(q - np.round(q)) > 1e-9)
    if interp == 1:
        values = np.interp(q, np.arange(size + 1), table + [table[0]])
    else:
        values = np.array(table)[np.floor(q).astype(int)]
    record("arbitrary", [n, amp, f, p0, interp, size] + table, amp * values)

# ---- Patterns --------------------------------------------------------------
# chirp: n, amplitude, f1, f2 (cycles per sample)
for n, amp, f1, f2 in [(64, 1.25, 0.02, 0.3), (50, -2.0, 0.4, 0.05)]:
    t = np.arange(n, dtype=float)
    record("chirp", [n, amp, f1, f2],
           amp * scipy.signal.chirp(t, f0=f1, t1=n, f1=f2, method="linear", phi=-90))

# sinc: n, amplitude, delay, dt
for n, amp, delay, dt in [(41, 2.0, 1.0, 0.05), (30, -1.0, 0.37, 0.11)]:
    t = np.arange(n) * dt - delay
    record("sinc", [n, amp, delay, dt], amp * np.sinc(t))

# gauss_sine: n, amplitude, delay, dt, centre frequency, bandwidth, attenuation
for n, amp, delay, dt, fc, bw, att in [(101, 1.5, 0.5, 0.01, 10.0, 0.5, 6.0),
                                       (80, -2.0, 0.02, 0.0005, 200.0, 0.9, 20.0)]:
    t = np.arange(n) * dt - delay
    record("gauss_sine", [n, amp, delay, dt, fc, bw, att],
           amp * scipy.signal.gausspulse(t, fc=fc, bw=bw, bwr=-att))

# monopulse: n, amplitude, delay, dt, centre frequency.  The monopulse is the
# negated derivative of exp(-2 (pi fc t)^2), scaled so that its extremes are
# +-amplitude: y = -amplitude sqrt(e) / (2 pi fc) d/dt exp(-2 (pi fc t)^2).
mpmath.mp.dps = 30
for n, amp, delay, dt, fc in [(61, 1.0, 0.3, 0.01, 2.0), (40, -3.0, 0.001, 0.0001, 900.0)]:
    values = []
    for i in range(n):
        t = mpmath.mpf(i * dt - delay)
        g = lambda s: mpmath.exp(-2 * (mpmath.pi * fc * s) ** 2)
        values.append(-amp * mpmath.sqrt(mpmath.e) / (2 * mpmath.pi * fc) * mpmath.diff(g, t))
    record("monopulse", [n, amp, delay, dt, fc], values)

# diric: n, amplitude, delay, dt, order.  With dt = pi/2 every fourth sample
# is a singular point t = 2 k pi, where even orders give (-1)^k.
half_pi = 1.5707963267948966
for n, amp, delay, dt, order in (
        [(13, 1.5, 0.0, half_pi, m) for m in range(1, 7)] +
        [(13, 1.0, 4 * half_pi, half_pi, 4), (40, -2.0, 0.3, 0.1, 5), (40, 1.0, 1.0, 0.37, 8)]):
    t = np.arange(n) * dt - delay
    record("diric", [n, amp, delay, dt, order], amp * scipy.special.diric(t, order))

# ---- Noise -----------------------------------------------------------------


def wrap32(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v >= (1 << 31) else v


def trunc_mod(a, m):
    r = abs(a) % m
    return -r if a < 0 else r


class WichmannHill:
    def __init__(self):
        self.s = [1234, 2345, 3456]

    def seed(self, s):
        if s == 0:
            return
        s2 = wrap32(s * 8191) & 0x3FFF
        self.s = [s, s2, wrap32(s2 * 8191) & 0x3FFF]

    def next(self):
        s1 = trunc_mod(wrap32(171 * self.s[0]), 30269)
        s2 = trunc_mod(wrap32(172 * self.s[1]), 30307)
        s3 = trunc_mod(wrap32(170 * self.s[2]), 30323)
        self.s = [s1, s2, s3]
        u = s1 * 3.3037100664045725e-05 + s2 * 3.2995677566238825e-05 + s3 * 3.297826732183491e-05
        return u - math.floor(u)


check = WichmannHill()
first = [check.next() for _ in range(3)]
assert all(abs(v - w) < 1e-9 for v, w in zip(first, [0.6551589660, 0.9652681611, 0.3022540702])), first

noise_seeds = [0, 1, 12345, 16383, 16384, 30269, 495927296, 2147483647]

# uniform: seed, n (from a thread's fresh state)
for seed in noise_seeds:
    g = WichmannHill()
    g.seed(seed)
    record("uniform", [seed, 25], [g.next() for _ in range(25)])

# uniform_noise: seed, amplitude, n
for seed, amp in [(0, 2.0), (777, -0.5)]:
    g = WichmannHill()
    g.seed(seed)
    record("uniform_noise", [seed, amp, 20], [(g.next() - 0.5) * (amp + amp) for _ in range(20)])

# gaussian: seed, standard deviation, n (polar Box-Muller, spare kept unscaled)
for seed, sd in [(0, 1.0), (1, 2.5), (16384, 1.0), (495927296, -0.5), (2147483647, 1.0)]:
    g = WichmannHill()
    g.seed(seed)
    values = []
    spare = None
    for _ in range(21):
        if spare is not None:
            values.append(spare * sd)
            spare = None
            continue
        while True:
            a = 2.0 * g.next() - 1.0
            b = 2.0 * g.next() - 1.0
            r = b * b + a * a
            if 0.0 < r < 1.0:
                break
        f = math.sqrt(-2.0 * math.log(r) / r)
        spare = a * f
        values.append(b * f * sd)
    record("gaussian", [seed, sd, 21], values)

print("# Generated by tests/frame/data/make_signal_fixtures.py; do not edit.")
for name, params, values in records:
    fields = [name, str(len(params))] + [repr(p) for p in params]
    fields += [str(len(values))] + [repr(v) for v in values]
    print(" ".join(fields))
