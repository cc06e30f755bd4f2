#pragma once
// C strings and byte sequences in the encoding of the current locale.
//
// The locale encoding is the character set of the calling thread's locale (the one set by
// `uselocale`, else the program's global locale as `setlocale` left it), read afresh on every
// call; a program that wants the user's environment to decide calls
// `setlocale(LC_CTYPE, "")` first, otherwise the "C" locale (ASCII) applies.
//
// Decoding never fails and loses nothing: a byte b that cannot be decoded becomes the
// escape code point U+DC00 + b, a lone low surrogate in U+DC80..U+DCFF (bytes below 0x80
// decode in every ASCII-based character set; should one not, it becomes U+DC00 + b too,
// which the encoder refuses as it refuses every surrogate outside the escape range).
// Encoding turns those
// escape code points back into their bytes, so `encodeLocale(decodeLocale(b)) == b` for
// any bytes b. (The other direction is exact for strings without escapes: escapes that
// happen to spell a decodable sequence decode to its character.)
//
// Encoding fails, returning nothing, for a character the encoding cannot represent: a
// surrogate outside the escape range, a value above U+10FFFF, or (for encodings other than
// UTF-8) a character missing from the character set. Callers that must report the failure
// raise their own error; the position of the offending character is available.
//
// UTF-8 and ASCII locales are converted directly; other character sets through iconv, with
// one converter per thread and character set. An unknown character set is treated as
// ASCII. All functions are thread-safe as long as no thread changes the global locale at
// the same time (the C library's own rule for nl_langinfo).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <platform/Data/String.hpp>

namespace platform {

// The name of the current locale's character set, as the C library reports it
// ("UTF-8", "ANSI_X3.4-1968", "ISO-8859-1", ...).
std::string localeEncodingName();

// Bytes in the locale encoding as characters; undecodable bytes become escape code points.
String decodeLocale(std::string_view bytes);
// Characters in the locale encoding, escape code points as their bytes; nothing when a
// character cannot be encoded, and then *unencodableIndex (if given) is its index.
std::optional<std::string> encodeLocale(std::u32string_view s, std::size_t* unencodableIndex = nullptr);

// A NUL-terminated C string decoded in the locale encoding (a null pointer gives "").
String peekCString(const char* s);

namespace detail {

// The escape code point of an undecodable byte, and back.
constexpr Char escapeByte(unsigned char b) noexcept { return 0xDC00 + b; }
constexpr bool isByteEscape(Char c) noexcept { return c >= 0xDC80 && c <= 0xDCFF; }

// The locale conversions for a named character set (what the locale functions use with
// the current locale's name).
String decodeWithCodeset(const std::string& codeset, std::string_view bytes);
// The characters of the bytes before the first undecodable one, and that byte's offset
// (bytes.size() when every byte decodes). A sequence cut short by the end of the bytes is
// undecodable. The work is linear in the offset, not in the bytes' length.
std::pair<String, std::size_t> decodeWithCodesetPrefix(const std::string& codeset, std::string_view bytes);
std::optional<std::string> encodeWithCodeset(const std::string& codeset, std::u32string_view s,
                                             std::size_t* unencodableIndex = nullptr);

}  // namespace detail
}  // namespace platform
