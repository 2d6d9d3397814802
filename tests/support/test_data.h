// Small helpers shared by the test programs: where the reference fixtures
// live, and exact comparison of doubles.
#pragma once

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qen::testing {

// Full path of a fixture below the tests folder (QEN_TEST_DATA, set by CTest;
// "tests" when a test program is run by hand from the repository root).
inline std::string TestDataPath(const std::string& relative) {
  const char* root = std::getenv("QEN_TEST_DATA");
  return std::string(root != nullptr ? root : "tests") + "/" + relative;
}

// Equal bits apart from NaN payloads: the same value with the same sign of
// zero, or both NaN.
inline bool SameDouble(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

// A fixture line of the form "key v1 v2 ...".
struct KeyedValues {
  std::string key;
  std::vector<double> values;
};

// Every line of a fixture in that form (strtod reads nan and inf too).
inline std::vector<KeyedValues> ReadKeyedValues(const std::string& relative) {
  std::ifstream in(TestDataPath(relative));
  std::vector<KeyedValues> lines;
  std::string text;
  while (std::getline(in, text)) {
    std::istringstream fields(text);
    KeyedValues line;
    fields >> line.key;
    std::string field;
    while (fields >> field) line.values.push_back(std::strtod(field.c_str(), nullptr));
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace qen::testing
