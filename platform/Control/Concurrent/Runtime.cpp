#include <platform/Control/Concurrent/Runtime.hpp>

#include <thread>
#include <utility>

namespace platform::detail {

namespace {

// Thread numbers count from 1 in the order records are made. Constant-initialised and
// trivially destructible, so it is valid for the whole life of the process.
constinit std::atomic<std::uint64_t> nextThreadNumber{1};

void endThread(ThreadRecord& r);

// Holds the record of the calling thread. For a thread this layer did not start, the
// holder's destruction at thread exit ends the record, so that throws to it return.
struct CurrentHolder {
  ThreadRecordPtr record;
  bool startedHere = false;
  ~CurrentHolder() {
    if (record && !startedHere) endThread(*record);
  }
};

thread_local CurrentHolder current;

void endThread(ThreadRecord& r) {
  std::deque<PendingThrow> left;
  {
    std::lock_guard lk(r.m);
    if (r.finished) return;
    r.finished = true;
    left.swap(r.mailbox);
    r.hasPending.store(false, std::memory_order_release);
    r.endedCv.notify_all();
  }
  // A throw to a thread that has ended counts as done.
  for (auto& p : left) {
    p.ticket->delivered.store(true, std::memory_order_release);
    unpark(*p.ticket->thrower);
  }
}

}  // namespace

ThreadRecordPtr newThreadRecord() {
  return std::make_shared<ThreadRecord>(nextThreadNumber.fetch_add(1, std::memory_order_relaxed));
}

ThreadRecord& currentThread() {
  if (!current.record) current.record = newThreadRecord();
  return *current.record;
}

ThreadRecordPtr currentThreadPtr() {
  currentThread();
  return current.record;
}

ThreadRecordPtr startThread(ThreadAction action, MaskingState initial) {
  ThreadRecordPtr rec = newThreadRecord();
  rec->maskingState = initial;
  std::thread([rec, action = std::move(action)]() mutable {
    current.record = rec;
    current.startedHere = true;
    try {
      // A throw that arrived before the thread ran is delivered before the action starts
      // when the thread begins unmasked.
      checkpoint(*rec);
      action();
    } catch (...) {
      // Uncaught exceptions end the thread silently.
    }
    endThread(*rec);
  }).detach();
  return rec;
}

ParkResult park(ThreadRecord& self, bool interruptible, const std::chrono::steady_clock::time_point* deadline) {
  std::unique_lock lk(self.m);
  for (;;) {
    if (self.wakeup) {
      self.wakeup = false;
      return ParkResult::Woken;
    }
    if (interruptible && !self.mailbox.empty()) return ParkResult::Interrupted;
    if (deadline) {
      if (self.cv.wait_until(lk, *deadline) == std::cv_status::timeout) {
        if (self.wakeup) {
          self.wakeup = false;
          return ParkResult::Woken;
        }
        if (interruptible && !self.mailbox.empty()) return ParkResult::Interrupted;
        return ParkResult::TimedOut;
      }
    } else {
      self.cv.wait(lk);
    }
  }
}

void unpark(ThreadRecord& r) {
  std::lock_guard lk(r.m);
  r.wakeup = true;
  r.cv.notify_one();
}

std::optional<PendingThrow> takePending(ThreadRecord& self) {
  std::lock_guard lk(self.m);
  if (self.mailbox.empty()) {
    self.hasPending.store(false, std::memory_order_release);
    return std::nullopt;
  }
  std::optional<PendingThrow> out(std::move(self.mailbox.front()));
  self.mailbox.pop_front();
  self.hasPending.store(!self.mailbox.empty(), std::memory_order_release);
  return out;
}

void raisePending(PendingThrow p) {
  p.ticket->delivered.store(true, std::memory_order_release);
  unpark(*p.ticket->thrower);
  p.exception.rethrow();
}

void deliverPending(ThreadRecord& self) {
  if (auto p = takePending(self)) raisePending(std::move(*p));
}

void awaitThreadEnd(ThreadRecord& r) {
  std::unique_lock lk(r.m);
  r.endedCv.wait(lk, [&] { return r.finished; });
}

}  // namespace platform::detail
