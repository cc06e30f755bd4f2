#pragma once
// Asynchronous tasks on runtime threads: the whole library, representation included.
//
// A task is an action run on a thread of its own. `async(action)` starts one and returns its
// handle, an `Async<A>`: the thread's identity and a transaction that waits for the task's
// outcome (the exception that ended the action, or its result). Every task owns one
// transactional variable, its result slot, written once by the task's own thread and never
// emptied, so any number of threads may wait on a task any number of times.
//
// Actions are nullary callables, run when the operation runs; an action returning `void`
// counts as yielding `Unit`. Waiting operations come as transactions (`…STM`, yielding an
// `STM<…>` value to run with `atomically` or inside a larger transaction with `run(tx)`)
// and as direct calls. A name ending in Catch returns the outcome instead of raising, one
// ending in Cancel cancels what it waited on, and a trailing underscore drops the result.
//
// Masking: every operation that starts threads reads the caller's masking state, starts the
// threads masked, and runs the caller's actions under the restore operation of that state,
// so the task's action runs in the caller's masking state. Outcomes are stored masked.
// The cancellations made on exit by the scoped starts and the combinators run
// uninterruptibly; none of these operations leaves a thread running the caller's action
// behind it.
//
// The platform never raises `BlockedIndefinitelyOnSTM` or `BlockedIndefinitelyOnMVar`; the
// waits that run once more after one are written for a runtime that does.
#include <cxxabi.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Control/Applicative.hpp>
#include <platform/Control/Concurrent/MVar.hpp>
#include <platform/Control/Concurrent/Mask.hpp>
#include <platform/Control/Concurrent/STM.hpp>
#include <platform/Control/Concurrent/Thread.hpp>
#include <platform/Control/Exception.hpp>
#include <platform/Control/Exception/Async.hpp>
#include <platform/Control/Functor.hpp>
#include <platform/Control/Monad/Callable.hpp>
#include <platform/Data/Bifunctor.hpp>
#include <platform/Data/Either.hpp>
#include <platform/Data/Foldable.hpp>
#include <platform/Data/Hashable.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/Ord.hpp>
#include <platform/Data/Semigroup.hpp>
#include <platform/Data/String.hpp>
#include <platform/Data/Traversable.hpp>
#include <platform/Data/Unit.hpp>
#include <platform/Text/Show.hpp>

namespace tasklet {

using platform::Either;
using platform::Int;
using platform::MaskingState;
using platform::Restore;
using platform::SomeException;
using platform::STM;
using platform::String;
using platform::ThreadId;
using platform::Transaction;
using platform::Unit;

// The two-way outcome of a task: left with the exception that ended it, right with its result.
template <class A>
using Outcome = Either<SomeException, A>;

namespace detail {

// The result of running an action: `Unit` for an action returning void.
template <class F>
using ActionResult = std::conditional_t<std::is_void_v<std::invoke_result_t<F&>>, Unit,
                                        std::remove_cvref_t<std::invoke_result_t<F&>>>;

template <class F>
ActionResult<F> runAction(F& f) {
  if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
    f();
    return Unit{};
  } else {
    return f();
  }
}

// The restore operation for the caller's current masking state.
inline Restore callerRestore() { return Restore(platform::getMaskingState()); }

// Runs `body` masked interruptibly when the caller is unmasked, as is otherwise.
template <class G>
std::invoke_result_t<G&> maskedIfUnmasked(const Restore& restore, G&& body) {
  if (restore.state() == MaskingState::Unmasked)
    return platform::detail::withMaskingState(MaskingState::MaskedInterruptible, body);
  return body();
}

// Runs `f` under `restore`; `cleanup` runs afterwards on every path, and an exception of
// `f` is raised again unchanged after it.
template <class F, class Cleanup>
auto runThenCleanup(const Restore& restore, F&& f, Cleanup&& cleanup) {
  using R = std::remove_cvref_t<std::invoke_result_t<F&>>;
  if constexpr (std::is_void_v<R>) {
    try {
      restore(f);
    } catch (...) {
      cleanup();
      throw;
    }
    cleanup();
  } else {
    std::optional<R> r;
    try {
      r.emplace(restore(f));
    } catch (...) {
      cleanup();
      throw;
    }
    cleanup();
    return std::move(*r);
  }
}

// The shared cancellation exception: `AsyncCancelled` in its asynchronous wrapping.
const SomeException& cancellationException();
// The shared empty-list errors of the list waits.
const SomeException& waitAnyEmptyError();
const SomeException& waitAnyCatchEmptyError();

}  // namespace detail

// ---- Catch-all forms ----

// Runs the action; yields right with its result, or left with any exception it raised
// (asynchronous ones included). Forced unwinding of the thread is never swallowed.
template <class F>
Outcome<detail::ActionResult<F>> tryAll(F&& action) {
  using A = detail::ActionResult<F>;
  try {
    return Outcome<A>::right(detail::runAction(action));
  } catch (abi::__forced_unwind&) {
    throw;
  } catch (...) {
    return Outcome<A>::left(SomeException::current());
  }
}

// Runs the action; if it raises any exception, runs the handler with it (outside the
// handler frame of the first exception).
template <class F, class H>
detail::ActionResult<F> catchAll(F&& action, H&& handler) {
  Outcome<detail::ActionResult<F>> r = tryAll(action);
  if (r.isRight()) return r.rightValue();
  auto next = [&] { return handler(r.leftValue()); };
  return detail::runAction(next);
}

// ---- Task handle ----

template <class A>
class Async {
 public:
  Async(ThreadId thread, STM<Outcome<A>> wait) : asyncThreadId(std::move(thread)), _asyncWait(std::move(wait)) {}

  // The thread that runs the task's action.
  ThreadId asyncThreadId;
  // Yields the task's outcome; retries while the task runs.
  STM<Outcome<A>> _asyncWait;

  // Handles are equal when they name the same thread, whatever their waiting transactions.
  friend bool operator==(const Async& a, const Async& b) noexcept { return a.asyncThreadId == b.asyncThreadId; }
  friend std::strong_ordering operator<=>(const Async& a, const Async& b) noexcept {
    return a.asyncThreadId <=> b.asyncThreadId;
  }
};

template <class A>
const ThreadId& asyncThreadId(const Async<A>& a) noexcept {
  return a.asyncThreadId;
}
template <class A>
const STM<Outcome<A>>& _asyncWait(const Async<A>& a) noexcept {
  return a._asyncWait;
}

// The ordering of the two handles' thread identities.
template <class A, class B>
platform::Ordering compareAsyncs(const Async<A>& a, const Async<B>& b) noexcept {
  return platform::toOrdering(a.asyncThreadId <=> b.asyncThreadId);
}

struct AsyncTag {
  template <class A>
  using apply = Async<A>;
};

// A handle with the same thread whose wait maps a right outcome through `f`.
template <class F, class A>
auto fmapAsync(F f, const Async<A>& a) {
  using B = std::remove_cvref_t<std::invoke_result_t<F&, const A&>>;
  return Async<B>(a.asyncThreadId, STM<Outcome<B>>([w = a._asyncWait, f](Transaction& tx) -> Outcome<B> {
                    Outcome<A> o = w.run(tx);
                    if (o.isLeft()) return Outcome<B>::left(o.leftValue());
                    return Outcome<B>::right(f(o.rightValue()));
                  }));
}

// The handle with its result dropped (the form every handle of any result type fits).
template <class A>
Async<Unit> voidAsync(const Async<A>& a) {
  return fmapAsync([](const A&) { return Unit{}; }, a);
}

// ---- Task exceptions ----

// Thrown into a task's thread by cancellation.
class AsyncCancelled final : public platform::ExceptionBase<AsyncCancelled, platform::AsyncException> {
 public:
  void showsPrec(int precedence, String& out) const override;
  friend bool operator==(const AsyncCancelled&, const AsyncCancelled&) noexcept { return true; }
};

// Thrown into a linked thread when the task it is linked to fails.
class ExceptionInLinkedThread final
    : public platform::ExceptionBase<ExceptionInLinkedThread, platform::AsyncException> {
 public:
  template <class A>
  ExceptionInLinkedThread(const Async<A>& task, SomeException exception)
      : task_(voidAsync(task)), exception_(std::move(exception)) {}
  ExceptionInLinkedThread(const Async<Unit>& task, SomeException exception)
      : task_(task), exception_(std::move(exception)) {}

  // The failed task's handle (its result dropped) and the exception that ended it.
  const Async<Unit>& task() const noexcept { return task_; }
  const SomeException& exception() const noexcept { return exception_; }

  void showsPrec(int precedence, String& out) const override;

 private:
  Async<Unit> task_;
  SomeException exception_;
};

// ---- Starting tasks ----

// Starts a thread without the top-level handler for uncaught exceptions (the task bodies
// catch every exception themselves).
struct RawForkIO {
  template <class F>
  ThreadId operator()(F&& action) const {
    return platform::detail::forkRaw(std::forward<F>(action));
  }
};
inline constexpr RawForkIO rawForkIO{};

template <class F>
ThreadId rawForkOn(Int processor, F&& action) {
  return platform::detail::forkOnRaw(processor, std::forward<F>(action));
}

// The platform's start of a thread bound to an operating-system thread.
struct ForkOS {
  template <class F>
  ThreadId operator()(F&& action) const {
    return platform::forkOS(std::forward<F>(action));
  }
};
inline constexpr ForkOS forkOS{};

namespace detail {

template <class A>
using Slot = platform::TVar<std::optional<Outcome<A>>>;

template <class A>
STM<Outcome<A>> slotWait(const Slot<A>& slot) {
  return STM<Outcome<A>>([slot](Transaction& tx) -> Outcome<A> {
    std::optional<Outcome<A>> o = tx.read(slot);
    if (!o) tx.retry();
    return std::move(*o);
  });
}

// Starts the task's thread through `start`, with the caller already masked as needed: the
// body runs the action under `restore`, catching everything, then stores the outcome masked.
// GCC 12 reports moving the empty slot value into its variable as a possibly uninitialised
// read of the outcome inside it; the value is empty, so nothing is read.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
template <class S, class F>
Async<ActionResult<F>> startTask(S& start, const Restore& restore, F&& action) {
  using A = ActionResult<F>;
  Slot<A> slot(std::nullopt);
  auto body = [slot, restore, act = std::forward<F>(action)]() mutable {
    Outcome<A> outcome = tryAll([&]() { return restore([&]() { return runAction(act); }); });
    platform::atomically([&](Transaction& tx) {
      if (tx.read(slot)) tx.retry();
      // A copy: the transaction may run again after a conflict, and each run writes the
      // whole outcome.
      tx.write(slot, std::optional<Outcome<A>>(outcome));
    });
  };
  ThreadId t = start(std::move(body));
  return Async<A>(std::move(t), slotWait(slot));
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

template <class F>
auto applyUnmask(F&& f) {
  return [f = std::forward<F>(f)]() mutable -> decltype(auto) { return f(platform::unmaskRestore); };
}

}  // namespace detail

// Starts the task's action on a thread made by `start` (a callable taking the thread body
// and yielding the new thread's identity); yields the handle at once.
template <class S, class F>
Async<detail::ActionResult<F>> asyncUsing(S&& start, F&& action) {
  const Restore restore = detail::callerRestore();
  return detail::maskedIfUnmasked(restore, [&] { return detail::startTask(start, restore, std::forward<F>(action)); });
}

template <class F>
auto async(F&& action) {
  return asyncUsing(rawForkIO, std::forward<F>(action));
}
template <class F>
auto asyncBound(F&& action) {
  return asyncUsing(forkOS, std::forward<F>(action));
}
template <class F>
auto asyncOn(Int processor, F&& action) {
  return asyncUsing([processor](auto&& body) { return rawForkOn(processor, std::forward<decltype(body)>(body)); },
                    std::forward<F>(action));
}
// `f` receives the unmask operation (a `Restore` to the unmasked state).
template <class F>
auto asyncWithUnmask(F&& f) {
  return async(detail::applyUnmask(std::forward<F>(f)));
}
template <class F>
auto asyncOnWithUnmask(Int processor, F&& f) {
  return asyncOn(processor, detail::applyUnmask(std::forward<F>(f)));
}

// Starts, with the ordinary thread start, a watcher that runs the action under the caller's
// masking state until one run ends normally; a run that raises is run again. Yields the
// watcher's identity.
template <class F>
ThreadId forkRepeat(F&& action) {
  const Restore restore = detail::callerRestore();
  return detail::maskedIfUnmasked(restore, [&] {
    return platform::forkIO([restore, act = std::forward<F>(action)]() mutable {
      for (;;) {
        if (tryAll([&]() { return restore([&]() { return detail::runAction(act); }); }).isRight()) return;
      }
    });
  });
}

// ---- Waiting and polling: transactions ----

template <class A>
STM<Outcome<A>> waitCatchSTM(const Async<A>& a) {
  return a._asyncWait;
}

template <class A>
STM<A> waitSTM(const Async<A>& a) {
  return STM<A>([w = a._asyncWait](Transaction& tx) -> A {
    Outcome<A> o = w.run(tx);
    if (o.isLeft()) tx.throwSTM(o.leftValue());
    return o.rightValue();
  });
}

template <class A>
STM<std::optional<Outcome<A>>> pollSTM(const Async<A>& a) {
  using R = std::optional<Outcome<A>>;
  return STM<R>([w = a._asyncWait](Transaction& tx) -> R {
    return tx.orElse([&](Transaction& t) -> R { return R(w.run(t)); }, [](Transaction&) -> R { return R(); });
  });
}

namespace detail {
// The chain of alternatives over a list: the first handle whose `pick` does not retry wins;
// every slot read counts for the wait when none does. (Iterative, so any length is safe.)
template <class A, class R, class Pick>
R firstOf(Transaction& tx, const std::vector<Async<A>>& as, Pick pick) {
  for (const Async<A>& a : as) {
    std::optional<R> r = tx.orElse([&](Transaction& t) -> std::optional<R> { return std::optional<R>(pick(a, t)); },
                                   [](Transaction&) -> std::optional<R> { return std::nullopt; });
    if (r) return std::move(*r);
  }
  tx.retry();
}
}  // namespace detail

template <class A>
STM<std::pair<Async<A>, Outcome<A>>> waitAnyCatchSTM(std::vector<Async<A>> as) {
  using R = std::pair<Async<A>, Outcome<A>>;
  return STM<R>([as = std::move(as)](Transaction& tx) -> R {
    if (as.empty()) tx.throwSTM(detail::waitAnyCatchEmptyError());
    return detail::firstOf<A, R>(tx, as, [](const Async<A>& a, Transaction& t) { return R(a, a._asyncWait.run(t)); });
  });
}

template <class A>
STM<std::pair<Async<A>, A>> waitAnySTM(std::vector<Async<A>> as) {
  using R = std::pair<Async<A>, A>;
  return STM<R>([as = std::move(as)](Transaction& tx) -> R {
    if (as.empty()) tx.throwSTM(detail::waitAnyEmptyError());
    return detail::firstOf<A, R>(tx, as, [](const Async<A>& a, Transaction& t) { return R(a, waitSTM(a).run(t)); });
  });
}

template <class A, class B>
STM<Either<Outcome<A>, Outcome<B>>> waitEitherCatchSTM(const Async<A>& left, const Async<B>& right) {
  using R = Either<Outcome<A>, Outcome<B>>;
  return STM<R>([l = left._asyncWait, r = right._asyncWait](Transaction& tx) -> R {
    return tx.orElse([&](Transaction& t) { return R::left(l.run(t)); },
                     [&](Transaction& t) { return R::right(r.run(t)); });
  });
}

template <class A, class B>
STM<Either<A, B>> waitEitherSTM(const Async<A>& left, const Async<B>& right) {
  using R = Either<A, B>;
  return STM<R>([l = waitSTM(left), r = waitSTM(right)](Transaction& tx) -> R {
    return tx.orElse([&](Transaction& t) { return R::left(l.run(t)); },
                     [&](Transaction& t) { return R::right(r.run(t)); });
  });
}

template <class A, class B>
STM<void> waitEitherSTM_(const Async<A>& left, const Async<B>& right) {
  return STM<void>([l = waitSTM(left), r = waitSTM(right)](Transaction& tx) {
    tx.orElse([&](Transaction& t) { l.run(t); }, [&](Transaction& t) { r.run(t); });
  });
}

// Both results, left first. A right task that has failed while the left one still runs
// raises its exception at once.
template <class A, class B>
STM<std::pair<A, B>> waitBothSTM(const Async<A>& left, const Async<B>& right) {
  return STM<std::pair<A, B>>([l = waitSTM(left), r = waitSTM(right)](Transaction& tx) {
    A a = tx.orElse([&](Transaction& t) -> A { return l.run(t); },
                    [&](Transaction& t) -> A {
                      r.run(t);
                      t.retry();
                    });
    B b = r.run(tx);
    return std::pair<A, B>(std::move(a), std::move(b));
  });
}

// ---- Waiting and polling: actions ----

namespace detail {
// Runs the transaction; after `BlockedIndefinitelyOnSTM` runs it once more, unguarded.
template <class A>
A atomicallyRerun(const STM<A>& m) {
  try {
    return platform::atomically(m);
  } catch (const platform::BlockedIndefinitelyOnSTM&) {
  }
  return platform::atomically(m);
}
}  // namespace detail

template <class A>
A wait(const Async<A>& a) {
  return detail::atomicallyRerun(waitSTM(a));
}
template <class A>
Outcome<A> waitCatch(const Async<A>& a) {
  return detail::atomicallyRerun(waitCatchSTM(a));
}
template <class A>
std::optional<Outcome<A>> poll(const Async<A>& a) {
  return platform::atomically(pollSTM(a));
}
template <class A>
std::pair<Async<A>, A> waitAny(std::vector<Async<A>> as) {
  return platform::atomically(waitAnySTM(std::move(as)));
}
template <class A>
std::pair<Async<A>, Outcome<A>> waitAnyCatch(std::vector<Async<A>> as) {
  return platform::atomically(waitAnyCatchSTM(std::move(as)));
}
template <class A, class B>
Either<A, B> waitEither(const Async<A>& left, const Async<B>& right) {
  return platform::atomically(waitEitherSTM(left, right));
}
template <class A, class B>
Either<Outcome<A>, Outcome<B>> waitEitherCatch(const Async<A>& left, const Async<B>& right) {
  return detail::atomicallyRerun(waitEitherCatchSTM(left, right));
}
template <class A, class B>
void waitEither_(const Async<A>& left, const Async<B>& right) {
  platform::atomically(waitEitherSTM_(left, right));
}
template <class A, class B>
std::pair<A, B> waitBoth(const Async<A>& left, const Async<B>& right) {
  return detail::atomicallyRerun(waitBothSTM(left, right));
}

// ---- Cancellation ----

// Whether the exception is the asynchronous wrapping of an `AsyncCancelled`.
bool isCancel(const SomeException& e);

// Throws the cancellation exception to the task's thread, then waits until its outcome is
// stored. An exception thrown to the caller meanwhile ends the cancellation early.
template <class A>
void cancel(const Async<A>& a) {
  platform::throwTo(a.asyncThreadId, detail::cancellationException());
  static_cast<void>(waitCatch(a));
}

template <class A, class E>
void cancelWith(const Async<A>& a, const E& e) {
  platform::throwTo(a.asyncThreadId, platform::toException(e));
  static_cast<void>(waitCatch(a));
}

// `cancel` masked uninterruptibly: neither the throw nor the wait can be interrupted.
template <class A>
void uninterruptibleCancel(const Async<A>& a) {
  platform::uninterruptibleMask_([&] { cancel(a); });
}

// Throws the cancellation exception to every task in list order, then waits for each.
template <class A>
void cancelMany(const std::vector<Async<A>>& as) {
  for (const Async<A>& a : as) platform::throwTo(a.asyncThreadId, detail::cancellationException());
  for (const Async<A>& a : as) static_cast<void>(waitCatch(a));
}

namespace detail {
// Runs the wait under the caller's masking state (masked around it when unmasked), then
// cancels every handle on every path.
template <class W, class A>
auto waitThenCancel(W&& w, const std::vector<Async<A>>& toCancel) {
  const Restore restore = callerRestore();
  return maskedIfUnmasked(restore, [&] { return runThenCleanup(restore, w, [&] { cancelMany(toCancel); }); });
}
}  // namespace detail

template <class A>
std::pair<Async<A>, A> waitAnyCancel(const std::vector<Async<A>>& as) {
  return detail::waitThenCancel([&] { return waitAny(as); }, as);
}
template <class A>
std::pair<Async<A>, Outcome<A>> waitAnyCatchCancel(const std::vector<Async<A>>& as) {
  return detail::waitThenCancel([&] { return waitAnyCatch(as); }, as);
}
template <class A, class B>
Either<A, B> waitEitherCancel(const Async<A>& left, const Async<B>& right) {
  return detail::waitThenCancel([&] { return waitEither(left, right); },
                                std::vector<Async<Unit>>{voidAsync(left), voidAsync(right)});
}
template <class A, class B>
Either<Outcome<A>, Outcome<B>> waitEitherCatchCancel(const Async<A>& left, const Async<B>& right) {
  return detail::waitThenCancel([&] { return waitEitherCatch(left, right); },
                                std::vector<Async<Unit>>{voidAsync(left), voidAsync(right)});
}

// ---- Linking ----

// Starts a watcher that waits for the task and, if it ended with an exception the predicate
// accepts, throws `ExceptionInLinkedThread` into the calling thread.
template <class P, class A>
void linkOnly(P predicate, const Async<A>& a) {
  ThreadId me = platform::myThreadId();
  forkRepeat([predicate, a, me]() {
    Outcome<A> o = waitCatch(a);
    if (o.isLeft() && predicate(o.leftValue())) platform::throwTo(me, ExceptionInLinkedThread(a, o.leftValue()));
  });
}

template <class A>
void link(const Async<A>& a) {
  linkOnly([](const SomeException& e) { return !isCancel(e); }, a);
}

// One watcher for both tasks: the first to end with an accepted exception has it passed on
// to the other task's thread.
template <class P, class A, class B>
void link2Only(P predicate, const Async<A>& left, const Async<B>& right) {
  forkRepeat([predicate, left, right]() {
    Either<Outcome<A>, Outcome<B>> o = waitEitherCatch(left, right);
    if (o.isLeft()) {
      const Outcome<A>& l = o.leftValue();
      if (l.isLeft() && predicate(l.leftValue()))
        platform::throwTo(right.asyncThreadId, ExceptionInLinkedThread(left, l.leftValue()));
    } else {
      const Outcome<B>& r = o.rightValue();
      if (r.isLeft() && predicate(r.leftValue()))
        platform::throwTo(left.asyncThreadId, ExceptionInLinkedThread(right, r.leftValue()));
    }
  });
}

template <class A, class B>
void link2(const Async<A>& left, const Async<B>& right) {
  link2Only([](const SomeException& e) { return !isCancel(e); }, left, right);
}

// ---- Scoped tasks ----

// Starts the task as `asyncUsing` does, runs `inner(handle)` in the caller's masking state,
// and cancels the task uninterruptibly when `inner` ends, on every path.
template <class S, class F, class I>
auto withAsyncUsing(S&& start, F&& action, I&& inner) {
  const Restore restore = detail::callerRestore();
  return detail::maskedIfUnmasked(restore, [&] {
    auto task = detail::startTask(start, restore, std::forward<F>(action));
    return detail::runThenCleanup(
        restore, [&]() -> decltype(auto) { return inner(std::as_const(task)); }, [&] { uninterruptibleCancel(task); });
  });
}

template <class F, class I>
auto withAsync(F&& action, I&& inner) {
  return withAsyncUsing(rawForkIO, std::forward<F>(action), std::forward<I>(inner));
}
template <class F, class I>
auto withAsyncBound(F&& action, I&& inner) {
  return withAsyncUsing(forkOS, std::forward<F>(action), std::forward<I>(inner));
}
template <class F, class I>
auto withAsyncOn(Int processor, F&& action, I&& inner) {
  return withAsyncUsing(
      [processor](auto&& body) { return rawForkOn(processor, std::forward<decltype(body)>(body)); },
      std::forward<F>(action), std::forward<I>(inner));
}
template <class F, class I>
auto withAsyncWithUnmask(F&& f, I&& inner) {
  return withAsync(detail::applyUnmask(std::forward<F>(f)), std::forward<I>(inner));
}
template <class F, class I>
auto withAsyncOnWithUnmask(Int processor, F&& f, I&& inner) {
  return withAsyncOn(processor, detail::applyUnmask(std::forward<F>(f)), std::forward<I>(inner));
}

// ---- Racing and concurrent combination ----

// A child's report: left with the exception that ended it, right with its side-tagged result.
template <class A, class B>
using Report = Either<SomeException, Either<A, B>>;

namespace detail {

template <class T>
T takeRerun(const platform::MVar<T>& box) {
  try {
    return box.take();
  } catch (const platform::BlockedIndefinitelyOnMVar&) {
  }
  return box.take();
}

// One child: runs its action and puts its success under `restore`, all inside an
// uninterruptible mask; if anything interrupts that, the failure put (which cannot be
// interrupted) reports the exception instead. Exactly one report per child.
template <class Rep, class Tag, class F>
auto childBody(const platform::MVar<Rep>& box, const Restore& restore, F&& action) {
  return [box, restore, act = std::forward<F>(action)]() mutable {
    platform::uninterruptibleMask_([&] {
      try {
        restore([&] {
          Rep r = Rep::right(Tag::wrap(runAction(act)));
          box.put(std::move(r));
        });
      } catch (abi::__forced_unwind&) {
        throw;
      } catch (...) {
        box.put(Rep::left(SomeException::current()));
      }
    });
  };
}

template <class Side>
struct LeftSide {
  template <class A>
  static Side wrap(A a) {
    return Side::left(std::move(a));
  }
};
template <class Side>
struct RightSide {
  template <class B>
  static Side wrap(B b) {
    return Side::right(std::move(b));
  }
};

}  // namespace detail

// The core: starts both children, runs `collect(take)` with the counted take of their
// reports, and on every exit cancels the children still reporting and drains every report
// before it returns or raises.
template <class L, class R, class C>
auto concurrentlyPrime(L&& left, R&& right, C&& collect) {
  using A = detail::ActionResult<L>;
  using B = detail::ActionResult<R>;
  using Side = Either<A, B>;
  using Rep = Report<A, B>;
  const platform::MVar<Rep> box;
  const Restore restore = detail::callerRestore();
  return detail::maskedIfUnmasked(restore, [&] {
    const ThreadId tl =
        platform::forkIO(detail::childBody<Rep, detail::LeftSide<Side>>(box, restore, std::forward<L>(left)));
    // If the right child cannot be started, the left one is stopped and its report taken
    // before the failure is raised, so no child outlives the call.
    const ThreadId tr = [&] {
      try {
        return platform::forkIO(detail::childBody<Rep, detail::RightSide<Side>>(box, restore, std::forward<R>(right)));
      } catch (...) {
        platform::uninterruptibleMask_([&] {
          platform::throwTo(tl, detail::cancellationException());
          static_cast<void>(detail::takeRerun(box));
        });
        throw;
      }
    }();
    Int outstanding = 2;
    auto take = [&]() -> Rep {
      Rep r = detail::takeRerun(box);
      --outstanding;
      return r;
    };
    auto stop = [&] {
      platform::uninterruptibleMask_([&] {
        Int n = outstanding;
        if (n <= 0) return;
        // The throws come from a thread of their own. While no thread can be started (the
        // system's threads are used up), the reports that arrive are taken and the start is
        // tried again: the call must not end before both children have reported, since they
        // run on its frame.
        for (;;) {
          try {
            platform::forkIO([tl, tr] {
              platform::throwTo(tr, detail::cancellationException());
              platform::throwTo(tl, detail::cancellationException());
            });
            break;
          } catch (const std::exception&) {
          }
          if (box.tryTake()) {
            if (--n == 0) return;
            continue;
          }
          platform::threadDelay(1000);
        }
        for (Int i = 0; i < n; ++i) static_cast<void>(detail::takeRerun(box));
      });
    };
    // The collector runs masked (it can be interrupted only while it waits in a take).
    return detail::runThenCleanup(Restore(platform::getMaskingState()), [&]() -> decltype(auto) { return collect(take); },
                                  stop);
  });
}

namespace detail {
template <class Rep>
const auto& successOf(const Rep& r) {
  if (r.isLeft()) platform::throwException(r.leftValue());
  return r.rightValue();
}
}  // namespace detail

// Left with the left result or right with the right result, whichever child reports first;
// a first report that is a failure raises its exception.
template <class L, class R>
Either<detail::ActionResult<L>, detail::ActionResult<R>> race(L&& left, R&& right) {
  return concurrentlyPrime(std::forward<L>(left), std::forward<R>(right),
                           [](auto& take) { return detail::successOf(take()); });
}

template <class L, class R>
void race_(L&& left, R&& right) {
  static_cast<void>(race(std::forward<L>(left), std::forward<R>(right)));
}

// Both results once both children have succeeded; the first failure reported is raised.
template <class L, class R>
std::pair<detail::ActionResult<L>, detail::ActionResult<R>> concurrently(L&& left, R&& right) {
  using A = detail::ActionResult<L>;
  using B = detail::ActionResult<R>;
  return concurrentlyPrime(std::forward<L>(left), std::forward<R>(right), [](auto& take) {
    std::optional<A> a;
    std::optional<B> b;
    while (!(a && b)) {
      auto r = take();
      const Either<A, B>& v = detail::successOf(r);
      if (v.isLeft()) {
        a.emplace(v.leftValue());
      } else {
        b.emplace(v.rightValue());
      }
    }
    return std::pair<A, B>(std::move(*a), std::move(*b));
  });
}

template <class L, class R>
void concurrently_(L&& left, R&& right) {
  concurrentlyPrime(std::forward<L>(left), std::forward<R>(right), [](auto& take) {
    for (int successes = 0; successes < 2; ++successes) static_cast<void>(detail::successOf(take()));
  });
}

// Each action yields left with a failure value or right with a result: the first failure
// value reported ends the combination; otherwise right with both results.
template <class L, class R>
auto concurrentlyE(L&& left, R&& right) {
  using EA = detail::ActionResult<L>;
  using EB = detail::ActionResult<R>;
  using E = std::remove_cvref_t<decltype(std::declval<EA>().leftValue())>;
  static_assert(std::is_same_v<E, std::remove_cvref_t<decltype(std::declval<EB>().leftValue())>>,
                "concurrentlyE needs one failure type on both sides");
  using A = std::remove_cvref_t<decltype(std::declval<EA>().rightValue())>;
  using B = std::remove_cvref_t<decltype(std::declval<EB>().rightValue())>;
  using Res = Either<E, std::pair<A, B>>;
  return concurrentlyPrime(std::forward<L>(left), std::forward<R>(right), [](auto& take) -> Res {
    std::optional<A> a;
    std::optional<B> b;
    while (!(a && b)) {
      auto r = take();
      const Either<EA, EB>& v = detail::successOf(r);
      if (v.isLeft()) {
        const EA& x = v.leftValue();
        if (x.isLeft()) return Res::left(x.leftValue());
        a.emplace(x.rightValue());
      } else {
        const EB& y = v.rightValue();
        if (y.isLeft()) return Res::left(y.leftValue());
        b.emplace(y.rightValue());
      }
    }
    return Res::right(std::pair<A, B>(std::move(*a), std::move(*b)));
  });
}

// ---- Concurrent applicative wrappers ----

// An action whose combinations run side by side: `<*>` and its relatives are one
// `concurrently` call, `<|>` one `race`. Copies share the action.
template <class A>
struct Concurrently {
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Concurrently> && std::is_invocable_r_v<A, const std::decay_t<F>&>)
  explicit Concurrently(F&& f) : runConcurrently(std::forward<F>(f)) {}

  platform::SharedFunction<A()> runConcurrently;
};

// Runs the wrapped action.
template <class A>
A runConcurrently(const Concurrently<A>& c) {
  return c.runConcurrently();
}

// An action yielding left with a failure value or right with a result, whose combinations
// run side by side with `concurrentlyE`.
template <class E, class A>
struct ConcurrentlyE {
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, ConcurrentlyE> && std::is_invocable_r_v<Either<E, A>, const std::decay_t<F>&>)
  explicit ConcurrentlyE(F&& f) : runConcurrentlyE(std::forward<F>(f)) {}

  platform::SharedFunction<Either<E, A>()> runConcurrentlyE;
};

template <class E, class A>
Either<E, A> runConcurrentlyE(const ConcurrentlyE<E, A>& c) {
  return c.runConcurrentlyE();
}

struct ConcurrentlyTag {
  template <class A>
  using apply = Concurrently<A>;
};
template <class E>
struct ConcurrentlyETag {
  template <class A>
  using apply = ConcurrentlyE<E, A>;
};
struct ConcurrentlyEBiTag {
  template <class E, class A>
  using apply2 = ConcurrentlyE<E, A>;
};

// Never finishes: sleeps for the longest delay, again and again, until an asynchronous
// exception ends it.
[[noreturn]] void sleepForever();

// One action per element, run side by side through the container's own traversal; the
// results come back in the container's shape and order.
template <class Fn, class TA>
auto mapConcurrently(Fn&& f, const TA& t) {
  using B = detail::ActionResult<std::invoke_result_t<Fn&, const platform::elemOf<TA>&>>;
  auto wrapped = platform::traverse<ConcurrentlyTag>(
      [&f](const platform::elemOf<TA>& x) {
        return Concurrently<B>([&f, x]() {
          auto action = f(x);
          return detail::runAction(action);
        });
      },
      t);
  return wrapped.runConcurrently();
}

template <class TA, class Fn>
auto forConcurrently(const TA& t, Fn&& f) {
  return mapConcurrently(std::forward<Fn>(f), t);
}

// One action per element, run side by side through the container's right fold; results
// are dropped.
template <class Fn, class TA>
void mapConcurrently_(Fn&& f, const TA& t) {
  const Concurrently<Unit> none([] { return Unit{}; });
  Concurrently<Unit> all = platform::foldr(
      [&f](const platform::elemOf<TA>& x, Concurrently<Unit> rest) {
        return Concurrently<Unit>([&f, x, rest]() {
          auto action = f(x);
          concurrently_([&] { detail::runAction(action); }, [&] { rest.runConcurrently(); });
          return Unit{};
        });
      },
      none, t);
  all.runConcurrently();
}

template <class TA, class Fn>
void forConcurrently_(const TA& t, Fn&& f) {
  mapConcurrently_(std::forward<Fn>(f), t);
}

namespace detail {
// The results of levels level … n - 1, last level first: each level appends its own result
// after those of the levels inside it, so nothing is sized by the count before the levels run.
template <class F, class A>
std::vector<A> replicateLevels(Int level, Int n, F& action) {
  if (level == n) return {};
  auto [r, rest] = concurrently([&] { return runAction(action); }, [&] { return replicateLevels<F, A>(level + 1, n, action); });
  rest.push_back(std::move(r));
  return std::move(rest);
}
}  // namespace detail

// n copies of the action side by side (n nested combinations, 2n threads); the results in
// order. A count of 0 or less yields the empty list at once.
template <class F>
std::vector<detail::ActionResult<F>> replicateConcurrently(Int n, F&& action) {
  using A = detail::ActionResult<F>;
  if (n <= 0) return {};
  std::vector<A> out = detail::replicateLevels<F, A>(0, n, action);
  std::reverse(out.begin(), out.end());
  return out;
}

template <class F>
void replicateConcurrently_(Int n, F&& action) {
  if (n <= 0) return;
  struct Level {
    static void run(Int level, Int count, F& act) {
      if (level == count) return;
      concurrently_([&] { detail::runAction(act); }, [&] { run(level + 1, count, act); });
    }
  };
  Level::run(0, n, action);
}

}  // namespace tasklet

// ---- Class instances ----

namespace platform {

template <class A>
struct TagOf<tasklet::Async<A>> {
  using type = tasklet::AsyncTag;
  using elem = A;
};

template <class A>
struct Hashable<tasklet::Async<A>> : HashableBase<tasklet::Async<A>, Hashable<tasklet::Async<A>>> {
  static Int hashWithSalt(Int salt, const tasklet::Async<A>& a) noexcept {
    return Hashable<Word>::hashWithSalt(salt, threadNumber(a.asyncThreadId));
  }
};

template <>
struct Functor<tasklet::AsyncTag> : FunctorBase<tasklet::AsyncTag, Functor<tasklet::AsyncTag>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const tasklet::Async<A>& a) {
    return tasklet::fmapAsync(std::decay_t<Fn>(std::forward<Fn>(f)), a);
  }
};

template <class A>
struct TagOf<tasklet::Concurrently<A>> {
  using type = tasklet::ConcurrentlyTag;
  using elem = A;
};
template <class E, class A>
struct TagOf<tasklet::ConcurrentlyE<E, A>> {
  using type = tasklet::ConcurrentlyETag<E>;
  using elem = A;
};
template <class E, class A>
struct TagOf2<tasklet::ConcurrentlyE<E, A>> {
  using type = tasklet::ConcurrentlyEBiTag;
  using first = E;
  using second = A;
};

template <>
struct Functor<tasklet::ConcurrentlyTag> : FunctorBase<tasklet::ConcurrentlyTag, Functor<tasklet::ConcurrentlyTag>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const tasklet::Concurrently<A>& c) {
    using B = ResultOf<std::decay_t<Fn>&, A>;
    return tasklet::Concurrently<B>([f = std::decay_t<Fn>(std::forward<Fn>(f)), c]() { return f(c.runConcurrently()); });
  }
  template <class B, class A>
  static tasklet::Concurrently<B> replace(const B& b, const tasklet::Concurrently<A>& c) {
    return tasklet::Concurrently<B>([b, c] {
      c.runConcurrently();
      return b;
    });
  }
};

template <>
struct Applicative<tasklet::ConcurrentlyTag>
    : ApplicativeBase<tasklet::ConcurrentlyTag, Applicative<tasklet::ConcurrentlyTag>> {
  template <class A>
  static tasklet::Concurrently<std::decay_t<A>> pure(A&& a) {
    return tasklet::Concurrently<std::decay_t<A>>([a = std::decay_t<A>(std::forward<A>(a))] { return a; });
  }
  // Both actions side by side (one `concurrently` call), then `f` of the two results.
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const tasklet::Concurrently<A>& a, const tasklet::Concurrently<B>& b) {
    using C = ResultOf<std::decay_t<Fn>&, A, B>;
    return tasklet::Concurrently<C>([f = std::decay_t<Fn>(std::forward<Fn>(f)), a, b]() {
      auto [x, y] = tasklet::concurrently([&] { return a.runConcurrently(); }, [&] { return b.runConcurrently(); });
      return f(std::move(x), std::move(y));
    });
  }
  template <class G, class A>
  static auto ap(const tasklet::Concurrently<G>& ff, const tasklet::Concurrently<A>& fa) {
    return liftA2([](G g, A x) { return g(std::move(x)); }, ff, fa);
  }
  template <class A, class B>
  static tasklet::Concurrently<B> thenR(const tasklet::Concurrently<A>& a, const tasklet::Concurrently<B>& b) {
    return liftA2([](const A&, B y) { return y; }, a, b);
  }
  template <class A, class B>
  static tasklet::Concurrently<A> thenL(const tasklet::Concurrently<A>& a, const tasklet::Concurrently<B>& b) {
    return liftA2([](A x, const B&) { return x; }, a, b);
  }
};

template <>
struct Alternative<tasklet::ConcurrentlyTag>
    : AlternativeBase<tasklet::ConcurrentlyTag, Alternative<tasklet::ConcurrentlyTag>> {
  template <class A>
  static tasklet::Concurrently<A> empty() {
    return tasklet::Concurrently<A>([]() -> A { tasklet::sleepForever(); });
  }
  // Both actions raced; the winner's result.
  template <class A>
  static tasklet::Concurrently<A> alt(const tasklet::Concurrently<A>& a, const tasklet::Concurrently<A>& b) {
    return tasklet::Concurrently<A>([a, b]() -> A {
      Either<A, A> r = tasklet::race([&] { return a.runConcurrently(); }, [&] { return b.runConcurrently(); });
      return r.isLeft() ? r.leftValue() : r.rightValue();
    });
  }
  // The action built by `make` when it runs: what lets the class defaults of `some` and
  // `many` refer to each other. `many(v)` races `some(v)` against the empty list, and
  // `some(v)` runs v beside `many(v)`; each level starts its threads only when it runs.
  template <class Make>
  static auto deferred(Make make) {
    using C = std::invoke_result_t<Make&>;
    return C([make]() { return make().runConcurrently(); });
  }
};

template <class A>
  requires SemigroupInstance<A>
struct Semigroup<tasklet::Concurrently<A>>
    : SemigroupBase<tasklet::Concurrently<A>, Semigroup<tasklet::Concurrently<A>>> {
  static tasklet::Concurrently<A> sappend(const tasklet::Concurrently<A>& x, const tasklet::Concurrently<A>& y) {
    return Applicative<tasklet::ConcurrentlyTag>::liftA2(
        [](const A& a, const A& b) { return Semigroup<A>::sappend(a, b); }, x, y);
  }
};
template <class A>
  requires SemigroupInstance<A> && MonoidInstance<A>
struct Monoid<tasklet::Concurrently<A>> : MonoidBase<tasklet::Concurrently<A>, Monoid<tasklet::Concurrently<A>>> {
  static tasklet::Concurrently<A> mempty() {
    return tasklet::Concurrently<A>([] { return Monoid<A>::mempty(); });
  }
};

template <class E>
struct Functor<tasklet::ConcurrentlyETag<E>>
    : FunctorBase<tasklet::ConcurrentlyETag<E>, Functor<tasklet::ConcurrentlyETag<E>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const tasklet::ConcurrentlyE<E, A>& c) {
    using B = ResultOf<std::decay_t<Fn>&, A>;
    return tasklet::ConcurrentlyE<E, B>([f = std::decay_t<Fn>(std::forward<Fn>(f)), c]() -> Either<E, B> {
      Either<E, A> r = c.runConcurrentlyE();
      if (r.isLeft()) return Either<E, B>::left(r.leftValue());
      return Either<E, B>::right(f(r.rightValue()));
    });
  }
};

template <>
struct Bifunctor<tasklet::ConcurrentlyEBiTag> : BifunctorBase<tasklet::ConcurrentlyEBiTag, Bifunctor<tasklet::ConcurrentlyEBiTag>> {
  template <class F, class G, class E, class A>
  static auto bimap(F&& f, G&& g, const tasklet::ConcurrentlyE<E, A>& c) {
    using E2 = ResultOf<std::decay_t<F>&, E>;
    using B = ResultOf<std::decay_t<G>&, A>;
    return tasklet::ConcurrentlyE<E2, B>(
        [f = std::decay_t<F>(std::forward<F>(f)), g = std::decay_t<G>(std::forward<G>(g)), c]() -> Either<E2, B> {
          Either<E, A> r = c.runConcurrentlyE();
          if (r.isLeft()) return Either<E2, B>::left(f(r.leftValue()));
          return Either<E2, B>::right(g(r.rightValue()));
        });
  }
  template <class F, class E, class A>
  static auto first(F&& f, const tasklet::ConcurrentlyE<E, A>& c) {
    return bimap(std::forward<F>(f), identity, c);
  }
  template <class G, class E, class A>
  static auto second(G&& g, const tasklet::ConcurrentlyE<E, A>& c) {
    return bimap(identity, std::forward<G>(g), c);
  }
};

template <class E>
struct Applicative<tasklet::ConcurrentlyETag<E>>
    : ApplicativeBase<tasklet::ConcurrentlyETag<E>, Applicative<tasklet::ConcurrentlyETag<E>>> {
  template <class A>
  static tasklet::ConcurrentlyE<E, std::decay_t<A>> pure(A&& a) {
    using V = std::decay_t<A>;
    return tasklet::ConcurrentlyE<E, V>([a = V(std::forward<A>(a))] { return Either<E, V>::right(a); });
  }
  // Both side by side (one `concurrentlyE` call); the first failure value ends it.
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const tasklet::ConcurrentlyE<E, A>& a, const tasklet::ConcurrentlyE<E, B>& b) {
    using C = ResultOf<std::decay_t<Fn>&, A, B>;
    return tasklet::ConcurrentlyE<E, C>([f = std::decay_t<Fn>(std::forward<Fn>(f)), a, b]() -> Either<E, C> {
      auto r = tasklet::concurrentlyE([&] { return a.runConcurrentlyE(); }, [&] { return b.runConcurrentlyE(); });
      if (r.isLeft()) return Either<E, C>::left(r.leftValue());
      auto& [x, y] = r.rightValue();
      return Either<E, C>::right(f(x, y));
    });
  }
  template <class G, class A>
  static auto ap(const tasklet::ConcurrentlyE<E, G>& ff, const tasklet::ConcurrentlyE<E, A>& fa) {
    return liftA2([](const G& g, const A& x) { return g(x); }, ff, fa);
  }
  template <class A, class B>
  static tasklet::ConcurrentlyE<E, B> thenR(const tasklet::ConcurrentlyE<E, A>& a,
                                            const tasklet::ConcurrentlyE<E, B>& b) {
    return liftA2([](const A&, const B& y) { return y; }, a, b);
  }
  template <class A, class B>
  static tasklet::ConcurrentlyE<E, A> thenL(const tasklet::ConcurrentlyE<E, A>& a,
                                            const tasklet::ConcurrentlyE<E, B>& b) {
    return liftA2([](const A& x, const B&) { return x; }, a, b);
  }
};

template <class E, class A>
  requires SemigroupInstance<A>
struct Semigroup<tasklet::ConcurrentlyE<E, A>>
    : SemigroupBase<tasklet::ConcurrentlyE<E, A>, Semigroup<tasklet::ConcurrentlyE<E, A>>> {
  static tasklet::ConcurrentlyE<E, A> sappend(const tasklet::ConcurrentlyE<E, A>& x,
                                              const tasklet::ConcurrentlyE<E, A>& y) {
    return Applicative<tasklet::ConcurrentlyETag<E>>::liftA2(
        [](const A& a, const A& b) { return Semigroup<A>::sappend(a, b); }, x, y);
  }
};
template <class E, class A>
  requires SemigroupInstance<A> && MonoidInstance<A>
struct Monoid<tasklet::ConcurrentlyE<E, A>>
    : MonoidBase<tasklet::ConcurrentlyE<E, A>, Monoid<tasklet::ConcurrentlyE<E, A>>> {
  static tasklet::ConcurrentlyE<E, A> mempty() {
    return tasklet::ConcurrentlyE<E, A>([] { return Either<E, A>::right(Monoid<A>::mempty()); });
  }
};

}  // namespace platform
