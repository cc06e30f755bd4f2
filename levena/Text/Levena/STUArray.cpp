/*
 * Both distances come from one template that keeps just the rows it still has to read. The public
 * functions go through run, which opens a state thread for distanceST. There the lengths are
 * clamped and checked, the strings become arrays, row 0 is filled, and each character of Y then
 * fills one row from the rows before it. The row pointers change places after each row, so the
 * answer is read through p.
 */
#include <levena/Text/Levena/STUArray.hpp>

#include <levena/Text/Levena/Internal.hpp>
#include <platform/Control/Monad/ST.hpp>

namespace levena::STUArray {

namespace {

template <class S>
using Row = gridlo::STUArray<S, Int, Int>;

// Both distances: two rows (j-1, j) for the Levenshtein distance, three (j-2, j-1, j)
// with the transposition term. The rows rotate after every row; nothing is copied.
template <bool Transpose, class S>
Int distanceST(platform::STToken<S> s, const EditCosts& costs, Int m, Int n, const String& xs, const String& ys) {
  using T = gridlo::MArray<Row<S>>;
  m = detail::clampLength(m);
  n = detail::clampLength(n);
  detail::checkCharCount(m);
  detail::checkCharCount(n);
  detail::rowCount(m);

  const auto xa = stringToArray(s, xs, m);
  const auto ya = stringToArray(s, ys, n);
  const Row<S> a = detail::newRow<S>(m);
  const auto x = unsafeReadArrayPrime(xa);
  const auto y = unsafeReadArrayPrime(ya);

  detail::Lookups c(costs);
  // Row 0: the running sum of the deletion costs along X.
  detail::deletionsAlongX(c, xs, m, [&](Int i, Int v) { T::unsafeWrite(a, i, v); });
  // Row 0 is already the answer when Y is empty, so no further row is allocated and no insertion
  // cost is looked up.
  if (n == 0) return T::unsafeRead(a, m);
  const Row<S> b = detail::newRow<S>(m);
  const Row<S> third = Transpose ? detail::newRow<S>(m) : b;

  const Row<S>* t = &third;  // row j-2 (read from row 2 on)
  const Row<S>* p = &a;      // row j-1
  const Row<S>* r = &b;      // row j
  Char yPrev = 0;
  for (Int j = 1; j <= n; ++j) {
    const Char yj = y(j);
    // Entry 0 must be written before the inner loop, which reads it at i = 1 as the left
    // neighbour.
    T::unsafeWrite(*r, 0, detail::add(T::unsafeRead(*p, 0), c.ins(yj)));
    Char xPrev = 0;
    for (Int i = 1; i <= m; ++i) {
      const Char xi = x(i);
      Int v = detail::threeNeighbour(c, T::unsafeRead(*r, i - 1), T::unsafeRead(*p, i), T::unsafeRead(*p, i - 1), xi, yj);
      if constexpr (Transpose) {
        // The bounds come first because they keep i - 2 from going negative and keep the initial 0
        // in xPrev and yPrev from matching a real zero character.
        if (i >= 2 && j >= 2 && xi == yPrev && xPrev == yj) {
          const Int tr = detail::add(T::unsafeRead(*t, i - 2), c.transposition(xi, yj));
          v = std::min(v, tr);
        }
      }
      T::unsafeWrite(*r, i, v);
      xPrev = xi;
    }
    yPrev = yj;
    if constexpr (Transpose) {
      // The oldest row becomes the next one to overwrite: (third, a, b) turns into (a, b, third),
      // so at j = 2 t points to row 0.
      const Row<S>* old = t;
      t = p;
      p = r;
      r = old;
    } else {
      std::swap(p, r);
    }
  }
  return T::unsafeRead(*p, m);  // the row written last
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

}  // namespace levena::STUArray
