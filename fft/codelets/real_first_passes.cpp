// Real first passes: howmany interleaved columns of r samples each, every
// column turned into its r-point half-complex spectrum, the blocks side by
// side in the output.
#include <cstddef>
#include <cstdint>

#include "fft/codelets/codelet_constants.h"
#include "fft/codelets/real_codelets.h"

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

// The inline passes: `Column` computes one column from its sample pointer
// (sample t at x[t*step]) into its block (output k at y[k*out_stride]).
// Columns run in groups of four, then one at a time.
template <typename Column>
inline void InlinePass(const double* in, double* out, std::int32_t in_stride,
                       std::int32_t out_stride, std::int32_t howmany, int r,
                       Column column) {
  if (howmany <= 0) return;
  const std::ptrdiff_t step = static_cast<std::ptrdiff_t>(in_stride) * howmany;
  const std::ptrdiff_t os = out_stride;
  const std::ptrdiff_t in_step = in_stride;
  const std::ptrdiff_t out_step = static_cast<std::ptrdiff_t>(r) * out_stride;
  std::int32_t j = 0;
  for (; j + 4 <= howmany; j += 4) {
    column(in + j * in_step, out + j * out_step, step, os);
    column(in + (j + 1) * in_step, out + (j + 1) * out_step, step, os);
    column(in + (j + 2) * in_step, out + (j + 2) * out_step, step, os);
    column(in + (j + 3) * in_step, out + (j + 3) * out_step, step, os);
  }
  for (; j < howmany; ++j) {
    column(in + j * in_step, out + j * out_step, step, os);
  }
}

}  // namespace

void RealFirstPass2(const double* in, double* out, std::int32_t in_stride,
                    std::int32_t out_stride, std::int32_t howmany) {
  InlinePass(in, out, in_stride, out_stride, howmany, 2,
             [](const double* x, double* y, std::ptrdiff_t s,
                std::ptrdiff_t os) {
               const double x0 = x[0], x1 = x[s];
               y[0] = x0 + x1;
               y[os] = x0 - x1;
             });
}

void RealFirstPass3(const double* in, double* out, std::int32_t in_stride,
                    std::int32_t out_stride, std::int32_t howmany) {
  const double k1 = kRadix3Constants[0];  // -1.5
  const double k2 = kRadix3Constants[1];  // sqrt(3)/2
  InlinePass(in, out, in_stride, out_stride, howmany, 3,
             [k1, k2](const double* x, double* y, std::ptrdiff_t s,
                      std::ptrdiff_t os) {
               const double x0 = x[0], x1 = x[s], x2 = x[2 * s];
               const double t = x1 + x2;
               const double y0 = x0 + t;
               y[0] = y0;
               y[os] = y0 + k1 * t;
               y[2 * os] = (x2 - x1) * k2;
             });
}

void RealFirstPass4(const double* in, double* out, std::int32_t in_stride,
                    std::int32_t out_stride, std::int32_t howmany) {
  InlinePass(in, out, in_stride, out_stride, howmany, 4,
             [](const double* x, double* y, std::ptrdiff_t s,
                std::ptrdiff_t os) {
               const double x0 = x[0], x1 = x[s], x2 = x[2 * s],
                            x3 = x[3 * s];
               const double p = x0 + x2, q = x1 + x3;
               y[0] = p + q;
               y[os] = x0 - x2;
               y[2 * os] = p - q;
               y[3 * os] = x3 - x1;
             });
}

void RealFirstPass5(const double* in, double* out, std::int32_t in_stride,
                    std::int32_t out_stride, std::int32_t howmany) {
  const auto& c = kRadix5Constants;
  InlinePass(in, out, in_stride, out_stride, howmany, 5,
             [&c](const double* x, double* y, std::ptrdiff_t s,
                  std::ptrdiff_t os) {
               const double x0 = x[0], x1 = x[s], x2 = x[2 * s],
                            x3 = x[3 * s], x4 = x[4 * s];
               const double a1 = x1 + x4, a2 = x2 + x3;
               const double b1 = x1 - x4, b2 = x3 - x2;
               const double sum = a1 + a2;
               const double y0 = x0 + sum;
               const double t = y0 + c[0] * sum;
               const double u = c[1] * (a1 - a2);
               const double v = c[2] * (b1 + b2);
               y[0] = y0;
               y[os] = t + u;
               y[2 * os] = t - u;
               y[3 * os] = c[4] * b1 + v;
               y[4 * os] = v - c[3] * b2;
             });
}

#define QEN_REAL_CODELET_PASS(r)                                          \
  void RealFirstPass##r(const double* in, double* out,                    \
                        std::int32_t in_stride, std::int32_t out_stride,  \
                        std::int32_t howmany) {                           \
    CodeletPass<r>(RealCodelet##r, in, out, in_stride, out_stride,        \
                   howmany);                                              \
  }

QEN_REAL_CODELET_PASS(7)
QEN_REAL_CODELET_PASS(8)
QEN_REAL_CODELET_PASS(9)
QEN_REAL_CODELET_PASS(10)
QEN_REAL_CODELET_PASS(11)
QEN_REAL_CODELET_PASS(13)
QEN_REAL_CODELET_PASS(14)
QEN_REAL_CODELET_PASS(16)
QEN_REAL_CODELET_PASS(17)
QEN_REAL_CODELET_PASS(18)
QEN_REAL_CODELET_PASS(19)
QEN_REAL_CODELET_PASS(29)
QEN_REAL_CODELET_PASS(31)
QEN_REAL_CODELET_PASS(32)
QEN_REAL_CODELET_PASS(37)
QEN_REAL_CODELET_PASS(41)
QEN_REAL_CODELET_PASS(43)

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
