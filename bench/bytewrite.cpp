// Bounded writes and digit strings against the raw C calls, in one run:
//  - Fixed: 10^6 big-endian 32-bit words through `fromWord32sbe` run buffer by buffer with
//    `toByteStringIOWith`, and through the `Write` of each word run in place, against a
//    byte-swap and memcpy loop into one buffer;
//  - Chunked: 1 MiB of data framed with `chunkedTransferEncoding` (plus the terminator)
//    into 32752-byte buffers, against framing 32752-byte pieces with snprintf headers and
//    memcpy;
//  - Digits: decimal strings of 30, 1000 and 100000 digits through `byteStringToInteger`
//    against mpz_set_str.
// Each pair prints the ratio ours / peer (lower is faster).
#include <benchmark/benchmark.h>

#include "support/Times.hpp"

#include <gmp.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <digitize/Data/Integer/Conversion.hpp>
#include <quillbuf/Quill/ByteString/Builder.hpp>
#include <quillbuf/Quill/ByteString/Builder/ByteString.hpp>
#include <quillbuf/Quill/ByteString/Builder/HTTP.hpp>
#include <quillbuf/Quill/ByteString/Builder/Word.hpp>

using namespace platform;

namespace {

// The count fixes the work of the three Fixed runs: 10^6 words of 4 bytes, so each iteration
// produces 4,000,000 bytes, and that figure feeds their throughput counters.
constexpr std::size_t kWords = 1'000'000;
// Buffer size for the builder runs. The raw chunked loop takes 24 off it, so its pieces hold at
// most 32752 - 24 = 32728 bytes.
constexpr std::size_t kBuffer = 32752;

const std::vector<std::uint32_t>& words() {
  // Built on the first call and shared afterwards, so the Fixed runs all write the same
  // consecutive values. The callers fetch it before their timed loop, which keeps the filling out
  // of the measurement.
  static const std::vector<std::uint32_t> w = [] {
    std::vector<std::uint32_t> v(kWords);
    std::iota(v.begin(), v.end(), 0x01020304u);
    return v;
  }();
  return w;
}

void Fixed_Peer_memcpy(benchmark::State& state) {
  const auto& w = words();
  std::vector<unsigned char> out(kWords * 4);
  for (auto _ : state) {
    unsigned char* p = out.data();
    for (std::uint32_t x : w) {
      // On a little-endian machine the swap puts the high byte first in memory: 0x01020304 is
      // stored as 01 02 03 04. The memcpy avoids writing through a cast pointer, and p ends
      // exactly at the end of out.
      std::uint32_t be = __builtin_bswap32(x);
      std::memcpy(p, &be, 4);
      p += 4;
    }
    // Exposing the pointer and then clobbering memory makes the stores count as observed; without
    // both, the compiler could drop writes that nothing reads.
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kWords * 4));
}

void Fixed_Ours_listBuilder(benchmark::State& state) {
  const Builder b = quillbuf::fromWord32sbe(words());  // the builder holds its own copy of the words
  for (auto _ : state) {
    std::size_t total = 0;
    // The callback receives the output piece by piece and keeps only the sizes, so no joined copy
    // of the output is made here.
    quillbuf::toByteStringIOWith(static_cast<Int>(kBuffer), [&total](const ByteString& c) { total += c.size(); }, b);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kWords * 4));
}

void Fixed_Ours_writePerValue(benchmark::State& state) {
  const auto& w = words();
  std::vector<unsigned char> out(kWords * 4);
  for (auto _ : state) {
    Word8* p = out.data();
    // runWrite returns the position after the bytes it wrote, and feeding that back as p chains
    // the words. Nothing here checks the end of out, so its size must stay at 4 bytes per word.
    for (std::uint32_t x : w) p = quillbuf::runWrite(quillbuf::writeWord32be(x), p);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kWords * 4));
}

const ByteString& payload() {
  static const ByteString p = ByteString::replicate(1 << 20, 'a');
  return p;
}

void Chunked_Peer_snprintf(benchmark::State& state) {
  const ByteString& data = payload();
  // Room for the framing as well as the data: 1048576 + 1048 + 64 bytes. The loop makes 33 pieces,
  // each with at most 8 bytes around it, and the end marker adds 5. Smaller pieces would need more
  // slack.
  std::vector<char> out(data.size() + data.size() / 1000 + 64);
  for (auto _ : state) {
    char* o = out.data();
    for (std::size_t off = 0; off < data.size(); off += kBuffer - 24) {
      // The last piece is shorter: 32 full pieces cover 1047296 bytes, leaving 1280.
      std::size_t n = std::min(kBuffer - 24, data.size() - off);
      // The size goes out in hexadecimal, so 32728 becomes "7FD8" and o moves 6 bytes. The
      // terminating zero that snprintf adds is not counted in its result, and the data copied next
      // overwrites it.
      o += std::snprintf(o, 16, "%zX\r\n", n);
      std::memcpy(o, data.data() + off, n);
      o += n;
      std::memcpy(o, "\r\n", 2);
      o += 2;
    }
    std::memcpy(o, "0\r\n\r\n", 5);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

void Chunked_Ours_framing(benchmark::State& state) {
  const ByteString& data = payload();
  // Composed once outside the loop, so an iteration times only the run of the builder. The
  // terminator is appended after the framed data and therefore comes out once, at the end.
  Builder framed =
      quillbuf::chunkedTransferEncoding(quillbuf::copyByteString(data)).append(quillbuf::chunkedTransferTerminator());
  for (auto _ : state) {
    std::size_t total = 0;
    quillbuf::toByteStringIOWith(static_cast<Int>(kBuffer), [&total](const ByteString& b) { total += b.size(); }, framed);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

const std::string& digitsOf(std::size_t n) {
  // Both Digits benchmarks get the same string for a given length. Map nodes do not move on
  // insertion, so a returned reference stays valid when other lengths are added later.
  static std::map<std::size_t, std::string> cache;
  auto it = cache.find(n);
  if (it != cache.end()) return it->second;
  std::mt19937_64 rng(42);
  std::string s(n, '0');
  for (char& c : s) c = static_cast<char>('0' + rng() % 10);
  // A nonzero first digit keeps the number at its full n digits. The assignment needs n to be at
  // least 1.
  s[0] = '7';
  return cache.emplace(n, std::move(s)).first->second;
}

void Digits_Peer_mpz_set_str(benchmark::State& state) {
  const std::string& s = digitsOf(static_cast<std::size_t>(state.range(0)));
  mpz_t z;
  // One integer serves all iterations, so storage grown by the first conversion can be reused by
  // the later ones.
  mpz_init(z);
  for (auto _ : state) {
    mpz_set_str(z, s.c_str(), 10);
    benchmark::DoNotOptimize(z);
  }
  mpz_clear(z);
}

void Digits_Ours_byteStringToInteger(benchmark::State& state) {
  const std::string& s = digitsOf(static_cast<std::size_t>(state.range(0)));
  ByteString b = ByteString::pack(std::string_view(s));
  for (auto _ : state) benchmark::DoNotOptimize(digitize::byteStringToInteger(b));
}

}  // namespace

BENCHMARK(Fixed_Peer_memcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(Fixed_Ours_listBuilder)->Unit(benchmark::kMicrosecond);
BENCHMARK(Fixed_Ours_writePerValue)->Unit(benchmark::kMicrosecond);
BENCHMARK(Chunked_Peer_snprintf)->Unit(benchmark::kMicrosecond);
BENCHMARK(Chunked_Ours_framing)->Unit(benchmark::kMicrosecond);
BENCHMARK(Digits_Peer_mpz_set_str)->Arg(30)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Digits_Ours_byteStringToInteger)->Arg(30)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    // Reduces a name to its group plus argument, so both sides of a pair meet:
    // "Digits_Peer_mpz_set_str/1000" gives "Digits/1000", and both Fixed_Ours names give "Fixed"
    // and share one peer.
    auto key = [](const std::string& name) {
      std::size_t g = name.find('_');
      std::size_t slash = name.find('/');
      return name.substr(0, g) + (slash == std::string::npos ? "" : name.substr(slash));
    };
    std::map<std::string, double> peer;
    // Peers are gathered in a pass of their own, so the ratios do not depend on the order of the
    // entries.
    for (const auto& [name, time] : t.entries())
      if (name.find("_Peer_") != std::string::npos) peer[key(name)] = time;
    std::printf("\nratio ours / peer (lower is faster):\n");
    for (const auto& [name, time] : t.entries()) {
      if (name.find("_Ours_") == std::string::npos) continue;
      auto it = peer.find(key(name));
      // A benchmark without a measured peer, for instance when a filter left it out, prints no
      // line, and the zero test prevents a division by zero.
      if (it != peer.end() && it->second > 0) std::printf("  %-45s %.2f\n", name.c_str(), time / it->second);
    }
    std::printf("\ngoals:\n");
    for (const char* n : {"1000", "100000"}) {
      const std::string arg(n);
      // These strings must match the registered function names plus "/" and the argument. The
      // 30-digit case has a ratio above but no goal.
      t.goal("byteStringToInteger / mpz_set_str, " + arg + " digits", "Digits_Ours_byteStringToInteger/" + arg,
             "Digits_Peer_mpz_set_str/" + arg, 1.5);
    }
  });
}
