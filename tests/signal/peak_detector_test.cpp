// The block-wise peak and valley detector and the threshold runs: quadratic
// fits checked against numpy.polyfit and positions against
// scipy.signal.find_peaks, one stream in blocks of every size, streams on
// two threads, the memory of ended and abandoned streams.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

#include "frame/memory.h"
#include "frame/status.h"
#include "frame/thread_context.h"
#include "quenmath.h"
#include "tests/support/fake_platform.h"
#include "tests/support/test_data.h"

namespace qen {
namespace {

struct Peak {
  double location, amplitude, second;
};

// One call; the returned arrays are copied and given back with QenFunc238.
StatusCode Detect(const double* x, int32_t n, double threshold, int32_t width,
                  uint32_t valleys, int32_t init, int32_t end, std::vector<Peak>* out) {
  int32_t count = -1;
  double *loc = nullptr, *amp = nullptr, *d2 = nullptr;
  const StatusCode status =
      QenFunc194(x, n, threshold, width, valleys, init, end, &count, &loc, &amp, &d2);
  for (int32_t i = 0; i < count; ++i) out->push_back({loc[i], amp[i], d2[i]});
  QenFunc238(loc);
  QenFunc238(amp);
  QenFunc238(d2);
  return status;
}

// The stream in blocks of `block` samples, a short tail joined to the block
// before it.  The detector merges results less than a sample apart only
// within a call; across calls the same merge is made here, keeping the
// stronger one, which gives the one-block results.
std::vector<Peak> InBlocks(const std::vector<double>& x, int32_t block, double threshold,
                           int32_t width, uint32_t valleys) {
  std::vector<Peak> peaks;
  const int32_t n = static_cast<int32_t>(x.size());
  int32_t at = 0;
  while (at < n) {
    int32_t len = std::min(block, n - at);
    if (n - at - len < width) len = n - at;
    const int32_t last = at + len == n;
    std::vector<Peak> call;
    EXPECT_EQ(Detect(x.data() + at, len, threshold, width, valleys, at == 0, last, &call), 0);
    for (std::size_t j = 0; j < call.size(); ++j) {
      const Peak& p = call[j];
      if (j == 0 && !peaks.empty() && std::fabs(peaks.back().location - p.location) < 1.0) {
        const bool stronger =
            valleys ? p.amplitude < peaks.back().amplitude : p.amplitude > peaks.back().amplitude;
        if (stronger) peaks.back() = p;
      } else {
        peaks.push_back(p);
      }
    }
    at += len;
  }
  return peaks;
}

struct FitCase {
  int32_t width;
  uint32_t valleys;
  double threshold;
  std::vector<Peak> peaks;
};

struct Fixture {
  std::vector<double> x;
  std::vector<FitCase> fits;
  std::vector<double> peakIndices, valleyIndices;
};

const Fixture& PeakFixture() {
  static const Fixture f = [] {
    Fixture r;
    for (const auto& line : testing::ReadKeyedValues("signal/data/peak_fixtures.txt")) {
      const auto& v = line.values;
      if (line.key == "x") r.x = v;
      if (line.key == "find_peaks") r.peakIndices = v;
      if (line.key == "find_valleys") r.valleyIndices = v;
      if (line.key == "fit") {
        FitCase c{static_cast<int32_t>(v[0]), static_cast<uint32_t>(v[1]), v[2], {}};
        for (std::size_t k = 3; k + 2 < v.size(); k += 3) {
          c.peaks.push_back({v[k], v[k + 1], v[k + 2]});
        }
        r.fits.push_back(c);
      }
    }
    return r;
  }();
  return f;
}

void ExpectSamePeaks(const std::vector<Peak>& got, const std::vector<Peak>& want,
                     double tol, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].location, want[i].location, tol) << what << " " << i;
    EXPECT_NEAR(got[i].amplitude, want[i].amplitude, tol) << what << " " << i;
    EXPECT_NEAR(got[i].second, want[i].second, tol) << what << " " << i;
  }
}

TEST(PeakDetector, ParabolaGivesItsVertex) {
  std::vector<double> y(20);
  for (int i = 0; i < 20; ++i) y[i] = 100 - (i - 10.5) * (i - 10.5);
  std::vector<Peak> peaks;
  ASSERT_EQ(Detect(y.data(), 20, 0.0, 5, 0, 1, 1, &peaks), 0);
  ASSERT_EQ(peaks.size(), 1u);
  EXPECT_NEAR(peaks[0].location, 10.5, 1e-12);
  EXPECT_NEAR(peaks[0].amplitude, 100.0, 1e-11);
  EXPECT_NEAR(peaks[0].second, -2.0, 1e-12);
  // An amplitude equal to the threshold is not reported.
  peaks.clear();
  ASSERT_EQ(Detect(y.data(), 20, 100.0, 5, 0, 1, 1, &peaks), 0);
  EXPECT_TRUE(peaks.empty());
  for (double& v : y) v = -v;
  ASSERT_EQ(Detect(y.data(), 20, -100.0, 5, 1, 1, 1, &peaks), 0);
  EXPECT_TRUE(peaks.empty());
  ASSERT_EQ(Detect(y.data(), 20, -99.0, 5, 1, 1, 1, &peaks), 0);
  ASSERT_EQ(peaks.size(), 1u);
  EXPECT_NEAR(peaks[0].location, 10.5, 1e-12);
  EXPECT_NEAR(peaks[0].second, 2.0, 1e-12);
}

TEST(PeakDetector, OneBlockMatchesPolyfitAndFindPeaks) {
  const Fixture& f = PeakFixture();
  ASSERT_EQ(f.fits.size(), 6u);
  for (const FitCase& c : f.fits) {
    std::vector<Peak> peaks;
    ASSERT_EQ(Detect(f.x.data(), static_cast<int32_t>(f.x.size()), c.threshold, c.width,
                     c.valleys, 1, 1, &peaks),
              0);
    ExpectSamePeaks(peaks, c.peaks, 1e-9, "one block");
    // Each lies within a sample of the sample maximum (minimum) found by
    // find_peaks at the same height.
    const auto& where = c.valleys ? f.valleyIndices : f.peakIndices;
    for (const Peak& p : peaks) {
      double nearest = 1e9;
      for (double k : where) nearest = std::min(nearest, std::fabs(p.location - k));
      EXPECT_LT(nearest, 1.0) << c.width << " " << p.location;
    }
  }
}

TEST(PeakDetector, EveryBlockSizeGivesTheSameResults) {
  const Fixture& f = PeakFixture();
  for (const FitCase& c : f.fits) {
    std::vector<int32_t> sizes;
    for (int32_t b = c.width; b <= c.width + 30; ++b) sizes.push_back(b);
    for (int32_t b : {97, 256, 599, 1199}) sizes.push_back(b);
    for (int32_t b : sizes) {
      ExpectSamePeaks(InBlocks(f.x, b, c.threshold, c.width, c.valleys), c.peaks, 1e-9,
                      "blocks");
    }
  }
}

TEST(PeakDetector, ErrorsInCheckOrderAndTheStreamEnds) {
  const std::vector<double> x(50, 1.0);
  int32_t count = 7;
  double* sentinel = reinterpret_cast<double*>(0x10);
  double *loc = sentinel, *amp = sentinel, *d2 = sentinel;
  for (int32_t width : {2, 1073741825, -5}) {
    EXPECT_EQ(QenFunc194(x.data(), 50, 0, width, 0, 1, 0, &count, &loc, &amp, &d2),
              kInvalidSelection);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(loc, sentinel);
  }
  EXPECT_EQ(QenFunc194(x.data(), 50, 0, 5, 0, 0, 0, &count, &loc, &amp, &d2),
            kStateNotInitialised);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(loc, nullptr);
  EXPECT_EQ(d2, nullptr);

  // A short block ends the stream, also with endOfData.
  std::vector<Peak> peaks;
  ASSERT_EQ(Detect(x.data(), 50, 0, 5, 0, 1, 0, &peaks), 0);
  EXPECT_EQ(Detect(x.data(), 4, 0, 5, 0, 0, 1, &peaks), kWidthRange);
  EXPECT_EQ(Detect(x.data(), 50, 0, 5, 0, 0, 1, &peaks), kStateNotInitialised);
  // A width other than the stream's ends it.
  ASSERT_EQ(Detect(x.data(), 50, 0, 5, 0, 1, 0, &peaks), 0);
  EXPECT_EQ(Detect(x.data(), 50, 0, 7, 0, 0, 0, &peaks), kInvalidSelection);
  EXPECT_EQ(Detect(x.data(), 50, 0, 5, 0, 0, 1, &peaks), kStateNotInitialised);
  // A width out of range ends a stream too.
  ASSERT_EQ(Detect(x.data(), 50, 0, 5, 0, 1, 0, &peaks), 0);
  EXPECT_EQ(Detect(x.data(), 50, 0, 2, 0, 0, 0, &peaks), kInvalidSelection);
  EXPECT_EQ(Detect(x.data(), 50, 0, 5, 0, 0, 1, &peaks), kStateNotInitialised);
  // After endOfData the next call needs initialize again.
  ASSERT_EQ(Detect(x.data(), 50, 0, 5, 0, 1, 1, &peaks), 0);
  EXPECT_EQ(Detect(x.data(), 50, 0, 5, 0, 0, 1, &peaks), kStateNotInitialised);
}

TEST(PeakDetector, FailedAllocationsLeaveNothingBehind) {
  const Fixture& f = PeakFixture();
  const int32_t n = static_cast<int32_t>(f.x.size());
  ASSERT_NE(GetThreadContext(), nullptr);  // the thread's context stays
  for (int64_t k = 1; k <= 12; ++k) {
    const int64_t live = testing::LiveBlockCount();
    testing::FailAllocation(k);
    int32_t count = -1;
    double *loc = nullptr, *amp = nullptr, *d2 = nullptr;
    const StatusCode status =
        QenFunc194(f.x.data(), n, 0.5, 7, 0, 1, 1, &count, &loc, &amp, &d2);
    testing::FailAllocation(0);
    if (status != kSuccess) {
      EXPECT_EQ(status, kNoMemory) << k;
      EXPECT_EQ(count, 0);
      EXPECT_EQ(loc, nullptr);
      EXPECT_EQ(amp, nullptr);
      EXPECT_EQ(d2, nullptr);
    } else {
      EXPECT_EQ(count, 5);
    }
    QenFunc238(loc);
    QenFunc238(amp);
    QenFunc238(d2);
    EXPECT_EQ(testing::LiveBlockCount(), live) << k;
  }
}

TEST(PeakDetector, ResultArraysGrowPastOneStep) {
  // 700 peaks in one call: the arrays grow beyond 512 entries.
  std::vector<double> x(7000);
  for (int i = 0; i < 7000; ++i) x[i] = std::cos(2 * M_PI * i / 10.0);
  ASSERT_NE(GetThreadContext(), nullptr);
  const int64_t live = testing::LiveBlockCount();
  std::vector<Peak> peaks;
  ASSERT_EQ(Detect(x.data(), 7000, 0.5, 5, 0, 1, 1, &peaks), 0);
  ASSERT_EQ(peaks.size(), 699u);
  for (std::size_t j = 0; j < peaks.size(); ++j) {
    EXPECT_NEAR(peaks[j].location, 10.0 * (j + 1), 1e-9);
  }
  EXPECT_EQ(testing::LiveBlockCount(), live);
}

TEST(PeakDetector, AbandonedStreamIsFreedWithItsThread) {
  testing::ScopedFakePlatform platform;
  const Fixture& f = PeakFixture();
  const int64_t live = testing::LiveBlockCount();
  testing::FakePlatform::SetThreadId(4242);
  std::vector<Peak> peaks;
  ASSERT_EQ(Detect(f.x.data(), 300, 0.5, 7, 0, 1, 0, &peaks), 0);
  ASSERT_NE(GetThreadContext()->peakState, nullptr);
  DropThreadContext();  // the thread ends without endOfData
  EXPECT_EQ(testing::LiveBlockCount(), live);
  testing::FakePlatform::SetThreadId(0);
}

// Two threads, each with two streams run one after the other and the blocks
// of the two threads interleaved in time; each gets the one-block results.
TEST(PeakDetectorConcurrency, TwoThreadsRunIndependentStreams) {
  const Fixture& f = PeakFixture();
  const FitCase& a = f.fits[0];
  const FitCase& b = f.fits[2];
  auto run = [&](const FitCase& first, const FitCase& second, int32_t block, bool* same) {
    bool ok = true;
    for (int round = 0; round < 3; ++round) {
      for (const FitCase* c : {&first, &second}) {
        const auto got = InBlocks(f.x, block, c->threshold, c->width, c->valleys);
        ok = ok && got.size() == c->peaks.size();
        for (std::size_t i = 0; ok && i < got.size(); ++i) {
          ok = std::fabs(got[i].location - c->peaks[i].location) < 1e-9;
        }
        std::this_thread::yield();
      }
    }
    *same = ok;
  };
  bool same1 = false, same2 = false;
  std::thread t1(run, std::cref(a), std::cref(b), 37, &same1);
  std::thread t2(run, std::cref(b), std::cref(a), 53, &same2);
  t1.join();
  t2.join();
  EXPECT_TRUE(same1);
  EXPECT_TRUE(same2);
}

TEST(ThresholdRuns, DocumentedExamplesAndErrors) {
  const double x[] = {0, 2, 2, 0, 2};
  int32_t idx[3] = {-1, -1, -1};
  int32_t count = -1;
  ASSERT_EQ(QenFunc237(x, 5, 1.0, 2, idx, &count), 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(idx[0], 1);
  ASSERT_EQ(QenFunc237(x, 5, 1.0, 1, idx, &count), 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(idx[0], 1);
  EXPECT_EQ(idx[1], 4);
  // NaN counts as above; a value equal to the threshold too.
  const double y[] = {std::numeric_limits<double>::quiet_NaN(), 1.0, 0.5, 3, 1, 1, 0};
  ASSERT_EQ(QenFunc237(y, 7, 1.0, 2, idx, &count), 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(idx[0], 0);
  EXPECT_EQ(idx[1], 3);
  // Alternating samples give the most runs: (n + 1) / 2.
  const double z[] = {5, 0, 5, 0, 5};
  ASSERT_EQ(QenFunc237(z, 5, 1.0, 1, idx, &count), 0);
  EXPECT_EQ(count, 3);
  count = 9;
  EXPECT_EQ(QenFunc237(x, 0, 1.0, 1, idx, &count), kSamplesNotPositive);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(QenFunc237(x, 5, 1.0, 5, idx, &count), kWidthRange);
  EXPECT_EQ(QenFunc237(x, 5, 1.0, 0, idx, &count), kWidthRange);
}

}  // namespace
}  // namespace qen
