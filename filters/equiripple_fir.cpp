/*
 * Designs linear-phase FIR filters with equal weighted ripple, by the Remez exchange in the manner
 * of Parks and McClellan. DesignEquirippleFir checks the request, lays a dense frequency grid,
 * reduces the four symmetry cases to one cosine-polynomial fit and hands it to RunExchange, which
 * alternates between interpolating on the current extremal set and searching the grid for a better
 * one. CosineCoefficients then turns the converged interpolant into a cosine series, and
 * WriteCoefficients turns that into taps. All these steps work on one Exchange, each needing what
 * the previous one stored, so their order is fixed.
 */
#include "filters/equiripple_fir.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "frame/memory.h"

namespace qen {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr std::int32_t kDefaultIterations = 100;
// nfcns + 2 must stay below this: it bounds the work block.
constexpr std::int64_t kMaxFunctions = 2048;

// One band's target. For the differentiator, desired is a slope over normalized frequency instead
// of a constant level.
struct Band {
  double desired;
  double weight;
};

// The work of one design: the grid with its desired response and weight,
// and the alternation set with its interpolation data.
struct Exchange {
  std::int32_t type = 0;
  // Number of cosine terms in the fit. nz is one more, since the deviation is an unknown beside
  // the nfcns coefficients.
  std::int64_t nfcns = 0;
  std::int64_t nz = 0;
  std::int64_t ngrid = 0;
  // Frequencies as fractions of the sampling rate, ascending within 0 to 0.5, so their cosines
  // descend; CosineCoefficients relies on that order.
  double* grid = nullptr;
  // After the symmetry reduction, des and wt describe the cosine polynomial and no longer the
  // filter's own response.
  double* des = nullptr;
  double* wt = nullptr;
  double* ad = nullptr;     // barycentric weights
  double* x = nullptr;      // abscissae cos(2 pi f) of the alternation set
  double* y = nullptr;      // ordinates
  double* alpha = nullptr;  // cosine coefficients
  // Also serves as scratch for the previous p when the change of variable is undone.
  double* a = nullptr;      // response samples of the impulse-response step
  double* p = nullptr;
  double* q = nullptr;
  std::int64_t* iext = nullptr;  // extremal grid indices, one sentinel more
  double dev = 0.0;
  // Sign that makes the error at the first extremal point positive; it alternates from there along
  // the set.
  std::int32_t nu = 0;

  // Trial response at abscissa xf by barycentric interpolation through the
  // alternation set.
  double Interpolate(double xf) const {
    double num = 0.0;
    double den = 0.0;
    for (std::int64_t j = 0; j < nz; ++j) {
      double c = xf - x[j];
      // On a node the formula would divide by zero, and the interpolant equals the ordinate there
      // anyway.
      if (c == 0.0) return y[j];
      c = ad[j] / c;
      den += c;
      num += c * y[j];
    }
    return num / den;
  }

  // Signed weighted error at grid point l.
  double Error(std::int64_t l, std::int32_t nut) const {
    // The fit is a polynomial in cos(2 pi f), hence the mapping. Multiplying by nut makes an error
    // of the expected sign positive, so callers look for maxima only.
    const double response = Interpolate(std::cos(kTwoPi * grid[l]));
    return static_cast<double>(nut) * (response - des[l]) * wt[l];
  }
};

// A differentiator slope of 2 asks for 0.2 at f = 0.1; the other types ask for the same level
// across the band.
double DesiredAt(std::int32_t type, const Band& band, double f) {
  return type == kEquirippleDifferentiator ? band.desired * f : band.desired;
}

// Dividing by f keeps the differentiator's relative error even, because its target grows with f. A
// slope under 0.0001 counts as a stopband and keeps its plain weight. BuildGrid starts
// antisymmetric grids above zero, so f is not 0 here.
double WeightAt(std::int32_t type, const Band& band, double f) {
  if (type == kEquirippleDifferentiator && band.desired >= 0.0001) return band.weight / f;
  return band.weight;
}

// 1 / prod over k != j of (x[j] - x[k]), each factor doubled and the factors
// taken in interleaved order, so that no partial product of a large set
// overflows or underflows; the common factor 2^(nz-1) cancels in every use.
// 0 when two abscissae coincide exactly.
double BarycentricWeight(const double* x, std::int64_t nz, std::int64_t j,
                         std::int64_t stride) {
  // With stride 3 the factors are taken at k = 0, 3, 6 and so on, then 1, 4, 7, then 2, 5, 8,
  // which mixes near and distant abscissae.
  double product = 1.0;
  for (std::int64_t start = 0; start < stride; ++start) {
    for (std::int64_t k = start; k < nz; k += stride) {
      if (k != j) product = 2.0 * product * (x[j] - x[k]);
    }
  }
  return product == 0.0 ? 0.0 : 1.0 / product;
}

// Climbs from index l (already accepted with value comp) in direction step
// while the next index stays strictly inside (limitLow, limitHigh) and its
// error is at least comp; returns the last accepted index.
std::int64_t Climb(const Exchange& e, std::int64_t l, std::int64_t step,
                   std::int64_t limitLow, std::int64_t limitHigh,
                   std::int32_t nut, double* comp) {
  for (;;) {
    const std::int64_t next = l + step;
    if (next <= limitLow || next >= limitHigh) return l;
    const double err = e.Error(next, nut);
    // Written as a negated comparison so that a NaN error ends the climb as well. Equal errors are
    // accepted, so a plateau is crossed to its far end.
    if (!(err >= *comp)) return l;
    *comp = err;
    l = next;
  }
}

// Builds the grid; returns ngrid.
std::int64_t BuildGrid(Exchange& e, std::int32_t nBands, const Band* bands,
                       const double* edges, double fs, bool antisymmetric,
                       std::int64_t gridMax) {
  // Sixteen grid steps per cosine term over the range 0 to 0.5; 11 terms give 0.5 / 176, about
  // 0.0028.
  const double delf = 0.5 / (16.0 * static_cast<double>(e.nfcns));
  e.grid[0] = edges[0] / fs;
  // An antisymmetric response is zero at frequency 0, and the later division by a sine would fail
  // there, so the grid starts one step up.
  if (antisymmetric && e.grid[0] < delf) e.grid[0] = delf;
  std::int64_t k = 0;
  for (std::int32_t j = 0; j < nBands; ++j) {
    const double fup = edges[2 * j + 1] / fs;
    const std::int64_t bandStart = k;
    while (e.grid[k] <= fup && k < gridMax) {
      e.des[k] = DesiredAt(e.type, bands[j], e.grid[k]);
      e.wt[k] = WeightAt(e.type, bands[j], e.grid[k]);
      ++k;
      // The next frequency is stored before the loop tests it, so index gridMax can be written;
      // this is why the arrays have gridMax + 1 elements.
      e.grid[k] = e.grid[k - 1] + delf;
    }
    // A band whose first point already lies past its upper edge (possible
    // only for a band narrower than the raised start) still gets its edge.
    if (k == bandStart && k < gridMax) ++k;
    // The last point is moved onto the band edge, where extremal points tend to lie. With step
    // 0.03 and edge 0.1, the points 0, 0.03, 0.06, 0.09 become 0, 0.03, 0.06, 0.1.
    e.grid[k - 1] = fup;
    e.des[k - 1] = DesiredAt(e.type, bands[j], fup);
    e.wt[k - 1] = WeightAt(e.type, bands[j], fup);
    if (j + 1 < nBands) e.grid[k] = edges[2 * j + 2] / fs;
  }
  return k;
}

// Edge rules of the design types (after the general checks).
StatusCode CheckDesignTypeEdges(std::int32_t type, std::int32_t nTaps,
                                std::int32_t nBands, const double* desired,
                                const double* edges, double fs) {
  // The gap is in the units of fs, not normalized, so the tolerances below are absolute.
  const double lastGap = std::fabs(edges[2 * nBands - 1] - fs / 2.0);
  const bool even = nTaps % 2 == 0;
  switch (type) {
    case kEquirippleMultiband:
      if (edges[0] != 0.0 || lastGap > 0.001) return kFilterCannotBeDesigned;
      // Symmetric taps of even count force a zero response at fs / 2, so the last band can only
      // ask for zero.
      if (even && desired[nBands - 1] != 0.0) return kOddTapsRequired;
      return kSuccess;
    case kEquirippleDifferentiator:
      if (edges[0] != 0.0) return kFilterCannotBeDesigned;
      // Antisymmetric taps of odd count force a zero at fs / 2, so the last band has to stop short
      // of it; an even count has to reach it.
      if (even ? !(lastGap <= 0.001) : !(lastGap >= 0.01)) return kFilterCannotBeDesigned;
      return kSuccess;
    case kEquirippleHilbert:
      // A Hilbert transformer's antisymmetric taps give no response at frequency 0, so its first
      // band cannot start there.
      if (edges[0] == 0.0) return kFilterCannotBeDesigned;
      if (even ? !(lastGap <= 0.001) : !(lastGap >= 0.001)) return kFilterCannotBeDesigned;
      return kSuccess;
    default:
      return kSuccess;
  }
}

// The order of the tests decides which status a request with several faults gets. Values are
// tested for being finite before their range, and the edge order comes before the rules of the
// design type, which may then assume ascending edges.
StatusCode CheckDesign(std::int32_t nBands, const double* desired,
                       const double* weights, double fs, const double* edges,
                       std::int32_t type, std::int32_t nTaps) {
  if (nTaps < 3) return kFilterCannotBeDesigned;
  if (nBands < 1) return kSamplesNotPositive;
  if (!std::isfinite(fs)) return kFilterCannotBeDesigned;
  if (fs <= 0.0) return kBandEdgesRange;
  const std::int64_t nEdges = 2 * std::int64_t{nBands};
  for (std::int64_t i = 0; i < nEdges; ++i) {
    if (!std::isfinite(edges[i])) return kFilterCannotBeDesigned;
    if (edges[i] < 0.0) return kBandEdgesRange;
  }
  for (std::int32_t j = 0; j < nBands; ++j) {
    if (!std::isfinite(weights[j])) return kFilterCannotBeDesigned;
    if (weights[j] <= 0.0) return kBandEdgesRange;
    if (!std::isfinite(desired[j])) return kFilterCannotBeDesigned;
    if (desired[j] < 0.0) return kBandEdgesRange;
  }
  if (edges[nEdges - 1] / fs > 0.5) return kCutoffRange;
  // Equal neighbours are refused too: each band needs a width, and adjacent bands need a gap
  // between them.
  for (std::int64_t i = 0; i + 1 < nEdges; ++i) {
    if (edges[i + 1] <= edges[i]) return kBandEdgesRange;
  }
  return CheckDesignTypeEdges(type, nTaps, nBands, desired, edges, fs);
}

// One pass of the exchange's search for new extremal frequencies, then the
// candidates beyond the two ends.  Returns the number of changes.
std::int64_t SearchExtremals(Exchange& e) {
  const std::int64_t nz = e.nz;
  std::int64_t* iext = e.iext;
  std::int64_t jchnge = 0;
  std::int64_t k1 = iext[0];
  std::int64_t knz = iext[nz - 1];
  // Lower bound for the next downward search. It follows the points already settled, so that iext
  // stays strictly ascending without duplicates.
  std::int64_t klow = -1;
  std::int32_t nut = -e.nu;
  double comp = 0.0;
  double y1 = 0.0;
  for (std::int64_t j = 0; j < nz; ++j) {
    nut = -nut;
    // Here comp still holds the error reached at the first extremal point; the search above the
    // last one needs it later.
    if (j == 1) y1 = comp;
    // A point has to match at least the current deviation to replace an extremal point, so an
    // exchange does not lower the level.
    comp = e.dev;
    const std::int64_t kup = iext[j + 1];
    std::int64_t l = iext[j] + 1;
    // The upper neighbour is tried first. For the last point kup is the sentinel ngrid, which
    // keeps l on the grid.
    if (l < kup) {
      const double err = e.Error(l, nut);
      if (err >= comp) {
        comp = err;
        l = Climb(e, l, +1, -1, kup, nut, &comp);
        iext[j] = l;
        klow = l;
        ++jchnge;
        continue;
      }
    }
    // Down from the current extremal towards the previous one.
    bool found = false;
    for (l = iext[j] - 1; l > klow; --l) {
      const double err = e.Error(l, nut);
      if (err > comp) {
        comp = err;
        l = Climb(e, l, -1, klow, std::numeric_limits<std::int64_t>::max(), nut, &comp);
        // The bound becomes the old position, not the new lower one, so the next point's downward
        // search cannot enter the stretch just climbed.
        klow = iext[j];
        iext[j] = l;
        ++jchnge;
        found = true;
        break;
      }
    }
    if (found) continue;
    // Once some point has moved, another pass is certain, so the longer upward scan is skipped.
    if (jchnge > 0) {
      klow = iext[j];
      continue;
    }
    // Nothing has changed so far: look further up for a larger error.
    for (l = iext[j] + 2; l < kup; ++l) {
      const double err = e.Error(l, nut);
      if (err > comp) {
        comp = err;
        l = Climb(e, l, +1, -1, kup, nut, &comp);
        iext[j] = l;
        klow = l;
        jchnge = 1;
        found = true;
        break;
      }
    }
    if (!found) klow = iext[j];
  }
  const std::int32_t nutLast = nut;

  // Candidates below the first and above the last extremal frequency.
  k1 = std::min(k1, iext[0]);
  // A point added below pushes the last one out, so it has to beat the error there; the small
  // factor keeps rounding differences from causing endless swaps.
  comp = comp * 1.00001;
  std::int64_t low = -1;
  nut = -e.nu;
  for (std::int64_t l = 0; l < k1; ++l) {
    const double err = e.Error(l, nut);
    if (err > comp) {
      comp = err;
      low = Climb(e, l, +1, -1, k1, nut, &comp);
      break;
    }
  }
  knz = std::max(knz, iext[nz - 1]);
  // A point added above pushes the first one out, so the first point's error y1 counts as well.
  comp = std::max(comp, y1) * 1.00001;
  std::int64_t high = -1;
  // One place beyond the last point, the alternation calls for the opposite sign.
  nut = -nutLast;
  for (std::int64_t l = e.ngrid - 1; l > knz; --l) {
    const double err = e.Error(l, nut);
    if (err > comp) {
      comp = err;
      high = Climb(e, l, -1, knz, std::numeric_limits<std::int64_t>::max(), nut, &comp);
      break;
    }
  }
  if (low >= 0) {
    // The set keeps nz members. With indices 10, 40, 70 and a new low point 3 it becomes 3, 10,
    // 40, and the signs still alternate. A low candidate takes precedence over a high one.
    for (std::int64_t j = nz - 1; j >= 1; --j) iext[j] = iext[j - 1];
    iext[0] = low;
    ++jchnge;
  } else if (high >= 0) {
    for (std::int64_t j = 0; j + 1 < nz; ++j) iext[j] = iext[j + 1];
    iext[nz - 1] = high;
    ++jchnge;
  }
  return jchnge;
}

// The exchange loop.  0 on convergence with e.dev the final deviation;
// -20031 with *devWritten set when the iteration limit was reached, unset
// when the deviation fell or the interpolation broke down.
StatusCode RunExchange(Exchange& e, std::int32_t maxIterations, bool* devWritten) {
  const std::int64_t nz = e.nz;
  const std::int64_t stride = (e.nfcns - 1) / 15 + 1;
  // Below any absolute deviation, so the first pass cannot fail the test for a falling deviation.
  double devPrevious = -1.0;
  std::int64_t counter = maxIterations - 1;
  for (;;) {
    // Sentinel that serves as the upper search limit of the last extremal point.
    e.iext[nz] = e.ngrid;
    for (std::int64_t j = 0; j < nz; ++j) e.x[j] = std::cos(kTwoPi * e.grid[e.iext[j]]);
    for (std::int64_t j = 0; j < nz; ++j) {
      e.ad[j] = BarycentricWeight(e.x, nz, j, stride);
      if (e.ad[j] == 0.0) return kFilterCannotBeDesigned;
    }
    // Solves for the deviation with which a polynomial of nfcns terms can pass through all nz
    // points with alternating weighted errors of equal size.
    double num = 0.0;
    double den = 0.0;
    for (std::int64_t j = 0; j < nz; ++j) {
      const std::int64_t l = e.iext[j];
      num += e.ad[j] * e.des[l];
      const double term = e.ad[j] / e.wt[l];
      den += (j % 2 == 0) ? term : -term;
    }
    double dev = num / den;
    e.nu = dev <= 0.0 ? 1 : -1;
    // With desired 1, weight 2 and dev 0.1 the shift is 0.05, giving ordinates 0.95 at even and
    // 1.05 at odd positions.
    for (std::int64_t j = 0; j < nz; ++j) {
      const std::int64_t l = e.iext[j];
      const double shift = dev / e.wt[l];
      e.y[j] = (j % 2 == 0) ? e.des[l] - shift : e.des[l] + shift;
    }
    dev = std::fabs(dev);
    // The deviation should grow from one exchange to the next; a fall means that rounding has
    // taken over.
    if (dev < devPrevious) return kFilterCannotBeDesigned;
    devPrevious = dev;
    e.dev = dev;

    const std::int64_t changes = SearchExtremals(e);
    --counter;
    // The limit is tested before convergence. With maxIterations = 100 the counter starts at 99
    // and the 99th pass ends the loop with a failure, even if that pass changed nothing.
    if (counter <= 0) {
      *devWritten = true;
      return kFilterCannotBeDesigned;
    }
    if (changes == 0) return kSuccess;
  }
}

// Cosine coefficients alpha of the final response (inverse cosine
// transform of its samples), with the change of variable of the Hilbert
// transformer turned back into a series in x.
void CosineCoefficients(Exchange& e) {
  const std::int64_t nfcns = e.nfcns;
  // The response is sampled at j / (2 nfcns - 1), enough for a series of nfcns cosines; 11 terms
  // use steps of 1/21.
  const double cn = static_cast<double>(2 * nfcns - 1);
  const bool changeOfVariable = e.type == kEquirippleHilbert && nfcns >= 3;
  double aa = 0.0;
  double bb = 0.0;
  if (changeOfVariable) {
    const double xa = std::cos(kTwoPi * e.grid[0]);
    const double xb = std::cos(kTwoPi * e.grid[e.ngrid - 1]);
    aa = 2.0 / (xa - xb);
    bb = -(xa + xb) / (xa - xb);
  }
  std::int64_t l = 0;
  for (std::int64_t j = 0; j < nfcns; ++j) {
    double ft = static_cast<double>(j) / cn;
    double xt = std::cos(kTwoPi * ft);
    if (changeOfVariable) {
      // Maps the range -1 to 1 onto the cosines the grid covers: xt = 1 gives xa and xt = -1 gives
      // xb. The samples thus stay inside the designed band.
      xt = (xt - bb) / aa;
      ft = std::acos(xt) / kTwoPi;
    }
    for (;;) {
      // Close to a node the stored ordinate is used, as the barycentric quotient loses accuracy
      // there.
      if (std::fabs(e.x[l] - xt) < 1e-6) {
        e.a[j] = e.y[l];
        break;
      }
      // The abscissae descend, so once x[l] is below xt no later node can match. The second test
      // stops l at the last node.
      if (e.x[l] < xt || l >= nfcns) {
        e.a[j] = e.Interpolate(std::cos(kTwoPi * ft));
        break;
      }
      ++l;
    }
    // Steps back one node, since the next sample may still lie near the one just passed.
    if (l > 0) --l;
  }
  for (std::int64_t j = 0; j < nfcns; ++j) {
    double sum = 0.0;
    for (std::int64_t k = 1; k < nfcns; ++k) {
      sum += e.a[k] * std::cos(kTwoPi * static_cast<double>(j * k) / cn);
    }
    const double value = e.a[0] + 2.0 * sum;
    e.alpha[j] = j == 0 ? value / cn : 2.0 * value / cn;
  }
  if (changeOfVariable) {
    double* p = e.p;
    double* q = e.q;
    double* a = e.a;
    const double* alpha = e.alpha;
    // Clenshaw's recurrence carried out on whole coefficient vectors: p is the current partial sum
    // as a cosine series, and q is the next coefficient minus the sum before it.
    p[0] = 2.0 * alpha[nfcns - 1] * bb + alpha[nfcns - 2];
    p[1] = 2.0 * aa * alpha[nfcns - 1];
    q[0] = alpha[nfcns - 3] - alpha[nfcns - 1];
    for (std::int64_t j = 2; j < nfcns; ++j) {
      // The closing step of the recurrence multiplies by the variable once instead of twice, so
      // both factors are halved.
      if (j == nfcns - 1) {
        aa *= 0.5;
        bb *= 0.5;
      }
      p[j] = 0.0;
      for (std::int64_t k = 0; k < j; ++k) {
        a[k] = p[k];
        p[k] = 2.0 * bb * a[k];
      }
      // Multiplying cos(k w) by cos(w) gives half of each neighbouring term, but the constant term
      // goes wholly into the first one, hence the factor 2.
      p[1] += 2.0 * aa * a[0];
      for (std::int64_t k = 0; k + 1 < j; ++k) p[k] += q[k] + aa * a[k + 1];
      for (std::int64_t k = 2; k <= j; ++k) p[k] += aa * a[k - 1];
      if (j != nfcns - 1) {
        for (std::int64_t k = 0; k < j; ++k) q[k] = -a[k];
        q[0] += alpha[nfcns - 2 - j];
      }
    }
    for (std::int64_t j = 0; j < nfcns; ++j) e.alpha[j] = p[j];
  }
  // WriteCoefficients reads alpha[1] and alpha[2] even for very short filters; three antisymmetric
  // taps have nfcns = 1, so both must be zero.
  if (nfcns <= 3) {
    e.alpha[nfcns] = 0.0;
    e.alpha[nfcns + 1] = 0.0;
  }
}

// Multiplies the cosine series by the factor of its symmetry case, undoing the division in
// DesignEquirippleFir. Each product of two sines or cosines splits into neighbouring terms, hence
// the sums and differences of alpha values. Taps are filled in mirrored pairs from the outside in.
void WriteCoefficients(const Exchange& e, bool symmetric, std::int64_t n, double* coef) {
  const std::int64_t nf = e.nfcns;
  const double* alpha = e.alpha;
  const bool odd = n % 2 != 0;
  if (symmetric && odd) {
    for (std::int64_t j = 0; j + 1 < nf; ++j) {
      coef[j] = coef[n - 1 - j] = 0.5 * alpha[nf - 1 - j];
    }
    // The middle tap has no mirror partner and takes the constant term whole; with 21 taps it is
    // coef[10].
    coef[nf - 1] = alpha[0];
  } else if (symmetric) {
    coef[0] = coef[n - 1] = 0.25 * alpha[nf - 1];
    for (std::int64_t j = 1; j + 1 < nf; ++j) {
      coef[j] = coef[n - 1 - j] = 0.25 * (alpha[nf - 1 - j] + alpha[nf - j]);
    }
    coef[nf - 1] = coef[nf] = 0.5 * alpha[0] + 0.25 * alpha[1];
  } else if (!odd) {
    coef[0] = 0.25 * alpha[nf - 1];
    coef[n - 1] = -coef[0];
    for (std::int64_t j = 1; j + 1 < nf; ++j) {
      coef[j] = 0.25 * (alpha[nf - 1 - j] - alpha[nf - j]);
      coef[n - 1 - j] = -coef[j];
    }
    coef[nf - 1] = 0.5 * alpha[0] - 0.25 * alpha[1];
    coef[nf] = -coef[nf - 1];
  } else {
    coef[0] = 0.25 * alpha[nf - 1];
    coef[n - 1] = -coef[0];
    if (nf >= 2) {
      coef[1] = 0.25 * alpha[nf - 2];
      coef[n - 2] = -coef[1];
    }
    for (std::int64_t j = 2; j + 1 < nf; ++j) {
      coef[j] = 0.25 * (alpha[nf - 1 - j] - alpha[nf + 1 - j]);
      coef[n - 1 - j] = -coef[j];
    }
    // For nf = 1 this replaces the value stored in coef[0] above, and the next line does the same
    // for its mirror.
    coef[nf - 1] = 0.5 * alpha[0] - 0.25 * alpha[2];
    coef[n - nf] = -coef[nf - 1];
    coef[nf] = 0.0;
  }
}

}  // namespace

StatusCode DesignEquirippleFir(std::int32_t nBands, const double* desired,
                               const double* weights, double fs,
                               const double* edges, std::int32_t designType,
                               std::int32_t nTaps, std::int32_t maxIterations,
                               double* coef, double* delta) {
  // Zero or a negative count asks for the default limit.
  if (maxIterations < 1) maxIterations = kDefaultIterations;
  StatusCode status = CheckDesign(nBands, desired, weights, fs, edges, designType, nTaps);
  if (status != kSuccess) return status;

  const bool symmetric = designType == kEquirippleMultiband;
  const bool odd = nTaps % 2 != 0;
  Exchange e;
  e.type = designType;
  // A symmetric filter of odd length has a middle tap of its own: 21 taps give 11 terms, while 20
  // taps, or 21 antisymmetric ones, give 10.
  e.nfcns = nTaps / 2 + ((odd && symmetric) ? 1 : 0);
  e.nz = e.nfcns + 1;
  // An odd symmetric design of 4089 taps has 2045 terms and passes; one of 4091 has 2046 and is
  // refused.
  if (e.nfcns + 2 >= kMaxFunctions) return kNoMemory;
  // One more than nz, which leaves room for the sentinel of iext and the two padding values of
  // alpha.
  const std::int64_t slots = e.nfcns + 2;
  const std::int64_t gridMax = std::max<std::int64_t>(16 * slots, nBands);

  Band* bands = nullptr;
  double* work = nullptr;
  // Each allocation runs only if those before it succeeded. The pointers start as null, and every
  // path from here leaves through the releases at the end.
  status = AllocateArray(&e.grid, gridMax + 1);
  if (status == kSuccess) status = AllocateArray(&e.des, gridMax + 1);
  if (status == kSuccess) status = AllocateArray(&e.wt, gridMax + 1);
  if (status == kSuccess) status = AllocateArray(&work, 7 * slots);
  if (status == kSuccess) status = AllocateArray(&e.iext, slots);
  if (status == kSuccess) status = AllocateArray(&bands, nBands);
  if (status == kSuccess) {
    e.ad = work;
    e.x = work + slots;
    e.y = work + 2 * slots;
    e.alpha = work + 3 * slots;
    e.a = work + 4 * slots;
    e.p = work + 5 * slots;
    e.q = work + 6 * slots;
    for (std::int32_t j = 0; j < nBands; ++j) bands[j] = Band{desired[j], weights[j]};

    e.ngrid = BuildGrid(e, nBands, bands, edges, fs, !symmetric, gridMax);
    // Must equal the spacing used in BuildGrid, as the test below looks for a last point less than
    // one step from 0.5.
    const double delf = 0.5 / (16.0 * static_cast<double>(e.nfcns));
    // In these two cases the factor divided out below vanishes at 0.5, so a point there has to go
    // first.
    if ((symmetric && !odd) || (!symmetric && odd)) {
      if (e.grid[e.ngrid - 1] > 0.5 - delf) --e.ngrid;
    }
    if (!(symmetric && odd)) {
      for (std::int64_t k = 0; k < e.ngrid; ++k) {
        const double f = e.grid[k];
        double c;
        if (symmetric) {
          c = std::cos(std::numbers::pi * f);
        } else if (odd) {
          c = std::sin(kTwoPi * f);
        } else {
          c = std::sin(std::numbers::pi * f);
        }
        // The filter's response is c times the polynomial, so target and weight change in opposite
        // ways and the weighted error stays the same. For even symmetric taps at f = 1/3, c is
        // 0.5: a target of 1 becomes 2 and a weight of 1 becomes 0.5.
        e.des[k] = e.des[k] / c;
        e.wt[k] = e.wt[k] * c;
      }
    }
    // The first guess spreads the extremal points evenly: 177 grid points and 11 terms start at 0,
    // 16, 32 up to 160, with the last point set to 176.
    const double spacing = static_cast<double>(e.ngrid - 1) / static_cast<double>(e.nfcns);
    for (std::int64_t j = 0; j < e.nfcns; ++j) {
      e.iext[j] = static_cast<std::int64_t>(static_cast<double>(j) * spacing);
    }
    e.iext[e.nfcns] = e.ngrid - 1;

    bool devWritten = false;
    // The taps are written on convergence only; delta is also written when the iteration limit was
    // reached.
    status = RunExchange(e, maxIterations, &devWritten);
    if (status == kSuccess) {
      CosineCoefficients(e);
      WriteCoefficients(e, symmetric, nTaps, coef);
      *delta = e.dev;
    } else if (devWritten) {
      *delta = e.dev;
    }
  }
  FreeBlock(bands);
  FreeBlock(e.iext);
  FreeBlock(work);
  FreeBlock(e.wt);
  FreeBlock(e.des);
  FreeBlock(e.grid);
  return status;
}

namespace {

// A fixed-band design: |deviation| when the general design produced one,
// NaN otherwise.
StatusCode BandDesign(std::int32_t nBands, const double* desired,
                      const double* edges, double fs, std::int32_t nTaps,
                      double* coef, double* delta) {
  static constexpr double kUnitWeights[3] = {1.0, 1.0, 1.0};
  constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();
  // DesignEquirippleFir leaves delta alone on its other failures, so the NaN set here survives and
  // marks them.
  double deviation = kUnset;
  const StatusCode status = DesignEquirippleFir(nBands, desired, kUnitWeights, fs, edges,
                                                kEquirippleMultiband, nTaps,
                                                kDefaultIterations, coef, &deviation);
  *delta = std::fabs(deviation);
  return status;
}

}  // namespace

// The edges must ascend strictly, so 0 < fPass < fStop < fs / 2 is required. An even tap count is
// allowed because the last band asks for zero.
StatusCode EquirippleLowpass(double fs, double fPass, double fStop,
                             std::int32_t nTaps, double* coef, double* delta) {
  const double desired[2] = {1.0, 0.0};
  const double edges[4] = {0.0, fPass, fStop, fs / 2.0};
  return BandDesign(2, desired, edges, fs, nTaps, coef, delta);
}

StatusCode EquirippleHighpass(double fs, double fStop, double fPass,
                              std::int32_t nTaps, double* coef, double* delta) {
  // Tested before everything else, so an even count gets this status even when the edges are bad
  // too.
  if (nTaps % 2 == 0) {
    *delta = std::numeric_limits<double>::quiet_NaN();
    return kOddTapsRequired;
  }
  const double desired[2] = {0.0, 1.0};
  const double edges[4] = {0.0, fStop, fPass, fs / 2.0};
  return BandDesign(2, desired, edges, fs, nTaps, coef, delta);
}

// Needs fStop1 < fPass1 < fPass2 < fStop2, all strictly between 0 and fs / 2; like the lowpass it
// takes odd and even tap counts.
StatusCode EquirippleBandpass(double fs, double fStop1, double fPass1,
                              double fPass2, double fStop2, std::int32_t nTaps,
                              double* coef, double* delta) {
  const double desired[3] = {0.0, 1.0, 0.0};
  const double edges[6] = {0.0, fStop1, fPass1, fPass2, fStop2, fs / 2.0};
  return BandDesign(3, desired, edges, fs, nTaps, coef, delta);
}

StatusCode EquirippleBandstop(double fs, double fPass1, double fStop1,
                              double fStop2, double fPass2, std::int32_t nTaps,
                              double* coef, double* delta) {
  // The upper passband reaches fs / 2, where an even symmetric filter has no response, so the
  // highpass rule applies here too.
  if (nTaps % 2 == 0) {
    *delta = std::numeric_limits<double>::quiet_NaN();
    return kOddTapsRequired;
  }
  const double desired[3] = {1.0, 0.0, 1.0};
  const double edges[6] = {0.0, fPass1, fStop1, fStop2, fPass2, fs / 2.0};
  return BandDesign(3, desired, edges, fs, nTaps, coef, delta);
}

}  // namespace qen
