// Real twiddle passes of the prime codelet radices over several column
// pairs at once: the pair columns of real_pass_bodies.h instantiated on the
// lane types with the generated prime bodies, the templates whose double
// instances are the scalar passes of real_twiddle_passes.cpp, so every lane
// gives the bits of the scalar pass.  Column 0 and the middle column stay
// with the scalar code.
// The lane types pass through inlined templates only; their argument ABI
// never matters.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "fft/real_prime_lane_passes.h"

#include <cstdint>

// The prime overloads of codelet_body::Dft must be declared before the
// pair-column templates that call it.
#include "fft/codelets/prime_codelet_bodies.h"
//
#include "fft/real_lanes.h"
#include "fft/real_pass_bodies.h"
#include "fft/real_twiddle_passes.h"

namespace qen {
namespace {

using real_lanes::Lane2;
using real_lanes::Lane4;

#define QEN_REAL_PRIME_LANE_PASS(suffix, attr, V, R)                          \
  attr void RealPrimePairColumns##R##suffix(                                  \
      double* data, const double* twCos, const double* twSin,                 \
      std::int32_t stride, std::int32_t m) {                                  \
    real_pass::PairColumns<R, V>(data, twCos, twSin, stride, m);              \
  }                                                                           \
  void RealPrimeTwiddlePass##R##suffix(double* data, const double* twCos,     \
                                       const double* twSin,                   \
                                       std::int32_t stride, std::int32_t m) { \
    RealPrimeTwiddleRealColumns<R>(data, twCos, twSin, stride, m);            \
    RealPrimePairColumns##R##suffix(data, twCos, twSin, stride, m);           \
  }

#define QEN_REAL_PRIME_LANE_RADIX(R)                                     \
  QEN_REAL_PRIME_LANE_PASS(Sse2, , Lane2, R)                             \
  QEN_REAL_PRIME_LANE_PASS(Avx2, __attribute__((target("avx2"))), Lane4, R)
QEN_REAL_PRIME_LANE_RADIX(11)
QEN_REAL_PRIME_LANE_RADIX(13)
QEN_REAL_PRIME_LANE_RADIX(17)
QEN_REAL_PRIME_LANE_RADIX(19)
QEN_REAL_PRIME_LANE_RADIX(29)
QEN_REAL_PRIME_LANE_RADIX(31)
QEN_REAL_PRIME_LANE_RADIX(37)
QEN_REAL_PRIME_LANE_RADIX(41)
QEN_REAL_PRIME_LANE_RADIX(43)
#undef QEN_REAL_PRIME_LANE_RADIX
#undef QEN_REAL_PRIME_LANE_PASS

}  // namespace

#define QEN_REAL_PRIME_LANE_CASE(R)                    \
  case R:                                              \
    return avx2 ? &RealPrimeTwiddlePass##R##Avx2       \
                : &RealPrimeTwiddlePass##R##Sse2;

RealTwiddlePass SelectPrimeRealTwiddlePass(std::int32_t r, FftCpuLevel level) {
  if (level == FftCpuLevel::Scalar) return nullptr;
  const bool avx2 = level == FftCpuLevel::Avx2;
  switch (r) {
    QEN_REAL_PRIME_LANE_CASE(11)
    QEN_REAL_PRIME_LANE_CASE(13)
    QEN_REAL_PRIME_LANE_CASE(17)
    QEN_REAL_PRIME_LANE_CASE(19)
    QEN_REAL_PRIME_LANE_CASE(29)
    QEN_REAL_PRIME_LANE_CASE(31)
    QEN_REAL_PRIME_LANE_CASE(37)
    QEN_REAL_PRIME_LANE_CASE(41)
    QEN_REAL_PRIME_LANE_CASE(43)
    default:
      return nullptr;
  }
}

#undef QEN_REAL_PRIME_LANE_CASE

}  // namespace qen
