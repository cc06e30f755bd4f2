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
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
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
#include <platform/System/SingleThreaded.hpp>

#include <heapra/Data/Heapra/Internals/Foldable.hpp>
#include <heapra/Data/Heapra/TypeReps.hpp>

// Marks a condition the branch predictor cannot learn (the outcome of comparing two roots).
#if defined(__has_builtin)
#if __has_builtin(__builtin_unpredictable)
#define HEAPRA_UNPREDICTABLE(x) __builtin_unpredictable(x)
#endif
#endif
#ifndef HEAPRA_UNPREDICTABLE
#define HEAPRA_UNPREDICTABLE(x) (x)
#endif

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

namespace node {
// Nodes are allocated from a per-thread free list of blocks of their size (a pop frees
// about as many nodes as the next insertions allocate). The lists hold a bounded number of
// blocks and are plain pointers, so nothing runs at thread exit: what a list holds when
// its thread ends stays allocated. Under AddressSanitizer every node goes to the allocator,
// so that the sanitizer sees each one.
#if defined(__SANITIZE_ADDRESS__)
template <std::size_t Size>
struct FreeList {
  static void* take() { return ::operator new(Size); }
  static void give(void* p) noexcept { ::operator delete(p); }
};
#else
template <std::size_t Size>
struct FreeList {
  struct Block {
    Block* next;
  };
  static constexpr std::size_t kMaxBlocks = std::size_t(1) << 14;
  static inline thread_local Block* head = nullptr;
  static inline thread_local std::size_t count = 0;
  static void* take() {
    if (Block* b = head) {
      head = b->next;
      --count;
      return b;
    }
    return ::operator new(Size);
  }
  static void give(void* p) noexcept {
    if (count < kMaxBlocks) {
      auto* b = static_cast<Block*>(p);
      b->next = head;
      head = b;
      ++count;
    } else {
      ::operator delete(p);
    }
  }
};
#endif

// The intrusive reference count every node starts with (one holder, its creator).
struct Counted {
  mutable std::atomic<std::uint32_t> refs{1};
};

// A counted reference to a node; null is the empty forest (`Nil`) or no children (`Zero`).
// The node is modified in place only through `own`, which first makes it unshared.
template <class N>
class Ref {
 public:
  Ref() noexcept = default;
  Ref(std::nullptr_t) noexcept {}
  explicit Ref(N* p) noexcept : p_(p) {}  // adopts a count of one
  Ref(const Ref& o) noexcept : p_(o.p_) {
    if (p_) platform::detail::countUp(p_->refs);
  }
  Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  Ref& operator=(const Ref& o) noexcept {
    Ref(o).swap(*this);
    return *this;
  }
  Ref& operator=(Ref&& o) noexcept {
    Ref(std::move(o)).swap(*this);
    return *this;
  }
  ~Ref() {
    if (p_) release(p_);
  }
  void swap(Ref& o) noexcept { std::swap(p_, o.p_); }

  const N* get() const noexcept { return p_; }
  const N* operator->() const noexcept { return p_; }
  const N& operator*() const noexcept { return *p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.p_ == nullptr; }
  // Gives up the count this reference holds, to be adopted by `Ref(N*)`.
  N* leak() noexcept { return std::exchange(p_, nullptr); }

  // No other holder: no one can take a new reference meanwhile (that needs one), and the
  // acquire load orders the other holders' last reads before our writes.
  [[gnu::always_inline]] bool unique() const noexcept { return p_->refs.load(std::memory_order_acquire) == 1; }
  // The node, unshared first by copying it when someone else holds it too.
  [[gnu::always_inline]] N* own() {
    if (!unique()) [[unlikely]]
      copyOut();
    return p_;
  }
  // The node when this is its only holder, else null.
  [[gnu::always_inline]] N* ownedOrNull() noexcept { return p_ && unique() ? p_ : nullptr; }

  // The held pointer itself, for the linking loops that move counts between nodes by hand.
  [[gnu::always_inline]] N*& slot() noexcept { return p_; }
  // Makes the node behind a held pointer unshared: left as it is when the count is its
  // only one, else replaced by a copy (the count then moves to the copy). The pointer is
  // written only when it is copied.
  [[gnu::always_inline]] static void unshareSlot(N*& p) {
    if (p->refs.load(std::memory_order_acquire) != 1) [[unlikely]]
      p = copyOf(p);
  }
  // Gives up one count on a node.
  static void release(N* p) noexcept {
    // The only holder frees without a read-modify-write.
    if (platform::detail::countDownOwned(p->refs)) destroy(p);
  }
  // Takes one more count on a node.
  static N* retain(N* p) noexcept {
    if (p) platform::detail::countUp(p->refs);
    return p;
  }

 private:
  [[gnu::noinline]] void copyOut() { Ref(new N(*p_)).swap(*this); }
  [[gnu::noinline]] static N* copyOf(N* p) {
    N* q = new N(*p);
    release(p);
    return q;
  }
  // Out of line: freeing a node releases its children in turn.
  [[gnu::noinline]] static void destroy(N* p) noexcept { delete p; }
  N* p_ = nullptr;
};

// Blocks of a node type come from the list of the larger of its size and `Share`'s.
template <class N, class Share = N>
struct Pooled : Counted {
  static constexpr std::size_t block() { return sizeof(N) < sizeof(Share) ? sizeof(Share) : sizeof(N); }
  static void* operator new(std::size_t) { return FreeList<block()>::take(); }
  static void operator delete(void* p) noexcept { FreeList<block()>::give(p); }
};
}  // namespace node

template <class T>
struct Succ;
// The children of a tree: null is `Zero`, otherwise the child of highest rank first.
template <class T>
using Kids = node::Ref<Succ<T>>;

template <class T>
struct BinomTree {
  T root;
  Kids<T> children;
};

// A child node. Besides the next child (`rest`) it keeps the node two steps ahead in its
// sequence (`skip`, held through the others): `rest`'s own `rest` in a chain of children,
// and the second child of its tree in a node that ends its chain (a forest position's box
// has no `rest`, so `skip` is the second child of the tree it holds). A walk down a chain
// of children then follows two links at once: the even and the odd children are two
// chains of their own, both known from the tree's box, and their nodes are loaded side by
// side rather than one after the other. A chain only ever changes at its head (a link puts
// the loser in front of the winner's children) or is taken apart as a whole (an
// extraction), so `skip` is set in those two places and never goes stale. The links the
// walks read come first, beside the count.
template <class T>
struct Succ : node::Pooled<Succ<T>> {
  const Succ* skip;
  Kids<T> rest;
  BinomTree<T> tree;
  Succ(BinomTree<T> t, Kids<T> r)
      : skip(r ? r->rest.get() : t.children ? t.children->rest.get() : nullptr), rest(std::move(r)), tree(std::move(t)) {}
  Succ(const Succ& o) : node::Pooled<Succ<T>>(), skip(o.skip), rest(o.rest), tree(o.tree) {}
};

template <class T>
[[gnu::always_inline]] inline Kids<T> succ(BinomTree<T> t, Kids<T> rest) {
  return Kids<T>(new Succ<T>(std::move(t), std::move(rest)));
}

// The tree at a forest position, kept in a child node of its own whose `rest` is null (a
// box), so that a link moves no element: the loser's node becomes the winner's first child
// as it is. Null is no tree (`Skip`). Reads see the tree itself.
template <class T>
struct TreeAt {
  Kids<T> box;
  explicit operator bool() const noexcept { return static_cast<bool>(box); }
  const BinomTree<T>* operator->() const noexcept { return &box->tree; }
  const BinomTree<T>& operator*() const noexcept { return box->tree; }
};

template <class T>
struct ForestNode;
// A forest: null is `Nil`; a node with a tree is `Cons`, without one `Skip`. A forest
// never ends in `Skip`.
template <class T>
using BinomForest = node::Ref<ForestNode<T>>;

// Spine nodes take blocks of a tree node's size: a union frees the second forest's spine
// nodes and allocates a tree node, which then reuses a block it has just touched. (A queue
// has at most 64 spine nodes, so the few bytes this can add to one are of no account.)
template <class T>
struct ForestNode : node::Pooled<ForestNode<T>, Succ<T>> {
  TreeAt<T> tree;
  BinomForest<T> rest;
  ForestNode(Kids<T> box, BinomForest<T> r) : tree{std::move(box)}, rest(std::move(r)) {}
  ForestNode(std::optional<BinomTree<T>> t, BinomForest<T> r)
      : tree{t ? succ(std::move(*t), Kids<T>()) : Kids<T>()}, rest(std::move(r)) {}
  ForestNode(const ForestNode& o) : node::Pooled<ForestNode<T>, Succ<T>>(), tree(o.tree), rest(o.rest) {}
};

namespace forest {

// A tree in a box of its own.
template <class T>
[[gnu::always_inline]] inline Kids<T> box(BinomTree<T> t) {
  return succ(std::move(t), Kids<T>());
}
template <class T>
[[gnu::always_inline]] inline BinomForest<T> consBox(Kids<T> b, BinomForest<T> rest) {
  return BinomForest<T>(new ForestNode<T>(std::move(b), std::move(rest)));
}
template <class T>
BinomForest<T> cons(BinomTree<T> t, BinomForest<T> rest) {
  return consBox(box(std::move(t)), std::move(rest));
}
template <class T>
BinomForest<T> skip(BinomForest<T> rest) {
  return consBox(Kids<T>(), std::move(rest));
}
// `Skip` of a forest, except that `Skip Nil` is never built.
template <class T>
BinomForest<T> skipOrNil(BinomForest<T> rest) {
  return rest ? skip(std::move(rest)) : nullptr;
}

// The linking steps work on the pointers held by the references involved (a `slot`), so
// that moving a count is one store; a slot that still holds its node when a step throws
// (an allocation, a copy or a comparison) is released by its reference as usual.
//
// The winner stays root and the loser becomes its first child; both boxes are unshared
// first (a box someone else holds is copied, its element and children shared). Both slots
// are emptied; the result holds the winner's count. A box's `rest` is null, so the loser's
// is overwritten without a release; the winner's old second child, its `skip`, is the one
// two steps after the loser, and its old first child is its new second.
//
// A slot is written only when its box is copied, and emptied after the relinking stores,
// so that a caller that refills it at once leaves the emptying store dead.
template <class T>
[[gnu::always_inline]] inline Succ<T>* underSlots(Succ<T>*& winner, Succ<T>*& loser) {
  Kids<T>::unshareSlot(winner);
  Kids<T>::unshareSlot(loser);
  Succ<T>* w = winner;
  Succ<T>* l = loser;
  Succ<T>* h = w->tree.children.slot();
  l->rest.slot() = h;
  l->skip = w->skip;
  w->tree.children.slot() = l;
  w->skip = h;
  winner = nullptr;
  loser = nullptr;
  return w;
}
// r1 <= r2 with t1 the left operand: t1 wins ties.
template <class O, class T>
[[gnu::always_inline]] inline Succ<T>* linkSlots(Succ<T>*& t1, Succ<T>*& t2) {
  const bool first = HEAPRA_UNPREDICTABLE(O::le(t1->tree.root, t2->tree.root));
  return first ? underSlots(t1, t2) : underSlots(t2, t1);
}
template <class T>
[[gnu::always_inline]] inline Kids<T> under(Kids<T> winner, Kids<T> loser) {
  return Kids<T>(underSlots(winner.slot(), loser.slot()));
}
template <class O, class T>
[[gnu::always_inline]] inline Kids<T> link(Kids<T> t1, Kids<T> t2) {
  return Kids<T>(linkSlots<O>(t1.slot(), t2.slot()));
}

// Adds a boxed tree at the forest's rank with a carry along the run of occupied positions;
// `tie(carried, forest's)` links the two trees of a position (emptying both slots). Nodes
// held by no one else are reused in place, the others copied.
template <class T, class Tie>
[[gnu::always_inline]] inline BinomForest<T> addAt(Kids<T> t, BinomForest<T> f, Tie tie) {
  if (!f) return consBox(std::move(t), BinomForest<T>());
  Kids<T> carry(t.leak());  // a local, so that the pointer can stay in a register
  Succ<T>*& c = carry.slot();
  ForestNode<T>** out = &f.slot();
  while (true) {
    BinomForest<T>::unshareSlot(*out);
    ForestNode<T>* n = *out;
    Succ<T>*& here = n->tree.box.slot();
    if (!here) {
      here = std::exchange(c, nullptr);
      return f;
    }
    c = tie(c, here);
    if (!n->rest) {
      n->rest = consBox(std::move(carry), BinomForest<T>());
      return f;
    }
    out = &n->rest.slot();
  }
}
// Adds a tree at the forest's rank, carries computed at once; the added tree wins ties.
template <class O, class T>
[[gnu::always_inline]] inline BinomForest<T> incrBox(Kids<T> t, BinomForest<T> f) {
  return addAt(std::move(t), std::move(f), [](Succ<T>*& a, Succ<T>*& b) { return linkSlots<O>(a, b); });
}
template <class O, class T>
[[gnu::always_inline]] inline BinomForest<T> incr(BinomTree<T> t, BinomForest<T> f) {
  return incrBox<O>(box(std::move(t)), std::move(f));
}
// Adds a tree whose root is <= every element: it stays root at every link.
template <class T>
[[gnu::always_inline]] inline BinomForest<T> insertMin(BinomTree<T> t, BinomForest<T> f) {
  return addAt(box(std::move(t)), std::move(f), [](Succ<T>*& a, Succ<T>*& b) { return underSlots(a, b); });
}
// Adds a tree whose root is >= every element: the forest's tree stays root at every link.
template <class T>
[[gnu::always_inline]] inline BinomForest<T> insertMax(BinomTree<T> t, BinomForest<T> f) {
  return addAt(box(std::move(t)), std::move(f), [](Succ<T>*& a, Succ<T>*& b) { return underSlots(b, a); });
}

// The sum of two forests of one rank and a boxed carry tree (null for none), position by
// position: at each position the carry, the first forest's tree and the second's are
// linked as a binary addition, the carry winning ties over either tree and the first
// forest's tree over the second's. The result's spine reuses the first forest's nodes where
// no one else holds them; where one forest ends, the other (with the carry added) is the
// rest of the result itself.
//
// The worker adopts the counts it is handed (the carry, the two forests; any may be null)
// and hands the result's count back, so that a caller passes three pointers in registers
// rather than three references through memory.
template <class O, class T>
ForestNode<T>* addForestsOwned(Succ<T>* carryIn, ForestNode<T>* f1In, ForestNode<T>* f2In) {
  Kids<T> carry(carryIn);
  BinomForest<T> f1(f1In);
  BinomForest<T> f2(f2In);  // the second forest from the current position on
  Succ<T>*& c = carry.slot();
  ForestNode<T>*& b = f2.slot();
  Kids<T> tree2;                  // the second forest's tree at the current position
  Succ<T>*& t2 = tree2.slot();
  ForestNode<T>** out = &f1.slot();  // the pointer that holds the current position of the result
  while (b) {
    if (!*out) {
      *out = c ? incrBox<O>(std::move(carry), std::move(f2)).leak() : std::exchange(b, nullptr);
      return f1.leak();
    }
    BinomForest<T>::unshareSlot(*out);
    ForestNode<T>* a = *out;
    // The next position of the second forest is needed next: start loading it now.
    __builtin_prefetch(b->rest.get());
    // Step the second forest on, taking its tree: out of its node when no one else holds
    // that node (which is then freed), else shared.
    ForestNode<T>* next;
    if (b->refs.load(std::memory_order_acquire) == 1) [[likely]] {
      t2 = std::exchange(b->tree.box.slot(), nullptr);
      next = std::exchange(b->rest.slot(), nullptr);
      delete b;
    } else {
      t2 = Kids<T>::retain(b->tree.box.slot());
      next = BinomForest<T>::retain(b->rest.slot());
      BinomForest<T>::release(b);
    }
    b = next;
    Succ<T>*& t1 = a->tree.box.slot();
    if (c) {
      if (!t1 && !t2) {
        t1 = std::exchange(c, nullptr);
      } else if (!t1) {
        c = linkSlots<O>(c, t2);
      } else if (!t2) {
        c = linkSlots<O>(c, t1);
      } else {
        Succ<T>* l = linkSlots<O>(t1, t2);
        t1 = std::exchange(c, nullptr);
        c = l;
      }
    } else if (t2) {
      if (!t1) t1 = std::exchange(t2, nullptr);
      else c = linkSlots<O>(t1, t2);
    }
    out = &a->rest.slot();
  }
  // The second forest has ended: the carry runs up the first forest's occupied positions
  // (the carried tree winning ties), and the positions above it stay as they are.
  while (c) {
    if (!*out) {
      *out = consBox(std::move(carry), BinomForest<T>()).leak();
      break;
    }
    BinomForest<T>::unshareSlot(*out);
    ForestNode<T>* a = *out;
    Succ<T>*& t1 = a->tree.box.slot();
    if (!t1) {
      t1 = std::exchange(c, nullptr);
      break;
    }
    c = linkSlots<O>(c, t1);
    out = &a->rest.slot();
  }
  return f1.leak();
}
// The sum of two forests and a carry tree, all of one rank.
template <class O, class T>
[[gnu::always_inline]] inline BinomForest<T> carry(BinomTree<T> c, BinomForest<T> f1, BinomForest<T> f2) {
  Kids<T> b = box(std::move(c));
  return BinomForest<T>(addForestsOwned<O>(b.leak(), f1.leak(), f2.leak()));
}
// The sum of two forests of one rank; of two equal roots the first forest's wins. When
// one forest is empty the other is the result itself.
template <class O, class T>
[[gnu::always_inline]] inline BinomForest<T> merge(BinomForest<T> f1, BinomForest<T> f2) {
  return BinomForest<T>(addForestsOwned<O>(static_cast<Succ<T>*>(nullptr), f1.leak(), f2.leak()));
}

// The result of a minimum extraction: the minimum, the children of its tree not yet put
// back (none at rank 0) and the forest of the other elements.
template <class T>
struct Extract {
  T minimum;
  Kids<T> children;
  BinomForest<T> rest;
};
// `No` (absent) or `Yes` of an `Extract`.
template <class T>
using MExtract = std::optional<Extract<T>>;
inline constexpr std::nullopt_t No = std::nullopt;
template <class T>
MExtract<T> Yes(Extract<T> e) {
  return MExtract<T>(std::move(e));
}

// Finds the least root (the lowest position among equal ones) and removes it, putting
// its children back into the forest. The positions below the minimum's are rebuilt (the
// forest's tree there, if any, linked with the child of that rank and carried up); the
// spine above it is kept. Nodes held by no one else are reused in place: each child's node
// becomes the box of its tree, and every link reuses the loser's box, so nothing is
// allocated unless some other version holds the nodes.
template <class O, class T>
MExtract<T> findAndExtractMin(BinomForest<T> f) {
  int pos = 0;
  const ForestNode<T>* n = f.get();
  for (; n && !n->tree; n = n->rest.get()) ++pos;
  if (!n) return No;
  const BinomTree<T>* best = &*n->tree;
  __builtin_prefetch(best->children.get());
  __builtin_prefetch(n->tree.box->skip);
  int bestPos = pos;
  for (n = n->rest.get(), ++pos; n; n = n->rest.get(), ++pos) {
    if (!n->tree) continue;
    const BinomTree<T>* t = &*n->tree;
    __builtin_prefetch(t->children.get());  // the minimum's first two children are read next
    __builtin_prefetch(n->tree.box->skip);
    const bool take = HEAPRA_UNPREDICTABLE(!O::le(best->root, t->root));
    best = take ? t : best;
    bestPos = take ? pos : bestPos;
  }
  // The spine nodes up to the minimum's, unshared; node[i] is position i.
  ForestNode<T>* node[65];
  BinomForest<T>* link_[65];  // the reference that holds position i
  BinomForest<T>* at = &f;
  for (int i = 0; i <= bestPos; ++i) {
    link_[i] = at;
    node[i] = at->own();
    at = &node[i]->rest;
  }
  Kids<T> top = std::move(node[bestPos]->tree.box);
  Succ<T>* ownTop = top.ownedOrNull();
  T minimum = ownTop ? T(std::move(ownTop->tree.root)) : T(top->tree.root);
  // Children from the highest rank down (exactly bestPos of them), kid[r] the box of rank
  // r: the chain's own node when only this chain holds it, else a copy. Only the slots in
  // use are constructed.
  struct Kid {
    alignas(Kids<T>) unsigned char store[64 * sizeof(Kids<T>)];
    int low = 64, high = 0;  // slots [low, high) are constructed
    Kids<T>& operator[](int r) { return reinterpret_cast<Kids<T>*>(store)[r]; }
    ~Kid() {
      for (int r = low; r < high; ++r) (*this)[r].~Kids<T>();
    }
  } kid;
  kid.high = bestPos;
  kid.low = bestPos;
  {
    const Succ<T>* secondKid = top->skip;  // held by the chain `k` takes over
    Kids<T> k = ownTop ? Kids<T>(std::move(ownTop->tree.children)) : Kids<T>(top->tree.children);
    top = nullptr;
    // Load the whole chain first, two links at a time (the even children through `skip`
    // from the first, the odd ones from the second, both named by the box), and each
    // child's first child, whose `rest` the child needs as a box of its own. A tree of
    // fewer than 2^kLoadAhead elements fits the nearest caches, where this walk would only
    // add work.
    constexpr int kLoadAhead = 12;
    if (bestPos >= kLoadAhead) {
      const Succ<T>* even = k.get();
      const Succ<T>* odd = secondKid;
      while (even) {
        const Succ<T>* e = even->skip;
        const Succ<T>* o = odd ? odd->skip : nullptr;
        __builtin_prefetch(even->tree.children.get());
        if (odd) __builtin_prefetch(odd->tree.children.get());
        if (e) __builtin_prefetch(reinterpret_cast<const char*>(e) + sizeof(Succ<T>) - 1);
        if (o) __builtin_prefetch(reinterpret_cast<const char*>(o) + sizeof(Succ<T>) - 1);
        even = e;
        odd = o;
      }
    }
    bool owned = true;
    for (int r = bestPos; k;) {
      --r;
      owned = owned && k.unique();
      if (owned) {
        auto* s = const_cast<Succ<T>*>(k.get());
        const Succ<T>* first = s->tree.children.get();
        s->skip = first ? first->rest.get() : nullptr;
        Kids<T> next = std::move(s->rest);
        ::new (&kid[r]) Kids<T>(std::move(k));
        kid.low = r;
        k = std::move(next);
      } else {
        ::new (&kid[r]) Kids<T>(box(BinomTree<T>(k->tree)));
        kid.low = r;
        k = Kids<T>(k->rest);
      }
    }
  }
  Kids<T> c;
  for (int i = 0; i < bestPos; ++i) {
    Kids<T>& a = node[i]->tree.box;
    Kids<T>& b = kid[i];
    if (c) {
      if (a) {
        Kids<T> l = link<O>(std::move(a), std::move(b));
        a = std::move(c);
        c = std::move(l);
      } else {
        c = link<O>(std::move(c), std::move(b));
      }
    } else if (a) {
      c = link<O>(std::move(a), std::move(b));
    } else {
      a = std::move(b);
    }
  }
  if (c) node[bestPos]->tree.box = std::move(c);
  // A forest never ends in `Skip`: drop empty nodes at the end.
  for (int i = bestPos; i >= 0 && !node[i]->tree && !node[i]->rest; --i) *link_[i] = nullptr;
  return Yes(Extract<T>{std::move(minimum), Kids<T>(), std::move(f)});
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
  return succ<B>(std::move(t), std::move(rest));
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
    out = BinomForest<B>(new ForestNode<B>(std::move(trees[i]), std::move(out)));
  return out;
}

// Same shape, every element replaced by its image. Within a tree the root is mapped
// first, then its children from the highest rank down; a forest maps the positions above
// first, then its own tree.
template <class B, class T, class F>
Kids<B> mapKids(F& f, const Kids<T>& k) {
  if (!k) return nullptr;
  B root = f(k->tree.root);
  Kids<B> ch = mapKids<B>(f, k->tree.children);
  Kids<B> rest = mapKids<B>(f, k->rest);
  return succ<B>(BinomTree<B>{std::move(root), std::move(ch)}, std::move(rest));
}
template <class B, class T, class F>
BinomForest<B> mapU(F& f, const BinomForest<T>& fo) {
  if (!fo) return nullptr;
  BinomForest<B> rest = mapU<B>(f, fo->rest);
  std::optional<BinomTree<B>> t;
  if (fo->tree) {
    B root = f(fo->tree->root);
    t = BinomTree<B>{std::move(root), mapKids<B>(f, fo->tree->children)};
  }
  return BinomForest<B>(new ForestNode<B>(std::move(t), std::move(rest)));
}

// Deep evaluation of a forest: each root, then its children, position by position.
template <class T>
void rnf(const BinomForest<T>& f);

}  // namespace forest

// Deep evaluation of a rank value (the children of a tree): `Zero` has nothing, `Succ`
// evaluates its tree's root, then the tree's children, then the rest. The element's deep
// evaluation is its `platform::NFData`.
template <class X>
struct NFRank;
template <class T>
struct NFRank<Kids<T>> {
  static void rnfRk(const Kids<T>& k) {
    for (const Succ<T>* s = k.get(); s; s = s->rest.get()) {
      platform::rnf(s->tree.root);
      NFRank<Kids<T>>::rnfRk(s->tree.children);
    }
  }
};
template <class T>
void rnfRk(const Kids<T>& k) {
  NFRank<Kids<T>>::rnfRk(k);
}
template <class T>
void forest::rnf(const BinomForest<T>& f) {
  for (const ForestNode<T>* p = f.get(); p; p = p->rest.get())
    if (p->tree) {
      platform::rnf(p->tree->root);
      rnfRk(p->tree->children);
    }
}

// The two forests `mapEither` builds, one over each result type.
template <class A, class B>
struct Partition {
  BinomForest<A> left;
  BinomForest<B> right;
};

// Adds a tree at the forest's rank with every carry computed at once (the added tree
// wins ties).
template <class O = void, class T>
BinomForest<T> incrPrime(BinomTree<T> t, BinomForest<T> f) {
  return forest::incr<OrderOr<O, T>>(std::move(t), std::move(f));
}
// The least element of a rank-0 forest and the forest without it; absent for `Nil`.
template <class O = void, class T>
std::optional<std::pair<T, BinomForest<T>>> extractHeap(BinomForest<T> f) {
  auto e = forest::findAndExtractMin<OrderOr<O, T>>(std::move(f));
  if (!e) return std::nullopt;
  return std::pair<T, BinomForest<T>>(std::move(e->minimum), std::move(e->rest));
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
MinQueue<T> insert(T x, MinQueue<T> q) {
  return {forest::incr<O>(BinomTree<T>{std::move(x), nullptr}, std::move(q.forest))};
}
template <class T>
MinQueue<T> insert(T x, MinQueue<T> q) {
  return insert<platform::Ord<T>>(std::move(x), std::move(q));
}
template <class O, class T>
MinQueue<T> insertEager(T x, MinQueue<T> q) {
  return insert<O>(std::move(x), std::move(q));
}
// The caller promises x <= every element of q.
template <class T>
MinQueue<T> insertMinQ(T x, MinQueue<T> q) {
  return {forest::insertMin(BinomTree<T>{std::move(x), nullptr}, std::move(q.forest))};
}
template <class T>
MinQueue<T> insertMinQPrime(T x, MinQueue<T> q) {
  return insertMinQ(std::move(x), std::move(q));
}
// The caller promises every element of q <= x.
template <class T>
MinQueue<T> insertMaxQPrime(T x, MinQueue<T> q) {
  return {forest::insertMax(BinomTree<T>{std::move(x), nullptr}, std::move(q.forest))};
}
template <class O = void, class T>
MinQueue<T> union_(MinQueue<T> a, MinQueue<T> b) {
  using Or = std::conditional_t<std::is_void_v<O>, platform::Ord<T>, O>;
  return {forest::merge<Or>(std::move(a.forest), std::move(b.forest))};
}
template <class O = void, class T>
[[gnu::always_inline]] inline MinQueue<T> unionPlusOne(T x, MinQueue<T> a, MinQueue<T> b) {
  using Or = std::conditional_t<std::is_void_v<O>, platform::Ord<T>, O>;
  return {forest::carry<Or>(BinomTree<T>{std::move(x), nullptr}, std::move(a.forest), std::move(b.forest))};
}
template <class O = void, class T>
MinQueue<T> unions(const std::vector<MinQueue<T>>& qs) {
  MinQueue<T> acc;
  for (const auto& q : qs) acc = union_<O>(std::move(acc), q);
  return acc;
}
template <class O = void, class T>
MinQueue<T> fromList(const std::vector<T>& xs) {
  using Or = std::conditional_t<std::is_void_v<O>, platform::Ord<T>, O>;
  BinomForest<T> f;
  for (const T& x : xs) f = forest::incr<Or>(BinomTree<T>{x, nullptr}, std::move(f));
  return {std::move(f)};
}
// The caller promises a non-decreasing list; no comparison is made.
template <class T>
MinQueue<T> fromAscList(const std::vector<T>& xs) {
  BinomForest<T> f;
  for (const T& x : xs) f = forest::insertMax(BinomTree<T>{x, nullptr}, std::move(f));
  return {std::move(f)};
}
// Front insertion of each element in list order: for a non-increasing list.
template <class T>
MinQueue<T> fromDescList(const std::vector<T>& xs) {
  BinomForest<T> f;
  for (const T& x : xs) f = forest::insertMin(BinomTree<T>{x, nullptr}, std::move(f));
  return {std::move(f)};
}

template <class O = void, class T>
std::optional<std::pair<T, MinQueue<T>>> minView(MinQueue<T> q) {
  using Or = std::conditional_t<std::is_void_v<O>, platform::Ord<T>, O>;
  auto e = forest::findAndExtractMin<Or>(std::move(q.forest));
  if (!e) return std::nullopt;
  return std::pair<T, MinQueue<T>>(std::move(e->minimum), MinQueue<T>{std::move(e->rest)});
}
template <class O = void, class T>
std::optional<T> getMin(MinQueue<T> q) {
  auto v = minView<O>(std::move(q));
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
    return platform::List<T>::cons(std::move(e->minimum), toAscListApp<Or>(MinQueue<T>{std::move(e->rest)}, tail));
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
  while (auto e = forest::findAndExtractMin<Or>(std::move(f))) {
    tail = platform::List<T>::cons(std::move(e->minimum), std::move(tail));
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
  while (auto e = forest::findAndExtractMin<Or>(std::move(f))) {
    out.push_back(std::move(e->minimum));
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
    if (auto y = f(x)) out = forest::incr<Or>(BinomTree<B>{std::move(*y), nullptr}, std::move(out));
    return true;
  });
  return {std::move(out)};
}
template <class OL = void, class OR = void, class F, class T, class E = std::invoke_result_t<F&, const T&>,
          class L = typename E::left_type, class R = typename E::right_type>
std::pair<MinQueue<L>, MinQueue<R>> mapEither(F f, const MinQueue<T>& q) {
  using OrL = std::conditional_t<std::is_void_v<OL>, platform::Ord<L>, OL>;
  using OrR = std::conditional_t<std::is_void_v<OR>, platform::Ord<R>, OR>;
  Partition<L, R> acc;
  forest::walk(q.forest, [&](const T& x) {
    E e = f(x);
    if (e.isLeft()) acc.left = forest::incr<OrL>(BinomTree<L>{e.leftValue(), nullptr}, std::move(acc.left));
    else acc.right = forest::incr<OrR>(BinomTree<R>{e.rightValue(), nullptr}, std::move(acc.right));
    return true;
  });
  return {MinQueue<L>{std::move(acc.left)}, MinQueue<R>{std::move(acc.right)}};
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
    auto x = forest::findAndExtractMin<O>(std::move(a));
    auto y = forest::findAndExtractMin<O>(std::move(b));
    if (!x) return y ? platform::Ordering::LT : platform::Ordering::EQ;
    if (!y) return platform::Ordering::GT;
    platform::Ordering o = O::compare(x->minimum, y->minimum);
    if (o != platform::Ordering::EQ) return o;
    a = std::move(x->rest);
    b = std::move(y->rest);
  }
}
template <class O, class T>
bool equalQueues(BinomForest<T> a, BinomForest<T> b) {
  while (true) {
    auto x = forest::findAndExtractMin<O>(std::move(a));
    auto y = forest::findAndExtractMin<O>(std::move(b));
    if (!x || !y) return !x && !y;
    if (!platform::Eq<T>::eq(x->minimum, y->minimum)) return false;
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


// The fold classes over the forest shapes, in storage order (see Foldable.hpp). Each walk
// recurses over the ranks, so its depth is bounded by the word size.
template <class T>
struct Foldr<binomialqueue::Kids<T>> {
  template <class F, class Z>
  static Z foldr_(F& f, Z z, const binomialqueue::Kids<T>& k) {
    if (!k) return z;
    Z restFold = Foldr::foldr_(f, std::move(z), k->rest);
    return f(k->tree.root, Foldr::foldr_(f, std::move(restFold), k->tree.children));
  }
};
template <class T>
struct Foldr<binomialqueue::BinomTree<T>> {
  template <class F, class Z>
  static Z foldr_(F& f, Z z, const binomialqueue::BinomTree<T>& t) {
    return f(t.root, Foldr<binomialqueue::Kids<T>>::foldr_(f, std::move(z), t.children));
  }
};
template <class T>
struct Foldr<binomialqueue::BinomForest<T>> {
  template <class F, class Z>
  static Z foldr_(F& f, Z z, const binomialqueue::BinomForest<T>& fo) {
    if (!fo) return z;
    Z restFold = Foldr::foldr_(f, std::move(z), fo->rest);
    if (!fo->tree) return restFold;
    return Foldr<binomialqueue::BinomTree<T>>::foldr_(f, std::move(restFold), *fo->tree);
  }
};
template <class T>
struct Foldl<binomialqueue::Kids<T>> {
  template <class F, class Z>
  static Z foldl_(F& f, Z z, const binomialqueue::Kids<T>& k) {
    for (const binomialqueue::Succ<T>* s = k.get(); s; s = s->rest.get())
      z = Foldl::foldl_(f, f(std::move(z), s->tree.root), s->tree.children);
    return z;
  }
};
template <class T>
struct Foldl<binomialqueue::BinomTree<T>> {
  template <class F, class Z>
  static Z foldl_(F& f, Z z, const binomialqueue::BinomTree<T>& t) {
    return Foldl<binomialqueue::Kids<T>>::foldl_(f, f(std::move(z), t.root), t.children);
  }
};
template <class T>
struct Foldl<binomialqueue::BinomForest<T>> {
  template <class F, class Z>
  static Z foldl_(F& f, Z z, const binomialqueue::BinomForest<T>& fo) {
    for (const binomialqueue::ForestNode<T>* p = fo.get(); p; p = p->rest.get())
      if (p->tree) z = Foldl<binomialqueue::BinomTree<T>>::foldl_(f, std::move(z), *p->tree);
    return z;
  }
};
// Every accumulator is a value here, so the strict left fold is the left fold.
template <class X>
  requires requires { sizeof(Foldl<X>); }
struct FoldlPrime<X> {
  template <class F, class Z>
  static Z foldlPrime_(F& f, Z z, const X& x) {
    return Foldl<X>::foldl_(f, std::move(z), x);
  }
};
template <class T>
struct FoldMap<binomialqueue::Kids<T>> {
  template <class M, class F>
  static M foldMap_(F& f, const binomialqueue::Kids<T>& k) {
    if (!k) return platform::Monoid<M>::mempty();
    M here = platform::Semigroup<M>::sappend(f(k->tree.root), FoldMap::foldMap_<M>(f, k->tree.children));
    return platform::Semigroup<M>::sappend(here, FoldMap::foldMap_<M>(f, k->rest));
  }
};
template <class T>
struct FoldMap<binomialqueue::BinomTree<T>> {
  template <class M, class F>
  static M foldMap_(F& f, const binomialqueue::BinomTree<T>& t) {
    return platform::Semigroup<M>::sappend(f(t.root), FoldMap<binomialqueue::Kids<T>>::template foldMap_<M>(f, t.children));
  }
};
template <class T>
struct FoldMap<binomialqueue::BinomForest<T>> {
  template <class M, class F>
  static M foldMap_(F& f, const binomialqueue::BinomForest<T>& fo) {
    if (!fo) return platform::Monoid<M>::mempty();
    if (!fo->tree) return FoldMap::foldMap_<M>(f, fo->rest);
    M here = FoldMap<binomialqueue::BinomTree<T>>::template foldMap_<M>(f, *fo->tree);
    return platform::Semigroup<M>::sappend(here, FoldMap::foldMap_<M>(f, fo->rest));
  }
};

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
struct NFData<heapra::binomialqueue::BinomTree<T>> {
  static void rnf(const heapra::binomialqueue::BinomTree<T>& t) {
    platform::rnf(t.root);
    heapra::binomialqueue::rnfRk(t.children);
  }
};
template <class T>
struct NFData<heapra::binomialqueue::BinomForest<T>> {
  static void rnf(const heapra::binomialqueue::BinomForest<T>& f) { heapra::binomialqueue::forest::rnf(f); }
};
template <class T>
struct NFData<heapra::binomialqueue::MinQueue<T>> {
  static void rnf(const heapra::binomialqueue::MinQueue<T>& q) { heapra::binomialqueue::forest::rnf(q.forest); }
};

}  // namespace platform
