#include <platform/Data/ByteString/Short.hpp>

#include <cstring>
#include <new>

namespace platform {

namespace {
constexpr const char* kModule = "Data.ByteString.Short";
}

ShortByteString ShortByteString::pack(std::span<const Word8> bytes) {
  return create(static_cast<Int>(bytes.size()), [&](Word8* p) { std::memcpy(p, bytes.data(), bytes.size()); });
}

ShortByteString ShortByteString::toShort(const ByteString& bs) {
  if (bs.null()) return ShortByteString();
  if (bs.wholeBlock()) return ShortByteString(bs.block());
  return pack(bs.bytes());
}

ShortByteString ShortByteString::concat(std::span<const ShortByteString> parts) {
  std::size_t total = 0;
  const ShortByteString* only = nullptr;
  std::size_t nonEmpty = 0;
  for (const auto& s : parts) {
    if (__builtin_add_overflow(total, s.size(), &total)) throw std::bad_alloc();
    if (!s.null()) {
      only = &s;
      ++nonEmpty;
    }
  }
  if (nonEmpty == 0) return ShortByteString();
  if (nonEmpty == 1) return *only;
  return create(static_cast<Int>(total), [&](Word8* p) {
    for (const auto& s : parts) {
      if (!s.null()) std::memcpy(p, s.data(), s.size());
      p += s.size();
    }
  });
}

ShortByteString ShortByteString::intercalate(const ShortByteString& sep, std::span<const ShortByteString> parts) {
  if (parts.empty()) return ShortByteString();
  std::vector<ShortByteString> all;
  all.reserve(parts.size() * 2);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) all.push_back(sep);
    all.push_back(parts[i]);
  }
  return concat(all);
}

ShortByteString ShortByteString::append(const ShortByteString& o) const {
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
std::optional<std::pair<Word8, ShortByteString>> ShortByteString::uncons() const {
  if (null()) return std::nullopt;
  return std::pair<Word8, ShortByteString>(data()[0], drop(1));
}
std::optional<std::pair<ShortByteString, Word8>> ShortByteString::unsnoc() const {
  if (null()) return std::nullopt;
  return std::pair<ShortByteString, Word8>(dropEnd(1), data()[size() - 1]);
}
std::optional<ShortByteString> ShortByteString::stripPrefix(const ShortByteString& prefix) const {
  if (!prefix.isPrefixOf(*this)) return std::nullopt;
  return drop(prefix.length());
}
std::optional<ShortByteString> ShortByteString::stripSuffix(const ShortByteString& suffix) const {
  if (!suffix.isSuffixOf(*this)) return std::nullopt;
  return dropEnd(suffix.length());
}

}  // namespace platform
