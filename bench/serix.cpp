// Writing and reading 10^7 big-endian 64-bit integers with the binary writer and decoder
// (a loop of putInt64be through mapM_, a loop of getInt64be through replicateM), against
// the raw C way: memcpy plus a byte swap per value. The writer's lazy output is walked
// chunk by chunk; the decoder reads a lazy input of 32752-byte chunks into a vector.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include <serix/Data/Binary/Get.hpp>
#include <serix/Data/Binary/Put.hpp>

using namespace serix;

namespace {

constexpr std::size_t kValues = 10'000'000;

const std::shared_ptr<const std::vector<std::int64_t>>& values() {
  static const std::shared_ptr<const std::vector<std::int64_t>> v = [] {
    auto x = std::make_shared<std::vector<std::int64_t>>(kValues);
    std::iota(x->begin(), x->end(), 0x0102030405060708LL);
    return x;
  }();
  return v;
}
const platform::LazyByteString& encoded() {
  static const platform::LazyByteString l = runPut(mapM_([](std::int64_t x) { return putInt64be(x); }, values()));
  return l;
}
const std::vector<platform::Word8>& encodedFlat() {
  static const std::vector<platform::Word8> v = encoded().unpack();
  return v;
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
  for (auto _ : state) {
    platform::LazyByteString l = runPut(mapM_([](std::int64_t x) { return putInt64be(x); }, values()));
    std::size_t total = 0;
    for (const platform::ByteString& c : l.toChunks()) total += c.size();
    benchmark::DoNotOptimize(total);
  }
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
  const platform::LazyByteString& in = encoded();
  for (auto _ : state) {
    std::vector<std::int64_t> out = runGet(replicateM(static_cast<Int>(kValues), getInt64be()), in);
    benchmark::DoNotOptimize(out.data());
  }
}

}  // namespace

BENCHMARK(PeerPutMemcpyBswap)->Unit(benchmark::kMillisecond);
BENCHMARK(SerixPutInt64be)->Unit(benchmark::kMillisecond);
BENCHMARK(PeerGetMemcpyBswap)->Unit(benchmark::kMillisecond);
BENCHMARK(SerixGetInt64be)->Unit(benchmark::kMillisecond);

// Prints each serix loop's time as a ratio to its memcpy-and-swap peer.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median") times_.emplace_back(r.benchmark_name(), r.GetAdjustedRealTime());
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto find = [this](const std::string& prefix) {
      for (const auto& [name, t] : times_)
        if (name.rfind(prefix, 0) == 0) return t;
      return 0.0;
    };
    double pp = find("PeerPut"), sp = find("SerixPut"), pg = find("PeerGet"), sg = find("SerixGet");
    std::printf("\nratio to memcpy plus byte swap (goal: at most 3):\n");
    if (pp > 0 && sp > 0) std::printf("  putInt64be  %.2f\n", sp / pp);
    if (pg > 0 && sg > 0) std::printf("  getInt64be  %.2f\n", sg / pg);
  }

 private:
  std::vector<std::pair<std::string, double>> times_;
};

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
