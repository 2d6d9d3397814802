// Arithmetic and linear-algebra calls for the root finders that work on
// either real or complex coefficients: one traits struct per scalar type, so
// that each algorithm is written once as a template.
#pragma once
#include <cmath>
#include <cstdint>

#include "fft/convolution.h"
#include "frame/complex_ops.h"
#include "frame/memory.h"
#include "linalg/eigen.h"
#include "linalg/matrix_products.h"
#include "linalg/qr_decomposition.h"
#include "linalg/special_matrices.h"
#include "linalg/svd.h"
#include "linalg/transpose.h"
#include "quenmath.h"

namespace qen {

// Supplies the scalar operations and matrix calls that differ between real and complex
// coefficients under one set of names. A template algorithm picks RootScalar<T> and calls through
// it, so both specializations must keep matching names and parameter lists. The primary template
// has no definition, so any type without a specialization fails to compile. Everything is static
// and stateless; the matrix wrappers hand back the status of the routine they call, and the caller
// has to check it.
template <typename T>
struct RootScalar;

// Conjugation is the identity here, yet it is still provided so that shared code can be written
// for the complex case and stay correct for real data.
template <>
struct RootScalar<double> {
  // Ratio of consecutive smallest singular values that marks a GCD degree.
  static constexpr double kSingularRatio = 5e-05;
  static double Zero() { return 0.0; }
  static double One() { return 1.0; }
  // Lifts a real factor into the scalar type, as in S::Div(p[k], S::Real(sk)), so one expression
  // compiles for both types.
  static double Real(double x) { return x; }
  static double Add(double a, double b) { return a + b; }
  static double Sub(double a, double b) { return a - b; }
  static double Mul(double a, double b) { return a * b; }
  static double Div(double a, double b) { return a / b; }
  static double Scale(double s, double a) { return s * a; }
  static double Conj(double a) { return a; }
  static double Abs(double a) { return std::fabs(a); }
  // An exact test without tolerance: -0.0 counts as zero, while a tiny value or NaN does not.
  static bool IsZero(double a) { return a == 0.0; }
  static bool IsOne(double a) { return a == 1.0; }
  static bool Equal(double a, double b) { return a == b; }
  // Roots are reported as ComplexValue even for real coefficients, so real results pass through
  // here.
  static ComplexValue ToComplex(double a) { return {a, 0.0}; }
  static bool HasNonFinite(const double* x, std::int32_t n) {
    return RealArrayHasNonFinite(x, n) != 0;
  }
  // S holds plain doubles in both specializations, because singular values are real even for a
  // complex matrix.
  static StatusCode Svd(const double* A, std::int32_t m, std::int32_t n,
                        double* U, double* S, double* V) {
    return SvdDecompose(A, m, n, U, S, V, 0);
  }
  static StatusCode Qr(const double* A, std::int32_t m, std::int32_t n,
                       double* Q, double* R) {
    return QrHouseholder(A, m, n, 1, Q, R);
  }
  // out = A^T (the adjoint of a real matrix).
  static StatusCode Adjoint(const double* A, std::int32_t m, std::int32_t n,
                            double* out) {
    return TransposeMatrix(A, m, n, out);
  }
  static StatusCode MatVec(const double* A, std::int32_t m, std::int32_t n,
                           const double* x, double* y) {
    return MatrixVectorProduct(A, m, n, x, y);
  }
  static StatusCode Convolve(const double* x, std::int32_t nx, const double* y,
                             std::int32_t ny, double* out) {
    // The method is fixed to the direct one in both specializations, so neither type goes through
    // a transform.
    return RealConvolve(x, nx, y, ny, kConvolveDirect, out);
  }
  static StatusCode Companion(const double* c, std::int32_t n, double* M) {
    return CompanionMatrix(c, n, M);
  }
  // The output is complex although A is real, since a real matrix can have conjugate pairs of
  // eigenvalues. The null argument stands where an eigenvector array would go; only values are
  // wanted.
  static StatusCode Eigenvalues(const double* A, std::int32_t n,
                                ComplexValue* values) {
    return EigenGeneral(A, n, 0, values, nullptr);
  }
};

template <>
struct RootScalar<ComplexValue> {
  // A thousand times smaller than the real ratio, so shared code has to read it through the traits
  // struct and not hard-code either number.
  static constexpr double kSingularRatio = 5e-08;
  static ComplexValue Zero() { return {0.0, 0.0}; }
  static ComplexValue One() { return {1.0, 0.0}; }
  static ComplexValue Real(double x) { return {x, 0.0}; }
  static ComplexValue Add(ComplexValue a, ComplexValue b) {
    return {a.re + b.re, a.im + b.im};
  }
  static ComplexValue Sub(ComplexValue a, ComplexValue b) {
    return {a.re - b.re, a.im - b.im};
  }
  static ComplexValue Mul(ComplexValue a, ComplexValue b) {
    ComplexValue z;
    ComplexMultiply(a.re, a.im, b.re, b.im, &z.re, &z.im);
    return z;
  }
  static ComplexValue Div(ComplexValue a, ComplexValue b) {
    ComplexValue z;
    ComplexDivide(a.re, a.im, b.re, b.im, &z.re, &z.im);
    return z;
  }
  // Multiplies each part on its own. A full complex product with {s, 0} would add cross terms,
  // which turn into NaN when an operand is infinite.
  static ComplexValue Scale(double s, ComplexValue a) {
    return {s * a.re, s * a.im};
  }
  static ComplexValue Conj(ComplexValue a) { return {a.re, -a.im}; }
  static double Abs(ComplexValue a) { return ComplexModulus(a.re, a.im); }
  // Both parts must be zero; a purely imaginary coefficient such as {0, 1} is non-zero and still
  // counts towards the degree.
  static bool IsZero(ComplexValue a) { return a.re == 0.0 && a.im == 0.0; }
  static bool IsOne(ComplexValue a) { return a.re == 1.0 && a.im == 0.0; }
  // Compares part by part and exactly, so a value with a NaN part is not equal even to itself.
  static bool Equal(ComplexValue a, ComplexValue b) {
    return a.re == b.re && a.im == b.im;
  }
  static ComplexValue ToComplex(ComplexValue a) { return a; }
  static bool HasNonFinite(const ComplexValue* x, std::int32_t n) {
    // The cast relies on ComplexValue being two adjacent doubles, re then im. The count passed
    // stays n complex values, not 2n doubles.
    return ComplexArrayHasNonFinite(reinterpret_cast<const double*>(x), n) != 0;
  }
  static StatusCode Svd(const ComplexValue* A, std::int32_t m, std::int32_t n,
                        ComplexValue* U, double* S, ComplexValue* V) {
    return ComplexSvdDecompose(A, m, n, U, S, V, 0);
  }
  static StatusCode Qr(const ComplexValue* A, std::int32_t m, std::int32_t n,
                       ComplexValue* Q, ComplexValue* R) {
    return ComplexQrHouseholder(A, m, n, 1, Q, R);
  }
  // out = A^H.
  static StatusCode Adjoint(const ComplexValue* A, std::int32_t m,
                            std::int32_t n, ComplexValue* out) {
    // Conjugates as well as transposes; a plain transpose would not give the adjoint that the
    // shared algorithms expect from this name.
    return ConjugateTransposeMatrix(A, m, n, out);
  }
  static StatusCode MatVec(const ComplexValue* A, std::int32_t m,
                           std::int32_t n, const ComplexValue* x,
                           ComplexValue* y) {
    return ComplexMatrixVectorProduct(A, m, n, x, y);
  }
  static StatusCode Convolve(const ComplexValue* x, std::int32_t nx,
                             const ComplexValue* y, std::int32_t ny,
                             ComplexValue* out) {
    // The output comes before the method argument here, the reverse of the RealConvolve order.
    return ComplexConvolve(x, nx, y, ny, out, kConvolveDirect);
  }
  static StatusCode Companion(const ComplexValue* c, std::int32_t n,
                              ComplexValue* M) {
    return ComplexCompanionMatrix(c, n, M);
  }
  // Same contract as the real version, so the fallback can store its values without knowing T.
  static StatusCode Eigenvalues(const ComplexValue* A, std::int32_t n,
                                ComplexValue* values) {
    return ComplexEigenGeneral(A, n, 0, values, nullptr);
  }
};

}  // namespace qen
