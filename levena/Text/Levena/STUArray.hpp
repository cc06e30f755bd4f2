#pragma once
// Edit distances under any costs in linear space: the same recurrence and the same order
// of cost lookups as the full-matrix forms (SquareSTUArray.hpp), keeping only the rows the
// recurrence reads. A row runs along the first string X (m+1 8-byte entries) and there is
// one row for each character of the second string Y: two rows for the Levenshtein
// distance, three for the restricted Damerau-Levenshtein distance, rotating roles after
// every row without copying. The arguments are never swapped.
//
// Lengths, evaluation of the cost fields and failures are as in SquareSTUArray.hpp, with
// the row count m+1 in place of the matrix count.
#include <levena/Text/Levena/EditCosts.hpp>

namespace levena::STUArray {

Int levenshteinDistance(const EditCosts& costs, const String& x, const String& y);
Int levenshteinDistanceWithLengths(const EditCosts& costs, Int m, Int n, const String& x, const String& y);

Int restrictedDamerauLevenshteinDistance(const EditCosts& costs, const String& x, const String& y);
Int restrictedDamerauLevenshteinDistanceWithLengths(const EditCosts& costs, Int m, Int n, const String& x,
                                                    const String& y);

}  // namespace levena::STUArray
