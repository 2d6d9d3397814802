// The caller-owned IIR cascade record (IIRFilter, declared in quenmath.h):
// its allocation as one block, the reset request, filtering block after
// block with the state carried over, and the sections multiplied out into
// one direct-form pair of polynomials.
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "quenmath.h"

namespace qen {

inline constexpr std::int32_t kIIRLowpass = 0;
inline constexpr std::int32_t kIIRHighpass = 1;
inline constexpr std::int32_t kIIRBandpass = 2;
inline constexpr std::int32_t kIIRBandstop = 3;

inline bool IsIIRFilterType(std::int32_t type) {
  return type >= kIIRLowpass && type <= kIIRBandstop;
}
inline bool IsIIRBandType(std::int32_t type) {
  return type == kIIRBandpass || type == kIIRBandstop;
}
// S = (N+1)/2 sections for order N, in 64 bits (N = INT32_MAX included).
inline std::int64_t IIRSectionCount(std::int32_t order) {
  return (static_cast<std::int64_t>(order) + 1) / 2;
}
// Section degree k of a filter type: 2 for lowpass and highpass, 4 for the
// band types.
inline std::int64_t IIRSectionDegree(std::int32_t type) {
  return IsIIRBandType(type) ? 4 : 2;
}
// Length L of the direct form: N+1, or 2N+1 for the band types.
inline std::int64_t IIRDirectFormLength(std::int32_t type, std::int32_t order) {
  return (IsIIRBandType(type) ? 2 : 1) * static_cast<std::int64_t>(order) + 1;
}

// A new record for type and order, a, b and state cleared, no reset
// pending; null when order < 1, the type is not 0..3, a count does not fit
// 32 bits or the block cannot be had.
IIRFilter* AllocateIIRFilter(std::int32_t type, std::int32_t order);
void FreeIIRFilter(IIRFilter* filter);
void RequestIIRFilterReset(IIRFilter* filter);

// Filters x[0..n-1] into y (which may be x) through the sections in direct
// form II, carrying the state.  -20066 for a null or inconsistent record,
// then a pending reset is carried out, then -20003 for n < 1.
StatusCode IIRCascadeFilter(const double* x, std::int32_t n, IIRFilter* filter,
                            double* y);

// Multiplies the sections out: a[0] = 1, a[1..L-1], b[0..L-1].  Statuses in
// the order -20066 (null record), -20021, -20061, -20066 (counts, lengths),
// -20001; nothing is written on failure.
StatusCode IIRFilterToDirectForm(const IIRFilter* filter, double* a,
                                 std::int32_t aLen, double* b,
                                 std::int32_t bLen);

}  // namespace qen
