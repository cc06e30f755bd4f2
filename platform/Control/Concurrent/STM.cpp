#include <platform/Control/Concurrent/STM.hpp>

#include <algorithm>

#include <platform/Control/Concurrent/Thread.hpp>

namespace platform {

namespace detail {
namespace {

// The commit lock and the commit clock. Never destroyed, so transactions still running
// after `main` returns find them intact.
struct StmGlobals {
  std::mutex lock;
  std::uint64_t clock = 0;  // guarded by lock; the version of the latest commit
};

StmGlobals& stm() {
  static StmGlobals* g = new StmGlobals;
  return *g;
}

constexpr std::size_t indexThreshold = 16;

}  // namespace

std::shared_ptr<const void> readTVarCellIO(const TVarCell& cell) {
  std::lock_guard lk(stm().lock);
  return cell.value;
}

std::size_t retryWaiterCount(const TVarCell& cell) {
  std::lock_guard lk(stm().lock);
  return cell.waiters.size();
}

}  // namespace detail

Transaction::Entry* Transaction::find(const detail::TVarCell* cell) {
  if (entries_.size() > detail::indexThreshold) {
    if (index_.empty()) {
      for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].cell.get(), i);
    }
    auto it = index_.find(cell);
    return it == index_.end() ? nullptr : &entries_[it->second];
  }
  for (auto& e : entries_)
    if (e.cell.get() == cell) return &e;
  return nullptr;
}

const void* Transaction::readRaw(const detail::TVarCellPtr& cell) {
  Entry* e = find(cell.get());
  if (e) {
    if (e->written) return e->written.get();
    if (e->read) return e->readValue.get();
  }
  std::shared_ptr<const void> value;
  std::uint64_t version;
  {
    auto& g = detail::stm();
    std::lock_guard lk(g.lock);
    if (!haveStamp_) {
      readStamp_ = g.clock;
      haveStamp_ = true;
    }
    if (cell->version > readStamp_) {
      // Changed since the reads so far were taken: go on only if they all still hold.
      if (!validateLocked()) {
        conflict_ = true;
        throw detail::ConflictSignal{};
      }
      readStamp_ = g.clock;
    }
    value = cell->value;
    version = cell->version;
  }
  if (!e) {
    entries_.push_back(Entry{cell, 0, false, nullptr, nullptr});
    e = &entries_.back();
    if (!index_.empty()) index_.emplace(cell.get(), entries_.size() - 1);
  }
  e->read = true;
  e->seen = version;
  e->readValue = std::move(value);
  return e->readValue.get();
}

void Transaction::writeRaw(const detail::TVarCellPtr& cell, std::shared_ptr<const void> value) {
  Entry* e = find(cell.get());
  if (!e) {
    entries_.push_back(Entry{cell, 0, false, nullptr, nullptr});
    e = &entries_.back();
    if (!index_.empty()) index_.emplace(cell.get(), entries_.size() - 1);
  } else if (depth_ > 0) {
    undo_.emplace_back(static_cast<std::size_t>(e - entries_.data()), e->written);
  }
  e->written = std::move(value);
}

void Transaction::rollback(const Mark& m) {
  for (std::size_t i = m.entries; i < entries_.size(); ++i) entries_[i].written.reset();
  while (undo_.size() > m.undo) {
    auto& [i, old] = undo_.back();
    if (i < m.entries) entries_[i].written = std::move(old);
    undo_.pop_back();
  }
}

bool Transaction::validateLocked() const {
  for (const auto& e : entries_)
    if (e.read && e.cell->version != e.seen) return false;
  return true;
}

bool Transaction::validate() const {
  std::lock_guard lk(detail::stm().lock);
  return validateLocked();
}

bool Transaction::commit() {
  const bool writes = std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.written != nullptr; });
  // Every read was checked against the reads before it, so a read-only run saw one state.
  if (!writes) return true;
  auto& g = detail::stm();
  std::lock_guard lk(g.lock);
  if (!validateLocked()) return false;
  const std::uint64_t stamp = ++g.clock;
  for (auto& e : entries_) {
    if (!e.written) continue;
    detail::TVarCell& c = *e.cell;
    c.value = std::move(e.written);
    c.version = stamp;
    for (detail::RetryWaiter* w : c.waiters) {
      w->woken.store(true, std::memory_order_release);
      detail::unpark(*w->thread);
    }
    c.waiters.clear();
  }
  return true;
}

void Transaction::awaitChange() {
  detail::RetryWaiter waiter(&self_);
  auto& g = detail::stm();
  {
    std::lock_guard lk(g.lock);
    // A variable read has changed already: run again at once.
    if (!validateLocked()) return;
    for (auto& e : entries_)
      if (e.read) e.cell->waiters.push_back(&waiter);
  }
  auto deregister = [&] {
    std::lock_guard lk(g.lock);
    for (auto& e : entries_) {
      if (!e.read) continue;
      auto& ws = e.cell->waiters;
      ws.erase(std::remove(ws.begin(), ws.end(), &waiter), ws.end());
    }
  };
  const bool interruptible = detail::blockedWaitIsInterruptible(self_);
  for (;;) {
    if (waiter.woken.load(std::memory_order_acquire)) break;
    detail::ParkResult r = detail::park(self_, interruptible);
    if (waiter.woken.load(std::memory_order_acquire)) break;
    if (r == detail::ParkResult::Interrupted) {
      deregister();
      detail::deliverPending(self_);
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
