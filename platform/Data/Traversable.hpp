#pragma once
// Traversals: `traverse`, `sequenceA`, `mapM` and `sequence`, each defaulting to the other
// of the pair traverse/sequenceA (an instance gives one). The applicative is deduced from
// the result type of the function (`traverse(f, xs)` with f returning an optional value
// traverses in the optional applicative); where that cannot work (a function whose result
// has no tag, or sequencing a structure of plain values) it is given explicitly:
// `traverse<MaybeTag>(f, xs)`. Effects run from the first element to the last.
#include <utility>
#include <vector>

#include <platform/Control/Applicative.hpp>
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
  template <class G, class TGA>
  static auto sequenceA(const TGA& t, detail::DefaultSlot = {}) {
    return Self::template traverse<G>([](const auto& x) { return x; }, t);
  }
};
template <class T>
concept TraversableInstance = Traversable<T>::isInstance;

namespace detail {
template <class G, class Fn, class TA>
using TraverseTag = std::conditional_t<std::is_void_v<G>, tagOf<ResultOf<Fn&, const elemOf<TA>&>>, G>;
}

template <class G = void, class Fn, class TA>
auto traverse(Fn&& f, const TA& t) {
  return Traversable<tagOf<TA>>::template traverse<detail::TraverseTag<G, Fn, TA>>(std::forward<Fn>(f), t);
}
template <class G = void, class TA, class Fn>
auto forM(const TA& t, Fn&& f) {
  return traverse<G>(std::forward<Fn>(f), t);
}
template <class G = void, class TGA>
auto sequenceA(const TGA& t) {
  using Tag = std::conditional_t<std::is_void_v<G>, tagOf<elemOf<TGA>>, G>;
  return Traversable<tagOf<TGA>>::template sequenceA<Tag>(t);
}
template <class G = void, class Fn, class TA>
auto mapM(Fn&& f, const TA& t) {
  return traverse<G>(std::forward<Fn>(f), t);
}
template <class G = void, class TGA>
auto sequence(const TGA& t) {
  return sequenceA<G>(t);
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

// Traverses a range into a vector. The optional and Either applicatives stop at the first
// failure, as their combination never looks past it (so f is not called on later
// elements); every other applicative combines element by element.
template <class G, class Fn, class It>
auto traverseRange(Fn& f, It first, It last, std::size_t n) {
  using GB = ResultOf<Fn&, decltype(*first)>;
  using B = elemOf<GB>;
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
  } else {
    auto acc = Applicative<G>::pure(std::move(out));
    for (; first != last; ++first) acc = Applicative<G>::liftA2(PushBack{}, std::move(acc), f(*first));
    return acc;
  }
}
}  // namespace detail

template <>
struct Traversable<VectorTag> : TraversableBase<VectorTag, Traversable<VectorTag>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const std::vector<A>& xs) {
    return detail::traverseRange<G>(f, xs.begin(), xs.end(), xs.size());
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
    using B = elemOf<ResultOf<Fn&, const V&>>;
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
    auto head = f(xs.head);
    auto rest = detail::traverseRange<G>(f, xs.tail.begin(), xs.tail.end(), xs.tail.size());
    return Applicative<G>::liftA2(
        [](auto&& h, auto&& t) { return NonEmpty<B>(std::forward<decltype(h)>(h), std::forward<decltype(t)>(t)); },
        std::move(head), std::move(rest));
  }
};
template <>
struct Traversable<ZipListTag> : TraversableBase<ZipListTag, Traversable<ZipListTag>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const ZipList<A>& xs) {
    using B = elemOf<ResultOf<Fn&, const A&>>;
    if (xs.repeated) error("traverse: endless ZipList");
    return Functor<G>::fmap([](auto&& v) { return ZipList<B>{std::forward<decltype(v)>(v), std::nullopt}; },
                            detail::traverseRange<G>(f, xs.getZipList.begin(), xs.getZipList.end(), xs.getZipList.size()));
  }
};

}  // namespace platform
