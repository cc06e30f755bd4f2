#pragma once
// Traversals: `traverse`, `sequenceA`, `mapM` and `sequence`, each defaulting to the other
// of the pair traverse/sequenceA (an instance gives one). The applicative is deduced from
// the result type of the function (`traverse(f, xs)` with f returning an optional value
// traverses in the optional applicative); where that cannot work (a function whose result
// has no tag, or sequencing a structure of plain values) it is given explicitly:
// `traverse<MaybeTag>(f, xs)`. Effects run from the first element to the last.
//
// Over a computation type whose binds wait for the run (`defersBind`: IO, ST, Program, the
// transformers over them) the traversals of vectors, maps, non-empty lists and zip lists
// are one loop of the platform (`loopGatherM`): the structure is held by the computation
// (moved in when given as an rvalue, else copied once), f(x) is called when the step
// before it has run, and the results are gathered into one vector that no step copies, so
// any length runs in constant stack and linear time. Other applicatives combine element by
// element, moving what has been gathered from step to step.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <platform/Control/Applicative.hpp>
#include <platform/Control/Monad/Loop.hpp>
#include <platform/Data/Foldable.hpp>

namespace platform {

template <class T>
struct Traversable {};

template <class T, class Self>
struct TraversableBase {
  static constexpr bool isInstance = true;
  template <class G, class Fn, class TA>
  static auto traverse(Fn&& f, const TA& t, detail::DefaultSlot = {}) {
    static_assert(!requires { Self::template sequenceA<G>(t, detail::DefaultSlot{}); },
                  "a Traversable instance must define traverse or sequenceA");
    return Self::template sequenceA<G>(Functor<T>::fmap(std::forward<Fn>(f), t));
  }
  // Each computation is handed over as it is: a loop runs it where the structure it holds
  // keeps it (a structure of move-only computations is moved in).
  template <class G, class TGA>
  static auto sequenceA(TGA&& t, detail::DefaultSlot = {}) {
    return Self::template traverse<G>(detail::SameElement{}, std::forward<TGA>(t));
  }
};
template <class T>
concept TraversableInstance = Traversable<T>::isInstance;

namespace detail {
template <class G, class Fn, class TA>
using TraverseTag = std::conditional_t<std::is_void_v<G>, tagOf<ResultOf<Fn&, const elemOf<TA>&>>, G>;
}

template <class G = void, class Fn, class TA>
auto traverse(Fn&& f, TA&& t) {
  using T = std::remove_cvref_t<TA>;
  return Traversable<tagOf<T>>::template traverse<detail::TraverseTag<G, Fn, T>>(std::forward<Fn>(f),
                                                                                 std::forward<TA>(t));
}
template <class G = void, class TA, class Fn>
auto forM(TA&& t, Fn&& f) {
  return traverse<G>(std::forward<Fn>(f), std::forward<TA>(t));
}
template <class G = void, class TGA>
auto sequenceA(TGA&& t) {
  using T = std::remove_cvref_t<TGA>;
  using Tag = std::conditional_t<std::is_void_v<G>, tagOf<elemOf<T>>, G>;
  return Traversable<tagOf<T>>::template sequenceA<Tag>(std::forward<TGA>(t));
}
template <class G = void, class Fn, class TA>
auto mapM(Fn&& f, TA&& t) {
  return traverse<G>(std::forward<Fn>(f), std::forward<TA>(t));
}
template <class G = void, class TGA>
auto sequence(TGA&& t) {
  return sequenceA<G>(std::forward<TGA>(t));
}

namespace detail {
// Appends one traversed element to the vector built so far: moves when it may.
struct PushBack {
  template <class V, class B>
  auto operator()(V&& v, B&& b) const {
    std::decay_t<V> out = std::forward<V>(v);
    out.push_back(std::forward<B>(b));
    return out;
  }
};
template <class G>
inline constexpr bool isEitherTag = false;
template <class L>
inline constexpr bool isEitherTag<EitherTag<L>> = true;
// The gathered vector as the loop's value.
struct GatheredVector {
  template <class B>
  std::vector<B> operator()(std::vector<B>&& v) const {
    return std::move(v);
  }
};

// An applicative that combines a whole vector of its computations at once:
// `Applicative<G>::gatherAll(std::vector<GB>&&)` gives what combining them one by one from
// the first gives (G of the vector of their values), without the nesting or the copying of
// the gathered vector at every step that the element-by-element combination costs there.
template <class G, class GB>
concept GathersAll = requires(std::vector<GB>&& v) { Applicative<G>::gatherAll(std::move(v)); };

// Traverses a range into a vector. The optional and Either applicatives stop at the first
// failure, as their combination never looks past it (so f is not called on later
// elements). Over a type whose binds wait for the run, f's computations are made here (the
// range and f are the caller's, alive only now) and one loop that holds them runs them in
// order; an applicative that gathers (`GathersAll`) is handed all of f's computations,
// made first to last; every other applicative combines element by element.
template <class G, class Fn, class It>
auto traverseRange(Fn& f, It first, It last, std::size_t n) {
  using GB = ResultOf<Fn&, decltype(*first)>;
  using B = elemOf<GB>;
  if constexpr (defersBind<G>) {
    std::vector<GB> actions;
    actions.reserve(n);
    for (; first != last; ++first) actions.push_back(f(*first));
    const std::size_t count = actions.size();
    return loopGatherM<G>(
        count, [actions = std::move(actions)](std::size_t i) -> const GB& { return actions[i]; }, GatheredVector{});
  } else {
    std::vector<B> out;
    out.reserve(n);
    if constexpr (std::is_same_v<G, MaybeTag> && std::is_same_v<GB, std::optional<B>>) {
      for (; first != last; ++first) {
        std::optional<B> y = f(*first);
        if (!y) return std::optional<std::vector<B>>();
        out.push_back(std::move(*y));
      }
      return std::optional<std::vector<B>>(std::move(out));
    } else if constexpr (isEitherTag<G> && std::is_same_v<GB, Apply<G, B>>) {
      using R = Apply<G, std::vector<B>>;
      for (; first != last; ++first) {
        GB y = f(*first);
        if (y.isLeft()) return R::left(y.leftValue());
        out.push_back(y.rightValue());
      }
      return R::right(std::move(out));
    } else if constexpr (GathersAll<G, std::decay_t<GB>>) {
      std::vector<std::decay_t<GB>> actions;
      actions.reserve(n);
      for (; first != last; ++first) actions.push_back(f(*first));
      return Applicative<G>::gatherAll(std::move(actions));
    } else {
      auto acc = Applicative<G>::pure(std::move(out));
      for (; first != last; ++first) acc = Applicative<G>::liftA2(PushBack{}, std::move(acc), f(*first));
      return acc;
    }
  }
}

// The loop of a traversal over a computation type whose binds wait for the run: `held`
// (a vector or a non-empty list, indexed by position) is kept by the computation, f(held[i])
// is step i, and finish turns the gathered results into the traversal's value.
template <class G, class Fn, class Held, class Finish>
auto traverseLoop(Fn&& f, Held held, Finish finish) {
  const std::size_t n = held.size();
  return loopGatherM<G>(n,
                        [f = HeldCall<std::decay_t<Fn>>{std::forward<Fn>(f)}, held = std::move(held)](
                            std::size_t i) -> decltype(auto) { return f.fn(held[i]); },
                        std::move(finish));
}
// The same over a map, walked in key order, the results gathered under the same keys;
// at(kv) is the step of the entry kv.
template <class G, class Map, class At>
auto traverseMapLoop(Map m, At at) {
  using K = typename Map::key_type;
  using B = elemOf<std::invoke_result_t<const At&, const typename Map::value_type&>>;
  using Out = std::map<K, B, typename Map::key_compare>;
  struct Acc {
    Out out;
    typename Map::const_iterator next;
  };
  auto held = std::make_shared<const Map>(std::move(m));
  return loopM<G, B, Out>([held] { return Acc{Out(), held->begin()}; },
                          [held, at = std::move(at)](Acc& a, std::size_t) -> decltype(auto) { return at(*a.next); },
                          [held](const Acc& a, std::size_t) { return a.next != held->end(); },
                          [](Acc& a, std::size_t, auto&& b) {
                            a.out.emplace_hint(a.out.end(), a.next->first, std::forward<decltype(b)>(b));
                            ++a.next;
                          },
                          [](Acc&& a) { return std::move(a.out); });
}
template <class G, class Fn, class Xs>
auto traverseVector(Fn&& f, Xs&& xs) {
  if constexpr (defersBind<G>)
    return traverseLoop<G>(std::forward<Fn>(f), std::vector(std::forward<Xs>(xs)), GatheredVector{});
  else
    return traverseRange<G>(f, xs.begin(), xs.end(), xs.size());
}
template <class G, class Fn, class M>
auto traverseMap(Fn&& f, M&& m) {
  using Map = std::remove_cvref_t<M>;
  using K = typename Map::key_type;
  using C = typename Map::key_compare;
  using B = elemOf<ResultOf<Fn&, const typename Map::mapped_type&>>;
  if constexpr (defersBind<G>) {
    return traverseMapLoop<G>(Map(std::forward<M>(m)), [f = HeldCall<std::decay_t<Fn>>{std::forward<Fn>(f)}](
                                                           const auto& kv) -> decltype(auto) { return f.fn(kv.second); });
  } else if constexpr (GathersAll<G, std::decay_t<ResultOf<Fn&, const typename Map::mapped_type&>>>) {
    auto keys = std::make_shared<std::vector<K>>();
    std::vector<std::decay_t<ResultOf<Fn&, const typename Map::mapped_type&>>> actions;
    for (const auto& [k, v] : m) {
      keys->push_back(k);
      actions.push_back(f(v));
    }
    return Functor<G>::fmap([keys = std::shared_ptr<const std::vector<K>>(std::move(keys)), cmp = m.key_comp()](
                                const std::vector<B>& vs) {
      std::map<K, B, C> out(cmp);
      for (std::size_t i = 0; i < keys->size(); ++i) out.emplace_hint(out.end(), (*keys)[i], vs[i]);
      return out;
    }, Applicative<G>::gatherAll(std::move(actions)));
  } else {
    auto acc = Applicative<G>::pure(std::map<K, B, C>());
    for (const auto& [k, v] : m)
      acc = Applicative<G>::liftA2(
          [key = k](auto&& mm, auto&& b) {
            std::map<K, B, C> out = std::forward<decltype(mm)>(mm);
            out.emplace_hint(out.end(), key, std::forward<decltype(b)>(b));
            return out;
          },
          std::move(acc), f(v));
    return acc;
  }
}
}  // namespace detail

template <>
struct Traversable<VectorTag> : TraversableBase<VectorTag, Traversable<VectorTag>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const std::vector<A>& xs) {
    return detail::traverseVector<G>(std::forward<Fn>(f), xs);
  }
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, std::vector<A>&& xs) {
    return detail::traverseVector<G>(std::forward<Fn>(f), std::move(xs));
  }
};
template <>
struct Traversable<MaybeTag> : TraversableBase<MaybeTag, Traversable<MaybeTag>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const std::optional<A>& m) {
    using B = elemOf<ResultOf<Fn&, const A&>>;
    if (!m) return Applicative<G>::pure(std::optional<B>());
    return Functor<G>::fmap([](auto&& b) { return std::optional<B>(std::forward<decltype(b)>(b)); }, f(*m));
  }
};
template <class X>
struct Traversable<PairTag<X>> : TraversableBase<PairTag<X>, Traversable<PairTag<X>>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const std::pair<X, A>& p) {
    using B = elemOf<ResultOf<Fn&, const A&>>;
    return Functor<G>::fmap([x = p.first](auto&& b) { return std::pair<X, B>(x, std::forward<decltype(b)>(b)); },
                            f(p.second));
  }
};
template <class K>
struct Traversable<MapTag<K>> : TraversableBase<MapTag<K>, Traversable<MapTag<K>>> {
  template <class G, class Fn, class V, class C>
  static auto traverse(Fn&& f, const std::map<K, V, C>& m) {
    return detail::traverseMap<G>(std::forward<Fn>(f), m);
  }
  template <class G, class Fn, class V, class C>
  static auto traverse(Fn&& f, std::map<K, V, C>&& m) {
    return detail::traverseMap<G>(std::forward<Fn>(f), std::move(m));
  }
};
template <class L>
struct Traversable<EitherTag<L>> : TraversableBase<EitherTag<L>, Traversable<EitherTag<L>>> {
  template <class G, class Fn, class R>
  static auto traverse(Fn&& f, const Either<L, R>& e) {
    using B = elemOf<ResultOf<Fn&, const R&>>;
    if (e.isLeft()) return Applicative<G>::pure(Either<L, B>::left(e.leftValue()));
    return Functor<G>::fmap([](auto&& b) { return Either<L, B>::right(std::forward<decltype(b)>(b)); }, f(e.rightValue()));
  }
};
template <>
struct Traversable<NonEmptyTag> : TraversableBase<NonEmptyTag, Traversable<NonEmptyTag>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const NonEmpty<A>& xs) {
    using B = elemOf<ResultOf<Fn&, const A&>>;
    if constexpr (defersBind<G>) {
      return detail::traverseLoop<G>(std::forward<Fn>(f), xs, [](std::vector<B>&& v) {
        std::vector<B> tail(std::make_move_iterator(v.begin() + 1), std::make_move_iterator(v.end()));
        return NonEmpty<B>(std::move(v.front()), std::move(tail));
      });
    } else {
      auto head = f(xs.head);
      auto rest = detail::traverseRange<G>(f, xs.tail.begin(), xs.tail.end(), xs.tail.size());
      return Applicative<G>::liftA2(
          [](auto&& h, auto&& t) { return NonEmpty<B>(std::forward<decltype(h)>(h), std::forward<decltype(t)>(t)); },
          std::move(head), std::move(rest));
    }
  }
};
template <>
struct Traversable<ZipListTag> : TraversableBase<ZipListTag, Traversable<ZipListTag>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const ZipList<A>& xs) {
    using B = elemOf<ResultOf<Fn&, const A&>>;
    if (xs.repeated) error("traverse: endless ZipList");
    auto asZipList = [](auto&& v) { return ZipList<B>{std::vector<B>(std::forward<decltype(v)>(v)), std::nullopt}; };
    if constexpr (defersBind<G>)
      return detail::traverseLoop<G>(std::forward<Fn>(f), xs.getZipList, asZipList);
    else
      return Functor<G>::fmap(asZipList, detail::traverseRange<G>(f, xs.getZipList.begin(), xs.getZipList.end(),
                                                                  xs.getZipList.size()));
  }
};

}  // namespace platform
