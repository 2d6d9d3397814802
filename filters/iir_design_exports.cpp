// Exports of the IIR cascade designs and of the one-call designs to direct
// form.
#include "filters/iir_designs.h"
#include "quenmath.h"

using qen::IIRFamily;

// Type and order are read from the record, so it must be allocated for them first, as by
// QenFunc233. The two zeros fill the ripple and attenuation slots, which are not checked for this
// family.
extern "C" QEN_API StatusCode QenFunc12(double fs, double fLow, double fHigh,
                                        IIRFilter* filter) {
  return qen::DesignIIRFilter(IIRFamily::kBesselType, fs, fLow, fHigh, 0.0, 0.0, filter);
}

// For a lowpass or highpass record fHigh is ignored, because the design replaces it with a value
// derived from fs and fLow.
extern "C" QEN_API StatusCode QenFunc18(double fs, double fLow, double fHigh,
                                        IIRFilter* filter) {
  return qen::DesignIIRFilter(IIRFamily::kButterworth, fs, fLow, fHigh, 0.0, 0.0, filter);
}

// The zero attenuation passes because, among the families that take a ripple, only the elliptic
// one has its attenuation checked.
extern "C" QEN_API StatusCode QenFunc24(double fs, double fLow, double fHigh,
                                        double ripple, IIRFilter* filter) {
  return qen::DesignIIRFilter(IIRFamily::kChebyshev, fs, fLow, fHigh, ripple, 0.0, filter);
}

// Both limits must be positive and ripple must stay below attenuation: 1 and 40 pass this check,
// while 40 and 40 are refused.
extern "C" QEN_API StatusCode QenFunc61(double fs, double fLow, double fHigh,
                                        double ripple, double attenuation,
                                        IIRFilter* filter) {
  return qen::DesignIIRFilter(IIRFamily::kElliptic, fs, fLow, fHigh, ripple,
                              attenuation, filter);
}

// The zero is the ripple slot, and attenuation must follow it. Swapped, the design would see an
// attenuation of 0 and refuse it.
extern "C" QEN_API StatusCode QenFunc98(double fs, double fLow, double fHigh,
                                        double attenuation, IIRFilter* filter) {
  return qen::DesignIIRFilter(IIRFamily::kInverseChebyshev, fs, fLow, fHigh, 0.0,
                              attenuation, filter);
}

// The direct-form exports take type and order as arguments because the design runs on a temporary
// record. aLen and bLen are capacities: each must reach the direct-form length, or the call fails
// after the design has already been computed.
extern "C" QEN_API StatusCode QenFunc13(int32_t type, int32_t order, double fs,
                                        double fLow, double fHigh, double* a,
                                        int32_t aLen, double* b, int32_t bLen) {
  return qen::DesignIIRDirectForm(IIRFamily::kBesselType, type, order, fs, fLow,
                                  fHigh, 0.0, 0.0, a, aLen, b, bLen);
}

// An order of 0 gives -20001 here, since no record can be allocated for it, whereas QenFunc18
// reports -20021 for a record holding that order.
extern "C" QEN_API StatusCode QenFunc19(int32_t type, int32_t order, double fs,
                                        double fLow, double fHigh, double* a,
                                        int32_t aLen, double* b, int32_t bLen) {
  return qen::DesignIIRDirectForm(IIRFamily::kButterworth, type, order, fs, fLow,
                                  fHigh, 0.0, 0.0, a, aLen, b, bLen);
}

// a and b are written only once the design has succeeded, so a refused ripple leaves both arrays
// as they were.
extern "C" QEN_API StatusCode QenFunc25(int32_t type, int32_t order, double fs,
                                        double fLow, double fHigh, double ripple,
                                        double* a, int32_t aLen, double* b,
                                        int32_t bLen) {
  return qen::DesignIIRDirectForm(IIRFamily::kChebyshev, type, order, fs, fLow,
                                  fHigh, ripple, 0.0, a, aLen, b, bLen);
}

extern "C" QEN_API StatusCode QenFunc62(int32_t type, int32_t order, double fs,
                                        double fLow, double fHigh, double ripple,
                                        double attenuation, double* a, int32_t aLen,
                                        double* b, int32_t bLen) {
  return qen::DesignIIRDirectForm(IIRFamily::kElliptic, type, order, fs, fLow,
                                  fHigh, ripple, attenuation, a, aLen, b, bLen);
}

extern "C" QEN_API StatusCode QenFunc99(int32_t type, int32_t order, double fs,
                                        double fLow, double fHigh,
                                        double attenuation, double* a, int32_t aLen,
                                        double* b, int32_t bLen) {
  return qen::DesignIIRDirectForm(IIRFamily::kInverseChebyshev, type, order, fs,
                                  fLow, fHigh, 0.0, attenuation, a, aLen, b, bLen);
}
