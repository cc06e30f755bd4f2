#pragma once
// Views on years and month numbers: the eras, and the twelve month names. A view builds a
// value (the function named after it) and matches one (match... gives the parts, or absent
// when the value is not of that form).
#include <optional>

#include <platform/Data/Int.hpp>
#include <platform/Numeric/Integer.hpp>

namespace horolo {

using platform::Int;
using platform::Integer;

// Years 1 and later, unchanged.
inline Integer CommonEra(const Integer& year) { return year; }
inline std::optional<Integer> matchCommonEra(const Integer& year) {
  if (year >= Integer(1)) return year;
  return std::nullopt;
}
// Years 0 and before, counted 1 - year (year 0 is 1 BCE).
inline Integer BeforeCommonEra(const Integer& n) { return Integer(1) - n; }
inline std::optional<Integer> matchBeforeCommonEra(const Integer& year) {
  if (year <= Integer(0)) return Integer(1) - year;
  return std::nullopt;
}

// The month numbers: January() is 1, matchJanuary(m) holds exactly for 1, and so on.
constexpr Int January() noexcept { return 1; }
constexpr bool matchJanuary(Int m) noexcept { return m == 1; }
constexpr Int February() noexcept { return 2; }
constexpr bool matchFebruary(Int m) noexcept { return m == 2; }
constexpr Int March() noexcept { return 3; }
constexpr bool matchMarch(Int m) noexcept { return m == 3; }
constexpr Int April() noexcept { return 4; }
constexpr bool matchApril(Int m) noexcept { return m == 4; }
constexpr Int May() noexcept { return 5; }
constexpr bool matchMay(Int m) noexcept { return m == 5; }
constexpr Int June() noexcept { return 6; }
constexpr bool matchJune(Int m) noexcept { return m == 6; }
constexpr Int July() noexcept { return 7; }
constexpr bool matchJuly(Int m) noexcept { return m == 7; }
constexpr Int August() noexcept { return 8; }
constexpr bool matchAugust(Int m) noexcept { return m == 8; }
constexpr Int September() noexcept { return 9; }
constexpr bool matchSeptember(Int m) noexcept { return m == 9; }
constexpr Int October() noexcept { return 10; }
constexpr bool matchOctober(Int m) noexcept { return m == 10; }
constexpr Int November() noexcept { return 11; }
constexpr bool matchNovember(Int m) noexcept { return m == 11; }
constexpr Int December() noexcept { return 12; }
constexpr bool matchDecember(Int m) noexcept { return m == 12; }

}  // namespace horolo
