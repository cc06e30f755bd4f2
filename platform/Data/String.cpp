/*
 * Converts between UTF-8 bytes and code-point strings. Decoding copies runs of ASCII found by
 * asciiPrefix and reads other sequences one at a time; encoding goes character by character. Each
 * public pair shares one worker, whose checked flag decides whether bad input stops the work or is
 * replaced, and the checked forms drop the partial output on failure.
 */
#include <platform/Data/String.hpp>

#include <cstdint>
#include <cstring>

namespace platform {

namespace detail {

std::size_t asciiPrefix(const unsigned char* p, std::size_t n) noexcept {
  std::size_t i = 0;
  // The mask takes the top bit of each of the eight bytes, so byte order does not matter, and
  // memcpy allows an unaligned p. With 16 bytes of which the first 11 are ASCII, this loop stops
  // at 8 and the byte loop goes on to 11.
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    if (w & 0x8080808080808080ULL) break;
  }
  while (i < n && p[i] < 0x80) ++i;
  return i;
}

bool isValidUtf8(std::string_view in) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(in.data());
  std::size_t n = in.size(), i = 0;
  while (i < n) {
    i += asciiPrefix(p + i, n - i);
    if (i == n) break;
    Utf8Step st = utf8Step(p + i, n - i);
    if (!st.ok) return false;
    i += st.length;
  }
  return true;
}

}  // namespace detail

namespace {

// Decodes UTF-8; on an ill-formed subpart either stops (checked) or writes U+FFFD.
bool decodeUtf8(std::string_view in, String& out, bool checked) {
  return detail::decodeUtf8Into(in, out, [checked](const unsigned char*, unsigned, String& o) {
    if (checked) return false;
    o.push_back(U'\uFFFD');
    return true;
  });
}

bool encodeUtf8(std::u32string_view s, std::string& out, bool checked) {
  out.reserve(s.size());
  for (Char c : s) {
    if (!detail::isScalarValue(c)) {
      if (checked) return false;
      c = 0xFFFD;
    }
    detail::appendUtf8(out, c);
  }
  return true;
}

}  // namespace

String fromUtf8(std::string_view in) {
  String out;
  decodeUtf8(in, out, false);
  return out;
}

std::optional<String> fromUtf8Checked(std::string_view in) {
  String out;
  if (!decodeUtf8(in, out, true)) return std::nullopt;
  return out;
}

std::string toUtf8(std::u32string_view s) {
  std::string out;
  encodeUtf8(s, out, false);
  return out;
}

std::optional<std::string> toUtf8Checked(std::u32string_view s) {
  std::string out;
  if (!encodeUtf8(s, out, true)) return std::nullopt;
  return out;
}

}  // namespace platform
