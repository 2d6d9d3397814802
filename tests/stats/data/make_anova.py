#!/usr/bin/python3
"""Writes anova.txt: designs for the analyses of variance and tables for the
contingency test, with reference results.

- one-way: scipy.stats.f_oneway for F and its significance, numpy for the
  sums of squares;
- two- and three-way: sums of squared deviations of the level, marginal and
  cell means (not the correction-term formulas the library uses), and
  significances from scipy.stats.f.sf with the denominators of the model;
- contingency: scipy.stats.chi2_contingency(correction=False).

Observations are listed in a shuffled order with their level indices.
Line forms (NAME identifies a case):
    NAME_y V...            observations
    NAME_a L... / NAME_b L... / NAME_c L...   level indices
    oneway_NAME_result SSB MSB F SIG SSW MSW SST
    twoway_NAME_result LEVELSA LEVELSB PERCELL TABLE(15) SIGA SIGB SIGAB
    threeway_NAME_result LEVELSA LEVELSB LEVELSC PERCELL TABLE(32) SIG(7)
    table_NAME_counts ROWS COLS COUNT...
    table_NAME_result CHI2 SIG
Rerun with /usr/bin/python3 make_anova.py > anova.txt.
"""
import numpy as np
from scipy import stats

rng = np.random.default_rng(4102)


def line(key, values):
    print(key + " " + " ".join(repr(float(v)) for v in values))


def emit_design(name, y, levels):
    order = rng.permutation(len(y))
    line(name + "_y", np.asarray(y)[order])
    for tag, lv in zip("abc", levels):
        line(name + "_" + tag, np.asarray(lv)[order])


# One-way: three groups of unequal size.
groups = [rng.normal(10, 2, 7), rng.normal(11, 2, 5), rng.normal(9.5, 2, 9)]
y = np.concatenate(groups)
lv = np.concatenate([[i] * len(g) for i, g in enumerate(groups)])
emit_design("oneway_a", y, [lv])
f, p = stats.f_oneway(*groups)
grand = y.mean()
ssb = sum(len(g) * (g.mean() - grand) ** 2 for g in groups)
ssw = sum(((g - g.mean()) ** 2).sum() for g in groups)
sst = ((y - grand) ** 2).sum()
k, n = len(groups), len(y)
line("oneway_a_result", [ssb, ssb / (k - 1), f, p, ssw, ssw / (n - k), sst])


def two_way(name, a, b, r, random_a, random_b):
    data = rng.normal(5, 1, (a, b, r)) + rng.normal(0, 1, (a, 1, 1)) + rng.normal(0, 1, (1, b, 1))
    m = data.mean()
    ma = data.mean(axis=(1, 2))
    mb = data.mean(axis=(0, 2))
    mab = data.mean(axis=2)
    ssa = b * r * ((ma - m) ** 2).sum()
    ssb = a * r * ((mb - m) ** 2).sum()
    ssab = r * ((mab - ma[:, None] - mb[None, :] + m) ** 2).sum()
    sse = ((data - mab[:, :, None]) ** 2).sum()
    dfa, dfb = a - 1, b - 1
    if r >= 2:
        dfab, dfe = dfa * dfb, a * b * r - a * b
        msab, mse = ssab / dfab, sse / dfe
    else:
        sse, ssab, dfab, msab = ssab, 0.0, 0, 0.0
        dfe = dfa * dfb
        mse = sse / dfe
    msa, msb = ssa / dfa, ssb / dfb
    fa = msa / msab if random_b else msa / mse
    fb = msb / msab if random_a else msb / mse
    fab = msab / mse if r >= 2 else 0.0
    siga = stats.f.sf(fa, dfa, dfab if random_b else dfe)
    sigb = stats.f.sf(fb, dfb, dfab if random_a else dfe)
    sigab = stats.f.sf(fab, dfab, dfe) if r >= 2 else 0.0
    idx = np.indices((a, b, r)).reshape(3, -1)
    emit_design(name, data.reshape(-1), [idx[0], idx[1]])
    table = [ssa, dfa, msa, fa, ssb, dfb, msb, fb, ssab, dfab, msab, fab, sse, dfe, mse]
    line(name + "_result", [-a if random_a else a, -b if random_b else b, r] + table +
         [siga, sigb, sigab])


two_way("twoway_fixed", 3, 4, 2, False, False)
two_way("twoway_randomb", 3, 4, 3, False, True)
two_way("twoway_mixed", 4, 2, 2, True, True)
two_way("twoway_single", 3, 5, 1, False, False)

# Denominator rows of the three-way F tests, per model 4 A + 2 B + C random
# (0 .. 6: A, B, C, AB, AC, BC, ABC; 7 the error; None: no exact test).
E = 7
DENOMINATORS = [
    [E, E, E, E, E, E, E],
    [4, 5, E, 6, E, E, E],
    [3, E, 5, E, 6, E, E],
    [None, 5, 5, 6, 6, E, E],
    [E, 3, 4, E, E, 6, E],
    [4, None, 4, 6, E, 6, E],
    [3, 3, None, E, 6, 6, E],
    [None, None, None, 6, 6, 6, E],
]


def three_way(name, a, b, c, r, model):
    data = (rng.normal(3, 1, (a, b, c, r)) + rng.normal(0, 1, (a, 1, 1, 1)) +
            rng.normal(0, 0.5, (1, b, c, 1)))
    m = data.mean()
    ma, mb, mc = data.mean(axis=(1, 2, 3)), data.mean(axis=(0, 2, 3)), data.mean(axis=(0, 1, 3))
    mab, mac, mbc = data.mean(axis=(2, 3)), data.mean(axis=(1, 3)), data.mean(axis=(0, 3))
    cell = data.mean(axis=3)
    A, B, C = ma[:, None, None], mb[None, :, None], mc[None, None, :]
    AB, AC, BC = mab[:, :, None], mac[:, None, :], mbc[None, :, :]
    ss = [b * c * r * ((ma - m) ** 2).sum(),
          a * c * r * ((mb - m) ** 2).sum(),
          a * b * r * ((mc - m) ** 2).sum(),
          c * r * ((mab - ma[:, None] - mb[None, :] + m) ** 2).sum(),
          b * r * ((mac - ma[:, None] - mc[None, :] + m) ** 2).sum(),
          a * r * ((mbc - mb[:, None] - mc[None, :] + m) ** 2).sum(),
          r * ((cell - AB - AC - BC + A + B + C - m) ** 2).sum(),
          ((data - cell[:, :, :, None]) ** 2).sum()]
    df = [a - 1, b - 1, c - 1, (a - 1) * (b - 1), (a - 1) * (c - 1), (b - 1) * (c - 1),
          (a - 1) * (b - 1) * (c - 1), (r - 1) * a * b * c]
    ms = [s / d for s, d in zip(ss, df)]
    table, sig = [], []
    for row in range(8):
        table += [ss[row], df[row], ms[row]]
        if row == 7:
            table.append(0.0)
            continue
        d = DENOMINATORS[model][row]
        if d is None:
            table.append(-1.0)
            sig.append(-1.0)
        else:
            table.append(ms[row] / ms[d])
            sig.append(stats.f.sf(ms[row] / ms[d], df[row], df[d]))
    idx = np.indices((a, b, c, r)).reshape(4, -1)
    emit_design(name, data.reshape(-1), [idx[0], idx[1], idx[2]])
    counts = [-a if model & 4 else a, -b if model & 2 else b, -c if model & 1 else c]
    line(name + "_result", counts + [r] + table + sig)


for model in range(8):
    three_way("threeway_m%d" % model, 2, 3, 2, 3, model)


def contingency(name, counts):
    counts = np.asarray(counts)
    chi2, p, _, _ = stats.chi2_contingency(counts, correction=False)
    line(name + "_counts", [counts.shape[0], counts.shape[1]] + list(counts.reshape(-1)))
    line(name + "_result", [chi2, p])


contingency("table_small", [[12, 5], [7, 19]])
contingency("table_wide", [[10, 22, 31, 4], [8, 30, 18, 9], [15, 11, 24, 13]])
contingency("table_independent", [[10, 20], [20, 40]])
