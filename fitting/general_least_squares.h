// Weighted linear least squares: the k coefficients c minimising
// sum_i |w_i| (sum_j H_ij c_j - y_i)^2 for a row-major n x k design matrix
// H, by one of seven algorithm codes:
//   0     SVD of the weighted matrix, every singular value > 0 used;
//   1,2,3 Householder QR and back substitution (the three codes alike);
//   4     normal equations H^T W H c = H^T W y by LU;
//   5     normal equations by Cholesky;
//   6     SVD keeping the singular values above n * S[0] * DBL_EPSILON (the
//         minimum-norm solution of a numerically rank-deficient problem).
// The covariance is (H^T W H)^-1 (the pseudo-inverse over the kept singular
// values for the SVD codes), not scaled by the residual variance.
#pragma once

#include <cstdint>

#include "frame/status.h"

namespace qen {

// weights (n or null: all 1), bestFit (n), mse and covariance (k x k) may be
// null.  Codes in order: k < 1: -20021; n < k: -20037; algorithm > 6:
// -20061; an infinite, NaN or extreme value in H, y or the weights: -20068
// (nothing written); scratch: -20001; then those of the kernels (-20041 for
// an exact zero on R's diagonal or an exactly singular normal matrix,
// -20071 when Cholesky fails, -20062 when the SVD does not converge).
// bestFit = H c and mse = the weighted mean squared error are written
// together, only on success and only when both are given.  On an error
// coef and covariance may be partly written.
StatusCode SolveGeneralLeastSquares(const double* H, std::int32_t n,
                                    std::int32_t k, const double* y,
                                    const double* weights, double* coef,
                                    double* bestFit, double* mse,
                                    double* covariance, std::uint32_t algorithm);

// The coefficients from the economy SVD U (n x k), S (k), V (k x k) of the
// weighted matrix and the weighted right-hand side b (n): the sum over the
// singular values S[i] > threshold of (b^T U)_i / S[i] times column i of V.
// -20001 when its scratch cannot be had (coef untouched).
StatusCode SolveFromSvd(const double* U, const double* S, const double* V,
                        const double* b, double threshold, double* coef,
                        std::int32_t n, std::int32_t k);

// x[j * stride] *= factor for j < count.
void ScaleStridedVector(double* x, std::int32_t count, std::int64_t stride,
                        double factor);

// dst[j * dstStride] += factor * src[j * srcStride] for j < count.
void AddScaledStridedVector(double* dst, std::int32_t count, const double* src,
                            double factor, std::int64_t srcStride,
                            std::int64_t dstStride);

}  // namespace qen
