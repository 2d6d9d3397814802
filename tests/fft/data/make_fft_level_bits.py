#!/usr/bin/python3
"""Writes fft_level_bits.txt: hashes of the FFT results of the scalar passes,
the reference of cpu_level_bits_test.cpp at every CPU level.

The results are the library's own, so the test program computes them: this
script runs its test FftCpuLevel.ResultsHaveTheScalarBits with the level
capped to the scalar passes (QEN_CPU_FEATURES=scalar) and QEN_FFT_BITS_WRITE
naming the fixture.  Use an optimised build: the others leave out the long
lengths.

Run from the repository root, after a build:
    /usr/bin/python3 tests/fft/data/make_fft_level_bits.py [path/to/test_fft]
(default build/rel/tests/test_fft).
"""
import os
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
program = sys.argv[1] if len(sys.argv) > 1 else "build/rel/tests/test_fft"
fixture = os.path.join(here, "fft_level_bits.txt")
env = dict(os.environ,
           QEN_CPU_FEATURES="scalar",
           QEN_FFT_BITS_WRITE=fixture,
           QEN_FFT_BITS_REFERENCE=fixture)
subprocess.run([program, "--gtest_filter=FftCpuLevel.ResultsHaveTheScalarBits"],
               env=env, check=True)
# An unoptimised build leaves out the long lengths.
with open(fixture) as written:
    if not any(line.startswith("1048576 ") for line in written):
        sys.exit("the long lengths are missing: use an optimised build")
