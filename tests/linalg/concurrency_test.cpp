// Several host threads at once run the linear-algebra operations on their
// own outputs and must get the results of a serial run (also run under
// ThreadSanitizer in CI).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "linalg_test_util.h"
#include "quenmath.h"

namespace qen {
namespace {

// One unit of work: writes its results into `out` and returns its status.
using Job = std::function<StatusCode(std::vector<double>* out)>;

std::vector<double> Input(int count, double scale) {
  std::vector<double> v(count);
  for (int i = 0; i < count; ++i) v[i] = std::cos(scale * (i + 1)) + 0.01 * i;
  return v;
}

std::vector<Job> Jobs() {
  static const std::vector<double> A = Input(40 * 30, 0.37);
  static const std::vector<double> B = Input(30 * 20, 0.11);
  static const std::vector<double> Z = Input(2 * 12 * 9, 0.23);
  const auto* Zc = reinterpret_cast<const ComplexValue*>(Z.data());
  std::vector<Job> jobs;
  jobs.push_back([](std::vector<double>* out) {
    out->assign(40 * 20, 0.0);
    return QenFunc119(A.data(), B.data(), 40, 30, 20, out->data());
  });
  jobs.push_back([](std::vector<double>* out) {
    out->assign(4, 0.0);
    StatusCode status = kSuccess;
    for (int type = 0; type < 4; ++type) {
      status = MergeStatus(status, QenFunc206(A.data(), 40, 30, type, &(*out)[type]));
    }
    return status;
  });
  jobs.push_back([Zc](std::vector<double>* out) {
    out->assign(2, 0.0);
    std::int32_t rank = 0;
    const StatusCode status = QenFunc215(Zc, 12, 9, -1.0, &rank);
    (*out)[0] = rank;
    return MergeStatus(status, QenFunc223(Zc, 12, 9, 0, &(*out)[1]));
  });
  jobs.push_back([](std::vector<double>* out) {
    // U (40 x 30), S (30), V (30 x 30) one after the other.
    out->assign(40 * 30 + 30 + 30 * 30, 0.0);
    double* U = out->data();
    return QenFunc193(A.data(), 40, 30, U, U + 40 * 30, U + 40 * 30 + 30);
  });
  jobs.push_back([](std::vector<double>* out) {
    out->assign(30 * 40, 0.0);
    return QenFunc200(const_cast<double*>(A.data()), 40, 30, -1.0, out->data());
  });
  jobs.push_back([Zc](std::vector<double>* out) {
    out->assign(2 * 9 * 12, 0.0);
    return QenFunc229(const_cast<ComplexValue*>(Zc), 12, 9, -1.0,
                      reinterpret_cast<ComplexValue*>(out->data()));
  });
  jobs.push_back([](std::vector<double>* out) {
    // Least squares, 40 x 30 with two right-hand sides taken from B.
    out->assign(30 * 2, 0.0);
    std::vector<double> rhs(B.begin(), B.begin() + 40 * 2);
    return QenFunc241(A.data(), 40, 30, 0, rhs.data(), 2, out->data());
  });
  jobs.push_back([](std::vector<double>* out) {
    // LU solve of the leading 20 x 20 block of A read as 20 x 20.
    out->assign(20, 0.0);
    std::vector<double> b(B.begin(), B.begin() + 20);
    return QenFunc114(A.data(), b.data(), 20, out->data());
  });
  jobs.push_back([](std::vector<double>* out) {
    // Eigenvalues and vectors of the leading 20 x 20 block of A read as 20 x 20.
    out->assign(2 * (20 + 400), 0.0);
    auto* w = reinterpret_cast<ComplexValue*>(out->data());
    return QenFunc201(A.data(), 20, 1, w, w + 20);
  });
  jobs.push_back([](std::vector<double>* out) {
    out->assign(20 + 400, 0.0);
    std::vector<double> S(A.begin(), A.begin() + 400);
    return QenFunc202(S.data(), 20, 1, out->data(), out->data() + 20);
  });
  jobs.push_back([](std::vector<double>* out) {
    out->assign(400 + 1, 0.0);
    std::vector<double> M(A.begin(), A.begin() + 400);
    const StatusCode status = QenFunc105(M.data(), 20, out->data());
    return MergeStatus(status, QenFunc205(M.data(), 20, 20, 1, &out->back()));
  });
  jobs.push_back([](std::vector<double>* out) {
    // Fast Givens and pivoted QR of A (40 x 30).
    out->assign(2 * (40 * 40 + 40 * 30), 0.0);
    double* Q = out->data();
    std::vector<std::int32_t> P(30 * 30);
    const StatusCode status = QenFunc192(const_cast<double*>(A.data()), 40, 30, 2, Q, Q + 1600);
    return MergeStatus(status, QenFunc243(const_cast<double*>(A.data()), 40, 30, 2, 0, P.data(),
                                          Q + 2800, Q + 4400));
  });
  return jobs;
}

TEST(LinalgConcurrency, ThreadsMatchSerialResults) {
  const std::vector<Job> jobs = Jobs();
  std::vector<std::vector<double>> serial(jobs.size());
  std::vector<StatusCode> statuses(jobs.size());
  for (std::size_t j = 0; j < jobs.size(); ++j) {
    statuses[j] = jobs[j](&serial[j]);
    ASSERT_GE(statuses[j], 0) << "job " << j;
  }

  constexpr int kThreads = 6;
  constexpr int kRounds = 8;
  std::vector<std::vector<std::vector<double>>> results(
      kThreads, std::vector<std::vector<double>>(jobs.size()));
  std::vector<int> failures(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        for (std::size_t j = 0; j < jobs.size(); ++j) {
          const std::size_t which = (j + t + round) % jobs.size();
          if (jobs[which](&results[t][which]) != statuses[which]) ++failures[t];
          if (results[t][which] != serial[which]) ++failures[t];
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

}  // namespace
}  // namespace qen
