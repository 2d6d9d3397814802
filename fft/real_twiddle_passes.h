// The real twiddle passes of the codelet radices.  A real twiddle pass of
// radix r combines, in place, r half-complex sub-spectra of length m (row k
// holding the spectrum of the k-th decimated subsequence, value (j, k) at
// data[(j + k m) stride]) into the half-complex spectrum of length r m.
// Column 0 is a real codelet; each pair of columns (j, m-j), which hold the
// real and imaginary parts of bin j of every row, is one twiddled complex
// column; for even m the middle column m/2 holds real values only.
#pragma once

#include <cstdint>

namespace qen {

void RealTwiddlePass2(double* data, const double* twiddleCos,
                      const double* twiddleSin, std::int32_t stride,
                      std::int32_t m);
void RealTwiddlePass3(double* data, const double* twiddleCos,
                      const double* twiddleSin, std::int32_t stride,
                      std::int32_t m);
void RealTwiddlePass4(double* data, const double* twiddleCos,
                      const double* twiddleSin, std::int32_t stride,
                      std::int32_t m);
void RealTwiddlePass5(double* data, const double* twiddleCos,
                      const double* twiddleSin, std::int32_t stride,
                      std::int32_t m);
void RealTwiddlePass7(double* data, const double* twiddleCos,
                      const double* twiddleSin, std::int32_t stride,
                      std::int32_t m);
void RealTwiddlePass8(double* data, const double* twiddleCos,
                      const double* twiddleSin, std::int32_t stride,
                      std::int32_t m);
void RealTwiddlePass9(double* data, const double* twiddleCos,
                      const double* twiddleSin, std::int32_t stride,
                      std::int32_t m);
void RealTwiddlePass10(double* data, const double* twiddleCos,
                       const double* twiddleSin, std::int32_t stride,
                       std::int32_t m);
void RealTwiddlePass11(double* data, const double* twiddleCos,
                       const double* twiddleSin, std::int32_t stride,
                       std::int32_t m);
void RealTwiddlePass13(double* data, const double* twiddleCos,
                       const double* twiddleSin, std::int32_t stride,
                       std::int32_t m);
void RealTwiddlePass14(double* data, const double* twiddleCos,
                       const double* twiddleSin, std::int32_t stride,
                       std::int32_t m);
void RealTwiddlePass16(double* data, const double* twiddleCos,
                       const double* twiddleSin, std::int32_t stride,
                       std::int32_t m);
void RealTwiddlePass17(double* data, const double* twiddleCos,
                       const double* twiddleSin, std::int32_t stride,
                       std::int32_t m);
void RealTwiddlePass18(double* data, const double* twiddleCos,
                       const double* twiddleSin, std::int32_t stride,
                       std::int32_t m);
void RealTwiddlePass19(double* data, const double* twiddleCos,
                       const double* twiddleSin, std::int32_t stride,
                       std::int32_t m);
void RealTwiddlePass29(double* data, const double* twiddleCos,
                       const double* twiddleSin, std::int32_t stride,
                       std::int32_t m);
void RealTwiddlePass31(double* data, const double* twiddleCos,
                       const double* twiddleSin, std::int32_t stride,
                       std::int32_t m);
void RealTwiddlePass32(double* data, const double* twiddleCos,
                       const double* twiddleSin, std::int32_t stride,
                       std::int32_t m);
void RealTwiddlePass37(double* data, const double* twiddleCos,
                       const double* twiddleSin, std::int32_t stride,
                       std::int32_t m);
void RealTwiddlePass41(double* data, const double* twiddleCos,
                       const double* twiddleSin, std::int32_t stride,
                       std::int32_t m);
void RealTwiddlePass43(double* data, const double* twiddleCos,
                       const double* twiddleSin, std::int32_t stride,
                       std::int32_t m);

// Column 0, and for even m column m/2, of the real twiddle pass of radix R,
// for the radices with a pair body in fft/real_pass_bodies.h (2, 3, 4, 5,
// 8, 10, 16, 32): the columns that hold real values (MiddleColumn does
// nothing for odd m).  The pass of such a radix is these two columns and
// real_pass::PairColumns.
template <std::int32_t R>
void RealTwiddleColumnZero(double* data, std::int32_t stride, std::int32_t m);
template <std::int32_t R>
void RealTwiddleMiddleColumn(double* data, const double* twiddleCos,
                             const double* twiddleSin, std::int32_t stride,
                             std::int32_t m);

// Column 0, and for even m column m/2, of the real twiddle pass of the
// prime codelet radix R (11, 13, 17, 19, 29, 31, 37, 41, 43): the real
// codelet and the middle-column codelet of the radix.  The pass of such a
// radix is these two columns and real_pass::PairColumns (its pair columns
// never take the middle column).
template <std::int32_t R>
void RealPrimeTwiddleRealColumns(double* data, const double* twiddleCos,
                                 const double* twiddleSin, std::int32_t stride,
                                 std::int32_t m);

}  // namespace qen
