#pragma once
// Lazy byte strings read as UTF-8 text (namespace runecode::lazy).
//
// Every character and every byte count is the one the byte-string rule
// (runecode/Data/ByteString/UTF8.hpp) gives for the bytes of all chunks taken in order:
// where the chunks are cut never changes a result, only which chunks get produced, and when.
// A character whose bytes lie in several chunks produces the later chunks one at a time, only
// as far as the rule reads (at most three chunks beyond the one holding the lead byte).
//
// What is produced when:
//  - `decode` produces the first chunk to tell an empty input from a non-empty one; the
//    (character, count) pair is a deferred value, computed once when first forced.
//  - `uncons` decodes the first character before answering; the rest is deferred.
//  - `toString` is produced on demand, one character per cell; `foldr` hands its function
//    the rest of the fold as a deferred value (a function that always forces it nests one
//    call per character: long strict folds belong in `foldl`).
//  - `length`, `foldl`, `span` and `break_` run to their end (or stop) when called, in
//    constant stack space; the test of `span` receives each character as a plain value.
//  - `take`, `drop` and `splitAt` return at once and count when their result is first
//    walked (once; the two halves of `splitAt` share one walk); the walk stops after the
//    n-th character, so an endless input is fine when it holds n characters.
//  - `lines` and `linesPrime` find newlines by byte search, never decoding; each line and
//    the rest of the list are computed when reached.
// Results share the input's chunks; a cut inside a chunk shares it as two slices.
//
// A failure raised while producing a chunk, or by a caller's function, reaches whoever
// demanded the result; nothing is caught.
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include <platform/Data/ByteString/Lazy.hpp>
#include <runecode/Data/ByteString/UTF8.hpp>

namespace runecode {

using platform::LazyByteString;

namespace detail {

// A position in a lazy byte string: the current chunk, an offset in it, and the chunks after
// it. Moving past the end of a chunk produces the next one only when a byte is needed.
class ChunkCursor {
 public:
  explicit ChunkCursor(const LazyByteString& s) : rest_(s.toChunks()) {}

  // Whether the input has ended here; otherwise the cursor stands on a byte afterwards.
  bool atEnd() {
    while (off_ >= chunk_.size()) {
      if (rest_.null()) return true;
      off_ -= chunk_.size();
      chunk_ = rest_.head();
      rest_ = rest_.tail();
    }
    return false;
  }
  // The character at the cursor; the cursor must stand on a byte (atEnd() was false).
  Decoded decode() const {
    const std::size_t n = chunk_.size() - off_;
    const Word8* p = chunk_.data() + off_;
    if (n >= 4) return decodeBytes(p, n);
    // The bytes after the lead may lie in later chunks: produce them one at a time.
    ByteString look = chunk_;
    std::size_t pos = off_;
    List<ByteString> next = rest_;
    return decodeRule(p[0], [&](std::size_t) -> int {
      ++pos;
      if (pos >= look.size()) {
        if (next.null()) return -1;
        look = next.head();
        next = next.tail();
        pos = 0;
      }
      return look[pos];
    });
  }
  // Moves past k bytes that decode() covered.
  void advance(std::size_t k) noexcept { off_ += k; }
  // Counts the characters that start in the current chunk and lie wholly inside it, and
  // moves past them; stops before a character that may reach into the next chunk.
  std::size_t countInChunk() noexcept {
    // A character starting 4 or more bytes before the end cannot leave the chunk.
    if (chunk_.size() - off_ < 4) return 0;
    return countStarting(chunk_.data(), off_, chunk_.size() - 3, chunk_.size());
  }

 private:
  ByteString chunk_;
  std::size_t off_ = 0;
  List<ByteString> rest_;
};

}  // namespace detail

namespace lazy {

inline constexpr Char replacement_char = detail::kReplacement;

// The first character and its byte count, as a deferred pair; absent only for an empty input.
std::optional<Lazy<std::pair<Char, std::int64_t>>> decode(const LazyByteString& s);
// The first character (decoded now) and the rest of the input (deferred).
std::optional<std::pair<Char, LazyByteString>> uncons(const LazyByteString& s);
// The number of characters; produces every chunk.
Int length(const LazyByteString& s);
// The characters, produced on demand.
List<Char> toString(const LazyByteString& s);
// The UTF-8 bytes of the characters, in chunks of their own made on demand: capacities 32,
// 64, ... up to 4080 bytes, each holding whole characters while four bytes of room remain
// (a full chunk holds capacity - 3 to capacity bytes; the unused end of its buffer is kept,
// not trimmed or copied). Producing a chunk walks the characters one list cell beyond the
// last it holds, to learn whether the text goes on; a list cell carries its character, so
// that character is computed then too.
LazyByteString fromString(const List<Char>& s);

// f(accumulator, c) for each character from the front; a loop (an in-place step as for the
// strict form).
template <class A, class F>
A foldl(F&& f, A z, const LazyByteString& s) {
  detail::ChunkCursor cur(s);
  while (!cur.atEnd()) {
    detail::Decoded d = cur.decode();
    detail::foldlStep(f, z, d.c);
    cur.advance(d.length);
  }
  return z;
}

// f(c, rest) from the right: f receives the first character and the fold of the rest as a
// deferred value, computed only if f forces it.
template <class A, class F>
A foldr(F&& f, A z, const LazyByteString& s) {
  return detail::foldrStart(std::forward<F>(f), std::move(z), s, [](const LazyByteString& t) { return uncons(t); });
}

// The bytes of the first n characters / the rest after them / both from one walk.
LazyByteString take(std::int64_t n, const LazyByteString& s);
LazyByteString drop(std::int64_t n, const LazyByteString& s);
std::pair<LazyByteString, LazyByteString> splitAt(std::int64_t n, const LazyByteString& s);

// The byte count of the longest leading run of characters satisfying p. p is called in
// order on each character (U+FFFD for an invalid sequence) up to and including the first
// that fails it.
template <class P>
std::int64_t spanBytes(P& p, const LazyByteString& s) {
  detail::ChunkCursor cur(s);
  std::int64_t a = 0;
  while (!cur.atEnd()) {
    detail::Decoded d = cur.decode();
    if (!p(d.c)) break;
    a += d.length;
    cur.advance(d.length);
  }
  return a;
}
// (longest prefix whose characters satisfy p, the rest); the rest is the input itself when
// the prefix is empty.
template <class P>
std::pair<LazyByteString, LazyByteString> span(P&& p, const LazyByteString& s) {
  std::int64_t a = spanBytes(p, s);
  if (a == 0) return {LazyByteString(), s};
  return s.splitAt(a);
}
// (longest prefix whose characters fail p, the rest).
template <class P>
std::pair<LazyByteString, LazyByteString> break_(P&& p, const LazyByteString& s) {
  return span([&p](Char c) { return !p(c); }, s);
}

// The lines, split at each byte 0x0A, without / with their newline; a final newline adds no
// empty line.
List<LazyByteString> lines(const LazyByteString& s);
List<LazyByteString> linesPrime(const LazyByteString& s);

}  // namespace lazy
}  // namespace runecode
