#include <platform/Control/Concurrent/STM.hpp>

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>
#include <typeinfo>

#include <platform/Control/Concurrent/Thread.hpp>

namespace platform {

namespace detail {
namespace {

// The thread's log is freed by its `LogOwner` at thread exit.
struct LogOwner {
  ~LogOwner() {
    delete threadLog.log;
    threadLog.log = nullptr;
  }
};

// Waits a little for a lock held by another thread: first spinning, then yielding, so that
// a preempted holder gets to run.
void backoff(unsigned& spins) {
  if (++spins < 64)
    __builtin_ia32_pause();
  else
    std::this_thread::yield();
}

// Takes the lock bit of `cell` and yields the version word it held.
std::uint64_t lockCell(TVarCell& cell) {
  unsigned spins = 0;
  for (;;) {
    std::uint64_t m = cell.meta.load(std::memory_order_relaxed);
    if (!(m & lockBit) && cell.meta.compare_exchange_weak(m, m | lockBit, std::memory_order_acquire, std::memory_order_relaxed))
      return m;
    backoff(spins);
  }
}
void unlockCell(TVarCell& cell, std::uint64_t m) { cell.meta.store(m & ~lockBit, std::memory_order_release); }
// Takes the lock bit of `cell` if it still holds the version `seen`, waiting out another
// holder (a committer, or a retry registering); fails at once, without taking the lock,
// once the version has moved on (the transaction read a value since replaced).
bool lockCellAt(TVarCell& cell, std::uint64_t seen) {
  unsigned spins = 0;
  for (;;) {
    std::uint64_t m = cell.meta.load(std::memory_order_relaxed);
    if ((m >> 1) != seen) return false;
    if (!(m & lockBit) && cell.meta.compare_exchange_weak(m, m | lockBit, std::memory_order_acquire, std::memory_order_relaxed))
      return true;
    backoff(spins);
  }
}

struct GuardLock {
  explicit GuardLock(TVarCell& c) : cell(c) {
    unsigned spins = 0;
    while (cell.guard.exchange(true, std::memory_order_acquire)) backoff(spins);
  }
  ~GuardLock() { cell.guard.store(false, std::memory_order_release); }
  TVarCell& cell;
};

// A consistent (value, version word) of an inline variable, waiting out a commit in progress.
std::pair<std::uint64_t, std::uint64_t> loadWord(const TVarCell& cell) {
  unsigned spins = 0;
  std::uint64_t w, m;
  while (!tryLoadWord(cell, w, m)) backoff(spins);
  return {w, m};
}
// The same for a boxed variable.
std::pair<std::shared_ptr<const void>, std::uint64_t> loadBoxed(TVarCell& cell) {
  unsigned spins = 0;
  for (;;) {
    const std::uint64_t m1 = cell.meta.load(std::memory_order_acquire);
    if (!(m1 & lockBit)) {
      std::shared_ptr<const void> v;
      {
        GuardLock g(cell);
        v = cell.boxed;
      }
      if (cell.meta.load(std::memory_order_acquire) == m1) return {std::move(v), m1};
    }
    backoff(spins);
  }
}

}  // namespace

// Alone on its cache line: committers of unrelated variables share only the clock.
alignas(64) constinit std::atomic<std::uint64_t> commitClock{0};
__attribute__((tls_model("initial-exec"))) constinit thread_local ThreadLog threadLog;

Transaction& newThreadLog() {
  static thread_local LogOwner owner;
  (void)owner;
  threadLog.log = new Transaction(currentThread());
  return *threadLog.log;
}

void throwNestedAtomically() { throw NestedAtomically(); }

void keepIfInTransaction(const TVarCellPtr& cell) {
  if (Transaction* tx = threadLog.running) tx->created_.push_back(cell);
}

std::uint64_t readWordIO(const TVarCell& cell) { return loadWord(cell).first; }

std::shared_ptr<const void> readBoxedIO(const TVarCell& cell) { return loadBoxed(const_cast<TVarCell&>(cell)).first; }

std::size_t retryWaiterCount(const TVarCell& cell) {
  TVarCell& c = const_cast<TVarCell&>(cell);
  const std::uint64_t m = lockCell(c);
  const std::size_t n = c.waiters.size();
  unlockCell(c, m);
  return n;
}

void STMScopes::orElseGave(runloop::Machine& m, const runloop::Node* scope) {
  Transaction& tx = current();
  if (!tx.signalled()) {
    close(tx);
    return;
  }
  if (tx.conflict_) {
    close(tx);
    throw ConflictSignal{};
  }
  // The retry still holds: unwind it through this scope again, so the second side runs.
  m.pushScope(scope);
  throw RetrySignal{};
}

bool STMScopes::orElseRetried(const std::exception_ptr& e) {
  Transaction& tx = current();
  if (isRetry(e)) {
    rollback(tx);
    tx.retrying_ = false;
    return true;
  }
  close(tx);
  return false;
}

namespace {
// The exact type of the exception in flight, where the library tells it without a throw.
template <class T>
bool holds(const std::exception_ptr& e) noexcept {
#if defined(__GLIBCXX__) && defined(__cpp_rtti)
  if (const std::type_info* t = e.__cxa_exception_type()) return *t == typeid(T);
#endif
  try {
    std::rethrow_exception(e);
  } catch (const T&) {
    return true;
  } catch (...) {
  }
  return false;
}
}  // namespace

bool STMScopes::isRetry(const std::exception_ptr& e) noexcept { return holds<RetrySignal>(e); }
bool STMScopes::isSignal(const std::exception_ptr& e) noexcept {
  return holds<RetrySignal>(e) || holds<ConflictSignal>(e);
}

}  // namespace detail

void Transaction::resetContainers() noexcept {
  if (!index_.empty()) index_.clear();
  if (!boxes_.empty()) boxes_.clear();
  if (!undo_.empty()) undo_.clear();
  if (!created_.empty()) created_.clear();
  if (!marks_.empty()) marks_.clear();
}

Transaction::Entry* Transaction::findIndexed(const detail::TVarCell* cell) {
  if (index_.empty()) {
    for (std::size_t i = 0; i < size_; ++i) index_.emplace(entries_[i].cell, i);
  }
  auto it = index_.find(cell);
  return it == index_.end() ? nullptr : &entries_[it->second];
}

Transaction::Entry& Transaction::addEntrySlow(detail::TVarCell* cell) {
  if (size_ == capacity_) {
    const std::size_t grown = capacity_ * 2;
    auto bigger = std::make_unique<Entry[]>(grown);
    std::copy(entries_, entries_ + size_, bigger.get());
    spilled_ = std::move(bigger);
    entries_ = spilled_.get();
    capacity_ = grown;
  }
  Entry& e = entries_[size_++];
  e = Entry{cell, 0, 0, 0, noBox, false, false};
  if (!index_.empty()) index_.emplace(cell, size_ - 1);
  return e;
}

Transaction::Boxes& Transaction::boxesOf(Entry& e) {
  if (e.box == noBox) {
    e.box = static_cast<std::uint32_t>(boxes_.size());
    boxes_.emplace_back();
  }
  return boxes_[e.box];
}

void Transaction::noteUndo(const Entry& e) {
  undo_.push_back(Undo{static_cast<std::size_t>(&e - entries_), e.wrote, e.writtenWord,
                       e.box == noBox ? nullptr : boxes_[e.box].written});
}

void Transaction::extend() {
  const std::uint64_t now = detail::commitClock.load(std::memory_order_acquire);
  if (!validate()) {
    conflict_ = true;
    throw detail::ConflictSignal{};
  }
  readStamp_ = now;
}

std::uint64_t Transaction::readWordSlow(detail::TVarCell* cell, Entry* e) {
  for (;;) {
    const auto [w, m] = detail::loadWord(*cell);
    // Committed since the reads so far were taken: go on only if they all still hold.
    if ((m >> 1) > readStamp_) {
      extend();
      continue;
    }
    noteRead(e, cell, m, w);
    return w;
  }
}

const void* Transaction::readBoxed(detail::TVarCell* cell) {
  Entry* e = find(cell);
  if (e) {
    if (e->wrote) return boxes_[e->box].written.get();
    if (e->read) return boxes_[e->box].readValue.get();
  }
  if (!haveStamp_) {
    readStamp_ = detail::commitClock.load(std::memory_order_acquire);
    haveStamp_ = true;
  }
  for (;;) {
    auto [v, m] = detail::loadBoxed(*cell);
    if ((m >> 1) > readStamp_) {
      extend();
      continue;
    }
    if (!e) e = &addEntry(cell);
    Boxes& b = boxesOf(*e);
    e->read = true;
    e->seen = m >> 1;
    b.readValue = std::move(v);
    return b.readValue.get();
  }
}

void Transaction::writeBoxed(detail::TVarCell* cell, std::shared_ptr<const void> value) {
  Entry& e = entryFor(cell);
  Boxes& b = boxesOf(e);
  if (depth_ > 0) noteUndo(e);
  e.wrote = true;
  b.written = std::move(value);
}

void Transaction::rollback(const Mark& m) {
  for (std::size_t i = m.entries; i < size_; ++i) {
    Entry& e = entries_[i];
    e.wrote = false;
    if (e.box != noBox) boxes_[e.box].written.reset();
  }
  while (undo_.size() > m.undo) {
    Undo& u = undo_.back();
    if (u.entry < m.entries) {
      Entry& e = entries_[u.entry];
      e.wrote = u.wrote;
      e.writtenWord = u.word;
      if (e.box != noBox) boxes_[e.box].written = std::move(u.boxed);
    }
    undo_.pop_back();
  }
}

bool Transaction::validate() const {
  for (std::size_t i = 0; i < size_; ++i) {
    const Entry& e = entries_[i];
    if (!e.read) continue;
    const std::uint64_t m = e.cell->meta.load(std::memory_order_acquire);
    if ((m & detail::lockBit) || (m >> 1) != e.seen) return false;
  }
  return true;
}

bool Transaction::commit() {
  // The write set: one variable needs no list and no sorting.
  Entry* only = nullptr;
  std::size_t writes = 0;
  for (std::size_t i = 0; i < size_; ++i)
    if (entries_[i].wrote) {
      only = &entries_[i];
      ++writes;
    }
  // Every read was checked against the reads before it, so a read-only run saw one state.
  if (writes == 0) {
    cool();
    return true;
  }
  Entry* const* set = &only;
  if (writes > 1) {
    locked_.clear();
    for (std::size_t i = 0; i < size_; ++i)
      if (entries_[i].wrote) locked_.push_back(&entries_[i]);
    std::sort(locked_.begin(), locked_.end(), [](const Entry* a, const Entry* b) { return a->cell < b->cell; });
    set = locked_.data();
  }
  std::size_t held = 0;
  auto release = [&] {
    for (std::size_t i = 0; i < held; ++i) detail::unlockCell(*set[i]->cell, set[i]->cell->meta.load(std::memory_order_relaxed));
  };
  for (std::size_t i = 0; i < writes; ++i) {
    Entry* e = set[i];
    if (!e->read) {
      detail::lockCell(*e->cell);
    } else if (!detail::lockCellAt(*e->cell, e->seen)) {
      release();
      return false;
    }
    ++held;
  }
  const std::uint64_t stamp = detail::commitClock.fetch_add(1, std::memory_order_acq_rel) + 1;
  // With no commit since the read stamp, the reads still hold.
  if (stamp != readStamp_ + 1 || !haveStamp_) {
    for (std::size_t i = 0; i < size_; ++i) {
      const Entry& e = entries_[i];
      if (!e.read || e.wrote) continue;
      const std::uint64_t m = e.cell->meta.load(std::memory_order_acquire);
      if ((m & detail::lockBit) || (m >> 1) != e.seen) {
        release();
        return false;
      }
    }
  }
  for (std::size_t i = 0; i < writes; ++i) {
    Entry* e = set[i];
    detail::TVarCell& c = *e->cell;
    if (e->box != noBox) {
      detail::GuardLock g(c);
      std::swap(c.boxed, boxes_[e->box].written);
    } else {
      c.word.store(e->writtenWord, std::memory_order_release);
    }
    if (!c.waiters.empty()) {
      for (detail::RetryWaiter* w : c.waiters) {
        w->woken.store(true, std::memory_order_release);
        detail::unpark(*w->thread);
      }
      c.waiters.clear();
    }
    c.meta.store(stamp << 1, std::memory_order_release);
  }
  cool();
  return true;
}

namespace {
// How a thread's transactions wait after a conflict. Each lost run heats the thread up by
// one step (up to `maxHeat`) and every `coolEvery` commits cool it down by one: a thread
// that keeps losing waits longer and longer, one that rarely conflicts barely waits.
constexpr unsigned maxHeat = 10;
constexpr unsigned coolEvery = 16;
// A thread cooler than `sleepHeat` waits a random number of pauses below 2^(heat + 1) (at
// most 64, a few microseconds): the winner has usually committed by then. From
// `sleepHeat` on it sleeps in the kernel instead, for a random while of up to
// `maxSleepMicroseconds` (longer in fact, by the kernel's timer slack), off the processor:
// on a busy machine the thread that is committing, or the one holding a variable's lock,
// then gets the processor in place of threads that would only spin.
constexpr unsigned sleepHeat = 6;
constexpr unsigned maxSleepMicroseconds = 50;
}  // namespace

void Transaction::cool() {
  if (heat_ && ++commits_ % coolEvery == 0) --heat_;
}

void Transaction::afterConflict() {
  // Threads that keep invalidating each other spread out, so that one gets through and
  // commits on, finding the variables in its own cache, while the others wait.
  if (heat_ < maxHeat) ++heat_;
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 7;
  seed_ ^= seed_ << 17;
  if (heat_ >= sleepHeat) {
    std::this_thread::sleep_for(std::chrono::microseconds(1 + seed_ % maxSleepMicroseconds));
    return;
  }
  const std::uint64_t ceiling = std::uint64_t{1} << (heat_ + 1);
  for (std::uint64_t n = seed_ & (ceiling - 1); n > 0; --n) __builtin_ia32_pause();
}

void Transaction::awaitChange() {
  detail::RetryWaiter waiter(self_);
  std::size_t registered = 0;
  auto deregister = [&] {
    for (std::size_t i = 0; i < registered; ++i) {
      Entry& e = entries_[i];
      if (!e.read) continue;
      const std::uint64_t m = detail::lockCell(*e.cell);
      auto& ws = e.cell->waiters;
      ws.erase(std::remove(ws.begin(), ws.end(), &waiter), ws.end());
      detail::unlockCell(*e.cell, m);
    }
  };
  for (; registered < size_; ++registered) {
    Entry& e = entries_[registered];
    if (!e.read) continue;
    const std::uint64_t m = detail::lockCell(*e.cell);
    const bool unchanged = (m >> 1) == e.seen;
    if (unchanged) e.cell->waiters.push_back(&waiter);
    detail::unlockCell(*e.cell, m);
    if (!unchanged) {
      // A variable read has changed already: run again at once.
      deregister();
      return;
    }
  }
  const bool interruptible = detail::blockedWaitIsInterruptible(*self_);
  for (;;) {
    if (waiter.woken.load(std::memory_order_acquire)) break;
    detail::ParkResult r = detail::park(*self_, interruptible);
    if (waiter.woken.load(std::memory_order_acquire)) break;
    if (r == detail::ParkResult::Interrupted) {
      deregister();
      detail::deliverPending(*self_);
      return;  // the throw was withdrawn: run the transaction again
    }
  }
  deregister();
}

TVar<bool> registerDelay(Int microseconds) {
  TVar<bool> v(false);
  detail::startThread(detail::ThreadAction([v, microseconds] {
                        threadDelay(microseconds);
                        atomically([&](Transaction& tx) { tx.write(v, true); });
                      }),
                      MaskingState::Unmasked);
  return v;
}

}  // namespace platform
