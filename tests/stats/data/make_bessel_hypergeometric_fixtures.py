#!/usr/bin/python3
"""Reference values of the Bessel, Airy, Kelvin, hypergeometric, parabolic
cylinder and Struve functions, computed with mpmath at 30 digits.

Each output line is "name arg1 arg2 ... value" with the arguments in the
order of the library routine (not of the export).  Run from this folder:
    /usr/bin/python3 make_bessel_hypergeometric_fixtures.py
"""
import mpmath as mp

mp.mp.dps = 30


def fmt(x):
    x = mp.mpf(x) if not isinstance(x, mp.mpf) else x
    if mp.isnan(x):
        return "nan"
    if mp.isinf(x):
        return "inf" if x > 0 else "-inf"
    return repr(float(x))


def write(path, rows):
    with open(path, "w") as out:
        for name, args, value in rows:
            out.write(" ".join([name] + [repr(float(a)) for a in args] + [fmt(value)]) + "\n")


def safe(f, *args, **kwargs):
    """f at the exact double arguments; None where mpmath gives up."""
    args = [mp.mpf(float(a)) for a in args]
    try:
        return mp.re(f(*args, **kwargs))
    except (ValueError, ZeroDivisionError, mp.libmp.NoConvergence):
        try:
            with mp.workdps(60):
                return mp.re(f(*args, maxprec=20000, maxterms=10**6, **kwargs))
        except Exception:
            return None


def add(rows, name, args, f, limit=True, **kwargs):
    value = safe(f, *args, **kwargs)
    if value is None:
        return
    if limit and (abs(value) > 1e300 or (abs(value) < 1e-300 and value != 0)):
        return
    rows.append((name, args, value))


# ---- Bessel J, Y, spherical ----
rows = []
jv_orders = [0.3, 2.5, 10.7, 16.9, 17.1, 21.4, 30.3, 60.6, 150.5, 199.9, 200.5, 250.3,
             1000.5, -0.3, -2.7, -5.7, -16.9, -17.4, -30.3, -150.5, -172.726, -199.6]
jv_args = [1e-10, 1e-5, 0.5, 1.0, 3.0, 5.0, 6.5, 10.0, 16.9, 17.1, 25.0, 40.0, 60.0,
           100.0, 250.0, 1000.0, 3000.0, 1.0e4]
for v in jv_orders:
    for x in jv_args + [6.09]:
        add(rows, "jv", (v, x), mp.besselj)
for v in [0, 1, 2, 3, 5, 10, 20, 50, 100, 200, -3, -4]:
    for x in [1e-30, 1e-8, 0.1, 1.0, 2.0, 4.99, 5.01, 8.0, 19.0, 30.0, 150.0, 500.0, -2.0, -7.5]:
        add(rows, "jn", (v, x), mp.besselj)
for v in [0, 1, 2, 3, 7, 20, 50, 100, -3, -4]:
    for x in [1e-5, 0.1, 1.0, 2.0, 4.99, 5.01, 8.0, 19.0, 30.0, 150.0, 500.0]:
        add(rows, "yn", (v, x), mp.bessely)
for v in [0.3, 2.5, 10.7, 17.1, 30.3, 150.5, 199.7, -0.3, -2.7, -30.3, -150.5, 3.000000005]:
    for x in [0.5, 1.0, 5.0, 10.0, 16.9, 17.1, 40.0, 100.0, 1000.0]:
        add(rows, "yv", (v, x), mp.bessely)
for n in [0, 1, 2, 5, 10, 30, -1, -2]:
    for x in [1e-17, 1e-3, 0.5, 1.0, 5.0, 20.0, 100.0]:
        add(rows, "sph_j", (n, x), lambda n, x: mp.sqrt(mp.pi / (2 * x)) * mp.besselj(n + 0.5, x))
        add(rows, "sph_y", (n, x), lambda n, x: mp.sqrt(mp.pi / (2 * x)) * mp.bessely(n + 0.5, x))
write("bessel_jy.txt", rows)

# ---- Airy ----
rows = []
for x in [-100.0, -30.0, -10.0, -5.0, -2.1, -2.09, -2.08, -1.0, -0.3, 0.0, 0.4, 1.0, 2.08, 2.09,
          2.1, 5.0, 8.32, 8.33, 10.0, 25.0, 60.0, 103.0]:
    add(rows, "airy_ai", (x,), mp.airyai, limit=False)
    add(rows, "airy_bi", (x,), mp.airybi, limit=False)
    add(rows, "airy_aip", (x,), lambda x: mp.airyai(x, derivative=1), limit=False)
    add(rows, "airy_bip", (x,), lambda x: mp.airybi(x, derivative=1), limit=False)
write("airy.txt", rows)

# ---- Confluent and Gauss hypergeometric, U, D_v, Struve ----
rows = []
for a, b in [(1.0, 2.0), (0.5, 1.5), (-2.5, 3.0), (3.3, 1.7), (9.893, 7.893), (1.5, 0.5),
             (-3.0, 2.0), (10.0, 20.0), (0.25, -0.5)]:
    for x in [-100.0, -36.14, -10.0, -1.0, -0.01, 0.01, 0.5, 3.0, 10.0, 40.0, 100.0, 300.0]:
        add(rows, "hyp1f1", (a, b, x), mp.hyp1f1)
for a, b, c in [(1.0, 1.0, 2.5), (0.5, 0.25, 1.5), (-2.0, 1.0, 3.0), (1.5, 2.5, 4.0),
                (0.3, 0.7, 1.0), (0.3, 0.7, 2.0), (1.2, 0.8, 1.5), (2.0, 3.0, 1.0 + 1e-10 + 4.0),
                (0.1, 0.2, 5.0), (-0.5, 1.5, -1.5 + 0.3), (3.0, 1.0, 1.5), (0.5, 0.5, 1.0)]:
    for x in [-0.99, -0.9, -0.5, -0.3, 0.0, 1e-5, 0.3, 0.5, 0.51, 0.75, 0.9, 0.999, 1.0]:
        if x == 1.0 and c <= a + b:
            continue
        add(rows, "hyp2f1", (a, b, c, x), mp.hyp2f1)
for a, b in [(1.0, 1.0), (0.5, 0.3), (2.5, 1.5), (-0.5, 0.5), (10.0, 1.0), (1.5, 3.2), (0.2, -1.3),
             (-3.0, 2.0), (3.0, 0.5), (-1.2, 0.5), (6.0, 0.5)]:
    for x in [0.01, 0.5, 1.0, 3.0, 5.9, 6.0, 8.0, 20.0, 100.0, 1e4]:
        add(rows, "hyperu", (a, b, x), mp.hyperu)
for v in [0.0, 1.0, 2.0, 3.0, 0.5, -0.5, 2.5, -1.7, 5.3, 12.0, -6.2]:
    for x in [-10.4, -5.0, -2.0, -0.91, 0.0, 0.91, 2.0, 3.46, 3.47, 5.0, 10.0, 20.0]:
        add(rows, "pcfd", (v, x), mp.pcfd)
for v in [0.0, 1.0, 0.5, 2.3, -0.3, -1.5, -2.5, 10.0, 25.2]:
    for x in [0.1, 1.0, 5.0, 10.0, 17.9, 18.1, 25.0, 29.9, 30.1, 40.0, 100.0]:
        add(rows, "struve", (v, x), mp.struveh)
write("hypergeometric.txt", rows)

# ---- Modified Bessel, Kelvin ----
rows = []
for v in [0.0, 1.0, 2.0, 3.0, 10.0, 50.0, -2.0, -3.0]:
    for x in [1e-20, 1e-5, 0.5, 1.0, 2.0, 7.9, 8.1, 20.0, 100.0, 500.0, -1.5]:
        add(rows, "in", (v, x), mp.besseli)
for v in [0.3, 1.5, 2.7, 10.2, 199.5, -0.5, -1.5, -2.5, -0.3, -7.7, -20.5]:
    for x in [1e-3, 0.5, 1.0, 5.0, 20.0, 100.0, 300.0]:
        add(rows, "iv", (v, x), mp.besseli)
for n in [0, 1, 2, 3, 10, 40, -2]:
    for x in [1e-5, 0.5, 1.9, 2.1, 5.0, 20.0, 100.0, 600.0]:
        add(rows, "kn", (n, x), mp.besselk)
for n in [0, 1, 2, 3, 5, -1, -2]:
    for x in [0.0, 0.5, 1.0, 3.0, 5.0, 10.0, 20.0, -2.0]:
        if n < 0 and x == 0.0:
            continue  # mpmath's ber_n(0), bei_n(0) for n < 0 are not 0
        add(rows, "ber", (n, x), mp.ber, limit=False)
        add(rows, "bei", (n, x), mp.bei, limit=False)
    for x in [0.5, 1.0, 3.0, 5.0, 8.0]:
        add(rows, "ker", (n, x), mp.ker, limit=False)
        add(rows, "kei", (n, x), mp.kei, limit=False)
write("modified_bessel.txt", rows)
