// Single-sided spectra of sampled signals for display and measurement:
// amplitude and phase, auto and cross power, transfer functions, averaged
// network functions, spectral division, the power and frequency of a
// spectral peak, and the conversion of a spectrum into a display unit.
//
// Single-sided outputs hold bins 0 .. n/2 - 1 (bin 0 also when n = 1, where
// the export writes it); df receives 1/(n dt).  Every routine takes one
// scratch block for its copies and spectra and frees it on every path; -20003
// for n < 1, -20001 when scratch cannot be had, or the status of a failing
// transform, each with the outputs untouched.
#pragma once

#include <cstdint>

#include "frame/status.h"

namespace qen {

StatusCode AmplitudePhaseSpectrum(const double* x, std::int32_t n, std::int32_t unwrap,
                                  double dt, double* amplitude, double* phase, double* df);
StatusCode SingleSidedPowerSpectrum(const double* x, std::int32_t n, double dt,
                                    double* power, double* df);
StatusCode SingleSidedCrossSpectrum(const double* x, const double* y, std::int32_t n,
                                    double dt, double* magnitude, double* phase, double* df);
StatusCode TransferFunction(const double* x, const double* y, std::int32_t n, double dt,
                            double* magnitude, double* phase, double* df);
StatusCode SpectralDivision(const double* x, const double* y, std::int32_t n, double* z);
StatusCode AveragedNetworkFunctions(const double* x, const double* y, std::int32_t n,
                                    std::int32_t frames, double dt, double* crossMagnitude,
                                    double* crossPhase, double* transferMagnitude,
                                    double* transferPhase, double* coherence,
                                    double* impulse, double* df);
StatusCode SpectralPeak(const double* power, std::int32_t n, double searchFrequency,
                        double enbw, double df, std::int32_t span, double* peakFrequency,
                        double* peakPower);
StatusCode SpectrumUnitConversion(const double* in, std::int32_t n, std::uint32_t kind,
                                  std::uint32_t scale, std::uint32_t mode, double a, double b,
                                  double* out, char* unit);

}  // namespace qen
