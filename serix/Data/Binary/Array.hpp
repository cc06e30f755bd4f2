#pragma once
// `Binary` instances of the immutable arrays of gridlo: the boxed `Array<I, E>` and the
// unboxed `UArray<I, E>`. Both have one byte form, so an array written as one kind reads
// back as the other when index and element types agree:
//   the lower bound, the upper bound (each I's form), the range size of the bounds as an
//   `Int`, then the elements (E's form), position 0 first.
// The count written is the range size of the bounds; the elements written are the array's
// own count of them (the two agree for every array gridlo builds).
//
// Decoding. Bounds come from untrusted input and may name a range far larger than the
// input, so decoding never builds an array: the decoded value is `Lazy<A>`, an array built
// when the cell is first forced. The readers read the bounds, the count c (an `Int`) and c
// elements (a negative count reads until the input ends, as for every list; elements of no
// bytes are bounded as in every list), and then succeed; nothing about the bounds can make the decoder fail. Forcing the cell then:
//   - computes the range size s of the bounds through I's index class (in 128 bits: the
//     full range of a 64-bit index stops with the index class's error, a negative size
//     stops with "Negative range size");
//   - refuses a storage size that does not fit, or that is larger than the machine's
//     physical memory, with gridlo's size-overflow error ("Data.Array.Base.safe_scale:
//     Overflow; scale: …, n: …"), before allocating;
//   - stores the first min(s, c) elements at positions 0, 1, …; elements beyond s were
//     read and are dropped; positions beyond c hold gridlo's `arrEleBottom` in an `Array`
//     (using one stops with "MArray: undefined array element") and zero in a `UArray`.
// A failure of the construction is raised by that force and by every later one.
//
// So `Binary<Lazy<Array<I, E>>>` and `Binary<Lazy<UArray<I, E>>>` are the full instances;
// `Binary<Array<I, E>>` and `Binary<UArray<I, E>>` write only (their `get` is deleted,
// since it would have to build the array while decoding). Writing a `Lazy` array forces
// it. The slots of a decoded boxed array whose elements are themselves arrays hold those
// inner arrays' deferred cells.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include <gridlo/Data/Array/Base.hpp>
#include <platform/Data/Ix.hpp>
#include <platform/Data/Lazy.hpp>
#include <serix/Data/Binary/Class.hpp>

namespace serix {

namespace detail {

// Refuses, with gridlo's size error and before anything is allocated, storage of n cells of
// scale bytes that cannot be represented or that exceeds the machine's physical memory
// (such an allocation could only fail or exhaust the machine).
void checkArrayStorage(Int scale, Int n);

// Whether A is one of the two array types (its decoded form is Lazy<A>).
template <class A>
struct IsBinaryArray : std::false_type {};
template <class I, class E>
struct IsBinaryArray<gridlo::Array<I, E>> : std::true_type {};
template <class I, class E>
struct IsBinaryArray<gridlo::UArray<I, E>> : std::true_type {};

// The decoder of one boxed slot: a deferred array for array elements, else the element's
// own reader with its value in an evaluated cell.
template <class E>
Get<platform::Lazy<E>> getSlot() {
  if constexpr (IsBinaryArray<E>::value) {
    return Binary<platform::Lazy<E>>::get();
  } else {
    return serix::fmap([](const E& x) { return platform::Lazy<E>::ready(x); }, Binary<E>::get());
  }
}

// The common writer: the bounds, the range size of the bounds, then elementPut(k) for
// k = 0 … n - 1.
template <class I, class ElementPut>
Put putArrayFields(const gridlo::Bounds<I>& b, Int n, ElementPut elementPut) {
  Put head = serix::mappend(serix::mappend(Binary<I>::put(b.first), Binary<I>::put(b.second)),
                            putInt(platform::Ix<I>::rangeSize(b)));
  if (n <= 0) return head;
  return serix::mappend(head, elementPut(n));
}

// The common reader: the bounds, the count, that many elements, then make(bounds, elements).
template <class I, class X, class Make>
auto getArrayFields(Get<X> element, Make make) {
  using R = std::invoke_result_t<const Make&, gridlo::Bounds<I>, std::vector<X>>;
  Get<gridlo::Bounds<I>> bounds = Binary<std::pair<I, I>>::get();
  return serix::bind(bounds, [element, make](const gridlo::Bounds<I>& b) {
    return serix::bind(getInt(), [element, make, b](Int c) {
      return serix::fmap([make, b](const std::vector<X>& xs) -> R { return make(b, xs); }, getListOfLength(element, c));
    });
  });
}

// (position, element) pairs for positions 0 … min(range size, count) - 1, the range size
// computed when the pairs are walked (when the array is built).
template <class I, class E>
struct PositionPairs {
  gridlo::Bounds<I> bounds;
  std::shared_ptr<const std::vector<E>> elements;

  struct iterator {
    const std::vector<E>* xs;
    Int k;
    std::pair<Int, E> operator*() const { return {k, (*xs)[static_cast<std::size_t>(k)]}; }
    iterator& operator++() {
      ++k;
      return *this;
    }
    bool operator==(const iterator& o) const noexcept { return k == o.k; }
  };
  Int length() const {
    const Int s = platform::Ix<I>::rangeSize(bounds);
    return std::clamp<Int>(s, 0, static_cast<Int>(elements->size()));
  }
  iterator begin() const { return {elements.get(), 0}; }
  iterator end() const { return {elements.get(), length()}; }
};

}  // namespace detail

// A deferred cell takes the bytes of its value: the boxed slots of units take none, so the
// element list of such an array is bounded as a list of units is.
template <class A>
struct BinaryNoBytes<platform::Lazy<A>> : BinaryNoBytes<A> {};

template <class I, gridlo::UnboxedElement E>
struct Binary<gridlo::UArray<I, E>> : BinaryDefaults<gridlo::UArray<I, E>> {
  using A = gridlo::UArray<I, E>;
  using T = gridlo::IArray<A>;
  static Put put(const A& a) {
    return detail::putArrayFields<I>(T::bounds(a), T::numElements(a), [&a](Int n) {
      std::vector<E> xs;
      xs.reserve(static_cast<std::size_t>(n));
      for (Int k = 0; k < n; ++k) xs.push_back(T::unsafeAt(a, k));
      return serix::mapM_([](const E& x) { return Binary<E>::put(x); }, std::move(xs));
    });
  }
  // Decode `Lazy<UArray<I, E>>` instead (see the header comment).
  static Get<A> get() = delete;
};

template <class I, class E>
struct Binary<gridlo::Array<I, E>> : BinaryDefaults<gridlo::Array<I, E>> {
  using A = gridlo::Array<I, E>;
  static Put put(const A& a) {
    return detail::putArrayFields<I>(a.bounds(), a.numElements(), [&a](Int n) {
      std::vector<platform::Builder> builders;
      builders.reserve(static_cast<std::size_t>(n));
      for (Int k = 0; k < n; ++k) builders.push_back(Binary<E>::put(a.unsafeAt(k).force()).builder());
      return putBuilder(platform::Builder::concat(std::span<const platform::Builder>(builders)));
    });
  }
  // Decode `Lazy<Array<I, E>>` instead (see the header comment).
  static Get<A> get() = delete;
};

template <class I, gridlo::UnboxedElement E>
struct Binary<platform::Lazy<gridlo::UArray<I, E>>> : BinaryDefaults<platform::Lazy<gridlo::UArray<I, E>>> {
  using A = gridlo::UArray<I, E>;
  static Put put(const platform::Lazy<A>& a) { return Binary<A>::put(a.force()); }
  // Built by gridlo's unchecked construction when first forced: it computes the range size,
  // refuses a negative or unrepresentable one, zeroes the storage and stores the pairs.
  static Get<platform::Lazy<A>> get() {
    return detail::getArrayFields<I>(Binary<E>::get(), [](gridlo::Bounds<I> b, std::vector<E> xs) {
      auto shared = std::make_shared<const std::vector<E>>(std::move(xs));
      return platform::Lazy<A>::delay([b, pairs = detail::PositionPairs<I, E>{b, std::move(shared)}]() {
        const Int s = platform::Ix<I>::rangeSize(b);
        if constexpr (std::is_same_v<E, bool>) {
          detail::checkArrayStorage(1, s / 8 + 1);
        } else {
          detail::checkArrayStorage(static_cast<Int>(sizeof(E)), s);
        }
        return gridlo::IArray<A>::unsafeArray(b, pairs);
      });
    });
  }
};

template <class I, class E>
struct Binary<platform::Lazy<gridlo::Array<I, E>>> : BinaryDefaults<platform::Lazy<gridlo::Array<I, E>>> {
  using A = gridlo::Array<I, E>;
  static Put put(const platform::Lazy<A>& a) { return Binary<A>::put(a.force()); }
  // Built when first forced: storage of s slots holding `arrEleBottom`, filled in place
  // from the decoded cells and frozen without a copy.
  static Get<platform::Lazy<A>> get() {
    return detail::getArrayFields<I>(detail::getSlot<E>(), [](gridlo::Bounds<I> b, std::vector<platform::Lazy<E>> cells) {
      return platform::Lazy<A>::delay([b, cells = std::move(cells)]() {
        const Int s = platform::Ix<I>::rangeSize(b);
        detail::checkArrayStorage(static_cast<Int>(sizeof(platform::Lazy<E>)), s);
        auto m = gridlo::STArray<I, E>::newSTArray(b, s, platform::Lazy<E>(gridlo::arrEleBottom));
        const Int n = std::min<Int>(s, static_cast<Int>(cells.size()));
        for (Int k = 0; k < n; ++k) m.unsafeWrite(k, cells[static_cast<std::size_t>(k)]);
        return m.unsafeFreeze();
      });
    });
  }
};

}  // namespace serix
