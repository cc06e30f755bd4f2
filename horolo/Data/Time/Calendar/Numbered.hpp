#pragma once
// Enumeration and index ranges shared by the calendar types. Day, Month and Quarter each
// wrap one big integer and enumerate and index exactly as that integer does; DayOfWeek and
// QuarterOfYear convert to and from machine integers cyclically, while their index ranges
// follow the declaration order and do not wrap.
#include <optional>
#include <utility>

#include <platform/Data/Enum.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/Ix.hpp>
#include <platform/Data/List.hpp>
#include <platform/Numeric/Integer.hpp>

namespace horolo::detail {

using platform::Int;
using platform::Integer;

// The platform's plain array-index error ("Error in array index").
[[noreturn]] void arrayIndexError();

// Wrap gives `static const Integer& number(const T&)` and `static T make(Integer)`.
template <class T, class Wrap>
struct NumberedEnum {
  struct Convert {
    T operator()(const Integer& n) const { return Wrap::make(n); }
  };
  using Range = platform::ProgressionRange<T, Integer, Convert>;

  static T succ(const T& x) { return Wrap::make(Wrap::number(x) + Integer(1)); }
  static T pred(const T& x) { return Wrap::make(Wrap::number(x) - Integer(1)); }
  static T toEnum(Int k) { return Wrap::make(Integer(k)); }
  // The low 64 bits of the number.
  static Int fromEnum(const T& x) { return Wrap::number(x).toIntWrapping(); }
  static platform::List<T> enumFrom(const T& x) { return Range(Wrap::number(x), Integer(1), std::nullopt, {}).toList(); }
  static platform::List<T> enumFromThen(const T& x, const T& y) {
    return Range(Wrap::number(x), Wrap::number(y) - Wrap::number(x), std::nullopt, {}).toList();
  }
  static platform::List<T> enumFromTo(const T& x, const T& z) {
    return Range(Wrap::number(x), Integer(1), Wrap::number(z), {}).toList();
  }
  static platform::List<T> enumFromThenTo(const T& x, const T& y, const T& z) {
    return Range(Wrap::number(x), Wrap::number(y) - Wrap::number(x), Wrap::number(z), {}).toList();
  }
};

// Index ranges on the numbers; the error names "Integer" and shows the numbers. The
// unchecked index checks all the same, so the unchecked range size of an empty range fails.
template <class T, class Wrap>
struct NumberedIx {
  using Bounds = std::pair<T, T>;
  static std::pair<Integer, Integer> numbers(const Bounds& b) { return {Wrap::number(b.first), Wrap::number(b.second)}; }

  // On demand, as the enumeration from the lower to the upper bound.
  static platform::List<T> range(const Bounds& b) { return NumberedEnum<T, Wrap>::enumFromTo(b.first, b.second); }
  static bool inRange(const Bounds& b, const T& i) {
    return Wrap::number(b.first) <= Wrap::number(i) && Wrap::number(i) <= Wrap::number(b.second);
  }
  static Int index(const Bounds& b, const T& i) {
    if (!inRange(b, i)) platform::indexError("Integer", numbers(b), Wrap::number(i));
    return (Wrap::number(i) - Wrap::number(b.first)).toIntWrapping();
  }
  static Int unsafeIndex(const Bounds& b, const T& i) { return index(b, i); }
  // h - l + 1 in 64 bits (the low bits of a larger size).
  static Int rangeSize(const Bounds& b) {
    if (Wrap::number(b.second) < Wrap::number(b.first)) return 0;
    return (Wrap::number(b.second) - Wrap::number(b.first) + Integer(1)).toIntWrapping();
  }
  static Int unsafeRangeSize(const Bounds& b) { return platform::wrappingAdd(index(b, b.second), 1); }
};

// Pos gives `static Int number(T)` (the enumeration's conversion to Int),
// `static T fromNumber(Int)` (total, cyclic) and `static Int position(T)` (declaration order
// from 0).
template <class T, class Pos>
struct CyclicEnum {
  struct Convert {
    T operator()(platform::detail::I128 n) const { return Pos::fromNumber(static_cast<Int>(n)); }
  };
  using Range = platform::ProgressionRange<T, platform::detail::I128, Convert>;
  static constexpr platform::detail::I128 kMax = std::numeric_limits<Int>::max();
  static constexpr platform::detail::I128 kMin = std::numeric_limits<Int>::min();

  static T succ(T x) { return Pos::fromNumber(Pos::number(x) + 1); }
  static T pred(T x) { return Pos::fromNumber(Pos::number(x) - 1); }
  static T toEnum(Int k) { return Pos::fromNumber(k); }
  static Int fromEnum(T x) { return Pos::number(x); }
  // The numbers from x's up to the largest 64-bit value: the cycle repeated.
  static platform::List<T> enumFrom(T x) { return Range(Pos::number(x), 1, kMax, {}).toList(); }
  // The progression by the numbers' difference, up or down to the 64-bit bound; a zero
  // step repeats x without end.
  static platform::List<T> enumFromThen(T x, T y) {
    platform::detail::I128 a = Pos::number(x), s = Pos::number(y) - a;
    if (s == 0) return Range(a, 0, std::nullopt, {}).toList();
    return Range(a, s, s > 0 ? kMax : kMin, {}).toList();
  }
};

// Index ranges by position: not cyclic, the plain array-index error, and unchecked forms
// that check nothing.
template <class T, class Pos>
struct PositionalIx {
  using Bounds = std::pair<T, T>;
  static std::vector<T> range(const Bounds& b) {
    std::vector<T> out;
    for (Int p = Pos::position(b.first); p <= Pos::position(b.second); ++p) out.push_back(static_cast<T>(p));
    return out;
  }
  static bool inRange(const Bounds& b, T i) {
    return Pos::position(b.first) <= Pos::position(i) && Pos::position(i) <= Pos::position(b.second);
  }
  static Int unsafeIndex(const Bounds& b, T i) { return Pos::position(i) - Pos::position(b.first); }
  static Int index(const Bounds& b, T i) {
    if (!inRange(b, i)) arrayIndexError();
    return unsafeIndex(b, i);
  }
  static Int rangeSize(const Bounds& b) {
    Int n = Pos::position(b.second) - Pos::position(b.first) + 1;
    return n > 0 ? n : 0;
  }
  static Int unsafeRangeSize(const Bounds& b) { return Pos::position(b.second) - Pos::position(b.first) + 1; }
};

}  // namespace horolo::detail
