#include <levena/Text/Levena.hpp>

#include <levena/Text/Levena/Bits.hpp>
#include <levena/Text/Levena/SquareSTUArray.hpp>

namespace levena {

namespace {
// Whether the bit-vector algorithm serves: unit costs, and both lengths on the same side
// of 64.
bool bitVectorsServe(const EditCosts& costs, Int len1, Int len2) {
  return isDefaultEditCosts(costs) && (len1 <= 64) == (len2 <= 64);
}
}  // namespace

Int levenshteinDistance(const EditCosts& costs, const String& s1, const String& s2) {
  const Int len1 = static_cast<Int>(s1.size());
  const Int len2 = static_cast<Int>(s2.size());
  if (bitVectorsServe(costs, len1, len2)) return Bits::levenshteinDistanceWithLengths(len1, len2, s1, s2);
  return SquareSTUArray::levenshteinDistanceWithLengths(costs, len1, len2, s1, s2);
}

Int restrictedDamerauLevenshteinDistance(const EditCosts& costs, const String& s1, const String& s2) {
  const Int len1 = static_cast<Int>(s1.size());
  const Int len2 = static_cast<Int>(s2.size());
  if (bitVectorsServe(costs, len1, len2)) return Bits::restrictedDamerauLevenshteinDistanceWithLengths(len1, len2, s1, s2);
  return SquareSTUArray::restrictedDamerauLevenshteinDistanceWithLengths(costs, len1, len2, s1, s2);
}

}  // namespace levena
