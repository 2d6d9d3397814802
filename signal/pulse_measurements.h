// The AC (rms) and DC content of a record through a Hann window, and the
// classic parameters of its first pulse from a 101-bin histogram.
#pragma once

#include <cstdint>

#include "frame/status.h"

namespace qen {

// m = mean of x; the deviations x - m are Hann windowed (periodic) and give
// the windowed mean mw and population variance vw; then
// ac = sqrt(max(0, vw - 0.5 mw^2) / 0.375) and dc = 2 mw + m.  The clamp
// keeps a constant record (whose one-pass variance may round below 0) at
// ac = 0.  n < 1: -20003; scratch: -20001; nothing written on an error.
StatusCode AcDcEstimate(const double* x, std::int32_t n, double* ac,
                        double* dc);

// Parameters of the first pulse; times in samples.  For a record that starts
// above its 50 % level the pulse is negative-going: amplitude and slewRate
// are negative and top and base exchanged.  n < 1: -20003; scratch: -20001
// (nothing written on those errors).
struct PulseParameterSet {
  double amplitude, high, mid, low, top, base, overshoot, preshoot;
  double delay, width, rise, fall, slewRate;
};
StatusCode PulseParameters(const double* x, std::int32_t n,
                           PulseParameterSet* out);

}  // namespace qen
