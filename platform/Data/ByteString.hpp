#pragma once
// Strict byte strings.
//
// A `ByteString` is an immutable byte sequence: a slice (address and length) of a shared,
// reference-counted, non-moving block. Copying, slicing (`take`, `drop`, `splitAt`, `span`,
// `break_`, `tail`, ...) and the halves of a split are O(1) and share the block; only
// `copy`, `append`, `concat`, `cons`, `snoc` and the mapping operations allocate. The block
// stays alive while any slice refers to it, so a slice may be kept after its origin is gone.
// Values may be shared between threads (the reference count is atomic).
//
// Equality compares lengths and then bytes; ordering is unsigned lexicographic with the
// shorter of two strings, one a prefix of the other, first. Partial operations applied
// outside their domain stop with ErrorCall ("Data.ByteString.head: empty ByteString", ...).
//
// Operations are members; the few that build a string from nothing are static members
// (`pack`, `singleton`, `replicate`, `create`, `concat`), so that the strict, lazy and short
// byte strings can all offer the same names.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Control/DeepSeq.hpp>
#include <platform/Data/Hashable.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/Primitive/ByteArray.hpp>
#include <platform/Data/Semigroup.hpp>
#include <platform/Data/String.hpp>
#include <platform/Text/Show.hpp>

namespace platform {

using Word8 = std::uint8_t;

namespace detail {

// Byte searches shared by the byte string types. Each returns an index, or n when absent.
inline std::size_t findByte(const Word8* p, std::size_t n, Word8 b) noexcept {
  if (n == 0) return 0;
  const void* hit = std::memchr(p, b, n);
  return hit ? static_cast<std::size_t>(static_cast<const Word8*>(hit) - p) : n;
}
inline std::size_t findByteFromEnd(const Word8* p, std::size_t n, Word8 b) noexcept {
  if (n == 0) return n;
  const void* hit = ::memrchr(p, b, n);
  return hit ? static_cast<std::size_t>(static_cast<const Word8*>(hit) - p) : n;
}
// The index of the first occurrence of the needle (0 for an empty needle), or n.
std::size_t findSubstring(const Word8* hay, std::size_t n, const Word8* needle, std::size_t m) noexcept;
std::size_t countByte(const Word8* p, std::size_t n, Word8 b) noexcept;
// Unsigned lexicographic comparison, shorter prefix first.
inline int compareBytes(const Word8* a, std::size_t na, const Word8* b, std::size_t nb) noexcept {
  std::size_t m = na < nb ? na : nb;
  if (a != b && m != 0) {
    int c = std::memcmp(a, b, m);
    if (c != 0) return c;
  }
  return na < nb ? -1 : (na > nb ? 1 : 0);
}
inline bool equalBytes(const Word8* a, std::size_t na, const Word8* b, std::size_t nb) noexcept {
  return na == nb && (a == b || na == 0 || std::memcmp(a, b, na) == 0);
}
// The ordering value for a comparison result.
inline std::strong_ordering toOrdering(int c) noexcept {
  return c < 0 ? std::strong_ordering::less : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}
// Appends the bytes as characters 0 to 255 in the quoted string form.
void showBytesQuoted(const Word8* p, std::size_t n, String& out);
// Stops with "<module>.<operation>: <message>".
[[noreturn]] void byteStringError(const char* module, const char* operation, std::string_view message);
// A byte count from an Int count, clamped to [0, limit].
inline std::size_t clampCount(Int n, std::size_t limit) noexcept {
  if (n <= 0) return 0;
  return static_cast<std::uint64_t>(n) >= limit ? limit : static_cast<std::size_t>(n);
}

}  // namespace detail

class ShortByteString;

class ByteString {
 public:
  // The empty string.
  ByteString() noexcept = default;

  // Construction.
  static ByteString pack(std::span<const Word8> bytes);
  static ByteString pack(std::initializer_list<Word8> bytes) { return pack(std::span<const Word8>(bytes.begin(), bytes.size())); }
  // The bytes of the characters of a narrow string (each char one byte).
  static ByteString pack(std::string_view bytes) {
    return pack(std::span<const Word8>(reinterpret_cast<const Word8*>(bytes.data()), bytes.size()));
  }
  static ByteString packCStringLen(const char* p, std::size_t n) { return pack(std::string_view(p, n)); }
  static ByteString singleton(Word8 b) { return pack({b}); }
  // n copies of the byte (empty for n <= 0).
  static ByteString replicate(Int n, Word8 b);
  // A fresh buffer of exactly n bytes filled by filler(address); the buffer's content
  // before the filler runs is not cleared. A negative n stops with ErrorCall.
  template <class F>
  static ByteString create(Int n, F&& filler) {
    std::size_t len = detail::checkedByteCount(n, "Data.ByteString.create");
    if (len == 0) return ByteString();
    detail::BlockRef b(detail::ByteBlock::allocate(len));
    Word8* p = b.get()->bytes();
    std::forward<F>(filler)(p);
    return ByteString(std::move(b), p, len);
  }
  // A buffer of at most n bytes; filler(address) returns how many it used (at most n). A
  // result much shorter than the buffer is copied into a block of its own.
  template <class F>
  static ByteString createAndTrim(Int n, F&& filler) {
    std::size_t len = detail::checkedByteCount(n, "Data.ByteString.createAndTrim");
    if (len == 0) return ByteString();
    detail::BlockRef b(detail::ByteBlock::allocate(len));
    Word8* p = b.get()->bytes();
    std::size_t used = static_cast<std::size_t>(std::forward<F>(filler)(p));
    if (used > len) used = len;
    ByteString whole(std::move(b), p, used);
    if (used < len / 2) return whole.copy();
    return whole;
  }
  static ByteString concat(std::span<const ByteString> parts);
  static ByteString concat(std::initializer_list<ByteString> parts) {
    return concat(std::span<const ByteString>(parts.begin(), parts.size()));
  }
  // The parts joined with the separator between them.
  static ByteString intercalate(const ByteString& sep, std::span<const ByteString> parts);

  // Access.
  const Word8* data() const noexcept { return ptr_; }
  const Word8* begin() const noexcept { return ptr_; }
  const Word8* end() const noexcept { return ptr_ + len_; }
  std::size_t size() const noexcept { return len_; }
  Int length() const noexcept { return static_cast<Int>(len_); }
  bool null() const noexcept { return len_ == 0; }
  std::span<const Word8> bytes() const noexcept { return {ptr_, len_}; }
  std::string_view view() const noexcept { return {reinterpret_cast<const char*>(ptr_), len_}; }
  std::vector<Word8> unpack() const { return std::vector<Word8>(begin(), end()); }
  std::string toStdString() const { return std::string(view()); }

  Word8 operator[](std::size_t i) const noexcept { return ptr_[i]; }
  // The byte at i; outside [0, length) stops with ErrorCall.
  Word8 index(Int i) const;
  std::optional<Word8> indexMaybe(Int i) const noexcept {
    if (i < 0 || static_cast<std::uint64_t>(i) >= len_) return std::nullopt;
    return ptr_[i];
  }
  Word8 head() const;
  Word8 last() const;
  ByteString tail() const;
  ByteString init() const;
  std::optional<std::pair<Word8, ByteString>> uncons() const;
  std::optional<std::pair<ByteString, Word8>> unsnoc() const;

  // Slicing: O(1), shares the block.
  ByteString take(Int n) const noexcept { return slice(0, detail::clampCount(n, len_)); }
  ByteString drop(Int n) const noexcept {
    std::size_t k = detail::clampCount(n, len_);
    return slice(k, len_ - k);
  }
  std::pair<ByteString, ByteString> splitAt(Int n) const noexcept { return {take(n), drop(n)}; }
  ByteString takeEnd(Int n) const noexcept { return drop(static_cast<Int>(len_ - detail::clampCount(n, len_))); }
  ByteString dropEnd(Int n) const noexcept { return take(static_cast<Int>(len_ - detail::clampCount(n, len_))); }
  template <class P>
  ByteString takeWhile(P&& p) const {
    return slice(0, prefixLength(p));
  }
  template <class P>
  ByteString dropWhile(P&& p) const {
    std::size_t k = prefixLength(p);
    return slice(k, len_ - k);
  }
  template <class P>
  ByteString takeWhileEnd(P&& p) const {
    std::size_t k = suffixStart(p);
    return slice(k, len_ - k);
  }
  template <class P>
  ByteString dropWhileEnd(P&& p) const {
    return slice(0, suffixStart(p));
  }
  // (longest prefix whose bytes satisfy p, the rest).
  template <class P>
  std::pair<ByteString, ByteString> span(P&& p) const {
    return splitAtIndex(prefixLength(p));
  }
  // (longest prefix whose bytes do not satisfy p, the rest).
  template <class P>
  std::pair<ByteString, ByteString> break_(P&& p) const {
    return splitAtIndex(prefixLength([&](Word8 b) { return !p(b); }));
  }
  // As span and break_, from the end: (the rest, longest suffix that satisfies / fails p).
  template <class P>
  std::pair<ByteString, ByteString> spanEnd(P&& p) const {
    return splitAtIndex(suffixStart(p));
  }
  template <class P>
  std::pair<ByteString, ByteString> breakEnd(P&& p) const {
    return splitAtIndex(suffixStart([&](Word8 b) { return !p(b); }));
  }
  // Split before the first byte equal to b (memchr).
  std::pair<ByteString, ByteString> breakByte(Word8 b) const noexcept {
    return splitAtIndex(detail::findByte(ptr_, len_, b));
  }
  // (the part before the first occurrence of the needle, the rest from it on).
  std::pair<ByteString, ByteString> breakSubstring(const ByteString& needle) const noexcept {
    return splitAtIndex(detail::findSubstring(ptr_, len_, needle.ptr_, needle.len_));
  }
  // The pieces between the bytes equal to b: split 'a' of "aXaYa" is ["", "X", "Y", ""];
  // the empty string gives no pieces.
  std::vector<ByteString> split(Word8 b) const;
  template <class P>
  std::vector<ByteString> splitWith(P&& p) const {
    std::vector<ByteString> out;
    if (len_ == 0) return out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < len_; ++i) {
      if (p(ptr_[i])) {
        out.push_back(slice(start, i - start));
        start = i + 1;
      }
    }
    out.push_back(slice(start, len_ - start));
    return out;
  }

  // Searching.
  bool elem(Word8 b) const noexcept { return detail::findByte(ptr_, len_, b) != len_; }
  bool notElem(Word8 b) const noexcept { return !elem(b); }
  std::optional<Int> elemIndex(Word8 b) const noexcept {
    std::size_t k = detail::findByte(ptr_, len_, b);
    if (k == len_) return std::nullopt;
    return static_cast<Int>(k);
  }
  std::optional<Int> elemIndexEnd(Word8 b) const noexcept {
    std::size_t k = detail::findByteFromEnd(ptr_, len_, b);
    if (k == len_) return std::nullopt;
    return static_cast<Int>(k);
  }
  template <class P>
  std::optional<Int> findIndex(P&& p) const {
    for (std::size_t i = 0; i < len_; ++i)
      if (p(ptr_[i])) return static_cast<Int>(i);
    return std::nullopt;
  }
  Int count(Word8 b) const noexcept { return static_cast<Int>(detail::countByte(ptr_, len_, b)); }
  template <class P>
  bool any(P&& p) const {
    for (std::size_t i = 0; i < len_; ++i)
      if (p(ptr_[i])) return true;
    return false;
  }
  template <class P>
  bool all(P&& p) const {
    for (std::size_t i = 0; i < len_; ++i)
      if (!p(ptr_[i])) return false;
    return true;
  }
  // Whether this string is a prefix, suffix or infix of the other.
  bool isPrefixOf(const ByteString& other) const noexcept {
    return len_ <= other.len_ && detail::equalBytes(ptr_, len_, other.ptr_, len_);
  }
  bool isSuffixOf(const ByteString& other) const noexcept {
    return len_ <= other.len_ && detail::equalBytes(ptr_, len_, other.ptr_ + (other.len_ - len_), len_);
  }
  bool isInfixOf(const ByteString& other) const noexcept {
    return detail::findSubstring(other.ptr_, other.len_, ptr_, len_) != other.len_ || len_ == 0;
  }
  // The rest after the prefix / before the suffix, when this string has it.
  std::optional<ByteString> stripPrefix(const ByteString& prefix) const noexcept {
    if (!prefix.isPrefixOf(*this)) return std::nullopt;
    return drop(prefix.length());
  }
  std::optional<ByteString> stripSuffix(const ByteString& suffix) const noexcept {
    if (!suffix.isSuffixOf(*this)) return std::nullopt;
    return dropEnd(suffix.length());
  }

  // Building new strings.
  ByteString append(const ByteString& other) const;
  ByteString cons(Word8 b) const;
  ByteString snoc(Word8 b) const;
  // A copy in a block of its own (so that a small slice no longer keeps a large block).
  ByteString copy() const;
  ByteString reverse() const;
  template <class F>
  ByteString map(F&& f) const {
    return create(length(), [&](Word8* out) {
      for (std::size_t i = 0; i < len_; ++i) out[i] = static_cast<Word8>(f(ptr_[i]));
    });
  }
  template <class P>
  ByteString filter(P&& p) const {
    return createAndTrim(length(), [&](Word8* out) {
      std::size_t k = 0;
      for (std::size_t i = 0; i < len_; ++i)
        if (p(ptr_[i])) out[k++] = ptr_[i];
      return k;
    });
  }
  template <class A, class F>
  A foldlPrime(F&& f, A acc) const {
    for (std::size_t i = 0; i < len_; ++i) acc = f(std::move(acc), ptr_[i]);
    return acc;
  }

  friend bool operator==(const ByteString& a, const ByteString& b) noexcept {
    return detail::equalBytes(a.ptr_, a.len_, b.ptr_, b.len_);
  }
  friend std::strong_ordering operator<=>(const ByteString& a, const ByteString& b) noexcept {
    return detail::toOrdering(detail::compareBytes(a.ptr_, a.len_, b.ptr_, b.len_));
  }

  // Internal: the block the bytes live in (null for the empty string), and a slice of it.
  const detail::BlockRef& block() const noexcept { return blk_; }
  ByteString(detail::BlockRef blk, const Word8* p, std::size_t n) noexcept
      : blk_(n ? std::move(blk) : detail::BlockRef()), ptr_(n ? p : nullptr), len_(n) {}
  ByteString slice(std::size_t off, std::size_t n) const noexcept {
    if (n == 0) return ByteString();
    return ByteString(blk_, ptr_ + off, n);
  }
  // Whether the string occupies its whole block (it may then be shared with a
  // ShortByteString without a copy).
  bool wholeBlock() const noexcept { return blk_ && ptr_ == blk_.get()->bytes() && len_ == blk_.get()->size; }

  // The printed form: the bytes as characters 0 to 255 in the platform's quoted string form.
  void showsPrec(int precedence, String& out) const;

 private:
  template <class P>
  std::size_t prefixLength(P&& p) const {
    std::size_t i = 0;
    while (i < len_ && p(ptr_[i])) ++i;
    return i;
  }
  template <class P>
  std::size_t suffixStart(P&& p) const {
    std::size_t i = len_;
    while (i > 0 && p(ptr_[i - 1])) --i;
    return i;
  }
  std::pair<ByteString, ByteString> splitAtIndex(std::size_t k) const noexcept {
    return {slice(0, k), slice(k, len_ - k)};
  }

  detail::BlockRef blk_;
  const Word8* ptr_ = nullptr;
  std::size_t len_ = 0;
};

// The default chunk size of lazy byte strings and builders: 32 KiB less the block header,
// so that a chunk and its header fill exactly 32 KiB. The small size is the same for 4 KiB.
inline constexpr Int defaultChunkSize = 32 * 1024 - static_cast<Int>(sizeof(detail::ByteBlock));
inline constexpr Int smallChunkSize = 4 * 1024 - static_cast<Int>(sizeof(detail::ByteBlock));

// Printing: the quoted form of the bytes as characters.
template <>
struct Show<ByteString> : ShowDefaults<ByteString> {
  static void showsPrec(int precedence, const ByteString& x, String& out) { x.showsPrec(precedence, out); }
};

// The classes of the functional core. Equality and ordering come from `==` and `<=>`
// (byte-wise); hashing mixes the bytes (see `detail::ByteHasher`); the bytes are always
// evaluated, so deep evaluation has nothing to do; append is the semigroup, the empty
// string the monoid's identity and `concat` its `mconcat`.
template <>
struct Hashable<ByteString> : HashableBase<ByteString, Hashable<ByteString>> {
  static Int hashWithSalt(Int salt, const ByteString& x) noexcept { return detail::hashBytes(salt, x.data(), x.size()); }
};
template <>
struct Semigroup<ByteString> : SemigroupBase<ByteString, Semigroup<ByteString>> {
  static ByteString sappend(const ByteString& a, const ByteString& b) { return a.append(b); }
};
template <>
struct Monoid<ByteString> : MonoidBase<ByteString, Monoid<ByteString>> {
  static ByteString mempty() noexcept { return ByteString(); }
  static ByteString mconcat(const std::vector<ByteString>& xs) { return ByteString::concat(std::span<const ByteString>(xs)); }
};

}  // namespace platform
