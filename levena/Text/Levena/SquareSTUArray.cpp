/*
 * Both distances are computed over a complete matrix held in one flat array. The public functions
 * reach distanceST through run, which supplies the state thread. The size checks come first, then
 * the border M(i, 0), and then the matrix is filled one character of Y at a time, so the
 * neighbours an entry needs are already stored. The result is the entry for the two whole strings.
 */
#include <levena/Text/Levena/SquareSTUArray.hpp>

#include <levena/Text/Levena/Internal.hpp>
#include <platform/Control/Monad/ST.hpp>

namespace levena::SquareSTUArray {

namespace {

// The programme of both distances in one state thread; Transpose adds the transposition
// term of the restricted Damerau-Levenshtein distance. M(i, j) lies at offset i(n+1) + j.
template <bool Transpose, class S>
Int distanceST(platform::STToken<S> s, const EditCosts& costs, Int m, Int n, const String& xs, const String& ys) {
  m = detail::clampLength(m);
  n = detail::clampLength(n);
  detail::checkCharCount(m);
  detail::checkCharCount(n);
  // For m = 2 and n = 2 this gives 9. An accepted count also means that the offsets i * w + j, at
  // most e - 1, cannot overflow.
  const Int e = detail::matrixCount(m, n);

  const auto xa = stringToArray(s, xs, m);
  const auto ya = stringToArray(s, ys, n);
  const auto mat = detail::newMatrix<S>(m, n, e);
  const auto x = unsafeReadArrayPrime(xa);
  const auto y = unsafeReadArrayPrime(ya);
  using T = gridlo::MArray<detail::Matrix<S>>;
  const Int w = n + 1;
  auto at = [&](Int i, Int j) { return T::unsafeRead(mat, i * w + j); };
  auto put = [&](Int i, Int j, Int v) { T::unsafeWrite(mat, i * w + j, v); };

  detail::Lookups c(costs);
  // M(i, 0): the running sum of the deletion costs along X.
  detail::deletionsAlongX(c, xs, m, [&](Int i, Int v) { put(i, 0, v); });
  if (n == 0) return at(m, 0);

  Int total = 0;
  Char yPrev = 0;
  for (Int j = 1; j <= n; ++j) {
    const Char yj = y(j);
    // The border M(0, j) is built here and not in a loop of its own, so the insertion lookup for a
    // character comes just before the entries that use it.
    total = detail::add(total, c.ins(yj));
    put(0, j, total);
    Char xPrev = 0;
    for (Int i = 1; i <= m; ++i) {
      const Char xi = x(i);
      Int v = detail::threeNeighbour(c, at(i - 1, j), at(i, j - 1), at(i - 1, j - 1), xi, yj);
      if constexpr (Transpose) {
        if (i >= 2 && j >= 2 && xi == yPrev && xPrev == yj) {
          // The swap uses up two characters of each string, hence the step back to (i - 2, j - 2).
          // With unit costs, "ab" to "ba" gives 0 + 1 = 1 at (2, 2), against 2 from the three
          // neighbours.
          const Int t = detail::add(at(i - 2, j - 2), c.transposition(xi, yj));
          v = std::min(v, t);
        }
      }
      put(i, j, v);
      xPrev = xi;
    }
    yPrev = yj;
  }
  // With an empty X the inner loop never runs, and this entry is the sum of the insertion costs.
  return at(m, n);
}

template <bool Transpose>
Int run(const EditCosts& costs, Int m, Int n, const String& x, const String& y) {
  return platform::runST([&](auto s) { return distanceST<Transpose>(s, costs, m, n, x, y); });
}

}  // namespace

Int levenshteinDistanceWithLengths(const EditCosts& costs, Int m, Int n, const String& x, const String& y) {
  return run<false>(costs, m, n, x, y);
}
Int levenshteinDistance(const EditCosts& costs, const String& x, const String& y) {
  return run<false>(costs, static_cast<Int>(x.size()), static_cast<Int>(y.size()), x, y);
}
Int restrictedDamerauLevenshteinDistanceWithLengths(const EditCosts& costs, Int m, Int n, const String& x,
                                                    const String& y) {
  return run<true>(costs, m, n, x, y);
}
Int restrictedDamerauLevenshteinDistance(const EditCosts& costs, const String& x, const String& y) {
  return run<true>(costs, static_cast<Int>(x.size()), static_cast<Int>(y.size()), x, y);
}

}  // namespace levena::SquareSTUArray
