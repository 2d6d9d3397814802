// The window codes shared by the window routines, the spectral and harmonic
// measurements and the windowed FIR designs.  Codes 1-9 and 11 are cosine
// sums (see cosine_windows.h); 10 and every code not listed here name no
// window and give -20061 wherever a code is taken.
#pragma once

#include <cstdint>

namespace qen {

inline constexpr std::int32_t kWindowRectangular = 0;
inline constexpr std::int32_t kWindowHann = 1;
inline constexpr std::int32_t kWindowHamming = 2;
inline constexpr std::int32_t kWindowBlackmanHarris3 = 3;
inline constexpr std::int32_t kWindowExactBlackman = 4;
inline constexpr std::int32_t kWindowBlackman = 5;
inline constexpr std::int32_t kWindowFlatTop = 6;
inline constexpr std::int32_t kWindowBlackmanHarris4 = 7;
inline constexpr std::int32_t kWindowBlackmanHarris7 = 8;
inline constexpr std::int32_t kWindowLowSideLobe = 9;
inline constexpr std::int32_t kWindowBlackmanNuttall = 11;
inline constexpr std::int32_t kWindowTriangle = 30;
inline constexpr std::int32_t kWindowBartlettHann = 31;
inline constexpr std::int32_t kWindowBohman = 32;
inline constexpr std::int32_t kWindowParzen = 33;
inline constexpr std::int32_t kWindowWelch = 34;
inline constexpr std::int32_t kWindowKaiser = 60;
inline constexpr std::int32_t kWindowChebyshev = 61;
inline constexpr std::int32_t kWindowGaussian = 62;

}  // namespace qen
