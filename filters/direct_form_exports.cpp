// Exports of direct-form filtering with caller-held state.
#include "filters/direct_form_filter.h"
#include "quenmath.h"

// With nb = 3, bState holds two past inputs; handing the same array to the next call carries the
// filter on across the block boundary.
extern "C" QEN_API StatusCode QenFunc352(const double* x, int32_t n,
                                         const double* b, double* bState,
                                         int32_t nb, double* y) {
  return qen::FirFilterWithState(x, n, b, bState, nb, y);
}

// The ComplexValue arguments select the complex overload. The coefficients stay real, so bState is
// the one filter array with complex elements.
extern "C" QEN_API StatusCode QenFunc353(const ComplexValue* x, int32_t n,
                                         const double* b,
                                         ComplexValue* bState, int32_t nb,
                                         ComplexValue* y) {
  return qen::FirFilterWithState(x, n, b, bState, nb, y);
}

// The denominator arguments come before the numerator's. The two states differ in length: na = 3
// and nb = 2 need two values in aState and one in bState.
extern "C" QEN_API StatusCode QenFunc92(const double* x, int32_t n,
                                        const double* a, double* aState,
                                        int32_t na, const double* b,
                                        double* bState, int32_t nb,
                                        double* y) {
  return qen::IirFilterWithState(x, n, a, aState, na, b, bState, nb, y);
}

// Both states are complex here, although a and b are real.
extern "C" QEN_API StatusCode QenFunc354(const ComplexValue* x, int32_t n,
                                         const double* a,
                                         ComplexValue* aState, int32_t na,
                                         const double* b,
                                         ComplexValue* bState, int32_t nb,
                                         ComplexValue* y) {
  return qen::IirFilterWithState(x, n, a, aState, na, b, bState, nb, y);
}
