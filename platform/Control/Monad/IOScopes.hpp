#pragma once
// Scopes of the run loop (RunLoop.hpp) for the input/output world: a masking state held over
// a computation, and a handler of exceptions around one. Each is a node that pushes a scope
// frame and hands its body to the loop, so a computation nested inside any number of them
// runs in constant thread stack, and a loop of steps each inside one runs in constant memory.
//
// Masking states. `enterMaskingState(m, s)` does at a node's evaluation what
// `detail::withMaskingState(s, …)` does around a call: nothing when the thread is already in
// s; otherwise it sets s and checks for a pending throw (delivered there only when s is
// unmasked), with a scope frame that gives the previous state back when the computation that
// follows leaves it: with a value, the previous state is set and checked again (so throws held
// back by the mask arrive there); with an exception, it is set silently. `MaskingStateNode`
// runs a program in a fixed state (the restore operation of a mask), `MaskNode` runs the
// computation f(restore) masked, as `mask` and `uninterruptibleMask` of Mask.hpp run f.
//
// Handlers. `CatchNode<A, E, H>` runs its body; an exception leaving it that
// `fromException<E>` accepts is handed to the handler, and the computation the handler gives
// runs in the body's place (in the frames the body had, so its value goes where the body's
// would have gone); any other exception goes on unchanged, the same exception object.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

#include <platform/Control/Concurrent/Mask.hpp>
#include <platform/Control/Exception.hpp>
#include <platform/Control/Monad/RunLoop.hpp>

namespace platform::runloop {

namespace detail {
inline void* packMaskingState(MaskingState s) noexcept {
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(s));
}
inline MaskingState unpackMaskingState(void* data) noexcept {
  return static_cast<MaskingState>(reinterpret_cast<std::uintptr_t>(data));
}

// The scope frame of a changed masking state; its data is the state to give back.
class MaskingScopeNode final : public Node {
 public:
  const Node* eval(Machine&) const override { std::abort(); }  // only ever a frame
  void leave(Machine&, void* data) const override {
    platform::detail::ThreadRecord& self = platform::detail::currentThread();
    self.maskingState = unpackMaskingState(data);
    platform::detail::checkpoint(self);
  }
  const Node* unwind(Machine&, void* data, const std::exception_ptr&) const override {
    platform::detail::currentThread().maskingState = unpackMaskingState(data);
    return nullptr;
  }
};
// One stateless node serves every frame; made on first use and never destroyed, so no code
// runs for it when the library loads or the program ends.
inline const MaskingScopeNode& maskingScope() {
  static const MaskingScopeNode* const node = new MaskingScopeNode();
  return *node;
}
}  // namespace detail

// Puts the calling thread in masking state s for the computation the caller evaluates next,
// up to the frame below the ones the caller has pushed so far (see the header comment).
inline void enterMaskingState(Machine& m, MaskingState s) {
  platform::detail::ThreadRecord& self = platform::detail::currentThread();
  const MaskingState old = self.maskingState;
  if (old == s) return;
  m.pushScope(&detail::maskingScope(), detail::packMaskingState(old));
  self.maskingState = s;
  platform::detail::checkpoint(self);
}

// The state `mask` (interruptible) or `uninterruptibleMask` runs its body in, from the
// caller's state.
inline MaskingState maskedStateFrom(MaskingState caller, bool uninterruptible) noexcept {
  if (uninterruptible) return MaskingState::MaskedUninterruptible;
  return caller == MaskingState::Unmasked ? MaskingState::MaskedInterruptible : caller;
}

// Runs its body in a fixed masking state.
template <class A>
class MaskingStateNode final : public Node {
 public:
  MaskingStateNode(MaskingState target, Program<A> body) noexcept : target_(target), body_(std::move(body)) {}
  const Node* eval(Machine& m) const override {
    enterMaskingState(m, target_);
    if (!body_) throw std::bad_function_call();
    return body_.root();
  }

 private:
  MaskingState target_;
  Program<A> body_;
};
template <class A>
Program<A> inMaskingState(MaskingState s, Program<A> body) {
  return Program<A>(new MaskingStateNode<A>(s, std::move(body)));
}

// Runs f(restore) masked: f is called, at every run, in the masked state with the restore
// operation of the caller's state, and gives the computation to run (any type `programOf`
// takes, of result A).
template <class A, class F, bool Uninterruptible>
class MaskNode final : public Node {
 public:
  template <class G>
  explicit MaskNode(G&& f) : f_(std::forward<G>(f)) {}
  const Node* eval(Machine& m) const override {
    const MaskingState caller = platform::getMaskingState();
    enterMaskingState(m, maskedStateFrom(caller, Uninterruptible));
    Node* body = releaseProgram(f_(Restore(caller)));
    if (!body) throw std::bad_function_call();
    return m.adopt(body);  // this node may be gone from here on
  }

 private:
  mutable F f_;
};
template <class A, bool Uninterruptible, class F>
Program<A> masked(F&& f) {
  return Program<A>(new MaskNode<A, std::decay_t<F>, Uninterruptible>(std::forward<F>(f)));
}

// Runs the body under a handler of the exceptions `fromException<E>` accepts; the handler,
// called with the converted value, gives the computation (of result A) to run instead.
template <class A, class E, class H>
class CatchNode final : public Node {
 public:
  template <class G>
  CatchNode(Program<A> body, G&& handler) : body_(std::move(body)), handler_(std::forward<G>(handler)) {}
  const Node* eval(Machine& m) const override {
    m.pushScope(this);
    if (!body_) throw std::bad_function_call();  // inside the scope, as a run of the body would throw
    return body_.root();
  }
  const Node* unwind(Machine& m, void*, const std::exception_ptr& e) const override {
    std::optional<E> caught = fromException<E>(SomeException::fromExceptionPtr(e));
    if (!caught) return nullptr;
    Node* next = releaseProgram(handler_(std::as_const(*caught)));
    if (!next) throw std::bad_function_call();
    return m.adopt(next);  // this node may be gone from here on
  }

 private:
  Program<A> body_;
  mutable H handler_;
};
template <class E, class A, class H>
Program<A> catching(Program<A> body, H&& handler) {
  return Program<A>(new CatchNode<A, E, std::decay_t<H>>(std::move(body), std::forward<H>(handler)));
}

// A program that raises the given exception object again.
template <class A>
Program<A> rethrowing(std::exception_ptr e) {
  return Program<A>::delay([e = std::move(e)]() -> A { std::rethrow_exception(e); });
}

}  // namespace platform::runloop
