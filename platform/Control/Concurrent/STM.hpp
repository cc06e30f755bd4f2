#pragma once
// Software transactional memory.
//
// A `TVar<A>` is a transactional variable. A transaction reads and writes variables through
// a `Transaction`; `atomically` runs it so that its effects appear at one instant or not at
// all. Two equivalent forms:
//   - direct: `atomically([&](Transaction& tx) { int n = tx.read(v); tx.write(v, n + 1); })`;
//   - as a value: `STM<A>` is a computation of the functional core (`STM<A>::pure`, `bind`,
//     `then`, `fmap`), built from `readTVar`, `writeTVar`, `newTVar`, `modifyTVar`, `retry`,
//     `orElse`, `throwSTM`, `catchSTM`, and run with `atomically(m)` or inside a transaction
//     with `m.run(tx)`.
//
// `retry` abandons the transaction and blocks until another transaction commits a write to a
// variable this one has read; then it runs again. The wait is interruptible (Mask.hpp).
// `orElse(first, second)` runs `first`; if it retries, its writes are rolled back (its reads
// still count for a later wait) and `second` runs. `throwSTM` raises an exception, which
// abandons the transaction's writes; `catchSTM<E>(body, handler)` runs `body` and, when it
// raises an exception that `fromException<E>` accepts, rolls back the body's writes and runs
// `handler` (retry is not an exception and passes through).
//
// Implementation: every variable carries a version lock (a version and a lock bit) and a
// global clock counts commits. A transaction notes the clock at its first read; a read of a
// variable committed since then first checks that every variable read so far is unchanged
// (and moves its stamp on), so a running transaction always sees a consistent state (it
// never observes half of another commit). A commit locks the variables it writes, in
// address order, takes the next clock value, validates the read set, installs the writes
// and wakes the transactions waiting on them; read-only transactions commit without locks.
// A small trivially copyable value is held inline in its variable and read without any
// lock; any other value is a shared immutable box. Each thread reuses one transaction log,
// so a transaction over inline values allocates nothing. A run lost to a conflict waits a
// random while before the next, the longer the more runs the thread has lost lately, so
// that threads updating the same variables stop invalidating each other.
//
// Transaction code must be free of other effects (it may run more than once), must not call
// `atomically` (that raises `NestedAtomically`), and must let the layer's internal signals
// pass: a `catch (...)` inside a transaction should rethrow. This layer never raises
// `BlockedIndefinitelyOnSTM`: a retry that nothing can ever wake blocks until an
// asynchronous exception ends it.
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <platform/Control/Concurrent/Runtime.hpp>
#include <platform/Control/Exception/Async.hpp>
#include <platform/Control/Monad.hpp>
#include <platform/Data/Int.hpp>

namespace platform {

class Transaction;
template <class A>
class TVar;
template <class A>
class STM;

namespace detail {

// The calling thread's transaction log, marked as running (after the checkpoint, and
// raising NestedAtomically inside a transaction); and its end, which clears it.
inline Transaction& beginTransaction();
inline void endTransaction(Transaction& tx) noexcept;

// The commit clock: the version of the latest commit. Trivially destructible, so
// transactions still running after `main` returns find it intact.
extern constinit std::atomic<std::uint64_t> commitClock;

// Each thread's transaction log, reused by its transactions, and the one running now.
// Trivially destructible and initial-exec, so that reaching it is a plain load; the log
// (which holds the thread's record, fixed for its life) is freed at thread exit.
struct ThreadLog {
  Transaction* log = nullptr;
  Transaction* running = nullptr;
};
__attribute__((tls_model("initial-exec"))) extern constinit thread_local ThreadLog threadLog;
// Makes the calling thread's log, on its first transaction.
Transaction& newThreadLog();
[[noreturn]] void throwNestedAtomically();

inline constexpr std::uint64_t lockBit = 1;

struct RetryWaiter {
  explicit RetryWaiter(ThreadRecord* t) : thread(t) {}
  ThreadRecord* thread;
  std::atomic<bool> woken{false};
};

// Values held inline in the variable: small, trivially copyable, read without a lock.
template <class A>
inline constexpr bool inlineValue =
    std::is_trivially_copyable_v<A> && sizeof(A) <= sizeof(std::uint64_t) && alignof(A) <= alignof(std::uint64_t);

template <class A>
std::uint64_t toWord(const A& a) noexcept {
  std::uint64_t w = 0;
  std::memcpy(&w, &a, sizeof(A));
  return w;
}
template <class A>
A fromWord(std::uint64_t w) noexcept {
  std::array<unsigned char, sizeof(A)> bytes;
  std::memcpy(bytes.data(), &w, sizeof(A));
  return std::bit_cast<A>(bytes);
}

// The shared part of a transactional variable.
struct TVarCell {
  explicit TVarCell(std::uint64_t w) : word(w) {}
  explicit TVarCell(std::shared_ptr<const void> v) : boxed(std::move(v)) {}
  // The version of the last commit that wrote the variable, shifted left by one; bit 0 is
  // the lock, held by a committer installing a value or by a retry (de)registering.
  std::atomic<std::uint64_t> meta{0};
  std::atomic<std::uint64_t> word{0};  // the value, when it is held inline
  std::atomic<bool> guard{false};      // guards `boxed` while it is copied or replaced
  std::shared_ptr<const void> boxed;   // the value, when it is boxed
  std::vector<RetryWaiter*> waiters;   // guarded by the lock bit of `meta`
};
using TVarCellPtr = std::shared_ptr<TVarCell>;

// One attempt at a consistent (value, version word) of an inline variable: false while a
// commit holds it or installs a value meanwhile. The acquire load of the value keeps the
// second load of the version after it.
inline bool tryLoadWord(const TVarCell& cell, std::uint64_t& w, std::uint64_t& m) noexcept {
  m = cell.meta.load(std::memory_order_acquire);
  if (m & lockBit) return false;
  w = cell.word.load(std::memory_order_acquire);
  return cell.meta.load(std::memory_order_relaxed) == m;
}

// Keeps a variable created inside a running transaction alive until that transaction ends
// (its log names variables without owning them).
void keepIfInTransaction(const TVarCellPtr& cell);

// Thrown through user code to abandon a run of a transaction; not exceptions of the suite.
struct RetrySignal {};
struct ConflictSignal {};

std::uint64_t readWordIO(const TVarCell& cell);
std::shared_ptr<const void> readBoxedIO(const TVarCell& cell);
std::size_t retryWaiterCount(const TVarCell& cell);

template <class T>
struct IsSTM : std::false_type {};
template <class T>
struct IsSTM<STM<T>> : std::true_type {};

}  // namespace detail

template <class A>
class TVar {
 public:
  // A new variable holding `value` (the same as newTVarIO).
  explicit TVar(A value) : cell_(makeCell(std::move(value))) { detail::keepIfInTransaction(cell_); }
  const detail::TVarCellPtr& cell() const noexcept { return cell_; }
  friend bool operator==(const TVar& a, const TVar& b) noexcept { return a.cell_ == b.cell_; }

 private:
  static detail::TVarCellPtr makeCell(A value) {
    if constexpr (detail::inlineValue<A>)
      return std::make_shared<detail::TVarCell>(detail::toWord(value));
    else
      return std::make_shared<detail::TVarCell>(std::shared_ptr<const void>(std::make_shared<const A>(std::move(value))));
  }
  detail::TVarCellPtr cell_;
};

class Transaction {
 public:
  explicit Transaction(detail::ThreadRecord& self) : self_(&self) {}
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  template <class A>
  A read(const TVar<A>& v) {
    if constexpr (detail::inlineValue<A>)
      return detail::fromWord<A>(readWord(v.cell().get()));
    else
      return *static_cast<const A*>(readBoxed(v.cell().get()));
  }
  template <class A>
  void write(const TVar<A>& v, A value) {
    if constexpr (detail::inlineValue<A>)
      writeWord(v.cell().get(), detail::toWord(value));
    else
      writeBoxed(v.cell().get(), std::make_shared<const A>(std::move(value)));
  }
  template <class A>
  TVar<A> newTVar(A value) {
    return TVar<A>(std::move(value));
  }
  template <class A, class F>
  void modify(const TVar<A>& v, F&& f) {
    write(v, static_cast<A>(f(read(v))));
  }

  [[noreturn]] void retry() {
    retrying_ = true;
    throw detail::RetrySignal{};
  }

  template <class E>
  [[noreturn]] void throwSTM(const E& e) {
    throwException(e);
  }

  // Runs `first(tx)`; if it retries, rolls back its writes and runs `second(tx)`.
  template <class F, class G>
  std::invoke_result_t<F&, Transaction&> orElse(F&& first, G&& second) {
    using R = std::invoke_result_t<F&, Transaction&>;
    const Mark mark = enter();
    try {
      if constexpr (std::is_void_v<R>) {
        first(*this);
        if (!signalled()) {
          leave();
          return;
        }
      } else {
        R r = first(*this);
        if (!signalled()) {
          leave();
          return r;
        }
      }
      if (conflict_) throw detail::ConflictSignal{};
    } catch (const detail::RetrySignal&) {
    } catch (...) {
      leave();
      throw;
    }
    rollback(mark);
    retrying_ = false;
    leave();
    return second(*this);
  }

  // Runs `body(tx)`; when it raises an exception accepted by fromException<E>, rolls back
  // the body's writes and runs `handler(e, tx)`.
  template <class E, class F, class H>
  std::invoke_result_t<F&, Transaction&> catchSTM(F&& body, H&& handler) {
    using R = std::invoke_result_t<F&, Transaction&>;
    const Mark mark = enter();
    std::optional<E> caught;
    try {
      if constexpr (std::is_void_v<R>) {
        body(*this);
        leave();
        return;
      } else {
        R r = body(*this);
        leave();
        return r;
      }
    } catch (const detail::RetrySignal&) {
      leave();
      throw;
    } catch (const detail::ConflictSignal&) {
      leave();
      throw;
    } catch (...) {
      if (signalled()) {
        leave();
        throw;
      }
      caught = fromException<E>(SomeException::current());
      if (!caught) {
        leave();
        throw;
      }
    }
    rollback(mark);
    leave();
    return handler(std::as_const(*caught), *this);
  }

 private:
  template <class F>
  friend std::invoke_result_t<F&, Transaction&> atomically(F&& f);

  friend void detail::keepIfInTransaction(const detail::TVarCellPtr& cell);
  friend Transaction& detail::beginTransaction();
  friend void detail::endTransaction(Transaction& tx) noexcept;

  // What the run knows of one variable. Trivially copyable, so the log is cleared by
  // forgetting its length; the values of boxed variables live in `boxes_`.
  struct Entry {
    detail::TVarCell* cell;
    std::uint64_t seen;         // the version read
    std::uint64_t readWord;     // the value read, when held inline
    std::uint64_t writtenWord;  // the value written, when held inline
    std::uint32_t box;          // the index of its boxed values in `boxes_`, or noBox
    bool read;
    bool wrote;
  };
  static constexpr std::uint32_t noBox = ~std::uint32_t{0};
  struct Boxes {
    std::shared_ptr<const void> readValue, written;
  };
  struct Undo {
    std::size_t entry;
    bool wrote;
    std::uint64_t word;
    std::shared_ptr<const void> boxed;
  };
  struct Mark {
    std::size_t entries;
    std::size_t undo;
  };
  // Entries held in the log itself; a transaction touching more spills to the heap once
  // (the log keeps the larger array for the thread's later transactions).
  static constexpr std::size_t inlineEntries = 16;
  // Beyond this many entries lookups go through a hash index.
  static constexpr std::size_t scanLimit = 16;

  std::uint64_t readWord(detail::TVarCell* cell) {
    Entry* e = find(cell);
    if (e) {
      if (e->wrote) return e->writtenWord;
      if (e->read) return e->readWord;
    }
    if (!haveStamp_) {
      readStamp_ = detail::commitClock.load(std::memory_order_acquire);
      haveStamp_ = true;
    }
    std::uint64_t w, m;
    if (detail::tryLoadWord(*cell, w, m) && (m >> 1) <= readStamp_) [[likely]] {
      noteRead(e, cell, m, w);
      return w;
    }
    return readWordSlow(cell, e);
  }
  std::uint64_t readWordSlow(detail::TVarCell* cell, Entry* e);
  void noteRead(Entry* e, detail::TVarCell* cell, std::uint64_t m, std::uint64_t w) {
    if (!e) e = &addEntry(cell);
    e->read = true;
    e->seen = m >> 1;
    e->readWord = w;
  }
  const void* readBoxed(detail::TVarCell* cell);
  void writeWord(detail::TVarCell* cell, std::uint64_t w) {
    Entry& e = entryFor(cell);
    if (depth_ > 0) noteUndo(e);
    e.wrote = true;
    e.writtenWord = w;
  }
  void writeBoxed(detail::TVarCell* cell, std::shared_ptr<const void> value);
  void noteUndo(const Entry& e);
  Boxes& boxesOf(Entry& e);
  Entry& entryFor(detail::TVarCell* cell) {
    if (Entry* e = find(cell)) return *e;
    return addEntry(cell);
  }
  Entry& addEntry(detail::TVarCell* cell) {
    if (size_ == capacity_ || !index_.empty()) [[unlikely]]
      return addEntrySlow(cell);
    Entry& e = entries_[size_++];
    e = Entry{cell, 0, 0, 0, noBox, false, false};
    return e;
  }
  Entry& addEntrySlow(detail::TVarCell* cell);
  Entry* find(const detail::TVarCell* cell) {
    if (size_ > scanLimit) return findIndexed(cell);
    for (std::size_t i = 0; i < size_; ++i)
      if (entries_[i].cell == cell) return &entries_[i];
    return nullptr;
  }
  Entry* findIndexed(const detail::TVarCell* cell);
  // Moves the read stamp on to the present clock after checking the reads so far.
  void extend();
  bool validate() const;
  bool commit();
  void awaitChange();
  // Waits before the next run of a transaction whose last run ended in a conflict.
  void afterConflict();
  // Counts a commit towards cooling the thread's contention down.
  void cool();
  void reset() noexcept {
    size_ = 0;
    if (!index_.empty() || !boxes_.empty() || !undo_.empty() || !created_.empty()) [[unlikely]]
      resetContainers();
    depth_ = 0;
    readStamp_ = 0;
    haveStamp_ = false;
    retrying_ = false;
    conflict_ = false;
  }
  void resetContainers() noexcept;

  Mark enter() {
    ++depth_;
    return Mark{size_, undo_.size()};
  }
  void leave() {
    if (--depth_ == 0) undo_.clear();
  }
  void rollback(const Mark& m);
  bool signalled() const noexcept { return retrying_ || conflict_; }
  // Re-raises a retry or conflict that user code swallowed.
  void checkSignals() {
    if (conflict_) throw detail::ConflictSignal{};
    if (retrying_) throw detail::RetrySignal{};
  }

  detail::ThreadRecord* self_;
  Entry* entries_ = inline_;
  std::size_t size_ = 0;
  std::size_t capacity_ = inlineEntries;
  std::uint64_t readStamp_ = 0;
  int depth_ = 0;
  bool haveStamp_ = false;
  bool retrying_ = false;
  bool conflict_ = false;
  // The thread's contention: its recent conflicts, less its commits (afterConflict waits
  // longer the hotter it is); the commits counted towards cooling; the state of the random
  // waits.
  unsigned heat_ = 0;
  unsigned commits_ = 0;
  std::uint64_t seed_ = reinterpret_cast<std::uintptr_t>(this) | 1;
  std::unordered_map<const detail::TVarCell*, std::size_t> index_;  // used once the log grows
  std::vector<Boxes> boxes_;
  std::vector<Undo> undo_;
  std::vector<detail::TVarCellPtr> created_;  // variables made by this run
  std::vector<Entry*> locked_;                // the commit's write set, in address order
  std::unique_ptr<Entry[]> spilled_;          // the entries, once they outgrow `inline_`
  Entry inline_[inlineEntries];
};

namespace detail {
inline Transaction& beginTransaction() {
  ThreadLog& t = threadLog;
  Transaction& tx = t.log ? *t.log : newThreadLog();
  ThreadRecord& self = *tx.self_;
  if (self.inTransaction) [[unlikely]]
    throwNestedAtomically();
  checkpoint(self);
  t.running = &tx;
  self.inTransaction = true;
  return tx;
}
inline void endTransaction(Transaction& tx) noexcept {
  tx.reset();
  threadLog.running = nullptr;
  tx.self_->inTransaction = false;
}
}  // namespace detail

// Runs the transaction `f(tx)` atomically and yields its result.
template <class F>
std::invoke_result_t<F&, Transaction&> atomically(F&& f) {
  using R = std::invoke_result_t<F&, Transaction&>;
  struct Scope {
    Transaction& tx;
    ~Scope() { detail::endTransaction(tx); }
  } scope{detail::beginTransaction()};
  Transaction& tx = scope.tx;
  detail::ThreadRecord& self = *tx.self_;
  for (;;) {
    bool retry = false;
    try {
      if constexpr (std::is_void_v<R>) {
        f(tx);
        tx.checkSignals();
        if (tx.commit()) return;
      } else {
        R r = f(tx);
        tx.checkSignals();
        if (tx.commit()) return r;
      }
    } catch (const detail::RetrySignal&) {
      retry = true;
    } catch (const detail::ConflictSignal&) {
    } catch (...) {
      if (!tx.signalled() && tx.validate()) throw;
      retry = tx.retrying_ && !tx.conflict_;
    }
    if (retry) {
      self.inTransaction = false;
      tx.awaitChange();
      self.inTransaction = true;
    } else {
      tx.afterConflict();
    }
    tx.reset();
  }
}

template <class A>
A atomically(const STM<A>& m) {
  return atomically([&](Transaction& tx) -> A { return m.run(tx); });
}

// A transaction as a value: a shared, immutable function of the running transaction.
template <class A>
class STM {
 public:
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, STM> && std::is_invocable_r_v<A, F&, Transaction&>)
  explicit STM(F f) : node_(new Body<F>(std::move(f))) {}
  STM(const STM& o) noexcept : node_(o.node_) { node_->refs.fetch_add(1, std::memory_order_relaxed); }
  STM(STM&& o) noexcept : node_(std::exchange(o.node_, nullptr)) {}
  STM& operator=(const STM& o) noexcept {
    STM(o).swap(*this);
    return *this;
  }
  STM& operator=(STM&& o) noexcept {
    STM(std::move(o)).swap(*this);
    return *this;
  }
  ~STM() {
    // The only owner needs no read-modify-write: no one else can be copying it.
    if (node_ && (node_->refs.load(std::memory_order_acquire) == 1 || node_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1))
      delete node_;
  }

  A run(Transaction& tx) const { return node_->run(tx); }

  // The computation that yields its argument (no argument for STM<void>) and does nothing.
  template <class... V>
  static STM pure(V&&... v) {
    if constexpr (std::is_void_v<A>) {
      static_assert(sizeof...(V) == 0);
      return STM([](Transaction&) {});
    } else {
      return STM([a = A(std::forward<V>(v)...)](Transaction&) -> A { return a; });
    }
  }

  // `f` maps the result (nothing for STM<void>) to the next computation.
  template <class F>
  auto bind(F f) const {
    if constexpr (std::is_void_v<A>) {
      using N = std::invoke_result_t<F&>;
      static_assert(detail::IsSTM<N>::value, "bind needs a function yielding an STM computation");
      return N([m = *this, f](Transaction& tx) { m.run(tx); return f().run(tx); });
    } else {
      using N = std::invoke_result_t<F&, A>;
      static_assert(detail::IsSTM<N>::value, "bind needs a function yielding an STM computation");
      return N([m = *this, f](Transaction& tx) { return f(m.run(tx)).run(tx); });
    }
  }

  template <class B>
  STM<B> then(STM<B> next) const {
    return STM<B>([m = *this, next](Transaction& tx) -> B {
      m.run(tx);
      return next.run(tx);
    });
  }

  template <class F>
  auto fmap(F f) const {
    if constexpr (std::is_void_v<A>) {
      using B = std::invoke_result_t<F&>;
      return STM<B>([m = *this, f](Transaction& tx) -> B { m.run(tx); return f(); });
    } else {
      using B = std::invoke_result_t<F&, A>;
      return STM<B>([m = *this, f](Transaction& tx) -> B { return f(m.run(tx)); });
    }
  }

 private:
  // The computation, shared by the copies of the value (one allocation holding the function
  // and the count of its owners).
  struct Node {
    virtual ~Node() = default;
    virtual A run(Transaction& tx) = 0;
    std::atomic<std::size_t> refs{1};
  };
  template <class F>
  struct Body final : Node {
    explicit Body(F fn) : f(std::move(fn)) {}
    A run(Transaction& tx) override {
      if constexpr (std::is_void_v<A>)
        f(tx);
      else
        return f(tx);
    }
    F f;
  };
  void swap(STM& o) noexcept { std::swap(node_, o.node_); }
  Node* node_;
};

template <class A>
STM<A> readTVar(const TVar<A>& v) {
  return STM<A>([v](Transaction& tx) { return tx.read(v); });
}
template <class A>
STM<void> writeTVar(const TVar<A>& v, A value) {
  return STM<void>([v, value](Transaction& tx) { tx.write(v, value); });
}
template <class A>
STM<TVar<A>> newTVar(A value) {
  return STM<TVar<A>>([value](Transaction&) { return TVar<A>(value); });
}
template <class A, class F>
STM<void> modifyTVar(const TVar<A>& v, F f) {
  return STM<void>([v, f](Transaction& tx) { tx.modify(v, f); });
}
template <class A, class F>
STM<void> modifyTVarPrime(const TVar<A>& v, F f) {
  return modifyTVar(v, std::move(f));
}
template <class A>
STM<A> retry() {
  return STM<A>([](Transaction& tx) -> A { tx.retry(); });
}
template <class A>
STM<A> orElse(STM<A> first, STM<A> second) {
  return STM<A>([first, second](Transaction& tx) -> A {
    return tx.orElse([&](Transaction& t) -> A { return first.run(t); },
                     [&](Transaction& t) -> A { return second.run(t); });
  });
}
template <class A, class E>
STM<A> throwSTM(E e) {
  return STM<A>([e](Transaction& tx) -> A { tx.throwSTM(e); });
}
// `handler` maps the caught exception to the computation run in its place.
template <class E, class A, class H>
STM<A> catchSTM(STM<A> body, H handler) {
  return STM<A>([body, handler](Transaction& tx) -> A {
    return tx.catchSTM<E>([&](Transaction& t) -> A { return body.run(t); },
                          [&](const E& e, Transaction& t) -> A { return handler(e).run(t); });
  });
}

template <class A>
TVar<A> newTVarIO(A value) {
  return TVar<A>(std::move(value));
}
template <class A>
A readTVarIO(const TVar<A>& v) {
  if constexpr (detail::inlineValue<A>) {
    return detail::fromWord<A>(detail::readWordIO(*v.cell()));
  } else {
    auto p = detail::readBoxedIO(*v.cell());
    return *static_cast<const A*>(p.get());
  }
}

// A variable that becomes true once `microseconds` have passed (a runtime thread waits).
TVar<bool> registerDelay(Int microseconds);

namespace detail {
// How many transactions are blocked in a retry that read `v` (for tests that must know a
// thread is waiting before they act).
template <class A>
std::size_t retryWaiterCount(const TVar<A>& v) {
  return retryWaiterCount(*v.cell());
}
}  // namespace detail

// `STM` as a computation type of the functional core: `STMTag` carries the constructor.
// `pure`, `bind`, `then` and `fmap` are the members above; `liftA2` runs its first
// computation, then its second. The choice instance is `retry` (empty) and `orElse` (alt),
// which makes `STM` a `MonadPlus` as well.
struct STMTag {
  template <class A>
  using apply = STM<A>;
};
template <class A>
struct TagOf<STM<A>> {
  using type = STMTag;
  using elem = A;
};

template <>
struct Functor<STMTag> : FunctorBase<STMTag, Functor<STMTag>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const STM<A>& m) {
    return m.fmap(std::decay_t<Fn>(std::forward<Fn>(f)));
  }
};
template <>
struct Applicative<STMTag> : ApplicativeBase<STMTag, Applicative<STMTag>> {
  template <class A>
  static STM<std::decay_t<A>> pure(A&& a) {
    return STM<std::decay_t<A>>::pure(std::forward<A>(a));
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const STM<A>& a, const STM<B>& b) {
    using C = std::invoke_result_t<std::decay_t<Fn>&, A, B>;
    return STM<C>([f = std::decay_t<Fn>(std::forward<Fn>(f)), a, b](Transaction& tx) mutable -> C {
      A x = a.run(tx);
      B y = b.run(tx);
      return f(std::move(x), std::move(y));
    });
  }
  template <class A, class B>
  static STM<B> thenR(const STM<A>& a, const STM<B>& b) {
    return a.then(b);
  }
  template <class A, class B>
  static STM<A> thenL(const STM<A>& a, const STM<B>& b) {
    return STM<A>([a, b](Transaction& tx) -> A {
      if constexpr (std::is_void_v<A>) {
        a.run(tx);
        b.run(tx);
      } else {
        A x = a.run(tx);
        b.run(tx);
        return x;
      }
    });
  }
};
template <>
struct Monad<STMTag> : MonadBase<STMTag, Monad<STMTag>> {
  template <class A, class K>
  static auto bind(const STM<A>& m, K&& k) {
    return m.bind(std::decay_t<K>(std::forward<K>(k)));
  }
  template <class A, class B>
  static STM<B> then(const STM<A>& m, const STM<B>& n) {
    return m.then(n);
  }
};
template <>
struct Alternative<STMTag> : AlternativeBase<STMTag, Alternative<STMTag>> {
  template <class A>
  static STM<A> empty() {
    return retry<A>();
  }
  template <class A>
  static STM<A> alt(const STM<A>& a, const STM<A>& b) {
    return orElse(a, b);
  }
};

}  // namespace platform
