// Windowed FIR design: coefficients against scipy.signal.firwin
// (tests/filters/data/windowed_fir_fixtures.txt, made by
// make_windowed_fir_fixtures.py beside it), the closed-form small designs,
// the selector mapping and the checks in their order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "quenmath.h"
#include "tests/support/test_data.h"

namespace {

// Coefficient buffers are filled with this before a call, so an exact comparison afterwards shows
// whether an element was written.
constexpr double kUntouched = 55.5;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Routes one fixture row to the export it names. The double parameter has two roles: exports 109
// to 112 receive it as it is, while 186 to 189 and QenFunc335 receive it cut to an integer
// selector. A number without its own case goes to QenFunc335, which alone uses extra.
StatusCode Design(int exportNumber, int32_t type, double fs, double f1, double f2, int32_t n,
                  double parameter, double extra, double* coef) {
  // This conversion runs for every row, so parameter must fit an int32_t even where the export
  // takes the double.
  const int32_t selector = static_cast<int32_t>(parameter);
  switch (exportNumber) {
    case 79: return QenFunc79(type, fs, f1, f2, n, coef);
    case 112: return QenFunc112(fs, f1, n, coef, parameter);
    case 111: return QenFunc111(fs, f1, n, coef, parameter);
    case 109: return QenFunc109(fs, f1, f2, n, coef, parameter);
    case 110: return QenFunc110(fs, f1, f2, n, coef, parameter);
    case 189: return QenFunc189(fs, f1, n, coef, selector);
    case 188: return QenFunc188(fs, f1, n, coef, selector);
    case 186: return QenFunc186(fs, f1, f2, n, coef, selector);
    case 187: return QenFunc187(fs, f1, f2, n, coef, selector);
    default: return QenFunc335(type, fs, f1, f2, n, selector, extra, coef);
  }
}

TEST(WindowedFir, DesignsMatchScipyFirwin) {
  const auto lines = qen::testing::ReadKeyedValues("filters/data/windowed_fir_fixtures.txt");
  int checked = 0;
  // The wanted coefficients stand on the line after each case line, so the loop stops one line
  // early to keep lines[i + 1] in range.
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].key != "case") continue;
    const std::vector<double>& v = lines[i].values;  // [0] is the name
    const int exportNumber = static_cast<int>(v[1]);
    const int32_t type = static_cast<int32_t>(v[2]), n = static_cast<int32_t>(v[3]);
    // The ninth value is optional; a row of eight values gives 0.0.
    const double extra = v.size() > 8 ? v[8] : 0.0;
    const std::vector<double>& want = lines[i + 1].values;
    // The loop below indexes want up to n - 1, so a length mismatch has to end the test here.
    ASSERT_EQ(want.size(), static_cast<size_t>(n));
    std::vector<double> coef(n, kUntouched);
    SCOPED_TRACE(exportNumber);
    SCOPED_TRACE(v[7]);
    ASSERT_EQ(Design(exportNumber, type, v[4], v[5], v[6], n, v[7], extra, coef.data()), 0);
    // The Kaiser window's I0 series is good to about 2e-9 relative; the
    // others are near rounding.
    const bool kaiser = (exportNumber >= 109 && exportNumber <= 112) ||
                        (exportNumber == 335 && v[7] == 60.0);
    const double tolerance = kaiser ? 2e-9 : 1e-13;
    for (int32_t k = 0; k < n; ++k) {
      EXPECT_NEAR(coef[k], want[k], tolerance) << k;
      // Mirrored taps must be bit for bit equal, not just close. For odd n the middle tap is
      // compared with itself.
      EXPECT_EQ(coef[k], coef[n - 1 - k]) << k;
    }
    ++checked;
  }
  // Keeps the test from passing on an empty or partly read fixture file; the number must change
  // whenever cases are added or removed.
  EXPECT_EQ(checked, 21);
}

TEST(WindowedFir, ClosedFormsAndParameterRules) {
  double one = kUntouched;
  // A single tap is just the centre value 2 * f1 / fs = 2 * 150 / 1000 = 0.3.
  ASSERT_EQ(QenFunc79(0, 1000.0, 150.0, 0.0, 1, &one), 0);
  EXPECT_NEAR(one, 0.3, 1e-16);
  double three[3];
  // With f1 / fs = 0.25 the centre is 2 * 0.25 = 0.5 and the neighbours are sin(pi / 2) / pi = 1 /
  // pi.
  ASSERT_EQ(QenFunc79(0, 8.0, 2.0, 0.0, 3, three), 0);
  EXPECT_NEAR(three[0], 1 / std::numbers::pi, 1e-16);
  EXPECT_NEAR(three[1], 0.5, 1e-16);
  EXPECT_EQ(three[2], three[0]);
  // Highpass centre tap carries the all-pass part.
  ASSERT_EQ(QenFunc79(1, 8.0, 2.0, 0.0, 3, three), 0);
  // The centre is 1 - 0.5, which happens to equal the lowpass value, so the negated side taps are
  // what tells the two designs apart.
  EXPECT_NEAR(three[1], 0.5, 1e-16);
  EXPECT_NEAR(three[0], -1 / std::numbers::pi, 1e-16);

  // Kaiser: beta below 0 is 4.5; beta 0 is the ideal design.
  std::vector<double> a(21), b(21), ideal(21);
  ASSERT_EQ(QenFunc112(100.0, 20.0, 21, a.data(), -1.0), 0);
  ASSERT_EQ(QenFunc112(100.0, 20.0, 21, b.data(), 4.5), 0);
  EXPECT_EQ(a, b);
  ASSERT_EQ(QenFunc112(100.0, 20.0, 21, a.data(), 0.0), 0);
  ASSERT_EQ(QenFunc79(0, 100.0, 20.0, 0.0, 21, ideal.data()), 0);
  // A Kaiser window with beta 0 is 1 at each tap, so multiplying by it changes no bit and exact
  // equality is fair.
  EXPECT_EQ(a, ideal);
  // Selectors 0, 4 and 7 are all Hamming.
  ASSERT_EQ(QenFunc186(100.0, 10.0, 30.0, 21, a.data(), 4), 0);
  ASSERT_EQ(QenFunc186(100.0, 10.0, 30.0, 21, b.data(), 7), 0);
  EXPECT_EQ(a, b);
  ASSERT_EQ(QenFunc186(100.0, 10.0, 30.0, 21, b.data(), 0), 0);
  EXPECT_EQ(a, b);
  // Any window code: 10 has no window; the ideal coefficients stay written.
  std::vector<double> c(21, kUntouched);
  EXPECT_EQ(QenFunc335(2, 100.0, 10.0, 30.0, 21, 10, 0.0, c.data()), -20061);
  // Gives the reference for what the failed call left in c. The bad selector is reported only
  // after the ideal coefficients are written, unlike the rejections in ChecksInOrderWriteNothing.
  ASSERT_EQ(QenFunc79(2, 100.0, 10.0, 30.0, 21, ideal.data()), 0);
  EXPECT_EQ(c, ideal);
  // Cut-off exactly fs/2 is accepted.
  EXPECT_EQ(QenFunc79(0, 100.0, 50.0, 0.0, 5, c.data()), 0);
}

TEST(WindowedFir, ChecksInOrderWriteNothing) {
  struct Case {
    int32_t type;
    double fs, f1, f2;
    int32_t n;
    StatusCode want;
  };
  // Rows with several errors fix the order of the checks. The last one has f1 above f2 and also an
  // even n for type 3; it must report -20023, so the frequencies are judged before the parity of
  // n.
  const Case cases[] = {
      {4, -1.0, -1.0, -1.0, 0, -20061},   // type first, whatever else is wrong
      {-1, 100.0, 10.0, 20.0, 5, -20061},
      {0, 100.0, 10.0, 0.0, 0, -20021},
      {2, 100.0, 10.0, 20.0, -4, -20021},
      {0, 100.0, 60.0, 0.0, 5, -20020},   // the replaced fHigh is above fs/2 too
      {0, -100.0, 10.0, 0.0, 5, -20020},  // a negative fs fails the range first
      {2, 100.0, 10.0, 51.0, 5, -20020},
      {0, 100.0, 0.0, 0.0, 5, -20023},
      {1, 100.0, -5.0, 0.0, 5, -20023},
      {1, 100.0, 10.0, 0.0, 6, -20033},
      {2, 100.0, 20.0, 20.0, 5, -20023},
      {2, 100.0, 30.0, 20.0, 6, -20023},
      {2, 100.0, 0.0, 20.0, 6, -20023},
      {3, 100.0, 10.0, 20.0, 6, -20033},
      {3, 100.0, 20.0, 10.0, 6, -20023},
  };
  for (const Case& c : cases) {
    // Eight elements exceed the largest n in the table, 6, so a write past n would be noticed too.
    std::vector<double> coef(8, kUntouched);
    EXPECT_EQ(QenFunc79(c.type, c.fs, c.f1, c.f2, c.n, coef.data()), c.want)
        << c.type << " " << c.f1 << " " << c.n;
    // Uses the same buffer as the call above, so the scan below covers both exports.
    EXPECT_EQ(QenFunc335(c.type, c.fs, c.f1, c.f2, c.n, 1, 0.0, coef.data()), c.want);
    for (double v : coef) EXPECT_EQ(v, kUntouched);
  }
  std::vector<double> coef(8, kUntouched);
  // These exports take no type argument but must apply the same checks. The first four fail on
  // even n. QenFunc109 has f2 = 60 above fs/2 = 50 and must report that despite its NaN parameter.
  EXPECT_EQ(QenFunc111(100.0, 10.0, 6, coef.data(), 3.0), -20033);
  EXPECT_EQ(QenFunc188(100.0, 10.0, 6, coef.data(), 3), -20033);
  EXPECT_EQ(QenFunc110(100.0, 10.0, 20.0, 6, coef.data(), 3.0), -20033);
  EXPECT_EQ(QenFunc187(100.0, 10.0, 20.0, 6, coef.data(), 3), -20033);
  EXPECT_EQ(QenFunc109(100.0, 10.0, 60.0, 5, coef.data(), kNaN), -20020);
  EXPECT_EQ(QenFunc189(100.0, 0.0, 5, coef.data(), 3), -20023);
  for (double v : coef) EXPECT_EQ(v, kUntouched);
}

}  // namespace
