#include <platform/Data/Lazy.hpp>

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
        if (s == Running &&
            !state_.compare_exchange_weak(s, RunningWaited, std::memory_order_acquire, std::memory_order_acquire)) {
          break;
        }
        state_.wait(RunningWaited, std::memory_order_acquire);
        s = state_.load(std::memory_order_acquire);
        break;
    }
  }
}

void CellBase::runOwned(const void* self) {
  owner_.store(self, std::memory_order_relaxed);
  try {
    run();
  } catch (const AsyncException&) {
    // Cancellation is not a result: give the cell back, closure intact, to whoever forces
    // it next (a waiting thread takes over at once).
    owner_.store(nullptr, std::memory_order_relaxed);
    if (state_.exchange(Unevaluated, std::memory_order_acq_rel) == RunningWaited) state_.notify_all();
    throw;
  } catch (const SomeAsyncException&) {
    owner_.store(nullptr, std::memory_order_relaxed);
    if (state_.exchange(Unevaluated, std::memory_order_acq_rel) == RunningWaited) state_.notify_all();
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
  if (state_.exchange(final, std::memory_order_acq_rel) == RunningWaited) state_.notify_all();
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
  if (weak_.load(std::memory_order_acquire) == 1 || weak_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    delete this;
  }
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
