/*
 * Decides when neighbouring diagonal blocks must trade places, and turns the outcome of each trade
 * into the status that lets the bubble sort continue or stops it.
 */
#include "linalg/block_ordering.h"

namespace qen {

bool EigenvalueOutOfOrder(std::int32_t sort, double a, double b) {
  switch (sort) {
    case kSortRealAscending:
    case kSortModulusAscending:
      return a > b;
    case kSortRealDescending:
    case kSortModulusDescending:
      return a < b;
    default:
      return false;
  }
}

void SwapDoubles(double* x, double* y) {
  const double t = *x;
  *x = *y;
  *y = t;
}

#ifdef QEN_TEST_SEAMS
namespace {
thread_local std::int64_t g_declineCountdown = 0;
}  // namespace

namespace testing {
void DeclineBlockSwap(std::int64_t k) { g_declineCountdown = k; }
}  // namespace testing

bool BlockSwapDeclined() {
  if (g_declineCountdown <= 0) return false;
  // With k = 2 the first call leaves 1 and gives false, the second reaches 0 and gives true; later
  // calls return early.
  return --g_declineCountdown == 0;
}
#else
bool BlockSwapDeclined() { return false; }
#endif

StatusCode BlockSwapStatus(std::int32_t info) {
  if (BlockSwapDeclined()) info = 1;
  if (info < 0) return kAlgorithmFailure;
  return info > 0 ? kEigenvaluesTooClose : kSuccess;
}

}  // namespace qen
