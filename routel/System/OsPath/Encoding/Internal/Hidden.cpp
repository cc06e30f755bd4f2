/*
 * Turns strings into platform bytes and back along two paths. The value conversions and the POSIX
 * bridges drive a coder obtained from a TextEncoding, while the Windows bridges work on 16-bit
 * units directly through charsToCWchars and cWcharsToChars. The two 16-bit encodings share one
 * encode loop and one decode loop, whose `pairs` flag separates UTF-16LE_b from UCS-2LE. Only
 * encodeWithTE and decodeWithTE turn exceptions into a Left; the bridges let them through.
 */
#include <routel/System/OsPath/Encoding/Internal/Hidden.hpp>

#include <cstring>

#include <platform/Text/Show.hpp>

namespace routel {

using platform::InputUnderflow;
using platform::InvalidSequence;
using platform::OutputUnderflow;
using platform::settleInput;

// ---- the exception ----------------------------------------------------------------------------

String showEncodingException(const EncodingException& e) {
  String out;
  if (const auto& b = e.byte()) {
    out = U"Cannot decode byte '\\x";
    static constexpr char32_t digits[] = U"0123456789abcdef";
    // The high digit is written only when it is not zero, so byte 0x0A shows as \xa and byte 0xFF
    // as \xff.
    if (*b >= 16) out.push_back(digits[*b >> 4]);
    out.push_back(digits[*b & 0xF]);
    out += U"': ";
  } else {
    out = U"Cannot decode input: ";
  }
  out += e.message();
  return out;
}

void EncodingException::showsPrec(int, String& out) const { out += showEncodingException(*this); }
String EncodingException::displayException() const { return showEncodingException(*this); }

}  // namespace routel

// Defined outside namespace routel because a member of a platform specialisation must be defined
// in a namespace that encloses it.
platform::TypeRep platform::Typeable<routel::EncodingException>::typeRep() {
  return platform::detail::cachedTyConRep("routel", "System.OsPath.Encoding.Internal.Hidden", "EncodingException", 0);
}

namespace routel {

// ---- value conversions ----------------------------------------------------------------------------

namespace detail {
ShortByteString encodeThrough(const TextEncoding& enc, std::u32string_view s) {
  TextEncoder coder = enc.mkTextEncoder();
  struct Closer {
    TextEncoder& c;
    // A destructor is noexcept by default; noexcept(false) lets an exception from close on the
    // normal path reach the caller instead of terminating the process.
    ~Closer() noexcept(false) { c.close(); }
  } closer{coder};
  return platform::encodeAllWith(coder, s, [](const Word8* p, std::size_t n) {
    // Copies the n encoded bytes into a string of their own, since the pointer is good only while
    // this action runs.
    return ShortByteString::create(static_cast<Int>(n), [&](Word8* q) { std::memcpy(q, p, n); });
  });
}
String decodeThrough(const TextEncoding& enc, const Word8* bytes, std::size_t len) {
  TextDecoder coder = enc.mkTextDecoder();
  struct Closer {
    TextDecoder& c;
    ~Closer() noexcept(false) { c.close(); }
  } closer{coder};
  return platform::decodeAll(coder, bytes, len);
}
}  // namespace detail

Either<EncodingException, ShortByteString> encodeWithTE(const TextEncoding& enc, std::u32string_view s) {
  // The coder is created, run and closed inside the lambda, so a failure in any of the three steps
  // is handled by catchCoding.
  return detail::catchCoding([&] { return detail::encodeThrough(enc, s); });
}
Either<EncodingException, String> decodeWithTE(const TextEncoding& enc, const ShortByteString& b) {
  return detail::catchCoding([&] { return detail::decodeThrough(enc, b.data(), b.size()); });
}

// ---- UTF-16 in units ------------------------------------------------------------------------------

std::vector<Word16> charsToCWchars(std::u32string_view s) {
  std::vector<Word16> out;
  // A lower bound: each character above U+FFFF adds two units, and the vector then grows by
  // itself.
  out.reserve(s.size());
  for (Char c : s) {
    if (c < 0x10000) {
      out.push_back(static_cast<Word16>(c));
    } else {
      // Subtracting 0x10000 leaves 20 bits, ten for each half: U+1F600 gives n = 0xF600, hence the
      // units 0xD83D and 0xDE00.
      Char n = c - 0x10000;
      out.push_back(static_cast<Word16>(0xD800 + ((n >> 10) & 0x3FF)));
      out.push_back(static_cast<Word16>(0xDC00 + (n & 0x3FF)));
    }
  }
  return out;
}

String cWcharsToChars(std::span<const Word16> units) {
  String out;
  out.reserve(units.size());
  for (std::size_t k = 0; k < units.size(); ++k) {
    Char u1 = units[k];
    // The bounds test must come before units[k + 1] is read. A high surrogate at the end, or one
    // without a low surrogate after it, falls through and is kept as a character of its own.
    if (u1 >= 0xD800 && u1 <= 0xDBFF && k + 1 < units.size() && units[k + 1] >= 0xDC00 && units[k + 1] <= 0xDFFF) {
      out.push_back(((u1 - 0xD800) << 10) + (units[k + 1] - 0xDC00) + 0x10000);
      // Skips the low surrogate just consumed; without this it would be output a second time.
      ++k;
    } else {
      out.push_back(u1);
    }
  }
  return out;
}

// Widens each unit separately, so the pair 0xD83D 0xDE00 stays two characters here where
// cWcharsToChars makes one.
String cWcharsToChars_UCS2(std::span<const Word16> units) { return String(units.begin(), units.end()); }

// ---- the 16-bit encodings ---------------------------------------------------------------------

namespace {
// Characters to units; `pairs` writes characters above U+FFFF as surrogate pairs, otherwise
// they are an invalid sequence.
CodingStep<Char, Word8> encode16(CharBuffer in, ByteBuffer out, bool pairs) {
  // The loop works on local positions: [ir, iw) is the unread input and [ow, os) the free output,
  // counted in characters and bytes respectively.
  Int ir = in.bufL, iw = in.bufR, ow = out.bufR, os = out.bufSize;
  Word8* q = out.bufRaw;
  platform::CodingProgress why = InputUnderflow;
  while (true) {
    if (ir >= iw) break;
    // Two bytes are the least any character needs, so this holds for both branches below; a pair
    // asks for four further down.
    if (os - ow < 2) {
      why = OutputUnderflow;
      break;
    }
    Char c = in.bufRaw[ir];
    if (c < 0x10000) {
      q[ow] = static_cast<Word8>(c);
      q[ow + 1] = static_cast<Word8>(c >> 8);
      ++ir;
      ow += 2;
      continue;
    }
    // The position is not advanced, so bufL still points at the refused character when the step
    // returns.
    if (!pairs) {
      why = InvalidSequence;
      break;
    }
    // Checked before anything is written, so a pair is never split: with two or three bytes free
    // the character stays in the input for the next call.
    if (os - ow < 4) {
      why = OutputUnderflow;
      break;
    }
    Char n = c - 0x10000;
    Char hi = 0xD800 + ((n >> 10) & 0x3FF), lo = 0xDC00 + (n & 0x3FF);
    // Low byte first within each unit, high surrogate before low: U+1F600 becomes 3D D8 00 DE.
    q[ow] = static_cast<Word8>(hi);
    q[ow + 1] = static_cast<Word8>(hi >> 8);
    q[ow + 2] = static_cast<Word8>(lo);
    q[ow + 3] = static_cast<Word8>(lo >> 8);
    ++ir;
    ow += 4;
  }
  // The buffers are by-value parameters, so the final positions must be stored before settleInput
  // and the result take them.
  in.bufL = ir;
  out.bufR = ow;
  return {why, settleInput(in), out};
}

CodingStep<Word8, Char> decode16(ByteBuffer in, CharBuffer out, bool pairs) {
  Int ir = in.bufL, iw = in.bufR, ow = out.bufR, os = out.bufSize;
  const Word8* p = in.bufRaw;
  platform::CodingProgress why = InputUnderflow;
  while (true) {
    // Tested before the input, so a full output buffer reports OutputUnderflow even when no input
    // is left.
    if (ow >= os) {
      why = OutputUnderflow;
      break;
    }
    // A single leftover byte is half a unit; it stays unread and the step ends with
    // InputUnderflow.
    if (ir >= iw || ir + 1 == iw) break;
    Char x1 = static_cast<Char>(p[ir] | (p[ir + 1] << 8));
    // Looking at the second unit needs four bytes, hence the length test before p[ir + 2] and p[ir
    // + 3] are read.
    if (pairs && iw - ir >= 4) {
      Char x2 = static_cast<Char>(p[ir + 2] | (p[ir + 3] << 8));
      if (x1 >= 0xD800 && x1 <= 0xDBFF && x2 >= 0xDC00 && x2 <= 0xDFFF) {
        out.bufRaw[ow++] = (x1 - 0xD800) * 0x400 + (x2 - 0xDC00) + 0x10000;
        ir += 4;
        continue;
      }
    }
    // Reached by ordinary units, by surrogates that form no pair and, without `pairs`, by every
    // unit; the value passes through unchanged.
    out.bufRaw[ow++] = x1;
    ir += 2;
  }
  in.bufL = ir;
  out.bufR = ow;
  return {why, settleInput(in), out};
}
}  // namespace

CodingStep<Char, Word8> utf16le_b_encode(CharBuffer input, ByteBuffer output) { return encode16(input, output, true); }
CodingStep<Word8, Char> utf16le_b_decode(ByteBuffer input, CharBuffer output) { return decode16(input, output, true); }
CodingStep<Char, Word8> ucs2le_encode(CharBuffer input, ByteBuffer output) { return encode16(input, output, false); }
CodingStep<Word8, Char> ucs2le_decode(ByteBuffer input, CharBuffer output) { return decode16(input, output, false); }

TextEncoder utf16le_b_EF(CodingFailureMode mode) { return platform::statelessEncoder(mode, utf16le_b_encode); }
TextDecoder utf16le_b_DF(CodingFailureMode mode) { return platform::statelessDecoder(mode, utf16le_b_decode); }
TextEncoder ucs2le_EF(CodingFailureMode mode) { return platform::statelessEncoder(mode, ucs2le_encode); }
TextDecoder ucs2le_DF(CodingFailureMode mode) { return platform::statelessDecoder(mode, ucs2le_decode); }

TextEncoding mkUTF16le_b(CodingFailureMode mode) {
  // The decoder factory comes before the encoder factory. Both capture the mode by value, so they
  // stay usable after this function returns.
  return TextEncoding{U"UTF-16LE_b", [mode] { return utf16le_b_DF(mode); }, [mode] { return utf16le_b_EF(mode); }};
}
TextEncoding mkUcs2le(CodingFailureMode mode) {
  return TextEncoding{U"UCS-2LE", [mode] { return ucs2le_DF(mode); }, [mode] { return ucs2le_EF(mode); }};
}
const TextEncoding& utf16le_b() {
  // A function-local static is initialised on the first call, once even with several threads, so
  // callers may keep the reference.
  static const TextEncoding e = mkUTF16le_b(platform::ErrorOnCodingFailure);
  return e;
}
const TextEncoding& ucs2le() {
  static const TextEncoding e = mkUcs2le(platform::ErrorOnCodingFailure);
  return e;
}

// ---- bridges --------------------------------------------------------------------------------------

ShortByteString encodeWithBasePosix(std::u32string_view s) {
  return withRoutelPosix(s, [](const Word8* p, std::size_t n) {
    return ShortByteString::create(static_cast<Int>(n), [&](Word8* q) { std::memcpy(q, p, n); });
  });
}

String peekRoutelPosix(const Word8* bytes, std::size_t count) {
  // Asks for the file-system encoding on every call and does not use catchCoding, so a decoding
  // error reaches the caller as an exception.
  return detail::decodeThrough(platform::getFileSystemEncoding(), bytes, count);
}

String decodeWithBasePosix(const ShortByteString& b) { return peekRoutelPosix(b.data(), b.size()); }

ShortByteString encodeWithBaseWindows(std::u32string_view s) {
  return withRoutelWin(s, [](Int n, const Word16* p) {
    // Must build its own string here: the units belong to a vector inside withRoutelWin that is
    // destroyed when that call returns.
    return packWord16(std::span<const Word16>(p, static_cast<std::size_t>(n)));
  });
}

String peekRoutelWin(const Word16* units, Int count) {
  // Must precede the cast below, which would turn a negative count into a huge size.
  if (count <= 0) return String();
  return cWcharsToChars(std::span<const Word16>(units, static_cast<std::size_t>(count)));
}

String decodeWithBaseWindows(const ShortByteString& b) {
  return useAsCWStringLen(b, [](const Word16* p, Int n) { return peekRoutelWin(p, n); });
}

}  // namespace routel

namespace routel::detail {
void literal_text_is_not_well_formed_utf8() {}
}  // namespace routel::detail
