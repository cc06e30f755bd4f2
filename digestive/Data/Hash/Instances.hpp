#pragma once
// The class `Hashable` of this library: `Hashable<T>::hash(x)` gives a value its 64-bit
// `Hash` without a salt, fixed by the byte table and constants of Base.hpp. It is not the
// platform's salted hashing class and is never mixed with it.
//
// Words and integers hash by their bit patterns (signed ones as their two's complement),
// characters by their code point, Bool as the integer 0 or 1, unit as h0, floats by their
// bytes in memory order. Compound values combine their parts left to right: a pair
// combine(x1, x2), longer tuples fold from the first component; Maybe and Either put a mark
// after the value (hT after Just and Left, hF after Right; Nothing is hF); a list is the fold
// of combine from h0 over its elements (`hashFoldable` does the same for any container);
// an Integer is the list hash of its decimal text.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <platform/Data/Either.hpp>
#include <platform/Data/List.hpp>
#include <platform/Data/Ratio.hpp>
#include <platform/Data/String.hpp>
#include <platform/Data/Unit.hpp>
#include <platform/Numeric/Integer.hpp>
#include <digestive/Data/Hash/Base.hpp>

namespace digestive {

template <class T, class = void>
struct Hashable;  // specialised per type

template <class T>
concept HashableInstance = requires(const T& x) {
  { Hashable<T>::hash(x) } -> std::same_as<Hash>;
};

template <HashableInstance T>
Hash hash(const T& x) {
  return Hashable<T>::hash(x);
}

// A strict left fold acc = combine(acc, hash(x)) over the container's elements, from h0.
template <class C>
Hash hashFoldable(const C& xs) {
  Hash acc = h0;
  for (const auto& x : xs) acc = combine(acc, hash(x));
  return acc;
}

template <>
struct Hashable<std::uint8_t> {
  static constexpr Hash hash(std::uint8_t w) noexcept { return hashWord8(w); }
};
template <>
struct Hashable<std::uint16_t> {
  static constexpr Hash hash(std::uint16_t w) noexcept { return hashWord16(w); }
};
template <>
struct Hashable<std::uint32_t> {
  static constexpr Hash hash(std::uint32_t w) noexcept { return hashWord32(w); }
};
template <>
struct Hashable<std::uint64_t> {
  static constexpr Hash hash(std::uint64_t w) noexcept { return hashWord64(w); }
};
template <>
struct Hashable<std::int8_t> {
  static constexpr Hash hash(std::int8_t i) noexcept { return hashWord8(static_cast<std::uint8_t>(i)); }
};
template <>
struct Hashable<std::int16_t> {
  static constexpr Hash hash(std::int16_t i) noexcept { return hashWord16(static_cast<std::uint16_t>(i)); }
};
template <>
struct Hashable<std::int32_t> {
  static constexpr Hash hash(std::int32_t i) noexcept { return hashWord32(static_cast<std::uint32_t>(i)); }
};
template <>
struct Hashable<std::int64_t> {
  static constexpr Hash hash(std::int64_t i) noexcept { return hashInt(i); }
};
template <>
struct Hashable<platform::Char> {
  static constexpr Hash hash(platform::Char c) noexcept { return hashWord64(c); }
};
template <>
struct Hashable<bool> {
  static constexpr Hash hash(bool b) noexcept { return hashInt(b ? 1 : 0); }
};
template <>
struct Hashable<platform::Unit> {
  static constexpr Hash hash(platform::Unit) noexcept { return h0; }
};
template <>
struct Hashable<float> {
  static Hash hash(float x) { return hashStorable(x); }
};
template <>
struct Hashable<double> {
  static Hash hash(double x) { return hashStorable(x); }
};
template <HashableInstance T>
struct Hashable<platform::Ratio<T>> {
  static Hash hash(const platform::Ratio<T>& r) {
    return combine(Hashable<T>::hash(r.numerator()), Hashable<T>::hash(r.denominator()));
  }
};
template <HashableInstance A, HashableInstance B>
struct Hashable<std::pair<A, B>> {
  static Hash hash(const std::pair<A, B>& p) { return combine(Hashable<A>::hash(p.first), Hashable<B>::hash(p.second)); }
};
template <HashableInstance A, HashableInstance... Rest>
  requires(sizeof...(Rest) >= 1 && sizeof...(Rest) <= 3)
struct Hashable<std::tuple<A, Rest...>> {
  static Hash hash(const std::tuple<A, Rest...>& t) {
    return std::apply(
        [](const A& first, const Rest&... rest) {
          Hash acc = Hashable<A>::hash(first);
          ((acc = combine(acc, Hashable<Rest>::hash(rest))), ...);
          return acc;
        },
        t);
  }
};
template <HashableInstance A>
struct Hashable<std::optional<A>> {
  static Hash hash(const std::optional<A>& x) { return x ? combine(Hashable<A>::hash(*x), hT) : hF; }
};
template <HashableInstance L, HashableInstance R>
struct Hashable<platform::Either<L, R>> {
  static Hash hash(const platform::Either<L, R>& x) {
    return x.isLeft() ? combine(Hashable<L>::hash(x.leftValue()), hT) : combine(Hashable<R>::hash(x.rightValue()), hF);
  }
};
template <HashableInstance A>
struct Hashable<std::vector<A>> {
  static Hash hash(const std::vector<A>& xs) { return hashFoldable(xs); }
};
// A character string is a list of characters.
template <>
struct Hashable<platform::String> {
  static Hash hash(const platform::String& s) { return hashFoldable(s); }
};
// A list produced on demand is walked to its end.
template <HashableInstance A>
struct Hashable<platform::List<A>> {
  static Hash hash(const platform::List<A>& xs) { return hashFoldable(xs); }
};
// The list hash of the decimal text ("-" first for negative numbers).
template <>
struct Hashable<platform::Integer> {
  static Hash hash(const platform::Integer& x);
};
// Numerator, then denominator.
template <>
struct Hashable<platform::Rational> {
  static Hash hash(const platform::Rational& r);
};

}  // namespace digestive
