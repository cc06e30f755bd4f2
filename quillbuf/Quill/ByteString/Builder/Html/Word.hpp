#pragma once
// HTML-escaped bytes (ASCII-compatible input such as UTF-8): "<" ">" "&" '"' "'" become
// "&lt;" "&gt;" "&amp;" "&quot;" "&#39;"; tab, line feed and carriage return pass; the
// other control bytes below 0x20 and 0x7F are dropped; every other byte, 0x80 to 0xFF
// included, passes unchanged. Every byte needs 6 free bytes (the length of "&quot;").
#include <vector>

#include <platform/Data/ByteString.hpp>
#include <platform/Data/ByteString/Builder.hpp>
#include <platform/Data/ByteString/Lazy.hpp>
#include <quillbuf/Quill/ByteString/Builder/Compat/Write.hpp>

namespace quillbuf {

namespace detail {
// The byte rule: writes 0 to 6 bytes and returns the position after them.
Word8* storeHtmlEscapedWord(const Word8& b, Word8* op) noexcept;
// The byte rule over [p, e), 6 free bytes reserved per input byte, the free space tested
// once per pass; keep holds the bytes alive across buffers.
BuildSignal htmlEscapedBytes(std::shared_ptr<const void> keep, const Word8* p, const Word8* e, BufferRange r);
}  // namespace detail

inline constexpr platform::BoundedPrim<Word8> wordHtmlEscaped{6, &detail::storeHtmlEscapedWord};

inline Write writeHtmlEscapedWord(Word8 b) { return writePrimBounded(wordHtmlEscaped, b); }
inline Builder fromHtmlEscapedWord(Word8 b) { return platform::primBounded(wordHtmlEscaped, b); }
inline Builder fromHtmlEscapedWordList(std::vector<Word8> bs) { return platform::primMapBounded(wordHtmlEscaped, std::move(bs)); }
Builder fromHtmlEscapedByteString(const platform::ByteString& bs);
Builder fromHtmlEscapedLazyByteString(const platform::LazyByteString& lbs);

}  // namespace quillbuf
