#pragma once
// Strict byte strings read as UTF-8 text (namespace runecode::strict).
//
// This header owns the byte-string decoding rule (`detail::decodeRule`), which every
// byte-sequence reader of the library applies unchanged: the generic operations, the view
// type and the lazy view, which reads the same bytes across chunk boundaries. The rule never
// fails: each invalid, overlong, out-of-range or cut-short sequence decodes as U+FFFD with a
// fixed byte count (see `decodeRule`), so no operation here raises on any input.
//
// Results that are parts of the input (`uncons`, `splitAt`, `take`, `drop`, `span`,
// `break_`, `lines`, `linesPrime`) are slices sharing its block; nothing is copied.
// Counts come first, the byte string last; a count of zero or below means no characters,
// and a count beyond the end means all of them.
//
// `foldl` takes a step f(accumulator, c) that returns the next accumulator; a step that
// instead takes the accumulator by lvalue reference and returns nothing updates it in place
// (one call a character, no move of the accumulator), with the same result.
//
// `foldr` hands its function the rest of the fold as a deferred value (`Lazy<A>`), computed
// only if the function forces it: a function that stops early decodes no further. A function
// that always forces it nests one call per character, so long strict folds belong in
// `foldl`, which is a loop.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include <platform/Data/ByteString.hpp>
#include <platform/Data/Lazy.hpp>
#include <platform/Data/List.hpp>
#include <platform/Data/String.hpp>

namespace runecode {

using platform::ByteString;
using platform::Char;
using platform::Int;
using platform::Lazy;
using platform::List;
using platform::String;
using platform::Word8;

namespace detail {

inline constexpr Char kReplacement = 0xFFFD;

// One decoding step: the character and the number of bytes it uses (1 to 4).
struct Decoded {
  Char c;
  unsigned length;
};

constexpr bool isContinuation(int b) noexcept { return b >= 0 && (b & 0xC0) == 0x80; }

// The decoding rule. b0 is the first byte; fetch(k) gives the byte at offset k (called only
// for k = 1, 2, 3 in that order, and only when the case needs it) or -1 when the input ends
// before it. A sequence cut short by a non-continuation byte or by the end takes its lead
// and the continuation bytes accepted so far; a complete form that is overlong, a
// surrogate, U+FFFE/U+FFFF (three-byte form) or above U+10FFFF takes all its bytes.
// An overlong two-byte form takes only its lead byte.
template <class Fetch>
inline Decoded decodeRule(Word8 b0, Fetch&& fetch) {
  if (b0 < 0x80) return {b0, 1};
  if (b0 < 0xC0 || b0 >= 0xF8) return {kReplacement, 1};
  int b1 = fetch(1);
  if (!isContinuation(b1)) return {kReplacement, 1};
  if (b0 < 0xE0) {
    Char v = (Char(b0 & 0x1F) << 6) | Char(b1 & 0x3F);
    if (v < 0x80) return {kReplacement, 1};
    return {v, 2};
  }
  int b2 = fetch(2);
  if (!isContinuation(b2)) return {kReplacement, 2};
  if (b0 < 0xF0) {
    Char v = (Char(b0 & 0x0F) << 12) | (Char(b1 & 0x3F) << 6) | Char(b2 & 0x3F);
    if (v < 0x800 || (v >= 0xD800 && v <= 0xDFFF) || v >= 0xFFFE) return {kReplacement, 3};
    return {v, 3};
  }
  int b3 = fetch(3);
  if (!isContinuation(b3)) return {kReplacement, 3};
  Char v = (Char(b0 & 0x07) << 18) | (Char(b1 & 0x3F) << 12) | (Char(b2 & 0x3F) << 6) | Char(b3 & 0x3F);
  if (v < 0x10000 || v > 0x10FFFF) return {kReplacement, 4};
  return {v, 4};
}

// The rule for a lead byte p[0] >= 0x80 with four bytes in view (no end test). The lead
// byte's range tells the form, so each case tests only its own continuation bytes and
// bounds; the well-formed case of each form comes first.
inline Decoded decodeFour(const Word8* p) noexcept {
  const Char b0 = p[0];
  const Char b1 = p[1];
  const bool c1 = (b1 & 0xC0) == 0x80;
  if (b0 < 0xE0) {
    // A continuation byte in lead position, the overlong leads C0 and C1, or a bad second
    // byte: the lead byte alone.
    if (b0 >= 0xC2 && c1) [[likely]]
      return {((b0 & 0x1F) << 6) | (b1 & 0x3F), 2};
    return {kReplacement, 1};
  }
  // F8..FF lead nothing; a bad second byte breaks a three- or four-byte form at once.
  if (b0 >= 0xF8 || !c1) return {kReplacement, 1};
  const Char b2 = p[2];
  if ((b2 & 0xC0) != 0x80) return {kReplacement, 2};
  if (b0 < 0xF0) {
    const Char v = ((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F);
    if (v >= 0x800 && (v < 0xD800 || v > 0xDFFF) && v < 0xFFFE) [[likely]]
      return {v, 3};
    return {kReplacement, 3};
  }
  const Char b3 = p[3];
  if ((b3 & 0xC0) != 0x80) return {kReplacement, 3};
  const Char v = ((b0 & 0x07) << 18) | ((b1 & 0x3F) << 12) | ((b2 & 0x3F) << 6) | (b3 & 0x3F);
  if (v >= 0x10000 && v <= 0x10FFFF) [[likely]]
    return {v, 4};
  return {kReplacement, 4};
}

// The rule over n > 0 contiguous bytes.
inline Decoded decodeBytes(const Word8* p, std::size_t n) noexcept {
  if (p[0] < 0x80) return {p[0], 1};
  // Four bytes in view: no end test per byte.
  if (n >= 4) return decodeFour(p);
  return decodeRule(p[0], [p, n](std::size_t k) -> int { return k < n ? p[k] : -1; });
}

// One step of a left fold: in place when f takes the accumulator by reference and returns
// nothing, otherwise the accumulator is handed over and replaced by f's result.
template <class F, class A>
inline void foldlStep(F& f, A& z, Char c) {
  if constexpr (std::is_invocable_v<F&, A&, Char> && std::is_void_v<std::invoke_result_t<F&, A&, Char>>) f(z, c);
  else z = f(std::move(z), c);
}

// The left fold over n contiguous bytes, each character handed to f as it is decoded. The
// loop is a function of its own, so that it is compiled with the whole register file to
// itself whatever the caller's code around the fold (f is still inlined into it), and the
// accumulator is its own local (a register for a scalar one).
template <class F, class A>
[[gnu::noinline]] A foldlBytes(F& f, A z, const Word8* p, std::size_t len) {
  const Word8* const end = p + len;
  // While four bytes are in view a lead byte is decoded without end tests.
  if (len >= 4) {
    const Word8* const last4 = end - 4;
    while (p <= last4) {
      const Word8 b0 = *p;
      if (b0 < 0x80) {
        foldlStep(f, z, Char(b0));
        ++p;
        continue;
      }
      const Decoded d = decodeFour(p);
      foldlStep(f, z, d.c);
      p += d.length;
    }
  }
  while (p < end) {
    const Decoded d = decodeBytes(p, static_cast<std::size_t>(end - p));
    foldlStep(f, z, d.c);
    p += d.length;
  }
  return z;
}

// The number of characters that start in p[i..limit), limit <= n, decoded with all n bytes
// in view (eight ASCII bytes at a time where possible); i moves past them.
inline std::size_t countStarting(const Word8* p, std::size_t& i, std::size_t limit, std::size_t n) noexcept {
  std::size_t count = 0;
  while (i < limit) {
    if (i + 8 <= limit) {
      std::uint64_t w;
      std::memcpy(&w, p + i, 8);
      const std::uint64_t high = w & 0x8080808080808080ULL;
      if (high == 0) {
        i += 8;
        count += 8;
        continue;
      }
      // The ASCII bytes before the first byte with its high bit set (little-endian load).
      if (const auto ascii = static_cast<std::size_t>(__builtin_ctzll(high)) / 8; ascii > 0) {
        i += ascii;
        count += ascii;
      }
    }
    i += decodeBytes(p + i, n - i).length;
    ++count;
  }
  return count;
}
inline std::size_t countChars(const Word8* p, std::size_t n) noexcept {
  std::size_t i = 0;
  return countStarting(p, i, n, n);
}

// The UTF-8 form of one character: 1 to 4 bytes by the thresholds 0x80, 0x800 and 0x10000,
// surrogates included (U+D800 is ED A0 80). A value above U+10FFFF, which no byte form can
// hold, is written as U+FFFD.
constexpr Char encodable(Char c) noexcept { return c > 0x10FFFF ? kReplacement : c; }
constexpr unsigned encodedLength(Char c) noexcept {
  c = encodable(c);
  return c < 0x80 ? 1u : c < 0x800 ? 2u : c < 0x10000 ? 3u : 4u;
}
// Writes the form of c at out and returns its length.
inline unsigned writeUtf8(Char c, Word8* out) noexcept {
  c = encodable(c);
  if (c < 0x80) {
    out[0] = static_cast<Word8>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<Word8>(0xC0 + (c >> 6));
    out[1] = static_cast<Word8>(0x80 + (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<Word8>(0xE0 + (c >> 12));
    out[1] = static_cast<Word8>(0x80 + ((c >> 6) & 0x3F));
    out[2] = static_cast<Word8>(0x80 + (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<Word8>(0xF0 + (c >> 18));
  out[1] = static_cast<Word8>(0x80 + ((c >> 12) & 0x3F));
  out[2] = static_cast<Word8>(0x80 + ((c >> 6) & 0x3F));
  out[3] = static_cast<Word8>(0x80 + (c & 0x3F));
  return 4;
}

// A sequence of characters walked twice: counted, then written into a buffer of exactly
// that size.
template <class Range>
ByteString encodeExact(const Range& chars) {
  std::uint64_t total = 0;
  for (Char c : chars) total += encodedLength(c);
  return ByteString::create(static_cast<Int>(total), [&](Word8* out) {
    for (Char c : chars) out += writeUtf8(c, out);
  });
}

// A right fold over any walk: next(s) gives the first character and the rest, or nothing.
// The fold of the rest is handed to f as a deferred value.
template <class A, class F, class S, class Next>
A foldrWith(const std::shared_ptr<F>& f, const std::shared_ptr<const A>& z, const S& s, const Next& next) {
  auto d = next(s);
  if (!d) return *z;
  S rest = std::move(d->second);
  Lazy<A> r = Lazy<A>::delay([f, z, rest, next] { return foldrWith<A, F, S, Next>(f, z, rest, next); });
  return (*f)(d->first, r);
}
template <class A, class F, class S, class Next>
A foldrStart(F&& f, A z, const S& s, Next next) {
  using Fn = std::decay_t<F>;
  return foldrWith<A, Fn, S, Next>(std::make_shared<Fn>(std::forward<F>(f)), std::make_shared<const A>(std::move(z)), s,
                                   next);
}

}  // namespace detail

namespace strict {

inline constexpr Char replacement_char = detail::kReplacement;

// The first character and the bytes it uses; absent only for an empty string.
inline std::optional<std::pair<Char, Int>> decode(const ByteString& s) noexcept {
  if (s.null()) return std::nullopt;
  detail::Decoded d = detail::decodeBytes(s.data(), s.size());
  return std::pair<Char, Int>(d.c, static_cast<Int>(d.length));
}

// The first character and the rest after its bytes.
inline std::optional<std::pair<Char, ByteString>> uncons(const ByteString& s) {
  if (s.null()) return std::nullopt;
  detail::Decoded d = detail::decodeBytes(s.data(), s.size());
  return std::pair<Char, ByteString>(d.c, s.drop(static_cast<Int>(d.length)));
}

// The number of bytes of the first n characters (all bytes when there are fewer). Runs of
// ASCII bytes are skipped in bulk.
inline std::size_t charPrefixBytes(Int n, const ByteString& s) noexcept {
  std::size_t i = 0;
  const std::size_t len = s.size();
  while (n > 0 && i < len) {
    std::size_t run = platform::detail::asciiPrefix(s.data() + i, len - i);
    if (run > 0) {
      if (static_cast<std::uint64_t>(n) <= run) return i + static_cast<std::size_t>(n);
      i += run;
      n -= static_cast<Int>(run);
      continue;
    }
    i += detail::decodeBytes(s.data() + i, len - i).length;
    --n;
  }
  return i;
}

// (the first n characters, the rest).
inline std::pair<ByteString, ByteString> splitAt(Int n, const ByteString& s) {
  return s.splitAt(static_cast<Int>(charPrefixBytes(n, s)));
}
inline ByteString take(Int n, const ByteString& s) { return s.take(static_cast<Int>(charPrefixBytes(n, s))); }
inline ByteString drop(Int n, const ByteString& s) { return s.drop(static_cast<Int>(charPrefixBytes(n, s))); }

// (longest prefix whose characters satisfy p, the rest). p is called on each character in
// order (U+FFFD for each invalid sequence) up to and including the first that fails it.
template <class P>
std::pair<ByteString, ByteString> span(P&& p, const ByteString& s) {
  std::size_t i = 0;
  const std::size_t len = s.size();
  while (i < len) {
    detail::Decoded d = detail::decodeBytes(s.data() + i, len - i);
    if (!p(d.c)) break;
    i += d.length;
  }
  return s.splitAt(static_cast<Int>(i));
}
// (longest prefix whose characters fail p, the rest).
template <class P>
std::pair<ByteString, ByteString> break_(P&& p, const ByteString& s) {
  return span([&p](Char c) { return !p(c); }, s);
}

// f(accumulator, c) for each character from the front; a loop.
template <class A, class F>
A foldl(F&& f, A z, const ByteString& s) {
  return detail::foldlBytes(f, std::move(z), s.data(), s.size());
}

// f(c, rest) from the right: f receives the first character and the fold of the rest as a
// deferred value, computed only if f forces it.
template <class A, class F>
A foldr(F&& f, A z, const ByteString& s) {
  return detail::foldrStart(std::forward<F>(f), std::move(z), s, [](const ByteString& t) { return uncons(t); });
}

// The number of characters.
inline Int length(const ByteString& s) noexcept { return static_cast<Int>(detail::countChars(s.data(), s.size())); }

// The characters, produced on demand: each is decoded when the list is walked to it.
inline List<Char> toString(const ByteString& s) {
  return List<Char>::unfoldr([](const ByteString& t) { return uncons(t); }, s);
}

// The lines, split at each byte 0x0A (found with memchr, never decoded), without / with
// their newline; a final newline adds no empty line. Produced on demand.
List<ByteString> lines(const ByteString& s);
List<ByteString> linesPrime(const ByteString& s);

// A fresh byte string of exactly the UTF-8 bytes of the characters.
inline ByteString fromChar(Char c) {
  Word8 buf[4];
  unsigned n = detail::writeUtf8(c, buf);
  return ByteString::pack(std::span<const Word8>(buf, n));
}
ByteString fromString(const List<Char>& s);
ByteString fromString(std::u32string_view s);

}  // namespace strict
}  // namespace runecode
