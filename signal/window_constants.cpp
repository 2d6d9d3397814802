/*
 * Supplies a window's noise bandwidth and coherent gain, either looked up by code or computed from
 * samples.
 */
#include "signal/window_constants.h"

namespace qen {
namespace {

struct ConstantsRow {
  std::uint32_t code;
  WindowConstants constants;
};

// Rows are matched on their code field, not on position, so gaps in the numbering are harmless;
// each pair holds the bandwidth first, then the gain.
constexpr ConstantsRow kConstantsTable[] = {
    {0, {1.0, 1.0}},
    {1, {1.5, 0.5}},
    {2, {1.362826, 0.54}},
    {3, {1.708538, 0.42323}},
    {4, {1.693699, 0.42659071367}},
    {5, {1.726757, 0.42}},
    {6, {3.770246506303, 0.215578948}},
    {7, {2.004353, 0.35875}},
    {8, {2.631905, 0.27105140069342415}},
    {9, {2.215350782519, 0.323215218}},
    {11, {1.9761117, 0.3635819}},
    {31, {1.45584787, 0.5}},
    {32, {1.78574087544, 0.40528473457}},
    {33, {1.91746031746, 0.375}},
    {34, {1.2, 0.66666667}},
};

}  // namespace

StatusCode WindowConstantsByType(std::uint32_t code, WindowConstants* out) {
  for (const ConstantsRow& row : kConstantsTable) {
    if (row.code == code) {
      *out = row.constants;
      return kSuccess;
    }
  }
  return kInvalidSelection;
}

StatusCode WindowConstantsFromSamples(const double* w, std::int32_t n,
                                      WindowConstants* out) {
  if (n < 1) return kSamplesNotPositive;
  double sum = 0.0;
  double sumSquares = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    sum += w[i];
    sumSquares += w[i] * w[i];
  }
  out->coherentGain = sum / n;
  // Samples 0, 0.5, 1, 0.5 give 1.5 * 4 / 4 = 1.5, matching row 1; a common factor on w cancels
  // out.
  out->enbw = sumSquares * n / (sum * sum);
  return kSuccess;
}

}  // namespace qen
