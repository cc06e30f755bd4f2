#pragma once
// Characters as one byte each: the low 8 bits of the code point (characters above U+00FF
// lose their high bits; nothing is checked).
#include <platform/Data/ByteString/Builder.hpp>
#include <quillbuf/Quill/ByteString/Builder/Char/Loop.hpp>
#include <quillbuf/Quill/ByteString/Builder/Compat/Write.hpp>

namespace quillbuf::char8 {

namespace detail {
inline Word8* storeChar8(const platform::Char& c, Word8* op) noexcept {
  *op = static_cast<Word8>(c & 0xFF);
  return op + 1;
}
inline constexpr platform::FixedPrim<platform::Char> char8Fixed{1, &storeChar8};
inline constexpr platform::BoundedPrim<platform::Char> char8Bounded{1, &storeChar8};
}  // namespace detail

inline Write writeChar(platform::Char c) { return writePrimFixed(detail::char8Fixed, c); }
inline Builder fromChar(platform::Char c) { return platform::primBounded(detail::char8Bounded, c); }
inline Builder fromString(platform::String s) { return quillbuf::detail::stringWith<1, &detail::storeChar8>(std::move(s)); }
template <platform::Showable T>
Builder fromShow(const T& v) {
  return quillbuf::detail::showWith<1, &detail::storeChar8>(v);
}
inline Builder fromText(const platform::Text& t) { return quillbuf::detail::textWith<1, &detail::storeChar8>(t); }
inline Builder fromLazyText(const platform::LazyText& t) {
  return quillbuf::detail::lazyTextWith<1, &detail::storeChar8>(t);
}

}  // namespace quillbuf::char8
