#!/usr/bin/python3
"""Reference values for the IIR filter tests (tests/filters/iir_*_test.cpp).

Writes iir_fixtures.txt, one "key v1 v2 ..." line per value set:
  ellipk kc K                 K(k) for the modulus k = sqrt(1 - kc^2) (mpmath)
  sncndn u kc sn cn dn        Jacobi functions for the modulus sqrt(1 - kc^2)
  invsc x kc u                u = F(atan x) for the modulus sqrt(1 - kc^2)
  nome ratio k                the modulus whose K'/K is ratio, (theta2/theta3)^2
  ellipparams r A N eps k1 k1c K1 K1c k kc K Kc nu0 sn0 cn0 dn0
                              elliptic design parameters (degree equation via
                              the nome), then
  ellipzeros r A N Omega...   the prototype zeros 1/(k sn(i K/N)) i = i0, i0+2..
  design family type order fs fLow fHigh ripple attenuation
  freq f...                   frequencies (Hz) of the response lines below
  hre ... / him ...           H(exp(j 2 pi f/fs)) of scipy's design:
                              butter, cheby1, cheby2, ellip with fs; the
                              Bessel-type family from its analog poles through
                              lp2lp_zpk/lp2hp_zpk/lp2bp_zpk/lp2bs_zpk and
                              bilinear_zpk with prewarped edges
  edges family type fs wp... ws... gpass gstop order Wn...
                              order and natural frequencies from buttord,
                              cheb1ord, cheb2ord, ellipord
  sos2 ... / sos4 ...         a cascade of second-order (a1 a2 b0 b1 b2) or
                              fourth-order (a1..a4 b0..b4) sections, then
  fx ... / fy ...             an input and its output through the cascade
                              (sosfilt, or lfilter section by section)
  oneshot family type order fs fLow fHigh ripple attenuation
  fy ...                      the first fx above through scipy's design
                              (sosfilt)
Run with /usr/bin/python3 (numpy, scipy, mpmath from Debian) from this folder.
"""
import math

import mpmath
import numpy as np
from scipy import signal

mpmath.mp.dps = 40
out = []


def line(key, values):
    out.append(key + " " + " ".join(repr(float(v)) for v in values))


def K(kc):
    return mpmath.ellipk(1 - mpmath.mpf(kc) ** 2)


# Helpers.
for kc in [1.0, math.sqrt(0.75), 0.5, 0.1, 0.9, 0.99, 1e-3, 1e-8]:
    line("ellipk", [kc, K(kc)])
for kc in [0.1, 0.3, 0.5, 0.9, 0.999]:
    m = 1 - mpmath.mpf(kc) ** 2
    for u in [0.05, 0.5, 1.0, 1.5, float(K(kc))]:
        line("sncndn", [u, kc] + [mpmath.ellipfun(f, u, m=m) for f in ("sn", "cn", "dn")])
for kc in [0.1, 0.5, 0.9, 0.999]:
    m = 1 - mpmath.mpf(kc) ** 2
    for x in [0.1, 1.0, 3.0, 30.0]:
        line("invsc", [x, kc, mpmath.ellipf(mpmath.atan(x), m)])
for k in [0.1, 0.5, 0.9, 0.99]:
    kc = float(mpmath.sqrt(1 - mpmath.mpf(k) ** 2))
    ratio = float(K(k) / K(kc))  # K'(k)/K(k)
    q = mpmath.exp(-mpmath.pi * mpmath.mpf(ratio))
    line("nome", [ratio, (mpmath.jtheta(2, 0, q) / mpmath.jtheta(3, 0, q)) ** 2])


def elliptic_parameters(r, A, N):
    r, A = mpmath.mpf(r), mpmath.mpf(A)
    eps = mpmath.sqrt(10 ** (r / 10) - 1)
    k1 = eps / mpmath.sqrt(10 ** (A / 10) - 1)
    k1c = mpmath.sqrt(1 - k1 ** 2)
    K1, K1c = mpmath.ellipk(k1 ** 2), mpmath.ellipk(k1c ** 2)
    q = mpmath.exp(-mpmath.pi * K1c / K1 / N)
    k = (mpmath.jtheta(2, 0, q) / mpmath.jtheta(3, 0, q)) ** 2
    kc = mpmath.sqrt(1 - k ** 2)
    Kk, Kkc = mpmath.ellipk(k ** 2), mpmath.ellipk(kc ** 2)
    nu0 = mpmath.ellipf(mpmath.atan(1 / eps), k1c ** 2) * (Kk / N) / K1
    sn0, cn0, dn0 = (mpmath.ellipfun(f, nu0, m=kc ** 2) for f in ("sn", "cn", "dn"))
    zeros = [1 / (k * mpmath.ellipfun("sn", i * Kk / N, m=k ** 2))
             for i in range(1 + N % 2, N, 2)]
    return [eps, k1, k1c, K1, K1c, k, kc, Kk, Kkc, nu0, sn0, cn0, dn0], zeros


for r, A, N in [(0.5, 40.0, 4), (1.0, 60.0, 5), (0.1, 30.0, 2), (3.0, 80.0, 8),
                (0.01, 100.0, 7), (2.0, 20.0, 1)]:
    params, zeros = elliptic_parameters(r, A, N)
    line("ellipparams", [r, A, N] + params)
    line("ellipzeros", [r, A, N] + zeros)

# Designs.
FS = 1000.0
EDGES = {0: (120.0, 0.0), 1: (200.0, 0.0), 2: (100.0, 250.0), 3: (150.0, 300.0)}
BTYPE = {0: "lowpass", 1: "highpass", 2: "bandpass", 3: "bandstop"}
FAMILIES = ["bessel", "butter", "cheby1", "cheby2", "ellip"]
RIPPLE, ATTEN = 1.0, 50.0
FREQS = [0.0, 30.0, 60.0, 90.0, 110.0, 140.0, 170.0, 210.0, 240.0, 270.0,
         310.0, 350.0, 400.0, 450.0, 499.0]


def bessel_type(order, ftype, fs, fl, fh):
    poles = [-1.0 + 0j] if order % 2 else []
    for m in range(order // 2):
        c = 1.0 - (2 * m + 1) / order
        s = math.sqrt(1.0 - c * c)
        poles += [complex(-s, c), complex(-s, -c)]
    p = np.array(poles)
    z = np.array([])
    k = float(np.real(np.prod(-p)))
    tl = math.tan(math.pi * fl / fs)
    if ftype in (0, 1):
        wo = 2 * fs * tl
        z, p, k = (signal.lp2lp_zpk if ftype == 0 else signal.lp2hp_zpk)(z, p, k, wo)
    else:
        th = math.tan(math.pi * fh / fs)
        wo, bw = 2 * fs * math.sqrt(tl * th), 2 * fs * (th - tl)
        z, p, k = (signal.lp2bp_zpk if ftype == 2 else signal.lp2bs_zpk)(z, p, k, wo, bw)
    return signal.bilinear_zpk(z, p, k, fs)


for family in FAMILIES:
    for ftype in range(4):
        fl, fh = EDGES[ftype]
        wn = fl if ftype < 2 else [fl, fh]
        for order in range(1, 9):
            if family == "bessel":
                z, p, k = bessel_type(order, ftype, FS, fl, fh)
            elif family == "butter" or (family == "cheby1" and ftype >= 2 and order == 1):
                # The order-1 Chebyshev band filters keep the pole at -1.
                z, p, k = signal.butter(order, wn, BTYPE[ftype], output="zpk", fs=FS)
            elif family == "cheby1":
                z, p, k = signal.cheby1(order, RIPPLE, wn, BTYPE[ftype], output="zpk", fs=FS)
            elif family == "cheby2":
                z, p, k = signal.cheby2(order, ATTEN, wn, BTYPE[ftype], output="zpk", fs=FS)
            else:
                z, p, k = signal.ellip(order, RIPPLE, ATTEN, wn, BTYPE[ftype], output="zpk",
                                       fs=FS)
            _, h = signal.freqz_zpk(z, p, k, worN=FREQS, fs=FS)
            line("design", [FAMILIES.index(family), ftype, order, FS, fl, fh, RIPPLE, ATTEN])
            line("freq", FREQS)
            line("hre", h.real)
            line("him", h.imag)

# Orders that meet band-edge requirements.
EDGE_LIMITS = {0: (100.0, 160.0), 1: (220.0, 150.0), 2: ([120.0, 260.0], [80.0, 320.0]),
              3: ([80.0, 320.0], [130.0, 250.0])}
ORD = {"butter": signal.buttord, "cheby1": signal.cheb1ord, "cheby2": signal.cheb2ord,
       "ellip": signal.ellipord}
for family in ["butter", "cheby1", "cheby2", "ellip"]:
    for ftype in range(4):
        wp, ws = EDGE_LIMITS[ftype]
        gpass, gstop = 1.0, 45.0
        n, wn = ORD[family](wp, ws, gpass, gstop, fs=FS)
        line("edges", [FAMILIES.index(family), ftype, FS] + list(np.atleast_1d(wp)) +
             list(np.atleast_1d(ws)) + [gpass, gstop, n] + list(np.atleast_1d(wn)))

# Filtering through cascades.
rng = np.random.default_rng(20261227)
x = rng.standard_normal(300)
sos = signal.butter(6, 110.0, fs=FS, output="sos")
line("sos2", np.concatenate([[r[4], r[5], r[0], r[1], r[2]] for r in sos]))
line("fx", x)
line("fy", signal.sosfilt(sos, x))
sos = signal.ellip(4, 0.5, 60.0, [90.0, 210.0], "bandpass", fs=FS, output="sos")
sections = []
y = x.copy()
for i in range(0, len(sos), 2):
    b = np.convolve(sos[i][:3], sos[i + 1][:3])
    a = np.convolve(sos[i][3:], sos[i + 1][3:])
    sections += list(a[1:]) + list(b)
    y = signal.lfilter(b, a, y)
line("sos4", sections)
line("fx", x)
line("fy", y)

# One-shot filters: scipy's designs run over the first input by sosfilt.
for family, ftype, order, fl, fh in [("butter", 0, 4, 120.0, 0.0), ("cheby1", 2, 4, 100.0, 250.0),
                                     ("ellip", 3, 3, 150.0, 300.0), ("cheby2", 1, 5, 200.0, 0.0),
                                     ("cheby1", 0, 3, 120.0, 0.0), ("ellip", 1, 6, 200.0, 0.0)]:
    wn = fl if ftype < 2 else [fl, fh]
    if family == "butter":
        sos = signal.butter(order, wn, BTYPE[ftype], output="sos", fs=FS)
    elif family == "cheby1":
        sos = signal.cheby1(order, RIPPLE, wn, BTYPE[ftype], output="sos", fs=FS)
    elif family == "cheby2":
        sos = signal.cheby2(order, ATTEN, wn, BTYPE[ftype], output="sos", fs=FS)
    else:
        sos = signal.ellip(order, RIPPLE, ATTEN, wn, BTYPE[ftype], output="sos", fs=FS)
    line("oneshot", [FAMILIES.index(family), ftype, order, FS, fl, fh, RIPPLE, ATTEN])
    line("fy", signal.sosfilt(sos, x))

with open("iir_fixtures.txt", "w") as f:
    f.write("\n".join(out) + "\n")
