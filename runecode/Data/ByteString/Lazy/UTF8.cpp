/*
 * Reads chunked byte strings as UTF-8 text by moving a ChunkCursor over them, and builds such
 * strings from characters. Cutting by characters takes two stages: a walk turns the character
 * count into a byte count, then the byte-level take, drop or splitAt does the cut. Work that can
 * wait sits in delayed values, and where two results depend on one computation they hold the same
 * delayed pair, so it runs once. A cursor has to pass atEnd before it may decode, because that
 * call is what loads the next chunk.
 */
#include <runecode/Data/ByteString/Lazy/UTF8.hpp>

#include <algorithm>

namespace runecode::lazy {

namespace {

using Chunks = List<ByteString>;
using Pair = std::pair<LazyByteString, LazyByteString>;
constexpr Word8 kNewline = 0x0A;
constexpr std::size_t kFirstCapacity = 32;
constexpr std::size_t kMaxCapacity = 4080;

// The bytes of the first n >= 1 characters, or nothing when the input holds fewer. The
// walk stops right after the n-th character: the chunk after it is not produced unless
// decoding that character read into it.
std::optional<std::int64_t> charPrefixBytes(std::int64_t n, const LazyByteString& s) {
  detail::ChunkCursor cur(s);
  std::int64_t a = 0;
  while (n > 0) {
    // Tested only while characters are still wanted, so an input of exactly n characters yields
    // its byte count, not nothing.
    if (cur.atEnd()) return std::nullopt;
    unsigned k = cur.decode().length;
    a += k;
    cur.advance(k);
    --n;
  }
  return a;
}

// The text from the characters left: one chunk of the given capacity, then the rest on
// demand with the next capacity.
Chunks packChunks(List<Char> cs, std::size_t capacity) {
  if (cs.null()) return Chunks();
  std::size_t used = 0;
  ByteString buffer = ByteString::create(static_cast<Int>(capacity), [&](Word8* out) {
    // A character needs up to 4 bytes, so this room test keeps writeUtf8 inside the buffer. With
    // capacity 32 the loop stops once 29 or more bytes are used.
    while (used + 4 <= capacity && !cs.null()) {
      used += detail::writeUtf8(cs.head(), out + used);
      cs = cs.tail();
    }
  });
  // The chunk keeps the whole buffer; the unused end is neither trimmed nor copied.
  ByteString chunk = buffer.take(static_cast<Int>(used));
  if (cs.null()) return Chunks::cons(std::move(chunk), Chunks());
  // Capacities run 32, 64 and so on to 2048, then stay at 4080, since doubling 2048 would pass the
  // limit.
  const std::size_t next = std::min(2 * capacity, kMaxCapacity);
  return Chunks::cons(std::move(chunk), Chunks::delay([cs = std::move(cs), next] { return packChunks(cs, next); }));
}

// The first byte removed from a string that starts with it.
LazyByteString dropFirstByte(const LazyByteString& s) {
  // The string must not be empty, as head is taken unchecked; the caller passes the part that
  // begins at a found newline.
  const Chunks& cs = s.toChunks();
  return LazyByteString::chunk(cs.head().drop(1), LazyByteString(cs.tail()));
}

template <bool KeepNewline>
List<LazyByteString> linesOf(const LazyByteString& s) {
  return List<LazyByteString>::delay([s]() -> List<LazyByteString> {
    if (s.null()) return List<LazyByteString>();
    // The search runs when this list cell is demanded, and reaches only as far as the next
    // newline.
    std::optional<Int> x = s.elemIndex(kNewline);
    if (!x) return List<LazyByteString>::cons(s, List<LazyByteString>());
    const std::int64_t at = *x;
    // Line and rest share this split, so whichever is demanded first pays for it. For "ab\ncd", at
    // is 2: keeping newlines gives "ab\n" and "cd"; otherwise "ab" and "\ncd", whose first byte is
    // dropped later.
    Lazy<Pair> split = Lazy<Pair>::delay([s, at]() -> Pair {
      if (KeepNewline) return s.splitAt(at + 1);
      if (at == 0) return Pair(LazyByteString(), s);
      return s.splitAt(at);
    });
    LazyByteString line = LazyByteString::delay([split] { return split.force().first; });
    List<LazyByteString> rest = List<LazyByteString>::delay([split] {
      const LazyByteString& after = split.force().second;
      return linesOf<KeepNewline>(KeepNewline ? after : dropFirstByte(after));
    });
    return List<LazyByteString>::cons(std::move(line), std::move(rest));
  });
}

// Where `toString` stands: the input from the next character on.
std::optional<std::pair<Char, detail::ChunkCursor>> nextChar(const detail::ChunkCursor& at) {
  detail::ChunkCursor cur = at;
  if (cur.atEnd()) return std::nullopt;
  detail::Decoded d = cur.decode();
  cur.advance(d.length);
  return std::pair<Char, detail::ChunkCursor>(d.c, std::move(cur));
}

}  // namespace

std::optional<Lazy<std::pair<Char, std::int64_t>>> decode(const LazyByteString& s) {
  if (s.null()) return std::nullopt;
  return Lazy<std::pair<Char, std::int64_t>>::delay([s] {
    detail::ChunkCursor cur(s);
    // Called for its effect: a new cursor holds an empty chunk, and this loads the first one. The
    // result is known to be false, since s is not empty.
    cur.atEnd();
    detail::Decoded d = cur.decode();
    return std::pair<Char, std::int64_t>(d.c, static_cast<std::int64_t>(d.length));
  });
}

std::optional<std::pair<Char, LazyByteString>> uncons(const LazyByteString& s) {
  detail::ChunkCursor cur(s);
  if (cur.atEnd()) return std::nullopt;
  detail::Decoded d = cur.decode();
  // The rest is cut from s by byte count, so the cursor is only needed for this one character.
  return std::pair<Char, LazyByteString>(d.c, s.drop(static_cast<Int>(d.length)));
}

Int length(const LazyByteString& s) {
  detail::ChunkCursor cur(s);
  std::size_t n = 0;
  while (!cur.atEnd()) {
    // Counts in bulk up to the last 3 bytes of the chunk, whose characters may cross into the next
    // one and are decoded singly below. In a chunk of 10 ASCII bytes, 7 are counted here and 3 by
    // the loop.
    n += cur.countInChunk();
    // The bulk count can end exactly at the chunk's end, for example after a four-byte character,
    // so the cursor must be put on a byte again before decoding.
    if (cur.atEnd()) break;
    cur.advance(cur.decode().length);
    ++n;
  }
  return static_cast<Int>(n);
}

List<Char> toString(const LazyByteString& s) { return List<Char>::unfoldr(nextChar, detail::ChunkCursor(s)); }

LazyByteString fromString(const List<Char>& s) {
  return LazyByteString(Chunks::delay([s] { return packChunks(s, kFirstCapacity); }));
}

LazyByteString take(std::int64_t n, const LazyByteString& s) {
  if (n <= 0) return LazyByteString();
  return LazyByteString::delay([n, s] {
    std::optional<std::int64_t> a = charPrefixBytes(n, s);
    // No count means s holds fewer than n characters, so all of it is the answer; drop gives the
    // empty string in the same case.
    return a ? s.take(*a) : s;
  });
}

LazyByteString drop(std::int64_t n, const LazyByteString& s) {
  if (n <= 0) return s;
  return LazyByteString::delay([n, s] {
    std::optional<std::int64_t> a = charPrefixBytes(n, s);
    return a ? s.drop(*a) : LazyByteString();
  });
}

std::pair<LazyByteString, LazyByteString> splitAt(std::int64_t n, const LazyByteString& s) {
  if (n <= 0) return {LazyByteString(), s};
  // Both halves capture this one delayed pair, so the characters are counted once even when both
  // are used.
  Lazy<Pair> walk = Lazy<Pair>::delay([n, s]() -> Pair {
    std::optional<std::int64_t> a = charPrefixBytes(n, s);
    if (!a) return Pair(s, LazyByteString());
    return s.splitAt(*a);
  });
  return {LazyByteString::delay([walk] { return walk.force().first; }),
          LazyByteString::delay([walk] { return walk.force().second; })};
}

List<LazyByteString> lines(const LazyByteString& s) { return linesOf<false>(s); }
List<LazyByteString> linesPrime(const LazyByteString& s) { return linesOf<true>(s); }

}  // namespace runecode::lazy
