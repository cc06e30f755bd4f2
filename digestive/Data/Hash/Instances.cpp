/*
 * Folds an integer's decimal text into a hash, which the rational hash then uses for both its
 * parts.
 */
#include <digestive/Data/Hash/Instances.hpp>

namespace digestive {

Hash Hashable<platform::Integer>::hash(const platform::Integer& x) {
  Hash acc = h0;
  // Widening to 64 bits gives a digit the hash of the equal Char in a String.
  for (char c : x.toDecimal()) acc = combine(acc, hashWord64(static_cast<unsigned char>(c)));
  return acc;
}

Hash Hashable<platform::Rational>::hash(const platform::Rational& r) {
  return combine(Hashable<platform::Integer>::hash(r.numerator()), Hashable<platform::Integer>::hash(r.denominator()));
}

}  // namespace digestive
