// Fixture reading and comparisons shared by the least-squares, polynomial-fit
// and goodness-of-fit tests (data/make_least_squares_fixtures.py).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frame/memory.h"
#include "frame/status.h"
#include "tests/support/test_data.h"

namespace qen::testing {

// Reads the values of a fixture line in order.
class FixtureCursor {
 public:
  explicit FixtureCursor(const std::vector<double>& v) : v_(v) {}
  double Next() { return v_.at(pos_++); }
  int NextInt() { return static_cast<int>(Next()); }
  std::vector<double> Take(std::size_t count) {
    std::vector<double> out(v_.begin() + static_cast<std::ptrdiff_t>(pos_),
                            v_.begin() + static_cast<std::ptrdiff_t>(pos_ + count));
    pos_ += count;
    return out;
  }
  bool AtEnd() const { return pos_ == v_.size(); }

 private:
  const std::vector<double>& v_;
  std::size_t pos_ = 0;
};

inline std::vector<KeyedValues> LeastSquaresFixtures(const std::string& key) {
  std::vector<KeyedValues> lines;
  for (auto& line : ReadKeyedValues("fitting/data/least_squares_fixtures.txt")) {
    if (line.key == key) lines.push_back(std::move(line));
  }
  EXPECT_FALSE(lines.empty()) << key;
  return lines;
}

// Every element within tol times the largest magnitude of the reference.
inline void ExpectClose(const std::vector<double>& got,
                        const std::vector<double>& want, double tol,
                        const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  double scale = 0.0;
  for (double v : want) scale = std::max(scale, std::fabs(v));
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i], want[i], tol * scale) << what << " [" << i << "]";
  }
}

// Fails each allocation of call() in turn: every failure must come back as
// -20001 with nothing left allocated, and the run without a failure as 0.
inline void ExpectEveryAllocationFailureReported(
    const std::function<StatusCode()>& call, const std::string& what) {
  for (std::int64_t k = 1;; ++k) {
    const std::int64_t live = LiveBlockCount();
    FailAllocation(k);
    const StatusCode status = call();
    const std::int64_t made = AllocationCount();
    FailAllocation(0);
    EXPECT_EQ(LiveBlockCount(), live) << what << " allocation " << k;
    if (made < k) {
      EXPECT_EQ(status, kSuccess) << what;
      return;
    }
    EXPECT_EQ(status, kNoMemory) << what << " allocation " << k;
  }
}

}  // namespace qen::testing
