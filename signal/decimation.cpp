/*
 * Reduces a sequence to one value per block of factor samples. Both entry points first pass the
 * same size check, then go through the blocks from the front, storing a result once the values it
 * needs have been read. That order lets the results overwrite the start of the input.
 */
#include "signal/decimation.h"

#include "stats/descriptive.h"

namespace qen {
namespace {

// Success means 1 <= factor <= n, so n / factor divides by a nonzero value and gives at least one
// block.
StatusCode CheckDecimation(std::int32_t n, std::int32_t factor) {
  if (n < 1) return kSamplesNotPositive;
  if (factor < 1 || factor > n) return kDecimationRange;
  return kSuccess;
}

}  // namespace

StatusCode DecimateReal(const double* x, std::int32_t n, std::int32_t factor,
                        std::uint32_t average, double* y) {
  const StatusCode status = CheckDecimation(n, factor);
  if (status != kSuccess) return status;
  // For example, n = 10 and factor 3 give 3 results from x[0] to x[8]; x[9] is not read.
  const std::int32_t count = n / factor;
  // Result j only reads from index j k on, so y = x is safe.
  for (std::int32_t j = 0; j < count; ++j) {
    const double* block = x + static_cast<std::int64_t>(j) * factor;
    if (average == 0) {
      y[j] = block[0];
    } else {
      double mean = 0.0;
      const StatusCode meanStatus = ArrayMean(block, factor, &mean);
      if (meanStatus != kSuccess) return meanStatus;
      y[j] = mean;
    }
  }
  return kSuccess;
}

StatusCode DecimateComplex(ComplexValue* x, std::int32_t n,
                           std::int32_t factor, std::int32_t average,
                           ComplexValue* y) {
  const StatusCode status = CheckDecimation(n, factor);
  if (status != kSuccess) return status;
  ComplexValue* out = y != nullptr ? y : x;
  const std::int32_t count = n / factor;
  for (std::int32_t j = 0; j < count; ++j) {
    const ComplexValue* block = x + static_cast<std::int64_t>(j) * factor;
    if (average == 0) {
      out[j] = block[0];
    } else {
      double re = 0.0;
      double im = 0.0;
      // Both sums finish before out[j] is stored, because out[0] is block[0] when working in
      // place.
      for (std::int32_t i = 0; i < factor; ++i) {
        re += block[i].re;
        im += block[i].im;
      }
      out[j] = {re / factor, im / factor};
    }
  }
  return kSuccess;
}

}  // namespace qen
