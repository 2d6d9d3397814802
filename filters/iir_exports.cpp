// Exports of the IIR cascade record: allocation, release, reset, filtering
// and conversion to direct form.
#include "filters/iir_filter_record.h"
#include "quenmath.h"

// Returns null for a refused type or order. Record and arrays share one block, so release it only
// through QenFunc234.
extern "C" QEN_API IIRFilter* QenFunc233(int32_t type, int32_t order) {
  return qen::AllocateIIRFilter(type, order);
}

extern "C" QEN_API void QenFunc234(IIRFilter* filter) { qen::FreeIIRFilter(filter); }

// Only sets a flag; the next QenFunc91 call clears the state before filtering.
extern "C" QEN_API void QenFunc235(IIRFilter* filter) {
  qen::RequestIIRFilterReset(filter);
}

// State carries over between calls, so consecutive blocks filter like one signal.
extern "C" QEN_API StatusCode QenFunc91(const double* x, int32_t n,
                                        IIRFilter* filter, double* y) {
  return qen::IIRCascadeFilter(x, n, filter, y);
}

extern "C" QEN_API StatusCode QenFunc236(const IIRFilter* filter, double* a,
                                         int32_t aLen, double* b, int32_t bLen) {
  return qen::IIRFilterToDirectForm(filter, a, aLen, b, bLen);
}
