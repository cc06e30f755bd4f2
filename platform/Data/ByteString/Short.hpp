#pragma once
// Short byte strings: compact immutable byte arrays.
//
// A `ShortByteString` is one pointer to a reference-counted block that holds exactly its
// bytes (the empty string holds no block), so copying is O(1) and the value is a single
// word. Unlike a `ByteString` it is never a slice: every operation that yields a part of
// it yields a new array of exactly that part (a part equal to the whole is the same
// array). Its storage is a runtime `ByteArray` (`asBA`, `create`).
//
// `fromShort` gives a `ByteString` over the same block without copying; `toShort` copies,
// except when the byte string covers its whole block, which is then shared.
//
// Equality compares lengths, then bytes; ordering is unsigned byte-wise (a `memcmp` over
// the shorter length, the shorter first on a tie; one array compared with itself is equal
// without reading). Partial operations stop with ErrorCall
// ("Data.ByteString.Short.head: empty ShortByteString", ...).
#include <compare>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <platform/Data/ByteString.hpp>
#include <platform/Data/Primitive/ByteArray.hpp>
#include <platform/Text/Show.hpp>

namespace platform {

class ShortByteString {
 public:
  ShortByteString() noexcept = default;

  static ShortByteString pack(std::span<const Word8> bytes);
  static ShortByteString pack(std::initializer_list<Word8> bytes) {
    return pack(std::span<const Word8>(bytes.begin(), bytes.size()));
  }
  static ShortByteString pack(std::string_view bytes) {
    return pack(std::span<const Word8>(reinterpret_cast<const Word8*>(bytes.data()), bytes.size()));
  }
  static ShortByteString singleton(Word8 b) { return pack({b}); }
  static ShortByteString replicate(Int n, Word8 b) { return toShort(ByteString::replicate(n, b)); }
  // A new array of n bytes (uncleared) filled by filler, given either the
  // MutableByteArray or the address of its first byte; the array becomes the string
  // without a copy. A negative n stops with ErrorCall.
  template <class F>
  static ShortByteString create(Int n, F&& filler) {
    std::size_t len = detail::checkedByteCount(n, "Data.ByteString.Short.create");
    if (len == 0) return ShortByteString();
    MutableByteArray arr(detail::BlockRef(detail::ByteBlock::allocate(len)));
    if constexpr (std::is_invocable_v<F&, MutableByteArray&>) {
      std::forward<F>(filler)(arr);
    } else {
      std::forward<F>(filler)(arr.contents());
    }
    return ShortByteString(arr.block());
  }
  static ShortByteString concat(std::span<const ShortByteString> parts);
  static ShortByteString concat(std::initializer_list<ShortByteString> parts) {
    return concat(std::span<const ShortByteString>(parts.begin(), parts.size()));
  }
  static ShortByteString intercalate(const ShortByteString& sep, std::span<const ShortByteString> parts);

  // Conversions.
  static ShortByteString toShort(const ByteString& bs);
  ByteString fromShort() const noexcept { return asByteString(); }
  // The storage as a runtime byte array, without copying.
  ByteArray asBA() const noexcept { return ByteArray(blk_); }
  explicit ShortByteString(const ByteArray& arr) noexcept : ShortByteString(arr.block()) {}

  const Word8* data() const noexcept { return blk_ ? blk_.get()->bytes() : nullptr; }
  const Word8* begin() const noexcept { return data(); }
  const Word8* end() const noexcept { return data() + size(); }
  std::size_t size() const noexcept { return blk_ ? blk_.get()->size : 0; }
  Int length() const noexcept { return static_cast<Int>(size()); }
  bool null() const noexcept { return !blk_; }
  std::span<const Word8> bytes() const noexcept { return {data(), size()}; }
  std::string_view view() const noexcept { return {reinterpret_cast<const char*>(data()), size()}; }
  std::vector<Word8> unpack() const { return std::vector<Word8>(begin(), end()); }

  Word8 operator[](std::size_t i) const noexcept { return data()[i]; }
  Word8 index(Int i) const;
  std::optional<Word8> indexMaybe(Int i) const noexcept { return asByteString().indexMaybe(i); }
  Word8 head() const;
  Word8 last() const;
  ShortByteString tail() const;
  ShortByteString init() const;
  std::optional<std::pair<Word8, ShortByteString>> uncons() const;
  std::optional<std::pair<ShortByteString, Word8>> unsnoc() const;

  ShortByteString take(Int n) const { return part(asByteString().take(n)); }
  ShortByteString drop(Int n) const { return part(asByteString().drop(n)); }
  ShortByteString takeEnd(Int n) const { return part(asByteString().takeEnd(n)); }
  ShortByteString dropEnd(Int n) const { return part(asByteString().dropEnd(n)); }
  std::pair<ShortByteString, ShortByteString> splitAt(Int n) const { return parts(asByteString().splitAt(n)); }
  template <class P>
  ShortByteString takeWhile(P&& p) const {
    return part(asByteString().takeWhile(p));
  }
  template <class P>
  ShortByteString dropWhile(P&& p) const {
    return part(asByteString().dropWhile(p));
  }
  template <class P>
  ShortByteString takeWhileEnd(P&& p) const {
    return part(asByteString().takeWhileEnd(p));
  }
  template <class P>
  ShortByteString dropWhileEnd(P&& p) const {
    return part(asByteString().dropWhileEnd(p));
  }
  template <class P>
  std::pair<ShortByteString, ShortByteString> span(P&& p) const {
    return parts(asByteString().span(p));
  }
  template <class P>
  std::pair<ShortByteString, ShortByteString> break_(P&& p) const {
    return parts(asByteString().break_(p));
  }
  template <class P>
  std::pair<ShortByteString, ShortByteString> spanEnd(P&& p) const {
    return parts(asByteString().spanEnd(p));
  }
  template <class P>
  std::pair<ShortByteString, ShortByteString> breakEnd(P&& p) const {
    return parts(asByteString().breakEnd(p));
  }
  std::pair<ShortByteString, ShortByteString> breakSubstring(const ShortByteString& needle) const {
    return parts(asByteString().breakSubstring(needle.asByteString()));
  }
  // The pieces between the bytes equal to b; the empty string gives no pieces.
  std::vector<ShortByteString> split(Word8 b) const { return pieces(asByteString().split(b)); }
  template <class P>
  std::vector<ShortByteString> splitWith(P&& p) const {
    return pieces(asByteString().splitWith(p));
  }

  bool elem(Word8 b) const noexcept { return asByteString().elem(b); }
  bool notElem(Word8 b) const noexcept { return !elem(b); }
  std::optional<Int> elemIndex(Word8 b) const noexcept { return asByteString().elemIndex(b); }
  template <class P>
  std::optional<Int> findIndex(P&& p) const {
    return asByteString().findIndex(p);
  }
  Int count(Word8 b) const noexcept { return asByteString().count(b); }
  template <class P>
  bool any(P&& p) const {
    return asByteString().any(p);
  }
  template <class P>
  bool all(P&& p) const {
    return asByteString().all(p);
  }
  bool isPrefixOf(const ShortByteString& o) const noexcept { return asByteString().isPrefixOf(o.asByteString()); }
  bool isSuffixOf(const ShortByteString& o) const noexcept { return asByteString().isSuffixOf(o.asByteString()); }
  bool isInfixOf(const ShortByteString& o) const noexcept { return asByteString().isInfixOf(o.asByteString()); }
  std::optional<ShortByteString> stripPrefix(const ShortByteString& prefix) const;
  std::optional<ShortByteString> stripSuffix(const ShortByteString& suffix) const;

  ShortByteString append(const ShortByteString& o) const;
  ShortByteString cons(Word8 b) const { return toShort(asByteString().cons(b)); }
  ShortByteString snoc(Word8 b) const { return toShort(asByteString().snoc(b)); }
  ShortByteString reverse() const { return toShort(asByteString().reverse()); }
  template <class F>
  ShortByteString map(F&& f) const {
    return toShort(asByteString().map(f));
  }
  template <class P>
  ShortByteString filter(P&& p) const {
    return toShort(asByteString().filter(p));
  }

  friend bool operator==(const ShortByteString& a, const ShortByteString& b) noexcept {
    return detail::equalBytes(a.data(), a.size(), b.data(), b.size());
  }
  friend std::strong_ordering operator<=>(const ShortByteString& a, const ShortByteString& b) noexcept {
    return detail::toOrdering(detail::compareBytes(a.data(), a.size(), b.data(), b.size()));
  }

  // The same printed form as a ByteString of these bytes.
  void showsPrec(int, String& out) const { detail::showBytesQuoted(data(), size(), out); }

  // Whether two values share one array.
  bool sameArray(const ShortByteString& o) const noexcept { return blk_.get() == o.blk_.get(); }

 private:
  explicit ShortByteString(detail::BlockRef b) noexcept : blk_(std::move(b)) {}
  ByteString asByteString() const noexcept {
    return blk_ ? ByteString(blk_, blk_.get()->bytes(), blk_.get()->size) : ByteString();
  }
  // A part of this string: this very array when the part is the whole, else a copy.
  ShortByteString part(const ByteString& bs) const { return bs.size() == size() ? *this : toShort(bs); }
  std::pair<ShortByteString, ShortByteString> parts(const std::pair<ByteString, ByteString>& p) const {
    return {part(p.first), part(p.second)};
  }
  std::vector<ShortByteString> pieces(const std::vector<ByteString>& v) const {
    std::vector<ShortByteString> out;
    out.reserve(v.size());
    for (const auto& s : v) out.push_back(part(s));
    return out;
  }

  detail::BlockRef blk_;
};

// Free spellings of the conversions.
inline ShortByteString toShort(const ByteString& bs) { return ShortByteString::toShort(bs); }
inline ByteString fromShort(const ShortByteString& s) noexcept { return s.fromShort(); }

template <>
struct Show<ShortByteString> : ShowDefaults<ShortByteString> {
  static void showsPrec(int precedence, const ShortByteString& x, String& out) { x.showsPrec(precedence, out); }
};

}  // namespace platform
