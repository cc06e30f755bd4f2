#pragma once
// UTF-8 character operations written once over any byte sequence (namespace
// runecode::generic).
//
// `UTF8Bytes<B>` is the class of byte sequences: its `Index` type counts bytes, and its slots
// are, in order, `bsplit`, `bdrop`, `buncons`, `elemIndex`, `empty`, `null`, `pack`, `tail`.
// Instances: strict byte strings (`Int`), lazy byte strings (`std::int64_t`) and on-demand
// byte lists `List<Word8>` (`Int`). Only `tail` can fail: on an empty sequence it stops with
// the empty-sequence error for "tail" ("Data.ByteString.tail: empty ByteString",
// "Data.ByteString.Lazy.tail: empty ByteString", "Prelude.tail: empty list"); the
// operations below never apply it to an empty sequence.
//
// The operations mean what those of runecode::strict mean, for every instance, and decode by
// the same rule. The generic forms fetch every byte through `buncons`; for strict and lazy
// byte strings the walks run over the concrete representation instead (same results).
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include <platform/Data/ByteString/Lazy.hpp>
#include <runecode/Codec/Binary/UTF8/String.hpp>
#include <runecode/Data/ByteString/Lazy/UTF8.hpp>
#include <runecode/Data/ByteString/UTF8.hpp>

namespace runecode {

template <class B>
struct UTF8Bytes {
  static constexpr bool isInstance = false;
};

// An instance: the class says so, and its byte counts are integers (the walks use the
// constants 0 to 4, addition, subtraction and <=).
template <class B>
concept UTF8BytesInstance = UTF8Bytes<B>::isInstance && std::signed_integral<typename UTF8Bytes<B>::Index>;

namespace detail {
[[noreturn]] void emptyTail(const char* typeModule);
}

template <>
struct UTF8Bytes<ByteString> {
  static constexpr bool isInstance = true;
  using Index = Int;
  static std::pair<ByteString, ByteString> bsplit(Index n, const ByteString& s) noexcept { return s.splitAt(n); }
  static ByteString bdrop(Index n, const ByteString& s) noexcept { return s.drop(n); }
  static std::optional<std::pair<Word8, ByteString>> buncons(const ByteString& s) { return s.uncons(); }
  static std::optional<Index> elemIndex(Word8 b, const ByteString& s) noexcept { return s.elemIndex(b); }
  static ByteString empty() noexcept { return ByteString(); }
  static bool null(const ByteString& s) noexcept { return s.null(); }
  static ByteString pack(const List<Word8>& bytes) {
    std::vector<Word8> v = bytes.toVector();
    return ByteString::pack(std::span<const Word8>(v));
  }
  static ByteString tail(const ByteString& s) {
    if (s.null()) detail::emptyTail("Data.ByteString");
    return s.drop(1);
  }
};

template <>
struct UTF8Bytes<LazyByteString> {
  static constexpr bool isInstance = true;
  using Index = std::int64_t;
  static std::pair<LazyByteString, LazyByteString> bsplit(Index n, const LazyByteString& s) { return s.splitAt(n); }
  static LazyByteString bdrop(Index n, const LazyByteString& s) { return s.drop(n); }
  static std::optional<std::pair<Word8, LazyByteString>> buncons(const LazyByteString& s) { return s.uncons(); }
  static std::optional<Index> elemIndex(Word8 b, const LazyByteString& s) { return s.elemIndex(b); }
  static LazyByteString empty() noexcept { return LazyByteString(); }
  static bool null(const LazyByteString& s) { return s.null(); }
  static LazyByteString pack(const List<Word8>& bytes) { return LazyByteString::pack(bytes, 32); }
  // The first chunk less its first byte, then the chunks after it.
  static LazyByteString tail(const LazyByteString& s) {
    if (s.null()) detail::emptyTail("Data.ByteString.Lazy");
    const List<ByteString>& cs = s.toChunks();
    return LazyByteString::chunk(cs.head().drop(1), LazyByteString(cs.tail()));
  }
};

template <>
struct UTF8Bytes<List<Word8>> {
  static constexpr bool isInstance = true;
  using Index = Int;
  static std::pair<List<Word8>, List<Word8>> bsplit(Index n, const List<Word8>& s) { return {s.take(n), s.drop(n)}; }
  static List<Word8> bdrop(Index n, const List<Word8>& s) { return s.drop(n); }
  static std::optional<std::pair<Word8, List<Word8>>> buncons(const List<Word8>& s) {
    if (s.null()) return std::nullopt;
    return std::pair<Word8, List<Word8>>(s.head(), s.tail());
  }
  static std::optional<Index> elemIndex(Word8 b, const List<Word8>& s) {
    Index i = 0;
    for (Word8 x : s) {
      if (x == b) return i;
      ++i;
    }
    return std::nullopt;
  }
  static List<Word8> empty() noexcept { return List<Word8>(); }
  static bool null(const List<Word8>& s) { return s.null(); }
  static List<Word8> pack(const List<Word8>& bytes) { return bytes; }
  static List<Word8> tail(const List<Word8>& s) { return s.tail(); }
};

namespace generic {

inline constexpr Char replacement_char = detail::kReplacement;

template <class B>
using Index = typename UTF8Bytes<B>::Index;

namespace detail_walk {

template <class B>
inline constexpr bool isStrict = std::is_same_v<B, ByteString>;
template <class B>
inline constexpr bool isLazy = std::is_same_v<B, LazyByteString>;

// The rule over bytes fetched one by one with buncons.
template <UTF8BytesInstance B>
std::optional<detail::Decoded> decodeFront(const B& s) {
  using C = UTF8Bytes<B>;
  if constexpr (isStrict<B>) {
    if (s.null()) return std::nullopt;
    return detail::decodeBytes(s.data(), s.size());
  } else if constexpr (isLazy<B>) {
    detail::ChunkCursor cur(s);
    if (cur.atEnd()) return std::nullopt;
    return cur.decode();
  } else {
    auto first = C::buncons(s);
    if (!first) return std::nullopt;
    B after = std::move(first->second);
    return detail::decodeRule(first->first, [&after](std::size_t) -> int {
      auto next = C::buncons(after);
      if (!next) return -1;
      after = std::move(next->second);
      return next->first;
    });
  }
}

}  // namespace detail_walk

// The first character and the bytes it uses; absent only for an empty sequence.
template <UTF8BytesInstance B>
std::optional<std::pair<Char, Index<B>>> decode(const B& s) {
  auto d = detail_walk::decodeFront(s);
  if (!d) return std::nullopt;
  return std::pair<Char, Index<B>>(d->c, static_cast<Index<B>>(d->length));
}

// The first character and the rest after its bytes.
template <UTF8BytesInstance B>
std::optional<std::pair<Char, B>> uncons(const B& s) {
  auto d = detail_walk::decodeFront(s);
  if (!d) return std::nullopt;
  return std::pair<Char, B>(d->c, UTF8Bytes<B>::bdrop(static_cast<Index<B>>(d->length), s));
}

// (the first n characters, the rest); n <= 0 gives (empty, s), n beyond the end (s, empty).
template <UTF8BytesInstance B>
std::pair<B, B> splitAt(Index<B> n, const B& s) {
  using C = UTF8Bytes<B>;
  if constexpr (detail_walk::isStrict<B>) {
    return strict::splitAt(n, s);
  } else if constexpr (detail_walk::isLazy<B>) {
    return lazy::splitAt(n, s);
  } else {
    if (n <= 0) return {C::empty(), s};
    Index<B> a = 0;
    B t = s;
    for (Index<B> k = n; k > 0; --k) {
      auto d = detail_walk::decodeFront(t);
      if (!d) return {s, C::empty()};
      a += static_cast<Index<B>>(d->length);
      t = C::bdrop(static_cast<Index<B>>(d->length), t);
    }
    return C::bsplit(a, s);
  }
}
template <UTF8BytesInstance B>
B take(Index<B> n, const B& s) {
  if constexpr (detail_walk::isStrict<B>) return strict::take(n, s);
  else if constexpr (detail_walk::isLazy<B>) return lazy::take(n, s);
  else return splitAt(n, s).first;
}
template <UTF8BytesInstance B>
B drop(Index<B> n, const B& s) {
  if constexpr (detail_walk::isStrict<B>) return strict::drop(n, s);
  else if constexpr (detail_walk::isLazy<B>) return lazy::drop(n, s);
  else return splitAt(n, s).second;
}

// (longest prefix whose characters satisfy p, the rest).
template <UTF8BytesInstance B, class P>
std::pair<B, B> span(P&& p, const B& s) {
  using C = UTF8Bytes<B>;
  if constexpr (detail_walk::isStrict<B>) {
    return strict::span(p, s);
  } else if constexpr (detail_walk::isLazy<B>) {
    return lazy::span(p, s);
  } else {
    Index<B> a = 0;
    B t = s;
    while (auto d = detail_walk::decodeFront(t)) {
      if (!p(d->c)) break;
      a += static_cast<Index<B>>(d->length);
      t = C::bdrop(static_cast<Index<B>>(d->length), t);
    }
    if (a == 0) return {C::empty(), s};
    return C::bsplit(a, s);
  }
}
template <UTF8BytesInstance B, class P>
std::pair<B, B> break_(P&& p, const B& s) {
  return span([&p](Char c) { return !p(c); }, s);
}

// f(accumulator, c) for each character from the front; a loop.
template <UTF8BytesInstance B, class A, class F>
A foldl(F&& f, A z, const B& s) {
  if constexpr (detail_walk::isStrict<B>) {
    return strict::foldl(f, std::move(z), s);
  } else if constexpr (detail_walk::isLazy<B>) {
    return lazy::foldl(f, std::move(z), s);
  } else {
    B t = s;
    while (auto d = detail_walk::decodeFront(t)) {
      runecode::detail::foldlStep(f, z, d->c);
      t = UTF8Bytes<B>::bdrop(static_cast<Index<B>>(d->length), t);
    }
    return z;
  }
}

// f(c, rest) from the right; the rest is a deferred value computed only if f forces it.
template <UTF8BytesInstance B, class A, class F>
A foldr(F&& f, A z, const B& s) {
  if constexpr (detail_walk::isStrict<B>) return strict::foldr(std::forward<F>(f), std::move(z), s);
  else if constexpr (detail_walk::isLazy<B>) return lazy::foldr(std::forward<F>(f), std::move(z), s);
  else return detail::foldrStart(std::forward<F>(f), std::move(z), s, [](const B& t) { return uncons(t); });
}

// The number of characters.
template <UTF8BytesInstance B>
Index<B> length(const B& s) {
  if constexpr (detail_walk::isStrict<B>) {
    return strict::length(s);
  } else if constexpr (detail_walk::isLazy<B>) {
    return lazy::length(s);
  } else {
    Index<B> n = 0;
    B t = s;
    while (auto d = detail_walk::decodeFront(t)) {
      ++n;
      t = UTF8Bytes<B>::bdrop(static_cast<Index<B>>(d->length), t);
    }
    return n;
  }
}

// The characters, produced on demand.
template <UTF8BytesInstance B>
List<Char> toString(const B& s) {
  if constexpr (detail_walk::isStrict<B>) return strict::toString(s);
  else if constexpr (detail_walk::isLazy<B>) return lazy::toString(s);
  else return List<Char>::unfoldr([](const B& t) { return uncons(t); }, s);
}

namespace detail_walk {
template <class B, bool KeepNewline>
List<B> linesOf(const B& s) {
  using C = UTF8Bytes<B>;
  return List<B>::unfoldr(
      [](const B& t) -> std::optional<std::pair<B, B>> {
        if (C::null(t)) return std::nullopt;
        std::optional<Index<B>> i = C::elemIndex(0x0A, t);
        if (!i) return std::pair<B, B>(t, C::empty());
        if (KeepNewline) return C::bsplit(*i + 1, t);
        auto [x, y] = C::bsplit(*i, t);
        return std::pair<B, B>(std::move(x), C::tail(y));
      },
      s);
}
}  // namespace detail_walk

// The lines, split at each byte 0x0A (found by byte search), without / with their newline.
template <UTF8BytesInstance B>
List<B> lines(const B& s) {
  if constexpr (detail_walk::isStrict<B>) return strict::lines(s);
  else if constexpr (detail_walk::isLazy<B>) return lazy::lines(s);
  else return detail_walk::linesOf<B, false>(s);
}
template <UTF8BytesInstance B>
List<B> linesPrime(const B& s) {
  if constexpr (detail_walk::isStrict<B>) return strict::linesPrime(s);
  else if constexpr (detail_walk::isLazy<B>) return lazy::linesPrime(s);
  else return detail_walk::linesOf<B, true>(s);
}

// The sequence holding the UTF-8 bytes of the characters (`pack` of the encoded list).
template <UTF8BytesInstance B>
B fromString(const List<Char>& s) {
  if constexpr (detail_walk::isStrict<B>) return strict::fromString(s);
  else return UTF8Bytes<B>::pack(list::encode(s));
}
template <UTF8BytesInstance B>
B fromString(std::u32string_view s) {
  if constexpr (detail_walk::isStrict<B>) {
    return strict::fromString(s);
  } else {
    return fromString<B>(List<Char>::fromVector(std::vector<Char>(s.begin(), s.end())));
  }
}

}  // namespace generic
}  // namespace runecode
