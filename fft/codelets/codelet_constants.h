// Multiplier tables of the DFT codelets, one table per radix; where a radix
// has both a complex and a real codelet, both use the same table.
#pragma once

namespace qen {

// Radix 3: -1.5 and sqrt(3)/2.
inline constexpr double kRadix3Constants[2] = {-1.5, 0.8660254037844386};

// Radix 5, theta = 2 pi / 5: (cos theta + cos 2theta)/2 - 1,
// (cos theta - cos 2theta)/2, -sin theta, -(sin theta + sin 2theta),
// sin theta - sin 2theta.
inline constexpr double kRadix5Constants[5] = {
    -1.25, 0.5590169943749475, -0.9510565162951535, -1.5388417685876268,
    0.36327126400268045};

// Radix 8: sqrt(1/2).
inline constexpr double kRadix8Constants[1] = {0.7071067811865476};

}  // namespace qen
