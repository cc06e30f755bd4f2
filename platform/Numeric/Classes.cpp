#include <platform/Numeric/Classes.hpp>

#include <bit>
#include <cmath>

namespace platform::detail {

namespace {
// The fields of an IEEE binary value: m * 2^e with the hidden bit made explicit; a subnormal
// is shifted up until its leading bit stands where the hidden bit would.
template <class Bits>
std::pair<Integer, Int> decodeIEEE(Bits bits, int fractionBits, int exponentBits) {
  const int bias = (1 << (exponentBits - 1)) - 1;
  const Bits fractionMask = (Bits(1) << fractionBits) - 1;
  const bool negative = (bits >> (fractionBits + exponentBits)) != 0;
  const Int field = static_cast<Int>((bits >> fractionBits) & ((Bits(1) << exponentBits) - 1));
  Bits fraction = bits & fractionMask;
  Int e = 0;
  if (field == 0) {
    if (fraction == 0) return {Integer(0), 0};
    e = 1 - bias - fractionBits;
    while ((fraction & (Bits(1) << fractionBits)) == 0) {
      fraction <<= 1;
      --e;
    }
  } else {
    fraction |= Bits(1) << fractionBits;
    e = field - bias - fractionBits;
  }
  Integer m(fraction);
  return {negative ? -m : m, e};
}
}  // namespace

std::pair<Integer, Int> decodeDouble(double x) { return decodeIEEE(std::bit_cast<std::uint64_t>(x), 52, 11); }
std::pair<Integer, Int> decodeFloat(float x) { return decodeIEEE(std::bit_cast<std::uint32_t>(x), 23, 8); }

double encodeDouble(const Integer& m, Int e) { return roundScaledToDouble(abs(m), e, false, m.sign() < 0); }
float encodeFloat(const Integer& m, Int e) { return roundScaledToFloat(abs(m), e, false, m.sign() < 0); }

Integer truncateFloating(double x) { return Integer::fromDouble(x); }

}  // namespace platform::detail
