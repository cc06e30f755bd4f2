#include <platform/Control/Concurrent/STM.hpp>

#include <algorithm>
#include <thread>

#include <platform/Control/Concurrent/Thread.hpp>

namespace platform {

namespace detail {
namespace {

// The commit clock: the version of the latest commit. Trivially destructible, so
// transactions still running after `main` returns find it intact.
constinit std::atomic<std::uint64_t> commitClock{0};

// Each thread's transaction log, reused by its transactions, and the one running now.
// Trivially destructible and initial-exec, so that reaching it is a plain load; the log
// (which holds the thread's record, fixed for its life) is freed by `LogOwner` at thread exit.
struct ThreadLog {
  Transaction* log = nullptr;
  Transaction* running = nullptr;
};
__attribute__((tls_model("initial-exec"))) constinit thread_local ThreadLog threadLog;
struct LogOwner {
  ~LogOwner() {
    delete threadLog.log;
    threadLog.log = nullptr;
  }
};

constexpr std::uint64_t lockBit = 1;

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
  for (;;) {
    const std::uint64_t m1 = cell.meta.load(std::memory_order_acquire);
    if (!(m1 & lockBit)) {
      const std::uint64_t w = cell.word.load(std::memory_order_acquire);
      std::atomic_thread_fence(std::memory_order_acquire);
      if (cell.meta.load(std::memory_order_relaxed) == m1) return {w, m1};
    }
    backoff(spins);
  }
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

Transaction& beginTransaction() {
  ThreadLog& t = threadLog;
  if (!t.log) {
    static thread_local LogOwner owner;
    t.log = new Transaction(currentThread());
    (void)owner;
  }
  ThreadRecord& self = *t.log->self_;
  if (self.inTransaction) throw NestedAtomically();
  checkpoint(self);
  t.running = t.log;
  self.inTransaction = true;
  return *t.log;
}

void endTransaction(Transaction& tx) noexcept {
  tx.reset();
  threadLog.running = nullptr;
  tx.self_->inTransaction = false;
}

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

}  // namespace detail

void Transaction::reset() noexcept {
  entries_.clear();
  if (!index_.empty()) index_.clear();
  if (!undo_.empty()) undo_.clear();
  if (!created_.empty()) created_.clear();
  depth_ = 0;
  readStamp_ = 0;
  haveStamp_ = false;
  retrying_ = false;
  conflict_ = false;
}

Transaction::Entry* Transaction::findIndexed(const detail::TVarCell* cell) {
  if (index_.empty()) {
    for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].cell, i);
  }
  auto it = index_.find(cell);
  return it == index_.end() ? nullptr : &entries_[it->second];
}

Transaction::Entry& Transaction::addEntry(detail::TVarCell* cell) {
  entries_.emplace_back(cell);
  if (!index_.empty()) index_.emplace(cell, entries_.size() - 1);
  return entries_.back();
}

void Transaction::extend() {
  const std::uint64_t now = detail::commitClock.load(std::memory_order_acquire);
  if (!validate()) {
    conflict_ = true;
    throw detail::ConflictSignal{};
  }
  readStamp_ = now;
}

std::uint64_t Transaction::readWord(detail::TVarCell* cell) {
  Entry* e = find(cell);
  if (e) {
    if (e->wrote) return e->writtenWord;
    if (e->read) return e->readWord;
  }
  if (!haveStamp_) {
    readStamp_ = detail::commitClock.load(std::memory_order_acquire);
    haveStamp_ = true;
  }
  for (;;) {
    const auto [w, m] = detail::loadWord(*cell);
    // Committed since the reads so far were taken: go on only if they all still hold.
    if ((m >> 1) > readStamp_) {
      extend();
      continue;
    }
    if (!e) e = &entryFor(cell);
    e->read = true;
    e->seen = m >> 1;
    e->readWord = w;
    return w;
  }
}

const void* Transaction::readBoxed(detail::TVarCell* cell) {
  Entry* e = find(cell);
  if (e) {
    if (e->wrote) return e->written.get();
    if (e->read) return e->readValue.get();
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
    if (!e) e = &entryFor(cell);
    e->read = true;
    e->seen = m >> 1;
    e->readValue = std::move(v);
    return e->readValue.get();
  }
}

void Transaction::writeWord(detail::TVarCell* cell, std::uint64_t w) {
  Entry& e = entryFor(cell);
  if (depth_ > 0) undo_.push_back(Undo{static_cast<std::size_t>(&e - entries_.data()), e.wrote, e.writtenWord, e.written});
  e.wrote = true;
  e.writtenWord = w;
}

void Transaction::writeBoxed(detail::TVarCell* cell, std::shared_ptr<const void> value) {
  Entry& e = entryFor(cell);
  if (depth_ > 0) undo_.push_back(Undo{static_cast<std::size_t>(&e - entries_.data()), e.wrote, e.writtenWord, e.written});
  e.wrote = true;
  e.written = std::move(value);
}

void Transaction::rollback(const Mark& m) {
  for (std::size_t i = m.entries; i < entries_.size(); ++i) {
    entries_[i].wrote = false;
    entries_[i].written.reset();
  }
  while (undo_.size() > m.undo) {
    Undo& u = undo_.back();
    if (u.entry < m.entries) {
      Entry& e = entries_[u.entry];
      e.wrote = u.wrote;
      e.writtenWord = u.word;
      e.written = std::move(u.boxed);
    }
    undo_.pop_back();
  }
}

bool Transaction::validate() const {
  for (const auto& e : entries_) {
    if (!e.read) continue;
    const std::uint64_t m = e.cell->meta.load(std::memory_order_acquire);
    if ((m & detail::lockBit) || (m >> 1) != e.seen) return false;
  }
  return true;
}

bool Transaction::commit() {
  locked_.clear();
  for (auto& e : entries_)
    if (e.wrote) locked_.push_back(&e);
  // Every read was checked against the reads before it, so a read-only run saw one state.
  if (locked_.empty()) return true;
  if (locked_.size() > 1)
    std::sort(locked_.begin(), locked_.end(), [](const Entry* a, const Entry* b) { return a->cell < b->cell; });
  std::size_t held = 0;
  auto release = [&] {
    for (std::size_t i = 0; i < held; ++i) detail::unlockCell(*locked_[i]->cell, locked_[i]->cell->meta.load(std::memory_order_relaxed));
  };
  for (Entry* e : locked_) {
    const std::uint64_t m = detail::lockCell(*e->cell);
    ++held;
    if (e->read && (m >> 1) != e->seen) {
      release();
      return false;
    }
  }
  const std::uint64_t stamp = detail::commitClock.fetch_add(1, std::memory_order_acq_rel) + 1;
  // With no commit since the read stamp, the reads still hold.
  if (stamp != readStamp_ + 1 || !haveStamp_) {
    for (const auto& e : entries_) {
      if (!e.read || e.wrote) continue;
      const std::uint64_t m = e.cell->meta.load(std::memory_order_acquire);
      if ((m & detail::lockBit) || (m >> 1) != e.seen) {
        release();
        return false;
      }
    }
  }
  for (Entry* e : locked_) {
    detail::TVarCell& c = *e->cell;
    if (e->written) {
      detail::GuardLock g(c);
      std::swap(c.boxed, e->written);
    } else {
      c.word.store(e->writtenWord, std::memory_order_release);
    }
    for (detail::RetryWaiter* w : c.waiters) {
      w->woken.store(true, std::memory_order_release);
      detail::unpark(*w->thread);
    }
    c.waiters.clear();
    c.meta.store(stamp << 1, std::memory_order_release);
  }
  return true;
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
  for (; registered < entries_.size(); ++registered) {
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
