// UTF-8 encoding and decoding of platform strings against the C library's iconv: 10^5
// typical file names (20 to 60 bytes, ASCII and mixed) and one text of 10^6 characters.
// Both sides produce a fresh result per string (ours a PosixString or character string, the
// peer a std::string or std::u32string out of one reused iconv descriptor and buffer).
#include <benchmark/benchmark.h>

#include "support/Iconv.hpp"
#include "support/Times.hpp"

#include <iconv.h>

#include <cstdio>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <routel/System/OsString/Posix.hpp>

using namespace routel;
using platform::String;

namespace {

// Pieces of file names: mostly ASCII, some Latin, Greek, CJK and emoji.
const std::vector<String>& namePieces() {
  // The pieces cover all four UTF-8 lengths: ASCII takes one byte a character, U+00E9 two, U+6587
  // three and U+1F600 four. The longest piece is eight bytes.
  static const std::vector<String> pieces = {U"report", U"2024-05", U"_final", U".txt", U"photo", U"IMG_0042",
                                             U"caf\u00E9", U"na\u00EFve", U"\u03B1\u03B2\u03B3", U"\u6587\u4EF6",
                                             U"-copy", U" (2)", U"notes", U"\U0001F600", U"backup", U".tar.gz"};
  return pieces;
}

std::vector<String> makeNames(std::size_t count) {
  // A fixed seed gives the same names on repeated runs, so their timings can be compared.
  std::mt19937 gen(105);
  std::vector<String> names;
  names.reserve(count);
  while (names.size() < count) {
    String s;
    // A name stops growing once it reaches this target of 20 to 60 bytes. Pieces are added whole,
    // so a name at 59 bytes with target 60 can still gain eight and end at 67.
    std::size_t target = 20 + gen() % 41;
    std::size_t bytes = 0;
    while (bytes < target) {
      const String& p = namePieces()[gen() % namePieces().size()];
      s += p;
      // Adds UTF-8 bytes, not characters, by the code point ranges of each length: the piece
      // ending in U+00E9 adds 3 + 2 = 5 bytes for four characters.
      for (Char c : p) bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    }
    names.push_back(std::move(s));
  }
  return names;
}

const std::vector<String>& names() {
  static const std::vector<String> n = makeNames(100000);
  return n;
}
const String& text() {
  static const String t = [] {
    String s;
    std::mt19937 gen(106);
    while (s.size() < 1000000) {
      s += namePieces()[gen() % namePieces().size()];
      s.push_back(gen() % 8 == 0 ? U'\n' : U' ');
    }
    // The last round can overshoot, so the text is cut to exactly 10^6 characters.
    s.resize(1000000);
    return s;
  }();
  return t;
}
template <class Strings>
std::vector<PosixString> encodedAll(const Strings& ss) {
  std::vector<PosixString> out;
  for (const auto& s : ss) out.push_back(Posix::encodeWith(platform::utf8(), s).rightValue());
  return out;
}
const std::vector<PosixString>& encodedNames() {
  static const std::vector<PosixString> e = encodedAll(names());
  return e;
}
const PosixString& encodedText() {
  static const PosixString e = Posix::encodeWith(platform::utf8(), text()).rightValue();
  return e;
}

using strata_bench::Iconv;

void BM_EncodeNames(benchmark::State& state) {
  for (auto _ : state)
    for (const String& s : names()) benchmark::DoNotOptimize(Posix::encodeWith(platform::utf8(), s));
}
BENCHMARK(BM_EncodeNames)->Unit(benchmark::kMillisecond);

void BM_EncodeNamesIconv(benchmark::State& state) {
  // The target encoding comes first, as in iconv_open. UTF-32LE fixes the byte order, so no byte
  // order mark is involved, and a Char's memory can be passed as it is on a little-endian host.
  Iconv cv("UTF-8", "UTF-32LE");
  for (auto _ : state)
    for (const String& s : names()) {
      // Lengths are in bytes, four per Char on input. UTF-8 needs at most four bytes per code
      // point, so 4 * size is enough output, and the extra byte keeps the room above zero for an
      // empty string.
      std::size_t n = cv.convert(reinterpret_cast<const char*>(s.data()), 4 * s.size(), 4 * s.size() + 1);
      benchmark::DoNotOptimize(std::string(cv.data(), n));
    }
}
BENCHMARK(BM_EncodeNamesIconv)->Unit(benchmark::kMillisecond);

void BM_DecodeNames(benchmark::State& state) {
  for (auto _ : state)
    for (const PosixString& p : encodedNames()) benchmark::DoNotOptimize(Posix::decodeWith(platform::utf8(), p));
}
BENCHMARK(BM_DecodeNames)->Unit(benchmark::kMillisecond);

void BM_DecodeNamesIconv(benchmark::State& state) {
  Iconv cv("UTF-32LE", "UTF-8");
  for (auto _ : state)
    for (const PosixString& p : encodedNames()) {
      const ShortByteString& b = p.getPosixString;
      // Each UTF-8 byte yields at most one character, and so at most four output bytes; pure ASCII
      // reaches that bound.
      std::size_t n = cv.convert(reinterpret_cast<const char*>(b.data()), b.size(), 4 * b.size() + 4);
      // n counts bytes: a five-byte input of three ASCII letters and U+00E9 gives n = 16 and a
      // string of four characters.
      benchmark::DoNotOptimize(String(reinterpret_cast<const Char*>(cv.data()), n / 4));
    }
}
BENCHMARK(BM_DecodeNamesIconv)->Unit(benchmark::kMillisecond);

void BM_EncodeText(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Posix::encodeWith(platform::utf8(), text()));
}
BENCHMARK(BM_EncodeText)->Unit(benchmark::kMillisecond);

void BM_EncodeTextIconv(benchmark::State& state) {
  Iconv cv("UTF-8", "UTF-32LE");
  const String& t = text();
  for (auto _ : state) {
    std::size_t n = cv.convert(reinterpret_cast<const char*>(t.data()), 4 * t.size(), 4 * t.size() + 1);
    benchmark::DoNotOptimize(std::string(cv.data(), n));
  }
}
BENCHMARK(BM_EncodeTextIconv)->Unit(benchmark::kMillisecond);

void BM_DecodeText(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Posix::decodeWith(platform::utf8(), encodedText()));
}
BENCHMARK(BM_DecodeText)->Unit(benchmark::kMillisecond);

void BM_DecodeTextIconv(benchmark::State& state) {
  Iconv cv("UTF-32LE", "UTF-8");
  // Taken before the loop, so building the text and encoding it stay out of the timing.
  const ShortByteString& b = encodedText().getPosixString;
  for (auto _ : state) {
    std::size_t n = cv.convert(reinterpret_cast<const char*>(b.data()), b.size(), 4 * b.size() + 4);
    benchmark::DoNotOptimize(String(reinterpret_cast<const Char*>(cv.data()), n / 4));
  }
}
BENCHMARK(BM_DecodeTextIconv)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    // Benchmarks are looked up by their registered names, the peer by the added Iconv suffix, so
    // renaming a function means changing this list too.
    for (const char* name : {"BM_EncodeNames", "BM_DecodeNames", "BM_EncodeText", "BM_DecodeText"})
      if (double r = t.ratio(name, std::string(name) + "Iconv"); r > 0) std::printf("%s / %sIconv: %.2fx\n", name, name, r);
  });
}
