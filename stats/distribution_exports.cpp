// Entry points of the probability distributions; each forwards to one
// routine of stats/distributions.
#include "quenmath.h"
#include "stats/distributions.h"

extern "C" {

StatusCode QenFunc83(double f, int32_t dof1, int32_t dof2, double* p) {
  return qen::FDistribution(f, dof1, dof2, p);
}

StatusCode QenFunc104(double p, int32_t dof1, int32_t dof2, double* f) {
  return qen::InverseFDistribution(p, dof1, dof2, f);
}

// Unlike the t, F and chi-square inverses, a NaN p gives NaN with a success status.
StatusCode QenFunc106(double p, double* x) { return qen::InverseNormal(p, x); }

StatusCode QenFunc107(double p, int32_t dof, double* t) {
  return qen::InverseStudentT(p, dof, t);
}

// Here p is checked before dof: p = 2 with dof = 0 reports the probability, while QenFunc107
// reports the degrees of freedom.
StatusCode QenFunc108(double p, int32_t dof, double* x) {
  return qen::InverseChiSquare(p, dof, x);
}

StatusCode QenFunc134(double x, double* p) {
  return qen::NormalDistribution(x, p);
}

StatusCode QenFunc181(double t, int32_t dof, double* p) {
  return qen::StudentTDistribution(t, dof, p);
}

// A NaN x returns success, unlike QenFunc83 and QenFunc181.
StatusCode QenFunc190(double x, int32_t dof, double* p) {
  return qen::ChiSquareDistribution(x, dof, p);
}

}  // extern "C"
