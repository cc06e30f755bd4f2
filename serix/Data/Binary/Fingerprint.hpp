#pragma once
// `Binary` of the platform's 128-bit `Fingerprint`: the first word, then the second, each
// in 8 bytes big-endian, written after one test for 16 free bytes; a list is the `Int`
// count, then 16 bytes per fingerprint, each stored in place after its own room test.
#include <platform/Data/Typeable.hpp>
#include <serix/Data/Binary/Class.hpp>

namespace serix {

namespace detail {
Word8* storeFingerprint(const platform::Fingerprint& f, Word8* p) noexcept;
}  // namespace detail

template <>
struct Binary<platform::Fingerprint> {
  static Put put(const platform::Fingerprint& f) {
    return putBuilder(platform::Builder::boundedWrite(16, [f](Word8* p) noexcept { return detail::storeFingerprint(f, p); }));
  }
  static Get<platform::Fingerprint> get() {
    return serix::liftA2([](std::uint64_t hi, std::uint64_t lo) { return platform::Fingerprint{hi, lo}; }, getWord64be(),
                         getWord64be());
  }
  static Put putList(const std::vector<platform::Fingerprint>& xs) {
    return detail::packedList(std::make_shared<const std::vector<platform::Fingerprint>>(xs), 16, &detail::storeFingerprint);
  }
};

}  // namespace serix
