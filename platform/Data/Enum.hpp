#pragma once
// Enumeration and bounds: the `Enum` and `Bounded` traits.
//
// `Enum<T>` slots, in order: succ, pred, toEnum (from Int), fromEnum (to Int), enumFrom,
// enumFromThen, enumFromTo, enumFromThenTo. The four list forms return the platform's
// `List<T>`, produced on demand (several are endless: a step of zero repeats its value
// without end), consumed by iteration or `take(n)`.
//
// Rules of the list forms for a type with positions (machine integers, characters,
// booleans, orderings, unit, declared enumerations), with a, b, c the positions of x, y, z
// and d = b - a:
//   enumFrom x          a, a+1, ... up to the last position
//   enumFromThen x y    a, a+d, ... while within the type's positions (up when d >= 0,
//                       down otherwise); d = 0 repeats x without end
//   enumFromTo x z      a, a+1, ..., c; empty when c < a
//   enumFromThenTo x y z  d >= 0: a, a+d, ... while <= c (empty when c < a; endless when
//                       d = 0 and a <= c); d < 0: a, a+d, ... while >= c (empty when c > a)
// Big integers follow the same rules without bounds, so enumFrom and enumFromThen never
// end.
//
// PLATFORM_DERIVE_ENUM(T) gives a declared enumeration (Data/Declare.hpp) its derived
// Enum, Bounded, Ix, Show and Read, with the derived texts:
//   "succ{T}: tried to take `succ' of last tag in enumeration", the `pred' twin, and
//   "toEnum{T}: tag (k) is outside of enumeration's range (0,M)".
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Declare.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/Ix.hpp>
#include <platform/Data/List.hpp>
#include <platform/Data/Ord.hpp>
#include <platform/Data/Unit.hpp>
#include <platform/Numeric/Integer.hpp>
#include <platform/Text/FixedTexts.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>

namespace platform {

template <class T, class = void>
struct Enum;  // specialised per type
template <class T, class = void>
struct Bounded;  // specialised per type: minBound(), maxBound()

template <class T>
concept Enumerable = requires(const T& x) {
  Enum<T>::succ(x);
  Enum<T>::fromEnum(x);
};
template <class T>
concept HasBounds = requires {
  Bounded<T>::minBound();
  Bounded<T>::maxBound();
};

// An arithmetic progression produced on demand: from `first` by `step`, while the value
// has not passed `last` (in the direction of the step); without `last` it never ends, nor
// does a zero step.
template <class T, class Counter, class Convert>
class ProgressionRange {
 public:
  ProgressionRange(Counter first, Counter step, std::optional<Counter> last, Convert convert)
      : first_(std::move(first)), step_(std::move(step)), last_(std::move(last)), convert_(std::move(convert)) {}

  class iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = T;
    iterator() = default;
    explicit iterator(const ProgressionRange* r) : r_(r), at_(r->first_) { settle(); }
    T operator*() const { return r_->convert_(at_); }
    iterator& operator++() {
      at_ = at_ + r_->step_;
      settle();
      return *this;
    }
    void operator++(int) { ++*this; }
    friend bool operator==(const iterator& i, std::default_sentinel_t) { return i.done_; }

   private:
    void settle() {
      if (r_->last_) done_ = r_->step_ < Counter(0) ? at_ < *r_->last_ : at_ > *r_->last_;
    }
    const ProgressionRange* r_ = nullptr;
    Counter at_{};
    bool done_ = false;
  };

  iterator begin() const { return iterator(this); }
  std::default_sentinel_t end() const { return {}; }

  // The first n elements (fewer when the range ends sooner).
  std::vector<T> take(std::size_t n) const {
    std::vector<T> out;
    for (auto it = begin(); out.size() < n && !(it == end()); ++it) out.push_back(*it);
    return out;
  }
  // Every element: only for a range known to end.
  std::vector<T> toVector() const {
    std::vector<T> out;
    for (auto it = begin(); !(it == end()); ++it) out.push_back(*it);
    return out;
  }
  bool endless() const { return !last_ || step_ == Counter(0); }

  // The progression as a list produced on demand.
  List<T> toList() const {
    struct Next {
      Counter at;
      Counter step;
      std::optional<Counter> last;
      Convert convert;
      std::optional<T> operator()() {
        if (last && (step < Counter(0) ? at < *last : at > *last)) return std::nullopt;
        T x = convert(at);
        at = at + step;
        return x;
      }
    };
    return List<T>::generate(Next{first_, step_, last_, convert_});
  }

 private:
  Counter first_;
  Counter step_;
  std::optional<Counter> last_;
  Convert convert_;
};

namespace detail {
template <class T>
struct FromPosition {
  T (*convert)(detail::I128);
  T operator()(detail::I128 p) const { return convert(p); }
};
}  // namespace detail

template <class T>
using EnumRange = ProgressionRange<T, detail::I128, detail::FromPosition<T>>;

// Enum for a type with integer positions from Pos::minPosition to Pos::maxPosition;
// `Pos::position`, `Pos::fromPosition`, and the failures `Pos::succError()`,
// `Pos::predError()`, `Pos::toEnumError(Int)`.
template <class T, class Pos>
struct PositionEnum {
  static T succ(const T& x) {
    const detail::I128 p = Pos::position(x);
    if (p >= Pos::maxPosition) Pos::succError();
    return Pos::fromPosition(p + 1);
  }
  static T pred(const T& x) {
    const detail::I128 p = Pos::position(x);
    if (p <= Pos::minPosition) Pos::predError();
    return Pos::fromPosition(p - 1);
  }
  static T toEnum(Int k) {
    if (k < Pos::minPosition || k > Pos::maxPosition) Pos::toEnumError(k);
    return Pos::fromPosition(k);
  }
  static Int fromEnum(const T& x) {
    const detail::I128 p = Pos::position(x);
    if constexpr (requires { Pos::fromEnumError(p); }) {
      if (p > std::numeric_limits<Int>::max()) Pos::fromEnumError(p);
    }
    return static_cast<Int>(p);
  }
  static List<T> enumFrom(const T& x) { return range(Pos::position(x), 1, Pos::maxPosition); }
  static List<T> enumFromTo(const T& x, const T& z) { return range(Pos::position(x), 1, Pos::position(z)); }
  static List<T> enumFromThen(const T& x, const T& y) {
    const detail::I128 a = Pos::position(x), b = Pos::position(y);
    return range(a, b - a, a <= b ? Pos::maxPosition : Pos::minPosition);
  }
  static List<T> enumFromThenTo(const T& x, const T& y, const T& z) {
    const detail::I128 a = Pos::position(x), b = Pos::position(y);
    return range(a, b - a, Pos::position(z));
  }

 private:
  static List<T> range(detail::I128 first, detail::I128 step, detail::I128 last) {
    return EnumRange<T>(first, step, last, detail::FromPosition<T>{&fromPositionFn}).toList();
  }
  static T fromPositionFn(detail::I128 p) { return Pos::fromPosition(p); }
};

// ---- free functions ----------------------------------------------------------------------

template <Enumerable T>
T succ(const T& x) {
  return Enum<T>::succ(x);
}
template <Enumerable T>
T pred(const T& x) {
  return Enum<T>::pred(x);
}
template <Enumerable T>
T toEnum(Int k) {
  return Enum<T>::toEnum(k);
}
template <Enumerable T>
Int fromEnum(const T& x) {
  return Enum<T>::fromEnum(x);
}
template <Enumerable T>
auto enumFrom(const T& x) {
  return Enum<T>::enumFrom(x);
}
template <Enumerable T>
auto enumFromThen(const T& x, const T& y) {
  return Enum<T>::enumFromThen(x, y);
}
template <Enumerable T>
auto enumFromTo(const T& x, const T& z) {
  return Enum<T>::enumFromTo(x, z);
}
template <Enumerable T>
auto enumFromThenTo(const T& x, const T& y, const T& z) {
  return Enum<T>::enumFromThenTo(x, y, z);
}
template <HasBounds T>
T minBound() {
  return Bounded<T>::minBound();
}
template <HasBounds T>
T maxBound() {
  return Bounded<T>::maxBound();
}

// ---- failures ------------------------------------------------------------------------------

namespace detail {
// The derived enumeration texts for a type name.
[[noreturn]] void derivedSuccError(std::string_view typeName);
[[noreturn]] void derivedPredError(std::string_view typeName);
[[noreturn]] void derivedToEnumError(std::string_view typeName, Int tag, Int maxPosition);
// Machine integers: "Enum.succ{Int8}: tried to take `succ' of maxBound", ...
[[noreturn]] void boundedSuccError(std::string_view typeName);
[[noreturn]] void boundedPredError(std::string_view typeName);
[[noreturn]] void boundedToEnumError(std::string_view typeName, Int tag, std::string_view bounds);
[[noreturn]] void wordFromEnumError(detail::U128 value);
// The standard small types: "Prelude.Enum.Bool.succ: bad argument", ...
[[noreturn]] void badArgument(std::string_view what);
[[noreturn]] void chrBadArgument(Int tag);
}  // namespace detail

// ---- machine integers ------------------------------------------------------------------------

namespace detail {
template <class T>
struct IntegralEnumPos {
  static constexpr I128 minPosition = std::numeric_limits<T>::min();
  static constexpr I128 maxPosition = std::numeric_limits<T>::max();
  static I128 position(T x) { return x; }
  static T fromPosition(I128 p) { return static_cast<T>(p); }
  static std::string boundsText() {
    return "(" + std::to_string(std::numeric_limits<T>::min()) + "," + std::to_string(std::numeric_limits<T>::max()) + ")";
  }
  [[noreturn]] static void succError() {
    if constexpr (std::is_same_v<T, Int>) succInt(std::numeric_limits<Int>::max());
    if constexpr (std::is_same_v<T, Word>) succWord(std::numeric_limits<Word>::max());
    boundedSuccError(integerTypeName<T>());
  }
  [[noreturn]] static void predError() {
    if constexpr (std::is_same_v<T, Int>) predInt(std::numeric_limits<Int>::min());
    if constexpr (std::is_same_v<T, Word>) predWord(0);
    boundedPredError(integerTypeName<T>());
  }
  [[noreturn]] static void toEnumError(Int k) { boundedToEnumError(integerTypeName<T>(), k, boundsText()); }
  [[noreturn]] static void fromEnumError(I128 p) { wordFromEnumError(static_cast<U128>(p)); }
};
}  // namespace detail

template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
           !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t> &&
           !std::is_same_v<T, wchar_t>)
struct Enum<T> : PositionEnum<T, detail::IntegralEnumPos<T>> {};

template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, char> && !std::is_same_v<T, char8_t> &&
           !std::is_same_v<T, char16_t> && !std::is_same_v<T, wchar_t>)
struct Bounded<T> {
  static constexpr T minBound() { return std::numeric_limits<T>::min(); }
  static constexpr T maxBound() { return std::numeric_limits<T>::max(); }
};
template <>
struct Bounded<Ordering> {
  static constexpr Ordering minBound() { return Ordering::LT; }
  static constexpr Ordering maxBound() { return Ordering::GT; }
};
template <>
struct Bounded<Unit> {
  static constexpr Unit minBound() { return {}; }
  static constexpr Unit maxBound() { return {}; }
};
template <>
struct Bounded<Char> {
  static constexpr Char minBound() { return 0; }
  static constexpr Char maxBound() { return 0x10FFFF; }
};

namespace detail {
struct CharEnumPos {
  static constexpr I128 minPosition = 0;
  static constexpr I128 maxPosition = 0x10FFFF;
  static I128 position(Char x) { return x; }
  static Char fromPosition(I128 p) { return static_cast<Char>(p); }
  [[noreturn]] static void succError() { badArgument("Prelude.Enum.Char.succ"); }
  [[noreturn]] static void predError() { badArgument("Prelude.Enum.Char.pred"); }
  [[noreturn]] static void toEnumError(Int k) { chrBadArgument(k); }
};
struct BoolEnumPos {
  static constexpr I128 minPosition = 0;
  static constexpr I128 maxPosition = 1;
  static I128 position(bool x) { return x ? 1 : 0; }
  static bool fromPosition(I128 p) { return p != 0; }
  [[noreturn]] static void succError() { badArgument("Prelude.Enum.Bool.succ"); }
  [[noreturn]] static void predError() { badArgument("Prelude.Enum.Bool.pred"); }
  [[noreturn]] static void toEnumError(Int) { badArgument("Prelude.Enum.Bool.toEnum"); }
};
struct OrderingEnumPos {
  static constexpr I128 minPosition = 0;
  static constexpr I128 maxPosition = 2;
  static I128 position(Ordering x) { return static_cast<int>(x) + 1; }
  static Ordering fromPosition(I128 p) { return static_cast<Ordering>(static_cast<int>(p) - 1); }
  [[noreturn]] static void succError() { badArgument("Prelude.Enum.Ordering.succ"); }
  [[noreturn]] static void predError() { badArgument("Prelude.Enum.Ordering.pred"); }
  [[noreturn]] static void toEnumError(Int) { badArgument("Prelude.Enum.Ordering.toEnum"); }
};
struct UnitEnumPos {
  static constexpr I128 minPosition = 0;
  static constexpr I128 maxPosition = 0;
  static I128 position(Unit) { return 0; }
  static Unit fromPosition(I128) { return {}; }
  [[noreturn]] static void succError() { badArgument("Prelude.Enum.().succ"); }
  [[noreturn]] static void predError() { badArgument("Prelude.Enum.().pred"); }
  [[noreturn]] static void toEnumError(Int) { badArgument("Prelude.Enum.().toEnum"); }
};
}  // namespace detail

template <>
struct Enum<Char> : PositionEnum<Char, detail::CharEnumPos> {};
template <>
struct Enum<bool> : PositionEnum<bool, detail::BoolEnumPos> {};
template <>
struct Enum<Ordering> : PositionEnum<Ordering, detail::OrderingEnumPos> {};
template <>
struct Enum<Unit> : PositionEnum<Unit, detail::UnitEnumPos> {};

// ---- big integers ------------------------------------------------------------------------------

namespace detail {
struct IntegerIdentity {
  Integer operator()(const Integer& x) const { return x; }
};
}  // namespace detail
using IntegerRange = ProgressionRange<Integer, Integer, detail::IntegerIdentity>;

// Unbounded: succ and pred never fail; toEnum takes the value; fromEnum keeps the low 64
// bits (two's complement).
template <>
struct Enum<Integer> {
  static Integer succ(const Integer& x) { return x + Integer(1); }
  static Integer pred(const Integer& x) { return x - Integer(1); }
  static Integer toEnum(Int k) { return Integer(k); }
  static Int fromEnum(const Integer& x) { return x.toIntWrapping(); }
  static List<Integer> enumFrom(const Integer& x) { return IntegerRange(x, Integer(1), std::nullopt, {}).toList(); }
  static List<Integer> enumFromThen(const Integer& x, const Integer& y) {
    return IntegerRange(x, y - x, std::nullopt, {}).toList();
  }
  static List<Integer> enumFromTo(const Integer& x, const Integer& z) {
    return IntegerRange(x, Integer(1), z, {}).toList();
  }
  static List<Integer> enumFromThenTo(const Integer& x, const Integer& y, const Integer& z) {
    return IntegerRange(x, y - x, z, {}).toList();
  }
};

// Index ranges of big integers; the error names "Integer".
template <>
struct Ix<Integer> {
  using Bounds = std::pair<Integer, Integer>;
  static std::vector<Integer> range(const Bounds& b) {
    return IntegerRange(b.first, Integer(1), b.second, {}).toVector();
  }
  static Int unsafeIndex(const Bounds& b, const Integer& i) { return (i - b.first).toIntWrapping(); }
  static bool inRange(const Bounds& b, const Integer& i) { return b.first <= i && i <= b.second; }
  static Int index(const Bounds& b, const Integer& i) {
    if (!inRange(b, i)) indexError("Integer", b, i);
    return unsafeIndex(b, i);
  }
  static Int rangeSize(const Bounds& b) {
    if (b.second < b.first) return 0;
    auto size = (b.second - b.first + Integer(1)).toInt();
    if (!size) rangeSizeTooLarge();
    return *size;
  }
  static Int unsafeRangeSize(const Bounds& b) {
    return static_cast<Int>(static_cast<Word>(unsafeIndex(b, b.second)) + 1);
  }
  static std::string typeNameOf() { return "Integer"; }
};

// ---- declared enumerations -------------------------------------------------------------------

namespace detail {
template <DeclaredEnum T>
struct DeclaredEnumPos {
  static constexpr std::string_view typeName = Declare<T>::value.name;
  static constexpr I128 minPosition = 0;
  static constexpr I128 maxPosition = static_cast<I128>(Declare<T>::value.names.size()) - 1;
  static I128 position(T x) { return static_cast<I128>(x); }
  static T fromPosition(I128 p) { return static_cast<T>(p); }
  [[noreturn]] static void succError() { derivedSuccError(typeName); }
  [[noreturn]] static void predError() { derivedPredError(typeName); }
  [[noreturn]] static void toEnumError(Int k) { derivedToEnumError(typeName, k, static_cast<Int>(maxPosition)); }
};
}  // namespace detail

template <DeclaredEnum T>
struct DerivedEnum : PositionEnum<T, detail::DeclaredEnumPos<T>> {};
template <DeclaredEnum T>
struct DerivedBounded {
  static constexpr T minBound() { return static_cast<T>(0); }
  static constexpr T maxBound() { return static_cast<T>(Declare<T>::value.names.size() - 1); }
};
template <DeclaredEnum T>
struct DerivedIx : PositionIx<T, detail::DeclaredEnumPos<T>> {};
// The constructor's name, at every precedence.
template <DeclaredEnum T>
struct DerivedShow : ShowDefaults<T> {
  static void showsPrec(int, const T& x, String& out) {
    showString(Declare<T>::value.names[static_cast<std::size_t>(x)], out);
  }
};
// One identifier equal to a constructor's name, at every precedence, in any parentheses.
template <DeclaredEnum T>
struct DerivedRead : ReadDefaults<T> {
  static ReadPrec<T> readPrec() {
    std::vector<std::pair<std::string_view, T>> table;
    const auto& names = Declare<T>::value.names;
    for (std::size_t i = 0; i < names.size(); ++i) table.emplace_back(names[i], static_cast<T>(i));
    return readprec::names<T>(std::move(table));
  }
};

}  // namespace platform

// Gives a declared enumeration its derived Enum, Bounded, Ix, Show and Read. Use at
// namespace scope outside any namespace, after the Declare specialisation.
#define PLATFORM_DERIVE_ENUM(...)                                                        \
  template <>                                                                            \
  struct platform::Enum<__VA_ARGS__> : platform::DerivedEnum<__VA_ARGS__> {};             \
  template <>                                                                            \
  struct platform::Bounded<__VA_ARGS__> : platform::DerivedBounded<__VA_ARGS__> {};       \
  template <>                                                                            \
  struct platform::Ix<__VA_ARGS__> : platform::DerivedIx<__VA_ARGS__> {};                 \
  template <>                                                                            \
  struct platform::Show<__VA_ARGS__> : platform::DerivedShow<__VA_ARGS__> {};             \
  template <>                                                                            \
  struct platform::Read<__VA_ARGS__> : platform::DerivedRead<__VA_ARGS__> {}
