#pragma once
// HTML-escaped characters in UTF-8: the five characters "<" ">" "&" '"' "'" become
// "&lt;" "&gt;" "&amp;" "&quot;" "&#39;"; tab, line feed and carriage return pass; the
// other control characters below U+0020 and U+007F are dropped; every other character is
// written in UTF-8 (U+0080 to U+009F included). Every character needs 6 free bytes.
#include <platform/Data/ByteString/Builder.hpp>
#include <quillbuf/Quill/ByteString/Builder/Char/Loop.hpp>
#include <quillbuf/Quill/ByteString/Builder/Compat/Write.hpp>
#include <quillbuf/Quill/ByteString/Builder/Html/Word.hpp>

namespace quillbuf {

namespace detail {
inline Word8* storeHtmlEscapedChar(const platform::Char& c, Word8* op) noexcept {
  if (c < 0x80) return storeHtmlEscapedWord(static_cast<Word8>(c), op);
  return platform::prim::storeCharUtf8(c, op);
}
inline constexpr platform::BoundedPrim<platform::Char> charHtmlEscaped{6, &storeHtmlEscapedChar};
}  // namespace detail

inline Write writeHtmlEscapedChar(platform::Char c) { return writePrimBounded(detail::charHtmlEscaped, c); }
inline Builder fromHtmlEscapedChar(platform::Char c) { return platform::primBounded(detail::charHtmlEscaped, c); }
inline Builder fromHtmlEscapedString(platform::String s) {
  return detail::stringWith<6, &detail::storeHtmlEscapedChar>(std::move(s));
}
template <platform::Showable T>
Builder fromHtmlEscapedShow(const T& v) {
  return detail::showWith<6, &detail::storeHtmlEscapedChar>(v);
}
// Works on the text's UTF-8 bytes: bytes of multi-byte characters pass unchanged.
Builder fromHtmlEscapedText(const platform::Text& t);
Builder fromHtmlEscapedLazyText(const platform::LazyText& t);

}  // namespace quillbuf
