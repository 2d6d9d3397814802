#!/usr/bin/python3
"""Generates the codelet constant tables and the prime-radix DFT codelets.

    /usr/bin/python3 fft/codelets/gen_codelets.py [--output-dir DIR] [--report]

writes into DIR (default: the folder of this script)

    codelet_constants.h        the multiplier table of every radix
    prime_codelet_bodies.h     the bodies of the prime codelets, templates
                               on the value type (double or a lane vector)
    complex_prime_codelets.cpp ComplexCodelet<r> for r = 11, 13, ..., 43
    real_prime_codelets.cpp    RealCodelet<r> for the same radices

and --report prints the operation counts and the errors of the prime
codelets.

The prime codelets use Winograd's form of the prime-length DFT.  With
L = (r-1)/2, a_j = x_j + x_(r-j) and b_j = x_j - x_(r-j):

    X_0 = x_0 + S,  S = sum a_j,  T = X_0 + K0 S,  K0 = -r/(r-1),
    X_k = T + A_k - i B_k,  X_(r-k) = T + A_k + i B_k,  k = 1 .. L,
    A_k = sum_j a_j (cos(2 pi jk/r) + 1/(r-1)),  B_k = sum_j b_j sin(2 pi jk/r).

Indexing the pairs by the powers of a primitive root g turns the cosine sums
into a cyclic convolution of length L (its kernel has zero mean) and the
sine sums into a negacyclic one.  Each convolution is split by the Chinese
remainder theorem over the cyclotomic factors Phi_d of z^L - 1 (cosine) or
z^L + 1 (sine).  The product modulo a factor of degree 2^a 3^b is a linear
convolution by nested interpolation algorithms, two-term (3 products) and
three-term (5 products), followed by the reduction modulo the factor: 3^a 5^b
products.  The rational factors of the reconstruction and of the
interpolations are folded into the kernel side, so that every constant is a
rational combination of the cos(2 pi k/r) (cosine half) or of the
sin(2 pi k/r) (sine half), rounded to 15 decimal places, and each is used in
one product (two in the complex codelets: real and imaginary parts).  The
pre- and post-additions have integer coefficients and are formed with
additions only; among the nesting orders, point sets and reduction trees
the generator takes those with the fewest additions.

The statements of a body are emitted in an order chosen for the registers
of a vector unit (see schedule); only independent statements change places.

The generator checks the number of constants of every radix against
EXPECTED_COUNTS, and runs every generated codelet in double arithmetic (each
value by the operations of the generated code) against the DFT computed
with mpmath.
"""

import argparse
import functools
import itertools
import os
import random
import re
import sys
from fractions import Fraction

import mpmath

mpmath.mp.dps = 60

PRIMES = [11, 13, 17, 19, 29, 31, 37, 41, 43]

# Radices whose complex bodies run the program of one part (real or
# imaginary) as a function of its own, out of line, called for each part:
# one copy of its code instead of two inlined into every pass block, whose
# code then outgrows the instruction caches (the four-lane passes of radix
# 41 ran about a quarter faster so, the transform of 37 * 41 * 43 about a
# third, and their passes compile in a fifth of the time).
PARTED = {29, 31, 37, 41, 43}

# Constant multiplications per real part: (cosine half including K0, sine
# half).
EXPECTED_COUNTS = {
    11: (10, 10), 13: (8, 12), 17: (14, 27), 19: (19, 19), 29: (32, 48),
    31: (40, 40), 37: (38, 57), 41: (50, 90), 43: (64, 64),
}

# Largest error of a generated codelet on inputs in [-1, 1].
ERROR_LIMIT = 1e-12


# ---------------------------------------------------------------------------
# Integers and polynomials (coefficient lists, lowest degree first)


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
    return q


def pinverse_mod(a, m):
    """b with a b = 1 modulo m (extended Euclid over the rationals)."""
    r0, r1 = trim(m), pmod(a, m)
    s0, s1 = [], [Fraction(1)]
    while r1:
        q, rem = pdivmod(r0, r1)
        r0, r1 = r1, rem
        s0, s1 = s1, padd(s0, pscale(pmul(q, s1), -1))
    assert len(r0) == 1, 'not invertible'
    return pmod(pscale(s0, 1 / Fraction(r0[0])), m)


@functools.lru_cache(maxsize=None)
def cyclotomic(d):
    p = [-1] + [0] * (d - 1) + [1]
    for e in divisors(d)[:-1]:
        p = pexact_div(p, list(cyclotomic(e)))
    assert all(Fraction(x).denominator == 1 for x in p)
    return tuple(int(x) for x in p)


def product_of_cyclotomics(ds):
    p = [1]
    for d in ds:
        p = pmul(p, list(cyclotomic(d)))
    return [int(x) for x in p]


def reduction_matrix(src_len, m):
    """Integer matrix (deg m rows, src_len columns) whose column i holds
    z^i modulo the monic integer polynomial m."""
    return [list(row) for row in _reduction_matrix(src_len, tuple(m))]


@functools.lru_cache(maxsize=None)
def _reduction_matrix(src_len, m):
    n = len(m) - 1
    cols = []
    for i in range(src_len):
        rem = pmod([0] * i + [1], list(m))
        col = [rem[j] if j < len(rem) else 0 for j in range(n)]
        assert all(Fraction(x).denominator == 1 for x in col)
        cols.append([int(x) for x in col])
    return tuple(tuple(cols[i][j] for i in range(src_len)) for j in range(n))


def addition_cost(c):
    """Additions that a term with integer coefficient c costs in a sum."""
    c = abs(c)
    n = 1
    while c > 1:
        n += 1
        c = c // 2 if c % 2 == 0 else c - 1
    return n


# ---------------------------------------------------------------------------
# Straight-line programs over real values


class Program:
    """Statements on real values, each `name = sum` or `name = K[i] * v`.

    A value is (name, sign); sign -1 stands for the negated variable, so that
    negations never need a statement (None is the value 0).  Linear forms
    with integer coefficients are formed with additions only (2v = v + v).
    Identical forms are computed once.
    """

    def __init__(self):
        # ('sum', lhs, [(sign, name), ...]) or ('mul', lhs, k, name)
        self.stmts = []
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
        """The value sum c*v over (c, v) in terms."""
        items = self._collect(terms)
        if not items:
            return None
        if len(items) == 1 and abs(items[0][1]) == 1:
            return (items[0][0], items[0][1])
        sign = 1 if items[0][1] > 0 else -1
        items = [(n, c * sign) for n, c in items]
        key = ('sum',) + tuple(items)
        if key in self.cache:
            return (self.cache[key], sign)
        if all(abs(c) == 1 for _, c in items):
            parts = items
        else:
            # Terms of equal coefficient magnitude m are summed first and
            # the sum multiplied by m with additions.
            parts = []
            for m in sorted({abs(c) for _, c in items}):
                group = [(1 if c > 0 else -1, (n, 1)) for n, c in items
                         if abs(c) == m]
                parts.append(self._scale(self.lin(group), m))
            if len(parts) == 1:
                self.cache[key] = parts[0][0]
                return (parts[0][0], parts[0][1] * sign)
        lhs, lhs_sign = self._emit_sum(parts)
        self.cache[key] = lhs
        return (lhs, lhs_sign * sign)

    def _scale(self, v, m):
        if m == 1:
            return v
        if m % 2 == 0:
            h = self._scale(v, m // 2)
            return self._raw([h, h])
        return self._raw([self._scale(v, m - 1), v])

    def _raw(self, values):
        """The sum of the listed values (repeats allowed), as listed."""
        acc = {}
        for name, s in values:
            acc[name] = acc.get(name, 0) + s
        items = sorted((n, c) for n, c in acc.items() if c != 0)
        sign = 1 if items[0][1] > 0 else -1
        key = ('sum',) + tuple((n, c * sign) for n, c in items)
        if key in self.cache:
            return (self.cache[key], sign)
        lhs, lhs_sign = self._emit_sum([(n, s * sign) for n, s in values])
        self.cache[key] = lhs
        return (lhs, lhs_sign * sign)

    def _emit_sum(self, parts):
        """Emits lhs = the signed sum of parts, a positive term first;
        returns (lhs, sign of the stored sum)."""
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
        """The value K[k] * v."""
        name, s = v
        key = ('mul', k, name)
        if key not in self.cache:
            lhs = self._new()
            self.stmts.append(('mul', lhs, k, name))
            self.muls += 1
            self.cache[key] = lhs
        return (self.cache[key], s)

    def apply_matrix(self, rows, vec):
        return self.lin_batch([list(zip(row, vec)) for row in rows])

    def lin_batch(self, forms):
        """The values of several linear forms, with the sums of pairs of
        terms that occur in more than one form computed once (greedily, the
        most frequent pair first)."""
        dicts = [dict(self._collect(f)) for f in forms]
        counts = {}
        where = {}

        def pair_key(d, a, b):
            if a > b:
                a, b = b, a
            if abs(d[a]) != abs(d[b]):
                return None
            return (a, b, 1 if d[a] == d[b] else -1)

        def count(i, key, delta):
            counts[key] = counts.get(key, 0) + delta
            if delta > 0:
                where.setdefault(key, set()).add(i)
            else:
                where[key].discard(i)
                if counts[key] == 0:
                    del counts[key]
                    del where[key]

        def touch(i, name, delta):
            # Counts (delta 1) or uncounts (delta -1) the pairs of `name` in
            # form i.
            d = dicts[i]
            for other in d:
                if other != name:
                    key = pair_key(d, name, other)
                    if key is not None:
                        count(i, key, delta)

        for i, d in enumerate(dicts):
            names = sorted(d)
            for j, a in enumerate(names):
                for b in names[j + 1:]:
                    key = pair_key(d, a, b)
                    if key is not None:
                        count(i, key, 1)
        while counts:
            key, n = max(counts.items(), key=lambda kv: (kv[1], kv[0]))
            if n < 2:
                break
            a, b, s = key
            t_name, t_sign = self.lin([(1, (a, 1)), (s, (b, 1))])
            for i in sorted(where[key]):
                d = dicts[i]
                touch(i, a, -1)
                ca = d.pop(a)
                touch(i, b, -1)
                d.pop(b)
                if t_name in d:
                    touch(i, t_name, -1)
                d[t_name] = d.get(t_name, 0) + ca * t_sign
                if d[t_name] == 0:
                    del d[t_name]
                else:
                    touch(i, t_name, 1)
        return [self.lin([(c, (n, 1)) for n, c in sorted(d.items())])
                for d in dicts]

    def run(self, env, constants):
        """Executes the program in double arithmetic, each sum from left to
        right as the generated code does."""
        env = dict(env)
        for st in self.stmts:
            if st[0] == 'sum':
                (s0, n0), rest = st[2][0], st[2][1:]
                acc = env[n0] if s0 > 0 else -env[n0]
                for s, n in rest:
                    acc = acc + env[n] if s > 0 else acc - env[n]
                env[st[1]] = acc
            else:
                env[st[1]] = constants[st[2]] * env[st[3]]
        return env


def value_of(env, v, suffix=''):
    if v is None:
        return 0.0
    x = env[v[0] + suffix]
    return x if v[1] > 0 else -x


def ordered_terms(terms):
    """(sign, name) pairs of sum s*v over (s, v, suffix) in terms, in the
    order of the generated code (a positive term first)."""
    flat = [(s * v[1], v[0] + suffix) for s, v, suffix in terms
            if v is not None]
    pos = [i for i, (s, _) in enumerate(flat) if s > 0]
    if not pos:
        return flat, -1
    first = pos[0]
    return [flat[first]] + flat[:first] + flat[first + 1:], 1


def render_sum(terms):
    order, sign = ordered_terms(terms)
    if sign < 0:
        return '-(%s)' % ' + '.join(n for _, n in order)
    out = order[0][1]
    for s, n in order[1:]:
        out += (' + ' if s > 0 else ' - ') + n
    return out


def run_sum(terms, env):
    order, sign = ordered_terms(terms)
    acc = env[order[0][1]]
    for s, n in order[1:]:
        acc = acc + env[n] if (s > 0 or sign < 0) else acc - env[n]
    return acc if sign > 0 else -acc


# ---------------------------------------------------------------------------
# Bilinear algorithms for linear convolution


@functools.lru_cache(maxsize=None)
def interpolation_algorithm(n, points):
    """(A, B, C) with conv(u, v) = C (A u * B v) for sequences of length n.

    `points` are 2n-1 evaluation points in homogeneous form (a, b) for a/b,
    (1, 0) standing for infinity: U_i = sum_k u_k a^k b^(n-1-k), likewise V_i,
    and Lagrange interpolation of the product from the U_i V_i.  The
    denominators are in B (the kernel side); A and C are integer."""
    if n == 1:
        return ((1,),), ((Fraction(1),),), ((1,),)
    assert len(points) == 2 * n - 1
    A, B, cols = [], [], []
    for i, (a, b) in enumerate(points):
        row = [a ** k * b ** (n - 1 - k) for k in range(n)]
        den = 1
        num = [1]
        for j, (aj, bj) in enumerate(points):
            if j != i:
                den *= bj * a - aj * b
                num = pmul(num, [-aj, bj])
        A.append(tuple(row))
        B.append(tuple(Fraction(x, den) for x in row))
        num = [int(x) for x in num]
        cols.append(num + [0] * (2 * n - 1 - len(num)))
    C = tuple(tuple(cols[q][o] for q in range(len(cols)))
              for o in range(2 * n - 1))
    rng = random.Random(n)
    for _ in range(5):
        u = [rng.randint(-9, 9) for _ in range(n)]
        v = [rng.randint(-9, 9) for _ in range(n)]
        m = [sum(a * x for a, x in zip(ra, u)) * sum(b * y for b, y in zip(rb, v))
             for ra, rb in zip(A, B)]
        w = [sum(c * x for c, x in zip(row, m)) for row in C]
        want = pmul(u, v)
        assert w == want + [0] * (2 * n - 1 - len(want))
    return tuple(A), tuple(B), C


# Candidate point sets of the two-term and the three-term algorithms.
INF = (1, 0)
POINT_SETS = {
    1: [()],
    2: [((0, 1), (1, 1), INF), ((0, 1), (-1, 1), INF)],
    3: [((0, 1), (1, 1), (-1, 1), (2, 1), INF),
        ((0, 1), (1, 1), (-1, 1), (-2, 1), INF),
        ((0, 1), (1, 1), (-1, 1), (1, 2), INF)],
}


def tensor_apply(values, shape, axis, matrix, combine):
    """Applies `matrix` along `axis` of the tensor `values` (flat, index
    i0 + shape[0] (i1 + shape[1] (...))); `combine(row, fiber)` forms one
    output.  Returns (new values, new shape)."""
    new_shape = list(shape)
    new_shape[axis] = len(matrix)
    total = 1
    for s in new_shape:
        total *= s
    out = [None] * total
    others = [range(s) for i, s in enumerate(shape) if i != axis]
    for rest in itertools.product(*others):
        def flat(i_axis, shp):
            full = list(rest[:axis]) + [i_axis] + list(rest[axis:])
            f, mult = 0, 1
            for i, s in zip(full, shp):
                f += i * mult
                mult *= s
            return f
        fiber = [values[flat(i, shape)] for i in range(shape[axis])]
        for o, row in enumerate(matrix):
            out[flat(o, new_shape)] = combine(row, fiber)
    return out, new_shape


def tensor_apply_program(prog, values, shape, axis, matrix):
    """tensor_apply on program values, the outputs formed as one batch."""
    forms, new_shape = tensor_apply(values, shape, axis, matrix,
                                    lambda row, fiber: list(zip(row, fiber)))
    return prog.lin_batch(forms), new_shape


def combine_kernel(row, fiber):
    out = {}
    for b, kc in zip(row, fiber):
        if b:
            for k, c in kc.items():
                out[k] = out.get(k, 0) + b * c
    return out


def algorithms(order, choices):
    return [interpolation_algorithm(f, POINT_SETS[f][c])
            for f, c in zip(order, choices)]


@functools.lru_cache(maxsize=None)
def output_maps(order, choices, phi):
    """For the nested interpolations along `order` and the reduction modulo
    phi: the matrix from the nested result (after the interpolations) to the
    residue, and the whole map from the products to the residue."""
    n = 1
    for f in order:
        n *= f
    algs = algorithms(order, choices)
    # The power of z of every position of the nested result.
    powers = []
    out_shape = [2 * f - 1 for f in order]
    for idx in itertools.product(*[range(s) for s in reversed(out_shape)]):
        p, mult = 0, 1
        for i, f in zip(reversed(idx), order):
            p += i * mult
            mult *= f
        powers.append(p)
    R = reduction_matrix(2 * n - 1, list(phi))
    final = [[row[p] for p in powers] for row in R]
    shape = [len(A) for A, _, _ in algs]
    P = 1
    for s in shape:
        P *= s
    flat = [[0] * P for _ in range(n)]
    for q in range(P):
        col = [1 if i == q else 0 for i in range(P)]
        shp = list(shape)
        for axis, (_, _, C) in enumerate(algs):
            col, shp = tensor_apply(
                col, shp, axis, C,
                lambda row, fiber: sum(c * x for c, x in zip(row, fiber)))
        for o in range(n):
            flat[o][q] = sum(c * x for c, x in zip(final[o], col))
    return final, flat


def nested_product(prog, ud, kd, phi, order, choices, new_constant):
    """The residue u_d times the kernel residue modulo phi, by nested
    interpolation algorithms (one per factor of `order`).  kd maps each basis
    element to the kernel residue's coefficients; new_constant(combination)
    returns the index of a new constant.  With kd None only the additions
    are built (the products are placeholders)."""
    n = len(ud)
    algs = algorithms(order, choices)
    vals, shape = list(ud), list(order)
    for axis, (A, _, _) in enumerate(algs):
        vals, shape = tensor_apply_program(prog, vals, shape, axis, A)
    if kd is None:
        products = [prog.mul(0, v) if v is not None else None for v in vals]
    else:
        kvals = [{k: poly[i] for k, poly in kd.items()} for i in range(n)]
        kshape = list(order)
        for axis, (_, B, _) in enumerate(algs):
            kvals, kshape = tensor_apply(kvals, kshape, axis, B,
                                         combine_kernel)
        products = []
        for v, kc in zip(vals, kvals):
            kc = {k: c for k, c in kc.items() if c}
            if v is None or not kc:
                products.append(None)
            else:
                products.append(prog.mul(new_constant(kc), v))
    # The interpolations, the placing of the nested result by powers of z
    # and the reduction modulo phi: stage by stage or as one matrix,
    # whichever takes fewer additions.
    final, flat = output_maps(tuple(order), tuple(choices), tuple(phi))

    def staged(target, values):
        shp = list(shape)
        for axis, (_, _, C) in enumerate(algs):
            values, shp = tensor_apply_program(target, values, shp, axis, C)
        return target.apply_matrix(final, values)

    def direct(target, values):
        return target.apply_matrix(flat, values)

    way = (staged, direct)[output_way(tuple(order), tuple(choices), tuple(phi),
                                      len(products))]
    return way(prog, products)


_OUTPUT_WAY = {}


def output_way(order, choices, phi, P):
    key = (order, choices, phi)
    if key not in _OUTPUT_WAY:
        final, flat = output_maps(order, choices, phi)
        costs = []
        for matrices in ('staged', 'direct'):
            trial = Program()
            values = [('m%d' % i, 1) for i in range(P)]
            if matrices == 'staged':
                shp = [len(A) for A, _, _ in algorithms(order, choices)]
                for axis, (_, _, C) in enumerate(algorithms(order, choices)):
                    values, shp = tensor_apply_program(trial, values, shp,
                                                       axis, C)
                trial.apply_matrix(final, values)
            else:
                trial.apply_matrix(flat, values)
            costs.append(trial.adds)
        _OUTPUT_WAY[key] = 0 if costs[0] <= costs[1] else 1
    return _OUTPUT_WAY[key]


@functools.lru_cache(maxsize=None)
def piece_additions(n, phi, order, choices):
    trial = Program()
    nested_product(trial, [('u%d' % i, 1) for i in range(n)], None, list(phi),
                   order, choices, None)
    return trial.adds


def best_split(items, cost):
    """The split of the tuple `items` into two non-empty parts (the first
    holding items[0]) with the least cost(left, right)."""
    best = None
    rest = items[1:]
    for mask in range(1 << len(rest)):
        left = tuple(sorted([items[0]] + [rest[i] for i in range(len(rest))
                                          if mask >> i & 1]))
        right = tuple(sorted(set(items) - set(left)))
        if right:
            c = cost(left, right)
            if best is None or c < best[0]:
                best = (c, left, right)
    return best


# ---------------------------------------------------------------------------
# Prime codelets


class PrimeForm:
    """The Winograd form of one prime radix: its constants and the program
    from the pairs a_j, b_j (and x_0) to X_0, T + A_k and B_k."""

    def __init__(self, r):
        self.r = r
        self.L = L = (r - 1) // 2
        self.g = g = primitive_root(r)
        ginv = pow(g, r - 2, r)
        self.prog = prog = Program()
        self.constants = []  # (exact value, 'cos' or 'sin')
        self.counts = {'cos': 0, 'sin': 0}

        # Cosine half: u_m = a at g^(-m) (a_j = a_(r-j)), kernel
        # cos(2 pi g^t/r) + 1/(r-1), output n is A at g^n.
        # Sine half: u_m = b at J = g^(-m), that is x_J - x_(r-J), kernel
        # sin(2 pi g^t/r), output n is B at g^n (B_(r-k) = -B_k).
        self.pairs = []  # (name, plus index, minus index, sign)
        for j in range(1, L + 1):
            self.pairs.append(('a%d' % j, j, r - j, 1))
        ua = []
        for m in range(L):
            J = pow(ginv, m, r)
            ua.append(('a%d' % min(J, r - J), 1))
        ub = []
        for m in range(L):
            J = pow(ginv, m, r)
            self.pairs.append(('b%d' % m, J, r - J, -1))
            ub.append(('b%d' % m, 1))

        # Kernels as polynomials in z per basis element cos(2 pi k/r) or
        # sin(2 pi k/r), k = 1 .. L.  Both bases are linearly independent
        # over the rationals, so a combination vanishes only when all its
        # coefficients do.  The term 1/(r-1) of the cosine kernel is
        # -2/(r-1) times the sum of the cosines.
        cos_kernel, sin_kernel = {}, {}
        for t in range(L):
            G = pow(g, t, r)
            cos_kernel.setdefault(min(G, r - G), [0] * L)[t] += Fraction(1)
            for k in range(1, L + 1):
                cos_kernel.setdefault(k, [0] * L)[t] -= Fraction(2, r - 1)
            if G <= L:
                sin_kernel.setdefault(G, [0] * L)[t] += Fraction(1)
            else:
                sin_kernel.setdefault(r - G, [0] * L)[t] -= Fraction(1)

        cos_ds = divisors(L)
        sin_ds = [d for d in divisors(2 * L) if L % d != 0]
        cos_res = self.residues(ua, cos_ds)
        # The residue modulo z - 1 is S; the kernel vanishes there, and K0
        # takes its place.
        S = cos_res[1][0]
        self.X0 = prog.lin([(1, ('x0', 1)), (1, S)])
        self.add_constant(Fraction(-r, r - 1), 'cos')
        T = prog.lin([(1, self.X0), (1, prog.mul(0, S))])
        cos_rho = {d: self.piece(cos_res[d], cos_kernel, d, cos_ds, 'cos')
                   for d in cos_ds}
        sin_res = self.residues(ub, sin_ds)
        sin_rho = {d: self.piece(sin_res[d], sin_kernel, d, sin_ds, 'sin')
                   for d in sin_ds}
        ycos = self.reconstruct(cos_ds, cos_rho)
        ysin = self.reconstruct(sin_ds, sin_rho)

        self.TA, self.B = {}, {}  # by bin k = 1 .. L: T + A_k, B_k
        for n in range(L):
            G = pow(g, n, r)
            self.TA[min(G, r - G)] = prog.lin([(1, T), (1, ycos[n])])
            if G <= L:
                self.B[G] = ysin[n]
            else:
                self.B[r - G] = (ysin[n][0], -ysin[n][1])
        assert sorted(self.TA) == sorted(self.B) == list(range(1, L + 1))
        assert (self.counts['cos'], self.counts['sin']) == \
            EXPECTED_COUNTS[r], (r, self.counts)
        assert prog.muls == len(self.constants)

    def add_constant(self, exact, half):
        self.constants.append((exact, half))
        self.counts[half] += 1
        return len(self.constants) - 1

    def exact_value(self, exact, half):
        if isinstance(exact, Fraction):
            return mpmath.mpf(exact.numerator) / exact.denominator
        trig = mpmath.cos if half == 'cos' else mpmath.sin
        total = mpmath.mpf(0)
        for k, c in sorted(exact.items()):
            total += mpmath.mpf(c.numerator) / c.denominator * \
                trig(2 * mpmath.pi * k / self.r)
        return total

    def residues(self, u, ds):
        """u modulo Phi_d for every d in ds (u taken modulo their product),
        through the tree of partial products that needs the fewest
        additions."""
        top = tuple(sorted(ds))
        memo = {}

        def matrix_cost(src_len, m):
            return sum(max(sum(addition_cost(c) for c in row if c) - 1, 0)
                       for row in reduction_matrix(src_len, m))

        def cost(ds_set, src_len):
            if len(ds_set) == 1:
                return 0
            if ds_set not in memo:
                def split_cost(left, right):
                    total = 0
                    for part in (left, right):
                        m = product_of_cyclotomics(part)
                        total += matrix_cost(src_len, m) + cost(part, len(m) - 1)
                    return total
                memo[ds_set] = best_split(ds_set, split_cost)
            return memo[ds_set][0]

        cost(top, self.L)
        out = {}

        def walk(ds_set, vec):
            if len(ds_set) == 1:
                out[ds_set[0]] = vec
                return
            for part in memo[ds_set][1:]:
                R = reduction_matrix(len(vec), product_of_cyclotomics(part))
                walk(part, self.prog.apply_matrix(R, vec))

        walk(top, list(u))
        return out

    def piece(self, ud, kernel, d, ds, half):
        """The product of u_d with the kernel modulo Phi_d, the factor
        (M/Phi_d)^-1 of the reconstruction folded into the kernel."""
        phi = cyclotomic(d)
        n = len(phi) - 1
        Q = pexact_div(product_of_cyclotomics(ds), list(phi))
        N = pinverse_mod(Q, list(phi))
        kd = {}
        for k, poly in sorted(kernel.items()):
            p = pmod(pmul(N, pmod(poly, list(phi))), list(phi))
            p = [Fraction(x) for x in p] + [Fraction(0)] * (n - len(p))
            if any(p):
                kd[k] = p
        if not kd:
            return None  # the kernel vanishes modulo Phi_d
        factors = prime_factors(n)
        assert set(factors) <= {2, 3}
        options = []
        for order in sorted(set(itertools.permutations(factors))):
            for c2 in range(len(POINT_SETS[2]) if 2 in factors else 1):
                for c3 in range(len(POINT_SETS[3]) if 3 in factors else 1):
                    choices = tuple({1: 0, 2: c2, 3: c3}[f] for f in order)
                    options.append((piece_additions(n, phi, order, choices),
                                    order, choices))
        _, order, choices = min(options)

        def new_constant(combination):
            assert abs(self.exact_value(combination, half)) > 1e-20
            return self.add_constant(combination, half)

        return nested_product(self.prog, ud, kd, phi, order, choices,
                              new_constant)

    def reconstruct(self, ds, rho):
        """y = sum_d (M/Phi_d) rho_d, M the product of the Phi_d, by a tree
        of partial products: y_M = M2 y_M1 + M1 y_M2 for M = M1 M2."""
        top = tuple(sorted(ds))
        if all(rho[d] is None for d in top):
            return [None] * self.L
        memo = {}

        def combine_terms(left, right, y1, y2):
            m1 = product_of_cyclotomics(left)
            m2 = product_of_cyclotomics(right)
            forms = []
            for n in range(len(m1) + len(m2) - 2):
                terms = [(c, y1[n - i]) for i, c in enumerate(m2)
                         if c and 0 <= n - i < len(y1)]
                terms += [(c, y2[n - i]) for i, c in enumerate(m1)
                          if c and 0 <= n - i < len(y2)]
                forms.append(terms)
            return forms

        def cost(ds_set):
            if len(ds_set) == 1:
                return 0
            if ds_set not in memo:
                def split_cost(left, right):
                    y1 = [1] * (len(product_of_cyclotomics(left)) - 1)
                    y2 = [1] * (len(product_of_cyclotomics(right)) - 1)
                    extra = sum(
                        max(sum(addition_cost(c) for c, _ in terms) - 1, 0)
                        for terms in combine_terms(left, right, y1, y2))
                    return cost(left) + cost(right) + extra
                memo[ds_set] = best_split(ds_set, split_cost)
            return memo[ds_set][0]

        def build(ds_set):
            if len(ds_set) == 1:
                d = ds_set[0]
                r = rho[d]
                return r if r is not None else [None] * (len(cyclotomic(d)) - 1)
            cost(ds_set)
            _, left, right = memo[ds_set]
            y1, y2 = build(left), build(right)
            return self.prog.lin_batch(combine_terms(left, right, y1, y2))

        return build(top)


# ---------------------------------------------------------------------------
# Constants and their literals


def decimal15(value):
    """The decimal with 15 places nearest `value` (mpf), as a C++ literal."""
    scaled = value * mpmath.mpf(10) ** 15
    q = int(mpmath.nint(scaled))
    assert abs(abs(scaled - q) - mpmath.mpf(0.5)) > mpmath.mpf(10) ** -30
    sign = '-' if q < 0 else ''
    whole, frac = divmod(abs(q), 10 ** 15)
    frac = ('%015d' % frac).rstrip('0') or '0'
    return '%s%d.%s' % (sign, whole, frac)


def nearest_double(value):
    """repr of the double nearest `value` (mpf)."""
    return repr(float(mpmath.nstr(value, 50, strip_zeros=False)))


def fixed_tables():
    """The tables of the hand-written codelets: (name, comment, literals).
    Where a literal is written out below, the computed one must equal it."""
    pi = mpmath.pi
    cos, sin, sqrt = mpmath.cos, mpmath.sin, mpmath.sqrt
    tables = []

    def nearest(name, comment, values, expect=None):
        lits = [nearest_double(v) for v in values]
        assert expect is None or lits == expect, (name, lits, expect)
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
# C++ code

HEADER_NOTE = ['// Generated by fft/codelets/gen_codelets.py; do not edit.  '
               'Regenerate with',
               '//   /usr/bin/python3 fft/codelets/gen_codelets.py']


def render_value(v, suffix):
    # Every output of the prime codelets depends on the input: a constant
    # zero would not convert to a vector value type.
    assert v is not None
    return ('' if v[1] > 0 else '-') + v[0] + suffix


def program_statements(prog, suffix):
    """The statements of the program as (defined name, used names, line)."""
    out = []
    for st in prog.stmts:
        if st[0] == 'sum':
            (s0, n0), rest = st[2][0], st[2][1:]
            expr = ('' if s0 > 0 else '-') + n0 + suffix
            for s, n in rest:
                expr += (' + ' if s > 0 else ' - ') + n + suffix
            uses = [n0 + suffix] + [n + suffix for _, n in rest]
        else:
            expr = 'k[%d] * %s%s' % (st[2], st[3], suffix)
            uses = [st[3] + suffix]
        out.append((st[1] + suffix, uses,
                    '  const V %s%s = %s;' % (st[1], suffix, expr)))
    return out


def input_statements(form, suffix, array):
    """Loads of the items and their sums and differences a_j, b_j."""
    out = [('x%d%s' % (j, suffix), [], '  const V x%d%s = %s[%d];' % (
        j, suffix, array, j)) for j in range(form.r)]
    for name, p, q, s in form.pairs:
        a, b = 'x%d%s' % (p, suffix), 'x%d%s' % (q, suffix)
        out.append((name + suffix, [a, b], '  const V %s%s = %s %s %s;' % (
            name, suffix, a, '+' if s > 0 else '-', b)))
    return out


def schedule(stmts):
    """Reorders straight-line code for the few registers of a vector unit:
    the statements (defined name or None for a store, used names, line) are
    placed from the last one up, each time one whose results are no longer
    needed below, the one that leaves the fewest values live (its result
    dies, its operands not yet live are born), then the one whose result
    was needed last, then the latest in the given order.  Only independent
    statements change places, so every value is computed as before.  The
    loads (no operands) then go to the top in their given order, so that the
    output may be the input; where the value type's items are already in
    registers (the vector passes) their place does not matter."""
    n = len(stmts)
    defined_by = {d: i for i, (d, _, _) in enumerate(stmts) if d}
    pending = [0] * n
    for d, uses, _ in stmts:
        for x in set(uses):
            pending[defined_by[x]] += 1
    ready = {i for i in range(n) if pending[i] == 0}
    live = {}  # name -> step at which it became live, counted from below
    placed = []
    while ready:
        def key(i):
            d, uses, _ = stmts[i]
            born = sum(1 for x in set(uses) if x not in live)
            return ((1 if d else 0) - born, live.get(d, -1), i)
        best = max(ready, key=key)
        ready.remove(best)
        placed.append(best)
        d, uses, _ = stmts[best]
        live.pop(d, None)
        for x in set(uses):
            live.setdefault(x, len(placed))
            j = defined_by[x]
            pending[j] -= 1
            if pending[j] == 0:
                ready.add(j)
    assert len(placed) == n
    loads = [i for i in range(n) if not stmts[i][1]]
    rest = [i for i in reversed(placed) if stmts[i][1]]
    return [stmts[i][2] for i in loads + rest]


def complex_outputs(form):
    """(bin, real-part terms, imaginary-part terms) of every output after
    X_0: X_k = TA_k - i B_k, X_(r-k) = TA_k + i B_k."""
    out = []
    for k in range(1, form.L + 1):
        ta, b = form.TA[k], form.B[k]
        for k_out, sgn in ((k, 1), (form.r - k, -1)):
            out.append((k_out, [(1, ta, 'r'), (sgn, b, 'i')],
                        [(1, ta, 'i'), (-sgn, b, 'r')]))
    return out


def emit_complex_body(form):
    """The template body Dft<r>: items 0 .. r-1 of (xr, xi) in, the r bins
    to (yr, yi)."""
    r = form.r
    lines = [
        'template <typename In, typename Out>',
        'QEN_PRIME_BODY_INLINE void Dft%d(In xr, In xi, Out yr, Out yi) {' % r,
        '  using V = ValueOf<In>;',
        '  const auto& k = kRadix%dConstants;' % r]
    loads = [input_statements(form, suffix, 'x' + suffix) for suffix in 'ri']
    programs = [program_statements(form.prog, suffix) for suffix in 'ri']
    stmts = loads[0] + programs[0] + loads[1] + programs[1]

    def store(target, terms, text):
        names = [v[0] + suffix for _, v, suffix in terms if v is not None]
        stmts.append((None, names, '  %s = %s;' % (target, text)))

    for suffix in 'ri':
        store('y%s[0]' % suffix, [(1, form.X0, suffix)],
              render_value(form.X0, suffix))
    for k_out, re_terms, im_terms in complex_outputs(form):
        store('yr[%d]' % k_out, re_terms, render_sum(re_terms))
        store('yi[%d]' % k_out, im_terms, render_sum(im_terms))
    lines += schedule(stmts)
    lines.append('}')
    return lines


def part_slots(form):
    """The element of h that Dft<r>Part writes each of its outputs to."""
    L = form.L
    slot = {form.X0[0]: 0}
    for k in range(1, L + 1):
        slot[form.TA[k][0]] = k
        slot[form.B[k][0]] = L + k
    assert len(slot) == form.r
    return slot


def emit_parted_body(form):
    """Dft<r> for the radices of PARTED: the program of one part, from its
    items x_0 .. x_(r-1) to the unsigned values of X_0, T + A_k and B_k,
    an out-of-line call of it per part, then the bins from those values
    with the operations of emit_complex_body."""
    r, L = form.r, form.L
    slot = part_slots(form)
    stmts = input_statements(form, '', 'x') + program_statements(form.prog, '')
    for name, i in sorted(slot.items(), key=lambda item: item[1]):
        stmts.append((None, [name], '  h[%d] = %s;' % (i, name)))
    lines = [
        '// The program of one part of Dft%d (the real or the imaginary '
        'one): its' % r,
        '// items x[0 .. %d] in; X_0 to h[0], T + A_k to h[k] and B_k to '
        'h[%d + k],' % (r - 1, L),
        '// k = 1 .. %d, each as its program forms it (signs are applied '
        'by the' % L,
        '// caller).',
        'template <typename V>',
        'QEN_PRIME_BODY_INLINE void Dft%dPart(const V* x, V* h) {' % r,
        '  const auto& k = kRadix%dConstants;' % r]
    lines += schedule(stmts)
    lines += [
        '}',
        '',
        '// Dft%dPart out of line; the four-lane vector form with the '
        'instructions' % r,
        '// of AVX2 (the passes call it only where the CPU has them).',
        'template <typename V>',
        'inline __attribute__((noinline)) void Dft%dPartCall(const V* x, '
        'V* h) {' % r,
        '  Dft%dPart(x, h);' % r,
        '}',
        'template <>',
        'inline __attribute__((noinline, target("avx2"))) void '
        'Dft%dPartCall(' % r,
        '    const PartLane4* x, PartLane4* h) {',
        '  Dft%dPart(x, h);' % r,
        '}',
        '',
        '// Complex DFT of radix %d: items 0 .. %d of (xr, xi) in, the bins '
        'in' % (r, r - 1),
        '// natural order to (yr, yi).',
        'template <typename In, typename Out>',
        'QEN_PRIME_BODY_INLINE void Dft%d(In xr, In xi, Out yr, Out yi) {' % r,
        '  using V = ValueOf<In>;',
        '  V hr[%d], hi[%d];' % (r, r),
        '  if constexpr (std::is_pointer_v<In>) {',
        '    Dft%dPartCall<V>(xr, hr);' % r,
        '    Dft%dPartCall<V>(xi, hi);' % r,
        '  } else {',
        '    V x[%d];' % r,
        '    for (int j = 0; j < %d; ++j) x[j] = xr[j];' % r,
        '    Dft%dPartCall<V>(x, hr);' % r,
        '    for (int j = 0; j < %d; ++j) x[j] = xi[j];' % r,
        '    Dft%dPartCall<V>(x, hi);' % r,
        '  }']

    def part_values(text):
        return re.sub(r'\b([a-z]\d+)([ri])\b',
                      lambda m: 'h%s[%d]' % (m.group(2), slot[m.group(1)]),
                      text)

    for suffix in 'ri':
        lines.append('  y%s[0] = %s;' % (
            suffix, part_values(render_value(form.X0, suffix))))
    for k_out, re_terms, im_terms in complex_outputs(form):
        lines.append('  yr[%d] = %s;' % (k_out,
                                          part_values(render_sum(re_terms))))
        lines.append('  yi[%d] = %s;' % (k_out,
                                          part_values(render_sum(im_terms))))
    lines.append('}')
    return lines


def emit_parted_real_body(form):
    """RealDft<r> for the radices of PARTED: the program of Dft<r>Part
    inline, then the half-complex spectrum from its values."""
    r, L = form.r, form.L
    slot = part_slots(form)
    lines = [
        'template <typename In, typename Out>',
        'QEN_PRIME_BODY_INLINE void RealDft%d(In x, Out y) {' % r,
        '  using V = ValueOf<In>;',
        '  V h[%d];' % r,
        '  if constexpr (std::is_pointer_v<In>) {',
        '    Dft%dPart(x, h);' % r,
        '  } else {',
        '    V items[%d];' % r,
        '    for (int j = 0; j < %d; ++j) items[j] = x[j];' % r,
        '    Dft%dPart(items, h);' % r,
        '  }']
    outputs = [(0, form.X0)] + [(k, form.TA[k]) for k in range(1, L + 1)]
    for k in range(1, L + 1):
        b = form.B[k]  # Im X_k = -B_k
        outputs.append((r - k, (b[0], -b[1])))
    for k, v in outputs:
        lines.append('  y[%d] = %sh[%d];' % (k, '' if v[1] > 0 else '-',
                                              slot[v[0]]))
    lines.append('}')
    return lines


def emit_real_body(form):
    """The template body RealDft<r>: items 0 .. r-1 of x in, the
    half-complex spectrum to y."""
    r = form.r
    if r in PARTED:
        return emit_parted_real_body(form)
    lines = [
        'template <typename In, typename Out>',
        'QEN_PRIME_BODY_INLINE void RealDft%d(In x, Out y) {' % r,
        '  using V = ValueOf<In>;',
        '  const auto& k = kRadix%dConstants;' % r]
    stmts = input_statements(form, '', 'x') + program_statements(form.prog, '')
    outputs = [(0, form.X0)] + [(k, form.TA[k]) for k in range(1, form.L + 1)]
    for k in range(1, form.L + 1):
        b = form.B[k]  # Im X_k = -B_k
        outputs.append((r - k, None if b is None else (b[0], -b[1])))
    for k, v in outputs:
        stmts.append((None, [] if v is None else [v[0]],
                      '  y[%d] = %s;' % (k, render_value(v, ''))))
    lines += schedule(stmts)
    lines.append('}')
    return lines


def emit_dispatch(name, template, params, args, doc):
    """codelet_body::name<R>: the body of the prime radix R."""
    lines = doc + [
        template,
        '  requires(IsPrimeCodeletRadix(R))',
        'QEN_PRIME_BODY_INLINE void %s(%s) {' % (name, params)]
    for i, r in enumerate(PRIMES):
        head = 'if' if i == 0 else '} else if'
        if i + 1 == len(PRIMES):
            lines.append('  } else {')
        else:
            lines.append('  %s constexpr (R == %d) {' % (head, r))
        lines.append('    %s%d(%s);' % (name.replace('Prime', ''), r, args))
    lines.append('  }')
    lines.append('}')
    return lines


def emit_complex(form):
    r = form.r
    pad = ' ' * len('void ComplexCodelet%d(' % r)
    return [
        'void ComplexCodelet%d(const double* in_re, const double* in_im,' % r,
        pad + 'double* out_re, double* out_im, std::int32_t in_stride,',
        pad + 'std::int32_t out_stride) {',
        '  codelet_body::StridedDft<%d>(in_re, in_im, out_re, out_im, '
        'in_stride,' % r,
        ' ' * len('  codelet_body::StridedDft<%d>(' % r) + 'out_stride);',
        '}']


def emit_real(form):
    r = form.r
    pad = ' ' * len('void RealCodelet%d(' % r)
    return [
        'void RealCodelet%d(const double* in, double* out, '
        'std::int32_t in_stride,' % r,
        pad + 'std::int32_t out_stride) {',
        '  codelet_body::StridedRealDft<%d>(in, out, in_stride, out_stride);'
        % r,
        '}']


# ---------------------------------------------------------------------------
# Checks in double arithmetic


def check_form(form, literals, trials=10):
    """Runs both codelets of `form` as generated on inputs in [-1, 1];
    returns their largest errors against the DFT in 30-digit arithmetic."""
    r = form.r
    consts = [float(s) for s in literals]
    rng = random.Random(1000 + r)
    worst_c = worst_r = 0.0
    with mpmath.workdps(30):
        roots = [(mpmath.cos(-2 * mpmath.pi * m / r),
                  mpmath.sin(-2 * mpmath.pi * m / r)) for m in range(r)]
    for _ in range(trials):
        xr = [rng.uniform(-1, 1) for _ in range(r)]
        xi = [rng.uniform(-1, 1) for _ in range(r)]
        ref, ref_real = [], []
        with mpmath.workdps(30):
            for k in range(r):
                sr = si = qr = qi = mpmath.mpf(0)
                for j in range(r):
                    c, s = roots[(j * k) % r]
                    sr += xr[j] * c - xi[j] * s
                    si += xr[j] * s + xi[j] * c
                    qr += xr[j] * c
                    qi += xr[j] * s
                ref.append((sr, si))
                ref_real.append((qr, qi))
        # Complex codelet.
        env = {}
        for suffix, x in (('r', xr), ('i', xi)):
            part = {'x0': x[0]}
            for name, p, q, s in form.pairs:
                part[name] = x[p] + x[q] if s > 0 else x[p] - x[q]
            part = form.prog.run(part, consts)
            env.update({n + suffix: v for n, v in part.items()})
        X = {0: (value_of(env, form.X0, 'r'), value_of(env, form.X0, 'i'))}
        for k_out, re_terms, im_terms in complex_outputs(form):
            X[k_out] = (run_sum(re_terms, env), run_sum(im_terms, env))
        for k in range(r):
            worst_c = max(worst_c, abs(X[k][0] - ref[k][0]),
                          abs(X[k][1] - ref[k][1]))
        # Real codelet.
        env = {'x0': xr[0]}
        for name, p, q, s in form.pairs:
            env[name] = xr[p] + xr[q] if s > 0 else xr[p] - xr[q]
        env = form.prog.run(env, consts)
        worst_r = max(worst_r, abs(value_of(env, form.X0) - ref_real[0][0]))
        for k in range(1, form.L + 1):
            worst_r = max(worst_r,
                          abs(value_of(env, form.TA[k]) - ref_real[k][0]),
                          abs(-value_of(env, form.B[k]) - ref_real[k][1]))
    return float(worst_c), float(worst_r)


# ---------------------------------------------------------------------------


def table_lines(name, comment, lits):
    out = []
    line = '//'
    for w in comment.split():
        if len(line) + 1 + len(w) > 79:
            out.append(line)
            line = '//'
        line += ' ' + w
    out.append(line)
    out.append('inline constexpr double %s[%d] = {' % (name, len(lits)))
    line = '   '
    for i, lit in enumerate(lits):
        item = ' ' + lit + (',' if i + 1 < len(lits) else '')
        if len(line) + len(item) > 79:
            out.append(line)
            line = '   '
        line += item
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
    ] + HEADER_NOTE + ['#pragma once', '', 'namespace qen {', '']
    for name, comment, lits in fixed_tables():
        consts_lines += table_lines(name, comment, lits) + ['']
    literals = {}
    for form in forms:
        lits = [decimal15(form.exact_value(exact, half))
                for exact, half in form.constants]
        literals[form.r] = lits
        comment = ('Radix %d (primitive root %d): K0 = -%d/%d, then %d cosine '
                   'and %d sine constants, 15 places.' % (
                       form.r, form.g, form.r, form.r - 1,
                       form.counts['cos'] - 1, form.counts['sin']))
        consts_lines += table_lines('kRadix%dConstants' % form.r, comment,
                                    lits) + ['']
    consts_lines += ['}  // namespace qen', '']

    def source(title, header):
        return [title] + HEADER_NOTE + [
            '#include <cstdint>', '',
            '#include "fft/codelets/%s"' % header,
            '#include "fft/codelets/prime_codelet_bodies.h"', '',
            'namespace qen {', '']

    body_lines = [
        '// The bodies of the complex and real DFT codelets of the prime',
        "// radices 11 to 43 in Winograd's form, written once as",
        '// templates on their value type V: `double` for the codelets of',
        '// complex_prime_codelets.cpp and real_prime_codelets.cpp, or a vector',
        '// of doubles with element-wise + - * (a lane per column) for the',
        '// passes that run several columns at once.  A lane performs exactly',
        '// the operations of the scalar code in the same order, so every lane',
        '// gives the bits of the scalar codelet.  Every input is read before',
        '// the first output is written, so the output arrays may be the input',
        '// arrays.',
    ] + HEADER_NOTE + [
        '#pragma once', '', '#include <cstddef>', '#include <cstdint>',
        '#include <type_traits>', '#include <utility>', '',
        '#include "fft/codelets/codelet_constants.h"', '',
        'namespace qen::codelet_body {', '',
        '#define QEN_PRIME_BODY_INLINE inline __attribute__((always_inline))',
        '',
        '// Element j of a strided array of doubles: p[j s].',
        'template <typename T>',
        'struct StridedArray {',
        '  T* p;',
        '  std::ptrdiff_t s;',
        '  T& operator[](std::ptrdiff_t j) const { return p[j * s]; }',
        '};',
        '',
        '// The value type of an array: a pointer or a StridedArray.',
        'template <typename A>',
        'using ValueOf = std::remove_cvref_t<decltype(std::declval<A>()[0])>;',
        '',
        '// The value type of the four-lane passes.',
        'typedef double PartLane4 __attribute__((vector_size(32)));',
        '']
    for form in forms:
        if form.r in PARTED:
            body_lines += emit_parted_body(form) + ['']
        else:
            body_lines += ['// Complex DFT of radix %d: items 0 .. %d of '
                           '(xr, xi) in, the bins in' % (form.r, form.r - 1),
                           '// natural order to (yr, yi).']
            body_lines += emit_complex_body(form) + ['']
        body_lines += ['// Real DFT of radix %d: items 0 .. %d of x in, the '
                       'half-complex' % (form.r, form.r - 1),
                       '// spectrum (Re X_0 .. Re X_%d, Im X_%d .. Im X_1) to '
                       'y.' % (form.L, form.L)]
        body_lines += emit_real_body(form) + ['']
    body_lines += [
        '// Whether r is one of the prime radices above.',
        'inline constexpr bool IsPrimeCodeletRadix(int r) {',
        '  return ' + ' ||\n         '.join(
            ' || '.join('r == %d' % r for r in PRIMES[i:i + 5])
            for i in range(0, len(PRIMES), 5)) + ';',
        '}', '']
    body_lines += emit_dispatch(
        'PrimeDft', 'template <int R, typename In, typename Out>',
        'In xr, In xi, Out yr, Out yi', 'xr, xi, yr, yi',
        ['// The complex body of the prime radix R on any arrays of values: '
         'pointers',
         '// or StridedArray.'])
    body_lines += ['']
    body_lines += emit_dispatch(
        'PrimeRealDft', 'template <int R, typename In, typename Out>',
        'In x, Out y', 'x, y',
        ['// The real body of the prime radix R.'])
    body_lines += [
        '',
        '// The complex body of the prime radix R with the interface of the '
        'bodies',
        '// of codelet_bodies.h (this overload is the more constrained one).',
        'template <int R, typename V>',
        '  requires(IsPrimeCodeletRadix(R))',
        'QEN_PRIME_BODY_INLINE void Dft(const V* xr, const V* xi, V* yr, '
        'V* yi) {',
        '  PrimeDft<R>(xr, xi, yr, yi);',
        '}',
        '',
        '// The real body of the prime radix R on arrays of values.',
        'template <int R, typename V>',
        '  requires(IsPrimeCodeletRadix(R))',
        'QEN_PRIME_BODY_INLINE void RealDft(const V* x, V* y) {',
        '  PrimeRealDft<R>(x, y);',
        '}',
        '',
        '// One complex DFT of the prime radix R on strided doubles, element '
        'j of',
        '// the input at in_re[j in_stride] + i in_im[j in_stride], bin k to',
        '// out_re[k out_stride] + i out_im[k out_stride]; in place is '
        'allowed.',
        'template <int R>',
        'QEN_PRIME_BODY_INLINE void StridedDft(const double* in_re, '
        'const double* in_im,',
        '                                      double* out_re, double* out_im,',
        '                                      std::int32_t in_stride,',
        '                                      std::int32_t out_stride) {',
        '  const StridedArray<const double> xr{in_re, in_stride};',
        '  const StridedArray<const double> xi{in_im, in_stride};',
        '  const StridedArray<double> yr{out_re, out_stride};',
        '  const StridedArray<double> yi{out_im, out_stride};',
        '  PrimeDft<R>(xr, xi, yr, yi);',
        '}',
        '',
        '// One real DFT of the prime radix R on strided doubles, '
        'half-complex bin',
        '// k to out[k out_stride]; in place is allowed.',
        'template <int R>',
        'QEN_PRIME_BODY_INLINE void StridedRealDft(const double* in, '
        'double* out,',
        '                                          std::int32_t in_stride,',
        '                                          std::int32_t out_stride) {',
        '  PrimeRealDft<R>(StridedArray<const double>{in, in_stride},',
        '                  StridedArray<double>{out, out_stride});',
        '}',
        '',
        '#undef QEN_PRIME_BODY_INLINE',
        '',
        '}  // namespace qen::codelet_body', '']

    complex_lines = source(
        "// Complex DFT codelets of the prime radices 11 to 43 in Winograd's "
        "form:",
        'complex_codelets.h')
    complex_lines[0:1] = [
        "// Complex DFT codelets of the prime radices 11 to 43 in Winograd's "
        "form,",
        '// the double instances of the bodies of prime_codelet_bodies.h.']
    real_lines = source(
        '// Real DFT codelets (half-complex output) of the prime radices 11 to '
        '43,', 'real_codelets.h')
    real_lines[0:1] = [
        '// Real DFT codelets (half-complex output) of the prime radices 11 to '
        '43,',
        '// the double instances of the bodies of prime_codelet_bodies.h.']
    for form in forms:
        complex_lines += emit_complex(form) + ['']
        real_lines += emit_real(form) + ['']
    complex_lines += ['}  // namespace qen', '']
    real_lines += ['}  // namespace qen', '']

    for form in forms:
        err_c, err_r = check_form(form, literals[form.r])
        assert err_c < ERROR_LIMIT and err_r < ERROR_LIMIT, (
            form.r, err_c, err_r)
        if args.report:
            # Real codelet: pairs, program; complex: both parts and the
            # four additions per output pair.
            adds = form.prog.adds + 2 * form.L
            print('radix %2d: primitive root %d, constants %3d (%d + %d); '
                  'real codelet %3d mul %4d add; complex codelet %3d mul '
                  '%4d add; largest error complex %.1e, real %.1e' % (
                      form.r, form.g, len(form.constants), form.counts['cos'],
                      form.counts['sin'], form.prog.muls, adds,
                      2 * form.prog.muls, 2 * adds + 4 * form.L, err_c, err_r))

    os.makedirs(args.output_dir, exist_ok=True)
    for name, lines in (('codelet_constants.h', consts_lines),
                        ('prime_codelet_bodies.h', body_lines),
                        ('complex_prime_codelets.cpp', complex_lines),
                        ('real_prime_codelets.cpp', real_lines)):
        with open(os.path.join(args.output_dir, name), 'w') as f:
            f.write('\n'.join(lines))
    return 0


if __name__ == '__main__':
    sys.exit(main())
