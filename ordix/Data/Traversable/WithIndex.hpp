#pragma once
// `TraversableWithIndex` and the traversals written once over it: `ifor`, `imapM`,
// `iforM`, and the accumulating traversals `imapAccumL` (the accumulator flowing from the
// first element to the last) and `imapAccumR` (from the last to the first, the container
// rebuilt in its own order); also `imapDefault` and `ifoldMapDefault`.
//
// The accumulating traversals run `itraverse` in a state applicative of functions, so
// their stack depth grows with the element count as the platform's own traversals in a
// function-based applicative do.
#include <functional>
#include <utility>

#include <ordix/Data/Foldable/WithIndex.hpp>
#include <ordix/WithIndex.hpp>
#include <platform/Control/Applicative/Backwards.hpp>

namespace ordix {

template <class G = void, class TA, class Fn>
auto ifor(const TA& t, Fn&& f) {
  return itraverse<G>(std::forward<Fn>(f), t);
}
template <class M = void, class Fn, class TA>
auto imapM(Fn&& f, const TA& t) {
  return itraverse<M>(std::forward<Fn>(f), t);
}
template <class M = void, class TA, class Fn>
auto iforM(const TA& t, Fn&& f) {
  return itraverse<M>(std::forward<Fn>(f), t);
}

namespace detail {
// One state step: from the accumulator on entry to the value and the accumulator on exit.
template <class S, class A>
struct StateStep {
  std::function<std::pair<A, S>(S)> run;
};
template <class S>
struct StateStepTag {
  template <class A>
  using apply = StateStep<S, A>;
};
}  // namespace detail
}  // namespace ordix

namespace platform {
template <class S, class A>
struct TagOf<ordix::detail::StateStep<S, A>> {
  using type = ordix::detail::StateStepTag<S>;
  using elem = A;
};
template <class S>
struct Functor<ordix::detail::StateStepTag<S>> : FunctorBase<ordix::detail::StateStepTag<S>, Functor<ordix::detail::StateStepTag<S>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const ordix::detail::StateStep<S, A>& m) {
    using B = ResultOf<Fn&, const A&>;
    return ordix::detail::StateStep<S, B>{[f = std::decay_t<Fn>(std::forward<Fn>(f)), m](S s) {
      auto [a, s2] = m.run(std::move(s));
      return std::pair<B, S>(f(a), std::move(s2));
    }};
  }
};
template <class S>
struct Applicative<ordix::detail::StateStepTag<S>>
    : ApplicativeBase<ordix::detail::StateStepTag<S>, Applicative<ordix::detail::StateStepTag<S>>> {
  template <class A>
  static auto pure(A&& a) {
    using T = std::decay_t<A>;
    return ordix::detail::StateStep<S, T>{[a = T(std::forward<A>(a))](S s) { return std::pair<T, S>(a, std::move(s)); }};
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const ordix::detail::StateStep<S, A>& l, const ordix::detail::StateStep<S, B>& r) {
    using C = ResultOf<Fn&, const A&, const B&>;
    return ordix::detail::StateStep<S, C>{[f = std::decay_t<Fn>(std::forward<Fn>(f)), l, r](S s) {
      auto [a, middle] = l.run(std::move(s));
      auto [b, exit] = r.run(std::move(middle));
      return std::pair<C, S>(f(a, b), std::move(exit));
    }};
  }
};
}  // namespace platform

namespace ordix {

namespace detail {
template <class S, class B, class Fn, class I, class A>
StateStep<S, B> accumStep(Fn& f, const I& i, const A& a) {
  return {[&f, i, p = &a](S s) {
    auto [s2, b] = f(i, std::move(s), *p);
    return std::pair<B, S>(std::move(b), std::move(s2));
  }};
}
}  // namespace detail

// f(i, acc, a) gives (new acc, new element); the result is (final acc, new container).
template <class Fn, class S, class TA>
auto imapAccumL(Fn&& f, S s, const TA& t) {
  using I = IndexOf<platform::tagOf<TA>>;
  using A = platform::elemOf<TA>;
  using B = typename platform::ResultOf<Fn&, const I&, S, const A&>::second_type;
  auto steps = TraversableWithIndex<platform::tagOf<TA>>::template itraverse<detail::StateStepTag<S>>(
      [&f](const I& i, const A& a) { return detail::accumStep<S, B>(f, i, a); }, t);
  auto [container, final] = steps.run(std::move(s));
  return std::pair<S, decltype(container)>(std::move(final), std::move(container));
}
template <class Fn, class S, class TA>
auto imapAccumR(Fn&& f, S s, const TA& t) {
  using I = IndexOf<platform::tagOf<TA>>;
  using A = platform::elemOf<TA>;
  using B = typename platform::ResultOf<Fn&, const I&, S, const A&>::second_type;
  using Tag = detail::StateStepTag<S>;
  auto steps = TraversableWithIndex<platform::tagOf<TA>>::template itraverse<platform::BackwardsTag<Tag>>(
      [&f](const I& i, const A& a) { return platform::Backwards<Tag, B>{detail::accumStep<S, B>(f, i, a)}; }, t);
  auto [container, final] = steps.forwards.run(std::move(s));
  return std::pair<S, decltype(container)>(std::move(final), std::move(container));
}

}  // namespace ordix
