// Real first and twiddle passes of the prime codelet radices over several
// columns or column pairs at once: the first passes and pair columns of
// real_pass_bodies.h instantiated on the lane types with the generated prime
// bodies, the templates whose double instances are the scalar passes
// (real_first_passes.cpp, real_twiddle_passes.cpp), so every lane gives the
// bits of the scalar pass.  Column 0 and the middle column of a twiddle pass
// stay with the scalar code.
#include "fft/real_prime_lane_passes.h"

#include <cstdint>
#include <type_traits>

// The lane types pass through inlined templates only; their argument ABI
// never matters.
#pragma GCC diagnostic ignored "-Wpsabi"

// The radices: those of the complex prime lane passes, whose list in
// fft/prime_lane_passes.cpp the build reads for this file too.
#define QEN_REAL_PRIME_RADICES(X) \
  X(11) X(13) X(17) X(19) X(29) X(31) X(37) X(41) X(43)

namespace qen {
namespace real_prime_lane_entry {

// Every radix and level is compiled in a translation unit of its own, so
// that they build in parallel (as the complex prime lane passes do): the
// build writes one source per radix R and level L that defines
// QEN_PRIME_LANE_RADIX R and QEN_PRIME_LANE_LEVEL L and includes this file,
// which then holds the entry points of R at L alone.  Compiled as it is,
// the file declares the entry points and selects them.
#ifdef QEN_PRIME_LANE_RADIX
}  // namespace real_prime_lane_entry
}  // namespace qen

// Before real_pass_bodies.h, whose templates run the prime bodies.
#include "fft/real_prime_pass_bodies.h"
//
#include "fft/real_lanes.h"
#include "fft/real_pass_bodies.h"
#include "fft/real_twiddle_passes.h"

namespace qen {
namespace real_prime_lane_entry {

using real_lanes::Lane2;
using real_lanes::Lane4;

#define QEN_REAL_PRIME_LANE_PASSES(suffix, attr, V, R)                        \
  attr void RealPrimeFirstPass##R##suffix(                                    \
      const double* in, double* out, std::int32_t in_stride,                  \
      std::int32_t out_stride, std::int32_t howmany) {                        \
    real_pass::FirstPass<R, V>(in, out, in_stride, out_stride, howmany);      \
  }                                                                           \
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
#define QEN_REAL_PRIME_LANE_Sse2(R) QEN_REAL_PRIME_LANE_PASSES(Sse2, , Lane2, R)
#define QEN_REAL_PRIME_LANE_Avx2(R) \
  QEN_REAL_PRIME_LANE_PASSES(Avx2, __attribute__((target("avx2"))), Lane4, R)
#define QEN_REAL_PRIME_LANE_AT(L, R) QEN_REAL_PRIME_LANE_##L(R)
#define QEN_REAL_PRIME_LANE(L, R) QEN_REAL_PRIME_LANE_AT(L, R)
QEN_REAL_PRIME_LANE(QEN_PRIME_LANE_LEVEL, QEN_PRIME_LANE_RADIX)

}  // namespace real_prime_lane_entry
}  // namespace qen
#else
#define QEN_DECLARE_ENTRIES(R)                                             \
  std::remove_pointer_t<RealFirstPass> RealPrimeFirstPass##R##Sse2,        \
      RealPrimeFirstPass##R##Avx2;                                         \
  std::remove_pointer_t<RealTwiddlePass> RealPrimeTwiddlePass##R##Sse2,    \
      RealPrimeTwiddlePass##R##Avx2;
QEN_REAL_PRIME_RADICES(QEN_DECLARE_ENTRIES)
#undef QEN_DECLARE_ENTRIES

}  // namespace real_prime_lane_entry

#define QEN_FIRST_CASE(R)                                      \
  case R:                                                      \
    return level == FftCpuLevel::Avx2                          \
               ? &real_prime_lane_entry::RealPrimeFirstPass##R##Avx2 \
               : &real_prime_lane_entry::RealPrimeFirstPass##R##Sse2;
#define QEN_TWIDDLE_CASE(R)                                      \
  case R:                                                        \
    return level == FftCpuLevel::Avx2                            \
               ? &real_prime_lane_entry::RealPrimeTwiddlePass##R##Avx2 \
               : &real_prime_lane_entry::RealPrimeTwiddlePass##R##Sse2;

RealFirstPass SelectPrimeRealFirstPass(std::int32_t r, FftCpuLevel level) {
  if (level == FftCpuLevel::Scalar) return nullptr;
  switch (r) {
    QEN_REAL_PRIME_RADICES(QEN_FIRST_CASE)
    default:
      return nullptr;
  }
}

RealTwiddlePass SelectPrimeRealTwiddlePass(std::int32_t r, FftCpuLevel level) {
  if (level == FftCpuLevel::Scalar) return nullptr;
  switch (r) {
    QEN_REAL_PRIME_RADICES(QEN_TWIDDLE_CASE)
    default:
      return nullptr;
  }
}

#undef QEN_TWIDDLE_CASE
#undef QEN_FIRST_CASE

}  // namespace qen
#endif
