// Complex first and twiddle passes of the codelet radices, and the two
// constant tables through which a plan finds them.  Radix 2, 3, 4 and 5 are
// the one-column forms of the templates the multi-column passes come from;
// the others call their codelet once per column.
#include <cstddef>

#include "fft/codelets/complex_codelets.h"
#include "fft/complex_lane_pass_bodies.h"
#include "fft/passes.h"

namespace qen {
namespace {

using Codelet = void (*)(const double* in_re, const double* in_im,
                         double* out_re, double* out_im, std::int32_t in_stride,
                         std::int32_t out_stride);

// ---- First passes -----------------------------------------------------------

template <std::int32_t R, Codelet kCodelet>
void CodeletFirstPass(const double* in_re, const double* in_im, double* out_re,
                      double* out_im, std::int32_t in_stride,
                      std::int32_t out_stride, std::int32_t howmany) {
  // Both strides are widened to pointer width first, so that products such as t * R * os below are
  // not formed in 32 bits.
  const std::ptrdiff_t is = in_stride;
  const std::ptrdiff_t os = out_stride;
  // in_stride howmany lies within the extent the driver checked.
  const std::int32_t columnStride =
      static_cast<std::int32_t>(is * static_cast<std::ptrdiff_t>(howmany));
  // Input columns are interleaved and output columns are contiguous: column t reads its values
  // howmany strides apart, starting at t * is, and writes R values in a row from t * R * os. With
  // R = 7, howmany = 3 and unit strides, column 1 reads offsets 1, 4, 7 up to 19 and writes
  // offsets 7 to 13.
  for (std::ptrdiff_t t = 0; t < howmany; ++t) {
    kCodelet(in_re + t * is, in_im + t * is, out_re + t * R * os,
             out_im + t * R * os, columnStride, out_stride);
  }
}

// ---- Twiddle passes ---------------------------------------------------------

// Multiplies x by w = (c, s).
inline void Twiddle(double c, double s, double xr, double xi, double* outRe,
                    double* outIm) {
  *outRe = c * xr - s * xi;
  *outIm = s * xr + c * xi;
}

// Works in place on R rows of m columns, with row k of column j at (k * m + j) * stride. The
// twiddle tables are read strictly in sequence, R-1 entries per column from column 1 on, so each
// must hold (m - 1) * (R - 1) values.
template <std::int32_t R, Codelet kCodelet>
void CodeletTwiddlePass(double* re, double* im, const double* twiddleCos,
                        const double* twiddleSin, std::int32_t stride,
                        std::int32_t m) {
  const std::ptrdiff_t s = stride;
  // Distance between two rows, and so between successive values of one column.
  const std::ptrdiff_t d = s * m;
  // R-1 rows of m columns: m stride lies within the checked extent.
  const std::int32_t rowStride = static_cast<std::int32_t>(d);
  // Column 0 takes no twiddles and has no table entries, so the codelet runs directly on the data.
  // Input and output are the same memory with the same stride here, which the codelet must allow.
  // For m = 1 this call is the whole pass.
  kCodelet(re, im, re, im, rowStride, rowStride);
  double bufRe[R];
  double bufIm[R];
  for (std::ptrdiff_t j = 1; j < m; ++j) {
    double* r = re + j * s;
    double* i = im + j * s;
    // Row 0 is copied unmultiplied and must not advance the twiddle pointers.
    bufRe[0] = r[0];
    bufIm[0] = i[0];
    for (std::ptrdiff_t k = 1; k < R; ++k) {
      // The pointers move once per row, so column j starts at entry (j - 1) * (R - 1). With R = 7,
      // row 1 of column 2 uses entry 6.
      Twiddle(*twiddleCos++, *twiddleSin++, r[k * d], i[k * d], &bufRe[k],
              &bufIm[k]);
    }
    // The whole column is already in the buffers, packed with stride 1, so its places in re and im
    // can be overwritten.
    kCodelet(bufRe, bufIm, r, i, 1, rowStride);
  }
}

// With double as the lane type, the shared template handles one column at a time.
template <std::int32_t R>
void ScalarFirstPass(const double* in_re, const double* in_im, double* out_re,
                     double* out_im, std::int32_t in_stride,
                     std::int32_t out_stride, std::int32_t howmany) {
  lane_pass::LaneFirstPass<R, double>(in_re, in_im, out_re, out_im, in_stride,
                                      out_stride, howmany);
}

// Takes the twiddles in the same layout as CodeletTwiddlePass, so a caller can use either through
// one table.
template <std::int32_t R>
void ScalarTwiddlePass(double* re, double* im, const double* twiddleCos,
                       const double* twiddleSin, std::int32_t stride,
                       std::int32_t m) {
  lane_pass::LaneTwiddlePass<R, double>(re, im, twiddleCos, twiddleSin, stride,
                                        m);
}

}  // namespace

// The argument is pasted into the codelet's name, so it must be a literal number; using it for R
// as well keeps radix and codelet matched.
#define QEN_CODELET_FIRST(r) &CodeletFirstPass<r, &ComplexCodelet##r>
#define QEN_CODELET_TWIDDLE(r) &CodeletTwiddlePass<r, &ComplexCodelet##r>

// The index is the radix, so every entry, null ones included, must keep its position. Null marks a
// radix without a pass here, such as 6 or 12. SelectComplexFirstPass falls back to this table when
// neither a prime pass nor a lane pass applies, and hands a null on to its caller.
const ComplexFirstPass ComplexFirstPassTable[kFftPassTableSize] = {
    nullptr,                nullptr,               &ScalarFirstPass<2>,   // 0-2
    &ScalarFirstPass<3>,    &ScalarFirstPass<4>,   &ScalarFirstPass<5>,   // 3-5
    nullptr,               QEN_CODELET_FIRST(7),  QEN_CODELET_FIRST(8),  // 6-8
    QEN_CODELET_FIRST(9),  QEN_CODELET_FIRST(10), QEN_CODELET_FIRST(11), // 9-11
    nullptr,               QEN_CODELET_FIRST(13), QEN_CODELET_FIRST(14), // 12-14
    nullptr,               QEN_CODELET_FIRST(16), QEN_CODELET_FIRST(17), // 15-17
    QEN_CODELET_FIRST(18), QEN_CODELET_FIRST(19), nullptr,               // 18-20
    nullptr,               nullptr,               nullptr,               // 21-23
    nullptr,               nullptr,               nullptr,               // 24-26
    nullptr,               nullptr,               QEN_CODELET_FIRST(29), // 27-29
    nullptr,               QEN_CODELET_FIRST(31), QEN_CODELET_FIRST(32), // 30-32
    nullptr,               nullptr,               nullptr,               // 33-35
    nullptr,               QEN_CODELET_FIRST(37), nullptr,               // 36-38
    nullptr,               nullptr,               QEN_CODELET_FIRST(41), // 39-41
    nullptr,               QEN_CODELET_FIRST(43),                        // 42-43
};

// Fills the same radices as ComplexFirstPassTable; a radix added to one table needs its entry in
// the other to be usable in both kinds of stage.
const ComplexTwiddlePass ComplexTwiddlePassTable[kFftPassTableSize] = {
    nullptr,                 nullptr,                 &ScalarTwiddlePass<2>,   // 0-2
    &ScalarTwiddlePass<3>,   &ScalarTwiddlePass<4>,   &ScalarTwiddlePass<5>,   // 3-5
    nullptr,                 QEN_CODELET_TWIDDLE(7),  QEN_CODELET_TWIDDLE(8),  // 6-8
    QEN_CODELET_TWIDDLE(9),  QEN_CODELET_TWIDDLE(10), QEN_CODELET_TWIDDLE(11), // 9-11
    nullptr,                 QEN_CODELET_TWIDDLE(13), QEN_CODELET_TWIDDLE(14), // 12-14
    nullptr,                 QEN_CODELET_TWIDDLE(16), QEN_CODELET_TWIDDLE(17), // 15-17
    QEN_CODELET_TWIDDLE(18), QEN_CODELET_TWIDDLE(19), nullptr,                 // 18-20
    nullptr,                 nullptr,                 nullptr,                 // 21-23
    nullptr,                 nullptr,                 nullptr,                 // 24-26
    nullptr,                 nullptr,                 QEN_CODELET_TWIDDLE(29), // 27-29
    nullptr,                 QEN_CODELET_TWIDDLE(31), QEN_CODELET_TWIDDLE(32), // 30-32
    nullptr,                 nullptr,                 nullptr,                 // 33-35
    nullptr,                 QEN_CODELET_TWIDDLE(37), nullptr,                 // 36-38
    nullptr,                 nullptr,                 QEN_CODELET_TWIDDLE(41), // 39-41
    nullptr,                 QEN_CODELET_TWIDDLE(43),                          // 42-43
};

#undef QEN_CODELET_FIRST
#undef QEN_CODELET_TWIDDLE

}  // namespace qen
