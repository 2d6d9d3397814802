// Complete and incomplete elliptic integrals of the first and second kind
// and the Jacobi elliptic functions, all in the parameter m = k^2, 0 <= m <= 1.
#pragma once

namespace qen {

// K(m); +infinity (a pole) at m = 1.
double EllipticK(double m);
// E(m); 1 at m = 1.
double EllipticE(double m);
// F(phi | m) for any real phi (odd in phi, F(phi + pi | m) = F(phi | m) + 2 K(m)).
double EllipticF(double phi, double m);
// E(phi | m) for any real phi.
double EllipticEIncomplete(double phi, double m);
// sn, cn and dn of u into the targets that are not null; returns the
// amplitude am(u | m).  For a NaN or infinite argument or m outside [0, 1]
// it returns NaN and writes nothing.
double JacobiElliptic(double u, double m, double* cn, double* sn, double* dn);

}  // namespace qen
