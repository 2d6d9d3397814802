// Real array arithmetic through its exports: argument checks and the
// untouched outputs that go with them, the element count of the 2-D forms,
// aliasing and in-place results, and values against closed forms with
// signed zeros, infinities and NaN.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "frame/array_ops.h"
#include "quenmath.h"

namespace qen {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// The raw bits tell apart values that == can't: -0.0 from 0.0, and one NaN from another by sign
// and payload. Tests use this where an element has to be left alone or copied exactly.
std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// Equal values with equal signs (so -0.0 differs from +0.0), or both NaN.
bool SameValue(double a, double b) {
  // NaN is handled first because == is false for it. Two NaNs match whatever their sign and
  // payload, so tests that care about those look at Bits or signbit as well.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

::testing::AssertionResult SameArrays(const double* a, const double* b,
                                      std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (!SameValue(a[i], b[i])) {
      return ::testing::AssertionFailure()
             << "element " << i << ": " << a[i] << " vs " << b[i];
    }
  }
  return ::testing::AssertionSuccess();
}

// ---- Parameter lists -----------------------------------------------------

// The parameter lists are the interface hosts bind to by number.  Inputs
// that a null output lets the export overwrite are not const.
using D = double;
using CD = const double;
using I = int32_t;
// The comparison covers the return type and each parameter, const on the pointed-to type included,
// so a changed signature fails the build. Adding or dropping const could otherwise still compile
// in tests that pass plain double pointers.
static_assert(std::is_same_v<decltype(&QenFunc1), StatusCode (*)(D*, I, D*)>);
static_assert(std::is_same_v<decltype(&QenFunc3), StatusCode (*)(CD*, CD*, I, D*)>);
static_assert(std::is_same_v<decltype(&QenFunc4), StatusCode (*)(CD*, CD*, I, I, D*)>);
static_assert(std::is_same_v<decltype(&QenFunc29), StatusCode (*)(D*, I)>);
static_assert(std::is_same_v<decltype(&QenFunc30), StatusCode (*)(D*, I, D, D, D*)>);
static_assert(std::is_same_v<decltype(&QenFunc34), StatusCode (*)(CD*, I, D*)>);
static_assert(std::is_same_v<decltype(&QenFunc57), StatusCode (*)(CD*, CD*, I, D*)>);
static_assert(std::is_same_v<decltype(&QenFunc58), StatusCode (*)(CD*, CD*, I, I, D*)>);
static_assert(std::is_same_v<decltype(&QenFunc115), StatusCode (*)(D*, I, D, D, D*)>);
static_assert(std::is_same_v<decltype(&QenFunc116), StatusCode (*)(D*, I, I, D, D, D*)>);
static_assert(std::is_same_v<decltype(&QenFunc120), StatusCode (*)(CD*, I, D*, I*, D*, I*)>);
static_assert(std::is_same_v<decltype(&QenFunc121),
                             StatusCode (*)(CD*, I, I, D*, I*, I*, D*, I*, I*)>);
static_assert(std::is_same_v<decltype(&QenFunc126), StatusCode (*)(CD*, CD*, I, D*)>);
static_assert(std::is_same_v<decltype(&QenFunc127), StatusCode (*)(CD*, CD*, I, I, D*)>);
static_assert(std::is_same_v<decltype(&QenFunc128), StatusCode (*)(D*, I, D*)>);
static_assert(std::is_same_v<decltype(&QenFunc140), StatusCode (*)(CD*, I, D*)>);
static_assert(std::is_same_v<decltype(&QenFunc149), StatusCode (*)(D*, I, D*)>);
static_assert(std::is_same_v<decltype(&QenFunc155), StatusCode (*)(D*, I, D)>);
static_assert(std::is_same_v<decltype(&QenFunc156), StatusCode (*)(D*, I, I, D*)>);
static_assert(std::is_same_v<decltype(&QenFunc167), StatusCode (*)(CD*, CD*, I, D*)>);
static_assert(std::is_same_v<decltype(&QenFunc168), StatusCode (*)(CD*, CD*, I, I, D*)>);
static_assert(std::is_same_v<decltype(&QenFunc169), StatusCode (*)(CD*, I, I, I, D*)>);
static_assert(std::is_same_v<decltype(&QenFunc170), StatusCode (*)(CD*, I, D*)>);
static_assert(std::is_same_v<decltype(&QenFunc171), StatusCode (*)(CD*, I, I, D*)>);

// The 2-D element count wraps modulo 2^32 like a 32-bit product.
static_assert(WrappedProduct32(-2, -3) == 6);
static_assert(WrappedProduct32(65536, 65536) == 0);
// 2^31 doesn't fit in int32 and comes out as the smallest value. The asserts need WrappedProduct32
// in a constant expression, where signed overflow is an error, so it can't multiply as plain
// int32.
static_assert(WrappedProduct32(65536, 32768) == kInt32Min);
// 3 * 1431655767 is 4294967301, which is 2^32 + 5, so 5 remains. Likewise the next line's product
// is 2^32 + 4. Dimensions this large therefore describe a small valid array to the 2-D forms.
static_assert(WrappedProduct32(3, 1431655767) == 5);
static_assert(WrappedProduct32(-5, -858993460) == 4);
static_assert(WrappedProduct32(kInt32Min, -1) == kInt32Min);

// ---- Argument checks and untouched outputs -------------------------------

constexpr std::size_t kSlots = 8;

// Every array and scalar an export may write, filled with values that no
// export produces from the inputs used below.
struct Buffers {
  // Inputs and output are kept together because a null output makes an export write to x. The
  // elements within each array differ, so a value copied from a neighbour shows as a change too.
  double x[kSlots], y[kSlots], z[kSlots];
  double s1 = -777.25, s2 = -888.5;
  std::int32_t i1 = -71, i2 = -72, i3 = -73, i4 = -74;

  Buffers() {
    for (std::size_t i = 0; i < kSlots; ++i) {
      x[i] = 0.5 + static_cast<double>(i);
      y[i] = -2.0 - static_cast<double>(i);  // nonzero divisors
      z[i] = -999.0 - static_cast<double>(i);
    }
  }
};

// Elements from `from` on, and the scalars when `scalars`, are as a fresh
// Buffers holds them.
::testing::AssertionResult UntouchedFrom(const Buffers& b, std::size_t from,
                                         bool scalars) {
  Buffers fresh;
  for (std::size_t i = from; i < kSlots; ++i) {
    if (Bits(b.x[i]) != Bits(fresh.x[i]) || Bits(b.y[i]) != Bits(fresh.y[i]) ||
        Bits(b.z[i]) != Bits(fresh.z[i])) {
      return ::testing::AssertionFailure() << "element " << i << " written";
    }
  }
  if (scalars &&
      (Bits(b.s1) != Bits(fresh.s1) || Bits(b.s2) != Bits(fresh.s2) ||
       b.i1 != fresh.i1 || b.i2 != fresh.i2 || b.i3 != fresh.i3 ||
       b.i4 != fresh.i4)) {
    return ::testing::AssertionFailure() << "a scalar output was written";
  }
  return ::testing::AssertionSuccess();
}

struct OneDCase {
  const char* name;
  StatusCode (*call)(Buffers&, std::int32_t n);
};

// The fixed arguments suit a count of 3. With a count below 1, those of QenFunc156 and QenFunc169
// are out of range as well, so the expected status also shows that the count is tested first.
const OneDCase kOneDCases[] = {
    {"1", [](Buffers& b, I n) { return QenFunc1(b.x, n, b.z); }},
    {"1 null", [](Buffers& b, I n) { return QenFunc1(b.x, n, nullptr); }},
    {"3", [](Buffers& b, I n) { return QenFunc3(b.x, b.y, n, b.z); }},
    {"29", [](Buffers& b, I n) { return QenFunc29(b.z, n); }},
    {"30", [](Buffers& b, I n) { return QenFunc30(b.x, n, 2.0, 1.0, b.z); }},
    {"30 null", [](Buffers& b, I n) { return QenFunc30(b.x, n, 2.0, 1.0, nullptr); }},
    {"34", [](Buffers& b, I n) { return QenFunc34(b.x, n, b.z); }},
    {"57", [](Buffers& b, I n) { return QenFunc57(b.x, b.y, n, b.z); }},
    {"115", [](Buffers& b, I n) { return QenFunc115(b.x, n, 3.0, 1.0, b.z); }},
    {"115 null", [](Buffers& b, I n) { return QenFunc115(b.x, n, 3.0, 1.0, nullptr); }},
    {"120", [](Buffers& b, I n) { return QenFunc120(b.x, n, &b.s1, &b.i1, &b.s2, &b.i2); }},
    {"126", [](Buffers& b, I n) { return QenFunc126(b.x, b.y, n, b.z); }},
    {"128", [](Buffers& b, I n) { return QenFunc128(b.x, n, b.z); }},
    {"128 null", [](Buffers& b, I n) { return QenFunc128(b.x, n, nullptr); }},
    {"140", [](Buffers& b, I n) { return QenFunc140(b.x, n, &b.s1); }},
    {"149", [](Buffers& b, I n) { return QenFunc149(b.x, n, b.z); }},
    {"149 null", [](Buffers& b, I n) { return QenFunc149(b.x, n, nullptr); }},
    {"155", [](Buffers& b, I n) { return QenFunc155(b.z, n, 4.0); }},
    {"156", [](Buffers& b, I n) { return QenFunc156(b.x, n, 1, b.z); }},
    {"156 null", [](Buffers& b, I n) { return QenFunc156(b.x, n, -1, nullptr); }},
    {"167", [](Buffers& b, I n) { return QenFunc167(b.x, b.y, n, b.z); }},
    {"169", [](Buffers& b, I n) { return QenFunc169(b.x, n, 0, n, b.z); }},
    {"170", [](Buffers& b, I n) { return QenFunc170(b.x, n, &b.s1); }},
};

TEST(RealArrayChecks, CountBelowOneWritesNothing) {
  for (const OneDCase& c : kOneDCases) {
    // The smallest int32 is included because negating it or subtracting from it overflows, so a
    // check written either way could let it through.
    for (std::int32_t n : {0, -1, kInt32Min}) {
      Buffers b;
      EXPECT_EQ(c.call(b, n), kSamplesNotPositive) << "QenFunc" << c.name << " n=" << n;
      EXPECT_TRUE(UntouchedFrom(b, 0, true)) << "QenFunc" << c.name << " n=" << n;
    }
  }
}

TEST(RealArrayChecks, ValidCallWritesOnlyItsElements) {
  for (const OneDCase& c : kOneDCases) {
    Buffers b;
    EXPECT_EQ(c.call(b, 3), kSuccess) << "QenFunc" << c.name;
    // Three elements are processed, so slots 3 to 7 must keep their fill in all three arrays.
    // Scalars are left out because the extrema, sum and product exports write them on success.
    EXPECT_TRUE(UntouchedFrom(b, 3, false)) << "QenFunc" << c.name;
  }
}

struct TwoDCase {
  const char* name;
  // For example, -2 x -3 has a product of 6. QenFunc58 and QenFunc121 refuse it since each
  // dimension has to be at least 1, while the other 2-D forms process six elements.
  bool rejectsNonPositiveDims;  // tests rows and cols themselves first
  StatusCode (*call)(Buffers&, std::int32_t rows, std::int32_t cols);
};

const TwoDCase kTwoDCases[] = {
    {"4", false, [](Buffers& b, I r, I c) { return QenFunc4(b.x, b.y, r, c, b.z); }},
    {"58", true, [](Buffers& b, I r, I c) { return QenFunc58(b.x, b.y, r, c, b.z); }},
    {"116", false, [](Buffers& b, I r, I c) { return QenFunc116(b.x, r, c, 3.0, 1.0, b.z); }},
    {"116 null", false,
     [](Buffers& b, I r, I c) { return QenFunc116(b.x, r, c, 3.0, 1.0, nullptr); }},
    {"121", true,
     [](Buffers& b, I r, I c) {
       return QenFunc121(b.x, r, c, &b.s1, &b.i1, &b.i2, &b.s2, &b.i3, &b.i4);
     }},
    {"127", false, [](Buffers& b, I r, I c) { return QenFunc127(b.x, b.y, r, c, b.z); }},
    {"168", false, [](Buffers& b, I r, I c) { return QenFunc168(b.x, b.y, r, c, b.z); }},
    {"171", false, [](Buffers& b, I r, I c) { return QenFunc171(b.x, r, c, &b.s1); }},
};

TEST(RealArrayChecks, TwoDimensionalElementCount) {
  struct Dims {
    std::int32_t rows, cols;
    // Entered as a literal, not computed with WrappedProduct32, so an error there can't cancel
    // itself out. Accepted rows must stay within kSlots, as the calls really touch that many
    // elements; the largest here is 6.
    std::int32_t elements;  // the wrapped product
  };
  const Dims dims[] = {
      {0, 3, 0},          {3, 0, 0},       {0, 0, 0},
      {-1, 3, -3},        {65536, 65536, 0}, {65536, 32768, kInt32Min},
      {kInt32Min, kInt32Min, 0},
      {2, 3, 6},          {-2, -3, 6},     {1, 1, 1},
      {3, 1431655767, 5},  // 2^32 + 5
      {-5, -858993460, 4},
  };
  for (const TwoDCase& c : kTwoDCases) {
    for (const Dims& d : dims) {
      Buffers b;
      // A product below 1 is refused by each form. For 3 x 1431655767 neither test applies, even
      // with the stricter dimension rule, so QenFunc58 and QenFunc121 too take it as 5 elements.
      bool rejected = d.elements < 1 ||
                      (c.rejectsNonPositiveDims && (d.rows < 1 || d.cols < 1));
      StatusCode status = c.call(b, d.rows, d.cols);
      std::string where = std::string("QenFunc") + c.name + " " +
                          std::to_string(d.rows) + "x" + std::to_string(d.cols);
      if (rejected) {
        EXPECT_EQ(status, kSamplesNotPositive) << where;
        EXPECT_TRUE(UntouchedFrom(b, 0, true)) << where;
      } else {
        EXPECT_EQ(status, kSuccess) << where;
        EXPECT_TRUE(UntouchedFrom(b, static_cast<std::size_t>(d.elements), false))
            << where;
      }
    }
  }
}

TEST(RealArrayChecks, RoutineOfTheTwoDimensionalExtremaChecksDims) {
  const double x[] = {1, 2, 3};
  double mx = -1, mn = -1;
  std::int32_t r1 = 9, c1 = 9, r2 = 9, c2 = 9;
  EXPECT_EQ(ArrayMaxMin2D(x, 0, 3, &mx, &r1, &c1, &mn, &r2, &c2), kSamplesNotPositive);
  EXPECT_EQ(ArrayMaxMin2D(x, 3, -1, &mx, &r1, &c1, &mn, &r2, &c2), kSamplesNotPositive);
  EXPECT_EQ(mx, -1);
  EXPECT_EQ(mn, -1);
  for (std::int32_t position : {r1, c1, r2, c2}) EXPECT_EQ(position, 9);
}

// ---- Two-array arithmetic ------------------------------------------------

struct BinaryRow {
  double x, y;
  // One row carries the results of all four operations for the same pair, so each special pair,
  // such as infinity with -infinity, is tried on sum, difference, product and quotient alike. For
  // pairs with a zero divisor the quotient is a NaN filler, which BinaryRows keeps out of the
  // division tests.
  double sum, difference, product, quotient;
};

// Results worked out by hand from IEEE rules; every divisor is nonzero.
const BinaryRow kBinaryRows[] = {
    {6.0, 3.0, 9.0, 3.0, 18.0, 2.0},
    {3.0, 6.0, 9.0, -3.0, 18.0, 0.5},
    {-2.0, -0.5, -2.5, -1.5, 1.0, 4.0},
    {kInf, -kInf, kNaN, kInf, -kInf, kNaN},
    {kInf, kInf, kInf, kNaN, kInf, kNaN},
    {1.0, kInf, kInf, -kInf, kInf, 0.0},
    {-1.0, kInf, kInf, -kInf, -kInf, -0.0},
    {1e308, 1e308, kInf, 0.0, kInf, 1.0},
    {1e-200, 1e-200, 2e-200, 0.0, 0.0, 1.0},
    {1.0, 1e-310, 1.0, 1.0, 1e-310, kInf},
    {0.0, kNaN, kNaN, kNaN, kNaN, kNaN},
    {kNaN, 2.0, kNaN, kNaN, kNaN, kNaN},
    {0.0, kInf, kInf, -kInf, kNaN, 0.0},
};

// Signed zeros, with the signs spelt out.  A zero divisor (the last four
// rows) is left out of the division table.
const BinaryRow kZeroRows[] = {
    {-0.0, 5.0, 5.0, -5.0, -0.0, -0.0},
    {0.0, -5.0, -5.0, 5.0, -0.0, -0.0},
    {-0.0, 1e-300, 1e-300, -1e-300, -0.0, -0.0},
    {-0.0, -1e-300, -1e-300, 1e-300, 0.0, 0.0},
    {5.0, 5.0, 10.0, 0.0, 25.0, 1.0},  // x - x is +0.0
    {-0.5, 0.5, 0.0, -1.0, -0.25, -1.0},
    {-0.0, -0.0, -0.0, 0.0, 0.0, kNaN},
    {-0.0, 0.0, 0.0, -0.0, -0.0, kNaN},
    {0.0, -0.0, 0.0, 0.0, -0.0, kNaN},
    {kInf, 0.0, kInf, kInf, kNaN, kNaN},
};

struct BinaryExport {
  const char* name;
  // A pointer to the member that holds this export's expected result. The test reads it with
  // rows[i].*e.expected, so one loop serves all four operations.
  double BinaryRow::*expected;
  bool divides;
  StatusCode (*call)(const double*, const double*, std::int32_t, double*);
};

// The 2-D forms as 3 x (n/3) and, where negative dims are accepted, with
// both dims negated.
const BinaryExport kBinaryExports[] = {
    {"3", &BinaryRow::sum, false, QenFunc3},
    {"4", &BinaryRow::sum, false,
     [](const double* x, const double* y, I n, double* z) { return QenFunc4(x, y, 3, n / 3, z); }},
    {"4 neg", &BinaryRow::sum, false,
     [](const double* x, const double* y, I n, double* z) { return QenFunc4(x, y, -3, -n / 3, z); }},
    {"167", &BinaryRow::difference, false, QenFunc167},
    {"168", &BinaryRow::difference, false,
     [](const double* x, const double* y, I n, double* z) { return QenFunc168(x, y, 3, n / 3, z); }},
    {"168 neg", &BinaryRow::difference, false,
     [](const double* x, const double* y, I n, double* z) { return QenFunc168(x, y, -3, -n / 3, z); }},
    {"126", &BinaryRow::product, false, QenFunc126},
    {"127", &BinaryRow::product, false,
     [](const double* x, const double* y, I n, double* z) { return QenFunc127(x, y, 3, n / 3, z); }},
    {"127 neg", &BinaryRow::product, false,
     [](const double* x, const double* y, I n, double* z) { return QenFunc127(x, y, -3, -n / 3, z); }},
    {"57", &BinaryRow::quotient, true, QenFunc57},
    {"58", &BinaryRow::quotient, true,
     [](const double* x, const double* y, I n, double* z) { return QenFunc58(x, y, 3, n / 3, z); }},
};

std::vector<BinaryRow> BinaryRows(bool divides) {
  std::vector<BinaryRow> rows(std::begin(kBinaryRows), std::end(kBinaryRows));
  for (const BinaryRow& r : kZeroRows) {
    // r.y == 0.0 also holds for -0.0, so both signs of zero are dropped; a division export would
    // stop there with an error. Division keeps six of the ten rows of kZeroRows.
    if (!(divides && r.y == 0.0)) rows.push_back(r);
  }
  // Pad to a multiple of 3 for the 2-D forms.
  while (rows.size() % 3 != 0) rows.push_back({1.0, 2.0, 3.0, -1.0, 2.0, 0.5});
  return rows;
}

TEST(RealArrayArithmetic, TwoArrayOperationsAgainstHandResults) {
  for (const BinaryExport& e : kBinaryExports) {
    const std::vector<BinaryRow> rows = BinaryRows(e.divides);
    const std::int32_t n = static_cast<std::int32_t>(rows.size());
    std::vector<double> x, y, expected(rows.size());
    for (const BinaryRow& r : rows) {
      x.push_back(r.x);
      y.push_back(r.y);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) expected[i] = rows[i].*e.expected;
    std::vector<double> z(rows.size(), -999.0);
    ASSERT_EQ(e.call(x.data(), y.data(), n, z.data()), kSuccess) << "QenFunc" << e.name;
    EXPECT_TRUE(SameArrays(z.data(), expected.data(), rows.size())) << "QenFunc" << e.name;

    // The output may be either input.
    std::vector<double> overX = x;
    // Here each input is overwritten by its own result, so an export has to read both operands of
    // an element before storing it and mustn't come back to an earlier input.
    ASSERT_EQ(e.call(overX.data(), y.data(), n, overX.data()), kSuccess);
    EXPECT_TRUE(SameArrays(overX.data(), expected.data(), rows.size()))
        << "QenFunc" << e.name << " z = x";
    std::vector<double> overY = y;
    ASSERT_EQ(e.call(x.data(), overY.data(), n, overY.data()), kSuccess);
    EXPECT_TRUE(SameArrays(overY.data(), expected.data(), rows.size()))
        << "QenFunc" << e.name << " z = y";
  }
}

TEST(RealArrayArithmetic, DivisionStopsAtTheFirstZeroDivisor) {
  struct Case {
    std::vector<double> y;
    StatusCode status;
    // For the divisors 2, 4, -0.0 two quotients, 4 and 2, are stored before the stop. The export
    // doesn't scan for zeros first, so a caller that gets kDivideByZero has a partly filled
    // output.
    std::size_t written;  // quotients in place before the stop
  };
  const Case cases[] = {
      {{1, 0, 1}, kDivideByZero, 1},
      {{-0.0, 1, 1}, kDivideByZero, 0},
      {{2, 4, -0.0}, kDivideByZero, 2},
      {{kNaN, kInf, -kInf}, kSuccess, 3},
  };
  const double x[] = {8, 8, 8};
  for (const Case& c : cases) {
    // The 1 x 3 form has to stop at the same element as the 1-D one. NaN and infinite divisors
    // aren't zero, so the last case runs through and yields NaN, 0.0 and -0.0.
    for (bool twoD : {false, true}) {
      double z[] = {-1, -1, -1};
      StatusCode status = twoD ? QenFunc58(x, c.y.data(), 1, 3, z)
                               : QenFunc57(x, c.y.data(), 3, z);
      EXPECT_EQ(status, c.status);
      for (std::size_t i = 0; i < 3; ++i) {
        if (i < c.written) {
          EXPECT_TRUE(SameValue(z[i], 8.0 / c.y[i])) << i;
        } else {
          EXPECT_EQ(Bits(z[i]), Bits(-1.0)) << i;
        }
      }
    }
  }
}

// ---- One-array operations ------------------------------------------------

TEST(RealArrayArithmetic, AbsoluteValueAndNegation) {
  // The subnormal 1e-310 has to survive, so neither operation may flush tiny values to zero. The
  // last input is a NaN with its sign bit set, whose sign SameArrays ignores; the signbit checks
  // below cover it.
  double x[] = {-0.0, 0.0, -3.5, 2.0, -kInf, kInf, 1e-310, -kNaN};
  const double abs[] = {0.0, 0.0, 3.5, 2.0, kInf, kInf, 1e-310, kNaN};
  const double neg[] = {0.0, -0.0, 3.5, -2.0, kInf, -kInf, -1e-310, kNaN};
  double y[8];
  ASSERT_EQ(QenFunc1(x, 8, y), kSuccess);
  EXPECT_TRUE(SameArrays(y, abs, 8));
  EXPECT_FALSE(std::signbit(y[7]));
  ASSERT_EQ(QenFunc128(x, 8, y), kSuccess);
  EXPECT_TRUE(SameArrays(y, neg, 8));
  // The sign bit is flipped, NaN included.
  EXPECT_FALSE(std::signbit(y[7]));
  // The XOR leaves just the bits that changed, and a single top bit means the payload came through
  // untouched. Computing 0.0 - x wouldn't do: 0.0 - 0.0 is 0.0, where the table above wants -0.0.
  EXPECT_EQ(Bits(y[7]) ^ Bits(x[7]), 0x8000000000000000ull);
}

TEST(RealArrayArithmetic, LinearEvaluationRoundsTheProductFirst) {
  // x * a is 1 + 2^-53 - 2^-105, which rounds to 1; a fused multiply-add
  // would keep the 2^-53.
  const double e = std::ldexp(1.0, -52);
  double x[] = {1.0 + e, 2.0, -0.0, kNaN, kInf};
  // Doubles just below 1 are 2^-53 apart, so a is exact. With 1 + 2^-52 as x, the rounded product
  // is 1, and adding -1 gives the 0.0 expected in the first slot.
  const double a = 1.0 - e / 2;
  const double expected[] = {0.0, 2.0 * a - 1.0, -1.0, kNaN, kInf};
  double y[5];
  ASSERT_EQ(QenFunc115(x, 5, a, -1.0, y), kSuccess);
  EXPECT_TRUE(SameArrays(y, expected, 5));
  std::fill(std::begin(y), std::end(y), 7.0);
  ASSERT_EQ(QenFunc116(x, -1, -5, a, -1.0, y), kSuccess);
  EXPECT_TRUE(SameArrays(y, expected, 5));
  // x * 0 + (-0) keeps the sign of the product: +0 + -0 is +0, -0 + -0 is -0.
  double z[] = {1.0, -1.0};
  ASSERT_EQ(QenFunc115(z, 2, 0.0, -0.0, nullptr), kSuccess);
  EXPECT_EQ(Bits(z[0]), Bits(0.0));
  EXPECT_EQ(Bits(z[1]), Bits(-0.0));
}

TEST(RealArrayArithmetic, Clipping) {
  double x[] = {-1.0, 0.5, 3.0, kNaN, -kInf, kInf, -0.0};
  struct Case {
    // The argument order is upper, then lower. Only upper < lower is an error, so equal bounds
    // such as 0.5 and 0.5 are accepted and pull each element except the NaN to 0.5.
    double upper, lower;
    StatusCode status;
    // Taking bounds 1 and 0: -1 rises to 0, 3 falls to 1, and NaN stays because neither comparison
    // holds for it. The -0.0 stays as well, since it isn't less than 0.0. On an error row the list
    // is empty and unused.
    double expected[7];
  };
  const Case cases[] = {
      {1.0, 0.0, kSuccess, {0.0, 0.5, 1.0, kNaN, 0.0, 1.0, -0.0}},
      {0.5, 0.5, kSuccess, {0.5, 0.5, 0.5, kNaN, 0.5, 0.5, 0.5}},
      // A NaN bound passes the check and clips nothing on its side.
      {kNaN, 0.0, kSuccess, {0.0, 0.5, 3.0, kNaN, 0.0, kInf, -0.0}},
      {0.0, kNaN, kSuccess, {-1.0, 0.0, 0.0, kNaN, -kInf, 0.0, -0.0}},
      {kNaN, kNaN, kSuccess, {-1.0, 0.5, 3.0, kNaN, -kInf, kInf, -0.0}},
      {kInf, -kInf, kSuccess, {-1.0, 0.5, 3.0, kNaN, -kInf, kInf, -0.0}},
      // +0.0 and -0.0 bounds equal: a zero element keeps its own sign.
      {0.0, -0.0, kSuccess, {-0.0, 0.0, 0.0, kNaN, -0.0, 0.0, -0.0}},
      {1.0, 2.0, kUpperBelowLower, {}},
      {-kInf, kInf, kUpperBelowLower, {}},
  };
  for (const Case& c : cases) {
    double y[7];
    std::fill(std::begin(y), std::end(y), 42.0);
    EXPECT_EQ(QenFunc30(x, 7, c.upper, c.lower, y), c.status) << c.upper << " " << c.lower;
    if (c.status == kSuccess) {
      EXPECT_TRUE(SameArrays(y, c.expected, 7)) << c.upper << " " << c.lower;
    } else {
      for (double v : y) EXPECT_EQ(v, 42.0);
    }
  }
  // Bounds are checked after the count.
  EXPECT_EQ(QenFunc30(x, 0, 1.0, 2.0, nullptr), kSamplesNotPositive);
}

// The null output (and, for the binary forms, an output equal to an input)
// gives the same bits as a separate output, and a separate output leaves
// the input alone.
TEST(RealArrayArithmetic, InPlaceAgreesWithOutOfPlace) {
  using Unary = StatusCode (*)(double* x, double* y);
  struct Case {
    const char* name;
    Unary call;
  };
  // For the shift by 4, five elements move from slots 0-4 to slots 4-8, and slot 4 is both source
  // and target. In place, a copy in ascending order would overwrite it before reading it, and the
  // two results would differ.
  const Case cases[] = {
      {"1", [](double* x, double* y) { return QenFunc1(x, 9, y); }},
      {"30", [](double* x, double* y) { return QenFunc30(x, 9, 1.5, -0.25, y); }},
      {"115", [](double* x, double* y) { return QenFunc115(x, 9, -3.0, 0.5, y); }},
      {"116", [](double* x, double* y) { return QenFunc116(x, 3, 3, -3.0, 0.5, y); }},
      {"128", [](double* x, double* y) { return QenFunc128(x, 9, y); }},
      {"149", [](double* x, double* y) { return QenFunc149(x, 9, y); }},
      {"156 +", [](double* x, double* y) { return QenFunc156(x, 9, 4, y); }},
      {"156 -", [](double* x, double* y) { return QenFunc156(x, 9, -7, y); }},
  };
  const double input[9] = {-0.0, 2.0, -3.0, kNaN, 0.75, -kInf, 1e-310, 4.0, -1.0};
  for (const Case& c : cases) {
    double x[9], y[9];
    std::memcpy(x, input, sizeof x);
    ASSERT_EQ(c.call(x, y), kSuccess) << c.name;
    EXPECT_EQ(std::memcmp(x, input, sizeof x), 0) << "QenFunc" << c.name << " changed x";
    double inPlace[9];
    std::memcpy(inPlace, input, sizeof inPlace);
    ASSERT_EQ(c.call(inPlace, nullptr), kSuccess) << c.name;
    EXPECT_EQ(std::memcmp(inPlace, y, sizeof y), 0) << "QenFunc" << c.name;
  }
}

// ---- Extrema --------------------------------------------------------------

TEST(RealArrayExtrema, ValuesAndFirstPositions) {
  // Together with the next line this adds two more kinds of NaN, one with the sign bit set and one
  // signalling. The search has to skip them all, whether they stand first, in the middle or last.
  const double negNaN = -kNaN;
  const double sNaN = std::bit_cast<double>(0x7FF0000000000001ull);
  struct Case {
    std::vector<double> x;
    double max;
    std::int32_t maxIndex;
    double min;
    std::int32_t minIndex;
  };
  // NaNs are skipped, so in the first row the search effectively starts at index 1. Only when
  // nothing but NaN is found are both values NaN and both positions -1. Ties keep the earlier
  // element, and since -0.0 and 0.0 compare equal, {-0.0, 0.0} reports -0.0 at index 0 for both.
  const Case cases[] = {
      {{kNaN, 3, 1, 3, 1}, 3, 1, 1, 2},
      {{kNaN, kNaN}, kNaN, -1, kNaN, -1},
      {{negNaN, sNaN, kNaN}, kNaN, -1, kNaN, -1},
      {{-0.0, 0.0}, -0.0, 0, -0.0, 0},
      {{0.0, -0.0}, 0.0, 0, 0.0, 0},
      {{5}, 5, 0, 5, 0},
      {{5, kNaN, 7, -2, 7, sNaN, -2, negNaN}, 7, 2, -2, 3},
      {{-kInf, 5, kInf, kNaN}, kInf, 2, -kInf, 0},
      {{kInf, kInf}, kInf, 0, kInf, 0},
      // A new maximum and a new minimum in turn.
      {{0, 1, -1, 2, -2, 2, -2}, 2, 3, -2, 4},
      {{-kMax, kMax, -1e-310}, kMax, 1, -kMax, 0},
  };
  for (const Case& c : cases) {
    const std::int32_t n = static_cast<std::int32_t>(c.x.size());
    double mx = 1234, mn = 1234;
    std::int32_t ix = 99, in = 99;
    ASSERT_EQ(QenFunc120(c.x.data(), n, &mx, &ix, &mn, &in), kSuccess);
    EXPECT_TRUE(SameValue(mx, c.max)) << mx;
    EXPECT_TRUE(SameValue(mn, c.min)) << mn;
    EXPECT_EQ(ix, c.maxIndex);
    EXPECT_EQ(in, c.minIndex);

    // As a 1 x n array, the column is the index and the row 0.
    std::int32_t r1 = 99, c1 = 99, r2 = 99, c2 = 99;
    ASSERT_EQ(QenFunc121(c.x.data(), 1, n, &mx, &r1, &c1, &mn, &r2, &c2), kSuccess);
    EXPECT_TRUE(SameValue(mx, c.max));
    EXPECT_TRUE(SameValue(mn, c.min));
    EXPECT_EQ(c1, c.maxIndex);
    EXPECT_EQ(c2, c.minIndex);
    EXPECT_EQ(r1, c.maxIndex < 0 ? -1 : 0);
    EXPECT_EQ(r2, c.minIndex < 0 ? -1 : 0);
  }
}

TEST(RealArrayExtrema, RowAndColumnOfTheTwoDimensionalForm) {
  struct Case {
    std::int32_t rows, cols;
    std::vector<double> x;
    std::int32_t maxRow, maxCol, minRow, minCol;
  };
  // The array is stored row by row, so index 4 is row 4 / cols and column 4 % cols: (1, 1) with 3
  // columns, (2, 0) with 2 and (4, 0) with 1. The same six values in different shapes thus pin
  // down the division by cols, not rows.
  const Case cases[] = {
      {2, 3, {1, 2, 3, 4, 9, 0.5}, 1, 1, 1, 2},  // largest is the fifth
      {3, 2, {1, 2, 3, 4, 9, 0.5}, 2, 0, 2, 1},
      {6, 1, {1, 2, 3, 4, 9, 0.5}, 4, 0, 5, 0},
      {2, 2, {kNaN, -1, 8, kNaN}, 1, 0, 0, 1},
      {2, 2, {kNaN, kNaN, kNaN, kNaN}, -1, -1, -1, -1},
  };
  for (const Case& c : cases) {
    double mx, mn;
    std::int32_t r1 = 99, c1 = 99, r2 = 99, c2 = 99;
    ASSERT_EQ(QenFunc121(c.x.data(), c.rows, c.cols, &mx, &r1, &c1, &mn, &r2, &c2), kSuccess);
    EXPECT_EQ(r1, c.maxRow) << c.rows << "x" << c.cols;
    EXPECT_EQ(c1, c.maxCol) << c.rows << "x" << c.cols;
    EXPECT_EQ(r2, c.minRow) << c.rows << "x" << c.cols;
    EXPECT_EQ(c2, c.minCol) << c.rows << "x" << c.cols;
    // Without a valid element the positions are -1, and rebuilding an index from them would read
    // before the array. That case checks the values for NaN instead.
    if (c.maxRow < 0) {
      EXPECT_TRUE(std::isnan(mx));
      EXPECT_TRUE(std::isnan(mn));
    } else {
      EXPECT_EQ(mx, c.x[c.maxRow * c.cols + c.maxCol]);
      EXPECT_EQ(mn, c.x[c.minRow * c.cols + c.minCol]);
    }
  }
}

// ---- Sum and product ------------------------------------------------------

TEST(RealArrayReductions, LeftToRightFromTheNeutralElement) {
  struct Case {
    std::vector<double> x;
    // Infinity and -infinity add to NaN but multiply to -infinity; 0 and infinity do the reverse,
    // with NaN as the product. The two rows with the factors 1e200, 1e200 and 1e-200 differ only
    // in order: one product overflows to infinity, the other passes through about 1 and ends at
    // 1e200.
    double sum, product;
  };
  const Case cases[] = {
      // 0.0 + -0.0 is +0.0; 1.0 * -0.0 keeps the sign.
      {{-0.0}, 0.0, -0.0},
      {{-0.0, -0.0}, 0.0, 0.0},
      // In index order: 1e16 + 1 rounds back to 1e16 (a pairwise or
      // compensated sum gives 1), and 1e200 * 1e200 overflows before the
      // small factor can help.
      {{1e16, 1.0, -1e16}, 0.0, -1e32},
      {{1e200, 1e200, 1e-200}, 2e200, kInf},
      {{1e200, 1e-200, 1e200}, 2e200, 1e200},
      {{2, kNaN}, kNaN, kNaN},
      {{kInf, -kInf}, kNaN, -kInf},
      {{0.0, kInf}, kInf, kNaN},
      {{0.5, 0.25, -8.0}, -7.25, -1.0},
  };
  for (const Case& c : cases) {
    const std::int32_t n = static_cast<std::int32_t>(c.x.size());
    double sum = 99, product = 99;
    ASSERT_EQ(QenFunc170(c.x.data(), n, &sum), kSuccess);
    ASSERT_EQ(QenFunc140(c.x.data(), n, &product), kSuccess);
    EXPECT_TRUE(SameValue(sum, c.sum)) << sum << " vs " << c.sum;
    EXPECT_TRUE(SameValue(product, c.product)) << product << " vs " << c.product;
    double sum2 = 99;
    ASSERT_EQ(QenFunc171(c.x.data(), -1, -n, &sum2), kSuccess);
    EXPECT_TRUE(SameValue(sum2, c.sum));
  }
  // 1 + 2 + ... + 1000 and 2^1 * ... * 2^10 are exact.
  std::vector<double> ramp(1000);
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<double>(i + 1);
  double sum = 0;
  // 20 x 50 covers all 1000 elements, and 1000 * 1001 / 2 = 500500. Each partial sum is a whole
  // number far below 2^53, so no rounding can enter.
  ASSERT_EQ(QenFunc171(ramp.data(), 20, 50, &sum), kSuccess);
  EXPECT_EQ(sum, 500500.0);
  double product = 0;
  const double powers[] = {2, 4, 8, 16, 32, 64, 128, 256, 512, 1024};
  ASSERT_EQ(QenFunc140(powers, 10, &product), kSuccess);
  EXPECT_EQ(product, std::ldexp(1.0, 55));
}

// ---- Reverse, fill, zero -------------------------------------------------

TEST(RealArrayMoves, Reverse) {
  for (std::int32_t n : {1, 2, 3, 4, 7}) {
    std::vector<double> x(n), expected(n);
    for (std::int32_t i = 0; i < n; ++i) {
      x[i] = i + 1.0;
      expected[n - 1 - i] = i + 1.0;
    }
    std::vector<double> y(n, -1.0);
    std::vector<double> original = x;
    ASSERT_EQ(QenFunc149(x.data(), n, y.data()), kSuccess);
    EXPECT_EQ(y, expected) << n;
    EXPECT_EQ(x, original) << n;
    // Passing x as its own output has to reverse in place, the same as a null output. The null
    // call that follows then undoes it, which brings back the original order.
    ASSERT_EQ(QenFunc149(x.data(), n, x.data()), kSuccess);
    EXPECT_EQ(x, expected) << n;
    ASSERT_EQ(QenFunc149(x.data(), n, nullptr), kSuccess);
    EXPECT_EQ(x, original) << n;
  }
}

TEST(RealArrayMoves, FillKeepsTheBitPatternAndZeroClearsEveryBit) {
  const std::uint64_t patterns[] = {0x7FF0000000000001ull,  // signalling NaN
                                    0xFFF8DEADBEEF0001ull, 0x8000000000000000ull,
                                    0x0000000000000001ull, Bits(-2.5)};
  for (std::uint64_t p : patterns) {
    // Five slots for a fill of four leave x[4] as a guard. The pattern has to be copied without
    // arithmetic on it, as that would quiet the signalling NaN and change its bits.
    std::vector<double> x(5, 1.0);
    ASSERT_EQ(QenFunc155(x.data(), 4, std::bit_cast<double>(p)), kSuccess);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Bits(x[i]), p) << std::hex << p;
    EXPECT_EQ(x[4], 1.0);
  }
  std::vector<double> x = {-0.0, kNaN, -kInf, 3.0, 9.0};
  ASSERT_EQ(QenFunc29(x.data(), 4), kSuccess);
  // Bits is compared with 0 because a leftover -0.0 equals 0.0 under == and would go unnoticed.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Bits(x[i]), 0u);
  EXPECT_EQ(x[4], 9.0);
}

// ---- Block moves: copy, shift, subset ------------------------------------

TEST(RealArrayMoves, Shift) {
  struct Case {
    // Positive shifts move elements to higher indices and fill with zeros from the front: 3 turns
    // {1, 2, 3, 4} into {0, 0, 0, 1}. The range runs from -n to n, both ends clearing the array.
    // kInt32Min is a case of its own, since its absolute value doesn't fit in 32 bits.
    std::int32_t shifts;
    StatusCode status;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {1, kSuccess, {0, 1, 2, 3}},    {-1, kSuccess, {2, 3, 4, 0}},
      {3, kSuccess, {0, 0, 0, 1}},    {-3, kSuccess, {4, 0, 0, 0}},
      {4, kSuccess, {0, 0, 0, 0}},    {-4, kSuccess, {0, 0, 0, 0}},
      {0, kSuccess, {1, 2, 3, 4}},    {5, kShiftsRange, {}},
      {-5, kShiftsRange, {}},         {kInt32Max, kShiftsRange, {}},
      {kInt32Min, kShiftsRange, {}},  {kInt32Min + 1, kShiftsRange, {}},
  };
  const std::vector<double> input = {1, 2, 3, 4};
  for (const Case& c : cases) {
    // Exactly sized heap arrays, so that a stray write shows under ASan.
    std::vector<double> x = input;
    std::vector<double> y(4, -1.0);
    EXPECT_EQ(QenFunc156(x.data(), 4, c.shifts, y.data()), c.status) << c.shifts;
    EXPECT_EQ(x, input);
    std::vector<double> inPlace = input;
    EXPECT_EQ(QenFunc156(inPlace.data(), 4, c.shifts, nullptr), c.status) << c.shifts;
    if (c.status == kSuccess) {
      EXPECT_EQ(y, c.expected) << c.shifts;
      EXPECT_EQ(inPlace, c.expected) << c.shifts;
      // Vector equality can't tell -0.0 from 0.0, so this makes sure the zeros shifted in at
      // either end are positive.
      EXPECT_FALSE(std::signbit(y[0]) || std::signbit(y[3]));
    } else {
      EXPECT_EQ(y, std::vector<double>(4, -1.0));
      EXPECT_EQ(inPlace, input);
    }
  }
}

TEST(RealArrayMoves, Subset) {
  struct Case {
    // index must lie in 0 to n - 1, and index + length mustn't pass n. With n 5 and index 3,
    // length 2 is the longest that fits. Comparing length with n - index decides this without
    // forming 3 + kInt32Max, which would overflow.
    std::int32_t n, index, length;
    StatusCode status;
  };
  const Case cases[] = {
      {5, 3, 2, kSuccess},
      {5, 0, 5, kSuccess},
      {5, 4, 1, kSuccess},
      {1, 0, 1, kSuccess},
      {5, 3, 3, kIndexLengthRange},
      {5, 0, 6, kIndexLengthRange},
      // index + length does not fit in 32 bits.
      {5, 3, kInt32Max, kIndexLengthRange},
      {5, 1, kInt32Max, kIndexLengthRange},
      {kInt32Max, kInt32Max - 1, kInt32Max, kIndexLengthRange},
      {5, 5, 1, kIndexRange},
      {5, -1, 1, kIndexRange},
      {5, kInt32Min, 1, kIndexRange},
      {5, 3, 0, kSamplesNotPositive},
      {5, 3, -1, kSamplesNotPositive},
      {5, 3, kInt32Min, kSamplesNotPositive},
      // The checks run in order: count, index, length, end.
      {0, 7, 0, kSamplesNotPositive},
      {5, 9, 0, kIndexRange},
      {5, -1, kInt32Max, kIndexRange},
  };
  for (const Case& c : cases) {
    // x holds min(n, 6) values; the cases with a larger n fail before any
    // element is read.
    std::vector<double> x = {10, 11, 12, 13, 14, 15};
    // On success y has exactly length elements, so one write too many falls outside the heap
    // block. On an error the four slots only have to stay at -1.
    std::vector<double> y(c.status == kSuccess ? c.length : 4, -1.0);
    std::vector<double> before = y;
    EXPECT_EQ(QenFunc169(x.data(), c.n, c.index, c.length, y.data()), c.status)
        << c.n << " " << c.index << " " << c.length;
    if (c.status == kSuccess) {
      for (std::int32_t j = 0; j < c.length; ++j) EXPECT_EQ(y[j], 10.0 + c.index + j);
    } else {
      EXPECT_EQ(y, before);
    }
  }
}

TEST(RealArrayMoves, OverlappingBlockMovesActLikeMemmove) {
  using Buffer = std::vector<double>;
  const Buffer start = {1, 2, 3, 4, 5, 6};
  Buffer b = start;
  // Source slots 0-3 and target slots 2-5 overlap. An ascending element-by-element copy would read
  // its own output and give {1, 2, 1, 2, 1, 2}.
  ASSERT_EQ(QenFunc34(b.data(), 4, b.data() + 2), kSuccess);
  EXPECT_EQ(b, (Buffer{1, 2, 1, 2, 3, 4}));
  b = start;
  // In the opposite direction a descending copy is the one that fails, with {5, 6, 5, 6, 5, 6}, so
  // neither order alone passes both checks.
  ASSERT_EQ(QenFunc34(b.data() + 2, 4, b.data()), kSuccess);
  EXPECT_EQ(b, (Buffer{3, 4, 5, 6, 5, 6}));
  b = start;
  ASSERT_EQ(QenFunc169(b.data(), 6, 2, 3, b.data() + 1), kSuccess);
  EXPECT_EQ(b, (Buffer{1, 3, 4, 5, 5, 6}));
  b = start;
  ASSERT_EQ(QenFunc169(b.data() + 1, 5, 0, 5, b.data()), kSuccess);
  EXPECT_EQ(b, (Buffer{2, 3, 4, 5, 6, 6}));
  // Shifting {1, 2, 3, 4} by one into the array one place further on.
  b = start;
  // The target's first slot, b[1], is also a source. Its value 2 has to move on before the zero is
  // written there, or the result would lose it.
  ASSERT_EQ(QenFunc156(b.data(), 4, 1, b.data() + 1), kSuccess);
  EXPECT_EQ(b, (Buffer{1, 0, 1, 2, 3, 6}));
  b = start;
  // Source {2, 3, 4, 5} shifted by -2 gives {4, 5, 0, 0} in slots 0 to 3. The zeros go to b[2] and
  // b[3], and b[3] was the source of the 4, so again the fill comes last.
  ASSERT_EQ(QenFunc156(b.data() + 1, 4, -2, b.data()), kSuccess);
  EXPECT_EQ(b, (Buffer{4, 5, 0, 0, 5, 6}));
}

TEST(RealArrayMoves, CopyWritesExactlyNValues) {
  std::vector<double> src = {-0.0, kNaN, 3.0};
  std::vector<double> dst(3, 7.0);
  // Two of three values are copied, so dst[2] guards the end. The first two are a -0.0 and a NaN,
  // which have to arrive with the sign and the NaN intact.
  ASSERT_EQ(QenFunc34(src.data(), 2, dst.data()), kSuccess);
  EXPECT_EQ(Bits(dst[0]), Bits(-0.0));
  EXPECT_TRUE(std::isnan(dst[1]));
  EXPECT_EQ(dst[2], 7.0);
}

}  // namespace
}  // namespace qen
