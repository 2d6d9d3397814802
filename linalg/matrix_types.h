// The matrix type selector shared by the solves, inverses and determinants:
// 0 general, 1 positive definite (symmetric, or Hermitian for complex
// matrices), 2 lower triangular, 3 upper triangular.  Any other value is
// refused with -20061 by the operation that takes it.
#pragma once

#include <cstdint>

namespace qen {

inline constexpr std::int32_t kMatrixGeneral = 0;
inline constexpr std::int32_t kMatrixPositiveDefinite = 1;
inline constexpr std::int32_t kMatrixLower = 2;
inline constexpr std::int32_t kMatrixUpper = 3;

}  // namespace qen
