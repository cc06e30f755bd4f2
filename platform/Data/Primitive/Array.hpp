#pragma once
// The platform's boxed arrays: the immutable `Array`, the mutable `STArray` of a scoped
// state computation and `IOArray`, its twin for input/output.
//
// Each is a record of lower bound, upper bound, element count and a block of element
// slots; a slot holds a `Lazy<E>`, so elements are stored unevaluated and evaluated only
// by whoever forces them. The index type I is only stored: the count is the range size
// that the caller's index class computed for the bounds, and every slot operation takes an
// offset from 0. Creation with a negative count stops with ErrorCall "Negative range size"
// before anything is allocated. The `unsafe` operations check no offset.
//
// The immutable array is a functor, foldable and traversable over its elements (tag
// `ArrayTag<I>`): mapping keeps the bounds and the count and builds each new element when
// its slot is forced; folds and traversals force the elements in offset order.
//
// Freezing and thawing: `freeze`/`thaw` copy the block of slots (the elements themselves
// are shared, not copied); `unsafeFreeze`/`unsafeThaw` hand over the very same block, so a
// write through the mutable array afterwards shows in the immutable one. Equality of
// mutable arrays is identity of the block.
#include <memory>
#include <utility>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/Ix.hpp>
#include <platform/Data/SameObject.hpp>
#include <platform/Text/Show.hpp>
#include <platform/Data/Lazy.hpp>
#include <platform/Data/Traversable.hpp>

namespace platform {

namespace detail {
inline void checkRangeSize(Int n) {
  if (n < 0) error(std::string_view("Negative range size"));
}
}  // namespace detail

template <class I, class E>
class Array;

template <class I, class E>
class STArray {
 public:
  using Slots = std::vector<Lazy<E>>;

  // n slots, each holding the initial element.
  static STArray newSTArray(std::pair<I, I> bounds, Int n, const Lazy<E>& initial) {
    detail::checkRangeSize(n);
    return STArray(std::move(bounds), n, std::make_shared<Slots>(static_cast<std::size_t>(n), initial));
  }

  std::pair<I, I> bounds() const { return bounds_; }
  Int numElements() const noexcept { return n_; }
  // The slot's value, not evaluated.
  const Lazy<E>& unsafeRead(Int k) const noexcept { return (*slots_)[static_cast<std::size_t>(k)]; }
  // Stores the value as it is (unevaluated).
  void unsafeWrite(Int k, Lazy<E> v) const noexcept { (*slots_)[static_cast<std::size_t>(k)] = std::move(v); }

  // An immutable copy of the slots.
  Array<I, E> freeze() const;
  // The same block as an immutable array.
  Array<I, E> unsafeFreeze() const noexcept;

  friend bool operator==(const STArray& a, const STArray& b) noexcept { return a.slots_ == b.slots_; }

  STArray(std::pair<I, I> bounds, Int n, std::shared_ptr<Slots> slots) noexcept
      : bounds_(std::move(bounds)), n_(n), slots_(std::move(slots)) {}

 private:
  std::pair<I, I> bounds_;
  Int n_;
  std::shared_ptr<Slots> slots_;
};

template <class I, class E>
class Array {
 public:
  using Slots = std::vector<Lazy<E>>;

  // An array of n slots from (offset, element) pairs, in order, a later pair winning;
  // slots no pair names hold `unset`.
  template <class Pairs>
  static Array unsafeArray(std::pair<I, I> bounds, Int n, const Pairs& offsetElements, const Lazy<E>& unset) {
    STArray<I, E> m = STArray<I, E>::newSTArray(std::move(bounds), n, unset);
    for (const auto& [k, v] : offsetElements) m.unsafeWrite(k, v);
    return m.unsafeFreeze();
  }
  // n slots starting at the initial element, then f(old, value) for each (offset, value)
  // pair in order; each combination is computed when its slot is forced.
  template <class F, class Pairs>
  static Array unsafeAccumArray(F f, const Lazy<E>& initial, std::pair<I, I> bounds, Int n, const Pairs& offsetValues) {
    STArray<I, E> m = STArray<I, E>::newSTArray(std::move(bounds), n, initial);
    for (const auto& [k, v] : offsetValues) m.unsafeWrite(k, combine(f, m.unsafeRead(k), v));
    return m.unsafeFreeze();
  }

  std::pair<I, I> bounds() const { return bounds_; }
  Int numElements() const noexcept { return n_; }
  const Lazy<E>& unsafeAt(Int k) const noexcept { return (*slots_)[static_cast<std::size_t>(k)]; }

  // A copy with the listed slots replaced, in order.
  template <class Pairs>
  Array unsafeReplace(const Pairs& offsetElements) const {
    STArray<I, E> m = thaw();
    for (const auto& [k, v] : offsetElements) m.unsafeWrite(k, v);
    return m.unsafeFreeze();
  }
  // A copy with f(old, value) at each listed slot, in order.
  template <class F, class Pairs>
  Array unsafeAccum(F f, const Pairs& offsetValues) const {
    STArray<I, E> m = thaw();
    for (const auto& [k, v] : offsetValues) m.unsafeWrite(k, combine(f, m.unsafeRead(k), v));
    return m.unsafeFreeze();
  }

  // A mutable copy of the slots.
  STArray<I, E> thaw() const { return STArray<I, E>(bounds_, n_, std::make_shared<Slots>(*slots_)); }
  // The same block, made mutable.
  STArray<I, E> unsafeThaw() const noexcept {
    return STArray<I, E>(bounds_, n_, std::const_pointer_cast<Slots>(slots_));
  }

  // Whether two arrays share one block.
  bool sameArray(const Array& o) const noexcept { return slots_ == o.slots_; }

  Array(std::pair<I, I> bounds, Int n, std::shared_ptr<const Slots> slots) noexcept
      : bounds_(std::move(bounds)), n_(n), slots_(std::move(slots)) {}

 private:
  template <class F, class V>
  static Lazy<E> combine(F f, const Lazy<E>& old, const V& v) {
    return Lazy<E>::delay([f, old, v]() -> E { return f(old.force(), v); });
  }

  std::pair<I, I> bounds_;
  Int n_;
  std::shared_ptr<const Slots> slots_;
};

template <class I, class E>
Array<I, E> STArray<I, E>::freeze() const {
  return Array<I, E>(bounds_, n_, std::make_shared<const Slots>(*slots_));
}
template <class I, class E>
Array<I, E> STArray<I, E>::unsafeFreeze() const noexcept {
  return Array<I, E>(bounds_, n_, slots_);
}

// The input/output twin: an STArray of the input/output world.
template <class I, class E>
class IOArray {
 public:
  static IOArray newIOArray(std::pair<I, I> bounds, Int n, const Lazy<E>& initial) {
    return IOArray(STArray<I, E>::newSTArray(std::move(bounds), n, initial));
  }
  explicit IOArray(STArray<I, E> st) noexcept : st_(std::move(st)) {}

  const STArray<I, E>& stArray() const noexcept { return st_; }
  std::pair<I, I> bounds() const { return st_.bounds(); }
  Int numElements() const noexcept { return st_.numElements(); }
  const Lazy<E>& unsafeReadIOArray(Int k) const noexcept { return st_.unsafeRead(k); }
  void unsafeWriteIOArray(Int k, Lazy<E> v) const noexcept { st_.unsafeWrite(k, std::move(v)); }

  Array<I, E> freezeIOArray() const { return st_.freeze(); }
  Array<I, E> unsafeFreezeIOArray() const noexcept { return st_.unsafeFreeze(); }
  static IOArray thawIOArray(const Array<I, E>& a) { return IOArray(a.thaw()); }
  static IOArray unsafeThawIOArray(const Array<I, E>& a) noexcept { return IOArray(a.unsafeThaw()); }

  friend bool operator==(const IOArray& a, const IOArray& b) noexcept { return a.st_ == b.st_; }

 private:
  STArray<I, E> st_;
};

// Reference identity of the mutable arrays: the same block of slots.
template <class I, class E>
struct SameObject<STArray<I, E>> {
  static bool same(const STArray<I, E>& a, const STArray<I, E>& b) noexcept { return a == b; }
};
template <class I, class E>
struct SameObject<IOArray<I, E>> {
  static bool same(const IOArray<I, E>& a, const IOArray<I, E>& b) noexcept { return a == b; }
};

// The printed form of an immutable array: `array (l,u) [(i,e),...]`, the indices from the
// index class's `range`, parenthesised above precedence 10. Printing forces the elements.
template <class I, class E>
  requires Showable<I> && Showable<E> && requires(const std::pair<I, I>& b) { Ix<I>::range(b); }
struct Show<Array<I, E>> : ShowDefaults<Array<I, E>> {
  static void showsPrec(int precedence, const Array<I, E>& a, String& out) {
    showParen(precedence > 10, out, [&] {
      showString("array ", out);
      Show<std::pair<I, I>>::showsPrec(11, a.bounds(), out);
      showString(" [", out);
      const std::vector<I> indices = Ix<I>::range(a.bounds());
      for (std::size_t k = 0; k < indices.size(); ++k) {
        if (k > 0) out.push_back(U',');
        out.push_back(U'(');
        Show<I>::showsPrec(0, indices[k], out);
        out.push_back(U',');
        Show<E>::showsPrec(0, a.unsafeAt(static_cast<Int>(k)).force(), out);
        out.push_back(U')');
      }
      out.push_back(U']');
    });
  }
};

// ---- Class instances of the immutable array ----
template <class I>
struct ArrayTag {
  template <class E>
  using apply = Array<I, E>;
};
template <class I, class E>
struct TagOf<Array<I, E>> {
  using type = ArrayTag<I>;
  using elem = E;
};
template <class I>
struct Functor<ArrayTag<I>> : FunctorBase<ArrayTag<I>, Functor<ArrayTag<I>>> {
  template <class Fn, class E>
  static auto fmap(Fn&& f, const Array<I, E>& a) {
    using B = ResultOf<Fn&, const E&>;
    auto shared = std::make_shared<const std::decay_t<Fn>>(std::forward<Fn>(f));
    auto slots = std::make_shared<std::vector<Lazy<B>>>();
    slots->reserve(static_cast<std::size_t>(a.numElements()));
    for (Int k = 0; k < a.numElements(); ++k)
      slots->push_back(Lazy<B>::delay([shared, old = a.unsafeAt(k)]() -> B { return (*shared)(old.force()); }));
    return Array<I, B>(a.bounds(), a.numElements(), std::shared_ptr<const std::vector<Lazy<B>>>(std::move(slots)));
  }
};
template <class I>
struct Foldable<ArrayTag<I>> : FoldableBase<ArrayTag<I>, Foldable<ArrayTag<I>>> {
  template <class Fn, class B, class E>
  static B foldr(Fn&& f, B z, const Array<I, E>& a) {
    for (Int k = a.numElements(); k-- > 0;) z = f(a.unsafeAt(k).force(), std::move(z));
    return z;
  }
  template <class E, class V>
  static void walk(const Array<I, E>& a, V&& visit) {
    for (Int k = 0; k < a.numElements(); ++k)
      if (!visit(a.unsafeAt(k).force())) return;
  }
  template <class E>
  static std::size_t length(const Array<I, E>& a) {
    return static_cast<std::size_t>(a.numElements());
  }
};
template <class I>
struct Traversable<ArrayTag<I>> : TraversableBase<ArrayTag<I>, Traversable<ArrayTag<I>>> {
  template <class G, class Fn, class E>
  static auto traverse(Fn&& f, const Array<I, E>& a) {
    using B = elemOf<ResultOf<Fn&, const E&>>;
    std::vector<E> elems;
    elems.reserve(static_cast<std::size_t>(a.numElements()));
    for (Int k = 0; k < a.numElements(); ++k) elems.push_back(a.unsafeAt(k).force());
    return Functor<G>::fmap(
        [bounds = a.bounds(), n = a.numElements()](auto&& bs) {
          auto slots = std::make_shared<std::vector<Lazy<B>>>();
          slots->reserve(bs.size());
          for (auto& b : bs) slots->push_back(Lazy<B>::ready(std::move(b)));
          return Array<I, B>(bounds, n, std::shared_ptr<const std::vector<Lazy<B>>>(std::move(slots)));
        },
        detail::traverseRange<G>(f, elems.begin(), elems.end(), elems.size()));
  }
};

}  // namespace platform
