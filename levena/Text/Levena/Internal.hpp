#pragma once
// Pieces shared by the dynamic programmes (the full-matrix and the row forms).
//
// Lengths handed to the programmes are trusted to be the strings' lengths, but no length
// can make them touch memory outside their arrays: a negative length is taken as 0, every
// walk over a string stops at the string's end or at its length, whichever comes first,
// and every array count is checked before the first array is allocated.
#include <algorithm>
#include <cstddef>

#include <gridlo/Data/Array/Base.hpp>
#include <levena/Text/Levena/ArrayUtilities.hpp>
#include <levena/Text/Levena/EditCosts.hpp>

namespace levena::detail {

// Costs and distances are added without overflow checks; a sum leaving the 64-bit range
// wraps.
inline Int add(Int a, Int b) noexcept { return platform::wrappingAdd(a, b); }

inline Int clampLength(Int len) noexcept { return len < 0 ? 0 : len; }

// How many characters of s a walk bounded by len visits.
inline Int walked(const String& s, Int len) noexcept {
  return std::min(len, static_cast<Int>(s.size()));
}

// The count checks of the character arrays (4-byte elements), in order.
inline void checkCharCount(Int len) {
  if (len > gridlo::detail::limit4) gridlo::scaleOverflow4(len);
}
// The count check of a row of m+1 8-byte entries.
inline Int rowCount(Int m) {
  const Int r = m + 1;  // m is at most 2^61 - 1 here, past the character-array check
  if (r > gridlo::detail::limit8) gridlo::scaleOverflow8(r);
  return r;
}
// The count of the (m+1)(n+1) matrix, refused with the 8-byte overflow failure when it
// exceeds 2^60 - 1. A product beyond the 64-bit range is refused too: with the
// "Negative range size" failure when its 64-bit remainder is negative, else with the
// overflow failure naming the largest count.
Int matrixCount(Int m, Int n);

// A row of m+1 entries (indices 0..m), all 0, after rowCount has accepted m.
template <class S>
gridlo::STUArray<S, Int, Int> newRow(Int m) {
  return gridlo::MArray<gridlo::STUArray<S, Int, Int>>::newArray(gridlo::Bounds<Int>{0, m}, Int{0});
}

// The matrix over the pairs (0, 0)..(m, n), j varying fastest, e entries all 0.
template <class S>
using Matrix = gridlo::STUArray<S, std::pair<Int, Int>, Int>;
template <class S>
Matrix<S> newMatrix(Int m, Int n, Int e) {
  auto storage = platform::MutableByteArray::newByteArray(gridlo::dOUBLE_SCALE(e));
  if (e > 0) std::memset(storage.contents(), 0, static_cast<std::size_t>(e) * 8);
  return Matrix<S>(std::pair<Int, Int>{0, 0}, std::pair<Int, Int>{m, n}, e, std::move(storage));
}

// The first entries along X: put(i, running sum of the deletion costs of x1..xi) for each
// character of X up to the length m, first to last.
template <class Put>
void deletionsAlongX(Lookups& c, const String& xs, Int m, Put&& put) {
  const Int walkedX = walked(xs, m);
  Int acc = 0;
  for (Int i = 1; i <= walkedX; ++i) {
    acc = add(acc, c.del(xs[static_cast<std::size_t>(i - 1)]));
    put(i, acc);
  }
}

// The three-neighbour value of one entry: deletion, insertion, then (only for different
// characters) substitution are looked up, in this order.
inline Int threeNeighbour(Lookups& c, Int alongX, Int alongY, Int diagonal, Char x, Char y) {
  const Int d = add(alongX, c.del(x));
  const Int s = add(alongY, c.ins(y));
  const Int u = std::min(d, s);
  if (x == y) return std::min(u, diagonal);
  const Int t = add(diagonal, c.substitution(x, y));
  return std::min(u, t);
}

}  // namespace levena::detail
