// Newton search with deflation for the roots of a complex polynomial.
#include "fitting/newton_roots.h"

#include <cmath>
#include <limits>

#include "fitting/quadratic_roots.h"
#include "frame/complex_ops.h"
#include "frame/memory.h"

namespace qen {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

ComplexValue Add(ComplexValue a, ComplexValue b) {
  return {a.re + b.re, a.im + b.im};
}
ComplexValue Sub(ComplexValue a, ComplexValue b) {
  return {a.re - b.re, a.im - b.im};
}
ComplexValue Mul(ComplexValue a, ComplexValue b) {
  ComplexValue z;
  ComplexMultiply(a.re, a.im, b.re, b.im, &z.re, &z.im);
  return z;
}
ComplexValue Div(ComplexValue a, ComplexValue b) {
  ComplexValue z;
  ComplexDivide(a.re, a.im, b.re, b.im, &z.re, &z.im);
  return z;
}
ComplexValue Times(double s, ComplexValue a) { return {s * a.re, s * a.im}; }
double Abs(ComplexValue a) { return ComplexModulus(a.re, a.im); }
bool IsZero(ComplexValue a) { return a.re == 0.0 && a.im == 0.0; }
bool IsFinite(ComplexValue a) {
  return std::isfinite(a.re) && std::isfinite(a.im);
}

// The turn applied to a step that made no progress, and the turn of a step
// longer than the trust radius.
constexpr ComplexValue kRetreat{-0.4, -0.3};
constexpr ComplexValue kTurn{0.8, 0.6};
constexpr ComplexValue kShortTurn{0.2, 0.15};

// The search on one working polynomial of m >= 4 coefficients.
class RootSearch {
 public:
  RootSearch(const ComplexValue* W, std::int64_t m, std::int32_t limit)
      : W_(W), m_(m), limit_(limit) {
    eps_ = 16.0 * static_cast<double>(m - 2) * Abs(W[0]) * 1e-10;
  }

  StatusCode Find(ComplexValue* root);

 private:
  // p(z) by Horner.
  ComplexValue Value(ComplexValue z) const {
    ComplexValue p = W_[m_ - 1];
    for (std::int64_t k = m_ - 2; k >= 0; --k) p = Add(Mul(p, z), W_[k]);
    return p;
  }
  // p'(z) by Horner on k W[k].
  ComplexValue Slope(ComplexValue z) const {
    ComplexValue p = Times(static_cast<double>(m_ - 1), W_[m_ - 1]);
    for (std::int64_t k = m_ - 2; k >= 1; --k) {
      p = Add(Mul(p, z), Times(static_cast<double>(k), W_[k]));
    }
    return p;
  }
  // |p| of a trial value; an overflowed or NaN value counts as +infinity,
  // so that it is never taken for progress.
  static double Size(ComplexValue p) {
    const double f = Abs(p);
    return std::isfinite(f) ? f : kInfinity;
  }
  // The acceptance test of a trial value f against a reference value.
  bool Settled(double f, double reference) const {
    return f == 0.0 || (f == reference && f <= eps_ && f < kInfinity);
  }
  // Moves to w (value pw, size fw): one point taken.
  void Take(ComplexValue w, ComplexValue pw, double fw) {
    zp_ = z_;
    dr_ = dz_;
    z_ = w;
    pz_ = pw;
    fp_ = f_;
    f_ = fw;
    ++taken_;
  }
  // Step 2: the Newton direction at z, limited to three times the last step.
  void NewtonDirection();
  // Step 3.  Returns 1 when a point was taken, 2 when a trial point was
  // accepted as the root (in *root), or a negative status.
  int Search(ComplexValue* root, StatusCode* status);

  const ComplexValue* W_;
  std::int64_t m_;
  std::int32_t limit_;
  double eps_;
  ComplexValue z_{}, pz_{}, zp_{}, dz_{}, dr_{};
  double f_ = 0.0, fp_ = 0.0, s_ = 0.0;
  std::int64_t taken_ = 0;
};

void RootSearch::NewtonDirection() {
  const ComplexValue slope = Slope(z_);
  if (IsZero(slope)) {
    dz_ = Mul(dr_, kRetreat);
    return;
  }
  dz_ = Div(pz_, slope);
  dz_ = {-dz_.re, -dz_.im};
  if (!IsFinite(dz_)) {
    dz_ = Mul(dr_, kRetreat);
    return;
  }
  const double R = 3.0 * Abs(Sub(z_, zp_));
  const double length = Abs(dz_);
  if (length > R) dz_ = Times(R / length, Mul(dz_, kTurn));
}

int RootSearch::Search(ComplexValue* root, StatusCode* status) {
  std::int32_t counter = 0;
  s_ = 0.0;
  while (counter <= limit_) {
    const ComplexValue z1 = Add(z_, dz_);
    const ComplexValue p1 = Value(z1);
    const double f1 = Size(p1);
    if (Settled(f1, f_)) {
      *root = z1;
      return 2;
    }
    if (f1 < f_) {
      s_ = 1.0;
      ComplexValue best = z1, pBest = p1;
      double fBest = f1;
      bool improvedAll = true;
      for (std::int64_t k = 2; k <= m_ - 1; ++k) {
        const ComplexValue zk = Add(z_, Times(static_cast<double>(k), dz_));
        const ComplexValue pk = Value(zk);
        const double fk = Size(pk);
        if (fk == 0.0) {
          *root = zk;
          return 2;
        }
        if (fk >= fBest) {
          s_ = static_cast<double>(k - 1);
          improvedAll = false;
          break;
        }
        best = zk;
        pBest = pk;
        fBest = fk;
      }
      if (improvedAll) s_ = static_cast<double>(m_ - 1);
      Take(best, pBest, fBest);
      return 1;
    }
    s_ = 0.5;
    const ComplexValue zh = Add(z_, Times(0.5, dz_));
    const ComplexValue ph = Value(zh);
    const double fh = Size(ph);
    if (Settled(fh, f_)) {
      *root = zh;
      return 2;
    }
    if (!(fh < f1)) {
      ++counter;
      s_ = 0.0;
      dz_ = Mul(dr_, kRetreat);
      dr_ = dz_;
      continue;
    }
    const ComplexValue zq = Add(z_, Times(0.25, dz_));
    const ComplexValue pq = Value(zq);
    const double fq = Size(pq);
    if (Settled(fq, fh)) {
      *root = zq;
      return 2;
    }
    if (fq >= fh) {
      Take(zh, ph, fh);
      return 1;
    }
    const ComplexValue zr = Add(z_, Mul(kShortTurn, dz_));
    const ComplexValue pr = Value(zr);
    const double fr = Size(pr);
    if (Settled(fr, f_)) {
      *root = zr;
      return 2;
    }
    if (fr < fq) {
      Take(zr, pr, fr);
    } else {
      Take(zq, pq, fq);
    }
    return 1;
  }
  *status = kMaxIterations;
  return -1;
}

StatusCode RootSearch::Find(ComplexValue* root) {
  // Start on a circle inside the smallest root modulus bound, in the
  // direction of the first Newton step from 0.
  ComplexValue u{1.0, 0.0};
  if (!IsZero(W_[1])) {
    const ComplexValue q = Div(W_[0], W_[1]);
    if (IsFinite(q) && !IsZero(q)) u = {-q.re, -q.im};
  }
  const double a0 = Abs(W_[0]);
  double rmin = 1.0;
  for (std::int64_t k = m_ - 1; k >= 1; --k) {
    if (IsZero(W_[k])) continue;
    // |W0 / Wk|^(1/k) through logarithms, which neither overflow nor
    // underflow.
    const double r = std::exp((std::log(a0) - std::log(Abs(W_[k]))) /
                              static_cast<double>(k));
    if (r < rmin) rmin = r;
  }
  z_ = Times(0.5 * rmin / Abs(u), u);
  zp_ = {0.0, 0.0};
  fp_ = a0;
  dr_ = u;
  pz_ = Value(z_);
  f_ = Size(pz_);
  if (Settled(f_, fp_)) {
    *root = z_;
    return kSuccess;
  }
  bool needDirection = true;
  while (true) {
    if (needDirection) NewtonDirection();
    needDirection = true;
    StatusCode status = kSuccess;
    const int found = Search(root, &status);
    if (found < 0) return status;
    if (found == 2) return kSuccess;
    if (taken_ > kNewtonPointsPerRoot) return kMaxIterations;
    // Step 4.
    if (Settled(f_, fp_) || Abs(Sub(z_, zp_)) < 1e-10 * Abs(z_)) {
      *root = z_;
      return kSuccess;
    }
    if (s_ != 1.0) continue;
    // Step 5: plain Newton steps while the convergence test holds.
    while (true) {
      const ComplexValue slope = Slope(z_);
      const double g = Abs(slope);
      if (g * g * Abs(Sub(z_, zp_)) <
          2.0 * f_ * Abs(Sub(slope, Slope(zp_)))) {
        break;  // back to a fresh Newton direction
      }
      const ComplexValue d = Div(pz_, slope);
      const ComplexValue w = Sub(z_, d);
      const ComplexValue pw = Value(w);
      const double fw = Size(pw);
      if ((fw == f_ && fw <= eps_ && fw < kInfinity) ||
          Abs(d) < 1e-10 * Abs(w) || fw == 0.0) {
        *root = w;
        return kSuccess;
      }
      if (fw >= f_) {
        dz_ = Mul(dr_, kRetreat);
        dr_ = dz_;
        needDirection = false;  // search again with the retreat step
        break;
      }
      dz_ = {-d.re, -d.im};
      zp_ = z_;
      dr_ = dz_;
      z_ = w;
      pz_ = pw;
      fp_ = f_;
      f_ = fw;
      if (++taken_ > kNewtonPointsPerRoot) return kMaxIterations;
    }
  }
}

}  // namespace

StatusCode NewtonPolynomialRoots(const ComplexValue* W, std::int32_t m,
                                 std::int32_t L, ComplexValue* roots) {
  if (m < 1) return kSamplesNotPositive;
  ScratchArray<ComplexValue> work;
  if (const StatusCode status = work.Allocate(m); status != kSuccess) {
    return status;
  }
  ComplexValue* P = work.get();
  for (std::int64_t k = 0; k < m; ++k) P[k] = W[k];
  for (std::int64_t k = 0; k < m; ++k) {
    if (!IsFinite(P[k])) return kInvalidPolynomial;
  }
  std::int64_t n = m;
  while (n > 0 && IsZero(P[n - 1])) --n;
  if (n < 2) return kInvalidPolynomial;
  std::int64_t written = 0;
  // Roots at zero.
  std::int64_t low = 0;
  while (n - low > 1 && IsZero(P[low])) {
    roots[written++] = {0.0, 0.0};
    ++low;
  }
  P += low;
  n -= low;
  while (n > 1) {
    if (n == 2) {
      const ComplexValue r = Div(P[0], P[1]);
      roots[written++] = {-r.re, -r.im};
      break;
    }
    if (n == 3) {
      if (IsZero(P[0])) {
        const ComplexValue r = Div(P[1], P[2]);
        roots[written++] = {0.0, 0.0};
        roots[written++] = {-r.re, -r.im};
      } else {
        ComplexQuadraticRoots(P[0], P[1], P[2], &roots[written],
                              &roots[written + 1]);
        written += 2;
      }
      break;
    }
    ComplexValue r;
    RootSearch search(P, n, L);
    if (const StatusCode status = search.Find(&r); status != kSuccess) {
      return status;
    }
    roots[written++] = r;
    // Divide out (z - r): synthetic division from the top; P[0] becomes the
    // remainder and is dropped.
    for (std::int64_t k = n - 2; k >= 0; --k) P[k] = Add(P[k], Mul(r, P[k + 1]));
    ++P;
    --n;
  }
  return kSuccess;
}

}  // namespace qen
