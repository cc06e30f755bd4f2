/*
 * Turns lists of characters into lists of UTF-8 bytes and back, one output cell at a time. Two
 * step functions carry the work: unfoldr passes each its state, takes one element and the next
 * state from it, and stops when it returns nothing. The string variants map between bytes and
 * characters around them, while the validity test walks its list directly but shares the decoder's
 * lead classes and value check.
 */
#include <runecode/Codec/Binary/UTF8/String.hpp>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Enum.hpp>

namespace runecode::list {

namespace {

// Where `encode` stands: the characters not yet looked at and the bytes of the current
// character not yet emitted.
struct EncodeSeed {
  List<Char> rest;
  Word8 bytes[4] = {0, 0, 0, 0};
  // Equal values mean the buffer is spent, so starting both at 0 makes the first step load a
  // character.
  unsigned next = 0, count = 0;
};

std::optional<std::pair<Word8, EncodeSeed>> encodeStep(const EncodeSeed& seed) {
  EncodeSeed s = seed;
  if (s.next == s.count) {
    if (s.rest.null()) return std::nullopt;
    // At least one byte is written, so the emit below has one to take. U+20AC loads E2 82 AC, and
    // the next two steps leave rest alone.
    s.count = detail::writeUtf8(s.rest.head(), s.bytes);
    s.next = 0;
    s.rest = s.rest.tail();
  }
  Word8 b = s.bytes[s.next++];
  return std::pair<Word8, EncodeSeed>(b, std::move(s));
}

// The classes of lead bytes with continuation bytes: count, lead mask, smallest value.
struct LeadClass {
  unsigned continuations;
  Word8 mask;
  std::uint32_t smallest;
};
// Expects 0xC0 to 0xFD; both callers turn other values away first, as no range is checked here.
constexpr LeadClass leadClass(std::uint32_t b) noexcept {
  if (b < 0xE0) return {1, 0x1F, 0x80};
  if (b < 0xF0) return {2, 0x0F, 0x800};
  if (b < 0xF8) return {3, 0x07, 0x10000};
  if (b < 0xFC) return {4, 0x03, 0x200000};
  return {5, 0x01, 0x4000000};
}
constexpr bool acceptable(std::uint32_t v, std::uint32_t smallest) noexcept {
  return v >= smallest && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF) && v != 0xFFFE && v != 0xFFFF;
}

std::optional<std::pair<Char, List<Word8>>> decodeStep(const List<Word8>& bytes) {
  using Step = std::pair<Char, List<Word8>>;
  if (bytes.null()) return std::nullopt;
  const Word8 b = bytes.head();
  List<Word8> t = bytes.tail();
  if (b < 0x80) return Step(b, std::move(t));
  if (b < 0xC0 || b >= 0xFE) return Step(detail::kReplacement, std::move(t));
  const LeadClass k = leadClass(b);
  std::uint32_t acc = b & k.mask;
  for (unsigned i = 0; i < k.continuations; ++i) {
    if (t.null()) return Step(detail::kReplacement, List<Word8>());
    const Word8 y = t.head();
    // The offending byte is still the head of t: E2 41 gives U+FFFD, then the letter A.
    if ((y & 0xC0) != 0x80) return Step(detail::kReplacement, std::move(t));
    // Even the longest form fits 32 bits: 1 lead bit plus 5 times 6.
    acc = (acc << 6) | (y & 0x3F);
    t = t.tail();
  }
  return Step(acceptable(acc, k.smallest) ? Char(acc) : detail::kReplacement, std::move(t));
}

Char byteChar(Word8 b) { return b; }

// The platform's checked conversion to a byte: a code above 0xFF stops with its out-of-range
// error ("Enum.toEnum{Word8}: tag (n) is outside of bounds (0,255)").
Word8 charByte(const Char& c) { return platform::toEnum<Word8>(static_cast<platform::Int>(c)); }

}  // namespace

List<Word8> encodeChar(Char c) {
  Word8 buf[4];
  unsigned n = detail::writeUtf8(c, buf);
  List<Word8> out;
  while (n > 0) out = List<Word8>::cons(buf[--n], std::move(out));
  return out;
}

List<Word8> encode(const List<Char>& s) {
  EncodeSeed seed;
  seed.rest = s;
  return List<Word8>::unfoldr(encodeStep, std::move(seed));
}

List<Char> decode(const List<Word8>& bytes) { return List<Char>::unfoldr(decodeStep, bytes); }

List<Char> encodeString(const List<Char>& s) { return encode(s).map(byteChar); }

List<Char> decodeString(const List<Char>& s) { return decode(s.map(charByte)); }

bool isUTF8Encoded(const List<Char>& s) {
  auto it = s.begin();
  const auto end = s.end();
  while (it != end) {
    const std::uint32_t x = *it;
    ++it;
    if (x < 0x80) continue;
    if (x > 0xFF || x < 0xC0 || x >= 0xFE) return false;
    const LeadClass k = leadClass(x);
    std::uint32_t acc = x & k.mask;
    for (unsigned i = 0; i < k.continuations; ++i) {
      if (it == end) return false;
      const std::uint32_t y = *it;
      // The upper bound is needed beside the mask: 0x180 would pass the mask test alone.
      if (y > 0xFF || (y & 0xC0) != 0x80) return false;
      acc = (acc << 6) | (y & 0x3F);
      ++it;
    }
    if (!acceptable(acc, k.smallest)) return false;
  }
  return true;
}

// The single character E9 fails the test and becomes C3 A9; given those two characters, the test
// holds and they come back unchanged.
List<Char> utf8Encode(const List<Char>& s) { return isUTF8Encoded(s) ? s : encodeString(s); }

}  // namespace runecode::list
