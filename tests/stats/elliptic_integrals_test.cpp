// Complete and incomplete elliptic integrals and the Jacobi elliptic
// functions through their exports, against mpmath values (fixture
// data/elliptic_fixtures.txt, made by make_elliptic_fixtures.py beside it),
// with the special values, symmetries, periodicity and reports.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "quenmath.h"
#include "tests/stats/special_function_test_support.h"

namespace qen::testing {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = kPi / 2;
constexpr const char* kFixture = kEllipticFixture;
constexpr double kUntouched = -12345.5;

double K(double m) { return QenFunc318(m, nullptr); }
double E(double m) { return QenFunc319(m, nullptr); }
double F(double phi, double m) { return QenFunc318(m, &phi); }
double EInc(double phi, double m) { return QenFunc319(m, &phi); }

// For 1 - m <= 7e-6, K(m) is ln 4 - ln(1 - m)/2 with a relative error of
// about (1 - m)/4; F and E(phi | m) inherit it through their multiples of K.
double NearOneSlack(double m, double factor) { return 1.0 - m <= 7e-6 ? factor * (1.0 - m) : 0.0; }

// Cephes publishes peak errors near 2.5e-16 for ellpk and ellpe; tolerance
// 1e-15 relative.
TEST(CompleteEllipticIntegrals, MatchesMpmath) {
  auto k = FixtureRows(kFixture, "ellipk");
  auto e = FixtureRows(kFixture, "ellipe");
  ASSERT_GT(k.size(), 10u) << "fixture missing: run with QEN_TEST_DATA set";
  for (const auto& r : k) {
    double tolerance = (1e-15 + NearOneSlack(r[0], 0.3)) * r[1];
    EXPECT_TRUE(Near(K(r[0]), r[1], tolerance, Point("K", {r[0]})));
  }
  for (const auto& r : e) EXPECT_TRUE(Near(E(r[0]), r[1], 1e-15 * r[1], Point("E", {r[0]})));
}

TEST(CompleteEllipticIntegrals, SpecialValues) {
  EXPECT_EQ(K(0.0), kHalfPi);
  EXPECT_EQ(E(0.0), kHalfPi);
  EXPECT_EQ(K(1.0), kInf);
  EXPECT_EQ(E(1.0), 1.0);
  for (double m : {1.5, -0.1, kInf, -kInf, kNaN}) {
    EXPECT_TRUE(std::isnan(K(m))) << m;
    EXPECT_TRUE(std::isnan(E(m))) << m;
  }
  // The logarithmic form below 1 - m = 7e-6.
  EXPECT_EQ(K(1.0 - 5e-6), 1.3862943611198906 - 0.5 * std::log(1.0 - (1.0 - 5e-6)));
  // Legendre's relation E K' + E' K - K K' = pi/2 at m = 0.3.
  double m = 0.3;
  EXPECT_NEAR(E(m) * K(1 - m) + E(1 - m) * K(m) - K(m) * K(1 - m), kHalfPi, 1e-15);
  EXPECT_EQ(HookKinds([] { K(1.0); }), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(HookKinds([] { K(1.5); }), (std::vector<std::int32_t>{0}));
  EXPECT_EQ(HookKinds([] { E(-0.1); }), (std::vector<std::int32_t>{0}));
  EXPECT_TRUE(HookKinds([] {
                K(kNaN);
                E(kInf);
                E(1.0);
              }).empty());
}

// Cephes publishes peak errors of 7.4e-16 (ellik) and a few 1e-15 (ellie);
// tolerance 4e-15 relative (at pi/2 minus one ulp the result is K(m), 2e-15 from the true
// value at m = 0.999).
TEST(IncompleteEllipticIntegrals, MatchesMpmath) {
  auto f = FixtureRows(kFixture, "ellipf");
  auto e = FixtureRows(kFixture, "ellipeinc");
  ASSERT_GT(f.size(), 200u);
  ASSERT_GT(e.size(), 200u);
  for (const auto& r : f) {
    double tolerance = (4e-15 + NearOneSlack(r[1], 0.3)) * std::fabs(r[2]);
    EXPECT_TRUE(Near(F(r[0], r[1]), r[2], tolerance, Point("F", {r[0], r[1]})));
  }
  for (const auto& r : e) {
    double tolerance = (4e-15 + NearOneSlack(r[1], 0.5)) * std::fabs(r[2]);
    EXPECT_TRUE(Near(EInc(r[0], r[1]), r[2], tolerance, Point("E", {r[0], r[1]})));
  }
}

TEST(IncompleteEllipticIntegrals, SpecialValuesAndSymmetries) {
  EXPECT_EQ(F(0.0, 0.5), 0.0);
  EXPECT_EQ(F(1.25, 0.0), 1.25);
  EXPECT_EQ(EInc(1.25, 0.0), 1.25);
  EXPECT_EQ(F(kHalfPi, 0.7), K(0.7));
  EXPECT_EQ(F(-kHalfPi, 0.7), -K(0.7));
  EXPECT_EQ(F(1.0, 1.0), std::log(std::tan((kHalfPi + 1.0) / 2)));
  EXPECT_EQ(EInc(2.0, 1.0), 2.0 + std::sin(2.0 - kPi));
  EXPECT_NEAR(EInc(kPi, 0.5), 2 * E(0.5), 4e-16);
  EXPECT_EQ(F(kHalfPi, 1.0), kInf);
  EXPECT_EQ(F(3.0, 1.0), kInf);
  EXPECT_EQ(F(-3.0, 1.0), -kInf);
  for (double phi : {0.3, 1.0, 2.0, 3.0, 7.5}) {
    for (double m : {0.1, 0.5, 0.9}) {
      EXPECT_EQ(F(-phi, m), -F(phi, m)) << phi << " " << m;
      EXPECT_EQ(EInc(-phi, m), -EInc(phi, m)) << phi << " " << m;
      // One half period further adds 2 K (2 E).
      EXPECT_NEAR(F(phi + kPi, m), F(phi, m) + 2 * K(m), 4e-15 * (F(phi, m) + 2 * K(m)));
      EXPECT_NEAR(EInc(phi + kPi, m), EInc(phi, m) + 2 * E(m), 4e-15 * (EInc(phi, m) + 2 * E(m)));
    }
  }
  // At the doubles nearest odd multiples of pi/2, and a few ulps either side,
  // F is that multiple of K: the half periods are counted once (a miscount
  // is off by 2 K).  The slack is the change of F over the distance to the
  // true multiple, |dF/dphi| <= 1/sqrt(1 - m).
  for (double m : {0.3, 0.9, 0.999}) {
    for (int odd = 1; odd <= 9; odd += 2) {
      double phi = odd * kHalfPi;
      for (int step = 0; step < 3; ++step) {
        for (double p : {phi, -phi}) {
          double want = odd * K(m) * (p < 0 ? -1 : 1);
          double slack = 4.0 * std::fabs(p) * 2.220446049250313e-16 / std::sqrt(1.0 - m);
          EXPECT_NEAR(F(p, m), want, 4e-15 * std::fabs(want) + slack) << p << " " << m;
          double want_e = odd * E(m) * (p < 0 ? -1 : 1);
          EXPECT_NEAR(EInc(p, m), want_e, 4e-15 * std::fabs(want_e) + slack) << p << " " << m;
        }
        phi = std::nextafter(phi, step == 0 ? 0.0 : 100.0);
        if (step == 1) phi = std::nextafter(std::nextafter(phi, 100.0), 100.0);
      }
    }
  }
  // The Landen steps take the new a and b from the old pair: F(1 | 0.3)
  // (mpmath), which comes out 2.5 % low when a uses the new b.
  EXPECT_NEAR(F(1.0, 0.3), 1.0457364440164778, 8e-16 * 1.05);
  for (double m : {1.5, -0.1, kNaN, kInf}) {
    EXPECT_TRUE(std::isnan(F(1.0, m))) << m;
    EXPECT_TRUE(std::isnan(EInc(1.0, m))) << m;
  }
  for (double phi : {kNaN, kInf, -kInf}) {
    EXPECT_TRUE(std::isnan(F(phi, 0.5))) << phi;
    EXPECT_TRUE(std::isnan(EInc(phi, 0.5))) << phi;
  }
  EXPECT_EQ(HookKinds([] { F(1.0, 1.5); }), (std::vector<std::int32_t>{0}));
  EXPECT_EQ(HookKinds([] { EInc(1.0, -0.5); }), (std::vector<std::int32_t>{0}));
  EXPECT_EQ(HookKinds([] { F(2.0, 1.0); }), (std::vector<std::int32_t>{1}));
  EXPECT_TRUE(HookKinds([] {
                F(kNaN, 0.5);
                EInc(kInf, 0.5);
                F(1.0, 1.0);
                EInc(5.0, 1.0);
              }).empty());
}

// The AGM branch: Cephes publishes absolute errors of a few 1e-15 for sn, cn
// and dn on [0, K]; the amplitude w a u grows with u, so tolerance
// 4e-15 (1 + |u|) absolute.  Below m = 1e-9 the first-order correction in m
// is exact to rounding.  Above m = 0.999999999 the Gudermannian ignores the
// terms in 1 - m: absolute error up to (1 - m) sinh|u| / 4; tolerance
// 1e-12 + 0.5 (1 - m) sinh|u|.
TEST(JacobiElliptic, MatchesMpmath) {
  auto rows = FixtureRows(kFixture, "jacobi");
  ASSERT_GT(rows.size(), 100u);
  for (const auto& r : rows) {
    double u = r[0];
    double m = r[1];
    double cn = kNaN;
    double sn = kNaN;
    double dn = kNaN;
    double am = kNaN;
    QenFunc332(u, m, &cn, &sn, &dn, &am);
    double tolerance = m > 0.999999999 ? 1e-12 + 0.5 * (1.0 - m) * std::sinh(std::fabs(u))
                                       : 4e-15 * (1.0 + std::fabs(u));
    EXPECT_TRUE(Near(sn, r[2], tolerance, Point("sn", {u, m})));
    EXPECT_TRUE(Near(cn, r[3], tolerance, Point("cn", {u, m})));
    EXPECT_TRUE(Near(dn, r[4], tolerance, Point("dn", {u, m})));
    EXPECT_TRUE(Near(am, r[5], tolerance, Point("am", {u, m})));
  }
}

TEST(JacobiElliptic, SpecialValuesAndTargets) {
  for (double u : {-2.0, 0.0, 0.7, 3.0}) {
    double cn;
    double sn;
    double dn;
    double am;
    QenFunc332(u, 0.0, &cn, &sn, &dn, &am);
    EXPECT_EQ(sn, std::sin(u));
    EXPECT_EQ(cn, std::cos(u));
    EXPECT_EQ(dn, 1.0);
    EXPECT_EQ(am, u);
    QenFunc332(u, 1.0, &cn, &sn, &dn, &am);
    EXPECT_NEAR(sn, std::tanh(u), 2e-16);
    EXPECT_NEAR(cn, 1.0 / std::cosh(u), 4e-16);
    EXPECT_NEAR(dn, 1.0 / std::cosh(u), 1e-12);
    EXPECT_EQ(am, 2.0 * std::atan(std::exp(u)) - kHalfPi);
  }
  // Each target is optional; the others get the same values.
  double cn;
  double sn;
  double dn;
  double am;
  QenFunc332(1.3, 0.6, &cn, &sn, &dn, &am);
  double only = kUntouched;
  QenFunc332(1.3, 0.6, nullptr, &only, nullptr, nullptr);
  EXPECT_EQ(only, sn);
  only = kUntouched;
  QenFunc332(1.3, 0.6, nullptr, nullptr, &only, nullptr);
  EXPECT_EQ(only, dn);
  only = kUntouched;
  QenFunc332(1.3, 0.6, nullptr, nullptr, nullptr, &only);
  EXPECT_EQ(only, am);
  QenFunc332(1.3, 0.6, nullptr, nullptr, nullptr, nullptr);
  EXPECT_NEAR(sn * sn + cn * cn, 1.0, 4e-16);
  EXPECT_NEAR(dn * dn + 0.6 * sn * sn, 1.0, 4e-16);
  // Bad m or arguments: NaN into phi, nothing else written.
  for (double m_bad_u : {0.0, 1.0}) {
    for (auto [u, m] : {std::pair{1.0, 2.0}, std::pair{1.0, -0.5}, std::pair{kNaN, 0.5},
                        std::pair{kInf, 0.5}, std::pair{1.0, kNaN}}) {
      double c = kUntouched;
      double s = kUntouched;
      double d = kUntouched;
      double p = m_bad_u;
      QenFunc332(u, m, &c, &s, &d, &p);
      EXPECT_EQ(c, kUntouched);
      EXPECT_EQ(s, kUntouched);
      EXPECT_EQ(d, kUntouched);
      EXPECT_TRUE(std::isnan(p));
    }
  }
  double p;
  EXPECT_EQ(HookKinds([&] { QenFunc332(1.0, 2.0, nullptr, nullptr, nullptr, &p); }),
            (std::vector<std::int32_t>{0}));
  EXPECT_TRUE(HookKinds([&] {
                QenFunc332(kNaN, 0.5, nullptr, nullptr, nullptr, &p);
                QenFunc332(1.0, 0.999999999, nullptr, nullptr, nullptr, &p);
                QenFunc332(10.0, 0.9999999989, nullptr, nullptr, nullptr, &p);
              }).empty());
}

}  // namespace
}  // namespace qen::testing
