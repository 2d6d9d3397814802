/*
 * Splits the variation of observations into sums of squares per factor, interaction and error,
 * turns them into F ratios with upper-tail significances, and tests a table of counts for
 * independence. Each routine checks its arguments, allocates zeroed scratch, gathers totals per
 * level or cell, and derives its statistic from those totals. The variance analyses store results
 * only after their last check has passed, so an error status leaves their outputs untouched. Level
 * indices are checked before they index scratch, and cell counts are checked before the divisions
 * that rely on equal cells.
 */
#include "stats/anova.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <limits>

#include "frame/memory.h"
#include "stats/distributions.h"

namespace qen {
namespace {

// 1 - P(F <= f); a NaN f gives NaN (the distribution's status is not
// needed: its degrees of freedom are at least 1 here).
double UpperTailF(double f, std::int64_t dof1, std::int64_t dof2) {
  double p = 0.0;
  // The narrowing casts lose nothing: the degrees of freedom passed in this file all stay below n,
  // which is itself an int32.
  FDistribution(f, static_cast<std::int32_t>(dof1),
                static_cast<std::int32_t>(dof2), &p);
  return 1.0 - p;
}

// |count| in 64 bits (INT32_MIN included).
std::int64_t LevelCount(std::int32_t signedCount) {
  return std::llabs(static_cast<std::int64_t>(signedCount));
}

// True when the product of the factors equals n; a product that does not
// fit in 64 bits cannot.
bool ProductIs(std::int32_t n, std::initializer_list<std::int64_t> factors) {
  std::int64_t product = 1;
  for (std::int64_t f : factors) {
    // Multiplies one factor at a time, so {2, 3, 4} runs through 2, 6 and 24 and matches only n =
    // 24.
    if (!CheckedMultiply(product, f, &product)) return false;
  }
  return product == n;
}

// The test against zero is needed because a negative level would pass the upper bound and then
// index before the array.
bool InRange(std::int32_t level, std::int64_t count) {
  return level >= 0 && level < count;
}

}  // namespace

// Works from the sum per level. For y = 1, 3, 5, 7 with levels 0, 0, 1, 1 the correction term is
// 16 * 16 / 4 = 64, the total is 84 - 64 = 20, between is 16 / 2 + 144 / 2 - 64 = 16 and within is
// 4. The mean squares are 16 / 1 and 4 / 2, so F is 8.
StatusCode OneWayAnova(const double* y, const std::int32_t* level,
                       std::int32_t n, std::int32_t k, double* ssBetween,
                       double* msBetween, double* f, double* significance,
                       double* ssWithin, double* msWithin, double* ssTotal) {
  if (n < 1) return kSamplesNotPositive;
  // These bounds keep both divisors below, k - 1 and n - k, at 1 or more.
  if (k < 2 || k >= n) return kLevelCountRange;
  ScratchArray<double> sums;
  ScratchArray<std::int64_t> counts;
  if (sums.AllocateZeroed(k) != kSuccess ||
      counts.AllocateZeroed(k) != kSuccess)
    return kNoMemory;
  double s = 0.0;
  double squares = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    s += y[i];
    squares += y[i] * y[i];
    if (!InRange(level[i], k)) return kLevelOutOfRange;
    sums[level[i]] += y[i];
    ++counts[level[i]];
  }
  const double ct = s * s / n;
  double between = 0.0;
  for (std::int32_t j = 0; j < k; ++j) {
    // A level without observations has to stop here, since the next line divides by its count.
    if (counts[j] == 0) return kLevelWithoutData;
    between += sums[j] * sums[j] / static_cast<double>(counts[j]);
  }
  const double total = squares - ct;
  between -= ct;
  // The within part is the remainder of the total, which saves a second pass over y for deviations
  // from the level means.
  const double within = total - between;
  const double msB = between / (k - 1);
  const double msW = within / (n - k);
  const double ratio = msB / msW;
  *ssTotal = total;
  *ssBetween = between;
  *ssWithin = within;
  *msBetween = msB;
  *msWithin = msW;
  *f = ratio;
  *significance = UpperTailF(ratio, k - 1, n - k);
  return kSuccess;
}

// Gathers sums per level and per cell in one pass, then derives each sum of squares as squared
// sums over the observations behind each sum, less the correction term. The signs of levelsA and
// levelsB matter only later, when the divisors of F are chosen.
StatusCode TwoWayAnova(const double* y, const std::int32_t* levelA,
                       const std::int32_t* levelB, std::int32_t n,
                       std::int32_t perCell, std::int32_t levelsA,
                       std::int32_t levelsB, double* table, double* sigA,
                       double* sigB, double* sigAB) {
  const std::int64_t a = LevelCount(levelsA);
  const std::int64_t b = LevelCount(levelsB);
  // This runs before any allocation, so the scratch sizes below are bounded by n. A zero or
  // negative perCell can still match a zero or negative n, which is why perCell is tested
  // separately.
  if (!ProductIs(n, {a, b, perCell})) return kDataPointCount;
  if (a < 2 || b < 2) return kLevelCountRange;
  if (perCell < 1) return kLevelWithoutData;
  const std::int64_t cells = a * b;  // at most n
  ScratchArray<double> sumA, sumB, cellSum;
  ScratchArray<std::int64_t> cellCount;
  if (sumA.AllocateZeroed(a) != kSuccess ||
      sumB.AllocateZeroed(b) != kSuccess ||
      cellSum.AllocateZeroed(cells) != kSuccess ||
      cellCount.AllocateZeroed(cells) != kSuccess) {
    return kNoMemory;
  }
  double s = 0.0;
  double q = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    if (!InRange(levelA[i], a) || !InRange(levelB[i], b))
      return kLevelOutOfRange;
    // Cells are stored row by row with B running fastest: with b = 3, levels (1, 2) give 1 * 3 + 2
    // = 5. As b is 64 bits wide, so is the product.
    const std::int64_t cell = levelA[i] * b + levelB[i];
    s += y[i];
    q += y[i] * y[i];
    sumA[levelA[i]] += y[i];
    sumB[levelB[i]] += y[i];
    cellSum[cell] += y[i];
    ++cellCount[cell];
  }
  for (std::int64_t c = 0; c < cells; ++c) {
    // Equal cells are what allow one fixed divisor per effect below: b * r observations stand
    // behind each level of A and a * r behind each level of B.
    if (cellCount[c] != perCell) return kUnbalancedDesign;
  }
  const bool randomA = levelsA < 0;
  const bool randomB = levelsB < 0;
  // With one observation per cell msAB stays 0, yet a random factor would make it the divisor of
  // the other factor's F.
  if (perCell == 1 && (randomA || randomB)) return kRandomEffectRefused;

  const double r = perCell;
  const double ct = s * s / n;
  const double sst = q - ct;
  double tCells = 0.0;
  for (std::int64_t c = 0; c < cells; ++c) tCells += cellSum[c] * cellSum[c];
  double tA = 0.0;
  for (std::int64_t i = 0; i < a; ++i) tA += sumA[i] * sumA[i];
  double tB = 0.0;
  for (std::int64_t j = 0; j < b; ++j) tB += sumB[j] * sumB[j];
  const double ssCells = tCells / r - ct;
  const double ssA = tA / (static_cast<double>(b) * r) - ct;
  const double ssB = tB / (static_cast<double>(a) * r) - ct;

  const std::int64_t dfA = a - 1;
  const std::int64_t dfB = b - 1;
  double ssAB = 0.0, msAB = 0.0, fAB = 0.0, ssE = 0.0;
  std::int64_t dfAB = 0, dfE = 0;
  // With replicates the spread inside the cells is the error. For a = 2, b = 3 and perCell = 2 the
  // degrees of freedom are 1, 2, 2 and 12 - 6 = 6, which add up to n - 1 = 11. With one
  // observation per cell the interaction remainder takes the place of the error.
  if (perCell >= 2) {
    ssAB = ssCells - ssA - ssB;
    ssE = sst - ssCells;
    dfAB = dfA * dfB;
    dfE = n - cells;
    msAB = ssAB / static_cast<double>(dfAB);
  } else {
    ssE = ssCells - ssA - ssB;
    dfE = dfA * dfB;
  }
  const double msE = ssE / static_cast<double>(dfE);
  const double msA = ssA / static_cast<double>(dfA);
  const double msB = ssB / static_cast<double>(dfB);
  if (perCell >= 2) fAB = msAB / msE;
  // A random B moves the test of A onto the interaction, and a random A does the same for B. The
  // significance calls below must choose dfAB or dfE by the same condition as the divisor here.
  const double fA = randomB ? msA / msAB : msA / msE;
  const double fB = randomA ? msB / msAB : msB / msE;
  const double rows[15] = {ssA,  static_cast<double>(dfA),  msA,  fA,
                           ssB,  static_cast<double>(dfB),  msB,  fB,
                           ssAB, static_cast<double>(dfAB), msAB, fAB,
                           ssE,  static_cast<double>(dfE),  msE};
  for (int i = 0; i < 15; ++i) table[i] = rows[i];
  *sigA = UpperTailF(fA, dfA, randomB ? dfAB : dfE);
  *sigB = UpperTailF(fB, dfB, randomA ? dfAB : dfE);
  *sigAB = perCell >= 2 ? UpperTailF(fAB, dfAB, dfE) : 0.0;
  return kSuccess;
}

namespace {

// Rows of the three-way table and, per model (4 A random + 2 B random +
// C random), the row whose mean square divides each effect's; kNoTest where
// no exact test exists.
enum Row { kA, kB, kC, kAB, kAC, kBC, kABC, kError, kNoTest = -1 };

// The columns follow the order of Row, so an entry serves directly as a row index into ms and df.
// Example: with only C random the model is 1, and A (column 0) is divided by the mean square of
// AC, B by that of BC.
constexpr int kDenominators[8][7] = {
    {kError, kError, kError, kError, kError, kError, kError},
    {kAC, kBC, kError, kABC, kError, kError, kError},
    {kAB, kError, kBC, kError, kABC, kError, kError},
    {kNoTest, kBC, kBC, kABC, kABC, kError, kError},
    {kError, kAB, kAC, kError, kError, kABC, kError},
    {kAC, kNoTest, kAC, kABC, kError, kABC, kError},
    {kAB, kAB, kNoTest, kError, kABC, kABC, kError},
    {kNoTest, kNoTest, kNoTest, kABC, kABC, kABC, kError},
};

}  // namespace

// Sums the observations into cells first and builds all marginal totals from the cells, so the raw
// data are read once. Sums of squares then follow by inclusion and exclusion over the margins.
StatusCode ThreeWayAnova(const double* y, const std::int32_t* levelA,
                         const std::int32_t* levelB, const std::int32_t* levelC,
                         std::int32_t n, std::int32_t perCell,
                         std::int32_t levelsA, std::int32_t levelsB,
                         std::int32_t levelsC, double* table, double* sig[7]) {
  const std::int64_t a = LevelCount(levelsA);
  const std::int64_t b = LevelCount(levelsB);
  const std::int64_t c = LevelCount(levelsC);
  if (!ProductIs(n, {a, b, c, perCell})) return kDataPointCount;
  // At least two observations per cell are required because the error has (perCell - 1) * cells
  // degrees of freedom, which would otherwise be 0.
  if (perCell < 2) return kLevelWithoutData;
  if (a < 2 || b < 2 || c < 2) return kLevelCountRange;
  const std::int64_t cells = a * b * c;  // at most n / 2
  ScratchArray<double> cellSum, sumAB, sumAC, sumBC, sumA, sumB, sumC;
  ScratchArray<std::int64_t> cellCount;
  if (cellSum.AllocateZeroed(cells) != kSuccess ||
      cellCount.AllocateZeroed(cells) != kSuccess ||
      sumAB.AllocateZeroed(a * b) != kSuccess ||
      sumAC.AllocateZeroed(a * c) != kSuccess ||
      sumBC.AllocateZeroed(b * c) != kSuccess ||
      sumA.AllocateZeroed(a) != kSuccess ||
      sumB.AllocateZeroed(b) != kSuccess ||
      sumC.AllocateZeroed(c) != kSuccess) {
    return kNoMemory;
  }
  double q = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    if (!InRange(levelA[i], a) || !InRange(levelB[i], b) ||
        !InRange(levelC[i], c)) {
      return kLevelOutOfRange;
    }
    // C runs fastest, then B, then A. With b = 3 and c = 4, levels (1, 2, 3) give (1 * 3 + 2) * 4
    // + 3 = 23; the loop over cells below must use the same formula.
    const std::int64_t cell = (levelA[i] * b + levelB[i]) * c + levelC[i];
    cellSum[cell] += y[i];
    ++cellCount[cell];
    q += y[i] * y[i];
  }
  double s = 0.0;
  double tCells = 0.0;
  for (std::int64_t i = 0; i < a; ++i) {
    for (std::int64_t j = 0; j < b; ++j) {
      for (std::int64_t k = 0; k < c; ++k) {
        const std::int64_t cell = (i * b + j) * c + k;
        if (cellCount[cell] != perCell) return kUnbalancedDesign;
        const double v = cellSum[cell];
        sumAB[i * b + j] += v;
        sumAC[i * c + k] += v;
        sumBC[j * c + k] += v;
        sumA[i] += v;
        sumB[j] += v;
        sumC[k] += v;
        s += v;
        tCells += v * v;
      }
    }
  }
  const auto squares = [](const ScratchArray<double>& v, std::int64_t count) {
    double t = 0.0;
    for (std::int64_t i = 0; i < count; ++i) t += v[i] * v[i];
    return t;
  };
  const double r = perCell;
  const double da = static_cast<double>(a);
  const double db = static_cast<double>(b);
  const double dc = static_cast<double>(c);
  const double c0 = s * s / n;
  const double tA = squares(sumA, a) / (db * dc * r);
  const double tB = squares(sumB, b) / (da * dc * r);
  const double tC = squares(sumC, c) / (da * db * r);
  const double tAB = squares(sumAB, a * b) / (dc * r);
  const double tAC = squares(sumAC, a * c) / (db * r);
  const double tBC = squares(sumBC, b * c) / (da * r);
  // From here tCells is on the same scale as the other t values: squared sums divided by the
  // observations behind each sum.
  tCells /= r;
  // Each interaction removes the effects it contains and adds back what was removed twice. The
  // order of the entries must match Row, df and the table.
  const double ss[8] = {tA - c0,
                        tB - c0,
                        tC - c0,
                        tAB - tA - tB + c0,
                        tAC - tA - tC + c0,
                        tBC - tB - tC + c0,
                        tCells - tAB - tAC - tBC + tA + tB + tC - c0,
                        q - tCells};
  // For a = 2, b = 3, c = 2 and perCell = 2 these are 1, 2, 1, 2, 1, 2, 2 and 12, which add up to
  // n - 1 = 23.
  const std::int64_t df[8] = {a - 1,
                              b - 1,
                              c - 1,
                              (a - 1) * (b - 1),
                              (a - 1) * (c - 1),
                              (b - 1) * (c - 1),
                              (a - 1) * (b - 1) * (c - 1),
                              (perCell - 1) * cells};
  double ms[8];
  for (int row = 0; row < 8; ++row)
    ms[row] = ss[row] / static_cast<double>(df[row]);
  // The weights form the row index of kDenominators: A and C random give 4 + 1 = 5.
  const int model =
      (levelsA < 0 ? 4 : 0) + (levelsB < 0 ? 2 : 0) + (levelsC < 0 ? 1 : 0);
  for (int row = 0; row < 8; ++row) {
    table[4 * row] = ss[row];
    table[4 * row + 1] = static_cast<double>(df[row]);
    table[4 * row + 2] = ms[row];
  }
  table[31] = 0.0;
  for (int row = 0; row < 7; ++row) {
    const int d = kDenominators[model][row];
    if (d == kNoTest) {
      table[4 * row + 3] = -1.0;
      *sig[row] = -1.0;
    } else {
      const double f = ms[row] / ms[d];
      table[4 * row + 3] = f;
      *sig[row] = UpperTailF(f, df[row], df[d]);
    }
  }
  return kSuccess;
}

// Compares each count with the one expected from its row and column totals. For the counts 10, 20
// / 30, 40 the first expected value is 40 * 30 / 100 = 12 and adds 4 / 12; all four cells sum to
// about 0.794 with 1 degree of freedom.
StatusCode ContingencyChiSquare(std::int32_t rows, std::int32_t cols,
                                const std::int32_t* counts, double* chiSquare,
                                double* significance) {
  if (rows < 0 || cols < 0) return kNegativeCount;
  if (rows < 2 || cols < 2) return kCategoriesBelowTwo;
  std::int64_t cells = 0;
  // This bound also keeps (rows - 1)(cols - 1) within the int32 that the distribution takes.
  if (!CheckedMultiply(rows, cols, &cells) ||
      cells > std::numeric_limits<std::int32_t>::max()) {
    return kNoMemory;
  }
  ScratchArray<std::int64_t> rowTotal, colTotal;
  if (rowTotal.AllocateZeroed(rows) != kSuccess ||
      colTotal.AllocateZeroed(cols) != kSuccess)
    return kNoMemory;
  std::int64_t total = 0;
  for (std::int64_t i = 0; i < rows; ++i) {
    for (std::int64_t j = 0; j < cols; ++j) {
      const std::int32_t o = counts[i * cols + j];
      if (o < 0) return kNegativeCount;
      rowTotal[i] += o;
    }
    total += rowTotal[i];
  }
  // Column totals wait for a second pass, when all counts are known to be non-negative.
  for (std::int64_t i = 0; i < rows; ++i) {
    for (std::int64_t j = 0; j < cols; ++j) colTotal[j] += counts[i * cols + j];
  }
  const double t = static_cast<double>(total);
  double chi = 0.0;
  for (std::int64_t i = 0; i < rows; ++i) {
    for (std::int64_t j = 0; j < cols; ++j) {
      // The totals become doubles before the multiplication, so their product cannot overflow an
      // integer.
      const double e = static_cast<double>(colTotal[j]) *
                       static_cast<double>(rowTotal[i]) / t;
      const double d = counts[i * cols + j] - e;
      chi += d * d / e;
    }
  }
  *chiSquare = chi;
  double p = 0.0;
  // A status from the distribution is passed on after both outputs have been stored.
  const StatusCode status = ChiSquareDistribution(
      chi,
      static_cast<std::int32_t>((rows - 1) *
                                static_cast<std::int64_t>(cols - 1)),
      &p);
  *significance = 1.0 - p;
  return status;
}

}  // namespace qen
