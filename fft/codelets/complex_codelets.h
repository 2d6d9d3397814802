// Complex DFT codelets: one forward DFT of a fixed size r on split complex
// data (real parts and imaginary parts in separate arrays), read and written
// with element strides.
//
// X_k = sum_j x_j exp(-2 pi i j k / r), k = 0 .. r-1, unscaled, in natural
// order.  Element j of the input is in_re[j*in_stride] + i in_im[j*in_stride];
// output k goes to out_re[k*out_stride] and out_im[k*out_stride].  Strides
// count doubles and are positive; positions between the strided elements are
// neither read nor written.
//
// Every codelet gives the same result in place (out_re == in_re,
// out_im == in_im, out_stride == in_stride).  Apart from that exact form the
// output arrays must not overlap the input arrays.  The codelets keep no
// state, allocate nothing and evaluate no trigonometric function.
#pragma once

#include <cstdint>

namespace qen {

void ComplexCodelet3(const double* in_re, const double* in_im,
                     double* out_re, double* out_im, std::int32_t in_stride,
                     std::int32_t out_stride);
void ComplexCodelet5(const double* in_re, const double* in_im,
                     double* out_re, double* out_im, std::int32_t in_stride,
                     std::int32_t out_stride);
void ComplexCodelet7(const double* in_re, const double* in_im,
                     double* out_re, double* out_im, std::int32_t in_stride,
                     std::int32_t out_stride);
void ComplexCodelet8(const double* in_re, const double* in_im,
                     double* out_re, double* out_im, std::int32_t in_stride,
                     std::int32_t out_stride);
void ComplexCodelet9(const double* in_re, const double* in_im,
                     double* out_re, double* out_im, std::int32_t in_stride,
                     std::int32_t out_stride);
void ComplexCodelet10(const double* in_re, const double* in_im,
                      double* out_re, double* out_im, std::int32_t in_stride,
                      std::int32_t out_stride);
void ComplexCodelet11(const double* in_re, const double* in_im,
                      double* out_re, double* out_im, std::int32_t in_stride,
                      std::int32_t out_stride);
void ComplexCodelet13(const double* in_re, const double* in_im,
                      double* out_re, double* out_im, std::int32_t in_stride,
                      std::int32_t out_stride);
void ComplexCodelet14(const double* in_re, const double* in_im,
                      double* out_re, double* out_im, std::int32_t in_stride,
                      std::int32_t out_stride);
void ComplexCodelet16(const double* in_re, const double* in_im,
                      double* out_re, double* out_im, std::int32_t in_stride,
                      std::int32_t out_stride);
void ComplexCodelet17(const double* in_re, const double* in_im,
                      double* out_re, double* out_im, std::int32_t in_stride,
                      std::int32_t out_stride);
void ComplexCodelet18(const double* in_re, const double* in_im,
                      double* out_re, double* out_im, std::int32_t in_stride,
                      std::int32_t out_stride);
void ComplexCodelet19(const double* in_re, const double* in_im,
                      double* out_re, double* out_im, std::int32_t in_stride,
                      std::int32_t out_stride);
void ComplexCodelet29(const double* in_re, const double* in_im,
                      double* out_re, double* out_im, std::int32_t in_stride,
                      std::int32_t out_stride);
void ComplexCodelet31(const double* in_re, const double* in_im,
                      double* out_re, double* out_im, std::int32_t in_stride,
                      std::int32_t out_stride);
void ComplexCodelet32(const double* in_re, const double* in_im,
                      double* out_re, double* out_im, std::int32_t in_stride,
                      std::int32_t out_stride);
void ComplexCodelet37(const double* in_re, const double* in_im,
                      double* out_re, double* out_im, std::int32_t in_stride,
                      std::int32_t out_stride);
void ComplexCodelet41(const double* in_re, const double* in_im,
                      double* out_re, double* out_im, std::int32_t in_stride,
                      std::int32_t out_stride);
void ComplexCodelet43(const double* in_re, const double* in_im,
                      double* out_re, double* out_im, std::int32_t in_stride,
                      std::int32_t out_stride);

// The signature shared by all complex codelets.
using ComplexCodeletFunction = void (*)(const double* in_re,
                                        const double* in_im, double* out_re,
                                        double* out_im, std::int32_t in_stride,
                                        std::int32_t out_stride);

}  // namespace qen
