#pragma once
// Folding over a type-constructor tag. The seventeen slots, in their fixed order: `fold`,
// `foldMap`, `foldMapPrime` (foldMap'), `foldr`, `foldrPrime`, `foldl`, `foldlPrime`,
// `foldr1`, `foldl1`, `toList`, `null`, `length`, `elem`, `maximum`, `minimum`, `sum`,
// `product`. An instance gives `foldMap` or `foldr`; every other slot has its default here.
//
// C++ evaluates eagerly, so `foldr` takes a step f(x, acc) and runs from the right with a
// loop (the lazy right fold, which can stop early, is `foldrLazy`: its step receives the
// rest of the fold as a callable). An instance may also give `walk(t, visit)`: visit each
// element in order while `visit` returns true. The searching operations (`null`, `elem`,
// `any`, `all`, `find`, `foldrLazy`) use it, so they stop at the first decision, also on
// endless structures. A lazy right fold whose step keeps using the rest nests one call per
// element; that nesting passes through the stack guard (see StackMark below).
//
// `maximum` and `minimum` are strict left folds that replace the value kept so far only when
// it is not `>=` (not `<=`) the next one, so of equal greatest (least) elements the first
// one met is the result.
//
// Failures: `foldr1`, `foldl1`, `maximum` and `minimum` of an empty structure stop with
// "foldr1: empty structure", "foldl1: empty structure", "maximum: empty structure" and
// "minimum: empty structure".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <platform/Control/Applicative.hpp>
#include <platform/Control/Monad/Loop.hpp>
#include <platform/Data/Monoid.hpp>
#include <platform/Data/Unit.hpp>
#include <platform/System/StackGuard.hpp>

namespace platform {

template <class F>
struct Foldable {};

namespace detail {
// g() called through the stack guard, its result handed back.
template <class G>
[[gnu::noinline]] auto callWithStackRoom(G&& g) {
  std::optional<std::invoke_result_t<G&>> result;
  withStackRoom([&] { result.emplace(g()); });
  return std::move(*result);
}

// A lazy right fold nests one call of its step in the next whenever the step uses the rest
// of the fold, and the step is the caller's code, so that nesting cannot become a loop.
// Instead each level hands on a mark, the stack position where the fold last passed
// through the stack guard, and the next level passes through it again once the stack has
// grown by `stackCheckSpan` since (or is on another segment). So the fold goes as deep as
// the thread's stack bound allows, a fold that never finishes (over an endless structure)
// ends with StackOverflow, and the guard's cost (some 70 ns a call once its code is out of
// the caches) is spread over a hundred levels or more. The span is well within the room the
// guard keeps below the stack's limit (1 MiB, or a quarter of a stack smaller than 4 MiB),
// so that any thread stack of 256 KiB or more has room for the levels between two checks.
using StackMark = const char*;
inline constexpr std::uintptr_t stackCheckSpan = 32 * 1024;
// The current stack position (read from the stack pointer where that is cheap, so that the
// function asking needs no frame pointer).
[[gnu::always_inline]] inline StackMark stackHere() noexcept {
#if defined(__x86_64__)
  StackMark sp;
  asm("mov %%rsp, %0" : "=r"(sp));
  return sp;
#else
  return static_cast<StackMark>(__builtin_frame_address(0));
#endif
}
// Whether the next level may be called directly: the stack has grown by less than the span
// since the mark, on the same segment (a position above the mark wraps round to a large
// distance).
[[gnu::always_inline]] inline bool withinStackMark(StackMark mark) noexcept {
  return std::uintptr_t(mark) - std::uintptr_t(stackHere()) < stackCheckSpan;
}

// The lazy right fold of the caller's step f from a position `at` of a sequence: z at the
// end (`at.atEnd()`), else at.step(f, rest), which calls f with the element(s) at `at` and
// rest, where rest() folds from `at.next()`. Positions are small values (a list, an index).
template <class Pos, class Fn, class B>
B foldrLazyFrom(const Pos& at, Fn& f, const B& z, StackMark mark);
template <class Pos, class Fn, class B>
[[gnu::noinline]] B foldrLazyGuarded(const Pos& at, Fn& f, const B& z) {
  return callWithStackRoom([&] { return foldrLazyFrom(at, f, z, stackHere()); });
}
template <class Pos, class Fn, class B>
B foldrLazyFrom(const Pos& at, Fn& f, const B& z, StackMark mark) {
  if (at.atEnd()) return z;
  Pos next = at.next();
  return at.step(f, [&f, &z, next = std::move(next), mark]() -> B {
    if (withinStackMark(mark)) return foldrLazyFrom(next, f, z, mark);
    return foldrLazyGuarded(next, f, z);
  });
}
template <class Pos, class Fn, class B>
B foldrLazyFrom(const Pos& at, Fn& f, const B& z) {
  return foldrLazyFrom(at, f, z, stackHere());
}
}  // namespace detail

template <class F, class Self>
struct FoldableBase {
  static constexpr bool isInstance = true;

  template <class TA>
  static auto fold(const TA& t) {
    return Self::foldMap(identity, t);
  }
  // Right-nested: f(x1) <> (f(x2) <> (… <> (f(xn) <> mempty))).
  template <class Fn, class TA>
  static auto foldMap(Fn&& f, const TA& t, detail::DefaultSlot = {}) {
    using M = ResultOf<Fn&, const elemOf<TA>&>;
    static_assert(!requires { Self::foldr(f, std::declval<M>(), t, detail::DefaultSlot{}); },
                  "a Foldable instance must define foldMap or foldr");
    return Self::foldr([&f](const elemOf<TA>& x, M acc) { return Semigroup<M>::sappend(f(x), std::move(acc)); },
                       Monoid<M>::mempty(), t);
  }
  // The strict left pass: ((mempty <> f(x1)) <> f(x2)) … <> f(xn).
  template <class Fn, class TA>
  static auto foldMapPrime(Fn&& f, const TA& t) {
    using M = ResultOf<Fn&, const elemOf<TA>&>;
    return Self::foldl([&f](M acc, const elemOf<TA>& x) { return Semigroup<M>::sappend(std::move(acc), f(x)); },
                       Monoid<M>::mempty(), t);
  }
  template <class Fn, class B, class TA>
  static B foldr(Fn&& f, B z, const TA& t, detail::DefaultSlot = {}) {
    static_assert(!requires { Self::foldMap([](const elemOf<TA>&) { return Monoid<std::vector<int>>::mempty(); }, t,
                                            detail::DefaultSlot{}); },
                  "a Foldable instance must define foldMap or foldr");
    std::vector<elemOf<TA>> xs = Self::toList(t);
    for (std::size_t i = xs.size(); i-- > 0;) z = f(xs[i], std::move(z));
    return z;
  }
  template <class Fn, class B, class TA>
  static B foldrPrime(Fn&& f, B z, const TA& t) {
    return Self::foldr(std::forward<Fn>(f), std::move(z), t);
  }
  template <class Fn, class B, class TA>
  static B foldl(Fn&& f, B z, const TA& t) {
    if constexpr (requires { Self::walk(t, [](const elemOf<TA>&) { return true; }); }) {
      Self::walk(t, [&](const elemOf<TA>& x) {
        z = f(std::move(z), x);
        return true;
      });
      return z;
    } else {
      for (const auto& x : Self::toList(t)) z = f(std::move(z), x);
      return z;
    }
  }
  template <class Fn, class B, class TA>
  static B foldlPrime(Fn&& f, B z, const TA& t) {
    return Self::foldl(std::forward<Fn>(f), std::move(z), t);
  }
  template <class Fn, class TA>
  static elemOf<TA> foldr1(Fn&& f, const TA& t) {
    std::vector<elemOf<TA>> xs = Self::toList(t);
    if (xs.empty()) error("foldr1: empty structure");
    elemOf<TA> acc = xs.back();
    for (std::size_t i = xs.size() - 1; i-- > 0;) acc = f(xs[i], std::move(acc));
    return acc;
  }
  template <class Fn, class TA>
  static elemOf<TA> foldl1(Fn&& f, const TA& t) {
    std::optional<elemOf<TA>> acc = Self::foldl(
        [&f](std::optional<elemOf<TA>> a, const elemOf<TA>& x) {
          return a ? std::optional<elemOf<TA>>(f(std::move(*a), x)) : std::optional<elemOf<TA>>(x);
        },
        std::optional<elemOf<TA>>(), t);
    if (!acc) error("foldl1: empty structure");
    return std::move(*acc);
  }
  template <class TA>
  static std::vector<elemOf<TA>> toList(const TA& t) {
    using A = elemOf<TA>;
    if constexpr (requires { Self::walk(t, [](const A&) { return true; }); }) {
      std::vector<A> out;
      Self::walk(t, [&out](const A& x) {
        out.push_back(x);
        return true;
      });
      return out;
    } else if constexpr (!requires { Self::foldMap([](const A&) { return std::vector<int>{}; }, t, detail::DefaultSlot{}); }) {
      // The instance gives foldMap: gather through the rope monoid.
      return Self::foldMap([](const A& x) { return detail::Collect<A>::one(x); }, t).flatten();
    } else {
      std::vector<A> out = Self::foldr(
          [](const A& x, std::vector<A> acc) {
            acc.push_back(x);
            return acc;
          },
          std::vector<A>(), t);
      return std::vector<A>(out.rbegin(), out.rend());
    }
  }
  template <class TA>
  static bool null(const TA& t) {
    if constexpr (requires { Self::walk(t, [](const elemOf<TA>&) { return true; }); }) {
      bool empty = true;
      Self::walk(t, [&empty](const elemOf<TA>&) { return empty = false; });
      return empty;
    } else {
      return Self::length(t) == 0;
    }
  }
  template <class TA>
  static std::size_t length(const TA& t) {
    return Self::foldl([](std::size_t n, const elemOf<TA>&) { return n + 1; }, std::size_t{0}, t);
  }
  // Is e among the elements? Each element is compared as x == e, x the left operand.
  template <class A, class TA>
  static bool elem(const A& e, const TA& t) {
    return anyOf(t, [&e](const elemOf<TA>& x) { return Eq<elemOf<TA>>::eq(x, e); });
  }
  template <class TA>
  static elemOf<TA> maximum(const TA& t) {
    using A = elemOf<TA>;
    std::optional<A> acc = Self::foldl(
        [](std::optional<A> a, const A& x) {
          if (!a || !Ord<A>::ge(*a, x)) return std::optional<A>(x);
          return a;
        },
        std::optional<A>(), t);
    if (!acc) error("maximum: empty structure");
    return std::move(*acc);
  }
  template <class TA>
  static elemOf<TA> minimum(const TA& t) {
    using A = elemOf<TA>;
    std::optional<A> acc = Self::foldl(
        [](std::optional<A> a, const A& x) {
          if (!a || !Ord<A>::le(*a, x)) return std::optional<A>(x);
          return a;
        },
        std::optional<A>(), t);
    if (!acc) error("minimum: empty structure");
    return std::move(*acc);
  }
  template <class TA>
  static elemOf<TA> sum(const TA& t) {
    using A = elemOf<TA>;
    return Self::foldl([](A acc, const A& x) { return acc + x; }, A(0), t);
  }
  template <class TA>
  static elemOf<TA> product(const TA& t) {
    using A = elemOf<TA>;
    return Self::foldl([](A acc, const A& x) { return acc * x; }, A(1), t);
  }

  // True when some element satisfies p; stops at the first that does.
  template <class TA, class P>
  static bool anyOf(const TA& t, P&& p) {
    if constexpr (requires { Self::walk(t, [](const elemOf<TA>&) { return true; }); }) {
      bool found = false;
      Self::walk(t, [&](const elemOf<TA>& x) { return !(found = p(x)); });
      return found;
    } else {
      for (const auto& x : Self::toList(t))
        if (p(x)) return true;
      return false;
    }
  }
  // The lazy right fold: f(x, rest) where rest() gives the fold of the remaining elements;
  // a step that does not call rest ends the fold there.
  template <class Fn, class B, class TA>
  static B foldrLazy(Fn&& f, B z, const TA& t) {
    std::vector<elemOf<TA>> xs = Self::toList(t);
    for (std::size_t i = xs.size(); i-- > 0;) z = f(xs[i], [&z]() -> const B& { return z; });
    return z;
  }
};

template <class F>
concept FoldableInstance = Foldable<F>::isInstance;

// ---- The free functions: the instance is found from the argument's type ----
template <class TA>
auto fold(const TA& t) {
  return Foldable<tagOf<TA>>::fold(t);
}
template <class Fn, class TA>
auto foldMap(Fn&& f, const TA& t) {
  return Foldable<tagOf<TA>>::foldMap(std::forward<Fn>(f), t);
}
template <class Fn, class TA>
auto foldMapPrime(Fn&& f, const TA& t) {
  return Foldable<tagOf<TA>>::foldMapPrime(std::forward<Fn>(f), t);
}
template <class Fn, class B, class TA>
B foldr(Fn&& f, B z, const TA& t) {
  return Foldable<tagOf<TA>>::foldr(std::forward<Fn>(f), std::move(z), t);
}
template <class Fn, class B, class TA>
B foldrPrime(Fn&& f, B z, const TA& t) {
  return Foldable<tagOf<TA>>::foldrPrime(std::forward<Fn>(f), std::move(z), t);
}
template <class Fn, class B, class TA>
B foldl(Fn&& f, B z, const TA& t) {
  return Foldable<tagOf<TA>>::foldl(std::forward<Fn>(f), std::move(z), t);
}
template <class Fn, class B, class TA>
B foldlPrime(Fn&& f, B z, const TA& t) {
  return Foldable<tagOf<TA>>::foldlPrime(std::forward<Fn>(f), std::move(z), t);
}
template <class Fn, class TA>
auto foldr1(Fn&& f, const TA& t) {
  return Foldable<tagOf<TA>>::foldr1(std::forward<Fn>(f), t);
}
template <class Fn, class TA>
auto foldl1(Fn&& f, const TA& t) {
  return Foldable<tagOf<TA>>::foldl1(std::forward<Fn>(f), t);
}
template <class TA>
auto toList(const TA& t) {
  return Foldable<tagOf<TA>>::toList(t);
}
template <class TA>
bool null(const TA& t) {
  return Foldable<tagOf<TA>>::null(t);
}
template <class TA>
std::size_t length(const TA& t) {
  return Foldable<tagOf<TA>>::length(t);
}
template <class A, class TA>
bool elem(const A& e, const TA& t) {
  return Foldable<tagOf<TA>>::elem(e, t);
}
template <class A, class TA>
bool notElem(const A& e, const TA& t) {
  return !Foldable<tagOf<TA>>::elem(e, t);
}
template <class TA>
auto maximum(const TA& t) {
  return Foldable<tagOf<TA>>::maximum(t);
}
template <class TA>
auto minimum(const TA& t) {
  return Foldable<tagOf<TA>>::minimum(t);
}
template <class TA>
auto sum(const TA& t) {
  return Foldable<tagOf<TA>>::sum(t);
}
template <class TA>
auto product(const TA& t) {
  return Foldable<tagOf<TA>>::product(t);
}
template <class Fn, class B, class TA>
B foldrLazy(Fn&& f, B z, const TA& t) {
  return Foldable<tagOf<TA>>::foldrLazy(std::forward<Fn>(f), std::move(z), t);
}
template <class P, class TA>
bool any(P&& p, const TA& t) {
  return Foldable<tagOf<TA>>::anyOf(t, std::forward<P>(p));
}
template <class P, class TA>
bool all(P&& p, const TA& t) {
  return !Foldable<tagOf<TA>>::anyOf(t, [&p](const auto& x) { return !p(x); });
}
template <class TA>
bool and_(const TA& t) {
  return all([](bool b) { return b; }, t);
}
template <class TA>
bool or_(const TA& t) {
  return any([](bool b) { return b; }, t);
}
// The first element satisfying p.
template <class P, class TA>
std::optional<elemOf<TA>> find(P&& p, const TA& t) {
  std::optional<elemOf<TA>> hit;
  Foldable<tagOf<TA>>::anyOf(t, [&](const elemOf<TA>& x) {
    if (!p(x)) return false;
    hit = x;
    return true;
  });
  return hit;
}
template <class Fn, class TA>
auto concatMap(Fn&& f, const TA& t) {
  return foldMap(std::forward<Fn>(f), t);
}
template <class Cmp, class TA>
elemOf<TA> maximumBy(Cmp&& cmp, const TA& t) {
  return foldl1([&cmp](const auto& a, const auto& b) { return cmp(a, b) == Ordering::GT ? a : b; }, t);
}
template <class Cmp, class TA>
elemOf<TA> minimumBy(Cmp&& cmp, const TA& t) {
  return foldl1([&cmp](const auto& a, const auto& b) { return cmp(a, b) == Ordering::GT ? b : a; }, t);
}


// Runs f on every element for its effects, left to right, in the applicative G (deduced
// from f's result, or given): pure () *> f(x1) *> f(x2) … The results are dropped.
//
// Over a computation type whose binds wait for the run (`defersBind`: IO, ST, Program, the
// transformers over them) this is one loop (`loopEachM`): the elements are held by the
// computation (moved in from a vector given as an rvalue, else copied once), f(x) is
// called when the step before it has run, and any number of elements runs in constant
// stack and in one step's memory at a time. Other applicatives combine element by element.
namespace detail {
// The elements of t in order, as the loop of a combinator holds them.
template <class TA>
auto heldElements(TA&& t) {
  using T = std::remove_cvref_t<TA>;
  using A = elemOf<T>;
  if constexpr (std::is_same_v<T, std::vector<A>> && !std::is_lvalue_reference_v<TA>)
    return std::vector<A>(std::move(t));
  else
    return std::vector<A>(Foldable<tagOf<T>>::toList(t));
}
// The loop of traverse_ over the held elements.
template <class Tag, class Fn, class A>
auto traverseLoop_(Fn&& f, std::vector<A> xs) {
  const std::size_t n = xs.size();
  return loopEachM<Tag>(n, [f = HeldCall<std::decay_t<Fn>>{std::forward<Fn>(f)}, xs = std::move(xs)](
                               std::size_t i) -> decltype(auto) { return f.fn(xs[i]); });
}
// Hands an element over as it is (sequencing a structure of computations).
struct SameElement {
  template <class X>
  const X& operator()(const X& x) const noexcept {
    return x;
  }
};
}  // namespace detail

template <class G = void, class Fn, class TA>
auto traverse_(Fn&& f, TA&& t) {
  using T = std::remove_cvref_t<TA>;
  using GB = ResultOf<Fn&, const elemOf<T>&>;
  using Tag = std::conditional_t<std::is_void_v<G>, tagOf<GB>, G>;
  if constexpr (defersBind<Tag>) {
    return detail::traverseLoop_<Tag>(std::forward<Fn>(f), detail::heldElements(std::forward<TA>(t)));
  } else {
    using GU = decltype(Applicative<Tag>::pure(Unit{}));
    GU acc = Applicative<Tag>::pure(Unit{});
    for (const auto& x : Foldable<tagOf<T>>::toList(t)) acc = Applicative<Tag>::thenL(std::move(acc), f(x));
    return acc;
  }
}
template <class G = void, class TA, class Fn>
auto for_(TA&& t, Fn&& f) {
  return traverse_<G>(std::forward<Fn>(f), std::forward<TA>(t));
}
template <class G = void, class Fn, class TA>
auto mapM_(Fn&& f, TA&& t) {
  return traverse_<G>(std::forward<Fn>(f), std::forward<TA>(t));
}
template <class G = void, class TA, class Fn>
auto forM_(TA&& t, Fn&& f) {
  return traverse_<G>(std::forward<Fn>(f), std::forward<TA>(t));
}
// Runs the computations of t in order; a loop runs each one where t's copy holds it.
template <class G = void, class TA>
auto sequenceA_(TA&& t) {
  return traverse_<G>(detail::SameElement{}, std::forward<TA>(t));
}
template <class G = void, class TA>
auto sequence_(TA&& t) {
  return traverse_<G>(detail::SameElement{}, std::forward<TA>(t));
}

// ---- Instances of the standard types ----
template <>
struct Foldable<VectorTag> : FoldableBase<VectorTag, Foldable<VectorTag>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const std::vector<A>& xs) {
    for (std::size_t i = xs.size(); i-- > 0;) z = f(xs[i], std::move(z));
    return z;
  }
  template <class A, class V>
  static void walk(const std::vector<A>& xs, V&& visit) {
    for (const A& x : xs)
      if (!visit(x)) return;
  }
  template <class A>
  static std::vector<A> toList(const std::vector<A>& xs) {
    return xs;
  }
  template <class A>
  static std::size_t length(const std::vector<A>& xs) {
    return xs.size();
  }
};
template <>
struct Foldable<MaybeTag> : FoldableBase<MaybeTag, Foldable<MaybeTag>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const std::optional<A>& m) {
    return m ? f(*m, std::move(z)) : z;
  }
  template <class A, class V>
  static void walk(const std::optional<A>& m, V&& visit) {
    if (m) visit(*m);
  }
};
template <class X>
struct Foldable<PairTag<X>> : FoldableBase<PairTag<X>, Foldable<PairTag<X>>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const std::pair<X, A>& p) {
    return f(p.second, std::move(z));
  }
  template <class A, class V>
  static void walk(const std::pair<X, A>& p, V&& visit) {
    visit(p.second);
  }
};
template <class K>
struct Foldable<MapTag<K>> : FoldableBase<MapTag<K>, Foldable<MapTag<K>>> {
  template <class Fn, class B, class V, class C>
  static B foldr(Fn&& f, B z, const std::map<K, V, C>& m) {
    for (auto it = m.rbegin(); it != m.rend(); ++it) z = f(it->second, std::move(z));
    return z;
  }
  template <class V, class C, class Vis>
  static void walk(const std::map<K, V, C>& m, Vis&& visit) {
    for (const auto& kv : m)
      if (!visit(kv.second)) return;
  }
  template <class V, class C>
  static std::size_t length(const std::map<K, V, C>& m) {
    return m.size();
  }
};
template <>
struct Foldable<SetTag> : FoldableBase<SetTag, Foldable<SetTag>> {
  template <class Fn, class B, class A, class C>
  static B foldr(Fn&& f, B z, const std::set<A, C>& s) {
    for (auto it = s.rbegin(); it != s.rend(); ++it) z = f(*it, std::move(z));
    return z;
  }
  template <class A, class C, class V>
  static void walk(const std::set<A, C>& s, V&& visit) {
    for (const A& x : s)
      if (!visit(x)) return;
  }
  template <class A, class C>
  static std::size_t length(const std::set<A, C>& s) {
    return s.size();
  }
};
template <class L>
struct Foldable<EitherTag<L>> : FoldableBase<EitherTag<L>, Foldable<EitherTag<L>>> {
  template <class Fn, class B, class R>
  static B foldr(Fn&& f, B z, const Either<L, R>& e) {
    return e.isRight() ? f(e.rightValue(), std::move(z)) : z;
  }
  template <class R, class V>
  static void walk(const Either<L, R>& e, V&& visit) {
    if (e.isRight()) visit(e.rightValue());
  }
};
template <>
struct Foldable<NonEmptyTag> : FoldableBase<NonEmptyTag, Foldable<NonEmptyTag>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const NonEmpty<A>& xs) {
    for (std::size_t i = xs.tail.size(); i-- > 0;) z = f(xs.tail[i], std::move(z));
    return f(xs.head, std::move(z));
  }
  template <class A, class V>
  static void walk(const NonEmpty<A>& xs, V&& visit) {
    if (!visit(xs.head)) return;
    for (const A& x : xs.tail)
      if (!visit(x)) return;
  }
  template <class A>
  static std::size_t length(const NonEmpty<A>& xs) {
    return xs.size();
  }
};
template <>
struct Foldable<ZipListTag> : FoldableBase<ZipListTag, Foldable<ZipListTag>> {
  // An endless ZipList has no right end: folding it to the end stops with an error
  // rather than running for ever; the searching operations still stop early.
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const ZipList<A>& xs) {
    if (xs.repeated) error("foldr: endless ZipList");
    return Foldable<VectorTag>::foldr(std::forward<Fn>(f), std::move(z), xs.getZipList);
  }
  template <class A>
  static std::vector<A> toList(const ZipList<A>& xs) {
    if (xs.repeated) error("toList: endless ZipList");
    return xs.getZipList;
  }
  template <class Fn, class B, class A>
  static B foldl(Fn&& f, B z, const ZipList<A>& xs) {
    if (xs.repeated) error("foldl: endless ZipList");
    for (const A& x : xs.getZipList) z = f(std::move(z), x);
    return z;
  }
  template <class A, class V>
  static void walk(const ZipList<A>& xs, V&& visit) {
    for (const A& x : xs.getZipList)
      if (!visit(x)) return;
    if (xs.repeated)
      while (visit(*xs.repeated)) {
      }
  }
};

}  // namespace platform
