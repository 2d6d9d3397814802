// Confluent and Gauss hypergeometric functions, Tricomi's U, the parabolic
// cylinder function D_v and the Struve function H_v.
#pragma once

#include <cstdint>

namespace qen {

double Hypergeometric1F1(double a, double b, double x);
double Hypergeometric2F1(double a, double b, double c, double x);
double TricomiU(double a, double b, double x);
double ParabolicCylinderD(double v, double x);
double StruveH(double v, double x);

// The series and expansions behind them; each writes an estimate of its
// relative error through err.
double Hypergeometric1F1Series(double a, double b, double x, double* err);
double Hypergeometric1F1Asymptotic(double a, double b, double x, double* err);
double Hypergeometric2F0(double a, double b, double x, std::int32_t type, double* err);
double Hypergeometric2F1Series(double a, double b, double c, double x);
double TricomiUSeries(double a, double b, double x, double* err);
double Hypergeometric1F2(double a, double b, double c, double x, double* err);
double Hypergeometric3F0(double a, double b, double c, double x, double* err);

// 1/gamma(x), 0 at the poles, finite (or a signed infinity) where gamma(x)
// over- or underflows.
double ReciprocalGamma(double x);

}  // namespace qen
