/*
 * Numbers the elements of sequences while mapping, folding, walking or traversing them. The work
 * is done by a few loops over vectors: most containers here hand them their elements, with f
 * passed along, and wrap the vector that comes back. The on-demand list departs from this where a
 * vector would force it, and works from its own cells instead. The non-empty list treats its head
 * by hand and then runs the loops over its tail. The loops keep their counters in locals, so calls
 * do not affect each other.
 */
#pragma once
// Index-aware instances of the list-like containers, all indexed by `Int`, the position
// from 0 at the front: vectors (`VectorTag`) and the on-demand `List` (`ListTag`), the
// non-empty list (`NonEmptyTag`, also `Foldable1WithIndex`), `ZipList` and `Seq`.
//
// The list loops carry an offset, the index of the first element they receive:
// `itraverseListOff<G>(off, f, xs)`, `ifoldrListOff(off, f, z, xs)`,
// `ifoldlPrimeListOff(off, f, z, xs)` and `ifoldMapListOff(off, f, xs)` over vectors; the
// non-empty list runs them from offset 1 after its head at 0. They are loops: any length
// runs in constant stack. A monoid combination over a list is computed from the front,
// f called once per element in order.
//
// `List` keeps what can be on demand on demand: `imap` builds its result cell by cell (so
// endless lists map), `ifoldrLazy` and `iwalk` stop at the first element that decides;
// the other folds and `itraverse` need a finite list. An endless `ZipList` has no end to
// fold or rebuild: `imap`, the folds and `itraverse` of one stop with
// "imap: endless ZipList" (and the like), as the platform's own folds of it do; `iwalk`
// visits it for ever with growing indices until the visitor stops.
#include <memory>
#include <utility>
#include <vector>

#include <ordix/WithIndex/Classes.hpp>
#include <platform/Control/Exception.hpp>
#include <platform/Data/List/Classes.hpp>
#include <platform/Data/Seq.hpp>

namespace ordix {

// ---- The list loops --------------------------------------------------------------------

// Over a computation type whose binds wait for the run (`platform::defersBind`) the
// traversal is the platform's gathering loop: the elements (moved in from an rvalue, else
// copied once) and f are held by the computation, f(i, a) is called when the step before
// it has run, and any length runs in constant stack and linear time.
template <class G, class Fn, class Xs>
  requires std::is_same_v<std::remove_cvref_t<Xs>, std::vector<typename std::remove_cvref_t<Xs>::value_type>>
auto itraverseListOff(Int off, Fn&& f, Xs&& xs) {
  using A = typename std::remove_cvref_t<Xs>::value_type;
  if constexpr (platform::defersBind<G>) {
    // The size is read before the call because xs may be moved into the closure, and the order in
    // which arguments are evaluated is not fixed.
    const std::size_t n = xs.size();
    // The index is computed from the step number k, not from a counter, so the closure needs no
    // changing state: with off 1, step 0 gets index 1. It owns f and the elements, as it may run
    // after this call has returned.
    return platform::loopGatherM<G>(
        n,
        [f = platform::detail::HeldCall<std::decay_t<Fn>>{std::forward<Fn>(f)}, xs = std::vector<A>(std::forward<Xs>(xs)),
         off](std::size_t k) -> decltype(auto) { return f.fn(off + static_cast<Int>(k), xs[k]); },
        platform::detail::GatheredVector{});
  } else {
    // Here the index comes from the order of calls, not from the position, so step must be called
    // once per element from the front. It refers to f and n by reference and is valid only until
    // this function returns.
    Int n = off;
    auto step = [&f, &n](const A& a) {
      Int i = n++;
      return f(i, a);
    };
    return platform::detail::traverseRange<G>(step, xs.begin(), xs.end(), xs.size());
  }
}
template <class Fn, class B, class A>
B ifoldrListOff(Int off, Fn&& f, B z, const std::vector<A>& xs) {
  // `k-- > 0` tests before it decrements, so the body sees size-1 down to 0 and an empty vector
  // skips it without using a wrapped index. With off 1 and [a, b] the calls are f(2, b, z) and
  // then f(1, a, ...).
  for (std::size_t k = xs.size(); k-- > 0;) z = f(off + static_cast<Int>(k), xs[k], std::move(z));
  return z;
}
template <class Fn, class B, class A>
B ifoldlPrimeListOff(Int off, Fn&& f, B z, const std::vector<A>& xs) {
  Int i = off;
  // The accumulator comes between index and element, unlike in the right fold, where it is last.
  // It is moved into f and replaced by the result, so a large accumulator need not be copied at
  // each step.
  for (const A& a : xs) z = f(i++, std::move(z), a);
  return z;
}
template <class Fn, class A>
auto ifoldMapListOff(Int off, Fn&& f, const std::vector<A>& xs) {
  using M = platform::ResultOf<Fn&, const Int&, const A&>;
  // The empty value is the start and also the whole result for an empty vector. Each new piece is
  // appended on the right, which keeps element order for monoids that do not commute, such as
  // strings.
  M acc = platform::Monoid<M>::mempty();
  Int i = off;
  for (const A& a : xs) acc = platform::Semigroup<M>::sappend(std::move(acc), f(i++, a));
  return acc;
}

namespace detail {
template <class Fn, class A>
auto imapVectorOff(Int off, Fn& f, const std::vector<A>& xs) {
  // The result has as many elements as xs, in the same order, and its element type is whatever f
  // returns.
  std::vector<platform::ResultOf<Fn&, const Int&, const A&>> out;
  out.reserve(xs.size());
  Int i = off;
  for (const A& a : xs) out.push_back(f(i++, a));
  return out;
}
template <class A, class V>
bool iwalkVectorOff(Int off, const std::vector<A>& xs, V& visit) {
  // Returns false only if the visitor stopped the walk; running off the end, or an empty vector,
  // gives true. The ZipList walk relies on this difference to decide whether to go on into its
  // repeated element.
  Int i = off;
  for (const A& a : xs)
    if (!visit(i++, a)) return false;
  return true;
}
// Declared `[[noreturn]]`, so callers can treat all code after the check as the finite case. The
// argument is the operation's name that starts the message.
[[noreturn]] void endlessZipList(const char* operation);
}  // namespace detail

// ---- Vectors ---------------------------------------------------------------------------

template <>
struct FunctorWithIndex<platform::VectorTag>
    : FunctorWithIndexBase<platform::VectorTag, Int, FunctorWithIndex<platform::VectorTag>> {
  template <class Fn, class A>
  static auto imap(Fn&& f, const std::vector<A>& xs) {
    return detail::imapVectorOff(0, f, xs);
  }
};
template <>
struct FoldableWithIndex<platform::VectorTag>
    : FoldableWithIndexBase<platform::VectorTag, Int, FoldableWithIndex<platform::VectorTag>> {
  // The strict left fold is the list loop, which evaluates its accumulator first.
  static constexpr bool ifoldlPrimeEvaluatesInitial = true;
  template <class Fn, class A>
  static auto ifoldMap(Fn&& f, const std::vector<A>& xs) {
    return ifoldMapListOff(0, f, xs);
  }
  template <class Fn, class A>
  static auto ifoldMapPrime(Fn&& f, const std::vector<A>& xs) {
    using M = platform::ResultOf<Fn&, const Int&, const A&>;
    // Expresses the monoid fold as the strict left loop. The wrapper receives the accumulator
    // before the element, as that loop passes them, and appends f's result on the right: [a, b]
    // becomes (empty + f(0,a)) + f(1,b).
    return ifoldlPrimeListOff(0, [&f](Int i, M acc, const A& a) { return platform::Semigroup<M>::sappend(std::move(acc), f(i, a)); },
                              platform::Monoid<M>::mempty(), xs);
  }
  template <class Fn, class B, class A>
  static B ifoldr(Fn&& f, B z, const std::vector<A>& xs) {
    // f is first called for the last element, with the highest index, so a function with side
    // effects sees the vector from back to front.
    return ifoldrListOff(0, f, std::move(z), xs);
  }
  // Evaluation being eager, the lazy and strict folds of a side are one loop.
  template <class Fn, class B, class A>
  static B ifoldl(Fn&& f, B z, const std::vector<A>& xs) {
    return ifoldlPrime(f, std::move(z), xs);
  }
  template <class Fn, class B, class A>
  static B ifoldrPrime(Fn&& f, B z, const std::vector<A>& xs) {
    return ifoldr(f, std::move(z), xs);
  }
  template <class Fn, class B, class A>
  static B ifoldlPrime(Fn&& f, B z, const std::vector<A>& xs) {
    return ifoldlPrimeListOff(0, f, std::move(z), xs);
  }
  template <class A, class V>
  static void iwalk(const std::vector<A>& xs, V&& visit) {
    // The result is dropped: whether the visitor stopped or the end was reached makes no
    // difference, as nothing follows the vector.
    detail::iwalkVectorOff(0, xs, visit);
  }
};
template <>
struct TraversableWithIndex<platform::VectorTag>
    : TraversableWithIndexBase<platform::VectorTag, Int, TraversableWithIndex<platform::VectorTag>> {
  // xs arrives as an lvalue, so a traversal whose binds wait for the run takes its own copy of it,
  // and the caller's vector may go away before the run.
  template <class G, class Fn, class A>
  static auto itraverse(Fn&& f, const std::vector<A>& xs) {
    return itraverseListOff<G>(0, std::forward<Fn>(f), xs);
  }
};

// ---- The on-demand List ---------------------------------------------------------------

namespace detail {
template <class B, class Fn, class A>
platform::List<B> imapListFrom(Int i, std::shared_ptr<const Fn> f, platform::List<A> xs) {
  // The recursive call returns at once, because its body is again delayed; this is what lets an
  // endless source be mapped. Demanding a cell calls f for its element, even if only the tail is
  // wanted. The cells share one f and carry their own index, so no counter depends on the order of
  // demand. f is held const and must be callable as such.
  return platform::List<B>::delay([i, f, xs = std::move(xs)]() {
    if (xs.null()) return platform::List<B>();
    return platform::List<B>::cons((*f)(i, xs.head()), imapListFrom<B>(i + 1, f, xs.tail()));
  });
}
// A position in a list for the indexed lazy right fold: the index and the list from there.
template <class A>
struct IndexedListPos {
  // The index belongs to the head of xs. The two move together in `next`, so a position always
  // carries the index its element has in the full list.
  Int i;
  platform::List<A> xs;
  bool atEnd() const { return xs.null(); }
  // Gives a new position and leaves this one unchanged. Like `step`, it is for positions where
  // `atEnd` is false, as it reads a cell that must exist.
  IndexedListPos next() const { return {i + 1, xs.tail()}; }
  template <class Fn, class Rest>
  auto step(Fn& f, Rest&& rest) const {
    // rest is handed to f without being looked at here, so it is f that decides whether the
    // remainder of the list is needed.
    return f(i, xs.head(), std::forward<Rest>(rest));
  }
};
}  // namespace detail

template <>
struct FunctorWithIndex<platform::ListTag>
    : FunctorWithIndexBase<platform::ListTag, Int, FunctorWithIndex<platform::ListTag>> {
  template <class Fn, class A>
  static auto imap(Fn&& f, const platform::List<A>& xs) {
    using B = platform::ResultOf<Fn&, const Int&, const A&>;
    // f is moved or copied into shared storage, since the returned list calls it after this
    // function has ended.
    return detail::imapListFrom<B>(0, std::make_shared<const std::decay_t<Fn>>(std::forward<Fn>(f)), xs);
  }
};
template <>
struct FoldableWithIndex<platform::ListTag>
    : FoldableWithIndexBase<platform::ListTag, Int, FoldableWithIndex<platform::ListTag>> {
  // The strict left fold is the list loop, which evaluates its accumulator first.
  static constexpr bool ifoldlPrimeEvaluatesInitial = true;
  template <class Fn, class A>
  static auto ifoldMap(Fn&& f, const platform::List<A>& xs) {
    using M = platform::ResultOf<Fn&, const Int&, const A&>;
    M acc = platform::Monoid<M>::mempty();
    Int i = 0;
    // Walks the cells directly instead of going through `toVector`, so the elements are not first
    // gathered in a second container.
    for (const A& a : xs) acc = platform::Semigroup<M>::sappend(std::move(acc), f(i++, a));
    return acc;
  }
  template <class Fn, class B, class A>
  static B ifoldr(Fn&& f, B z, const platform::List<A>& xs) {
    // The loop starts at the last element, while a list can only be walked from its front, so the
    // elements are gathered in a vector first.
    return ifoldrListOff(0, f, std::move(z), xs.toVector());
  }
  template <class Fn, class B, class A>
  static B ifoldlPrime(Fn&& f, B z, const platform::List<A>& xs) {
    Int i = 0;
    for (const A& a : xs) z = f(i++, std::move(z), a);
    return z;
  }
  template <class Fn, class A>
  static auto ifoldMapPrime(Fn&& f, const platform::List<A>& xs) {
    // ifoldMap above already combines at each step, so there is no stricter version to write.
    return ifoldMap(f, xs);
  }
  template <class A, class V>
  static void iwalk(const platform::List<A>& xs, V&& visit) {
    Int i = 0;
    for (const A& a : xs)
      if (!visit(i++, a)) return;
  }
  template <class Fn, class B, class A>
  static B ifoldrLazy(Fn&& f, B z, const platform::List<A>& xs) {
    // The fold starts at index 0 with the whole list; IndexedListPos supplies the end test, the
    // next position and the call of f.
    return platform::detail::foldrLazyFrom(detail::IndexedListPos<A>{0, xs}, f, z);
  }
};
template <>
struct TraversableWithIndex<platform::ListTag>
    : TraversableWithIndexBase<platform::ListTag, Int, TraversableWithIndex<platform::ListTag>> {
  template <class G, class Fn, class A>
  static auto itraverse(Fn&& f, const platform::List<A>& xs) {
    using B = platform::elemOf<platform::ResultOf<Fn&, const Int&, const A&>>;
    // The whole list is gathered before f is first called. The results come back as a vector
    // inside G, and the new list is made from it under fmap.
    return platform::Functor<G>::fmap([](auto&& v) { return platform::List<B>::fromVector(std::forward<decltype(v)>(v)); },
                                      itraverseListOff<G>(0, std::forward<Fn>(f), xs.toVector()));
  }
};

// ---- Non-empty lists --------------------------------------------------------------------

template <>
struct FunctorWithIndex<platform::NonEmptyTag>
    : FunctorWithIndexBase<platform::NonEmptyTag, Int, FunctorWithIndex<platform::NonEmptyTag>> {
  template <class Fn, class A>
  static auto imap(Fn&& f, const platform::NonEmpty<A>& xs) {
    using B = platform::ResultOf<Fn&, const Int&, const A&>;
    // The head is computed in its own statement so that f(0, ...) runs before the calls for the
    // tail. Written as two constructor arguments, their order would not be fixed.
    B head = f(Int{0}, xs.head);
    return platform::NonEmpty<B>(std::move(head), detail::imapVectorOff(1, f, xs.tail));
  }
};
template <>
struct FoldableWithIndex<platform::NonEmptyTag>
    : FoldableWithIndexBase<platform::NonEmptyTag, Int, FoldableWithIndex<platform::NonEmptyTag>> {
  template <class Fn, class A>
  static auto ifoldMap(Fn&& f, const platform::NonEmpty<A>& xs) {
    using M = platform::ResultOf<Fn&, const Int&, const A&>;
    M head = f(Int{0}, xs.head);
    // The tail is folded by itself from the empty value and then joined to the head: [a, b, c]
    // gives a + ((empty + b) + c). M must therefore be a full monoid, even though there is always
    // an element.
    return platform::Semigroup<M>::sappend(std::move(head), ifoldMapListOff(1, f, xs.tail));
  }
  template <class Fn, class A>
  static auto ifoldMapPrime(Fn&& f, const platform::NonEmpty<A>& xs) {
    using M = platform::ResultOf<Fn&, const Int&, const A&>;
    // Here the head joins the accumulator first, so the nesting is to the left throughout: ((empty
    // + a) + b) + c for [a, b, c].
    M acc = platform::Semigroup<M>::sappend(platform::Monoid<M>::mempty(), f(Int{0}, xs.head));
    return ifoldlPrimeListOff(1, [&f](Int i, M m, const A& a) { return platform::Semigroup<M>::sappend(std::move(m), f(i, a)); },
                              std::move(acc), xs.tail);
  }
  template <class Fn, class B, class A>
  static B ifoldr(Fn&& f, B z, const platform::NonEmpty<A>& xs) {
    // The tail must be finished before the head, since its result is the head's last argument. For
    // [x, y, w] f is called with indices 2, 1 and then 0.
    B rest = ifoldrListOff(1, f, std::move(z), xs.tail);
    return f(Int{0}, xs.head, std::move(rest));
  }
  template <class Fn, class B, class A>
  static B ifoldrPrime(Fn&& f, B z, const platform::NonEmpty<A>& xs) {
    return ifoldr(f, std::move(z), xs);
  }
  template <class Fn, class B, class A>
  static B ifoldl(Fn&& f, B z, const platform::NonEmpty<A>& xs) {
    return ifoldlPrime(f, std::move(z), xs);
  }
  template <class Fn, class B, class A>
  static B ifoldlPrime(Fn&& f, B z, const platform::NonEmpty<A>& xs) {
    // The head takes up the starting value, and the loop carries on from index 1 with the result
    // as its accumulator.
    B acc = f(Int{0}, std::move(z), xs.head);
    return ifoldlPrimeListOff(1, f, std::move(acc), xs.tail);
  }
  template <class A, class V>
  static void iwalk(const platform::NonEmpty<A>& xs, V&& visit) {
    // A visitor that answers false on the head is never shown the tail.
    if (visit(Int{0}, xs.head)) detail::iwalkVectorOff(1, xs.tail, visit);
  }
};
template <>
struct TraversableWithIndex<platform::NonEmptyTag>
    : TraversableWithIndexBase<platform::NonEmptyTag, Int, TraversableWithIndex<platform::NonEmptyTag>> {
  template <class G, class Fn, class A>
  static auto itraverse(Fn&& f, const platform::NonEmpty<A>& xs) {
    using B = platform::elemOf<platform::ResultOf<Fn&, const Int&, const A&>>;
    // A deferring G gets one loop over head and tail together; its closure copies xs, because it
    // may run after the caller's list is gone.
    if constexpr (platform::defersBind<G>) {
      // One loop from the head at 0 through the tail.
      return platform::loopGatherM<G>(
          xs.size(),
          [f = platform::detail::HeldCall<std::decay_t<Fn>>{std::forward<Fn>(f)}, xs](std::size_t k) -> decltype(auto) {
            return f.fn(static_cast<Int>(k), xs[k]);
          },
          [](std::vector<B>&& v) {
            // There is at least one result, one for the head, so `begin() + 1` and `front()` are
            // valid. From [p, q, r] the tail takes q and r, and p, left untouched by that move,
            // becomes the head.
            std::vector<B> tail(std::make_move_iterator(v.begin() + 1), std::make_move_iterator(v.end()));
            return platform::NonEmpty<B>(std::move(v.front()), std::move(tail));
          });
    } else {
      // Separate statements fix the order of the calls: f for the head, then for the tail. liftA2
      // takes the head's computation first, so its effects come before the tail's as well.
      auto head = f(Int{0}, xs.head);
      auto rest = itraverseListOff<G>(1, f, xs.tail);
      return platform::Applicative<G>::liftA2(
          [](auto&& h, auto&& t) {
            return platform::NonEmpty<B>(std::forward<decltype(h)>(h), std::forward<decltype(t)>(t));
          },
          std::move(head), std::move(rest));
    }
  }
};
template <>
struct Foldable1WithIndex<platform::NonEmptyTag>
    : Foldable1WithIndexBase<platform::NonEmptyTag, Int, Foldable1WithIndex<platform::NonEmptyTag>> {
  // The fold starts from f's result on the head, never from an empty value, so M needs only a
  // Semigroup. This is what the non-empty list offers beyond ifoldMap.
  template <class Fn, class A>
  static auto ifoldMap1(Fn&& f, const platform::NonEmpty<A>& xs) {
    using M = platform::ResultOf<Fn&, const Int&, const A&>;
    M acc = f(Int{0}, xs.head);
    return ifoldlPrimeListOff(1, [&f](Int i, M m, const A& a) { return platform::Semigroup<M>::sappend(std::move(m), f(i, a)); },
                              std::move(acc), xs.tail);
  }
  template <class Fn, class A>
  static auto ifoldMap1Prime(Fn&& f, const platform::NonEmpty<A>& xs) {
    return ifoldMap1(f, xs);
  }
  // step(0, x, step(1, x1, … first(n, xn))).
  template <class First, class Step, class A>
  static auto ifoldrMap1(First&& first, Step&& step, const platform::NonEmpty<A>& xs) {
    using B = platform::ResultOf<First&, const Int&, const A&>;
    // n is the tail's size and also the index of the last element, as the head takes index 0.
    const std::size_t n = xs.tail.size();
    // For a single element only first is called and step is not used.
    if (n == 0) return B(first(Int{0}, xs.head));
    B acc = first(static_cast<Int>(n), xs.tail[n - 1]);
    // The last element has gone to first, so k runs from n-2 down to 0, and `tail[k]` has index
    // k+1. With three tail elements the calls are first(3), step(2), step(1) and, after the loop,
    // step(0) for the head. With one, the loop does not run.
    for (std::size_t k = n - 1; k-- > 0;) acc = step(static_cast<Int>(k + 1), xs.tail[k], std::move(acc));
    return B(step(Int{0}, xs.head, std::move(acc)));
  }
  template <class First, class Step, class A>
  static auto ifoldlMap1Prime(First&& first, Step&& step, const platform::NonEmpty<A>& xs) {
    using B = platform::ResultOf<First&, const Int&, const A&>;
    // first turns the head into the accumulator; step then gets index, accumulator and element, in
    // the order of the left loop and not that of ifoldrMap1.
    B acc = first(Int{0}, xs.head);
    return ifoldlPrimeListOff(1, step, std::move(acc), xs.tail);
  }
};

// ---- ZipList ---------------------------------------------------------------------------

template <>
struct FunctorWithIndex<platform::ZipListTag>
    : FunctorWithIndexBase<platform::ZipListTag, Int, FunctorWithIndex<platform::ZipListTag>> {
  template <class Fn, class A>
  static auto imap(Fn&& f, const platform::ZipList<A>& xs) {
    // Tested before f is called, so an endless argument causes none of f's side effects.
    if (xs.isEndless()) detail::endlessZipList("imap");
    using B = platform::ResultOf<Fn&, const Int&, const A&>;
    return platform::ZipList<B>{detail::imapVectorOff(0, f, xs.getZipList), std::nullopt};
  }
};
template <>
struct FoldableWithIndex<platform::ZipListTag>
    : FoldableWithIndexBase<platform::ZipListTag, Int, FoldableWithIndex<platform::ZipListTag>> {
  template <class Fn, class A>
  static auto ifoldMap(Fn&& f, const platform::ZipList<A>& xs) {
    if (xs.isEndless()) detail::endlessZipList("ifoldMap");
    return ifoldMapListOff(0, f, xs.getZipList);
  }
  template <class A, class V>
  static void iwalk(const platform::ZipList<A>& xs, V&& visit) {
    // The walk ends here in two cases: the visitor stopped within the listed elements, or there is
    // no repeated element to go on with.
    if (!detail::iwalkVectorOff(0, xs.getZipList, visit) || !xs.repeated) return;
    // The visitor is called in the loop condition, so the body stays empty. Indices go on where
    // the listed elements end: with [a, b] and repeated r the visits are (0,a), (1,b), (2,r),
    // (3,r) and so on.
    for (Int i = static_cast<Int>(xs.getZipList.size()); visit(i, *xs.repeated); ++i) {
    }
  }
};
template <>
struct TraversableWithIndex<platform::ZipListTag>
    : TraversableWithIndexBase<platform::ZipListTag, Int, TraversableWithIndex<platform::ZipListTag>> {
  template <class G, class Fn, class A>
  static auto itraverse(Fn&& f, const platform::ZipList<A>& xs) {
    if (xs.isEndless()) detail::endlessZipList("itraverse");
    using B = platform::elemOf<platform::ResultOf<Fn&, const Int&, const A&>>;
    // The rebuilt ZipList gets no repeated element, which is right because the check above lets
    // just finite ones through.
    return platform::Functor<G>::fmap(
        [](auto&& v) { return platform::ZipList<B>{std::forward<decltype(v)>(v), std::nullopt}; },
        itraverseListOff<G>(0, std::forward<Fn>(f), xs.getZipList));
  }
};

// ---- Seq -------------------------------------------------------------------------------

template <>
struct FunctorWithIndex<platform::SeqTag> : FunctorWithIndexBase<platform::SeqTag, Int, FunctorWithIndex<platform::SeqTag>> {
  template <class Fn, class A>
  static auto imap(Fn&& f, const platform::Seq<A>& s) {
    using B = platform::ResultOf<Fn&, const Int&, const A&>;
    // The elements pass through a vector in both directions; positions are kept, so the result has
    // the length and order of s.
    return platform::Seq<B>::fromList(detail::imapVectorOff(0, f, s.toVector()));
  }
};
template <>
struct FoldableWithIndex<platform::SeqTag>
    : FoldableWithIndexBase<platform::SeqTag, Int, FoldableWithIndex<platform::SeqTag>> {
  template <class Fn, class A>
  static auto ifoldMap(Fn&& f, const platform::Seq<A>& s) {
    return ifoldMapListOff(0, f, s.toVector());
  }
  template <class Fn, class B, class A>
  static B ifoldr(Fn&& f, B z, const platform::Seq<A>& s) {
    return ifoldrListOff(0, f, std::move(z), s.toVector());
  }
  template <class Fn, class B, class A>
  static B ifoldl(Fn&& f, B z, const platform::Seq<A>& s) {
    // The loop is placed in ifoldl, and ifoldlPrime forwards to it, the reverse of the vector
    // instance. One of the two must hold the loop; if both forwarded, they would call each other
    // without end.
    return ifoldlPrimeListOff(0, f, std::move(z), s.toVector());
  }
  template <class Fn, class B, class A>
  static B ifoldrPrime(Fn&& f, B z, const platform::Seq<A>& s) {
    return ifoldr(f, std::move(z), s);
  }
  template <class Fn, class B, class A>
  static B ifoldlPrime(Fn&& f, B z, const platform::Seq<A>& s) {
    return ifoldl(f, std::move(z), s);
  }
  template <class A, class V>
  static void iwalk(const platform::Seq<A>& s, V&& visit) {
    // The vector is built in full before the first visit, so a visitor that stops early saves its
    // own calls but not that step.
    detail::iwalkVectorOff(0, s.toVector(), visit);
  }
};
template <>
struct TraversableWithIndex<platform::SeqTag>
    : TraversableWithIndexBase<platform::SeqTag, Int, TraversableWithIndex<platform::SeqTag>> {
  template <class G, class Fn, class A>
  static auto itraverse(Fn&& f, const platform::Seq<A>& s) {
    using B = platform::elemOf<platform::ResultOf<Fn&, const Int&, const A&>>;
    // As for the list, the elements are gathered before f is first called, and the Seq is rebuilt
    // under fmap.
    return platform::Functor<G>::fmap([](auto&& v) { return platform::Seq<B>::fromList(std::forward<decltype(v)>(v)); },
                                      itraverseListOff<G>(0, std::forward<Fn>(f), s.toVector()));
  }
};

namespace detail {
// The three containers marked here have hand-written folds that see the same elements with the
// same indices as their ifoldMap. Whoever changes one of those folds must keep this true, or take
// the mark away.
template <>
inline constexpr bool foldsAgreeWithIfoldMap<platform::VectorTag> = true;
template <>
inline constexpr bool foldsAgreeWithIfoldMap<platform::NonEmptyTag> = true;
template <>
inline constexpr bool foldsAgreeWithIfoldMap<platform::SeqTag> = true;
}  // namespace detail

}  // namespace ordix
