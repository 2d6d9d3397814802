// Helpers of the special-function tests: the mpmath fixtures and the kinds
// that MathErrorHook reports during a call.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "frame/numeric.h"
#include "tests/support/test_data.h"

namespace qen::testing {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kEps = 2.220446049250313e-16;
constexpr const char* kIntegralFixture = "stats/data/error_integral_fixtures.txt";
constexpr const char* kEllipticFixture = "stats/data/elliptic_fixtures.txt";

// Every line of a fixture whose key is `key` (the header comment is skipped).
inline std::vector<std::vector<double>> FixtureRows(const std::string& file,
                                                    const std::string& key) {
  std::vector<std::vector<double>> rows;
  for (const KeyedValues& line : ReadKeyedValues(file)) {
    if (line.key == key) rows.push_back(line.values);
  }
  return rows;
}

// |got - want| <= tolerance, with a message naming the point.
inline ::testing::AssertionResult Near(double got, double want, double tolerance,
                                       const std::string& where) {
  if (std::fabs(got - want) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << where << ": got " << got << ", want " << want << " (error " << std::fabs(got - want)
         << ", tolerance " << tolerance << ")";
}

inline std::string Point(const std::string& name, const std::vector<double>& args) {
  std::string text = name + "(";
  char buffer[40];
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::snprintf(buffer, sizeof buffer, "%s%.17g", i ? ", " : "", args[i]);
    text += buffer;
  }
  return text + ")";
}

// The reports MathErrorHook received while `call` ran, one entry per report:
// empty when there was none.  The record keeps the kind of the latest report
// only, so earlier ones show as -1 and a single expected kind is compared
// exactly.  Every report must carry flag 1.
template <class Call>
std::vector<std::int32_t> HookKinds(Call&& call) {
  ResetMathErrors();
  call();
  const MathErrorRecord record = MathErrors();
  std::vector<std::int32_t> kinds(static_cast<std::size_t>(record.count), -1);
  if (!kinds.empty()) {
    kinds.back() = record.lastKind;
    EXPECT_EQ(record.lastFlag, 1);
  }
  return kinds;
}

}  // namespace qen::testing
