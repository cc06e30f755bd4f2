#pragma once
// Characters and character strings, and their conversions to and from UTF-8.
#include <string>
#include <string_view>

namespace platform {

// One Unicode code point; lone surrogates are representable.
using Char = char32_t;
// A character string.
using String = std::u32string;

// UTF-8 text to characters; an ill-formed sequence decodes to U+FFFD.
String fromUtf8(std::string_view utf8);
// Characters to UTF-8; a lone surrogate becomes U+FFFD (the total conversion).
std::string toUtf8(std::u32string_view s);

// A string literal of ASCII characters as a String, for fixed texts.
inline String ascii(std::string_view s) { return String(s.begin(), s.end()); }

}  // namespace platform
