#pragma once
// Room on the stack for computations that nest without bound, within a bound.
//
// `withStackRoom(f)` calls f() at once while the current stack has room left; once it runs
// low (less than a safety margin below the stack pointer), f() runs on a fresh stack
// segment of the same thread, and the call returns when f() does. Nothing else changes: the
// same thread runs it (thread identity, thread-local state and the masking state of the
// runtime-thread layer are the same), and an exception from f() leaves `withStackRoom` as
// the same exception object. Segments nest, so a computation that keeps recursing through
// `withStackRoom` may go far deeper than the stack of its thread.
//
// The stack a thread may add this way is bounded: each thread has its own budget of
// `stackBound()` bytes (the thread's own stack is not counted), by default 128 MiB or a
// sixteenth of the machine's physical memory, whichever is smaller, unless the environment
// variable STRATA_STACK_BOUND, read once when the program starts, or `setStackBound` says
// otherwise. A segment is at most `stackSegmentSize` bytes, and the last one is cut to what
// remains of the budget. When the budget cannot give another segment, the call that needed
// it throws `StackOverflow` ("stack overflow") instead of running f(): an asynchronous
// exception (so an on-demand cell being forced goes back to unevaluated and the next force
// runs its computation again) that unwinds like any other, through every segment. A segment
// left by an exception is given back to the system at once, so after a runaway the thread's
// memory and its whole budget are back where they were; segments left normally are kept by
// the thread for reuse until it ends.
//
// The default is not larger because reaching the error costs the unwinding of every level,
// some 4 µs per level of a chain of cells: about 5 s at 128 MiB.
//
// The forcing of on-demand cells runs every computation through this guard, so a chain of
// cells whose computations force one another (a long chain of thunks, an on-demand list
// mapped or appended many times over) may be as deep as the bound allows, and a chain that
// never ends stops with `StackOverflow`.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

#include <platform/Control/Exception/Async.hpp>

namespace platform {

namespace detail {
// Calls fn(arg), on a new stack segment when the current one runs low.
void runWithStackRoom(void (*fn)(void*), void* arg);
}  // namespace detail

// The largest further stack segment, and the room below the stack pointer under which the
// next call changes to one.
inline constexpr std::size_t stackSegmentSize = std::size_t(256) << 20;
inline constexpr std::size_t stackSafetyMargin = std::size_t(1) << 20;

// The default bound on the stack `withStackRoom` may add to one thread: 128 MiB, or a
// sixteenth of the physical memory when that is less (but never under 32 MiB); four times
// that in a build with the address sanitizer, whose frames are several times larger.
std::size_t defaultStackBound() noexcept;
// The bound in force for every thread, in bytes.
std::size_t stackBound() noexcept;
// Sets the bound for every thread, from its next new segment on (segments already in use
// stay); 0 lets no thread add any stack. The bound at start-up comes from the environment
// variable STRATA_STACK_BOUND when it is set: a count of bytes with an optional suffix K, M
// or G (powers of 1024), such as "512M"; a value that is not such a count is ignored, with
// one line on the standard error stream, and the default holds.
void setStackBound(std::size_t bytes) noexcept;

template <class F>
void withStackRoom(F&& f) {
  using Fn = std::remove_reference_t<F>;
  detail::runWithStackRoom([](void* p) { (*static_cast<Fn*>(p))(); }, const_cast<void*>(static_cast<const void*>(std::addressof(f))));
}

}  // namespace platform
