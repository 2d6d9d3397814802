// Complex arrays as the multi-column passes see them, and the layouts the
// bit-for-bit pass tests run over.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "fft/complex_fft.h"
#include "fft/plan.h"
#include "tests/fft/codelet_reference.h"
#include "tests/fft/held_plan.h"
#include "tests/fft/lane_levels.h"

namespace qen::fft_test {

// Split (separate re and im arrays) or interleaved (im = re + 1 in one
// array), `stride` doubles between values.
struct ComplexArrays {
  bool interleaved;
  std::int32_t stride;
  std::vector<double> re, im;  // im unused when interleaved

  ComplexArrays(bool interleaved_, std::int32_t stride_, std::int64_t count,
                codelet_test::UnitRandom* random)
      : interleaved(interleaved_), stride(stride_) {
    // Every double of the arrays gets a value, so that writes between the
    // strided positions would show.
    re = random->Vector(static_cast<int>(count * stride + 1));
    if (!interleaved) im = random->Vector(static_cast<int>(count * stride));
  }
  double* Re() { return re.data(); }
  double* Im() { return interleaved ? re.data() + 1 : im.data(); }
  bool operator==(const ComplexArrays& o) const {
    return SameBits(re, o.re) && SameBits(im, o.im);
  }
};

// The layouts and strides of the tests: split with strides 1, 2, 3 and
// interleaved with strides 2 (adjacent complex values), 3 and 4.
struct LayoutCase {
  bool interleaved;
  std::int32_t stride;
};
inline constexpr LayoutCase kLayouts[] = {{false, 1}, {false, 2}, {false, 3},
                                          {true, 2},  {true, 3},  {true, 4}};

// Where the grouped passes' sub-transforms of `values` values each start:
// one after another with a gap of one value between them (the gaps must
// stay as they are), the last one first.  The arrays hold
// (values + 1) * groups values.
inline std::vector<std::ptrdiff_t> GroupStarts(std::int32_t groups,
                                               std::int64_t values,
                                               std::int32_t stride) {
  std::vector<std::ptrdiff_t> at(groups);
  for (std::int32_t g = 0; g < groups; ++g) {
    at[g] = static_cast<std::ptrdiff_t>(groups - 1 - g) * (values + 1) * stride;
  }
  return at;
}

// A copy of a plan whose stages run the scalar passes; it shares the
// plan's tables and is never released.
inline FftPlan ScalarCopy(const FftPlan& plan) {
  FftPlan copy = plan;
  AssignPassEntries(&copy, FftCpuLevel::Scalar);
  return copy;
}

// The transform of length n on a held plan, at the process's level, against
// the plan's scalar copy, bit for bit, in each layout (out of place, the same
// stride in and out).
inline void ExpectTransformMatchesScalarBits(
    std::int32_t n, std::initializer_list<LayoutCase> layouts,
    codelet_test::UnitRandom* random) {
  HeldPlan held(n);
  ASSERT_NE(held.get(), nullptr) << n;
  const FftPlan scalar = ScalarCopy(*held.get());
  for (const LayoutCase& layout : layouts) {
    ComplexArrays input(layout.interleaved, layout.stride, n, random);
    ComplexArrays want(layout.interleaved, layout.stride, n, random);
    ComplexArrays got = want;
    ASSERT_EQ(ExecuteComplexFft(&scalar, input.Re(), input.Im(), want.Re(),
                                want.Im(), layout.stride, layout.stride, n),
              0);
    ASSERT_EQ(ExecuteComplexFft(held.get(), input.Re(), input.Im(), got.Re(),
                                got.Im(), layout.stride, layout.stride, n),
              0);
    EXPECT_TRUE(want == got)
        << "n " << n << (layout.interleaved ? " interleaved" : " split")
        << " stride " << layout.stride;
  }
}

}  // namespace qen::fft_test
