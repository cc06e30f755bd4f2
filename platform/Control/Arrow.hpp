#pragma once
// The arrow classes over arrow tags (see Control/Category.hpp), each a trait whose first
// member names its superclass, then its operations in slot order, with the class defaults
// in the base an instance inherits.
//
// `Arrow<C>` (superclass `Category<C>`): `arr<A>(f)` (a plain function as an arrow from A),
// `first<D>(k)`, `second<D>(k)` (k on one component of a pair, D the other), `split(k1, k2)`
// (`***`: k1 on the first component, k2 on the second) and `fanout(k1, k2)` (`&&&`: both on
// one input). Defaults: `first` is `split(k, id)`, `second` is `split(id, k)`, `split` is
// `first k1 >>> arr swap >>> first k2 >>> arr swap`, `fanout` is
// `arr (\b -> (b, b)) >>> split k1 k2`. An instance gives `arr` and `first` or `split`.
//
// `ArrowApply<C>` (superclass `Arrow<C>`): `app<B, R>()`, the arrow from a pair (arrow from B
// to R, value B) that runs the arrow on the value. `leftApp<D>(k)` builds `left` from it.
//
// `ArrowChoice<C>` (superclass `Arrow<C>`), over `Either`: `left<D>(k)` (k on a Left value, a
// Right D passes), `right<D>(k)`, `choose(k1, k2)` (`+++`) and `fanin(k1, k2)` (`|||`).
// Defaults: `left` is `choose(k, id)`, `right` is `choose(id, k)`, `choose` is
// `left k1 >>> arr mirror >>> left k2 >>> arr mirror` (mirror exchanges the sides),
// `fanin` is `choose k1 k2 >>> arr untag`. An instance gives `left` or `choose`.
//
// `ArrowLoop<C>` (superclass `Arrow<C>`): `loop(k)`. k reads a pair (input, feedback) and
// gives a pair (output, feedback); the feedback travels as a deferred value (`Lazy<D>`), so
// that k can hand it on or keep it unforced, and the result is the arrow from the input to
// the output in which the feedback k receives is the feedback k gives. Forcing the feedback
// to compute that same feedback raises NonTermination.
//
// Free functions take the instance from their arguments: `arr<C, A>(f)`, `first<D>(k)`,
// `second<D>(k)`, `split`, `fanout`, `app<C, B, R>()`, `leftApp<D>(k)`, `left<D>(k)`,
// `right<D>(k)`, `choose`, `fanin`, `loop`.
//
// The instance for plain functions: `FunctionArrow`, whose arrows are `std::function<B(A)>`.
#include <functional>
#include <type_traits>
#include <utility>

#include <platform/Control/Category.hpp>
#include <platform/Data/Either.hpp>
#include <platform/Data/Kind.hpp>
#include <platform/Data/Lazy.hpp>
#include <platform/Data/Lazy/Knot.hpp>
#include <platform/Data/Unit.hpp>

namespace platform {

namespace detail {
struct SwapPair {
  template <class A, class B>
  std::pair<B, A> operator()(const std::pair<A, B>& p) const {
    return {p.second, p.first};
  }
};
struct Diagonal {
  template <class A>
  std::pair<A, A> operator()(const A& a) const {
    return {a, a};
  }
};
struct MirrorEither {
  template <class L, class R>
  Either<R, L> operator()(const Either<L, R>& e) const {
    using E = Either<R, L>;
    return e.isLeft() ? E::right(e.leftValue()) : E::left(e.rightValue());
  }
};
struct Untag {
  template <class A>
  A operator()(const Either<A, A>& e) const {
    return e.isLeft() ? e.leftValue() : e.rightValue();
  }
};
}  // namespace detail

// ---- Arrow ----
template <class C>
struct Arrow {};

template <class C, class Self>
struct ArrowBase {
  static constexpr bool isInstance = true;
  using CategoryClass = Category<C>;  // slot 0

  template <class D, class K>
  static auto first(const K& k, detail::DefaultSlot = {}) {
    static_assert(!requires { Self::split(k, k, detail::DefaultSlot{}); }, "an Arrow instance must define first or split");
    return Self::split(k, Category<C>::template id<D>());
  }
  template <class D, class K>
  static auto second(const K& k) {
    return Self::split(Category<C>::template id<D>(), k);
  }
  // first k1 >>> arr swap >>> first k2 >>> arr swap.
  template <class K1, class K2>
  static auto split(const K1& k1, const K2& k2, detail::DefaultSlot = {}) {
    using B = arrowOutput<K1>;
    using Cin = arrowInput<K2>;
    using D = arrowOutput<K2>;
    auto s1 = Self::template first<Cin>(k1);
    auto s2 = Self::template arr<std::pair<B, Cin>>(detail::SwapPair{});
    auto s3 = Self::template first<B>(k2);
    auto s4 = Self::template arr<std::pair<D, B>>(detail::SwapPair{});
    return thenArrow(thenArrow(thenArrow(s1, s2), s3), s4);
  }
  template <class K1, class K2>
  static auto fanout(const K1& k1, const K2& k2) {
    using A = arrowInput<K1>;
    return thenArrow(Self::template arr<A>(detail::Diagonal{}), Self::split(k1, k2));
  }
};

template <class C>
concept ArrowInstance = requires { requires Arrow<C>::isInstance; };

// ---- ArrowApply ----
template <class C>
struct ArrowApply {};

template <class C, class Self>
struct ArrowApplyBase {
  static constexpr bool isInstance = true;
  using ArrowClass = Arrow<C>;  // slot 0
};

// ---- ArrowChoice ----
template <class C>
struct ArrowChoice {};

template <class C, class Self>
struct ArrowChoiceBase {
  static constexpr bool isInstance = true;
  using ArrowClass = Arrow<C>;  // slot 0

  template <class D, class K>
  static auto left(const K& k, detail::DefaultSlot = {}) {
    static_assert(!requires { Self::choose(k, k, detail::DefaultSlot{}); }, "an ArrowChoice instance must define left or choose");
    return Self::choose(k, Category<C>::template id<D>());
  }
  template <class D, class K>
  static auto right(const K& k) {
    return Self::choose(Category<C>::template id<D>(), k);
  }
  // left k1 >>> arr mirror >>> left k2 >>> arr mirror.
  template <class K1, class K2>
  static auto choose(const K1& k1, const K2& k2, detail::DefaultSlot = {}) {
    using B = arrowOutput<K1>;
    using Cin = arrowInput<K2>;
    using D = arrowOutput<K2>;
    auto s1 = Self::template left<Cin>(k1);
    auto s2 = Arrow<C>::template arr<Either<B, Cin>>(detail::MirrorEither{});
    auto s3 = Self::template left<B>(k2);
    auto s4 = Arrow<C>::template arr<Either<D, B>>(detail::MirrorEither{});
    return thenArrow(thenArrow(thenArrow(s1, s2), s3), s4);
  }
  template <class K1, class K2>
  static auto fanin(const K1& k1, const K2& k2) {
    using R = arrowOutput<K1>;
    return thenArrow(Self::choose(k1, k2), Arrow<C>::template arr<Either<R, R>>(detail::Untag{}));
  }
};

// ---- ArrowLoop ----
template <class C>
struct ArrowLoop {};

template <class C, class Self>
struct ArrowLoopBase {
  static constexpr bool isInstance = true;
  using ArrowClass = Arrow<C>;  // slot 0
};

// ---- Free functions ----
template <class C, class A, class Fn>
auto arr(Fn&& f) {
  return Arrow<C>::template arr<A>(std::forward<Fn>(f));
}
template <class D, class K>
auto first(const K& k) {
  return Arrow<arrowOf<K>>::template first<D>(k);
}
template <class D, class K>
auto second(const K& k) {
  return Arrow<arrowOf<K>>::template second<D>(k);
}
// `k1 *** k2`.
template <class K1, class K2>
auto split(const K1& k1, const K2& k2) {
  return Arrow<arrowOf<K1>>::split(k1, k2);
}
// `k1 &&& k2`.
template <class K1, class K2>
auto fanout(const K1& k1, const K2& k2) {
  return Arrow<arrowOf<K1>>::fanout(k1, k2);
}
template <class C, class B, class R>
auto app() {
  return ArrowApply<C>::template app<B, R>();
}
template <class D, class K>
auto left(const K& k) {
  return ArrowChoice<arrowOf<K>>::template left<D>(k);
}
template <class D, class K>
auto right(const K& k) {
  return ArrowChoice<arrowOf<K>>::template right<D>(k);
}
// `k1 +++ k2`.
template <class K1, class K2>
auto choose(const K1& k1, const K2& k2) {
  return ArrowChoice<arrowOf<K1>>::choose(k1, k2);
}
// `k1 ||| k2`.
template <class K1, class K2>
auto fanin(const K1& k1, const K2& k2) {
  return ArrowChoice<arrowOf<K1>>::fanin(k1, k2);
}
template <class K>
auto loop(const K& k) {
  return ArrowLoop<arrowOf<K>>::loop(k);
}

// `left` for any arrow with `app`: a Left b becomes the arrow that feeds b to k and tags the
// result Left, a Right d the arrow that gives Right d; `app` then runs the chosen arrow.
template <class D, class K>
auto leftApp(const K& k) {
  using C = arrowOf<K>;
  using B = arrowInput<K>;
  using R = arrowOutput<K>;
  using Out = Either<R, D>;
  using Chosen = ArrowApply2<C, Unit, Out>;
  auto choice = [k](const Either<B, D>& e) -> std::pair<Chosen, Unit> {
    if (e.isLeft()) {
      const B b = e.leftValue();
      auto feed = Arrow<C>::template arr<Unit>([b](const Unit&) { return b; });
      auto tag = Arrow<C>::template arr<R>([](const R& r) { return Out::left(r); });
      return {thenArrow(thenArrow(feed, k), tag), Unit{}};
    }
    const D d = e.rightValue();
    return {Chosen(Arrow<C>::template arr<Unit>([d](const Unit&) { return Out::right(d); })), Unit{}};
  };
  return thenArrow(Arrow<C>::template arr<Either<B, D>>(std::move(choice)), ArrowApply<C>::template app<Unit, Out>());
}

// ---- Plain functions ----
struct FunctionArrow {
  template <class A, class B>
  using apply2 = std::function<B(A)>;
};
template <class A, class B>
struct ArrowOf<std::function<B(A)>> {
  using type = FunctionArrow;
  using input = A;
  using output = B;
};

template <>
struct Category<FunctionArrow> : CategoryBase<FunctionArrow, Category<FunctionArrow>> {
  template <class A>
  static std::function<A(A)> id() {
    return [](A a) { return a; };
  }
  template <class B, class R, class A>
  static std::function<R(A)> compose(const std::function<R(B)>& k1, const std::function<B(A)>& k2) {
    return [k1, k2](A a) { return k1(k2(std::move(a))); };
  }
};

template <>
struct Arrow<FunctionArrow> : ArrowBase<FunctionArrow, Arrow<FunctionArrow>> {
  template <class A, class Fn>
  static auto arr(Fn&& f) {
    using B = ResultOf<Fn&, const A&>;
    return std::function<B(A)>(std::forward<Fn>(f));
  }
  template <class D, class A, class B>
  static std::function<std::pair<B, D>(std::pair<A, D>)> first(const std::function<B(A)>& k) {
    return [k](std::pair<A, D> p) { return std::pair<B, D>(k(std::move(p.first)), std::move(p.second)); };
  }
  template <class D, class A, class B>
  static std::function<std::pair<D, B>(std::pair<D, A>)> second(const std::function<B(A)>& k) {
    return [k](std::pair<D, A> p) { return std::pair<D, B>(std::move(p.first), k(std::move(p.second))); };
  }
  template <class A, class B, class Cin, class D>
  static std::function<std::pair<B, D>(std::pair<A, Cin>)> split(const std::function<B(A)>& k1, const std::function<D(Cin)>& k2) {
    return [k1, k2](std::pair<A, Cin> p) {
      B b = k1(std::move(p.first));
      D d = k2(std::move(p.second));
      return std::pair<B, D>(std::move(b), std::move(d));
    };
  }
};

template <>
struct ArrowApply<FunctionArrow> : ArrowApplyBase<FunctionArrow, ArrowApply<FunctionArrow>> {
  template <class B, class R>
  static std::function<R(std::pair<std::function<R(B)>, B>)> app() {
    return [](std::pair<std::function<R(B)>, B> p) { return p.first(std::move(p.second)); };
  }
};

template <>
struct ArrowChoice<FunctionArrow> : ArrowChoiceBase<FunctionArrow, ArrowChoice<FunctionArrow>> {
  template <class D, class A, class B>
  static std::function<Either<B, D>(Either<A, D>)> left(const std::function<B(A)>& k) {
    return [k](Either<A, D> e) {
      using E = Either<B, D>;
      return e.isLeft() ? E::left(k(e.leftValue())) : E::right(e.rightValue());
    };
  }
  template <class D, class A, class B>
  static std::function<Either<D, B>(Either<D, A>)> right(const std::function<B(A)>& k) {
    return [k](Either<D, A> e) {
      using E = Either<D, B>;
      return e.isLeft() ? E::left(e.leftValue()) : E::right(k(e.rightValue()));
    };
  }
  template <class A, class B, class Cin, class D>
  static std::function<Either<B, D>(Either<A, Cin>)> choose(const std::function<B(A)>& k1, const std::function<D(Cin)>& k2) {
    return [k1, k2](Either<A, Cin> e) {
      using E = Either<B, D>;
      return e.isLeft() ? E::left(k1(e.leftValue())) : E::right(k2(e.rightValue()));
    };
  }
  template <class A, class B, class R>
  static std::function<R(Either<A, B>)> fanin(const std::function<R(A)>& k1, const std::function<R(B)>& k2) {
    return [k1, k2](Either<A, B> e) { return e.isLeft() ? k1(e.leftValue()) : k2(e.rightValue()); };
  }
};

// The pair (output, feedback) is one knot: the feedback k receives is the deferred second
// component of k's own result.
template <>
struct ArrowLoop<FunctionArrow> : ArrowLoopBase<FunctionArrow, ArrowLoop<FunctionArrow>> {
  template <class B, class R, class D>
  static std::function<R(B)> loop(const std::function<std::pair<R, Lazy<D>>(std::pair<B, Lazy<D>>)>& k) {
    using P = std::pair<R, Lazy<D>>;
    return [k](B b) -> R {
      Lazy<P> result = knot<P>([k, b](const Lazy<P>& self) -> P {
        Lazy<D> feedback = Lazy<D>::delay([self]() -> D { return self.force().second.force(); });
        return k(std::pair<B, Lazy<D>>(b, std::move(feedback)));
      });
      return result.force().first;
    };
  }
};

}  // namespace platform
