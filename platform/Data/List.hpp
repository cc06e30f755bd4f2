#pragma once
// Lists produced on demand, possibly endless.
//
// A `List<T>` is a handle to a memoised cell (see Lazy.hpp): forcing the cell says whether
// the list is empty and, if not, gives its first element and the list of the rest, itself
// a cell not yet forced. Copies share cells, so a list computed once is computed for every
// holder, and lists are safe to share between threads.
//
// Every operation that returns a list (`map`, `filter`, `take`, `append`, ...) returns at
// once without touching its argument; the work happens cell by cell as the result is
// walked, and only as far as it is walked. Elements are computed with their cell: forcing
// a cell of `map(f)` calls f on that element. An exception raised while computing a cell is
// kept in it and raised again whenever that cell is reached.
//
// Walking (`toVector`, `length`, `drop`, iteration) and destruction use loops, so lists of
// any length are fine on a small stack. `toVector` and `length` need a finite list.
//
// Iteration: `begin()`/`end()` make a list a forward range (memoised cells make several
// passes agree); `end()` is `std::default_sentinel`. A reference to an element lives as
// long as some list holding its cell does.
#include <cstddef>
#include <iterator>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/Lazy.hpp>

namespace platform {

template <class T>
class List {
  static_assert(std::is_object_v<T> && !std::is_const_v<T>, "List holds a plain object type");
  struct Node;
  using Ptr = detail::CellPtr<Node>;
  using CellT = detail::Cell<Node>;

 public:
  using value_type = T;

  // The empty list.
  List() noexcept = default;
  static List nil() noexcept { return List(); }
  // x in front of a list.
  static List cons(T x, List tail) { return List(Ptr(CellT::ready(Node::cons(std::move(x), std::move(tail))))); }
  // x in front of a list computed on demand.
  static List cons(T x, Lazy<List> tail) { return cons(std::move(x), fromLazy(std::move(tail))); }
  // The list computed by f() on demand.
  template <class F>
    requires std::is_invocable_r_v<List, std::decay_t<F>&>
  static List delay(F&& f) {
    return cell([f = std::decay_t<F>(std::forward<F>(f))]() mutable { return Node::indirect(f()); });
  }
  // The list a Lazy list holds, forced on demand.
  static List fromLazy(Lazy<List> l) {
    return cell([l = std::move(l)] { return Node::indirect(l.force()); });
  }
  static List fromVector(const std::vector<T>& v) { return fromVectorImpl(v.rbegin(), v.rend()); }
  static List fromVector(std::vector<T>&& v) {
    return fromVectorImpl(std::make_move_iterator(v.rbegin()), std::make_move_iterator(v.rend()));
  }

  // x, f(x), f(f(x)), ... without end.
  template <class F>
    requires std::is_invocable_r_v<T, std::decay_t<F>&, const T&>
  static List iterate(F&& f, T x) {
    using Fn = std::decay_t<F>;
    Fn fn(std::forward<F>(f));
    List rest = iterateAfter(fn, x);
    return cons(std::move(x), std::move(rest));
  }
  // x without end.
  static List repeat(T x) {
    return cell([x = std::move(x)] { return Node::cons(x, repeat(x)); });
  }
  // The results of calling g() while they are present: g returns std::optional<T>, and
  // the list ends at the first empty answer. g may keep state; each cell calls its own copy
  // of g, taken where the previous cell left it, so the list is the same whoever walks it.
  template <class G>
    requires std::is_invocable_r_v<std::optional<T>, std::decay_t<G>&>
  static List generate(G&& g) {
    return cell([g = std::decay_t<G>(std::forward<G>(g))]() {
      auto next = g;
      std::optional<T> x = next();
      if (!x) return Node::nil();
      return Node::cons(std::move(*x), generate(std::move(next)));
    });
  }
  // Unfolds a seed: f(seed) gives either nothing (the end) or an element and the next seed.
  template <class F, class S>
  static List unfoldr(F&& f, S seed) {
    using Fn = std::decay_t<F>;
    return cell([f = Fn(std::forward<F>(f)), seed = std::move(seed)]() {
      std::optional<std::pair<T, S>> step = f(seed);
      if (!step) return Node::nil();
      return Node::cons(std::move(step->first), unfoldr(f, std::move(step->second)));
    });
  }

  // Whether the list is empty (forces the first cell).
  bool null() const { return resolve(p_.get()) == nullptr; }
  // The first element; error "Prelude.head: empty list" when there is none.
  const T& head() const& { return *consCell(U"Prelude.head: empty list")->value().head; }
  T head() && { return *consCell(U"Prelude.head: empty list")->value().head; }
  // The list after the first element; error "Prelude.tail: empty list" when there is none.
  List tail() const { return consCell(U"Prelude.tail: empty list")->value().next; }

  // The first n elements (all of them when fewer; none when n <= 0).
  List take(Int n) const {
    if (n <= 0) return nil();
    return cell([n, xs = *this] {
      const CellT* c = resolve(xs.p_.get());
      if (!c) return Node::nil();
      return Node::cons(*c->value().head, c->value().next.take(n - 1));
    });
  }
  // The list without its first n elements.
  List drop(Int n) const {
    if (n <= 0) return *this;
    return cell([n, xs = *this] {
      const CellT* c = resolve(xs.p_.get());
      for (Int i = 0; i < n && c; ++i) c = resolve(c->value().next.p_.get());
      return Node::indirect(List(Ptr::share(c)));
    });
  }
  // The longest prefix whose elements satisfy p.
  template <class P>
  List takeWhile(P&& p) const {
    return cell([p = std::decay_t<P>(std::forward<P>(p)), xs = *this] {
      const CellT* c = resolve(xs.p_.get());
      if (!c || !p(*c->value().head)) return Node::nil();
      return Node::cons(*c->value().head, c->value().next.takeWhile(p));
    });
  }
  // The elements satisfying p, in order. Forcing a cell walks past rejected elements with a
  // loop, so an endless list with no further match never answers.
  template <class P>
  List filter(P&& p) const {
    return cell([p = std::decay_t<P>(std::forward<P>(p)), xs = *this] {
      for (const CellT* c = resolve(xs.p_.get()); c; c = resolve(c->value().next.p_.get())) {
        if (p(*c->value().head)) return Node::cons(*c->value().head, c->value().next.filter(p));
      }
      return Node::nil();
    });
  }
  // f applied to every element.
  template <class F, class U = std::decay_t<std::invoke_result_t<std::decay_t<F>&, const T&>>>
  List<U> map(F&& f) const {
    using Out = typename List<U>::Node;
    return List<U>::cell([f = std::decay_t<F>(std::forward<F>(f)), xs = *this] {
      const CellT* c = resolve(xs.p_.get());
      if (!c) return Out::nil();
      return Out::cons(std::invoke(f, *c->value().head), c->value().next.map(f));
    });
  }
  // f applied to the elements at the same positions, as long as both lists last. This
  // list is examined first: when it is empty, ys is not touched.
  template <class F, class V, class R = std::decay_t<std::invoke_result_t<std::decay_t<F>&, const T&, const V&>>>
  List<R> zipWith(F&& f, const List<V>& ys) const {
    using Out = typename List<R>::Node;
    return List<R>::cell([f = std::decay_t<F>(std::forward<F>(f)), xs = *this, ys] {
      const CellT* c = resolve(xs.p_.get());
      if (!c) return Out::nil();
      const auto* d = List<V>::resolve(ys.p_.get());
      if (!d) return Out::nil();
      return Out::cons(std::invoke(f, *c->value().head, *d->value().head),
                       c->value().next.zipWith(f, d->value().next));
    });
  }
  // This list followed by ys.
  List append(List ys) const {
    if (!p_) return ys;
    return cell([xs = *this, ys = std::move(ys)] {
      const CellT* c = resolve(xs.p_.get());
      if (!c) return Node::indirect(ys);
      return Node::cons(*c->value().head, c->value().next.append(ys));
    });
  }
  // This list repeated without end; error "Prelude.cycle: empty list" when it is empty.
  List cycle() const { return cycleFrom(*this, *this); }

  // The elements in order; the list must be finite.
  std::vector<T> toVector() const {
    std::vector<T> out;
    for (const CellT* c = resolve(p_.get()); c; c = resolve(c->value().next.p_.get())) out.push_back(*c->value().head);
    return out;
  }
  // The number of elements; the list must be finite.
  Int length() const {
    Int n = 0;
    for (const CellT* c = resolve(p_.get()); c; c = resolve(c->value().next.p_.get())) ++n;
    return n;
  }

  // Internal: whether this is the empty list held without a cell, so known to be empty
  // without forcing anything.
  bool knownEmpty() const noexcept { return !p_; }
  // Internal: a list held in a `mutable` member of a value that may be shared between
  // threads and filled on first use. `filled` tells whether it has been; `fill` gives it
  // `value` unless another thread was first, and returns it. Until it is filled, the slot
  // is only ever read through these two (see CellPtr::publish).
  static bool filled(const List& slot) noexcept { return slot.p_.loadAcquire() != nullptr; }
  static const List& fill(const List& slot, List value) noexcept {
    slot.p_.publish(std::move(value.p_));
    return slot;
  }

  class iterator {
   public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using reference = const T&;
    using pointer = const T*;
    using iterator_category = std::forward_iterator_tag;
    using iterator_concept = std::forward_iterator_tag;

    iterator() noexcept = default;
    const T& operator*() const { return *cur_.get()->value().head; }
    const T* operator->() const { return &*cur_.get()->value().head; }
    iterator& operator++() {
      Ptr next = Ptr::share(resolve(cur_.get()->value().next.p_.get()));
      cur_ = std::move(next);
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const iterator& a, const iterator& b) noexcept { return a.cur_.get() == b.cur_.get(); }
    friend bool operator==(const iterator& a, std::default_sentinel_t) noexcept { return !a.cur_; }

   private:
    friend class List;
    explicit iterator(Ptr p) noexcept : cur_(std::move(p)) {}
    Ptr cur_;  // the cell holding the current element, or none at the end
  };
  iterator begin() const { return iterator(Ptr::share(resolve(p_.get()))); }
  std::default_sentinel_t end() const noexcept { return {}; }

 private:
  template <class>
  friend class List;

  // A cell's value: the empty list, an element and the rest, or (no element, a list) for a
  // list that is another list, which lets drop, append and delay hand over to another list
  // without the forcing code recursing through them.
  struct Node {
    std::optional<T> head;
    List next;
    static Node nil() { return Node{std::nullopt, List()}; }
    static Node cons(T x, List rest) { return Node{std::optional<T>(std::move(x)), std::move(rest)}; }
    static Node indirect(List other) { return Node{std::nullopt, std::move(other)}; }
  };

  explicit List(Ptr p) noexcept : p_(std::move(p)) {}

  // Follows a chain of hand-overs, raising NonTermination if it comes back to a cell it has
  // seen (the mark moves ahead at doubling distances, which catches a loop of any length).
  class HandOverWalk {
   public:
    explicit HandOverWalk(const CellT* start) noexcept : at_(start), mark_(start) {}
    const CellT* at() const noexcept { return at_; }
    const CellT* step(const CellT* next) {
      at_ = next;
      if (at_ && at_ == mark_) throw NonTermination();
      if (++steps_ == span_) {
        mark_ = at_;
        steps_ = 0;
        span_ *= 2;
      }
      return at_;
    }

   private:
    const CellT* at_;
    const CellT* mark_;
    std::size_t steps_ = 0, span_ = 1;
  };

  // The cell of every list computed on demand: f() gives its node. A node that hands over
  // to a list leading back (through cells already computed) to this very cell is a list
  // defined as itself: it raises NonTermination rather than being stored, since storing it
  // would also make a reference cycle that is never freed.
  template <class F>
  static List cell(F&& f) {
    auto checked = [f = std::decay_t<F>(std::forward<F>(f))](const CellT* self) mutable {
      Node n = f();
      if (!n.head) {
        HandOverWalk walk(n.next.p_.get());
        for (const CellT* c = walk.at(); c; c = walk.step(c->value().next.p_.get())) {
          if (c == self) throw NonTermination();
          if (!c->evaluated() || c->value().head) break;
        }
      }
      return n;
    };
    using Checked = decltype(checked);
    return List(Ptr(new detail::ThunkCell<Node, Checked, detail::ThunkArg::Cell>(std::move(checked))));
  }

  // The cell holding the first element of the list starting at c, forcing cells and
  // following hand-overs with a loop; null for the empty list. A loop of hand-overs is a
  // list defined as itself and raises NonTermination.
  static const CellT* resolve(const CellT* c) {
    HandOverWalk walk(c);
    for (; c; c = walk.step(c->value().next.p_.get())) {
      if (c->force().head) return c;
    }
    return nullptr;
  }

  const CellT* consCell(const char32_t* emptyMessage) const {
    const CellT* c = resolve(p_.get());
    if (!c) error(String(emptyMessage));
    return c;
  }

  template <class It>
  static List fromVectorImpl(It first, It last) {
    List out;
    for (; first != last; ++first) out = cons(*first, std::move(out));
    return out;
  }

  template <class Fn>
  static List iterateAfter(const Fn& f, const T& x) {
    return cell([f, x] {
      T y = f(x);
      List rest = iterateAfter(f, y);
      return Node::cons(std::move(y), std::move(rest));
    });
  }

  static List cycleFrom(List start, List cur) {
    return cell([start = std::move(start), cur = std::move(cur)] {
      const CellT* c = resolve(cur.p_.get());
      if (!c) c = resolve(start.p_.get());
      if (!c) error("Prelude.cycle: empty list");
      return Node::cons(*c->value().head, cycleFrom(start, c->value().next));
    });
  }

  Ptr p_;
};

namespace detail {
// The prefixes of xs from length n + 1 on, where rest is xs without its first n elements.
template <class T>
List<List<T>> initsFrom(Int n, List<T> xs, List<T> rest) {
  return List<List<T>>::delay([n, xs = std::move(xs), rest = std::move(rest)]() {
    if (rest.null()) return List<List<T>>::nil();
    return List<List<T>>::cons(xs.take(n + 1), initsFrom(n + 1, xs, rest.tail()));
  });
}
}  // namespace detail

// The prefixes of a list, shortest first: the empty list (available without examining xs),
// then ever longer ones, the spine produced on demand, so an endless list gives an endless
// list of finite prefixes. Each prefix is the first elements of xs taken on demand (sharing
// xs's cells), so the spine costs O(1) per prefix and walking one prefix O(its length).
template <class T>
List<List<T>> inits(const List<T>& xs) {
  return List<List<T>>::cons(List<T>::nil(), detail::initsFrom(Int(0), xs, xs));
}

}  // namespace platform
