// The prime codelet radices 11 to 43 in the real pass templates of
// real_pass_bodies.h: their complex bodies (the overloads of
// codelet_body::Dft in prime_codelet_bodies.h) serve the pair columns of the
// twiddle passes, and the overload of real_body::RealDft below their real
// bodies for the first passes.  The templates of real_pass_bodies.h bind
// these names where they are defined, so a file that runs them on a prime
// radix includes this header before real_pass_bodies.h.
#pragma once

#include "fft/codelets/prime_codelet_bodies.h"
#include "fft/codelets/real_codelet_bodies.h"

namespace qen::real_body {

// The real body of the prime radix R with the interface of the bodies of
// real_codelet_bodies.h: samples x[0 .. R-1] (any array of values), the
// half-complex spectrum to y (this overload is the more constrained one).
template <int R, typename X, typename V>
  requires(codelet_body::IsPrimeCodeletRadix(R))
inline __attribute__((always_inline)) void RealDft(X x, V* y) {
  codelet_body::PrimeRealDft<R>(x, y);
}

}  // namespace qen::real_body
