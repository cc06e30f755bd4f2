#include <platform/Data/Lazy.hpp>

#include <mutex>

#include <platform/Control/Concurrent/Runtime.hpp>
#include <platform/System/StackGuard.hpp>

namespace platform {

void NonTermination::showsPrec(int, String& out) const { out += U"<<loop>>"; }

namespace detail {

namespace {

// A distinct address per thread, naming the thread that runs a computation.
thread_local char threadTag = 0;

// Cells whose last owner went away while this thread was already destroying cells. The
// outermost release destroys them one after another, so that a cell whose value holds the
// next cell (a list, a chain of thunks) is freed by this loop rather than by recursion.
thread_local CellBase* pendingDead = nullptr;
thread_local bool destroying = false;

// Threads waiting for another thread's computation of a cell park on their own thread
// record (so that a throw to them can end the wait) and are found through a table of
// stripes keyed by the cell's address. A waiter is a node on its own stack, linked into its
// stripe while it may be parked. The table is made on first use and never destroyed.
struct CellWaiter {
  const CellBase* cell;
  ThreadRecord* thread;
  CellWaiter* next = nullptr;
};
struct WaitStripe {
  std::mutex m;
  CellWaiter* waiters = nullptr;
};
constexpr std::size_t waitStripeCount = 64;

WaitStripe& stripeFor(const CellBase* cell) noexcept {
  static WaitStripe* const stripes = new WaitStripe[waitStripeCount];
  return stripes[(reinterpret_cast<std::uintptr_t>(cell) >> 6) % waitStripeCount];
}

void unlinkWaiter(WaitStripe& st, CellWaiter& node) noexcept {
  for (CellWaiter** p = &st.waiters; *p; p = &(*p)->next) {
    if (*p == &node) {
      *p = node.next;
      return;
    }
  }
}

}  // namespace

CellBase::~CellBase() = default;

void CellBase::evaluate() {
  const void* self = &threadTag;
  std::uint32_t s = state_.load(std::memory_order_acquire);
  for (;;) {
    switch (s) {
      case Evaluated:
        return;
      case Failed:
        std::rethrow_exception(error_);
      case Unevaluated:
        if (state_.compare_exchange_weak(s, Running, std::memory_order_acquire, std::memory_order_acquire)) {
          runOwned(self);
          return;
        }
        break;
      default:  // Running or RunningWaited
        // Only this thread ever stores its own tag, so reading it back means re-entry.
        if (owner_.load(std::memory_order_relaxed) == self) throw NonTermination();
        awaitRunner();
        s = state_.load(std::memory_order_acquire);
        break;
    }
  }
}

void CellBase::runOwned(const void* self) {
  owner_.store(self, std::memory_order_relaxed);
  try {
    // A computation that forces further cells nests one run in another: deep chains go on
    // on a further stack segment of this thread instead of overflowing its stack.
    withStackRoom([this] { run(); });
  } catch (const AsyncException&) {
    // Cancellation is not a result: give the cell back, closure intact, to whoever forces
    // it next (a waiting thread takes over at once).
    owner_.store(nullptr, std::memory_order_relaxed);
    leaveRunning(Unevaluated);
    throw;
  } catch (const SomeAsyncException&) {
    owner_.store(nullptr, std::memory_order_relaxed);
    leaveRunning(Unevaluated);
    throw;
  } catch (...) {
    error_ = std::current_exception();
    finish(Failed);
    throw;
  }
  finish(Evaluated);
}

void CellBase::finish(State final) noexcept {
  dropClosure();
  owner_.store(nullptr, std::memory_order_relaxed);
  leaveRunning(final);
}

void CellBase::leaveRunning(State next) noexcept {
  if (state_.exchange(next, std::memory_order_acq_rel) == RunningWaited) wakeWaiters();
}

void CellBase::wakeWaiters() noexcept {
  // The runner holds an owning reference, so the cell is alive here; every waiter linked
  // for it is unparked (wake-ups are sticky, so one that has not parked yet still sees it).
  WaitStripe& st = stripeFor(this);
  std::lock_guard lk(st.m);
  for (CellWaiter* w = st.waiters; w; w = w->next)
    if (w->cell == this) unpark(*w->thread);
}

// Each round marks the cell as waited for and links this thread under the stripe's lock, so
// a runner that leaves the running state after the mark finds the link and unparks it; a
// round that finds the computation no longer running returns. After a wake-up the node is
// unlinked and the state looked at again (a cancelled computation may have been taken over
// by another runner, which must learn of this waiter afresh).
void CellBase::awaitRunner() {
  ThreadRecord& me = currentThread();
  checkpoint(me);
  const bool interruptible = blockedWaitIsInterruptible(me);
  WaitStripe& st = stripeFor(this);
  CellWaiter node{this, &me};
  for (;;) {
    {
      std::lock_guard lk(st.m);
      std::uint32_t s = state_.load(std::memory_order_acquire);
      while (s == Running &&
             !state_.compare_exchange_weak(s, RunningWaited, std::memory_order_acquire, std::memory_order_acquire)) {
      }
      if (s != Running && s != RunningWaited) return;
      node.next = st.waiters;
      st.waiters = &node;
    }
    const ParkResult r = park(me, interruptible);
    {
      std::lock_guard lk(st.m);
      unlinkWaiter(st, node);
    }
    if (r == ParkResult::Interrupted) deliverPending(me);
  }
}

void CellBase::destroyContents() noexcept {
  // No thread is running the computation: the runner holds an owning reference.
  switch (state_.load(std::memory_order_acquire)) {
    case Evaluated:
      destroyValue();
      break;
    case Unevaluated:
      dropClosure();
      break;
    default:
      break;
  }
  error_ = nullptr;
}

void destroyDeadCell(CellBase* cell) noexcept {
  cell->destroyContents();
  cell->releaseWeak();
}

void CellBase::releaseDead(CellBase* cell) noexcept {
  if (destroying) {
    cell->nextDead_ = pendingDead;
    pendingDead = cell;
    return;
  }
  destroying = true;
  for (;;) {
    destroyDeadCell(cell);
    if (!pendingDead) break;
    cell = pendingDead;
    pendingDead = cell->nextDead_;
  }
  destroying = false;
}

void CellBase::releaseWeak() noexcept {
  // With the count at one only the owners' share remains and it is ours to drop: no
  // LazyRef exists and none can be made any more.
  if (countDownOwned(weak_)) delete this;
}

bool CellBase::tryRetain() noexcept {
  std::size_t n = strong_.load(std::memory_order_relaxed);
  while (n != 0) {
    if (strong_.compare_exchange_weak(n, n + 1, std::memory_order_acquire, std::memory_order_relaxed)) return true;
  }
  return false;
}

}  // namespace detail
}  // namespace platform
