/*
 * Builds, cuts, searches and compares byte strings held either as one strict chunk in `one_` or as
 * a list of chunks in `chunks_`. Methods that read `chunks_` directly first deal with `one_`,
 * because the list of a one-chunk string may not have been made yet; the others go through
 * `toChunks` or `firstChunk`, which handle both forms. Delayed results capture the list they walk,
 * so they don't depend on the object they came from. Walks rely on no chunk being empty, and code
 * that makes chunks has to keep it so.
 */
#include <platform/Data/ByteString/Lazy.hpp>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {
constexpr const char* kModule = "Data.ByteString.Lazy";
using Chunks = List<ByteString>;

// The chunks from the first that is not wholly dropped: (that chunk's list, bytes still to
// drop from it). Walks with a loop.
Chunks dropChunks(Chunks xs, std::size_t& n) {
  // On return n is the offset inside the first chunk of the result, below that chunk's size, or
  // what was left over if the list ran out. With chunks of 3 and 4 bytes, n = 5 stops at the
  // second chunk with n = 2, while n = 3 stops there with n = 0.
  while (n > 0 && !xs.null()) {
    const ByteString& c = xs.head();
    if (c.size() > n) break;
    n -= c.size();
    xs = xs.tail();
  }
  return xs;
}
}  // namespace

LazyByteString LazyByteString::pack(std::span<const Word8> bytes) {
  if (bytes.empty()) return LazyByteString();
  if (bytes.size() <= static_cast<std::size_t>(defaultChunkSize)) return LazyByteString(ByteString::pack(bytes));
  std::vector<ByteString> parts;
  const std::size_t step = static_cast<std::size_t>(defaultChunkSize);
  for (std::size_t off = 0; off < bytes.size(); off += step) {
    parts.push_back(ByteString::pack(bytes.subspan(off, std::min(step, bytes.size() - off))));
  }
  return LazyByteString(Chunks::fromVector(std::move(parts)));
}

namespace {
Chunks packListFrom(List<Word8> bytes, std::size_t size) {
  std::vector<Word8> part;
  part.reserve(size);
  while (part.size() < size && !bytes.null()) {
    part.push_back(bytes.head());
    bytes = bytes.tail();
  }
  // Since size is at least 1, nothing was gathered only if the list had already ended.
  if (part.empty()) return Chunks();
  ByteString c = ByteString::pack(std::span<const Word8>(part));
  if (bytes.null()) return Chunks::cons(std::move(c), Chunks());
  const std::size_t next = std::min(2 * size, static_cast<std::size_t>(defaultChunkSize));
  // The delay makes each call build a single chunk, so a long or endless list doesn't recurse
  // here. From a size of 32, 100 bytes come out as chunks of 32, 64 and 4, if the cap is at least
  // 64.
  return Chunks::cons(std::move(c), Chunks::delay([bytes = std::move(bytes), next] { return packListFrom(bytes, next); }));
}
}  // namespace

LazyByteString LazyByteString::pack(const List<Word8>& bytes, Int firstChunk) {
  // The lower bound matters: with a size of 0 `packListFrom` would gather nothing and end a
  // non-empty list as the empty string.
  const std::size_t first = static_cast<std::size_t>(
      std::clamp<Int>(firstChunk, 1, defaultChunkSize));
  return LazyByteString(Chunks::delay([bytes, first] { return packListFrom(bytes, first); }));
}

LazyByteString LazyByteString::fromChunks(std::span<const ByteString> chunks) {
  std::vector<ByteString> kept;
  kept.reserve(chunks.size());
  for (const auto& c : chunks)
    if (!c.null()) kept.push_back(c);
  if (kept.size() == 1) return LazyByteString(std::move(kept.front()));
  return LazyByteString(Chunks::fromVector(std::move(kept)));
}

LazyByteString LazyByteString::concat(std::span<const LazyByteString> parts) {
  LazyByteString acc;
  // Going from the right makes each part the left operand of one append, so no part is walked
  // again through a chain of nested appends.
  for (std::size_t i = parts.size(); i-- > 0;) acc = parts[i].append(acc);
  return acc;
}

// Called by `toChunks` when `one_` is set and its list isn't filled yet. The list is kept in the
// mutable `chunks_`, which is why a const method can return a reference to it.
const List<ByteString>& LazyByteString::listOfOne() const {
  return Chunks::fill(chunks_, Chunks::cons(one_, Chunks()));
}

ByteString LazyByteString::concatChunks() const {
  // One chunk (the common case of a small result) is returned shared, without a copy.
  if (chunks_.null()) return ByteString();
  // Asking whether the tail is null forces the second chunk, if there is one.
  if (chunks_.tail().null()) return chunks_.head();
  std::vector<ByteString> parts;
  for (const ByteString& c : chunks_) parts.push_back(c);
  return ByteString::concat(parts);
}

std::vector<Word8> LazyByteString::unpack() const {
  if (!one_.null()) return one_.unpack();
  std::vector<Word8> out;
  for (const ByteString& c : chunks_) out.insert(out.end(), c.begin(), c.end());
  return out;
}

Int LazyByteString::length() const {
  if (!one_.null()) return one_.length();
  std::uint64_t n = 0;
  for (const ByteString& c : chunks_) n += c.size();
  return static_cast<Int>(n);
}

std::optional<std::pair<Word8, LazyByteString>> LazyByteString::uncons() const {
  const ByteString* c = firstChunk();
  if (!c) return std::nullopt;
  // If the first chunk had one byte, drop(1) leaves it empty and `chunk` returns the rest alone,
  // so no empty chunk gets in.
  return std::pair<Word8, LazyByteString>((*c)[0], chunk(c->drop(1), afterFirstChunk()));
}

Word8 LazyByteString::head() const {
  const ByteString* c = firstChunk();
  if (!c) detail::byteStringError(kModule, "head", "empty ByteString");
  return (*c)[0];
}

Word8 LazyByteString::index(Int i) const {
  if (i < 0) detail::byteStringError(kModule, "index", "negative index: " + std::to_string(i));
  std::size_t n = static_cast<std::size_t>(i);
  Chunks rest = dropChunks(toChunks(), n);
  // Here n is what the chunks couldn't cover, so i - n is the length: index 9 into 3 + 4 bytes
  // leaves n = 2 and reports 7.
  if (rest.null())
    detail::byteStringError(kModule, "index",
                            "index too large: " + std::to_string(i) + ", length = " + std::to_string(i - static_cast<Int>(n)));
  return rest.head()[n];
}

LazyByteString LazyByteString::take(Int n) const {
  if (n <= 0) return LazyByteString();
  // One chunk is there already: taking from it at once forces nothing.
  if (!one_.null()) return static_cast<std::uint64_t>(n) < one_.size() ? LazyByteString(one_.take(n)) : *this;
  Chunks xs = chunks_;
  return LazyByteString(Chunks::delay([xs, n]() -> Chunks {
    if (xs.null()) return Chunks();
    const ByteString& c = xs.head();
    // When n equals the chunk's size the result ends here without touching the tail, so the next
    // chunk isn't forced. Otherwise the inner `take` gets a count above 0 and is itself delayed.
    if (static_cast<std::uint64_t>(n) <= c.size()) return Chunks::cons(c.take(n), Chunks());
    return Chunks::cons(c, LazyByteString(xs.tail()).take(n - c.length()).toChunks());
  }));
}

LazyByteString LazyByteString::drop(Int n) const {
  if (n <= 0) return *this;
  if (!one_.null()) return static_cast<std::uint64_t>(n) < one_.size() ? LazyByteString(one_.drop(n)) : LazyByteString();
  Chunks xs = chunks_;
  return LazyByteString(Chunks::delay([xs, n]() -> Chunks {
    std::size_t k = static_cast<std::size_t>(n);
    Chunks rest = dropChunks(xs, k);
    // With k == 0 the cut falls between chunks and the remaining list is shared as it is.
    // Otherwise k is less than the head's size, so the shortened head keeps at least one byte:
    // dropping 6 from chunks of 4, 4 and 4 leaves 2 and 4.
    if (k == 0 || rest.null()) return rest;
    return Chunks::cons(rest.head().drop(static_cast<Int>(k)), rest.tail());
  }));
}

std::optional<Int> LazyByteString::elemIndex(Word8 b) const {
  std::uint64_t before = 0;
  for (const ByteString& c : toChunks()) {
    if (auto k = c.elemIndex(b)) return static_cast<Int>(before + static_cast<std::uint64_t>(*k));
    before += c.size();
  }
  return std::nullopt;
}

std::pair<LazyByteString, LazyByteString> LazyByteString::breakByte(Word8 b) const {
  std::vector<ByteString> front;
  Chunks xs = toChunks();
  while (!xs.null()) {
    const ByteString& c = xs.head();
    auto [l, r] = c.breakByte(b);
    // A non-empty right part means b was found in this chunk. The left part is empty when b is its
    // first byte; `fromChunks` leaves it out.
    if (!r.null()) {
      front.push_back(l);
      return {fromChunks(front), chunk(r, LazyByteString(xs.tail()))};
    }
    front.push_back(c);
    xs = xs.tail();
  }
  return {*this, LazyByteString()};
}

bool LazyByteString::isPrefixOf(const LazyByteString& o) const {
  Int n = length();
  // Taking n bytes first means o is walked only as far as the prefix needs, so o may be endless
  // though this string may not.
  return o.take(n) == *this;
}

int LazyByteString::compare(const LazyByteString& a, const LazyByteString& b) {
  Chunks xs = a.toChunks(), ys = b.toChunks();
  ByteString x, y;  // the unconsumed parts of the current chunks
  while (true) {
    if (x.null()) {
      if (xs.null()) {
        x = ByteString();
      } else {
        x = xs.head();
        xs = xs.tail();
      }
    }
    if (y.null()) {
      if (ys.null()) {
        y = ByteString();
      } else {
        y = ys.head();
        ys = ys.tail();
      }
    }
    // Both sides were refilled above, so one that is still empty has ended. The shorter string
    // sorts first when the bytes so far are equal.
    if (x.null() || y.null()) return x.null() ? (y.null() ? 0 : -1) : 1;
    std::size_t m = std::min(x.size(), y.size());
    // Equal pointers mean both sides view the same storage, so the next m bytes match without
    // being read.
    if (x.data() != y.data()) {
      int c = std::memcmp(x.data(), y.data(), m);
      if (c != 0) return c;
    }
    // m is the smaller size, so at least one side becomes empty and is refilled next time round.
    // Chunks of 3 and 5 bytes compare 3, then the 2 left over against the next chunk.
    x = x.drop(static_cast<Int>(m));
    y = y.drop(static_cast<Int>(m));
  }
}

void LazyByteString::showsPrec(int precedence, String& out) const { toStrict().showsPrec(precedence, out); }

}  // namespace platform
