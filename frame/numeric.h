// Scalar helpers shared by the numerical code: classification of infinities
// and NaN, the error hook of the special functions, Horner evaluators, the
// cube root, square root, inverse hyperbolic cosine and integer log2.
#pragma once

#include <cstdint>

namespace qen {

// +1 for +infinity, -1 for -infinity, 0 for finite values and NaN.
std::int32_t InfinitySign(double x);
std::int32_t IsNaN(double x);

// Called by the special functions immediately before they return the value
// of an error condition; flag is always 1, kind 0 domain, 1 singularity,
// 2 overflow, 3 underflow, 4 loss of precision.  It does nothing, but it is
// one out-of-line function kept in the symbol table, and the compiler may
// neither inline it nor drop calls to it (noipa), so that a breakpoint on it
// sees every report.  The test build records the reports of each thread.
[[gnu::noipa, gnu::used]] void MathErrorHook(std::int32_t flag,
                                             std::int32_t kind);

// Kinds of MathErrorHook reports.
inline constexpr std::int32_t kMathDomain = 0;
inline constexpr std::int32_t kMathSingularity = 1;
inline constexpr std::int32_t kMathOverflow = 2;
inline constexpr std::int32_t kMathUnderflow = 3;
inline constexpr std::int32_t kMathPrecisionLoss = 4;

// Reports a special-function error condition (flag 1) and passes its value
// through: return ReportMathError(kMathDomain, NaN).  Always inlined, so that
// every report site calls the hook itself, in unoptimised builds too.
[[gnu::always_inline]] inline double ReportMathError(std::int32_t kind, double value) {
  MathErrorHook(1, kind);
  return value;
}

#ifdef QEN_TEST_SEAMS
namespace testing {
// The MathErrorHook reports of the calling thread since the last reset.
struct MathErrorRecord {
  std::int32_t count;      // reports made
  std::int32_t lastFlag;   // flag and kind of the latest one (-1 when none)
  std::int32_t lastKind;
};
void ResetMathErrors();
MathErrorRecord MathErrors();
}  // namespace testing
#endif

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
