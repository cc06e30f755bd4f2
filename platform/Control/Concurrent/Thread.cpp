/*
 * Blocks the calling thread until a throw is taken or a delay has passed, working on the
 * per-thread records. A thrower queues an entry in the target's mailbox under the target's lock,
 * then parks on its own record until the entry's ticket reads delivered. Both waits run a
 * checkpoint first and, when interrupted, turn to the exception pending for the caller.
 */
#include <platform/Control/Concurrent/Thread.hpp>

#include <algorithm>
#include <chrono>
#include <thread>

namespace platform {

void ThreadId::showsPrec(int precedence, String& out) const {
  // Thread 7 prints as ThreadId 7 at precedence 10 and as (ThreadId 7) at 11.
  const bool parens = precedence >= 11;
  if (parens) out += U'(';
  out += U"ThreadId ";
  out += ascii(std::to_string(number()));
  if (parens) out += U')';
}

String ThreadId::show() const {
  String out;
  showsPrec(0, out);
  return out;
}

ThreadId myThreadId() { return ThreadId(detail::currentThreadPtr()); }

void throwTo(const ThreadId& target, const SomeException& e) {
  detail::ThreadRecord& self = detail::currentThread();
  // A throw to oneself leaves here, with no ticket and no wait.
  if (target.record().get() == &self) e.rethrow();
  detail::checkpoint(self);

  detail::ThreadRecord& t = *target.record();
  auto ticket = std::make_shared<detail::ThrowTicket>(self.shared_from_this());
  {
    std::lock_guard lk(t.m);
    if (t.finished) return;
    t.mailbox.push_back(detail::PendingThrow{e, ticket});
    t.hasPending.store(true, std::memory_order_release);
    t.cv.notify_one();
  }
  const bool interruptible = detail::blockedWaitIsInterruptible(self);
  for (;;) {
    if (ticket->delivered.load(std::memory_order_acquire)) return;
    detail::ParkResult r = detail::park(self, interruptible);
    // Tested before the park result, so an interruption that coincides with delivery still ends
    // the call normally.
    if (ticket->delivered.load(std::memory_order_acquire)) return;
    if (r != detail::ParkResult::Interrupted) continue;
    // Interrupted while waiting: take our own pending throw first, then withdraw ours
    // unless the target has taken it already (then it counts as delivered). Taking first
    // means two threads throwing to each other both receive.
    std::optional<detail::PendingThrow> mine = detail::takePending(self);
    if (!mine) continue;  // withdrawn by its thrower meanwhile
    {
      std::lock_guard lk(t.m);
      auto it = std::find_if(t.mailbox.begin(), t.mailbox.end(),
                             [&](const detail::PendingThrow& p) { return p.ticket == ticket; });
      if (it != t.mailbox.end()) {
        t.mailbox.erase(it);
        // Other throwers' entries may remain, so the flag is recomputed: with two queued, erasing
        // ours leaves it true.
        t.hasPending.store(!t.mailbox.empty(), std::memory_order_release);
      }
    }
    detail::raisePending(std::move(*mine));
  }
}

void killThread(const ThreadId& target) { throwTo(target, ThreadKilled()); }

void threadDelay(Int microseconds) {
  detail::ThreadRecord& self = detail::currentThread();
  detail::checkpoint(self);
  if (microseconds <= 0) return;
  // Waited in chunks, so that no deadline computation can overflow the clock's range.
  constexpr std::uint64_t chunkMax = 1'000'000'000;  // 1000 seconds
  const bool interruptible = detail::blockedWaitIsInterruptible(self);
  std::uint64_t remaining = static_cast<std::uint64_t>(microseconds);
  // 2,500,000,000 microseconds run as two chunks of 1,000,000,000 and one of 500,000,000.
  while (remaining > 0) {
    const std::uint64_t chunk = std::min(remaining, chunkMax);
    // Fixed once per chunk: an early wake-up parks again on the same deadline and does not
    // lengthen the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(chunk);
    for (;;) {
      detail::ParkResult r = detail::park(self, interruptible, &deadline);
      if (r == detail::ParkResult::TimedOut) break;
      if (r == detail::ParkResult::Interrupted) detail::deliverPending(self);
    }
    remaining -= chunk;
  }
}

void yield() {
  detail::checkpoint(detail::currentThread());
  std::this_thread::yield();
}

}  // namespace platform
