#pragma once
// The array classes and everything written once against them.
//
// - `IArray<A>` (immutable arrays) and `MArray<M>` (mutable arrays) are traits specialised
//   per array type, their operations in slot order. `IArray`: `bounds`, `numElements`,
//   `unsafeArray`, `unsafeAt`, `unsafeReplace`, `unsafeAccum`, `unsafeAccumArray`.
//   `MArray`: `Computation` (the tag of the computation type whose sequencing the
//   operations follow; the operations themselves run directly), `getBounds`,
//   `getNumElements`, `newArray`, `newArray_`, `unsafeNewArray_`, `unsafeRead`,
//   `unsafeWrite`. `IArrayDefaults` and `MArrayDefaults` give the defaults an
//   implementation outside this library inherits.
// - Offsets are 0-based positions within `range` of the bounds. Operations named `unsafe…`
//   take offsets and trust them; the checked operations turn indices into offsets with
//   `safeIndex` and also refuse an offset that lies beyond what the storage holds (a record
//   built by hand or a cast view whose count no longer fits its storage), with the index
//   message.
// - Element values: boxed arrays store `platform::Lazy<E>` cells unevaluated; unboxed arrays
//   evaluate what they store. Every operation that stores an element accepts an `E`, a
//   `Lazy<E>` or `arrEleBottom`.
// - Names C++ cannot spell: `!` is `at` (also `operator[]` on the array types), `!?` is
//   `atMaybe`, `//` is `update`, `modifyArray'` is `modifyArrayPrime`.
// - Failures: `ErrorCall` with the fixed messages and a call-stack record of one entry,
//   "error", in module "Data.Array.Base" of package "gridlo".
//
// Unboxed arrays: `UArray<I, E>` (immutable), `STUArray<S, I, E>` (mutable, state thread
// S); one flat byte storage, one cell per element at the element's width, `bool` packed
// one bit per element into 64-bit words, least significant bit first.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Control/Monad/IO.hpp>
#include <platform/Control/Monad/ST.hpp>
#include <platform/Data/Eq.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/Ix.hpp>
#include <platform/Data/Lazy.hpp>
#include <platform/Data/OrdClass.hpp>
#include <platform/Data/Primitive/Array.hpp>
#include <platform/Data/Primitive/ByteArray.hpp>
#include <platform/Data/String.hpp>
#include <platform/System/CallStack.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>

namespace gridlo {

using platform::Int;
using platform::Word;
using platform::Char;
using platform::String;
using platform::Ix;
using platform::Lazy;
using platform::STToken;

template <class I>
using Bounds = std::pair<I, I>;

// The state thread of input/output arrays.
struct RealWorld {};

// A stable-pointer handle as an unboxed element: an opaque address; zero is the null handle.
struct StablePtr {
  void* handle = nullptr;
  friend bool operator==(const StablePtr&, const StablePtr&) = default;
};

// ---- failures --------------------------------------------------------------------------

// "Negative range size", with its call-site record.
[[noreturn]] void negRange();
// "Error in array index; <offset> not in range [0..<n>)", with its call-site record.
[[noreturn]] void indexFail(Int offset, Int n);
// "MArray: undefined array element", with its call-site record.
[[noreturn]] void undefinedElement();
// The overflow failures of the byte-count computation:
// "Data.Array.Base.safe_scale: Overflow; scale: <scale>, n: <n>".
[[noreturn]] void scaleOverflow(Int scale, Int n);
[[noreturn]] void scaleOverflow2(Int n);
[[noreturn]] void scaleOverflow4(Int n);
[[noreturn]] void scaleOverflow8(Int n);
// The call-site record every overflow raiser hands to `error`.
const platform::CallStack& scaleOverflowCallSite();
// "Negative range size" without a record: the boxed arrays' own creation check.
[[noreturn]] void boxedNegRange();

// n times scale, or the overflow failure when n exceeds floor((2^63 - 1) / scale). A scale of
// zero never overflows; a negative scale has a negative limit.
Int safe_scale(Int scale, Int n);

namespace detail {
inline constexpr Int limit2 = 4611686018427387903;   // 0x3fffffffffffffff
inline constexpr Int limit4 = 2305843009213693951;   // 0x1fffffffffffffff
inline constexpr Int limit8 = 1152921504606846975;   // 0x0fffffffffffffff
}  // namespace detail

// Bytes of n 4-byte cells, n 8-byte cells.
inline Int fLOAT_SCALE(Int n) {
  if (n > detail::limit4) scaleOverflow4(n);
  return static_cast<Int>(static_cast<Word>(n) << 2);
}
inline Int dOUBLE_SCALE(Int n) {
  if (n > detail::limit8) scaleOverflow8(n);
  return static_cast<Int>(static_cast<Word>(n) << 3);
}
inline Int wORD_SCALE(Int n) { return dOUBLE_SCALE(n); }

// The bit layout of Boolean arrays.
inline constexpr Int bOOL_SCALE(Int n) {
  return static_cast<Int>(((static_cast<Word>(n) + 63) >> 6) << 3);
}
inline constexpr Int bOOL_INDEX(Int i) { return i >> 6; }
inline constexpr Word bOOL_BIT(Int i) { return Word{1} << (static_cast<Word>(i) & 63); }
inline constexpr Word bOOL_NOT_BIT(Int i) { return ~bOOL_BIT(i); }

// ---- the placeholder element -----------------------------------------------------------

// One value that serves as an element of any element type: storing and copying it is
// harmless, evaluating it fails with "MArray: undefined array element".
struct ArrEleBottom {
  template <class E>
  operator Lazy<E>() const {
    static const Lazy<E> cell = Lazy<E>::delay([]() -> E { undefinedElement(); });
    return cell;
  }
};
inline constexpr ArrEleBottom arrEleBottom{};

namespace detail {
template <class T>
struct IsLazy : std::false_type {};
template <class T>
struct IsLazy<Lazy<T>> : std::true_type {};
template <class T>
inline constexpr bool isLazy = IsLazy<std::remove_cvref_t<T>>::value;

// The evaluated element of a stored value (an E, a Lazy<E> or the placeholder).
template <class E, class X>
E forceElem(const X& x) {
  using D = std::remove_cvref_t<X>;
  if constexpr (std::is_same_v<D, ArrEleBottom>) {
    undefinedElement();
  } else if constexpr (isLazy<D>) {
    return static_cast<E>(x.force());
  } else {
    return static_cast<E>(x);
  }
}
// The same value as an unevaluated cell.
template <class E, class X>
Lazy<E> delayElem(const X& x) {
  using D = std::remove_cvref_t<X>;
  if constexpr (std::is_same_v<D, ArrEleBottom>) {
    return x;
  } else if constexpr (std::is_same_v<D, Lazy<E>>) {
    return x;
  } else if constexpr (isLazy<D>) {
    return Lazy<E>::delay([x]() { return static_cast<E>(x.force()); });
  } else {
    return Lazy<E>::ready(static_cast<E>(x));
  }
}

// A checked offset: below `limit`, the smaller of the count n and what the storage holds
// (never negative); the failure names n.
[[noreturn, gnu::cold, gnu::noinline]] inline void offsetFail(Int off, Int n) { indexFail(off, n); }
inline void checkOffset(Int off, Int n, Int limit) {
  if (static_cast<Word>(off) >= static_cast<Word>(limit)) [[unlikely]]
    offsetFail(off, n);
}
}  // namespace detail

// ---- the two checks --------------------------------------------------------------------

namespace detail {
// Machine-integer indices, whose index class computes offsets by subtraction.
template <class I>
concept MachineIndex = std::is_integral_v<I> && !std::is_same_v<I, bool> && sizeof(I) <= 8 &&
                       std::is_base_of_v<platform::PositionIx<I, platform::detail::IntegralPos<I>>, Ix<I>>;
// The index class's own failure for an index outside the bounds, kept out of the hot path.
template <class I>
[[noreturn, gnu::cold, gnu::noinline]] void outsideBounds(I l, I u, I i) {
  (void)Ix<I>::index(Bounds<I>{l, u}, i);
  __builtin_unreachable();
}
// The index class's offset of i, with the common machine-integer case inline: the same
// offset, and the index class's own failure outside the bounds.
template <class I>
Int indexOf(const Bounds<I>& b, const I& i) {
  if constexpr (MachineIndex<I>) {
    if (i < b.first || i > b.second) [[unlikely]]
      outsideBounds<I>(b.first, b.second, i);
    return static_cast<Int>(static_cast<Word>(i) - static_cast<Word>(b.first));
  } else {
    return Ix<I>::index(b, i);
  }
}
}  // namespace detail

// The element count of the bounds; a negative range size fails.
template <class I>
Int safeRangeSize(const Bounds<I>& b) {
  const Int r = Ix<I>::rangeSize(b);
  if (r < 0) negRange();
  return r;
}
// The offset of i under the bounds, checked against the count n.
template <class I>
Int safeIndex(const Bounds<I>& b, Int n, const I& i) {
  const Int off = Ix<I>::index(b, i);
  if (off < 0 || off >= n) indexFail(off, n);
  return off;
}

// ---- the classes -----------------------------------------------------------------------

template <class A>
struct IArray;  // specialised per immutable array type
template <class M>
struct MArray;  // specialised per mutable array type

template <class A>
concept IArrayType = requires { typename IArray<A>::Index; };
template <class M>
concept MArrayType = requires { typename MArray<M>::Index; };

// How many offsets a checked access accepts: the smaller of the count and what the storage
// holds (the count for types that give no storage bound of their own), never negative.
namespace detail {
template <class T, class A>
Int capacityOf(const A& a) {
  if constexpr (requires { T::capacity(a); }) return T::capacity(a);
  else if constexpr (requires { T::numElements(a); }) return std::max<Int>(T::numElements(a), 0);
  else return std::max<Int>(T::getNumElements(a), 0);
}
// The checked offset of i in an array whose class is T: the index class's failure outside
// the bounds, the index failure at or beyond the limit. Unboxed arrays over machine
// integers take one comparison on the common path.
template <class T, class A, class I>
Int checkedOffset(const A& a, const I& i, const Bounds<I>& b, Int n) {
  if constexpr (MachineIndex<I> && requires { a.fastLimit(); }) {
    const Word off = static_cast<Word>(i) - static_cast<Word>(b.first);
    if (off < static_cast<Word>(a.fastLimit())) [[likely]]
      return static_cast<Int>(off);
  }
  const Int off = indexOf<I>(b, i);
  checkOffset(off, n, capacityOf<T>(a));
  return off;
}
}  // namespace detail

// ---- unboxed cells ---------------------------------------------------------------------

template <class E>
concept FixedCellType =
    (std::is_arithmetic_v<E> && !std::is_same_v<E, bool> && !std::is_same_v<E, char> &&
     !std::is_same_v<E, wchar_t> && !std::is_same_v<E, char8_t> && !std::is_same_v<E, char16_t> &&
     sizeof(E) <= 8) ||
    (std::is_pointer_v<E>) || std::is_same_v<E, StablePtr>;

template <class E>
concept UnboxedElement = FixedCellType<E> || std::is_same_v<E, bool>;

template <class E>
struct UCell;

template <FixedCellType E>
struct UCell<E> {
  static constexpr Int width = sizeof(E);
  static constexpr int shift = width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3;
  static_assert(Int{1} << shift == width);

  // Bytes for n cells, with the overflow test of the width.
  static Int byteCount(Int n) {
    if constexpr (width == 1) {
      return n;
    } else if constexpr (width == 2) {
      if (n > detail::limit2) scaleOverflow2(n);
    } else if constexpr (width == 4) {
      if (n > detail::limit4) scaleOverflow4(n);
    } else {
      if (n > detail::limit8) scaleOverflow8(n);
    }
    return static_cast<Int>(static_cast<Word>(n) << shift);
  }
  static Int capacity(Int bytes) { return static_cast<Int>(static_cast<Word>(bytes) >> shift); }
  static E zero() noexcept {
    E v;
    std::memset(static_cast<void*>(&v), 0, sizeof(E));
    return v;
  }
  static E load(const unsigned char* p, Int k) noexcept {
    E v;
    std::memcpy(static_cast<void*>(&v), p + static_cast<std::size_t>(k) * sizeof(E), sizeof(E));
    return v;
  }
  static void store(unsigned char* p, Int k, E v) noexcept {
    std::memcpy(p + static_cast<std::size_t>(k) * sizeof(E), static_cast<const void*>(&v), sizeof(E));
  }
  static void fill(unsigned char* p, Int n, E v) noexcept {
    for (Int k = 0; k < n; ++k) store(p, k, v);
  }
};

template <>
struct UCell<bool> {
  static Int byteCount(Int n) noexcept { return bOOL_SCALE(n); }
  static Int capacity(Int bytes) noexcept { return static_cast<Int>(static_cast<Word>(bytes) << 3); }
  static bool zero() noexcept { return false; }
  static bool load(const unsigned char* p, Int i) noexcept {
    Word w;
    std::memcpy(&w, p + static_cast<std::size_t>(bOOL_INDEX(i)) * 8, 8);
    return (w & bOOL_BIT(i)) != 0;
  }
  static void store(unsigned char* p, Int i, bool x) noexcept {
    unsigned char* at = p + static_cast<std::size_t>(bOOL_INDEX(i)) * 8;
    Word w;
    std::memcpy(&w, at, 8);
    w = x ? (w | bOOL_BIT(i)) : (w & bOOL_NOT_BIT(i));
    std::memcpy(at, &w, 8);
  }
};

// ---- the unboxed records ---------------------------------------------------------------

namespace detail {
// The smaller of the range size of (l, u) and the limit, for machine-integer indices.
template <class I>
Int fastLimit(const I& l, const I& u, Int limit) {
  if constexpr (MachineIndex<I>) {
    if (u < l) return 0;
    const platform::detail::I128 size =
        static_cast<platform::detail::I128>(u) - static_cast<platform::detail::I128>(l) + 1;
    return size < limit ? static_cast<Int>(size) : limit;
  } else {
    (void)l;
    (void)u;
    (void)limit;
    return 0;
  }
}
}  // namespace detail

template <class S, class I, class E>
class STUArray;

namespace detail {
// The four fields shared by the unboxed records (lower bound, upper bound, element count,
// storage), with the storage's address and the limits of checked access kept beside them.
// The record is taken as given: the count and the storage must agree (nothing is checked).
template <class I, class E, class Storage, class Byte>
class UnboxedRecord {
 public:
  using Index = I;
  using Elem = E;
  UnboxedRecord(I lower, I upper, Int n, Storage storage)
      : l_(std::move(lower)),
        u_(std::move(upper)),
        n_(n),
        s_(std::move(storage)),
        p_(s_.contents()),
        limit_(std::max<Int>(0, std::min(n_, UCell<E>::capacity(s_.size())))),
        fast_(detail::fastLimit(l_, u_, limit_)) {}

  const I& lowerBound() const noexcept { return l_; }
  const I& upperBound() const noexcept { return u_; }
  Int count() const noexcept { return n_; }
  const Storage& storage() const noexcept { return s_; }
  Byte* data() const noexcept { return p_; }
  // The offsets a checked access accepts: below the count and within the storage.
  Int limit() const noexcept { return limit_; }
  // For machine-integer indices: the offsets i - lower below which an index is known to be
  // within the bounds and the limit (one comparison on the common path).
  Int fastLimit() const noexcept { return fast_; }

 private:
  I l_, u_;
  Int n_;
  Storage s_;
  Byte* p_;
  Int limit_;
  Int fast_;
};
}  // namespace detail

// An immutable unboxed array: lower bound, upper bound, element count, byte storage.
template <class I, class E>
class UArray : public detail::UnboxedRecord<I, E, platform::ByteArray, const unsigned char> {
 public:
  using detail::UnboxedRecord<I, E, platform::ByteArray, const unsigned char>::UnboxedRecord;
  // Checked indexing (the operation `at`).
  E operator[](const I& i) const;
};

// A mutable unboxed array of the state thread S.
template <class S, class I, class E>
class STUArray : public detail::UnboxedRecord<I, E, platform::MutableByteArray, unsigned char> {
 public:
  using detail::UnboxedRecord<I, E, platform::MutableByteArray, unsigned char>::UnboxedRecord;
  // Identity of the storage: bounds, counts and contents are not compared.
  friend bool operator==(const STUArray& a, const STUArray& b) noexcept { return a.storage() == b.storage(); }
};

namespace detail {
// A fresh storage of the given byte count.
inline platform::MutableByteArray newStorage(Int bytes) { return platform::MutableByteArray::newByteArray(bytes); }
// A copy of the whole storage (its recorded byte length).
inline platform::MutableByteArray copyStorage(const unsigned char* src, Int bytes) {
  auto m = newStorage(bytes);
  if (bytes > 0) std::memcpy(m.contents(), src, static_cast<std::size_t>(bytes));
  return m;
}
}  // namespace detail

// ---- MArray of STUArray ----------------------------------------------------------------

template <class S, class I, UnboxedElement E>
struct MArray<STUArray<S, I, E>> {
  using M = STUArray<S, I, E>;
  using Index = I;
  using Elem = E;
  using Computation = platform::STTag<S>;
  static constexpr bool boxed = false;
  template <class J, class E2>
  using With = STUArray<S, J, E2>;
  using Cell = UCell<E>;

  static Bounds<I> getBounds(const M& m) { return {m.lowerBound(), m.upperBound()}; }
  static Int getNumElements(const M& m) noexcept { return m.count(); }
  static Int capacity(const M& m) noexcept { return m.limit(); }

  template <class X>
  static M newArray(const Bounds<I>& b, const X& x) {
    if constexpr (std::is_same_v<E, bool>) {
      const bool v = detail::forceElem<bool>(x);
      const Int n = Ix<I>::rangeSize(b);
      if (n < 0) negRange();
      const Int bytes = Cell::byteCount(n);
      auto s = detail::newStorage(bytes);
      if (bytes > 0) std::memset(s.contents(), v ? 0xFF : 0x00, static_cast<std::size_t>(bytes));
      return M(b.first, b.second, n, std::move(s));
    } else {
      const Int n = Ix<I>::rangeSize(b);
      const Int bytes = Cell::byteCount(n);
      if (n < 0) negRange();
      auto s = detail::newStorage(bytes);
      if (n > 0) Cell::fill(s.contents(), n, detail::forceElem<E>(x));
      return M(b.first, b.second, n, std::move(s));
    }
  }
  static M newArray_(const Bounds<I>& b) { return newArray(b, Cell::zero()); }
  // Content not cleared. A negative count fails with "Negative range size".
  static M unsafeNewArray_(const Bounds<I>& b) {
    const Int n = Ix<I>::rangeSize(b);
    const Int bytes = Cell::byteCount(n);
    if (n < 0) negRange();
    return M(b.first, b.second, n, detail::newStorage(bytes));
  }
  static E unsafeRead(const M& m, Int k) noexcept { return Cell::load(m.data(), k); }
  template <class X>
  static void unsafeWrite(const M& m, Int k, const X& x) {
    Cell::store(m.data(), k, detail::forceElem<E>(x));
  }
};

// ---- IArray of UArray ------------------------------------------------------------------

template <class I, UnboxedElement E>
struct IArray<UArray<I, E>> {
  using A = UArray<I, E>;
  using Index = I;
  using Elem = E;
  static constexpr bool boxed = false;
  template <class J, class E2>
  using With = UArray<J, E2>;
  using Cell = UCell<E>;
  using Scratch = STUArray<RealWorld, I, E>;
  using SM = MArray<Scratch>;

  static Bounds<I> bounds(const A& a) { return {a.lowerBound(), a.upperBound()}; }
  static Int numElements(const A& a) noexcept { return a.count(); }
  static Int capacity(const A& a) noexcept { return a.limit(); }

  template <class R>
  static A unsafeArray(const Bounds<I>& b, R&& pairs) {
    Scratch m = SM::newArray_(b);
    for (auto&& p : pairs) {
      const Int k = static_cast<Int>(p.first);
      SM::unsafeWrite(m, k, p.second);
    }
    return freezeScratch(m);
  }
  static E unsafeAt(const A& a, Int k) noexcept { return Cell::load(a.data(), k); }
  template <class R>
  static A unsafeReplace(const A& a, R&& pairs) {
    Scratch m = copyOf(a);
    for (auto&& p : pairs) {
      const Int k = static_cast<Int>(p.first);
      SM::unsafeWrite(m, k, p.second);
    }
    return freezeScratch(m);
  }
  template <class F, class R>
  static A unsafeAccum(F&& f, const A& a, R&& pairs) {
    Scratch m = copyOf(a);
    accumInto(f, m, pairs);
    return freezeScratch(m);
  }
  template <class F, class X, class R>
  static A unsafeAccumArray(F&& f, const X& x, const Bounds<I>& b, R&& pairs) {
    Scratch m = SM::newArray(b, x);
    accumInto(f, m, pairs);
    return freezeScratch(m);
  }

 private:
  static Scratch copyOf(const A& a) {
    return Scratch(a.lowerBound(), a.upperBound(), a.count(), detail::copyStorage(a.data(), a.storage().size()));
  }
  static A freezeScratch(const Scratch& m) { return A(m.lowerBound(), m.upperBound(), m.count(), m.storage().unsafeFreeze()); }
  template <class F, class R>
  static void accumInto(F& f, const Scratch& m, R& pairs) {
    for (auto&& p : pairs) {
      const Int k = static_cast<Int>(p.first);
      const E old = SM::unsafeRead(m, k);
      SM::unsafeWrite(m, k, static_cast<E>(f(old, p.second)));
    }
  }
};

// ---- the generic builders of unboxed arrays --------------------------------------------

// An STUArray whose storage is toBytes(n) bytes, not initialised; a negative count fails
// with "Negative range size".
template <class S, class E, class I, class ToBytes>
STUArray<S, I, E> unsafeNewArraySTUArray_(const Bounds<I>& b, ToBytes&& toBytes) {
  const Int n = Ix<I>::rangeSize(b);
  const Int bytes = toBytes(n);
  if (n < 0) negRange();
  return STUArray<S, I, E>(b.first, b.second, n, detail::newStorage(bytes));
}
template <class I, class E, class R, class X>
UArray<I, E> unsafeArrayUArray(const Bounds<I>& b, R&& pairs, const X& dflt) {
  using SM = MArray<STUArray<RealWorld, I, E>>;
  auto m = SM::newArray(b, dflt);
  for (auto&& p : pairs) SM::unsafeWrite(m, static_cast<Int>(p.first), p.second);
  return UArray<I, E>(m.lowerBound(), m.upperBound(), m.count(), m.storage().unsafeFreeze());
}
template <class I, class E, class F, class X, class R>
UArray<I, E> unsafeAccumArrayUArray(F&& f, const X& x, const Bounds<I>& b, R&& pairs) {
  using SM = MArray<STUArray<RealWorld, I, E>>;
  auto m = SM::newArray(b, x);
  for (auto&& p : pairs) {
    const Int k = static_cast<Int>(p.first);
    SM::unsafeWrite(m, k, static_cast<E>(f(SM::unsafeRead(m, k), p.second)));
  }
  return UArray<I, E>(m.lowerBound(), m.upperBound(), m.count(), m.storage().unsafeFreeze());
}
template <class I, class E, class R>
UArray<I, E> unsafeReplaceUArray(const UArray<I, E>& a, R&& pairs) {
  return IArray<UArray<I, E>>::unsafeReplace(a, std::forward<R>(pairs));
}
template <class I, class E, class F, class R>
UArray<I, E> unsafeAccumUArray(F&& f, const UArray<I, E>& a, R&& pairs) {
  return IArray<UArray<I, E>>::unsafeAccum(std::forward<F>(f), a, std::forward<R>(pairs));
}

// ---- class defaults --------------------------------------------------------------------

// Defaults of MArray for an implementation that gives `unsafeNewArray_` (or `newArray`),
// `getBounds`, `getNumElements`, `unsafeRead` and `unsafeWrite`.
template <class M, class Self>
struct MArrayDefaults {
  template <class X, class S = Self>
  static M newArray(const Bounds<typename S::Index>& b, const X& x) {
    M m = Self::unsafeNewArray_(b);
    const Int n = safeRangeSize(b);
    for (Int k = 0; k < n; ++k) Self::unsafeWrite(m, k, x);
    return m;
  }
  template <class S = Self>
  static M newArray_(const Bounds<typename S::Index>& b) {
    return Self::newArray(b, arrEleBottom);
  }
  template <class S = Self>
  static M unsafeNewArray_(const Bounds<typename S::Index>& b) {
    return Self::newArray(b, arrEleBottom);
  }
};

// ---- immutable operations --------------------------------------------------------------

namespace detail {
// (checked offset, element) pairs from (index, element) pairs, checked as each is reached.
template <class I, class R>
auto checkedPairs(Bounds<I> b, Int n, R& ies) {
  return ies | std::views::transform([b = std::move(b), n](const auto& p) {
           using V = std::remove_cvref_t<decltype(p.second)>;
           return std::pair<Int, V>(safeIndex(b, n, static_cast<const I&>(p.first)), p.second);
         });
}
// Same, checked also against the storage capacity of an existing array.
template <class I, class R>
auto checkedPairs(Bounds<I> b, Int n, Int cap, R& ies) {
  return ies | std::views::transform([b = std::move(b), n, cap](const auto& p) {
           using V = std::remove_cvref_t<decltype(p.second)>;
           const Int off = Ix<I>::index(b, static_cast<const I&>(p.first));
           checkOffset(off, n, cap);
           return std::pair<Int, V>(off, p.second);
         });
}
template <class V>
struct OffsetPair {
  Int first;
  V second;
};
}  // namespace detail

// A new array from an association list of (index, element) pairs; later pairs win.
template <IArrayType A, class R>
A array(const Bounds<typename IArray<A>::Index>& b, const R& ies) {
  const Int n = safeRangeSize(b);
  return IArray<A>::unsafeArray(b, detail::checkedPairs(b, n, ies));
}
template <IArrayType A, class V>
A array(const Bounds<typename IArray<A>::Index>& b, std::initializer_list<std::pair<typename IArray<A>::Index, V>> ies) {
  return array<A>(b, std::vector<std::pair<typename IArray<A>::Index, V>>(ies));
}

// A new array from a list of elements in offset order; surplus elements are ignored.
template <IArrayType A, class R>
A listArray(const Bounds<typename IArray<A>::Index>& b, const R& es) {
  const Int n = safeRangeSize(b);
  using V = std::remove_cvref_t<decltype(*std::ranges::begin(es))>;
  std::vector<std::pair<Int, V>> ps;
  if (n > 0) {
    Int k = 0;
    for (auto it = std::ranges::begin(es); it != std::ranges::end(es) && k < n; ++it, ++k) ps.emplace_back(k, *it);
  }
  return IArray<A>::unsafeArray(b, ps);
}
template <IArrayType A, class V>
A listArray(const Bounds<typename IArray<A>::Index>& b, std::initializer_list<V> es) {
  return listArray<A>(b, std::vector<V>(es));
}

// A new array whose element at each index i is f(i).
template <IArrayType A, class F>
A genArray(const Bounds<typename IArray<A>::Index>& b, F&& f) {
  using T = IArray<A>;
  using I = typename T::Index;
  using E = typename T::Elem;
  const Int n = safeRangeSize(b);
  const auto is = Ix<I>::range(b);
  auto gen = std::views::iota(Int{0}, std::min<Int>(n, static_cast<Int>(is.size()))) |
             std::views::transform([&](Int k) {
               if constexpr (T::boxed) {
                 const I i = is[static_cast<std::size_t>(k)];
                 return std::pair<Int, Lazy<E>>(k, Lazy<E>::delay([f, i]() { return static_cast<E>(f(i)); }));
               } else {
                 return std::pair<Int, E>(k, static_cast<E>(f(is[static_cast<std::size_t>(k)])));
               }
             });
  return T::unsafeArray(b, gen);
}

template <IArrayType A>
Bounds<typename IArray<A>::Index> bounds(const A& a) {
  return IArray<A>::bounds(a);
}
template <IArrayType A>
Int numElements(const A& a) {
  return IArray<A>::numElements(a);
}

// The element at index i (the operation `!`).
template <IArrayType A>
auto at(const A& a, const typename IArray<A>::Index& i) {
  using T = IArray<A>;
  return T::unsafeAt(a, detail::checkedOffset<T>(a, i, T::bounds(a), T::numElements(a)));
}
// The element at index i when i lies within the bounds (the operation `!?`).
template <IArrayType A>
auto atMaybe(const A& a, const typename IArray<A>::Index& i) -> std::optional<decltype(IArray<A>::unsafeAt(a, 0))> {
  using T = IArray<A>;
  using I = typename T::Index;
  const auto b = T::bounds(a);
  if (!Ix<I>::inRange(b, i)) return std::nullopt;
  return T::unsafeAt(a, Ix<I>::unsafeIndex(b, i));
}

template <class I, class E>
E UArray<I, E>::operator[](const I& i) const {
  return at(*this, i);
}

template <IArrayType A>
std::vector<typename IArray<A>::Index> indices(const A& a) {
  return Ix<typename IArray<A>::Index>::range(IArray<A>::bounds(a));
}
template <IArrayType A>
auto elems(const A& a) {
  using T = IArray<A>;
  std::vector<std::remove_cvref_t<decltype(T::unsafeAt(a, 0))>> out;
  const Int n = T::numElements(a);
  if (n > 0) out.reserve(static_cast<std::size_t>(n));
  for (Int k = 0; k < n; ++k) out.push_back(T::unsafeAt(a, k));
  return out;
}
template <IArrayType A>
auto assocs(const A& a) {
  using T = IArray<A>;
  using I = typename T::Index;
  const auto b = T::bounds(a);
  const Int n = T::numElements(a);
  const Int cap = detail::capacityOf<T>(a);
  std::vector<std::pair<I, std::remove_cvref_t<decltype(T::unsafeAt(a, 0))>>> out;
  for (const I& i : Ix<I>::range(b)) {
    const Int off = Ix<I>::index(b, i);
    detail::checkOffset(off, n, cap);
    out.emplace_back(i, T::unsafeAt(a, off));
  }
  return out;
}

// A new array whose elements start as `initial` and take f(element, value) for each
// (index, value) pair, in list order.
template <IArrayType A, class F, class X, class R>
A accumArray(F&& f, const X& initial, const Bounds<typename IArray<A>::Index>& b, const R& ies) {
  const Int n = safeRangeSize(b);
  return IArray<A>::unsafeAccumArray(std::forward<F>(f), initial, b, detail::checkedPairs(b, n, ies));
}
template <IArrayType A, class F, class X, class V>
A accumArray(F&& f, const X& initial, const Bounds<typename IArray<A>::Index>& b,
             std::initializer_list<std::pair<typename IArray<A>::Index, V>> ies) {
  return accumArray<A>(std::forward<F>(f), initial, b, std::vector<std::pair<typename IArray<A>::Index, V>>(ies));
}

// A copy with the listed elements replaced (the operation `//`).
template <IArrayType A, class R>
A update(const A& a, const R& ies) {
  using T = IArray<A>;
  return T::unsafeReplace(a, detail::checkedPairs(T::bounds(a), T::numElements(a), detail::capacityOf<T>(a), ies));
}
template <IArrayType A, class V>
A update(const A& a, std::initializer_list<std::pair<typename IArray<A>::Index, V>> ies) {
  return update(a, std::vector<std::pair<typename IArray<A>::Index, V>>(ies));
}
// A copy with each listed element combined with its value by f, in list order.
template <IArrayType A, class F, class R>
A accum(F&& f, const A& a, const R& ies) {
  using T = IArray<A>;
  return T::unsafeAccum(std::forward<F>(f), a,
                        detail::checkedPairs(T::bounds(a), T::numElements(a), detail::capacityOf<T>(a), ies));
}
template <IArrayType A, class F, class V>
A accum(F&& f, const A& a, std::initializer_list<std::pair<typename IArray<A>::Index, V>> ies) {
  return accum(std::forward<F>(f), a, std::vector<std::pair<typename IArray<A>::Index, V>>(ies));
}

namespace detail {
// f applied to a stored value: deferred for a boxed result, evaluated for an unboxed one.
template <bool Boxed, class E2, class F, class X>
auto applyElem(const F& f, const X& x) {
  if constexpr (Boxed) {
    if constexpr (isLazy<X>) {
      return Lazy<E2>::delay([f, x]() { return static_cast<E2>(f(x.force())); });
    } else {
      return Lazy<E2>::delay([f, x]() { return static_cast<E2>(f(x)); });
    }
  } else {
    if constexpr (isLazy<X>) return static_cast<E2>(f(x.force()));
    else return static_cast<E2>(f(x));
  }
}
template <class X>
struct ForcedType {
  using type = X;
};
template <class E>
struct ForcedType<Lazy<E>> {
  using type = E;
};
}  // namespace detail

// A new array of the same bounds with f applied to every element. The result type is
// `R` when given, else the same kind of array with f's result as element type.
template <class R = void, IArrayType A, class F>
auto amap(F&& f, const A& a) {
  using T = IArray<A>;
  using E1 = typename detail::ForcedType<std::remove_cvref_t<decltype(T::unsafeAt(a, 0))>>::type;
  using E2 = std::remove_cvref_t<std::invoke_result_t<F&, const E1&>>;
  using Result = std::conditional_t<std::is_void_v<R>, typename T::template With<typename T::Index, E2>, R>;
  using TR = IArray<Result>;
  using ER = typename TR::Elem;
  const Int n = T::numElements(a);
  auto ps = std::views::iota(Int{0}, std::max<Int>(n, 0)) | std::views::transform([&](Int k) {
              auto x = T::unsafeAt(a, k);
              return std::pair(k, detail::applyElem<TR::boxed, ER>(f, x));
            });
  return TR::unsafeArray(T::bounds(a), ps);
}

// A new array over new bounds whose element at i is the old array's element at g(i),
// checked against the old array's bounds and count. The result is `R` when given, else the
// same kind of array over the new index type.
template <class R = void, IArrayType A, class J, class G>
auto ixmap(const Bounds<J>& b2, G&& g, const A& a) {
  using T = IArray<A>;
  using Result = std::conditional_t<std::is_void_v<R>, typename T::template With<J, typename T::Elem>, R>;
  using TR = IArray<Result>;
  using ER = typename TR::Elem;
  using I = typename T::Index;
  const Int n2 = safeRangeSize(b2);
  const auto is = Ix<J>::range(b2);
  auto ps = is | std::views::transform([&](const J& j) {
              const Int off = safeIndex(b2, n2, j);
              if constexpr (TR::boxed) {
                return std::pair<Int, Lazy<ER>>(off, Lazy<ER>::delay([a, j, g]() {
                  return detail::forceElem<ER>(at(a, static_cast<I>(g(j))));
                }));
              } else {
                return std::pair<Int, ER>(off, detail::forceElem<ER>(at(a, static_cast<I>(g(j)))));
              }
            });
  return TR::unsafeArray(b2, ps);
}

namespace detail {
// The unboxed mutable kinds, seen as their STUArray record.
template <class M>
struct UnboxedMutable : std::false_type {};
template <class S, class I, class E>
struct UnboxedMutable<STUArray<S, I, E>> : std::true_type {
  using Frozen = UArray<I, E>;
  static const STUArray<S, I, E>& record(const STUArray<S, I, E>& m) noexcept { return m; }
  static STUArray<S, I, E> wrap(STUArray<S, I, E> m) noexcept { return m; }
};
template <class M, class A>
concept SameUnboxed = UnboxedMutable<M>::value && std::is_same_v<typename UnboxedMutable<M>::Frozen, A>;
}  // namespace detail

// ---- arrays built on first use ------------------------------------------------------------

// An array built by `array` when the cell is first forced; a failure of the construction
// (negative range size, an index outside the bounds) is raised by that force and by every
// later one. For decoders whose bounds come from untrusted input.
template <IArrayType A, class R>
Lazy<A> deferredArray(Bounds<typename IArray<A>::Index> b, R ies) {
  return Lazy<A>::delay([b = std::move(b), ies = std::move(ies)]() { return array<A>(b, ies); });
}
// The same with the unchecked construction from (offset, element) pairs.
template <IArrayType A, class R>
Lazy<A> deferredUnsafeArray(Bounds<typename IArray<A>::Index> b, R pairs) {
  return Lazy<A>::delay([b = std::move(b), pairs = std::move(pairs)]() { return IArray<A>::unsafeArray(b, pairs); });
}

// ---- mutable operations ----------------------------------------------------------------

template <MArrayType M>
Bounds<typename MArray<M>::Index> getBounds(const M& m) {
  return MArray<M>::getBounds(m);
}
template <MArrayType M>
Int getNumElements(const M& m) {
  return MArray<M>::getNumElements(m);
}
template <MArrayType M, class X>
M newArray(const Bounds<typename MArray<M>::Index>& b, const X& x) {
  return MArray<M>::newArray(b, x);
}
template <MArrayType M>
M newArray_(const Bounds<typename MArray<M>::Index>& b) {
  return MArray<M>::newArray_(b);
}
template <MArrayType M>
M unsafeNewArray_(const Bounds<typename MArray<M>::Index>& b) {
  return MArray<M>::unsafeNewArray_(b);
}
template <MArrayType M>
auto unsafeRead(const M& m, Int k) {
  return MArray<M>::unsafeRead(m, k);
}
template <MArrayType M, class X>
void unsafeWrite(const M& m, Int k, const X& x) {
  MArray<M>::unsafeWrite(m, k, x);
}

// The state-thread forms name the array kind and the element type; the state thread comes
// from the token: `newArray<STUArray, double>(s, {0, 9}, 0.0)`.
template <template <class, class, class> class K, class E, class S, class I, class X>
K<S, I, E> newArray(STToken<S>, const Bounds<I>& b, const X& x) {
  return MArray<K<S, I, E>>::newArray(b, x);
}
template <template <class, class, class> class K, class E, class S, class I>
K<S, I, E> newArray_(STToken<S>, const Bounds<I>& b) {
  return MArray<K<S, I, E>>::newArray_(b);
}
template <template <class, class, class> class K, class E, class S, class I>
K<S, I, E> unsafeNewArray_(STToken<S>, const Bounds<I>& b) {
  return MArray<K<S, I, E>>::unsafeNewArray_(b);
}

namespace detail {
template <class T, class M>
Int checkedOffsetOf(const M& m, const typename T::Index& i) {
  if constexpr (UnboxedMutable<M>::value) {
    const auto& r = UnboxedMutable<M>::record(m);
    using R = std::remove_cvref_t<decltype(r)>;
    return checkedOffset<MArray<R>>(r, i, Bounds<typename T::Index>{r.lowerBound(), r.upperBound()}, r.count());
  } else {
    return checkedOffset<T>(m, i, T::getBounds(m), T::getNumElements(m));
  }
}
}  // namespace detail

// A new mutable array holding the list's elements at offsets 0, 1, ...; a shorter list
// leaves the rest as `newArray_` made it, surplus elements are never looked at.
template <MArrayType M, class R>
M newListArray(const Bounds<typename MArray<M>::Index>& b, const R& es) {
  using T = MArray<M>;
  M m = T::newArray_(b);
  auto it = std::ranges::begin(es);
  const auto end = std::ranges::end(es);
  if (it == end) return m;
  const Int n = safeRangeSize(b);
  for (Int k = 0; it != end && k < n; ++it, ++k) T::unsafeWrite(m, k, *it);
  return m;
}
template <MArrayType M, class V>
M newListArray(const Bounds<typename MArray<M>::Index>& b, std::initializer_list<V> es) {
  return newListArray<M>(b, std::vector<V>(es));
}
template <template <class, class, class> class K, class E, class S, class I, class R>
K<S, I, E> newListArray(STToken<S>, const Bounds<I>& b, const R& es) {
  return newListArray<K<S, I, E>>(b, es);
}

// A new mutable array whose element at i is gen(i), generated in ascending index order.
template <MArrayType M, class F>
M newGenArray(const Bounds<typename MArray<M>::Index>& b, F&& gen) {
  using T = MArray<M>;
  using I = typename T::Index;
  M m = T::newArray_(b);
  std::optional<Int> n;
  for (const I& i : Ix<I>::range(b)) {
    auto e = gen(i);
    if (!n) n = safeRangeSize(b);
    T::unsafeWrite(m, safeIndex(b, *n, i), e);
  }
  return m;
}

template <MArrayType M>
auto readArray(const M& m, const typename MArray<M>::Index& i) {
  using T = MArray<M>;
  return T::unsafeRead(m, detail::checkedOffsetOf<T>(m, i));
}
template <MArrayType M, class X>
void writeArray(const M& m, const typename MArray<M>::Index& i, const X& x) {
  using T = MArray<M>;
  T::unsafeWrite(m, detail::checkedOffsetOf<T>(m, i), x);
}
// Stores f(old): unevaluated in a boxed array, evaluated by an unboxed one.
template <MArrayType M, class F>
void modifyArray(const M& m, const typename MArray<M>::Index& i, F&& f) {
  using T = MArray<M>;
  const Int off = detail::checkedOffsetOf<T>(m, i);
  auto x = T::unsafeRead(m, off);
  T::unsafeWrite(m, off, detail::applyElem<T::boxed, typename T::Elem>(f, x));
}
// Evaluates f(old) first; when that fails the element keeps its old value.
template <MArrayType M, class F>
void modifyArrayPrime(const M& m, const typename MArray<M>::Index& i, F&& f) {
  using T = MArray<M>;
  using E = typename T::Elem;
  const Int off = detail::checkedOffsetOf<T>(m, i);
  auto x = T::unsafeRead(m, off);
  E v = detail::applyElem<false, E>(f, x);
  if constexpr (T::boxed) T::unsafeWrite(m, off, Lazy<E>::ready(std::move(v)));
  else T::unsafeWrite(m, off, v);
}

template <MArrayType M>
auto getElems(const M& m) {
  using T = MArray<M>;
  (void)T::getBounds(m);
  const Int n = T::getNumElements(m);
  std::vector<std::remove_cvref_t<decltype(T::unsafeRead(m, 0))>> out;
  if (n > 0) out.reserve(static_cast<std::size_t>(n));
  for (Int k = 0; k < n; ++k) out.push_back(T::unsafeRead(m, k));
  return out;
}
template <MArrayType M>
auto getAssocs(const M& m) {
  using T = MArray<M>;
  using I = typename T::Index;
  std::vector<std::pair<I, std::remove_cvref_t<decltype(T::unsafeRead(m, 0))>>> out;
  for (const I& i : Ix<I>::range(T::getBounds(m))) out.emplace_back(i, T::unsafeRead(m, detail::checkedOffsetOf<T>(m, i)));
  return out;
}

// A new mutable array of the same bounds holding f(element); the result is `R` when given,
// else the same kind of array with f's result type.
template <class R = void, MArrayType M, class F>
auto mapArray(F&& f, const M& m) {
  using T = MArray<M>;
  using E1 = typename detail::ForcedType<std::remove_cvref_t<decltype(T::unsafeRead(m, 0))>>::type;
  using E2 = std::remove_cvref_t<std::invoke_result_t<F&, const E1&>>;
  using Result = std::conditional_t<std::is_void_v<R>, typename T::template With<typename T::Index, E2>, R>;
  using TR = MArray<Result>;
  const auto b = T::getBounds(m);
  const Int n = T::getNumElements(m);
  Result r = TR::newArray_(b);
  for (Int k = 0; k < n; ++k) TR::unsafeWrite(r, k, detail::applyElem<TR::boxed, typename TR::Elem>(f, T::unsafeRead(m, k)));
  return r;
}
// A new mutable array over new bounds whose element at i is the old one at g(i).
template <class R = void, MArrayType M, class J, class G>
auto mapIndices(const Bounds<J>& b2, G&& g, const M& m) {
  using T = MArray<M>;
  using Result = std::conditional_t<std::is_void_v<R>, typename T::template With<J, typename T::Elem>, R>;
  using TR = MArray<Result>;
  Result r = TR::newArray_(b2);
  const Int n2 = TR::getNumElements(r);
  for (const J& j : Ix<J>::range(b2)) {
    auto e = readArray(m, static_cast<typename T::Index>(g(j)));
    TR::unsafeWrite(r, safeIndex(b2, n2, j), e);
  }
  return r;
}

// ---- unboxed freezing, thawing and casting -----------------------------------------------

// A copy of the whole storage (its recorded byte length) into a new immutable array.
template <class S, class I, class E>
UArray<I, E> freezeSTUArray(const STUArray<S, I, E>& m) {
  auto copy = detail::copyStorage(m.data(), m.storage().size());
  return UArray<I, E>(m.lowerBound(), m.upperBound(), m.count(), copy.unsafeFreeze());
}
template <class S, class I, class E>
STUArray<S, I, E> thawSTUArray(const UArray<I, E>& a) {
  return STUArray<S, I, E>(a.lowerBound(), a.upperBound(), a.count(), detail::copyStorage(a.data(), a.storage().size()));
}
template <class S, class I, class E>
STUArray<S, I, E> thawSTUArray(STToken<S>, const UArray<I, E>& a) {
  return thawSTUArray<S>(a);
}
// The same storage, no copy: the mutable array must not be written afterwards.
template <class S, class I, class E>
UArray<I, E> unsafeFreezeSTUArray(const STUArray<S, I, E>& m) {
  return UArray<I, E>(m.lowerBound(), m.upperBound(), m.count(), m.storage().unsafeFreeze());
}
// The same storage, no copy: the immutable source must not be used afterwards.
template <class S, class I, class E>
STUArray<S, I, E> unsafeThawSTUArray(const UArray<I, E>& a) {
  return STUArray<S, I, E>(a.lowerBound(), a.upperBound(), a.count(), a.storage().unsafeThaw());
}
template <class S, class I, class E>
STUArray<S, I, E> unsafeThawSTUArray(STToken<S>, const UArray<I, E>& a) {
  return unsafeThawSTUArray<S>(a);
}
// The very same record viewed with element type E2: bounds, count and storage unchanged.
// The caller keeps count times the new width within the storage (asserted in debug builds;
// the checked operations refuse offsets beyond the storage in every build).
template <class E2, class S, class I, class E>
STUArray<S, I, E2> castSTUArray(const STUArray<S, I, E>& m) {
  assert(m.count() <= 0 || m.count() <= UCell<E2>::capacity(m.storage().size()));
  return STUArray<S, I, E2>(m.lowerBound(), m.upperBound(), m.count(), m.storage());
}

// Block copies: memcpy of len bytes from the start of src to the start of dst, yielding
// the destination address. Nothing is checked.
inline void* memcpy_freeze(const platform::MutableByteArray& dst, const platform::MutableByteArray& src, std::size_t len) {
  return std::memcpy(dst.contents(), src.contents(), len);
}
inline void* memcpy_thaw(const platform::MutableByteArray& dst, const platform::ByteArray& src, std::size_t len) {
  return std::memcpy(dst.contents(), src.contents(), len);
}

namespace detail {

// Whether an unboxed record holds exactly the storage its count needs (then a block copy
// is the same as copying element by element).
template <class E, class Rec>
bool exactStorage(const Rec& r) {
  return r.count() >= 0 && r.count() == Ix<typename Rec::Index>::rangeSize({r.lowerBound(), r.upperBound()}) &&
         r.storage().size() == UCell<E>::byteCount(r.count());
}
// Clears the bits of the last word above the count (what an element-wise copy leaves).
inline void clearSpareBits(unsigned char* p, Int n) {
  if ((n & 63) == 0) return;
  Word w;
  std::memcpy(&w, p + static_cast<std::size_t>(bOOL_INDEX(n - 1)) * 8, 8);
  w &= (Word{1} << (static_cast<Word>(n) & 63)) - 1;
  std::memcpy(p + static_cast<std::size_t>(bOOL_INDEX(n - 1)) * 8, &w, 8);
}
}  // namespace detail

// A copy of a mutable array as an immutable array of type A; later writes never show in it.
template <IArrayType A, MArrayType M>
A freeze(const M& m) {
  using T = MArray<M>;
  if constexpr (detail::SameUnboxed<M, A>) {
    using E = typename T::Elem;
    const auto& r = detail::UnboxedMutable<M>::record(m);
    if (detail::exactStorage<E>(r)) {
      auto copy = detail::copyStorage(r.data(), r.storage().size());
      if constexpr (std::is_same_v<E, bool>) detail::clearSpareBits(copy.contents(), r.count());
      return A(r.lowerBound(), r.upperBound(), r.count(), copy.unsafeFreeze());
    }
  }
  const auto b = T::getBounds(m);
  const Int n = T::getNumElements(m);
  std::vector<std::remove_cvref_t<decltype(T::unsafeRead(m, 0))>> es;
  if (n > 0) es.reserve(static_cast<std::size_t>(n));
  for (Int k = 0; k < n; ++k) es.push_back(T::unsafeRead(m, k));
  const Int count = std::min<Int>(safeRangeSize(b), static_cast<Int>(es.size()));
  auto ps = std::views::iota(Int{0}, count) |
            std::views::transform([&](Int k) { return std::pair(k, es[static_cast<std::size_t>(k)]); });
  return IArray<A>::unsafeArray(b, ps);
}
// A copy of an immutable array as a new mutable array of type M.
template <MArrayType M, IArrayType A>
M thaw(const A& a) {
  using T = IArray<A>;
  using TM = MArray<M>;
  if constexpr (detail::SameUnboxed<M, A>) {
    using E = typename T::Elem;
    if (detail::exactStorage<E>(a)) {
      using Rec = std::remove_cvref_t<decltype(detail::UnboxedMutable<M>::record(std::declval<const M&>()))>;
      auto copy = detail::copyStorage(a.data(), a.storage().size());
      // An element-wise thaw writes into fresh zeroed storage: bits past the last element
      // stay clear whatever the source's spare bits hold.
      if constexpr (std::is_same_v<E, bool>) detail::clearSpareBits(copy.contents(), a.count());
      return detail::UnboxedMutable<M>::wrap(Rec(a.lowerBound(), a.upperBound(), a.count(), std::move(copy)));
    }
  }
  const auto b = T::bounds(a);
  M m = TM::newArray_(b);
  const Int count = safeRangeSize(b);
  for (Int k = 0; k < count; ++k) TM::unsafeWrite(m, k, T::unsafeAt(a, k));
  return m;
}
template <template <class, class, class> class K, class S, IArrayType A>
auto thaw(STToken<S>, const A& a) {
  return thaw<K<S, typename IArray<A>::Index, typename IArray<A>::Elem>>(a);
}
// The unchecked forms copy exactly like `freeze` and `thaw`.
template <IArrayType A, MArrayType M>
A unsafeFreeze(const M& m) {
  return freeze<A>(m);
}
template <MArrayType M, IArrayType A>
M unsafeThaw(const A& a) {
  return thaw<M>(a);
}
template <template <class, class, class> class K, class S, IArrayType A>
auto unsafeThaw(STToken<S> s, const A& a) {
  return thaw<K>(s, a);
}

// ---- boxed arrays ---------------------------------------------------------------------

// The platform's boxed arrays: every slot holds a `Lazy<E>`, stored unevaluated.
using platform::Array;
using platform::IOArray;
using platform::STArray;

template <class I, class E>
struct IArray<Array<I, E>> {
  using A = Array<I, E>;
  using Index = I;
  using Elem = E;
  static constexpr bool boxed = true;
  template <class J, class E2>
  using With = Array<J, E2>;

  static Bounds<I> bounds(const A& a) { return a.bounds(); }
  static Int numElements(const A& a) noexcept { return a.numElements(); }
  // Slots no pair names hold `arrEleBottom`.
  template <class R>
  static A unsafeArray(const Bounds<I>& b, R&& pairs) {
    return A::unsafeArray(b, Ix<I>::rangeSize(b), lazyPairs(pairs), Lazy<E>(arrEleBottom));
  }
  static Lazy<E> unsafeAt(const A& a, Int k) noexcept { return a.unsafeAt(k); }
  template <class R>
  static A unsafeReplace(const A& a, R&& pairs) {
    return a.unsafeReplace(lazyPairs(pairs));
  }
  template <class F, class R>
  static A unsafeAccum(F&& f, const A& a, R&& pairs) {
    return a.unsafeAccum(std::forward<F>(f), forcedPairs(pairs));
  }
  template <class F, class X, class R>
  static A unsafeAccumArray(F&& f, const X& x, const Bounds<I>& b, R&& pairs) {
    return A::unsafeAccumArray(std::forward<F>(f), detail::delayElem<E>(x), b, Ix<I>::rangeSize(b), forcedPairs(pairs));
  }

 private:
  template <class R>
  static std::vector<std::pair<Int, Lazy<E>>> lazyPairs(R& pairs) {
    std::vector<std::pair<Int, Lazy<E>>> out;
    for (auto&& p : pairs) out.emplace_back(static_cast<Int>(p.first), detail::delayElem<E>(p.second));
    return out;
  }
  template <class R>
  static auto forcedPairs(R& pairs) {
    using V = std::remove_cvref_t<decltype((*std::ranges::begin(pairs)).second)>;
    std::vector<std::pair<Int, V>> out;
    for (auto&& p : pairs) out.emplace_back(static_cast<Int>(p.first), p.second);
    return out;
  }
};

// Mutable boxed arrays of a state thread. The state thread is not part of the type, so one
// implementation serves the strict and the lazy state thread alike (every operation runs
// when called, after all earlier ones).
template <class I, class E>
struct MArray<STArray<I, E>> {
  using M = STArray<I, E>;
  using Index = I;
  using Elem = E;
  static constexpr bool boxed = true;
  template <class J, class E2>
  using With = STArray<J, E2>;

  static Bounds<I> getBounds(const M& m) { return m.bounds(); }
  static Int getNumElements(const M& m) noexcept { return m.numElements(); }
  // A negative range size fails with the platform's "Negative range size" (no record).
  template <class X>
  static M newArray(const Bounds<I>& b, const X& x) {
    return M::newSTArray(b, Ix<I>::rangeSize(b), detail::delayElem<E>(x));
  }
  static M newArray_(const Bounds<I>& b) { return newArray(b, arrEleBottom); }
  static M unsafeNewArray_(const Bounds<I>& b) { return newArray(b, arrEleBottom); }
  static Lazy<E> unsafeRead(const M& m, Int k) noexcept { return m.unsafeRead(k); }
  template <class X>
  static void unsafeWrite(const M& m, Int k, const X& x) {
    m.unsafeWrite(k, detail::delayElem<E>(x));
  }
};

template <class I, class E>
struct MArray<IOArray<I, E>> {
  using M = IOArray<I, E>;
  using Index = I;
  using Elem = E;
  using Computation = platform::IOTag;
  static constexpr bool boxed = true;
  template <class J, class E2>
  using With = IOArray<J, E2>;

  static Bounds<I> getBounds(const M& m) { return m.bounds(); }
  static Int getNumElements(const M& m) noexcept { return m.numElements(); }
  template <class X>
  static M newArray(const Bounds<I>& b, const X& x) {
    return M::newIOArray(b, Ix<I>::rangeSize(b), detail::delayElem<E>(x));
  }
  static M newArray_(const Bounds<I>& b) { return newArray(b, arrEleBottom); }
  static M unsafeNewArray_(const Bounds<I>& b) { return newArray(b, arrEleBottom); }
  static Lazy<E> unsafeRead(const M& m, Int k) noexcept { return m.unsafeReadIOArray(k); }
  template <class X>
  static void unsafeWrite(const M& m, Int k, const X& x) {
    m.unsafeWriteIOArray(k, detail::delayElem<E>(x));
  }
};

// Token forms for the two-parameter kinds: `newArray<STArray, E>(s, bounds, x)`.
template <template <class, class> class K, class E, class S, class I, class X>
K<I, E> newArray(STToken<S>, const Bounds<I>& b, const X& x) {
  return MArray<K<I, E>>::newArray(b, x);
}
template <template <class, class> class K, class E, class S, class I>
K<I, E> newArray_(STToken<S>, const Bounds<I>& b) {
  return MArray<K<I, E>>::newArray_(b);
}
template <template <class, class> class K, class E, class S, class I, class R>
K<I, E> newListArray(STToken<S>, const Bounds<I>& b, const R& es) {
  return newListArray<K<I, E>>(b, es);
}
template <template <class, class> class K, class S, IArrayType A>
auto thaw(STToken<S>, const A& a) {
  return thaw<K<typename IArray<A>::Index, typename IArray<A>::Elem>>(a);
}

// Boxed input/output conversions: copying, or sharing the block of slots.
template <class I, class E>
Array<I, E> freezeIOArray(const IOArray<I, E>& m) {
  return m.freezeIOArray();
}
template <class I, class E>
Array<I, E> unsafeFreezeIOArray(const IOArray<I, E>& m) {
  return m.unsafeFreezeIOArray();
}
template <class I, class E>
IOArray<I, E> thawIOArray(const Array<I, E>& a) {
  return IOArray<I, E>::thawIOArray(a);
}
template <class I, class E>
IOArray<I, E> unsafeThawIOArray(const Array<I, E>& a) {
  return IOArray<I, E>::unsafeThawIOArray(a);
}

// ---- state-thread builders through the boxed scratch array -----------------------------

// A boxed mutable array holding the list's elements; slots past the list hold
// `arrEleBottom`. A negative range size fails with the platform's message.
template <class I, class R>
auto listArrayST(const Bounds<I>& b, const R& es) {
  using E = typename detail::ForcedType<std::remove_cvref_t<decltype(*std::ranges::begin(es))>>::type;
  using T = MArray<STArray<I, E>>;
  const Int n = Ix<I>::rangeSize(b);
  auto m = STArray<I, E>::newSTArray(b, n, Lazy<E>(arrEleBottom));
  Int k = 0;
  for (auto it = std::ranges::begin(es); it != std::ranges::end(es) && k < n; ++it, ++k) T::unsafeWrite(m, k, *it);
  return m;
}
template <class S, class I, class R>
auto listUArrayST(const Bounds<I>& b, const R& es) {
  using E = std::remove_cvref_t<decltype(*std::ranges::begin(es))>;
  return newListArray<STUArray<S, I, E>>(b, es);
}
template <IArrayType A, class R>
STArray<typename IArray<A>::Index, typename IArray<A>::Elem> unsafeReplaceST(const A& a, R&& pairs) {
  using M = STArray<typename IArray<A>::Index, typename IArray<A>::Elem>;
  M m = thaw<M>(a);
  for (auto&& p : pairs) MArray<M>::unsafeWrite(m, static_cast<Int>(p.first), p.second);
  return m;
}
template <IArrayType A, class F, class R>
STArray<typename IArray<A>::Index, typename IArray<A>::Elem> unsafeAccumST(F&& f, const A& a, R&& pairs) {
  using E = typename IArray<A>::Elem;
  using M = STArray<typename IArray<A>::Index, E>;
  M m = thaw<M>(a);
  for (auto&& p : pairs) {
    const Int k = static_cast<Int>(p.first);
    Lazy<E> old = m.unsafeRead(k);
    m.unsafeWrite(k, Lazy<E>::delay([f, old, v = p.second]() { return static_cast<E>(f(old.force(), v)); }));
  }
  return m;
}
template <class E, class I, class F, class X, class R>
STArray<I, E> unsafeAccumArrayST(F&& f, const X& x, const Bounds<I>& b, R&& pairs) {
  auto m = STArray<I, E>::newSTArray(b, Ix<I>::rangeSize(b), detail::delayElem<E>(x));
  for (auto&& p : pairs) {
    const Int k = static_cast<Int>(p.first);
    Lazy<E> old = m.unsafeRead(k);
    m.unsafeWrite(k, Lazy<E>::delay([f, old, v = p.second]() { return static_cast<E>(f(old.force(), v)); }));
  }
  return m;
}

// Defaults of IArray for an implementation outside this library that gives `bounds`,
// `numElements`, `unsafeArray` and `unsafeAt`: each copies through a boxed scratch array.
template <class A, class Self>
struct IArrayDefaults {
  template <class R>
  static A unsafeReplace(const A& a, R&& pairs) {
    return freeze<A>(unsafeReplaceST(a, pairs));
  }
  template <class F, class R>
  static A unsafeAccum(F&& f, const A& a, R&& pairs) {
    return freeze<A>(unsafeAccumST(std::forward<F>(f), a, pairs));
  }
  template <class F, class X, class R, class S = Self>
  static A unsafeAccumArray(F&& f, const X& x, const Bounds<typename S::Index>& b, R&& pairs) {
    if (Ix<typename Self::Index>::rangeSize(b) < 0) boxedNegRange();
    return freeze<A>(unsafeAccumArrayST<typename Self::Elem>(std::forward<F>(f), x, b, pairs));
  }
};

// ---- equality and ordering of unboxed arrays ----------------------------------------------

template <class I, class E>
bool eqUArray(const UArray<I, E>& a, const UArray<I, E>& b) {
  using T = IArray<UArray<I, E>>;
  const Int na = a.count();
  if (na == 0) return b.count() == 0;
  if (!platform::Eq<I>::eq(a.lowerBound(), b.lowerBound())) return false;
  if (!platform::Eq<I>::eq(a.upperBound(), b.upperBound())) return false;
  for (Int k = 0; k < na; ++k)
    if (!platform::Eq<E>::eq(T::unsafeAt(a, k), T::unsafeAt(b, k))) return false;
  return true;
}
template <class I, class E>
platform::Ordering cmpUArray(const UArray<I, E>& a, const UArray<I, E>& b) {
  using T = IArray<UArray<I, E>>;
  using platform::Ordering;
  const auto ba = T::bounds(a), bb = T::bounds(b);
  const auto ra = Ix<I>::range(ba), rb = Ix<I>::range(bb);
  const Int na = a.count(), nb = b.count(), ca = T::capacity(a), cb = T::capacity(b);
  std::size_t k = 0;
  for (; k < ra.size() && k < rb.size(); ++k) {
    const Ordering ci = platform::Ord<I>::compare(ra[k], rb[k]);
    if (ci != Ordering::EQ) return ci;
    const Int oa = Ix<I>::index(ba, ra[k]);
    detail::checkOffset(oa, na, ca);
    const Int ob = Ix<I>::index(bb, rb[k]);
    detail::checkOffset(ob, nb, cb);
    const Ordering ce = platform::Ord<E>::compare(T::unsafeAt(a, oa), T::unsafeAt(b, ob));
    if (ce != Ordering::EQ) return ce;
  }
  if (k < ra.size()) return Ordering::GT;
  if (k < rb.size()) return Ordering::LT;
  return Ordering::EQ;
}
template <class E>
platform::Ordering cmpIntUArray(const UArray<Int, E>& a, const UArray<Int, E>& b) {
  using T = IArray<UArray<Int, E>>;
  using platform::Ordering;
  const Int na = a.count(), nb = b.count();
  if (na == 0) return nb == 0 ? Ordering::EQ : Ordering::LT;
  if (nb == 0) return Ordering::GT;
  if (a.lowerBound() < b.lowerBound()) return Ordering::LT;
  if (a.lowerBound() > b.lowerBound()) return Ordering::GT;
  const Int m = std::min(na, nb);
  for (Int k = 0; k < m; ++k) {
    const Ordering c = platform::Ord<E>::compare(T::unsafeAt(a, k), T::unsafeAt(b, k));
    if (c != Ordering::EQ) return c;
  }
  return a.upperBound() < b.upperBound() ? Ordering::LT : a.upperBound() == b.upperBound() ? Ordering::EQ : Ordering::GT;
}

template <class I, class E>
bool operator==(const UArray<I, E>& a, const UArray<I, E>& b) {
  return eqUArray(a, b);
}

// ---- printing and reading ---------------------------------------------------------------

// "array (l,u) [(i,e),...]", parenthesised above precedence 10.
template <IArrayType A>
void showsIArray(int precedence, const A& a, String& out) {
  using T = IArray<A>;
  using I = typename T::Index;
  platform::showParen(precedence > 10, out, [&] {
    platform::showString("array ", out);
    const auto b = T::bounds(a);
    out.push_back(U'(');
    platform::showsPrec(0, b.first, out);
    out.push_back(U',');
    platform::showsPrec(0, b.second, out);
    out.push_back(U')');
    out.push_back(U' ');
    out.push_back(U'[');
    bool first = true;
    for (const auto& [i, e] : assocs(a)) {
      if (!first) out.push_back(U',');
      first = false;
      out.push_back(U'(');
      platform::showsPrec(0, static_cast<const I&>(i), out);
      out.push_back(U',');
      platform::showsPrec(0, detail::forceElem<typename T::Elem>(e), out);
      out.push_back(U')');
    }
    out.push_back(U']');
  });
}

// Every array the input reads as, each built by `array` when first demanded (so indices
// outside the bounds fail then, not while parsing).
template <IArrayType A>
platform::ReadPrec<Lazy<A>> readIArray() {
  using T = IArray<A>;
  using I = typename T::Index;
  using E = typename T::Elem;
  using platform::Lexeme;
  namespace rp = platform::readprec;
  auto body = rp::expectP(Lexeme::ident("array"))
                  .then(rp::step(platform::Read<Bounds<I>>::readPrec()))
                  .bind([](const Bounds<I>& b) {
                    return rp::step(platform::Read<std::vector<std::pair<I, E>>>::readPrec()).map(
                        [b](const std::vector<std::pair<I, E>>& ies) { return deferredArray<A>(b, ies); });
                  });
  return rp::parens(rp::prec(10, body));
}

}  // namespace gridlo

namespace platform {

template <class I, class E>
struct Eq<gridlo::UArray<I, E>> : EqBase<gridlo::UArray<I, E>, Eq<gridlo::UArray<I, E>>> {
  static bool eq(const gridlo::UArray<I, E>& a, const gridlo::UArray<I, E>& b) { return gridlo::eqUArray(a, b); }
  static bool ne(const gridlo::UArray<I, E>& a, const gridlo::UArray<I, E>& b) { return !gridlo::eqUArray(a, b); }
};
// compare is the general comparison; < and >= swap their arguments; max and min return
// one of their arguments itself.
template <class I, class E>
struct Ord<gridlo::UArray<I, E>> : OrdFromCompare<gridlo::UArray<I, E>, Ord<gridlo::UArray<I, E>>> {
  static Ordering compare(const gridlo::UArray<I, E>& a, const gridlo::UArray<I, E>& b) { return gridlo::cmpUArray(a, b); }
};
template <class S, class I, class E>
struct Eq<gridlo::STUArray<S, I, E>> : EqBase<gridlo::STUArray<S, I, E>, Eq<gridlo::STUArray<S, I, E>>> {
  static bool eq(const gridlo::STUArray<S, I, E>& a, const gridlo::STUArray<S, I, E>& b) { return a == b; }
};

template <class I, class E>
  requires Showable<I> && Showable<E>
struct Show<gridlo::UArray<I, E>> : ShowDefaults<gridlo::UArray<I, E>> {
  static void showsPrec(int precedence, const gridlo::UArray<I, E>& a, String& out) {
    gridlo::showsIArray(precedence, a, out);
  }
};
template <class I, class E>
  requires Readable<I> && Readable<E>
struct Read<gridlo::UArray<I, E>> : ReadDefaults<gridlo::UArray<I, E>> {
  // The array is built as each reading is produced; `readIArray` defers it.
  static ReadPrec<gridlo::UArray<I, E>> readPrec() {
    return gridlo::readIArray<gridlo::UArray<I, E>>().map([](const Lazy<gridlo::UArray<I, E>>& a) { return a.force(); });
  }
};

}  // namespace platform
