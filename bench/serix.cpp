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
//   - decodeFileOrFail of the 10^7 integers, against a plain read loop plus decodeOrFail
//     of the bytes in memory: read in chunks of the decoder's chunk size (the same input
//     chunking), and read whole into one buffer (a single chunk: no joining of segments).
// The reporter prints each measure beside its goal.
#include <benchmark/benchmark.h>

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
#include <cereal/archives/portable_binary.hpp>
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
  static const LazyByteString& l = *new LazyByteString(runPut(mapM_([](std::int64_t x) { return putInt64be(x); }, values())));
  return l;
}
const std::vector<platform::Word8>& encodedFlat() {
  static const std::vector<platform::Word8> v = encoded().unpack();
  return v;
}
const LazyByteString& encodedVector() {
  static const LazyByteString& l = *new LazyByteString(encode(*values()));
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
  const LazyByteString l = encode(Int(42));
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
  const LazyByteString in = encode(doubles());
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
  const LazyByteString in = encode(text());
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
  const LazyByteString in = encode(bigOf(static_cast<std::size_t>(state.range(0)) << 20));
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
  const LazyByteString in = encode(records());
  for (auto _ : state) {
    std::vector<Rec> out = decode<std::vector<Rec>>(in);
    benchmark::DoNotOptimize(out.data());
  }
}
#ifdef SERIX_BENCH_CEREAL
void CerealEncodeRecords(benchmark::State& state) {
  for (auto _ : state) {
    std::ostringstream os;
    {
      cereal::PortableBinaryOutputArchive ar(os);
      ar(records());
    }
    benchmark::DoNotOptimize(os.str().size());
  }
}
void CerealDecodeRecords(benchmark::State& state) {
  std::ostringstream os;
  {
    cereal::PortableBinaryOutputArchive ar(os);
    ar(records());
  }
  const std::string bytes = os.str();
  for (auto _ : state) {
    std::istringstream is(bytes);
    std::vector<Rec> out;
    {
      cereal::PortableBinaryInputArchive ar(is);
      ar(out);
    }
    benchmark::DoNotOptimize(out.data());
  }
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
BENCHMARK(PeerReadLoopThenDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(PeerChunkedReadLoopThenDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(SerixDecodeFileOrFail)->Unit(benchmark::kMillisecond);

// Prints each measure beside its goal, from the runs' times in seconds.
class GoalReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
        seconds_[r.benchmark_name()] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto t = [this](const std::string& name) {
      auto it = seconds_.find(name);
      return it == seconds_.end() ? 0.0 : it->second;
    };
    auto line = [](const char* what, double value, const char* unit, const char* goal, bool met) {
      std::printf("  %-44s %10.2f %-8s goal %-16s %s\n", what, value, unit, goal, met ? "met" : "MISSED");
    };
    auto rate = [](double amount, double s) { return s > 0 ? amount / s : 0.0; };
    std::printf("\nmeasures against their goals:\n");
    const double vecBytes = 8.0 * kValues;
    double v;
    v = rate(vecBytes, t("SerixEncodeInt64Vector")) / 1e9;
    line("encode vector<int64_t> 10^7", v, "GB/s", ">= 1.5", v >= 1.5);
    v = rate(vecBytes, t("SerixDecodeInt64Vector")) / 1e9;
    line("decode vector<int64_t> 10^7", v, "GB/s", ">= 1.5", v >= 1.5);
    std::printf("  %-44s %10.2f GB/s / %.2f GB/s (put / get loops %.2f / %.2f GB/s)\n", "  peer memcpy+bswap", rate(vecBytes, t("PeerPutMemcpyBswap")) / 1e9,
                rate(vecBytes, t("PeerGetMemcpyBswap")) / 1e9, rate(vecBytes, t("SerixPutInt64be")) / 1e9,
                rate(vecBytes, t("SerixGetInt64be")) / 1e9);
    v = t("SerixSmallIntEncodeStrict") * 1e9;
    line("encode small Int to strict bytes", v, "ns", "< 30", v < 30);
    v = t("SerixSmallIntDecodeStrict") * 1e9;
    line("decode small Int from strict bytes", v, "ns", "< 30", v < 30);
    std::printf("  %-44s %10.2f ns\n", "  peer bswap round trip", t("PeerSmallIntBswap") * 1e9);
    std::printf("  %-44s %10.2f ns / %.2f ns\n", "  without strict/lazy conversions (enc / dec)", t("SerixSmallIntEncodeLazyOnly") * 1e9,
                t("SerixSmallIntDecodeLazyOnly") * 1e9);
    v = rate(kDoubles, t("SerixEncodeDoubles")) / 1e6;
    line("encode vector<double>", v, "M/s", ">= 50", v >= 50);
    v = rate(kDoubles, t("SerixDecodeDoubles")) / 1e6;
    line("decode vector<double>", v, "M/s", ">= 50", v >= 50);
    std::printf("  %-44s %10.2f M/s\n", "  peer memcpy both ways", rate(kDoubles, t("PeerDoublesMemcpy")) / 1e6);
    v = rate(double(textBytes()), t("SerixEncodeText")) / 1e6;
    line("encode u32string (encoded MB)", v, "MB/s", ">= 500", v >= 500);
    v = rate(double(textBytes()), t("SerixDecodeText")) / 1e6;
    line("decode u32string (encoded MB)", v, "MB/s", ">= 300", v >= 300);
    std::printf("  %-44s %10.2f MB/s / %.2f MB/s\n", "  peer toUtf8 / fromUtf8", rate(double(textBytes()), t("PeerTextToUtf8")) / 1e6,
                rate(double(textBytes()), t("PeerTextFromUtf8")) / 1e6);
    double e1 = t("SerixEncodeInteger/1"), e2 = t("SerixEncodeInteger/2"), d1 = t("SerixDecodeInteger/1"), d2 = t("SerixDecodeInteger/2");
    v = e1 > 0 ? e2 / e1 : 0;
    line("encode Integer: time 2 MB / time 1 MB", v, "x", "~2 (linear)", v < 2.6);
    v = d1 > 0 ? d2 / d1 : 0;
    line("decode Integer: time 2 MB / time 1 MB", v, "x", "~2 (linear)", v < 2.6);
#ifdef SERIX_BENCH_CEREAL
    v = t("CerealEncodeRecords") > 0 ? t("SerixEncodeRecords") / t("CerealEncodeRecords") : 0;
    line("encode records / cereal portable binary", v, "x", "<= 1.5", v <= 1.5);
    v = t("CerealDecodeRecords") > 0 ? t("SerixDecodeRecords") / t("CerealDecodeRecords") : 0;
    line("decode records / cereal portable binary", v, "x", "<= 1.5", v <= 1.5);
#else
    std::printf("  records against cereal: not built (cereal's header not found)\n");
#endif
    v = t("PeerChunkedReadLoopThenDecode") > 0 ? t("SerixDecodeFileOrFail") / t("PeerChunkedReadLoopThenDecode") : 0;
    line("decodeFileOrFail / (chunked read loop + decode)", v, "x", "<= 1.2", v <= 1.2);
    v = t("PeerReadLoopThenDecode") > 0 ? t("SerixDecodeFileOrFail") / t("PeerReadLoopThenDecode") : 0;
    line("decodeFileOrFail / (whole-file read + decode)", v, "x", "<= 1.2", v <= 1.2);
  }

 private:
  std::map<std::string, double> seconds_;
};

int main(int argc, char** argv) {
  // Large blocks from the heap and freed memory kept: every measure (ours and the peers')
  // runs on memory already mapped, whatever ran before it, so the run order and the
  // kernel's page faulting do not decide the ratios.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  benchmark::Initialize(&argc, argv);
  GoalReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::remove(benchFile().c_str());
  return 0;
}
