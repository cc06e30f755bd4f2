#pragma once
// Applicative functors: `pure`, `ap` (<*>), `liftA2`, `thenR` (*>) and `thenL` (<*), with
// `ap` and `liftA2` each defaulting to the other (an instance gives one of them); and the
// choice class `Alternative`: `empty`, `alt` (<|>), `some` and `many` (see AlternativeBase).
// Effects run left to right: the first argument's effects before the second's.
//
// Instances here: vectors (all combinations, the first argument varying slowest), optional
// values, pairs (the first components combine through their monoid), functions, and
// `ZipList` (position-wise, see below).
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <platform/Control/Functor.hpp>
#include <platform/Data/Monoid.hpp>
#include <platform/Text/Show.hpp>

namespace platform {

template <class F>
struct Applicative {};

template <class F, class Self>
struct ApplicativeBase {
  static constexpr bool isInstance = true;
  template <class FF, class FA>
  static auto ap(FF&& ff, FA&& fa, detail::DefaultSlot = {}) {
    static_assert(!requires { Self::liftA2(identity, ff, fa, detail::DefaultSlot{}); },
                  "an Applicative instance must define ap or liftA2");
    return Self::liftA2([](auto&& g, auto&& a) { return g(std::forward<decltype(a)>(a)); }, std::forward<FF>(ff),
                        std::forward<FA>(fa));
  }
  template <class Fn, class FA, class FB>
  static auto liftA2(Fn&& f, FA&& fa, FB&& fb, detail::DefaultSlot = {}) {
    static_assert(!requires { Self::ap(fa, fb, detail::DefaultSlot{}); },
                  "an Applicative instance must define ap or liftA2");
    using A = elemOf<FA>;
    using B = elemOf<FB>;
    using C = ResultOf<Fn&, A, B>;
    auto curried = Functor<F>::fmap(
        [f = std::decay_t<Fn>(std::forward<Fn>(f))](const A& a) {
          return std::function<C(B)>([f, a](B b) { return f(a, std::move(b)); });
        },
        std::forward<FA>(fa));
    return Self::ap(std::move(curried), std::forward<FB>(fb));
  }
  template <class FA, class FB>
  static auto thenR(FA&& fa, FB&& fb) {
    return Self::liftA2([](auto&&, auto&& b) { return std::forward<decltype(b)>(b); }, std::forward<FA>(fa),
                        std::forward<FB>(fb));
  }
  template <class FA, class FB>
  static auto thenL(FA&& fa, FB&& fb) {
    return Self::liftA2([](auto&& a, auto&&) { return std::forward<decltype(a)>(a); }, std::forward<FA>(fa),
                        std::forward<FB>(fb));
  }
};

template <class F>
concept ApplicativeInstance = Applicative<F>::isInstance;

template <class F, class A>
auto pure(A&& a) {
  return Applicative<F>::pure(std::forward<A>(a));
}
template <class FF, class FA>
auto ap(FF&& ff, FA&& fa) {
  return Applicative<tagOf<FA>>::ap(std::forward<FF>(ff), std::forward<FA>(fa));
}
template <class Fn, class FA, class FB>
auto liftA2(Fn&& f, FA&& fa, FB&& fb) {
  return Applicative<tagOf<FA>>::liftA2(std::forward<Fn>(f), std::forward<FA>(fa), std::forward<FB>(fb));
}
template <class FA, class FB>
auto thenR(FA&& fa, FB&& fb) {
  return Applicative<tagOf<FA>>::thenR(std::forward<FA>(fa), std::forward<FB>(fb));
}
template <class FA, class FB>
auto thenL(FA&& fa, FB&& fb) {
  return Applicative<tagOf<FA>>::thenL(std::forward<FA>(fa), std::forward<FB>(fb));
}

// ---- Alternative ----
template <class F>
struct Alternative {};

// `some` (one or more) and `many` (zero or more) default to each other: `some(v)` runs v
// and `many(v)` (liftA2) and puts the first result in front of the second; `many(v)` is
// `alt(some(v), pure of the empty list)`. Since each refers to the other, the recursive
// operand must be built only when the computation runs: the defaults exist for an instance
// that gives `deferred(make)`, the computation that builds `make()` when it runs and then
// runs it. An instance without it (its computations are values built at once) has neither
// slot unless it defines them itself.
template <class F, class Self>
struct AlternativeBase {
  static constexpr bool isInstance = true;

  template <class FA>
    requires requires { Self::deferred([]() -> Apply<F, std::vector<elemOf<FA>>> { throw 0; }); }
  static Apply<F, std::vector<elemOf<FA>>> some(const FA& v, detail::DefaultSlot = {}) {
    using A = elemOf<FA>;
    using FL = Apply<F, std::vector<A>>;
    FL rest = Self::deferred([v]() -> FL { return Self::many(v); });
    return Applicative<F>::liftA2(
        [](A x, std::vector<A> xs) {
          xs.insert(xs.begin(), std::move(x));
          return xs;
        },
        v, rest);
  }
  template <class FA>
    requires requires { Self::deferred([]() -> Apply<F, std::vector<elemOf<FA>>> { throw 0; }); }
  static Apply<F, std::vector<elemOf<FA>>> many(const FA& v, detail::DefaultSlot = {}) {
    using A = elemOf<FA>;
    using FL = Apply<F, std::vector<A>>;
    FL once = Self::deferred([v]() -> FL { return Self::some(v); });
    return FL(Self::alt(once, FL(Applicative<F>::pure(std::vector<A>{}))));
  }
};
template <class F>
concept AlternativeInstance = Alternative<F>::isInstance;

template <class FA>
  requires requires(const FA& v) { Alternative<tagOf<FA>>::some(v); }
auto some(const FA& v) {
  return Alternative<tagOf<FA>>::some(v);
}
template <class FA>
  requires requires(const FA& v) { Alternative<tagOf<FA>>::many(v); }
auto many(const FA& v) {
  return Alternative<tagOf<FA>>::many(v);
}

template <class F, class A>
auto empty() {
  return Alternative<F>::template empty<A>();
}
template <class FA>
auto alt(FA&& a, FA&& b) {
  return Alternative<tagOf<FA>>::alt(std::forward<FA>(a), std::forward<FA>(b));
}
template <class FA>
std::decay_t<FA> alt(const FA& a, const FA& b) {
  return Alternative<tagOf<FA>>::alt(a, b);
}

namespace detail {
// f(x, y) where x and y are elements of containers reached through forwarding references
// XS and YS: each is moved when its container is an rvalue and this is its last use.
template <class XS, class YS, class Fn, class X, class Y>
decltype(auto) callLast(Fn& f, X& x, bool xLast, Y& y, bool yLast) {
  constexpr bool mx = !std::is_lvalue_reference_v<XS>, my = !std::is_lvalue_reference_v<YS>;
  if constexpr (mx && my) {
    if (xLast && yLast) return f(std::move(x), std::move(y));
    if (xLast) return f(std::move(x), std::as_const(y));
    if (yLast) return f(std::as_const(x), std::move(y));
  } else if constexpr (mx) {
    if (xLast) return f(std::move(x), std::as_const(y));
  } else if constexpr (my) {
    if (yLast) return f(std::as_const(x), std::move(y));
  }
  return f(std::as_const(x), std::as_const(y));
}
}  // namespace detail

// ---- Instances ----
template <>
struct Applicative<VectorTag> : ApplicativeBase<VectorTag, Applicative<VectorTag>> {
  template <class A>
  static auto pure(A&& a) {
    return std::vector<std::decay_t<A>>{std::forward<A>(a)};
  }
  // Each element is moved out of an rvalue argument at its last use (a traversal's
  // accumulated vector, combined with one value at each step, is never copied).
  template <class Fn, class XS, class YS>
  static auto liftA2(Fn&& f, XS&& xs, YS&& ys) {
    using A = typename std::remove_cvref_t<XS>::value_type;
    using B = typename std::remove_cvref_t<YS>::value_type;
    std::vector<ResultOf<Fn&, const A&, const B&>> out;
    const std::size_t nx = xs.size(), ny = ys.size();
    out.reserve(nx * ny);
    for (std::size_t i = 0; i < nx; ++i)
      for (std::size_t j = 0; j < ny; ++j)
        out.push_back(detail::callLast<XS, YS>(f, xs[i], j + 1 == ny, ys[j], i + 1 == nx));
    return out;
  }
};
template <>
struct Alternative<VectorTag> : AlternativeBase<VectorTag, Alternative<VectorTag>> {
  template <class A>
  static std::vector<A> empty() {
    return {};
  }
  template <class A>
  static std::vector<A> alt(const std::vector<A>& a, const std::vector<A>& b) {
    return Semigroup<std::vector<A>>::sappend(a, b);
  }
};

template <>
struct Applicative<MaybeTag> : ApplicativeBase<MaybeTag, Applicative<MaybeTag>> {
  template <class A>
  static auto pure(A&& a) {
    return std::optional<std::decay_t<A>>(std::forward<A>(a));
  }
  template <class Fn, class MA, class MB>
  static auto liftA2(Fn&& f, MA&& a, MB&& b) {
    using C = ResultOf<Fn&, decltype(detail::fwdElem<MA>(*a)), decltype(detail::fwdElem<MB>(*b))>;
    if (!a || !b) return std::optional<C>();
    return std::optional<C>(f(detail::fwdElem<MA>(*a), detail::fwdElem<MB>(*b)));
  }
};
template <>
struct Alternative<MaybeTag> : AlternativeBase<MaybeTag, Alternative<MaybeTag>> {
  template <class A>
  static std::optional<A> empty() {
    return std::nullopt;
  }
  template <class A>
  static std::optional<A> alt(const std::optional<A>& a, const std::optional<A>& b) {
    return a ? a : b;
  }
};

template <class X>
struct Applicative<PairTag<X>> : ApplicativeBase<PairTag<X>, Applicative<PairTag<X>>> {
  template <class A>
  static auto pure(A&& a) {
    return std::pair<X, std::decay_t<A>>(Monoid<X>::mempty(), std::forward<A>(a));
  }
  template <class Fn, class PA, class PB>
  static auto liftA2(Fn&& f, PA&& a, PB&& b) {
    using A = typename std::remove_cvref_t<PA>::second_type;
    using B = typename std::remove_cvref_t<PB>::second_type;
    return std::pair<X, ResultOf<Fn&, const A&, const B&>>(
        Semigroup<X>::sappend(detail::fwdElem<PA>(a.first), detail::fwdElem<PB>(b.first)),
        f(detail::fwdElem<PA>(a.second), detail::fwdElem<PB>(b.second)));
  }
};

template <class R>
struct Applicative<FunctionTag<R>> : ApplicativeBase<FunctionTag<R>, Applicative<FunctionTag<R>>> {
  template <class A>
  static auto pure(A&& a) {
    return std::function<std::decay_t<A>(R)>([a = std::decay_t<A>(std::forward<A>(a))](R) { return a; });
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const std::function<A(R)>& g, const std::function<B(R)>& h) {
    using C = ResultOf<Fn&, A, B>;
    using F = std::decay_t<Fn>;
    return detail::fnrun::functionOf<C, R>(detail::fnrun::share(new detail::fnrun::Lift<A, B, C, R, F>(
        F(std::forward<Fn>(f)), detail::fnrun::nodeOf(g), detail::fnrun::nodeOf(h))));
  }
};

// ---- ZipList ----
// Lists combined position by position. A ZipList is a finite prefix followed, when
// `repeated` is present, by the endless repetition of one value: that is how `pure` gives
// an endless list without storage. Combining two takes the shorter length.
template <class A>
struct ZipList {
  std::vector<A> getZipList;
  std::optional<A> repeated;
  bool isEndless() const noexcept { return repeated.has_value(); }
  const A& at(std::size_t i) const { return i < getZipList.size() ? getZipList[i] : *repeated; }
  friend bool operator==(const ZipList&, const ZipList&) = default;
};
struct ZipListTag {
  template <class A>
  using apply = ZipList<A>;
};
template <class A>
struct TagOf<ZipList<A>> {
  using type = ZipListTag;
  using elem = A;
};
template <>
struct Functor<ZipListTag> : FunctorBase<ZipListTag, Functor<ZipListTag>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const ZipList<A>& z) {
    using B = ResultOf<Fn&, const A&>;
    ZipList<B> out{Functor<VectorTag>::fmap(f, z.getZipList), std::nullopt};
    if (z.repeated) out.repeated = f(*z.repeated);
    return out;
  }
};
template <>
struct Applicative<ZipListTag> : ApplicativeBase<ZipListTag, Applicative<ZipListTag>> {
  template <class A>
  static auto pure(A&& a) {
    return ZipList<std::decay_t<A>>{{}, std::decay_t<A>(std::forward<A>(a))};
  }
  // A position's element of an rvalue list is used once and moved (the endless tail's
  // value is used at every position and copied, but at the repeated value itself).
  template <class Fn, class ZA, class ZB>
  static auto liftA2(Fn&& f, ZA&& a, ZB&& b) {
    using A = elemOf<std::remove_cvref_t<ZA>>;
    using B = elemOf<std::remove_cvref_t<ZB>>;
    using C = ResultOf<Fn&, const A&, const B&>;
    ZipList<C> out;
    std::size_t n = 0;
    if (a.repeated && b.repeated) n = std::max(a.getZipList.size(), b.getZipList.size());
    else if (a.repeated) n = b.getZipList.size();
    else if (b.repeated) n = a.getZipList.size();
    else n = std::min(a.getZipList.size(), b.getZipList.size());
    out.getZipList.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      const bool ownA = i < a.getZipList.size(), ownB = i < b.getZipList.size();
      auto& x = ownA ? a.getZipList[i] : *a.repeated;
      auto& y = ownB ? b.getZipList[i] : *b.repeated;
      out.getZipList.push_back(detail::callLast<ZA, ZB>(f, x, ownA, y, ownB));
    }
    if (a.repeated && b.repeated) out.repeated = detail::callLast<ZA, ZB>(f, *a.repeated, true, *b.repeated, true);
    return out;
  }
};
template <>
struct Alternative<ZipListTag> : AlternativeBase<ZipListTag, Alternative<ZipListTag>> {
  template <class A>
  static ZipList<A> empty() {
    return {};
  }
  // The first list, extended by the second's elements past its length.
  template <class A>
  static ZipList<A> alt(const ZipList<A>& a, const ZipList<A>& b) {
    if (a.repeated) return a;
    ZipList<A> out = a;
    if (b.repeated) {
      out.repeated = b.repeated;
      return out;
    }
    for (std::size_t i = a.getZipList.size(); i < b.getZipList.size(); ++i) out.getZipList.push_back(b.getZipList[i]);
    return out;
  }
};

// "ZipList {getZipList = [..]}"; an endless ZipList prints its stored prefix and then
// its repeated value once, followed by "..".
template <Showable A>
struct Show<ZipList<A>> : ShowDefaults<ZipList<A>> {
  static void showsPrec(int d, const ZipList<A>& x, String& out) {
    showParen(d >= 11, out, [&] {
      showString("ZipList {getZipList = ", out);
      if (!x.repeated) {
        Show<std::vector<A>>::showsPrec(0, x.getZipList, out);
      } else {
        out.push_back(U'[');
        for (const A& a : x.getZipList) {
          Show<A>::showsPrec(0, a, out);
          out.push_back(U',');
        }
        Show<A>::showsPrec(0, *x.repeated, out);
        showString(",..]", out);
      }
      out.push_back(U'}');
    });
  }
};

}  // namespace platform
