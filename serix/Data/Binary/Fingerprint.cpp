/*
 * Stores 16 bytes without a bounds check, so callers must have reserved that room.
 */
#include <serix/Data/Binary/Fingerprint.hpp>

namespace serix::detail {

Word8* storeFingerprint(const platform::Fingerprint& f, Word8* p) noexcept {
  p = platform::prim::storeBE<std::uint64_t>(f.high, p);
  return platform::prim::storeBE<std::uint64_t>(f.low, p);
}

}  // namespace serix::detail
