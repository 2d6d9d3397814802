#!/usr/bin/python3
"""Reference unwrapped phases from numpy.unwrap for the unwrap tests.

Writes unwrap_fixtures.txt: pairs of lines
  radians_in  p[0] ... p[n-1]     radians_out  q[0] ... q[n-1]
  degrees_in  ...                 degrees_out  ...   (period=360)
The wrapped inputs are a smooth phase plus noise, wrapped into one period,
so that no step is exactly half a period (numpy keeps +P/2 there).
"""
import os
import numpy as np

rng = np.random.default_rng(20261227)
lines = []
for n in (1, 2, 7, 64, 257):
    for unit, period in (("radians", 2 * np.pi), ("degrees", 360.0)):
        steps = rng.uniform(-0.45, 0.45, n) * period
        true = np.cumsum(steps) + rng.uniform(-3, 3) * period
        wrapped = np.mod(true + period / 2, period) - period / 2
        # A few steps of several periods, which unwrapping must remove too.
        wrapped[::5] += period * rng.integers(-3, 4, len(wrapped[::5]))
        out = np.unwrap(wrapped, period=period)
        lines.append((unit + "_in", wrapped))
        lines.append((unit + "_out", out))

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "unwrap_fixtures.txt"), "w") as f:
    for key, values in lines:
        f.write(key + " " + " ".join(repr(float(v)) for v in values) + "\n")
