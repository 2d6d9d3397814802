// Reading the mpmath fixtures of the special functions, and the error
// measures the tests compare with.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/test_data.h"

namespace qen::testing {

struct SpecialCase {
  std::string name;
  std::vector<double> args;
  double expected;
};

// Every line of data/<file> whose name is the given one.
inline std::vector<SpecialCase> SpecialCases(const std::string& file, const std::string& name) {
  std::vector<SpecialCase> cases;
  for (const KeyedValues& line : ReadKeyedValues("stats/data/" + file)) {
    if (line.key != name || line.values.empty()) continue;
    SpecialCase c{line.key, line.values, line.values.back()};
    c.args.pop_back();
    cases.push_back(std::move(c));
  }
  return cases;
}

// Absolute error where the value is below 1 in magnitude, relative above.
inline double ScaledError(double got, double expected) {
  if (std::isnan(got) || std::isnan(expected)) return std::isnan(got) && std::isnan(expected) ? 0 : INFINITY;
  if (got == expected) return 0.0;
  return std::fabs(got - expected) / std::max(1.0, std::fabs(expected));
}

inline double RelativeError(double got, double expected) {
  if (std::isnan(got) || std::isnan(expected)) return std::isnan(got) && std::isnan(expected) ? 0 : INFINITY;
  if (got == expected) return 0.0;
  return std::fabs(got - expected) / std::fabs(expected);
}

inline std::string Describe(const SpecialCase& c, double got) {
  std::string text = c.name + "(";
  for (std::size_t i = 0; i < c.args.size(); ++i) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%s%.17g", i ? ", " : "", c.args[i]);
    text += buffer;
  }
  char buffer[80];
  std::snprintf(buffer, sizeof buffer, ") = %.17g, expected %.17g", got, c.expected);
  return text + buffer;
}

}  // namespace qen::testing

#include <cstdint>

#include "frame/numeric.h"

namespace qen::testing {

// A value together with the MathErrorHook reports made while computing it.
struct Reported {
  double value;
  std::int32_t count;
  std::int32_t kind;  // of the latest report; -1 when none
};

template <typename F>
Reported WithReports(F f) {
  ResetMathErrors();
  const double value = f();
  const MathErrorRecord record = MathErrors();
  return {value, record.count, record.lastKind};
}

}  // namespace qen::testing
