#pragma once
// `TraversableWithIndex` and the traversals written once over it: `ifor`, `imapM`,
// `iforM`, and the accumulating traversals `imapAccumL` (the accumulator flowing from the
// first element to the last) and `imapAccumR` (from the last to the first, the container
// rebuilt in its own order); also `imapDefault` and `ifoldMapDefault`.
//
// The accumulating traversals thread the accumulator in the order in which `itraverse`
// runs its element actions, and use no stack per element.
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <ordix/Data/Foldable/WithIndex.hpp>
#include <ordix/WithIndex.hpp>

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

}  // namespace ordix

namespace ordix::detail {
// The writer applicative the accumulating traversals run in: a value and the rope of the
// element ordinals whose actions made it, combined left to right; values are moved through,
// so traversing a vector stays linear.
template <class A>
struct Ordered {
  Rope<std::size_t> order;
  A value;
};
struct OrderedTag {
  template <class A>
  using apply = Ordered<A>;
};
}  // namespace ordix::detail

namespace platform {
template <class A>
struct TagOf<ordix::detail::Ordered<A>> {
  using type = ordix::detail::OrderedTag;
  using elem = A;
};
template <>
struct Functor<ordix::detail::OrderedTag> : FunctorBase<ordix::detail::OrderedTag, Functor<ordix::detail::OrderedTag>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, ordix::detail::Ordered<A> m) {
    using B = ResultOf<Fn&, A>;
    return ordix::detail::Ordered<B>{std::move(m.order), f(std::move(m.value))};
  }
};
template <>
struct Applicative<ordix::detail::OrderedTag>
    : ApplicativeBase<ordix::detail::OrderedTag, Applicative<ordix::detail::OrderedTag>> {
  template <class A>
  static auto pure(A&& a) {
    return ordix::detail::Ordered<std::decay_t<A>>{{}, std::forward<A>(a)};
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, ordix::detail::Ordered<A> a, ordix::detail::Ordered<B> b) {
    using C = ResultOf<Fn&, A, B>;
    auto order = Semigroup<ordix::detail::Rope<std::size_t>>::sappend(std::move(a.order), std::move(b.order));
    return ordix::detail::Ordered<C>{std::move(order), f(std::move(a.value), std::move(b.value))};
  }
};
}  // namespace platform

namespace ordix {

namespace detail {
// The accumulating traversal in three stack-safe passes, giving what the state applicative
// gives: (1) itraverse in the Ordered applicative, each element recording its ordinal, which yields the order in which the traversal runs its element
// actions and a container of ordinals; (2) the accumulator threaded through the elements
// in that order (or in the opposite order); (3) the ordinals replaced by the new elements.
template <bool FromLast, class Fn, class S, class TA>
auto imapAccum(Fn& f, S s, const TA& t) {
  using F = platform::tagOf<TA>;
  using I = IndexOf<F>;
  using A = platform::elemOf<TA>;
  using B = typename platform::ResultOf<Fn&, const I&, S, const A&>::second_type;
  using Order = Rope<std::size_t>;
  using Tag = OrderedTag;
  std::vector<std::pair<I, A>> elements;  // copies: a traversal may hand out temporaries
  auto ordinals = TraversableWithIndex<F>::template itraverse<Tag>(
      [&elements](const I& i, const A& a) {
        const std::size_t k = elements.size();
        elements.emplace_back(i, a);
        return Ordered<std::size_t>{Order::one(k), k};
      },
      t);
  const std::vector<std::size_t> order = ordinals.order.flatten();
  std::vector<std::optional<B>> results(elements.size());
  for (std::size_t n = 0; n < order.size(); ++n) {
    const std::size_t k = order[FromLast ? order.size() - 1 - n : n];
    auto [next, b] = f(elements[k].first, std::move(s), elements[k].second);
    s = std::move(next);
    results[k].emplace(std::move(b));
  }
  // Shared: an on-demand container maps its ordinals later.
  auto shared = std::make_shared<const std::vector<std::optional<B>>>(std::move(results));
  auto rebuilt = platform::Functor<F>::fmap([shared](std::size_t k) { return *(*shared)[k]; }, ordinals.value);
  return std::pair<S, decltype(rebuilt)>(std::move(s), std::move(rebuilt));
}
}  // namespace detail

// f(i, acc, a) gives (new acc, new element); the result is (final acc, new container).
template <class Fn, class S, class TA>
auto imapAccumL(Fn&& f, S s, const TA& t) {
  return detail::imapAccum<false>(f, std::move(s), t);
}
template <class Fn, class S, class TA>
auto imapAccumR(Fn&& f, S s, const TA& t) {
  return detail::imapAccum<true>(f, std::move(s), t);
}

}  // namespace ordix
