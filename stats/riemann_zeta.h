// The Riemann zeta function of a real argument.
#pragma once

namespace qen {

// zeta(x): +infinity at the pole x = 1, 1 from x = 127 on and at +infinity;
// below -30.8148 the reflection overflows and the result is NaN.
double RiemannZeta(double x);

}  // namespace qen
