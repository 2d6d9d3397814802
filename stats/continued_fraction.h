// The two latest convergents p/q of a continued fraction summed by its
// three-term recurrence (p_k from p_{k-1} and p_{k-2}, q alike), as the
// Cephes routines keep them.
#pragma once

#include <cmath>

#include "stats/special_constants.h"

namespace qen {

struct Convergents {
  double pkm2;
  double qkm2;
  double pkm1;
  double qkm1;

  // Takes the new pair (pk, qk): *estimate becomes pk/qk and the result is
  // its relative change, |(old - new)/new| (1 when qk is 0, which leaves the
  // estimate alone).  The pair is shifted in, and when |pk| exceeds 2^57 all
  // four terms are scaled by 2^-57, which keeps the ratios and stops the
  // recurrence from overflowing.
  double Advance(double pk, double qk, double* estimate) {
    double change = 1.0;
    if (qk != 0.0) {
      const double r = pk / qk;
      change = std::fabs((*estimate - r) / r);
      *estimate = r;
    }
    pkm2 = pkm1;
    pkm1 = pk;
    qkm2 = qkm1;
    qkm1 = qk;
    if (std::fabs(pk) > special::kRescaleBig) {
      pkm2 *= special::kRescaleBigInverse;
      pkm1 *= special::kRescaleBigInverse;
      qkm2 *= special::kRescaleBigInverse;
      qkm1 *= special::kRescaleBigInverse;
    }
    return change;
  }
};

}  // namespace qen
