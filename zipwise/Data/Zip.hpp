#pragma once
// `Zippy<FA>`: a container value whose combining capabilities act position by position.
// Combining two zips them with the element's combination (`Zip`), the neutral element holds
// the element's neutral element at every position (`Repeat`), and application applies
// position by position. `getZippy` is the wrapped value.
//
// Capabilities: Semigroup (Zip, element Semigroup), Monoid (Repeat, element Monoid),
// Functor and Applicative over `ZippyTag<F>` (`pure` is `repeat`), the application
// operations without `pure` as `zippyAp` (<.>), `zippyThenR` (.>), `zippyThenL` (<.) and
// `liftF2`; Eq and Ord of the wrapped value; Show "Zippy {getZippy = x}" and its Read.
// The traversals into `ZippyTag<F>` (traverse, sequenceA, mapM over vectors, lists, Seq,
// maps, ...) hand all their containers to `gatherAll` at once, which zips them in one pass
// (`detail::ZippyGather<F>`), so any number of elements runs in constant stack.
#include <algorithm>
#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <platform/Control/Applicative.hpp>
#include <platform/Data/Monoid.hpp>
#include <platform/Data/Semigroup.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>
#include <zipwise/Data/Zipwise.hpp>

namespace zipwise {

template <class FA>
struct Zippy {
  FA getZippy;
  friend bool operator==(const Zippy& a, const Zippy& b) { return platform::Eq<FA>::eq(a.getZippy, b.getZippy); }
};
template <class FA>
  requires platform::OrdInstance<FA>
auto operator<=>(const Zippy<FA>& a, const Zippy<FA>& b) {
  return platform::toWeakOrdering(platform::Ord<FA>::compare(a.getZippy, b.getZippy));
}

template <class F>
struct ZippyTag {
  template <class A>
  using apply = Zippy<Apply<F, A>>;
};

namespace detail {
struct Apply1 {
  template <class G, class A>
  auto operator()(const G& g, const A& a) const {
    return g(a);
  }
};
}  // namespace detail

// a <.> b: functions of a applied to the elements of b, where both have a position.
template <class FF, class FA>
auto zippyAp(const Zippy<FF>& a, const Zippy<FA>& b) {
  auto r = Zip<tagOf<FA>>::zipWith(detail::Apply1{}, a.getZippy, b.getZippy);
  return Zippy<decltype(r)>{std::move(r)};
}
// a .> b: b's elements at the positions both have.
template <class FX, class FA>
auto zippyThenR(const Zippy<FX>& a, const Zippy<FA>& b) {
  auto r = Zip<tagOf<FA>>::zipWith([](const auto&, const auto& y) { return y; }, a.getZippy, b.getZippy);
  return Zippy<decltype(r)>{std::move(r)};
}
// a <. b: a's elements at the positions both have.
template <class FA, class FX>
auto zippyThenL(const Zippy<FA>& a, const Zippy<FX>& b) {
  auto r = Zip<tagOf<FA>>::zipWith([](const auto& x, const auto&) { return x; }, a.getZippy, b.getZippy);
  return Zippy<decltype(r)>{std::move(r)};
}
template <class Fn, class FA, class FB>
auto liftF2(Fn&& g, const Zippy<FA>& a, const Zippy<FB>& b) {
  auto r = Zip<tagOf<FA>>::zipWith(std::forward<Fn>(g), a.getZippy, b.getZippy);
  return Zippy<decltype(r)>{std::move(r)};
}

namespace detail {
// Gathering for the zipping applicative: the containers, first to last, into the one whose
// positions are those all of them have, each holding the vector of their values there
// (what zipping them one into the next from the first gives). `ZippyGather<F>` does it in
// constant stack and linear time (up to a logarithm for the generic form):
//   the generic form zips neighbours pairwise, level by level (zipping keeps positions and
//   order whatever the grouping), concatenating the vectors;
//   optional values, Identity and Tagged take every value in one pass; zip lists position
//   by position; lists column by column on demand (each list is looked at from the first
//   until one ends, as zipping looks at its left side first); functions call each function
//   in order at the argument.
template <class F>
struct ZippyGather {
  template <class B, class FB>
  static Apply<F, std::vector<B>> gather(std::vector<FB>&& xs) {
    using V = std::vector<B>;
    return pairwiseFold(singletons<F, B>(std::move(xs)), [](const Apply<F, V>& l, const Apply<F, V>& r) {
      return Zip<F>::zipWith([](const V& a, const V& b) { return concatVectors(a, b); }, l, r);
    });
  }
};
template <>
struct ZippyGather<platform::MaybeTag> {
  template <class B, class FB>
  static std::optional<std::vector<B>> gather(std::vector<FB>&& xs) {
    std::vector<B> out;
    out.reserve(xs.size());
    for (FB& m : xs) {
      if (!m) return std::nullopt;
      out.push_back(std::move(*m));
    }
    return out;
  }
};
// Identity and Tagged: one position, always there (unwrapped and built by `Wrap`).
template <class Wrap>
struct OneValueGather {
  template <class B, class FB>
  static auto gather(std::vector<FB>&& xs) {
    std::vector<B> out;
    out.reserve(xs.size());
    for (const FB& x : xs) out.push_back(Wrap::get(x));
    return Wrap::make(std::move(out));
  }
};
template <>
struct ZippyGather<platform::IdentityTag> : OneValueGather<IdentityWrap> {};
template <class S>
struct ZippyGather<labelo::TaggedTag<S>> : OneValueGather<TaggedWrap<S>> {};
// A zip list: the positions up to the shortest finite stored part (up to the longest stored
// part when all are endless), endless when all are.
template <>
struct ZippyGather<platform::ZipListTag> {
  template <class B, class FB>
  static platform::ZipList<std::vector<B>> gather(std::vector<FB>&& xs) {
    std::size_t shortestFinite = SIZE_MAX, longest = 0;
    bool allEndless = true;
    for (const FB& z : xs) {
      longest = std::max(longest, z.getZipList.size());
      if (!z.isEndless()) {
        allEndless = false;
        shortestFinite = std::min(shortestFinite, z.getZipList.size());
      }
    }
    const std::size_t n = allEndless ? longest : shortestFinite;
    auto column = [&xs](std::size_t p) {
      std::vector<B> col;
      col.reserve(xs.size());
      for (const FB& z : xs) col.push_back(z.at(p));
      return col;
    };
    platform::ZipList<std::vector<B>> out;
    out.getZipList.reserve(n);
    for (std::size_t p = 0; p < n; ++p) out.getZipList.push_back(column(p));
    if (allEndless) out.repeated = column(n);
    return out;
  }
};
template <>
struct ZippyGather<platform::ListTag> {
  template <class B, class FB>
  static List<std::vector<B>> gather(std::vector<FB>&& xs) {
    return listColumns<B>(std::make_shared<const std::vector<List<B>>>(std::move(xs)), true);
  }
};
template <class R>
struct ZippyGather<platform::FunctionTag<R>> {
  template <class B, class FB>
  static std::function<std::vector<B>(R)> gather(std::vector<FB>&& xs) {
    return [fs = std::make_shared<const std::vector<FB>>(std::move(xs))](R r) {
      std::vector<B> out;
      out.reserve(fs->size());
      for (const FB& g : *fs) out.push_back(g(r));
      return out;
    };
  }
};
}  // namespace detail

}  // namespace zipwise

namespace platform {

template <class FA>
struct TagOf<zipwise::Zippy<FA>> {
  using type = zipwise::ZippyTag<tagOf<FA>>;
  using elem = elemOf<FA>;
};

template <class FA>
  requires zipwise::ZipInstance<tagOf<FA>> && SemigroupInstance<elemOf<FA>>
struct Semigroup<zipwise::Zippy<FA>> : SemigroupBase<zipwise::Zippy<FA>, Semigroup<zipwise::Zippy<FA>>> {
  using Z = zipwise::Zippy<FA>;
  using A = elemOf<FA>;
  static Z sappend(const Z& a, const Z& b) {
    return {zipwise::Zip<tagOf<FA>>::zipWith([](const A& x, const A& y) { return Semigroup<A>::sappend(x, y); },
                                             a.getZippy, b.getZippy)};
  }
};
template <class FA>
  requires zipwise::RepeatInstance<tagOf<FA>> && MonoidInstance<elemOf<FA>>
struct Monoid<zipwise::Zippy<FA>> : MonoidBase<zipwise::Zippy<FA>, Monoid<zipwise::Zippy<FA>>> {
  using Z = zipwise::Zippy<FA>;
  using A = elemOf<FA>;
  static Z mempty() { return {zipwise::Repeat<tagOf<FA>>::repeat(Monoid<A>::mempty())}; }
  static Z mappend(const Z& a, const Z& b) {
    return {zipwise::Zip<tagOf<FA>>::zipWith([](const A& x, const A& y) { return Monoid<A>::mappend(x, y); },
                                             a.getZippy, b.getZippy)};
  }
};

template <class F>
struct Functor<zipwise::ZippyTag<F>> : FunctorBase<zipwise::ZippyTag<F>, Functor<zipwise::ZippyTag<F>>> {
  template <class Fn, class FA>
  static auto fmap(Fn&& f, const zipwise::Zippy<FA>& z) {
    auto r = Functor<F>::fmap(std::forward<Fn>(f), z.getZippy);
    return zipwise::Zippy<decltype(r)>{std::move(r)};
  }
};
template <class F>
  requires zipwise::RepeatInstance<F>
struct Applicative<zipwise::ZippyTag<F>> : ApplicativeBase<zipwise::ZippyTag<F>, Applicative<zipwise::ZippyTag<F>>> {
  template <class A>
  static auto pure(A&& x) {
    auto r = zipwise::Repeat<F>::repeat(std::forward<A>(x));
    return zipwise::Zippy<decltype(r)>{std::move(r)};
  }
  template <class FF, class FA>
  static auto ap(const zipwise::Zippy<FF>& a, const zipwise::Zippy<FA>& b) {
    return zipwise::zippyAp(a, b);
  }
  template <class Fn, class FA, class FB>
  static auto liftA2(Fn&& g, const zipwise::Zippy<FA>& a, const zipwise::Zippy<FB>& b) {
    return zipwise::liftF2(std::forward<Fn>(g), a, b);
  }
  template <class FA, class FB>
  static auto thenR(const zipwise::Zippy<FA>& a, const zipwise::Zippy<FB>& b) {
    return zipwise::zippyThenR(a, b);
  }
  template <class FA, class FB>
  static auto thenL(const zipwise::Zippy<FA>& a, const zipwise::Zippy<FB>& b) {
    return zipwise::zippyThenL(a, b);
  }
  // The traversals' combination of all their computations at once (see `GathersAll`):
  // `pure` of the empty vector when there are none.
  template <class FB>
  static auto gatherAll(std::vector<zipwise::Zippy<FB>>&& zs) {
    using B = elemOf<FB>;
    using Out = zipwise::Zippy<Apply<F, std::vector<B>>>;
    if (zs.empty()) return Out{pure(std::vector<B>{}).getZippy};
    std::vector<FB> xs;
    xs.reserve(zs.size());
    for (auto& z : zs) xs.push_back(std::move(z.getZippy));
    zs.clear();
    return Out{zipwise::detail::ZippyGather<F>::template gather<B>(std::move(xs))};
  }
};

template <Showable FA>
struct Show<zipwise::Zippy<FA>> : ShowDefaults<zipwise::Zippy<FA>> {
  static void showsPrec(int d, const zipwise::Zippy<FA>& z, String& out) {
    showRecord(d, out, "Zippy", field("getZippy", z.getZippy));
  }
};
template <Readable FA>
struct Read<zipwise::Zippy<FA>> : ReadDefaults<zipwise::Zippy<FA>> {
  static ReadPrec<zipwise::Zippy<FA>> readPrec() {
    return readprec::record("Zippy", [](const FA& x) { return zipwise::Zippy<FA>{x}; }, readprec::field<FA>("getZippy"));
  }
};

}  // namespace platform
