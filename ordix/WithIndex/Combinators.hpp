#pragma once
// Index-aware instances of the functor combinators and transformer wrappers, assembled
// from the wrapped containers' instances where they are used:
//
//   Compose<F, G>   index (i, j): outer index, then inner; inner containers in outer order
//   functor::Sum    index Either<i, j>: Left under InL, Right under InR
//   functor::Product index Either<i, j>: Left for the first part, visited first, Right for
//                   the second
//   IdentityT<M>    index i, unchanged (folds and traversals run the inner computation)
//   ReaderT<R, M>   index (environment value, i); FunctorWithIndex only
//   Backwards<F>    index i, the wrapped order, effects in the wrapped order
//   Reverse<F>      index i as in the wrapped container; folds and traversals from the last
//                   element to the first, the rebuilt container keeping every element in
//                   its place
//
// Each foldable here gives `ifoldMap`; its eager folds are the class defaults over it, so a
// wrapped container's own right and left folds are never called, with one exception that
// nothing can observe: where every wrapped container is one of the library's own whose
// folds agree with its ifoldMap (`detail::foldsAgreeWithIfoldMap`: vectors, non-empty
// lists, sequences, optionals, identities, and these wrappers over them), the four eager
// folds run the wrapped folds, so nothing is gathered: Compose folds the outer container
// with the inner fold as its step, Product folds its first part and then its second (the
// other way round for right folds), Sum folds the part it holds, Backwards folds the
// wrapped container, and Reverse runs the wrapped fold from the other end (a left fold is
// the wrapped right fold, the step's arguments swapped). `iwalk` (Compose, Sum, Product,
// Backwards) and `ifoldrLazy` (Sum, Backwards) go through the wrapped containers' visits,
// so they stop where the caller stops, also inside an endless inner container. In the
// optional applicative, a Reverse traversal calls every element, first to last, and misses
// when any element misses, as the reversed applicative does. A caller's function
// that a mapped result keeps (ReaderT, IdentityT, an on-demand inner list) is shared, so it
// lives as long as the result.
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include <ordix/WithIndex/Classes.hpp>
#include <platform/Control/Applicative/Backwards.hpp>
#include <platform/Control/Monad/Trans/Identity.hpp>
#include <platform/Control/Monad/Trans/Reader.hpp>
#include <platform/Data/Either.hpp>
#include <platform/Data/Functor/Compose.hpp>
#include <platform/Data/Functor/Product.hpp>
#include <platform/Data/Functor/Reverse.hpp>
#include <platform/Data/Functor/Sum.hpp>
#include <platform/Data/Monoid.hpp>

namespace ordix {

using platform::Either;

namespace detail {
template <class Fn>
auto shareFn(Fn&& f) {
  return std::make_shared<const std::decay_t<Fn>>(std::forward<Fn>(f));
}
// q seen through an index wrapper: (i, a) -> q(wrap(i), a).
template <class Q, class W>
auto reindexed(Q q, W wrap) {
  return [q = std::move(q), wrap = std::move(wrap)](const auto& i, const auto& a) { return (*q)(wrap(i), a); };
}
template <class L, class R>
struct LeftIndex {
  Either<L, R> operator()(const L& i) const { return Either<L, R>::left(i); }
};
template <class L, class R>
struct RightIndex {
  Either<L, R> operator()(const R& j) const { return Either<L, R>::right(j); }
};

// The four eager folds, where one fold is written once for all of them.
enum class FoldKind { Right, Left, RightStrict, LeftStrict };
constexpr bool leftward(FoldKind k) { return k == FoldKind::Left || k == FoldKind::LeftStrict; }
// The fold of the same strictness from the other end.
constexpr FoldKind fromOtherEnd(FoldKind k) {
  switch (k) {
    case FoldKind::Right: return FoldKind::Left;
    case FoldKind::Left: return FoldKind::Right;
    case FoldKind::RightStrict: return FoldKind::LeftStrict;
    case FoldKind::LeftStrict: break;
  }
  return FoldKind::RightStrict;
}
// The fold of kind K of the instance C.
template <FoldKind K, class C, class Fn, class B, class T>
B foldOf(Fn&& f, B z, const T& t) {
  if constexpr (K == FoldKind::Right) return C::ifoldr(std::forward<Fn>(f), std::move(z), t);
  else if constexpr (K == FoldKind::Left) return C::ifoldl(std::forward<Fn>(f), std::move(z), t);
  else if constexpr (K == FoldKind::RightStrict) return C::ifoldrPrime(std::forward<Fn>(f), std::move(z), t);
  else return C::ifoldlPrime(std::forward<Fn>(f), std::move(z), t);
}
// g(i, a, acc) as the step of a fold of kind K, whichever side K takes the accumulator on.
template <FoldKind K, class B, class G>
auto stepOf(G g) {
  if constexpr (leftward(K))
    return [g = std::move(g)](const auto& i, B acc, const auto& a) -> B { return g(i, a, std::move(acc)); };
  else
    return [g = std::move(g)](const auto& i, const auto& a, B acc) -> B { return g(i, a, std::move(acc)); };
}
// Calls q, a step of a fold of kind K, on (i, a, acc).
template <FoldKind K, class Fn, class Ix, class A, class B>
B callStep(Fn& q, const Ix& i, const A& a, B acc) {
  if constexpr (leftward(K)) return q(i, std::move(acc), a);
  else return q(i, a, std::move(acc));
}
// The step of kind K that calls q, a step of the same kind, at the index wrap(i).
template <FoldKind K, class B, class Fn, class W>
auto reindexedStep(Fn& q, W wrap) {
  return stepOf<K, B>(
      [&q, wrap = std::move(wrap)](const auto& i, const auto& a, B acc) -> B { return callStep<K>(q, wrap(i), a, std::move(acc)); });
}
// A foldable instance whose four eager folds are Self::ifoldAs<K>, one for every kind, when
// every wrapped container's folds agree with its ifoldMap (Direct); otherwise the class
// defaults over the wrapper's ifoldMap, which reach the wrapped containers through their
// ifoldMap alone.
template <class F, class I, class Self, bool Direct>
struct FoldsAs : FoldableWithIndexBase<F, I, Self> {
  using Base = FoldableWithIndexBase<F, I, Self>;
  template <class Fn, class B, class TA>
  static B ifoldr(Fn&& f, B z, const TA& t) {
    if constexpr (Direct) return Self::template ifoldAs<FoldKind::Right>(f, std::move(z), t);
    else return Base::ifoldr(f, std::move(z), t);
  }
  template <class Fn, class B, class TA>
  static B ifoldl(Fn&& f, B z, const TA& t) {
    if constexpr (Direct) return Self::template ifoldAs<FoldKind::Left>(f, std::move(z), t);
    else return Base::ifoldl(f, std::move(z), t);
  }
  template <class Fn, class B, class TA>
  static B ifoldrPrime(Fn&& f, B z, const TA& t) {
    if constexpr (Direct) return Self::template ifoldAs<FoldKind::RightStrict>(f, std::move(z), t);
    else return Base::ifoldrPrime(f, std::move(z), t);
  }
  template <class Fn, class B, class TA>
  static B ifoldlPrime(Fn&& f, B z, const TA& t) {
    if constexpr (Direct) return Self::template ifoldAs<FoldKind::LeftStrict>(f, std::move(z), t);
    else return Base::ifoldlPrime(f, std::move(z), t);
  }
};
// The wrappers agree when what they wrap does.
template <class F, class G>
inline constexpr bool foldsAgreeWithIfoldMap<platform::ComposeTag<F, G>> = foldsAgreeWithIfoldMap<F> && foldsAgreeWithIfoldMap<G>;
template <class F, class G>
inline constexpr bool foldsAgreeWithIfoldMap<platform::SumTag<F, G>> = foldsAgreeWithIfoldMap<F> && foldsAgreeWithIfoldMap<G>;
template <class F, class G>
inline constexpr bool foldsAgreeWithIfoldMap<platform::ProductTag<F, G>> = foldsAgreeWithIfoldMap<F> && foldsAgreeWithIfoldMap<G>;
template <class F>
inline constexpr bool foldsAgreeWithIfoldMap<platform::BackwardsTag<F>> = foldsAgreeWithIfoldMap<F>;
template <class F>
inline constexpr bool foldsAgreeWithIfoldMap<platform::ReverseTag<F>> = foldsAgreeWithIfoldMap<F>;

// The composition's operations over the raw F-container x of G-containers, shared by
// Compose and the generic Comp1: q sees the pair (outer index, inner index).
template <class F, class G, class A, class Fn>
auto imapComposed(Fn&& q, const platform::Apply<F, platform::Apply<G, A>>& x) {
  using I = IndexOf<F>;
  using J = IndexOf<G>;
  auto qs = shareFn(std::forward<Fn>(q));
  return FunctorWithIndex<F>::imap(
      [qs](const I& i, const platform::Apply<G, A>& y) {
        return FunctorWithIndex<G>::imap([qs, i](const J& j, const A& a) { return (*qs)(std::pair<I, J>(i, j), a); }, y);
      },
      x);
}
template <class F, class G, class A, class Fn>
auto ifoldMapComposed(Fn& q, const platform::Apply<F, platform::Apply<G, A>>& x) {
  using I = IndexOf<F>;
  using J = IndexOf<G>;
  using M = platform::ResultOf<Fn&, const std::pair<I, J>&, const A&>;
  return FoldableWithIndex<F>::ifoldMap(
      [&q](const I& i, const platform::Apply<G, A>& y) {
        return FoldableWithIndex<G>::ifoldMap([&q, &i](const J& j, const A& a) -> M { return q(std::pair<I, J>(i, j), a); }, y);
      },
      x);
}
// The outer fold with the inner fold of the same kind as its step.
template <FoldKind K, class F, class G, class Fn, class B, class X>
B ifoldComposed(Fn& q, B z, const X& x) {
  using I = IndexOf<F>;
  using J = IndexOf<G>;
  auto inner = [&q](const I& i, const auto& y, B acc) -> B {
    return foldOf<K, FoldableWithIndex<G>>(reindexedStep<K, B>(q, [&i](const J& j) { return std::pair<I, J>(i, j); }),
                                           std::move(acc), y);
  };
  return foldOf<K, FoldableWithIndex<F>>(stepOf<K, B>(inner), std::move(z), x);
}
// Visits the inner containers in outer order, stopping in the one where visit says stop.
template <class F, class G, class X, class Vis>
void iwalkComposed(const X& x, Vis& visit) {
  using I = IndexOf<F>;
  using J = IndexOf<G>;
  FoldableWithIndex<F>::iwalk(x, [&visit](const I& i, const auto& y) {
    bool going = true;
    FoldableWithIndex<G>::iwalk(y, [&](const J& j, const auto& a) { return going = static_cast<bool>(visit(std::pair<I, J>(i, j), a)); });
    return going;
  });
}
template <class H, class F, class G, class A, class Fn>
auto itraverseComposed(Fn& q, const platform::Apply<F, platform::Apply<G, A>>& x) {
  using I = IndexOf<F>;
  using J = IndexOf<G>;
  return TraversableWithIndex<F>::template itraverse<H>(
      [&q](const I& i, const platform::Apply<G, A>& y) {
        return TraversableWithIndex<G>::template itraverse<H>(
            [&q, &i](const J& j, const A& a) { return q(std::pair<I, J>(i, j), a); }, y);
      },
      x);
}
// The two-part operations over a first part y (indices Left) and a second part z
// (indices Right), shared by functor::Product and the generic Times: y's work first.
template <class F, class G, class A, class Fn, class Y, class Z>
auto imapBoth(Fn&& q, const Y& y, const Z& z) {
  using I = IndexOf<F>;
  using J = IndexOf<G>;
  auto qs = shareFn(std::forward<Fn>(q));
  auto first = FunctorWithIndex<F>::imap(reindexed(qs, LeftIndex<I, J>{}), y);
  auto second = FunctorWithIndex<G>::imap(reindexed(qs, RightIndex<I, J>{}), z);
  return std::pair<decltype(first), decltype(second)>(std::move(first), std::move(second));
}
template <class F, class G, class A, class Fn, class Y, class Z>
auto ifoldMapBoth(Fn& q, const Y& y, const Z& z) {
  using I = IndexOf<F>;
  using J = IndexOf<G>;
  using M = platform::ResultOf<Fn&, const Either<I, J>&, const A&>;
  M left = FoldableWithIndex<F>::ifoldMap([&q](const I& i, const A& a) -> M { return q(Either<I, J>::left(i), a); }, y);
  M right = FoldableWithIndex<G>::ifoldMap([&q](const J& j, const A& a) -> M { return q(Either<I, J>::right(j), a); }, z);
  return platform::Semigroup<M>::sappend(std::move(left), std::move(right));
}
// A left fold runs through y and then z, a right fold through z and then y.
template <FoldKind K, class F, class G, class Fn, class B, class Y, class Z>
B ifoldBoth(Fn& q, B acc, const Y& y, const Z& z) {
  using I = IndexOf<F>;
  using J = IndexOf<G>;
  auto first = [&](B b) { return foldOf<K, FoldableWithIndex<F>>(reindexedStep<K, B>(q, LeftIndex<I, J>{}), std::move(b), y); };
  auto second = [&](B b) { return foldOf<K, FoldableWithIndex<G>>(reindexedStep<K, B>(q, RightIndex<I, J>{}), std::move(b), z); };
  if constexpr (leftward(K)) return second(first(std::move(acc)));
  else return first(second(std::move(acc)));
}
template <class F, class G, class Y, class Z, class Vis>
void iwalkBoth(const Y& y, const Z& z, Vis& visit) {
  using I = IndexOf<F>;
  using J = IndexOf<G>;
  bool going = true;
  FoldableWithIndex<F>::iwalk(y, [&](const I& i, const auto& a) { return going = static_cast<bool>(visit(Either<I, J>::left(i), a)); });
  if (going) FoldableWithIndex<G>::iwalk(z, [&](const J& j, const auto& a) { return static_cast<bool>(visit(Either<I, J>::right(j), a)); });
}
template <class H, class F, class G, class A, class Fn, class Y, class Z, class Build>
auto itraverseBoth(Fn& q, const Y& y, const Z& z, Build build) {
  using I = IndexOf<F>;
  using J = IndexOf<G>;
  auto left = TraversableWithIndex<F>::template itraverse<H>([&q](const I& i, const A& a) { return q(Either<I, J>::left(i), a); }, y);
  auto right = TraversableWithIndex<G>::template itraverse<H>([&q](const J& j, const A& a) { return q(Either<I, J>::right(j), a); }, z);
  return platform::Applicative<H>::liftA2(build, std::move(left), std::move(right));
}
}  // namespace detail

// ---- Compose ---------------------------------------------------------------------------

template <class F, class G>
struct FunctorWithIndex<platform::ComposeTag<F, G>>
    : FunctorWithIndexBase<platform::ComposeTag<F, G>, std::pair<IndexOf<F>, IndexOf<G>>,
                           FunctorWithIndex<platform::ComposeTag<F, G>>> {
  using I = IndexOf<F>;
  using J = IndexOf<G>;
  template <class Fn, class A>
  static auto imap(Fn&& q, const platform::Compose<F, G, A>& c) {
    using B = platform::ResultOf<Fn&, const std::pair<I, J>&, const A&>;
    return platform::Compose<F, G, B>{detail::imapComposed<F, G, A>(std::forward<Fn>(q), c.getCompose)};
  }
};
template <class F, class G>
struct FoldableWithIndex<platform::ComposeTag<F, G>>
    : detail::FoldsAs<platform::ComposeTag<F, G>, std::pair<IndexOf<F>, IndexOf<G>>, FoldableWithIndex<platform::ComposeTag<F, G>>,
                      detail::foldsAgreeWithIfoldMap<platform::ComposeTag<F, G>>> {
  using I = IndexOf<F>;
  using J = IndexOf<G>;
  template <class Fn, class A>
  static auto ifoldMap(Fn&& q, const platform::Compose<F, G, A>& c) {
    return detail::ifoldMapComposed<F, G, A>(q, c.getCompose);
  }
  template <detail::FoldKind K, class Fn, class B, class A>
  static B ifoldAs(Fn& q, B z, const platform::Compose<F, G, A>& c) {
    return detail::ifoldComposed<K, F, G>(q, std::move(z), c.getCompose);
  }
  template <class A, class Vis>
  static void iwalk(const platform::Compose<F, G, A>& c, Vis&& visit) {
    detail::iwalkComposed<F, G>(c.getCompose, visit);
  }
};
template <class F, class G>
struct TraversableWithIndex<platform::ComposeTag<F, G>>
    : TraversableWithIndexBase<platform::ComposeTag<F, G>, std::pair<IndexOf<F>, IndexOf<G>>,
                               TraversableWithIndex<platform::ComposeTag<F, G>>> {
  using I = IndexOf<F>;
  using J = IndexOf<G>;
  template <class H, class Fn, class A>
  static auto itraverse(Fn&& q, const platform::Compose<F, G, A>& c) {
    using B = platform::elemOf<platform::ResultOf<Fn&, const std::pair<I, J>&, const A&>>;
    return platform::Functor<H>::fmap(
        [](auto&& x) { return platform::Compose<F, G, B>{std::forward<decltype(x)>(x)}; },
        detail::itraverseComposed<H, F, G, A>(q, c.getCompose));
  }
};

// ---- Sum -------------------------------------------------------------------------------

template <class F, class G>
struct FunctorWithIndex<platform::SumTag<F, G>>
    : FunctorWithIndexBase<platform::SumTag<F, G>, Either<IndexOf<F>, IndexOf<G>>, FunctorWithIndex<platform::SumTag<F, G>>> {
  using I = IndexOf<F>;
  using J = IndexOf<G>;
  template <class Fn, class A>
  static auto imap(Fn&& q, const platform::functor::Sum<F, G, A>& s) {
    using B = platform::ResultOf<Fn&, const Either<I, J>&, const A&>;
    auto qs = detail::shareFn(std::forward<Fn>(q));
    if (s.isInL())
      return platform::functor::InL<F, G, B>(FunctorWithIndex<F>::imap(detail::reindexed(qs, detail::LeftIndex<I, J>{}), s.inL()));
    return platform::functor::InR<F, G, B>(FunctorWithIndex<G>::imap(detail::reindexed(qs, detail::RightIndex<I, J>{}), s.inR()));
  }
};
template <class F, class G>
struct FoldableWithIndex<platform::SumTag<F, G>>
    : detail::FoldsAs<platform::SumTag<F, G>, Either<IndexOf<F>, IndexOf<G>>, FoldableWithIndex<platform::SumTag<F, G>>,
                      detail::foldsAgreeWithIfoldMap<platform::SumTag<F, G>>> {
  using I = IndexOf<F>;
  using J = IndexOf<G>;
  template <class Fn, class A>
  static auto ifoldMap(Fn&& q, const platform::functor::Sum<F, G, A>& s) {
    if (s.isInL())
      return FoldableWithIndex<F>::ifoldMap([&q](const I& i, const A& a) { return q(Either<I, J>::left(i), a); }, s.inL());
    return FoldableWithIndex<G>::ifoldMap([&q](const J& j, const A& a) { return q(Either<I, J>::right(j), a); }, s.inR());
  }
  template <detail::FoldKind K, class Fn, class B, class A>
  static B ifoldAs(Fn& q, B z, const platform::functor::Sum<F, G, A>& s) {
    if (s.isInL())
      return detail::foldOf<K, FoldableWithIndex<F>>(detail::reindexedStep<K, B>(q, detail::LeftIndex<I, J>{}), std::move(z), s.inL());
    return detail::foldOf<K, FoldableWithIndex<G>>(detail::reindexedStep<K, B>(q, detail::RightIndex<I, J>{}), std::move(z), s.inR());
  }
  template <class A, class Vis>
  static void iwalk(const platform::functor::Sum<F, G, A>& s, Vis&& visit) {
    if (s.isInL())
      FoldableWithIndex<F>::iwalk(s.inL(), [&visit](const I& i, const A& a) { return visit(Either<I, J>::left(i), a); });
    else
      FoldableWithIndex<G>::iwalk(s.inR(), [&visit](const J& j, const A& a) { return visit(Either<I, J>::right(j), a); });
  }
  template <class Fn, class B, class A>
  static B ifoldrLazy(Fn&& q, B z, const platform::functor::Sum<F, G, A>& s) {
    if (s.isInL())
      return FoldableWithIndex<F>::ifoldrLazy(
          [&q](const I& i, const A& a, auto rest) { return q(Either<I, J>::left(i), a, std::move(rest)); }, std::move(z), s.inL());
    return FoldableWithIndex<G>::ifoldrLazy(
        [&q](const J& j, const A& a, auto rest) { return q(Either<I, J>::right(j), a, std::move(rest)); }, std::move(z), s.inR());
  }
};
template <class F, class G>
struct TraversableWithIndex<platform::SumTag<F, G>>
    : TraversableWithIndexBase<platform::SumTag<F, G>, Either<IndexOf<F>, IndexOf<G>>,
                               TraversableWithIndex<platform::SumTag<F, G>>> {
  using I = IndexOf<F>;
  using J = IndexOf<G>;
  template <class H, class Fn, class A>
  static auto itraverse(Fn&& q, const platform::functor::Sum<F, G, A>& s) {
    using B = platform::elemOf<platform::ResultOf<Fn&, const Either<I, J>&, const A&>>;
    if (s.isInL())
      return platform::Functor<H>::fmap(
          [](auto&& x) { return platform::functor::InL<F, G, B>(std::forward<decltype(x)>(x)); },
          TraversableWithIndex<F>::template itraverse<H>([&q](const I& i, const A& a) { return q(Either<I, J>::left(i), a); },
                                                         s.inL()));
    return platform::Functor<H>::fmap(
        [](auto&& x) { return platform::functor::InR<F, G, B>(std::forward<decltype(x)>(x)); },
        TraversableWithIndex<G>::template itraverse<H>([&q](const J& j, const A& a) { return q(Either<I, J>::right(j), a); },
                                                       s.inR()));
  }
};

// ---- Product ---------------------------------------------------------------------------

template <class F, class G>
struct FunctorWithIndex<platform::ProductTag<F, G>>
    : FunctorWithIndexBase<platform::ProductTag<F, G>, Either<IndexOf<F>, IndexOf<G>>,
                           FunctorWithIndex<platform::ProductTag<F, G>>> {
  using I = IndexOf<F>;
  using J = IndexOf<G>;
  template <class Fn, class A>
  static auto imap(Fn&& q, const platform::functor::Product<F, G, A>& p) {
    using B = platform::ResultOf<Fn&, const Either<I, J>&, const A&>;
    auto both = detail::imapBoth<F, G, A>(std::forward<Fn>(q), p.first, p.second);
    return platform::functor::Product<F, G, B>{std::move(both.first), std::move(both.second)};
  }
};
template <class F, class G>
struct FoldableWithIndex<platform::ProductTag<F, G>>
    : detail::FoldsAs<platform::ProductTag<F, G>, Either<IndexOf<F>, IndexOf<G>>, FoldableWithIndex<platform::ProductTag<F, G>>,
                      detail::foldsAgreeWithIfoldMap<platform::ProductTag<F, G>>> {
  using I = IndexOf<F>;
  using J = IndexOf<G>;
  template <class Fn, class A>
  static auto ifoldMap(Fn&& q, const platform::functor::Product<F, G, A>& p) {
    return detail::ifoldMapBoth<F, G, A>(q, p.first, p.second);
  }
  template <detail::FoldKind K, class Fn, class B, class A>
  static B ifoldAs(Fn& q, B z, const platform::functor::Product<F, G, A>& p) {
    return detail::ifoldBoth<K, F, G>(q, std::move(z), p.first, p.second);
  }
  template <class A, class Vis>
  static void iwalk(const platform::functor::Product<F, G, A>& p, Vis&& visit) {
    detail::iwalkBoth<F, G>(p.first, p.second, visit);
  }
};
template <class F, class G>
struct TraversableWithIndex<platform::ProductTag<F, G>>
    : TraversableWithIndexBase<platform::ProductTag<F, G>, Either<IndexOf<F>, IndexOf<G>>,
                               TraversableWithIndex<platform::ProductTag<F, G>>> {
  using I = IndexOf<F>;
  using J = IndexOf<G>;
  template <class H, class Fn, class A>
  static auto itraverse(Fn&& q, const platform::functor::Product<F, G, A>& p) {
    using B = platform::elemOf<platform::ResultOf<Fn&, const Either<I, J>&, const A&>>;
    return detail::itraverseBoth<H, F, G, A>(q, p.first, p.second, [](auto&& x, auto&& y) {
      return platform::functor::Product<F, G, B>{std::forward<decltype(x)>(x), std::forward<decltype(y)>(y)};
    });
  }
};

// ---- IdentityT -------------------------------------------------------------------------

template <class M>
struct FunctorWithIndex<platform::IdentityTTag<M>>
    : FunctorWithIndexBase<platform::IdentityTTag<M>, IndexOf<M>, FunctorWithIndex<platform::IdentityTTag<M>>> {
  template <class Fn, class A>
  static auto imap(Fn&& q, const platform::IdentityT<M, A>& m) {
    using B = platform::ResultOf<Fn&, const IndexOf<M>&, const A&>;
    auto qs = detail::shareFn(std::forward<Fn>(q));
    return platform::IdentityT<M, B>{[qs, m]() { return FunctorWithIndex<M>::imap(*qs, m.runIdentityT()); }};
  }
};
template <class M>
struct FoldableWithIndex<platform::IdentityTTag<M>>
    : FoldableWithIndexBase<platform::IdentityTTag<M>, IndexOf<M>, FoldableWithIndex<platform::IdentityTTag<M>>> {
  template <class Fn, class A>
  static auto ifoldMap(Fn&& q, const platform::IdentityT<M, A>& m) {
    return FoldableWithIndex<M>::ifoldMap(std::forward<Fn>(q), m.runIdentityT());
  }
};
template <class M>
struct TraversableWithIndex<platform::IdentityTTag<M>>
    : TraversableWithIndexBase<platform::IdentityTTag<M>, IndexOf<M>, TraversableWithIndex<platform::IdentityTTag<M>>> {
  template <class H, class Fn, class A>
  static auto itraverse(Fn&& q, const platform::IdentityT<M, A>& m) {
    using B = platform::elemOf<platform::ResultOf<Fn&, const IndexOf<M>&, const A&>>;
    return platform::Functor<H>::fmap(
        [](auto&& mb) {
          return platform::IdentityT<M, B>{[v = std::decay_t<decltype(mb)>(std::forward<decltype(mb)>(mb))]() { return v; }};
        },
        TraversableWithIndex<M>::template itraverse<H>(std::forward<Fn>(q), m.runIdentityT()));
  }
};

// ---- ReaderT ---------------------------------------------------------------------------

template <class R, class M>
struct FunctorWithIndex<platform::ReaderTTag<R, M>>
    : FunctorWithIndexBase<platform::ReaderTTag<R, M>, std::pair<R, IndexOf<M>>, FunctorWithIndex<platform::ReaderTTag<R, M>>> {
  using I = IndexOf<M>;
  // Nothing runs until the result is applied; each application runs r on its own value.
  template <class Fn, class A>
  static auto imap(Fn&& q, const platform::ReaderT<R, M, A>& r) {
    using B = platform::ResultOf<Fn&, const std::pair<R, I>&, const A&>;
    auto qs = detail::shareFn(std::forward<Fn>(q));
    return platform::ReaderT<R, M, B>{[qs, r](const R& v) {
      return FunctorWithIndex<M>::imap([qs, v](const I& i, const A& a) { return (*qs)(std::pair<R, I>(v, i), a); },
                                       r.runReaderT(v));
    }};
  }
};

// ---- Backwards -------------------------------------------------------------------------

template <class F>
struct FunctorWithIndex<platform::BackwardsTag<F>>
    : FunctorWithIndexBase<platform::BackwardsTag<F>, IndexOf<F>, FunctorWithIndex<platform::BackwardsTag<F>>> {
  template <class Fn, class A>
  static auto imap(Fn&& q, const platform::Backwards<F, A>& b) {
    auto r = FunctorWithIndex<F>::imap(std::forward<Fn>(q), b.forwards);
    return platform::Backwards<F, platform::elemOf<decltype(r)>>{std::move(r)};
  }
};
template <class F>
struct FoldableWithIndex<platform::BackwardsTag<F>>
    : detail::FoldsAs<platform::BackwardsTag<F>, IndexOf<F>, FoldableWithIndex<platform::BackwardsTag<F>>,
                      detail::foldsAgreeWithIfoldMap<platform::BackwardsTag<F>>> {
  template <class Fn, class A>
  static auto ifoldMap(Fn&& q, const platform::Backwards<F, A>& b) {
    return FoldableWithIndex<F>::ifoldMap(std::forward<Fn>(q), b.forwards);
  }
  template <detail::FoldKind K, class Fn, class B, class A>
  static B ifoldAs(Fn& q, B z, const platform::Backwards<F, A>& b) {
    return detail::foldOf<K, FoldableWithIndex<F>>(q, std::move(z), b.forwards);
  }
  template <class A, class Vis>
  static void iwalk(const platform::Backwards<F, A>& b, Vis&& visit) {
    FoldableWithIndex<F>::iwalk(b.forwards, visit);
  }
  template <class Fn, class B, class A>
  static B ifoldrLazy(Fn&& q, B z, const platform::Backwards<F, A>& b) {
    return FoldableWithIndex<F>::ifoldrLazy(q, std::move(z), b.forwards);
  }
};
// The element actions run in the wrapped container's order, in the caller's applicative.
template <class F>
struct TraversableWithIndex<platform::BackwardsTag<F>>
    : TraversableWithIndexBase<platform::BackwardsTag<F>, IndexOf<F>, TraversableWithIndex<platform::BackwardsTag<F>>> {
  template <class H, class Fn, class A>
  static auto itraverse(Fn&& q, const platform::Backwards<F, A>& b) {
    using B = platform::elemOf<platform::ResultOf<Fn&, const IndexOf<F>&, const A&>>;
    return platform::Functor<H>::fmap([](auto&& x) { return platform::Backwards<F, B>{std::forward<decltype(x)>(x)}; },
                                      TraversableWithIndex<F>::template itraverse<H>(std::forward<Fn>(q), b.forwards));
  }
};

// ---- Reverse ---------------------------------------------------------------------------

template <class F>
struct FunctorWithIndex<platform::ReverseTag<F>>
    : FunctorWithIndexBase<platform::ReverseTag<F>, IndexOf<F>, FunctorWithIndex<platform::ReverseTag<F>>> {
  template <class Fn, class A>
  static auto imap(Fn&& q, const platform::Reverse<F, A>& r) {
    auto m = FunctorWithIndex<F>::imap(std::forward<Fn>(q), r.getReverse);
    return platform::Reverse<F, platform::elemOf<decltype(m)>>{std::move(m)};
  }
};
// q(in, an) <> … <> q(i1, a1): the wrapped ifoldMap in the dual monoid.
// Every other fold is the wrapped fold from the other end.
template <class F>
struct FoldableWithIndex<platform::ReverseTag<F>>
    : detail::FoldsAs<platform::ReverseTag<F>, IndexOf<F>, FoldableWithIndex<platform::ReverseTag<F>>,
                      detail::foldsAgreeWithIfoldMap<platform::ReverseTag<F>>> {
  template <class Fn, class A>
  static auto ifoldMap(Fn&& q, const platform::Reverse<F, A>& r) {
    using M = platform::ResultOf<Fn&, const IndexOf<F>&, const A&>;
    return FoldableWithIndex<F>::ifoldMap([&q](const IndexOf<F>& i, const A& a) { return platform::Dual<M>{q(i, a)}; },
                                          r.getReverse)
        .getDual;
  }
  template <detail::FoldKind K, class Fn, class B, class A>
  static B ifoldAs(Fn& q, B z, const platform::Reverse<F, A>& r) {
    constexpr detail::FoldKind wrapped = detail::fromOtherEnd(K);
    auto step = [&q](const auto& i, const auto& a, B acc) -> B { return detail::callStep<K>(q, i, a, std::move(acc)); };
    return detail::foldOf<wrapped, FoldableWithIndex<F>>(detail::stepOf<wrapped, B>(step), std::move(z), r.getReverse);
  }
};
// The wrapped itraverse in the reversed applicative: actions from the last element to the
// first, every element kept in its place.
template <class F>
struct TraversableWithIndex<platform::ReverseTag<F>>
    : TraversableWithIndexBase<platform::ReverseTag<F>, IndexOf<F>, TraversableWithIndex<platform::ReverseTag<F>>> {
  template <class H, class Fn, class A>
  static auto itraverse(Fn&& q, const platform::Reverse<F, A>& r) {
    using GB = platform::ResultOf<Fn&, const IndexOf<F>&, const A&>;
    using B = platform::elemOf<GB>;
    if constexpr (std::is_same_v<H, platform::MaybeTag> && std::is_same_v<GB, std::optional<B>> &&
                  std::is_default_constructible_v<B> && detail::foldsAgreeWithIfoldMap<F>) {
      // Reversed, nothing in the optional applicative stops early. The wrapped traversal in
      // the plain one calls the elements in the same order and stops at none, a missing
      // value standing in as B() and noted.
      bool missing = false;
      auto kept = TraversableWithIndex<F>::template itraverse<platform::MaybeTag>(
          [&](const IndexOf<F>& i, const A& a) {
            std::optional<B> b = q(i, a);
            if (!b) {
              missing = true;
              b.emplace();
            }
            return b;
          },
          r.getReverse);
      if (missing || !kept) return std::optional<platform::Reverse<F, B>>();
      return std::optional<platform::Reverse<F, B>>(platform::Reverse<F, B>{std::move(*kept)});
    } else {
      auto backwards = TraversableWithIndex<F>::template itraverse<platform::BackwardsTag<H>>(
          [&q](const IndexOf<F>& i, const A& a) { return platform::Backwards<H, B>{q(i, a)}; }, r.getReverse);
      return platform::Functor<H>::fmap([](auto&& x) { return platform::Reverse<F, B>{std::forward<decltype(x)>(x)}; },
                                        std::move(backwards.forwards));
    }
  }
};

}  // namespace ordix
