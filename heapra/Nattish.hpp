#pragma once
// A run-time witness of a type-level natural number. `Nattish<Z, S, N>` carries, in its
// type, an index N built from the zero type Z and the successor template S; at run time it
// is just the count of successors (one machine word). The invariant that N is S applied
// `count` times to Z is kept by the types: the only ways to build a witness are `Zeroy`
// (index Z, count 0) and `Succy` (index S<M> from a witness of M, count + 1).
//
// Matching: `matchZeroy(w)` is true exactly when the count is 0; `matchSuccy(w)` gives
// the predecessor's witness when the count is not 0. Both are offered for every index; the
// predecessor's index is named by `Pred<Z, S, N>` only for an index of the form S<M>, so
// code that matched `Succy` on a witness of S<M> holds a witness of M.
//
// `Res<Z, S, N>` is one step of such a number: `ResZero` (the index is Z) or `ResSucc`
// holding the predecessor's count. `res(w)` takes a witness apart into it.
#include <cstdint>
#include <optional>

#include <platform/Text/Show.hpp>

namespace heapra {

template <class Z, template <class> class S, class N>
struct Nattish {
  std::uint64_t count;
};

// The predecessor of S<M> is M; other indices have none.
template <class Z, template <class> class S, class N>
struct PredOf {};
template <class Z, template <class> class S, class M>
struct PredOf<Z, S, S<M>> {
  using type = M;
};
template <class Z, template <class> class S, class N>
using Pred = typename PredOf<Z, S, N>::type;

// Building `Zeroy`: the witness of Z with count 0.
template <class Z, template <class> class S>
constexpr Nattish<Z, S, Z> Zeroy() {
  return {0};
}
// Building `Succy`: the witness of S<N>, its count one more than the predecessor's.
template <class Z, template <class> class S, class N>
constexpr Nattish<Z, S, S<N>> Succy(Nattish<Z, S, N> pred) {
  return {pred.count + 1};
}
// Matching `Zeroy`: succeeds exactly when the count is 0.
template <class Z, template <class> class S, class N>
constexpr bool matchZeroy(Nattish<Z, S, N> w) {
  return w.count == 0;
}
// Matching `Succy`: the predecessor's witness when the count is not 0.
template <class Z, template <class> class S, class M>
constexpr std::optional<Nattish<Z, S, M>> matchSuccy(Nattish<Z, S, S<M>> w) {
  if (w.count == 0) return std::nullopt;
  return Nattish<Z, S, M>{w.count - 1};
}
// An index that is not a successor (Z itself) has no predecessor: matching `Succy` on its
// witness never succeeds, so code generic over the index can match either pattern. The
// optional's witness type only stands in; it is never present.
template <class Z, template <class> class S, class N>
  requires(!requires { typename Pred<Z, S, N>; })
constexpr std::optional<Nattish<Z, S, N>> matchSuccy(Nattish<Z, S, N>) {
  return std::nullopt;
}

// One step of a number: `ResZero`, or `ResSucc` with the predecessor's count held unboxed.
template <class Z, template <class> class S, class N>
struct Res {
  bool isSucc;
  std::uint64_t predecessorCount;  // meaningful when isSucc
};
template <class Z, template <class> class S>
constexpr Res<Z, S, Z> ResZero() {
  return {false, 0};
}
template <class Z, template <class> class S, class M>
constexpr Res<Z, S, S<M>> ResSucc(Nattish<Z, S, M> pred) {
  return {true, pred.count};
}
template <class Z, template <class> class S, class N>
constexpr Res<Z, S, N> res(Nattish<Z, S, N> w) {
  return w.count == 0 ? Res<Z, S, N>{false, 0} : Res<Z, S, N>{true, w.count - 1};
}

}  // namespace heapra

namespace platform {
// "Nattish 3", in parentheses at precedence 11 and above.
template <class Z, template <class> class S, class N>
struct Show<heapra::Nattish<Z, S, N>> : ShowDefaults<heapra::Nattish<Z, S, N>> {
  static void showsPrec(int d, const heapra::Nattish<Z, S, N>& w, String& out) {
    showParen(d >= 11, out, [&] {
      showString("Nattish ", out);
      appendDecimal(w.count, out);
    });
  }
};
}  // namespace platform
