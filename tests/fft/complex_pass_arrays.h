// Complex arrays as the multi-column passes see them, and the layouts the
// bit-for-bit pass tests run over.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/fft/codelet_reference.h"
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

}  // namespace qen::fft_test
