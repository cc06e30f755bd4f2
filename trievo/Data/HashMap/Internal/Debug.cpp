#include <trievo/Data/HashMap/Internal/Debug.hpp>

#include <string>

#include <platform/Control/Exception.hpp>

namespace trievo {

namespace detail {

void nonPositiveStimes() { platform::error("stimes: positive multiplier expected"); }

void showUnsigned(std::uint64_t x, String& out) {
  const std::string s = std::to_string(x);
  out.append(s.begin(), s.end());
}

// Signed decimal; a negative number is parenthesised above precedence 6.
void showSigned(int d, std::int64_t x, String& out) {
  const std::string s = std::to_string(x);
  const bool paren = x < 0 && d > 6;
  if (paren) out += U'(';
  out.append(s.begin(), s.end());
  if (paren) out += U')';
}

// Double quotes with backslash escapes (stand-in until the platform's printing class is
// available).
void showQuoted(std::u32string_view s, String& out) {
  out += U'"';
  for (char32_t c : s) {
    if (c == U'"' || c == U'\\') {
      out += U'\\';
      out += c;
    } else if (c < 0x20 || c == 0x7F || c > 0x7E) {
      out += U'\\';
      showUnsigned(c, out);
    } else {
      out += c;
    }
  }
  out += U'"';
}

void showErrorName(ErrorKind k, String& out) {
  switch (k) {
    case ErrorKind::INV1_internal_Empty: out += U"INV1_internal_Empty"; break;
    case ErrorKind::INV2_Bitmap_unexpected_1_bits: out += U"INV2_Bitmap_unexpected_1_bits "; break;
    case ErrorKind::INV3_bad_BitmapIndexed_size: out += U"INV3_bad_BitmapIndexed_size "; break;
    case ErrorKind::INV4_bitmap_array_size_mismatch: out += U"INV4_bitmap_array_size_mismatch "; break;
    case ErrorKind::INV5_BitmapIndexed_invalid_single_subtree: out += U"INV5_BitmapIndexed_invalid_single_subtree"; break;
    case ErrorKind::INV6_misplaced_hash: out += U"INV6_misplaced_hash "; break;
    case ErrorKind::INV7_key_hash_mismatch: out += U"INV7_key_hash_mismatch "; break;
    case ErrorKind::INV8_bad_Full_size: out += U"INV8_bad_Full_size "; break;
    case ErrorKind::INV9_Collision_size: out += U"INV9_Collision_size "; break;
    case ErrorKind::INV10_Collision_duplicate_key: out += U"INV10_Collision_duplicate_key "; break;
  }
}

}  // namespace detail

void showsPrec(int d, const SubHashPath& p, String& out) {
  if (d >= 11) out += U'(';
  out += U"SubHashPath {partialHash = ";
  detail::showUnsigned(p.partialHash, out);
  out += U", lengthInBits = ";
  detail::showSigned(0, p.lengthInBits, out);
  out += U'}';
  if (d >= 11) out += U')';
}

}  // namespace trievo
