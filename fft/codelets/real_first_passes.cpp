// Real first passes: howmany interleaved columns of r samples each, every
// column turned into its r-point half-complex spectrum, the blocks side by
// side in the output.
#include <cstddef>
#include <cstdint>

#include "fft/codelets/real_codelets.h"
// Before real_pass_bodies.h, whose templates run the prime bodies.
#include "fft/real_prime_pass_bodies.h"
//
#include "fft/real_pass_bodies.h"

namespace qen {
namespace {

// Column j of a pass: samples in[(j + t*howmany)*in_stride] (the input
// pointer advanced by j*in_stride, read with stride in_stride*howmany),
// block at out[(j*r + k)*out_stride].
template <int r>
inline void CodeletPass(RealCodeletFunction codelet, const double* in,
                        double* out, std::int32_t in_stride,
                        std::int32_t out_stride, std::int32_t howmany) {
  if (howmany <= 0) return;
  // Within i32 whenever the columns lie within i32 strided positions, which
  // the callers guarantee.
  const std::int32_t column_stride = static_cast<std::int32_t>(
      static_cast<std::int64_t>(in_stride) * howmany);
  const std::ptrdiff_t out_step = static_cast<std::ptrdiff_t>(r) * out_stride;
  for (std::int32_t j = 0; j < howmany; ++j) {
    codelet(in + static_cast<std::ptrdiff_t>(j) * in_stride,
            out + static_cast<std::ptrdiff_t>(j) * out_step, column_stride,
            out_stride);
  }
}

}  // namespace

// The radices with a body: the one-lane form of the multi-column passes.
#define QEN_REAL_BODY_PASS(r)                                            \
  void RealFirstPass##r(const double* in, double* out,                   \
                        std::int32_t in_stride, std::int32_t out_stride, \
                        std::int32_t howmany) {                          \
    real_pass::FirstPass<r, double>(in, out, in_stride, out_stride,      \
                                    howmany);                            \
  }

QEN_REAL_BODY_PASS(2)
QEN_REAL_BODY_PASS(3)
QEN_REAL_BODY_PASS(4)
QEN_REAL_BODY_PASS(5)
QEN_REAL_BODY_PASS(8)
QEN_REAL_BODY_PASS(10)
QEN_REAL_BODY_PASS(16)
QEN_REAL_BODY_PASS(32)
// The prime codelet radices, through their generated real bodies.
QEN_REAL_BODY_PASS(11)
QEN_REAL_BODY_PASS(13)
QEN_REAL_BODY_PASS(17)
QEN_REAL_BODY_PASS(19)
QEN_REAL_BODY_PASS(29)
QEN_REAL_BODY_PASS(31)
QEN_REAL_BODY_PASS(37)
QEN_REAL_BODY_PASS(41)
QEN_REAL_BODY_PASS(43)

#undef QEN_REAL_BODY_PASS

#define QEN_REAL_CODELET_PASS(r)                                          \
  void RealFirstPass##r(const double* in, double* out,                    \
                        std::int32_t in_stride, std::int32_t out_stride,  \
                        std::int32_t howmany) {                           \
    CodeletPass<r>(RealCodelet##r, in, out, in_stride, out_stride,        \
                   howmany);                                              \
  }

QEN_REAL_CODELET_PASS(7)
QEN_REAL_CODELET_PASS(9)
QEN_REAL_CODELET_PASS(14)
QEN_REAL_CODELET_PASS(18)

#undef QEN_REAL_CODELET_PASS

const RealFirstPass RealFirstPassTable[kFftPassTableSize] = {
    nullptr,          nullptr,          RealFirstPass2,   RealFirstPass3,
    RealFirstPass4,   RealFirstPass5,   nullptr,          RealFirstPass7,
    RealFirstPass8,   RealFirstPass9,   RealFirstPass10,  RealFirstPass11,
    nullptr,          RealFirstPass13,  RealFirstPass14,  nullptr,
    RealFirstPass16,  RealFirstPass17,  RealFirstPass18,  RealFirstPass19,
    nullptr,          nullptr,          nullptr,          nullptr,
    nullptr,          nullptr,          nullptr,          nullptr,
    nullptr,          RealFirstPass29,  nullptr,          RealFirstPass31,
    RealFirstPass32,  nullptr,          nullptr,          nullptr,
    nullptr,          RealFirstPass37,  nullptr,          nullptr,
    nullptr,          RealFirstPass41,  nullptr,          RealFirstPass43,
};

}  // namespace qen
