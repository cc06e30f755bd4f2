#pragma once
// The core of the runtime-thread layer: one record per runtime thread, with the thread's
// masking state and a mailbox of asynchronous exceptions thrown to it, and the parking
// primitive on which every blocking wait of the layer is built.
//
// Model. C++ threads cannot be interrupted from outside, so an exception thrown to another
// thread is queued in that thread's mailbox and raised by the thread itself at its next
// interruptible point (a blocking wait of this layer, a thread delay, a transaction retry,
// or an explicit checkInterrupt()), subject to its masking state. Code that never reaches an
// interruptible point cannot be interrupted.
//
// Blocking. A waiting thread registers itself with the object it waits on (a box, a
// transactional variable, a thrower's ticket), releases that object's lock and parks on
// its own record. Whoever changes the object marks the waiter satisfied and unparks it; a
// throw to the thread also ends the park when the wait is interruptible. Wake-ups are
// sticky, so one given between registering and parking is never lost; a stale wake-up only
// makes the waiter look again.
//
// Lock order: an object's lock (box, transaction commit lock) before a record's lock. A
// record's lock is never held while another lock is taken.
//
// Lifetime. Records are shared: a ThreadId keeps its thread's record alive, so a throw to a
// thread that has ended finds the record and returns at once. The layer's only globals are
// trivially destructible or deliberately never destroyed, so a thread still running after
// `main` returns never touches a destroyed object.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

#include <platform/Control/Exception.hpp>

namespace platform {

// The masking state of a thread: unmasked; masked interruptibly (asynchronous exceptions are
// held back except while the thread waits in an interruptible operation); masked
// uninterruptibly (held back everywhere).
enum class MaskingState { Unmasked, MaskedInterruptible, MaskedUninterruptible };

namespace detail {

struct ThreadRecord;
using ThreadRecordPtr = std::shared_ptr<ThreadRecord>;

// One throw in flight: the thrower waits until `delivered` is set.
struct ThrowTicket {
  explicit ThrowTicket(ThreadRecordPtr t) : thrower(std::move(t)) {}
  ThreadRecordPtr thrower;
  std::atomic<bool> delivered{false};
};

struct PendingThrow {
  SomeException exception;
  std::shared_ptr<ThrowTicket> ticket;
};

struct ThreadRecord : std::enable_shared_from_this<ThreadRecord> {
  explicit ThreadRecord(std::uint64_t n) : number(n) {}
  const std::uint64_t number;

  // Touched only by the thread itself.
  MaskingState maskingState = MaskingState::Unmasked;
  bool inTransaction = false;

  // Guarded by m.
  std::mutex m;
  std::condition_variable cv;      // the thread's own parking place
  std::condition_variable endedCv; // signalled once when the thread has ended
  bool wakeup = false;
  bool finished = false;
  std::deque<PendingThrow> mailbox;

  // Mirrors "mailbox not empty", so that checkpoints need no lock.
  std::atomic<bool> hasPending{false};
};

// The calling thread's record, made on first use for threads this layer did not start.
ThreadRecord& currentThread();
ThreadRecordPtr currentThreadPtr();

// A fresh record with the next thread number.
ThreadRecordPtr newThreadRecord();

// Runs as the body of a thread started by this layer: binds the record, runs the action
// and discards whatever exception escapes it, then ends the record.
class ThreadAction {
 public:
  template <class F>
  explicit ThreadAction(F&& f) : body_(std::make_unique<Model<std::decay_t<F>>>(std::forward<F>(f))) {}
  void operator()() { body_->run(); }

 private:
  struct Concept {
    virtual ~Concept() = default;
    virtual void run() = 0;
  };
  template <class F>
  struct Model final : Concept {
    explicit Model(F f) : f(std::move(f)) {}
    void run() override { f(); }
    F f;
  };
  std::unique_ptr<Concept> body_;
};

// Starts an operating-system thread for a new runtime thread with the given initial
// masking state.
ThreadRecordPtr startThread(ThreadAction action, MaskingState initial);

enum class ParkResult { Woken, Interrupted, TimedOut };

// Parks the calling thread (whose record is `self`) until it is unparked, until a throw to
// it is pending and `interruptible` is set, or until the deadline passes.
ParkResult park(ThreadRecord& self, bool interruptible,
                const std::chrono::steady_clock::time_point* deadline = nullptr);
void unpark(ThreadRecord& r);

// Raises the first pending throw, if any is still pending (a thrower may withdraw its
// throw when it is interrupted itself); returns when there is none.
void deliverPending(ThreadRecord& self);

// The two halves of deliverPending: take the first pending throw out of the mailbox, and
// (after whatever clean-up the caller needs) signal its thrower and raise it.
std::optional<PendingThrow> takePending(ThreadRecord& self);
[[noreturn]] void raisePending(PendingThrow p);

// Delivery at an operation that is interruptible only while it blocks: pending throws are
// raised here when the thread is unmasked.
inline void checkpoint(ThreadRecord& self) {
  if (self.maskingState == MaskingState::Unmasked && self.hasPending.load(std::memory_order_acquire))
    deliverPending(self);
}

inline bool blockedWaitIsInterruptible(const ThreadRecord& self) {
  return self.maskingState != MaskingState::MaskedUninterruptible;
}

// Waits, releasing `lk` while parked, until `done()` holds (true) or an interruptible wait
// is interrupted (false). `lk` is held on return, and `done()` is tested under it.
template <class Done>
bool waitUntil(ThreadRecord& self, std::unique_lock<std::mutex>& lk, Done done) {
  const bool interruptible = blockedWaitIsInterruptible(self);
  for (;;) {
    if (done()) return true;
    lk.unlock();
    ParkResult r = park(self, interruptible);
    lk.lock();
    if (done()) return true;
    if (r == ParkResult::Interrupted) return false;
  }
}

// Blocks until the thread of `r` has ended.
void awaitThreadEnd(ThreadRecord& r);

// Runs `f` with the calling thread in masking state `s`, restoring the previous state
// afterwards. Entering the unmasked state, and returning normally to it, are delivery
// points: throws held back by the mask arrive there.
template <class F>
std::invoke_result_t<F&> withMaskingState(MaskingState s, F&& f) {
  using R = std::invoke_result_t<F&>;
  ThreadRecord& self = currentThread();
  const MaskingState old = self.maskingState;
  if (old == s) return f();
  struct Guard {
    ThreadRecord& self;
    MaskingState old;
    bool active = true;
    ~Guard() {
      if (active) self.maskingState = old;
    }
  } guard{self, old};
  self.maskingState = s;
  checkpoint(self);
  auto leave = [&] {
    guard.active = false;
    self.maskingState = old;
    checkpoint(self);
  };
  if constexpr (std::is_void_v<R>) {
    f();
    leave();
  } else {
    R r = f();
    leave();
    if constexpr (std::is_reference_v<R>) {
      return static_cast<R>(r);
    } else {
      return r;
    }
  }
}

}  // namespace detail
}  // namespace platform
