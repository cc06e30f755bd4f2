#pragma once
// Data reflection of the queues. A non-empty minimum queue has two children, its minimum
// (or cached pair) and the queue of the rest, and is rebuilt with the comparing insertion;
// the maximum queues have one child, the minimum queue of their `Down` elements (or keys),
// so a rebuild runs under the reversed order. The descriptors are built once, on first use.
#include <heapra/Data/Heapra/Max.hpp>
#include <heapra/Data/Heapra/Prio/Max/Internals.hpp>
#include <platform/Data/Data.hpp>

namespace heapra {
// "Data.Heapra.Min.MinQueue": "Empty" (prefix) and ":<" (infix).
const platform::DataType& queueDataType();
const platform::Constr& emptyConstr();
const platform::Constr& consConstr();
namespace binomialqueue {
// "Data.Heapra.Min.MinQueue" of the plain queue: "empty" (prefix) and "<|" (infix).
const platform::DataType& queueDataType();
const platform::Constr& emptyConstr();
const platform::Constr& consConstr();
}  // namespace binomialqueue
namespace detail {
const platform::DataType& downDataType();
const platform::DataType& maxQueueDataType();
const platform::DataType& minHeapraDataType();
const platform::DataType& maxHeapraDataType();
}  // namespace detail
}  // namespace heapra

namespace platform {

template <HasData T>
struct Data<heapra::Down<T>> : DataAlgebraic<heapra::Down<T>, Data<heapra::Down<T>>> {
  // The cast through a one-parameter type constructor: present when it is `Down`.
  template <class TTag, class C, class F>
  static std::optional<Apply<C, heapra::Down<T>>> dataCast1(F&& f) {
    return gcast1<heapra::Down<T>, TTag, C, T>(f);
  }
  static const DataType& dataTypeOf() { return heapra::detail::downDataType(); }
  static int constrIndex(const heapra::Down<T>&) { return 1; }
  template <class G>
  static void visit(const heapra::Down<T>& x, G&& g) {
    g([](const T& v) { return heapra::Down<T>{v}; }, x.unDown);
  }
  template <class K>
  static heapra::Down<T> gunfold(const Constr&, K&& k) {
    return heapra::Down<T>{k(std::type_identity<T>{})};
  }
};

template <HasData T>
struct Data<heapra::MinQueue<T>> : DataAlgebraic<heapra::MinQueue<T>, Data<heapra::MinQueue<T>>> {
  using Q = heapra::MinQueue<T>;
  // The cast through a one-parameter type constructor: present when it is this one.
  template <class TTag, class C, class F>
  static std::optional<Apply<C, Q>> dataCast1(F&& f) {
    return gcast1<Q, TTag, C, T>(f);
  }
  static const DataType& dataTypeOf() { return heapra::queueDataType(); }
  static int constrIndex(const Q& q) { return heapra::null(q) ? 1 : 2; }
  template <class G>
  static void visit(const Q& q, G&& g) {
    if (heapra::null(q)) {
      g([] { return Q{}; });
      return;
    }
    auto v = heapra::minView(q);
    g([](const T& m, const Q& rest) { return heapra::insert(m, rest); }, v->first, v->second);
  }
  template <class K>
  static Q gunfold(const Constr& c, K&& k) {
    int i = c.index();
    if (i == 1) return Q{};
    if (i != 2) heapra::detail::fail("gunfold: invalid constructor for MinQueue");
    T m = k(std::type_identity<T>{});
    Q rest = k(std::type_identity<Q>{});
    return heapra::insert(std::move(m), rest);
  }
};

template <HasData T>
struct Data<heapra::binomialqueue::MinQueue<T>>
    : DataAlgebraic<heapra::binomialqueue::MinQueue<T>, Data<heapra::binomialqueue::MinQueue<T>>> {
  using Q = heapra::binomialqueue::MinQueue<T>;
  // The cast through a one-parameter type constructor: present when it is this one.
  template <class TTag, class C, class F>
  static std::optional<Apply<C, Q>> dataCast1(F&& f) {
    return gcast1<Q, TTag, C, T>(f);
  }
  static const DataType& dataTypeOf() { return heapra::binomialqueue::queueDataType(); }
  static int constrIndex(const Q& q) { return heapra::binomialqueue::null(q) ? 1 : 2; }
  template <class G>
  static void visit(const Q& q, G&& g) {
    auto v = heapra::binomialqueue::minView(q);
    if (!v) {
      g([] { return Q{}; });
      return;
    }
    g([](const T& m, const Q& rest) { return heapra::binomialqueue::insert(m, rest); }, v->first, v->second);
  }
  template <class K>
  static Q gunfold(const Constr& c, K&& k) {
    int i = c.index();
    if (i == 1) return Q{};
    if (i != 2) heapra::detail::fail("gunfold");
    T m = k(std::type_identity<T>{});
    Q rest = k(std::type_identity<Q>{});
    return heapra::binomialqueue::insertMinQ(std::move(m), rest);
  }
};

// One constructor "MaxQ" whose child is the minimum queue of the `Down` elements.
template <HasData T>
struct Data<heapra::max::MaxQueue<T>> : DataAlgebraic<heapra::max::MaxQueue<T>, Data<heapra::max::MaxQueue<T>>> {
  using Q = heapra::max::MaxQueue<T>;
  // The cast through a one-parameter type constructor: present when it is this one.
  template <class TTag, class C, class F>
  static std::optional<Apply<C, Q>> dataCast1(F&& f) {
    return gcast1<Q, TTag, C, T>(f);
  }
  using Inner = heapra::MinQueue<heapra::Down<T>>;
  static const DataType& dataTypeOf() { return heapra::detail::maxQueueDataType(); }
  static int constrIndex(const Q&) { return 1; }
  static Inner down(const Q& q) { return heapra::mapU([](const T& x) { return heapra::Down<T>{x}; }, q.queue); }
  static Q up(const Inner& q) { return Q{heapra::mapU([](const heapra::Down<T>& x) { return x.unDown; }, q)}; }
  template <class G>
  static void visit(const Q& q, G&& g) {
    g([](const Inner& inner) { return up(inner); }, down(q));
  }
  template <class K>
  static Q gunfold(const Constr&, K&& k) {
    return up(k(std::type_identity<Inner>{}));
  }
};

// "Empty", or ":<" with the cached pair and the rest, rebuilt with `insert`.
template <class K, class V>
  requires HasData<std::pair<K, V>>
struct Data<heapra::prio::MinHeapra<K, V>> : DataAlgebraic<heapra::prio::MinHeapra<K, V>, Data<heapra::prio::MinHeapra<K, V>>> {
  using Q = heapra::prio::MinHeapra<K, V>;
  // The casts through a type constructor: present when it is this queue's own, over its
  // values (one parameter) or over its keys and values (two).
  template <class TTag, class C, class F>
  static std::optional<Apply<C, Q>> dataCast1(F&& f) {
    return gcast1<Q, TTag, C, V>(f);
  }
  template <class TTag, class C, class F>
  static std::optional<Apply<C, Q>> dataCast2(F&& f) {
    return gcast2<Q, TTag, C, K, V>(f);
  }
  static const DataType& dataTypeOf() { return heapra::detail::minHeapraDataType(); }
  static int constrIndex(const Q& q) { return heapra::prio::null(q) ? 1 : 2; }
  template <class G>
  static void visit(const Q& q, G&& g) {
    auto v = heapra::prio::minViewWithKey(q);
    if (!v) {
      g([] { return Q{}; });
      return;
    }
    g([](const std::pair<K, V>& kv, const Q& rest) { return heapra::prio::insert(kv.first, kv.second, rest); }, v->first,
      v->second);
  }
  template <class Kf>
  static Q gunfold(const Constr& c, Kf&& k) {
    int i = c.index();
    if (i == 1) return Q{};
    if (i != 2) heapra::detail::fail("gunfold: invalid constructor for MinHeapra");
    std::pair<K, V> kv = k(std::type_identity<std::pair<K, V>>{});
    Q rest = k(std::type_identity<Q>{});
    return heapra::prio::insert(kv.first, kv.second, rest);
  }
};

// One constructor "MaxPQ" whose child is the minimum queue over `Down` keys.
template <class K, class V>
  requires HasData<std::pair<heapra::Down<K>, V>>
struct Data<heapra::prio::max::MaxHeapra<K, V>>
    : DataAlgebraic<heapra::prio::max::MaxHeapra<K, V>, Data<heapra::prio::max::MaxHeapra<K, V>>> {
  using Q = heapra::prio::max::MaxHeapra<K, V>;
  using Inner = heapra::prio::MinHeapra<heapra::Down<K>, V>;
  // The cast through a two-parameter type constructor: present when it is this queue's own.
  template <class TTag, class C, class F>
  static std::optional<Apply<C, Q>> dataCast2(F&& f) {
    return gcast2<Q, TTag, C, K, V>(f);
  }
  static const DataType& dataTypeOf() { return heapra::detail::maxHeapraDataType(); }
  static int constrIndex(const Q&) { return 1; }
  static Inner down(const Q& q) { return heapra::prio::mapKeysMonotonic([](const K& k) { return heapra::Down<K>{k}; }, q.heap); }
  static Q up(const Inner& q) {
    return Q{heapra::prio::mapKeysMonotonic([](const heapra::Down<K>& k) { return k.unDown; }, q)};
  }
  template <class G>
  static void visit(const Q& q, G&& g) {
    g([](const Inner& inner) { return up(inner); }, down(q));
  }
  template <class Kf>
  static Q gunfold(const Constr&, Kf&& k) {
    return up(k(std::type_identity<Inner>{}));
  }
};

}  // namespace platform
