/*
 * Writes the sign first and then splits the absolute value at 10^e, so -0.25 keeps its '-'
 * although its whole part is 0.
 */
#include <platform/Data/Fixed.hpp>

namespace platform {

std::string detail::showFixedUnits(bool chopTrailingZeros, const Integer& units, int e) {
  std::string out;
  if (units.sign() < 0) out.push_back('-');
  Integer n = abs(units);
  if (e == 0) return out + n.toDecimal();
  auto [whole, fraction] = divMod(n, pow(Integer(10), e));
  out += whole.toDecimal();
  if (chopTrailingZeros && fraction.isZero()) return out;
  std::string digits = fraction.toDecimal();
  out.push_back('.');
  // Restores the fraction's leading zeros: 1050 units with e = 3 leave 50, padded to 050.
  out.append(static_cast<std::size_t>(e) - digits.size(), '0');
  out += digits;
  if (chopTrailingZeros) out.erase(out.find_last_not_of('0') + 1);
  return out;
}

}  // namespace platform
