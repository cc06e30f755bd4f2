#pragma once
// Decimal digit strings to big integers, fast also for very long inputs. Short inputs
// (fewer than 40 units) are folded digit by digit; long ones are cut into chunks of two
// digits (one character for text) that are combined pairwise in passes, so that the work
// is a few large, balanced multiplications instead of one multiplication by ten per digit.
// A long input made only of the ten digits is an ordinary numeral and is read by the
// big-integer library's subquadratic decimal conversion, with the same value.
//
// Inputs are not validated: each unit counts as its code minus 48, so only the ten digits
// give a meaningful number (a leading '-' counts as -3, a space as -16). The value of
// u0 ... u(n-1) is the sum of (ui - 48) * 10^(n-1-i), whichever path computes it.
#include <vector>

#include <platform/Data/ByteString.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/String.hpp>
#include <platform/Data/Text.hpp>
#include <platform/Numeric/Integer.hpp>

namespace digitize {

using platform::Integer;

platform::Integer byteStringToInteger(const platform::ByteString& bs);
// Counts the text's characters by its UTF-8 code units for the path choice.
platform::Integer textToInteger(const platform::Text& t);
platform::Integer stringToInteger(const platform::String& s);
// With the string's number of characters given: from 40 on the string is read in
// (len + 1) / 2 cells of two characters (the first alone when len is odd); characters
// beyond them are ignored, cells the string does not reach count as 0.
platform::Integer stringToIntegerWithLen(const platform::String& s, platform::Int len);

// The character's code point minus 48.
platform::Integer fromChar(platform::Char c);

// The sum over k < n of cells[k] * b^(n-1-k), by pairwise combination in place: while more
// than 40 cells are left, neighbours (the first cell alone when the count is odd) become
// x * b + y and b is squared; the rest is folded. n is limited to the cells there are; the
// cells are left changed.
platform::Integer algorithm(std::vector<platform::Integer>& cells, platform::Int n, platform::Integer b);

}  // namespace digitize
