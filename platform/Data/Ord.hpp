#pragma once
// The three-way comparison result used throughout the suite.
#include <compare>
#include <cstdint>

namespace platform {

enum class Ordering : std::int8_t { LT = -1, EQ = 0, GT = 1 };

constexpr Ordering toOrdering(std::weak_ordering o) noexcept {
  return o < 0 ? Ordering::LT : o > 0 ? Ordering::GT : Ordering::EQ;
}
constexpr Ordering toOrdering(std::strong_ordering o) noexcept {
  return toOrdering(std::weak_ordering(o));
}
constexpr std::weak_ordering toWeakOrdering(Ordering o) noexcept {
  switch (o) {
    case Ordering::LT: return std::weak_ordering::less;
    case Ordering::GT: return std::weak_ordering::greater;
    default: return std::weak_ordering::equivalent;
  }
}
// Compares two values through their <=> (or < when that is all they have).
template <class T>
constexpr Ordering compareValues(const T& a, const T& b) {
  if constexpr (std::three_way_comparable<T>) {
    return toOrdering(std::weak_ordering(a <=> b));
  } else {
    return a < b ? Ordering::LT : b < a ? Ordering::GT : Ordering::EQ;
  }
}
// The lexicographic combination: the first unless it is EQ.
constexpr Ordering thenCompare(Ordering first, Ordering second) noexcept {
  return first == Ordering::EQ ? second : first;
}
constexpr Ordering invertOrdering(Ordering o) noexcept {
  return static_cast<Ordering>(-static_cast<std::int8_t>(o));
}

}  // namespace platform
