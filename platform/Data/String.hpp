#pragma once
// Characters and character strings, and their conversions to and from UTF-8.
//
// A `Char` is any code point, lone surrogates included, so a `String` can carry what a
// decoder could not interpret (see the locale decoder in platform/Foreign/CString.hpp).
// UTF-8 itself cannot hold surrogates, so the conversions come in two forms each:
//   - the total forms (`toUtf8`, `fromUtf8`) replace what they cannot convert with U+FFFD:
//     a lone surrogate or a value above U+10FFFF on the way out; on the way in, each
//     maximal ill-formed subpart (the longest prefix of a well-formed sequence, or one byte
//     when no sequence starts there) becomes one U+FFFD, as the Unicode standard recommends;
//   - the checked forms (`toUtf8Checked`, `fromUtf8Checked`) return nothing instead.
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

// One Unicode code point; lone surrogates are representable.
using Char = char32_t;
// A character string.
using String = std::u32string;

// An owning character string passed as a temporary. Functions whose results view their input
// (readers returning the unread rest) delete their overload for it, so that a call on a
// temporary string fails to compile instead of leaving the views dangling.
template <class S>
concept TemporaryString = !std::is_lvalue_reference_v<S> && std::same_as<std::remove_cv_t<S>, String>;

// UTF-8 text to characters; each maximal ill-formed subpart decodes to one U+FFFD.
String fromUtf8(std::string_view utf8);
// Characters to UTF-8; a lone surrogate (or a value above U+10FFFF) becomes U+FFFD.
std::string toUtf8(std::u32string_view s);

// UTF-8 text to characters, or nothing when the input is not well-formed UTF-8.
std::optional<String> fromUtf8Checked(std::string_view utf8);
// Characters to UTF-8, or nothing when a character is a surrogate or above U+10FFFF.
std::optional<std::string> toUtf8Checked(std::u32string_view s);

// A string literal of ASCII characters as a String, for fixed texts.
inline String ascii(std::string_view s) { return String(s.begin(), s.end()); }

namespace detail {

// Whether a code point is a Unicode scalar value (encodable in UTF-8).
constexpr bool isScalarValue(Char c) noexcept { return c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF); }

// The result of reading one UTF-8 sequence: the code point and the bytes consumed when
// `ok`; otherwise `length` is the size of the maximal ill-formed subpart (1 to 3 bytes).
struct Utf8Step {
  Char c;
  unsigned length;
  bool ok;
};

// Reads the UTF-8 sequence at the start of p[0..n), n > 0, by the table of well-formed
// byte sequences: the lead byte fixes the length and the range of the second byte
// (E0 needs A0..BF, ED 80..9F, F0 90..BF, F4 80..8F; the rest 80..BF).
inline Utf8Step utf8Step(const unsigned char* p, std::size_t n) noexcept {
  unsigned char b = p[0];
  if (b < 0x80) return {b, 1, true};
  unsigned len;
  unsigned char lo = 0x80, hi = 0xBF;
  Char c;
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2;
    c = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3;
    c = b & 0x0F;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4;
    c = b & 0x07;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return {0, 1, false};
  }
  for (unsigned k = 1; k < len; ++k) {
    if (k >= n) return {0, k, false};
    unsigned char x = p[k];
    if (x < lo || x > hi) return {0, k, false};
    lo = 0x80;
    hi = 0xBF;
    c = (c << 6) | (x & 0x3F);
  }
  return {c, len, true};
}

// Appends the UTF-8 of a scalar value.
inline void appendUtf8(std::string& out, Char c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Whether the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view utf8) noexcept;

// The length of the ASCII prefix of p[0..n).
std::size_t asciiPrefix(const unsigned char* p, std::size_t n) noexcept;

// Decodes UTF-8 into out, appending every well-formed character; for each maximal
// ill-formed subpart calls onInvalid(bytes, length, out), which appends what stands for it
// and returns false to stop the decoding (then this returns false).
template <class OnInvalid>
bool decodeUtf8Into(std::string_view in, String& out, OnInvalid&& onInvalid) {
  const auto* p = reinterpret_cast<const unsigned char*>(in.data());
  std::size_t n = in.size(), i = 0;
  out.reserve(out.size() + n);
  while (i < n) {
    std::size_t run = asciiPrefix(p + i, n - i);
    out.append(p + i, p + i + run);
    i += run;
    if (i == n) break;
    Utf8Step st = utf8Step(p + i, n - i);
    if (st.ok) {
      out.push_back(st.c);
    } else if (!onInvalid(p + i, st.length, out)) {
      return false;
    }
    i += st.length;
  }
  return true;
}

}  // namespace detail
}  // namespace platform
