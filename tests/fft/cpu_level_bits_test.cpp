// The complex and real FFT exports, and the transform entry points behind
// them, give at the CPU level of this process exactly the bits of the scalar
// passes.  CTest runs this suite once per level, with QEN_CPU_FEATURES set to
// "scalar", "sse2" and "avx2" (see cpu_levels.cmake), and once more at the
// best level the CPU has.  The reference is a scalar run, stored as one hash
// per length and call form, so it does not depend on the level of the
// process that compares with it: for the sse2 and avx2 runs the scalar run of
// the same build on the same machine (plan tables use the C library's sine,
// whose last bit may differ on another CPU), and for the scalar run and a
// run by hand the fixture data/fft_level_bits.txt (written by
// data/make_fft_level_bits.py), so that the scalar passes keep their bits.
//
// Lengths: powers of two and of ten, every codelet radix alone and in
// stages of other lengths, the direct primes 23 and 47, Rader primes, mixed
// lengths and two long ones.  Call forms: split and interleaved arrays, in
// place and out of place, strides 1 to 4.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fft/complex_fft.h"
#include "fft/fft_exports.h"
#include "fft/passes.h"
#include "fft/plan.h"
#include "fft/real_fft.h"
#include "quenmath.h"
#include "tests/fft/codelet_reference.h"
#include "tests/fft/held_plan.h"
#include "tests/support/test_data.h"

namespace qen {
namespace {

using codelet_test::UnitRandom;
using fft_test::HeldPlan;

constexpr const char* kFixture = "fft/data/fft_level_bits.txt";

// ---- The level of the process ---------------------------------------------

// The level QEN_CPU_FEATURES names, if it names one.
std::optional<FftCpuLevel> CappedLevel() {
  const char* cap = std::getenv("QEN_CPU_FEATURES");
  if (cap == nullptr) return std::nullopt;
  if (std::strcmp(cap, "scalar") == 0) return FftCpuLevel::Scalar;
  if (std::strcmp(cap, "sse2") == 0) return FftCpuLevel::Sse2;
  if (std::strcmp(cap, "avx2") == 0) return FftCpuLevel::Avx2;
  return std::nullopt;
}

FftCpuLevel BestLevel() {
  return FftCpuLevelAvailable(FftCpuLevel::Avx2) ? FftCpuLevel::Avx2
                                                 : FftCpuLevel::Sse2;
}

// A run capped at a level the CPU does not have would only repeat the run
// of a lower level: it is skipped.
#define QEN_SKIP_LEVEL_THE_CPU_LACKS()                                      \
  do {                                                                      \
    const std::optional<FftCpuLevel> capped = CappedLevel();                \
    if (capped && !FftCpuLevelAvailable(*capped)) {                         \
      GTEST_SKIP() << "this CPU cannot run QEN_CPU_FEATURES="               \
                   << std::getenv("QEN_CPU_FEATURES");                      \
    }                                                                       \
  } while (false)

TEST(FftCpuLevel, CapChoosesTheLevel) {
  QEN_SKIP_LEVEL_THE_CPU_LACKS();
  const std::optional<FftCpuLevel> capped = CappedLevel();
  if (capped) {
    EXPECT_EQ(SelectedFftCpuLevel(), *capped);
  } else {
    // No cap, or a value that caps nothing: the best level there is.
    EXPECT_GE(SelectedFftCpuLevel(), BestLevel());
  }
}

// ---- Hashes of results ------------------------------------------------------

// FNV-1a over the bytes of everything a call wrote (and its status), folded
// to 32 bits: a result with any bit changed gets another hash but for a
// chance of 2^-32.
class BitHash {
 public:
  void Add(const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i) {
      hash_ = (hash_ ^ p[i]) * 1099511628211ULL;
    }
  }
  void Add(const std::vector<double>& v) {
    Add(v.data(), v.size() * sizeof(double));
  }
  void Add(const std::vector<ComplexValue>& v) {
    Add(v.data(), v.size() * sizeof(ComplexValue));
  }
  void Add(StatusCode status) { Add(&status, sizeof status); }
  std::string Hex() const {
    char text[9];
    std::snprintf(text, sizeof text, "%08x",
                  static_cast<unsigned>((hash_ ^ (hash_ >> 32)) & 0xffffffffu));
    return text;
  }

 private:
  std::uint64_t hash_ = 14695981039346656037ULL;
};

// ---- Call forms ------------------------------------------------------------

// The inputs of length n: the same for every level, from an integer
// generator.
std::vector<double> Samples(std::int32_t n, std::uint64_t salt) {
  return UnitRandom(static_cast<std::uint64_t>(n) * 8 + salt).Vector(n);
}

std::vector<ComplexValue> ComplexSamples(std::int32_t n, std::uint64_t salt) {
  const std::vector<double> re = Samples(n, salt);
  const std::vector<double> im = Samples(n, salt + 1);
  std::vector<ComplexValue> x(n);
  for (std::int32_t j = 0; j < n; ++j) x[j] = {re[j], im[j]};
  return x;
}

using SplitExport = StatusCode (*)(double*, double*, std::int32_t);

// QenFunc77 / QenFunc102 / QenFunc148: split arrays, in place.
void SplitInPlace(SplitExport transform, std::int32_t n, BitHash& hash) {
  std::vector<double> re = Samples(n, 0);
  std::vector<double> im = Samples(n, 1);
  hash.Add(transform(re.data(), im.data(), n));
  hash.Add(re);
  hash.Add(im);
}

// QenFunc263 / QenFunc265: interleaved arrays, out of place or in place
// (output = input).
using InterleavedExport = StatusCode (*)(const ComplexValue*, std::int32_t,
                                         FftPlan*, std::int32_t,
                                         ComplexValue*);

StatusCode Forward263(const ComplexValue* x, std::int32_t n, FftPlan* plan,
                      std::int32_t shift, ComplexValue* y) {
  return QenFunc263(x, n, n, plan, shift, y);
}

void Interleaved(InterleavedExport transform, bool inPlace, std::int32_t n,
                 BitHash& hash) {
  std::vector<ComplexValue> x = ComplexSamples(n, 0);
  std::vector<ComplexValue> y = ComplexSamples(n, 2);
  ComplexValue* out = inPlace ? x.data() : y.data();
  hash.Add(transform(x.data(), n, nullptr, 0, out));
  hash.Add(inPlace ? x : y);
}

// The complex entry points on a held plan with strides: in_stride and
// out_stride count doubles; an interleaved array has its imaginary part one
// double after the real part.  Every double of the output arrays is hashed,
// so a write between the strided positions shows too.
void StridedComplex(bool inverse, std::int32_t inStride, bool inInterleaved,
                    std::int32_t outStride, bool outInterleaved,
                    std::int32_t n, BitHash& hash) {
  HeldPlan plan(n);
  ASSERT_NE(plan.get(), nullptr);
  const std::int32_t inSize = n * inStride;
  const std::int32_t outSize = n * outStride;
  const std::vector<double> inA = Samples(inSize, 0);
  const std::vector<double> inB = Samples(inInterleaved ? 0 : inSize, 1);
  std::vector<double> outA = Samples(outSize, 2);
  std::vector<double> outB = Samples(outInterleaved ? 0 : outSize, 3);
  const double* inRe = inA.data();
  const double* inIm = inInterleaved ? inA.data() + 1 : inB.data();
  double* outRe = outA.data();
  double* outIm = outInterleaved ? outA.data() + 1 : outB.data();
  const auto execute = inverse ? ExecuteInverseComplexFft : ExecuteComplexFft;
  hash.Add(execute(plan.get(), inRe, inIm, outRe, outIm, inStride, outStride,
                   n));
  hash.Add(outA);
  hash.Add(outB);
}

// QenFunc147: real samples over x, imaginary parts into im.
void RealFull(std::int32_t n, BitHash& hash) {
  std::vector<double> x = Samples(n, 0);
  std::vector<double> im = Samples(n, 1);
  hash.Add(QenFunc147(x.data(), im.data(), n));
  hash.Add(x);
  hash.Add(im);
}

// QenFunc262: real samples to an interleaved spectrum; in place means the
// samples are the first n doubles of the output array.
void RealToComplex(bool inPlace, std::int32_t n, BitHash& hash) {
  const std::vector<double> x = Samples(n, 0);
  std::vector<ComplexValue> y = ComplexSamples(n, 2);
  const double* in = x.data();
  if (inPlace) {
    std::memcpy(y.data(), x.data(), x.size() * sizeof(double));
    in = RealParts(y.data());
  }
  hash.Add(QenFunc262(in, n, n, nullptr, 0, y.data()));
  hash.Add(y);
}

// QenFunc264: a spectrum to real samples; in place means the samples go
// over the first n doubles of the spectrum.
void ComplexToReal(bool inPlace, std::int32_t n, BitHash& hash) {
  std::vector<ComplexValue> X = ComplexSamples(n, 0);
  std::vector<double> y = Samples(n, 2);
  double* out = inPlace ? RealParts(X.data()) : y.data();
  hash.Add(QenFunc264(X.data(), n, nullptr, 0, out));
  hash.Add(X);
  hash.Add(y);
}

// QenFunc161 and QenFunc36: the power spectra on the real transform.
void PowerSpectra(std::int32_t n, BitHash& hash) {
  std::vector<double> x = Samples(n, 0);
  const std::vector<double> y = Samples(n, 1);
  std::vector<double> re(n), im(n);
  hash.Add(QenFunc36(x.data(), y.data(), n, re.data(), im.data()));
  hash.Add(re);
  hash.Add(im);
  hash.Add(QenFunc161(x.data(), n));
  hash.Add(x);
}

// The real entry points on a held plan with strides.  The inverse
// overwrites its input, which is hashed as well.
void StridedReal(bool inverse, std::int32_t inStride, std::int32_t outStride,
                 std::int32_t n, BitHash& hash) {
  HeldPlan plan(n);
  ASSERT_NE(plan.get(), nullptr);
  std::vector<double> in = Samples(n * inStride, 0);
  std::vector<double> out = Samples(n * outStride, 2);
  hash.Add(inverse ? ExecuteInverseRealFft(plan.get(), in.data(), out.data(),
                                           inStride, outStride, n)
                   : ExecuteRealFft(plan.get(), in.data(), out.data(),
                                    inStride, outStride, n));
  hash.Add(in);
  hash.Add(out);
}

struct CallForm {
  const char* name;
  bool atLongLengths;  // also run at lengths from kLongLength on
  void (*run)(std::int32_t n, BitHash& hash);
};

// The fixture has one column per form, in this order.
const CallForm kCallForms[] = {
    {"split-forward", true,
     [](std::int32_t n, BitHash& h) { SplitInPlace(QenFunc77, n, h); }},
    {"split-inverse", false,
     [](std::int32_t n, BitHash& h) { SplitInPlace(QenFunc102, n, h); }},
    {"interleaved-forward", true,
     [](std::int32_t n, BitHash& h) { Interleaved(Forward263, false, n, h); }},
    {"interleaved-forward-in-place", false,
     [](std::int32_t n, BitHash& h) { Interleaved(Forward263, true, n, h); }},
    {"interleaved-inverse", false,
     [](std::int32_t n, BitHash& h) { Interleaved(QenFunc265, false, n, h); }},
    {"interleaved-inverse-in-place", true,
     [](std::int32_t n, BitHash& h) { Interleaved(QenFunc265, true, n, h); }},
    {"complex-split3-to-split2", false,
     [](std::int32_t n, BitHash& h) {
       StridedComplex(false, 3, false, 2, false, n, h);
     }},
    {"complex-interleaved4-to-interleaved2", true,
     [](std::int32_t n, BitHash& h) {
       StridedComplex(false, 4, true, 2, true, n, h);
     }},
    {"complex-interleaved2-to-split1", false,
     [](std::int32_t n, BitHash& h) {
       StridedComplex(false, 2, true, 1, false, n, h);
     }},
    {"complex-inverse-split1-to-interleaved4", false,
     [](std::int32_t n, BitHash& h) {
       StridedComplex(true, 1, false, 4, true, n, h);
     }},
    {"real-full", true, [](std::int32_t n, BitHash& h) { RealFull(n, h); }},
    {"real-full-inverse", false,
     [](std::int32_t n, BitHash& h) { SplitInPlace(QenFunc148, n, h); }},
    {"real-to-interleaved", false,
     [](std::int32_t n, BitHash& h) { RealToComplex(false, n, h); }},
    {"real-to-interleaved-in-place", false,
     [](std::int32_t n, BitHash& h) { RealToComplex(true, n, h); }},
    {"interleaved-to-real", false,
     [](std::int32_t n, BitHash& h) { ComplexToReal(false, n, h); }},
    {"interleaved-to-real-in-place", true,
     [](std::int32_t n, BitHash& h) { ComplexToReal(true, n, h); }},
    {"power-spectra", false,
     [](std::int32_t n, BitHash& h) { PowerSpectra(n, h); }},
    {"real-stride2-to-stride3", false,
     [](std::int32_t n, BitHash& h) { StridedReal(false, 2, 3, n, h); }},
    {"real-stride3-to-stride1", true,
     [](std::int32_t n, BitHash& h) { StridedReal(false, 3, 1, n, h); }},
    {"real-inverse-stride3-to-stride2", false,
     [](std::int32_t n, BitHash& h) { StridedReal(true, 3, 2, n, h); }},
};

// ---- Lengths ------------------------------------------------------------------

const std::int32_t kCodeletRadices[] = {2,  3,  4,  5,  7,  8,  9,
                                        10, 11, 13, 14, 16, 17, 18,
                                        19, 29, 31, 32, 37, 41, 43};

// From kLongLength on only the call forms marked for long lengths run, and
// from kVeryLongLength on only in optimised builds (the sanitizer build
// would take most of a minute; the fixture is written by an optimised
// build).
constexpr std::int32_t kLongLength = 20000;
constexpr std::int32_t kVeryLongLength = 1 << 18;
#ifdef __OPTIMIZE__
constexpr bool kRunVeryLongLengths = true;
#else
constexpr bool kRunVeryLongLengths = false;
#endif

std::vector<std::int32_t> Lengths() {
  std::set<std::int32_t> lengths = {1, 6, 12, 15};
  for (std::int32_t n = 2; n <= 65536; n *= 2) lengths.insert(n);
  for (std::int32_t n = 10; n <= 100000; n *= 10) lengths.insert(n);
  // Each radix alone (a first pass of one column), after a small factor (a
  // first pass over 3 and 7 columns), and before larger factors (a twiddle
  // pass over 18, 37 and 43 columns).
  for (std::int32_t r : kCodeletRadices) {
    for (std::int32_t m : {1, 3, 7, 18, 37, 43}) lengths.insert(r * m);
  }
  // Direct primes alone, in twiddle and first-pass stages and beside each
  // other; Rader primes alone (their inner lengths 52, 58, 60, 66, 96, 100,
  // 256, 1008, 10006 (itself Rader), 65536), in stages, twice.
  for (std::int32_t n : {23, 46, 69, 23 * 32, 23 * 47, 47, 94, 47 * 16,
                         47 * 47, 53, 59, 61, 67, 97, 101, 257, 1009, 10007,
                         65537, 106, 53 * 8, 53 * 53, 3 * 61 * 64}) {
    lengths.insert(n);
  }
  // Mixed lengths.
  for (std::int32_t n : {2491, 65231, 2 * 3 * 5 * 7 * 16, 11 * 13 * 32,
                         2 * 3 * 5 * 7 * 11 * 13, 17 * 19 * 29, 31 * 41,
                         360, 720, 5040}) {
    lengths.insert(n);
  }
  // Long lengths, where passes walk memory in blocks.
  lengths.insert(1 << 20);
  lengths.insert(1000000);
  return {lengths.begin(), lengths.end()};
}

// The hashes of every call form at length n; "-" where a form does not run.
std::vector<std::string> HashesAt(std::int32_t n) {
  std::vector<std::string> hashes;
  for (const CallForm& form : kCallForms) {
    if (n >= kLongLength && !form.atLongLengths) {
      hashes.push_back("-");
      continue;
    }
    BitHash hash;
    form.run(n, hash);
    hashes.push_back(hash.Hex());
  }
  return hashes;
}

std::string FormNames() {
  std::string names = "forms";
  for (const CallForm& form : kCallForms) names += std::string(" ") + form.name;
  return names;
}

// ---- Reference --------------------------------------------------------------

// The hashes of a scalar run: rows by length, and its "forms ..." line.
struct Reference {
  std::string forms;
  std::map<std::int32_t, std::vector<std::string>> hashes;
};

// The rows this build computes (the very long lengths only when optimised).
Reference ComputeHashes() {
  Reference computed{FormNames(), {}};
  for (std::int32_t n : Lengths()) {
    if (n >= kVeryLongLength && !kRunVeryLongLengths) continue;
    computed.hashes[n] = HashesAt(n);
  }
  return computed;
}

Reference ReadReference(const std::string& path) {
  Reference reference;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("forms ", 0) == 0) {
      reference.forms = line;
      continue;
    }
    std::istringstream fields(line);
    std::int32_t n = 0;
    fields >> n;
    std::vector<std::string>& row = reference.hashes[n];
    std::string hash;
    while (fields >> hash) row.push_back(hash);
  }
  return reference;
}

void WriteReference(const Reference& computed, const char* path) {
  ASSERT_EQ(SelectedFftCpuLevel(), FftCpuLevel::Scalar)
      << "the reference is the scalar run: set QEN_CPU_FEATURES=scalar";
  std::ofstream out(path);
  out << "# Hashes of the FFT results of the scalar passes, one row per\n"
         "# length, one column per call form (\"-\": not run at that length);\n"
         "# written by make_fft_level_bits.py, read by cpu_level_bits_test.cpp.\n"
      << computed.forms << "\n";
  for (const auto& [n, hashes] : computed.hashes) {
    out << n;
    for (const std::string& hash : hashes) out << ' ' << hash;
    out << '\n';
  }
  ASSERT_TRUE(out.good()) << path;
}

// With QEN_FFT_BITS_WRITE naming a file, a scalar run writes its hashes
// there first (data/make_fft_level_bits.py writes the fixture so; CTest's
// scalar run writes the reference of the other levels of this build on
// this machine).  The hashes are then compared with the file that
// QEN_FFT_BITS_REFERENCE names, else with the fixture: the bits the scalar
// passes gave when it was written.
TEST(FftCpuLevel, ResultsHaveTheScalarBits) {
  QEN_SKIP_LEVEL_THE_CPU_LACKS();
  const Reference computed = ComputeHashes();
  if (const char* path = std::getenv("QEN_FFT_BITS_WRITE")) {
    WriteReference(computed, path);
  }
  const char* named = std::getenv("QEN_FFT_BITS_REFERENCE");
  const std::string path =
      named != nullptr ? named : testing::TestDataPath(kFixture);
  const Reference reference = ReadReference(path);
  ASSERT_EQ(reference.forms, computed.forms)
      << path << " has other call forms (or is missing): rerun "
      << "make_fft_level_bits.py";
  const char* cap = std::getenv("QEN_CPU_FEATURES");
  const std::string level = cap != nullptr ? cap : "the best level";
  for (const auto& [n, got] : computed.hashes) {
    const auto row = reference.hashes.find(n);
    ASSERT_NE(row, reference.hashes.end())
        << "length " << n << " is not in " << path
        << ": rerun make_fft_level_bits.py";
    ASSERT_EQ(row->second.size(), got.size()) << "length " << n;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i], row->second[i])
          << kCallForms[i].name << ", length " << n << ", at " << level
          << ": the bits differ from the scalar run in " << path;
    }
  }
}

}  // namespace
}  // namespace qen
