// Strict UTF-8 decoding, counting and encoding of one mixed text of 10^6 characters (ASCII,
// Latin, Greek, CJK, emoji), against a plain hand-written loop, utfcpp's checked decoder
// (when its header is installed) and the C library's iconv in the same run. Decoders produce
// a fresh character string, encoders a fresh byte string.
#include <benchmark/benchmark.h>

#include "support/Iconv.hpp"
#include "support/Times.hpp"

#include <iconv.h>

#include <cstdio>
#include <iterator>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#if __has_include(<utf8.h>)
#include <utf8.h>
#define HAVE_UTFCPP 1
#else
// Defined as 0 rather than left undefined, since main() tests it in an ordinary if as well as in
// the #if around the benchmark.
#define HAVE_UTFCPP 0
#endif

#include <runecode/Data/ByteString/Lazy/UTF8.hpp>
#include <runecode/Data/ByteString/UTF8.hpp>

using platform::ByteString;
using platform::Char;
using platform::LazyByteString;
using platform::String;

namespace {

const String& text() {
  static const String t = [] {
    const String pieces[] = {U"report ", U"caf\u00E9 ", U"na\u00EFve ", U"\u03B1\u03B2\u03B3 ", U"\u6587\u4EF6 ",
                             U"\U0001F600 ", U"plain ascii words ", U"line\n"};
    std::mt19937 gen(1403);
    String s;
    while (s.size() < 1000000) s += pieces[gen() % std::size(pieces)];
    // Cuts off what the last piece added beyond 10^6 characters.
    s.resize(1000000);
    return s;
  }();
  return t;
}
const ByteString& encoded() {
  static const ByteString e = runecode::strict::fromString(text());
  return e;
}
const LazyByteString& encodedLazy() {
  static const LazyByteString l = [] {
    std::vector<ByteString> chunks;
    const ByteString& e = encoded();
    // Chunks are cut by byte offset, not at character starts, so a multi-byte character can lie
    // across two chunks. The last chunk holds what is left: 10000 bytes would give 4080, 4080 and
    // 1840.
    for (platform::Int off = 0; off < e.length(); off += 4080) chunks.push_back(e.drop(off).take(4080));
    return LazyByteString::fromChunks(std::span<const ByteString>(chunks));
  }();
  return l;
}

// The hand-written peer: a direct decoder of well-formed input (no replacement rule).
String decodeLoop(const unsigned char* p, std::size_t n) {
  String out;
  // A character takes at least one byte, so room for n characters is enough and the string does
  // not grow in the loop.
  out.reserve(n);
  std::size_t i = 0;
  while (i < n) {
    unsigned char b = p[i];
    // The lead byte alone picks the length, and the bytes after it are read without a comparison
    // with n. The input must therefore consist of whole, valid sequences, as encoded() provides.
    if (b < 0x80) {
      out.push_back(b);
      i += 1;
    } else if (b < 0xE0) {
      // For example C3 A9 gives 3 << 6 | 0x29 = 0xE9.
      out.push_back(Char(b & 0x1F) << 6 | Char(p[i + 1] & 0x3F));
      i += 2;
    } else if (b < 0xF0) {
      out.push_back(Char(b & 0x0F) << 12 | Char(p[i + 1] & 0x3F) << 6 | Char(p[i + 2] & 0x3F));
      i += 3;
    } else {
      // For example F0 9F 98 80 gives 0x1F << 12 | 0x18 << 6 = 0x1F600.
      out.push_back(Char(b & 0x07) << 18 | Char(p[i + 1] & 0x3F) << 12 | Char(p[i + 2] & 0x3F) << 6 |
                    Char(p[i + 3] & 0x3F));
      i += 4;
    }
  }
  return out;
}
std::string encodeLoop(const String& s) {
  std::string out;
  // Two bytes a character is only an estimate; the string grows if the text needs more.
  out.reserve(s.size() * 2);
  for (Char c : s) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      // The high bits go in the lead byte and the low six in the continuation byte: 0xE9 becomes
      // C3 A9.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

using strata_bench::Iconv;

void BM_Decode(benchmark::State& state) {
  const ByteString& e = encoded();
  for (auto _ : state) {
    // The string is moved into the fold, so each iteration needs a new one. It reserves one
    // character per byte, as decodeLoop does, which keeps regrowth out of the comparison.
    String out;
    out.reserve(e.size());
    benchmark::DoNotOptimize(runecode::strict::foldl(
        [](String acc, Char c) {
          // The step owns its accumulator: returning a by-value parameter moves it, so the buffer
          // is handed back without a copy here.
          acc.push_back(c);
          return acc;
        },
        std::move(out), e));
  }
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);

// The same fold with a step that appends to the accumulator in place.
void BM_DecodeInPlace(benchmark::State& state) {
  const ByteString& e = encoded();
  for (auto _ : state) {
    String out;
    out.reserve(e.size());
    benchmark::DoNotOptimize(runecode::strict::foldl([](String& acc, Char c) { acc.push_back(c); }, std::move(out), e));
  }
}
BENCHMARK(BM_DecodeInPlace)->Unit(benchmark::kMillisecond);

void BM_DecodeLoop(benchmark::State& state) {
  const ByteString& e = encoded();
  for (auto _ : state) benchmark::DoNotOptimize(decodeLoop(e.data(), e.size()));
}
BENCHMARK(BM_DecodeLoop)->Unit(benchmark::kMillisecond);

#if HAVE_UTFCPP
void BM_DecodeUtfcpp(benchmark::State& state) {
  const ByteString& e = encoded();
  for (auto _ : state) {
    String out;
    out.reserve(e.size());
    utf8::utf8to32(e.data(), e.data() + e.size(), std::back_inserter(out));
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_DecodeUtfcpp)->Unit(benchmark::kMillisecond);
#endif

void BM_DecodeIconv(benchmark::State& state) {
  Iconv cv("UTF-32LE", "UTF-8");
  const ByteString& e = encoded();
  for (auto _ : state) {
    std::size_t n = cv.convert(reinterpret_cast<const char*>(e.data()), e.size(), 4 * e.size() + 4);
    benchmark::DoNotOptimize(String(reinterpret_cast<const Char*>(cv.data()), n / 4));
  }
}
BENCHMARK(BM_DecodeIconv)->Unit(benchmark::kMillisecond);

void BM_Length(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(runecode::strict::length(encoded()));
}
BENCHMARK(BM_Length)->Unit(benchmark::kMillisecond);

void BM_LengthLazy(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(runecode::lazy::length(encodedLazy()));
}
BENCHMARK(BM_LengthLazy)->Unit(benchmark::kMillisecond);

void BM_LengthLoop(benchmark::State& state) {
  const ByteString& e = encoded();
  for (auto _ : state) {
    std::size_t n = 0;
    // Counts the bytes that are not of the form 10xxxxxx, which is one per character in valid
    // text: of C3 A9 only C3 counts.
    for (unsigned char b : e) n += (b & 0xC0) != 0x80;
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_LengthLoop)->Unit(benchmark::kMillisecond);

// The peer for counting: a plain loop that validates as it counts (each sequence checked
// for its continuation bytes, overlong forms, surrogates and the upper bound; an invalid
// lead or a cut-short sequence counts one and moves one byte).
void BM_ValidatingLengthLoop(benchmark::State& state) {
  const ByteString& e = encoded();
  for (auto _ : state) {
    const unsigned char* p = e.data();
    const std::size_t n = e.size();
    std::size_t i = 0, count = 0;
    while (i < n) {
      const unsigned char b = p[i];
      ++count;
      if (b < 0x80) {
        ++i;
        continue;
      }
      // Continuation bytes and the leads C0 and C1, which could only start overlong forms, fall to
      // length 1 and are treated as invalid.
      const std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 1;
      // The end test must come before the inner loop, which reads up to p[i + len - 1] even after
      // a check has failed. Leads above F4 could only encode values past U+10FFFF.
      if (len == 1 || b > 0xF4 || i + len > n) {
        ++i;
        continue;
      }
      // The shift gives the mask for the lead's payload bits: 0x1F for two bytes, 0x0F for three
      // and 0x07 for four.
      std::uint32_t v = b & (0x7F >> len);
      bool ok = true;
      for (std::size_t k = 1; k < len; ++k) {
        ok = ok && (p[i + k] & 0xC0) == 0x80;
        v = v << 6 | (p[i + k] & 0x3F);
      }
      // E0 80 80 decodes to 0 and is overlong, ED A0 80 is the surrogate 0xD800, and F4 90 80 80
      // gives 0x110000, past the limit. Two-byte sequences need no range test, since the lowest
      // lead, C2, already starts at U+0080.
      ok = ok && !(len == 3 && (v < 0x800 || (v >= 0xD800 && v <= 0xDFFF))) && !(len == 4 && (v < 0x10000 || v > 0x10FFFF));
      // After a failure the remaining bytes are visited one by one, so ED A0 80 counts three.
      i += ok ? len : 1;
    }
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_ValidatingLengthLoop)->Unit(benchmark::kMillisecond);

void BM_Encode(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(runecode::strict::fromString(text()));
}
BENCHMARK(BM_Encode)->Unit(benchmark::kMillisecond);

void BM_EncodeLoop(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(encodeLoop(text()));
}
BENCHMARK(BM_EncodeLoop)->Unit(benchmark::kMillisecond);

void BM_EncodeIconv(benchmark::State& state) {
  Iconv cv("UTF-8", "UTF-32LE");
  const String& t = text();
  for (auto _ : state) {
    std::size_t n = cv.convert(reinterpret_cast<const char*>(t.data()), 4 * t.size(), 4 * t.size() + 1);
    benchmark::DoNotOptimize(std::string(cv.data(), n));
  }
}
BENCHMARK(BM_EncodeIconv)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    const std::pair<const char*, const char*> pairs[] = {
        {"BM_Decode", "BM_DecodeLoop"}, {"BM_Decode", "BM_DecodeIconv"}, {"BM_Length", "BM_LengthLoop"},
        {"BM_LengthLazy", "BM_LengthLoop"}, {"BM_Encode", "BM_EncodeLoop"}, {"BM_Encode", "BM_EncodeIconv"}};
    // A pair without a positive ratio prints nothing. Ours is the first name, so a value below 1
    // means ours took less time.
    for (auto [ours, peer] : pairs)
      if (double r = t.ratio(ours, peer); r > 0) std::printf("%s / %s: %.2fx\n", ours, peer, r);
    t.goal("runecode: decode by in-place fold / utfcpp checked decode", "BM_DecodeInPlace", "BM_DecodeUtfcpp", 1.2);
    t.goal("runecode: length / plain validating loop", "BM_Length", "BM_ValidatingLengthLoop", 1.5);
    // The peer loop runs over the flat bytes, so the cost of crossing chunks shows up in this
    // ratio.
    t.goal("runecode: lazy length / plain validating loop", "BM_LengthLazy", "BM_ValidatingLengthLoop", 1.5);
    if (!HAVE_UTFCPP) std::printf("utfcpp not installed: its row is skipped\n");
  });
}
