// Noise exports: sequences against a second (Python) Wichmann-Hill generator
// and the published ten-place values, the seed rules, the spare deviate of
// the Gaussian generator, one state per export and per thread (with several
// threads at once), time seeding of a first call, and the memory failure of
// the thread context.
#include <gtest/gtest.h>

#include <barrier>
#include <cmath>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "frame/memory.h"
#include "frame/signal_generation.h"
#include "frame/thread_context.h"
#include "quenmath.h"
#include "tests/frame/signal_fixtures.h"

namespace {

using qen::testing::SignalFixtures;
using Sequence = std::vector<double>;

constexpr double kSentinel = -12345.25;

// Runs f on a new thread whose noise states start fresh, and drops the
// thread's context at its end as the library's thread-exit hook does, so
// that a later thread that reuses the id starts fresh too.
void OnFreshThread(const std::function<void()>& f) {
  std::thread thread([&] {
    f();
    qen::DropThreadContext();
  });
  thread.join();
}

Sequence Uniform(int n, int seed) {
  Sequence y(n, kSentinel);
  EXPECT_EQ(QenFunc182(n, seed, y.data()), 0);
  return y;
}
Sequence UniformNoise(int n, double amplitude, int seed) {
  Sequence y(n, kSentinel);
  EXPECT_EQ(QenFunc185(n, amplitude, seed, y.data()), 0);
  return y;
}
Sequence Gaussian(int n, double sd, int seed) {
  Sequence y(n, kSentinel);
  EXPECT_EQ(QenFunc84(n, sd, seed, y.data()), 0);
  return y;
}

Sequence Join(const Sequence& a, const Sequence& b) {
  Sequence all = a;
  all.insert(all.end(), b.begin(), b.end());
  return all;
}

void ExpectNear(const Sequence& actual, const Sequence& expected, double tolerance,
                const char* what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " i " << i;
  }
}

// A clock for time seeding that the tests set.
std::int64_t g_fixedSeconds = 0;
std::int64_t FixedClock() { return g_fixedSeconds; }

class NoiseTest : public ::testing::Test {
 protected:
  void TearDown() override { qen::testing::SetNoiseClock(nullptr); }
};

TEST_F(NoiseTest, PublishedValues) {
  OnFreshThread([] {
    const Sequence first = Uniform(3, 0);
    ExpectNear(first, {0.6551589660, 0.9652681611, 0.3022540702}, 1e-9, "seed 0");
    // seed -1 on a later call continues with the fourth value.
    const Sequence fourth = Uniform(1, -1);
    EXPECT_NEAR(fourth[0], SignalFixtures("uniform")[0].values[3], 1e-15);
  });
  OnFreshThread([] {
    ExpectNear(Uniform(2, 1), {0.4972819802, 0.5156386408}, 1e-9, "seed 1");
    ExpectNear(Uniform(2, 1), {0.4972819802, 0.5156386408}, 1e-9, "seed 1 again");
    EXPECT_NEAR(UniformNoise(1, 2.0, 0)[0], 0.6206358640, 1e-9);
  });
  std::uint32_t s1 = 0, s2 = 0, s3 = 0;
  qen::SeedWichmannHill(1, &s1, &s2, &s3);
  EXPECT_EQ(s1, 1u);
  EXPECT_EQ(s2, 8191u);
  EXPECT_EQ(s3, 1u);
  qen::SeedWichmannHill(0, &s1, &s2, &s3);
  EXPECT_EQ(s2, 8191u);
}

TEST_F(NoiseTest, SequencesMatchTheReferenceGenerator) {
  // The seeds include values whose 32-bit products wrap (2147483647,
  // 495927296) and ones that zero a component (16384, 30269).
  for (const auto& record : SignalFixtures("uniform")) {
    const int seed = static_cast<int>(record.params[0]);
    const int n = static_cast<int>(record.params[1]);
    OnFreshThread([&] { ExpectNear(Uniform(n, seed), record.values, 0.0, "uniform"); });
    // Split calls continue the sequence, with seed 0 or a negative seed.
    OnFreshThread([&] {
      const Sequence a = Uniform(7, seed);
      const Sequence b = Uniform(9, 0);
      const Sequence c = Uniform(n - 16, -5);
      ExpectNear(Join(Join(a, b), c), record.values, 0.0, "uniform in parts");
    });
    for (double v : record.values) {
      EXPECT_GE(v, 0.0);
      EXPECT_LT(v, 1.0);
    }
  }
  for (const auto& record : SignalFixtures("uniform_noise")) {
    const int seed = static_cast<int>(record.params[0]);
    const double amplitude = record.params[1];
    const int n = static_cast<int>(record.params[2]);
    OnFreshThread([&] {
      ExpectNear(UniformNoise(n, amplitude, seed), record.values, 1e-15, "uniform noise");
      for (double v : record.values) {
        EXPECT_GE(v, -std::fabs(amplitude));
        EXPECT_LT(v, std::fabs(amplitude));
      }
    });
    // A negative amplitude mirrors the values.
    OnFreshThread([&] {
      Sequence mirrored = UniformNoise(n, -amplitude, seed);
      for (double& v : mirrored) v = -v;
      ExpectNear(mirrored, record.values, 1e-15, "mirrored uniform noise");
    });
  }
  for (const auto& record : SignalFixtures("gaussian")) {
    const int seed = static_cast<int>(record.params[0]);
    const double sd = record.params[1];
    const int n = static_cast<int>(record.params[2]);
    OnFreshThread([&] { ExpectNear(Gaussian(n, sd, seed), record.values, 1e-12, "gaussian"); });
    // An odd first call hands its spare deviate to the next one.
    OnFreshThread([&] {
      const Sequence a = Gaussian(5, sd, seed);
      const Sequence b = Gaussian(n - 5, sd, -1);
      ExpectNear(Join(a, b), record.values, 1e-12, "gaussian in parts");
    });
  }
}

TEST_F(NoiseTest, SpareDeviate) {
  Sequence reference;
  OnFreshThread([&] { reference = Gaussian(4, 1.0, 5); });
  OnFreshThread([&] {
    // Two calls of one value with seed -1 give the two halves of a pair.
    EXPECT_EQ(Gaussian(1, 1.0, 5)[0], reference[0]);
    EXPECT_EQ(Gaussian(1, 1.0, -1)[0], reference[1]);
  });
  OnFreshThread([&] {
    // The spare is scaled by the standard deviation of the call that uses it.
    EXPECT_EQ(Gaussian(1, 1.0, 5)[0], reference[0]);
    EXPECT_EQ(Gaussian(1, 3.0, -1)[0], 3.0 * reference[1]);
  });
  OnFreshThread([&] {
    // Seed 0 discards the spare: the next pair is drawn.
    EXPECT_EQ(Gaussian(1, 1.0, 5)[0], reference[0]);
    EXPECT_EQ(Gaussian(1, 1.0, 0)[0], reference[2]);
  });
  OnFreshThread([&] {
    // A negative standard deviation mirrors the values.
    const Sequence mirrored = Gaussian(4, -1.0, 5);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(mirrored[i], -reference[i]);
  });
}

TEST_F(NoiseTest, SeedsThatStopTheGeneratorDoNotHang) {
  // These seeds are multiples of 16384 (so the second and third seeds start
  // at 0) whose first wrapped product 171 * seed is a multiple of 30269: all
  // three seeds are 0 after one step and every number is 0 from then on.
  // The uniform exports give that constant; the Gaussian one can never
  // accept a pair, and gives zeros instead of drawing forever.
  for (int seed : {47333376, 94666752, 142000128, 189333504}) {
    OnFreshThread([&] {
      EXPECT_EQ(Uniform(4, seed), Sequence(4, 0.0)) << seed;
      EXPECT_EQ(UniformNoise(3, 2.0, seed), Sequence(3, -2.0)) << seed;
      EXPECT_EQ(Gaussian(5, 2.0, seed), Sequence(5, 0.0)) << seed;
      EXPECT_EQ(Gaussian(2, 1.0, -1), Sequence(2, 0.0)) << seed;
      // A new seed brings the generator back.
      Sequence reference;
      OnFreshThread([&] { reference = Gaussian(3, 1.0, 5); });
      EXPECT_EQ(Gaussian(3, 1.0, 5), reference) << seed;
    });
  }
}

TEST_F(NoiseTest, GaussianMomentsAreRight) {
  OnFreshThread([] {
    const Sequence y = Gaussian(40001, 2.0, 99);
    double mean = 0.0;
    for (double v : y) mean += v;
    mean /= static_cast<double>(y.size());
    double variance = 0.0;
    for (double v : y) variance += (v - mean) * (v - mean);
    variance /= static_cast<double>(y.size() - 1);
    EXPECT_NEAR(mean, 0.0, 0.05);
    EXPECT_NEAR(variance, 4.0, 0.15);
  });
}

TEST_F(NoiseTest, NoSamplesChangesNothing) {
  Sequence uniformRef, gaussianRef;
  OnFreshThread([&] {
    uniformRef = Uniform(5, 9);
    gaussianRef = Gaussian(3, 1.0, 9);
  });
  OnFreshThread([&] {
    Sequence head = Uniform(3, 9);
    double y[2] = {kSentinel, kSentinel};
    EXPECT_EQ(QenFunc182(0, 9, y), -20003);   // does not reseed
    EXPECT_EQ(QenFunc182(-4, 9, y), -20003);
    EXPECT_EQ(QenFunc185(0, 1.0, 9, y), -20003);
    EXPECT_EQ(y[0], kSentinel);
    ExpectNear(Join(head, Uniform(2, -1)), uniformRef, 0.0, "uniform after n = 0");

    EXPECT_EQ(Gaussian(1, 1.0, 9)[0], gaussianRef[0]);
    EXPECT_EQ(QenFunc84(0, 1.0, 9, y), -20003);  // keeps the spare
    EXPECT_EQ(y[0], kSentinel);
    EXPECT_EQ(Gaussian(1, 1.0, -1)[0], gaussianRef[1]);
  });
}

TEST_F(NoiseTest, EachExportKeepsItsOwnState) {
  Sequence u, w, g;
  OnFreshThread([&] { u = Uniform(6, 11); });
  OnFreshThread([&] { w = UniformNoise(6, 1.5, 12); });
  OnFreshThread([&] { g = Gaussian(6, 0.5, 13); });
  OnFreshThread([&] {
    Sequence ui, wi, gi;
    for (int round = 0; round < 3; ++round) {
      const Sequence a = Uniform(2, round == 0 ? 11 : 0);
      const Sequence b = Gaussian(2, 0.5, round == 0 ? 13 : -1);
      const Sequence c = UniformNoise(2, 1.5, round == 0 ? 12 : -1);
      ui = Join(ui, a);
      gi = Join(gi, b);
      wi = Join(wi, c);
    }
    ExpectNear(ui, u, 0.0, "uniform interleaved");
    ExpectNear(wi, w, 0.0, "uniform noise interleaved");
    ExpectNear(gi, g, 0.0, "gaussian interleaved");
  });
}

TEST_F(NoiseTest, ThreadsAtOnceKeepTheirOwnSequences) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 20;
  constexpr int kChunk = 7;
  // Reference sequences, one thread at a time.
  std::vector<Sequence> uRef(kThreads), wRef(kThreads), gRef(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    // Threads t and t + 4 share a seed: equal seeds, equal sequences.
    const int seed = 100 + t % 4;
    OnFreshThread([&] {
      uRef[t] = Uniform(kRounds * kChunk, seed);
      wRef[t] = UniformNoise(kRounds * kChunk, 2.0, seed + 50);
      gRef[t] = Gaussian(kRounds * kChunk, 1.5, seed + 70);
    });
  }
  std::vector<Sequence> u(kThreads), w(kThreads), g(kThreads);
  std::barrier sync(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      const int seed = 100 + t % 4;
      sync.arrive_and_wait();
      for (int round = 0; round < kRounds; ++round) {
        const bool first = round == 0;
        u[t] = Join(u[t], Uniform(kChunk, first ? seed : -1));
        w[t] = Join(w[t], UniformNoise(kChunk, 2.0, first ? seed + 50 : 0));
        g[t] = Join(g[t], Gaussian(kChunk, 1.5, first ? seed + 70 : -1));
        // The threads with a shared seed run in step; a reseed by one of
        // them must not reach the other.
        if (t >= 4 && round == kRounds / 2) {
          double scratch[3];
          EXPECT_EQ(QenFunc182(3, 4321, scratch), 0);
        }
        sync.arrive_and_wait();
      }
      qen::DropThreadContext();
    });
  }
  for (std::thread& thread : threads) thread.join();
  Sequence reseeded;
  OnFreshThread([&] { reseeded = Uniform(3 + (kRounds / 2 - 1) * kChunk, 4321); });
  for (int t = 0; t < 4; ++t) {
    ExpectNear(u[t], uRef[t], 0.0, "uniform");
    ExpectNear(w[t], wRef[t], 0.0, "uniform noise");
    ExpectNear(g[t], gRef[t], 0.0, "gaussian");
    ExpectNear(w[t + 4], wRef[t + 4], 0.0, "uniform noise");
    ExpectNear(g[t + 4], gRef[t + 4], 0.0, "gaussian");
    // The reseeded thread follows its own new sequence after the reseed.
    const Sequence head(u[t + 4].begin(), u[t + 4].begin() + (kRounds / 2 + 1) * kChunk);
    ExpectNear(head, Sequence(uRef[t].begin(), uRef[t].begin() + head.size()), 0.0,
               "uniform before the reseed");
    const Sequence tail(u[t + 4].begin() + head.size(), u[t + 4].end());
    ExpectNear(tail, Sequence(reseeded.begin() + 3, reseeded.end()), 0.0,
               "uniform after the reseed");
  }
}

TEST_F(NoiseTest, FirstCallWithNegativeSeedSeedsFromTheClock) {
  qen::testing::SetNoiseClock(FixedClock);
  g_fixedSeconds = 1700000000;
  Sequence timeSeeded;
  OnFreshThread([&] { timeSeeded = Uniform(6, -1); });
  Sequence defaults;
  OnFreshThread([&] { defaults = Uniform(6, 0); });
  EXPECT_NE(timeSeeded, defaults);

  // The standard generator is seeded with the clock plus the seed.
  g_fixedSeconds = 1700000001;
  OnFreshThread([&] { EXPECT_EQ(Uniform(6, -2), timeSeeded); });
  OnFreshThread([&] { EXPECT_NE(Uniform(6, -1), timeSeeded); });

  // The seeds come from SeedWichmannHill of a value in 1 .. 16383.
  g_fixedSeconds = 1700000000;
  OnFreshThread([&] {
    double y[1];
    ASSERT_EQ(QenFunc182(0, -1, y), -20003);
    const qen::UniformRandomState& state = qen::GetThreadContext()->uniform;
    EXPECT_EQ(state.firstCall, 0);
    EXPECT_GE(state.seed1, 1u);
    EXPECT_LE(state.seed1, 16383u);
    EXPECT_EQ(state.seed2, (state.seed1 * 8191u) & 0x3fffu);
    EXPECT_EQ(state.seed3, (state.seed2 * 8191u) & 0x3fffu);
  });

  // A first call that fails on n still seeds from the clock of its own time
  // and clears the first-call flag, so a later negative seed continues.
  OnFreshThread([&] {
    double y[1] = {kSentinel};
    EXPECT_EQ(QenFunc182(0, -1, y), -20003);
    EXPECT_EQ(y[0], kSentinel);
    g_fixedSeconds = 1700000777;
    EXPECT_EQ(Uniform(6, -1), timeSeeded);
  });

  // A first call with seed 0 also ends the first-call state: the defaults
  // stay.  And the time seeding of one export leaves the others alone.
  OnFreshThread([&] {
    const Sequence a = Uniform(2, 0);
    const Sequence b = Uniform(4, -1);
    EXPECT_EQ(Join(a, b), defaults);
  });
  OnFreshThread([&] {
    Gaussian(3, 1.0, -1);
    UniformNoise(3, 1.0, -1);
    EXPECT_EQ(Uniform(6, 0), defaults);
  });
}

TEST_F(NoiseTest, RealClockSeedingGivesValidValues) {
  OnFreshThread([] {
    for (double v : Uniform(50, -7)) {
      EXPECT_GE(v, 0.0);
      EXPECT_LT(v, 1.0);
    }
    for (double v : Gaussian(51, 1.0, -7)) EXPECT_TRUE(std::isfinite(v));
  });
}

TEST_F(NoiseTest, ContextThatCannotBeMadeGivesNoMemory) {
  struct Export {
    const char* name;
    std::function<int(double*)> call;
  };
  const Export exports[] = {
      {"gaussian", [](double* y) { return QenFunc84(3, 1.0, 0, y); }},
      {"uniform", [](double* y) { return QenFunc182(3, 0, y); }},
      {"uniform noise", [](double* y) { return QenFunc185(3, 0.5, 0, y); }},
  };
  for (const Export& e : exports) {
    Sequence expected(3);
    OnFreshThread([&] { ASSERT_EQ(e.call(expected.data()), 0); });
    OnFreshThread([&] {
      const std::int64_t liveBefore = qen::testing::LiveBlockCount();
      const std::int64_t contextsBefore = qen::testing::ThreadContextCount();
      int status = -1;
      for (std::int64_t k = 1; k < 10; ++k) {
        Sequence y(3, kSentinel);
        qen::testing::FailAllocation(k);
        status = e.call(y.data());
        qen::testing::FailAllocation(0);
        if (status == 0) {
          // The failed attempts changed nothing: the sequence starts fresh.
          EXPECT_EQ(y, expected) << e.name;
          break;
        }
        EXPECT_EQ(status, -20001) << e.name << " k " << k;
        EXPECT_EQ(y[0], kSentinel) << e.name;
        EXPECT_EQ(qen::testing::LiveBlockCount(), liveBefore) << e.name << " k " << k;
        EXPECT_EQ(qen::testing::ThreadContextCount(), contextsBefore) << e.name;
      }
      EXPECT_EQ(status, 0) << e.name;
      qen::DropThreadContext();
      EXPECT_EQ(qen::testing::LiveBlockCount(), liveBefore) << e.name;
    });
  }
}

}  // namespace
