#pragma once
// `EnvT<E, W, A>`: a comonad value of W paired with a read-only environment that travels
// unchanged through every comonad operation. `Env<E, A>` is `EnvT` over `Identity`.
//
// Fields in order: `environment`, `underlying`. Instances over `EnvTTag<E, W>`: Functor,
// Foldable (foldMap over the underlying value alone; the environment is never visited),
// Traversable, Applicative (environments combined by E's monoid, the first argument's on the
// left), Comonad, ComonadApply (environments combined by E's semigroup), ComonadTrans
// (`lower` is `lowerEnvT`), ComonadHoist, and Data (one prefix constructor "EnvT" of the
// datatype "Control.Comonad.Trans.Env.EnvT", children the environment then the underlying
// value).
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include <contexo/Control/Comonad.hpp>
#include <contexo/Control/Comonad/TypeReps.hpp>
#include <contexo/Control/Comonad/Hoist/Class.hpp>
#include <contexo/Control/Comonad/Trans/Class.hpp>
#include <platform/Control/Exception.hpp>
#include <platform/Data/Data.hpp>
#include <platform/Data/Foldable.hpp>
#include <platform/Data/Functor/Identity.hpp>
#include <platform/Data/Traversable.hpp>

namespace contexo {

template <class E, class W, class A>
struct EnvT {
  E environment;
  platform::Apply<W, A> underlying;
};
template <class E, class W>
struct EnvTTag {
  template <class A>
  using apply = EnvT<E, W, A>;
};
template <class E, class A>
using Env = EnvT<E, platform::IdentityTag, A>;

}  // namespace contexo

template <class E, class W, class A>
struct platform::TagOf<contexo::EnvT<E, W, A>> {
  using type = contexo::EnvTTag<E, W>;
  using elem = A;
};

namespace contexo {

// The reflection descriptions, built once on first use.
const platform::DataType& envTDataType();
const platform::Constr& envTConstr();

template <class E, class A>
Env<std::decay_t<E>, std::decay_t<A>> env(E&& e, A&& x) {
  return {std::forward<E>(e), platform::Identity<std::decay_t<A>>{std::forward<A>(x)}};
}
template <class E, class A>
std::pair<E, A> runEnv(const Env<E, A>& w) {
  return {w.environment, w.underlying.runIdentity};
}
template <class E, class W, class A>
std::pair<E, platform::Apply<W, A>> runEnvT(const EnvT<E, W, A>& w) {
  return {w.environment, w.underlying};
}
template <class E, class W, class A>
const platform::Apply<W, A>& lowerEnvT(const EnvT<E, W, A>& w) {
  return w.underlying;
}
template <class E, class W, class A>
const E& ask(const EnvT<E, W, A>& w) {
  return w.environment;
}
template <class Fn, class E, class W, class A>
auto asks(Fn&& f, const EnvT<E, W, A>& w) {
  return f(w.environment);
}
template <class Fn, class E, class W, class A>
auto local(Fn&& f, const EnvT<E, W, A>& w) {
  return EnvT<platform::ResultOf<Fn&, const E&>, W, A>{f(w.environment), w.underlying};
}

template <class E, class W>
struct ComonadTrans<EnvTTag<E, W>> {
  template <class A>
  static const platform::Apply<W, A>& lower(const EnvT<E, W, A>& w) {
    return w.underlying;
  }
};
template <class E, class W>
struct ComonadHoist<EnvTTag<E, W>> {
  template <class H, class A>
  static auto cohoist(H&& h, const EnvT<E, W, A>& w) {
    auto v = h(w.underlying);
    return EnvT<E, platform::tagOf<decltype(v)>, A>{w.environment, std::move(v)};
  }
};

template <class E, class W>
struct Comonad<EnvTTag<E, W>> : ComonadBase<EnvTTag<E, W>, Comonad<EnvTTag<E, W>>> {
  template <class A>
  static auto extract(const EnvT<E, W, A>& w) {
    return Comonad<W>::extract(w.underlying);
  }
  // Each position of the underlying value holds it refocused there, with the same environment.
  template <class A>
  static auto duplicate(const EnvT<E, W, A>& w) {
    const E& e = w.environment;
    auto inner = Comonad<W>::extend([e](const platform::Apply<W, A>& x) { return EnvT<E, W, A>{e, x}; }, w.underlying);
    return EnvT<E, W, EnvT<E, W, A>>{e, std::move(inner)};
  }
};

template <class E, class W>
struct ComonadApply<EnvTTag<E, W>> : ComonadApplyBase<EnvTTag<E, W>, ComonadApply<EnvTTag<E, W>>> {
  template <class Fn, class A>
  static auto wap(const EnvT<E, W, Fn>& f, const EnvT<E, W, A>& x) {
    auto r = ComonadApply<W>::wap(f.underlying, x.underlying);
    return EnvT<E, W, platform::elemOf<decltype(r)>>{platform::Semigroup<E>::sappend(f.environment, x.environment), std::move(r)};
  }
};

}  // namespace contexo

namespace platform {

template <class E, class W>
struct Functor<contexo::EnvTTag<E, W>> : FunctorBase<contexo::EnvTTag<E, W>, Functor<contexo::EnvTTag<E, W>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const contexo::EnvT<E, W, A>& w) {
    auto r = Functor<W>::fmap(std::forward<Fn>(f), w.underlying);
    return contexo::EnvT<E, W, elemOf<decltype(r)>>{w.environment, std::move(r)};
  }
};

template <class E, class W>
struct Applicative<contexo::EnvTTag<E, W>> : ApplicativeBase<contexo::EnvTTag<E, W>, Applicative<contexo::EnvTTag<E, W>>> {
  template <class A>
  static auto pure(A&& a) {
    return contexo::EnvT<E, W, std::decay_t<A>>{Monoid<E>::mempty(), Applicative<W>::pure(std::forward<A>(a))};
  }
  template <class Fn, class A>
  static auto ap(const contexo::EnvT<E, W, Fn>& f, const contexo::EnvT<E, W, A>& x) {
    auto r = Applicative<W>::ap(f.underlying, x.underlying);
    return contexo::EnvT<E, W, elemOf<decltype(r)>>{Semigroup<E>::sappend(f.environment, x.environment), std::move(r)};
  }
  // The two values combined by W's own liftA2, each operand's parts moved on when it is an
  // rvalue: a traversal hands the results gathered so far from step to step without
  // copying them.
  template <class Fn, class X, class Y>
    requires std::is_same_v<tagOf<std::remove_cvref_t<X>>, contexo::EnvTTag<E, W>> &&
             std::is_same_v<tagOf<std::remove_cvref_t<Y>>, contexo::EnvTTag<E, W>>
  static auto liftA2(Fn&& f, X&& x, Y&& y) {
    auto r = Applicative<W>::liftA2(std::forward<Fn>(f), std::forward<X>(x).underlying, std::forward<Y>(y).underlying);
    E e = Semigroup<E>::sappend(std::forward<X>(x).environment, std::forward<Y>(y).environment);
    return contexo::EnvT<E, W, elemOf<decltype(r)>>{std::move(e), std::move(r)};
  }
};

template <class E, class W>
struct Foldable<contexo::EnvTTag<E, W>> : FoldableBase<contexo::EnvTTag<E, W>, Foldable<contexo::EnvTTag<E, W>>> {
  template <class Fn, class A>
  static auto foldMap(Fn&& f, const contexo::EnvT<E, W, A>& w) {
    return Foldable<W>::foldMap(std::forward<Fn>(f), w.underlying);
  }
  // Of equal greatest (least) elements the first one met remains: an element replaces the
  // accumulated one only when acc >= v (acc <= v) is false.
  template <class TA>
  static elemOf<TA> maximum(const TA& t) {
    return extremum<TA>(t, [](const elemOf<TA>& acc, const elemOf<TA>& v) { return Ord<elemOf<TA>>::ge(acc, v); }, "maximum: empty structure");
  }
  template <class TA>
  static elemOf<TA> minimum(const TA& t) {
    return extremum<TA>(t, [](const elemOf<TA>& acc, const elemOf<TA>& v) { return Ord<elemOf<TA>>::le(acc, v); }, "minimum: empty structure");
  }

 private:
  template <class TA, class Keep>
  static elemOf<TA> extremum(const TA& t, Keep keep, std::string_view emptyMessage) {
    using A = elemOf<TA>;
    std::optional<A> acc = Foldable::foldlPrime(
        [&keep](std::optional<A> a, const A& v) { return a && keep(*a, v) ? std::move(a) : std::optional<A>(v); },
        std::optional<A>(), t);
    if (!acc) error(emptyMessage);
    return std::move(*acc);
  }
};

template <class E, class W>
struct Traversable<contexo::EnvTTag<E, W>> : TraversableBase<contexo::EnvTTag<E, W>, Traversable<contexo::EnvTTag<E, W>>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const contexo::EnvT<E, W, A>& w) {
    auto inner = Traversable<W>::template traverse<G>(std::forward<Fn>(f), w.underlying);
    using WB = elemOf<decltype(inner)>;
    return Functor<G>::fmap([e = w.environment](const WB& x) { return contexo::EnvT<E, W, elemOf<WB>>{e, x}; }, inner);
  }
};

// Two children: the environment, then the underlying value.
template <HasData E, class W, class A>
  requires HasData<Apply<W, A>>
struct Data<contexo::EnvT<E, W, A>> : DataAlgebraic<contexo::EnvT<E, W, A>, Data<contexo::EnvT<E, W, A>>> {
  using T = contexo::EnvT<E, W, A>;
  using WA = Apply<W, A>;
  static const DataType& dataTypeOf() { return contexo::envTDataType(); }
  // The cast through a one-parameter type constructor: present when it is `EnvT` over this
  // environment and comonad.
  template <class TTag, class C, class F>
  static std::optional<Apply<C, T>> dataCast1(F&& f) {
    return gcast1<T, TTag, C, A>(f);
  }
  static Constr toConstr(const T&) { return contexo::envTConstr(); }
  static int constrIndex(const T&) { return 1; }
  template <class G>
  static void visit(const T& x, G&& g) {
    g([](const E& e, const WA& w) { return T{e, w}; }, x.environment, x.underlying);
  }
  // Index 1 builds the value from its two children, the environment first; another index
  // stops with "gunfold".
  template <class K>
  static T gunfold(const Constr& c, K&& k) {
    if (c.index() != 1) error("gunfold");
    E e = k(std::type_identity<E>{});
    WA w = k(std::type_identity<WA>{});
    return T{std::move(e), std::move(w)};
  }
  // Child 0 is the environment, child 1 the underlying value; any other index stops as
  // taking an absent optional value does.
  template <class U, class F>
  static U gmapQi(std::size_t i, const T& x, F&& f) {
    if (i == 0) return f(x.environment);
    if (i == 1) return f(x.underlying);
    error(texts::fromJustNothing);
  }
};

}  // namespace platform
