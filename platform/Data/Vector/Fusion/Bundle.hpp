#pragma once
// Vector bundles and the generic vector classes they are built from and rebuilt into.
//
// The generic vector classes, over a vector tag V (`VectorTag` is the boxed vector,
// `std::vector`):
//   generic::Vector<V>   `Mutable<A>` (its mutable form), basicLength(v),
//                        basicUnsafeIndexM<M>(v, i) (the element in M), basicUnsafeFreeze(mv)
//   generic::MVector<V>  basicLength(mv), basicUnsafeNew<A>(n), basicUnsafeSlice(i, n, mv),
//                        basicUnsafeGrow(mv, by), basicUnsafeWrite(mv, i, x)
// "Unsafe" slots do not check their indices: the callers here stay within the lengths.
// The boxed vector's mutable form is `MVector<A>`: a slice of shared storage whose cells
// are empty until written; freezing one whose cells are not all written is an error.
//
// A size hint `Size` is `Exact(n)`, `Max(n)` (at most n) or `Unknown()`; `smaller` and
// `larger` give the hint of the shorter and of the longer of two sequences.
// A `Chunk<V, A>` is an element count and an action writing that many elements at the
// start of the mutable vector it is given.
// A `Bundle<M, V, A>` has four fields, in order: the element stream `sElems`, the chunk
// stream `sChunks`, the whole vector when there is one (`sVector`), and the size hint
// `sSize`. `BundleTag<M, V>` carries the type constructor (`Functor`); `zipWith` pairs two
// bundles. `stream(v)` is the bundle of a vector (over `Identity`, exact size, the vector
// kept whole); `unstream<V>(b)` rebuilds a vector by running the chunks of a bundle.
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Vector/Fusion/Stream.hpp>

namespace platform {

// ---- The boxed mutable vector ----

template <class A>
struct MVector {
  std::shared_ptr<std::vector<std::optional<A>>> storage;
  std::size_t offset = 0;
  std::size_t length = 0;
};

namespace generic {
template <class V>
struct Vector {};
template <class V>
struct MVector {};
}  // namespace generic

template <>
struct generic::MVector<VectorTag> {
  template <class A>
  static Int basicLength(const platform::MVector<A>& mv) noexcept {
    return static_cast<Int>(mv.length);
  }
  template <class A>
  static platform::MVector<A> basicUnsafeNew(Int n) {
    const auto count = static_cast<std::size_t>(n < 0 ? 0 : n);
    return {std::make_shared<std::vector<std::optional<A>>>(count), 0, count};
  }
  template <class A>
  static platform::MVector<A> basicUnsafeSlice(Int i, Int n, const platform::MVector<A>& mv) {
    return {mv.storage, mv.offset + static_cast<std::size_t>(i), static_cast<std::size_t>(n)};
  }
  // A longer vector holding mv's elements first (they are moved when mv's storage is not
  // shared) and by empty cells after them.
  template <class A>
  static platform::MVector<A> basicUnsafeGrow(const platform::MVector<A>& mv, Int by) {
    platform::MVector<A> out = basicUnsafeNew<A>(static_cast<Int>(mv.length) + by);
    const bool alone = mv.storage.use_count() == 1;
    for (std::size_t i = 0; i < mv.length; ++i) {
      auto& cell = (*mv.storage)[mv.offset + i];
      (*out.storage)[i] = alone ? std::move(cell) : cell;
    }
    return out;
  }
  template <class A, class X>
  static void basicUnsafeWrite(const platform::MVector<A>& mv, Int i, X&& x) {
    (*mv.storage)[mv.offset + static_cast<std::size_t>(i)] = std::forward<X>(x);
  }
};

template <>
struct generic::Vector<VectorTag> {
  template <class A>
  using Mutable = platform::MVector<A>;
  template <class A>
  static Int basicLength(const std::vector<A>& v) noexcept {
    return static_cast<Int>(v.size());
  }
  template <class M, class A>
  static Apply<M, A> basicUnsafeIndexM(const std::vector<A>& v, Int i) {
    return Applicative<M>::pure(v[static_cast<std::size_t>(i)]);
  }
  template <class A>
  static std::vector<A> basicUnsafeFreeze(const platform::MVector<A>& mv) {
    std::vector<A> out;
    out.reserve(mv.length);
    for (std::size_t i = 0; i < mv.length; ++i) {
      std::optional<A>& cell = (*mv.storage)[mv.offset + i];
      if (!cell) error(U"basicUnsafeFreeze: element never written");
      out.push_back(std::move(*cell));
    }
    return out;
  }
};

// ---- Size hints ----

struct Size {
  enum class Kind { Exact, Max, Unknown };
  Kind kind = Kind::Unknown;
  Int count = 0;

  static Size Exact(Int n) noexcept { return {Kind::Exact, n}; }
  static Size Max(Int n) noexcept { return {Kind::Max, n}; }
  static Size Unknown() noexcept { return {}; }
  bool isExact() const noexcept { return kind == Kind::Exact; }
  // The count when the hint bounds the length from above.
  std::optional<Int> upperBound() const noexcept {
    if (kind == Kind::Unknown) return std::nullopt;
    return count;
  }
  friend bool operator==(const Size&, const Size&) = default;
};

// The hint of the shorter of two sequences.
inline Size smaller(Size a, Size b) noexcept {
  using K = Size::Kind;
  if (a.kind == K::Exact && b.kind == K::Exact) return Size::Exact(std::min(a.count, b.count));
  if (a.kind == K::Unknown && b.kind == K::Unknown) return Size::Unknown();
  if (a.kind == K::Unknown) return Size::Max(b.count);
  if (b.kind == K::Unknown) return Size::Max(a.count);
  return Size::Max(std::min(a.count, b.count));
}
// The hint of the longer of two sequences.
inline Size larger(Size a, Size b) noexcept {
  using K = Size::Kind;
  if (a.kind == K::Unknown || b.kind == K::Unknown) return Size::Unknown();
  if (a.kind == K::Exact && b.kind == K::Exact) return Size::Exact(std::max(a.count, b.count));
  if (a.kind == K::Exact && a.count >= b.count) return a;
  if (b.kind == K::Exact && b.count >= a.count) return b;
  return Size::Max(std::max(a.count, b.count));
}

// ---- Chunks and bundles ----

template <class V, class A>
struct Chunk {
  using Mutable = typename generic::Vector<V>::template Mutable<A>;
  Int count = 0;
  std::function<void(const Mutable&)> write;
};

template <class M, class V, class A>
struct Bundle {
  Stream<M, A> sElems;
  Stream<M, Chunk<V, A>> sChunks;
  std::optional<Apply<V, A>> sVector;
  Size sSize;

  // The bundle of an element stream: one chunk of one element per element (writing it at
  // offset 0), no whole vector.
  static Bundle fromStream(Stream<M, A> elems, Size size) {
    auto chunks = Functor<StreamTag<M>>::fmap([](const A& x) {
      return Chunk<V, A>{1, [x](const typename Chunk<V, A>::Mutable& mv) { generic::MVector<V>::basicUnsafeWrite(mv, 0, x); }};
    }, elems);
    return Bundle{std::move(elems), std::move(chunks), std::nullopt, size};
  }
};

template <class M, class V>
struct BundleTag {
  template <class A>
  using apply = Bundle<M, V, A>;
};
template <class M, class V, class A>
struct TagOf<Bundle<M, V, A>> {
  using type = BundleTag<M, V>;
  using elem = A;
};

// f applied to every element; the size hint is kept, the whole vector dropped.
template <class M, class V>
struct Functor<BundleTag<M, V>> : FunctorBase<BundleTag<M, V>, Functor<BundleTag<M, V>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const Bundle<M, V, A>& b) {
    using B = ResultOf<Fn&, const A&>;
    return Bundle<M, V, B>::fromStream(Functor<StreamTag<M>>::fmap(std::forward<Fn>(f), b.sElems), b.sSize);
  }
};

// f(x, y) position by position up to the shorter length, hint `smaller` of the two.
template <class M, class V, class Fn, class A, class B>
auto zipWith(Fn&& f, const Bundle<M, V, A>& a, const Bundle<M, V, B>& b) {
  using C = ResultOf<Fn&, const A&, const B&>;
  return Bundle<M, V, C>::fromStream(zipWith(std::forward<Fn>(f), a.sElems, b.sElems), smaller(a.sSize, b.sSize));
}

// The bundle of a vector of tag V: its elements read with basicUnsafeIndexM from index 0
// while the index is below basicLength, the exact length as hint, the vector kept whole.
template <class V, class M = IdentityTag, class A>
Bundle<M, V, A> streamGeneric(const Apply<V, A>& v) {
  using VC = generic::Vector<V>;
  const Int n = VC::basicLength(v);
  using T = Step<Int, A>;
  auto elems = Stream<M, A>::make([v, n](const Int& i) {
    if (i >= n) return Applicative<M>::pure(T::Done());
    return Functor<M>::fmap([i](const A& x) { return T::Yield(x, i + 1); }, VC::template basicUnsafeIndexM<M>(v, i));
  }, Int{0});
  Bundle<M, V, A> b = Bundle<M, V, A>::fromStream(std::move(elems), Size::Exact(n));
  b.sVector = v;
  return b;
}
template <class A>
Bundle<IdentityTag, VectorTag, A> stream(const std::vector<A>& v) {
  return streamGeneric<VectorTag, IdentityTag, A>(v);
}

// A vector of tag V from a bundle over Identity: the whole vector when the bundle has one;
// otherwise the chunks run in order into a mutable vector allocated from the size hint's
// bound (grown by doubling past it), which is then frozen at the written length.
template <class V, class A>
Apply<V, A> unstream(const Bundle<IdentityTag, V, A>& b) {
  if (b.sVector) return *b.sVector;
  using MV = generic::MVector<V>;
  auto capacity = b.sSize.upperBound().value_or(0);
  auto mv = MV::template basicUnsafeNew<A>(capacity);
  Int filled = 0;
  StreamState st = b.sChunks.initial;
  while (true) {
    Step<StreamState, Chunk<V, A>> r = b.sChunks.step(st).runIdentity;
    if (r.isDone()) break;
    if (r.isYield()) {
      const Chunk<V, A>& c = *r.element;
      if (filled + c.count > capacity) {
        const Int grown = std::max<Int>(filled + c.count, 2 * capacity + 1);
        mv = MV::basicUnsafeGrow(mv, grown - capacity);
        capacity = grown;
      }
      c.write(MV::basicUnsafeSlice(filled, c.count, mv));
      filled += c.count;
    }
    st = std::move(*r.state);
  }
  return generic::Vector<V>::basicUnsafeFreeze(MV::basicUnsafeSlice(0, filled, mv));
}

}  // namespace platform
