#pragma once
// Internal arithmetic shared by the calendar modules: flooring division on machine integers
// whose divisor is a positive constant, and the split of a big integer into a big quotient
// and a small remainder. Calendar conversions take a machine-integer path whenever the
// values are far from the 64-bit bounds, so that present-day dates never allocate.
#include <optional>
#include <utility>

#include <platform/Data/Int.hpp>
#include <platform/Numeric/Integer.hpp>

namespace horolo::detail {

using platform::Int;
using platform::Integer;

// Flooring quotient and non-negative remainder for a positive divisor.
constexpr Int floorDiv(Int a, Int b) noexcept {
  Int q = a / b;
  if (a % b < 0) --q;
  return q;
}
constexpr Int floorMod(Int a, Int b) noexcept {
  Int r = a % b;
  if (r < 0) r += b;
  return r;
}

// clip(a, b, x) on machine integers.
constexpr Int clipRaw(Int a, Int b, Int x) noexcept { return x < a ? a : x > b ? b : x; }

// Values of magnitude below 2^60 take the machine-integer paths: every intermediate of the
// calendar formulas (a few multiplications by at most 146097 of a quotient of such a value,
// or 366 times a year) then stays inside 64 bits.
inline constexpr Int smallLimit = Int{1} << 60;

inline std::optional<Int> smallValue(const Integer& x) {
  std::optional<Int> v = x.toInt();
  if (v && *v > -smallLimit && *v < smallLimit) return v;
  return std::nullopt;
}

// x = q * m + r with 0 <= r < m, for a positive machine-integer m.
inline std::pair<Integer, Int> divModSmall(const Integer& x, Int m) {
  if (std::optional<Int> v = smallValue(x)) return {Integer(floorDiv(*v, m)), floorMod(*v, m)};
  Integer r = mod(x, Integer(m));
  return {div(x, Integer(m)), *r.toInt()};
}
inline Int modSmall(const Integer& x, Int m) {
  if (std::optional<Int> v = smallValue(x)) return floorMod(*v, m);
  return *mod(x, Integer(m)).toInt();
}

// The low 64 bits of a big integer, two's complement.
inline Int lowBits(const Integer& x) { return x.toIntWrapping(); }

}  // namespace horolo::detail
