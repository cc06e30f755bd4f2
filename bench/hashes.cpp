// Hashes, generators and identifiers against their plain peers, in one run:
//   - the 32- and 64-bit word-by-word hashes of a 64 KiB byte string, against the same
//     steps written as a plain loop over the bytes;
//   - SplitMix `nextWord64`, against std::mt19937_64;
//   - identifier text printing and parsing, against snprintf and sscanf of the same form and
//     against libuuid's uuid_unparse_lower and uuid_parse (when its header is installed).
#include <benchmark/benchmark.h>

#include "support/Times.hpp"

#include <array>
#include <cinttypes>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <platform/Data/ByteString.hpp>

#if __has_include(<uuid/uuid.h>) && defined(STRATA_BENCH_LIBUUID)
#include <uuid/uuid.h>
// The macro is defined as 0 or 1 in either case, because main also reads it as an ordinary value.
// It is 1 only if the header exists and the build defines STRATA_BENCH_LIBUUID.
#define HAVE_LIBUUID 1
#else
#define HAVE_LIBUUID 0
#endif

#include <forkrand/System/Random/SplitMix.hpp>
#include <snowmark/Data/UUID/Types.hpp>
#include <whisperdig/Data/Digest/Murmur32.hpp>
#include <whisperdig/Data/Digest/Murmur64.hpp>

namespace {

const platform::ByteString& input() {
  static const platform::ByteString s = [] {
    // The fixed seed gives every run the same 65536 bytes. Each draw has 32 bits, of which the
    // cast to char keeps the low 8.
    std::mt19937 rng(7);
    std::string x(64 * 1024, '\0');
    for (char& c : x) c = static_cast<char>(rng());
    return platform::ByteString::pack(x);
  }();
  return s;
}

// The plain loops: tag, one step per byte, finaliser.
std::uint32_t plain32(const std::uint8_t* p, std::size_t n) {
  const std::uint32_t m = 0x5bd1e995U;
  std::uint32_t h = 0xdeadbeefU;
  // k is a private copy, while h is captured by reference and carries the state. Each new h
  // depends on the previous one, so the steps cannot be reordered. The unsigned products wrap
  // modulo 2^32.
  auto step = [&](std::uint32_t k) {
    k *= m;
    k ^= k >> 24;
    k *= m;
    h = (h * m) ^ k;
  };
  // This step runs before any data, so an empty input still goes through one step and the
  // finaliser.
  step(8);
  // Every byte is widened to a full word and gets a step of its own: the 65536-byte input takes
  // 65537 steps, counting the one above.
  for (std::size_t i = 0; i < n; ++i) step(p[i]);
  // The shifts fold high bits into low ones, which multiplication alone cannot do, as its carries
  // only move upwards.
  h ^= h >> 13;
  h *= m;
  h ^= h >> 15;
  return h;
}
std::uint64_t plain64(const std::uint8_t* p, std::size_t n) {
  const std::uint64_t m = 0xc6a4a7935bd1e995ULL;
  std::uint64_t h = 0xdeadbeefULL;
  auto step = [&](std::uint64_t k) {
    k *= m;
    // Same scheme as plain32 on 64-bit words: a shift by 47 brings the top 17 bits down into the
    // lowest 17.
    k ^= k >> 47;
    k *= m;
    h = (h * m) ^ k;
  };
  step(8);
  for (std::size_t i = 0; i < n; ++i) step(p[i]);
  h ^= h >> 47;
  h *= m;
  h ^= h >> 47;
  return h;
}

void BM_Murmur32_whisperdig(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(whisperdig::hash32(input()));
  // Iterations times input size lets the library report bytes per second beside the time.
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations()) * static_cast<std::int64_t>(input().size()));
}
void BM_Murmur32_plainLoop(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(plain32(input().data(), input().size()));
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations()) * static_cast<std::int64_t>(input().size()));
}
void BM_Murmur64_whisperdig(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(whisperdig::hash64(input()));
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations()) * static_cast<std::int64_t>(input().size()));
}
void BM_Murmur64_plainLoop(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(plain64(input().data(), input().size()));
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations()) * static_cast<std::int64_t>(input().size()));
}

// One iteration makes 65536 draws, so the table's time is for the whole batch; SetItemsProcessed
// adds the rate per draw.
constexpr int kDraws = 1 << 16;
void BM_SplitMix_nextWord64(benchmark::State& st) {
  forkrand::splitmix::SMGen g = forkrand::splitmix::mkSMGen(42);
  for (auto _ : st) {
    std::uint64_t acc = 0;
    for (int i = 0; i < kDraws; ++i) {
      // The generator is a value: the call returns a word and the next generator. Without the
      // assignment of n to g, every draw would yield the same word. g lives outside the timed
      // loop, so the sequence continues from one iteration to the next.
      auto [w, n] = forkrand::splitmix::nextWord64(g);
      acc += w;
      g = n;
    }
    benchmark::DoNotOptimize(acc);
  }
  st.SetItemsProcessed(static_cast<std::int64_t>(st.iterations()) * kDraws);
}
void BM_SplitMix_mt19937_64(benchmark::State& st) {
  std::mt19937_64 rng(42);
  for (auto _ : st) {
    std::uint64_t acc = 0;
    // Here the generator changes its own state in place. The sum wraps, which does no harm, as it
    // only serves to make each draw count as used.
    for (int i = 0; i < kDraws; ++i) acc += rng();
    benchmark::DoNotOptimize(acc);
  }
  st.SetItemsProcessed(static_cast<std::int64_t>(st.iterations()) * kDraws);
}

const std::vector<snowmark::UUID>& ids() {
  static const std::vector<snowmark::UUID> v = [] {
    std::mt19937_64 rng(9);
    std::vector<snowmark::UUID> x;
    // The two halves are passed on as drawn, with no version or variant bits set here.
    for (int i = 0; i < 1024; ++i) x.emplace_back(rng(), rng());
    return x;
  }();
  return v;
}
const std::vector<platform::ByteString>& idTexts() {
  static const std::vector<platform::ByteString> v = [] {
    std::vector<platform::ByteString> x;
    // The texts are printed from ids(), so the parsing benchmarks read back the same 1024
    // identifiers that the printing ones write.
    for (const auto& u : ids()) x.push_back(snowmark::toASCIIBytes(u));
    return x;
  }();
  return v;
}

void BM_UUIDPrint_toASCIIBytes(benchmark::State& st) {
  for (auto _ : st)
    for (const auto& u : ids()) benchmark::DoNotOptimize(snowmark::toASCIIBytes(u));
  st.SetItemsProcessed(static_cast<std::int64_t>(st.iterations()) * static_cast<std::int64_t>(ids().size()));
}
void BM_UUIDPrint_snprintf(benchmark::State& st) {
  // The text takes 36 characters, 32 digits and 4 hyphens, plus the terminating zero, so 40 bytes
  // are enough.
  char buf[40];
  for (auto _ : st) {
    for (const auto& u : ids()) {
      // The high word gives the first three groups and the low word the last two. The final twelve
      // digits are printed as 4 and then 8. For high 0x0011223344556677 and low 0x8899aabbccddeeff
      // the text is 00112233-4455-6677-8899-aabbccddeeff.
      std::snprintf(buf, sizeof buf, "%08" PRIx32 "-%04" PRIx32 "-%04" PRIx32 "-%04" PRIx32 "-%04" PRIx32 "%08" PRIx32,
                    static_cast<std::uint32_t>(u.high >> 32), static_cast<std::uint32_t>(u.high >> 16) & 0xFFFF,
                    static_cast<std::uint32_t>(u.high) & 0xFFFF, static_cast<std::uint32_t>(u.low >> 48),
                    static_cast<std::uint32_t>(u.low >> 32) & 0xFFFF, static_cast<std::uint32_t>(u.low));
      benchmark::DoNotOptimize(buf);
    }
  }
  st.SetItemsProcessed(static_cast<std::int64_t>(st.iterations()) * static_cast<std::int64_t>(ids().size()));
}
#if HAVE_LIBUUID
// libuuid's forms: the sixteen bytes in order, printed into a caller's buffer.
std::vector<std::array<unsigned char, 16>> rawIds() {
  std::vector<std::array<unsigned char, 16>> out;
  for (const auto& u : ids()) {
    std::array<unsigned char, 16> b{};
    for (int i = 0; i < 8; ++i) {
      // The most significant byte goes first whatever the machine's byte order: i = 0 shifts by 56
      // and i = 7 by 0. A high word of 0x0011223344556677 gives b[1] = 0x11 and b[7] = 0x77.
      b[i] = static_cast<unsigned char>(u.high >> (56 - 8 * i));
      b[8 + i] = static_cast<unsigned char>(u.low >> (56 - 8 * i));
    }
    out.push_back(b);
  }
  return out;
}
void BM_UUIDPrint_libuuid(benchmark::State& st) {
  // The conversion to raw bytes happens before the loop, so only the printing is timed.
  const auto raw = rawIds();
  char buf[40];
  for (auto _ : st)
    for (const auto& b : raw) {
      uuid_unparse_lower(b.data(), buf);
      benchmark::DoNotOptimize(buf);
    }
  st.SetItemsProcessed(static_cast<std::int64_t>(st.iterations()) * static_cast<std::int64_t>(raw.size()));
}
void BM_UUIDParse_libuuid(benchmark::State& st) {
  std::vector<std::string> cs;
  // uuid_parse reads up to a terminating zero, while these texts are known by pointer and length.
  // The std::string copies supply the zero, outside the timed part.
  for (const auto& t : idTexts()) cs.emplace_back(reinterpret_cast<const char*>(t.data()), t.size());
  uuid_t out;
  for (auto _ : st)
    for (const auto& c : cs) {
      benchmark::DoNotOptimize(uuid_parse(c.c_str(), out));
      benchmark::DoNotOptimize(out);
    }
  st.SetItemsProcessed(static_cast<std::int64_t>(st.iterations()) * static_cast<std::int64_t>(cs.size()));
}
// Registered inside the #if, since the two functions exist only when libuuid is used.
BENCHMARK(BM_UUIDPrint_libuuid);
BENCHMARK(BM_UUIDParse_libuuid);
#endif
void BM_UUIDParse_fromASCIIBytes(benchmark::State& st) {
  for (auto _ : st)
    for (const auto& t : idTexts()) benchmark::DoNotOptimize(snowmark::fromASCIIBytes(t));
  st.SetItemsProcessed(static_cast<std::int64_t>(st.iterations()) * static_cast<std::int64_t>(idTexts().size()));
}
void BM_UUIDParse_sscanf(benchmark::State& st) {
  std::vector<std::string> cs;
  for (const auto& t : idTexts()) cs.emplace_back(reinterpret_cast<const char*>(t.data()), t.size());
  for (auto _ : st) {
    for (const auto& c : cs) {
      unsigned a, b, d, e, f, g;
      // The widths do the splitting: without the 4 in the fifth field, %x would take all twelve
      // digits of the last group. A full match returns 6.
      const int n = std::sscanf(c.c_str(), "%8x-%4x-%4x-%4x-%4x%8x", &a, &b, &d, &e, &f, &g);
      benchmark::DoNotOptimize(n);
      // Combining the six fields into one value makes all of them count as used with a single
      // call.
      benchmark::DoNotOptimize(a ^ b ^ d ^ e ^ f ^ g);
    }
  }
  st.SetItemsProcessed(static_cast<std::int64_t>(st.iterations()) * static_cast<std::int64_t>(cs.size()));
}

}  // namespace

BENCHMARK(BM_Murmur32_whisperdig);
BENCHMARK(BM_Murmur32_plainLoop);
BENCHMARK(BM_Murmur64_whisperdig);
BENCHMARK(BM_Murmur64_plainLoop);
BENCHMARK(BM_SplitMix_nextWord64);
BENCHMARK(BM_SplitMix_mt19937_64);
BENCHMARK(BM_UUIDPrint_toASCIIBytes);
BENCHMARK(BM_UUIDPrint_snprintf);
BENCHMARK(BM_UUIDParse_fromASCIIBytes);
BENCHMARK(BM_UUIDParse_sscanf);

int main(int argc, char** argv) {
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    // These names must match the registered functions letter for letter. Our benchmark comes first
    // and its peer second, the order in which the label names the ratio.
    t.goal("snowmark: UUID printing / libuuid", "BM_UUIDPrint_toASCIIBytes", "BM_UUIDPrint_libuuid", 1.2);
    t.goal("snowmark: UUID parsing / libuuid", "BM_UUIDParse_fromASCIIBytes", "BM_UUIDParse_libuuid", 1.2);
    t.goal("whisperdig: 32-bit hash / plain loop", "BM_Murmur32_whisperdig", "BM_Murmur32_plainLoop", 1.2);
    t.goal("whisperdig: 64-bit hash / plain loop", "BM_Murmur64_whisperdig", "BM_Murmur64_plainLoop", 1.2);
    // A plain if is enough here, since the macro is defined either way and the message compiles in
    // both builds.
    if (!HAVE_LIBUUID) std::printf("libuuid not installed: its rows are skipped\n");
  });
}
