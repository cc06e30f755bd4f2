#pragma once
// Unit-cost edit distances by bit vectors: the shorter string is the pattern, one bit of a
// vector per pattern position; the longer string is the text, scanned once, one character
// per step. A vector has one bit per pattern position, held in one 64-bit word up to 64
// positions and in an array of words beyond (the sum's carry and the shifted bits pass from
// word to word), so any length is handled and the cost is (m / 64 + 1) * n word steps.
//
// - `levenshteinDistance(s1, s2)`: insertions, deletions and substitutions cost 1.
// - `restrictedDamerauLevenshteinDistance(s1, s2)`: also transpositions of two adjacent
//   characters cost 1, and a transposed pair is not edited again.
// - The WithLengths forms take the two lengths from the caller and trust them. With equal
//   lengths s1 is the pattern. A negative pattern length stops with "Negative exponent", a
//   zero pattern length for a non-empty pattern and text with the arithmetic overflow
//   error; only the first `m` characters of the pattern enter the match masks, so a wrong
//   length never sets a bit outside the vectors.
#include <platform/Data/Int.hpp>
#include <platform/Data/String.hpp>

namespace levena::Bits {

using platform::Int;
using platform::String;

Int levenshteinDistance(const String& s1, const String& s2);
Int levenshteinDistanceWithLengths(Int len1, Int len2, const String& s1, const String& s2);

Int restrictedDamerauLevenshteinDistance(const String& s1, const String& s2);
Int restrictedDamerauLevenshteinDistanceWithLengths(Int len1, Int len2, const String& s1, const String& s2);

}  // namespace levena::Bits
