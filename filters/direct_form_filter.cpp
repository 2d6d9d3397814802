#include "filters/direct_form_filter.h"

#include <algorithm>

#include "frame/memory.h"

namespace qen {
namespace {

// The arithmetic of one sample type: a real coefficient times a real or a
// complex value, accumulated.
inline void AddProduct(double& acc, double c, double v) { acc += c * v; }
inline void AddProduct(ComplexValue& acc, double c, const ComplexValue& v) {
  acc.re += c * v.re;
  acc.im += c * v.im;
}
inline void SubtractProduct(double& acc, double c, double v) { acc -= c * v; }
inline void SubtractProduct(ComplexValue& acc, double c,
                            const ComplexValue& v) {
  acc.re -= c * v.re;
  acc.im -= c * v.im;
}
inline double Scaled(double c, double v) { return c * v; }
inline ComplexValue Scaled(double c, const ComplexValue& v) {
  return {c * v.re, c * v.im};
}
inline void Divide(double& acc, double d) { acc /= d; }
inline void Divide(ComplexValue& acc, double d) {
  acc.re /= d;
  acc.im /= d;
}

template <typename T>
StatusCode FirFilter(const T* x, std::int32_t n, const double* b, T* bState,
                     std::int32_t nb, T* y) {
  if (nb < 1 || n < 1) return kSamplesNotPositive;
  if (nb == 1) {
    for (std::int32_t i = 0; i < n; ++i) y[i] = Scaled(b[0], x[i]);
    return kSuccess;
  }
  const std::int32_t memory = nb - 1;
  const std::int32_t m = std::min(n, memory);
  // The last m inputs, kept for the new state before y may overwrite x.
  T* saved = nullptr;
  const StatusCode status = AllocateArray(&saved, m);
  if (status != kSuccess) return status;
  std::copy(x + (n - m), x + n, saved);

  // From the end, so that in-place filtering reads only inputs that are not
  // yet overwritten; each sum runs from the oldest term to the newest.
  for (std::int32_t i = n - 1; i >= memory; --i) {
    T acc{};
    for (std::int32_t j = memory; j >= 0; --j) AddProduct(acc, b[j], x[i - j]);
    y[i] = acc;
  }
  // The first outputs reach back into the state: bState[s] stands for the
  // input x[s - (nb-1)].
  for (std::int32_t i = m - 1; i >= 0; --i) {
    T acc{};
    for (std::int32_t s = i; s < memory; ++s) {
      AddProduct(acc, b[memory - s + i], bState[s]);
    }
    for (std::int32_t j = i; j >= 0; --j) AddProduct(acc, b[j], x[i - j]);
    y[i] = acc;
  }

  if (n < memory) {
    std::copy(bState + n, bState + memory, bState);
  }
  std::copy(saved, saved + m, bState + (memory - m));
  FreeBlock(saved);
  return kSuccess;
}

template <typename T>
StatusCode IirFilter(const T* x, std::int32_t n, const double* a, T* aState,
                     std::int32_t na, const double* b, T* bState,
                     std::int32_t nb, T* y) {
  if (na < 1 || a == nullptr || aState == nullptr) {
    return FirFilter(x, n, b, bState, nb, y);
  }
  if (nb < 1 || n < 1) return kSamplesNotPositive;
  for (std::int32_t i = 0; i < n; ++i) {
    const T input = x[i];
    T acc{};
    // Numerator: the oldest input first, shifting the state by one place on
    // the way.
    for (std::int32_t j = 0; j < nb - 2; ++j) {
      AddProduct(acc, b[nb - 1 - j], bState[j]);
      bState[j] = bState[j + 1];
    }
    if (nb > 1) {
      AddProduct(acc, b[1], bState[nb - 2]);
      bState[nb - 2] = input;
    }
    AddProduct(acc, b[0], input);
    // Denominator, the same way over the past outputs.
    for (std::int32_t j = 0; j < na - 2; ++j) {
      SubtractProduct(acc, a[na - 1 - j], aState[j]);
      aState[j] = aState[j + 1];
    }
    if (na > 1) SubtractProduct(acc, a[1], aState[na - 2]);
    Divide(acc, a[0]);
    if (na > 1) aState[na - 2] = acc;
    y[i] = acc;
  }
  return kSuccess;
}

}  // namespace

StatusCode FirFilterWithState(const double* x, std::int32_t n, const double* b,
                              double* bState, std::int32_t nb, double* y) {
  return FirFilter(x, n, b, bState, nb, y);
}

StatusCode FirFilterWithState(const ComplexValue* x, std::int32_t n,
                              const double* b, ComplexValue* bState,
                              std::int32_t nb, ComplexValue* y) {
  return FirFilter(x, n, b, bState, nb, y);
}

StatusCode IirFilterWithState(const double* x, std::int32_t n, const double* a,
                              double* aState, std::int32_t na, const double* b,
                              double* bState, std::int32_t nb, double* y) {
  return IirFilter(x, n, a, aState, na, b, bState, nb, y);
}

StatusCode IirFilterWithState(const ComplexValue* x, std::int32_t n,
                              const double* a, ComplexValue* aState,
                              std::int32_t na, const double* b,
                              ComplexValue* bState, std::int32_t nb,
                              ComplexValue* y) {
  return IirFilter(x, n, a, aState, na, b, bState, nb, y);
}

}  // namespace qen
