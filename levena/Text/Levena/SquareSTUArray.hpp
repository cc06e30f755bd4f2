#pragma once
// Edit distances under any costs by the full dynamic-programming matrix: one entry for
// every pair of prefixes, (m+1)(n+1) 8-byte entries in a state-thread array.
//
// The first string X is the source, the second Y the target; cost functions receive the
// character of X first. `levenshteinDistance` never reads the transposition costs. Each
// cost field is evaluated at its first lookup; substitution is looked up only for two
// different characters, transposition only where an entry meets its condition.
//
// The WithLengths forms trust m and n to be the lengths of X and Y; a wrong length gives
// a meaningless distance but never an access outside the arrays (see Internal.hpp).
// Failures: a character array of more than 2^61 - 1 elements (X first, then Y) and a
// matrix of more than 2^60 - 1 entries stop with the array library's overflow failure
// before anything is allocated; a failure of a cost function passes through unchanged.
#include <levena/Text/Levena/EditCosts.hpp>

namespace levena::SquareSTUArray {

Int levenshteinDistance(const EditCosts& costs, const String& x, const String& y);
Int levenshteinDistanceWithLengths(const EditCosts& costs, Int m, Int n, const String& x, const String& y);

Int restrictedDamerauLevenshteinDistance(const EditCosts& costs, const String& x, const String& y);
Int restrictedDamerauLevenshteinDistanceWithLengths(const EditCosts& costs, Int m, Int n, const String& x,
                                                    const String& y);

}  // namespace levena::SquareSTUArray
