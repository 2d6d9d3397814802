#include "signal/parametric_windows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "frame/memory.h"
#include "frame/numeric.h"
#include "signal/cosine_windows.h"
#include "signal/window_codes.h"

namespace qen {

double BesselI0Series(double x) {
  const double x2 = x * x;
  double sum = 1.0;
  double term = 1.0;
  for (int j = 1; j <= 25; ++j) {
    const double twoJ = 2.0 * j;
    term *= x2 / (twoJ * twoJ);
    const double previous = sum;
    sum += term;
    if (std::fabs(sum - previous) <= 1e-8) break;
  }
  return sum;
}

StatusCode ApplyKaiserWindow(double* x, std::int32_t n, double beta) {
  if (n < 1) return kSamplesNotPositive;
  const double scale = BesselI0Series(beta);
  x[0] *= 1.0 / scale;
  const std::int32_t half = (n % 2 == 0) ? n / 2 - 1 : (n - 1) / 2;
  for (std::int32_t k = 1; k <= half; ++k) {
    const double r = 1.0 - 2.0 * k / n;
    const double w = BesselI0Series(beta * std::sqrt(1.0 - r * r)) / scale;
    x[k] *= w;
    x[n - k] *= w;
  }
  return kSuccess;
}

StatusCode ApplyChebyshevWindow(double* x, std::int32_t n, double r,
                                std::int32_t symmetric) {
  if (n < 1) return kSamplesNotPositive;
  if (n == 1) return kSuccess;
  const std::int64_t m = symmetric != 0 ? n : static_cast<std::int64_t>(n) + 1;
  const std::int64_t terms = (m - 1) / 2;
  // Every cosine the window needs is cos(pi q / m) for an integer q, taken
  // from a table of q = 0 .. m (the rest by symmetry): exact argument
  // reduction, and no cosine call in the double sum.  Then
  // t[j-1] = T_(m-1)(x0 cos(pi j / m)) and w[0 .. terms], the half of the
  // window up to its centre.
  double* block = nullptr;
  const StatusCode status = AllocateArray(&block, (m + 1) + terms + (terms + 1));
  if (status != kSuccess) return status;
  double* table = block;
  double* t = table + (m + 1);
  double* w = t + terms;
  const double md = static_cast<double>(m);
  for (std::int64_t q = 0; q <= m; ++q) {
    table[q] = std::cos(std::numbers::pi * static_cast<double>(q) / md);
  }
  // cos(pi q / m) for 0 <= q < 2m.
  const auto cosine = [table, m](std::int64_t q) {
    return q <= m ? table[q] : table[2 * m - q];
  };

  const double order = static_cast<double>(m - 1);
  const double x0 = std::cosh(AcoshValue(r) / order);
  for (std::int64_t j = 1; j <= terms; ++j) {
    const double arg = x0 * table[j];
    t[j - 1] = std::fabs(arg) <= 1.0 ? std::cos(order * std::acos(arg))
                                     : std::cosh(order * AcoshValue(arg));
  }

  // cos(2 pi j (i - c) / m) with c = (m - 1)/2 is cos(pi q / m) for
  // q = j (2i - m + 1) mod 2m, stepped by (2i - m + 1) mod 2m per term.
  const std::int64_t period = 2 * m;
  double peak = -std::numeric_limits<double>::infinity();
  for (std::int64_t i = 0; i <= terms; ++i) {
    const std::int64_t step = ((2 * i - m + 1) % period + period) % period;
    std::int64_t q = 0;
    double sum = 0.0;
    for (std::int64_t j = 1; j <= terms; ++j) {
      q += step;
      if (q >= period) q -= period;
      sum += t[j - 1] * cosine(q);
    }
    w[i] = (r + 2.0 * sum) / md;
    if (w[i] > peak) peak = w[i];
  }
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t mirrored = std::min(i, m - 1 - i);
    x[i] *= w[mirrored] / peak;
  }
  FreeBlock(block);
  return kSuccess;
}

StatusCode ApplyGaussianWindow(double* x, std::int32_t n, double sigma,
                               std::int32_t symmetric) {
  if (n < 1) return kSamplesNotPositive;
  if (n == 1) return kSuccess;
  if (sigma <= 0.0) sigma = 0.2;
  const double m = symmetric != 0 ? n : static_cast<double>(n) + 1.0;
  const double centre = (m - 1.0) / 2.0;
  const double width = sigma * m;
  // (i - c) is exact, so evaluating every index gives the mirror image of
  // the first half bit for bit.
  for (std::int32_t i = 0; i < n; ++i) {
    const double z = (i - centre) / width;
    x[i] *= std::exp(-0.5 * (z * z));
  }
  return kSuccess;
}

StatusCode ApplyTukeyWindow(double* x, std::int32_t n, double ratio) {
  if (n < 1) return kSamplesNotPositive;
  if (!(ratio > 0.0) || n == 1) return kSuccess;
  if (ratio >= 1.0) return ApplyCosineWindow(x, n, kWindowHann, 0);
  const std::int32_t m = TruncateToInt32(ratio * n / 2.0);
  if (m <= 0) return kSuccess;
  x[0] = 0.0;
  x[n - 1] = 0.0;
  for (std::int32_t i = 1; i < m; ++i) {
    const double s = std::sin(std::numbers::pi * i / (2.0 * m));
    const double w = s * s;
    x[i] *= w;
    x[n - 1 - i] *= w;
  }
  return kSuccess;
}

StatusCode ApplyExponentialWindow(double* x, std::int32_t n, double final) {
  if (n < 2) return kSamplesBelowTwo;
  if (final <= 0.0) return kFinalValueNotPositive;
  const double logFinal = std::log(final);
  for (std::int32_t k = 0; k < n; ++k) x[k] *= std::exp(k * logFinal / (n - 1));
  return kSuccess;
}

StatusCode ApplyForceWindow(double* x, std::int32_t n, double duty) {
  if (n < 2) return kSamplesBelowTwo;
  const std::int32_t k0 = std::clamp(TruncateToInt32(duty * 0.01 * n), 0, n);
  for (std::int32_t k = k0; k < n; ++k) x[k] = 0.0;
  return kSuccess;
}

}  // namespace qen
