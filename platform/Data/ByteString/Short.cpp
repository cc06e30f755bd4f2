/*
 * Builds, joins and cuts compact byte strings, mostly by viewing the same block as a strict
 * ByteString and turning the result back with toShort. Functions that need a byte to work on check
 * for it and raise an error, while uncons, unsnoc and the strip functions return an empty optional
 * instead.
 */
#include <platform/Data/ByteString/Short.hpp>

#include <cstring>

namespace platform {

namespace {
constexpr const char* kModule = "Data.ByteString.Short";
}

// With length 0 create skips the filler, so memcpy never gets an empty span's null pointer.
ShortByteString ShortByteString::pack(std::span<const Word8> bytes) {
  return create(static_cast<Int>(bytes.size()), [&](Word8* p) { std::memcpy(p, bytes.data(), bytes.size()); });
}

ShortByteString ShortByteString::toShort(const ByteString& bs) {
  // null() tests for a missing block, so empty input must not yield a string that holds one.
  if (bs.null()) return ShortByteString();
  // size() comes from the block, so a 3-byte slice of a 10-byte block, if shared, would turn into
  // 10 bytes.
  if (bs.wholeBlock()) return ShortByteString(bs.block());
  return pack(bs.bytes());
}

// Through the strict strings over the same blocks: the result is a fresh whole block (or
// the one non-empty part itself), which the short string then shares.
ShortByteString ShortByteString::concat(std::span<const ShortByteString> parts) {
  std::vector<ByteString> strict;
  strict.reserve(parts.size());
  for (const auto& p : parts) strict.push_back(p.fromShort());
  return toShort(ByteString::concat(strict));
}

ShortByteString ShortByteString::intercalate(const ShortByteString& sep, std::span<const ShortByteString> parts) {
  std::vector<ByteString> strict;
  strict.reserve(parts.size());
  for (const auto& p : parts) strict.push_back(p.fromShort());
  return toShort(ByteString::intercalate(sep.fromShort(), strict));
}

ShortByteString ShortByteString::append(const ShortByteString& o) const {
  // An empty side returns the other operand's own array, with no allocation.
  if (null()) return o;
  if (o.null()) return *this;
  return concat({*this, o});
}

Word8 ShortByteString::index(Int i) const {
  if (i < 0 || i >= length())
    detail::byteStringError(kModule, "index",
                            "error in array index: " + std::to_string(i) + " not in range [0.." + std::to_string(size()) + "]");
  return data()[i];
}
Word8 ShortByteString::head() const {
  if (null()) detail::byteStringError(kModule, "head", "empty ShortByteString");
  return data()[0];
}
Word8 ShortByteString::last() const {
  if (null()) detail::byteStringError(kModule, "last", "empty ShortByteString");
  return data()[size() - 1];
}
ShortByteString ShortByteString::tail() const {
  if (null()) detail::byteStringError(kModule, "tail", "empty ShortByteString");
  return drop(1);
}
ShortByteString ShortByteString::init() const {
  if (null()) detail::byteStringError(kModule, "init", "empty ShortByteString");
  return dropEnd(1);
}
// The rest is copied on each call, so peeling off n bytes one by one takes quadratic time.
std::optional<std::pair<Word8, ShortByteString>> ShortByteString::uncons() const {
  if (null()) return std::nullopt;
  return std::pair<Word8, ShortByteString>(data()[0], drop(1));
}
std::optional<std::pair<ShortByteString, Word8>> ShortByteString::unsnoc() const {
  if (null()) return std::nullopt;
  return std::pair<ShortByteString, Word8>(dropEnd(1), data()[size() - 1]);
}
// A prefix equal to the whole string gives an empty string, not nullopt; an empty prefix gives
// back this same array.
std::optional<ShortByteString> ShortByteString::stripPrefix(const ShortByteString& prefix) const {
  if (!prefix.isPrefixOf(*this)) return std::nullopt;
  return drop(prefix.length());
}
std::optional<ShortByteString> ShortByteString::stripSuffix(const ShortByteString& suffix) const {
  if (!suffix.isSuffixOf(*this)) return std::nullopt;
  return dropEnd(suffix.length());
}

}  // namespace platform
