// Complex first and twiddle passes of the prime codelet radices that run
// several columns at once: the lane pass templates of
// complex_lane_pass_bodies.h instantiated with the generated prime bodies,
// which are the templates the scalar prime codelets are instances of, so
// every lane gives the bits of the scalar pass.
#include "fft/prime_lane_passes.h"

#include <cstdint>
#include <type_traits>

// The prime overloads of codelet_body::Dft must be declared before the
// lane pass templates that call it.
#include "fft/codelets/prime_codelet_bodies.h"
//
#include "fft/complex_lane_pass_bodies.h"

#pragma GCC diagnostic ignored "-Wpsabi"

namespace qen {
namespace prime_lane_entry {

using lane_pass::Lane2;
using lane_pass::Lane4;

// Every radix and level is compiled in a translation unit of its own, so
// that they build in parallel: the build writes one source per radix R and
// level L that defines QEN_PRIME_LANE_RADIX R and QEN_PRIME_LANE_LEVEL L and
// includes this file, which then holds the entry points of R at L alone.
// Compiled as it is, the file declares the entry points and selects them.
#ifdef QEN_PRIME_LANE_RADIX
#define QEN_PRIME_LANE_Sse2(R) QEN_LANE_ENTRY_POINTS(Sse2, , Lane2, R)
#define QEN_PRIME_LANE_Avx2(R) \
  QEN_LANE_ENTRY_POINTS(Avx2, __attribute__((target("avx2"))), Lane4, R)
#define QEN_PRIME_LANE_AT(L, R) QEN_PRIME_LANE_##L(R)
#define QEN_PRIME_LANE(L, R) QEN_PRIME_LANE_AT(L, R)
QEN_PRIME_LANE(QEN_PRIME_LANE_LEVEL, QEN_PRIME_LANE_RADIX)

}  // namespace prime_lane_entry
}  // namespace qen
#else
#define QEN_BOTH_LEVELS(R)                                                 \
  std::remove_pointer_t<ComplexFirstPass> FirstPass##R##Sse2,              \
      FirstPass##R##Avx2;                                                  \
  std::remove_pointer_t<ComplexTwiddlePass> TwiddlePass##R##Sse2,          \
      TwiddlePass##R##Avx2;
QEN_BOTH_LEVELS(11)
QEN_BOTH_LEVELS(13)
QEN_BOTH_LEVELS(17)
QEN_BOTH_LEVELS(19)
QEN_BOTH_LEVELS(29)
QEN_BOTH_LEVELS(31)
QEN_BOTH_LEVELS(37)
QEN_BOTH_LEVELS(41)
QEN_BOTH_LEVELS(43)
#undef QEN_BOTH_LEVELS

// The entry of radix R for the kind (First or Twiddle) at the level.
#define QEN_PRIME_CASE(kind, R)                      \
  case R:                                            \
    return avx2 ? &prime_lane_entry::kind##Pass##R##Avx2 \
                : &prime_lane_entry::kind##Pass##R##Sse2;
#define QEN_PRIME_CASES(kind)                                           \
  QEN_PRIME_CASE(kind, 11) QEN_PRIME_CASE(kind, 13)                     \
  QEN_PRIME_CASE(kind, 17) QEN_PRIME_CASE(kind, 19)                     \
  QEN_PRIME_CASE(kind, 29) QEN_PRIME_CASE(kind, 31)                     \
  QEN_PRIME_CASE(kind, 37) QEN_PRIME_CASE(kind, 41)                     \
  QEN_PRIME_CASE(kind, 43) default : return nullptr;

}  // namespace prime_lane_entry

ComplexFirstPass SelectPrimeComplexFirstPass(std::int32_t r,
                                             FftCpuLevel level) {
  const bool avx2 = level == FftCpuLevel::Avx2;
  if (level == FftCpuLevel::Scalar) return nullptr;
  switch (r) { QEN_PRIME_CASES(First) }
}

ComplexTwiddlePass SelectPrimeComplexTwiddlePass(std::int32_t r,
                                                 FftCpuLevel level) {
  const bool avx2 = level == FftCpuLevel::Avx2;
  if (level == FftCpuLevel::Scalar) return nullptr;
  switch (r) { QEN_PRIME_CASES(Twiddle) }
}

#undef QEN_PRIME_CASES
#undef QEN_PRIME_CASE

}  // namespace qen
#endif
