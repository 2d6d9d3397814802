// Helpers of the bit-for-bit tests of the multi-column passes: the vector
// levels this CPU can run, their names, and a bit-for-bit comparison.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "fft/passes.h"

namespace qen::fft_test {

inline std::vector<FftCpuLevel> VectorLevels() {
  std::vector<FftCpuLevel> levels;
  for (FftCpuLevel level : {FftCpuLevel::Sse2, FftCpuLevel::Avx2}) {
    if (FftCpuLevelAvailable(level)) levels.push_back(level);
  }
  return levels;
}

inline bool SameBits(const std::vector<double>& a,
                     const std::vector<double>& b) {
  return a.size() == b.size() &&
         (a.empty() ||
          std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

inline std::string LevelName(FftCpuLevel level) {
  return level == FftCpuLevel::Avx2   ? "avx2"
         : level == FftCpuLevel::Sse2 ? "sse2"
                                      : "scalar";
}

}  // namespace qen::fft_test
