#include "fft/chirp_z.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "fft/convolution.h"
#include "frame/complex_ops.h"
#include "frame/memory.h"
#include "frame/status.h"
#include "quenmath.h"

namespace qen {
namespace {

constexpr std::int64_t kMaxLength = std::numeric_limits<std::int32_t>::max();

// -20068 for an infinite, NaN or extreme part, -20141 for zero, else 0.
StatusCode CheckContourParameter(const ComplexValue& z) {
  if (ComplexArrayHasNonFinite(&z.re, 1) != 0) return kNonFiniteInput;
  if (z.re * z.re + z.im * z.im == 0.0) return kNumberIsZero;
  return kSuccess;
}

StatusCode CheckChirpZArguments(std::int32_t n, std::int32_t method,
                                const ChirpZParams& params) {
  if (n < 1) return kSamplesNotPositive;
  if (static_cast<std::uint32_t>(method) > 1u) return kInvalidSelection;
  StatusCode status = CheckContourParameter(params.A);
  if (status == kSuccess) status = CheckContourParameter(params.W);
  return status;
}

ComplexValue Multiply(const ComplexValue& a, const ComplexValue& b) {
  ComplexValue r;
  ComplexMultiply(a.re, a.im, b.re, b.im, &r.re, &r.im);
  return r;
}

ComplexValue Divide(const ComplexValue& a, const ComplexValue& b) {
  ComplexValue r;
  ComplexDivide(a.re, a.im, b.re, b.im, &r.re, &r.im);
  return r;
}

// Input element k as the terms of both transforms use it: a real x scales
// both parts of the factor, a complex x multiplies it.
struct RealInput {
  const double* x;
  ComplexValue Times(std::int64_t k, const ComplexValue& t) const {
    return ComplexValue{x[k] * t.re, x[k] * t.im};
  }
};
struct ComplexInput {
  const ComplexValue* x;
  ComplexValue Times(std::int64_t k, const ComplexValue& t) const {
    return Multiply(x[k], t);
  }
};

// X[m] = sum_k x[k] A^(-k) W^(k m), one power of W for every term.
template <typename Input>
StatusCode ChirpZDirect(Input input, std::int32_t n, const ChirpZParams& p) {
  ComplexValue* powers = nullptr;
  if (AllocateArray(&powers, n) != kSuccess) return kNoMemory;
  StatusCode status =
      ComplexPower(p.A.re, p.A.im, 1.0 - static_cast<double>(n), &powers[n - 1]);
  if (status < 0) {
    FreeBlock(powers);
    return status;
  }
  for (std::int32_t k = n - 2; k >= 0; --k) powers[k] = Multiply(p.A, powers[k + 1]);
  for (std::int32_t m = 0; m < p.M; ++m) p.y[m] = ComplexValue{0.0, 0.0};
  for (std::int32_t m = 0; m < p.M; ++m) {
    ComplexValue sum = p.y[m];
    // The exponent k m as an exact whole number, stepped by m.
    std::int64_t exponent = 0;
    for (std::int32_t k = 0; k < n; ++k, exponent += m) {
      ComplexValue w;
      status = ComplexPower(p.W.re, p.W.im, static_cast<double>(exponent), &w);
      if (status < 0) {
        FreeBlock(powers);
        return status;
      }
      const ComplexValue term = input.Times(k, Multiply(powers[k], w));
      sum.re += term.re;
      sum.im += term.im;
    }
    p.y[m] = sum;
  }
  FreeBlock(powers);
  return kSuccess;
}

// Bluestein's method.  With m k = (m^2 + k^2 - (m-k)^2) / 2 every term is
// W^(m^2/2) u[k] c[n+m-k] for the weighted input u[k] = x[k] A^(-k)
// W^(k^2/2) and the chirp c[t] = W^(-(t-n)^2/2), so the transform is one
// convolution of u with c.
template <typename Input>
StatusCode ChirpZBluestein(Input input, std::int32_t n, const ChirpZParams& p) {
  const std::int64_t chirpLength = static_cast<std::int64_t>(n) + p.M;
  if (chirpLength > kMaxLength) return kNoMemory;
  const std::int64_t blockLength = 2 * static_cast<std::int64_t>(p.M) +
                                   4 * static_cast<std::int64_t>(n) - 1;
  ComplexValue* block = nullptr;
  if (AllocateArray(&block, blockLength) != kSuccess) return kNoMemory;
  ComplexValue* u = block;
  ComplexValue* chirp = block + n;
  ComplexValue* product = chirp + chirpLength;
  StatusCode status = kSuccess;
  for (std::int64_t j = -static_cast<std::int64_t>(n); j < p.M && status >= 0;
       ++j) {
    const double exponent = static_cast<double>(-(j * j)) / 2.0;
    status = ComplexPower(p.W.re, p.W.im, exponent, &chirp[j + n]);
  }
  for (std::int32_t k = 0; k < n && status >= 0; ++k) {
    ComplexValue power;
    status = ComplexPower(p.A.re, p.A.im, -static_cast<double>(k), &power);
    if (status >= 0) u[k] = input.Times(k, Divide(power, chirp[n - k]));
  }
  if (status >= 0) {
    status = ComplexConvolve(u, n, chirp, static_cast<std::int32_t>(chirpLength),
                             product, kConvolveFft);
  }
  if (status >= 0) {
    for (std::int32_t m = 0; m < p.M; ++m) {
      p.y[m] = Divide(product[n + m], chirp[n + m]);
    }
  }
  FreeBlock(block);
  return status < 0 ? status : kSuccess;
}

template <typename Input>
StatusCode ChirpZ(Input input, std::int32_t n, std::int32_t method,
                  ChirpZParams params) {
  const StatusCode status = CheckChirpZArguments(n, method, params);
  if (status != kSuccess) return status;
  if (params.M < 1) params.M = n;
  if (method == kChirpZDirect) return ChirpZDirect(input, n, params);
  return ChirpZBluestein(input, n, params);
}

double Modulus(const ComplexValue& z) {
  return std::sqrt(z.re * z.re + z.im * z.im);
}

// The start of the window of M of the n values: centred on the node
// a W^j (a = 1/A) nearest the unit circle in modulus, found by walking j
// upwards while the distance |r w^j - 1| keeps decreasing.
std::int32_t InterpolationWindowStart(const ComplexValue& a,
                                      const ComplexValue& W, std::int32_t n,
                                      std::int32_t M) {
  const double w = Modulus(W);
  double modulus = Modulus(a);
  double distance = std::fabs(modulus - 1.0);
  std::int64_t nearest = n - 1;
  for (std::int64_t j = 1; j < n; ++j) {
    modulus *= w;
    const double next = std::fabs(modulus - 1.0);
    if (!(next < distance)) {
      nearest = j - 1;
      break;
    }
    distance = next;
  }
  std::int64_t start = nearest - M / 2;
  if (start < 0) start = 0;
  if (start > n - M) start = n - M;
  return static_cast<std::int32_t>(start);
}

// True when the computed power W^j is 1 to within the rounding that j
// successive products can carry: the nodes a W^i and a W^(i+j) coincide.
bool PowerIsOne(const ComplexValue& power, std::int32_t j) {
  const double re = power.re - 1.0;
  const double im = power.im;
  const double tolerance = 16.0 * DBL_EPSILON * static_cast<double>(j);
  return std::sqrt(re * re + im * im) <= tolerance;
}

// 1/z.  The values inverted here are products of nonzero parameters, so a
// zero can only be a power that underflowed: its reciprocal overflows.
StatusCode Reciprocal(const ComplexValue& z, ComplexValue* out) {
  const StatusCode status = ComplexReciprocal(z.re, z.im, &out->re, &out->im);
  return status == kDivideByZero ? kOverflow : status;
}

// The steps of InverseChirpZ after its checks, on a work block of four
// quarters of M+1 values: nodes (later the product), weights, transform and
// node polynomial.
StatusCode InterpolateOnWork(const ComplexValue* x, std::int32_t M,
                             ComplexValue a, const ComplexValue& W,
                             ComplexValue* work, ComplexValue* result) {
  const std::int64_t quarter = static_cast<std::int64_t>(M) + 1;
  ComplexValue* nodes = work;
  ComplexValue* weights = work + quarter;
  ComplexValue* transform = work + 2 * quarter;
  ComplexValue* polynomial = work + 3 * quarter;
  const ComplexValue one{1.0, 0.0};

  // Powers W^j, j = 0 .. M, and g = W^(M(M-1)/2).
  ComplexValue g = one;
  nodes[0] = one;
  for (std::int32_t j = 0; j < M; ++j) {
    nodes[j + 1] = Multiply(nodes[j], W);
    g = Multiply(g, nodes[j]);
  }
  for (std::int32_t j = 1; j < M; ++j) {
    if (PowerIsOne(nodes[j], j)) return kXValuesNotDistinct;
  }

  // Lagrange weights lambda[j] = 1 / (prod_{t=1}^{M-1-j} (1 - W^-t)
  // prod_{t=1}^{j} (1 - W^t)), by the recurrence from lambda[0].
  StatusCode status = kSuccess;
  weights[0] = one;
  for (std::int32_t j = 1; j < M && status == kSuccess; ++j) {
    ComplexValue inverse;
    status = Reciprocal(nodes[j], &inverse);
    ComplexValue factor;
    if (status == kSuccess) {
      status = Reciprocal(ComplexValue{1.0 - inverse.re, -inverse.im}, &factor);
    }
    if (status == kSuccess) weights[0] = Multiply(weights[0], factor);
  }
  if (status == kSuccess) status = Reciprocal(nodes[M], &nodes[M]);
  if (status != kSuccess) return status;
  for (std::int32_t j = 1; j < M; ++j) {
    const ComplexValue shifted = Multiply(nodes[j], nodes[M]);
    weights[j] = Divide(Multiply(weights[j - 1],
                                 ComplexValue{1.0 - shifted.re, -shifted.im}),
                        ComplexValue{1.0 - nodes[j].re, -nodes[j].im});
  }

  // u[j] = x[s+j] lambda[j]; T[m] = sum_j u[j] W^(-m j).
  MultiplyComplexArrays(x, weights, weights, M);
  ComplexValue inverseW;
  status = Reciprocal(W, &inverseW);
  if (status != kSuccess) return status;
  status = ComplexChirpZ(weights, M, kChirpZDirect,
                         ChirpZParams{one, inverseW, transform, M});
  if (status != kSuccess) return status;

  // T[m] = b^m T[m] with b = 1/a.
  ComplexValue b;
  status = Reciprocal(a, &b);
  if (status != kSuccess) return status;
  weights[0] = one;
  for (std::int32_t j = 0; j < M; ++j) weights[j + 1] = Multiply(weights[j], b);
  MultiplyComplexArrays(transform, transform, weights, M);

  // Node polynomial prod_j (1 - b W^(-j) t), from the nodes a W^j.
  ScaleComplexArray(nodes, M, nullptr, a);
  status = LejaPolynomialFromRoots(nodes, M, polynomial);
  if (status != kSuccess) return status;
  ComplexValue h;
  status = Reciprocal(g, &h);
  if (status != kSuccess) return status;
  h = Multiply(h, weights[M]);
  h = Multiply(h, ComplexValue{M % 2 == 0 ? 1.0 : -1.0, 0.0});
  ScaleComplexArray(polynomial, M, nullptr, h);
  polynomial[0] = one;

  // p(t) = T(t) K(t) modulo t^M.
  status = ComplexConvolve(transform, M, polynomial, M, work, kConvolveDirect);
  if (status != kSuccess) return status;
  // The powers of W up to W^(M(M-1)/2) overflow or underflow for long
  // spirals; the quotients then turn into infinities or NaN although the
  // data were finite.  That is an overflow, not a result.
  if (ComplexArrayHasNonFinite(&work->re, M) != 0 &&
      ComplexArrayHasNonFinite(&x->re, M) == 0) {
    return kOverflow;
  }
  std::memcpy(static_cast<void*>(result), work,
              static_cast<std::size_t>(M) * sizeof(ComplexValue));
  return kSuccess;
}

}  // namespace

void SwapComplex(ComplexValue* a, ComplexValue* b) {
  const ComplexValue t = *a;
  *a = *b;
  *b = t;
}

void ScaleComplexArray(ComplexValue* a, std::int32_t n, ComplexValue* out,
                       ComplexValue c) {
  if (out == nullptr) out = a;
  for (std::int32_t i = 0; i < n; ++i) {
    const double re = a[i].re * c.re - a[i].im * c.im;
    const double im = a[i].re * c.im + a[i].im * c.re;
    out[i] = ComplexValue{re, im};
  }
}

StatusCode MultiplyComplexArrays(const ComplexValue* a, ComplexValue* out,
                                 const ComplexValue* b, std::int32_t n) {
  if (n < 1) return kSamplesNotPositive;
  for (std::int32_t i = 0; i < n; ++i) {
    const double re = a[i].re * b[i].re - a[i].im * b[i].im;
    const double im = a[i].re * b[i].im + a[i].im * b[i].re;
    out[i] = ComplexValue{re, im};
  }
  return kSuccess;
}

StatusCode LejaPolynomialFromRoots(ComplexValue* roots, std::int32_t n,
                                   ComplexValue* coeffs) {
  double* weights = nullptr;
  if (AllocateArray(&weights, n) != kSuccess) return kNoMemory;

  // Largest modulus first (the first of equal ones).
  std::int32_t best = 0;
  double largest = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const double m = roots[i].re * roots[i].re + roots[i].im * roots[i].im;
    if (m > largest) {
      largest = m;
      best = i;
    }
  }
  if (best != 0) SwapComplex(&roots[0], &roots[best]);

  // Then each next root maximises the product of squared distances to those
  // already placed.  When no weight is positive (only possible for
  // coinciding roots) the order is kept.
  for (std::int32_t j = 0; j < n; ++j) weights[j] = 1.0;
  for (std::int32_t i = 1; i < n; ++i) {
    const ComplexValue last = roots[i - 1];
    double maximum = 0.0;
    best = i;
    for (std::int32_t j = i; j < n; ++j) {
      const double dRe = roots[j].re - last.re;
      const double dIm = roots[j].im - last.im;
      weights[j] *= dRe * dRe + dIm * dIm;
      if (weights[j] > maximum) {
        maximum = weights[j];
        best = j;
      }
    }
    if (best != i) {
      SwapComplex(&roots[i], &roots[best]);
      weights[best] = weights[i];
    }
  }

  // Expansion of prod (z - r[k]) in that order, ascending, leading 1 implied.
  coeffs[0] = ComplexValue{-roots[0].re, -roots[0].im};
  for (std::int32_t k = 1; k < n; ++k) {
    const ComplexValue q = roots[k];
    coeffs[k] = ComplexValue{coeffs[k - 1].re - q.re, coeffs[k - 1].im - q.im};
    for (std::int32_t m = k - 1; m >= 1; --m) {
      const ComplexValue qc = Multiply(q, coeffs[m]);
      coeffs[m] = ComplexValue{coeffs[m - 1].re - qc.re, coeffs[m - 1].im - qc.im};
    }
    const ComplexValue qc = Multiply(q, coeffs[0]);
    coeffs[0] = ComplexValue{-qc.re, -qc.im};
  }
  FreeBlock(weights);
  return kSuccess;
}

StatusCode RealChirpZ(const double* x, std::int32_t n, std::int32_t method,
                      ChirpZParams params) {
  return ChirpZ(RealInput{x}, n, method, params);
}

StatusCode ComplexChirpZ(const ComplexValue* x, std::int32_t n,
                         std::int32_t method, ChirpZParams params) {
  return ChirpZ(ComplexInput{x}, n, method, params);
}

StatusCode InverseChirpZ(ComplexValue* x, std::int32_t n, ChirpZParams params) {
  if (n < 1) return kSamplesNotPositive;
  StatusCode status = CheckContourParameter(params.A);
  if (status == kSuccess) status = CheckContourParameter(params.W);
  if (status != kSuccess) return status;
  std::int32_t M = params.M < 1 ? n : params.M;
  if (M > n) return kWrongValueCount;

  ComplexValue a;
  status = Reciprocal(params.A, &a);
  if (status != kSuccess) return status;
  std::int32_t start = 0;
  if (M < n) {
    start = InterpolationWindowStart(a, params.W, n, M);
    for (std::int32_t j = 0; j < start; ++j) a = Multiply(a, params.W);
  }

  ComplexValue* work = nullptr;
  if (AllocateArray(&work, 4 * (static_cast<std::int64_t>(M) + 1)) != kSuccess) {
    return kNoMemory;
  }
  ComplexValue* result = params.y != nullptr ? params.y : x;
  status = InterpolateOnWork(x + start, M, a, params.W, work, result);
  FreeBlock(work);
  return status;
}

}  // namespace qen

extern "C" {

QEN_API StatusCode QenFunc341(const double* x, int32_t n, double A_re,
                              double A_im, double W_re, double W_im,
                              int32_t method, int32_t M, ComplexValue* y) {
  return qen::RealChirpZ(
      x, n, method, qen::ChirpZParams{{A_re, A_im}, {W_re, W_im}, y, M});
}

QEN_API StatusCode QenFunc342(const ComplexValue* x, int32_t n, double A_re,
                              double A_im, double W_re, double W_im,
                              int32_t method, int32_t M, ComplexValue* y) {
  return qen::ComplexChirpZ(
      x, n, method, qen::ChirpZParams{{A_re, A_im}, {W_re, W_im}, y, M});
}

QEN_API StatusCode QenFunc351(ComplexValue* x, int32_t n, double A_re,
                              double A_im, double W_re, double W_im,
                              ComplexValue* y, int32_t M) {
  return qen::InverseChirpZ(
      x, n, qen::ChirpZParams{{A_re, A_im}, {W_re, W_im}, y, M});
}

}  // extern "C"
