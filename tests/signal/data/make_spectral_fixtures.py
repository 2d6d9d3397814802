#!/usr/bin/python3
"""Single-sided spectra from numpy.fft, and averaged cross spectra and
coherence from scipy.signal.csd/coherence (boxcar segments of n samples, no
overlap, 'spectrum' scaling), for the spectral measurement tests.  Each line
is a key followed by values; "case n frames dt" starts a case."""
import numpy as np
import scipy
from scipy import signal


def fmt(key, values):
    return key + " " + " ".join(repr(float(v)) for v in values)


def main():
    rng = np.random.default_rng(20261227)
    lines = ["# Made by make_spectral_fixtures.py (numpy %s, scipy %s)"
             % (np.__version__, scipy.__version__)]
    for n, frames in ((16, 1), (15, 1), (64, 5), (63, 3)):
        dt = 0.001
        x = rng.standard_normal(n * frames)
        y = np.convolve(x, [0.5, -0.3, 0.2])[: n * frames] + 0.1 * rng.standard_normal(n * frames)
        h = n // 2
        lines.append("case %d %d %r" % (n, frames, dt))
        lines.append(fmt("x", x))
        lines.append(fmt("y", y))
        X = np.fft.fft(x[:n])
        Y = np.fft.fft(y[:n])
        amp = np.abs(X[:h]) / n
        amp[1:] *= np.sqrt(2)
        ph = np.angle(X[:h])
        ph[0] = 0.0 if X[0].real >= 0 else np.pi
        lines.append(fmt("amplitude", amp))
        lines.append(fmt("phase", ph))
        lines.append(fmt("unwrapped", np.unwrap(ph)))
        p = np.abs(X[:h]) ** 2 / n ** 2
        p[1:] *= 2
        lines.append(fmt("power", p))
        s = np.conj(X[:h]) * Y[:h] / n ** 2
        s[1:] *= 2
        lines.append(fmt("crossmag", np.abs(s)))
        lines.append(fmt("crossphase", np.angle(s)))
        H = Y[:h] / X[:h]
        lines.append(fmt("transfermag", np.abs(H)))
        lines.append(fmt("transferphase", np.angle(H)))
        lines.append(fmt("division", np.real(np.fft.ifft(Y / X))))
        # Averaged over the frames.
        f, pxy = signal.csd(x, y, fs=1 / dt, window="boxcar", nperseg=n, noverlap=0,
                            detrend=False, scaling="spectrum", return_onesided=True)
        _, coh = signal.coherence(x, y, fs=1 / dt, window="boxcar", nperseg=n, noverlap=0,
                                  detrend=False)
        pxy = pxy[:h]  # bins 0 .. n/2 - 1 (scipy doubles all but 0 and n/2)
        coh = coh[:h]
        lines.append(fmt("avgcrossmag", np.abs(pxy)))
        lines.append(fmt("avgcrossphase", np.angle(pxy)))
        lines.append(fmt("coherence", coh))
        Xf = np.fft.fft(x.reshape(frames, n), axis=1)
        Yf = np.fft.fft(y.reshape(frames, n), axis=1)
        Hf = np.sum(np.conj(Xf) * Yf, axis=0) / np.sum(np.abs(Xf) ** 2, axis=0)
        lines.append(fmt("avgtransfermag", np.abs(Hf[:h])))
        lines.append(fmt("avgtransferphase", np.angle(Hf[:h])))
        lines.append(fmt("impulse", np.real(np.fft.ifft(Hf))))
    with open("spectral_fixtures.txt", "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
