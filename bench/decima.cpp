// Decimal numbers against the raw C calls: rendering 10^5 values (the string form and the
// byte builder, against snprintf "%.17g" of the same doubles), reading them back (the
// parser, against strtod), and comparing them (against comparing the exact rationals).
// Boost's 50-digit decimal float (cpp_dec_float_50) does the same three jobs beside them,
// as the arbitrary-precision decimal type a C++ user would otherwise pick.
#include <benchmark/benchmark.h>

#include "support/Times.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <boost/multiprecision/cpp_dec_float.hpp>

#include <platform/Data/ByteString/Builder.hpp>

#include <decima/Data/ByteString/Builder/Scientific.hpp>
#include <decima/Data/Scientific.hpp>

using namespace decima;

namespace {

constexpr std::size_t kValues = 100'000;

// Root of the test data: the decimals derive from these doubles, the texts from the decimals and
// the Boost values from the texts, so index i means the same number in each list. The fixed seed
// repeats the same sequence on each run.
const std::vector<double>& doubles() {
  static const std::vector<double> v = [] {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> mant(-1.0, 1.0);
    std::uniform_int_distribution<int> ex(-20, 20);
    std::vector<double> x(kValues);
    // A mantissa between -1 and 1 times a power from 10^-20 to 10^20 gives both signs and widely
    // spread magnitudes, so formatting and comparing meet many different exponents.
    for (double& d : x) d = mant(rng) * std::pow(10.0, ex(rng));
    return x;
  }();
  return v;
}
const std::vector<Scientific>& decimals() {
  static const std::vector<Scientific> v = [] {
    std::vector<Scientific> x;
    for (double d : doubles()) x.push_back(fromFloatDigits(d));
    return x;
  }();
  return v;
}
const std::vector<std::string>& texts() {
  static const std::vector<std::string> v = [] {
    std::vector<std::string> x;
    // With no digit count given, the formatter decides how many digits to print. The strings are
    // the common input of the three parsing benchmarks.
    for (const Scientific& s : decimals()) x.push_back(platform::toUtf8(formatScientific(FormatStyle::Generic, std::nullopt, s)));
    return x;
  }();
  return v;
}

void PeerFormatSnprintf(benchmark::State& state) {
  char buf[64];
  for (auto _ : state) {
    std::size_t total = 0;
    // With 17 significant digits, a sign, a point and an exponent the text takes at most 24
    // characters, so it fits in buf and the returned length is the real one. Each value overwrites
    // the one before.
    for (double d : doubles()) total += static_cast<std::size_t>(std::snprintf(buf, sizeof buf, "%.17g", d));
    benchmark::DoNotOptimize(total);
  }
}
void DecimaFormatScientific(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t total = 0;
    // Each value makes its own string, which is dropped once its size is added; the sum only keeps
    // the work from being optimized away.
    for (const Scientific& s : decimals()) total += formatScientific(FormatStyle::Generic, std::nullopt, s).size();
    benchmark::DoNotOptimize(total);
  }
}
// Unlike the string form, this renders all the values into one output. Making the 10^5 small
// builders is inside the timed loop and so part of the cost.
void DecimaFormatBuilder(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<platform::Builder> parts;
    parts.reserve(kValues);
    for (const Scientific& s : decimals()) parts.push_back(bytestring::scientificBuilder(s));
    // The span only views parts, so the vector must stay alive and unchanged through the concat
    // call.
    platform::LazyByteString out = platform::toLazyByteString(platform::Builder::concat(std::span<const platform::Builder>(parts)));
    std::size_t total = 0;
    // Adding up chunk sizes measures the output without joining it into one string.
    for (const platform::ByteString& c : out.toChunks()) total += c.size();
    benchmark::DoNotOptimize(total);
  }
}
using BoostDecimal = boost::multiprecision::cpp_dec_float_50;

const std::vector<BoostDecimal>& boostDecimals() {
  static const std::vector<BoostDecimal> v = [] {
    std::vector<BoostDecimal> x;
    // Parsing the rendered text, not the double, gives Boost the same decimal digits that the
    // Scientific was printed with.
    for (const std::string& t : texts()) x.emplace_back(t);
    return x;
  }();
  return v;
}

// The shortest round-tripping digits of a double are at most 17: Boost prints that many.
void PeerFormatBoostDecFloat50(benchmark::State& state) {
  // Fetched before the loop, so the conversion from text is not timed.
  const std::vector<BoostDecimal>& xs = boostDecimals();
  for (auto _ : state) {
    std::size_t total = 0;
    // Empty flags force neither fixed nor scientific notation, which leaves the choice to Boost
    // much as "%g" leaves it to snprintf.
    for (const BoostDecimal& x : xs) total += x.str(17, std::ios_base::fmtflags(0)).size();
    benchmark::DoNotOptimize(total);
  }
}
void PeerParseBoostDecFloat50(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t n = 0;
    for (const std::string& t : texts()) {
      BoostDecimal x(t);
      // Counting the negative values uses each parsed number at almost no cost, so the time is
      // that of the construction from text.
      n += x.backend().isneg();
    }
    benchmark::DoNotOptimize(n);
  }
}
void PeerCompareBoostDecFloat50(benchmark::State& state) {
  const std::vector<BoostDecimal>& xs = boostDecimals();
  for (auto _ : state) {
    std::size_t less = 0;
    // Starting at 1 pairs each value with its predecessor: 99,999 comparisons per pass. The other
    // two comparison benchmarks walk the same pairs, so their times can be set against each other.
    for (std::size_t i = 1; i < xs.size(); ++i) less += xs[i - 1] < xs[i];
    benchmark::DoNotOptimize(less);
  }
}

void PeerParseStrtod(benchmark::State& state) {
  for (auto _ : state) {
    double sum = 0;
    for (const std::string& t : texts()) sum += std::strtod(t.c_str(), nullptr);
    benchmark::DoNotOptimize(sum);
  }
}
void DecimaParse(benchmark::State& state) {
  std::vector<std::u32string> wide;
  // The parser takes char32_t text, so the strings are widened before timing. Copying one byte to
  // one code point is right only for ASCII, which suffices for numerals.
  for (const std::string& t : texts()) wide.emplace_back(t.begin(), t.end());
  const platform::ReadP<Scientific> p = scientificP();
  for (auto _ : state) {
    std::size_t n = 0;
    // Here n adds up the sizes of the parse results, not digits or characters; it serves only to
    // keep the parsing alive.
    for (const std::u32string& t : wide) n += p.parse(t).size();
    benchmark::DoNotOptimize(n);
  }
}
void PeerCompareRationals(benchmark::State& state) {
  std::vector<platform::Rational> rs;
  // The conversion to fractions happens up front, so the loop times the comparison alone.
  for (const Scientific& s : decimals()) rs.push_back(toRational(s));
  for (auto _ : state) {
    std::size_t less = 0;
    for (std::size_t i = 1; i < rs.size(); ++i) less += (rs[i - 1] <=> rs[i]) < 0;
    benchmark::DoNotOptimize(less);
  }
}
void DecimaCompare(benchmark::State& state) {
  const std::vector<Scientific>& xs = decimals();
  for (auto _ : state) {
    std::size_t less = 0;
    for (std::size_t i = 1; i < xs.size(); ++i) less += compare(xs[i - 1], xs[i]) == platform::Ordering::LT;
    // Tallies the pairs in ascending order, as the peers do with "<" and "<=>".
    benchmark::DoNotOptimize(less);
  }
}

// The report in main looks these benchmarks up by function name, so a rename here has to be
// repeated in its strings.
BENCHMARK(PeerFormatSnprintf)->Unit(benchmark::kMillisecond);
BENCHMARK(PeerFormatBoostDecFloat50)->Unit(benchmark::kMillisecond);
BENCHMARK(DecimaFormatScientific)->Unit(benchmark::kMillisecond);
BENCHMARK(DecimaFormatBuilder)->Unit(benchmark::kMillisecond);
BENCHMARK(PeerParseStrtod)->Unit(benchmark::kMillisecond);
BENCHMARK(PeerParseBoostDecFloat50)->Unit(benchmark::kMillisecond);
BENCHMARK(DecimaParse)->Unit(benchmark::kMillisecond);
BENCHMARK(PeerCompareRationals)->Unit(benchmark::kMillisecond);
BENCHMARK(PeerCompareBoostDecFloat50)->Unit(benchmark::kMillisecond);
BENCHMARK(DecimaCompare)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    std::printf("\nratio to the peer:\n");
    // Our benchmark comes first and the peer second, matching the order in the label, so a ratio
    // below 1 means ours was faster.
    t.line("formatScientific / snprintf", "DecimaFormatScientific", "PeerFormatSnprintf");
    t.line("byte builder / snprintf", "DecimaFormatBuilder", "PeerFormatSnprintf");
    t.line("scientificP / strtod", "DecimaParse", "PeerParseStrtod");
    t.line("compare / Rational compare", "DecimaCompare", "PeerCompareRationals");
    // The same four Decima timings are used again, now set against Boost instead of the C calls
    // and the rationals.
    t.line("formatScientific / cpp_dec_float_50 str", "DecimaFormatScientific", "PeerFormatBoostDecFloat50");
    t.line("byte builder / cpp_dec_float_50 str", "DecimaFormatBuilder", "PeerFormatBoostDecFloat50");
    t.line("scientificP / cpp_dec_float_50 from text", "DecimaParse", "PeerParseBoostDecFloat50");
    t.line("compare / cpp_dec_float_50 <", "DecimaCompare", "PeerCompareBoostDecFloat50");
  });
}
