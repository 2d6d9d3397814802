// Goodness of fit against closed-form sums, and the point removals against
// small hand tables.
#include "fitting/goodness_of_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "frame/memory.h"
#include "frame/status.h"
#include "quenmath.h"

namespace qen {
namespace {

// Calls QenFunc284 for three outputs (sse, r2, rmse) and compares them with values worked out by
// hand, then calls QenFunc296 and QenFunc297, which delete points from parallel x, y and w arrays
// in place and lower n. The removal tests start from a fresh SixPoints() table, since a successful
// call overwrites its arrays. Outputs are often preset to a marker such as NaN, -5 or -7, so a
// value that was not written, or was written on an error path, shows up.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(GoodnessOfFit, SumsAndDegreesOfFreedom) {
  // y = 1..10, fit off by +-0.5 alternately: SSE = 2.5, mean 5.5,
  // SST = sum (i - 5.5)^2 = 82.5.
  std::vector<double> y(10), f(10);
  for (int i = 0; i < 10; ++i) {
    y[i] = i + 1.0;
    f[i] = y[i] + (i % 2 == 0 ? 0.5 : -0.5);
  }
  struct Case {
    std::int32_t dof;
    double dofUsed;
  };
  // A dof below 1 is replaced by n - 2, so 0 and -3 both divide by 8. From 1 up to n - 1 it is
  // used as given: dof 4 gives sqrt(2.5 / 4), about 0.79.
  for (const Case c : {Case{0, 8.0}, Case{-3, 8.0}, Case{4, 4.0}, Case{9, 9.0}}) {
    double sse = kNaN, r2 = kNaN, rmse = kNaN;
    ASSERT_EQ(QenFunc284(y.data(), f.data(), nullptr, 10, c.dof, &sse, &r2, &rmse), kSuccess);
    EXPECT_DOUBLE_EQ(sse, 2.5);
    EXPECT_DOUBLE_EQ(r2, 1.0 - 2.5 / 82.5);
    EXPECT_DOUBLE_EQ(rmse, std::sqrt(2.5 / c.dofUsed)) << c.dof;
  }
}

// Signed weights: a negative weight lowers both sums by its point's share.
TEST(GoodnessOfFit, SignedWeights) {
  const std::vector<double> y = {1.0, 2.0, 4.0, 5.0};  // mean 3
  const std::vector<double> f = {1.5, 2.0, 3.0, 5.0};
  const std::vector<double> w = {2.0, 1.0, -1.0, 0.5};
  double sse = kNaN, r2 = kNaN, rmse = kNaN;
  ASSERT_EQ(QenFunc284(y.data(), f.data(), w.data(), 4, 0, &sse, &r2, &rmse), kSuccess);
  const double wantSse = 2.0 * 0.25 + 0.0 - 1.0 * 1.0 + 0.0;
  // Deviations are taken from the plain mean 3; the weighted mean would be (2 + 2 - 4 + 2.5) / 2.5
  // = 1. The total is 8 + 1 - 1 + 2 = 10 and SSE is -0.5, so r2 comes to 1.05, above 1.
  const double wantSst = 2.0 * 4.0 + 1.0 * 1.0 - 1.0 * 1.0 + 0.5 * 4.0;
  EXPECT_DOUBLE_EQ(sse, wantSse);
  EXPECT_DOUBLE_EQ(r2, 1.0 - wantSse / wantSst);
  EXPECT_TRUE(std::isnan(rmse));  // sqrt of a negative sum
}

// Data near 1e8: the sums of the differences, not their cancelled
// expansion.
TEST(GoodnessOfFit, DataFarFromZero) {
  std::vector<double> y, f;
  double sst = 0.0;
  for (int i = 0; i < 20; ++i) {
    // The offsets cancel in pairs, so the mean stays exactly 1e8 + 19. Squares of such data are
    // near 1e16, where doubles are 2 apart, so an expanded sum would lose an SSE of 1.25.
    const double e = i % 2 == 0 ? 0.25 : -0.25;
    y.push_back(1e8 + 2.0 * i + e);
    f.push_back(1e8 + 2.0 * i);
    sst += (2.0 * i - 19.0 + e) * (2.0 * i - 19.0 + e);  // mean 1e8 + 19
  }
  const std::vector<double> w(20, 1.0);
  // Unit weights must give the same results as no weights. The cast gives both list elements one
  // type, which the braced list needs.
  for (const double* weights : {static_cast<const double*>(nullptr), w.data()}) {
    double sse = kNaN, r2 = kNaN, rmse = kNaN;
    ASSERT_EQ(QenFunc284(y.data(), f.data(), weights, 20, 0, &sse, &r2, &rmse), kSuccess);
    EXPECT_DOUBLE_EQ(sse, 20 * 0.0625);
    EXPECT_DOUBLE_EQ(r2, 1.0 - 1.25 / sst);
    EXPECT_DOUBLE_EQ(rmse, std::sqrt(1.25 / 18.0));
  }
}

TEST(GoodnessOfFit, ConstantDataAndTwoPoints) {
  const std::vector<double> y = {3.0, 3.0, 3.0};
  const std::vector<double> perfect = {3.0, 3.0, 3.0}, off = {3.0, 3.5, 3.0};
  double sse = kNaN, r2 = kNaN, rmse = kNaN;
  ASSERT_EQ(QenFunc284(y.data(), perfect.data(), nullptr, 3, 0, &sse, &r2, &rmse), kSuccess);
  // SSE and SST are both 0 here; r2 is expected to be 1, not the NaN of 0 / 0.
  EXPECT_EQ(r2, 1.0);
  ASSERT_EQ(QenFunc284(y.data(), off.data(), nullptr, 3, 0, &sse, &r2, &rmse), kSuccess);
  // SSE is 0.25 over an SST of 0. The expected sign is plus, whereas evaluating 1 - SSE / SST
  // directly would give minus infinity.
  EXPECT_EQ(r2, kInf);
  // n = 2 and dof < 1: dof 0, so the RMSE is sqrt(SSE / 0).
  const std::vector<double> y2 = {1.0, 2.0};
  const std::vector<double> f2 = {1.0, 2.5};
  ASSERT_EQ(QenFunc284(y2.data(), f2.data(), nullptr, 2, 0, &sse, &r2, &rmse), kSuccess);
  EXPECT_EQ(rmse, kInf);
  // A perfect fit with dof 0 makes the RMSE sqrt(0 / 0), hence NaN, while r2 is still defined
  // because SST is 0.5.
  ASSERT_EQ(QenFunc284(y2.data(), y2.data(), nullptr, 2, -1, &sse, &r2, &rmse), kSuccess);
  EXPECT_TRUE(std::isnan(rmse));
  EXPECT_EQ(r2, 1.0);
}

TEST(GoodnessOfFit, ChecksInOrder) {
  const std::vector<double> y(10, 1.0);
  double sse = -5.0, r2 = -5.0, rmse = -5.0;
  // Both arguments are out of range, and the sample count is reported first. Further down, dof 10
  // with n = 10 is refused, so dof must stay below n.
  EXPECT_EQ(QenFunc284(y.data(), y.data(), nullptr, 1, 20, &sse, &r2, &rmse), kSamplesBelowTwo);
  EXPECT_EQ(QenFunc284(y.data(), y.data(), nullptr, -1, 0, &sse, &r2, &rmse), kSamplesBelowTwo);
  EXPECT_EQ(QenFunc284(y.data(), y.data(), nullptr, 10, 10, &sse, &r2, &rmse),
            kDegreesOfFreedom);
  EXPECT_EQ(sse, -5.0);
  EXPECT_EQ(r2, -5.0);
  EXPECT_EQ(rmse, -5.0);
}

struct Points {
  std::vector<double> x, y, w;
};

// Each weight is its x plus 10, so a kept weight tells which point it came from. The NaN in y
// makes whole-vector comparison of y fail even when nothing changed, so the tests compare x and w
// as vectors and y at most element by element.
Points SixPoints() {
  return {{0.0, 1.0, 2.0, 3.0, 4.0, 5.0},
          {5.0, 1.0, 3.0, kNaN, 4.9, 0.0},
          {10.0, 11.0, 12.0, 13.0, 14.0, 15.0}};
}

TEST(RemovePoints, ByIndex) {
  Points p = SixPoints();
  std::int32_t n = 6;
  // Unsorted and with a repeat: index 4 is removed once, so n drops from 6 to 4, and the survivors
  // keep their order.
  const std::vector<std::int32_t> indices = {4, 1, 4};
  ASSERT_EQ(QenFunc296(p.x.data(), p.y.data(), p.w.data(), &n, indices.data(), 3), kSuccess);
  ASSERT_EQ(n, 4);
  const std::vector<double> wantX = {0.0, 2.0, 3.0, 5.0}, wantW = {10.0, 12.0, 13.0, 15.0};
  EXPECT_EQ(std::vector<double>(p.x.begin(), p.x.begin() + 4), wantX);
  EXPECT_EQ(std::vector<double>(p.w.begin(), p.w.begin() + 4), wantW);
  EXPECT_EQ(p.y[0], 5.0);
  EXPECT_EQ(p.y[1], 3.0);
  EXPECT_TRUE(std::isnan(p.y[2]));
  // Without weights.
  Points q = SixPoints();
  n = 6;
  const std::vector<std::int32_t> first = {0};
  ASSERT_EQ(QenFunc296(q.x.data(), q.y.data(), nullptr, &n, first.data(), 1), kSuccess);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(q.x[0], 1.0);
}

TEST(RemovePoints, ByIndexErrorsChangeNothing) {
  // In the first list 2 is valid and 6 is one past the end, so the whole list has to be checked
  // before a point is moved.
  const std::vector<std::int32_t> bad = {2, 6}, negative = {-1};
  struct Case {
    std::int32_t n;
    const std::vector<std::int32_t>* indices;
    std::int32_t nIndices;
    StatusCode want;
  };
  const std::vector<Case> cases = {
      {0, &bad, 2, kSamplesNotPositive}, {6, &bad, 0, kSamplesNotPositive},
      {6, &bad, 2, kIndexRange},         {6, &negative, 1, kIndexRange},
  };
  for (const Case& c : cases) {
    Points p = SixPoints();
    std::int32_t n = c.n;
    EXPECT_EQ(QenFunc296(p.x.data(), p.y.data(), p.w.data(), &n, c.indices->data(), c.nIndices),
              c.want);
    EXPECT_EQ(n, c.n);
    EXPECT_EQ(p.x, SixPoints().x);
    EXPECT_EQ(p.w, SixPoints().w);
  }
}

TEST(RemovePoints, ByRange) {
  struct Case {
    std::uint32_t type;
    // Types 0 and 1 take one pair, for y and x in turn, in either order. Type 2 takes an x pair,
    // then a y pair, and ignores values after the fourth.
    std::vector<double> bounds;
    // Ascending original indices. In the type 2 case points 0 and 5 fail both the x and the y
    // test, yet each is listed once.
    std::vector<std::int32_t> removed;
  };
  const std::vector<Case> cases = {
      // y in (1, 5) stays; 5 and 1 are on the bounds; NaN stays.
      {0, {5.0, 1.0}, {0, 1, 5}},
      {1, {0.5, 4.0}, {0, 4, 5}},
      // x in (0, 5) and y in (0.5, 4.95)
      {2, {5.0, 0.0, 0.5, 4.95, 99.0}, {0, 5}},
  };
  for (const Case& c : cases) {
    Points p = SixPoints();
    const Points before = SixPoints();
    std::int32_t n = 6;
    std::vector<std::int32_t> removed(6, -7);
    // Holds the capacity of removed on entry and the number of removed points on return.
    std::int32_t count = 6;
    ASSERT_EQ(QenFunc297(p.x.data(), p.y.data(), p.w.data(), &n, c.type, c.bounds.data(),
                         static_cast<std::int32_t>(c.bounds.size()), removed.data(), &count),
              kSuccess)
        << c.type;
    ASSERT_EQ(count, static_cast<std::int32_t>(c.removed.size()));
    EXPECT_EQ(std::vector<std::int32_t>(removed.begin(), removed.begin() + count), c.removed);
    // The entry after the last index must keep its marker; the cases remove at most 3 of 6, so
    // this read stays in bounds.
    EXPECT_EQ(removed[count], -7);
    ASSERT_EQ(n, 6 - count);
    // Walks the original points, skipping the removed ones, so next is the place where each
    // survivor must now sit.
    std::int32_t next = 0;
    std::size_t r = 0;
    for (std::int32_t i = 0; i < 6; ++i) {
      if (r < c.removed.size() && c.removed[r] == i) {
        ++r;
        continue;
      }
      EXPECT_EQ(p.x[next], before.x[i]);
      EXPECT_EQ(p.w[next], before.w[i]);
      ++next;
    }
  }
}

TEST(RemovePoints, ByRangeErrorsChangeNothing) {
  const std::vector<double> two = {1.0, 5.0}, three = {0.0, 5.0, 1.0},
                            nanPair = {1.0, kNaN}, nanFour = {0.0, 5.0, 1.0, kNaN};
  struct Case {
    std::int32_t n;
    std::uint32_t type;
    const std::vector<double>* bounds;
    std::int32_t nBounds;
    std::int32_t capacity;
    StatusCode want;
  };
  // Type 9 with no bounds reports the bound count, so that check comes before the type. The last
  // case has room for 2 indices where 3 are needed.
  const std::vector<Case> cases = {
      {0, 0, &two, 2, 6, kSamplesNotPositive},  {6, 9, &two, 0, 6, kSamplesNotPositive},
      {6, 3, &two, 2, 6, kInvalidSelection},    {6, 0, &two, 1, 6, kSamplesBelowTwo},
      {6, 1, &nanPair, 2, 6, kNonFiniteInput},  {6, 2, &three, 3, 6, kSamplesBelowFour},
      {6, 2, &nanFour, 4, 6, kNonFiniteInput},  {6, 0, &two, 2, 2, kTransformTooLarge},
  };
  for (const Case& c : cases) {
    Points p = SixPoints();
    std::int32_t n = c.n, count = c.capacity;
    std::vector<std::int32_t> removed(6, -7);
    EXPECT_EQ(QenFunc297(p.x.data(), p.y.data(), p.w.data(), &n, c.type, c.bounds->data(),
                         c.nBounds, removed.data(), &count),
              c.want)
        << c.type << " " << c.nBounds;
    EXPECT_EQ(n, c.n);
    EXPECT_EQ(p.x, SixPoints().x);
    EXPECT_EQ(p.w, SixPoints().w);
    EXPECT_EQ(removed, std::vector<std::int32_t>(6, -7));
    // On -20010 the count says how many would be removed (y <= 1 or >= 5).
    EXPECT_EQ(count, c.want == kTransformTooLarge ? 3 : c.capacity);
  }
}

TEST(RemovePoints, AllocationFailure) {
  Points p = SixPoints();
  std::int32_t n = 6, count = 6;
  std::vector<std::int32_t> removed(6);
  const std::vector<std::int32_t> indices = {1};
  const std::vector<double> bounds = {1.0, 5.0};
  // Makes the next allocation fail. It is armed again before the second call, so each function
  // meets the failure on its own first allocation.
  testing::FailAllocation(1);
  EXPECT_EQ(QenFunc296(p.x.data(), p.y.data(), p.w.data(), &n, indices.data(), 1), kNoMemory);
  testing::FailAllocation(1);
  EXPECT_EQ(QenFunc297(p.x.data(), p.y.data(), p.w.data(), &n, 0, bounds.data(), 2,
                       removed.data(), &count),
            kNoMemory);
  testing::FailAllocation(0);
  EXPECT_EQ(n, 6);
  EXPECT_EQ(count, 6);
}

}  // namespace
}  // namespace qen
