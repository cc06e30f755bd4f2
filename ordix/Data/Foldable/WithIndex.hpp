#pragma once
// `FoldableWithIndex` and the operations written once over it: predicates and searches
// (`iany`, `iall`, `inone`, `none`, `ifind`), `iconcatMap`, `itoList`, the effectful loops
// that drop their results (`itraverse_`, `ifor_`, `imapM_`, `iforM_`) and the monadic
// folds (`ifoldrM`, `ifoldlM`). The visiting order and the indices are the instance's.
//
// The predicates and `ifind` stop at the first element that decides (through the
// instance's `iwalk`), so they also end on an endless list that decides. The computation
// type of the effectful operations is deduced from the result of f, or given first:
// `itraverse_<MaybeTag>(f, t)`.
//
// Over a computation type whose binds wait for the run (`platform::defersBind`: IO, ST,
// Program, the transformers over them) the effectful loops and the monadic folds are the
// platform's loops over the (index, element) pairs, which the computation holds (gathered
// once): f is called when the step before it has run and the accumulator is moved from
// step to step, so any length runs in constant stack and linear time.
#include <optional>
#include <utility>
#include <vector>

#include <ordix/WithIndex.hpp>

namespace ordix {

template <class TA>
auto itoList(const TA& t);

template <class P, class TA>
bool iany(P&& p, const TA& t) {
  bool found = false;
  iwalk(t, [&](const auto& i, const auto& a) { return !(found = static_cast<bool>(p(i, a))); });
  return found;
}
template <class P, class TA>
bool iall(P&& p, const TA& t) {
  return !iany([&p](const auto& i, const auto& a) { return !p(i, a); }, t);
}
template <class P, class TA>
bool inone(P&& p, const TA& t) {
  return !iany(std::forward<P>(p), t);
}
// No element satisfies the plain predicate p.
template <class P, class TA>
bool none(P&& p, const TA& t) {
  return !platform::any(std::forward<P>(p), t);
}
template <class Fn, class TA>
auto iconcatMap(Fn&& f, const TA& t) {
  return ifoldMap(std::forward<Fn>(f), t);
}
// The first (index, element) pair in visiting order satisfying p.
template <class P, class TA>
auto ifind(P&& p, const TA& t) {
  using I = IndexOf<platform::tagOf<TA>>;
  using A = platform::elemOf<TA>;
  std::optional<std::pair<I, A>> hit;
  iwalk(t, [&](const I& i, const A& a) {
    if (!p(i, a)) return true;
    hit.emplace(i, a);
    return false;
  });
  return hit;
}
namespace detail {
template <class G, class Fn, class TA>
using EffectTag = ITraverseTag<G, Fn, TA>;

// ifoldMap of the element actions, each wrapped in the monoid W (Traversed or Sequenced)
// over the computation type Tag with its result held lazily.
template <class Tag, template <class, class> class W, class Fn, class TA>
auto combineActions(Fn& f, const TA& t) {
  using I = IndexOf<platform::tagOf<TA>>;
  using A = platform::elemOf<TA>;
  using B = platform::elemOf<platform::ResultOf<Fn&, const I&, const A&>>;
  return ifoldMap(
      [&f](const I& i, const A& a) {
        return W<Tag, B>{platform::Functor<Tag>::fmap([](const B& b) { return platform::Lazy<B>::ready(b); }, f(i, a))};
      },
      t);
}
// The pairs in visiting order, through the instance's ifoldl or its ifoldr.
template <bool ThroughLeftFold, class TA>
auto pairsThrough(const TA& t) {
  using I = IndexOf<platform::tagOf<TA>>;
  using A = platform::elemOf<TA>;
  using Ps = std::vector<std::pair<I, A>>;
  if constexpr (ThroughLeftFold) {
    return ifoldl([](const I& i, Ps acc, const A& a) { acc.emplace_back(i, a); return acc; }, Ps(), t);
  } else {
    Ps back = ifoldr([](const I& i, const A& a, Ps acc) { acc.emplace_back(i, a); return acc; }, Ps(), t);
    return Ps(back.rbegin(), back.rend());
  }
}
// return_(z) bound through step(pair, acc) for each pair of xs, from the first pair or
// from the last.
template <class Tag, class Step, class B, class Xs>
auto chainM(Step step, B z, Xs xs, bool fromLast) {
  using MB = decltype(platform::Monad<Tag>::return_(z));
  if constexpr (platform::defersBind<Tag>) {
    const std::size_t n = xs.size();
    return platform::loopFoldM<Tag>(
        n, std::move(z),
        [step = platform::detail::HeldCall<Step>{std::move(step)}, xs = std::move(xs), fromLast](
            B&& acc, std::size_t k) -> MB { return step.fn(xs[fromLast ? xs.size() - 1 - k : k], std::move(acc)); });
  } else {
    auto shared = std::make_shared<Step>(std::move(step));
    MB acc = platform::Monad<Tag>::return_(std::move(z));
    for (std::size_t n = 0; n < xs.size(); ++n) {
      const auto& p = xs[fromLast ? xs.size() - 1 - n : n];
      acc = platform::Monad<Tag>::bind(std::move(acc), [shared, p](const B& b) -> MB { return (*shared)(p, b); });
    }
    return acc;
  }
}
// The effect loop over the (index, element) pairs, f(i, a) at each, the results dropped.
template <class Tag, class Fn, class Ps>
auto pairsLoop_(Fn&& f, Ps pairs) {
  const std::size_t n = pairs.size();
  return platform::loopEachM<Tag>(
      n, [f = platform::detail::HeldCall<std::decay_t<Fn>>{std::forward<Fn>(f)}, pairs = std::move(pairs)](
             std::size_t k) -> decltype(auto) { return f.fn(pairs[k].first, pairs[k].second); });
}
}  // namespace detail

// Runs f(i, a) for every element in visiting order and yields Unit: the actions combined
// by `*>` in the Traversed monoid, the result replaced by Unit.
template <class G = void, class Fn, class TA>
auto itraverse_(Fn&& f, const TA& t) {
  using Tag = detail::EffectTag<G, Fn, TA>;
  if constexpr (platform::defersBind<Tag>) {
    return detail::pairsLoop_<Tag>(std::forward<Fn>(f), itoList(t));
  } else {
    auto combined = detail::combineActions<Tag, Traversed>(f, t);
    return platform::Functor<Tag>::replace(Unit{}, std::move(combined.getTraversed));
  }
}
template <class G = void, class TA, class Fn>
auto ifor_(const TA& t, Fn&& f) {
  return itraverse_<G>(std::forward<Fn>(f), t);
}
// The monadic twin: actions combined by `>>` in the Sequenced monoid.
template <class M = void, class Fn, class TA>
auto imapM_(Fn&& f, const TA& t) {
  using Tag = detail::EffectTag<M, Fn, TA>;
  if constexpr (platform::defersBind<Tag>) {
    return detail::pairsLoop_<Tag>(std::forward<Fn>(f), itoList(t));
  } else {
    auto combined = detail::combineActions<Tag, Sequenced>(f, t);
    return platform::Monad<Tag>::bind(std::move(combined.getSequenced),
                                      [](const auto&) { return platform::Monad<Tag>::return_(Unit{}); });
  }
}
template <class M = void, class TA, class Fn>
auto iforM_(const TA& t, Fn&& f) {
  return imapM_<M>(std::forward<Fn>(f), t);
}

namespace detail {
template <class M, class Fn, class B, class TA>
using FoldMTag = std::conditional_t<
    std::is_void_v<M>,
    platform::tagOf<platform::ResultOf<Fn&, const IndexOf<platform::tagOf<TA>>&, const platform::elemOf<TA>&, const B&>>, M>;
template <class M, class Fn, class B, class TA>
using FoldLMTag = std::conditional_t<
    std::is_void_v<M>,
    platform::tagOf<platform::ResultOf<Fn&, const IndexOf<platform::tagOf<TA>>&, const B&, const platform::elemOf<TA>&>>, M>;
}  // namespace detail

// The final accumulator of f(i, a, acc) run from the last element to the first (the pairs
// taken through the instance's ifoldl).
template <class M = void, class Fn, class B, class TA>
auto ifoldrM(Fn&& f, B z, const TA& t) {
  using Tag = detail::FoldMTag<M, Fn, B, TA>;
  auto step = [f = std::decay_t<Fn>(std::forward<Fn>(f))](const auto& p, auto&& b) {
    return f(p.first, p.second, std::forward<decltype(b)>(b));
  };
  return detail::chainM<Tag>(std::move(step), std::move(z), detail::pairsThrough<true>(t), true);
}
// The final accumulator of f(i, acc, a) run from the first element to the last (the pairs
// taken through the instance's ifoldr).
template <class M = void, class Fn, class B, class TA>
auto ifoldlM(Fn&& f, B z, const TA& t) {
  using Tag = detail::FoldLMTag<M, Fn, B, TA>;
  auto step = [f = std::decay_t<Fn>(std::forward<Fn>(f))](const auto& p, auto&& b) {
    return f(p.first, std::forward<decltype(b)>(b), p.second);
  };
  return detail::chainM<Tag>(std::move(step), std::move(z), detail::pairsThrough<false>(t), false);
}

// The (index, element) pairs in visiting order, through the instance's ifoldr, or its own
// `itoList` where it gives one (a rose tree's gathers each path once).
template <class TA>
auto itoList(const TA& t) {
  if constexpr (requires { FoldableWithIndex<platform::tagOf<TA>>::itoList(t); })
    return FoldableWithIndex<platform::tagOf<TA>>::itoList(t);
  else
    return detail::pairsThrough<false>(t);
}

}  // namespace ordix
