#pragma once
// The functions of the reader computation type (`std::function<A(R)>`, tag FunctionTag<R>)
// that its fmap, liftA2 and bind make: each is a shared node of a graph of compositions (a
// map, a combination or a bind of the functions it was made from), held by a small callable
// stored in the std::function, so copying one copies a pointer, however long the chain it
// was made by. Applying one builds a program of the run loop (RunLoop.hpp) one composition
// at a time as the run reaches it and runs it, so a chain of any length and association
// (left-nested, right-nested, a recursion through bind) is applied in constant thread stack
// and in time linear in its length. A function made otherwise (a lambda, `pure`) is called
// as it is. Each node frees the nodes it holds through the run loop's disposal queue, so an
// unapplied chain of any length is freed by a loop.
//
// The argument is read where the outermost application holds it: every function of the
// chain receives it as the original closures did (a copy for a by-value argument, the same
// object for a reference).
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include <platform/Control/Monad/RunLoop.hpp>

namespace platform::detail::fnrun {

template <class R>
using Arg = std::remove_reference_t<R>;

template <class A, class R>
struct Node;
template <class A, class R>
using Ref = std::shared_ptr<const Node<A, R>>;

template <class A, class R>
struct Node {
  virtual ~Node() = default;
  // The program of this function applied to *r (self is this node).
  virtual Program<A> program(const Ref<A, R>& self, Arg<R>* r) const = 0;
  // The same as an operand of a composition: built when the run reaches it.
  virtual Program<A> operand(const Ref<A, R>& self, Arg<R>* r) const {
    return Program<A>::defer([self, r] { return self->program(self, r); });
  }
};

// Nodes are freed through the disposal queue (a chain of nested owners frees as a loop).
template <class T>
Ref<typename T::Value, typename T::Argument> share(T* node) {
  using N = Node<typename T::Value, typename T::Argument>;
  return Ref<typename T::Value, typename T::Argument>(static_cast<const N*>(node), [](const N* p) noexcept {
    runloop::disposeLater(const_cast<N*>(p), [](void* q) noexcept { delete static_cast<N*>(q); });
  });
}

// The callable held by a composed std::function.
template <class A, class R>
struct Composed {
  Ref<A, R> node;
  A operator()(R r) const {
    Arg<R>* arg = &r;
    return node->program(node, arg).run();
  }
};

// A function made otherwise, called as it is.
template <class A, class R>
struct Leaf final : Node<A, R> {
  using Value = A;
  using Argument = R;
  explicit Leaf(std::function<A(R)> f) : fn(std::move(f)) {}
  Program<A> program(const Ref<A, R>& self, Arg<R>* r) const override {
    return Program<A>::delay([self, r]() -> A { return static_cast<const Leaf&>(*self).fn(*r); });
  }
  Program<A> operand(const Ref<A, R>& self, Arg<R>* r) const override { return program(self, r); }
  std::function<A(R)> fn;
};

// The node of a function: its own when it is composed, else a leaf around it.
template <class A, class R>
Ref<A, R> nodeOf(const std::function<A(R)>& f) {
  if (const auto* c = f.template target<Composed<A, R>>()) return c->node;
  return share(new Leaf<A, R>(f));
}
template <class A, class R>
std::function<A(R)> functionOf(Ref<A, R> node) {
  return std::function<A(R)>(Composed<A, R>{std::move(node)});
}
// The program of a function a continuation returned, applied to *r.
template <class A, class R>
Program<A> programOf(std::function<A(R)>&& f, Arg<R>* r) {
  if (const auto* c = f.template target<Composed<A, R>>()) return c->node->program(c->node, r);
  return Program<A>::delay([f = std::move(f), r]() -> A { return f(*r); });
}

template <class A, class B, class R, class F>
struct Map final : Node<B, R> {
  using Value = B;
  using Argument = R;
  Map(Ref<A, R> m, F f) : first(std::move(m)), fn(std::move(f)) {}
  Program<B> program(const Ref<B, R>& self, Arg<R>* r) const override {
    return runloop::map(first->operand(first, r),
                        [self](A a) -> B { return static_cast<const Map&>(*self).fn(std::move(a)); });
  }
  Ref<A, R> first;
  F fn;
};

template <class A, class B, class C, class R, class F>
struct Lift final : Node<C, R> {
  using Value = C;
  using Argument = R;
  Lift(F f, Ref<A, R> a, Ref<B, R> b) : fn(std::move(f)), left(std::move(a)), right(std::move(b)) {}
  Program<C> program(const Ref<C, R>& self, Arg<R>* r) const override {
    return runloop::lift2(
        [self](A a, B b) -> C { return static_cast<const Lift&>(*self).fn(std::move(a), std::move(b)); },
        left->operand(left, r), right->operand(right, r));
  }
  F fn;
  Ref<A, R> left;
  Ref<B, R> right;
};

template <class A, class B, class R, class K>
struct Bind final : Node<B, R> {
  using Value = B;
  using Argument = R;
  Bind(Ref<A, R> m, K k) : first(std::move(m)), cont(std::move(k)) {}
  Program<B> program(const Ref<B, R>& self, Arg<R>* r) const override {
    return runloop::bind(first->operand(first, r), [self, r](A a) -> Program<B> {
      return fnrun::programOf<B, R>(static_cast<const Bind&>(*self).cont(std::move(a)), r);
    });
  }
  Ref<A, R> first;
  K cont;
};

// The program of a function a loop holds (alive as long as the loop's node), applied to *r.
template <class A, class R>
Program<A> programOfHeld(const std::function<A(R)>& f, Arg<R>* r) {
  if (const auto* c = f.template target<Composed<A, R>>()) return c->node->program(c->node, r);
  return Program<A>::delay([&f, r]() -> A { return f(*r); });
}

// The combinators' loop (see Loop.hpp): applied to an argument, one loop node of the run loop
// whose steps are the step functions applied to that argument.
template <class Res, class R, class Step, class Start, class StepF, class More, class Absorb, class Finish>
struct Loop final : Node<Res, R> {
  using Value = Res;
  using Argument = R;
  Loop(Start s, StepF st, More m, Absorb a, Finish f)
      : start(std::move(s)), step(std::move(st)), more(std::move(m)), absorb(std::move(a)), finish(std::move(f)) {}
  struct Body {
    using AccValue = std::invoke_result_t<const Start&>;
    struct Acc {
      AccValue value;
      std::size_t i;
    };
    using StepType = Step;
    using Result = Res;
    Ref<Res, R> self;
    Arg<R>* r;
    const Loop& fns() const { return static_cast<const Loop&>(*self); }
    Acc start() const { return Acc{fns().start(), 0}; }
    bool more(const Acc& a) const { return fns().more(a.value, a.i); }
    runloop::LoopStep step(Acc& a) const {
      using S = std::invoke_result_t<const StepF&, AccValue&, std::size_t>;
      if constexpr (std::is_lvalue_reference_v<S>)
        return runloop::ownStep(programOfHeld<Step, R>(fns().step(a.value, a.i), r));
      else
        return runloop::ownStep(fnrun::programOf<Step, R>(fns().step(a.value, a.i), r));
    }
    template <class X>
    void absorb(Acc& a, X&& x) const {
      fns().absorb(a.value, a.i, std::forward<X>(x));
      ++a.i;
    }
    Res finish(Acc&& a) const { return fns().finish(std::move(a.value)); }
  };
  Program<Res> program(const Ref<Res, R>& self, Arg<R>* r) const override {
    return Program<Res>::template loop<Body>(Body{self, r});
  }
  Start start;
  StepF step;
  More more;
  Absorb absorb;
  Finish finish;
};

}  // namespace platform::detail::fnrun
