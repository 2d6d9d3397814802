// Airy functions Ai, Bi and their derivatives.
#pragma once

namespace qen {

// Writes Ai(x) and Bi(x) through ai and bi (either may be null: that target is
// skipped).  The derivatives are formed only when aip is not null, and then
// both aip and bip are written (bip must then be valid).
void AiryFunctions(double x, double* ai, double* bi, double* aip, double* bip);

}  // namespace qen
