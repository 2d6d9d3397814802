// Spence's function, the dilogarithm in the form Li2(1 - x).
#pragma once

namespace qen {

// Li2(1 - x) = -integral from 1 to x of ln(t)/(t - 1) for x >= 0.
double Dilogarithm(double x);

}  // namespace qen
