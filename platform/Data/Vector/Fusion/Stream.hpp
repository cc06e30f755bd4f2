#pragma once
// Monadic streams: a step function from a state to a step result in a computation type M
// (a tag with the platform's `Functor`/`Applicative`/`Monad`), and an initial state.
//
// A step result `Step<S, A>` is one of, in this order:
//   Yield(x, s)  an element and the next state
//   Skip(s)      no element, the next state
//   Done()       the end; a finished stream keeps answering Done from its last state
// `Stream<M, A>` hides its state's type (each stream keeps its own, copied with it), so
// streams of one element type and one computation type are one C++ type; a stream with a
// typed state is built with `Stream<M, A>::make(step, initial)`. Streams are values: walking
// one never changes it, and every walk starts again from the initial state.
//
// `StreamTag<M>` carries the type constructor (`Functor`); `zipWith` pairs two streams
// position by position; `streamVector` streams a vector from index 0; `streamToVector`
// runs a stream over `Identity` to its end (a loop, so any length is fine; an endless
// stream does not end).
#include <any>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Control/Monad.hpp>
#include <platform/Data/Functor/Identity.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/Kind.hpp>
#include <platform/Data/Unit.hpp>

namespace platform {

enum class StepKind { Yield, Skip, Done };

template <class S, class A>
struct Step {
  StepKind kind = StepKind::Done;
  std::optional<A> element;  // with Yield
  std::optional<S> state;    // with Yield and Skip

  static Step Yield(A x, S s) { return Step{StepKind::Yield, std::move(x), std::move(s)}; }
  static Step Skip(S s) { return Step{StepKind::Skip, std::nullopt, std::move(s)}; }
  static Step Done() { return Step{}; }

  bool isYield() const noexcept { return kind == StepKind::Yield; }
  bool isSkip() const noexcept { return kind == StepKind::Skip; }
  bool isDone() const noexcept { return kind == StepKind::Done; }

  // The same step with its state passed through g.
  template <class G>
  auto mapState(G&& g) const {
    using T = std::decay_t<std::invoke_result_t<G&, const S&>>;
    using R = Step<T, A>;
    switch (kind) {
      case StepKind::Yield:
        return R::Yield(*element, g(*state));
      case StepKind::Skip:
        return R::Skip(g(*state));
      default:
        return R::Done();
    }
  }
};

// The state of a stream whose state type is hidden.
using StreamState = std::any;

template <class M, class A>
struct Stream {
  using StepResult = Apply<M, Step<StreamState, A>>;
  std::function<StepResult(const StreamState&)> step;
  StreamState initial;

  // The stream of step function f (from a const S& to M of Step<S, A>) and initial state s.
  template <class S, class F>
  static Stream make(F&& f, S s) {
    using Fn = std::decay_t<F>;
    return Stream{[f = Fn(std::forward<F>(f))](const StreamState& st) -> StepResult {
                    return Functor<M>::fmap([](const Step<S, A>& r) { return r.mapState([](const S& x) { return StreamState(x); }); },
                                            f(std::any_cast<const S&>(st)));
                  },
                  StreamState(std::move(s))};
  }
};

template <class M>
struct StreamTag {
  template <class A>
  using apply = Stream<M, A>;
};
template <class M, class A>
struct TagOf<Stream<M, A>> {
  using type = StreamTag<M>;
  using elem = A;
};

// f applied to every element as it is yielded.
template <class M>
struct Functor<StreamTag<M>> : FunctorBase<StreamTag<M>, Functor<StreamTag<M>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const Stream<M, A>& s) {
    using B = ResultOf<Fn&, const A&>;
    using R = Stream<M, B>;
    return R{[step = s.step, f = std::decay_t<Fn>(std::forward<Fn>(f))](const StreamState& st) {
               return Functor<M>::fmap([&f](const Step<StreamState, A>& r) {
                 using T = Step<StreamState, B>;
                 if (r.isYield()) return T::Yield(f(*r.element), *r.state);
                 if (r.isSkip()) return T::Skip(*r.state);
                 return T::Done();
               }, step(st));
             },
             s.initial};
  }
};

namespace detail {
// The state of a zip: both states and the element of the first stream waiting for its
// partner.
template <class A>
struct ZipState {
  StreamState first;
  StreamState second;
  std::optional<A> pending;
};
}  // namespace detail

// f(x, y) for the elements at the same position, up to the shorter length. The first
// stream is stepped until it yields, then the second; when the first is the longer one,
// one extra element of it is taken and dropped.
template <class M, class Fn, class A, class B>
auto zipWith(Fn&& f, const Stream<M, A>& a, const Stream<M, B>& b) {
  using C = ResultOf<Fn&, const A&, const B&>;
  using Z = detail::ZipState<A>;
  using T = Step<Z, C>;
  auto step = [sa = a.step, sb = b.step, f = std::decay_t<Fn>(std::forward<Fn>(f))](const Z& z) {
    if (!z.pending) {
      return Functor<M>::fmap([&z](const Step<StreamState, A>& r) {
        if (r.isYield()) return T::Skip(Z{*r.state, z.second, *r.element});
        if (r.isSkip()) return T::Skip(Z{*r.state, z.second, std::nullopt});
        return T::Done();
      }, sa(z.first));
    }
    return Functor<M>::fmap([&z, &f](const Step<StreamState, B>& r) {
      if (r.isYield()) return T::Yield(f(*z.pending, *r.element), Z{z.first, *r.state, std::nullopt});
      if (r.isSkip()) return T::Skip(Z{z.first, *r.state, z.pending});
      return T::Done();
    }, sb(z.second));
  };
  return Stream<M, C>::make(std::move(step), Z{a.initial, b.initial, std::nullopt});
}

// The stream that ends at once (its state is the unit value).
template <class M, class A>
Stream<M, A> emptyStream() {
  return Stream<M, A>::make([](const Unit&) { return Applicative<M>::pure(Step<Unit, A>::Done()); }, Unit{});
}

// The elements of a vector from index 0.
template <class M, class A>
Stream<M, A> streamVector(std::vector<A> v) {
  using T = Step<Int, A>;
  return Stream<M, A>::make([v = std::move(v)](const Int& i) {
    if (i >= static_cast<Int>(v.size())) return Applicative<M>::pure(T::Done());
    return Applicative<M>::pure(T::Yield(v[static_cast<std::size_t>(i)], i + 1));
  }, Int{0});
}

// Every element of a stream over Identity, in order.
template <class A>
std::vector<A> streamToVector(const Stream<IdentityTag, A>& s) {
  std::vector<A> out;
  StreamState st = s.initial;
  while (true) {
    Step<StreamState, A> r = s.step(st).runIdentity;
    if (r.isDone()) return out;
    if (r.isYield()) out.push_back(std::move(*r.element));
    st = std::move(*r.state);
  }
}

}  // namespace platform
