#!/usr/bin/python3
"""Generates the codelet constant tables and the prime-radix DFT codelets.

    /usr/bin/python3 fft/codelets/gen_codelets.py [--output-dir DIR] [--report]

writes into DIR (default: the folder of this script)

    codelet_constants.h        the multiplier table of every radix
    complex_prime_codelets.cpp ComplexCodelet<r> for r = 11, 13, ..., 43
    real_prime_codelets.cpp    RealCodelet<r> for the same radices

The prime codelets use Winograd's form of the prime-length DFT.  With
L = (r-1)/2, a_j = x_j + x_(r-j) and b_j = x_j - x_(r-j):

    X_0 = x_0 + S,  S = sum a_j,  T = X_0 + K0 S,  K0 = -r/(r-1),
    X_k = T + A_k - i B_k,  X_(r-k) = T + A_k + i B_k,  k = 1 .. L,
    A_k = sum_j a_j (cos(2 pi jk/r) + 1/(r-1)),  B_k = sum_j b_j sin(2 pi jk/r).

Indexing the pairs by the powers of a primitive root g turns the cosine sums
into a cyclic convolution of length L (kernel of zero mean) and the sine sums
into a negacyclic one.  Each convolution is split by the Chinese remainder
theorem over the cyclotomic factors of z^L - 1 (cosine) or z^L + 1 (sine);
the product modulo a factor of degree 2^a 3^b is a linear convolution by
nested two-term (3 products) and three-term (5 products) interpolation
algorithms, followed by the reduction modulo the factor.  All rational
factors of the reconstruction are folded into the kernel side, so every
constant is a rational combination of 1 and the cos(2 pi k/r), or of the
sin(2 pi k/r), rounded to 15 decimal places; each is used in one product
(twice in the complex codelets: real and imaginary parts).  The pre- and
post-additions have integer coefficients and are formed with additions only.

The generator checks the number of constants of every radix, and runs every
generated codelet in double arithmetic (in the order of the generated code)
against the DFT computed with mpmath.
"""

import argparse
import itertools
import os
import random
import sys
from fractions import Fraction

import mpmath

mpmath.mp.dps = 60

PRIMES = [11, 13, 17, 19, 29, 31, 37, 41, 43]

# Constant multiplications per real part: (cosine half including K0, sine
# half).
EXPECTED_COUNTS = {
    5: (2, 3), 7: (4, 4), 11: (10, 10), 13: (8, 12), 17: (14, 27),
    19: (19, 19), 29: (32, 48), 31: (40, 40), 37: (38, 57), 41: (50, 90),
    43: (64, 64),
}

# Products of a linear convolution of two sequences of length n.
PRODUCTS_PER_DEGREE = {1: 1, 2: 3, 3: 5}


# ---------------------------------------------------------------------------
# Integers, polynomials (coefficient lists, lowest degree first)


def divisors(n):
    return [d for d in range(1, n + 1) if n % d == 0]


def prime_factors(n):
    out, p = [], 2
    while n > 1:
        while n % p == 0:
            out.append(p)
            n //= p
        p += 1
    return out


def euler_phi(n):
    return sum(1 for k in range(1, n + 1) if _gcd(k, n) == 1)


def _gcd(a, b):
    while b:
        a, b = b, a % b
    return a


def primitive_root(p):
    for g in range(2, p):
        if len({pow(g, k, p) for k in range(1, p)}) == p - 1:
            return g
    raise ValueError(p)


def trim(a):
    a = list(a)
    while a and a[-1] == 0:
        a.pop()
    return a


def padd(a, b):
    n = max(len(a), len(b))
    return trim([(a[i] if i < len(a) else 0) + (b[i] if i < len(b) else 0)
                 for i in range(n)])


def pscale(a, c):
    return trim([c * x for x in a])


def pmul(a, b):
    if not a or not b:
        return []
    out = [0] * (len(a) + len(b) - 1)
    for i, x in enumerate(a):
        if x:
            for j, y in enumerate(b):
                out[i + j] += x * y
    return trim(out)


def pdivmod(a, m):
    a = [Fraction(x) for x in a]
    m = trim(m)
    q = [Fraction(0)] * max(len(a) - len(m) + 1, 1)
    lead = Fraction(m[-1])
    while len(trim(a)) >= len(m):
        a = trim(a)
        shift = len(a) - len(m)
        c = a[-1] / lead
        q[shift] = c
        for i, y in enumerate(m):
            a[i + shift] -= c * y
    return trim(q), trim(a)


def pmod(a, m):
    return pdivmod(a, m)[1]


def pexact_div(a, m):
    q, rem = pdivmod(a, m)
    assert not rem
    return [int(x) if Fraction(x).denominator == 1 else x for x in q]


def pinverse_mod(a, m):
    """b with a b = 1 modulo m (extended Euclid over the rationals)."""
    r0, r1 = trim(m), pmod(a, m)
    s0, s1 = [], [Fraction(1)]
    while r1:
        q, rem = pdivmod(r0, r1)
        r0, r1 = r1, rem
        s0, s1 = s1, padd(s0, pscale(pmul(q, s1), -1))
    assert len(r0) == 1, "not invertible"
    return pmod(pscale(s0, 1 / Fraction(r0[0])), m)


_CYCLOTOMIC = {}


def cyclotomic(d):
    if d not in _CYCLOTOMIC:
        p = [-1] + [0] * (d - 1) + [1]
        for e in divisors(d)[:-1]:
            p = pexact_div(p, cyclotomic(e))
        _CYCLOTOMIC[d] = [int(x) for x in p]
    return _CYCLOTOMIC[d]


def product_of_cyclotomics(ds):
    p = [1]
    for d in ds:
        p = pmul(p, cyclotomic(d))
    return [int(x) for x in p]


def reduction_matrix(src_len, m):
    """Integer matrix R (deg m rows, src_len columns): z^i mod m, column i."""
    n = len(m) - 1
    cols = []
    for i in range(src_len):
        z = [0] * i + [1]
        rem = pmod(z, m)
        col = [rem[j] if j < len(rem) else 0 for j in range(n)]
        assert all(Fraction(x).denominator == 1 for x in col)
        cols.append([int(x) for x in col])
    return [[cols[i][j] for i in range(src_len)] for j in range(n)]


# ---------------------------------------------------------------------------
# Straight-line programs over real values


class Program:
    """Statements on real values, each `name = sum` or `name = K[i] * v`.

    A value is (name, sign); sign -1 stands for the negated variable, so that
    negations never need a statement.  Linear forms with integer
    coefficients are formed with additions only (2v = v + v).  Identical
    forms are computed once.
    """

    def __init__(self):
        self.stmts = []  # ('sum', lhs, [(sign, name)]) | ('mul', lhs, k, name)
        self.cache = {}
        self.count = 0
        self.muls = 0
        self.adds = 0

    def _new(self):
        self.count += 1
        return 't%d' % self.count

    @staticmethod
    def _collect(terms):
        acc = {}
        for c, v in terms:
            if v is None or c == 0:
                continue
            name, s = v
            acc[name] = acc.get(name, 0) + c * s
        return sorted((n, c) for n, c in acc.items() if c != 0)

    def lin(self, terms):
        """The value sum c*v over (c, v) in terms (None for zero)."""
        items = self._collect(terms)
        if not items:
            return None
        if len(items) == 1 and abs(items[0][1]) == 1:
            return (items[0][0], items[0][1])
        sign = 1 if items[0][1] > 0 else -1
        key = ('sum',) + tuple((n, c * sign) for n, c in items)
        if key in self.cache:
            return (self.cache[key], sign)
        items = [(n, c * sign) for n, c in items]
        if all(abs(c) == 1 for _, c in items):
            parts = [(n, c) for n, c in items]
        else:
            parts = []
            for m in sorted({abs(c) for _, c in items}):
                group = [(1 if c > 0 else -1, (n, 1)) for n, c in items
                         if abs(c) == m]
                g = self.lin(group)
                if m > 1:
                    g = self._scale(g, m)
                parts.append(g)
            if len(parts) == 1:
                self.cache[key] = parts[0][0]
                return (parts[0][0], parts[0][1] * sign)
        lhs = self._emit_sum(parts)
        self.cache[key] = lhs[0]
        return (lhs[0], lhs[1] * sign)

    def _scale(self, v, m):
        if m == 1:
            return v
        if m % 2 == 0:
            h = self._scale(v, m // 2)
            return self._raw([h, h])
        h = self._scale(v, m - 1)
        return self._raw([h, v])

    def _raw(self, values):
        """Sum of the listed values (repeats allowed), without regrouping."""
        acc = {}
        for name, s in values:
            acc[name] = acc.get(name, 0) + s
        items = sorted((n, c) for n, c in acc.items() if c != 0)
        sign = 1 if items[0][1] > 0 else -1
        key = ('sum',) + tuple((n, c * sign) for n, c in items)
        if key in self.cache:
            return (self.cache[key], sign)
        parts = [(n, s * sign) for n, s in values]
        lhs = self._emit_sum(parts)
        self.cache[key] = lhs[0]
        return (lhs[0], lhs[1] * sign)

    def _emit_sum(self, parts):
        """Emits lhs = sum of parts; returns (lhs, sign of the stored sum)."""
        assert len(parts) >= 2
        sign = 1
        if all(s < 0 for _, s in parts):
            parts = [(n, -s) for n, s in parts]
            sign = -1
        first = next(i for i, (_, s) in enumerate(parts) if s > 0)
        ordered = [parts[first]] + parts[:first] + parts[first + 1:]
        lhs = self._new()
        self.stmts.append(('sum', lhs, [(s, n) for n, s in ordered]))
        self.adds += len(ordered) - 1
        return (lhs, sign)

    def mul(self, k, v):
        assert v is not None
        name, s = v
        key = ('mul', k, name)
        if key not in self.cache:
            lhs = self._new()
            self.stmts.append(('mul', lhs, k, name))
            self.muls += 1
            self.cache[key] = lhs
        return (self.cache[key], s)

    def apply_matrix(self, rows, vec):
        return [self.lin(list(zip(row, vec))) for row in rows]

    # Execution in double arithmetic, in the order of the generated code.
    def run(self, env, constants):
        env = dict(env)
        for st in self.stmts:
            if st[0] == 'sum':
                terms = st[2]
                acc = env[terms[0][1]] if terms[0][0] > 0 else -env[terms[0][1]]
                for s, n in terms[1:]:
                    acc = acc + env[n] if s > 0 else acc - env[n]
                env[st[1]] = acc
            else:
                env[st[1]] = constants[st[2]] * env[st[3]]
        return env


def value_of(env, v):
    if v is None:
        return 0.0
    return env[v[0]] if v[1] > 0 else -env[v[0]]


# ---------------------------------------------------------------------------
# Bilinear algorithms for linear convolution


def interpolation_algorithm(n, points):
    """(A, B, C) with conv(u, v) = C (A u * B v) for length-n sequences.

    Evaluation at the 2n-2 finite points and at infinity; the Lagrange
    denominators are in B (the kernel side)."""
    if n == 1:
        return [[1]], [[Fraction(1)]], [[1]]
    assert len(points) == 2 * n - 2
    A, B, cols = [], [], []
    for i, p in enumerate(points):
        A.append([p ** k for k in range(n)])
        den = 1
        num = [1]
        for j, q in enumerate(points):
            if j != i:
                den *= (p - q)
                num = pmul(num, [-q, 1])
        B.append([Fraction(p ** k, den) for k in range(n)])
        cols.append(num + [0] * (2 * n - 1 - len(num)))
    A.append([0] * (n - 1) + [1])
    B.append([Fraction(0)] * (n - 1) + [Fraction(1)])
    full = [1]
    for q in points:
        full = pmul(full, [-q, 1])
    cols.append(full)
    C = [[cols[q][o] for q in range(len(cols))] for o in range(2 * n - 1)]
    # Check on integer sequences.
    rng = random.Random(n)
    for _ in range(5):
        u = [rng.randint(-9, 9) for _ in range(n)]
        v = [rng.randint(-9, 9) for _ in range(n)]
        m = [sum(a * x for a, x in zip(ra, u)) * sum(b * y for b, y in zip(rb, v))
             for ra, rb in zip(A, B)]
        w = [sum(c * x for c, x in zip(row, m)) for row in C]
        want = pmul(u, v)
        want = want + [0] * (2 * n - 1 - len(want))
        assert w == want
    return A, B, C


BASE_POINTS = {2: [0, 1], 3: [0, 1, -1, 2]}


def base_algorithm(n):
    return interpolation_algorithm(n, BASE_POINTS.get(n, []))


def tensor_apply(values, shape, axis, matrix, combine):
    """Applies `matrix` along `axis` of the tensor `values` (flat, index
    i = i0 + shape[0] (i1 + shape[1] (...))).  `combine(row, fiber)` forms
    one output.  Returns (new values, new shape)."""
    new_shape = list(shape)
    new_shape[axis] = len(matrix)
    total = 1
    for s in new_shape:
        total *= s
    out = [None] * total
    # Iterate over all positions of the other axes.
    others = [range(s) for i, s in enumerate(shape) if i != axis]
    for rest in itertools.product(*others):
        def flat(idx_axis, shp):
            full = list(rest[:axis]) + [idx_axis] + list(rest[axis:])
            f, mult = 0, 1
            for i, s in zip(full, shp):
                f += i * mult
                mult *= s
            return f
        fiber = [values[flat(i, shape)] for i in range(shape[axis])]
        for o, row in enumerate(matrix):
            out[flat(o, new_shape)] = combine(row, fiber)
    return out, new_shape


# ---------------------------------------------------------------------------
# Prime codelet construction


class PrimeForm:
    """The Winograd form of one prime radix: constants and program."""

    def __init__(self, r):
        self.r = r
        self.L = L = (r - 1) // 2
        self.g = g = primitive_root(r)
        self.ginv = pow(g, r - 2, r)
        self.prog = Program()
        self.constants = []  # (exact value as mpf, description)
        self.cos_count = 0
        self.sin_count = 0
        prog = self.prog

        # Cosine half: u_m = a at g^(-m), kernel c(g^t), outputs y_n = A at g^n.
        self.a_index = []
        for m in range(L):
            J = pow(self.ginv, m, r)
            self.a_index.append(min(J, r - J))
        # Sine half: u_m = b at J = g^(-m) (x_J - x_(r-J)), outputs at g^n.
        self.b_index = [pow(self.ginv, m, r) for m in range(L)]
        ua = [(('a%d' % j), 1) for j in self.a_index]
        ub = [(('b%d' % m), 1) for m in range(L)]

        # Kernels as polynomials in z per basis element: cos(2 pi k/r) or
        # sin(2 pi k/r), k = 1 .. L, which are linearly independent over the
        # rationals, so that a combination vanishes only when all its
        # coefficients do.  The constant 1/(r-1) of the cosine kernel is
        # -2/(r-1) times the sum of the cosines.
        cos_kernel = {}  # basis index -> polynomial in z (length L)
        for t in range(L):
            G = pow(g, t, r)
            k = min(G, r - G)
            cos_kernel.setdefault(k, [0] * L)[t] += Fraction(1)
            for kk in range(1, L + 1):
                cos_kernel.setdefault(kk, [0] * L)[t] -= Fraction(2, r - 1)
        sin_kernel = {}
        for t in range(L):
            G = pow(g, t, r)
            if G <= L:
                sin_kernel.setdefault(G, [0] * L)[t] += Fraction(1)
            else:
                sin_kernel.setdefault(r - G, [0] * L)[t] -= Fraction(1)

        # K0 first.
        self.x0 = ('x0', 1)
        cos_ds = divisors(L)
        sin_ds = [d for d in divisors(2 * L) if L % d != 0]
        cos_res = self.residues(ua, cos_ds)
        S = cos_res[1][0]
        X0 = prog.lin([(1, self.x0), (1, S)])
        self.add_constant(Fraction(-r, r - 1), 'K0 = -r/(r-1)', 'cos')
        T = prog.lin([(1, X0), (1, prog.mul(0, S))])
        self.X0, self.T = X0, T

        cos_rho = {}
        for d in cos_ds:
            cos_rho[d] = self.piece(cos_res[d], cos_kernel, d, cos_ds, 'cos')
        sin_res = self.residues(ub, sin_ds, negacyclic=True)
        sin_rho = {}
        for d in sin_ds:
            sin_rho[d] = self.piece(sin_res[d], sin_kernel, d, sin_ds, 'sin')

        ycos = self.reconstruct(cos_ds, cos_rho)
        ysin = self.reconstruct(sin_ds, sin_rho)
        # Outputs by bin: TA_k = T + A_k, B_k.
        self.TA = {}
        self.B = {}
        for n in range(L):
            G = pow(g, n, r)
            k = min(G, r - G)
            self.TA[k] = prog.lin([(1, T), (1, ycos[n])])
            if G <= L:
                self.B[G] = ysin[n]
            else:
                self.B[r - G] = None if ysin[n] is None else (
                    ysin[n][0], -ysin[n][1])
        assert sorted(self.TA) == list(range(1, L + 1))
        assert sorted(self.B) == list(range(1, L + 1))
        expect = EXPECTED_COUNTS.get(r)
        if expect is not None:
            assert (self.cos_count, self.sin_count) == expect, (
                r, self.cos_count, self.sin_count, expect)
        assert prog.muls == len(self.constants)

    # -- constants
    def add_constant(self, exact, description, half):
        self.constants.append((exact, description, half))
        if half == 'cos':
            self.cos_count += 1
        else:
            self.sin_count += 1
        return len(self.constants) - 1

    def basis_value(self, half, k):
        r = self.r
        if half == 'cos':
            return mpmath.mpf(1) if k == 0 else mpmath.cos(2 * mpmath.pi * k / r)
        return mpmath.sin(2 * mpmath.pi * k / r)

    def exact_value(self, half, combo):
        total = mpmath.mpf(0)
        for k, c in sorted(combo.items()):
            if c:
                total += mpmath.mpf(c.numerator) / c.denominator * \
                    self.basis_value(half, k)
        return total

    # -- input side: residues of u modulo every factor
    def residues(self, u, ds, negacyclic=False):
        """u modulo Phi_d for every d in ds, through a tree of partial
        products chosen to need few additions."""
        L = self.L
        top = tuple(sorted(ds))
        full = [-1 if not negacyclic else 1] + [0] * (L - 1) + [1]
        assert product_of_cyclotomics(top) == full
        plan = self._reduction_plan(top)
        out = {}

        def walk(ds_set, vec):
            if len(ds_set) == 1:
                out[ds_set[0]] = vec
                return
            left, right = plan[ds_set]
            for part in (left, right):
                m = product_of_cyclotomics(part)
                R = reduction_matrix(len(vec), m)
                walk(part, self.prog.apply_matrix(R, vec))

        walk(top, list(u))
        return out

    def _reduction_plan(self, top):
        memo = {}

        def cost_matrix(src_len, m):
            R = reduction_matrix(src_len, m)
            return sum(max(sum(_add_cost(c) for c in row if c) - 1, 0)
                       for row in R)

        def best(ds_set, src_len):
            if len(ds_set) == 1:
                return 0, None
            key = ds_set
            if key in memo:
                return memo[key]
            result = None
            items = list(ds_set)
            first = items[0]
            rest = items[1:]
            for mask in range(0, 1 << len(rest)):
                left = tuple(sorted([first] + [rest[i] for i in range(len(rest))
                                               if mask >> i & 1]))
                right = tuple(sorted(set(items) - set(left)))
                if not right:
                    continue
                c = 0
                for part in (left, right):
                    m = product_of_cyclotomics(part)
                    c += cost_matrix(src_len, m) + best(part, len(m) - 1)[0]
                if result is None or c < result[0]:
                    result = (c, (left, right))
            memo[key] = result
            return result

        best(top, self.L)
        plan = {}

        def collect(ds_set):
            if len(ds_set) == 1:
                return
            plan[ds_set] = memo[ds_set][1]
            for part in plan[ds_set]:
                collect(part)

        collect(top)
        return plan

    # -- one factor: product modulo Phi_d
    def piece(self, ud, kernel, d, ds, half):
        phi = cyclotomic(d)
        n = len(phi) - 1
        M = product_of_cyclotomics(ds)
        Q = pexact_div(M, phi)
        N = pinverse_mod(Q, phi)
        # Kernel residue with the reconstruction factor folded in.
        kd = {}
        for k, poly in sorted(kernel.items()):
            p = pmod(pmul(N, pmod(poly, phi)), phi)
            p = [Fraction(x) for x in p] + [Fraction(0)] * (n - len(p))
            if any(p):
                kd[k] = p
        if not kd:
            return None  # the kernel vanishes modulo this factor
        factors = prime_factors(n)
        assert all(f in (2, 3) for f in factors)
        # The nesting order with the fewest additions.
        options = []
        for order in sorted(set(itertools.permutations(factors))):
            trial = Program()
            self._nested(trial, [('u%d' % i, 1) for i in range(n)], kd, phi,
                         order, lambda combo: 0)
            options.append((trial.adds, order))
        order = min(options)[1]
        return self._emit_piece(ud, kd, phi, order, half)

    def _emit_piece(self, ud, kd, phi, order, half):
        def const_index(combo):
            value = self.exact_value(half, combo)
            assert abs(value) > mpmath.mpf(10) ** -20, ("vanishing constant", self.r, half, phi, order, combo)
            return self.add_constant(combo, self.describe(half, combo), half)
        return self._nested(self.prog, ud, kd, phi, order, const_index)

    def _nested(self, prog, ud, kd, phi, order, const_index):
        n = len(ud)
        shape = list(order)
        algs = [base_algorithm(f) for f in order]
        vals = list(ud)
        # Kernel coefficients: one exact combination per position.
        kvals = [{k: poly[i] for k, poly in kd.items()} for i in range(n)]
        kshape = list(order)
        for axis, (A, B, C) in enumerate(algs):
            vals, shape = tensor_apply(
                vals, shape, axis, A,
                lambda row, fiber: prog.lin(list(zip(row, fiber))))
            kvals, kshape = tensor_apply(
                kvals, kshape, axis, B, _combine_kernel)
        products = []
        for v, kc in zip(vals, kvals):
            kc = {k: c for k, c in kc.items() if c}
            if v is None or not kc:
                products.append(None)
                continue
            products.append(prog.mul(const_index(kc), v))
        vals = products
        for axis, (A, B, C) in enumerate(algs):
            vals, shape = tensor_apply(
                vals, shape, axis, C,
                lambda row, fiber: prog.lin(list(zip(row, fiber))))
        # Positions of the nested result as powers of z, then mod Phi_d.
        powers = []
        for idx in itertools.product(*[range(s) for s in reversed(shape)]):
            idx = list(reversed(idx))
            p, mult = 0, 1
            for i, f in zip(idx, order):
                p += i * mult
                mult *= f
            powers.append(p)
        # itertools order above is with the last axis slowest: flat order.
        R = reduction_matrix(2 * n - 1, phi)
        rows = []
        for row in R:
            rows.append([row[p] for p in powers])
        return prog.apply_matrix(rows, vals)

    def describe(self, half, combo):
        name = 'cos' if half == 'cos' else 'sin'
        parts = []
        for k, c in sorted(combo.items()):
            if not c:
                continue
            term = '1' if (half == 'cos' and k == 0) else '%s(2pi*%d/%d)' % (
                name, k, self.r)
            parts.append('%s*%s' % (c, term))
        return ' + '.join(parts)

    # -- output side
    def reconstruct(self, ds, rho):
        """y = sum_d (M/Phi_d) rho_d, as a tree of partial products."""
        prog = self.prog
        top = tuple(sorted(ds))
        memo = {}

        def build(ds_set, dry):
            if len(ds_set) == 1:
                d = ds_set[0]
                deg = len(cyclotomic(d)) - 1
                r = rho[d]
                return (0, r if r is not None else [None] * deg)
            key = ds_set
            if dry and key in memo:
                return memo[key]
            best = None
            items = list(ds_set)
            rest = items[1:]
            for mask in range(0, 1 << len(rest)):
                left = tuple(sorted([items[0]] + [rest[i] for i in range(len(rest))
                                                  if mask >> i & 1]))
                right = tuple(sorted(set(items) - set(left)))
                if not right:
                    continue
                c = build(left, True)[0] + build(right, True)[0] + \
                    self._combine_cost(left, right)
                if best is None or c < best[0]:
                    best = (c, left, right)
            if dry:
                memo[key] = (best[0], None)
                return memo[key]
            _, left, right = best
            y1 = build(left, False)[1]
            y2 = build(right, False)[1]
            m1 = product_of_cyclotomics(left)
            m2 = product_of_cyclotomics(right)
            deg = len(m1) + len(m2) - 2
            out = []
            for n in range(deg):
                terms = []
                for i, c in enumerate(m2):
                    if c and 0 <= n - i < len(y1):
                        terms.append((c, y1[n - i]))
                for i, c in enumerate(m1):
                    if c and 0 <= n - i < len(y2):
                        terms.append((c, y2[n - i]))
                out.append(prog.lin(terms))
            return (best[0], out)

        if all(rho[d] is None for d in top):
            return [None] * self.L
        if len(top) == 1:
            return rho[top[0]]
        return build(top, False)[1]

    def _combine_cost(self, left, right):
        m1 = product_of_cyclotomics(left)
        m2 = product_of_cyclotomics(right)
        deg = len(m1) + len(m2) - 2
        d1, d2 = len(m1) - 1, len(m2) - 1
        cost = 0
        for n in range(deg):
            terms = [c for i, c in enumerate(m2) if c and 0 <= n - i < d1]
            terms += [c for i, c in enumerate(m1) if c and 0 <= n - i < d2]
            cost += max(sum(_add_cost(c) for c in terms) - 1, 0)
        return cost


def _add_cost(c):
    """Additions that a term with integer coefficient c costs in a sum."""
    c = abs(c)
    n = 1
    while c > 1:
        n += 1
        c = c // 2 if c % 2 == 0 else c - 1
    return n


def _combine_kernel(row, fiber):
    out = {}
    for b, kc in zip(row, fiber):
        if b:
            for k, c in kc.items():
                out[k] = out.get(k, 0) + b * c
    return out


# ---------------------------------------------------------------------------
# Constants and their literals


def decimal15(value):
    """The decimal with 15 places nearest `value` (mpf), as a C++ literal."""
    scaled = value * mpmath.mpf(10) ** 15
    q = int(mpmath.nint(scaled))
    assert abs(abs(scaled - q) - mpmath.mpf(0.5)) > mpmath.mpf(10) ** -30
    sign = '-' if q < 0 else ''
    q = abs(q)
    whole, frac = divmod(q, 10 ** 15)
    frac = ('%015d' % frac).rstrip('0') or '0'
    return '%s%d.%s' % (sign, whole, frac)


def nearest_double(value):
    """repr of the double nearest `value` (mpf)."""
    x = float(mpmath.nstr(value, 50, strip_zeros=False))
    return repr(x)


def exact_fraction_value(c):
    return mpmath.mpf(c.numerator) / c.denominator


def fixed_tables():
    """Tables of the hand-written codelets: (name, comment, literals)."""
    pi = mpmath.pi
    cos, sin, sqrt = mpmath.cos, mpmath.sin, mpmath.sqrt
    tables = []

    def nearest(name, comment, values, expect=None):
        lits = [nearest_double(v) for v in values]
        if expect is not None:
            assert lits == expect, (name, lits, expect)
        tables.append((name, comment, lits))

    nearest('kRadix3Constants', 'Radix 3: -1.5 and sqrt(3)/2.',
            [mpmath.mpf(-1.5), sqrt(3) / 2], ['-1.5', '0.8660254037844386'])
    th = 2 * pi / 5
    radix5 = [(cos(th) + cos(2 * th)) / 2 - 1, (cos(th) - cos(2 * th)) / 2,
              -sin(th), -(sin(th) + sin(2 * th)), sin(th) - sin(2 * th)]
    radix5_lits = ['-1.25', '0.5590169943749475', '-0.9510565162951535',
                   '-1.5388417685876268', '0.36327126400268045']
    nearest('kRadix5Constants',
            'Radix 5, theta = 2 pi/5: (cos theta + cos 2theta)/2 - 1, '
            '(cos theta - cos 2theta)/2, -sin theta, '
            '-(sin theta + sin 2theta), sin theta - sin 2theta.',
            radix5, radix5_lits)
    u = 2 * pi / 7
    C = [cos(k * u) for k in range(4)]
    S = [sin(k * u) for k in range(4)]
    radix7 = [(C[1] + C[2] + C[3]) / 3 - 1, (-C[1] + 2 * C[2] - C[3]) / 3,
              C[3] - C[2], C[1] - C[2], (S[1] + S[2] - S[3]) / 3,
              (-S[1] + 2 * S[2] + S[3]) / 3, S[1] - S[2], -(S[2] + S[3])]
    lits7 = [decimal15(v) for v in radix7]
    assert lits7 == ['-1.166666666666667', '-0.055854267289648',
                     '-0.678447933946105', '0.846010735815048',
                     '0.440958551844098', '0.533969360337725',
                     '-0.193096429713794', '-1.408811651299382'], lits7
    tables.append(('kRadix7Constants',
                   'Radix 7, u = 2 pi/7, C_k = cos ku, S_k = sin ku, to 15 '
                   'places: (C1 + C2 + C3)/3 - 1, (-C1 + 2C2 - C3)/3, '
                   'C3 - C2, C1 - C2, (S1 + S2 - S3)/3, (-S1 + 2S2 + S3)/3, '
                   'S1 - S2, -(S2 + S3).', lits7))
    nearest('kRadix8Constants', 'Radix 8: sqrt(1/2).', [sqrt(mpmath.mpf(0.5))],
            ['0.7071067811865476'])
    nearest('kRadix9Constants',
            'Radix 9: sqrt(3)/2, cos(2pi/9), cos(pi/9), -cos(4pi/9), '
            'sin(2pi/9), sin(4pi/9), sin(pi/9); the literals -0.5 and 1.5 '
            'are written into the code.',
            [sqrt(3) / 2, cos(2 * pi / 9), cos(pi / 9), -cos(4 * pi / 9),
             sin(2 * pi / 9), sin(4 * pi / 9), sin(pi / 9)],
            ['0.8660254037844386', '0.766044443118978', '0.9396926207859084',
             '-0.17364817766693036', '0.6427876096865394', '0.984807753012208',
             '0.3420201433256687'])
    nearest('kRadix10Constants', 'Radix 10: the five radix-5 constants.',
            radix5, radix5_lits)
    c8, s8 = cos(pi / 8), sin(pi / 8)
    nearest('kRadix16Constants',
            'Radix 16: sqrt(1/2), cos(pi/8), sin(pi/8), cos(pi/8) + sin(pi/8), '
            'cos(pi/8) - sin(pi/8), -(cos(pi/8) - sin(pi/8)).',
            [sqrt(mpmath.mpf(0.5)), c8, s8, c8 + s8, c8 - s8, -(c8 - s8)],
            ['0.7071067811865476', '0.9238795325112867', '0.3826834323650898',
             '1.3065629648763766', '0.541196100146197', '-0.541196100146197'])
    cos32 = [cos(2 * pi * k / 32) if k != 8 else mpmath.mpf(0)
             for k in range(1, 16)]
    msin32 = [-sin(2 * pi * k / 32) for k in range(1, 16)]
    nearest('kRadix32Cos', 'Radix 32 (complex): cos(2 pi k/32), k = 1 .. 15.',
            cos32)
    nearest('kRadix32MinusSin',
            'Radix 32 (complex): -sin(2 pi k/32), k = 1 .. 15.', msin32)
    assert tables[-2][2][7] == '0.0' and tables[-1][2][7] == '-1.0'
    nearest('kRealRadix32Cos', 'Radix 32 (real): cos(2 pi k/32), k = 1 .. 7.',
            cos32[:7])
    return tables


# ---------------------------------------------------------------------------
# C++ emission

HEADER_NOTE = ('// Generated by fft/codelets/gen_codelets.py; do not edit.  '
               'Regenerate with\n'
               '//   /usr/bin/python3 fft/codelets/gen_codelets.py\n')


def render_value(v, suffix):
    if v is None:
        return '0.0'
    name, s = v
    return ('%s%s' % (name, suffix)) if s > 0 else ('-%s%s' % (name, suffix))


def statement_lines(prog, suffix):
    lines = []
    for st in prog.stmts:
        if st[0] == 'sum':
            terms = st[2]
            expr = '%s%s' % (terms[0][1], suffix)
            if terms[0][0] < 0:
                expr = '-' + expr
            for s, n in terms[1:]:
                expr += (' + ' if s > 0 else ' - ') + n + suffix
            lines.append('  const double %s%s = %s;' % (st[1], suffix, expr))
        else:
            lines.append('  const double %s%s = k[%d] * %s%s;' % (
                st[1], suffix, st[2], st[3], suffix))
    return lines


def pair_inputs(form):
    """(name, plus index, minus index, sign) of the pair values."""
    r = form.r
    pairs = []
    for j in range(1, form.L + 1):
        pairs.append(('a%d' % j, j, r - j, 1))
    for m, J in enumerate(form.b_index):
        pairs.append(('b%d' % m, J, r - J, -1))
    return pairs


def emit_complex(form):
    r = form.r
    lines = []
    lines.append('void ComplexCodelet%d(const double* in_re, const double* in_im,'
                 % r)
    pad = ' ' * len('void ComplexCodelet%d(' % r)
    lines.append(pad + 'double* out_re, double* out_im, std::int32_t in_stride,')
    lines.append(pad + 'std::int32_t out_stride) {')
    lines.append('  const auto& k = kRadix%dConstants;' % r)
    lines.append('  const std::ptrdiff_t is = in_stride, os = out_stride;')
    for j in range(r):
        idx = '0' if j == 0 else '%d * is' % j
        lines.append('  const double x%dr = in_re[%s], x%di = in_im[%s];' % (
            j, idx, j, idx))
    for name, p, q, s in pair_inputs(form):
        op = '+' if s > 0 else '-'
        lines.append('  const double %sr = x%dr %s x%dr, %si = x%di %s x%di;' % (
            name, p, op, q, name, p, op, q))
    lines += statement_lines(form.prog, 'r')
    lines += statement_lines(form.prog, 'i')
    lines.append('  out_re[0] = %s;' % render_value(form.X0, 'r'))
    lines.append('  out_im[0] = %s;' % render_value(form.X0, 'i'))
    for kk in range(1, form.L + 1):
        ta, b = form.TA[kk], form.B[kk]
        # X_k = TA - i B, X_(r-k) = TA + i B.
        for k_out, sgn in ((kk, 1), (r - kk, -1)):
            lines.append('  out_re[%d * os] = %s;' % (
                k_out, render_sum2([(1, ta, 'r'), (sgn, b, 'i')])))
            lines.append('  out_im[%d * os] = %s;' % (
                k_out, render_sum2([(1, ta, 'i'), (-sgn, b, 'r')])))
    lines.append('}')
    return lines


def render_sum2(terms):
    """terms: (sign, value, suffix)."""
    flat = []
    for s, v, suf in terms:
        if v is None:
            continue
        flat.append((s * v[1], v[0] + suf))
    pos = [i for i, (s, _) in enumerate(flat) if s > 0]
    if not pos:
        return '-(%s)' % ' + '.join(n for _, n in flat)
    first = pos[0]
    order = [flat[first]] + flat[:first] + flat[first + 1:]
    out = order[0][1]
    for s, n in order[1:]:
        out += (' + ' if s > 0 else ' - ') + n
    return out


def run_sum2(terms, env):
    flat = []
    for s, v, suf in terms:
        if v is None:
            continue
        flat.append((s * v[1], v[0] + suf))
    pos = [i for i, (s, _) in enumerate(flat) if s > 0]
    if not pos:
        acc = env[flat[0][1]]
        for _, n in flat[1:]:
            acc = acc + env[n]
        return -acc
    first = pos[0]
    order = [flat[first]] + flat[:first] + flat[first + 1:]
    acc = env[order[0][1]]
    for s, n in order[1:]:
        acc = acc + env[n] if s > 0 else acc - env[n]
    return acc


def emit_real(form):
    r = form.r
    lines = []
    lines.append('void RealCodelet%d(const double* in, double* out, '
                 'std::int32_t in_stride,' % r)
    pad = ' ' * len('void RealCodelet%d(' % r)
    lines.append(pad + 'std::int32_t out_stride) {')
    lines.append('  const auto& k = kRadix%dConstants;' % r)
    lines.append('  const std::ptrdiff_t is = in_stride, os = out_stride;')
    for j in range(r):
        idx = '0' if j == 0 else '%d * is' % j
        lines.append('  const double x%d = in[%s];' % (j, idx))
    for name, p, q, s in pair_inputs(form):
        op = '+' if s > 0 else '-'
        lines.append('  const double %s = x%d %s x%d;' % (name, p, op, q))
    lines += statement_lines(form.prog, '')
    lines.append('  out[0] = %s;' % render_value(form.X0, ''))
    for kk in range(1, form.L + 1):
        lines.append('  out[%d * os] = %s;' % (kk, render_value(form.TA[kk], '')))
    for kk in range(1, form.L + 1):
        b = form.B[kk]
        lines.append('  out[%d * os] = %s;' % (
            r - kk, render_value(None if b is None else (b[0], -b[1]), '')))
    lines.append('}')
    return lines


# ---------------------------------------------------------------------------
# Checks in double arithmetic


def check_form(form, literals, trials=20):
    """Runs both codelets of `form` as generated; returns the largest error
    against the DFT in high precision for inputs in [-1, 1]."""
    r = form.r
    consts = [float(s) for s in literals]
    rng = random.Random(1000 + r)
    worst_c = worst_r = 0.0
    for _ in range(trials):
        xr = [rng.uniform(-1, 1) for _ in range(r)]
        xi = [rng.uniform(-1, 1) for _ in range(r)]
        # Exact DFT.
        ref = []
        for kk in range(r):
            sr = si = mpmath.mpf(0)
            for j in range(r):
                ang = -2 * mpmath.pi * ((j * kk) % r) / r
                c, s = mpmath.cos(ang), mpmath.sin(ang)
                sr += xr[j] * c - xi[j] * s
                si += xr[j] * s + xi[j] * c
            ref.append((sr, si))
        refr = []
        for kk in range(r):
            sr = si = mpmath.mpf(0)
            for j in range(r):
                ang = -2 * mpmath.pi * ((j * kk) % r) / r
                sr += xr[j] * mpmath.cos(ang)
                si += xr[j] * mpmath.sin(ang)
            refr.append((sr, si))
        # Complex codelet.
        out = {}
        for suffix, x in (('r', xr), ('i', xi)):
            env = {'x0': x[0]}
            for name, p, q, s in pair_inputs(form):
                env[name] = x[p] + x[q] if s > 0 else x[p] - x[q]
            env = form.prog.run(env, consts)
            out[suffix] = {n + suffix: v for n, v in env.items()}
        env = dict(out['r'])
        env.update(out['i'])
        X = {0: (value_of(out['r'], (form.X0[0] + 'r', form.X0[1])),
                 value_of(out['i'], (form.X0[0] + 'i', form.X0[1])))}
        for kk in range(1, form.L + 1):
            ta, b = form.TA[kk], form.B[kk]
            for k_out, sgn in ((kk, 1), (r - kk, -1)):
                X[k_out] = (run_sum2([(1, ta, 'r'), (sgn, b, 'i')], env),
                            run_sum2([(1, ta, 'i'), (-sgn, b, 'r')], env))
        for kk in range(r):
            worst_c = max(worst_c, abs(X[kk][0] - ref[kk][0]),
                          abs(X[kk][1] - ref[kk][1]))
        # Real codelet.
        env = {'x0': xr[0]}
        for name, p, q, s in pair_inputs(form):
            env[name] = xr[p] + xr[q] if s > 0 else xr[p] - xr[q]
        env = form.prog.run(env, consts)
        y = [value_of(env, form.X0)]
        y += [value_of(env, form.TA[kk]) for kk in range(1, form.L + 1)]
        y += [0.0] * form.L
        for kk in range(1, form.L + 1):
            b = form.B[kk]
            y[r - kk] = -value_of(env, b)
        for kk in range(form.L + 1):
            worst_r = max(worst_r, abs(y[kk] - refr[kk][0]))
        for kk in range(1, form.L + 1):
            worst_r = max(worst_r, abs(y[r - kk] - refr[kk][1]))
    return float(worst_c), float(worst_r)


# ---------------------------------------------------------------------------


def table_lines(name, comment, lits):
    out = []
    words = comment.split()
    line = '//'
    for w in words:
        if len(line) + 1 + len(w) > 79:
            out.append(line)
            line = '//'
        line += ' ' + w
    out.append(line)
    out.append('inline constexpr double %s[%d] = {' % (name, len(lits)))
    line = '   '
    for i, lit in enumerate(lits):
        piece = ' ' + lit + (',' if i + 1 < len(lits) else '')
        if len(line) + len(piece) > 79:
            out.append(line)
            line = '   '
        line += piece
    out.append(line)
    out.append('};')
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--output-dir', default=here)
    ap.add_argument('--report', action='store_true',
                    help='print counts and errors of every prime codelet')
    args = ap.parse_args()

    forms = [PrimeForm(r) for r in PRIMES]

    consts_lines = [
        '// Multiplier tables of the DFT codelets, one table per radix; where a',
        '// radix has both a complex and a real codelet, both use its table.',
        '// The prime radices from 7 up hold decimals with 15 places, the others',
        '// the doubles nearest the exact values.',
    ] + HEADER_NOTE.rstrip('\n').split('\n') + [
        '#pragma once', '', 'namespace qen {', '']
    for name, comment, lits in fixed_tables():
        consts_lines += table_lines(name, comment, lits) + ['']
    literals = {}
    for form in forms:
        lits = []
        for value, _, half in form.constants:
            if isinstance(value, Fraction):
                lits.append(decimal15(exact_fraction_value(value)))
            else:
                lits.append(decimal15(form.exact_value(half, value)))
        literals[form.r] = lits
        comment = ('Radix %d (primitive root %d): K0 = -%d/%d, then %d cosine '
                   'and %d sine constants, 15 places.' % (
                       form.r, form.g, form.r, form.r - 1, form.cos_count - 1,
                       form.sin_count))
        consts_lines += table_lines('kRadix%dConstants' % form.r, comment,
                                    lits) + ['']
    consts_lines += ['}  // namespace qen', '']

    complex_lines = [
        '// Complex DFT codelets of the prime radices 11 to 43 in Winograd\'s '
        'form.'] + HEADER_NOTE.rstrip('\n').split('\n') + [
        '#include <cstddef>', '#include <cstdint>', '',
        '#include "fft/codelets/codelet_constants.h"',
        '#include "fft/codelets/complex_codelets.h"', '',
        'namespace qen {', '']
    real_lines = [
        '// Real DFT codelets (half-complex output) of the prime radices 11 to '
        '43.'] + HEADER_NOTE.rstrip('\n').split('\n') + [
        '#include <cstddef>', '#include <cstdint>', '',
        '#include "fft/codelets/codelet_constants.h"',
        '#include "fft/codelets/real_codelets.h"', '',
        'namespace qen {', '']
    for form in forms:
        complex_lines += emit_complex(form) + ['']
        real_lines += emit_real(form) + ['']
    complex_lines += ['}  // namespace qen', '']
    real_lines += ['}  // namespace qen', '']

    for form in forms:
        err_c, err_r = check_form(form, literals[form.r])
        assert err_c < 1e-12 and err_r < 1e-12, (form.r, err_c, err_r)
        if args.report:
            pairs = 2 * form.L
            adds = form.prog.adds
            print('radix %2d: g %d, constants %3d (%d + %d), real codelet '
                  '%3d mul %4d add, complex %3d mul %4d add, error complex '
                  '%.2e real %.2e' % (
                      form.r, form.g, len(form.constants), form.cos_count,
                      form.sin_count, form.prog.muls,
                      adds + pairs + 0, 2 * form.prog.muls,
                      2 * (adds + pairs) + 4 * form.L, err_c, err_r))

    os.makedirs(args.output_dir, exist_ok=True)
    for name, lines in (('codelet_constants.h', consts_lines),
                        ('complex_prime_codelets.cpp', complex_lines),
                        ('real_prime_codelets.cpp', real_lines)):
        with open(os.path.join(args.output_dir, name), 'w') as f:
            f.write('\n'.join(lines))
    return 0


if __name__ == '__main__':
    sys.exit(main())
