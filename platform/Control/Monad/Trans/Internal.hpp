#pragma once
// How the transformers run over their inner computation type (the machinery of State.hpp,
// Reader.hpp, Writer.hpp, RWS.hpp, Except.hpp, Maybe.hpp, Identity.hpp and Cont.hpp).
//
// A transformer computation holds one shared function, `runBase`, from its inputs (an
// environment, a state, the output so far, a continuation) to a computation of its *base*
// type: the inner type itself, except over `Identity`, where the base is `Program`, so that
// State, Reader, Writer, RWS, Except and Cont run their chains in the run loop and give an
// `Identity` only at their run functions (`runState`, `runReader`, …).
//
// Every combination (bind, fmap, liftA2, local, listen, …) builds its base computation in
// O(1): where it needs the base computation of a part, it defers making it to the moment the
// base computation runs (`Inner::defer`), and the continuation of a bind makes the next
// part's base computation only when it is called. Over a run-loop base (Program, IO, ST) a
// chain of binds of any length and association then unfolds inside the run loop one level
// at a time: constant thread stack, time linear in the chain, and a loop through bind (a
// continuation that returns the next step) runs in constant memory. Over another
// transformer the same holds level by level; over a base whose bind runs at once (optional
// values, Either) the chain nests as that base's own binds do.
//
// The base computation made by one call of `runBase` is run once (it moves its state and
// its values along instead of copying them). The run functions, which hand a computation to
// the caller, wrap it in a computation that calls `runBase` afresh at each run, so what they
// return can run any number of times.
//
// A transformer's output (WriterT, RWST) is threaded like a state: each part appends its
// output to the output so far (moved, appended in place for vectors, strings, maps and
// sets), so a chain of n `tell`s costs O(total output), whatever the association; since
// the combination is associative, the result is the one of combining each part's output
// with the rest's.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Control/Monad.hpp>
#include <platform/Control/Monad/Callable.hpp>
#include <platform/Control/Monad/IO.hpp>
#include <platform/Control/Monad/Loop.hpp>
#include <platform/Control/Monad/Program.hpp>
#include <platform/Control/Monad/RunLoop.hpp>
#include <platform/Control/Monad/ST.hpp>
#include <platform/Data/Functor/Identity.hpp>
#include <platform/Data/Unit.hpp>

namespace platform::detail {

// Marks the construction of a transformer computation from its base function.
struct FromBase {
  explicit FromBase() = default;
};
inline constexpr FromBase fromBase{};

// The environment of a reader, shared by every part of one run.
template <class R>
using EnvPtr = std::shared_ptr<const R>;

// The computation types that are programs of the run loop.
template <class M>
inline constexpr bool runLoopBase = false;
template <>
inline constexpr bool runLoopBase<ProgramTag> = true;
template <>
inline constexpr bool runLoopBase<IOTag> = true;
template <class S>
inline constexpr bool runLoopBase<STTag<S>> = true;
template <class S>
inline constexpr bool runLoopBase<LazySTTag<S>> = true;

template <class M>
struct BaseOfT {
  using type = M;
};
template <>
struct BaseOfT<IdentityTag> {
  using type = ProgramTag;
};
// The computation type a transformer over M runs on.
template <class M>
using BaseOf = typename BaseOfT<M>::type;

// A value handed to the run loop once: moved into the slot, not copied.
template <class A>
class TakeNode final : public runloop::Node {
 public:
  explicit TakeNode(A a) : value_(std::move(a)) {}
  const runloop::Node* eval(runloop::Machine& m) const override {
    m.slot.put<A>(std::move(value_));
    return nullptr;
  }

 private:
  mutable A value_;
};

// Runs a program shared by several computations: its nodes are evaluated in the current
// run (no nested run), the frame keeping this node, and so the program, alive meanwhile.
template <class T>
class SharedRunNode final : public runloop::Node {
 public:
  explicit SharedRunNode(std::shared_ptr<const T> p) noexcept : p_(std::move(p)) {}
  const runloop::Node* eval(runloop::Machine& m) const override {
    m.push(this);
    if constexpr (requires { p_->root(); }) return p_->root();
    else return p_->program().root();
  }
  const runloop::Node* resume(runloop::Machine&, void*) const override { return nullptr; }

 private:
  std::shared_ptr<const T> p_;
};

// What a transformer over M does with computations of its base.
template <class M>
struct Inner {
  using Base = BaseOf<M>;
  static constexpr bool overIdentity = std::is_same_v<M, IdentityTag>;
  template <class X>
  using In = Apply<Base, X>;

  // The value, as a base computation run once.
  template <class X>
  static In<X> pure(X x) {
    if constexpr (runLoopBase<Base>) return In<X>(Program<X>(new TakeNode<X>(std::move(x))));
    else return Applicative<Base>::pure(std::move(x));
  }
  // The base computation make() gives, made when it runs (make is called once).
  template <class Make>
  static auto defer(Make make) {
    using MX = std::decay_t<std::invoke_result_t<Make&>>;
    if constexpr (runLoopBase<Base>) {
      using X = runloop::ProgramValue<MX>;
      return In<X>(Program<X>::defer(std::move(make)));
    } else if constexpr (defersBind<Base>) {
      return MX(Monad<Base>::bind(Applicative<Base>::pure(Unit{}),
                                  [h = std::make_shared<Make>(std::move(make))](Unit) { return (*h)(); }));
    } else {
      return MX(make());
    }
  }
  template <class MX, class K>
  static auto bind(MX mx, K k) {
    if constexpr (runLoopBase<Base>) {
      auto p = runloop::bind(runloop::programOf(std::move(mx)), std::move(k));
      return In<typename decltype(p)::value_type>(std::move(p));
    } else {
      return Monad<Base>::bind(std::move(mx), shareCallable(std::move(k)));
    }
  }
  template <class F, class MX>
  static auto map(F f, MX mx) {
    if constexpr (runLoopBase<Base>) {
      auto p = runloop::map(runloop::programOf(std::move(mx)), std::move(f));
      return In<typename decltype(p)::value_type>(std::move(p));
    } else {
      return Functor<Base>::fmap(shareCallable(std::move(f)), std::move(mx));
    }
  }
  // A computation of the caller's inner type as a base computation.
  template <class X, class MX>
  static In<X> fromUser(MX&& mx) {
    if constexpr (overIdentity) {
      Identity<X> r = std::forward<MX>(mx);
      return pure(std::move(r.runIdentity));
    } else {
      return In<X>(std::forward<MX>(mx));
    }
  }
  // What a run function gives for run(args...): over Identity its value, now; otherwise a
  // computation of the inner type that calls run(args...) afresh each time it runs.
  template <class Run, class... Args>
  static auto boundary(const Run& run, Args... args) {
    using MX = std::decay_t<std::invoke_result_t<const Run&, Args&...>>;
    using X = typename TagOf<MX>::elem;
    if constexpr (overIdentity) {
      return Identity<X>{run(std::move(args)...).run()};
    } else {
      auto make = [run, args...]() { return run(args...); };
      if constexpr (runLoopBase<M>) return Apply<M, X>(Program<X>::defer(std::move(make)));
      else if constexpr (defersBind<M>) return Apply<M, X>(Monad<M>::bind(Applicative<M>::pure(Unit{}), [make](Unit) { return make(); }));
      else return Apply<M, X>(make());
    }
  }
};

// ---- Outputs ----
// acc <> w, in place where the type allows it.
template <class W, class V>
void appendOutput(W& acc, V&& w) {
  if constexpr (requires { typename W::value_type; requires std::is_same_v<W, std::vector<typename W::value_type>>; }) {
    if (acc.empty()) acc = std::forward<V>(w);
    else if constexpr (std::is_rvalue_reference_v<V&&>) acc.insert(acc.end(), std::make_move_iterator(w.begin()), std::make_move_iterator(w.end()));
    else acc.insert(acc.end(), w.begin(), w.end());
  } else if constexpr (requires { typename W::value_type; requires std::is_same_v<W, std::basic_string<typename W::value_type>>; }) {
    acc += w;
  } else if constexpr (requires { typename W::key_type; requires std::is_same_v<W, std::set<typename W::key_type, typename W::key_compare>> ||
                                  std::is_same_v<W, std::map<typename W::key_type, typename W::mapped_type, typename W::key_compare>>; }) {
    acc.insert(w.begin(), w.end());  // left-biased: the keys already there stay
  } else {
    acc = Semigroup<W>::sappend(acc, w);
  }
}

// Where the state or the output sits in a threaded value: the value itself (StateT's state,
// WriterT's output), or a part of it (RWST's pair of state and output).
struct Whole {
  template <class T>
  static T& part(T& t) {
    return t;
  }
};
template <std::size_t I>
struct Nth {
  template <class T>
  static auto& part(T& t) {
    return std::get<I>(t);
  }
};
// listen's pairing: the value with the output, the output appended as it is.
struct Heard {
  template <class A, class W>
  std::pair<std::pair<A, W>, W> operator()(A a, W w) const {
    std::pair<A, W> heard(std::move(a), w);
    return {std::move(heard), std::move(w)};
  }
};
// pass's: the value, and the output changed by the function beside it.
struct Passed {
  template <class A, class Fn, class W>
  std::pair<A, W> operator()(std::pair<A, Fn> af, W w) const {
    W changed = af.second(std::move(w));
    return {std::move(af.first), std::move(changed)};
  }
};
// The five functions of a loop (Loop.hpp), shared by every run of a transformer's loop.
template <class Start, class StepF, class More, class Absorb, class Finish>
struct SharedLoop {
  Start start;
  StepF step;
  More more;
  Absorb absorb;
  Finish finish;
};
template <class... Fs>
auto shareLoop(Fs... fs) {
  return std::make_shared<const SharedLoop<Fs...>>(SharedLoop<Fs...>{std::move(fs)...});
}
// A value given once to the loop's start.
template <class T>
struct Handover {
  mutable T value;
  T take() const { return std::move(value); }
};

// A base function whose pair is computed at once from its inputs (pure, get, put, state, tell,
// writer): `fn` gives the pair, and calling the base function gives it as a base computation
// run once. A computation built from one can also be run without any base computation (a
// StateT step in the loop below).
template <class M, class G>
struct AtOnce {
  G fn;
  template <class... Xs>
  auto operator()(Xs&&... xs) const {
    return Inner<M>::pure(fn(std::forward<Xs>(xs)...));
  }
};
template <class M, class G>
AtOnce<M, G> atOnce(G g) {
  return AtOnce<M, G>{std::move(g)};
}
template <class F>
inline constexpr bool isAtOnce = false;
template <class M, class G>
inline constexpr bool isAtOnce<AtOnce<M, G>> = true;

// The combinators' loop of a transformer that threads T alone (StateT) over a run-loop base,
// as one node: the threaded value and the caller's accumulator in the frame's data. A step
// computed at once from T (`immediate()`, see AtOnce) is applied in place, without a base
// computation, a frame or a pass through the machine; any other step's base computation is
// made from T and run by the machine, which hands its pair back to `resume`. The calls of
// start, more, step, absorb and finish, and of each step's function, come in the order and
// at the points of the generic loop (each step made when the one before has given its value).
template <class Fns, class Step, class R, class T, class UAcc>
class ThreadedLoopNode final : public runloop::Node {
  struct Acc {
    UAcc user;
    T t;
    std::size_t i;
  };

 public:
  ThreadedLoopNode(std::shared_ptr<const Fns> fns, T t) : fns_(std::move(fns)), start_{std::move(t)} {}
  const runloop::Node* eval(runloop::Machine& m) const override {
    std::unique_ptr<Acc> acc(new Acc{fns_->start(), start_.take(), 0});
    return next(m, std::move(acc));
  }
  const runloop::Node* resume(runloop::Machine& m, void* data) const override {
    std::unique_ptr<Acc> acc(static_cast<Acc*>(data));
    absorb(*acc, m.slot.take<std::pair<Step, T>>());
    return next(m, std::move(acc));
  }
  void dropData(void* data) const noexcept override { delete static_cast<Acc*>(data); }

 private:
  void absorb(Acc& a, std::pair<Step, T> x) const {
    a.t = std::move(x.second);
    fns_->absorb(a.user, a.i, std::move(x.first));
    ++a.i;
  }
  const runloop::Node* next(runloop::Machine& m, std::unique_ptr<Acc> acc) const {
    for (;;) {
      if (!fns_->more(std::as_const(acc->user), acc->i)) {
        std::pair<R, T> r(fns_->finish(std::move(acc->user)), std::move(acc->t));
        m.slot.put<std::pair<R, T>>(std::move(r));
        return nullptr;
      }
      decltype(auto) step = fns_->step(acc->user, acc->i);
      if (step.immediate()) {
        absorb(*acc, step.runImmediate(std::move(acc->t)));
        continue;
      }
      runloop::Node* root = runloop::releaseProgram(step.runBase(std::move(acc->t)));
      m.push(this, acc.release());
      return m.adopt(root);
    }
  }
  std::shared_ptr<const Fns> fns_;
  Handover<T> start_;
};

// ---- Threaded: base computations (const Env&..., T) -> Base<pair<A, T>> ----
// StateT (T the state), WriterT (T the output so far), RWST (T the pair of both, Env the
// environment). Each function gives the `runBase` of the result.
template <class M, class T, class... Env>
struct Threaded {
  using I = Inner<M>;
  template <class A>
  using Out = typename I::template In<std::pair<A, T>>;
  template <class Run>
  static auto later(Run run, const Env&... e, T t) {
    return I::defer([run = std::move(run), e..., t = std::move(t)]() mutable { return run(e..., std::move(t)); });
  }

  template <class A>
  static auto pure(A a) {
    return atOnce<M>([a = std::move(a)](const Env&..., T t) { return std::pair<A, T>(a, std::move(t)); });
  }
  template <class A, class B, class F, class Run>
  static auto map(F f, Run run) {
    return [f = shareCallable(std::move(f)), run = std::move(run)](const Env&... e, T t) {
      return I::map([f](std::pair<A, T> p) { return std::pair<B, T>(f(std::move(p.first)), std::move(p.second)); },
                    later(run, e..., std::move(t)));
    };
  }
  template <class A, class K, class Run>
  static auto bind(Run run, K k) {
    return [run = std::move(run), k = shareCallable(std::move(k))](const Env&... e, T t) {
      return I::bind(later(run, e..., std::move(t)),
                     [k, e...](std::pair<A, T> p) { return k(std::move(p.first)).runBase(e..., std::move(p.second)); });
    };
  }
  // Runs the first, then the second, and combines their values (the first moved along).
  template <class A, class B, class C, class F, class RunA, class RunB>
  static auto liftA2(F f, RunA ra, RunB rb) {
    return [f = shareCallable(std::move(f)), ra = std::move(ra), rb = std::move(rb)](const Env&... e, T t) {
      return I::bind(later(ra, e..., std::move(t)), [f, rb, e...](std::pair<A, T> x) {
        return I::map(
            [f, a = std::move(x.first)](std::pair<B, T> y) mutable {
              return std::pair<C, T>(f(std::move(a), std::move(y.first)), std::move(y.second));
            },
            rb(e..., std::move(x.second)));
      });
    };
  }
  template <class A, class MK>
  static auto lift(MK mk) {
    return [mk = std::move(mk)](const Env&..., T t) {
      return I::map([t = std::move(t)](A a) mutable { return std::pair<A, T>(std::move(a), std::move(t)); },
                    I::template fromUser<A>(mk()));
    };
  }

  // The state part: get, put, state.
  template <class L, class S>
  static auto get() {
    return atOnce<M>([](const Env&..., T t) {
      S s = L::part(t);
      return std::pair<S, T>(std::move(s), std::move(t));
    });
  }
  template <class L, class S>
  static auto put(S next) {
    return atOnce<M>([next = std::move(next)](const Env&..., T t) {
      L::part(t) = next;
      return std::pair<Unit, T>(Unit{}, std::move(t));
    });
  }
  template <class L, class A, class F>
  static auto state(F f) {
    return atOnce<M>([f = std::move(f)](const Env&..., T t) {
      auto r = f(std::move(L::part(t)));
      L::part(t) = std::move(r.second);
      return std::pair<A, T>(std::move(r.first), std::move(t));
    });
  }

  // The output part: tell, writer, listen, pass.
  template <class L, class W>
  static auto tell(W w) {
    return atOnce<M>([w = std::move(w)](const Env&..., T t) {
      appendOutput(L::part(t), w);
      return std::pair<Unit, T>(Unit{}, std::move(t));
    });
  }
  template <class L, class A, class W>
  static auto writer(std::pair<A, W> p) {
    return atOnce<M>([p = std::move(p)](const Env&..., T t) {
      appendOutput(L::part(t), p.second);
      return std::pair<A, T>(p.first, std::move(t));
    });
  }
  // The computation run from an empty output; its value paired with its output, which is
  // then appended to the output so far. `g(a, w)` gives the value and the output to append.
  template <class L, class A, class B, class G, class Run>
  static auto withOwnOutput(G g, Run run) {
    return [g = shareCallable(std::move(g)), run = std::move(run)](const Env&... e, T t) {
      auto& out = L::part(t);
      using W = std::decay_t<decltype(out)>;
      W acc = std::move(out);
      out = Monoid<W>::mempty();
      return I::map(
          [g, acc = std::move(acc)](std::pair<A, T> p) mutable {
            auto [b, w] = g(std::move(p.first), std::move(L::part(p.second)));
            appendOutput(acc, std::move(w));
            L::part(p.second) = std::move(acc);
            return std::pair<B, T>(std::move(b), std::move(p.second));
          },
          later(run, e..., std::move(t)));
    };
  }

  // The combinators' loop over the base's own loop: the threaded value travels in the
  // accumulator, each step's base computation is made from it when the step starts. A StateT
  // over a run-loop base (no environment, steps that may be computed at once) runs as one
  // ThreadedLoopNode instead, the same loop with such steps applied in place.
  template <class Step, class R, class Start, class StepF, class More, class Absorb, class Finish>
  static auto loop(Start start, StepF step, More more, Absorb absorb, Finish finish) {
    auto fns = shareLoop(std::move(start), std::move(step), std::move(more), std::move(absorb), std::move(finish));
    using UAcc = std::invoke_result_t<const Start&>;
    using StepM = std::decay_t<std::invoke_result_t<const StepF&, UAcc&, std::size_t>>;
    if constexpr (sizeof...(Env) == 0 && runLoopBase<typename I::Base> && requires(const StepM& c) { c.immediate(); }) {
      using Node = ThreadedLoopNode<typename decltype(fns)::element_type, Step, R, T, UAcc>;
      return [fns](T t) { return Out<R>(Program<std::pair<R, T>>(new Node(fns, std::move(t)))); };
    } else {
      return generalLoop<Step, R, UAcc>(std::move(fns));
    }
  }
  template <class Step, class R, class UAcc, class Fns>
  static auto generalLoop(std::shared_ptr<const Fns> fns) {
    struct Acc {
      UAcc user;
      T t;
    };
    return [fns](const Env&... e, T t) {
      return MonadLoop<typename I::Base>::template loop<std::pair<Step, T>, std::pair<R, T>>(
          [fns, h = Handover<T>{std::move(t)}]() { return Acc{fns->start(), h.take()}; },
          [fns, e...](Acc& a, std::size_t i) { return fns->step(a.user, i).runBase(e..., std::move(a.t)); },
          [fns](const Acc& a, std::size_t i) { return fns->more(a.user, i); },
          [fns](Acc& a, std::size_t i, std::pair<Step, T> x) {
            a.t = std::move(x.second);
            fns->absorb(a.user, i, std::move(x.first));
          },
          [fns](Acc&& a) { return std::pair<R, T>(fns->finish(std::move(a.user)), std::move(a.t)); });
    };
  }
};

// ---- Plain: base computations (const Env&...) -> Base<A> ----
// ReaderT (Env the environment) and IdentityT (no inputs).
template <class M, class... Env>
struct Plain {
  using I = Inner<M>;
  template <class Run>
  static auto later(Run run, const Env&... e) {
    return I::defer([run = std::move(run), e...]() { return run(e...); });
  }

  template <class A>
  static auto pure(A a) {
    return [a = std::move(a)](const Env&...) { return I::pure(A(a)); };
  }
  template <class A, class B, class F, class Run>
  static auto map(F f, Run run) {
    return [f = shareCallable(std::move(f)), run = std::move(run)](const Env&... e) {
      return I::map([f](A a) { return B(f(std::move(a))); }, later(run, e...));
    };
  }
  template <class A, class K, class Run>
  static auto bind(Run run, K k) {
    return [run = std::move(run), k = shareCallable(std::move(k))](const Env&... e) {
      return I::bind(later(run, e...), [k, e...](A a) { return k(std::move(a)).runBase(e...); });
    };
  }
  template <class F, class RunA, class RunB>
  static auto liftA2(F f, RunA ra, RunB rb) {
    return [f = shareCallable(std::move(f)), ra = std::move(ra), rb = std::move(rb)](const Env&... e) {
      auto a = later(ra, e...);  // the first made first, over a base that makes at once
      auto b = later(rb, e...);
      return Applicative<typename I::Base>::liftA2(f, std::move(a), std::move(b));
    };
  }
  template <class A, class MK>
  static auto lift(MK mk) {
    return [mk = std::move(mk)](const Env&...) { return I::template fromUser<A>(mk()); };
  }
  template <class Step, class R, class Start, class StepF, class More, class Absorb, class Finish>
  static auto loop(Start start, StepF step, More more, Absorb absorb, Finish finish) {
    auto fns = shareLoop(std::move(start), std::move(step), std::move(more), std::move(absorb), std::move(finish));
    using Acc = std::invoke_result_t<const Start&>;
    return [fns](const Env&... e) {
      return MonadLoop<typename I::Base>::template loop<Step, R>(
          [fns]() { return fns->start(); },
          [fns, e...](Acc& a, std::size_t i) { return fns->step(a, i).runBase(e...); },
          [fns](const Acc& a, std::size_t i) { return fns->more(a, i); },
          [fns](Acc& a, std::size_t i, Step x) { fns->absorb(a, i, std::move(x)); },
          [fns](Acc&& a) { return R(fns->finish(std::move(a))); });
    };
  }
};

// ---- Abortable: base computations () -> Base<Ops::Of<A>> ----
// ExceptT (Either<E, A>, a Left stops) and MaybeT (optional<A>, nothing stops). Ops gives
// `Of<A>`, `ok(r)`, `value(r)` (moves the value out), `abort<B>(r)` (the failure at another
// value type) and `wrap(a)`.
template <class M, class Ops>
struct Abortable {
  using I = Inner<M>;
  template <class A>
  using Of = typename Ops::template Of<A>;
  template <class Run>
  static auto later(Run run) {
    return I::defer(std::move(run));
  }

  template <class A>
  static auto pure(A a) {
    return [a = std::move(a)]() { return I::pure(Ops::wrap(A(a))); };
  }
  template <class A, class B, class F, class Run>
  static auto map(F f, Run run) {
    return [f = shareCallable(std::move(f)), run = std::move(run)]() {
      return I::map(
          [f](Of<A> r) -> Of<B> {
            if (!Ops::ok(r)) return Ops::template abort<B>(std::move(r));
            return Ops::wrap(B(f(Ops::value(std::move(r)))));
          },
          later(run));
    };
  }
  template <class A, class B, class K, class Run>
  static auto bind(Run run, K k) {
    return [run = std::move(run), k = shareCallable(std::move(k))]() {
      return I::bind(later(run), [k](Of<A> r) {
        if (!Ops::ok(r)) return I::pure(Ops::template abort<B>(std::move(r)));
        return k(Ops::value(std::move(r))).runBase();
      });
    };
  }
  template <class A, class B, class C, class F, class RunA, class RunB>
  static auto liftA2(F f, RunA ra, RunB rb) {
    return [f = shareCallable(std::move(f)), ra = std::move(ra), rb = std::move(rb)]() {
      return I::bind(later(ra), [f, rb](Of<A> x) {
        if (!Ops::ok(x)) return I::pure(Ops::template abort<C>(std::move(x)));
        return I::map(
            [f, a = Ops::value(std::move(x))](Of<B> y) mutable -> Of<C> {
              if (!Ops::ok(y)) return Ops::template abort<C>(std::move(y));
              return Ops::wrap(C(f(std::move(a), Ops::value(std::move(y)))));
            },
            rb());
      });
    };
  }
  template <class A, class MK>
  static auto lift(MK mk) {
    return [mk = std::move(mk)]() {
      return I::map([](A a) { return Ops::wrap(std::move(a)); }, I::template fromUser<A>(mk()));
    };
  }
  // The loop stops at the first failure, which is its value.
  template <class Step, class R, class Start, class StepF, class More, class Absorb, class Finish>
  static auto loop(Start start, StepF step, More more, Absorb absorb, Finish finish) {
    auto fns = shareLoop(std::move(start), std::move(step), std::move(more), std::move(absorb), std::move(finish));
    using UAcc = std::invoke_result_t<const Start&>;
    struct Acc {
      UAcc user;
      std::optional<Of<R>> failed;
    };
    return [fns]() {
      return MonadLoop<typename I::Base>::template loop<Of<Step>, Of<R>>(
          [fns]() { return Acc{fns->start(), std::nullopt}; },
          [fns](Acc& a, std::size_t i) { return fns->step(a.user, i).runBase(); },
          [fns](const Acc& a, std::size_t i) { return !a.failed && fns->more(a.user, i); },
          [fns](Acc& a, std::size_t i, Of<Step> x) {
            if (Ops::ok(x)) fns->absorb(a.user, i, Ops::value(std::move(x)));
            else a.failed.emplace(Ops::template abort<R>(std::move(x)));
          },
          [fns](Acc&& a) -> Of<R> {
            if (a.failed) return std::move(*a.failed);
            return Ops::wrap(R(fns->finish(std::move(a.user))));
          });
    };
  }
};

}  // namespace platform::detail
