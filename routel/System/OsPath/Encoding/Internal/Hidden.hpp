#pragma once
// Encodings of the platform strings: the encoding exception, the 16-bit little-endian
// encodings "UTF-16LE_b" and "UCS-2LE", the UTF-16 conversion between characters and units,
// conversions that report failure as a value, and the file-system encoding bridges.
//
// `EncodingException` (alternative `EncodingError`: message, optional byte) displays as
// "Cannot decode input: <message>", or with a byte b as "Cannot decode byte '\x<b in
// lower-case hex>': <message>" (the same words also when the failure arose while encoding).
// The platform's printing (`show`, `showsPrec`, `showList`) gives the same text, never
// parenthesised; a list prints as "[" then the texts separated by "," then "]". Its type
// representation is "EncodingException" of module System.OsPath.Encoding.Internal.Hidden.
//
// `encodeWithTE` and `decodeWithTE` turn every failure of the conversion into
// `Left (EncodingError (display text) Nothing)`, except asynchronous exceptions (task
// cancellation) and memory exhaustion, which pass unchanged.
//
// The POSIX bridges use the process's file-system encoding (the environment's code set,
// undecodable bytes as the escapes U+DC80..U+DCFF, so every name round-trips) and let its
// coding errors (IOError) pass unchanged; the Windows bridges use UTF-16 units and never
// fail. None adds or expects a terminating zero.
#include <cxxabi.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Data/ByteString/Short.hpp>
#include <platform/Data/Either.hpp>
#include <platform/Data/String.hpp>
#include <platform/Data/Typeable.hpp>
#include <platform/System/IO/Encoding.hpp>
#include <platform/Text/Show.hpp>
#include <faultline/Control/Monad/Catch.hpp>
#include <platform/Language/Reflect/Lift.hpp>
#include <platform/Language/Reflect/Quote.hpp>
#include <routel/System/OsPath/Data/ByteString/Short/Internal/Hidden.hpp>

namespace routel {

using platform::Either;
using platform::TextEncoding;

// ---- the exception ----------------------------------------------------------------------------
class EncodingException final : public platform::ExceptionBase<EncodingException> {
 public:
  EncodingException(String message, std::optional<Word8> byte) : message_(std::move(message)), byte_(byte) {}
  const String& message() const noexcept { return message_; }
  const std::optional<Word8>& byte() const noexcept { return byte_; }

  // Ignores the precedence: the display text.
  void showsPrec(int precedence, String& out) const override;
  String displayException() const override;

  friend bool operator==(const EncodingException& a, const EncodingException& b) {
    return a.message_ == b.message_ && a.byte_ == b.byte_;
  }

 private:
  String message_;
  std::optional<Word8> byte_;
};
inline EncodingException EncodingError(String message, std::optional<Word8> byte = std::nullopt) {
  return EncodingException(std::move(message), byte);
}
String showEncodingException(const EncodingException& e);

// ---- conversions reporting failure as a value ---------------------------------------------------
namespace detail {
// Runs a conversion; its failures become Left with their display text. Asynchronous
// exceptions, memory exhaustion and the runtime's forced unwinding pass through.
template <class F>
auto catchCoding(F&& f) -> Either<EncodingException, decltype(f())> {
  using R = decltype(f());
  std::optional<String> failure;
  try {
    return Either<EncodingException, R>::right(f());
  } catch (const std::bad_alloc&) {
    throw;
  } catch (abi::__forced_unwind&) {
    throw;
  } catch (...) {
    platform::SomeException e = platform::SomeException::current();
    if (platform::isAsyncException(e)) throw;
    failure = e.displayException();
  }
  return Either<EncodingException, R>::left(EncodingError(std::move(*failure)));
}
// The computation of M that gives a Right's value, or throws a Left's exception with
// throwM and the given call-site record.
template <class M, class A>
auto returnOrThrow(const Either<EncodingException, A>& r, const CallStack& cs) {
  using MA = decltype(faultline::throwM<M, A>(cs, std::declval<const EncodingException&>()));
  if (r.isLeft()) return MA(faultline::throwM<M, A>(cs, r.leftValue()));
  return MA(platform::Monad<M>::return_(r.rightValue()));
}
// A literal quoter for expressions: encode(text) gives the Either of a liftable value; a
// Left fails with its display text.
template <class Encode>
platform::QuasiQuoter encodingQuoter(Encode encode) {
  return platform::expressionOnly([encode](const String& text) -> platform::Q<platform::Exp> {
    auto r = encode(text);
    if (r.isLeft()) return platform::fail<platform::Exp>(showEncodingException(r.leftValue()));
    return platform::lift(r.rightValue());
  });
}
// Compile-time literals: the UTF-8 text of a narrow string literal, checked while the
// program is compiled. An ill-formed text calls this function, which is not constexpr, so
// compilation fails naming it.
void literal_text_is_not_well_formed_utf8();
template <std::size_t N>
struct Utf8Literal {
  char bytes[N] = {};
  std::size_t units = 0;   // UTF-16 units of the text
  Word16 utf16[N] = {};
  consteval Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
    std::size_t i = 0, n = N - 1;
    while (i < n) {
      unsigned b = static_cast<unsigned char>(s[i]);
      unsigned len = b < 0x80 ? 1 : (b >= 0xC2 && b <= 0xDF) ? 2 : (b >= 0xE0 && b <= 0xEF) ? 3 : (b >= 0xF0 && b <= 0xF4) ? 4 : 0;
      if (len == 0 || i + len > n) literal_text_is_not_well_formed_utf8();
      char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
      for (unsigned k = 1; k < len; ++k) {
        unsigned x = static_cast<unsigned char>(s[i + k]);
        if ((x & 0xC0) != 0x80) literal_text_is_not_well_formed_utf8();
        c = (c << 6) | (x & 0x3F);
      }
      bool overlong = (len == 3 && c < 0x800) || (len == 4 && c < 0x10000);
      if (overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) literal_text_is_not_well_formed_utf8();
      if (c < 0x10000) {
        utf16[units++] = static_cast<Word16>(c);
      } else {
        utf16[units++] = static_cast<Word16>(0xD800 + ((c - 0x10000) >> 10));
        utf16[units++] = static_cast<Word16>(0xDC00 + ((c - 0x10000) & 0x3FF));
      }
      i += len;
    }
  }
  std::string_view utf8() const noexcept { return std::string_view(bytes, N - 1); }
};
// The whole string through a fresh encoder (closed on every exit), and back.
ShortByteString encodeThrough(const TextEncoding& enc, std::u32string_view s);
String decodeThrough(const TextEncoding& enc, const Word8* bytes, std::size_t len);
}  // namespace detail

Either<EncodingException, ShortByteString> encodeWithTE(const TextEncoding& enc, std::u32string_view s);
Either<EncodingException, String> decodeWithTE(const TextEncoding& enc, const ShortByteString& b);

// ---- UTF-16 in 16-bit units ---------------------------------------------------------------------
inline constexpr Word16 wNUL = 0;
// Characters to units: a character above U+FFFF as a surrogate pair, every other one
// (surrogate code points included) as itself.
std::vector<Word16> charsToCWchars(std::u32string_view s);
// Units to characters, pairing a high surrogate with a following low one; never fails.
String cWcharsToChars(std::span<const Word16> units);
// One character a unit.
String cWcharsToChars_UCS2(std::span<const Word16> units);

// ---- the 16-bit encodings ---------------------------------------------------------------------
using platform::ByteBuffer;
using platform::CharBuffer;
using platform::CodingFailureMode;
using platform::CodingStep;
using platform::TextDecoder;
using platform::TextEncoder;

// Coding steps: UTF-16LE_b passes lone surrogates in both directions; UCS-2LE writes one unit
// a character (refusing characters above U+FFFF) and reads one character a unit.
CodingStep<Char, Word8> utf16le_b_encode(CharBuffer input, ByteBuffer output);
CodingStep<Word8, Char> utf16le_b_decode(ByteBuffer input, CharBuffer output);
CodingStep<Char, Word8> ucs2le_encode(CharBuffer input, ByteBuffer output);
CodingStep<Word8, Char> ucs2le_decode(ByteBuffer input, CharBuffer output);

TextEncoder utf16le_b_EF(CodingFailureMode mode);
TextDecoder utf16le_b_DF(CodingFailureMode mode);
TextEncoder ucs2le_EF(CodingFailureMode mode);
TextDecoder ucs2le_DF(CodingFailureMode mode);
// Named "UTF-16LE_b" and "UCS-2LE" whatever the mode.
TextEncoding mkUTF16le_b(CodingFailureMode mode);
TextEncoding mkUcs2le(CodingFailureMode mode);
// In the error mode, built once.
const TextEncoding& utf16le_b();
const TextEncoding& ucs2le();

// ---- file-system bridges ------------------------------------------------------------------------
// Calls action(pointer, byte count) with the string in the file-system encoding; the memory
// lives until the action returns.
template <class F>
decltype(auto) withRoutelPosix(std::u32string_view s, F&& action) {
  TextEncoding enc = platform::getFileSystemEncoding();
  TextEncoder coder = enc.mkTextEncoder();
  struct Closer {
    TextEncoder& c;
    ~Closer() { c.close(); }
  } closer{coder};
  return platform::encodeAllWith(coder, s, std::forward<F>(action));
}
ShortByteString encodeWithBasePosix(std::u32string_view s);
String peekRoutelPosix(const Word8* bytes, std::size_t count);
String decodeWithBasePosix(const ShortByteString& b);

// Calls action(unit count, pointer) with the UTF-16 units of the string.
template <class F>
decltype(auto) withRoutelWin(std::u32string_view s, F&& action) {
  std::vector<Word16> units = charsToCWchars(s);
  return std::forward<F>(action)(static_cast<Int>(units.size()), static_cast<const Word16*>(units.data()));
}
ShortByteString encodeWithBaseWindows(std::u32string_view s);
// A count of 0 or less gives the empty string without reading memory.
String peekRoutelWin(const Word16* units, Int count);
String decodeWithBaseWindows(const ShortByteString& b);

}  // namespace routel

namespace platform {

// The type representation: "EncodingException" of this module, package "routel".
template <>
struct Typeable<routel::EncodingException> {
  static TypeRep typeRep();
};

}  // namespace platform
