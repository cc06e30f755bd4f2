#pragma once
// Edit distances between character strings: the front door.
//
// `levenshteinDistance(costs, s1, s2)` (deletion, insertion, substitution) and
// `restrictedDamerauLevenshteinDistance(costs, s1, s2)` (also transposition of two
// adjacent characters, a transposed pair not edited again). s1 is the source and s2 the
// target: deletions remove characters of s1, insertions add characters of s2, and cost
// functions receive the character of s1 first.
//
// Both measure the strings and choose the algorithm; the choice never changes a result.
// When all four costs are `ConstantCost` 1 (tested in field order, the transposition field
// included) and both strings have at most 64 characters or both have more, the bit-vector
// algorithm runs (Levena/Bits.hpp); otherwise the full-matrix programme
// (Levena/SquareSTUArray.hpp), whose time and memory grow with (len1 + 1)(len2 + 1).
#include <levena/Text/Levena/EditCosts.hpp>

namespace levena {

Int levenshteinDistance(const EditCosts& costs, const String& s1, const String& s2);
Int restrictedDamerauLevenshteinDistance(const EditCosts& costs, const String& s1, const String& s2);

}  // namespace levena
