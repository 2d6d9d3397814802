// Linear-phase FIR filters with equiripple weighted error, designed by the
// Remez exchange on a dense frequency grid (McClellan-Parks-Rabiner form).
#pragma once

#include <cstdint>

#include "frame/status.h"

namespace qen {

// Design types of the general design: 1 multiband (symmetric taps),
// 2 differentiator, 3 Hilbert transformer, any other value a plain
// antisymmetric design.
inline constexpr std::int32_t kEquirippleMultiband = 1;
inline constexpr std::int32_t kEquirippleDifferentiator = 2;
inline constexpr std::int32_t kEquirippleHilbert = 3;

// Designs nTaps coefficients for nBands bands; band j runs from edges[2j] to
// edges[2j+1] Hz with desired value desired[j] and weight weights[j].  On
// convergence writes coef and the final weighted deviation into *delta and
// returns 0.  Argument failures (-20031, -20003, -20023, -20020, -20033,
// -20001) write nothing.  A failing exchange (-20031) leaves coef unwritten;
// *delta then holds the last deviation when the iteration limit was reached
// and is not written when the deviation fell or the interpolation broke down.
// maxIterations below 1 means 100.
StatusCode DesignEquirippleFir(std::int32_t nBands, const double* desired,
                               const double* weights, double fs,
                               const double* edges, std::int32_t designType,
                               std::int32_t nTaps, std::int32_t maxIterations,
                               double* coef, double* delta);

// The four fixed-band designs through the general one (type 1, weights 1).
// They always write *delta: |deviation| when the design produced one, NaN
// otherwise.  Highpass and bandstop refuse an even nTaps with -20033 first.
StatusCode EquirippleLowpass(double fs, double fPass, double fStop,
                             std::int32_t nTaps, double* coef, double* delta);
StatusCode EquirippleHighpass(double fs, double fStop, double fPass,
                              std::int32_t nTaps, double* coef, double* delta);
StatusCode EquirippleBandpass(double fs, double fStop1, double fPass1,
                              double fPass2, double fStop2, std::int32_t nTaps,
                              double* coef, double* delta);
StatusCode EquirippleBandstop(double fs, double fPass1, double fStop1,
                              double fStop2, double fPass2, std::int32_t nTaps,
                              double* coef, double* delta);

}  // namespace qen
