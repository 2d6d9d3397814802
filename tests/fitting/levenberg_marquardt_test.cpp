// Levenberg-Marquardt fits of a caller's model: optima against SciPy's
// MINPACK fits (see data/make_nonlinear_fit_fixtures.py), single damped steps
// against an analytic Jacobian, the iteration limit, the mended loop and
// the calls the model receives.
#include "fitting/levenberg_marquardt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

#include "frame/memory.h"
#include "frame/status.h"
#include "quenmath.h"
#include "tests/support/test_data.h"

namespace qen {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double Exponential(double x, const double* c, int32_t) { return c[0] * std::exp(c[1] * x); }
double ExponentialOffset(double x, const double* c, int32_t) {
  return c[0] * std::exp(c[1] * x) + c[2];
}
double Gaussian(double x, const double* c, int32_t) {
  const double u = (x - c[1]) / c[2];
  return c[0] * std::exp(-0.5 * u * u);
}
double Sine(double x, const double* c, int32_t) { return c[0] * std::sin(c[1] * x + c[2]); }
double Line(double x, const double* c, int32_t) { return c[0] + c[1] * x; }
// Depends on a + b only: a curvature matrix of rank 1.
double SumSlope(double x, const double* c, int32_t) { return (c[0] + c[1]) * x; }
// Ignores its second coefficient: a zero row and column in the curvature.
double FirstOnly(double x, const double* c, int32_t) { return c[0] * x; }

ModelFunction ModelById(int id) {
  switch (id) {
    case 0: return Exponential;
    case 1: return ExponentialOffset;
    case 2: return Gaussian;
    default: return Sine;
  }
}

// A model that records every call; with poisonFrom/poisonCount it returns
// poison for that range of calls (counted from 0).  Past `cap` calls it
// records nothing more and answers NaN, which a fit rejects until its
// damping overflows: a loop that would not end fails instead of hanging.
struct Call {
  double x;
  std::vector<double> coef;
  int32_t count;
  const double* pointer;
  std::thread::id thread;
};
struct Recorder {
  ModelFunction inner = Exponential;
  std::vector<Call> calls;
  std::size_t poisonFrom = 0, poisonCount = 0;
  double poison = kNaN;
  std::size_t cap = 200000;
  std::size_t total = 0;
};
Recorder recorder;

double Recorded(double x, const double* c, int32_t count) {
  const std::size_t index = recorder.total++;
  if (index >= recorder.cap) return kNaN;
  recorder.calls.push_back({x, std::vector<double>(c, c + count), count, c,
                            std::this_thread::get_id()});
  if (index >= recorder.poisonFrom && index < recorder.poisonFrom + recorder.poisonCount) {
    return recorder.poison;
  }
  return recorder.inner(x, c, count);
}

void StartRecording(ModelFunction inner) {
  recorder = Recorder{};
  recorder.inner = inner;
}

struct FitCase {
  int model = 0;
  std::vector<double> x, y, guess, optimum;
  double chi2 = 0.0;
};

std::vector<FitCase> FitCases() {
  std::vector<FitCase> cases;
  for (const auto& line :
       testing::ReadKeyedValues("fitting/data/nonlinear_fit_fixtures.txt")) {
    if (line.key != "lm") continue;
    const double* v = line.values.data();
    FitCase c;
    c.model = static_cast<int>(v[0]);
    const auto n = static_cast<std::size_t>(v[1]);
    const auto p = static_cast<std::size_t>(v[2]);
    v += 3;
    c.x.assign(v, v + n);
    c.y.assign(v + n, v + 2 * n);
    c.guess.assign(v + 2 * n, v + 2 * n + p);
    c.optimum.assign(v + 2 * n + p, v + 2 * n + 2 * p);
    c.chi2 = v[2 * n + 2 * p];
    cases.push_back(std::move(c));
  }
  EXPECT_EQ(cases.size(), 36u);
  return cases;
}

double ChiSquare(ModelFunction f, const std::vector<double>& x,
                 const std::vector<double>& y, const double* c, int32_t p) {
  double sum = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double r = y[i] - f(x[i], c, p);
    sum += r * r;
  }
  return sum;
}

TEST(LevenbergMarquardt, ReachesTheLeastSquaresOptimum) {
  int index = 0;
  for (const FitCase& c : FitCases()) {
    SCOPED_TRACE(index++);
    const auto n = static_cast<int32_t>(c.x.size());
    const auto p = static_cast<int32_t>(c.guess.size());
    const ModelFunction model = ModelById(c.model);
    std::vector<double> coef = c.guess, bestFit(c.x.size(), kNaN);
    double mse = kNaN;
    ASSERT_EQ(QenFunc130(c.x.data(), c.y.data(), bestFit.data(), n, model,
                         coef.data(), p, &mse),
              kSuccess);
    // The fit stops at its second small decrease (below 0.001 in
    // chi-square), so it ends near, not at, the optimum: in these cases its
    // chi-square exceeds the optimum by up to 1.4e-9 and its coefficients
    // differ by up to 2e-5.
    const double chi2 = ChiSquare(model, c.x, c.y, coef.data(), p);
    EXPECT_GE(chi2, c.chi2 * (1.0 - 1e-12));
    EXPECT_LE(chi2 - c.chi2, 1e-8);
    for (int32_t j = 0; j < p; ++j) {
      EXPECT_NEAR(coef[j], c.optimum[j], 1e-4 * (1.0 + std::fabs(c.optimum[j]))) << j;
    }
    double sum = 0.0;
    for (int32_t i = 0; i < n; ++i) {
      EXPECT_EQ(bestFit[i], model(c.x[i], coef.data(), p));
      sum += (bestFit[i] - c.y[i]) * (bestFit[i] - c.y[i]);
    }
    EXPECT_DOUBLE_EQ(mse, sum / n);

    // The other exports and no limit give the same fit, bit for bit.
    for (int variant = 0; variant < 3; ++variant) {
      std::vector<double> other = c.guess, otherFit(c.x.size());
      double otherMse = kNaN;
      StatusCode status = variant == 0
          ? QenFunc339(c.x.data(), c.y.data(), otherFit.data(), n, model, other.data(), p, &otherMse)
          : variant == 1 ? QenFunc131(c.x.data(), c.y.data(), otherFit.data(), n, -1, model,
                                      other.data(), p, &otherMse)
                         : QenFunc338(c.x.data(), c.y.data(), otherFit.data(), n, -7, model,
                                      other.data(), p, &otherMse);
      ASSERT_EQ(status, kSuccess);
      EXPECT_EQ(other, coef);
      EXPECT_EQ(otherFit, bestFit);
      EXPECT_EQ(otherMse, mse);
    }
  }
}

// Exact data of 2.5 exp(-1.3 x) on 21 points of [0, 2].
struct ExponentialData {
  std::vector<double> x, y;
  ExponentialData() {
    for (int i = 0; i <= 20; ++i) {
      x.push_back(0.1 * i);
      y.push_back(2.5 * std::exp(-1.3 * x.back()));
    }
  }
};

// guess + the solution of (J^T J with its diagonal times 1 + lambda) d =
// J^T r for the exponential model with its analytic Jacobian.
std::vector<double> AnalyticDampedStep(const ExponentialData& d,
                                       const std::vector<double>& guess, double lambda) {
  double a11 = 0, a12 = 0, a22 = 0, b1 = 0, b2 = 0;
  for (std::size_t i = 0; i < d.x.size(); ++i) {
    const double e = std::exp(guess[1] * d.x[i]);
    const double j1 = e, j2 = guess[0] * d.x[i] * e;
    const double r = d.y[i] - guess[0] * e;
    a11 += j1 * j1;
    a12 += j1 * j2;
    a22 += j2 * j2;
    b1 += r * j1;
    b2 += r * j2;
  }
  a11 *= 1.0 + lambda;
  a22 *= 1.0 + lambda;
  const double det = a11 * a22 - a12 * a12;
  return {guess[0] + (b1 * a22 - b2 * a12) / det, guess[1] + (a11 * b2 - a12 * b1) / det};
}

void ExpectClose(const std::vector<double>& got, const std::vector<double>& want, double tol) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t j = 0; j < got.size(); ++j) {
    EXPECT_NEAR(got[j], want[j], tol * (1.0 + std::fabs(want[j]))) << j;
  }
}

TEST(LevenbergMarquardt, OneAcceptedStepIsTheDampedGaussNewtonStep) {
  const ExponentialData d;
  const std::vector<double> guess = {2.0, -1.0};
  std::vector<double> coef = guess, fit(d.x.size(), kNaN);
  double mse = kNaN;
  StartRecording(Exponential);
  ASSERT_EQ(QenFunc131(d.x.data(), d.y.data(), fit.data(), 21, 1, Recorded, coef.data(), 2, &mse),
            kSuccess);
  // Central differences with a relative step of 3e-6 agree with the
  // analytic derivatives to about 1e-11.
  ExpectClose(coef, AnalyticDampedStep(d, guess, 0.001), 1e-9);
  // Calls: curvature at the guess (1 + 2 nCoef per point), the trial, the
  // curvature there, and the best fit.
  EXPECT_EQ(recorder.calls.size(), 21u * (5 + 1 + 5 + 1));
  for (const Call& call : recorder.calls) {
    EXPECT_EQ(call.count, 2);
    EXPECT_NE(call.pointer, coef.data());
    EXPECT_EQ(call.thread, std::this_thread::get_id());
  }
  EXPECT_TRUE(std::isfinite(mse));
  EXPECT_EQ(fit[3], Exponential(d.x[3], coef.data(), 2));
}

// The trial vectors of a recorded fit: after the curvature at the guess
// (n (1 + 2p) calls), every block of n calls at one coefficient vector,
// up to the next curvature or the end.
std::vector<std::vector<double>> TrialsBeforeFirstAcceptance(std::size_t n, std::size_t p) {
  std::vector<std::vector<double>> trials;
  std::size_t at = n * (1 + 2 * p);
  while (at + n <= recorder.calls.size()) {
    bool block = true;
    for (std::size_t i = 1; i < n; ++i) block = block && recorder.calls[at + i].coef == recorder.calls[at].coef;
    if (!block) break;
    trials.push_back(recorder.calls[at].coef);
    at += n;
  }
  return trials;
}

TEST(LevenbergMarquardt, EachRejectionMultipliesLambdaByTen) {
  // From this guess the nearly undamped steps overshoot: the first trials
  // are rejected while lambda goes 0.001, 0.01, ...
  const ExponentialData d;
  const std::vector<double> guess = {0.2, -8.0};
  std::vector<double> coef = guess;
  double mse = -1.0;
  std::vector<double> fit(21, -1.0);
  StartRecording(Exponential);
  EXPECT_EQ(QenFunc131(d.x.data(), d.y.data(), fit.data(), 21, 2, Recorded, coef.data(), 2, &mse),
            kMaxIterations);
  const auto trials = TrialsBeforeFirstAcceptance(21, 2);
  ASSERT_EQ(trials.size(), 2u);
  ExpectClose(trials[0], AnalyticDampedStep(d, guess, 0.001), 1e-8);
  ExpectClose(trials[1], AnalyticDampedStep(d, guess, 0.01), 1e-8);
  EXPECT_GT(ChiSquare(Exponential, d.x, d.y, trials[0].data(), 2),
            ChiSquare(Exponential, d.x, d.y, guess.data(), 2));
  // Two rejected steps reach the limit with chi-squares far apart: -20062,
  // the guess kept, nothing else written.
  EXPECT_EQ(coef, guess);
  EXPECT_EQ(mse, -1.0);
  EXPECT_EQ(fit[0], -1.0);
}

TEST(LevenbergMarquardt, IterationLimitStatuses) {
  const ExponentialData d;
  const std::vector<double> guess = {0.2, -8.0};
  double mse = -1.0;
  std::vector<double> fit(21, -1.0);

  // Limit 0: no step; the fit values and mse at the guess.
  std::vector<double> coef = guess;
  ASSERT_EQ(QenFunc338(d.x.data(), d.y.data(), fit.data(), 21, 0, Exponential, coef.data(), 2,
                       &mse),
            kSuccess);
  EXPECT_EQ(coef, guess);
  EXPECT_DOUBLE_EQ(mse, ChiSquare(Exponential, d.x, d.y, guess.data(), 2) / 21);
  EXPECT_EQ(fit[20], Exponential(2.0, guess.data(), 2));

  // A limit that ends on an accepted step: trial and current agree.
  coef = {2.0, -1.0};
  EXPECT_EQ(QenFunc131(d.x.data(), d.y.data(), fit.data(), 21, 3, Exponential, coef.data(), 2,
                       &mse),
            kSuccess);

  // A limit that ends on a rejected step whose chi-square is far off.
  coef = guess;
  mse = -1.0;
  EXPECT_EQ(QenFunc131(d.x.data(), d.y.data(), nullptr, 21, 1, Exponential, coef.data(), 2, &mse),
            kMaxIterations);
  EXPECT_EQ(coef, guess);
  EXPECT_EQ(mse, -1.0);

  // A perfect fit: chi-square 0 before and after the step is agreement.
  const double xl[] = {0, 1, 2, 3};
  const double yl[] = {1, 3, 5, 7};
  double line[] = {1.0, 2.0};
  double lineFit[4];
  EXPECT_EQ(QenFunc131(xl, yl, lineFit, 4, 1, Line, line, 2, &mse), kSuccess);
  EXPECT_EQ(line[0], 1.0);
  EXPECT_EQ(line[1], 2.0);
  EXPECT_EQ(mse, 0.0);
  EXPECT_EQ(QenFunc130(xl, yl, lineFit, 4, Line, line, 2, &mse), kSuccess);
  EXPECT_EQ(mse, 0.0);
}

TEST(LevenbergMarquardt, NaNTrialIsARejectedStep) {
  // The model answers NaN for the whole first trial: that trial is
  // rejected (the guess stays), the next one is damped tenfold, and the fit
  // goes on to the optimum.
  const ExponentialData d;
  const std::vector<double> guess = {2.0, -1.0};
  std::vector<double> coef = guess, fit(21);
  double mse = kNaN;
  StartRecording(Exponential);
  recorder.poisonFrom = 21 * 5;
  recorder.poisonCount = 21;
  ASSERT_EQ(QenFunc130(d.x.data(), d.y.data(), fit.data(), 21, Recorded, coef.data(), 2, &mse),
            kSuccess);
  const auto trials = TrialsBeforeFirstAcceptance(21, 2);
  ASSERT_GE(trials.size(), 2u);
  ExpectClose(trials[1], AnalyticDampedStep(d, guess, 0.01), 1e-9);
  ExpectClose(coef, {2.5, -1.3}, 1e-4);
  EXPECT_TRUE(std::isfinite(mse));
  EXPECT_LT(mse, 1e-8);

  // An infinite trial chi-square is rejected the same way.
  StartRecording(Exponential);
  coef = guess;
  recorder.poisonFrom = 21 * 5;
  recorder.poisonCount = 21;
  recorder.poison = std::numeric_limits<double>::infinity();
  ASSERT_EQ(QenFunc131(d.x.data(), d.y.data(), fit.data(), 21, 1, Recorded, coef.data(), 2, &mse),
            kMaxIterations);
  EXPECT_EQ(coef, guess);
}

TEST(LevenbergMarquardt, RankDeficientModelConverges) {
  // alpha is singular; the minimum-norm steps move a and b alike and the
  // fit ends with status 0, not the solver's rank warning.
  const double x[] = {1, 2, 3, 4, 5};
  const double y[] = {2.1, 3.9, 6.2, 7.8, 10.1};
  double coef[] = {0.25, 0.75};
  double fit[5];
  double mse = kNaN;
  ASSERT_EQ(QenFunc130(x, y, fit, 5, SumSlope, coef, 2, &mse), kSuccess);
  double sxy = 0, sxx = 0;
  for (int i = 0; i < 5; ++i) {
    sxy += x[i] * y[i];
    sxx += x[i] * x[i];
  }
  EXPECT_NEAR(coef[0] + coef[1], sxy / sxx, 1e-6);
  // Equal steps up to the differences of the two numerical derivatives
  // (their steps differ with |a| and |b|), which the nearly singular damped
  // system amplifies.
  EXPECT_NEAR(coef[1] - coef[0], 0.5, 1e-6);
  // Exactly singular even when damped: the minimum-norm step leaves the
  // unused coefficient alone.
  double first[] = {0.25, 7.0};
  ASSERT_EQ(QenFunc130(x, y, fit, 5, FirstOnly, first, 2, &mse), kSuccess);
  EXPECT_NEAR(first[0], sxy / sxx, 1e-6);
  EXPECT_EQ(first[1], 7.0);
}

TEST(LevenbergMarquardt, ThirtyNoisyDecaysAllReturn) {
  // At the optimum, equal and one-rounding-higher trials can alternate; the
  // fit still ends at its second small decrease.  (The fixture's last 30
  // cases; the first test checks their optima.)
  const auto cases = FitCases();
  int returned = 0;
  for (std::size_t k = cases.size() - 30; k < cases.size(); ++k) {
    const FitCase& c = cases[k];
    std::vector<double> coef = c.guess;
    StartRecording(Exponential);
    EXPECT_EQ(QenFunc130(c.x.data(), c.y.data(), nullptr, 25, Recorded, coef.data(), 2, nullptr),
              kSuccess);
    EXPECT_LT(recorder.total, recorder.cap) << k;
    ++returned;
  }
  EXPECT_EQ(returned, 30);
}

// A model that plays a scripted fit on the points x = 0..n-1 with y = 0:
// it follows the order of the calls (a curvature block of 1 + 2 nCoef calls
// per point, then trial blocks of one call per point) and answers the
// trials alternately with the current chi-square (an equal trial, accepted
// as a small decrease) and a higher one (rejected).  This is the pattern at
// an optimum where equal and one-rounding-higher trials alternate.
struct AlternatingScript {
  int32_t n = 0, p = 0;
  bool inCurvature = true;
  int64_t left = 0;          // calls left in the current block
  bool acceptNext = true;    // the kind of the next trial block
  bool trialAccepts = true;  // the kind of the current trial block
  int64_t calls = 0;
};
AlternatingScript script;

double Residual(double x) { return 0.01 * (static_cast<int>(x) % 3 - 1) + 0.02; }

double Scripted(double x, const double*, int32_t) {
  if (++script.calls > 100000) return kNaN;  // what would loop ends
  if (script.left == 0) {
    if (script.inCurvature || !script.trialAccepts) {
      script.inCurvature = false;
      script.trialAccepts = script.acceptNext;
      script.acceptNext = !script.acceptNext;
      script.left = script.n;
    } else {
      script.inCurvature = true;
      script.left = static_cast<int64_t>(script.n) * (1 + 2 * script.p);
    }
  }
  const int64_t position = script.left--;
  if (script.inCurvature) {
    // Per point: the value, then +h and -h for each coefficient.
    const int64_t within = (position - 1) % (1 + 2 * script.p);
    const int64_t index = 2 * script.p - within;  // 0 value, then +h, -h ...
    if (index == 0) return -Residual(x);
    return -Residual(x) + (index % 2 == 1 ? 1e-3 : -1e-3);
  }
  return script.trialAccepts ? -Residual(x) : -3.0 * Residual(x);
}

TEST(LevenbergMarquardt, AlternatingEqualAndHigherTrialsEnd) {
  // Equal trial (accepted, small), higher trial (rejected), equal trial:
  // the second small decrease ends the fit, though a rejection came
  // between the two.
  const double x[] = {0, 1, 2, 3, 4, 5};
  const double y[] = {0, 0, 0, 0, 0, 0};
  double coef[] = {1.0, 2.0};
  script = AlternatingScript{};
  script.n = 6;
  script.p = 2;
  script.left = 6 * 5;
  ASSERT_EQ(QenFunc130(x, y, nullptr, 6, Scripted, coef, 2, nullptr), kSuccess);
  // Curvature, equal trial, curvature, higher trial, equal trial and the
  // curvature that measures its decrease.
  EXPECT_EQ(script.calls, 6 * 5 + 6 + 6 * 5 + 6 + 6 + 6 * 5);
}

TEST(LevenbergMarquardt, ArgumentChecksInOrder) {
  const double x[] = {0, 1, 2};
  const double y[] = {1, 2, 3};
  double coef[] = {1, 1, 1, 1};
  double mse = -1.0;
  StartRecording(Line);
  EXPECT_EQ(QenFunc130(x, y, nullptr, 0, Recorded, coef, 5, &mse), kSamplesNotPositive);
  EXPECT_EQ(QenFunc130(x, y, nullptr, 3, Recorded, coef, 4, &mse), kPointsNotAboveOrder);
  EXPECT_EQ(QenFunc131(x, y, nullptr, 3, 5, Recorded, coef, 0, &mse), kSamplesNotPositive);
  EXPECT_EQ(QenFunc338(x, y, nullptr, 3, 5, Recorded, coef, -3, &mse), kSamplesNotPositive);
  EXPECT_EQ(QenFunc339(x, y, nullptr, -1, Recorded, coef, -3, &mse), kSamplesNotPositive);
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_EQ(mse, -1.0);
  // n = nCoef is a fit (the line ignores the third coefficient).
  double three[] = {0.0, 0.0, 0.0};
  double fit[3];
  ASSERT_EQ(QenFunc130(x, y, fit, 3, Line, three, 3, &mse), kSuccess);
  EXPECT_NEAR(mse, 0.0, 1e-20);
  // A curvature matrix of nCoef^2 entries too large for memory: -20001
  // before the model is called or x and y are read.
  constexpr int32_t kHuge = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(QenFunc130(x, y, nullptr, kHuge, Recorded, coef, kHuge, nullptr), kNoMemory);
  EXPECT_TRUE(recorder.calls.empty());
}

TEST(LevenbergMarquardt, AllocationFailuresAreReportedAndFreed) {
  const ExponentialData d;
  StatusCode status = kNoMemory;
  for (std::int64_t k = 1; k < 200 && status == kNoMemory; ++k) {
    std::vector<double> coef = {2.0, -1.0}, fit(21);
    double mse = 0.0;
    const std::int64_t live = testing::LiveBlockCount();
    testing::FailAllocation(k);
    status = QenFunc130(d.x.data(), d.y.data(), fit.data(), 21, Exponential, coef.data(), 2, &mse);
    testing::FailAllocation(0);
    EXPECT_EQ(testing::LiveBlockCount(), live) << k;
    if (status != kSuccess) {
      EXPECT_EQ(status, kNoMemory) << k;
    }
    if (k == 1) {
      EXPECT_EQ(coef[0], 2.0);
    }
  }
  EXPECT_EQ(status, kSuccess);
}

}  // namespace
}  // namespace qen
