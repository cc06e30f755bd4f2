#pragma once
// The binomial forest behind every element priority queue, and the plain queue over it.
//
// A forest is a base-2 numeral, least significant position first: position p is empty
// (`Skip`) or holds one heap-ordered tree of rank p (`Cons`), 2^p elements. A tree is its
// root and its children, a chain of trees of ranks p-1 down to 0 (`Succ` nodes, the tree
// inline, ending in `Zero`, here a null pointer). Insertion is an increment, union an
// addition with a carry. Values are immutable and share untouched parts.
//
// Elements are compared only through `O::le`, the `<=` slot of the order trait `O`
// (default `platform::Ord<T>`), with the operand order fixed per operation: on equal
// roots the left operand wins (the added or carried tree, the first forest's tree).
//
// The ranks are not part of the C++ types; every operation keeps them by construction.
// Trees are at most 63 levels deep and spines at most 64 nodes long, so the recursive
// walks and destruction below are bounded by the word size, never by the element count.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <platform/Control/DeepSeq.hpp>
#include <platform/Data/Either.hpp>
#include <platform/Data/List.hpp>
#include <platform/Data/OrdClass.hpp>
#include <platform/Data/Semigroup.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>

namespace heapra {

using Int = std::int64_t;

// The order an operation runs under: the given trait, or the element type's own.
template <class O, class T>
using OrderOr = std::conditional_t<std::is_void_v<O>, platform::Ord<T>, O>;

namespace detail {
// The folds every queue runs over its elements once they are collected in visiting order.
template <class T>
platform::List<T> consAll(std::vector<T> xs, platform::List<T> tail) {
  for (std::size_t i = xs.size(); i-- > 0;) tail = platform::List<T>::cons(std::move(xs[i]), std::move(tail));
  return tail;
}
template <class T, class F, class Z>
Z foldrVec(F& f, Z z, const std::vector<T>& xs) {
  for (std::size_t i = xs.size(); i-- > 0;) z = f(xs[i], std::move(z));
  return z;
}
template <class T, class F, class Z>
Z foldlVec(F& f, Z z, const std::vector<T>& xs) {
  for (const T& x : xs) z = f(std::move(z), x);
  return z;
}
// A right fold whose results are accumulated from the front (f x1 (f x2 … z) read backwards).
template <class T, class F, class Z>
Z foldrFromFront(F& f, Z z, const std::vector<T>& xs) {
  for (const T& x : xs) z = f(x, std::move(z));
  return z;
}
template <class T, class F, class Z>
Z foldlFromBack(F& f, Z z, const std::vector<T>& xs) {
  for (std::size_t i = xs.size(); i-- > 0;) z = f(std::move(z), xs[i]);
  return z;
}
template <class M, class T, class F>
M foldMapVec(F& f, const std::vector<T>& xs) {
  M acc = platform::Monoid<M>::mempty();
  for (const T& x : xs) acc = platform::Semigroup<M>::sappend(acc, f(x));
  return acc;
}
[[noreturn]] void fail(const char* message);
}  // namespace detail

namespace binomialqueue {

template <class T>
struct Succ;
// The children of a tree: null is `Zero`, otherwise the child of highest rank first.
template <class T>
using Kids = std::shared_ptr<const Succ<T>>;

template <class T>
struct BinomTree {
  T root;
  Kids<T> children;
};

template <class T>
struct Succ {
  BinomTree<T> tree;
  Kids<T> rest;
};

template <class T>
struct ForestNode;
// A forest: null is `Nil`; a node with a tree is `Cons`, without one `Skip`. A forest
// never ends in `Skip`.
template <class T>
using BinomForest = std::shared_ptr<const ForestNode<T>>;

template <class T>
struct ForestNode {
  std::optional<BinomTree<T>> tree;
  BinomForest<T> rest;
};

namespace forest {

template <class T>
BinomForest<T> cons(BinomTree<T> t, BinomForest<T> rest) {
  return std::make_shared<const ForestNode<T>>(ForestNode<T>{std::move(t), std::move(rest)});
}
template <class T>
BinomForest<T> skip(BinomForest<T> rest) {
  return std::make_shared<const ForestNode<T>>(ForestNode<T>{std::nullopt, std::move(rest)});
}
// `Skip` of a forest, except that `Skip Nil` is never built.
template <class T>
BinomForest<T> skipOrNil(BinomForest<T> rest) {
  return rest ? skip(std::move(rest)) : nullptr;
}

// The winner stays root and the loser becomes its first child.
template <class T>
BinomTree<T> under(const BinomTree<T>& winner, const BinomTree<T>& loser) {
  return BinomTree<T>{winner.root, std::make_shared<const Succ<T>>(Succ<T>{loser, winner.children})};
}
// r1 <= r2 with t1 the left operand: t1 wins ties.
template <class O, class T>
BinomTree<T> link(const BinomTree<T>& t1, const BinomTree<T>& t2) {
  return O::le(t1.root, t2.root) ? under(t1, t2) : under(t2, t1);
}

// Adds a tree at the forest's rank, carries computed at once.
template <class O, class T>
BinomForest<T> incr(const BinomTree<T>& t, const BinomForest<T>& f) {
  if (!f) return cons(t, BinomForest<T>());
  if (!f->tree) return cons(t, f->rest);
  return skip(incr<O>(link<O>(t, *f->tree), f->rest));
}
// Adds a tree whose root is <= every element: it stays root at every link.
template <class T>
BinomForest<T> insertMin(const BinomTree<T>& t, const BinomForest<T>& f) {
  if (!f) return cons(t, BinomForest<T>());
  if (!f->tree) return cons(t, f->rest);
  return skip(insertMin(under(t, *f->tree), f->rest));
}
// Adds a tree whose root is >= every element: the forest's tree stays root at every link.
template <class T>
BinomForest<T> insertMax(const BinomTree<T>& t, const BinomForest<T>& f) {
  if (!f) return cons(t, BinomForest<T>());
  if (!f->tree) return cons(t, f->rest);
  return skip(insertMax(under(*f->tree, t), f->rest));
}

template <class O, class T>
BinomForest<T> merge(const BinomForest<T>& f1, const BinomForest<T>& f2);

// The sum of two forests and a carry tree, all of one rank.
template <class O, class T>
BinomForest<T> carry(const BinomTree<T>& c, const BinomForest<T>& f1, const BinomForest<T>& f2) {
  if (!f1) return incr<O>(c, f2);
  if (!f2) return incr<O>(c, f1);
  const auto& t1 = f1->tree;
  const auto& t2 = f2->tree;
  if (!t1 && !t2) return cons(c, merge<O>(f1->rest, f2->rest));
  if (!t1) return skip(carry<O>(link<O>(c, *t2), f1->rest, f2->rest));
  if (!t2) return skip(carry<O>(link<O>(c, *t1), f1->rest, f2->rest));
  return cons(c, carry<O>(link<O>(*t1, *t2), f1->rest, f2->rest));
}

// The sum of two forests of one rank; of two equal roots the first forest's wins.
template <class O, class T>
BinomForest<T> merge(const BinomForest<T>& f1, const BinomForest<T>& f2) {
  if (!f1) return f2;
  if (!f2) return f1;
  const auto& t1 = f1->tree;
  const auto& t2 = f2->tree;
  if (!t1 && !t2) return skip(merge<O>(f1->rest, f2->rest));
  if (!t1) return cons(*t2, merge<O>(f1->rest, f2->rest));
  if (!t2) return cons(*t1, merge<O>(f1->rest, f2->rest));
  return skip(carry<O>(link<O>(*t1, *t2), f1->rest, f2->rest));
}

template <class T>
struct Extracted {
  T element;
  BinomForest<T> rest;
};

// Finds the least root (the lowest position among equal ones) and removes it, putting
// its children back into the forest.
template <class O, class T>
std::optional<Extracted<T>> findAndExtractMin(const BinomForest<T>& f) {
  const BinomTree<T>* best = nullptr;
  int bestPos = 0, pos = 0;
  for (const ForestNode<T>* n = f.get(); n; n = n->rest.get(), ++pos) {
    if (!n->tree) continue;
    if (!best || !O::le(best->root, n->tree->root)) {
      best = &*n->tree;
      bestPos = pos;
    }
  }
  if (!best) return std::nullopt;
  // Positions below the minimum's: the forest's tree (if any) and the child of that rank
  // are added with a carry, in one pass; the spine above is shared unchanged.
  const BinomTree<T>* here[64];
  const ForestNode<T>* n = f.get();
  for (int i = 0; i < bestPos; ++i, n = n->rest.get()) here[i] = n->tree ? &*n->tree : nullptr;
  const BinomTree<T>* kid[64];
  int r = bestPos;
  for (const Succ<T>* s = best->children.get(); s; s = s->rest.get()) kid[--r] = &s->tree;
  std::optional<BinomTree<T>> out[65];
  std::optional<BinomTree<T>> c;
  for (int i = 0; i < bestPos; ++i) {
    const BinomTree<T>* a = here[i];
    const BinomTree<T>& b = *kid[i];
    if (c) {
      if (a) {
        out[i] = std::move(c);
        c = link<O>(*a, b);
      } else {
        c = link<O>(*c, b);
      }
    } else if (a) {
      c = link<O>(*a, b);
    } else {
      out[i] = b;
    }
  }
  BinomForest<T> result = c ? cons(std::move(*c), n->rest) : skipOrNil(n->rest);
  for (int i = bestPos; i-- > 0;) result = out[i] ? cons(std::move(*out[i]), std::move(result)) : skipOrNil(std::move(result));
  return Extracted<T>{best->root, std::move(result)};
}

template <class T>
Int size(const BinomForest<T>& f) {
  Int n = 0, w = 1;
  for (const ForestNode<T>* p = f.get(); p; p = p->rest.get(), w *= 2)
    if (p->tree) n += w;
  return n;
}

// Visits every element in storage order (each root, then its children, position by
// position); `visit` returns false to stop.
template <class T, class V>
bool walkKids(const Kids<T>& k, V& visit) {
  for (const Succ<T>* s = k.get(); s; s = s->rest.get()) {
    if (!visit(s->tree.root)) return false;
    if (!walkKids(s->tree.children, visit)) return false;
  }
  return true;
}
template <class T, class V>
bool walk(const BinomForest<T>& f, V&& visit) {
  for (const ForestNode<T>* p = f.get(); p; p = p->rest.get()) {
    if (!p->tree) continue;
    if (!visit(p->tree->root)) return false;
    if (!walkKids(p->tree->children, visit)) return false;
  }
  return true;
}

// The key/value storage order: within each tree its children from the highest rank down,
// each in this same order, and the root last (the key/value queues keep a root's value at
// the end of its children chain, so their walks meet it there).
template <class T, class V>
bool walkTreeRootLast(const BinomTree<T>& t, V& visit) {
  for (const Succ<T>* s = t.children.get(); s; s = s->rest.get())
    if (!walkTreeRootLast(s->tree, visit)) return false;
  return visit(t.root);
}
template <class T, class V>
bool walkRootLast(const BinomForest<T>& f, V&& visit) {
  for (const ForestNode<T>* p = f.get(); p; p = p->rest.get())
    if (p->tree && !walkTreeRootLast(*p->tree, visit)) return false;
  return true;
}
// Same shape, every element replaced by `next(old)`, called in the root-last order above.
template <class B, class T, class F>
BinomTree<B> mapTreeRootLast(F& next, const BinomTree<T>& t);
template <class B, class T, class F>
Kids<B> mapKidsRootLast(F& next, const Kids<T>& k) {
  if (!k) return nullptr;
  BinomTree<B> t = mapTreeRootLast<B>(next, k->tree);
  Kids<B> rest = mapKidsRootLast<B>(next, k->rest);
  return std::make_shared<const Succ<B>>(Succ<B>{std::move(t), std::move(rest)});
}
template <class B, class T, class F>
BinomTree<B> mapTreeRootLast(F& next, const BinomTree<T>& t) {
  Kids<B> ch = mapKidsRootLast<B>(next, t.children);
  B root = next(t.root);
  return BinomTree<B>{std::move(root), std::move(ch)};
}
template <class B, class T, class F>
BinomForest<B> mapRootLast(F& next, const BinomForest<T>& fo) {
  // The positions in order, lowest first, then the spine rebuilt from the top.
  std::vector<std::optional<BinomTree<B>>> trees;
  for (const ForestNode<T>* p = fo.get(); p; p = p->rest.get())
    trees.push_back(p->tree ? std::optional<BinomTree<B>>(mapTreeRootLast<B>(next, *p->tree)) : std::nullopt);
  BinomForest<B> out;
  for (std::size_t i = trees.size(); i-- > 0;)
    out = std::make_shared<const ForestNode<B>>(ForestNode<B>{std::move(trees[i]), std::move(out)});
  return out;
}

// Same shape, every element replaced by its image.
template <class B, class T, class F>
Kids<B> mapKids(F& f, const Kids<T>& k) {
  if (!k) return nullptr;
  B root = f(k->tree.root);
  Kids<B> ch = mapKids<B>(f, k->tree.children);
  Kids<B> rest = mapKids<B>(f, k->rest);
  return std::make_shared<const Succ<B>>(Succ<B>{BinomTree<B>{std::move(root), std::move(ch)}, std::move(rest)});
}
template <class B, class T, class F>
BinomForest<B> mapU(F& f, const BinomForest<T>& fo) {
  if (!fo) return nullptr;
  std::optional<BinomTree<B>> t;
  if (fo->tree) {
    B root = f(fo->tree->root);
    t = BinomTree<B>{std::move(root), mapKids<B>(f, fo->tree->children)};
  }
  BinomForest<B> rest = mapU<B>(f, fo->rest);
  return std::make_shared<const ForestNode<B>>(ForestNode<B>{std::move(t), std::move(rest)});
}

template <class T>
void rnfKids(const Kids<T>& k) {
  for (const Succ<T>* s = k.get(); s; s = s->rest.get()) {
    platform::rnf(s->tree.root);
    rnfKids(s->tree.children);
  }
}
template <class T>
void rnf(const BinomForest<T>& f) {
  for (const ForestNode<T>* p = f.get(); p; p = p->rest.get())
    if (p->tree) {
      platform::rnf(p->tree->root);
      rnfKids(p->tree->children);
    }
}

}  // namespace forest

// Adds a tree at the forest's rank with every carry computed at once (the added tree
// wins ties).
template <class O = void, class T>
BinomForest<T> incrPrime(const BinomTree<T>& t, const BinomForest<T>& f) {
  return forest::incr<OrderOr<O, T>>(t, f);
}
// The least element of a rank-0 forest and the forest without it; absent for `Nil`.
template <class O = void, class T>
std::optional<std::pair<T, BinomForest<T>>> extractHeap(const BinomForest<T>& f) {
  auto e = forest::findAndExtractMin<OrderOr<O, T>>(f);
  if (!e) return std::nullopt;
  return std::pair<T, BinomForest<T>>(std::move(e->element), std::move(e->rest));
}
// Evaluates every node of the spine (every carry here is made at once) and gives v.
template <class T, class B>
B seqSpineF(const BinomForest<T>&, B v) {
  return v;
}
// The right fold over what `step` yields from the seed: step(seed) is absent (the result
// is z) or present (x, next seed) (the result is f(x, fold of the next seed)).
template <class F, class Z, class Step, class S>
Z foldrUnfold(F f, Z z, Step step, S seed) {
  using X = std::decay_t<decltype(step(seed)->first)>;
  std::vector<X> xs;
  while (auto r = step(seed)) {
    xs.push_back(std::move(r->first));
    seed = std::move(r->second);
  }
  return heapra::detail::foldrVec(f, std::move(z), xs);
}
// The left fold over what `step` yields: the accumulator becomes f(acc, x) for each x.
template <class F, class Z, class Step, class S>
Z foldlUnfold(F f, Z z, Step step, S seed) {
  while (auto r = step(seed)) {
    z = f(std::move(z), std::move(r->first));
    seed = std::move(r->second);
  }
  return z;
}

// The plain queue: a rank-0 forest with nothing cached.
template <class T>
struct MinQueue {
  BinomForest<T> forest;
};

template <class T>
MinQueue<T> empty() {
  return {};
}
template <class T>
bool null(const MinQueue<T>& q) {
  return !q.forest;
}
template <class T>
Int size(const MinQueue<T>& q) {
  return forest::size(q.forest);
}
template <class T>
MinQueue<T> singleton(T x) {
  return {forest::cons(BinomTree<T>{std::move(x), nullptr}, BinomForest<T>())};
}
template <class O, class T>
MinQueue<T> insert(T x, const MinQueue<T>& q) {
  return {forest::incr<O>(BinomTree<T>{std::move(x), nullptr}, q.forest)};
}
template <class T>
MinQueue<T> insert(T x, const MinQueue<T>& q) {
  return insert<platform::Ord<T>>(std::move(x), q);
}
template <class O, class T>
MinQueue<T> insertEager(T x, const MinQueue<T>& q) {
  return insert<O>(std::move(x), q);
}
// The caller promises x <= every element of q.
template <class T>
MinQueue<T> insertMinQ(T x, const MinQueue<T>& q) {
  return {forest::insertMin(BinomTree<T>{std::move(x), nullptr}, q.forest)};
}
template <class T>
MinQueue<T> insertMinQPrime(T x, const MinQueue<T>& q) {
  return insertMinQ(std::move(x), q);
}
// The caller promises every element of q <= x.
template <class T>
MinQueue<T> insertMaxQPrime(T x, const MinQueue<T>& q) {
  return {forest::insertMax(BinomTree<T>{std::move(x), nullptr}, q.forest)};
}
template <class O = void, class T>
MinQueue<T> union_(const MinQueue<T>& a, const MinQueue<T>& b) {
  using Or = std::conditional_t<std::is_void_v<O>, platform::Ord<T>, O>;
  return {forest::merge<Or>(a.forest, b.forest)};
}
template <class O = void, class T>
MinQueue<T> unionPlusOne(T x, const MinQueue<T>& a, const MinQueue<T>& b) {
  using Or = std::conditional_t<std::is_void_v<O>, platform::Ord<T>, O>;
  return {forest::carry<Or>(BinomTree<T>{std::move(x), nullptr}, a.forest, b.forest)};
}
template <class O = void, class T>
MinQueue<T> unions(const std::vector<MinQueue<T>>& qs) {
  MinQueue<T> acc;
  for (const auto& q : qs) acc = union_<O>(acc, q);
  return acc;
}
template <class O = void, class T>
MinQueue<T> fromList(const std::vector<T>& xs) {
  using Or = std::conditional_t<std::is_void_v<O>, platform::Ord<T>, O>;
  BinomForest<T> f;
  for (const T& x : xs) f = forest::incr<Or>(BinomTree<T>{x, nullptr}, f);
  return {std::move(f)};
}
// The caller promises a non-decreasing list; no comparison is made.
template <class T>
MinQueue<T> fromAscList(const std::vector<T>& xs) {
  BinomForest<T> f;
  for (const T& x : xs) f = forest::insertMax(BinomTree<T>{x, nullptr}, f);
  return {std::move(f)};
}
// Front insertion of each element in list order: for a non-increasing list.
template <class T>
MinQueue<T> fromDescList(const std::vector<T>& xs) {
  BinomForest<T> f;
  for (const T& x : xs) f = forest::insertMin(BinomTree<T>{x, nullptr}, f);
  return {std::move(f)};
}

template <class O = void, class T>
std::optional<std::pair<T, MinQueue<T>>> minView(const MinQueue<T>& q) {
  using Or = std::conditional_t<std::is_void_v<O>, platform::Ord<T>, O>;
  auto e = forest::findAndExtractMin<Or>(q.forest);
  if (!e) return std::nullopt;
  return std::pair<T, MinQueue<T>>(std::move(e->element), MinQueue<T>{std::move(e->rest)});
}
template <class O = void, class T>
std::optional<T> getMin(const MinQueue<T>& q) {
  auto v = minView<O>(q);
  if (!v) return std::nullopt;
  return std::move(v->first);
}

// The ascending elements followed by `tail`, one extraction per cell followed.
template <class O = void, class T>
platform::List<T> toAscListApp(const MinQueue<T>& q, platform::List<T> tail) {
  using Or = std::conditional_t<std::is_void_v<O>, platform::Ord<T>, O>;
  return platform::List<T>::delay([f = q.forest, tail]() -> platform::List<T> {
    auto e = forest::findAndExtractMin<Or>(f);
    if (!e) return tail;
    return platform::List<T>::cons(std::move(e->element), toAscListApp<Or>(MinQueue<T>{std::move(e->rest)}, tail));
  });
}
template <class O = void, class T>
platform::List<T> toAscList(const MinQueue<T>& q) {
  return toAscListApp<O>(q, platform::List<T>::nil());
}
// The whole queue is extracted before the list is returned.
template <class O = void, class T>
platform::List<T> toDescListApp(const MinQueue<T>& q, platform::List<T> tail) {
  using Or = std::conditional_t<std::is_void_v<O>, platform::Ord<T>, O>;
  BinomForest<T> f = q.forest;
  while (auto e = forest::findAndExtractMin<Or>(f)) {
    tail = platform::List<T>::cons(std::move(e->element), std::move(tail));
    f = std::move(e->rest);
  }
  return tail;
}
template <class O = void, class T>
platform::List<T> toDescList(const MinQueue<T>& q) {
  return toDescListApp<O>(q, platform::List<T>::nil());
}
// Eagerly collected ascending elements.
template <class O = void, class T>
std::vector<T> ascVector(const MinQueue<T>& q) {
  using Or = std::conditional_t<std::is_void_v<O>, platform::Ord<T>, O>;
  std::vector<T> out;
  BinomForest<T> f = q.forest;
  while (auto e = forest::findAndExtractMin<Or>(f)) {
    out.push_back(std::move(e->element));
    f = std::move(e->rest);
  }
  return out;
}
// Right fold over the ascending order (the whole queue is extracted first).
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

// Unordered folds, in storage order.
template <class T>
std::vector<T> toVectorU(const MinQueue<T>& q) {
  std::vector<T> out;
  forest::walk(q.forest, [&](const T& x) {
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

// Same shape, no comparison: the caller promises f keeps the order.
template <class F, class T, class B = std::decay_t<std::invoke_result_t<F&, const T&>>>
MinQueue<B> mapU(F f, const MinQueue<T>& q) {
  return {forest::mapU<B>(f, q.forest)};
}
template <class F, class T>
auto mapMonotonic(F f, const MinQueue<T>& q) {
  return mapU(std::move(f), q);
}
template <class O = void, class F, class T, class B = typename std::invoke_result_t<F&, const T&>::value_type>
MinQueue<B> mapMaybe(F f, const MinQueue<T>& q) {
  using Or = std::conditional_t<std::is_void_v<O>, platform::Ord<B>, O>;
  BinomForest<B> out;
  forest::walk(q.forest, [&](const T& x) {
    if (auto y = f(x)) out = forest::incr<Or>(BinomTree<B>{std::move(*y), nullptr}, out);
    return true;
  });
  return {std::move(out)};
}
template <class OL = void, class OR = void, class F, class T, class E = std::invoke_result_t<F&, const T&>,
          class L = typename E::left_type, class R = typename E::right_type>
std::pair<MinQueue<L>, MinQueue<R>> mapEither(F f, const MinQueue<T>& q) {
  using OrL = std::conditional_t<std::is_void_v<OL>, platform::Ord<L>, OL>;
  using OrR = std::conditional_t<std::is_void_v<OR>, platform::Ord<R>, OR>;
  BinomForest<L> ls;
  BinomForest<R> rs;
  forest::walk(q.forest, [&](const T& x) {
    E e = f(x);
    if (e.isLeft()) ls = forest::incr<OrL>(BinomTree<L>{e.leftValue(), nullptr}, ls);
    else rs = forest::incr<OrR>(BinomTree<R>{e.rightValue(), nullptr}, rs);
    return true;
  });
  return {MinQueue<L>{std::move(ls)}, MinQueue<R>{std::move(rs)}};
}

// Every carry is computed when it is made, so the spine is always evaluated.
template <class T, class B>
B seqSpine(const MinQueue<T>&, B b) {
  return b;
}

// Steps through two queues' ascending sequences until they differ.
template <class O, class T>
platform::Ordering compareQueues(BinomForest<T> a, BinomForest<T> b) {
  while (true) {
    auto x = forest::findAndExtractMin<O>(a);
    auto y = forest::findAndExtractMin<O>(b);
    if (!x) return y ? platform::Ordering::LT : platform::Ordering::EQ;
    if (!y) return platform::Ordering::GT;
    platform::Ordering o = O::compare(x->element, y->element);
    if (o != platform::Ordering::EQ) return o;
    a = std::move(x->rest);
    b = std::move(y->rest);
  }
}
template <class O, class T>
bool equalQueues(BinomForest<T> a, BinomForest<T> b) {
  while (true) {
    auto x = forest::findAndExtractMin<O>(a);
    auto y = forest::findAndExtractMin<O>(b);
    if (!x || !y) return !x && !y;
    if (!platform::Eq<T>::eq(x->element, y->element)) return false;
    a = std::move(x->rest);
    b = std::move(y->rest);
  }
}

}  // namespace binomialqueue

namespace detail {
// "<prefix> [x1,x2,…]" with the element list printer, in parentheses above precedence 10.
template <class T>
void showPrefixed(int d, const char* prefix, const std::vector<T>& xs, platform::String& out) {
  static_assert(platform::Showable<T>,
                "the queue's elements (or keys and values) have no printed form; characters print as platform::Char "
                "(char32_t), not char");
  platform::showParen(d > 10, out, [&] {
    platform::showString(prefix, out);
    platform::Show<T>::showList(std::span<const T>(xs), out);
  });
}
// The identifier `name` and a list read by the element's list reader, built by `make`.
template <class Q, class T, class Make>
platform::ReadPrec<Q> readPrefixed(const char* name, Make make) {
  using namespace platform::readprec;
  platform::ReadPrec<Q> body = expectP(platform::Lexeme::ident(name)).then(
      step(platform::Read<T>::readListPrec()).map([make](const std::vector<T>& xs) { return make(xs); }));
  return parens(prec(platform::appPrec, body));
}
}  // namespace detail

}  // namespace heapra

namespace platform {

template <class T>
struct Eq<heapra::binomialqueue::MinQueue<T>> : EqBase<heapra::binomialqueue::MinQueue<T>, Eq<heapra::binomialqueue::MinQueue<T>>> {
  static bool eq(const heapra::binomialqueue::MinQueue<T>& a, const heapra::binomialqueue::MinQueue<T>& b) {
    return heapra::binomialqueue::equalQueues<Ord<T>>(a.forest, b.forest);
  }
};
template <class T>
struct Ord<heapra::binomialqueue::MinQueue<T>> : OrdFromCompare<heapra::binomialqueue::MinQueue<T>, Ord<heapra::binomialqueue::MinQueue<T>>> {
  static Ordering compare(const heapra::binomialqueue::MinQueue<T>& a, const heapra::binomialqueue::MinQueue<T>& b) {
    return heapra::binomialqueue::compareQueues<Ord<T>>(a.forest, b.forest);
  }
};
template <class T>
struct Semigroup<heapra::binomialqueue::MinQueue<T>>
    : SemigroupBase<heapra::binomialqueue::MinQueue<T>, Semigroup<heapra::binomialqueue::MinQueue<T>>> {
  static heapra::binomialqueue::MinQueue<T> sappend(const heapra::binomialqueue::MinQueue<T>& a,
                                                    const heapra::binomialqueue::MinQueue<T>& b) {
    return heapra::binomialqueue::union_(a, b);
  }
  template <class N>
  static heapra::binomialqueue::MinQueue<T> stimes(const N& n, const heapra::binomialqueue::MinQueue<T>& q) {
    return stimesMonoid(n, q);
  }
};
template <class T>
struct Monoid<heapra::binomialqueue::MinQueue<T>>
    : MonoidBase<heapra::binomialqueue::MinQueue<T>, Monoid<heapra::binomialqueue::MinQueue<T>>> {
  static heapra::binomialqueue::MinQueue<T> mempty() { return {}; }
  static heapra::binomialqueue::MinQueue<T> mconcat(const std::vector<heapra::binomialqueue::MinQueue<T>>& qs) {
    return heapra::binomialqueue::unions(qs);
  }
};
template <class T>
struct Show<heapra::binomialqueue::MinQueue<T>> : ShowDefaults<heapra::binomialqueue::MinQueue<T>> {
  static void showsPrec(int d, const heapra::binomialqueue::MinQueue<T>& q, String& out) {
    heapra::detail::showPrefixed(d, "fromAscList ", heapra::binomialqueue::ascVector(q), out);
  }
};
template <class T>
struct Read<heapra::binomialqueue::MinQueue<T>> : ReadDefaults<heapra::binomialqueue::MinQueue<T>> {
  static ReadPrec<heapra::binomialqueue::MinQueue<T>> readPrec() {
    return heapra::detail::readPrefixed<heapra::binomialqueue::MinQueue<T>, T>(
        "fromAscList", [](const std::vector<T>& xs) { return heapra::binomialqueue::fromAscList(xs); });
  }
};
template <class T>
struct NFData<heapra::binomialqueue::MinQueue<T>> {
  static void rnf(const heapra::binomialqueue::MinQueue<T>& q) { heapra::binomialqueue::forest::rnf(q.forest); }
};

}  // namespace platform
