// Scalar helpers shared by the numerical code: classification of infinities
// and NaN, the error hook of the special functions, Horner evaluators, the
// cube root, square root, inverse hyperbolic cosine and integer log2.
#pragma once

#include <cstdint>

namespace qen {

// +1 for +infinity, -1 for -infinity, 0 for finite values and NaN.
std::int32_t InfinitySign(double x);
std::int32_t IsNaN(double x);

// Called by the special functions just before they return a NaN or an
// infinity; kind 0 domain, 1 singularity, 2 overflow, 3 underflow, 4 loss of
// precision.  It does nothing.
void MathErrorHook(std::int32_t always1, std::int32_t kind);

double SquareRoot(double x);
// ln(sqrt(x*x - 1) + x), without a domain check.
double AcoshValue(double x);
// A double truncated toward zero to a 32-bit integer, saturating at
// INT32_MIN and INT32_MAX; NaN gives 0.  Every index, count or length that is
// computed in double and then used as an integer goes through this, so that an
// out-of-range value cannot become undefined behaviour or a wild index.
std::int32_t TruncateToInt32(double x);

// floor(log2 n); -1 when n < 1.
std::int32_t Log2Floor(std::int32_t n);

// c[0] x^n + c[1] x^(n-1) + ... + c[n]; NaN when n < 0.
double PolyEvalDescending(double x, const double* c, std::int32_t n);
// x^n + c[1] x^(n-1) + ... + c[n] (c[0] not read) for n >= 1, c[0] for
// n = 0, NaN when n < 0.
double PolyEvalMonic(double x, const double* c, std::int32_t n);
// c[0] + c[1] x + ... + c[n] x^n; NaN when n < 0.
double PolyEvalAscending(double x, const double* c, std::int32_t n);

// Real cube root, negative for negative x.
double CubeRoot(double x);

}  // namespace qen
