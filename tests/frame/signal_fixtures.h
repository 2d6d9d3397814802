// Reference values for the signal generation tests, read from
// frame/data/signal_generation.txt under QEN_TEST_DATA (made by
// frame/data/make_signal_fixtures.py).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_data.h"

namespace qen::testing {

struct SignalFixture {
  std::string name;
  std::vector<double> params;
  std::vector<double> values;
};

// Every record of the given name, in file order.  Fails the test when the
// file cannot be read or holds none.
inline std::vector<SignalFixture> SignalFixtures(const std::string& name) {
  const std::string path = qen::testing::TestDataPath("frame/data/signal_generation.txt");
  std::ifstream file(path);
  std::vector<SignalFixture> found;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    SignalFixture record;
    std::size_t count = 0;
    fields >> record.name >> count;
    record.params.resize(count);
    for (double& p : record.params) fields >> p;
    fields >> count;
    record.values.resize(count);
    for (double& v : record.values) fields >> v;
    if (!fields) {
      ADD_FAILURE() << "malformed fixture line in " << path << ": "
                    << line.substr(0, 60);
      continue;
    }
    if (record.name == name) found.push_back(std::move(record));
  }
  EXPECT_FALSE(found.empty()) << "no '" << name << "' records in " << path;
  return found;
}

}  // namespace qen::testing
