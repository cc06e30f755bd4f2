#pragma once
// The `Binary` class: a fixed byte encoding of a type, and its instances for the standard
// types.
//
// `Binary<T>` is a trait with three operations in this slot order:
//   - `static Put put(const T&)`: the writer of one value;
//   - `static Get<T> get()`: the decoder of one value;
//   - `static Put putList(const std::vector<T>&)`: the writer of a whole list; the default
//     (inherited from `BinaryDefaults<T>`) is `defaultPutList`: the count as an 8-byte
//     big-endian `Int`, then each element's `put`, with no terminator.
// An instance specialises `Binary<T>`, derives from `BinaryDefaults<T>` and gives `put` and
// `get` itself, or takes both from `BinaryGeneric<T>` (serix/Data/Binary/Generic.hpp) when T
// has a generic representation. The free functions `put(x)`, `get<T>()` and `putList(xs)`
// select the slots.
//
// Every multi-byte number is big-endian; nothing carries a header, tag or padding beyond
// what each form below says. Forms:
//   - `Unit`: no bytes. `bool`: 0 or 1. `Ordering`: 0, 1, 2 (`LT`, `EQ`, `GT`). `All`,
//     `Any`: as `bool`. Another tag byte fails "Could not map value N to Bool" (or
//     "… to Ordering").
//   - machine integers and words: their width, two's complement.
//   - `Char`: 1 to 4 UTF-8 bytes. The reader takes the length from the lead byte alone and
//     does not check continuation bytes (overlong forms and surrogates are accepted); only a
//     value above U+10FFFF fails "Not a valid Unicode code point!". Writing a character
//     above U+10FFFF raises `ErrorCall` with that text.
//   - `Integer`: tag 0 and 4 bytes within the signed 32-bit range; otherwise tag 1, a sign
//     byte (1 positive, 0xFF negative), an `Int` count and the magnitude bytes least
//     significant first. The reader takes any non-zero tag as the large form and any sign
//     byte other than 1 as negative.
//   - `Natural`: tag 0 and 8 bytes below 2^64; otherwise tag 1, an `Int` count and the
//     magnitude bytes (no sign byte).
//   - `float`, `double`: the mantissa m (an `Integer`) and the exponent e (an `Int`) with
//     value = m * 2^e, m normalised to the type's full precision; zero (either sign) is m = 0,
//     e = 0. Infinities are written as m = ±2^23 (±2^52) with e = 105 (972), NaN as
//     m = -3 * 2^22 (-3 * 2^51) with the same e. The reader saturates: a value beyond the
//     type's range is infinity, one below its smallest subnormal is zero (with m's sign).
//   - `Rational`: numerator, then denominator, each as `Integer`. The value is built by
//     the reducing constructor when decoded; a zero denominator fails the decoder with the
//     message of the platform's arithmetic error ("Ratio has zero denominator"); `Ratio<T>`
//     of machine integers likewise, each part in T's form. `Complex<A>`: real part, then
//     imaginary part. `Fixed<E>`: the held unit count as `Integer` (the resolution is not
//     written).
//   - `Maybe<A>`: tag 0, or tag 1 and the value; `Either<A, B>`: tag 0 and a left value, or
//     tag 1 and a right value. The reader takes any non-zero tag as the second
//     constructor. Wrappers (`Identity`, `Sum`, `Product`, `Dual`, `Min`, `Max`, the
//     semigroup `First`/`Last`, `WrappedMonoid`, `Alt`) are their field; the monoid
//     `First`/`Last` are their optional value; `Arg` is its two fields. `Void` writes nothing
//     (it has no values) and its reader fails at once, consuming nothing, with
//     "Data.Binary.Get(Alternative).empty".
//   - pairs and tuples of 2 to 10 components: the components in order.
//   - lists (`std::vector<A>`, `String`): an `Int` count, then the elements. `NonEmpty<A>`:
//     the list of its elements; an empty one fails "NonEmpty is empty!". `std::map<K, V>`:
//     the count, then key and value of each entry in ascending key order; `std::set<A>`:
//     the count, then the elements ascending; `Seq<A>`: the count, then front to back;
//     `Tree<A>`: the root label, then the list of subtrees.
//   - `ByteString`, `LazyByteString`, `ShortByteString`: an `Int` length, then the bytes; a
//     length of zero or less reads as the empty value.
//   - the arrays of gridlo (`serix/Data/Binary/Array.hpp`, included at the end): both
//     bounds, the range size as an `Int`, then the elements; decoded as `Lazy` arrays.
//
// Counts are not checked against the input: a list whose count is negative or larger than
// the input reads elements until the input ends and fails "not enough bytes". Elements
// whose form takes no bytes (`Unit` and types built only from it, `BinaryNoBytes<T>`) would
// never meet the end of the input, so their lists accept counts from 0 to
// `maxNoBytesCount` only and fail "list count N out of range for elements of no bytes"
// otherwise; all such lists of one decode together may hold `defaultMaxNoBytesTotal`
// elements (see `NoBytesTotalLimit` in Get.hpp), a list beyond what is left failing "list
// of N elements of no bytes exceeds the M left to this decode". Such an element is read
// once per list and copied, so it costs its own size only. Trees are read with a depth limit (`maxTreeDepth` levels; deeper input fails
// "Tree nested too deeply"), and written and destroyed without recursion.
//
// Map and set readers build the container from the decoded list in input order without
// checking it (keys out of order or repeated give a container with the entries that
// insertion keeps).
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Data/ByteString.hpp>
#include <platform/Data/ByteString/Lazy.hpp>
#include <platform/Data/ByteString/Short.hpp>
#include <platform/Data/Complex.hpp>
#include <platform/Data/Either.hpp>
#include <platform/Data/Fixed.hpp>
#include <platform/Data/Functor/Identity.hpp>
#include <platform/Data/List/NonEmpty.hpp>
#include <platform/Data/Monoid.hpp>
#include <platform/Data/Ord.hpp>
#include <platform/Data/Ratio.hpp>
#include <platform/Data/Semigroup.hpp>
#include <platform/Data/Seq.hpp>
#include <platform/Data/String.hpp>
#include <platform/Data/Tree.hpp>
#include <platform/Data/Unit.hpp>
#include <platform/Numeric/Integer.hpp>
#include <serix/Data/Binary/Get.hpp>
#include <serix/Data/Binary/Put.hpp>

namespace serix {

using platform::Char;
using platform::Integer;
using platform::Natural;
using platform::Word;

template <class T>
struct Binary;

// Whether T's form takes no bytes at all.
template <class T>
struct BinaryNoBytes : std::false_type {};
template <>
struct BinaryNoBytes<Unit> : std::true_type {};
template <class A, class B>
struct BinaryNoBytes<std::pair<A, B>> : std::bool_constant<BinaryNoBytes<A>::value && BinaryNoBytes<B>::value> {};
template <class... Ts>
struct BinaryNoBytes<std::tuple<Ts...>> : std::bool_constant<(BinaryNoBytes<Ts>::value && ...)> {};

// The largest count accepted for a list of elements whose form takes no bytes.
inline constexpr Int maxNoBytesCount = Int(1) << 24;
// The deepest tree the reader accepts, in levels below the root. Reading, assembling and
// destroying a tree, and releasing a decoder stopped anywhere inside one, use loops, so
// the limit bounds memory and time, not the stack.
inline constexpr Int maxTreeDepth = 100000;

template <class T>
concept BinaryType = requires(const T& x, const std::vector<T>& xs) {
  { Binary<T>::put(x) } -> std::same_as<Put>;
  { Binary<T>::get() } -> std::same_as<Get<T>>;
  { Binary<T>::putList(xs) } -> std::same_as<Put>;
};

template <class T>
Put put(const T& x) {
  return Binary<T>::put(x);
}
template <class T>
Get<T> get() {
  return Binary<T>::get();
}
template <class T>
Put putList(const std::vector<T>& xs) {
  return Binary<T>::putList(xs);
}

namespace detail {
// The decoder that reads nothing and gives x.
template <class A>
Get<A> ret(A x) {
  return Get<A>::make([x](ByteString c, const Cont<A>& k) { return k(std::move(c), x); });
}
}  // namespace detail

// ---- The 8-byte Int ----

// The Int form: 8 bytes, big-endian, two's complement.
inline Put putInt(Int n) noexcept { return putInt64be(n); }
inline Get<Int> getInt() noexcept { return getInt64be(); }

// The count, then each element's put, in order.
template <class T>
Put defaultPutList(const std::vector<T>& xs) {
  Put count = putInt(static_cast<Int>(xs.size()));
  if (xs.empty()) return count;
  return serix::mappend(count, serix::mapM_([](const T& x) { return Binary<T>::put(x); }, xs));
}

template <class T>
struct BinaryDefaults {
  static Put putList(const std::vector<T>& xs) { return defaultPutList<T>(xs); }
};

// ---- Shared list reader ----

namespace detail {
String noBytesCountMessage(Int n);
String noBytesTotalMessage(Int n, Int remaining);
String zeroDenominatorMessage();
inline Int countOrUnbounded(Int n) noexcept { return n < 0 ? std::numeric_limits<Int>::max() : n; }
}  // namespace detail

// n elements read with g, in input order. The count is compared with zero only: a negative
// count reads until the input ends (see the header comment for elements of no bytes).
template <class A>
Get<std::vector<A>> getListOfLength(const Get<A>& g, Int n) {
  if (n == 0) return detail::ret(std::vector<A>());
  if constexpr (BinaryNoBytes<A>::value) {
    if (n < 0 || n > maxNoBytesCount) return serix::fail<std::vector<A>>(detail::noBytesCountMessage(n));
    // The element reads nothing, so every run gives the same value: it is read once and
    // copied, each element costing its own size only. The decode's budget is charged when
    // the list is reached.
    return serix::bind(detail::ret(Unit{}), [g, n](const Unit&) -> Get<std::vector<A>> {
      if (detail::NoBytesBudget* b = detail::currentNoBytesBudget()) {
        if (n > b->remaining) return serix::fail<std::vector<A>>(detail::noBytesTotalMessage(n, b->remaining));
        b->remaining -= n;
      }
      return serix::fmap([n](const A& x) { return std::vector<A>(static_cast<std::size_t>(n), x); }, g);
    });
  } else {
    return serix::replicateM(detail::countOrUnbounded(n), g);
  }
}

// ---- Packed writers ----

namespace detail {
// Writes (*xs)[i…] with store, which writes at most w bytes; one room test per element.
template <class C, class Store>
struct PackedLoop {
  std::shared_ptr<const C> xs;
  std::size_t w;
  Store store;
  std::size_t i = 0;
  platform::BuildSignal operator()(platform::BufferRange r) const {
    const C& v = *xs;
    const std::size_t n = v.size();
    Word8* p = r.next;
    std::size_t j = i;
    while (j < n) {
      std::size_t room = static_cast<std::size_t>(r.end - p) / w;
      if (room == 0) {
        PackedLoop next = *this;
        next.i = j;
        return platform::BuildSignal::bufferFull(w, p, next);
      }
      std::size_t stop = n - j < room ? n : j + room;
      for (; j < stop; ++j) p = store(v[j], p);
    }
    return platform::BuildSignal::done(p);
  }
};
template <class C, class Store>
Put packedList(std::shared_ptr<const C> xs, std::size_t w, Store store) {
  Put count = putInt(static_cast<Int>(xs->size()));
  if (xs->empty()) return count;
  return serix::mappend(count, putBuilder(platform::Builder::step(PackedLoop<C, Store>{std::move(xs), w, store, 0})));
}
template <class T>
Word8* storeFixedBE(const T& x, Word8* p) noexcept {
  using U = std::make_unsigned_t<T>;
  if constexpr (sizeof(T) == 1) {
    *p = static_cast<Word8>(x);
    return p + 1;
  } else {
    return platform::prim::storeBE<U>(static_cast<U>(x), p);
  }
}
inline Word8* storeCharBytes(const Char& c, Word8* p) noexcept { return platform::prim::storeCharUtf8(c, p); }
// The same stores as function objects, so that the packed loop inlines them.
template <class T>
struct StoreFixedBE {
  Word8* operator()(const T& x, Word8* p) const noexcept { return storeFixedBE<T>(x, p); }
};
struct StoreCharBytes {
  Word8* operator()(const Char& c, Word8* p) const noexcept { return platform::prim::storeCharUtf8(c, p); }
};
// Writes the characters of *s from i on, four ASCII characters at a time where they are.
struct PackedChars {
  std::shared_ptr<const String> s;
  std::size_t i = 0;
  platform::BuildSignal operator()(platform::BufferRange r) const {
    const Char* v = s->data();
    const std::size_t n = s->size();
    Word8* p = r.next;
    std::size_t j = i;
    while (j < n) {
      const std::size_t room = static_cast<std::size_t>(r.end - p) / 4;
      if (room == 0) {
        PackedChars next{s, j};
        return platform::BuildSignal::bufferFull(4, p, next);
      }
      const std::size_t stop = n - j < room ? n : j + room;
      while (j < stop) {
        if (stop - j >= 4 && (v[j] | v[j + 1] | v[j + 2] | v[j + 3]) < 0x80) {
          p[0] = static_cast<Word8>(v[j]);
          p[1] = static_cast<Word8>(v[j + 1]);
          p[2] = static_cast<Word8>(v[j + 2]);
          p[3] = static_cast<Word8>(v[j + 3]);
          p += 4;
          j += 4;
        } else {
          p = platform::prim::storeCharUtf8(v[j], p);
          ++j;
        }
      }
    }
    return platform::BuildSignal::done(p);
  }
};
// Raises ErrorCall for a character above U+10FFFF.
[[noreturn]] void badCodePointError();
inline void checkCodePoint(Char c) {
  if (c > 0x10FFFF) badCodePointError();
}
void checkCodePoints(const Char* p, std::size_t n);
inline Put putCharChecked(Char c) {
  checkCodePoint(c);
  return putCharUtf8(c);
}
}  // namespace detail

// ---- Scalars ----

template <>
struct Binary<Unit> : BinaryDefaults<Unit> {
  static Put put(const Unit&) { return Put(); }
  static Get<Unit> get() { return detail::ret(Unit{}); }
};

Get<bool> getBoolTag();
Get<platform::Ordering> getOrderingTag();

template <>
struct Binary<bool> : BinaryDefaults<bool> {
  static Put put(const bool& b) { return putWord8(b ? 1 : 0); }
  static Get<bool> get() { return getBoolTag(); }
};
template <>
struct Binary<platform::Ordering> : BinaryDefaults<platform::Ordering> {
  static Put put(const platform::Ordering& o) {
    return putWord8(o == platform::Ordering::LT ? 0 : o == platform::Ordering::EQ ? 1 : 2);
  }
  static Get<platform::Ordering> get() { return getOrderingTag(); }
};
template <>
struct Binary<platform::All> : BinaryDefaults<platform::All> {
  static Put put(const platform::All& a) { return putWord8(a.getAll ? 1 : 0); }
  static Get<platform::All> get() {
    return serix::fmap([](bool b) { return platform::All{b}; }, getBoolTag());
  }
};
template <>
struct Binary<platform::Any> : BinaryDefaults<platform::Any> {
  static Put put(const platform::Any& a) { return putWord8(a.getAny ? 1 : 0); }
  static Get<platform::Any> get() {
    return serix::fmap([](bool b) { return platform::Any{b}; }, getBoolTag());
  }
};

namespace detail {
template <class T, Put (*Write)(T), Get<T> (*Read)()>
struct FixedBinary {
  static Put put(const T& x) { return Write(x); }
  static Get<T> get() { return Read(); }
  static Put putList(const std::vector<T>& xs) {
    return packedList(std::make_shared<const std::vector<T>>(xs), sizeof(T), StoreFixedBE<T>{});
  }
};
inline Put putWord8v(std::uint8_t x) { return putWord8(x); }
inline Put putInt8v(std::int8_t x) { return putInt8(x); }
inline Put putWord16v(std::uint16_t x) { return putWord16be(x); }
inline Put putWord32v(std::uint32_t x) { return putWord32be(x); }
inline Put putWord64v(std::uint64_t x) { return putWord64be(x); }
inline Put putInt16v(std::int16_t x) { return putInt16be(x); }
inline Put putInt32v(std::int32_t x) { return putInt32be(x); }
inline Put putInt64v(std::int64_t x) { return putInt64be(x); }
inline Get<std::uint8_t> getWord8v() { return getWord8(); }
inline Get<std::int8_t> getInt8v() { return getInt8(); }
inline Get<std::uint16_t> getWord16v() { return getWord16be(); }
inline Get<std::uint32_t> getWord32v() { return getWord32be(); }
inline Get<std::uint64_t> getWord64v() { return getWord64be(); }
inline Get<std::int16_t> getInt16v() { return getInt16be(); }
inline Get<std::int32_t> getInt32v() { return getInt32be(); }
inline Get<std::int64_t> getInt64v() { return getInt64be(); }
}  // namespace detail

template <>
struct Binary<std::uint8_t> : detail::FixedBinary<std::uint8_t, &detail::putWord8v, &detail::getWord8v> {};
template <>
struct Binary<std::int8_t> : detail::FixedBinary<std::int8_t, &detail::putInt8v, &detail::getInt8v> {};
template <>
struct Binary<std::uint16_t> : detail::FixedBinary<std::uint16_t, &detail::putWord16v, &detail::getWord16v> {};
template <>
struct Binary<std::int16_t> : detail::FixedBinary<std::int16_t, &detail::putInt16v, &detail::getInt16v> {};
template <>
struct Binary<std::uint32_t> : detail::FixedBinary<std::uint32_t, &detail::putWord32v, &detail::getWord32v> {};
template <>
struct Binary<std::int32_t> : detail::FixedBinary<std::int32_t, &detail::putInt32v, &detail::getInt32v> {};
template <>
struct Binary<std::uint64_t> : detail::FixedBinary<std::uint64_t, &detail::putWord64v, &detail::getWord64v> {};
template <>
struct Binary<std::int64_t> : detail::FixedBinary<std::int64_t, &detail::putInt64v, &detail::getInt64v> {};

// Characters.
Get<Char> getChar();
// n characters (see getListOfLength), read in place inside each chunk.
Get<String> getStringOfLength(Int n);

template <>
struct Binary<Char> {
  static Put put(const Char& c) { return detail::putCharChecked(c); }
  static Get<Char> get() { return getChar(); }
  static Put putList(const std::vector<Char>& xs) {
    detail::checkCodePoints(xs.data(), xs.size());
    return detail::packedList(std::make_shared<const std::vector<Char>>(xs), 4, detail::StoreCharBytes{});
  }
};
// A character string is a list of characters.
template <>
struct Binary<String> : BinaryDefaults<String> {
  static Put put(const String& s) {
    detail::checkCodePoints(s.data(), s.size());
    Put count = putInt(static_cast<Int>(s.size()));
    if (s.empty()) return count;
    return serix::mappend(count, putBuilder(platform::Builder::step(detail::PackedChars{std::make_shared<const String>(s), 0})));
  }
  static Get<String> get() {
    return serix::bind(getInt(), [](Int n) { return getStringOfLength(n); });
  }
};

// ---- Big integers and naturals ----

// The number whose base-256 digits, least significant first, are the bytes.
Integer roll(std::span<const Word8> bytes);
Natural rollNatural(std::span<const Word8> bytes);
// The base-256 digits of a non-negative number, least significant first (none for 0).
std::vector<Word8> integerToBytesLE(const Integer& n);
std::vector<Word8> naturalToBytesLE(const Natural& n);
// The accumulator reversed, then n bytes in input order (a negative n reads until the
// input ends).
Get<std::vector<Word8>> getWord8List(std::vector<Word8> accumulator, Int n);
// The shared zero.
const Integer& rollZero();

Put putInteger(const Integer& n);
Get<Integer> getInteger();
Put putNatural(const Natural& n);
Get<Natural> getNatural();

template <>
struct Binary<Integer> : BinaryDefaults<Integer> {
  static Put put(const Integer& n) { return putInteger(n); }
  static Get<Integer> get() { return getInteger(); }
};
template <>
struct Binary<Natural> : BinaryDefaults<Natural> {
  static Put put(const Natural& n) { return putNatural(n); }
  static Get<Natural> get() { return getNatural(); }
};

// ---- Floating point, ratios, complex and fixed-point numbers ----

// (m, e) with x = m * 2^e (see the header comment for zero, infinities and NaN).
std::pair<Integer, Int> decodeDouble(double x);
std::pair<Integer, Int> decodeFloat(float x);
// m * 2^e, correctly rounded, saturated to infinity or zero beyond the type's range.
double encodeDouble(const Integer& m, Int e);
float encodeFloat(const Integer& m, Int e);

Put putDouble(double x);
Get<double> getDouble();
Put putFloat(float x);
Get<float> getFloat();

// Lists of floating-point numbers: the default list form, written in one packed loop and
// read in place inside each chunk (values that straddle chunks, or whose mantissa takes more
// than 53 bits, go through getDouble/getFloat).
namespace detail {
Put putDoubleList(const std::vector<double>& xs);
Put putFloatList(const std::vector<float>& xs);
}  // namespace detail
Get<std::vector<double>> getDoubleListOfLength(Int n);
Get<std::vector<float>> getFloatListOfLength(Int n);

template <>
struct Binary<double> {
  static Put put(const double& x) { return putDouble(x); }
  static Get<double> get() { return getDouble(); }
  static Put putList(const std::vector<double>& xs) { return detail::putDoubleList(xs); }
};
template <>
struct Binary<float> {
  static Put put(const float& x) { return putFloat(x); }
  static Get<float> get() { return getFloat(); }
  static Put putList(const std::vector<float>& xs) { return detail::putFloatList(xs); }
};
template <>
struct Binary<platform::Rational> : BinaryDefaults<platform::Rational> {
  static Put put(const platform::Rational& r) { return serix::mappend(putInteger(r.numerator()), putInteger(r.denominator())); }
  // A zero denominator fails the decoder with the arithmetic error's message.
  static Get<platform::Rational> get() {
    return serix::bind(serix::liftA2([](const Integer& n, const Integer& d) { return std::make_pair(n, d); }, getInteger(), getInteger()),
                       [](const std::pair<Integer, Integer>& nd) -> Get<platform::Rational> {
                         if (nd.second == Integer(0)) return serix::fail<platform::Rational>(detail::zeroDenominatorMessage());
                         return detail::ret(platform::Rational(nd.first, nd.second));
                       });
  }
};
template <class A>
struct Binary<platform::Complex<A>> : BinaryDefaults<platform::Complex<A>> {
  static Put put(const platform::Complex<A>& c) { return serix::mappend(Binary<A>::put(c.realPart), Binary<A>::put(c.imagPart)); }
  static Get<platform::Complex<A>> get() {
    return serix::liftA2([](const A& re, const A& im) { return platform::Complex<A>{re, im}; }, Binary<A>::get(), Binary<A>::get());
  }
};
// A ratio of machine integers (or of `Integer`): numerator, then denominator, each in the
// component's form; read through the reducing constructor, as `Rational` is, and a zero
// denominator fails the decoder with the arithmetic error's message.
template <platform::RatioElement T>
struct Binary<platform::Ratio<T>> : BinaryDefaults<platform::Ratio<T>> {
  static Put put(const platform::Ratio<T>& r) { return serix::mappend(Binary<T>::put(r.numerator()), Binary<T>::put(r.denominator())); }
  static Get<platform::Ratio<T>> get() {
    return serix::bind(serix::liftA2([](const T& n, const T& d) { return std::make_pair(n, d); }, Binary<T>::get(), Binary<T>::get()),
                       [](const std::pair<T, T>& nd) -> Get<platform::Ratio<T>> {
                         if (nd.second == T(0)) return serix::fail<platform::Ratio<T>>(detail::zeroDenominatorMessage());
                         return detail::ret(platform::Ratio<T>(nd.first, nd.second));
                       });
  }
};
template <int E>
struct Binary<platform::Fixed<E>> : BinaryDefaults<platform::Fixed<E>> {
  static Put put(const platform::Fixed<E>& x) { return putInteger(x.units()); }
  static Get<platform::Fixed<E>> get() {
    return serix::fmap([](const Integer& u) { return platform::Fixed<E>::fromUnits(u); }, getInteger());
  }
};

// ---- Optional, alternative and wrapper types ----

template <class A>
struct Binary<std::optional<A>> : BinaryDefaults<std::optional<A>> {
  static Put put(const std::optional<A>& m) {
    if (!m) return putWord8(0);
    return serix::mappend(putWord8(1), Binary<A>::put(*m));
  }
  static Get<std::optional<A>> get() {
    Get<std::optional<A>> full = serix::bind(getWord8(), [](std::uint8_t tag) -> Get<std::optional<A>> {
      if (tag == 0) return detail::ret(std::optional<A>());
      return serix::fmap([](const A& x) { return std::optional<A>(x); }, Binary<A>::get());
    });
    // Optional numbers also read in place (the tag, then the number's own in-place read),
    // so that a list of them decodes without a continuation per element. The number's
    // decoder is made here, once: only for types whose decoder cannot lead back to this one.
    if constexpr (std::is_arithmetic_v<A>) {
      Get<A> inner = Binary<A>::get();
      if (!inner.hasInPlace()) return full;
      return full.withInPlace([inner](const Word8* p, std::size_t avail, std::optional<std::optional<A>>& out) {
        if (avail == 0) return detail::notInPlace;
        if (p[0] == 0) {
          out.emplace();
          return std::size_t{1};
        }
        std::optional<A> x;
        const std::size_t n = inner.readInPlace(p + 1, avail - 1, x);
        if (n == detail::notInPlace) return n;
        out.emplace(std::move(x));
        return n + 1;
      }, inner.inPlaceDepth() + 1);
    } else {
      return full;
    }
  }
};
template <class L, class R>
struct Binary<platform::Either<L, R>> : BinaryDefaults<platform::Either<L, R>> {
  using E = platform::Either<L, R>;
  static Put put(const E& e) {
    if (e.isLeft()) return serix::mappend(putWord8(0), Binary<L>::put(e.leftValue()));
    return serix::mappend(putWord8(1), Binary<R>::put(e.rightValue()));
  }
  static Get<E> get() {
    return serix::bind(getWord8(), [](std::uint8_t tag) -> Get<E> {
      if (tag == 0) return serix::fmap([](const L& x) { return E::left(x); }, Binary<L>::get());
      return serix::fmap([](const R& y) { return E::right(y); }, Binary<R>::get());
    });
  }
};

namespace detail {
// A single-field wrapper W over F, encoded exactly as its field.
template <class W, class F, auto Field>
struct WrapperBinary : BinaryDefaults<W> {
  static Put put(const W& w) { return Binary<F>::put(w.*Field); }
  static Get<W> get() {
    return serix::fmap([](const F& x) { return W{x}; }, Binary<F>::get());
  }
};
}  // namespace detail

template <class A>
struct Binary<platform::Identity<A>> : detail::WrapperBinary<platform::Identity<A>, A, &platform::Identity<A>::runIdentity> {};
template <class A>
struct Binary<platform::monoid::Sum<A>> : detail::WrapperBinary<platform::monoid::Sum<A>, A, &platform::monoid::Sum<A>::getSum> {};
template <class A>
struct Binary<platform::monoid::Product<A>> : detail::WrapperBinary<platform::monoid::Product<A>, A, &platform::monoid::Product<A>::getProduct> {};
template <class A>
struct Binary<platform::Dual<A>> : detail::WrapperBinary<platform::Dual<A>, A, &platform::Dual<A>::getDual> {};
template <class A>
struct Binary<platform::Min<A>> : detail::WrapperBinary<platform::Min<A>, A, &platform::Min<A>::getMin> {};
template <class A>
struct Binary<platform::Max<A>> : detail::WrapperBinary<platform::Max<A>, A, &platform::Max<A>::getMax> {};
template <class A>
struct Binary<platform::semigroup::First<A>>
    : detail::WrapperBinary<platform::semigroup::First<A>, A, &platform::semigroup::First<A>::getFirst> {};
template <class A>
struct Binary<platform::semigroup::Last<A>>
    : detail::WrapperBinary<platform::semigroup::Last<A>, A, &platform::semigroup::Last<A>::getLast> {};
template <class M>
struct Binary<platform::WrappedMonoid<M>>
    : detail::WrapperBinary<platform::WrappedMonoid<M>, M, &platform::WrappedMonoid<M>::unwrapMonoid> {};
template <class A>
struct Binary<platform::monoid::First<A>>
    : detail::WrapperBinary<platform::monoid::First<A>, std::optional<A>, &platform::monoid::First<A>::getFirst> {};
template <class A>
struct Binary<platform::monoid::Last<A>>
    : detail::WrapperBinary<platform::monoid::Last<A>, std::optional<A>, &platform::monoid::Last<A>::getLast> {};
template <class FA>
struct Binary<platform::Alt<FA>> : detail::WrapperBinary<platform::Alt<FA>, FA, &platform::Alt<FA>::getAlt> {};
// The empty type: nothing to write, and reading fails at once, consuming nothing.
template <>
struct Binary<platform::Void> : BinaryDefaults<platform::Void> {
  static Put put(const platform::Void& v) { return platform::absurd<Put>(v); }
  static Get<platform::Void> get() { return empty<platform::Void>(); }
};
template <class A, class B>
struct Binary<platform::Arg<A, B>> : BinaryDefaults<platform::Arg<A, B>> {
  static Put put(const platform::Arg<A, B>& a) { return serix::mappend(Binary<A>::put(a.key), Binary<B>::put(a.payload)); }
  static Get<platform::Arg<A, B>> get() {
    return serix::liftA2([](const A& x, const B& y) { return platform::Arg<A, B>{x, y}; }, Binary<A>::get(), Binary<B>::get());
  }
};
// A wrapper (or `Arg`) takes no bytes exactly when what it holds takes none, so lists of
// wrapped units are bounded as lists of units are.
template <class A>
struct BinaryNoBytes<platform::Identity<A>> : BinaryNoBytes<A> {};
template <class A>
struct BinaryNoBytes<platform::monoid::Sum<A>> : BinaryNoBytes<A> {};
template <class A>
struct BinaryNoBytes<platform::monoid::Product<A>> : BinaryNoBytes<A> {};
template <class A>
struct BinaryNoBytes<platform::Dual<A>> : BinaryNoBytes<A> {};
template <class A>
struct BinaryNoBytes<platform::Min<A>> : BinaryNoBytes<A> {};
template <class A>
struct BinaryNoBytes<platform::Max<A>> : BinaryNoBytes<A> {};
template <class A>
struct BinaryNoBytes<platform::semigroup::First<A>> : BinaryNoBytes<A> {};
template <class A>
struct BinaryNoBytes<platform::semigroup::Last<A>> : BinaryNoBytes<A> {};
template <class M>
struct BinaryNoBytes<platform::WrappedMonoid<M>> : BinaryNoBytes<M> {};
template <class FA>
struct BinaryNoBytes<platform::Alt<FA>> : BinaryNoBytes<FA> {};
template <class A, class B>
struct BinaryNoBytes<platform::Arg<A, B>> : std::bool_constant<BinaryNoBytes<A>::value && BinaryNoBytes<B>::value> {};
template <class A>
struct BinaryNoBytes<platform::Complex<A>> : BinaryNoBytes<A> {};

// ---- Tuples ----

template <class A, class B>
struct Binary<std::pair<A, B>> : BinaryDefaults<std::pair<A, B>> {
  static Put put(const std::pair<A, B>& p) { return serix::mappend(Binary<A>::put(p.first), Binary<B>::put(p.second)); }
  static Get<std::pair<A, B>> get() {
    return serix::liftA2([](const A& a, const B& b) { return std::pair<A, B>(a, b); }, Binary<A>::get(), Binary<B>::get());
  }
};

namespace detail {
// The components I… of a tuple, read in order.
template <std::size_t I, class... Ts>
auto getTupleFrom() {
  using T = std::tuple_element_t<I, std::tuple<Ts...>>;
  if constexpr (I + 1 == sizeof...(Ts)) {
    return serix::fmap([](const T& x) { return std::tuple<T>(x); }, Binary<T>::get());
  } else {
    return serix::liftA2([](const T& x, const auto& rest) { return std::tuple_cat(std::tuple<T>(x), rest); }, Binary<T>::get(),
                  getTupleFrom<I + 1, Ts...>());
  }
}
}  // namespace detail

template <class... Ts>
  requires(sizeof...(Ts) >= 2 && sizeof...(Ts) <= 10)
struct Binary<std::tuple<Ts...>> : BinaryDefaults<std::tuple<Ts...>> {
  static Put put(const std::tuple<Ts...>& t) {
    // Folded with mappend, so primitive fields fuse into one run of writes.
    return std::apply([](const Ts&... xs) {
      Put out;
      ((out = serix::mappend(out, Binary<Ts>::put(xs))), ...);
      return out;
    }, t);
  }
  static Get<std::tuple<Ts...>> get() { return detail::getTupleFrom<0, Ts...>(); }
};

// ---- Lists and containers ----

template <class A>
struct Binary<std::vector<A>> : BinaryDefaults<std::vector<A>> {
  static Put put(const std::vector<A>& xs) { return Binary<A>::putList(xs); }
  static Get<std::vector<A>> get() {
    if constexpr (std::is_same_v<A, double>) {
      return serix::bind(getInt(), [](Int n) { return getDoubleListOfLength(n); });
    } else if constexpr (std::is_same_v<A, float>) {
      return serix::bind(getInt(), [](Int n) { return getFloatListOfLength(n); });
    } else {
      return serix::bind(getInt(), [](Int n) { return serix::getListOfLength(Binary<A>::get(), n); });
    }
  }
};

template <class A>
struct Binary<platform::NonEmpty<A>> : BinaryDefaults<platform::NonEmpty<A>> {
  static Put put(const platform::NonEmpty<A>& ne) { return Binary<A>::putList(ne.toVector()); }
  static Get<platform::NonEmpty<A>> get() {
    Get<std::vector<A>> list = Binary<std::vector<A>>::get();
    return Get<platform::NonEmpty<A>>::make([list](ByteString c, const Cont<platform::NonEmpty<A>>& k) {
      return list(std::move(c), Cont<std::vector<A>>([k](ByteString rest, std::vector<A> xs) -> Internal::Decoder {
                    if (xs.empty()) return Internal::Fail(std::move(rest), U"NonEmpty is empty!");
                    A h = std::move(xs.front());
                    xs.erase(xs.begin());
                    return k(std::move(rest), platform::NonEmpty<A>(std::move(h), std::move(xs)));
                  }));
    });
  }
};

template <class K, class V, class C, class Al>
struct Binary<std::map<K, V, C, Al>> : BinaryDefaults<std::map<K, V, C, Al>> {
  using M = std::map<K, V, C, Al>;
  static Put put(const M& m) {
    std::vector<std::pair<K, V>> entries(m.begin(), m.end());
    return defaultPutList(entries);
  }
  static Get<M> get() {
    return serix::fmap(
        [](const std::vector<std::pair<K, V>>& xs) {
          M m;
          for (const auto& kv : xs) m.emplace_hint(m.end(), kv.first, kv.second);
          return m;
        },
        Binary<std::vector<std::pair<K, V>>>::get());
  }
};
template <class A, class C, class Al>
struct Binary<std::set<A, C, Al>> : BinaryDefaults<std::set<A, C, Al>> {
  using S = std::set<A, C, Al>;
  static Put put(const S& s) { return Binary<A>::putList(std::vector<A>(s.begin(), s.end())); }
  static Get<S> get() {
    return serix::fmap(
        [](const std::vector<A>& xs) {
          S s;
          for (const A& x : xs) s.emplace_hint(s.end(), x);
          return s;
        },
        Binary<std::vector<A>>::get());
  }
};
template <class A>
struct Binary<platform::Seq<A>> : BinaryDefaults<platform::Seq<A>> {
  static Put put(const platform::Seq<A>& s) { return Binary<A>::putList(s.toVector()); }
  static Get<platform::Seq<A>> get() {
    return serix::fmap([](const std::vector<A>& xs) { return platform::Seq<A>::fromList(xs); }, Binary<std::vector<A>>::get());
  }
};

namespace detail {
// A subtree as it is decoded: its label and its subtrees, most recent first. Subtrees are
// shared, never copied, while the input is read; the tree is assembled once at the end.
template <class A>
struct TreeNode {
  A label;
  platform::List<std::shared_ptr<const TreeNode>> children;
};
template <class A>
using TreeNodePtr = std::shared_ptr<const TreeNode<A>>;

template <class A>
Internal::Decoder readTreeNode(const Get<A>& g, Int depth, ByteString c, const Cont<TreeNodePtr<A>>& k);
// The remaining `left` subtrees at `depth`, then k with the node. The subtrees are read by
// continuation calls, never by a nested run, so the stack stays bounded whatever the
// depth. A negative count reads until the input ends.
template <class A>
Internal::Decoder readTreeChildren(const Get<A>& g, Int depth, Int left, std::shared_ptr<const A> label,
                                   platform::List<TreeNodePtr<A>> done, ByteString c, const Cont<TreeNodePtr<A>>& k) {
  if (left == 0) return k(std::move(c), std::make_shared<const TreeNode<A>>(TreeNode<A>{*label, std::move(done)}));
  return readTreeNode<A>(g, depth, std::move(c),
                         Cont<TreeNodePtr<A>>([g, depth, left, label, done, k](ByteString rest, TreeNodePtr<A> t) {
                           return readTreeChildren<A>(g, depth, left - 1, label,
                                                      platform::List<TreeNodePtr<A>>::cons(std::move(t), done), std::move(rest), k);
                         }));
}
template <class A>
Internal::Decoder readTreeNode(const Get<A>& g, Int depth, ByteString c, const Cont<TreeNodePtr<A>>& k) {
  if (depth > maxTreeDepth) return Internal::Fail(std::move(c), U"Tree nested too deeply");
  return g(std::move(c), Cont<A>([g, depth, k](ByteString rest, A label) {
             auto shared = std::make_shared<const A>(std::move(label));
             return getInt()(std::move(rest), Cont<Int>([g, depth, k, shared](ByteString rest2, Int n) {
                               return readTreeChildren<A>(g, depth + 1, countOrUnbounded(n), shared, {}, std::move(rest2), k);
                             }));
           }));
}
// The tree of a decoded node, built bottom-up with an explicit stack.
template <class A>
platform::Tree<A> assembleTree(const TreeNode<A>& root) {
  using T = platform::Tree<A>;
  struct Frame {
    const TreeNode<A>* node;
    std::vector<const TreeNode<A>*> kids;  // input order
    std::size_t next = 0;
    std::vector<T> built;
  };
  auto open = [](const TreeNode<A>* n) {
    Frame f{n, {}, 0, {}};
    for (const TreeNodePtr<A>& c : n->children) f.kids.push_back(c.get());
    std::reverse(f.kids.begin(), f.kids.end());
    f.built.reserve(f.kids.size());
    return f;
  };
  std::vector<Frame> stack;
  stack.push_back(open(&root));
  for (;;) {
    Frame& top = stack.back();
    if (top.next < top.kids.size()) {
      const TreeNode<A>* kid = top.kids[top.next++];
      stack.push_back(open(kid));
      continue;
    }
    T t(top.node->label, std::move(top.built));
    stack.pop_back();
    if (stack.empty()) return t;
    stack.back().built.push_back(std::move(t));
  }
}
}  // namespace detail

template <class A>
struct Binary<platform::Tree<A>> : BinaryDefaults<platform::Tree<A>> {
  // Pre-order: each label, then the count of its subtrees; walked with an explicit stack.
  static Put put(const platform::Tree<A>& t) {
    std::vector<platform::Builder> parts;
    std::vector<const platform::Tree<A>*> stack{&t};
    while (!stack.empty()) {
      const platform::Tree<A>* n = stack.back();
      stack.pop_back();
      parts.push_back(Binary<A>::put(n->rootLabel).builder());
      parts.push_back(putInt(static_cast<Int>(n->subForest.size())).builder());
      for (auto it = n->subForest.rbegin(); it != n->subForest.rend(); ++it) stack.push_back(&*it);
    }
    return putBuilder(platform::Builder::concat(std::span<const platform::Builder>(parts)));
  }
  static Get<platform::Tree<A>> get() {
    return Get<platform::Tree<A>>::make([](ByteString c, const Cont<platform::Tree<A>>& k) {
      return detail::readTreeNode<A>(Binary<A>::get(), 0, std::move(c),
                                     Cont<detail::TreeNodePtr<A>>([k](ByteString rest, detail::TreeNodePtr<A> root) {
                                       return k(std::move(rest), detail::assembleTree(*root));
                                     }));
    });
  }
};

// ---- Byte strings ----

Put putByteStringValue(const ByteString& bs);
Get<ByteString> getByteStringValue();
Put putLazyByteStringValue(const platform::LazyByteString& bs);
Get<platform::LazyByteString> getLazyByteStringValue();
Put putShortByteStringValue(const platform::ShortByteString& bs);
Get<platform::ShortByteString> getShortByteStringValue();

template <>
struct Binary<ByteString> : BinaryDefaults<ByteString> {
  static Put put(const ByteString& bs) { return putByteStringValue(bs); }
  static Get<ByteString> get() { return getByteStringValue(); }
};
template <>
struct Binary<platform::LazyByteString> : BinaryDefaults<platform::LazyByteString> {
  static Put put(const platform::LazyByteString& bs) { return putLazyByteStringValue(bs); }
  static Get<platform::LazyByteString> get() { return getLazyByteStringValue(); }
};
template <>
struct Binary<platform::ShortByteString> : BinaryDefaults<platform::ShortByteString> {
  static Put put(const platform::ShortByteString& bs) { return putShortByteStringValue(bs); }
  static Get<platform::ShortByteString> get() { return getShortByteStringValue(); }
};

}  // namespace serix

// The array instances need the ones above.
#include <serix/Data/Binary/Array.hpp>
