// Complex twiddle passes that compute their stage twiddles while they walk
// the columns.  A stage of many columns keeps no lane-layout copy of its
// twiddles, and reading the table costs as many bytes as the data of the
// stage itself; these passes run each row's recurrence (stage_twiddles.h),
// four rows per vector, from column to column, exactly as the plan build
// fills the table, and transpose the values of four columns in registers
// into the lanes of the data, as the table pass does with the values it
// loads.  Every twiddle, product and butterfly is thus the one of the table
// pass, with the same bits.
//
// Four lanes (AVX2) over interleaved or split data, radix 32 (31 twiddle
// rows per column); the table pass runs where the columns are not whole
// blocks of four.
#include <cstddef>
#include <cstdint>

#include "fft/complex_lane_pass_bodies.h"
#include "fft/passes.h"
#include "fft/stage_twiddles.h"

// The lane types pass through inlined templates only; their argument ABI
// never matters.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace qen {
namespace {

using lane_pass::ColumnOfLane;
using lane_pass::Lane4;
using lane_pass::Layout;
using lane_pass::LoadColumns;
using lane_pass::LoadU;
using lane_pass::StoreColumns;
using lane_pass::Transpose;
using lane_pass::Twiddled;

#define QEN_RECURRENCE_INLINE inline __attribute__((always_inline))
#define QEN_AVX2 __attribute__((target("avx2")))

// The R-1 twiddle rows in groups of four, the last group moved back to end
// at the last row (it may share rows with the group before it: a shared row
// gets the same values from both).
template <int R>
struct RowGroups {
  static_assert(R - 1 >= 4);
  static constexpr int kCount = (R - 1 + 3) / 4;
  static constexpr int First(int g) { return g + 1 < kCount ? 4 * g : R - 5; }
  // The first row of group g not already taken by group g-1.
  static constexpr int Skip(int g) {
    return g == 0 ? 0 : 4 * g - First(g);
  }
  // Rows first .. first+3 of every group: coefficients and the values of
  // the column last reached.
  Lane4 alpha[kCount];
  Lane4 beta[kCount];
  Lane4 c[kCount];
  Lane4 s[kCount];
};

// Columns j0 .. j0+3: the twiddles of the four columns from the rows'
// recurrences (column 0, in the block from j0 = 0 (kFirst), has none and
// keeps its values; column 1 takes the values the groups start with), the
// products, then the body of radix R across the rows.
template <int R, Layout L, bool kFirst>
QEN_RECURRENCE_INLINE void RecurrenceBlock(double* re, double* im,
                                           std::ptrdiff_t s, std::ptrdiff_t d,
                                           std::ptrdiff_t j0,
                                           RowGroups<R>* rows) {
  double* r = re + j0 * s;
  double* i = im + j0 * s;
  Lane4 xr[R], xi[R];
  LoadColumns<Lane4, L>(r, i, s, &xr[0], &xi[0]);
  // Unrolled, so that the groups' states stay in registers or fixed stack
  // slots and their recurrences overlap (a rolled loop indexes them and
  // runs the steps of one group after another).
#pragma GCC unroll 8
  for (int g = 0; g < RowGroups<R>::kCount; ++g) {
    // The values of rows First(g) .. +3 at the block's columns q = 0 .. 3.
    Lane4 cc[4], ss[4];
    for (int q = 0; q < 4; ++q) {
      if (kFirst && q == 0) {
        cc[q] = Lane4{};
        ss[q] = Lane4{};
        continue;
      }
      if (!(kFirst && q == 1)) {
        stage_twiddles::RecurrenceStep(rows->c[g], rows->s[g],
                                       rows->alpha[g], rows->beta[g]);
      }
      cc[q] = rows->c[g];
      ss[q] = rows->s[g];
    }
    // Lane l holds column ColumnOfLane(l); after the transpose, vector i
    // holds row First(g) + i of the four columns in lane order.
    Lane4 tc[4], ts[4];
    for (int l = 0; l < 4; ++l) {
      tc[l] = cc[ColumnOfLane<Lane4, L>(l)];
      ts[l] = ss[ColumnOfLane<Lane4, L>(l)];
    }
    Transpose(tc);
    Transpose(ts);
    for (int v = RowGroups<R>::Skip(g); v < 4; ++v) {
      const int k = RowGroups<R>::First(g) + v + 1;
      Lane4 ar, ai;
      LoadColumns<Lane4, L>(r + k * d, i + k * d, s, &ar, &ai);
      Twiddled<kFirst>(tc[v], ts[v], ar, ai, &xr[k], &xi[k]);
    }
  }
  Lane4 yr[R], yi[R];
  codelet_body::Dft<R>(xr, xi, yr, yi);
  for (int k = 0; k < R; ++k) {
    StoreColumns<Lane4, L>(r + k * d, i + k * d, s, yr[k], yi[k]);
  }
}

template <int R, Layout L>
QEN_RECURRENCE_INLINE void RecurrenceColumns(double* re, double* im,
                                             std::ptrdiff_t s,
                                             std::ptrdiff_t m) {
  RowGroups<R> rows;
  const double step = stage_twiddles::AngleStep(static_cast<std::int64_t>(R) * m);
  for (int g = 0; g < RowGroups<R>::kCount; ++g) {
    double a[4], b[4];
    for (int l = 0; l < 4; ++l) {
      stage_twiddles::RowCoefficients(RowGroups<R>::First(g) + l, step, &a[l],
                                      &b[l]);
    }
    rows.alpha[g] = LoadU<Lane4>(a);
    rows.beta[g] = LoadU<Lane4>(b);
    rows.c[g] = 1.0 - rows.alpha[g];
    rows.s[g] = rows.beta[g];
  }
  const std::ptrdiff_t d = s * m;
  RecurrenceBlock<R, L, true>(re, im, s, d, 0, &rows);
  for (std::ptrdiff_t j0 = 4; j0 < m; j0 += 4) {
    RecurrenceBlock<R, L, false>(re, im, s, d, j0, &rows);
  }
}

template <int R>
QEN_AVX2 bool RecurrenceTwiddlePass(double* re, double* im,
                                    std::int32_t stride, std::int32_t m) {
  if (stride < 1 || m < 4 || m % 4 != 0) return false;
  // The strides of adjacent values a constant in the inlined body.
  if (im == re + 1 && stride >= 2) {
    if (stride == 2) {
      RecurrenceColumns<R, Layout::Pairs>(re, im, 2, m);
    } else {
      RecurrenceColumns<R, Layout::Pairs>(re, im, stride, m);
    }
  } else if (stride == 1) {
    RecurrenceColumns<R, Layout::Split>(re, im, 1, m);
  } else {
    RecurrenceColumns<R, Layout::Split>(re, im, stride, m);
  }
  return true;
}

#undef QEN_AVX2
#undef QEN_RECURRENCE_INLINE

}  // namespace

ComplexRecurrenceTwiddlePass SelectComplexRecurrenceTwiddlePass(
    std::int32_t r, FftCpuLevel level) {
  if (level != FftCpuLevel::Avx2) return nullptr;
  // Radix 32 only: the stages of radix 8, 10 and 16 measured no faster
  // with computed twiddles (their tables are a third or less of the size,
  // and their bodies cheaper than the recurrence).
  return r == 32 ? &RecurrenceTwiddlePass<32> : nullptr;
}

}  // namespace qen
