#pragma once
// Room on the stack for computations that nest without bound.
//
// `withStackRoom(f)` calls f() at once while the current stack has room left; once it runs
// low (less than a safety margin below the stack pointer), f() runs on a fresh, larger
// stack segment of the same thread, and the call returns when f() does. Nothing else
// changes: the same thread runs it (thread identity, thread-local state and the masking
// state of the runtime-thread layer are the same), and an exception from f() leaves
// `withStackRoom` as the same exception object. Segments nest, so a computation that keeps
// recursing through `withStackRoom` is limited by memory, not by the stack of its thread.
//
// The forcing of on-demand cells runs every computation through this guard, so a chain of
// cells whose computations force one another (a long chain of thunks, an on-demand list
// mapped or appended many times over) may be any depth.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace platform {

namespace detail {
// Calls fn(arg), on a new stack segment when the current one runs low.
void runWithStackRoom(void (*fn)(void*), void* arg);
}  // namespace detail

// The size of each further stack segment, and the room below the stack pointer under which
// the next call changes to one.
inline constexpr std::size_t stackSegmentSize = std::size_t(256) << 20;
inline constexpr std::size_t stackSafetyMargin = std::size_t(1) << 20;

template <class F>
void withStackRoom(F&& f) {
  using Fn = std::remove_reference_t<F>;
  detail::runWithStackRoom([](void* p) { (*static_cast<Fn*>(p))(); }, const_cast<void*>(static_cast<const void*>(std::addressof(f))));
}

}  // namespace platform
