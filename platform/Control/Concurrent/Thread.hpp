#pragma once
// Runtime threads.
//
// Every runtime thread is an operating-system thread with a record of its own (see
// Runtime.hpp): its number, its masking state and the mailbox of exceptions thrown to it.
// Threads this layer did not start (the main thread, a test runner's threads) get their
// record on first use, so `myThreadId` and `throwTo` work on them too.
//
// Starting. `forkIO(action)` starts a thread running the nullary callable `action` in the
// caller's masking state; its top-level handler discards an uncaught exception silently
// (nothing is printed, `std::terminate` is never reached). `forkOn` and `forkOS` start the
// same way: every runtime thread is already bound to an operating-system thread, and the
// processor number of `forkOn` is evaluated and left to the operating system's scheduler.
// `forkIOWithUnmask(f)` runs `f(unmask)`, where `unmask` runs an action unmasked whatever
// the surrounding state. `detail::forkRaw` and `detail::forkOnRaw` start without the
// top-level handler; an exception that escapes such a thread's action still only ends
// that thread.
//
// Asynchronous exceptions. `throwTo(t, e)` queues `e` (any exception, or a `SomeException`)
// for thread `t` and returns once `t` has raised it, or at once when `t` has ended. While
// `t` is masked and not waiting interruptibly, the thrower waits; that wait is itself
// interruptible. A throw to the calling thread raises the exception at once, whatever the
// masking state. Delivery happens only at the interruptible points listed in Mask.hpp; code
// that never reaches an interruptible point cannot be interrupted.
//
// `threadDelay(us)` waits at least `us` microseconds (any 64-bit count; zero or negative
// returns at once) and is interruptible. `yield()` lets other threads run.
#include <compare>
#include <cstdint>
#include <functional>
#include <utility>

#include <platform/Control/Concurrent/Mask.hpp>
#include <platform/Control/Exception/Async.hpp>
#include <platform/Data/Hashable.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/String.hpp>
#include <platform/Text/Show.hpp>

namespace platform {

class ThreadId {
 public:
  explicit ThreadId(detail::ThreadRecordPtr record) : record_(std::move(record)) {}

  // The thread number: unique for the life of the process, counted from 1.
  Word number() const noexcept { return record_->number; }
  const detail::ThreadRecordPtr& record() const noexcept { return record_; }

  friend bool operator==(const ThreadId& a, const ThreadId& b) noexcept { return a.number() == b.number(); }
  friend std::strong_ordering operator<=>(const ThreadId& a, const ThreadId& b) noexcept {
    return a.number() <=> b.number();
  }

  // "ThreadId N", in parentheses at precedence 11 and above.
  void showsPrec(int precedence, String& out) const;
  String show() const;

 private:
  detail::ThreadRecordPtr record_;
};

inline void showsPrec(int precedence, const ThreadId& t, String& out) { t.showsPrec(precedence, out); }
inline String show(const ThreadId& t) { return t.show(); }
inline Word threadNumber(const ThreadId& t) noexcept { return t.number(); }

// The printing trait and hashing: a thread identity hashes as its number mixed into the
// salt (the number is unique for the life of the process, so equal identities hash alike).
template <>
struct Show<ThreadId> : ShowDefaults<ThreadId> {
  static void showsPrec(int precedence, const ThreadId& t, String& out) { t.showsPrec(precedence, out); }
};
template <>
struct Hashable<ThreadId> : HashableBase<ThreadId, Hashable<ThreadId>> {
  static Int hashWithSalt(Int salt, const ThreadId& t) noexcept { return hashMix(salt, t.number()); }
};

ThreadId myThreadId();

template <class F>
ThreadId forkIO(F&& action) {
  return ThreadId(detail::startThread(detail::ThreadAction(std::forward<F>(action)), getMaskingState()));
}

template <class F>
ThreadId forkOn(Int processor, F&& action) {
  static_cast<void>(processor);
  return forkIO(std::forward<F>(action));
}

template <class F>
ThreadId forkOS(F&& action) {
  return forkIO(std::forward<F>(action));
}

// `f` receives the unmask operation (a `Restore` to the unmasked state).
template <class F>
ThreadId forkIOWithUnmask(F&& f) {
  return forkIO([f = std::forward<F>(f)]() mutable { f(unmaskRestore); });
}

template <class F>
ThreadId forkOnWithUnmask(Int processor, F&& f) {
  static_cast<void>(processor);
  return forkIOWithUnmask(std::forward<F>(f));
}

// Whether runtime threads run on operating-system threads: always.
constexpr bool rtsSupportsBoundThreads() noexcept { return true; }

void throwTo(const ThreadId& target, const SomeException& e);
template <class E>
void throwTo(const ThreadId& target, const E& e) {
  throwTo(target, toException(e));
}

// throwTo with ThreadKilled.
void killThread(const ThreadId& target);

void threadDelay(Int microseconds);
void yield();

namespace detail {

// Starts without the top-level handler (see the header comment).
template <class F>
ThreadId forkRaw(F&& action) {
  return forkIO(std::forward<F>(action));
}
template <class F>
ThreadId forkOnRaw(Int processor, F&& action) {
  return forkOn(processor, std::forward<F>(action));
}

// Blocks until the thread has ended (its action has returned or raised and its record is
// closed). Never call it on the calling thread.
inline void awaitThreadEnd(const ThreadId& t) { awaitThreadEnd(*t.record()); }

}  // namespace detail
}  // namespace platform

template <>
struct std::hash<platform::ThreadId> {
  std::size_t operator()(const platform::ThreadId& t) const noexcept { return std::hash<std::uint64_t>{}(t.number()); }
};
