#pragma once
// The element queue with a cached minimum: the size and the least element kept outside a
// plain binomial queue (the rest), so emptiness, size and minimum never touch the forest.
// Operations that need the element order take its trait as the first template argument
// (default `platform::Ord<T>`); comparisons go through its `le` (x <= m, new element first;
// m1 <= m2, first queue first), so a new element equal to the cached minimum takes its
// place and a union of equal minima keeps the first queue's.
#include <heapra/BinomialQueue/Internals.hpp>

namespace heapra {

template <class T>
struct MinQueue {
  Int size = 0;                      // 0 exactly for the empty queue
  std::optional<T> minimum;          // present exactly when size > 0
  binomialqueue::MinQueue<T> rest;   // every element but the minimum
};

namespace detail {
template <class T>
MinQueue<T> fromExtracted(binomialqueue::forest::MExtract<T> e) {
  if (!e) return {};
  Int n = 1 + binomialqueue::forest::size(e->rest);
  return MinQueue<T>{n, std::move(e->minimum), {std::move(e->rest)}};
}
}  // namespace detail

template <class T>
MinQueue<T> empty() {
  return {};
}
template <class T>
bool null(const MinQueue<T>& q) {
  return q.size == 0;
}
template <class T>
Int size(const MinQueue<T>& q) {
  return q.size;
}
template <class T>
std::optional<T> getMin(const MinQueue<T>& q) {
  return q.minimum;
}
template <class T>
MinQueue<T> singleton(T x) {
  return MinQueue<T>{1, std::move(x), {}};
}

template <class O = void, class T>
MinQueue<T> insert(T x, MinQueue<T> q) {
  using Or = OrderOr<O, T>;
  if (!q.minimum) return singleton(std::move(x));
  if (Or::le(x, *q.minimum))
    return MinQueue<T>{q.size + 1, std::move(x), binomialqueue::insertMinQ(std::move(*q.minimum), std::move(q.rest))};
  return MinQueue<T>{q.size + 1, std::move(*q.minimum), binomialqueue::insert<Or>(std::move(x), std::move(q.rest))};
}
// The caller promises x <= every element of q.
template <class T>
MinQueue<T> insertMinQ(T x, MinQueue<T> q) {
  if (!q.minimum) return singleton(std::move(x));
  return MinQueue<T>{q.size + 1, std::move(x), binomialqueue::insertMinQ(std::move(*q.minimum), std::move(q.rest))};
}
template <class T>
MinQueue<T> insertMinQPrime(T x, MinQueue<T> q) {
  return insertMinQ(std::move(x), std::move(q));
}
// The caller promises every element of q <= x.
template <class T>
MinQueue<T> insertMaxQPrime(T x, MinQueue<T> q) {
  if (!q.minimum) return singleton(std::move(x));
  return MinQueue<T>{q.size + 1, std::move(*q.minimum), binomialqueue::insertMaxQPrime(std::move(x), std::move(q.rest))};
}

// The larger minimum is carried into the sum of the two forests, so that the result keeps
// the smaller one (the first queue's on a tie). The first queue is the result itself: its
// size, its minimum (the second's when that is smaller) and its forest are updated in place.
template <class O = void, class T>
[[gnu::always_inline]] inline MinQueue<T> union_(MinQueue<T> a, MinQueue<T> b) {
  using Or = OrderOr<O, T>;
  // The second forest's first node is read first once the minima are compared: start
  // loading it now.
  __builtin_prefetch(b.rest.forest.get());
  if (!a.minimum) return b;
  if (!b.minimum) return a;
  const bool first = Or::le(*a.minimum, *b.minimum);
  binomialqueue::Kids<T> carried =
      binomialqueue::forest::box(binomialqueue::BinomTree<T>{std::move(first ? *b.minimum : *a.minimum), nullptr});
  if (!first) a.minimum.emplace(std::move(*b.minimum));
  a.size += b.size;
  a.rest.forest = binomialqueue::BinomForest<T>(
      binomialqueue::forest::addForestsOwned<Or>(carried.leak(), a.rest.forest.leak(), b.rest.forest.leak()));
  return a;
}
template <class O = void, class T>
MinQueue<T> unions(const std::vector<MinQueue<T>>& qs) {
  MinQueue<T> acc;
  for (const auto& q : qs) acc = union_<O>(std::move(acc), q);
  return acc;
}
template <class O = void, class T>
MinQueue<T> fromBare(binomialqueue::MinQueue<T> b) {
  return detail::fromExtracted(binomialqueue::forest::findAndExtractMin<OrderOr<O, T>>(std::move(b.forest)));
}
template <class O = void, class T>
MinQueue<T> fromList(const std::vector<T>& xs) {
  return fromBare<O>(binomialqueue::fromList<OrderOr<O, T>>(xs));
}
// The caller promises a non-decreasing list; no comparison is made.
template <class T>
MinQueue<T> fromAscList(const std::vector<T>& xs) {
  MinQueue<T> q;
  for (const T& x : xs) q = insertMaxQPrime(x, std::move(q));
  return q;
}
// The caller promises a non-increasing list: each element becomes the new minimum.
template <class T>
MinQueue<T> fromDescList(const std::vector<T>& xs) {
  MinQueue<T> q;
  for (const T& x : xs) q = insertMinQPrime(x, std::move(q));
  return q;
}

// The minimum and the queue without it (its remaining minimum found at once).
template <class O = void, class T>
std::optional<std::pair<T, MinQueue<T>>> minView(MinQueue<T> q) {
  using Or = OrderOr<O, T>;
  if (!q.minimum) return std::nullopt;
  auto e = binomialqueue::forest::findAndExtractMin<Or>(std::move(q.rest.forest));
  if (!e) return std::pair<T, MinQueue<T>>(std::move(*q.minimum), MinQueue<T>{});
  return std::pair<T, MinQueue<T>>(std::move(*q.minimum), MinQueue<T>{q.size - 1, std::move(e->minimum), {std::move(e->rest)}});
}

// Ascending elements followed by `tail`: the first cell is the cached minimum, every
// further cell costs one extraction when it is followed.
template <class O = void, class T>
platform::List<T> toAscListApp(const MinQueue<T>& q, platform::List<T> tail) {
  if (!q.minimum) return tail;
  return platform::List<T>::cons(*q.minimum, binomialqueue::toAscListApp<OrderOr<O, T>>(q.rest, std::move(tail)));
}
template <class O = void, class T>
platform::List<T> toAscList(const MinQueue<T>& q) {
  return toAscListApp<O>(q, platform::List<T>::nil());
}
template <class O = void, class T>
std::vector<T> ascVector(const MinQueue<T>& q) {
  std::vector<T> out;
  if (!q.minimum) return out;
  out.reserve(static_cast<std::size_t>(q.size));
  out.push_back(*q.minimum);
  for (T& x : binomialqueue::ascVector<OrderOr<O, T>>(q.rest)) out.push_back(std::move(x));
  return out;
}
// The whole queue is extracted before the list is returned.
template <class O = void, class T>
platform::List<T> toDescListApp(const MinQueue<T>& q, platform::List<T> tail) {
  if (!q.minimum) return tail;
  return binomialqueue::toDescListApp<OrderOr<O, T>>(q.rest, platform::List<T>::cons(*q.minimum, std::move(tail)));
}
template <class O = void, class T>
platform::List<T> toDescList(const MinQueue<T>& q) {
  return toDescListApp<O>(q, platform::List<T>::nil());
}
template <class O = void, class T, class F, class Z>
Z foldrAsc(F&& f, Z z, const MinQueue<T>& q) {
  return heapra::detail::foldrVec(f, std::move(z), ascVector<O>(q));
}
template <class O = void, class T, class F, class Z>
Z foldlAsc(F&& f, Z z, const MinQueue<T>& q) {
  return heapra::detail::foldlVec(f, std::move(z), ascVector<O>(q));
}
template <class O = void, class T, class F, class Z>
Z foldrDesc(F&& f, Z z, const MinQueue<T>& q) {
  return heapra::detail::foldrFromFront(f, std::move(z), ascVector<O>(q));
}

// Unordered access: the minimum first, then the rest in storage order.
template <class T>
std::vector<T> toVectorU(const MinQueue<T>& q) {
  std::vector<T> out;
  if (!q.minimum) return out;
  out.push_back(*q.minimum);
  binomialqueue::forest::walk(q.rest.forest, [&](const T& x) {
    out.push_back(x);
    return true;
  });
  return out;
}
template <class T>
platform::List<T> toListUApp(const MinQueue<T>& q, platform::List<T> tail) {
  return heapra::detail::consAll(toVectorU(q), std::move(tail));
}
template <class T>
platform::List<T> toListU(const MinQueue<T>& q) {
  return toListUApp(q, platform::List<T>::nil());
}
template <class T, class F, class Z>
Z foldrU(F&& f, Z z, const MinQueue<T>& q) {
  return heapra::detail::foldrVec(f, std::move(z), toVectorU(q));
}
template <class T, class F, class Z>
Z foldlU(F&& f, Z z, const MinQueue<T>& q) {
  return heapra::detail::foldlVec(f, std::move(z), toVectorU(q));
}
template <class T, class F, class Z>
Z foldlUPrime(F&& f, Z z, const MinQueue<T>& q) {
  return foldlU(f, std::move(z), q);
}
template <class M, class T, class F>
M foldMapU(F&& f, const MinQueue<T>& q) {
  return heapra::detail::foldMapVec<M>(f, toVectorU(q));
}

template <class O = void, class F, class T, class B = typename std::invoke_result_t<F&, const T&>::value_type>
MinQueue<B> mapMaybe(F f, const MinQueue<T>& q) {
  using Or = OrderOr<O, B>;
  if (!q.minimum) return {};
  auto y = f(*q.minimum);
  binomialqueue::MinQueue<B> r = binomialqueue::mapMaybe<Or>(f, q.rest);
  if (y) r = binomialqueue::insert<Or>(std::move(*y), std::move(r));
  return fromBare<Or>(std::move(r));
}
template <class OL = void, class OR = void, class F, class T, class E = std::invoke_result_t<F&, const T&>,
          class L = typename E::left_type, class R = typename E::right_type>
std::pair<MinQueue<L>, MinQueue<R>> mapEither(F f, const MinQueue<T>& q) {
  using OrL = OrderOr<OL, L>;
  using OrR = OrderOr<OR, R>;
  if (!q.minimum) return {};
  auto [ls, rs] = binomialqueue::mapEither<OrL, OrR>(f, q.rest);
  E e = f(*q.minimum);
  if (e.isLeft()) ls = binomialqueue::insert<OrL>(e.leftValue(), std::move(ls));
  else rs = binomialqueue::insert<OrR>(e.rightValue(), std::move(rs));
  return {fromBare<OrL>(std::move(ls)), fromBare<OrR>(std::move(rs))};
}
// Same shape, no comparison: the caller promises f keeps the order.
template <class F, class T, class B = std::decay_t<std::invoke_result_t<F&, const T&>>>
MinQueue<B> mapU(F f, const MinQueue<T>& q) {
  if (!q.minimum) return {};
  binomialqueue::MinQueue<B> r = binomialqueue::mapU(f, q.rest);
  B m = f(*q.minimum);
  return MinQueue<B>{q.size, std::move(m), std::move(r)};
}
template <class F, class T>
auto mapMonotonic(F f, const MinQueue<T>& q) {
  return mapU(std::move(f), q);
}
template <class T, class B>
B seqSpine(const MinQueue<T>&, B b) {
  return b;
}

template <class O, class T>
bool equalQueues(const MinQueue<T>& a, const MinQueue<T>& b) {
  if (!a.minimum || !b.minimum) return !a.minimum && !b.minimum;
  if (a.size != b.size) return false;
  if (!platform::Eq<T>::eq(*a.minimum, *b.minimum)) return false;
  return binomialqueue::equalQueues<O>(a.rest.forest, b.rest.forest);
}
template <class O, class T>
platform::Ordering compareQueues(const MinQueue<T>& a, const MinQueue<T>& b) {
  if (!a.minimum) return b.minimum ? platform::Ordering::LT : platform::Ordering::EQ;
  if (!b.minimum) return platform::Ordering::GT;
  platform::Ordering o = O::compare(*a.minimum, *b.minimum);
  if (o != platform::Ordering::EQ) return o;
  return binomialqueue::compareQueues<O>(a.rest.forest, b.rest.forest);
}

}  // namespace heapra

namespace platform {
template <class T>
struct Eq<heapra::MinQueue<T>> : EqBase<heapra::MinQueue<T>, Eq<heapra::MinQueue<T>>> {
  static bool eq(const heapra::MinQueue<T>& a, const heapra::MinQueue<T>& b) { return heapra::equalQueues<Ord<T>>(a, b); }
};
template <class T>
struct Ord<heapra::MinQueue<T>> : OrdBase<heapra::MinQueue<T>, Ord<heapra::MinQueue<T>>> {
  static Ordering compare(const heapra::MinQueue<T>& a, const heapra::MinQueue<T>& b) {
    return heapra::compareQueues<Ord<T>>(a, b);
  }
  static bool lt(const heapra::MinQueue<T>& a, const heapra::MinQueue<T>& b) { return compare(a, b) == Ordering::LT; }
  static bool le(const heapra::MinQueue<T>& a, const heapra::MinQueue<T>& b) { return compare(a, b) != Ordering::GT; }
  static bool gt(const heapra::MinQueue<T>& a, const heapra::MinQueue<T>& b) { return compare(a, b) == Ordering::GT; }
  static bool ge(const heapra::MinQueue<T>& a, const heapra::MinQueue<T>& b) { return le(b, a); }
  // Equal queues give the second argument for `max` and the first for `min`.
  static const heapra::MinQueue<T>& max(const heapra::MinQueue<T>& a, const heapra::MinQueue<T>& b) {
    return compare(a, b) == Ordering::GT ? a : b;
  }
  static const heapra::MinQueue<T>& min(const heapra::MinQueue<T>& a, const heapra::MinQueue<T>& b) {
    return compare(a, b) == Ordering::GT ? b : a;
  }
};
template <class T>
struct Semigroup<heapra::MinQueue<T>> : SemigroupBase<heapra::MinQueue<T>, Semigroup<heapra::MinQueue<T>>> {
  static heapra::MinQueue<T> sappend(const heapra::MinQueue<T>& a, const heapra::MinQueue<T>& b) { return heapra::union_(a, b); }
  template <class N>
  static heapra::MinQueue<T> stimes(const N& n, const heapra::MinQueue<T>& q) {
    return stimesMonoid(n, q);
  }
};
template <class T>
struct Monoid<heapra::MinQueue<T>> : MonoidBase<heapra::MinQueue<T>, Monoid<heapra::MinQueue<T>>> {
  static heapra::MinQueue<T> mempty() { return {}; }
  static heapra::MinQueue<T> mconcat(const std::vector<heapra::MinQueue<T>>& qs) { return heapra::unions(qs); }
};
template <class T>
struct Show<heapra::MinQueue<T>> : ShowDefaults<heapra::MinQueue<T>> {
  static void showsPrec(int d, const heapra::MinQueue<T>& q, String& out) {
    heapra::detail::showPrefixed(d, "fromAscList ", heapra::ascVector(q), out);
  }
};
template <class T>
struct Read<heapra::MinQueue<T>> : ReadDefaults<heapra::MinQueue<T>> {
  static ReadPrec<heapra::MinQueue<T>> readPrec() {
    return heapra::detail::readPrefixed<heapra::MinQueue<T>, T>("fromAscList",
                                                                [](const std::vector<T>& xs) { return heapra::fromAscList(xs); });
  }
};
template <class T>
struct NFData<heapra::MinQueue<T>> {
  static void rnf(const heapra::MinQueue<T>& q) {
    if (q.minimum) platform::rnf(*q.minimum);
    platform::rnf(q.rest);
  }
};
}  // namespace platform
