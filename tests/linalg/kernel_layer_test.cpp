// The kernel layer: workspace lengths, the meaning of info, the presets,
// the column-major images, and LAPACK's handling of an illegal argument.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "linalg/lapack_kernels.h"
#include "linalg_test_util.h"

namespace qen {
namespace {

TEST(KernelLayer, WorkspaceLengthTruncatesAndBounds) {
  struct Case {
    double optimum;
    StatusCode status;
    lapack_int lwork;
  };
  const Case cases[] = {
      {0.0, kSuccess, 1},          {0.9, kSuccess, 1},
      {1.0, kSuccess, 1},          {57.99, kSuccess, 57},
      {2147483647.0, kSuccess, 2147483647},
      {2147483648.0, kNoMemory, -5}, {1e300, kNoMemory, -5},
      {NAN, kNoMemory, -5},        {INFINITY, kNoMemory, -5},
      {-3.0, kSuccess, 1},
  };
  for (const Case& c : cases) {
    lapack_int lwork = -5;
    EXPECT_EQ(WorkspaceLength(c.optimum, &lwork), c.status) << c.optimum;
    EXPECT_EQ(lwork, c.lwork) << c.optimum;
  }
}

TEST(KernelLayer, InfoMapping) {
  EXPECT_EQ(MapLapackInfo(0, kMatrixSingular), kSuccess);
  EXPECT_EQ(MapLapackInfo(3, kMatrixSingular), kMatrixSingular);
  EXPECT_EQ(MapLapackInfo(1, kWarnMatrixSingular), kWarnMatrixSingular);
  EXPECT_EQ(MapLapackInfo(-1, kMatrixSingular), kAlgorithmFailure);
  EXPECT_EQ(MapLapackInfo(-12, kNotPositiveDefinite), kAlgorithmFailure);
}

TEST(KernelLayer, Presets) {
  double value = 1.0;
  PresetNaN(&value);
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  EXPECT_EQ(bits, 0x7ff8000000000000u);
  std::int32_t rank = 7;
  PresetRank(&rank);
  EXPECT_EQ(rank, -1);
  EXPECT_STREQ(RawBufferTriangle(true), "U");
  EXPECT_STREQ(RawBufferTriangle(false), "L");
}

TEST(KernelLayer, ColumnMajorImagesRoundTrip) {
  // B is 3 x 2; the block has leading dimension 4 and its fourth row must
  // stay as it was.
  const std::vector<double> B = {1, 2, 3, 4, 5, 6};
  std::vector<double> block(8, -1.0);
  CopyRowsToColumns(B.data(), 3, 2, 4, block.data());
  EXPECT_EQ(block, (std::vector<double>{1, 3, 5, -1, 2, 4, 6, -1}));
  std::vector<double> X(6, 0.0);
  CopyColumnsToRows(block.data(), 4, 3, 2, X.data());
  EXPECT_EQ(X, B);

  const std::vector<ComplexValue> C = {{1, -1}, {2, -2}, {3, -3}, {4, -4}};
  std::vector<ComplexValue> cblock(6, ComplexValue{9, 9});
  ComplexCopyRowsToColumns(C.data(), 2, 2, 3, cblock.data());
  EXPECT_EQ(cblock[1].re, 3.0);
  EXPECT_EQ(cblock[1].im, -3.0);
  EXPECT_EQ(cblock[2].re, 9.0);
  EXPECT_EQ(cblock[3].re, 2.0);
  std::vector<ComplexValue> Y(4);
  ComplexCopyColumnsToRows(cblock.data(), 3, 2, 2, Y.data());
  EXPECT_EQ(testing::MaxDifference(Y, C), 0.0);
}

TEST(KernelLayer, WorkspaceQueryRunsTwice) {
  // dgeqrf on a 5 x 3 matrix: the query, then the factorization.
  std::vector<double> A = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16};
  std::vector<double> tau(3);
  const lapack_int m = 5;
  const lapack_int n = 3;
  lapack_int info = 99;
  int calls = 0;
  const StatusCode status = RunWithQueriedWorkspace<double>(
      [&](double* work, lapack_int lwork) {
        ++calls;
        LAPACK_dgeqrf(&m, &n, A.data(), &m, tau.data(), work, &lwork, &info);
      },
      &info);
  EXPECT_EQ(status, kSuccess);
  EXPECT_EQ(info, 0);
  EXPECT_EQ(calls, 2);
  // |R[0][0]| is the norm of the first column.
  EXPECT_NEAR(std::fabs(A[0]), std::sqrt(1.0 + 4 + 9 + 16 + 25), 1e-13);
}

TEST(KernelLayer, WorkspaceFailureIsReported) {
  const lapack_int m = 4;
  std::vector<double> A(16, 1.0);
  std::vector<double> tau(4);
  lapack_int info = 0;
  testing::FailAllocation(1);
  const StatusCode status = RunWithQueriedWorkspace<double>(
      [&](double* work, lapack_int lwork) {
        LAPACK_dgeqrf(&m, &m, A.data(), &m, tau.data(), work, &lwork, &info);
      },
      &info);
  testing::FailAllocation(0);
  EXPECT_EQ(status, kNoMemory);
}

// An illegal argument reaches LAPACK's error handler.  The handler the
// library resolves is OpenBLAS's, which reports and returns, so the process
// carries on with info < 0, which the kernel layer maps to -20999.  Run in a
// forked child, since a different handler could end the process.
TEST(KernelLayerDeathTest, IllegalArgumentReturnsToTheCaller) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const lapack_int n = -1;
        const lapack_int nrhs = 1;
        const lapack_int ld = 1;
        double a = 1.0;
        double b = 1.0;
        lapack_int pivot = 0;
        lapack_int info = 0;
        LAPACK_dgesv(&n, &nrhs, &a, &ld, &pivot, &b, &ld, &info);
        std::_Exit(MapLapackInfo(info, kMatrixSingular) == kAlgorithmFailure ? 42 : 1);
      },
      ::testing::ExitedWithCode(42), "");
}

}  // namespace
}  // namespace qen
