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
// Each foldable here gives `ifoldMap` only; its other folds are the class defaults over it,
// so the wrapped containers' own right and left folds are never called. A caller's function
// that a mapped result keeps (ReaderT, IdentityT, an on-demand inner list) is shared, so it
// lives as long as the result.
#include <memory>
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
    : FoldableWithIndexBase<platform::ComposeTag<F, G>, std::pair<IndexOf<F>, IndexOf<G>>,
                            FoldableWithIndex<platform::ComposeTag<F, G>>> {
  using I = IndexOf<F>;
  using J = IndexOf<G>;
  template <class Fn, class A>
  static auto ifoldMap(Fn&& q, const platform::Compose<F, G, A>& c) {
    return detail::ifoldMapComposed<F, G, A>(q, c.getCompose);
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
    : FoldableWithIndexBase<platform::SumTag<F, G>, Either<IndexOf<F>, IndexOf<G>>, FoldableWithIndex<platform::SumTag<F, G>>> {
  using I = IndexOf<F>;
  using J = IndexOf<G>;
  template <class Fn, class A>
  static auto ifoldMap(Fn&& q, const platform::functor::Sum<F, G, A>& s) {
    if (s.isInL())
      return FoldableWithIndex<F>::ifoldMap([&q](const I& i, const A& a) { return q(Either<I, J>::left(i), a); }, s.inL());
    return FoldableWithIndex<G>::ifoldMap([&q](const J& j, const A& a) { return q(Either<I, J>::right(j), a); }, s.inR());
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
    : FoldableWithIndexBase<platform::ProductTag<F, G>, Either<IndexOf<F>, IndexOf<G>>,
                            FoldableWithIndex<platform::ProductTag<F, G>>> {
  using I = IndexOf<F>;
  using J = IndexOf<G>;
  template <class Fn, class A>
  static auto ifoldMap(Fn&& q, const platform::functor::Product<F, G, A>& p) {
    return detail::ifoldMapBoth<F, G, A>(q, p.first, p.second);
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
    : FoldableWithIndexBase<platform::BackwardsTag<F>, IndexOf<F>, FoldableWithIndex<platform::BackwardsTag<F>>> {
  template <class Fn, class A>
  static auto ifoldMap(Fn&& q, const platform::Backwards<F, A>& b) {
    return FoldableWithIndex<F>::ifoldMap(std::forward<Fn>(q), b.forwards);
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
template <class F>
struct FoldableWithIndex<platform::ReverseTag<F>>
    : FoldableWithIndexBase<platform::ReverseTag<F>, IndexOf<F>, FoldableWithIndex<platform::ReverseTag<F>>> {
  template <class Fn, class A>
  static auto ifoldMap(Fn&& q, const platform::Reverse<F, A>& r) {
    using M = platform::ResultOf<Fn&, const IndexOf<F>&, const A&>;
    return FoldableWithIndex<F>::ifoldMap([&q](const IndexOf<F>& i, const A& a) { return platform::Dual<M>{q(i, a)}; },
                                          r.getReverse)
        .getDual;
  }
};
// The wrapped itraverse in the reversed applicative: actions from the last element to the
// first, every element kept in its place.
template <class F>
struct TraversableWithIndex<platform::ReverseTag<F>>
    : TraversableWithIndexBase<platform::ReverseTag<F>, IndexOf<F>, TraversableWithIndex<platform::ReverseTag<F>>> {
  template <class H, class Fn, class A>
  static auto itraverse(Fn&& q, const platform::Reverse<F, A>& r) {
    using B = platform::elemOf<platform::ResultOf<Fn&, const IndexOf<F>&, const A&>>;
    auto backwards = TraversableWithIndex<F>::template itraverse<platform::BackwardsTag<H>>(
        [&q](const IndexOf<F>& i, const A& a) { return platform::Backwards<H, B>{q(i, a)}; }, r.getReverse);
    return platform::Functor<H>::fmap([](auto&& x) { return platform::Reverse<F, B>{std::forward<decltype(x)>(x)}; },
                                      std::move(backwards.forwards));
  }
};

}  // namespace ordix
