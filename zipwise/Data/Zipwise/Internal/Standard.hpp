/*
 * Gives a range of containers the same few operations: align keeps the positions of either side,
 * zip keeps the shared ones, unzip splits pairs, and repeat fills a container with one value. Each
 * container specialises the class templates under its tag, usually defining one primitive and
 * inheriting the rest from a base that is handed the specialisation itself. Lists work through
 * delayed cells that own copies of their inputs, trees through a shared stack walk, and `Identity`
 * and `Tagged` through one helper stamped out by a macro. `Product` and `Compose` hold no pairing
 * logic of their own: they call the instances of their two parts.
 */
#pragma once
// Alignment of the standard containers: optional values, the platform's on-demand `List`,
// `ZipList`, `NonEmpty`, `Identity`, `Proxy`, `Tagged`, functions from a fixed argument,
// `Product` and `Compose` of two containers.
//
// `List` results are built cell by cell as they are walked: `align` looks at its right list
// first (an empty right list gives the left one tagged `This` without looking at it);
// `zip` looks at its left list first; `repeat`/`irepeat` are endless; `unzip`/`unzipWith`
// return at once two lists that share one pass over the input, each element's function
// running once when that cell is first reached by either side.
//
// `NonEmpty` and `Tree` are finite in the platform (their tails and forests are vectors),
// so they have no `Repeat`; they align and zip eagerly.
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <labelo/Data/Tagged.hpp>
#include <ordix/Data/Functor/WithIndex.hpp>
#include <platform/Control/Applicative.hpp>
#include <platform/Data/Functor/Compose.hpp>
#include <platform/Data/Functor/Identity.hpp>
#include <platform/Data/Functor/Product.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/Lazy.hpp>
#include <platform/Data/List.hpp>
#include <platform/Data/List/Classes.hpp>
#include <platform/Data/List/NonEmpty.hpp>
#include <platform/Data/Proxy.hpp>
#include <platform/Data/Tree.hpp>
#include <platform/Data/Unit.hpp>
#include <zipwise/Data/Zipwise/Internal/Classes.hpp>

// `Tagged` maps its single value with index (), as an index-aware functor.
template <class S>
struct ordix::FunctorWithIndex<labelo::TaggedTag<S>>
    : ordix::FunctorWithIndexBase<labelo::TaggedTag<S>, platform::Unit, ordix::FunctorWithIndex<labelo::TaggedTag<S>>> {
  // The tag type S has no run-time part, so the result is the same S around f's answer; f runs
  // exactly once.
  template <class Fn, class A>
  static auto imap(Fn&& f, const labelo::Tagged<S, A>& t) {
    using B = platform::ResultOf<Fn&, const platform::Unit&, const A&>;
    return labelo::Tagged<S, B>{f(platform::Unit{}, t.unTagged)};
  }
};

namespace zipwise {

using platform::Int;
using platform::List;
using platform::Unit;

// ---- Maybe ----

template <>
struct Zipwise<platform::MaybeTag> : ZipwiseBase<platform::MaybeTag, Zipwise<platform::MaybeTag>> {
  template <class Fn, class A, class B>
  static auto alignWith(Fn&& g, const std::optional<A>& a, const std::optional<B>& b) {
    using T = These<A, B>;
    using C = ResultOf<Fn&, const T&>;
    // Both sides are tested first, so each later test means that side alone is present. With a = 3
    // and b empty, g receives `This` 3. If both are empty, g is not called.
    if (a && b) return std::optional<C>(g(T(*a, *b)));
    if (a) return std::optional<C>(g(T::mkThis(*a)));
    if (b) return std::optional<C>(g(T::mkThat(*b)));
    return std::optional<C>();
  }
};
template <>
struct Align<platform::MaybeTag> : AlignBase<platform::MaybeTag, Align<platform::MaybeTag>> {
  // The neutral partner of align: pairing a value with it leaves that value tagged `This` or
  // `That`, according to its side.
  template <class A>
  static std::optional<A> nil() {
    return std::nullopt;
  }
};
template <>
struct Unalign<platform::MaybeTag> : UnalignBase<platform::MaybeTag, Unalign<platform::MaybeTag>> {
  template <class A, class B>
  static std::pair<std::optional<A>, std::optional<B>> unalign(const std::optional<These<A, B>>& m) {
    // The empty braces build a pair of two empty optionals.
    if (!m) return {};
    // Each half is filled only if the value holds that side, so a `This` gives a full first and an
    // empty second optional.
    return {m->here(), m->there()};
  }
};
template <>
struct Zip<platform::MaybeTag> : ZipBase<platform::MaybeTag, Zip<platform::MaybeTag>> {
  // The right side is not looked at when the left one is empty.
  template <class Fn, class A, class B>
  static auto zipWith(Fn&& g, const std::optional<A>& a, const std::optional<B>& b) {
    using C = ResultOf<Fn&, const A&, const B&>;
    if (!a || !b) return std::optional<C>();
    return std::optional<C>(g(*a, *b));
  }
};
template <>
struct Repeat<platform::MaybeTag> : RepeatBase<platform::MaybeTag, Repeat<platform::MaybeTag>> {
  // The stored type is the decayed one, so a reference or const argument still ends up as a plain
  // value held by the optional.
  template <class A>
  static std::optional<std::decay_t<A>> repeat(A&& x) {
    return std::optional<std::decay_t<A>>(std::forward<A>(x));
  }
};
template <>
struct Unzip<platform::MaybeTag> : UnzipBase<platform::MaybeTag, Unzip<platform::MaybeTag>> {
  template <class Fn, class C>
  static auto unzipWith(Fn&& g, const std::optional<C>& m) {
    using P = ResultOf<Fn&, const C&>;
    using A = typename P::first_type;
    using B = typename P::second_type;
    // Both results are empty or both are full, unlike `unalign`, where one side can be missing. g
    // is not called on an empty input.
    if (!m) return std::pair<std::optional<A>, std::optional<B>>();
    P p = g(*m);
    return std::pair<std::optional<A>, std::optional<B>>(std::move(p.first), std::move(p.second));
  }
};
// Intentionally without a body: the indexed align is inherited from the base.
template <>
struct ZipwiseWithIndex<platform::MaybeTag> : ZipwiseWithIndexBase<platform::MaybeTag, ZipwiseWithIndex<platform::MaybeTag>> {};
template <>
struct ZipWithIndex<platform::MaybeTag> : ZipWithIndexBase<platform::MaybeTag, ZipWithIndex<platform::MaybeTag>> {};
template <>
struct RepeatWithIndex<platform::MaybeTag> : RepeatWithIndexBase<platform::MaybeTag, RepeatWithIndex<platform::MaybeTag>> {
  // An optional has a single position, so the index carries no information and g runs once,
  // immediately.
  template <class Fn>
  static auto irepeat(Fn&& g) {
    return std::optional<ResultOf<Fn&, const Unit&>>(g(Unit{}));
  }
};

// ---- List (on demand) ----

namespace detail {
template <class A, class B>
List<These<A, B>> alignList(const List<A>& xs, const List<B>& ys) {
  using T = These<A, B>;
  // The cell owns copies of both lists, because it may be read long after the caller's variables
  // are gone. Neither list is inspected until this cell is asked for.
  return List<T>::delay([xs, ys]() -> List<T> {
    // Once one side has ended, the other is simply mapped and the recursion stops. For [1, 2, 3]
    // against [a], the first cell holds the pair (1, a); the next call sees the empty right list
    // and tags 2 and 3 as `This`.
    if (ys.null()) return xs.map([](const A& x) { return T::mkThis(x); });
    if (xs.null()) return ys.map([](const B& y) { return T::mkThat(y); });
    // The inner call returns a delayed list at once, so building a cell does not recurse down the
    // lists, and endless inputs cost one step for each cell walked.
    return List<T>::cons(T(xs.head(), ys.head()), alignList(xs.tail(), ys.tail()));
  });
}

// The columns of many lists, on demand: column k holds the lists' k-th elements, in order,
// and the next column looks only at the tails. With `untilOneEnds` the columns stop at the
// first list that ends (the lists are looked at from the first up to it, as zipping does);
// otherwise a list that has ended adds nothing and the columns stop when all have ended.
template <class B>
List<std::vector<B>> listColumns(std::shared_ptr<const std::vector<List<B>>> lists, bool untilOneEnds) {
  using V = std::vector<B>;
  // For the lists [1, 2], [3], [4, 5] the columns are [1, 3, 4] and then [2, 5]. With
  // `untilOneEnds` set there is only [1, 3, 4]: the second column meets the ended list [3] and
  // stops before looking at the last one.
  return List<V>::delay([lists = std::move(lists), untilOneEnds]() -> List<V> {
    V col;
    col.reserve(lists->size());
    // The tails for the next column go into a fresh vector, since `lists` is shared and const and
    // must stay as it was for this cell.
    auto rest = std::make_shared<std::vector<List<B>>>();
    rest->reserve(lists->size());
    for (const List<B>& l : *lists) {
      if (l.null()) {
        if (untilOneEnds) return List<V>::nil();
        // An ended list is not carried over into `rest`, so later columns no longer visit it, and
        // the lists still running keep their relative order.
        continue;
      }
      col.push_back(l.head());
      rest->push_back(l.tail());
    }
    // Reached with nothing collected when each list has ended, and also when there were no lists
    // at all; without it the columns would go on for ever as empty vectors.
    if (col.empty()) return List<V>::nil();
    return List<V>::cons(std::move(col), listColumns<B>(std::move(rest), untilOneEnds));
  });
}

// Both halves of an unzipped list kept together, so that forcing one delayed value settles the
// first cell of each half at the same time.
template <class A, class B>
struct ListHalves {
  List<A> firsts;
  List<B> seconds;
};
// One shared pass: the halves of xs's unzip; g runs once per cell.
template <class A, class B, class G, class C>
platform::Lazy<ListHalves<A, B>> unzipList(std::shared_ptr<const G> g, List<C> xs) {
  // g is held through a shared pointer so that the cells share one callable instead of copying it
  // each time.
  return platform::Lazy<ListHalves<A, B>>::delay([g, xs = std::move(xs)]() -> ListHalves<A, B> {
    // The default halves stand for two ended lists, so this needs a default `List` to be the empty
    // one.
    if (xs.null()) return {};
    // This is the only call of g for the cell; both halves below are taken from its single result.
    std::pair<A, B> p = (*g)(xs.head());
    // Only a delayed value is made here, so the recursion goes no further until one of the two
    // tails is read.
    auto rest = unzipList<A, B>(g, xs.tail());
    // Both tails capture the same `rest`. Whichever half is walked first forces it and the other
    // reads the stored answer; giving each tail its own `unzipList` call would run g twice for
    // each element.
    return {List<A>::cons(std::move(p.first), List<A>::delay([rest] { return rest.force().firsts; })),
            List<B>::cons(std::move(p.second), List<B>::delay([rest] { return rest.force().seconds; }))};
  });
}
template <class Fn, class C>
auto unzipListWith(Fn&& g, const List<C>& xs) {
  using G = std::decay_t<Fn>;
  using P = ResultOf<G&, const C&>;
  using A = typename P::first_type;
  using B = typename P::second_type;
  // g is stored as const, so it must be callable through a const object: a `mutable` lambda does
  // not compile here.
  auto whole = unzipList<A, B>(std::make_shared<const G>(std::forward<Fn>(g)), xs);
  // Even the first cell is behind a delay, so making the pair neither looks at xs nor calls g.
  return std::pair<List<A>, List<B>>(List<A>::delay([whole] { return whole.force().firsts; }),
                                     List<B>::delay([whole] { return whole.force().seconds; }));
}
}  // namespace detail

template <>
struct Zipwise<platform::ListTag> : ZipwiseBase<platform::ListTag, Zipwise<platform::ListTag>> {
  template <class A, class B>
  static List<These<A, B>> align(const List<A>& xs, const List<B>& ys) {
    return detail::alignList(xs, ys);
  }
  // Maps over the aligned list instead of repeating its walk, so g sees the elements in list order
  // and the rules for ended lists stay in `alignList` alone.
  template <class Fn, class A, class B>
  static auto alignWith(Fn&& g, const List<A>& xs, const List<B>& ys) {
    return detail::alignList(xs, ys).map(std::forward<Fn>(g));
  }
};
template <>
struct Align<platform::ListTag> : AlignBase<platform::ListTag, Align<platform::ListTag>> {
  template <class A>
  static List<A> nil() {
    return List<A>::nil();
  }
};
template <>
struct Zip<platform::ListTag> : ZipBase<platform::ListTag, Zip<platform::ListTag>> {
  // Left entirely to the list's own `zipWith`; the left-first order of looking comes from there.
  template <class Fn, class A, class B>
  static auto zipWith(Fn&& g, const List<A>& xs, const List<B>& ys) {
    return xs.zipWith(std::forward<Fn>(g), ys);
  }
};
template <>
struct Repeat<platform::ListTag> : RepeatBase<platform::ListTag, Repeat<platform::ListTag>> {
  template <class A>
  static List<std::decay_t<A>> repeat(A&& x) {
    return List<std::decay_t<A>>::repeat(std::forward<A>(x));
  }
};
template <>
struct Unzip<platform::ListTag> : UnzipBase<platform::ListTag, Unzip<platform::ListTag>> {
  // Overrides the split with the shared pass of `unzipListWith`; mapping each side separately
  // would call g twice for each element.
  template <class Fn, class C>
  static auto unzipWith(Fn&& g, const List<C>& xs) {
    return detail::unzipListWith(std::forward<Fn>(g), xs);
  }
};
template <>
struct ZipwiseWithIndex<platform::ListTag> : ZipwiseWithIndexBase<platform::ListTag, ZipwiseWithIndex<platform::ListTag>> {};
template <>
struct ZipWithIndex<platform::ListTag> : ZipWithIndexBase<platform::ListTag, ZipWithIndex<platform::ListTag>> {};
template <>
struct RepeatWithIndex<platform::ListTag> : RepeatWithIndexBase<platform::ListTag, RepeatWithIndex<platform::ListTag>> {
  // g(0), g(1), … without end.
  template <class Fn>
  static auto irepeat(Fn&& g) {
    // The indices form an on-demand list themselves, counted up from 0, and g is mapped over it.
    // Code that needs the end of the result never finishes.
    return List<Int>::iterate([](const Int& i) { return i + 1; }, 0).map(std::forward<Fn>(g));
  }
};

// ---- The padded zips of lists ----

// One element per element of ys, in order: g(x, y) with x the optional element of xs at
// that position (absent past xs's end); xs's elements beyond ys's length add nothing.
template <class Fn, class A, class B>
auto lpadZipWith(Fn&& g, const List<A>& xs, const List<B>& ys) {
  using G = std::decay_t<Fn>;
  using C = ResultOf<G&, const std::optional<A>&, const B&>;
  // A local struct gives the recursion a name while C and G stay in scope.
  struct Go {
    // Lists and callable are taken by value because the delayed cell keeps them after this call
    // returns.
    static List<C> run(std::shared_ptr<const G> g, List<A> xs, List<B> ys) {
      return List<C>::delay([g, xs, ys]() -> List<C> {
        // ys alone decides the length, so it is tested first; when it ends, xs is not looked at
        // again.
        if (ys.null()) return List<C>::nil();
        // With xs used up the rest needs no more pairing, so ys is mapped directly with an absent
        // left value, and the recursion ends.
        if (xs.null()) return ys.map([g](const B& y) { return (*g)(std::optional<A>(), y); });
        // For xs = [1] and ys = [a, b] the calls are g(1, a) and g(absent, b). For xs = [1, 2, 3]
        // and ys = [a] there is only g(1, a).
        return List<C>::cons((*g)(std::optional<A>(xs.head()), ys.head()), run(g, xs.tail(), ys.tail()));
      });
    }
  };
  // The callable is moved or copied once into shared const storage, so it needs a const call
  // operator.
  return Go::run(std::make_shared<const G>(std::forward<Fn>(g)), xs, ys);
}
template <class A, class B>
auto lpadZip(const List<A>& xs, const List<B>& ys) {
  // Elements are pairs of an optional A and a B, copied from the lists.
  return lpadZipWith([](const std::optional<A>& x, const B& y) { return std::pair(x, y); }, xs, ys);
}
// One element per element of xs: g(x, optional element of ys).
template <class Fn, class A, class B>
auto rpadZipWith(Fn&& g, const List<A>& xs, const List<B>& ys) {
  // Runs the left-padding version with the lists swapped, so that xs now sets the length. The
  // wrapper swaps the arguments back, and g still gets x first. g is captured by value, as the
  // wrapper outlives this call inside the delayed cells.
  return lpadZipWith([g = std::decay_t<Fn>(std::forward<Fn>(g))](const std::optional<B>& y, const A& x) { return g(x, y); },
                     ys, xs);
}
template <class A, class B>
auto rpadZip(const List<A>& xs, const List<B>& ys) {
  // The same swap: the walk hands over (optional y, x) and the pair is put back as (x, optional
  // y).
  return lpadZipWith([](const std::optional<B>& y, const A& x) { return std::pair(x, y); }, ys, xs);
}

// ---- ZipList: a vector, possibly followed by one value repeated without end ----
// A position exists below the vector's length, or everywhere when the list is endless.
// Alignment and zips are stored the same way: the positions up to the longer stored
// prefix, then the endless tail when the result is endless.

namespace detail {
// For a stored prefix of 2, position 1 exists in either case, while position 2 exists only when
// the list is endless.
template <class A>
bool hasPosition(const platform::ZipList<A>& z, std::size_t i) {
  return z.isEndless() || i < z.getZipList.size();
}
}  // namespace detail

template <>
struct Zipwise<platform::ZipListTag> : ZipwiseBase<platform::ZipListTag, Zipwise<platform::ZipListTag>> {
  template <class Fn, class A, class B>
  static auto alignWith(Fn&& g, const platform::ZipList<A>& a, const platform::ZipList<B>& b) {
    using T = These<A, B>;
    using C = ResultOf<Fn&, const T&>;
    platform::ZipList<C> out;
    // Positions from n on lie beyond both stored prefixes, so they all look alike and one value
    // can describe them.
    const std::size_t n = std::max(a.getZipList.size(), b.getZipList.size());
    out.getZipList.reserve(n);
    // Must be called only for a position that at least one side has, as the last line takes b's
    // element unchecked. That holds for each i below n, and for n itself when a side is endless.
    auto at = [&](std::size_t i) {
      const bool l = detail::hasPosition(a, i), r = detail::hasPosition(b, i);
      if (l && r) return g(T(a.at(i), b.at(i)));
      if (l) return g(T::mkThis(a.at(i)));
      return g(T::mkThat(b.at(i)));
    };
    // With a = [1, 2] finite and b an empty prefix repeating 9, n is 2: the stored part becomes
    // the pairs (1, 9) and (2, 9), and the tail becomes `That` 9, since a has no position 2.
    for (std::size_t i = 0; i < n; ++i) out.getZipList.push_back(at(i));
    // Position n is past both prefixes, so this combines only repeated values. g runs once for the
    // whole endless tail.
    if (a.isEndless() || b.isEndless()) out.repeated = at(n);
    return out;
  }
};
template <>
struct Align<platform::ZipListTag> : AlignBase<platform::ZipListTag, Align<platform::ZipListTag>> {
  // A list with no stored elements and no repeated value, so it has no position at all.
  template <class A>
  static platform::ZipList<A> nil() {
    return {};
  }
};
template <>
struct Zip<platform::ZipListTag> : ZipBase<platform::ZipListTag, Zip<platform::ZipListTag>> {
  template <class Fn, class A, class B>
  static auto zipWith(Fn&& g, const platform::ZipList<A>& a, const platform::ZipList<B>& b) {
    using C = ResultOf<Fn&, const A&, const B&>;
    platform::ZipList<C> out;
    // Only two endless sides give an endless result; one finite side is enough to end it.
    const bool endless = a.isEndless() && b.isEndless();
    // Starts from the longer prefix and is cut down by each finite side; an endless side never
    // shortens it. A finite [1, 2, 3] against prefix [9] repeating 0 keeps n = 3 and pairs (1, 9),
    // (2, 0), (3, 0). Two finite lists of 3 and 1 come down to 1.
    std::size_t n = std::max(a.getZipList.size(), b.getZipList.size());
    if (!a.isEndless()) n = std::min(n, a.getZipList.size());
    if (!b.isEndless()) n = std::min(n, b.getZipList.size());
    out.getZipList.reserve(n);
    for (std::size_t i = 0; i < n; ++i) out.getZipList.push_back(g(a.at(i), b.at(i)));
    // Both optionals are known to be full here, because `endless` requires each side to repeat.
    if (endless) out.repeated = g(*a.repeated, *b.repeated);
    return out;
  }
};
template <>
struct Repeat<platform::ZipListTag> : RepeatBase<platform::ZipListTag, Repeat<platform::ZipListTag>> {
  template <class A>
  static auto repeat(A&& x) {
    // No prefix is stored; the repeated value alone gives an element at each position.
    platform::ZipList<std::decay_t<A>> out;
    out.repeated = std::forward<A>(x);
    return out;
  }
};
template <>
struct Unzip<platform::ZipListTag> : UnzipBase<platform::ZipListTag, Unzip<platform::ZipListTag>> {
  template <class Fn, class C>
  static auto unzipWith(Fn&& g, const platform::ZipList<C>& z) {
    using P = ResultOf<Fn&, const C&>;
    std::pair<platform::ZipList<typename P::first_type>, platform::ZipList<typename P::second_type>> out;
    // Goes over the stored prefix only, which is finite even when the list itself is endless.
    for (const C& c : z.getZipList) {
      P p = g(c);
      out.first.getZipList.push_back(std::move(p.first));
      out.second.getZipList.push_back(std::move(p.second));
    }
    // The repeated value is split by one further call of g, so both results are endless exactly
    // when the input is.
    if (z.repeated) {
      P p = g(*z.repeated);
      out.first.repeated = std::move(p.first);
      out.second.repeated = std::move(p.second);
    }
    return out;
  }
};

// Indices count from 0 as for lists (through the index-aware mapping of ZipList); a result
// that is endless has no index-aware form in the stored representation (one repeated value
// cannot vary with its index), so it stops as the index-aware mapping of an endless ZipList
// does ("imap: endless ZipList").
template <>
struct ZipwiseWithIndex<platform::ZipListTag> : ZipwiseWithIndexBase<platform::ZipListTag, ZipwiseWithIndex<platform::ZipListTag>> {};
template <>
struct ZipWithIndex<platform::ZipListTag> : ZipWithIndexBase<platform::ZipListTag, ZipWithIndex<platform::ZipListTag>> {};

// ---- Rose trees: node by node, walked with an explicit stack (any depth) ----
// The root pairs with the root; the subtrees pair in order. `align` keeps the subtrees of
// the longer list whole (every value tagged `This` or `That`); `zip` stops at the shorter
// list. Trees are finite, so they have no `Repeat`.

namespace detail {
// Builds the tree of paired nodes: label(a, b) at each pair; `lone(i, a, b)` gives the
// whole subtree for child i when only one side has it (align), up to `width(a, b)` children.
template <class C, class A, class B, class Label, class Width, class Lone>
platform::Tree<C> pairTrees(const platform::Tree<A>& a, const platform::Tree<B>& b, const Label& label, const Width& width,
                            const Lone& lone) {
  // One pair of nodes under construction. The frames on the stack form the path from the root to
  // the current node.
  struct Frame {
    // x and y borrow nodes of the two argument trees, which stay alive and unchanged for the whole
    // walk.
    const platform::Tree<A>* x;
    const platform::Tree<B>* y;
    // The next child to handle; children below it are already in `done`, or the last of them is
    // being built by the frame above.
    std::size_t next;
    std::size_t width;
    // Finished child subtrees in order, later handed over as the forest of the new node.
    std::vector<platform::Tree<C>> done;
    // Computed when the frame is pushed, so labels are made for a parent before its children and
    // from left to right.
    std::optional<C> label;
  };
  std::vector<Frame> stack;
  stack.push_back({&a, &b, 0, width(a, b), {}, label(a.rootLabel, b.rootLabel)});
  while (true) {
    // Valid only until the next push or pop, because pushing may move the frames to new storage.
    // It is therefore fetched again on each turn and not used after a push.
    Frame& top = stack.back();
    if (top.next < top.width) {
      // The counter is advanced before the push; afterwards `top` may no longer refer to this
      // frame, and the parent would take the same child again.
      const std::size_t i = top.next++;
      if (i < top.x->subForest.size() && i < top.y->subForest.size()) {
        // These point into the input trees, not into the stack, so they survive the frames being
        // moved.
        const auto* cx = &top.x->subForest[i];
        const auto* cy = &top.y->subForest[i];
        stack.push_back({cx, cy, 0, width(*cx, *cy), {}, label(cx->rootLabel, cy->rootLabel)});
      } else {
        // A child with no partner is delivered whole, so it needs no frame of its own.
        top.done.push_back(lone(i, *top.x, *top.y));
      }
      continue;
    }
    // Label and children are moved out first, since the pop destroys the frame.
    platform::Tree<C> built(std::move(*top.label), std::move(top.done));
    stack.pop_back();
    // The root's frame was the last one, so the finished node is the result.
    if (stack.empty()) return built;
    // A child is finished before its parent moves on, so appending keeps the children in their
    // original order.
    stack.back().done.push_back(std::move(built));
  }
}
}  // namespace detail

template <>
struct Zipwise<platform::TreeTag> : ZipwiseBase<platform::TreeTag, Zipwise<platform::TreeTag>> {
  template <class A, class B>
  static platform::Tree<These<A, B>> align(const platform::Tree<A>& a, const platform::Tree<B>& b) {
    using T = These<A, B>;
    // The width is the longer child list. With 2 children against 3, children 0 and 1 are paired
    // node by node and child 2 is copied from the right tree with its values tagged `That`.
    return detail::pairTrees<T>(
        a, b, [](const A& x, const B& y) { return T(x, y); },
        [](const auto& x, const auto& y) { return std::max(x.subForest.size(), y.subForest.size()); },
        [](std::size_t i, const platform::Tree<A>& x, const platform::Tree<B>& y) {
          // Called only for an index below the longer count that one side lacks, so exactly one
          // side has this child, and testing the left one is enough.
          if (i < x.subForest.size()) return platform::detail::mapTree<T>(x.subForest[i], [](const A& v) { return T::mkThis(v); });
          return platform::detail::mapTree<T>(y.subForest[i], [](const B& v) { return T::mkThat(v); });
        });
  }
};
template <>
struct Zip<platform::TreeTag> : ZipBase<platform::TreeTag, Zip<platform::TreeTag>> {
  template <class Fn, class A, class B>
  static auto zipWith(Fn&& g, const platform::Tree<A>& a, const platform::Tree<B>& b) {
    using C = ResultOf<Fn&, const A&, const B&>;
    // The width is the shorter child count, so each visited index exists on both sides and the
    // `lone` function is never reached; its abort marks that rule. g is passed as the label
    // function and is called through a const reference.
    return detail::pairTrees<C>(
        a, b, g, [](const auto& x, const auto& y) { return std::min(x.subForest.size(), y.subForest.size()); },
        [](std::size_t, const platform::Tree<A>&, const platform::Tree<B>&) -> platform::Tree<C> { std::abort(); });
  }
};
template <>
struct Unzip<platform::TreeTag> : UnzipBase<platform::TreeTag, Unzip<platform::TreeTag>> {
  // g runs once per node; both sides select from the one mapped tree.
  template <class Fn, class C>
  static auto unzipWith(Fn&& g, const platform::Tree<C>& t) {
    using P = ResultOf<Fn&, const C&>;
    // Stores the pairs in a tree of their own, since that tree is read twice afterwards: the
    // selections copy each half instead of moving it.
    platform::Tree<P> mapped = platform::detail::mapTree<P>(t, g);
    return std::pair(platform::detail::mapTree<typename P::first_type>(mapped, [](const P& p) { return p.first; }),
                     platform::detail::mapTree<typename P::second_type>(mapped, [](const P& p) { return p.second; }));
  }
};

// ---- NonEmpty (finite, eager) ----

template <>
struct Zipwise<platform::NonEmptyTag> : ZipwiseBase<platform::NonEmptyTag, Zipwise<platform::NonEmptyTag>> {
  template <class A, class B>
  static auto align(const platform::NonEmpty<A>& xs, const platform::NonEmpty<B>& ys) {
    using T = These<A, B>;
    std::vector<T> tail;
    // The heads are paired separately, so only the tails can differ in length. The result has one
    // element more than the longer tail.
    const std::size_t n = std::max(xs.tail.size(), ys.tail.size());
    tail.reserve(n);
    // For head 1 with tail [2, 3] against head a with no tail, the tail becomes `This` 2, `This`
    // 3, and the head is the pair (1, a).
    for (std::size_t i = 0; i < n; ++i) {
      if (i < xs.tail.size() && i < ys.tail.size()) tail.emplace_back(xs.tail[i], ys.tail[i]);
      else if (i < xs.tail.size()) tail.push_back(T::mkThis(xs.tail[i]));
      else tail.push_back(T::mkThat(ys.tail[i]));
    }
    return platform::NonEmpty<T>(T(xs.head, ys.head), std::move(tail));
  }
};
template <>
struct Zip<platform::NonEmptyTag> : ZipBase<platform::NonEmptyTag, Zip<platform::NonEmptyTag>> {
  template <class Fn, class A, class B>
  static auto zipWith(Fn&& g, const platform::NonEmpty<A>& xs, const platform::NonEmpty<B>& ys) {
    using C = ResultOf<Fn&, const A&, const B&>;
    // Computed before the tail, so g is called from front to back.
    C h = g(xs.head, ys.head);
    std::vector<C> tail;
    // The shorter tail decides. With no tail on one side the result is still valid, as the head
    // pair is there in any case.
    const std::size_t n = std::min(xs.tail.size(), ys.tail.size());
    tail.reserve(n);
    for (std::size_t i = 0; i < n; ++i) tail.push_back(g(xs.tail[i], ys.tail[i]));
    return platform::NonEmpty<C>(std::move(h), std::move(tail));
  }
};
template <>
struct Unzip<platform::NonEmptyTag> : UnzipBase<platform::NonEmptyTag, Unzip<platform::NonEmptyTag>> {
  template <class Fn, class C>
  static auto unzipWith(Fn&& g, const platform::NonEmpty<C>& xs) {
    using P = ResultOf<Fn&, const C&>;
    using A = typename P::first_type;
    using B = typename P::second_type;
    // The head is split first and its halves are kept until the tails are ready, so that g sees
    // the elements in order.
    P h = g(xs.head);
    std::vector<A> as;
    std::vector<B> bs;
    for (const C& c : xs.tail) {
      P p = g(c);
      as.push_back(std::move(p.first));
      bs.push_back(std::move(p.second));
    }
    return std::pair(platform::NonEmpty<A>(std::move(h.first), std::move(as)),
                     platform::NonEmpty<B>(std::move(h.second), std::move(bs)));
  }
};
// Nothing is defined here: the indexed align comes from the base.
template <>
struct ZipwiseWithIndex<platform::NonEmptyTag>
    : ZipwiseWithIndexBase<platform::NonEmptyTag, ZipwiseWithIndex<platform::NonEmptyTag>> {};
template <>
struct ZipWithIndex<platform::NonEmptyTag> : ZipWithIndexBase<platform::NonEmptyTag, ZipWithIndex<platform::NonEmptyTag>> {};

// ---- One-position wrappers: Identity and Tagged ----

namespace detail {
// The instances of a container with exactly one position, unwrapped by `get` and built by
// `make`.
template <class F, class W>
struct OnePosition {
  // Both sides have the one position, so g always receives a pair and never a lone `This` or
  // `That`.
  template <class Fn, class FA, class FB>
  static auto alignWith(Fn&& g, const FA& a, const FB& b) {
    return W::make(g(These(W::get(a), W::get(b))));
  }
  template <class Fn, class FA, class FB>
  static auto zipWith(Fn&& g, const FA& a, const FB& b) {
    return W::make(g(W::get(a), W::get(b)));
  }
  // The argument is decayed into a value of its own before wrapping, so the wrapper does not hold
  // a reference to the caller's object.
  template <class A>
  static auto repeat(A&& x) {
    return W::make(std::decay_t<A>(std::forward<A>(x)));
  }
  template <class Fn, class FC>
  static auto unzipWith(Fn&& g, const FC& x) {
    // One call of g supplies both wrappers; each takes its half by move.
    auto p = g(W::get(x));
    return std::pair(W::make(std::move(p.first)), W::make(std::move(p.second)));
  }
  // As `alignWith`, with () as the index, because one position needs no telling apart.
  template <class Fn, class FA, class FB>
  static auto ialignWith(Fn&& g, const FA& a, const FB& b) {
    return W::make(g(Unit{}, These(W::get(a), W::get(b))));
  }
  template <class Fn, class FA, class FB>
  static auto izipWith(Fn&& g, const FA& a, const FB& b) {
    return W::make(g(Unit{}, W::get(a), W::get(b)));
  }
  template <class Fn>
  static auto irepeat(Fn&& g) {
    // No stored value is involved: the element is whatever g answers for the index ().
    return W::make(g(Unit{}));
  }
};
// The access pair that `OnePosition` needs for `Identity`. `get` only borrows, so its reference is
// good as long as the wrapper passed in; `make` takes its value over.
struct IdentityWrap {
  template <class A>
  static const A& get(const platform::Identity<A>& x) {
    return x.runIdentity;
  }
  template <class A>
  static platform::Identity<A> make(A x) {
    return {std::move(x)};
  }
};
// The same access for `Tagged`. S is fixed by the struct, so what `make` builds carries the same
// tag type as what `get` read.
template <class S>
struct TaggedWrap {
  template <class A>
  static const A& get(const labelo::Tagged<S, A>& x) {
    return x.unTagged;
  }
  template <class A>
  static labelo::Tagged<S, A> make(A x) {
    return {std::move(x)};
  }
};
}  // namespace detail

// Stamps out seven specialisations for a one-position container, each forwarding to `OnePosition`.
// The arguments are the template heading, the tag and the wrapper; none may contain a comma
// outside parentheses, as the preprocessor would split it. `Align` and `Unalign` are left out: an
// empty container, or one side missing, cannot be expressed with exactly one position.
#define ZIPWISE_ONE_POSITION(TEMPLATE_HEAD, TAG, WRAP)                                                  \
  TEMPLATE_HEAD struct Zipwise<TAG> : ZipwiseBase<TAG, Zipwise<TAG>> {                                  \
    template <class Fn, class FA, class FB>                                                             \
    static auto alignWith(Fn&& g, const FA& a, const FB& b) {                                           \
      return detail::OnePosition<TAG, WRAP>::alignWith(std::forward<Fn>(g), a, b);                      \
    }                                                                                                   \
  };                                                                                                    \
  TEMPLATE_HEAD struct Zip<TAG> : ZipBase<TAG, Zip<TAG>> {                                              \
    template <class Fn, class FA, class FB>                                                             \
    static auto zipWith(Fn&& g, const FA& a, const FB& b) {                                             \
      return detail::OnePosition<TAG, WRAP>::zipWith(std::forward<Fn>(g), a, b);                        \
    }                                                                                                   \
  };                                                                                                    \
  TEMPLATE_HEAD struct Repeat<TAG> : RepeatBase<TAG, Repeat<TAG>> {                                     \
    template <class A>                                                                                  \
    static auto repeat(A&& x) {                                                                         \
      return detail::OnePosition<TAG, WRAP>::repeat(std::forward<A>(x));                                \
    }                                                                                                   \
  };                                                                                                    \
  TEMPLATE_HEAD struct Unzip<TAG> : UnzipBase<TAG, Unzip<TAG>> {                                        \
    template <class Fn, class FC>                                                                       \
    static auto unzipWith(Fn&& g, const FC& x) {                                                        \
      return detail::OnePosition<TAG, WRAP>::unzipWith(std::forward<Fn>(g), x);                         \
    }                                                                                                   \
  };                                                                                                    \
  TEMPLATE_HEAD struct ZipwiseWithIndex<TAG> : ZipwiseWithIndexBase<TAG, ZipwiseWithIndex<TAG>> {       \
    template <class Fn, class FA, class FB>                                                             \
    static auto ialignWith(Fn&& g, const FA& a, const FB& b) {                                          \
      return detail::OnePosition<TAG, WRAP>::ialignWith(std::forward<Fn>(g), a, b);                     \
    }                                                                                                   \
  };                                                                                                    \
  TEMPLATE_HEAD struct ZipWithIndex<TAG> : ZipWithIndexBase<TAG, ZipWithIndex<TAG>> {                   \
    template <class Fn, class FA, class FB>                                                             \
    static auto izipWith(Fn&& g, const FA& a, const FB& b) {                                            \
      return detail::OnePosition<TAG, WRAP>::izipWith(std::forward<Fn>(g), a, b);                       \
    }                                                                                                   \
  };                                                                                                    \
  TEMPLATE_HEAD struct RepeatWithIndex<TAG> : RepeatWithIndexBase<TAG, RepeatWithIndex<TAG>> {          \
    template <class Fn>                                                                                 \
    static auto irepeat(Fn&& g) {                                                                       \
      return detail::OnePosition<TAG, WRAP>::irepeat(std::forward<Fn>(g));                              \
    }                                                                                                   \
  };

// `Identity` needs a full specialisation, hence the empty heading, while the tagged heading leaves
// S open and so covers each tag type.
#define ZIPWISE_NO_HEAD template <>
#define ZIPWISE_TAGGED_HEAD template <class S>
// Expanded inside the namespace of the class templates, as their specialisations require. The
// macros are undefined right after, so files including this header do not see them.
ZIPWISE_ONE_POSITION(ZIPWISE_NO_HEAD, platform::IdentityTag, detail::IdentityWrap)
ZIPWISE_ONE_POSITION(ZIPWISE_TAGGED_HEAD, labelo::TaggedTag<S>, detail::TaggedWrap<S>)
#undef ZIPWISE_NO_HEAD
#undef ZIPWISE_TAGGED_HEAD
#undef ZIPWISE_ONE_POSITION

// ---- Proxy: no position; every result is Proxy ----

template <>
struct Zipwise<platform::ProxyTag> : ZipwiseBase<platform::ProxyTag, Zipwise<platform::ProxyTag>> {
  // Only the element type changes; there is nothing to read from either argument.
  template <class A, class B>
  static platform::Proxy<These<A, B>> align(const platform::Proxy<A>&, const platform::Proxy<B>&) {
    return {};
  }
  // The callable is never run and serves only to work out the result's element type.
  template <class Fn, class A, class B>
  static auto alignWith(Fn&&, const platform::Proxy<A>&, const platform::Proxy<B>&) {
    return platform::Proxy<ResultOf<Fn&, const These<A, B>&>>{};
  }
};
template <>
struct Align<platform::ProxyTag> : AlignBase<platform::ProxyTag, Align<platform::ProxyTag>> {
  template <class A>
  static platform::Proxy<A> nil() {
    return {};
  }
};
template <>
struct Unalign<platform::ProxyTag> : UnalignBase<platform::ProxyTag, Unalign<platform::ProxyTag>> {
  // Braces build a pair of two fresh proxies.
  template <class A, class B>
  static std::pair<platform::Proxy<A>, platform::Proxy<B>> unalign(const platform::Proxy<These<A, B>>&) {
    return {};
  }
};
template <>
struct Zip<platform::ProxyTag> : ZipBase<platform::ProxyTag, Zip<platform::ProxyTag>> {
  template <class Fn, class A, class B>
  static auto zipWith(Fn&&, const platform::Proxy<A>&, const platform::Proxy<B>&) {
    return platform::Proxy<ResultOf<Fn&, const A&, const B&>>{};
  }
};
template <>
struct Repeat<platform::ProxyTag> : RepeatBase<platform::ProxyTag, Repeat<platform::ProxyTag>> {
  // The argument is dropped unread; only its decayed type is used.
  template <class A>
  static platform::Proxy<std::decay_t<A>> repeat(A&&) {
    return {};
  }
};
template <>
struct Unzip<platform::ProxyTag> : UnzipBase<platform::ProxyTag, Unzip<platform::ProxyTag>> {
  // Defines `unzip` itself and not `unzipWith`, as there is no element a function could split.
  template <class A, class B>
  static std::pair<platform::Proxy<A>, platform::Proxy<B>> unzip(const platform::Proxy<std::pair<A, B>>&) {
    return {};
  }
};
template <>
struct ZipwiseWithIndex<platform::ProxyTag> : ZipwiseWithIndexBase<platform::ProxyTag, ZipwiseWithIndex<platform::ProxyTag>> {
  // The index type is `Void`, in keeping with a container without positions, and the function is
  // used for its result type only.
  template <class Fn, class A, class B>
  static auto ialignWith(Fn&&, const platform::Proxy<A>&, const platform::Proxy<B>&) {
    return platform::Proxy<ResultOf<Fn&, const platform::Void&, const These<A, B>&>>{};
  }
};
template <>
struct ZipWithIndex<platform::ProxyTag> : ZipWithIndexBase<platform::ProxyTag, ZipWithIndex<platform::ProxyTag>> {
  template <class Fn, class A, class B>
  static auto izipWith(Fn&&, const platform::Proxy<A>&, const platform::Proxy<B>&) {
    return platform::Proxy<ResultOf<Fn&, const platform::Void&, const A&, const B&>>{};
  }
};
template <>
struct RepeatWithIndex<platform::ProxyTag> : RepeatWithIndexBase<platform::ProxyTag, RepeatWithIndex<platform::ProxyTag>> {
  template <class Fn>
  static auto irepeat(Fn&&) {
    return platform::Proxy<ResultOf<Fn&, const platform::Void&>>{};
  }
};

// ---- Functions from R: pointwise ----

template <class R>
struct Zipwise<platform::FunctionTag<R>> : ZipwiseBase<platform::FunctionTag<R>, Zipwise<platform::FunctionTag<R>>> {
  template <class Fn, class A, class B>
  static auto alignWith(Fn&& h, const std::function<A(R)>& a, const std::function<B(R)>& b) {
    using C = ResultOf<Fn&, const These<A, B>&>;
    // The result owns copies of h, a and b and runs both functions again on each call, storing
    // nothing. A function has a value for each argument, so h always gets a pair; the order in
    // which a and b are called is not fixed. h must be copyable and callable as const, and an
    // empty `std::function` throws only when the result is called.
    return std::function<C(R)>([h = std::decay_t<Fn>(std::forward<Fn>(h)), a, b](R r) { return h(These<A, B>(a(r), b(r))); });
  }
};
template <class R>
struct Zip<platform::FunctionTag<R>> : ZipBase<platform::FunctionTag<R>, Zip<platform::FunctionTag<R>>> {
  template <class Fn, class A, class B>
  static auto zipWith(Fn&& h, const std::function<A(R)>& a, const std::function<B(R)>& b) {
    using C = ResultOf<Fn&, const A&, const B&>;
    // Nothing runs while zipping; a, b and h are called each time the result is.
    return std::function<C(R)>([h = std::decay_t<Fn>(std::forward<Fn>(h)), a, b](R r) { return h(a(r), b(r)); });
  }
};
template <class R>
struct Repeat<platform::FunctionTag<R>> : RepeatBase<platform::FunctionTag<R>, Repeat<platform::FunctionTag<R>>> {
  template <class A>
  static auto repeat(A&& x) {
    using X = std::decay_t<A>;
    // Ignores its argument and returns a fresh copy of x on each call.
    return std::function<X(R)>([x = X(std::forward<A>(x))](R) { return x; });
  }
};
template <class R>
struct ZipwiseWithIndex<platform::FunctionTag<R>>
    : ZipwiseWithIndexBase<platform::FunctionTag<R>, ZipwiseWithIndex<platform::FunctionTag<R>>> {
  template <class Fn, class A, class B>
  static auto ialignWith(Fn&& h, const std::function<A(R)>& a, const std::function<B(R)>& b) {
    using C = ResultOf<Fn&, const R&, const These<A, B>&>;
    // The argument r doubles as the index: it goes to h unchanged and is also what a and b are
    // evaluated at.
    return std::function<C(R)>([h = std::decay_t<Fn>(std::forward<Fn>(h)), a, b](R r) { return h(r, These<A, B>(a(r), b(r))); });
  }
};
template <class R>
struct ZipWithIndex<platform::FunctionTag<R>> : ZipWithIndexBase<platform::FunctionTag<R>, ZipWithIndex<platform::FunctionTag<R>>> {
  template <class Fn, class A, class B>
  static auto izipWith(Fn&& h, const std::function<A(R)>& a, const std::function<B(R)>& b) {
    using C = ResultOf<Fn&, const R&, const A&, const B&>;
    // As the zip above, with r passed in front as the index.
    return std::function<C(R)>([h = std::decay_t<Fn>(std::forward<Fn>(h)), a, b](R r) { return h(r, a(r), b(r)); });
  }
};
template <class R>
struct RepeatWithIndex<platform::FunctionTag<R>>
    : RepeatWithIndexBase<platform::FunctionTag<R>, RepeatWithIndex<platform::FunctionTag<R>>> {
  template <class Fn>
  static auto irepeat(Fn&& h) {
    using C = ResultOf<Fn&, const R&>;
    // A function from R already is a mapping from index to value, so h is stored as it stands,
    // without a wrapper.
    return std::function<C(R)>(std::forward<Fn>(h));
  }
};

// ---- Product of two containers: componentwise ----

template <class F, class G>
  requires ZipwiseInstance<F> && ZipwiseInstance<G>
struct Zipwise<platform::ProductTag<F, G>> : ZipwiseBase<platform::ProductTag<F, G>, Zipwise<platform::ProductTag<F, G>>> {
  template <class Fn, class A, class B>
  static auto alignWith(Fn&& h, const platform::functor::Product<F, G, A>& a, const platform::functor::Product<F, G, B>& b) {
    using C = ResultOf<Fn&, const These<A, B>&>;
    // h is passed as an lvalue because both components need it. The braces evaluate in order, so
    // the work of the first component is started before that of the second.
    return platform::functor::Product<F, G, C>{Zipwise<F>::alignWith(h, a.first, b.first),
                                              Zipwise<G>::alignWith(h, a.second, b.second)};
  }
};
template <class F, class G>
  requires AlignInstance<F> && AlignInstance<G>
struct Align<platform::ProductTag<F, G>> : AlignBase<platform::ProductTag<F, G>, Align<platform::ProductTag<F, G>>> {
  template <class A>
  static platform::functor::Product<F, G, A> nil() {
    // Empty in both components, so each one acts as the neutral partner for its own part.
    return {Align<F>::template nil<A>(), Align<G>::template nil<A>()};
  }
};
template <class F, class G>
  requires UnalignInstance<F> && UnalignInstance<G>
struct Unalign<platform::ProductTag<F, G>> : UnalignBase<platform::ProductTag<F, G>, Unalign<platform::ProductTag<F, G>>> {
  template <class A, class B>
  static auto unalign(const platform::functor::Product<F, G, These<A, B>>& p) {
    // Each component is split separately and the halves are then regrouped: the two first halves
    // form one product, the two second halves the other.
    auto ux = Unalign<F>::unalign(p.first);
    auto uy = Unalign<G>::unalign(p.second);
    return std::pair(platform::functor::Product<F, G, A>{std::move(ux.first), std::move(uy.first)},
                     platform::functor::Product<F, G, B>{std::move(ux.second), std::move(uy.second)});
  }
};
template <class F, class G>
  requires ZipInstance<F> && ZipInstance<G>
struct Zip<platform::ProductTag<F, G>> : ZipBase<platform::ProductTag<F, G>, Zip<platform::ProductTag<F, G>>> {
  template <class Fn, class A, class B>
  static auto zipWith(Fn&& h, const platform::functor::Product<F, G, A>& a, const platform::functor::Product<F, G, B>& b) {
    using C = ResultOf<Fn&, const A&, const B&>;
    // Each component ends by its own rule, so a short first component does not shorten the second.
    return platform::functor::Product<F, G, C>{Zip<F>::zipWith(h, a.first, b.first), Zip<G>::zipWith(h, a.second, b.second)};
  }
};
template <class F, class G>
  requires RepeatInstance<F> && RepeatInstance<G>
struct Repeat<platform::ProductTag<F, G>> : RepeatBase<platform::ProductTag<F, G>, Repeat<platform::ProductTag<F, G>>> {
  template <class A>
  static auto repeat(const A& x) {
    // x is taken by const reference because it is needed twice; moving it into the first component
    // would leave nothing reliable for the second.
    return platform::functor::Product<F, G, A>{Repeat<F>::repeat(x), Repeat<G>::repeat(x)};
  }
};
template <class F, class G>
  requires UnzipInstance<F> && UnzipInstance<G>
struct Unzip<platform::ProductTag<F, G>> : UnzipBase<platform::ProductTag<F, G>, Unzip<platform::ProductTag<F, G>>> {
  template <class Fn, class C>
  static auto unzipWith(Fn&& h, const platform::functor::Product<F, G, C>& p) {
    // The same h splits both components, so the element types read off the first one hold for the
    // second as well.
    auto ux = Unzip<F>::unzipWith(h, p.first);
    auto uy = Unzip<G>::unzipWith(h, p.second);
    using A = elemOf<decltype(ux.first)>;
    using B = elemOf<decltype(ux.second)>;
    // Regroups the four pieces as in `unalign`: first halves together, second halves together.
    return std::pair(platform::functor::Product<F, G, A>{std::move(ux.first), std::move(uy.first)},
                     platform::functor::Product<F, G, B>{std::move(ux.second), std::move(uy.second)});
  }
};
template <class F, class G>
  requires ZipwiseWithIndexInstance<F> && ZipwiseWithIndexInstance<G>
struct ZipwiseWithIndex<platform::ProductTag<F, G>>
    : ZipwiseWithIndexBase<platform::ProductTag<F, G>, ZipwiseWithIndex<platform::ProductTag<F, G>>> {
  using I = typename ZipwiseWithIndex<F>::Index;
  using J = typename ZipwiseWithIndex<G>::Index;
  template <class Fn, class A, class B>
  static auto ialignWith(Fn&& h, const platform::functor::Product<F, G, A>& a, const platform::functor::Product<F, G, B>& b) {
    using Ix = platform::Either<I, J>;
    using C = ResultOf<Fn&, const Ix&, const These<A, B>&>;
    // The index tells the components apart: position 0 of a list arrives as left(0) from the first
    // component and as right(0) from the second. Each wrapper holds its own copy of h, since an
    // on-demand component may call it after this function has returned.
    return platform::functor::Product<F, G, C>{
        ZipwiseWithIndex<F>::ialignWith([h](const I& i, const These<A, B>& t) { return h(Ix::left(i), t); }, a.first, b.first),
        ZipwiseWithIndex<G>::ialignWith([h](const J& j, const These<A, B>& t) { return h(Ix::right(j), t); }, a.second, b.second)};
  }
};
template <class F, class G>
  requires ZipWithIndexInstance<F> && ZipWithIndexInstance<G>
struct ZipWithIndex<platform::ProductTag<F, G>> : ZipWithIndexBase<platform::ProductTag<F, G>, ZipWithIndex<platform::ProductTag<F, G>>> {
  using I = typename ZipWithIndex<F>::Index;
  using J = typename ZipWithIndex<G>::Index;
  template <class Fn, class A, class B>
  static auto izipWith(Fn&& h, const platform::functor::Product<F, G, A>& a, const platform::functor::Product<F, G, B>& b) {
    using Ix = platform::Either<I, J>;
    using C = ResultOf<Fn&, const Ix&, const A&, const B&>;
    // The same left and right wrapping of the indices, for positions that both sides have.
    return platform::functor::Product<F, G, C>{
        ZipWithIndex<F>::izipWith([h](const I& i, const A& x, const B& y) { return h(Ix::left(i), x, y); }, a.first, b.first),
        ZipWithIndex<G>::izipWith([h](const J& j, const A& x, const B& y) { return h(Ix::right(j), x, y); }, a.second, b.second)};
  }
};

// ---- Compose: outer positions, then inner ones ----

template <class F, class G>
  requires ZipwiseInstance<F> && ZipwiseInstance<G>
struct Zipwise<platform::ComposeTag<F, G>> : ZipwiseBase<platform::ComposeTag<F, G>, Zipwise<platform::ComposeTag<F, G>>> {
  template <class Fn, class A, class B>
  static auto alignWith(Fn&& h, const platform::Compose<F, G, A>& x, const platform::Compose<F, G, B>& y) {
    using T = These<A, B>;
    using C = ResultOf<Fn&, const T&>;
    using GA = Apply<G, A>;
    using GB = Apply<G, B>;
    // The outer alignment treats whole inner containers as elements. h is copied into the lambda
    // because an on-demand outer container calls it later. For [[1, 2], [3]] against [[a]], the
    // first inner lists are aligned to the pair (1, a) and `This` 2, and the second becomes `This`
    // 3.
    auto outer = Zipwise<F>::alignWith([h](const These<GA, GB>& t) -> Apply<G, C> {
      // An inner container without a partner is only mapped, with each element tagged by its side.
      // The declared return type makes all three branches agree on one inner container type.
      if (t.isThis()) return platform::Functor<G>::fmap([h](const A& e) { return h(T::mkThis(e)); }, *t.here());
      if (t.isThat()) return platform::Functor<G>::fmap([h](const B& e) { return h(T::mkThat(e)); }, *t.there());
      // Both sides have this outer position, so the inner instance decides which elements meet.
      return Zipwise<G>::alignWith(h, *t.here(), *t.there());
    }, x.getCompose, y.getCompose);
    return platform::Compose<F, G, C>{std::move(outer)};
  }
};
template <class F, class G>
  requires AlignInstance<F> && ZipwiseInstance<G>
struct Align<platform::ComposeTag<F, G>> : AlignBase<platform::ComposeTag<F, G>, Align<platform::ComposeTag<F, G>>> {
  template <class A>
  static platform::Compose<F, G, A> nil() {
    // An empty outer container is enough, as it holds no inner ones. That is why only F must have
    // `Align` while G needs no `nil`.
    return {Align<F>::template nil<Apply<G, A>>()};
  }
};
template <class F, class G>
  requires ZipInstance<F> && ZipInstance<G>
struct Zip<platform::ComposeTag<F, G>> : ZipBase<platform::ComposeTag<F, G>, Zip<platform::ComposeTag<F, G>>> {
  template <class Fn, class A, class B>
  static auto zipWith(Fn&& h, const platform::Compose<F, G, A>& x, const platform::Compose<F, G, B>& y) {
    using C = ResultOf<Fn&, const A&, const B&>;
    // Cuts at both levels: [[1, 2], [3]] against [[a]] leaves only [[(1, a)]], the second inner
    // list going with the outer zip and the 2 with the inner one.
    auto outer = Zip<F>::zipWith([h](const Apply<G, A>& u, const Apply<G, B>& v) { return Zip<G>::zipWith(h, u, v); },
                                 x.getCompose, y.getCompose);
    return platform::Compose<F, G, C>{std::move(outer)};
  }
};
template <class F, class G>
  requires RepeatInstance<F> && RepeatInstance<G>
struct Repeat<platform::ComposeTag<F, G>> : RepeatBase<platform::ComposeTag<F, G>, Repeat<platform::ComposeTag<F, G>>> {
  template <class A>
  static auto repeat(const A& x) {
    // The inner container is filled first and that whole container is then repeated by the outer
    // one.
    return platform::Compose<F, G, A>{Repeat<F>::repeat(Repeat<G>::repeat(x))};
  }
};
template <class F, class G>
  requires UnzipInstance<F> && UnzipInstance<G>
struct Unzip<platform::ComposeTag<F, G>> : UnzipBase<platform::ComposeTag<F, G>, Unzip<platform::ComposeTag<F, G>>> {
  template <class Fn, class C>
  static auto unzipWith(Fn&& h, const platform::Compose<F, G, C>& x) {
    // Splitting an inner container gives a pair of inner containers, which is just the pair the
    // outer `unzipWith` expects from its function. The element types are then found two levels
    // down.
    auto t = Unzip<F>::unzipWith([h](const Apply<G, C>& u) { return Unzip<G>::unzipWith(h, u); }, x.getCompose);
    using A = elemOf<elemOf<decltype(t.first)>>;
    using B = elemOf<elemOf<decltype(t.second)>>;
    return std::pair(platform::Compose<F, G, A>{std::move(t.first)}, platform::Compose<F, G, B>{std::move(t.second)});
  }
};
template <class F, class G>
  requires ZipwiseWithIndexInstance<F> && ZipwiseWithIndexInstance<G>
struct ZipwiseWithIndex<platform::ComposeTag<F, G>>
    : ZipwiseWithIndexBase<platform::ComposeTag<F, G>, ZipwiseWithIndex<platform::ComposeTag<F, G>>> {
  using I = typename ZipwiseWithIndex<F>::Index;
  using J = typename ZipwiseWithIndex<G>::Index;
  template <class Fn, class A, class B>
  static auto ialignWith(Fn&& h, const platform::Compose<F, G, A>& x, const platform::Compose<F, G, B>& y) {
    using T = These<A, B>;
    using Ix = std::pair<I, J>;
    using C = ResultOf<Fn&, const Ix&, const T&>;
    using GA = Apply<G, A>;
    using GB = Apply<G, B>;
    // Outer index i and inner index j reach h as the pair (i, j). i is copied into the inner
    // lambdas because it is a reference that may be gone when an on-demand inner container runs
    // them.
    auto outer = ZipwiseWithIndex<F>::ialignWith([h](const I& i, const These<GA, GB>& t) -> Apply<G, C> {
      // A lone inner container goes through G's index-aware map, so its elements still receive
      // full indices: the second element of a left-only list at outer position 1 arrives with (1,
      // 1) and `This`.
      if (t.isThis())
        return ordix::FunctorWithIndex<G>::imap([h, i](const J& j, const A& e) { return h(Ix(i, j), T::mkThis(e)); }, *t.here());
      if (t.isThat())
        return ordix::FunctorWithIndex<G>::imap([h, i](const J& j, const B& e) { return h(Ix(i, j), T::mkThat(e)); }, *t.there());
      // Here the inner alignment supplies the finished `These`, so only the index has to be
      // completed with i.
      return ZipwiseWithIndex<G>::ialignWith([h, i](const J& j, const T& e) { return h(Ix(i, j), e); }, *t.here(), *t.there());
    }, x.getCompose, y.getCompose);
    return platform::Compose<F, G, C>{std::move(outer)};
  }
};
template <class F, class G>
  requires ZipWithIndexInstance<F> && ZipWithIndexInstance<G>
struct ZipWithIndex<platform::ComposeTag<F, G>> : ZipWithIndexBase<platform::ComposeTag<F, G>, ZipWithIndex<platform::ComposeTag<F, G>>> {
  using I = typename ZipWithIndex<F>::Index;
  using J = typename ZipWithIndex<G>::Index;
  template <class Fn, class A, class B>
  static auto izipWith(Fn&& h, const platform::Compose<F, G, A>& x, const platform::Compose<F, G, B>& y) {
    using Ix = std::pair<I, J>;
    using C = ResultOf<Fn&, const Ix&, const A&, const B&>;
    // h is called only where both levels have a partner, and its index is again the pair of outer
    // and inner position.
    auto outer = ZipWithIndex<F>::izipWith([h](const I& i, const Apply<G, A>& u, const Apply<G, B>& v) {
      return ZipWithIndex<G>::izipWith([h, i](const J& j, const A& a, const B& b) { return h(Ix(i, j), a, b); }, u, v);
    }, x.getCompose, y.getCompose);
    return platform::Compose<F, G, C>{std::move(outer)};
  }
};
template <class F, class G>
  requires RepeatWithIndexInstance<F> && RepeatWithIndexInstance<G>
struct RepeatWithIndex<platform::ComposeTag<F, G>>
    : RepeatWithIndexBase<platform::ComposeTag<F, G>, RepeatWithIndex<platform::ComposeTag<F, G>>> {
  using I = typename RepeatWithIndex<F>::Index;
  using J = typename RepeatWithIndex<G>::Index;
  template <class Fn>
  static auto irepeat(Fn&& h) {
    using C = ResultOf<Fn&, const std::pair<I, J>&>;
    // For each outer index i an inner container is made whose elements are h((i, j)). h and i are
    // captured by value, so either level may be produced on demand after this call returns.
    auto outer = RepeatWithIndex<F>::irepeat([h](const I& i) {
      return RepeatWithIndex<G>::irepeat([h, i](const J& j) { return h(std::pair<I, J>(i, j)); });
    });
    return platform::Compose<F, G, C>{std::move(outer)};
  }
};

}  // namespace zipwise
