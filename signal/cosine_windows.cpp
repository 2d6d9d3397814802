/*
 * Multiplies samples in place by a cosine-sum window whose coefficients come from a fixed table or
 * from the caller. A table code is first resolved to a coefficient row, which then takes the same
 * path as caller coefficients. That path advances one rotating pair per term from sample to sample
 * instead of calling cos each time, and uses the window's symmetry to compute only the first half.
 */
#include "signal/cosine_windows.h"

#include <cmath>
#include <numbers>

#include "frame/memory.h"

namespace qen {
namespace {

struct CosineRow {
  std::uint32_t code;
  std::int32_t count;
  double a[kMaxCosineTerms];
};

// Rows are found by their code, not their position, since code 10 is absent. Coefficients are
// stored without the alternating sign, which is applied when the window is built.
constexpr CosineRow kCosineRows[] = {
    {0, 1, {1.0}},
    {1, 2, {0.5, 0.5}},
    {2, 2, {0.54, 0.46}},
    {3, 3, {0.42323, 0.49755, 0.07922}},
    {4, 3, {0.4265907136715391, 0.4965606190885641, 0.07684866723989682}},
    {5, 3, {0.42, 0.5, 0.08}},
    {6, 5, {0.215578948, 0.41663158, 0.277263158, 0.083578947, 0.006947368}},
    {7, 4, {0.35875, 0.48829, 0.14128, 0.01168}},
    {8, 7,
     {0.27105140069342415, 0.43329793923448606, 0.21812299954311062,
      0.0659254463880309, 0.010811742098372268, 0.0007765848252250934,
      1.3887217350903198e-5}},
    {9, 5, {0.323215218, 0.471492057, 0.17553428, 0.028497078, 0.001261367}},
    {11, 4, {0.3635819, 0.4891775, 0.1365995, 0.0106411}},
};

}  // namespace

StatusCode CosineWindowCoefficients(std::uint32_t code, double* a,
                                    std::int32_t* count) {
  *count = 0;
  for (const CosineRow& row : kCosineRows) {
    if (row.code != code) continue;
    for (std::int32_t k = 0; k < row.count; ++k) a[k] = row.a[k];
    *count = row.count;
    break;
  }
  return kSuccess;
}

StatusCode ApplyCosineSumWindow(double* x, std::int32_t n, const double* a,
                                std::int32_t na, std::int32_t scaled) {
  if (n < 1) return kSamplesNotPositive;
  // A single sample must skip the sum: with {0.5, 0.5} the weight at index 0 is 0.5 - 0.5 = 0 and
  // would erase it.
  if (n == 1) return kSuccess;
  if (na < 1) return kSamplesNotPositive;
  if (na == 1 && a[0] == 1.0) return kSuccess;

  // Per term: the rotating pair (u, v) = c_k (cos, sin)(2 pi k i / n) and the
  // rotation constants alpha = 2 sin^2(pi k / n), beta = sin(2 pi k / n).
  double* block = nullptr;
  const StatusCode status =
      AllocateArray(&block, 4 * static_cast<std::int64_t>(na));
  if (status != kSuccess) return status;
  double* u = block;
  double* v = block + na;
  double* alpha = block + 2 * static_cast<std::int64_t>(na);
  double* beta = block + 3 * static_cast<std::int64_t>(na);

  const double divisor = scaled != 0 ? a[0] : 1.0;
  double w0 = 0.0;
  for (std::int32_t k = 0; k < na; ++k) {
    // Sign and scaling are folded into the starting pair, so the loop below only rotates and adds.
    // Scaled {0.5, 0.5} starts as 1 and -1.
    u[k] = ((k % 2 == 0) ? a[k] : -a[k]) / divisor;
    v[k] = 0.0;
    const double half = std::numbers::pi * k / n;
    const double s = std::sin(half);
    // 2 sin^2 of the half angle equals 1 - cos of the full angle, without the cancellation that
    // subtraction suffers for small angles.
    alpha[k] = 2.0 * s * s;
    beta[k] = std::sin(2.0 * half);
    w0 += u[k];
  }
  x[0] *= w0;

  const std::int32_t middle = n / 2;
  // Steps must run in order, as each rotates the state left by the last. For n = 4 and {0.5, 0.5}
  // the weights are 0, 0.5, 1, 0.5.
  for (std::int32_t i = 1; i <= middle; ++i) {
    double w = 0.0;
    for (std::int32_t k = 0; k < na; ++k) {
      // Both updates need the old pair, so it is saved before u[k] is overwritten.
      const double uk = u[k];
      const double vk = v[k];
      u[k] = uk - (alpha[k] * uk + beta[k] * vk);
      v[k] = vk - (alpha[k] * vk - beta[k] * uk);
      w += u[k];
    }
    x[i] *= w;
    // For even n the middle sample is its own mirror and must be weighted once only.
    if (n - i != i) x[n - i] *= w;
  }
  FreeBlock(block);
  return kSuccess;
}

StatusCode ApplyCosineWindow(double* x, std::int32_t n, std::int32_t code,
                             std::int32_t scaled) {
  if (n < 1) return kSamplesNotPositive;
  double a[kMaxCosineTerms];
  std::int32_t count = 0;
  CosineWindowCoefficients(static_cast<std::uint32_t>(code), a, &count);
  // The lookup succeeds even for an unknown code, so the zero count is what signals it; a is
  // uninitialised then.
  if (count == 0) return kInvalidSelection;
  return ApplyCosineSumWindow(x, n, a, count, scaled);
}

}  // namespace qen
