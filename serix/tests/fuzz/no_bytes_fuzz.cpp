// libFuzzer target for lists of elements that take no bytes. Not part of the test program;
// scripts/fuzz.sh builds and runs it. Checks: decoding never throws, and a decoded value
// holds no more such elements than one decode allows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <utility>
#include <vector>

#include <serix/Data/Binary.hpp>

namespace {
template <class T>
std::size_t total(const std::vector<std::vector<T>>& v) {
  std::size_t n = 0;
  for (const auto& inner : v) n += inner.size();
  return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const platform::LazyByteString input = platform::LazyByteString::pack(std::span<const std::uint8_t>(data, size));
  serix::NoBytesTotalLimit limit(1 << 20);
  auto units = serix::decodeOrFail<std::vector<std::vector<serix::Unit>>>(input);
  if (units.isRight() && total(std::get<2>(units.rightValue())) > (1u << 20)) std::abort();
  using Mixed = std::vector<std::pair<std::vector<std::tuple<serix::Unit, serix::Unit>>, std::uint8_t>>;
  auto mixed = serix::decodeOrFail<Mixed>(input);
  if (mixed.isRight()) {
    std::size_t n = 0;
    for (const auto& [xs, tag] : std::get<2>(mixed.rightValue())) n += xs.size();
    if (n > (1u << 20)) std::abort();
  }
  return 0;
}
