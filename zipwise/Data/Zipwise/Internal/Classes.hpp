#pragma once
// The alignment classes over a type-constructor tag F and their defaults.
//
// Slot layout (superclass slots are reached through the member aliases named):
//   Zipwise<F>           0 Functor<F> (FunctorClass)          1 align  2 alignWith
//   Align<F>             0 Zipwise<F> (ZipwiseClass)           1 nil<A>()
//   Unalign<F>           0 Zipwise<F> (ZipwiseClass)           1 unalign  2 unalignWith
//   Zip<F>               0 Zipwise<F> (ZipwiseClass)           1 zip  2 zipWith
//   Repeat<F>            0 Zip<F> (ZipClass)                   1 repeat
//   Unzip<F>             0 Zip<F> (ZipClass)                   1 unzipWith  2 unzip
//   ZipwiseWithIndex<F>  0 FunctorWithIndex<F> (FunctorWithIndexClass)
//                        1 Zipwise<F> (ZipwiseClass)           2 ialignWith
//   ZipWithIndex<F>      0 ZipwiseWithIndex<F> (ZipwiseWithIndexClass)
//                        1 Zip<F> (ZipClass)                   2 izipWith
//   RepeatWithIndex<F>   0 ZipWithIndex<F> (ZipWithIndexClass)
//                        1 Repeat<F> (RepeatClass)             2 irepeat
// The indexed classes take their index type from the container's `FunctorWithIndex`
// (`Index`), so every tag has exactly one.
//
// An instance inherits its class's base and declares the operations it gives; the base
// supplies the rest. The pairs `align`/`alignWith`, `unalign`/`unalignWith`,
// `zip`/`zipWith` and `unzip`/`unzipWith` are defined through each other: an instance
// gives at least one of each pair (an instance that gives neither does not compile).
//
// Combining functions take the index first: ialignWith g(i, these), izipWith g(i, a, b),
// irepeat g(i). Results are built eagerly except over the platform's on-demand `List`,
// whose instances produce their results cell by cell (so endless lists align and zip);
// there an element's function runs when its cell is produced.
#include <type_traits>
#include <utility>
#include <vector>

#include <bothy/Data/These.hpp>
#include <ordix/Data/Functor/WithIndex.hpp>
#include <platform/Control/Functor.hpp>
#include <platform/Data/Kind.hpp>

namespace zipwise {

using bothy::These;
using platform::Apply;
using platform::elemOf;
using platform::ResultOf;
using platform::tagOf;

namespace detail {
using platform::detail::DefaultSlot;

// These a b, from the element types of two containers.
template <class FA, class FB>
using TheseOf = These<elemOf<FA>, elemOf<FB>>;

struct TheseIdentity {
  template <class T>
  T operator()(const T& t) const {
    return t;
  }
};
struct MakePair {
  template <class A, class B>
  std::pair<A, B> operator()(const A& a, const B& b) const {
    return {a, b};
  }
};

// Used where many containers are gathered at once (crosswalks, traversals into `Zippy`):
// each container's values as one-element vectors, and a balanced fold that combines
// neighbours pairwise, level by level, until one is left (log n levels, no recursion; the
// combination must keep positions and order whatever the grouping).
template <class B>
std::vector<B> concatVectors(const std::vector<B>& a, const std::vector<B>& b) {
  std::vector<B> out;
  out.reserve(a.size() + b.size());
  out.insert(out.end(), a.begin(), a.end());
  out.insert(out.end(), b.begin(), b.end());
  return out;
}
template <class F, class B, class FB>
std::vector<Apply<F, std::vector<B>>> singletons(std::vector<FB>&& xs) {
  std::vector<Apply<F, std::vector<B>>> out;
  out.reserve(xs.size());
  for (const FB& x : xs) out.push_back(platform::Functor<F>::fmap([](const B& b) { return std::vector<B>{b}; }, x));
  xs.clear();
  return out;
}
template <class X, class Combine>
X pairwiseFold(std::vector<X> level, const Combine& combine) {
  while (level.size() > 1) {
    std::vector<X> next;
    next.reserve((level.size() + 1) / 2);
    for (std::size_t i = 0; i + 1 < level.size(); i += 2) next.push_back(combine(level[i], level[i + 1]));
    if (level.size() % 2 != 0) next.push_back(std::move(level.back()));
    level = std::move(next);
  }
  return std::move(level.front());
}
}  // namespace detail

template <class F>
struct Zipwise {};
template <class F>
struct Align {};
template <class F>
struct Unalign {};
template <class F>
struct Zip {};
template <class F>
struct Repeat {};
template <class F>
struct Unzip {};
template <class F>
struct ZipwiseWithIndex {};
template <class F>
struct ZipWithIndex {};
template <class F>
struct RepeatWithIndex {};

template <class F>
concept ZipwiseInstance = Zipwise<F>::isInstance;
template <class F>
concept AlignInstance = Align<F>::isInstance;
template <class F>
concept UnalignInstance = Unalign<F>::isInstance;
template <class F>
concept ZipInstance = Zip<F>::isInstance;
template <class F>
concept RepeatInstance = Repeat<F>::isInstance;
template <class F>
concept UnzipInstance = Unzip<F>::isInstance;
template <class F>
concept ZipwiseWithIndexInstance = ZipwiseWithIndex<F>::isInstance;
template <class F>
concept ZipWithIndexInstance = ZipWithIndex<F>::isInstance;
template <class F>
concept RepeatWithIndexInstance = RepeatWithIndex<F>::isInstance;

// ---- Bases with the defaults ----

template <class F, class Self>
struct ZipwiseBase {
  static constexpr bool isInstance = true;
  using FunctorClass = platform::Functor<F>;  // slot 0

  // Slot 1: alignWith with the identity.
  template <class FA, class FB>
  static auto align(const FA& a, const FB& b, detail::DefaultSlot = {}) {
    return Self::alignWith(detail::TheseIdentity{}, a, b);
  }
  // Slot 2: fmap g over align.
  template <class Fn, class FA, class FB>
  static auto alignWith(Fn&& g, const FA& a, const FB& b, detail::DefaultSlot = {}) {
    return FunctorClass::fmap(std::forward<Fn>(g), Self::align(a, b));
  }
};

template <class F, class Self>
struct AlignBase {
  static constexpr bool isInstance = true;
  using ZipwiseClass = Zipwise<F>;  // slot 0
};

template <class F, class Self>
struct UnalignBase {
  static constexpr bool isInstance = true;
  using ZipwiseClass = Zipwise<F>;  // slot 0

  template <class FT>
  static auto unalign(const FT& x, detail::DefaultSlot = {}) {
    return Self::unalignWith(detail::TheseIdentity{}, x);
  }
  template <class Fn, class FC>
  static auto unalignWith(Fn&& g, const FC& x, detail::DefaultSlot = {}) {
    return Self::unalign(platform::Functor<F>::fmap(std::forward<Fn>(g), x));
  }
};

template <class F, class Self>
struct ZipBase {
  static constexpr bool isInstance = true;
  using ZipwiseClass = Zipwise<F>;  // slot 0

  template <class FA, class FB>
  static auto zip(const FA& a, const FB& b, detail::DefaultSlot = {}) {
    return Self::zipWith(detail::MakePair{}, a, b);
  }
  template <class Fn, class FA, class FB>
  static auto zipWith(Fn&& g, const FA& a, const FB& b, detail::DefaultSlot = {}) {
    return platform::Functor<F>::fmap([g = std::forward<Fn>(g)](const auto& p) { return g(p.first, p.second); },
                                      Self::zip(a, b));
  }
};

template <class F, class Self>
struct RepeatBase {
  static constexpr bool isInstance = true;
  using ZipClass = Zip<F>;  // slot 0
};

template <class F, class Self>
struct UnzipBase {
  static constexpr bool isInstance = true;
  using ZipClass = Zip<F>;  // slot 0

  template <class Fn, class FC>
  static auto unzipWith(Fn&& g, const FC& x, detail::DefaultSlot = {}) {
    return Self::unzip(platform::Functor<F>::fmap(std::forward<Fn>(g), x));
  }
  template <class FP>
  static auto unzip(const FP& x, detail::DefaultSlot = {}) {
    return Self::unzipWith(detail::TheseIdentity{}, x);
  }
};

template <class F, class Self>
struct ZipwiseWithIndexBase {
  static constexpr bool isInstance = true;
  using FunctorWithIndexClass = ordix::FunctorWithIndex<F>;  // slot 0
  using ZipwiseClass = Zipwise<F>;                           // slot 1
  using Index = typename FunctorWithIndexClass::Index;

  // imap g over align.
  template <class Fn, class FA, class FB>
  static auto ialignWith(Fn&& g, const FA& a, const FB& b) {
    return FunctorWithIndexClass::imap(std::forward<Fn>(g), ZipwiseClass::align(a, b));
  }
};

template <class F, class Self>
struct ZipWithIndexBase {
  static constexpr bool isInstance = true;
  using ZipwiseWithIndexClass = ZipwiseWithIndex<F>;  // slot 0
  using ZipClass = Zip<F>;                            // slot 1
  using Index = typename ZipwiseWithIndexClass::Index;

  // imap over zip, taking the pair apart for g.
  template <class Fn, class FA, class FB>
  static auto izipWith(Fn&& g, const FA& a, const FB& b) {
    return ordix::FunctorWithIndex<F>::imap(
        [g = std::forward<Fn>(g)](const Index& i, const auto& p) { return g(i, p.first, p.second); },
        ZipClass::zip(a, b));
  }
};

template <class F, class Self>
struct RepeatWithIndexBase {
  static constexpr bool isInstance = true;
  using ZipWithIndexClass = ZipWithIndex<F>;  // slot 0
  using RepeatClass = Repeat<F>;              // slot 1
  using Index = typename ZipWithIndexClass::Index;

  // Every position holds g itself, then each copy is applied to its index.
  template <class Fn>
  static auto irepeat(Fn&& g) {
    using G = std::decay_t<Fn>;
    return ordix::FunctorWithIndex<F>::imap([](const Index& i, const G& h) { return h(i); },
                                            RepeatClass::repeat(G(std::forward<Fn>(g))));
  }
};

// ---- Free functions: the instance comes from the first container argument ----

template <class FA, class FB>
auto align(const FA& a, const FB& b) {
  return Zipwise<tagOf<FA>>::align(a, b);
}
template <class Fn, class FA, class FB>
auto alignWith(Fn&& g, const FA& a, const FB& b) {
  return Zipwise<tagOf<FA>>::alignWith(std::forward<Fn>(g), a, b);
}
// The container of tag F with no position.
template <class F, class A>
auto nil() {
  return Align<F>::template nil<A>();
}
template <class FT>
auto unalign(const FT& x) {
  return Unalign<tagOf<FT>>::unalign(x);
}
template <class Fn, class FC>
auto unalignWith(Fn&& g, const FC& x) {
  return Unalign<tagOf<FC>>::unalignWith(std::forward<Fn>(g), x);
}
template <class FA, class FB>
auto zip(const FA& a, const FB& b) {
  return Zip<tagOf<FA>>::zip(a, b);
}
template <class Fn, class FA, class FB>
auto zipWith(Fn&& g, const FA& a, const FB& b) {
  return Zip<tagOf<FA>>::zipWith(std::forward<Fn>(g), a, b);
}
// x at every position of a container of tag F.
template <class F, class A>
auto repeat(A&& x) {
  return Repeat<F>::repeat(std::forward<A>(x));
}
template <class Fn, class FC>
auto unzipWith(Fn&& g, const FC& x) {
  return Unzip<tagOf<FC>>::unzipWith(std::forward<Fn>(g), x);
}
template <class FP>
auto unzip(const FP& x) {
  return Unzip<tagOf<FP>>::unzip(x);
}
template <class Fn, class FA, class FB>
auto ialignWith(Fn&& g, const FA& a, const FB& b) {
  return ZipwiseWithIndex<tagOf<FA>>::ialignWith(std::forward<Fn>(g), a, b);
}
template <class Fn, class FA, class FB>
auto izipWith(Fn&& g, const FA& a, const FB& b) {
  return ZipWithIndex<tagOf<FA>>::izipWith(std::forward<Fn>(g), a, b);
}
// g(i) at every position i of a container of tag F.
template <class F, class Fn>
auto irepeat(Fn&& g) {
  return RepeatWithIndex<F>::irepeat(std::forward<Fn>(g));
}

// ---- Derived operations ----

// Both sides where both are present, combined left first with the element's semigroup.
template <class FA>
auto salign(const FA& a, const FA& b) {
  using A = elemOf<FA>;
  return alignWith([](const These<A, A>& t) -> A {
    if (t.isThis()) return *t.here();
    if (t.isThat()) return *t.there();
    return platform::Semigroup<A>::sappend(*t.here(), *t.there());
  }, a, b);
}

namespace detail {
struct PadPair {
  template <class A, class B>
  std::pair<std::optional<A>, std::optional<B>> operator()(const These<A, B>& t) const {
    return {t.here(), t.there()};
  }
};
}  // namespace detail

// Every position of either side, each side as an optional.
template <class FA, class FB>
auto padZip(const FA& a, const FB& b) {
  return alignWith(detail::PadPair{}, a, b);
}
// The alignment is built first and mapped afterwards.
template <class Fn, class FA, class FB>
auto padZipWith(Fn&& g, const FA& a, const FB& b) {
  return platform::Functor<tagOf<FA>>::fmap([g = std::forward<Fn>(g)](const auto& p) { return g(p.first, p.second); },
                                            padZip(a, b));
}

// The two parts, each a mapping of x (each traverses x itself).
template <class FP>
auto unzipDefault(const FP& x) {
  using Fc = platform::Functor<tagOf<FP>>;
  return std::pair(Fc::fmap([](const auto& p) { return p.first; }, x),
                   Fc::fmap([](const auto& p) { return p.second; }, x));
}

}  // namespace zipwise
