#pragma once
// Masking of asynchronous exceptions.
//
// Every runtime thread is in one of three masking states (`MaskingState`): unmasked,
// masked interruptibly, or masked uninterruptibly. Exceptions thrown to a thread wait in its
// mailbox and are raised by the thread itself at an interruptible point:
//   - unmasked: at every blocking operation of this layer (whether or not it has to wait),
//     at `threadDelay`, `yield`, `checkInterrupt`, and when the thread becomes unmasked;
//   - masked interruptibly: only while an operation actually waits (a box that is empty or
//     full, a transaction retry, a thread delay, a throw to a masked thread), and at
//     `checkInterrupt`;
//   - masked uninterruptibly: never.
// Code that never reaches an interruptible point cannot be interrupted: a loop of plain
// computation runs to its end whatever is thrown to its thread.
//
// `mask(f)` calls `f(restore)` masked interruptibly (or in the current state when that is
// already masked); `restore(g)` runs `g` in the state that held at the call. So leaving
// `mask`, and every `restore`, bring back the caller's state. `uninterruptibleMask` is the
// same with the uninterruptible state. `interruptible(g)` runs `g` unmasked when the thread
// is masked interruptibly, and as is otherwise; `unmask(g)` runs `g` unmasked whatever the
// current state (the operation that the starts "with unmask" pass to their action).
//
// Do not reach an interruptible point from a destructor or a `noexcept` function: the
// exception raised there would end the program.
#include <type_traits>
#include <utility>

#include <platform/Control/Concurrent/Runtime.hpp>

namespace platform {

inline MaskingState getMaskingState() { return detail::currentThread().maskingState; }

// The restore operation of mask and uninterruptibleMask: runs an action in a fixed state.
class Restore {
 public:
  explicit constexpr Restore(MaskingState target) noexcept : target_(target) {}
  MaskingState state() const noexcept { return target_; }
  template <class G>
  std::invoke_result_t<G&> operator()(G&& g) const {
    return detail::withMaskingState(target_, g);
  }

 private:
  MaskingState target_;
};

// The unmask operation handed to the "with unmask" thread starts.
inline constexpr Restore unmaskRestore{MaskingState::Unmasked};

template <class F>
std::invoke_result_t<F&, Restore> mask(F&& f) {
  const MaskingState old = getMaskingState();
  const Restore restore(old);
  if (old != MaskingState::Unmasked) return f(restore);
  return detail::withMaskingState(MaskingState::MaskedInterruptible, [&]() -> decltype(auto) { return f(restore); });
}

template <class G>
std::invoke_result_t<G&> mask_(G&& g) {
  return mask([&](Restore) -> decltype(auto) { return g(); });
}

template <class F>
std::invoke_result_t<F&, Restore> uninterruptibleMask(F&& f) {
  const MaskingState old = getMaskingState();
  const Restore restore(old);
  if (old == MaskingState::MaskedUninterruptible) return f(restore);
  return detail::withMaskingState(MaskingState::MaskedUninterruptible,
                                  [&]() -> decltype(auto) { return f(restore); });
}

template <class G>
std::invoke_result_t<G&> uninterruptibleMask_(G&& g) {
  return uninterruptibleMask([&](Restore) -> decltype(auto) { return g(); });
}

template <class G>
std::invoke_result_t<G&> interruptible(G&& g) {
  if (getMaskingState() == MaskingState::MaskedInterruptible) return detail::withMaskingState(MaskingState::Unmasked, g);
  return g();
}

template <class G>
std::invoke_result_t<G&> unmask(G&& g) {
  return detail::withMaskingState(MaskingState::Unmasked, g);
}

// An interruptible point that does not block: raises a pending throw when the thread is
// unmasked or masked interruptibly.
inline void checkInterrupt() {
  detail::ThreadRecord& self = detail::currentThread();
  if (detail::blockedWaitIsInterruptible(self) && self.hasPending.load(std::memory_order_acquire))
    detail::deliverPending(self);
}

}  // namespace platform
