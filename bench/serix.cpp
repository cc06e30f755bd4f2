// The binary encoding against its peers, in one run:
//   - 10^7 big-endian 64-bit integers: the writer's and decoder's loops (mapM_ of
//     putInt64be, replicateM of getInt64be) and `encode`/`decode` of a std::vector<int64_t>,
//     against memcpy plus a byte swap per value;
//   - a small Int encoded to and decoded from a strict byte string, against one byte swap;
//   - 10^6 doubles (mantissa and exponent form) each way, against memcpy of the IEEE bytes;
//   - a mostly ASCII std::u32string of 10^7 characters, against the platform's UTF-8
//     conversions;
//   - an Integer of 1 MB and of 2 MB each way (the time must double, not quadruple);
//   - 10^6 records of integers and characters, against cereal's portable binary archive
//     (compiled only where cereal's header is found; scripts/bench.sh installs it);
//   - 10^3 and 10^6 records of fixed fields plus one byte string, against cereal's binary
//     archive (a std::string in place of the byte string), and the growth of the cost per
//     record from 10^3 to 10^6;
//   - decodeFileOrFail of the 10^7 integers, against a plain read loop plus decodeOrFail
//     of the bytes in memory: read in chunks of the decoder's chunk size (the same input
//     chunking), and read whole into one buffer (a single chunk: no joining of segments).
// The summary prints each measure beside its goal.
#include <benchmark/benchmark.h>

#include "support/Times.hpp"

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <serix/Data/Binary.hpp>

#if __has_include(<cereal/archives/portable_binary.hpp>)
#include <cereal/archives/binary.hpp>
#include <cereal/archives/portable_binary.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>
#define SERIX_BENCH_CEREAL 1
#endif

using namespace serix;
using platform::ByteString;
using platform::LazyByteString;

namespace {

constexpr std::size_t kValues = 10'000'000;
constexpr std::size_t kDoubles = 1'000'000;
constexpr std::size_t kChars = 10'000'000;
constexpr std::size_t kRecords = 1'000'000;

std::size_t walk(const LazyByteString& l) {
  std::size_t total = 0;
  for (const ByteString& c : l.toChunks()) total += c.size();
  return total;
}
// The input of a decode measure, produced in full before the clock starts: an encoded lazy
// byte string makes its chunks as it is first walked, and would otherwise charge the
// encoding to the first decode (the only one, for the largest inputs).
LazyByteString produced(LazyByteString l) {
  benchmark::DoNotOptimize(walk(l));
  return l;
}

// ---- 64-bit integers ----

const std::shared_ptr<const std::vector<std::int64_t>>& values() {
  static const std::shared_ptr<const std::vector<std::int64_t>> v = [] {
    auto x = std::make_shared<std::vector<std::int64_t>>(kValues);
    std::iota(x->begin(), x->end(), 0x0102030405060708LL);
    return x;
  }();
  return v;
}
// Inputs kept for the whole run are never destroyed: a lazy result still holds its writer's
// state, which must not outlive the thread's own state at exit.
const LazyByteString& encoded() {
  static const LazyByteString& l = *new LazyByteString(produced(runPut(mapM_([](std::int64_t x) { return putInt64be(x); }, values()))));
  return l;
}
const std::vector<platform::Word8>& encodedFlat() {
  static const std::vector<platform::Word8> v = encoded().unpack();
  return v;
}
const LazyByteString& encodedVector() {
  static const LazyByteString& l = *new LazyByteString(produced(encode(*values())));
  return l;
}

void PeerPutMemcpyBswap(benchmark::State& state) {
  const std::vector<std::int64_t>& xs = *values();
  for (auto _ : state) {
    std::vector<platform::Word8> out(kValues * 8);
    platform::Word8* p = out.data();
    for (std::int64_t x : xs) {
      std::uint64_t u = __builtin_bswap64(static_cast<std::uint64_t>(x));
      std::memcpy(p, &u, 8);
      p += 8;
    }
    benchmark::DoNotOptimize(out.data());
  }
}
void SerixPutInt64be(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(walk(runPut(mapM_([](std::int64_t x) { return putInt64be(x); }, values()))));
}
void SerixEncodeInt64Vector(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(walk(encode(*values())));
}
void PeerGetMemcpyBswap(benchmark::State& state) {
  const std::vector<platform::Word8>& in = encodedFlat();
  for (auto _ : state) {
    std::vector<std::int64_t> out(kValues);
    const platform::Word8* p = in.data();
    for (std::size_t i = 0; i < kValues; ++i) {
      std::uint64_t u;
      std::memcpy(&u, p + 8 * i, 8);
      out[i] = static_cast<std::int64_t>(__builtin_bswap64(u));
    }
    benchmark::DoNotOptimize(out.data());
  }
}
void SerixGetInt64be(benchmark::State& state) {
  const LazyByteString& in = encoded();
  for (auto _ : state) {
    std::vector<std::int64_t> out = runGet(replicateM(static_cast<Int>(kValues), getInt64be()), in);
    benchmark::DoNotOptimize(out.data());
  }
}
void SerixDecodeInt64Vector(benchmark::State& state) {
  const LazyByteString& in = encodedVector();
  for (auto _ : state) {
    std::vector<std::int64_t> out = decode<std::vector<std::int64_t>>(in);
    benchmark::DoNotOptimize(out.data());
  }
}

// ---- One small Int ----

void PeerSmallIntBswap(benchmark::State& state) {
  Int x = 42;
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    std::uint64_t u = __builtin_bswap64(static_cast<std::uint64_t>(x));
    unsigned char buf[8];
    std::memcpy(buf, &u, 8);
    benchmark::DoNotOptimize(buf);
    std::uint64_t back;
    std::memcpy(&back, buf, 8);
    Int y = static_cast<Int>(__builtin_bswap64(back));
    benchmark::DoNotOptimize(y);
  }
}
void SerixSmallIntEncodeStrict(benchmark::State& state) {
  Int x = 42;
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    ByteString b = encode(x).toStrict();
    benchmark::DoNotOptimize(b.data());
  }
}
// The same without the conversions between strict and lazy byte strings, to show their
// share.
void SerixSmallIntEncodeLazyOnly(benchmark::State& state) {
  Int x = 42;
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    LazyByteString l = encode(x);
    benchmark::DoNotOptimize(&l);
  }
}
void SerixSmallIntDecodeLazyOnly(benchmark::State& state) {
  const LazyByteString l = produced(encode(Int(42)));
  for (auto _ : state) {
    Int y = decode<Int>(l);
    benchmark::DoNotOptimize(y);
  }
}
void SerixSmallIntDecodeStrict(benchmark::State& state) {
  const ByteString b = encode(Int(42)).toStrict();
  for (auto _ : state) {
    Int y = decode<Int>(LazyByteString::fromStrict(b));
    benchmark::DoNotOptimize(y);
  }
}

// ---- Doubles ----

const std::vector<double>& doubles() {
  static const std::vector<double> v = [] {
    std::mt19937_64 g(7);
    std::uniform_real_distribution<double> d(-1e6, 1e6);
    std::vector<double> x(kDoubles);
    for (double& e : x) e = d(g);
    return x;
  }();
  return v;
}
void PeerDoublesMemcpy(benchmark::State& state) {
  const std::vector<double>& xs = doubles();
  for (auto _ : state) {
    std::vector<platform::Word8> out(xs.size() * 8);
    std::memcpy(out.data(), xs.data(), out.size());
    std::vector<double> back(xs.size());
    std::memcpy(back.data(), out.data(), out.size());
    benchmark::DoNotOptimize(back.data());
  }
}
void SerixEncodeDoubles(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(walk(encode(doubles())));
}
void SerixDecodeDoubles(benchmark::State& state) {
  const LazyByteString in = produced(encode(doubles()));
  for (auto _ : state) {
    std::vector<double> out = decode<std::vector<double>>(in);
    benchmark::DoNotOptimize(out.data());
  }
}

// ---- Text ----

const platform::String& text() {
  static const platform::String s = [] {
    platform::String t;
    t.reserve(kChars);
    const char* words = "the quick brown fox jumps over the lazy dog; ";
    for (std::size_t i = 0; t.size() < kChars; ++i) {
      t.push_back(static_cast<platform::Char>(words[i % 45]));
      if (i % 97 == 0) t.push_back(U'\u00e9');
      if (i % 1009 == 0) t.push_back(U'\u4e2d');
    }
    t.resize(kChars);
    return t;
  }();
  return s;
}
std::size_t textBytes() {
  static const std::size_t n = platform::toUtf8(text()).size() + 8;
  return n;
}
void PeerTextToUtf8(benchmark::State& state) {
  for (auto _ : state) {
    std::string s = platform::toUtf8(text());
    benchmark::DoNotOptimize(s.data());
  }
}
void PeerTextFromUtf8(benchmark::State& state) {
  const std::string s = platform::toUtf8(text());
  for (auto _ : state) {
    platform::String t = platform::fromUtf8(s);
    benchmark::DoNotOptimize(t.data());
  }
}
void SerixEncodeText(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(walk(encode(text())));
}
void SerixDecodeText(benchmark::State& state) {
  const LazyByteString in = produced(encode(text()));
  for (auto _ : state) {
    platform::String t = decode<platform::String>(in);
    benchmark::DoNotOptimize(t.data());
  }
}

// ---- Big integers ----

platform::Integer bigOf(std::size_t bytes) {
  std::vector<platform::Word8> mag(bytes);
  std::mt19937 g(11);
  for (auto& b : mag) b = static_cast<platform::Word8>(g());
  mag.back() |= 1;
  return roll(mag);
}
void SerixEncodeInteger(benchmark::State& state) {
  const platform::Integer n = bigOf(static_cast<std::size_t>(state.range(0)) << 20);
  for (auto _ : state) benchmark::DoNotOptimize(walk(encode(n)));
}
void SerixDecodeInteger(benchmark::State& state) {
  const LazyByteString in = produced(encode(bigOf(static_cast<std::size_t>(state.range(0)) << 20)));
  for (auto _ : state) {
    platform::Integer n = decode<platform::Integer>(in);
    benchmark::DoNotOptimize(&n);
  }
}

// ---- Records ----

struct Rec {
  Int id;
  std::int32_t qty;
  platform::Char code;
  std::uint16_t flags;
  Int stamp;
  platform::Char mark;
#ifdef SERIX_BENCH_CEREAL
  template <class Ar>
  void serialize(Ar& ar) {
    ar(id, qty, code, flags, stamp, mark);
  }
#endif
};

}  // namespace

template <>
struct serix::Binary<Rec> : serix::BinaryDefaults<Rec> {
  static Put put(const Rec& r) {
    return mappend(mappend(mappend(putInt(r.id), putInt32be(r.qty)), mappend(serix::put(r.code), putWord16be(r.flags))),
                   mappend(putInt(r.stamp), serix::put(r.mark)));
  }
  // Applicative over the fields, grouped as the writer groups them: the reads fuse into
  // one in-place step per record that lies in the current chunk.
  static Get<Rec> get() {
    auto pair = [](const auto& a, const auto& b) { return std::pair(a, b); };
    auto head = serix::liftA2(pair, serix::liftA2(pair, getInt(), getInt32be()), serix::liftA2(pair, getChar(), getWord16be()));
    return serix::liftA2(
        [](const auto& h, const std::pair<Int, platform::Char>& t) {
          return Rec{h.first.first, h.first.second, h.second.first, h.second.second, t.first, t.second};
        },
        head, serix::liftA2(pair, getInt(), getChar()));
  }
};

namespace {

const std::vector<Rec>& records() {
  static const std::vector<Rec> v = [] {
    std::vector<Rec> x(kRecords);
    for (std::size_t i = 0; i < x.size(); ++i)
      x[i] = Rec{Int(i) * 7919, std::int32_t(i % 1000) - 500, platform::Char(U'a' + i % 26), std::uint16_t(i), Int(i) << 20,
                 i % 10 == 0 ? U'\u00e9' : U'z'};
    return x;
  }();
  return v;
}
void SerixEncodeRecords(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(walk(encode(records())));
}
void SerixDecodeRecords(benchmark::State& state) {
  const LazyByteString in = produced(encode(records()));
  for (auto _ : state) {
    std::vector<Rec> out = decode<std::vector<Rec>>(in);
    benchmark::DoNotOptimize(out.data());
  }
}
#ifdef SERIX_BENCH_CEREAL
// cereal's archives each way over a vector of records.
template <class OutArchive, class T>
std::string cerealBytes(const std::vector<T>& xs) {
  std::ostringstream os;
  {
    OutArchive ar(os);
    ar(xs);
  }
  return os.str();
}
template <class OutArchive, class T>
void cerealEncode(benchmark::State& state, const std::vector<T>& xs) {
  for (auto _ : state) benchmark::DoNotOptimize(cerealBytes<OutArchive>(xs).size());
}
template <class OutArchive, class InArchive, class T>
void cerealDecode(benchmark::State& state, const std::vector<T>& xs) {
  const std::string bytes = cerealBytes<OutArchive>(xs);
  for (auto _ : state) {
    std::istringstream is(bytes);
    std::vector<T> out;
    {
      InArchive ar(is);
      ar(out);
    }
    benchmark::DoNotOptimize(out.data());
  }
}
void CerealEncodeRecords(benchmark::State& state) { cerealEncode<cereal::PortableBinaryOutputArchive>(state, records()); }
void CerealDecodeRecords(benchmark::State& state) {
  cerealDecode<cereal::PortableBinaryOutputArchive, cereal::PortableBinaryInputArchive>(state, records());
}
#endif

// ---- Records with a byte string ----

struct NamedRec {
  Int id;
  std::int32_t qty;
  std::uint16_t flags;
  Int stamp;
  ByteString name;
};
// The same record for cereal, the name as a std::string.
struct CerealNamedRec {
  std::int64_t id;
  std::int32_t qty;
  std::uint16_t flags;
  std::int64_t stamp;
  std::string name;
  template <class Ar>
  void serialize(Ar& ar) {
    ar(id, qty, flags, stamp, name);
  }
};
std::string nameOf(std::size_t i) {
  std::string s = "item-" + std::to_string(i * 2654435761u % 1000003u);
  s.append(i % 23, static_cast<char>('a' + i % 26));
  return s;
}

}  // namespace

template <>
struct serix::Binary<NamedRec> : serix::BinaryDefaults<NamedRec> {
  static Put put(const NamedRec& r) {
    return mappend(mappend(mappend(putInt(r.id), putInt32be(r.qty)), mappend(putWord16be(r.flags), putInt(r.stamp))),
                   serix::put(r.name));
  }
  static Get<NamedRec> get() {
    auto pair = [](const auto& a, const auto& b) { return std::pair(a, b); };
    auto head = serix::liftA2(pair, serix::liftA2(pair, getInt(), getInt32be()), serix::liftA2(pair, getWord16be(), getInt()));
    return serix::liftA2(
        [](const auto& h, const ByteString& name) {
          return NamedRec{h.first.first, h.first.second, h.second.first, h.second.second, name};
        },
        head, serix::get<ByteString>());
  }
};

namespace {

const std::vector<NamedRec>& namedRecords(std::size_t n) {
  static std::map<std::size_t, std::vector<NamedRec>> cache;
  auto [it, fresh] = cache.try_emplace(n);
  if (fresh) {
    it->second.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      const std::string s = nameOf(i);
      it->second.push_back(NamedRec{Int(i) * 7919, std::int32_t(i % 1000) - 500, std::uint16_t(i), Int(i) << 20,
                                    ByteString::pack(std::span<const platform::Word8>(
                                        reinterpret_cast<const platform::Word8*>(s.data()), s.size()))});
    }
  }
  return it->second;
}
const std::vector<CerealNamedRec>& cerealNamedRecords(std::size_t n) {
  static std::map<std::size_t, std::vector<CerealNamedRec>> cache;
  auto [it, fresh] = cache.try_emplace(n);
  if (fresh) {
    it->second.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
      it->second.push_back(CerealNamedRec{std::int64_t(i) * 7919, std::int32_t(i % 1000) - 500, std::uint16_t(i), std::int64_t(i) << 20, nameOf(i)});
  }
  return it->second;
}
void SerixEncodeNamedRecords(benchmark::State& state) {
  const auto& rs = namedRecords(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(walk(encode(rs)));
}
void SerixDecodeNamedRecords(benchmark::State& state) {
  const LazyByteString in = produced(encode(namedRecords(static_cast<std::size_t>(state.range(0)))));
  for (auto _ : state) {
    std::vector<NamedRec> out = decode<std::vector<NamedRec>>(in);
    benchmark::DoNotOptimize(out.data());
  }
}
#ifdef SERIX_BENCH_CEREAL
void CerealEncodeNamedRecords(benchmark::State& state) {
  cerealEncode<cereal::BinaryOutputArchive>(state, cerealNamedRecords(static_cast<std::size_t>(state.range(0))));
}
void CerealDecodeNamedRecords(benchmark::State& state) {
  cerealDecode<cereal::BinaryOutputArchive, cereal::BinaryInputArchive>(state, cerealNamedRecords(static_cast<std::size_t>(state.range(0))));
}
#endif

// ---- Files ----

const std::string& benchFile() {
  static const std::string path = [] {
    std::string p = "/tmp/serix_bench_" + std::to_string(::getpid()) + ".bin";
    encodeFile(p, *values());
    return p;
  }();
  return path;
}
void PeerReadLoopThenDecode(benchmark::State& state) {
  const std::string& path = benchFile();
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_RDONLY);
    struct stat st;
    ::fstat(fd, &st);
    ByteString all = ByteString::create(static_cast<Int>(st.st_size), [fd, &st](platform::Word8* p) {
      std::size_t got = 0;
      while (got < static_cast<std::size_t>(st.st_size)) {
        ssize_t r = ::read(fd, p + got, static_cast<std::size_t>(st.st_size) - got);
        if (r <= 0) break;
        got += static_cast<std::size_t>(r);
      }
    });
    ::close(fd);
    auto r = decodeOrFail<std::vector<std::int64_t>>(LazyByteString::fromStrict(all));
    benchmark::DoNotOptimize(&r);
  }
}
// The same loop reading chunks of the decoder's chunk size into a lazy byte string, which
// decodeOrFail then reads chunk by chunk as decodeFileOrFail does.
void PeerChunkedReadLoopThenDecode(benchmark::State& state) {
  const std::string& path = benchFile();
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_RDONLY);
    std::vector<ByteString> chunks;
    for (;;) {
      ssize_t got = 0;
      ByteString c = ByteString::create(platform::defaultChunkSize, [fd, &got](platform::Word8* p) {
        got = ::read(fd, p, static_cast<std::size_t>(platform::defaultChunkSize));
      });
      if (got <= 0) break;
      chunks.push_back(c.take(static_cast<Int>(got)));
    }
    ::close(fd);
    auto r = decodeOrFail<std::vector<std::int64_t>>(LazyByteString::fromChunks(std::span<const ByteString>(chunks)));
    benchmark::DoNotOptimize(&r);
  }
}
void SerixDecodeFileOrFail(benchmark::State& state) {
  const std::string& path = benchFile();
  for (auto _ : state) {
    auto r = decodeFileOrFail<std::vector<std::int64_t>>(path);
    benchmark::DoNotOptimize(&r);
  }
}

}  // namespace

BENCHMARK(PeerPutMemcpyBswap)->Unit(benchmark::kMillisecond);
BENCHMARK(SerixPutInt64be)->Unit(benchmark::kMillisecond);
BENCHMARK(SerixEncodeInt64Vector)->Unit(benchmark::kMillisecond);
BENCHMARK(PeerGetMemcpyBswap)->Unit(benchmark::kMillisecond);
BENCHMARK(SerixGetInt64be)->Unit(benchmark::kMillisecond);
BENCHMARK(SerixDecodeInt64Vector)->Unit(benchmark::kMillisecond);
BENCHMARK(PeerSmallIntBswap)->Unit(benchmark::kNanosecond);
BENCHMARK(SerixSmallIntEncodeStrict)->Unit(benchmark::kNanosecond);
BENCHMARK(SerixSmallIntDecodeStrict)->Unit(benchmark::kNanosecond);
BENCHMARK(SerixSmallIntEncodeLazyOnly)->Unit(benchmark::kNanosecond);
BENCHMARK(SerixSmallIntDecodeLazyOnly)->Unit(benchmark::kNanosecond);
BENCHMARK(PeerDoublesMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(SerixEncodeDoubles)->Unit(benchmark::kMillisecond);
BENCHMARK(SerixDecodeDoubles)->Unit(benchmark::kMillisecond);
BENCHMARK(PeerTextToUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(PeerTextFromUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(SerixEncodeText)->Unit(benchmark::kMillisecond);
BENCHMARK(SerixDecodeText)->Unit(benchmark::kMillisecond);
BENCHMARK(SerixEncodeInteger)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(SerixDecodeInteger)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(SerixEncodeRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(SerixDecodeRecords)->Unit(benchmark::kMillisecond);
#ifdef SERIX_BENCH_CEREAL
BENCHMARK(CerealEncodeRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(CerealDecodeRecords)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(SerixEncodeNamedRecords)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(SerixDecodeNamedRecords)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
#ifdef SERIX_BENCH_CEREAL
BENCHMARK(CerealEncodeNamedRecords)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(CerealDecodeNamedRecords)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(PeerReadLoopThenDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(PeerChunkedReadLoopThenDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(SerixDecodeFileOrFail)->Unit(benchmark::kMillisecond);

// Each measure beside its goal (through the shared goal table). Times are in each
// benchmark's own unit; a rate or an absolute bound becomes a ratio to its floor or bound
// (met at 1 or less).
void summary(const strata_bench::Times& t) {
  using strata_bench::Times;
  auto sec = [&t](const char* name, double unit) { return t[name] * unit; };
  auto floorRatio = [](const char* label, double rate, double floor) {
    if (rate > 0) Times::record(label, floor / rate, 1.0);
  };
  auto boundRatio = [](const char* label, double value, double bound) {
    if (value > 0) Times::record(label, value / bound, 1.0);
  };
  std::printf("\nmeasures against their goals:\n");
  const double vecBytes = 8.0 * kValues, ms = 1e-3;
  auto rate = [](double amount, double s) { return s > 0 ? amount / s : 0.0; };
  floorRatio("encode vector<int64_t> 10^7: 1.5 GB/s / rate", rate(vecBytes, sec("SerixEncodeInt64Vector", ms)) / 1e9, 1.5);
  floorRatio("decode vector<int64_t> 10^7: 1.5 GB/s / rate", rate(vecBytes, sec("SerixDecodeInt64Vector", ms)) / 1e9, 1.5);
  std::printf("  %-56s %7.2f / %.2f GB/s (put / get loops %.2f / %.2f GB/s)\n", "peer memcpy+bswap",
              rate(vecBytes, sec("PeerPutMemcpyBswap", ms)) / 1e9, rate(vecBytes, sec("PeerGetMemcpyBswap", ms)) / 1e9,
              rate(vecBytes, sec("SerixPutInt64be", ms)) / 1e9, rate(vecBytes, sec("SerixGetInt64be", ms)) / 1e9);
  boundRatio("encode small Int to strict bytes: ns / 30 ns", t["SerixSmallIntEncodeStrict"], 30);
  boundRatio("decode small Int from strict bytes: ns / 30 ns", t["SerixSmallIntDecodeStrict"], 30);
  std::printf("  %-56s %7.2f ns (without strict/lazy conversions: %.2f / %.2f ns)\n", "peer bswap round trip",
              t["PeerSmallIntBswap"], t["SerixSmallIntEncodeLazyOnly"], t["SerixSmallIntDecodeLazyOnly"]);
  floorRatio("encode vector<double>: 50 M/s / rate", rate(kDoubles, sec("SerixEncodeDoubles", ms)) / 1e6, 50);
  floorRatio("decode vector<double>: 50 M/s / rate", rate(kDoubles, sec("SerixDecodeDoubles", ms)) / 1e6, 50);
  floorRatio("encode u32string: 500 MB/s / rate", rate(double(textBytes()), sec("SerixEncodeText", ms)) / 1e6, 500);
  floorRatio("decode u32string: 300 MB/s / rate", rate(double(textBytes()), sec("SerixDecodeText", ms)) / 1e6, 300);
  std::printf("  %-56s %7.2f / %.2f MB/s\n", "peer toUtf8 / fromUtf8", rate(double(textBytes()), sec("PeerTextToUtf8", ms)) / 1e6,
              rate(double(textBytes()), sec("PeerTextFromUtf8", ms)) / 1e6);
  t.goal("encode Integer: time 2 MB / time 1 MB", "SerixEncodeInteger/2", "SerixEncodeInteger/1", 2.6);
  t.goal("decode Integer: time 2 MB / time 1 MB", "SerixDecodeInteger/2", "SerixDecodeInteger/1", 2.6);
  t.goal("encode fixed records / cereal portable binary", "SerixEncodeRecords", "CerealEncodeRecords", 1.5);
  t.goal("decode fixed records / cereal portable binary", "SerixDecodeRecords", "CerealDecodeRecords", 1.2);
  for (const char* n : {"1000", "1000000"}) {
    const std::string a(n), size = a == "1000" ? "10^3" : "10^6";
    t.goal("encode records with a byte string " + size + " / cereal binary", "SerixEncodeNamedRecords/" + a,
           "CerealEncodeNamedRecords/" + a, 1.5);
    t.goal("decode records with a byte string " + size + " / cereal binary", "SerixDecodeNamedRecords/" + a,
           "CerealDecodeNamedRecords/" + a, 1.2);
  }
  // The cost per record at 10^6 over that at 10^3 (the peer's growth printed beside it).
  auto growth = [&t](const char* name) {
    const std::string base(name);
    const double small = t[base + "/1000"], large = t[base + "/1000000"];
    return small > 0 && large > 0 ? (large / 1e6) / (small / 1e3) : 0.0;
  };
  for (const char* dir : {"Encode", "Decode"}) {
    const std::string ours = std::string("Serix") + dir + "NamedRecords", peer = std::string("Cereal") + dir + "NamedRecords";
    if (double g = growth(ours.c_str()); g > 0) {
      Times::record(std::string(dir == std::string("Encode") ? "encode" : "decode") + " records with a byte string: per-record cost 10^6 / 10^3", g, 1.3);
      std::printf("  %-56s %7.2fx\n", "  cereal's own growth", growth(peer.c_str()));
    }
  }
  t.goal("decodeFileOrFail / (chunked read loop + decode)", "SerixDecodeFileOrFail", "PeerChunkedReadLoopThenDecode", 1.2);
  t.goal("decodeFileOrFail / (whole-file read + decode)", "SerixDecodeFileOrFail", "PeerReadLoopThenDecode", 1.3);
}

int main(int argc, char** argv) {
  // Large blocks from the heap and freed memory kept: every measure (ours and the peers')
  // runs on memory already mapped, whatever ran before it, so the run order and the
  // kernel's page faulting do not decide the ratios.
  // (No block is mapped on its own: the threshold of mapped blocks cannot be raised past
  // 32 MB, and the largest blocks here are bigger.)
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  const int rc = strata_bench::run(argc, argv, summary);
  std::remove(benchFile().c_str());
  return rc;
}
