#pragma once
// Lazy byte strings: a sequence of non-empty strict chunks produced on demand.
//
// A `LazyByteString` is a `List<ByteString>` whose elements are never empty: each chunk is
// computed when the walk reaches it, once, and kept for every holder; values are shared
// and safe across threads, and chains of any length are destroyed with loops. The chunk
// boundaries are visible (`toChunks`, `chunk`, `foldrChunks`-style walks through
// `toChunks()`), but equality and ordering compare the bytes alone, whatever the chunks.
//
// Operations that return a lazy byte string (`append`, `take`, `drop`, `fromChunks`,
// `delay`) return at once and touch their arguments only as the result is walked; `take`
// and `splitAt` force only the chunks they need. `length`, `toStrict`, `unpack`,
// comparisons and the byte searches walk the chunks they need and so need a finite
// string. Slices of chunks share storage with them.
//
// A string of one chunk made at once (`fromStrict`, `chunk` in front of the empty string,
// and what is made from them without walking a list) holds that chunk itself, with no list
// cell: converting between it and the strict string costs no allocation and no copy. Its
// list of chunks is made when `toChunks` is first asked for it, and kept.
#include <compare>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <platform/Data/ByteString.hpp>
#include <platform/Data/List.hpp>
#include <platform/Text/Show.hpp>

namespace platform {

class LazyByteString {
 public:
  // The empty string.
  LazyByteString() noexcept = default;
  // A copy of a string of one chunk takes the chunk (not the list made for it, which
  // another thread may be making).
  LazyByteString(const LazyByteString& o) noexcept : one_(o.one_), chunks_(o.one_.null() ? o.chunks_ : List<ByteString>()) {}
  LazyByteString(LazyByteString&& o) noexcept : one_(std::exchange(o.one_, ByteString())), chunks_(std::move(o.chunks_)) {}
  LazyByteString& operator=(const LazyByteString& o) noexcept {
    LazyByteString copy(o);
    return *this = std::move(copy);
  }
  LazyByteString& operator=(LazyByteString&& o) noexcept {
    one_ = std::exchange(o.one_, ByteString());
    chunks_ = std::move(o.chunks_);
    return *this;
  }
  ~LazyByteString() = default;

  // Construction. `pack` cuts its bytes into chunks of `defaultChunkSize`.
  static LazyByteString pack(std::span<const Word8> bytes);
  static LazyByteString pack(std::initializer_list<Word8> bytes) {
    return pack(std::span<const Word8>(bytes.begin(), bytes.size()));
  }
  static LazyByteString pack(std::string_view bytes) {
    return pack(std::span<const Word8>(reinterpret_cast<const Word8*>(bytes.data()), bytes.size()));
  }
  // The bytes of a list produced on demand, packed as the result is walked: the first chunk
  // holds up to `firstChunk` bytes (at least 1), each later one up to twice as many as the
  // one before, at most `defaultChunkSize`. Producing a chunk walks the list one cell beyond
  // its last byte (to learn whether the bytes go on); an endless list gives endless chunks.
  static LazyByteString pack(const List<Word8>& bytes, Int firstChunk = 32);
  static LazyByteString fromStrict(const ByteString& bs) { return LazyByteString(bs); }
  static LazyByteString fromStrict(ByteString&& bs) noexcept { return LazyByteString(std::move(bs)); }
  // The chunk in front of the rest (an empty chunk adds nothing).
  static LazyByteString chunk(const ByteString& c, LazyByteString rest) {
    if (c.null()) return rest;
    if (rest.bare()) return LazyByteString(c);
    return LazyByteString(List<ByteString>::cons(c, std::move(rest).toChunks()));
  }
  // The chunks in order, empty ones left out (on demand: the list is walked as the result is).
  static LazyByteString fromChunks(const List<ByteString>& chunks) {
    return LazyByteString(chunks.filter([](const ByteString& c) { return !c.null(); }));
  }
  static LazyByteString fromChunks(std::span<const ByteString> chunks);
  static LazyByteString fromChunks(std::initializer_list<ByteString> chunks) {
    return fromChunks(std::span<const ByteString>(chunks.begin(), chunks.size()));
  }
  // The string f() gives, computed when first walked.
  template <class F>
  static LazyByteString delay(F&& f) {
    return LazyByteString(List<ByteString>::delay(
        [f = std::decay_t<F>(std::forward<F>(f))]() mutable { return LazyByteString(f()).toChunks(); }));
  }
  static LazyByteString concat(std::span<const LazyByteString> parts);

  // The chunks (never empty ones). Of a temporary, the list itself (it shares the chunks), so
  // `for (const ByteString& c : decompress(x).toChunks())` is safe.
  const List<ByteString>& toChunks() const& {
    if (one_.null() || List<ByteString>::filled(chunks_)) return chunks_;
    return listOfOne();
  }
  List<ByteString> toChunks() && {
    if (one_.null()) return std::move(chunks_);
    return static_cast<const LazyByteString&>(*this).toChunks();
  }
  // All bytes in one strict string (a single chunk is returned as it is, shared).
  ByteString toStrict() const& {
    if (!one_.null()) return one_;
    return concatChunks();
  }
  ByteString toStrict() && {
    if (!one_.null()) return std::exchange(one_, ByteString());
    return concatChunks();
  }
  std::vector<Word8> unpack() const;

  bool null() const { return one_.null() && chunks_.null(); }
  // The number of bytes (walks every chunk).
  Int length() const;
  std::optional<std::pair<Word8, LazyByteString>> uncons() const;
  Word8 head() const;
  // The byte at i; outside [0, length) stops with ErrorCall.
  Word8 index(Int i) const;

  LazyByteString append(const LazyByteString& o) const {
    if (bare()) return o;
    if (o.bare()) return *this;
    return LazyByteString(toChunks().append(o.toChunks()));
  }
  LazyByteString cons(Word8 b) const { return chunk(ByteString::singleton(b), *this); }
  LazyByteString take(Int n) const;
  LazyByteString drop(Int n) const;
  std::pair<LazyByteString, LazyByteString> splitAt(Int n) const { return {take(n), drop(n)}; }
  // The index of the first byte equal to b.
  std::optional<Int> elemIndex(Word8 b) const;
  bool elem(Word8 b) const { return elemIndex(b).has_value(); }
  // (the bytes before the first byte equal to b, the rest from it on).
  std::pair<LazyByteString, LazyByteString> breakByte(Word8 b) const;
  bool isPrefixOf(const LazyByteString& o) const;

  friend bool operator==(const LazyByteString& a, const LazyByteString& b) { return compare(a, b) == 0; }
  friend std::strong_ordering operator<=>(const LazyByteString& a, const LazyByteString& b) {
    return detail::toOrdering(compare(a, b));
  }

  // The printed form: that of the strict string of all the bytes.
  void showsPrec(int precedence, String& out) const;

  // A list of chunks taken as it is; the caller guarantees that no chunk is empty.
  explicit LazyByteString(List<ByteString> chunks) noexcept : chunks_(std::move(chunks)) {}

  // Internal, for walks that need no list of chunks: the first chunk (forcing only it), or
  // null for the empty string; the string after the first chunk; and whether the string is
  // known to be empty without forcing anything (false when finding out would force).
  const ByteString* firstChunk() const {
    if (!one_.null()) return &one_;
    return chunks_.null() ? nullptr : &chunks_.head();
  }
  LazyByteString afterFirstChunk() const {
    if (!one_.null() || chunks_.null()) return LazyByteString();
    return LazyByteString(chunks_.tail());
  }
  bool knownEmpty() const noexcept { return bare(); }

 private:
  // A string of one chunk (c is not empty).
  explicit LazyByteString(const ByteString& c) : one_(c) {}
  explicit LazyByteString(ByteString&& c) noexcept : one_(std::move(c)) {}
  // Whether the string is empty without a list to walk (so without forcing anything).
  bool bare() const noexcept { return one_.null() && chunks_.knownEmpty(); }
  const List<ByteString>& listOfOne() const;
  ByteString concatChunks() const;
  static int compare(const LazyByteString& a, const LazyByteString& b);

  // The string is one of: empty (both empty); one chunk (one_, with chunks_ empty until the
  // list of that chunk is made, see toChunks); a list of chunks (chunks_, one_ empty).
  ByteString one_;
  mutable List<ByteString> chunks_;
};

inline LazyByteString fromStrict(const ByteString& bs) { return LazyByteString::fromStrict(bs); }
inline ByteString toStrict(const LazyByteString& l) { return l.toStrict(); }

template <>
struct Show<LazyByteString> : ShowDefaults<LazyByteString> {
  static void showsPrec(int precedence, const LazyByteString& x, String& out) { x.showsPrec(precedence, out); }
};

// The classes of the functional core. Equality and ordering compare the bytes, whatever the
// chunks; so does the hash, which equals the strict string's of the same bytes. Deep
// evaluation forces every chunk (the string must be finite). Append is the semigroup, the
// empty string the monoid's identity, `concat` its `mconcat` (on demand, like append).
template <>
struct Hashable<LazyByteString> : HashableBase<LazyByteString, Hashable<LazyByteString>> {
  static Int hashWithSalt(Int salt, const LazyByteString& x) {
    detail::ByteHasher h(salt);
    for (const ByteString& c : x.toChunks()) h.feed(c.data(), c.size());
    return h.finish();
  }
};
template <>
struct NFData<LazyByteString> {
  static constexpr bool isInstance = true;
  static constexpr bool trivial = false;
  static void rnf(const LazyByteString& x) {
    for (const ByteString& c : x.toChunks()) static_cast<void>(c);
  }
};
template <>
struct Semigroup<LazyByteString> : SemigroupBase<LazyByteString, Semigroup<LazyByteString>> {
  static LazyByteString sappend(const LazyByteString& a, const LazyByteString& b) { return a.append(b); }
};
template <>
struct Monoid<LazyByteString> : MonoidBase<LazyByteString, Monoid<LazyByteString>> {
  static LazyByteString mempty() noexcept { return LazyByteString(); }
  static LazyByteString mconcat(const std::vector<LazyByteString>& xs) {
    return LazyByteString::concat(std::span<const LazyByteString>(xs));
  }
};

}  // namespace platform
