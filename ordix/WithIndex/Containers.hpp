#pragma once
// Index-aware instances of the containers whose index is not a plain position:
//
//   ordered maps (`MapTag<K>`, integer maps being `std::map<Int, V>`): the key, ascending;
//   rose trees (`TreeTag`): the path of child positions from the root, outermost first
//     (`std::vector<Int>`, the root's path empty), in pre-order;
//   boxed arrays (`ArrayTag<I>`): the array's own index, in the order of `Ix<I>::range`
//     over its bounds.
//
// Trees are walked and rebuilt with explicit stacks, so any depth is safe; `itraverse` of a
// tree runs the node actions in pre-order, root first. An array's mapped elements are built
// when their slots are forced. An index whose position `Ix<I>::index` puts outside the
// array (only an index type whose range and positions disagree) stops with
// "Error in array index; <position> not in range [0..<count>)"; a slot such a type leaves
// unfilled holds a placeholder that stops with "(Array.!): undefined array element" when
// forced; bounds with a negative range size stop with "Negative range size".
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <ordix/WithIndex/Classes.hpp>
#include <ordix/WithIndex/Lists.hpp>
#include <platform/Data/Ix.hpp>
#include <platform/Data/Primitive/Array.hpp>
#include <platform/Data/Tree.hpp>

namespace ordix {

// ---- Ordered maps ----------------------------------------------------------------------

template <class K>
struct FunctorWithIndex<platform::MapTag<K>>
    : FunctorWithIndexBase<platform::MapTag<K>, K, FunctorWithIndex<platform::MapTag<K>>> {
  template <class Fn, class V, class C>
  static auto imap(Fn&& f, const std::map<K, V, C>& m) {
    std::map<K, platform::ResultOf<Fn&, const K&, const V&>, C> out;
    for (const auto& [k, v] : m) out.emplace_hint(out.end(), k, f(k, v));
    return out;
  }
};
template <class K>
struct FoldableWithIndex<platform::MapTag<K>>
    : FoldableWithIndexBase<platform::MapTag<K>, K, FoldableWithIndex<platform::MapTag<K>>> {
  // The strict left fold with keys evaluates its accumulator first.
  static constexpr bool ifoldlPrimeEvaluatesInitial = true;
  template <class Fn, class V, class C>
  static auto ifoldMap(Fn&& f, const std::map<K, V, C>& m) {
    using M = platform::ResultOf<Fn&, const K&, const V&>;
    M acc = platform::Monoid<M>::mempty();
    for (const auto& [k, v] : m) acc = platform::Semigroup<M>::sappend(std::move(acc), f(k, v));
    return acc;
  }
  template <class Fn, class B, class V, class C>
  static B ifoldr(Fn&& f, B z, const std::map<K, V, C>& m) {
    for (auto it = m.rbegin(); it != m.rend(); ++it) z = f(it->first, it->second, std::move(z));
    return z;
  }
  template <class Fn, class B, class V, class C>
  static B ifoldl(Fn&& f, B z, const std::map<K, V, C>& m) {
    for (const auto& [k, v] : m) z = f(k, std::move(z), v);
    return z;
  }
  template <class Fn, class B, class V, class C>
  static B ifoldlPrime(Fn&& f, B z, const std::map<K, V, C>& m) {
    return ifoldl(f, std::move(z), m);
  }
  template <class V, class C, class Vis>
  static void iwalk(const std::map<K, V, C>& m, Vis&& visit) {
    for (const auto& [k, v] : m)
      if (!visit(k, v)) return;
  }
};
template <class K>
struct TraversableWithIndex<platform::MapTag<K>>
    : TraversableWithIndexBase<platform::MapTag<K>, K, TraversableWithIndex<platform::MapTag<K>>> {
  // Over a computation type whose binds wait for the run: the platform's loop over the
  // map's entries in key order, the map held by the computation.
  template <class G, class Fn, class V, class C>
  static auto itraverse(Fn&& f, const std::map<K, V, C>& m) {
    using B = platform::elemOf<platform::ResultOf<Fn&, const K&, const V&>>;
    if constexpr (platform::defersBind<G>) {
      return platform::detail::traverseMapLoop<G>(
          m, [f = platform::detail::HeldCall<std::decay_t<Fn>>{std::forward<Fn>(f)}](const auto& kv) -> decltype(auto) {
            return f.fn(kv.first, kv.second);
          });
    } else {
      auto acc = platform::Applicative<G>::pure(std::map<K, B, C>());
      for (const auto& [k, v] : m)
        acc = platform::Applicative<G>::liftA2(
            [key = k](auto&& mm, auto&& b) {
              std::map<K, B, C> out = std::forward<decltype(mm)>(mm);
              out.emplace_hint(out.end(), key, std::forward<decltype(b)>(b));
              return out;
            },
            std::move(acc), f(k, v));
      return acc;
    }
  }
};

// ---- Rose trees ------------------------------------------------------------------------

using TreePath = std::vector<Int>;

namespace detail {
// Visits (path, label) in pre-order while visit returns true. One path is kept and
// extended and shortened on the way, so a visit costs O(1) beyond what visit does with it.
template <class A, class V>
void iwalkTree(const platform::Tree<A>& t, V& visit) {
  std::vector<std::pair<const platform::Tree<A>*, std::size_t>> stack;
  TreePath path;
  if (!visit(static_cast<const TreePath&>(path), t.rootLabel)) return;
  stack.emplace_back(&t, 0);
  while (!stack.empty()) {
    auto& [node, next] = stack.back();
    if (next == node->subForest.size()) {
      stack.pop_back();
      if (!path.empty()) path.pop_back();
      continue;
    }
    const std::size_t k = next++;
    const platform::Tree<A>* child = &node->subForest[k];
    path.push_back(static_cast<Int>(k));
    if (!visit(static_cast<const TreePath&>(path), child->rootLabel)) return;
    stack.emplace_back(child, 0);
  }
}
// Rebuilds the shape of t bottom-up; label(path, node) gives each new label, called in
// pre-order.
template <class B, class A, class L>
platform::Tree<B> rebuildTree(const platform::Tree<A>& t, L&& label) {
  struct Frame {
    const platform::Tree<A>* node;
    std::size_t next;
    std::optional<B> label;
    std::vector<platform::Tree<B>> done;
  };
  TreePath path;
  std::vector<Frame> stack;
  stack.push_back(Frame{&t, 0, std::nullopt, {}});
  stack.back().label.emplace(label(static_cast<const TreePath&>(path), t));
  while (true) {
    Frame& top = stack.back();
    if (top.next < top.node->subForest.size()) {
      std::size_t k = top.next++;
      const platform::Tree<A>* child = &top.node->subForest[k];
      path.push_back(static_cast<Int>(k));
      stack.push_back(Frame{child, 0, std::nullopt, {}});
      stack.back().label.emplace(label(static_cast<const TreePath&>(path), *child));
      continue;
    }
    platform::Tree<B> built(std::move(*top.label), std::move(top.done));
    stack.pop_back();
    if (stack.empty()) return built;
    path.pop_back();
    stack.back().done.push_back(std::move(built));
  }
}
}  // namespace detail

template <>
struct FunctorWithIndex<platform::TreeTag>
    : FunctorWithIndexBase<platform::TreeTag, TreePath, FunctorWithIndex<platform::TreeTag>> {
  template <class Fn, class A>
  static auto imap(Fn&& f, const platform::Tree<A>& t) {
    using B = platform::ResultOf<Fn&, const TreePath&, const A&>;
    return detail::rebuildTree<B>(t, [&f](const TreePath& p, const platform::Tree<A>& n) { return f(p, n.rootLabel); });
  }
};
template <>
struct FoldableWithIndex<platform::TreeTag>
    : FoldableWithIndexBase<platform::TreeTag, TreePath, FoldableWithIndex<platform::TreeTag>> {
  template <class Fn, class A>
  static auto ifoldMap(Fn&& f, const platform::Tree<A>& t) {
    using M = platform::ResultOf<Fn&, const TreePath&, const A&>;
    M acc = platform::Monoid<M>::mempty();
    auto visit = [&](const TreePath& p, const A& a) {
      acc = platform::Semigroup<M>::sappend(std::move(acc), f(p, a));
      return true;
    };
    detail::iwalkTree(t, visit);
    return acc;
  }
  template <class A, class V>
  static void iwalk(const platform::Tree<A>& t, V&& visit) {
    detail::iwalkTree(t, visit);
  }
  // The (path, label) pairs in pre-order, each path copied once, straight from the walk.
  template <class A>
  static detail::Pairs<TreePath, A> itoList(const platform::Tree<A>& t) {
    detail::Pairs<TreePath, A> out;
    auto visit = [&out](const TreePath& p, const A& a) {
      out.emplace_back(p, a);
      return true;
    };
    detail::iwalkTree(t, visit);
    return out;
  }
  template <class Fn, class B, class A>
  static B ifoldrLazy(Fn&& f, B z, const platform::Tree<A>& t) {
    auto xs = itoList(t);
    return detail::ifoldrLazyFrom(xs, 0, f, z);
  }
};
template <>
struct TraversableWithIndex<platform::TreeTag>
    : TraversableWithIndexBase<platform::TreeTag, TreePath, TraversableWithIndex<platform::TreeTag>> {
  // The node actions made in pre-order and combined in that order, then the results put
  // back into the shape.
  template <class G, class Fn, class A>
  static auto itraverse(Fn&& f, const platform::Tree<A>& t) {
    using GB = platform::ResultOf<Fn&, const TreePath&, const A&>;
    using B = platform::elemOf<GB>;
    std::vector<GB> actions;
    auto collect = [&](const TreePath& p, const A& a) {
      actions.push_back(f(p, a));
      return true;
    };
    detail::iwalkTree(t, collect);
    // Each action is handed over once, so move-only actions (IO) combine as well.
    auto takeAction = [](GB& action) -> GB { return std::move(action); };
    return platform::Functor<G>::fmap(
        [shape = std::make_shared<const platform::Tree<A>>(t)](const std::vector<B>& labels) {
          std::size_t next = 0;
          return detail::rebuildTree<B>(*shape, [&](const TreePath&, const platform::Tree<A>&) { return labels[next++]; });
        },
        platform::detail::traverseRange<G>(takeAction, actions.begin(), actions.end(), actions.size()));
  }
};

// ---- Boxed arrays ----------------------------------------------------------------------

namespace detail {
[[noreturn]] void arrayIndexFail(Int position, Int count);
[[noreturn]] void arrayUndefinedElement();

// The indices of the array in range order, each with its checked position.
template <class I, class E>
std::vector<std::pair<I, Int>> arrayPositions(const platform::Array<I, E>& a) {
  const auto bounds = a.bounds();
  std::vector<std::pair<I, Int>> out;
  for (I& i : platform::Ix<I>::range(bounds)) {
    Int k = platform::Ix<I>::index(bounds, i);
    if (k < 0 || k >= a.numElements()) arrayIndexFail(k, a.numElements());
    out.emplace_back(std::move(i), k);
  }
  return out;
}
// A new array over the bounds, its slots filled in index order from `values` (one per
// index, in range order); unfilled slots hold the undefined-element placeholder.
template <class B, class I>
platform::Array<I, B> arrayFromSlots(std::pair<I, I> bounds, std::vector<platform::Lazy<B>> values) {
  Int n = platform::Ix<I>::rangeSize(bounds);
  platform::detail::checkRangeSize(n);
  auto slots = std::make_shared<std::vector<platform::Lazy<B>>>();
  slots->reserve(static_cast<std::size_t>(n));
  for (std::size_t k = 0; k < values.size() && static_cast<Int>(k) < n; ++k) slots->push_back(std::move(values[k]));
  while (static_cast<Int>(slots->size()) < n)
    slots->push_back(platform::Lazy<B>::delay([]() -> B { arrayUndefinedElement(); }));
  return platform::Array<I, B>(std::move(bounds), n, std::shared_ptr<const std::vector<platform::Lazy<B>>>(std::move(slots)));
}
}  // namespace detail

template <class I>
struct FunctorWithIndex<platform::ArrayTag<I>>
    : FunctorWithIndexBase<platform::ArrayTag<I>, I, FunctorWithIndex<platform::ArrayTag<I>>> {
  template <class Fn, class E>
  static auto imap(Fn&& f, const platform::Array<I, E>& a) {
    using B = platform::ResultOf<Fn&, const I&, const E&>;
    if (platform::Ix<I>::rangeSize(a.bounds()) == 0) return detail::arrayFromSlots<B>(a.bounds(), {});
    auto shared = std::make_shared<const std::decay_t<Fn>>(std::forward<Fn>(f));
    std::vector<platform::Lazy<B>> values;
    for (auto& [i, k] : detail::arrayPositions(a))
      values.push_back(platform::Lazy<B>::delay(
          [shared, i = std::move(i), old = a.unsafeAt(k)]() -> B { return (*shared)(i, old.force()); }));
    return detail::arrayFromSlots<B>(a.bounds(), std::move(values));
  }
};
template <class I>
struct FoldableWithIndex<platform::ArrayTag<I>>
    : FoldableWithIndexBase<platform::ArrayTag<I>, I, FoldableWithIndex<platform::ArrayTag<I>>> {
  // The strict left fold over the indices evaluates its accumulator first.
  static constexpr bool ifoldlPrimeEvaluatesInitial = true;
  template <class Fn, class E>
  static auto ifoldMap(Fn&& f, const platform::Array<I, E>& a) {
    using M = platform::ResultOf<Fn&, const I&, const E&>;
    M acc = platform::Monoid<M>::mempty();
    for (const auto& [i, k] : detail::arrayPositions(a)) acc = platform::Semigroup<M>::sappend(std::move(acc), f(i, a.unsafeAt(k).force()));
    return acc;
  }
  template <class Fn, class B, class E>
  static B ifoldr(Fn&& f, B z, const platform::Array<I, E>& a) {
    auto xs = detail::arrayPositions(a);
    for (std::size_t j = xs.size(); j-- > 0;) z = f(xs[j].first, a.unsafeAt(xs[j].second).force(), std::move(z));
    return z;
  }
  template <class Fn, class B, class E>
  static B ifoldl(Fn&& f, B z, const platform::Array<I, E>& a) {
    for (const auto& [i, k] : detail::arrayPositions(a)) z = f(i, std::move(z), a.unsafeAt(k).force());
    return z;
  }
  template <class Fn, class B, class E>
  static B ifoldlPrime(Fn&& f, B z, const platform::Array<I, E>& a) {
    return ifoldl(f, std::move(z), a);
  }
  template <class E, class V>
  static void iwalk(const platform::Array<I, E>& a, V&& visit) {
    for (const auto& [i, k] : detail::arrayPositions(a))
      if (!visit(i, a.unsafeAt(k).force())) return;
  }
};
template <class I>
struct TraversableWithIndex<platform::ArrayTag<I>>
    : TraversableWithIndexBase<platform::ArrayTag<I>, I, TraversableWithIndex<platform::ArrayTag<I>>> {
  template <class G, class Fn, class E>
  static auto itraverse(Fn&& f, const platform::Array<I, E>& a) {
    using B = platform::elemOf<platform::ResultOf<Fn&, const I&, const E&>>;
    auto positions = detail::arrayPositions(a);
    auto step = [&f, &a](const std::pair<I, Int>& p) { return f(p.first, a.unsafeAt(p.second).force()); };
    return platform::Functor<G>::fmap(
        [bounds = a.bounds()](const std::vector<B>& bs) {
          std::vector<platform::Lazy<B>> values;
          values.reserve(bs.size());
          for (const B& b : bs) values.push_back(platform::Lazy<B>::ready(b));
          return detail::arrayFromSlots<B>(bounds, std::move(values));
        },
        platform::detail::traverseRange<G>(step, positions.begin(), positions.end(), positions.size()));
  }
};

}  // namespace ordix
