#pragma once
// The lifted comparison classes: `Eq1<F>::liftEq(eq, fa, fb)` and
// `Ord1<F>::liftCompare(cmp, fa, fb)` over a type-constructor tag, `Eq2<P>::liftEq2` and
// `Ord2<P>::liftCompare2` over a binary tag. The element relation is always called with
// the element of the first structure as its first argument. With the elements' own `Eq`
// and `Ord` they agree with the unlifted instances.
#include <utility>

#include <platform/Data/Functor/Identity.hpp>
#include <platform/Data/OrdClass.hpp>
#include <platform/Data/Tree.hpp>

namespace platform {

template <class F>
struct Eq1 {};
template <class F>
struct Ord1 {};
template <class P>
struct Eq2 {};
template <class P>
struct Ord2 {};

template <class R, class FA, class FB>
bool liftEq(R&& r, const FA& a, const FB& b) {
  return Eq1<tagOf<FA>>::liftEq(std::forward<R>(r), a, b);
}
template <class C, class FA, class FB>
Ordering liftCompare(C&& c, const FA& a, const FB& b) {
  return Ord1<tagOf<FA>>::liftCompare(std::forward<C>(c), a, b);
}
template <class R1, class R2, class TA, class TB>
bool liftEq2(R1&& r1, R2&& r2, const TA& a, const TB& b) {
  return Eq2<tagOf2<TA>>::liftEq2(std::forward<R1>(r1), std::forward<R2>(r2), a, b);
}
template <class C1, class C2, class TA, class TB>
Ordering liftCompare2(C1&& c1, C2&& c2, const TA& a, const TB& b) {
  return Ord2<tagOf2<TA>>::liftCompare2(std::forward<C1>(c1), std::forward<C2>(c2), a, b);
}

namespace detail {
template <class R, class A, class B>
bool liftEqRange(R& r, const A& a, const B& b) {
  auto i = a.begin();
  auto j = b.begin();
  for (; i != a.end() && j != b.end(); ++i, ++j)
    if (!r(*i, *j)) return false;
  return i == a.end() && j == b.end();
}
template <class C, class A, class B>
Ordering liftCompareRange(C& c, const A& a, const B& b) {
  auto i = a.begin();
  auto j = b.begin();
  for (; i != a.end() && j != b.end(); ++i, ++j) {
    Ordering o = c(*i, *j);
    if (o != Ordering::EQ) return o;
  }
  if (i == a.end()) return j == b.end() ? Ordering::EQ : Ordering::LT;
  return Ordering::GT;
}
}  // namespace detail

template <>
struct Eq1<VectorTag> {
  template <class R, class A, class B>
  static bool liftEq(R&& r, const std::vector<A>& a, const std::vector<B>& b) {
    return detail::liftEqRange(r, a, b);
  }
};
template <>
struct Ord1<VectorTag> {
  template <class C, class A, class B>
  static Ordering liftCompare(C&& c, const std::vector<A>& a, const std::vector<B>& b) {
    return detail::liftCompareRange(c, a, b);
  }
};
template <>
struct Eq1<NonEmptyTag> {
  template <class R, class A, class B>
  static bool liftEq(R&& r, const NonEmpty<A>& a, const NonEmpty<B>& b) {
    return r(a.head, b.head) && detail::liftEqRange(r, a.tail, b.tail);
  }
};
template <>
struct Ord1<NonEmptyTag> {
  template <class C, class A, class B>
  static Ordering liftCompare(C&& c, const NonEmpty<A>& a, const NonEmpty<B>& b) {
    Ordering o = c(a.head, b.head);
    return o != Ordering::EQ ? o : detail::liftCompareRange(c, a.tail, b.tail);
  }
};
template <>
struct Eq1<MaybeTag> {
  template <class R, class A, class B>
  static bool liftEq(R&& r, const std::optional<A>& a, const std::optional<B>& b) {
    if (!a || !b) return !a && !b;
    return r(*a, *b);
  }
};
template <>
struct Ord1<MaybeTag> {
  template <class C, class A, class B>
  static Ordering liftCompare(C&& c, const std::optional<A>& a, const std::optional<B>& b) {
    if (!a) return b ? Ordering::LT : Ordering::EQ;
    if (!b) return Ordering::GT;
    return c(*a, *b);
  }
};
template <>
struct Eq1<IdentityTag> {
  template <class R, class A, class B>
  static bool liftEq(R&& r, const Identity<A>& a, const Identity<B>& b) {
    return r(a.runIdentity, b.runIdentity);
  }
};
template <>
struct Ord1<IdentityTag> {
  template <class C, class A, class B>
  static Ordering liftCompare(C&& c, const Identity<A>& a, const Identity<B>& b) {
    return c(a.runIdentity, b.runIdentity);
  }
};
template <>
struct Eq1<TreeTag> {
  template <class R, class A, class B>
  static bool liftEq(R&& r, const Tree<A>& a, const Tree<B>& b) {
    std::vector<std::pair<const Tree<A>*, const Tree<B>*>> stack{{&a, &b}};
    while (!stack.empty()) {
      auto [x, y] = stack.back();
      stack.pop_back();
      if (!r(x->rootLabel, y->rootLabel) || x->subForest.size() != y->subForest.size()) return false;
      for (std::size_t i = x->subForest.size(); i-- > 0;) stack.push_back({&x->subForest[i], &y->subForest[i]});
    }
    return true;
  }
};
template <class L>
struct Eq1<EitherTag<L>> {
  template <class R, class A, class B>
  static bool liftEq(R&& r, const Either<L, A>& a, const Either<L, B>& b) {
    if (a.isLeft() != b.isLeft()) return false;
    return a.isLeft() ? Eq<L>::eq(a.leftValue(), b.leftValue()) : r(a.rightValue(), b.rightValue());
  }
};
template <class L>
struct Ord1<EitherTag<L>> {
  template <class C, class A, class B>
  static Ordering liftCompare(C&& c, const Either<L, A>& a, const Either<L, B>& b) {
    if (a.isLeft() != b.isLeft()) return a.isLeft() ? Ordering::LT : Ordering::GT;
    return a.isLeft() ? Ord<L>::compare(a.leftValue(), b.leftValue()) : c(a.rightValue(), b.rightValue());
  }
};
template <class X>
struct Eq1<PairTag<X>> {
  template <class R, class A, class B>
  static bool liftEq(R&& r, const std::pair<X, A>& a, const std::pair<X, B>& b) {
    return Eq<X>::eq(a.first, b.first) && r(a.second, b.second);
  }
};
template <class X>
struct Ord1<PairTag<X>> {
  template <class C, class A, class B>
  static Ordering liftCompare(C&& c, const std::pair<X, A>& a, const std::pair<X, B>& b) {
    Ordering o = Ord<X>::compare(a.first, b.first);
    return o != Ordering::EQ ? o : c(a.second, b.second);
  }
};
template <class K>
struct Eq1<MapTag<K>> {
  template <class R, class V, class W, class Cm>
  static bool liftEq(R&& r, const std::map<K, V, Cm>& a, const std::map<K, W, Cm>& b) {
    auto rel = [&r](const auto& x, const auto& y) { return Eq<K>::eq(x.first, y.first) && r(x.second, y.second); };
    return a.size() == b.size() && detail::liftEqRange(rel, a, b);
  }
};
template <class K>
struct Ord1<MapTag<K>> {
  template <class C, class V, class W, class Cm>
  static Ordering liftCompare(C&& c, const std::map<K, V, Cm>& a, const std::map<K, W, Cm>& b) {
    auto cmp = [&c](const auto& x, const auto& y) {
      Ordering o = Ord<K>::compare(x.first, y.first);
      return o != Ordering::EQ ? o : c(x.second, y.second);
    };
    return detail::liftCompareRange(cmp, a, b);
  }
};

template <>
struct Eq2<Pair2Tag> {
  template <class R1, class R2, class A, class B, class C, class D>
  static bool liftEq2(R1&& r1, R2&& r2, const std::pair<A, B>& x, const std::pair<C, D>& y) {
    return r1(x.first, y.first) && r2(x.second, y.second);
  }
};
template <>
struct Ord2<Pair2Tag> {
  template <class C1, class C2, class A, class B, class C, class D>
  static Ordering liftCompare2(C1&& c1, C2&& c2, const std::pair<A, B>& x, const std::pair<C, D>& y) {
    Ordering o = c1(x.first, y.first);
    return o != Ordering::EQ ? o : c2(x.second, y.second);
  }
};
template <>
struct Eq2<Either2Tag> {
  template <class R1, class R2, class A, class B, class C, class D>
  static bool liftEq2(R1&& r1, R2&& r2, const Either<A, B>& x, const Either<C, D>& y) {
    if (x.isLeft() != y.isLeft()) return false;
    return x.isLeft() ? r1(x.leftValue(), y.leftValue()) : r2(x.rightValue(), y.rightValue());
  }
};
template <>
struct Ord2<Either2Tag> {
  template <class C1, class C2, class A, class B, class C, class D>
  static Ordering liftCompare2(C1&& c1, C2&& c2, const Either<A, B>& x, const Either<C, D>& y) {
    if (x.isLeft() != y.isLeft()) return x.isLeft() ? Ordering::LT : Ordering::GT;
    return x.isLeft() ? c1(x.leftValue(), y.leftValue()) : c2(x.rightValue(), y.rightValue());
  }
};

}  // namespace platform
