#pragma once
// The four index-aware classes, their defaults and the helper types the defaults work
// through.
//
// A class is a trait over a type-constructor tag (platform/Data/Kind.hpp); its
// specialisation is the class value. The layout every instance keeps, here and in other
// libraries (slot 0 first; a superclass slot is the named platform or ordix trait, reached
// through the member alias given):
//
//   FunctorWithIndex<F>     0 Functor<F> (FunctorClass)   1 imap
//   FoldableWithIndex<F>    0 Foldable<F> (FoldableClass) 1 ifoldMap  2 ifoldMapPrime
//                           3 ifoldr  4 ifoldl  5 ifoldrPrime  6 ifoldlPrime
//   TraversableWithIndex<F> 0 FunctorWithIndex<F> (FunctorWithIndexClass)
//                           1 FoldableWithIndex<F> (FoldableWithIndexClass)
//                           2 Traversable<F> (TraversableClass)  3 itraverse
//   Foldable1WithIndex<F>   0 Foldable1<F> (Foldable1Class)
//                           1 FoldableWithIndex<F> (FoldableWithIndexClass)
//                           2 ifoldMap1  3 ifoldMap1Prime  4 ifoldrMap1  5 ifoldlMap1Prime
//                           6 ifoldlMap1  7 ifoldrMap1Prime
//
// An instance inherits the class's base (`FunctorWithIndexBase<F, I, Self>`, …), I being
// the container's one index type (`Index`), and declares the operations it gives in that
// order; the base supplies the rest. An instance gives at least: `imap` (or a
// TraversableWithIndex), `ifoldMap` (or a TraversableWithIndex), `itraverse` (unless the
// index is `Int`: the default numbers the elements of `traverse` through `Indexing`),
// `ifoldMap1` or `ifoldrMap1`.
//
// Step functions take the index first: right folds f(i, a, acc), left folds f(i, acc, a).
// Evaluation is eager, so a primed fold returns what the unprimed one returns and both
// raise a failing step's error at once. The right fold that stops early is `ifoldrLazy`:
// its step receives the rest of the fold as a nullary callable. A foldable instance may
// give `iwalk(t, visit)`, visiting (i, a) in order while `visit` returns true; the searches
// use it, so they stop at their first decision, also on endless lists. The defaults gather
// the (index, element) pairs once through the slot they rest on and then loop, so no
// default recurses per element; a gathering step pushes onto one vector, never passing the
// pairs along by value, and a primed fold whose slot is itself a default uses that
// default's gathering directly.
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Control/Monad.hpp>
#include <platform/Control/Monad/Callable.hpp>
#include <platform/Data/Foldable.hpp>
#include <platform/Data/Foldable1.hpp>
#include <platform/Data/Functor/Const.hpp>
#include <platform/Data/Functor/Identity.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/Lazy.hpp>
#include <platform/Data/Maybe.hpp>
#include <platform/Data/Monoid.hpp>
#include <platform/Data/Traversable.hpp>
#include <platform/Data/Unit.hpp>
#include <platform/System/StackGuard.hpp>

namespace ordix {

using platform::Int;
using platform::Unit;
using platform::Void;

namespace detail {
using platform::detail::DefaultSlot;
// Stop with "Traversed: value used" / "Sequenced: value used".
[[noreturn]] void traversedValueUsed();
[[noreturn]] void sequencedValueUsed();

template <class I, class A>
using Pairs = std::vector<std::pair<I, A>>;

// The platform's gathering monoid: O(1) per combination, flattened in order and destroyed
// with loops.
template <class T>
using Rope = platform::detail::Collect<T>;

// Whether the instance Self gives a fold itself. The class base's default takes a trailing
// DefaultSlot; an instance's own fold hides it and takes no such argument.
struct ProbeStep {
  template <class... X>
  Unit operator()(const X&...) const noexcept {
    return Unit{};
  }
};
template <class Self, class TA>
concept GivesIfoldr = !requires(const TA& t) { Self::ifoldr(ProbeStep{}, Unit{}, t, DefaultSlot{}); };
template <class Self, class TA>
concept GivesIfoldl = !requires(const TA& t) { Self::ifoldl(ProbeStep{}, Unit{}, t, DefaultSlot{}); };

// Whether the library's own foldable instance of F gives right and left folds that call
// their step exactly as the class defaults over its ifoldMap would (same elements, same
// order, nothing else observable). The wrappers fold such containers through those folds
// directly, and any other container (a caller's instance among them) through its ifoldMap
// alone, so a caller's own folds are never called by a wrapper.
template <class F>
inline constexpr bool foldsAgreeWithIfoldMap = false;

// A position in gathered pairs for the right fold on demand: rest() folds the pairs after
// k, the nesting bounded by the platform's stack guard.
template <class Xs>
struct PairsPos {
  const Xs* xs;
  std::size_t k;
  bool atEnd() const { return k == xs->size(); }
  PairsPos next() const { return {xs, k + 1}; }
  template <class Fn, class Rest>
  auto step(Fn& f, Rest&& rest) const {
    return f((*xs)[k].first, (*xs)[k].second, std::forward<Rest>(rest));
  }
};
template <class Xs, class Fn, class B>
B ifoldrLazyFrom(const Xs& xs, std::size_t k, Fn& f, const B& z) {
  return platform::detail::foldrLazyFrom(PairsPos<Xs>{&xs, k}, f, z);
}
}  // namespace detail

// ---- Helper types --------------------------------------------------------------------

// The strict optional value: `SJust` holds an evaluated value (every C++ value is).
template <class A>
struct SMaybe {
  std::optional<A> value;
  bool isJust() const noexcept { return value.has_value(); }
  friend bool operator==(const SMaybe&, const SMaybe&) = default;
};
template <class A>
SMaybe<A> SNothing() {
  return {};
}
template <class A>
SMaybe<std::decay_t<A>> SJust(A&& a) {
  return {std::optional<std::decay_t<A>>(std::forward<A>(a))};
}

// A function from an optional value to a result; combining g with h gives
// x -> g(Just(h(x))). A semigroup only.
template <class B>
struct FromMaybe {
  std::function<B(const platform::Maybe<B>&)> appFromMaybe;
};

// An indexed action over the applicative G: from the counter on entry to the counter on
// exit and the action.
template <class G, class A>
struct Indexing {
  platform::SharedFunction<std::pair<Int, platform::Apply<G, A>>(Int)> runIndexing;
};
template <class G>
struct IndexingTag {
  template <class A>
  using apply = Indexing<G, A>;
};
namespace detail {
// Runs an indexed action from within another's run (a map, a combination), through the
// stack guard: a chain of n combinations (a traversal of n elements) nests n runs, which
// then go as deep as the thread's stack bound allows and end with `StackOverflow` past it.
// The actions come back as values, so a traversal's gathered results move from step to
// step.
template <class G, class A>
std::pair<Int, platform::Apply<G, A>> runIndexingGuarded(const Indexing<G, A>& m, Int n) {
  std::optional<std::pair<Int, platform::Apply<G, A>>> r;
  platform::withStackRoom([&] { r.emplace(m.runIndexing(n)); });
  return std::move(*r);
}
}  // namespace detail

// An action of the applicative G whose result is never looked at; combining is `*>`, the
// empty combination is `pure` of a placeholder that stops with "Traversed: value used"
// when forced. The result is held as a `Lazy<A>` so that the placeholder can exist.
template <class G, class A>
struct Traversed {
  platform::Apply<G, platform::Lazy<A>> getTraversed;
};
// The same over a monad M, combining with `>>`; the placeholder stops with
// "Sequenced: value used".
template <class M, class A>
struct Sequenced {
  platform::Apply<M, platform::Lazy<A>> getSequenced;
};

// Ignores its argument.
struct SkipFn {
  template <class A>
  constexpr Unit operator()(const A&) const noexcept {
    return Unit{};
  }
};
inline constexpr SkipFn skip{};
// Applies f to the two components of a pair.
template <class Fn, class P>
decltype(auto) uncurryPrime(Fn&& f, const P& p) {
  return std::forward<Fn>(f)(p.first, p.second);
}

// ---- The classes ----------------------------------------------------------------------

template <class F>
struct FunctorWithIndex {};
template <class F>
struct FoldableWithIndex {};
template <class F>
struct TraversableWithIndex {};
template <class F>
struct Foldable1WithIndex {};

template <class F>
concept FunctorWithIndexInstance = FunctorWithIndex<F>::isInstance;
template <class F>
concept FoldableWithIndexInstance = FoldableWithIndex<F>::isInstance;
template <class F>
concept TraversableWithIndexInstance = TraversableWithIndex<F>::isInstance;
template <class F>
concept Foldable1WithIndexInstance = Foldable1WithIndex<F>::isInstance;

namespace detail {
template <class F>
struct IndexOfImpl {
  using type = typename FoldableWithIndex<F>::Index;
};
template <class F>
  requires requires { typename FunctorWithIndex<F>::Index; }
struct IndexOfImpl<F> {
  using type = typename FunctorWithIndex<F>::Index;
};
}  // namespace detail
// The index type of the containers of tag F.
template <class F>
using IndexOf = typename detail::IndexOfImpl<F>::type;

// imapDefault: itraverse in the identity applicative.
template <class F, class Fn, class TA>
auto imapDefault(Fn&& f, const TA& t) {
  using I = typename TraversableWithIndex<F>::Index;
  using A = platform::elemOf<TA>;
  using B = platform::ResultOf<Fn&, const I&, const A&>;
  return TraversableWithIndex<F>::template itraverse<platform::IdentityTag>(
             [&f](const I& i, const A& a) { return platform::Identity<B>{f(i, a)}; }, t)
      .runIdentity;
}
// ifoldMapDefault: itraverse in the constant applicative over the monoid.
template <class F, class Fn, class TA>
auto ifoldMapDefault(Fn&& f, const TA& t) {
  using I = typename TraversableWithIndex<F>::Index;
  using A = platform::elemOf<TA>;
  using M = platform::ResultOf<Fn&, const I&, const A&>;
  return TraversableWithIndex<F>::template itraverse<platform::ConstTag<M>>(
             [&f](const I& i, const A& a) { return platform::Const<M, Unit>{f(i, a)}; }, t)
      .getConst;
}

template <class F, class I, class Self>
struct FunctorWithIndexBase {
  static constexpr bool isInstance = true;
  using Index = I;
  using FunctorClass = platform::Functor<F>;  // slot 0

  // Slot 1.
  template <class Fn, class TA>
  static auto imap(Fn&& f, const TA& t, detail::DefaultSlot = {}) {
    return imapDefault<F>(std::forward<Fn>(f), t);
  }
};

template <class F, class I, class Self>
struct FoldableWithIndexBase {
  static constexpr bool isInstance = true;
  using Index = I;
  using FoldableClass = platform::Foldable<F>;  // slot 0
  // Whether the strict left fold evaluates the initial accumulator itself, before it looks
  // at the container (so also when there is no element). The class defaults do not: they
  // hand the initial value to the first step as it is and evaluate only the steps' results.
  // An instance whose ifoldlPrime is a loop that starts by evaluating its accumulator sets
  // this to true.
  static constexpr bool ifoldlPrimeEvaluatesInitial = false;

  // Slot 1.
  template <class Fn, class TA>
  static auto ifoldMap(Fn&& f, const TA& t, detail::DefaultSlot = {}) {
    return ifoldMapDefault<F>(std::forward<Fn>(f), t);
  }
  // Slot 2: ifoldlPrime of acc <> f(i, a) from mempty.
  template <class Fn, class TA>
  static auto ifoldMapPrime(Fn&& f, const TA& t) {
    using A = platform::elemOf<TA>;
    using M = platform::ResultOf<Fn&, const I&, const A&>;
    return Self::ifoldlPrime([&f](const I& i, M acc, const A& a) { return platform::Semigroup<M>::sappend(std::move(acc), f(i, a)); },
                             platform::Monoid<M>::mempty(), t);
  }
  // Slot 3: over ifoldMap (the pairs gathered once, then combined from the last).
  template <class Fn, class B, class TA>
  static B ifoldr(Fn&& f, B z, const TA& t, detail::DefaultSlot = {}) {
    auto xs = gathered(t);
    for (std::size_t k = xs.size(); k-- > 0;) z = f(xs[k].first, xs[k].second, std::move(z));
    return z;
  }
  // Slot 4: over ifoldMap (the pairs gathered once, then combined from the first).
  template <class Fn, class B, class TA>
  static B ifoldl(Fn&& f, B z, const TA& t, detail::DefaultSlot = {}) {
    for (const auto& [i, a] : gathered(t)) z = f(i, std::move(z), a);
    return z;
  }
  // Slot 5: over ifoldl (the pairs in order, then combined from the last). When ifoldl is
  // itself the default, its gathering is used directly.
  template <class Fn, class B, class TA>
  static B ifoldrPrime(Fn&& f, B z, const TA& t, detail::DefaultSlot = {}) {
    using A = platform::elemOf<TA>;
    detail::Pairs<I, A> xs;
    if constexpr (detail::GivesIfoldl<Self, TA>)
      Self::ifoldl([&xs](const I& i, Unit u, const A& a) { xs.emplace_back(i, a); return u; }, Unit{}, t);
    else
      xs = gathered(t);
    for (std::size_t k = xs.size(); k-- > 0;) z = f(xs[k].first, xs[k].second, std::move(z));
    return z;
  }
  // Slot 6: over ifoldr (the pairs gathered from the last, then combined from the first).
  // When ifoldr is itself the default, its gathering is used directly.
  template <class Fn, class B, class TA>
  static B ifoldlPrime(Fn&& f, B z, const TA& t, detail::DefaultSlot = {}) {
    using A = platform::elemOf<TA>;
    if constexpr (detail::GivesIfoldr<Self, TA>) {
      detail::Pairs<I, A> xs;
      Self::ifoldr([&xs](const I& i, const A& a, Unit u) { xs.emplace_back(i, a); return u; }, Unit{}, t);
      for (std::size_t k = xs.size(); k-- > 0;) z = f(xs[k].first, std::move(z), xs[k].second);
    } else {
      for (const auto& [i, a] : gathered(t)) z = f(i, std::move(z), a);
    }
    return z;
  }

  // Beyond the slots: the visit that may stop early, and the right fold on demand.
  template <class TA, class V>
  static void iwalk(const TA& t, V&& visit) {
    for (const auto& [i, a] : gathered(t))
      if (!visit(i, a)) return;
  }
  template <class Fn, class B, class TA>
  static B ifoldrLazy(Fn&& f, B z, const TA& t) {
    auto xs = gathered(t);
    return detail::ifoldrLazyFrom(xs, 0, f, z);
  }

  // The (index, element) pairs in visiting order, through ifoldMap and the rope monoid
  // (linear, no recursion).
  template <class TA>
  static detail::Pairs<I, platform::elemOf<TA>> gathered(const TA& t) {
    using A = platform::elemOf<TA>;
    using C = detail::Rope<std::pair<I, A>>;
    return Self::ifoldMap([](const I& i, const A& a) { return C::one(std::pair<I, A>(i, a)); }, t).flatten();
  }
};

template <class F, class I, class Self>
struct TraversableWithIndexBase {
  static constexpr bool isInstance = true;
  using Index = I;
  using FunctorWithIndexClass = FunctorWithIndex<F>;    // slot 0
  using FoldableWithIndexClass = FoldableWithIndex<F>;  // slot 1
  using TraversableClass = platform::Traversable<F>;    // slot 2

  // Slot 3, for Int indices: traverse in the Indexing applicative over G, numbering the
  // elements 0, 1, 2, … in traversal order. Each indexed action keeps a copy of its
  // element, as a traversal may hand out temporaries. The indexed actions nest one per
  // element: running them goes through the stack guard (as deep as the thread's stack
  // bound allows) and freeing them is a loop; every instance of this library gives its
  // own itraverse.
  template <class G, class Fn, class TA>
  static auto itraverse(Fn&& f, const TA& t, detail::DefaultSlot = {}) {
    static_assert(std::is_same_v<I, Int>, "a TraversableWithIndex instance whose index is not Int must define itraverse");
    using A = platform::elemOf<TA>;
    using GB = platform::ResultOf<Fn&, const Int&, const A&>;
    using B = platform::elemOf<GB>;
    auto indexed = platform::Traversable<F>::template traverse<IndexingTag<G>>(
        [&f](const A& a) {
          return Indexing<G, B>{[&f, a](Int n) { return std::pair<Int, GB>(n + 1, f(n, a)); }};
        },
        t);
    return indexed.runIndexing(0).second;
  }
};

template <class F, class I, class Self>
struct Foldable1WithIndexBase {
  static constexpr bool isInstance = true;
  using Index = I;
  using Foldable1Class = platform::Foldable1<F>;        // slot 0
  using FoldableWithIndexClass = FoldableWithIndex<F>;  // slot 1

  // Slot 2: ifoldrMap1 with first = f and step(i, a, m) = f(i, a) <> m.
  template <class Fn, class TA>
  static auto ifoldMap1(Fn&& f, const TA& t, detail::DefaultSlot = {}) {
    using A = platform::elemOf<TA>;
    using M = platform::ResultOf<Fn&, const I&, const A&>;
    static_assert(!requires { Self::ifoldrMap1(f, [](const I&, const A&, M m) { return m; }, t, detail::DefaultSlot{}); },
                  "a Foldable1WithIndex instance must define ifoldMap1 or ifoldrMap1");
    return Self::ifoldrMap1(f, [&f](const I& i, const A& a, M m) { return platform::Semigroup<M>::sappend(f(i, a), std::move(m)); },
                            t);
  }
  // Slot 3: ifoldlMap1Prime with first = f and step(i, m, a) = m <> f(i, a).
  template <class Fn, class TA>
  static auto ifoldMap1Prime(Fn&& f, const TA& t) {
    using A = platform::elemOf<TA>;
    using M = platform::ResultOf<Fn&, const I&, const A&>;
    return Self::ifoldlMap1Prime(f, [&f](const I& i, M m, const A& a) { return platform::Semigroup<M>::sappend(std::move(m), f(i, a)); },
                                 t);
  }
  // Slot 4: over ifoldMap1; the last element through first, the earlier ones through step.
  template <class First, class Step, class TA>
  static auto ifoldrMap1(First&& first, Step&& step, const TA& t, detail::DefaultSlot = {}) {
    auto xs = gathered1(t);
    using B = platform::ResultOf<First&, const I&, const platform::elemOf<TA>&>;
    B acc = first(xs.back().first, xs.back().second);
    for (std::size_t k = xs.size() - 1; k-- > 0;) acc = step(xs[k].first, xs[k].second, std::move(acc));
    return acc;
  }
  // Slot 5: over ifoldrMap1 (pairs gathered from the last, then combined from the first).
  template <class First, class Step, class TA>
  static auto ifoldlMap1Prime(First&& first, Step&& step, const TA& t) {
    using A = platform::elemOf<TA>;
    auto xs = Self::ifoldrMap1([](const I& i, const A& a) { return detail::Pairs<I, A>{{i, a}}; },
                               [](const I& i, const A& a, detail::Pairs<I, A> acc) {
                                 acc.emplace_back(i, a);
                                 return acc;
                               },
                               t);
    using B = platform::ResultOf<First&, const I&, const A&>;
    B acc = first(xs.back().first, xs.back().second);
    for (std::size_t k = xs.size() - 1; k-- > 0;) acc = step(xs[k].first, std::move(acc), xs[k].second);
    return acc;
  }
  // Slot 6: over ifoldMap1; the first element through first.
  template <class First, class Step, class TA>
  static auto ifoldlMap1(First&& first, Step&& step, const TA& t) {
    auto xs = gathered1(t);
    using B = platform::ResultOf<First&, const I&, const platform::elemOf<TA>&>;
    B acc = first(xs.front().first, xs.front().second);
    for (std::size_t k = 1; k < xs.size(); ++k) acc = step(xs[k].first, std::move(acc), xs[k].second);
    return acc;
  }
  // Slot 7: over ifoldlMap1 (pairs in order, then combined from the last).
  template <class First, class Step, class TA>
  static auto ifoldrMap1Prime(First&& first, Step&& step, const TA& t) {
    using A = platform::elemOf<TA>;
    auto xs = Self::ifoldlMap1([](const I& i, const A& a) { return detail::Pairs<I, A>{{i, a}}; },
                               [](const I& i, detail::Pairs<I, A> acc, const A& a) {
                                 acc.emplace_back(i, a);
                                 return acc;
                               },
                               t);
    using B = platform::ResultOf<First&, const I&, const A&>;
    B acc = first(xs.back().first, xs.back().second);
    for (std::size_t k = xs.size() - 1; k-- > 0;) acc = step(xs[k].first, xs[k].second, std::move(acc));
    return acc;
  }

  template <class TA>
  static detail::Pairs<I, platform::elemOf<TA>> gathered1(const TA& t) {
    using A = platform::elemOf<TA>;
    using C = detail::Rope<std::pair<I, A>>;
    return Self::ifoldMap1([](const I& i, const A& a) { return C::one(std::pair<I, A>(i, a)); }, t).flatten();
  }
};

// ---- The class operations as free functions: the tag comes from the argument ----------

template <class Fn, class TA>
auto imap(Fn&& f, const TA& t) {
  return FunctorWithIndex<platform::tagOf<TA>>::imap(std::forward<Fn>(f), t);
}
template <class Fn, class TA>
auto ifoldMap(Fn&& f, const TA& t) {
  return FoldableWithIndex<platform::tagOf<TA>>::ifoldMap(std::forward<Fn>(f), t);
}
template <class Fn, class TA>
auto ifoldMapPrime(Fn&& f, const TA& t) {
  return FoldableWithIndex<platform::tagOf<TA>>::ifoldMapPrime(std::forward<Fn>(f), t);
}
template <class Fn, class B, class TA>
B ifoldr(Fn&& f, B z, const TA& t) {
  return FoldableWithIndex<platform::tagOf<TA>>::ifoldr(std::forward<Fn>(f), std::move(z), t);
}
template <class Fn, class B, class TA>
B ifoldl(Fn&& f, B z, const TA& t) {
  return FoldableWithIndex<platform::tagOf<TA>>::ifoldl(std::forward<Fn>(f), std::move(z), t);
}
namespace detail {
// An accumulator, evaluated (a deferred one forced, its failure raised here) and handed on.
template <class B>
B forcedAccumulator(B b) {
  platform::evaluate(b);
  return b;
}
// Whether the instance C's strict left fold evaluates its initial accumulator (an
// instance written without the base class does not).
template <class C>
constexpr bool leftStrictEvaluatesInitial() {
  if constexpr (requires { C::ifoldlPrimeEvaluatesInitial; }) return C::ifoldlPrimeEvaluatesInitial;
  else return false;
}
}  // namespace detail
// The strict folds evaluate each step's result before the next step receives it. Plain
// values already are; a deferred accumulator (`Lazy`) is forced. The initial value is
// handed to the first step as it is (a step that ignores its accumulator never forces
// it), except by the strict left fold of an instance whose loop starts by evaluating its
// accumulator (vectors, lists, maps, arrays), which forces it first, also for a container
// without elements.
template <class Fn, class B, class TA>
B ifoldrPrime(Fn&& f, B z, const TA& t) {
  if constexpr (platform::isLazy<B>) {
    return FoldableWithIndex<platform::tagOf<TA>>::ifoldrPrime(
        [&f](const auto& i, const auto& a, B acc) -> B { return detail::forcedAccumulator(f(i, a, std::move(acc))); },
        std::move(z), t);
  } else {
    return FoldableWithIndex<platform::tagOf<TA>>::ifoldrPrime(std::forward<Fn>(f), std::move(z), t);
  }
}
template <class Fn, class B, class TA>
B ifoldlPrime(Fn&& f, B z, const TA& t) {
  if constexpr (platform::isLazy<B>) {
    using C = FoldableWithIndex<platform::tagOf<TA>>;
    if constexpr (detail::leftStrictEvaluatesInitial<C>()) z = detail::forcedAccumulator(std::move(z));
    return C::ifoldlPrime(
        [&f](const auto& i, B acc, const auto& a) -> B { return detail::forcedAccumulator(f(i, std::move(acc), a)); },
        std::move(z), t);
  } else {
    return FoldableWithIndex<platform::tagOf<TA>>::ifoldlPrime(std::forward<Fn>(f), std::move(z), t);
  }
}
template <class Fn, class B, class TA>
B ifoldrLazy(Fn&& f, B z, const TA& t) {
  return FoldableWithIndex<platform::tagOf<TA>>::ifoldrLazy(std::forward<Fn>(f), std::move(z), t);
}
template <class TA, class V>
void iwalk(const TA& t, V&& visit) {
  FoldableWithIndex<platform::tagOf<TA>>::iwalk(t, std::forward<V>(visit));
}

namespace detail {
template <class G, class Fn, class TA>
using ITraverseTag = std::conditional_t<
    std::is_void_v<G>,
    platform::tagOf<platform::ResultOf<Fn&, const IndexOf<platform::tagOf<TA>>&, const platform::elemOf<TA>&>>, G>;
}
// The applicative is deduced from f's result, or given: itraverse<MaybeTag>(f, t).
template <class G = void, class Fn, class TA>
auto itraverse(Fn&& f, const TA& t) {
  return TraversableWithIndex<platform::tagOf<TA>>::template itraverse<detail::ITraverseTag<G, Fn, TA>>(
      std::forward<Fn>(f), t);
}

template <class Fn, class TA>
auto ifoldMap1(Fn&& f, const TA& t) {
  return Foldable1WithIndex<platform::tagOf<TA>>::ifoldMap1(std::forward<Fn>(f), t);
}
template <class Fn, class TA>
auto ifoldMap1Prime(Fn&& f, const TA& t) {
  return Foldable1WithIndex<platform::tagOf<TA>>::ifoldMap1Prime(std::forward<Fn>(f), t);
}
template <class First, class Step, class TA>
auto ifoldrMap1(First&& first, Step&& step, const TA& t) {
  return Foldable1WithIndex<platform::tagOf<TA>>::ifoldrMap1(std::forward<First>(first), std::forward<Step>(step), t);
}
// The strict non-empty folds evaluate every accumulator, the first element's mapped value
// included, before it is used: a deferred one (`Lazy`) is forced where it is made.
template <class First, class Step, class TA>
auto ifoldlMap1Prime(First&& first, Step&& step, const TA& t) {
  return Foldable1WithIndex<platform::tagOf<TA>>::ifoldlMap1Prime(
      [&first](const auto& i, const auto& a) { return detail::forcedAccumulator(first(i, a)); },
      [&step](const auto& i, auto acc, const auto& a) { return detail::forcedAccumulator(step(i, std::move(acc), a)); },
      t);
}
template <class First, class Step, class TA>
auto ifoldlMap1(First&& first, Step&& step, const TA& t) {
  return Foldable1WithIndex<platform::tagOf<TA>>::ifoldlMap1(std::forward<First>(first), std::forward<Step>(step), t);
}
template <class First, class Step, class TA>
auto ifoldrMap1Prime(First&& first, Step&& step, const TA& t) {
  return Foldable1WithIndex<platform::tagOf<TA>>::ifoldrMap1Prime(
      [&first](const auto& i, const auto& a) { return detail::forcedAccumulator(first(i, a)); },
      [&step](const auto& i, const auto& a, auto acc) { return detail::forcedAccumulator(step(i, a, std::move(acc))); },
      t);
}

}  // namespace ordix

// ---- Class instances of the helper types -------------------------------------------------
namespace platform {

template <class G, class A>
struct TagOf<ordix::Indexing<G, A>> {
  using type = ordix::IndexingTag<G>;
  using elem = A;
};
template <class G>
struct Functor<ordix::IndexingTag<G>> : FunctorBase<ordix::IndexingTag<G>, Functor<ordix::IndexingTag<G>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const ordix::Indexing<G, A>& m) {
    using B = ResultOf<Fn&, const A&>;
    return ordix::Indexing<G, B>{[f = std::decay_t<Fn>(std::forward<Fn>(f)), m](ordix::Int n) {
      auto [exit, ga] = ordix::detail::runIndexingGuarded(m, n);
      return std::pair<ordix::Int, Apply<G, B>>(exit, Functor<G>::fmap(f, std::move(ga)));
    }};
  }
};
// The counter flows from the left action to the right one.
template <class G>
struct Applicative<ordix::IndexingTag<G>> : ApplicativeBase<ordix::IndexingTag<G>, Applicative<ordix::IndexingTag<G>>> {
  template <class A>
  static auto pure(A&& a) {
    using T = std::decay_t<A>;
    return ordix::Indexing<G, T>{[a = T(std::forward<A>(a))](ordix::Int n) {
      return std::pair<ordix::Int, Apply<G, T>>(n, Applicative<G>::pure(a));
    }};
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const ordix::Indexing<G, A>& l, const ordix::Indexing<G, B>& r) {
    using C = ResultOf<Fn&, const A&, const B&>;
    return ordix::Indexing<G, C>{[f = std::decay_t<Fn>(std::forward<Fn>(f)), l, r](ordix::Int n) {
      auto [middle, ga] = ordix::detail::runIndexingGuarded(l, n);
      auto [exit, gb] = ordix::detail::runIndexingGuarded(r, middle);
      return std::pair<ordix::Int, Apply<G, C>>(exit, Applicative<G>::liftA2(f, std::move(ga), std::move(gb)));
    }};
  }
};

template <class B>
struct Semigroup<ordix::FromMaybe<B>> : SemigroupBase<ordix::FromMaybe<B>, Semigroup<ordix::FromMaybe<B>>> {
  static ordix::FromMaybe<B> sappend(const ordix::FromMaybe<B>& g, const ordix::FromMaybe<B>& h) {
    return {[g, h](const Maybe<B>& x) { return g.appFromMaybe(Maybe<B>(h.appFromMaybe(x))); }};
  }
};

template <class G, class A>
struct Semigroup<ordix::Traversed<G, A>> : SemigroupBase<ordix::Traversed<G, A>, Semigroup<ordix::Traversed<G, A>>> {
  // Taken by value so that move-only actions (IO) combine when the fold hands them over.
  static ordix::Traversed<G, A> sappend(ordix::Traversed<G, A> a, ordix::Traversed<G, A> b) {
    return {Applicative<G>::thenR(std::move(a.getTraversed), std::move(b.getTraversed))};
  }
};
template <class G, class A>
struct Monoid<ordix::Traversed<G, A>> : MonoidBase<ordix::Traversed<G, A>, Monoid<ordix::Traversed<G, A>>> {
  static ordix::Traversed<G, A> mempty() {
    return {Applicative<G>::pure(Lazy<A>::delay([]() -> A { ordix::detail::traversedValueUsed(); }))};
  }
};
template <class M, class A>
struct Semigroup<ordix::Sequenced<M, A>> : SemigroupBase<ordix::Sequenced<M, A>, Semigroup<ordix::Sequenced<M, A>>> {
  static ordix::Sequenced<M, A> sappend(ordix::Sequenced<M, A> a, ordix::Sequenced<M, A> b) {
    return {Monad<M>::then(std::move(a.getSequenced), std::move(b.getSequenced))};
  }
};
template <class M, class A>
struct Monoid<ordix::Sequenced<M, A>> : MonoidBase<ordix::Sequenced<M, A>, Monoid<ordix::Sequenced<M, A>>> {
  static ordix::Sequenced<M, A> mempty() {
    return {Monad<M>::return_(Lazy<A>::delay([]() -> A { ordix::detail::sequencedValueUsed(); }))};
  }
};

}  // namespace platform
