/*
 * Turns each index into a 128-bit integer position and derives offsets, sizes and listings from
 * it. PositionIx does this for single values, given a small policy that converts to and from
 * positions; tuples combine the results of their components, and pairs convert to two-element
 * tuples and delegate. The checked path runs inRange, then either raises an error or goes on to
 * unsafeIndex, which tests nothing itself.
 */
#pragma once
// Index ranges: the `Ix` trait over bounds (l, h) held as a std::pair.
//
// Slots, in order: `range` (every index from l to h, in order), `index` (the offset of i
// from l; outside the bounds it stops with the platform's index-out-of-range error,
// "Ix{Int}.index: Index (5) out of range ((0,4))"), `unsafeIndex` (the offset without the
// check), `inRange`, `rangeSize` (h - l + 1, or 0 for an empty range) and
// `unsafeRangeSize` (unsafeIndex of h, plus 1). Instances: the machine integers, `Char`,
// `bool`, `Ordering`, `Unit`, declared enumerations (Data/Enum.hpp), and pairs and tuples in
// row-major order (the last component varies fastest).
//
// Sizes and offsets are computed in 128 bits, so no bounds overflow; a range size that does
// not fit in `Int` (only the full range of the 64-bit integers) stops with an error instead
// of wrapping.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/Ord.hpp>
#include <platform/Data/String.hpp>
#include <platform/Data/Unit.hpp>
#include <platform/Numeric/Integer.hpp>
#include <platform/Text/FixedTexts.hpp>
#include <platform/Text/Show.hpp>

namespace platform {

template <class T, class = void>
struct Ix;  // specialised per type

// Tests for two slots only, yet tuples also call range, rangeSize, unsafeIndex, unsafeRangeSize
// and typeNameOf on their components, so a new specialisation needs those as well.
template <class T>
concept Indexable = requires(const std::pair<T, T>& b, const T& i) {
  Ix<T>::index(b, i);
  Ix<T>::inRange(b, i);
};

// Stops with "Ix{" typeName "}.index: Index (" index ") out of range (" bounds ")".
[[noreturn]] void indexError(std::string_view typeName, const String& shownIndex, const String& shownBounds);
// A range size that does not fit in Int.
[[noreturn]] void rangeSizeTooLarge();

template <Showable T>
[[noreturn]] void indexError(std::string_view typeName, const std::pair<T, T>& bounds, const T& i) {
  indexError(typeName, show(i), show(bounds));
}

// Ix for a type whose values have integer positions: `Pos::position(x)` (an detail::I128) and
// `Pos::fromPosition(p)`, and `Pos::typeName`.
template <class T, class Pos>
struct PositionIx {
  using Bounds = std::pair<T, T>;
  // The 128-bit counter can step past the largest Int, which ends the loop even when h is that
  // maximum. Bounds with h below l give an empty vector.
  static std::vector<T> range(const Bounds& b) {
    std::vector<T> out;
    const detail::I128 l = Pos::position(b.first), h = Pos::position(b.second);
    for (detail::I128 p = l; p <= h; ++p) out.push_back(Pos::fromPosition(p));
    return out;
  }
  // The low 64 bits of the difference are kept: bounds (-3, 4) and index 2 give 5, while index -5
  // gives -2. Over the full Int range the last offset, 2^64 - 1, comes out as -1.
  static Int unsafeIndex(const Bounds& b, const T& i) {
    return static_cast<Int>(static_cast<Word>(static_cast<detail::U128>(Pos::position(i) - Pos::position(b.first))));
  }
  static bool inRange(const Bounds& b, const T& i) {
    const detail::I128 p = Pos::position(i);
    return Pos::position(b.first) <= p && p <= Pos::position(b.second);
  }
  static Int index(const Bounds& b, const T& i) {
    if (!inRange(b, i)) {
      if constexpr (Showable<T>) {
        indexError(Pos::typeName, b, i);
      } else {
        indexError(Pos::typeName, String(), String());
      }
    }
    return unsafeIndex(b, i);
  }
  static Int rangeSize(const Bounds& b) {
    const detail::I128 l = Pos::position(b.first), h = Pos::position(b.second);
    if (h < l) return 0;
    const detail::I128 size = h - l + 1;
    // Spans of 2^63 values or more are refused, so (minimum Int, -1) already fails here.
    if (size > std::numeric_limits<Int>::max()) rangeSizeTooLarge();
    return static_cast<Int>(size);
  }
  // Has no test for empty bounds: (5, 2) gives -3 + 1 = -2 where rangeSize gives 0. The addition
  // is unsigned because an offset equal to the largest Int would otherwise overflow.
  static Int unsafeRangeSize(const Bounds& b) {
    return static_cast<Int>(static_cast<Word>(unsafeIndex(b, b.second)) + 1);
  }
  static std::string typeNameOf() { return std::string(Pos::typeName); }
};

namespace detail {
template <class T>
constexpr std::string_view integerTypeName() {
  if constexpr (std::is_signed_v<T>) {
    if constexpr (sizeof(T) == 8) return "Int";
    else if constexpr (sizeof(T) == 4) return "Int32";
    else if constexpr (sizeof(T) == 2) return "Int16";
    else return "Int8";
  } else {
    if constexpr (sizeof(T) == 8) return "Word";
    else if constexpr (sizeof(T) == 4) return "Word32";
    else if constexpr (sizeof(T) == 2) return "Word16";
    else return "Word8";
  }
}
template <class T>
struct IntegralPos {
  static constexpr std::string_view typeName = integerTypeName<T>();
  static detail::I128 position(T x) { return static_cast<detail::I128>(x); }
  static T fromPosition(detail::I128 p) { return static_cast<T>(p); }
};
struct CharPos {
  static constexpr std::string_view typeName = "Char";
  static detail::I128 position(Char x) { return static_cast<detail::I128>(x); }
  static Char fromPosition(detail::I128 p) { return static_cast<Char>(p); }
};
struct BoolPos {
  static constexpr std::string_view typeName = "Bool";
  static detail::I128 position(bool x) { return x ? 1 : 0; }
  static bool fromPosition(detail::I128 p) { return p != 0; }
};
struct OrderingPos {
  static constexpr std::string_view typeName = "Ordering";
  // The shift of one cancels out in offsets and sizes, but must match the subtraction in
  // fromPosition for range to return the right values.
  static detail::I128 position(Ordering x) { return static_cast<int>(x) + 1; }
  static Ordering fromPosition(detail::I128 p) { return static_cast<Ordering>(static_cast<int>(p) - 1); }
};
struct UnitPos {
  static constexpr std::string_view typeName = "()";
  static detail::I128 position(Unit) { return 0; }
  static Unit fromPosition(detail::I128) { return Unit{}; }
};
}  // namespace detail

// The character types count as integral in C++, so they are excluded here to keep them from being
// named and indexed as numbers.
template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
           !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t> &&
           !std::is_same_v<T, wchar_t>)
struct Ix<T> : PositionIx<T, detail::IntegralPos<T>> {};
template <>
struct Ix<Char> : PositionIx<Char, detail::CharPos> {};
template <>
struct Ix<bool> : PositionIx<bool, detail::BoolPos> {};
template <>
struct Ix<Ordering> : PositionIx<Ordering, detail::OrderingPos> {};
template <>
struct Ix<Unit> : PositionIx<Unit, detail::UnitPos> {};

// Tuples, row-major.
template <Indexable... Ts>
struct Ix<std::tuple<Ts...>> {
  using T = std::tuple<Ts...>;
  using Bounds = std::pair<T, T>;
  static constexpr std::size_t N = sizeof...(Ts);

  // Each component is tested against its own bounds, not by tuple order: with ((0,0),(2,3)), index
  // (1,5) is outside although it sorts between the corners.
  static bool inRange(const Bounds& b, const T& i) {
    return [&]<std::size_t... K>(std::index_sequence<K...>) {
      return (Ix<Ts>::inRange({std::get<K>(b.first), std::get<K>(b.second)}, std::get<K>(i)) && ...);
    }(std::index_sequence_for<Ts...>{});
  }
  // Folds from the left, multiplying by each component's size before adding its offset: for
  // ((0,0),(2,3)) and (1,2), 0*3+1 = 1, then 1*4+2 = 6. Reordering the fold would change the
  // layout. Unsigned arithmetic lets large products wrap without undefined behaviour.
  static Int unsafeIndex(const Bounds& b, const T& i) {
    Word acc = 0;
    [&]<std::size_t... K>(std::index_sequence<K...>) {
      ((acc = acc * static_cast<Word>(Ix<Ts>::unsafeRangeSize({std::get<K>(b.first), std::get<K>(b.second)})) +
              static_cast<Word>(Ix<Ts>::unsafeIndex({std::get<K>(b.first), std::get<K>(b.second)}, std::get<K>(i)))),
       ...);
    }(std::index_sequence_for<Ts...>{});
    return static_cast<Int>(acc);
  }
  static Int index(const Bounds& b, const T& i) {
    if (!inRange(b, i)) {
      if constexpr ((Showable<Ts> && ...)) {
        indexError(typeName(), b, i);
      } else {
        indexError(typeName(), String(), String());
      }
    }
    return unsafeIndex(b, i);
  }
  static Int rangeSize(const Bounds& b) {
    // The upper corner fails this test when some component has its bounds reversed, so an empty
    // range returns 0 before a large sibling component can raise the size error.
    if (!inRange(b, b.second)) return 0;
    Int acc = 1;
    bool tooLarge = false;
    // Once a product overflows, the short circuit skips the remaining components, since acc then
    // holds a wrapped value. Two full Word32 components give 2^32 * 2^32 = 2^64 and set the flag.
    [&]<std::size_t... K>(std::index_sequence<K...>) {
      ((tooLarge = tooLarge || __builtin_mul_overflow(
                                   acc, Ix<Ts>::rangeSize({std::get<K>(b.first), std::get<K>(b.second)}), &acc)),
       ...);
    }(std::index_sequence_for<Ts...>{});
    if (tooLarge) rangeSizeTooLarge();
    return acc;
  }
  static Int unsafeRangeSize(const Bounds& b) { return static_cast<Int>(static_cast<Word>(unsafeIndex(b, b.second)) + 1); }
  static std::vector<T> range(const Bounds& b) {
    std::vector<T> out;
    // Needed because the loop below stores a tuple before it tests for the end, and would read
    // element 0 of an empty component list.
    if (rangeSize(b) == 0) return out;
    auto ranges = [&]<std::size_t... K>(std::index_sequence<K...>) {
      return std::tuple{Ix<Ts>::range({std::get<K>(b.first), std::get<K>(b.second)})...};
    }(std::index_sequence_for<Ts...>{});
    const auto sizes = std::apply([](const auto&... r) { return std::array<std::size_t, N>{r.size()...}; }, ranges);
    std::array<std::size_t, N> at{};
    for (;;) {
      out.push_back([&]<std::size_t... K>(std::index_sequence<K...>) {
        return T{std::get<K>(ranges)[at[K]]...};
      }(std::index_sequence_for<Ts...>{}));
      // advance the odometer from the last component
      std::size_t k = N;
      // A carry means the component to the left must advance. With sizes {2, 3} and at {0, 2}, the
      // last counter reaches 3 and resets, giving {1, 0}.
      bool carried = true;
      while (carried && k > 0) {
        --k;
        if (++at[k] < sizes[k]) {
          carried = false;
        } else {
          at[k] = 0;
        }
      }
      // A carry out of the first component means every combination has been stored. The empty
      // tuple type stops here at once, after its single value.
      if (carried) break;
    }
    return out;
  }
  static std::string typeName() {
    std::string name = "(";
    std::size_t k = 0;
    ((name += (k++ ? "," : ""), name += std::string(Ix<Ts>::typeNameOf())), ...);
    return name + ")";
  }
  static std::string typeNameOf() { return typeName(); }
};

// Goes through the two-element tuple so that both forms share one layout and one bounds test.
template <Indexable A, Indexable B>
struct Ix<std::pair<A, B>> {
  using T = std::pair<A, B>;
  using Tup = std::tuple<A, B>;
  using Bounds = std::pair<T, T>;
  static std::pair<Tup, Tup> tup(const Bounds& b) {
    return {Tup(b.first.first, b.first.second), Tup(b.second.first, b.second.second)};
  }
  static std::vector<T> range(const Bounds& b) {
    std::vector<T> out;
    for (const auto& [x, y] : Ix<Tup>::range(tup(b))) out.emplace_back(x, y);
    return out;
  }
  static Int unsafeIndex(const Bounds& b, const T& i) { return Ix<Tup>::unsafeIndex(tup(b), Tup(i.first, i.second)); }
  static bool inRange(const Bounds& b, const T& i) { return Ix<Tup>::inRange(tup(b), Tup(i.first, i.second)); }
  static Int index(const Bounds& b, const T& i) {
    if (!inRange(b, i)) {
      if constexpr (Showable<A> && Showable<B>) {
        indexError(Ix<Tup>::typeName(), b, i);
      } else {
        indexError(Ix<Tup>::typeName(), String(), String());
      }
    }
    return unsafeIndex(b, i);
  }
  static Int rangeSize(const Bounds& b) { return Ix<Tup>::rangeSize(tup(b)); }
  static Int unsafeRangeSize(const Bounds& b) { return Ix<Tup>::unsafeRangeSize(tup(b)); }
  static std::string typeNameOf() { return Ix<Tup>::typeName(); }
};

// Free functions over the trait.
template <Indexable T>
std::vector<T> range(const std::pair<T, T>& b) {
  return Ix<T>::range(b);
}
// T is deduced from both arguments, so the index must have exactly the type of the bounds; int
// bounds with a long index do not compile.
template <Indexable T>
Int index(const std::pair<T, T>& b, const T& i) {
  return Ix<T>::index(b, i);
}
template <Indexable T>
Int unsafeIndex(const std::pair<T, T>& b, const T& i) {
  return Ix<T>::unsafeIndex(b, i);
}
template <Indexable T>
bool inRange(const std::pair<T, T>& b, const T& i) {
  return Ix<T>::inRange(b, i);
}
template <Indexable T>
Int rangeSize(const std::pair<T, T>& b) {
  return Ix<T>::rangeSize(b);
}
// Agrees with rangeSize only for non-empty ranges whose size fits in Int.
template <Indexable T>
Int unsafeRangeSize(const std::pair<T, T>& b) {
  return Ix<T>::unsafeRangeSize(b);
}

}  // namespace platform
