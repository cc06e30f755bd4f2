#pragma once
// Characters in UTF-8 (1 to 4 bytes each; surrogate code points take the three-byte form,
// values beyond U+10FFFF are written as U+FFFD). Every character needs 4 free bytes,
// whatever its length.
#include <platform/Data/ByteString/Builder.hpp>
#include <quillbuf/Quill/ByteString/Builder/Char/Loop.hpp>
#include <quillbuf/Quill/ByteString/Builder/Compat/Write.hpp>

namespace quillbuf::utf8 {

inline Write writeChar(platform::Char c) { return writePrimBounded(platform::prim::charUtf8, c); }
inline Builder fromChar(platform::Char c) { return platform::primBounded(platform::prim::charUtf8, c); }
inline Builder fromString(platform::String s) {
  return detail::stringWith<4, &platform::prim::storeCharUtf8>(std::move(s));
}
// The characters of the value's printed form.
template <platform::Showable T>
Builder fromShow(const T& v) {
  return detail::showWith<4, &platform::prim::storeCharUtf8>(v);
}
// A text's characters, so its own UTF-8.
inline Builder fromText(const platform::Text& t) { return detail::textWith<4, &platform::prim::storeCharUtf8>(t); }
inline Builder fromLazyText(const platform::LazyText& t) {
  return detail::lazyTextWith<4, &platform::prim::storeCharUtf8>(t);
}

}  // namespace quillbuf::utf8
