#pragma once
// The catch transformer `CatchT<M, A>`: throwing and catching without the platform's
// exception machinery. `runCatchT()` gives the inner computation, whose result is
// `Either<SomeException, A>`: Right of a value, or Left of the exception the computation
// ended with. `Catch<A>` is the transformer over `Identity`, and `runCatch` gives its Either.
// A computation is built from a function giving the inner computation
// (`CatchT<M, A>{[] { … }}`); it holds one shared function, `runBase`, giving the computation
// of its base: M itself, except over Identity, where the base is the run loop's `Program` (and
// where an outcome known when the computation is made is carried as it is, see detail::Known).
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

// Known outcomes over Identity held in the computation itself (no shared function made for
// them): those whose value type is small and trivially copyable (a Left, an exception, is a
// shared pointer).
template <class A>
inline constexpr bool heldInPlace = std::is_trivially_copyable_v<A> && sizeof(A) <= 16;
// The base function of a catch computation over Identity: a shared function, or, for a small
// known outcome, the outcome itself (calling it gives the outcome as a base computation).
template <class A>
struct CatchRun {
  using E = Either<SomeException, A>;
  using Fn = platform::SharedFunction<platform::Program<E>()>;
  Fn fn;
  std::optional<E> held;

  CatchRun() = default;
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, CatchRun> && std::is_invocable_v<const std::decay_t<F>&>)
  CatchRun(F&& f) : fn(std::forward<F>(f)) {}
  explicit CatchRun(E e) : held(std::move(e)) {}
  platform::Program<E> operator()() const {
    if (held) return platform::detail::Inner<platform::IdentityTag>::pure(*held);
    return fn();
  }
  explicit operator bool() const noexcept { return held.has_value() || static_cast<bool>(fn); }
};

// A base function whose outcome is known when the computation is made (pure, throwM, fail,
// empty, and what the combinations give for such an outcome without calling anything of the
// caller's): calling it gives the outcome as a base computation run once, and a `CatchT`
// built from one reads the outcome without running anything (`CatchT::known`).
template <class M, class A>
struct Known {
  Either<SomeException, A> outcome;
  auto operator()() const {
    if constexpr (catchOnProgram<M>) return platform::detail::Inner<M>::pure(outcome);
    else return platform::Applicative<M>::pure(outcome);
  }
};
template <class F>
inline constexpr bool isKnown = false;
template <class M, class A>
inline constexpr bool isKnown<Known<M, A>> = true;

// Over Identity, how many base computations this thread is making inside one another (a
// combination making its first part's base computation in place, a continuation applied in
// place). Up to the limit they are made by plain nested calls, which for short chains costs
// what nested function calls cost; past it, the next one is deferred to the run loop, which
// makes it from its own shallow stack (where the count is back to what it was when the run
// started), so the thread's stack never holds more than the limit's worth of such calls.
inline thread_local int catchNesting = 0;
inline constexpr int catchNestingLimit = 64;
struct CatchNestingScope {
  CatchNestingScope() noexcept { ++catchNesting; }
  ~CatchNestingScope() { --catchNesting; }
  CatchNestingScope(const CatchNestingScope&) = delete;
  CatchNestingScope& operator=(const CatchNestingScope&) = delete;
};
// make() (a base computation over Identity) made now, or, past the limit, a copy of make
// deferred to the run loop (so make must hold what it uses).
template <class Make>
auto nowOrLater(const Make& make) {
  if (catchNesting < catchNestingLimit) {
    CatchNestingScope nested;
    return make();
  }
  return platform::detail::Inner<platform::IdentityTag>::defer(Make(make));
}
}  // namespace detail

template <class M, class A>
struct CatchT {
  // The computation type the transformer runs on: `Program` over Identity (a chain runs in
  // the run loop and becomes an Identity only at `runCatchT`), M itself otherwise.
  using Base = platform::detail::BaseOf<M>;
  std::conditional_t<detail::catchOnProgram<M>, detail::CatchRun<A>,
                     platform::SharedFunction<platform::Apply<Base, Either<SomeException, A>>()>>
      runBase;

  CatchT() = default;
  template <class F>
  CatchT(platform::detail::FromBase, F&& f) : runBase(runOf(std::forward<F>(f))) {
    if constexpr (detail::isKnown<std::decay_t<F>> && !heldInPlace<std::decay_t<F>>)
      known_ = &shared().template target<std::decay_t<F>>()->outcome;
  }
  // From a function giving the inner computation.
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, CatchT> &&
             std::is_invocable_r_v<platform::Apply<M, Either<SomeException, A>>, const std::decay_t<F>&>)
  CatchT(F&& f) : runBase(fromInner(std::decay_t<F>(std::forward<F>(f)))) {}

  // The inner computation; over Identity the whole chain runs now, in the run loop.
  platform::Apply<M, Either<SomeException, A>> runCatchT() const {
    if constexpr (detail::catchOnProgram<M>) {
      if (const auto* e = known()) return {*e};
      return {runBase().run()};
    } else {
      return runBase();
    }
  }
  auto operator()() const { return runCatchT(); }

  // The outcome, when it was known as the computation was made (see detail::Known); null
  // otherwise. It lives in runBase (held in place, or in its shared function).
  const Either<SomeException, A>* known() const noexcept {
    if constexpr (detail::catchOnProgram<M>) {
      if (runBase.held) return &*runBase.held;
      return runBase.fn ? known_ : nullptr;
    } else {
      return runBase ? known_ : nullptr;
    }
  }

 private:
  const Either<SomeException, A>* known_ = nullptr;
  const auto& shared() const noexcept {
    if constexpr (detail::catchOnProgram<M>) return runBase.fn;
    else return runBase;
  }
  // Whether a base function F is a known outcome held in the computation itself.
  template <class F>
  static constexpr bool heldInPlace = detail::catchOnProgram<M> && detail::isKnown<F> && detail::heldInPlace<A>;
  template <class F>
  static decltype(auto) runOf(F&& f) {
    if constexpr (heldInPlace<std::decay_t<F>>) return detail::CatchRun<A>(Either<SomeException, A>(std::forward<F>(f).outcome));
    else return std::forward<F>(f);
  }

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
    return nowOrLater(t.runBase);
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

// What a combination over Identity does with its first part's outcome: either an outcome of
// its own at once (`done`), or a computation to continue with (`next`).
template <class B>
struct CatchNext {
  std::optional<Either<SomeException, B>> done;
  CatchT<platform::IdentityTag, B> next;
};
// A combination over Identity as one node of the run loop: `first` runs, then f sees its
// outcome; an outcome f gives at once, or the known outcome of the computation it gives, goes
// straight to the slot, without a program made for it.
template <class A, class B, class F>
class CatchStepNode final : public platform::runloop::Node {
 public:
  CatchStepNode(platform::Program<Either<SomeException, A>> first, F f) : first_(std::move(first)), f_(std::move(f)) {}
  const platform::runloop::Node* eval(platform::runloop::Machine& m) const override {
    m.push(this);
    return first_.root();
  }
  const platform::runloop::Node* resume(platform::runloop::Machine& m, void*) const override {
    CatchNext<B> n = f_(m.slot.take<Either<SomeException, A>>());
    if (n.done) {
      m.slot.put<Either<SomeException, B>>(std::move(*n.done));
      return nullptr;
    }
    if (const auto* e = n.next.known()) {
      m.slot.put<Either<SomeException, B>>(*e);
      return nullptr;
    }
    return m.adopt(platform::runloop::releaseProgram(n.next.runBase()));  // this node may be gone from here on
  }

 private:
  platform::Program<Either<SomeException, A>> first_;
  F f_;
};
// t's outcome handed to f in the run loop (t's base computation made as innerOf makes it).
template <class B, class A, class F>
platform::Program<Either<SomeException, B>> stepOn(const CatchT<platform::IdentityTag, A>& t, F f) {
  return platform::Program<Either<SomeException, B>>(new CatchStepNode<A, B, F>(innerOf(t), std::move(f)));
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
    if constexpr (faultline::detail::catchOnProgram<M>) {
      if (const auto* e = t.known()) {
        if (e->isLeft()) return faultline::CatchT<M, B>(detail::fromBase, faultline::detail::Known<M, B>{E::left(e->leftValue())});
        return faultline::CatchT<M, B>(detail::fromBase, [f = std::move(f), t]() {
          return faultline::detail::yieldCatch<M>(E::right(f(t.known()->rightValue())));
        });
      }
    }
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
    if constexpr (faultline::detail::catchOnProgram<M>) {
      // On a known outcome: a Left stays (k is not applied); on a Right, k is applied when
      // the computation runs, its base computation made in place within the limit.
      if (const auto* e = t.known()) {
        if (e->isLeft()) return TB(detail::fromBase, faultline::detail::Known<M, B>{E::left(e->leftValue())});
        return TB(detail::fromBase, [t, k = std::move(k)]() {
          return faultline::detail::nowOrLater([t, k]() { return k(t.known()->rightValue()).runBase(); });
        });
      }
    }
    if constexpr (faultline::detail::catchOnProgram<M>) {
      return TB(detail::fromBase, [t, k = std::move(k)]() {
        return faultline::detail::stepOn<B>(t, [k](Either<SomeException, A> e) {
          if (e.isLeft()) return faultline::detail::CatchNext<B>{E::left(std::move(e).leftValue()), {}};
          return faultline::detail::CatchNext<B>{std::nullopt, k(e.rightValue())};
        });
      });
    }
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
    if constexpr (faultline::detail::catchOnProgram<M>) {
      return faultline::CatchT<M, T>(detail::fromBase,
                                     faultline::detail::Known<M, T>{Either<SomeException, T>::right(T(std::forward<A>(a)))});
    } else {
      return faultline::CatchT<M, T>(detail::fromBase, [a = T(std::forward<A>(a))]() {
        return faultline::detail::yieldCatch<M>(Either<SomeException, T>::right(a));
      });
    }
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
    if constexpr (faultline::detail::catchOnProgram<M>)
      return {detail::fromBase, faultline::detail::Known<M, A>{Either<SomeException, A>::left(faultline::detail::emptyException())}};
    return {detail::fromBase,
            []() { return faultline::detail::yieldCatch<M>(Either<SomeException, A>::left(faultline::detail::emptyException())); }};
  }
  // u runs only when t gives Left, after t's effects; t's exception is dropped.
  template <class A>
  static faultline::CatchT<M, A> alt(const faultline::CatchT<M, A>& t, const faultline::CatchT<M, A>& u) {
    if constexpr (faultline::detail::catchOnProgram<M>) {
      if (const auto* e = t.known()) return e->isRight() ? t : u;
    }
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
    if constexpr (faultline::detail::catchOnProgram<M>)
      return {detail::fromBase, faultline::detail::Known<M, A>{Either<SomeException, A>::left(faultline::detail::failException(message))}};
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
    if constexpr (detail::catchOnProgram<M>)
      return {platform::detail::fromBase, detail::Known<M, A>{Either<SomeException, A>::left(platform::toException(e))}};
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
    if constexpr (detail::catchOnProgram<M>) {
      // On a known outcome: a Right, or a Left that is not an E, is the body itself; the
      // handler is applied to an E when the computation runs, its base computation made in
      // place within the limit.
      if (const auto* e = body.known()) {
        if (e->isRight() || !platform::fromException<E>(e->leftValue())) return body;
        return {platform::detail::fromBase, [body, handler = std::move(handler)]() {
                  return detail::nowOrLater([body, handler]() {
                    std::optional<E> x = platform::fromException<E>(body.known()->leftValue());
                    return handler(std::as_const(*x)).runBase();
                  });
                }};
      }
    }
    if constexpr (detail::catchOnProgram<M>) {
      return {platform::detail::fromBase, [body, handler = std::move(handler)]() {
                return detail::stepOn<A>(body, [handler](Either<SomeException, A> e) {
                  if (e.isRight()) return detail::CatchNext<A>{std::move(e), {}};
                  std::optional<E> x = platform::fromException<E>(e.leftValue());
                  if (!x) return detail::CatchNext<A>{std::move(e), {}};
                  return detail::CatchNext<A>{std::nullopt, handler(std::as_const(*x))};
                });
              }};
    }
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
