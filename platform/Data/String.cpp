#include <platform/Data/String.hpp>

namespace platform {

String fromUtf8(std::string_view in) {
  String out;
  out.reserve(in.size());
  std::size_t i = 0, n = in.size();
  auto cont = [&](std::size_t k) { return k < n && (static_cast<unsigned char>(in[k]) & 0xC0) == 0x80; };
  while (i < n) {
    unsigned char b = static_cast<unsigned char>(in[i]);
    char32_t c;
    std::size_t len;
    if (b < 0x80) { c = b; len = 1; }
    else if (b >= 0xC2 && b < 0xE0 && cont(i + 1)) { c = b & 0x1F; len = 2; }
    else if (b >= 0xE0 && b < 0xF0 && cont(i + 1) && cont(i + 2)) { c = b & 0x0F; len = 3; }
    else if (b >= 0xF0 && b < 0xF5 && cont(i + 1) && cont(i + 2) && cont(i + 3)) { c = b & 0x07; len = 4; }
    else { out.push_back(U'\uFFFD'); ++i; continue; }
    for (std::size_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(in[i + k]) & 0x3F);
    bool overlong = (len == 3 && c < 0x800) || (len == 4 && (c < 0x10000 || c > 0x10FFFF));
    bool surrogate = len == 3 && c >= 0xD800 && c <= 0xDFFF;
    if (overlong || surrogate) { out.push_back(U'\uFFFD'); ++i; continue; }
    out.push_back(c);
    i += len;
  }
  return out;
}

std::string toUtf8(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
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
  return out;
}

}  // namespace platform
