#pragma once
// The catch transformer `CatchT<M, A>`: throwing and catching without the platform's
// exception machinery. `runCatchT()` gives the inner computation, whose result is
// `Either<SomeException, A>`: Right of a value, or Left of the exception the computation
// ended with. `Catch<A>` is the transformer over `Identity`, and `runCatch` gives its Either.
// A computation is built from a function giving the inner computation
// (`CatchT<M, A>{[] { … }}`); it holds one shared function, `runBase`, giving the computation
// of its base: M itself, except over Identity, where the base is the run loop's `Program`.
//
// A Left stops the rest of a chain, but what the inner computation did before (state
// changes, output, input/output actions) has happened and stays. Only exceptions carried as
// Left are seen: an exception the inner type raises by its own means (a C++ exception inside
// `CatchT` over IO) passes through `catch_` and `generalBracket` untouched, and the release
// step does not run for it.
//
// Over Identity (`Catch`, on Program) and over an inner type whose binds wait for the run
// (IO, the transformers over it), CatchT's binds wait for the run too: each combination makes
// its first part's base computation only when it runs, so chains of any length and
// association, catches and brackets nested to any depth, and the combinators' loops (one
// loop of the base, stopping at the first Left) run in constant stack and linear time. A
// `Catch` runs its whole chain in the run loop when `runCatchT`/`runCatch` is called, and
// gives an Identity only there; the functions of the combinators over it (mapM_, foldM,
// traverse, …) are called as the loop reaches their step, at each run.
//
// `mask` and `uninterruptibleMask` mask nothing (restore is the identity), so a CatchT over
// IO gives no protection against asynchronous exceptions. `generalBracket` runs the release
// only for the outcomes it carries itself, with ExitCaseSuccess or ExitCaseException, never
// ExitCaseAbort. Every class operation ignores its call-site record.
//
// `empty` (and `mzero`) is Left of one shared user-error I/O error with an empty
// description; `fail(message)` is Left of a user error whose description is the message.
// `alt(t, u)` runs u when t gives Left (t's exception is dropped). `many(v)` runs v until it
// gives Left and collects the values: over a v that never gives Left it does not end.
// `some(v)`: v once, then `many(v)`.
//
// `mfix(f)`: the inner mfix; f's handle reads the value of a Right result; read after a Left
// result it stops with ErrorCall "empty mfix argument" (call-site record: one entry "error").
//
// Foldable: the inner structure's Right values in order (Left elements are skipped).
// Traversable: the inner structure traversed, a Left element kept as it is.
// Lifting (`lift`, `liftIO`), `MonadState` and `MonadReader` come from the inner type;
// `MonadWriter` is the inner type's, with `listen` and `pass` leaving a Left alone. Over an
// inner type with all three, `CatchT` is a `MonadRWS` instance (platform::MonadRWS).
#include <type_traits>
#include <utility>
#include <vector>

#include <faultline/Control/Monad/Catch.hpp>
#include <platform/Control/Monad/Trans/Except.hpp>
#include <platform/Control/Monad/Trans/Internal.hpp>
#include <platform/Control/Monad/Trans/RWSClass.hpp>
#include <platform/Data/Foldable.hpp>
#include <platform/Data/Functor/Identity.hpp>
#include <platform/Data/Traversable.hpp>

namespace faultline {

namespace detail {
// Whether a catch transformer over M runs on the run loop's pure base (over Identity).
template <class M>
inline constexpr bool catchOnProgram = std::is_same_v<M, platform::IdentityTag>;
}  // namespace detail

template <class M, class A>
struct CatchT {
  // The computation type the transformer runs on: `Program` over Identity (a chain runs in
  // the run loop and becomes an Identity only at `runCatchT`), M itself otherwise.
  using Base = platform::detail::BaseOf<M>;
  platform::SharedFunction<platform::Apply<Base, Either<SomeException, A>>()> runBase;

  CatchT() = default;
  template <class F>
  CatchT(platform::detail::FromBase, F&& f) : runBase(std::forward<F>(f)) {}
  // From a function giving the inner computation.
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, CatchT> &&
             std::is_invocable_r_v<platform::Apply<M, Either<SomeException, A>>, const std::decay_t<F>&>)
  CatchT(F&& f) : runBase(fromInner(std::decay_t<F>(std::forward<F>(f)))) {}

  // The inner computation; over Identity the whole chain runs now, in the run loop.
  platform::Apply<M, Either<SomeException, A>> runCatchT() const {
    if constexpr (detail::catchOnProgram<M>) return {runBase().run()};
    else return runBase();
  }
  auto operator()() const { return runCatchT(); }

 private:
  template <class F>
  static auto fromInner(F f) {
    if constexpr (detail::catchOnProgram<M>)
      return [f = std::move(f)]() {
        return platform::detail::Inner<M>::template fromUser<Either<SomeException, A>>(f());
      };
    else return f;
  }
};
template <class M>
struct CatchTTag {
  template <class A>
  using apply = CatchT<M, A>;
  using inner = M;
  // The combinators' loop runs as the base's own loop where the base has one (Class.hpp);
  // a Left step stops it and is its value.
  using Shape = platform::detail::Abortable<M, platform::detail::ExceptOps<SomeException>>;
  static constexpr bool ownsState = false, ownsReader = false, ownsWriter = true;
  template <class Fn, class A>
  static auto mapInner(Fn&& f, const CatchT<M, A>& m) {
    return CatchT<M, A>{[f = std::decay_t<Fn>(std::forward<Fn>(f)), m]() { return f(m.runCatchT()); }};
  }
};
template <class A>
using Catch = CatchT<platform::IdentityTag, A>;

template <class M, class A>
auto runCatchT(const CatchT<M, A>& t) {
  return t.runCatchT();
}
template <class A>
Either<SomeException, A> runCatch(const Catch<A>& t) {
  return t.runCatchT().runIdentity;
}
// A CatchT whose inner computation is f applied to t's (possibly over another inner type).
template <class Fn, class M, class A>
auto mapCatchT(Fn f, const CatchT<M, A>& t) {
  using Inner = platform::ResultOf<Fn&, platform::Apply<M, Either<SomeException, A>>>;
  using N = platform::tagOf<Inner>;
  using B = typename platform::elemOf<Inner>::right_type;
  return CatchT<N, B>{[f = std::move(f), t]() { return f(t.runCatchT()); }};
}

namespace detail {
// The exception of empty and mzero, built on first use and shared.
const SomeException& emptyException();
// The exception of fail with a message.
SomeException failException(const String& message);
// Stops with ErrorCall "empty mfix argument".
[[noreturn]] void emptyMfixArgument(std::source_location where = std::source_location::current());

// The output type of a writer computation type.
template <class M>
using WriterOutputOf =
    typename platform::elemOf<decltype(platform::MonadWriter<M>::listen(std::declval<const platform::Apply<M, Unit>&>()))>::second_type;

// The outcome e as a computation of the base (over Identity, handed to the run loop once).
template <class M, class A>
auto yieldCatch(Either<SomeException, A> e) {
  if constexpr (catchOnProgram<M>) return platform::detail::Inner<M>::pure(std::move(e));
  else return platform::Applicative<M>::pure(std::move(e));
}
// `mx >>= k` in the base.
template <class M, class MX, class K>
auto bindBase(MX&& mx, K&& k) {
  if constexpr (catchOnProgram<M>) return platform::detail::Inner<M>::bind(std::forward<MX>(mx), std::forward<K>(k));
  else return platform::Monad<M>::bind(std::forward<MX>(mx), std::forward<K>(k));
}

// The base computation of t, as the first part of a combination: over Identity (Program)
// and over an inner type whose binds wait for the run (IO, the transformers over it), made
// when the combination runs, so that a chain of combinations of any association, or of
// catches nested to any depth, is built one level at a time inside the run loop (constant
// stack); over any other inner type, made now.
template <class M, class A>
auto innerOf(const CatchT<M, A>& t) {
  using R = decltype(t.runBase());
  if constexpr (catchOnProgram<M>) {
    return platform::detail::Inner<M>::defer(t.runBase);
  } else {
    auto make = [t]() { return t.runBase(); };
    if constexpr (requires { R::defer(make); }) {
      return R::defer(std::move(make));
    } else if constexpr (platform::defersBind<M>) {
      return platform::Monad<M>::bind(platform::Applicative<M>::pure(Unit{}), [make](const Unit&) { return make(); });
    } else {
      return make();
    }
  }
}

// The handle f receives from CatchT's mfix: reads the value of the inner result once it is a
// Right.
template <class A>
class CatchFixHandle {
 public:
  explicit CatchFixHandle(platform::FixHandle<Either<SomeException, A>> h) : h_(std::move(h)) {}
  const A& get() const {
    const Either<SomeException, A>& e = h_.get();
    if (e.isLeft()) emptyMfixArgument();
    return e.rightValue();
  }

 private:
  platform::FixHandle<Either<SomeException, A>> h_;
};
}  // namespace detail

}  // namespace faultline

// ---- Functor, applicative, monad -------------------------------------------------------

template <class M, class A>
struct platform::TagOf<faultline::CatchT<M, A>> {
  using type = faultline::CatchTTag<M>;
  using elem = A;
};
// Over Identity (on Program) and over an inner type that defers its binds, CatchT defers
// its binds (its combinators then loop).
template <class M>
inline constexpr bool platform::defersBind<faultline::CatchTTag<M>> =
    faultline::detail::catchOnProgram<M> || platform::defersBind<M>;

template <class M>
struct platform::Functor<faultline::CatchTTag<M>>
    : platform::FunctorBase<faultline::CatchTTag<M>, platform::Functor<faultline::CatchTTag<M>>> {
  template <class Fn, class A>
  static auto fmap(Fn f, const faultline::CatchT<M, A>& t) {
    using B = ResultOf<Fn&, A>;
    using E = Either<SomeException, B>;
    return faultline::CatchT<M, B>(detail::fromBase, [f = std::move(f), t]() {
      return faultline::detail::bindBase<M>(faultline::detail::innerOf(t), [f](const Either<SomeException, A>& e) {
        if (e.isLeft()) return faultline::detail::yieldCatch<M>(E::left(e.leftValue()));
        return faultline::detail::yieldCatch<M>(E::right(f(e.rightValue())));
      });
    });
  }
};

template <class M>
struct platform::Monad<faultline::CatchTTag<M>>
    : platform::MonadBase<faultline::CatchTTag<M>, platform::Monad<faultline::CatchTTag<M>>> {
  // A Left stops the chain: k is not applied.
  template <class A, class K>
  static auto bind(const faultline::CatchT<M, A>& t, K k) {
    using TB = ResultOf<K&, A>;
    using B = elemOf<TB>;
    using E = Either<SomeException, B>;
    return TB(detail::fromBase, [t, k = std::move(k)]() {
      return faultline::detail::bindBase<M>(faultline::detail::innerOf(t), [k](const Either<SomeException, A>& e) {
        if (e.isLeft()) return faultline::detail::yieldCatch<M>(E::left(e.leftValue()));
        return k(e.rightValue()).runBase();
      });
    });
  }
};

template <class M>
struct platform::Applicative<faultline::CatchTTag<M>>
    : platform::ApplicativeBase<faultline::CatchTTag<M>, platform::Applicative<faultline::CatchTTag<M>>> {
  template <class A>
  static auto pure(A&& a) {
    using T = std::decay_t<A>;
    return faultline::CatchT<M, T>(detail::fromBase, [a = T(std::forward<A>(a))]() {
      return faultline::detail::yieldCatch<M>(Either<SomeException, T>::right(a));
    });
  }
  // The first runs first; a Left from it stops before the second.
  template <class Fn, class A, class B>
  static auto liftA2(Fn f, const faultline::CatchT<M, A>& ta, const faultline::CatchT<M, B>& tb) {
    using Tag = faultline::CatchTTag<M>;
    return Monad<Tag>::bind(ta, [f, tb](A a) { return Functor<Tag>::fmap([f, a](B b) { return f(a, std::move(b)); }, tb); });
  }
};

// ---- Alternative, monad-plus, failure ----------------------------------------------------
template <class M>
struct platform::Alternative<faultline::CatchTTag<M>>
    : platform::AlternativeBase<faultline::CatchTTag<M>, platform::Alternative<faultline::CatchTTag<M>>> {
  template <class A>
  static faultline::CatchT<M, A> empty() {
    return {detail::fromBase,
            []() { return faultline::detail::yieldCatch<M>(Either<SomeException, A>::left(faultline::detail::emptyException())); }};
  }
  // u runs only when t gives Left, after t's effects; t's exception is dropped.
  template <class A>
  static faultline::CatchT<M, A> alt(const faultline::CatchT<M, A>& t, const faultline::CatchT<M, A>& u) {
    return {detail::fromBase, [t, u]() {
              return faultline::detail::bindBase<M>(faultline::detail::innerOf(t), [u](const Either<SomeException, A>& e) {
                if (e.isRight()) return faultline::detail::yieldCatch<M>(e);
                return u.runBase();
              });
            }};
  }
  // v once, then many(v) appended behind its value; a Left from the first run is the result.
  template <class A>
  static faultline::CatchT<M, std::vector<A>> some(const faultline::CatchT<M, A>& v) {
    using Tag = faultline::CatchTTag<M>;
    return Applicative<Tag>::liftA2(
        [](A x, std::vector<A> rest) {
          rest.insert(rest.begin(), std::move(x));
          return rest;
        },
        v, many(v));
  }
  // v again and again until it gives Left; Right of the values collected (the exception is
  // dropped). Over a v that never gives Left this does not end.
  template <class A>
  static faultline::CatchT<M, std::vector<A>> many(const faultline::CatchT<M, A>& v) {
    using E = Either<SomeException, std::vector<A>>;
    if constexpr (std::is_same_v<M, platform::IdentityTag>) {
      return {detail::fromBase, [v]() {
        std::vector<A> out;
        for (;;) {
          Either<SomeException, A> e = v.runCatchT().runIdentity;
          if (e.isLeft()) return faultline::detail::yieldCatch<M>(E::right(std::move(out)));
          out.push_back(e.rightValue());
        }
      }};
    } else if constexpr (std::is_same_v<M, platform::IOTag>) {
      return {[v]() {
        return IO<E>([v]() {
          std::vector<A> out;
          for (;;) {
            Either<SomeException, A> e = v.runCatchT().run();
            if (e.isLeft()) return E::right(std::move(out));
            out.push_back(e.rightValue());
          }
        });
      }};
    } else {
      // Other inner types are stepped through their own bind, one run of v a step.
      return {[v]() { return manyFrom(v, std::vector<A>()); }};
    }
  }

 private:
  template <class A>
  static Apply<M, Either<SomeException, std::vector<A>>> manyFrom(const faultline::CatchT<M, A>& v, std::vector<A> acc) {
    using E = Either<SomeException, std::vector<A>>;
    return Monad<M>::bind(v.runCatchT(), [v, acc = std::move(acc)](const Either<SomeException, A>& e) mutable
                                             -> Apply<M, E> {
      if (e.isLeft()) return faultline::detail::yieldCatch<M>(E::right(std::move(acc)));
      acc.push_back(e.rightValue());
      return manyFrom(v, std::move(acc));
    });
  }
};
template <class M>
struct platform::MonadPlus<faultline::CatchTTag<M>> {
  static constexpr bool isInstance = true;
  template <class A>
  static auto mzero() {
    return Alternative<faultline::CatchTTag<M>>::template empty<A>();
  }
  template <class A>
  static auto mplus(const faultline::CatchT<M, A>& t, const faultline::CatchT<M, A>& u) {
    return Alternative<faultline::CatchTTag<M>>::alt(t, u);
  }
};
template <class M>
struct platform::MonadFail<faultline::CatchTTag<M>> {
  template <class A>
  static faultline::CatchT<M, A> fail(const String& message) {
    return {detail::fromBase, [e = faultline::detail::failException(message)]() {
              return faultline::detail::yieldCatch<M>(Either<SomeException, A>::left(e));
            }};
  }
};

// ---- Fixed point, lifting ----------------------------------------------------------------
template <class M>
struct platform::MonadFix<faultline::CatchTTag<M>> {
  template <class A, class Fn>
  static faultline::CatchT<M, A> mfix(Fn f) {
    return {[f]() {
      return MonadFix<M>::template mfix<Either<SomeException, A>>(
          [f](FixHandle<Either<SomeException, A>> h) { return f(faultline::detail::CatchFixHandle<A>(std::move(h))).runCatchT(); });
    }};
  }
};
template <class M>
struct platform::MonadTrans<faultline::CatchTTag<M>> {
  template <class MA>
  static auto lift(MA&& m) {
    using A = elemOf<MA>;
    return faultline::CatchT<M, A>{[mk = faultline::detail::producer<M>(std::forward<MA>(m))]() {
      return Monad<M>::bind(mk(), [](A a) { return Applicative<M>::pure(Either<SomeException, A>::right(std::move(a))); });
    }};
  }
};

// ---- Writer --------------------------------------------------------------------------------
template <class M>
  requires platform::MonadWriter<M>::isInstance
struct platform::MonadWriter<faultline::CatchTTag<M>> {
  static constexpr bool isInstance = true;
  template <class W>
  static auto tell(W&& w) {
    return MonadTrans<faultline::CatchTTag<M>>::lift(MonadWriter<M>::tell(std::forward<W>(w)));
  }
  template <class P>
  static auto writer(P&& p) {
    return MonadTrans<faultline::CatchTTag<M>>::lift(MonadWriter<M>::writer(std::forward<P>(p)));
  }
  // A Left is given back alone (what was written stays written); Right a gives (a, output).
  template <class A>
  static auto listen(const faultline::CatchT<M, A>& t) {
    using Listened = decltype(MonadWriter<M>::listen(t.runCatchT()));
    using W = typename elemOf<Listened>::second_type;
    using E = Either<SomeException, std::pair<A, W>>;
    return faultline::CatchT<M, std::pair<A, W>>{[t]() {
      return Functor<M>::fmap(
          [](std::pair<Either<SomeException, A>, W> p) {
            if (p.first.isLeft()) return E::left(p.first.leftValue());
            return E::right(std::pair<A, W>(p.first.rightValue(), std::move(p.second)));
          },
          MonadWriter<M>::listen(t.runCatchT()));
    }};
  }
  // Right (a, f): f applied to the output; a Left leaves the output unchanged.
  template <class A, class Fn>
  static auto pass(const faultline::CatchT<M, std::pair<A, Fn>>& t) {
    using E = Either<SomeException, A>;
    using W = faultline::detail::WriterOutputOf<M>;
    using Id = std::function<W(const W&)>;
    return faultline::CatchT<M, A>{[t]() {
      return MonadWriter<M>::pass(Functor<M>::fmap(
          [](const Either<SomeException, std::pair<A, Fn>>& e) {
            if (e.isLeft()) return std::pair<E, Id>(E::left(e.leftValue()), Id([](const W& w) { return w; }));
            return std::pair<E, Id>(E::right(e.rightValue().first), Id(e.rightValue().second));
          },
          t.runCatchT()));
    }};
  }
};

// ---- Foldable, traversable ----------------------------------------------------------------
template <class M>
  requires platform::Foldable<M>::isInstance
struct platform::Foldable<faultline::CatchTTag<M>>
    : platform::FoldableBase<faultline::CatchTTag<M>, platform::Foldable<faultline::CatchTTag<M>>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const faultline::CatchT<M, A>& t) {
    return Foldable<M>::foldr(
        [&f](const Either<SomeException, A>& e, B acc) { return e.isRight() ? f(e.rightValue(), std::move(acc)) : std::move(acc); },
        std::move(z), t.runCatchT());
  }
  template <class A, class V>
  static void walk(const faultline::CatchT<M, A>& t, V&& visit) {
    Foldable<M>::walk(t.runCatchT(), [&visit](const Either<SomeException, A>& e) { return e.isRight() ? visit(e.rightValue()) : true; });
  }
};
template <class M>
  requires platform::Traversable<M>::isInstance
struct platform::Traversable<faultline::CatchTTag<M>>
    : platform::TraversableBase<faultline::CatchTTag<M>, platform::Traversable<faultline::CatchTTag<M>>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const faultline::CatchT<M, A>& t) {
    using B = elemOf<ResultOf<Fn&, const A&>>;
    using E = Either<SomeException, B>;
    auto inner = Traversable<M>::template traverse<G>(
        [&f](const Either<SomeException, A>& e) {
          if (e.isLeft()) return Applicative<G>::pure(E::left(e.leftValue()));
          return Functor<G>::fmap([](B b) { return E::right(std::move(b)); }, f(e.rightValue()));
        },
        t.runCatchT());
    return Functor<G>::fmap(
        [](auto structure) { return faultline::CatchT<M, B>{[structure = std::move(structure)]() { return structure; }}; },
        std::move(inner));
  }
};

namespace faultline {

// ---- Throw, catch, mask ----------------------------------------------------------------------
template <class M>
struct MonadThrow<CatchTTag<M>> {
  static constexpr bool isInstance = true;
  // Left of toException(e); nothing is raised.
  template <class A, class E>
  static CatchT<M, A> throwM(const CallStack&, const E& e) {
    return {platform::detail::fromBase,
            [s = platform::toException(e)]() { return detail::yieldCatch<M>(Either<SomeException, A>::left(s)); }};
  }
};
template <class M>
struct MonadCatch<CatchTTag<M>> {
  static constexpr bool isInstance = true;
  // A Right, or a Left whose exception is not an E, is given back unchanged.
  template <class E, class A, class H>
  static CatchT<M, A> catch_(const CallStack&, const CatchT<M, A>& body, H handler) {
    return {platform::detail::fromBase, [body, handler = std::move(handler)]() {
              return detail::bindBase<M>(detail::innerOf(body), [handler](const Either<SomeException, A>& e) {
                if (e.isRight()) return detail::yieldCatch<M>(e);
                std::optional<E> x = platform::fromException<E>(e.leftValue());
                if (!x) return detail::yieldCatch<M>(e);
                return handler(std::as_const(*x)).runBase();
              });
            }};
  }
};
template <class M>
struct MonadMask<CatchTTag<M>> {
  static constexpr bool isInstance = true;
  using Restore = IdentityRestore;
  template <class F>
  static auto mask(const CallStack&, F&& f) {
    return f(IdentityRestore{});
  }
  template <class F>
  static auto uninterruptibleMask(const CallStack&, F&& f) {
    return f(IdentityRestore{});
  }
  // A Left from acquire stops everything; a Left from the use step runs the release with
  // ExitCaseException and stays the result unless the release gives its own Left; a Right b
  // runs the release with ExitCaseSuccess b.
  template <class A, class Rel, class Use>
  static auto generalBracket(const CallStack&, const CatchT<M, A>& acquire, Rel release, Use use) {
    using B = platform::elemOf<std::invoke_result_t<Use&, const A&>>;
    using C = platform::elemOf<std::invoke_result_t<Rel&, const A&, const ExitCase<B>&>>;
    using EB = Either<SomeException, B>;
    using EC = Either<SomeException, C>;
    using Out = Either<SomeException, std::pair<B, C>>;
    return CatchT<M, std::pair<B, C>>(platform::detail::fromBase, [acquire, release, use]() {
      return detail::bindBase<M>(detail::innerOf(acquire), [release, use](const Either<SomeException, A>& r) {
        if (r.isLeft()) return detail::yieldCatch<M>(Out::left(r.leftValue()));
        const A resource = r.rightValue();
        return detail::bindBase<M>(use(resource).runBase(), [release, resource](const EB& b) {
          if (b.isLeft()) {
            return detail::bindBase<M>(release(resource, ExitCase<B>::exception(b.leftValue())).runBase(), [b](const EC& c) {
              return detail::yieldCatch<M>(Out::left(c.isLeft() ? c.leftValue() : b.leftValue()));
            });
          }
          return detail::bindBase<M>(release(resource, ExitCase<B>::success(b.rightValue())).runBase(), [b](const EC& c) {
            if (c.isLeft()) return detail::yieldCatch<M>(Out::left(c.leftValue()));
            return detail::yieldCatch<M>(Out::right(std::pair<B, C>(b.rightValue(), c.rightValue())));
          });
        });
      });
    });
  }
};

}  // namespace faultline
