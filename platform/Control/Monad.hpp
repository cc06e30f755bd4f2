#pragma once
// Monads: `bind` (>>=), `then` (>>, defaulting to bind with a function that ignores its
// argument) and `return_` (the applicative's pure); an instance gives `bind`. Also
// `MonadFail` (`fail` with a message), `MonadPlus` (`mzero`, `mplus`, defaulting to the
// alternative's `empty` and `alt`) and `MonadFix` (`mfix`: the function receives a handle
// whose `get()` reads the result once it exists; reading it earlier stops with
// "mfix: value demanded before it was computed").
//
// The helpers `join` and `foldM` are written once over the classes. Instances here: vectors, optional values, pairs (the writer monad over a
// monoid) and functions (the reader monad).
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <platform/Control/Applicative.hpp>
#include <platform/Control/Exception.hpp>
#include <platform/Control/Monad/Loop.hpp>
#include <platform/Data/String.hpp>

namespace platform {

template <class M>
struct Monad {};

template <class M, class Self>
struct MonadBase {
  static constexpr bool isInstance = true;
  template <class A>
  static auto return_(A&& a) {
    return Applicative<M>::pure(std::forward<A>(a));
  }
  template <class MA, class MB>
  static auto then(MA&& ma, MB&& mb) {
    return Self::bind(std::forward<MA>(ma), [mb = std::decay_t<MB>(std::forward<MB>(mb))](auto&&) { return mb; });
  }
};
template <class M>
concept MonadInstance = Monad<M>::isInstance;

template <class MA, class K>
auto bind(MA&& ma, K&& k) {
  return Monad<tagOf<MA>>::bind(std::forward<MA>(ma), std::forward<K>(k));
}
template <class MA, class MB>
auto then(MA&& ma, MB&& mb) {
  return Monad<tagOf<MA>>::then(std::forward<MA>(ma), std::forward<MB>(mb));
}
template <class MMA>
auto join(MMA&& mma) {
  return Monad<tagOf<MMA>>::bind(std::forward<MMA>(mma), [](auto&& ma) { return std::forward<decltype(ma)>(ma); });
}

// ---- MonadFail ----
template <class M>
struct MonadFail {};
template <class M, class A>
auto fail(const String& message) {
  return MonadFail<M>::template fail<A>(message);
}

// ---- MonadPlus ----
template <class M>
struct MonadPlus {
  static constexpr bool isInstance = Alternative<M>::isInstance && Monad<M>::isInstance;
  template <class A>
  static auto mzero() {
    return Alternative<M>::template empty<A>();
  }
  template <class MA>
  static auto mplus(const MA& a, const MA& b) {
    return Alternative<M>::alt(a, b);
  }
};

// ---- MonadFix ----
// The handle through which an mfix body refers to its own result.
template <class A>
class FixHandle {
 public:
  FixHandle() : cell_(std::make_shared<std::optional<A>>()) {}
  const A& get() const {
    if (!*cell_) error("mfix: value demanded before it was computed");
    return **cell_;
  }
  void set(A a) const { *cell_ = std::move(a); }

 private:
  std::shared_ptr<std::optional<A>> cell_;
};
template <class M>
struct MonadFix {};

// ---- Helpers written once over the classes ----
// foldM<M>(f, z, xs): f(z, x1), then f on its value and x2, … from the first element to the
// last. Over a computation type whose binds wait for the run (`defersBind`) it is one loop
// (`loopFoldM`): the elements are held by the computation (moved in from a vector given as
// an rvalue, else copied once), f is called when the step before it has run, with the
// accumulator moved in, so any length runs in constant stack and no step copies it. Other
// types bind element by element.
template <class M, class Fn, class B, class Xs>
auto foldM(Fn&& f, B z, Xs&& xs) {
  using MB = decltype(Applicative<M>::pure(z));
  using X = std::remove_cvref_t<decltype(*std::begin(xs))>;
  if constexpr (defersBind<M>) {
    std::vector<X> held;
    if constexpr (std::is_same_v<std::remove_cvref_t<Xs>, std::vector<X>> && !std::is_lvalue_reference_v<Xs>)
      held = std::move(xs);
    else
      held.assign(std::begin(xs), std::end(xs));
    const std::size_t n = held.size();
    return loopFoldM<M>(n, std::move(z),
                        [f = detail::HeldCall<std::decay_t<Fn>>{std::forward<Fn>(f)}, held = std::move(held)](
                            B&& acc, std::size_t i) -> MB { return f.fn(std::move(acc), held[i]); });
  } else {
    MB acc = Applicative<M>::pure(std::move(z));
    // The step function and each element are captured by value (the function shared), so a
    // computation type that runs its continuations later still finds them alive.
    auto step = std::make_shared<std::decay_t<Fn>>(std::forward<Fn>(f));
    for (const auto& x : xs)
      acc = Monad<M>::bind(std::move(acc),
                           [step, x = X(x)](auto&& b) -> MB { return (*step)(std::forward<decltype(b)>(b), x); });
    return acc;
  }
}
// ---- Instances ----
template <>
struct Monad<VectorTag> : MonadBase<VectorTag, Monad<VectorTag>> {
  template <class A, class K>
  static auto bind(const std::vector<A>& xs, K&& k) {
    using MB = ResultOf<K&, const A&>;
    MB out;
    for (const A& x : xs) {
      MB ys = k(x);
      out.insert(out.end(), std::make_move_iterator(ys.begin()), std::make_move_iterator(ys.end()));
    }
    return out;
  }
};
template <>
struct MonadFail<VectorTag> {
  template <class A>
  static std::vector<A> fail(const String&) {
    return {};
  }
};
template <>
struct MonadFix<VectorTag> {
  // The i-th result is the fixed point of the i-th branch.
  template <class A, class Fn>
  static std::vector<A> mfix(Fn&& f) {
    std::vector<A> out;
    for (std::size_t i = 0;; ++i) {
      FixHandle<A> h;
      std::vector<A> branch = f(h);
      if (i >= branch.size()) return out;
      A v = branch[i];
      h.set(v);
      out.push_back(std::move(v));
    }
  }
};

template <>
struct Monad<MaybeTag> : MonadBase<MaybeTag, Monad<MaybeTag>> {
  template <class MA, class K>
  static auto bind(MA&& m, K&& k) {
    using MB = ResultOf<K&, decltype(detail::fwdElem<MA>(*m))>;
    if (!m) return MB();
    return MB(k(detail::fwdElem<MA>(*m)));
  }
};
template <>
struct MonadFail<MaybeTag> {
  template <class A>
  static std::optional<A> fail(const String&) {
    return std::nullopt;
  }
};
template <>
struct MonadFix<MaybeTag> {
  template <class A, class Fn>
  static std::optional<A> mfix(Fn&& f) {
    FixHandle<A> h;
    std::optional<A> r = f(h);
    if (r) h.set(*r);
    return r;
  }
};

// Either: the first Left stops the computation.
template <class L>
struct Applicative<EitherTag<L>> : ApplicativeBase<EitherTag<L>, Applicative<EitherTag<L>>> {
  template <class A>
  static auto pure(A&& a) {
    return Either<L, std::decay_t<A>>::right(std::forward<A>(a));
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const Either<L, A>& a, const Either<L, B>& b) {
    using C = ResultOf<Fn&, const A&, const B&>;
    if (a.isLeft()) return Either<L, C>::left(a.leftValue());
    if (b.isLeft()) return Either<L, C>::left(b.leftValue());
    return Either<L, C>::right(f(a.rightValue(), b.rightValue()));
  }
};
template <class L>
struct Monad<EitherTag<L>> : MonadBase<EitherTag<L>, Monad<EitherTag<L>>> {
  template <class A, class K>
  static auto bind(const Either<L, A>& m, K&& k) {
    using EB = ResultOf<K&, const A&>;
    if (m.isLeft()) return EB::left(m.leftValue());
    return EB(k(m.rightValue()));
  }
};

template <class X>
struct Monad<PairTag<X>> : MonadBase<PairTag<X>, Monad<PairTag<X>>> {
  template <class A, class K>
  static auto bind(const std::pair<X, A>& m, K&& k) {
    auto r = k(m.second);
    return decltype(r)(Semigroup<X>::sappend(m.first, r.first), std::move(r.second));
  }
};

template <class R>
struct Monad<FunctionTag<R>> : MonadBase<FunctionTag<R>, Monad<FunctionTag<R>>> {
  template <class A, class K>
  static auto bind(const std::function<A(R)>& m, K&& k) {
    using FB = ResultOf<K&, A>;
    using B = elemOf<FB>;
    static_assert(std::is_same_v<FB, std::function<B(R)>>, "bind: the continuation must return a function of R");
    using KK = std::decay_t<K>;
    return detail::fnrun::functionOf<B, R>(
        detail::fnrun::share(new detail::fnrun::Bind<A, B, R, KK>(detail::fnrun::nodeOf(m), KK(std::forward<K>(k)))));
  }
};
// Applying a function the combinators made runs their chain as a program of the run loop.
template <class R>
inline constexpr bool defersBind<FunctionTag<R>> = true;
template <class R>
struct MonadLoop<FunctionTag<R>> {
  static constexpr bool isInstance = true;
  template <class Step, class Res, class Start, class StepF, class More, class Absorb, class Finish>
  static std::function<Res(R)> loop(Start start, StepF step, More more, Absorb absorb, Finish finish) {
    using L = detail::fnrun::Loop<Res, R, Step, Start, StepF, More, Absorb, Finish>;
    return detail::fnrun::functionOf<Res, R>(detail::fnrun::share(
        new L(std::move(start), std::move(step), std::move(more), std::move(absorb), std::move(finish))));
  }
};

template <>
struct Applicative<NonEmptyTag> : ApplicativeBase<NonEmptyTag, Applicative<NonEmptyTag>> {
  template <class A>
  static auto pure(A&& a) {
    return NonEmpty<std::decay_t<A>>(std::forward<A>(a));
  }
  // Every pair in order, the first list varying slowest; an element of an rvalue list is
  // moved at its last use.
  template <class Fn, class NA, class NB>
  static auto liftA2(Fn&& f, NA&& xs, NB&& ys) {
    using A = elemOf<std::remove_cvref_t<NA>>;
    using B = elemOf<std::remove_cvref_t<NB>>;
    using C = ResultOf<Fn&, const A&, const B&>;
    auto at = [](auto& ne, std::size_t i) -> auto& { return i == 0 ? ne.head : ne.tail[i - 1]; };
    const std::size_t nx = 1 + xs.tail.size(), ny = 1 + ys.tail.size();
    std::optional<C> head;
    std::vector<C> tail;
    tail.reserve(nx * ny - 1);
    for (std::size_t i = 0; i < nx; ++i)
      for (std::size_t j = 0; j < ny; ++j) {
        C c = detail::callLast<NA, NB>(f, at(xs, i), j + 1 == ny, at(ys, j), i + 1 == nx);
        if (head) tail.push_back(std::move(c));
        else head.emplace(std::move(c));
      }
    return NonEmpty<C>(std::move(*head), std::move(tail));
  }
};
template <>
struct Monad<NonEmptyTag> : MonadBase<NonEmptyTag, Monad<NonEmptyTag>> {
  template <class A, class K>
  static auto bind(const NonEmpty<A>& xs, K&& k) {
    using NB = ResultOf<K&, const A&>;
    NB out = k(xs.head);
    for (const A& x : xs.tail) {
      NB more = k(x);
      out.tail.push_back(std::move(more.head));
      out.tail.insert(out.tail.end(), more.tail.begin(), more.tail.end());
    }
    return out;
  }
};

}  // namespace platform
