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
// A computation value is a program of the run loop (RunLoop.hpp), shared by its copies. A
// shallow one runs directly, as nested calls; past a small nesting depth the rest runs in the
// run loop, where the leaves reach the transaction `run(tx)` was given through a per-thread
// pointer and `orElse` and `catchSTM` are scopes of the loop. So a chain of binds of any
// length and any association (a user's recursion through bind, the combinators' loops) runs
// in constant thread stack, and an unrun chain is freed with a loop. A transaction that runs
// again runs the same program afresh: its nodes are immutable, and what a run needs is made
// by that run.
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
#include <platform/Control/Monad/Program.hpp>
#include <platform/Control/Monad/RunLoop.hpp>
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
  // The transaction the computation values running on this thread work in (set by
  // `STM::run` for the length of the run; the leaves of the program read it).
  Transaction* current = nullptr;
  // How many compositions run directly (as nested calls) on this thread now.
  unsigned directDepth = 0;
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

// The scopes of `orElse` and `catchSTM` as computation values (below Transaction).
struct STMScopes;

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
  friend struct detail::STMScopes;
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
    if (!index_.empty() || !boxes_.empty() || !undo_.empty() || !created_.empty() || !marks_.empty()) [[unlikely]]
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
  std::vector<Mark> marks_;                   // the open scopes of computation values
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

// Names the transaction the computation values run in for the length of a run (a run inside
// a leaf of another one names the same transaction and puts the outer name back).
struct CurrentTransaction {
  explicit CurrentTransaction(Transaction& tx) noexcept : saved(threadLog.current) { threadLog.current = &tx; }
  ~CurrentTransaction() { threadLog.current = saved; }
  CurrentTransaction(const CurrentTransaction&) = delete;
  CurrentTransaction& operator=(const CurrentTransaction&) = delete;
  Transaction* saved;
};

// A scope opens with the point its writes roll back to (as `Transaction::orElse` and
// `catchSTM` do on the C++ stack; here the points stack up in the log) and closes once, when
// its value or an exception leaves it.
struct STMScopes {
  static Transaction& current() noexcept { return *threadLog.current; }
  static void open(Transaction& tx) { tx.marks_.push_back(tx.enter()); }
  // Closes the innermost scope, keeping its writes.
  static void close(Transaction& tx) noexcept {
    tx.marks_.pop_back();
    tx.leave();
  }
  // Closes the innermost scope, undoing its writes.
  static void rollback(Transaction& tx) {
    const Transaction::Mark mark = tx.marks_.back();
    tx.marks_.pop_back();
    tx.rollback(mark);
    tx.leave();
  }
  static bool signalled(const Transaction& tx) noexcept { return tx.signalled(); }
  // Whether an exception in flight is a retry or a conflict of this layer.
  static bool isRetry(const std::exception_ptr& e) noexcept;
  static bool isSignal(const std::exception_ptr& e) noexcept;
  // The first side of an orElse gave a value: the scope closes, unless a retry was raised and
  // swallowed inside it, which still runs the second side (the scope is pushed again and the
  // retry unwinds it).
  static void orElseGave(runloop::Machine& m, const runloop::Node* scope);
  // An exception left the first side: true when it is a retry, rolled back, and the second
  // side runs; otherwise the scope is closed and the exception goes on.
  static bool orElseRetried(const std::exception_ptr& e);
};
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

namespace detail {
// The shared part of a computation value: the root of its program, the count of the values
// and nodes that share it, and, for the kinds that have one, a direct run (nested calls on
// the thread's stack, as fast as a closure), taken while the nesting stays shallow.
template <class A>
struct STMBox {
  STMBox() noexcept = default;
  STMBox(const STMBox&) = delete;
  STMBox& operator=(const STMBox&) = delete;
  virtual ~STMBox() = default;
  // Hands the program over to its only owner, the box with it.
  virtual runloop::Node* take() noexcept = 0;
  std::atomic<std::size_t> refs{1};
  const runloop::Node* root = nullptr;
  A (*direct)(const STMBox&, Transaction&) = nullptr;
  bool leaf = false;  // a direct run that nests nothing by itself
};
// Past this many direct runs nested on a thread, a value runs in the run loop, which takes
// any depth in constant stack.
inline constexpr unsigned directDepthLimit = 100;

// A box that is the root node of its own program (one allocation): Self gives
// `static A runDirect(const Self&, Transaction&)` and the node's `eval`.
template <class A, class Self>
struct STMNode : runloop::Node, STMBox<A> {
  STMNode() noexcept {
    this->root = this;
    this->direct = &directOf;
  }
  runloop::Node* take() noexcept override { return this; }
  static A directOf(const STMBox<A>& b, Transaction& tx) { return Self::runDirect(static_cast<const Self&>(b), tx); }
};
template <class A, class F>
struct STMLeaf;
template <class A, class B, class F>
struct STMBind;
template <class A, class B>
struct STMThen;
template <class A, class B, class F>
struct STMMap;
}  // namespace detail

// A transaction as a value: a shared, immutable program of the run loop.
template <class A>
class STM {
  using Box = detail::STMBox<A>;

 public:
  using value_type = A;
  // A leaf: f(tx) runs in the transaction the value is run in.
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, STM> && std::is_invocable_r_v<A, F&, Transaction&>)
  explicit STM(F f) : box_(new detail::STMLeaf<A, F>(std::move(f))) {}
  explicit STM(Program<A> p) : box_(new ProgramBox(std::move(p))) {}
  explicit STM(Box* box) noexcept : box_(box) {}
  STM(const STM& o) noexcept : box_(o.box_) { box_->refs.fetch_add(1, std::memory_order_relaxed); }
  STM(STM&& o) noexcept : box_(std::exchange(o.box_, nullptr)) {}
  STM& operator=(const STM& o) noexcept {
    STM(o).swap(*this);
    return *this;
  }
  STM& operator=(STM&& o) noexcept {
    STM(std::move(o)).swap(*this);
    return *this;
  }
  ~STM() { release(box_); }

  A run(Transaction& tx) const {
    const Box& b = *box_;
    if (b.leaf) return b.direct(b, tx);
    if (b.direct && detail::threadLog.directDepth < detail::directDepthLimit) {
      struct Level {
        Level() noexcept { ++detail::threadLog.directDepth; }
        ~Level() { --detail::threadLog.directDepth; }
      } level;
      return b.direct(b, tx);
    }
    detail::CurrentTransaction scope(tx);
    runloop::Machine& m = runloop::Machine::current();
    m.execute(b.root);
    return m.slot.take<A>();
  }

  // The program, handed over to the run loop: taken whole when no copy shares it, else as
  // a node that refers to it.
  Program<A> program() && {
    Box* b = std::exchange(box_, nullptr);
    if (b->refs.load(std::memory_order_acquire) == 1) return Program<A>(b->take());
    return Program<A>(new Ref(b));
  }
  // The program as a part of another one: a node that refers to this value's.
  Program<A> share() const {
    box_->refs.fetch_add(1, std::memory_order_relaxed);
    return Program<A>(new Ref(box_));
  }
  // The root of the program, for a node or a loop that holds this value while it runs.
  const runloop::Node* root() const noexcept { return box_->root; }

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
  auto bind(F f) const& {
    return STM(*this).bind(std::move(f));
  }
  template <class F>
  auto bind(F f) && {
    using N = typename runloop::ResultFor<F, A>::type;
    static_assert(detail::IsSTM<N>::value, "bind needs a function yielding an STM computation");
    using B = typename N::value_type;
    return N(new detail::STMBind<A, B, F>(std::move(*this), std::move(f)));
  }
  template <class B>
  STM<B> then(STM<B> next) const& {
    return STM(*this).then(std::move(next));
  }
  template <class B>
  STM<B> then(STM<B> next) && {
    return STM<B>(new detail::STMThen<A, B>(std::move(*this), std::move(next)));
  }
  template <class F>
  auto fmap(F f) const& {
    return STM(*this).fmap(std::move(f));
  }
  template <class F>
  auto fmap(F f) && {
    using B = typename runloop::ResultFor<F, A>::type;
    return STM<B>(new detail::STMMap<A, B, F>(std::move(*this), std::move(f)));
  }

 private:
  // A value made of a program built by the run loop's own nodes (the combinators' loops).
  struct ProgramBox final : Box {
    explicit ProgramBox(Program<A> p) noexcept : program(std::move(p)) { this->root = program.root(); }
    runloop::Node* take() noexcept override {
      runloop::Node* r = std::move(program).release();
      delete this;
      return r;
    }
    Program<A> program;
  };
  static void release(Box* b) noexcept {
    // The only owner needs no read-modify-write: no one else can be copying it. The box is
    // freed after any disposal in progress, so boxes owning boxes free one after another.
    if (b && (b->refs.load(std::memory_order_acquire) == 1 || b->refs.fetch_sub(1, std::memory_order_acq_rel) == 1))
      runloop::disposeLater(b, [](void* p) noexcept { delete static_cast<Box*>(p); });
  }
  // A node that runs a shared program: it continues with that program's root.
  class Ref final : public runloop::Node {
   public:
    explicit Ref(Box* b) noexcept : b_(b) {}
    ~Ref() override { release(b_); }
    const runloop::Node* eval(runloop::Machine&) const override { return b_->root; }

   private:
    Box* b_;
  };
  void swap(STM& o) noexcept { std::swap(box_, o.box_); }
  Box* box_;
};

// A loop of the combinators runs an STM value it holds in place.
template <class A>
runloop::LoopStep borrowStep(const STM<A>& m) noexcept {
  return runloop::LoopStep{nullptr, m.root()};
}

namespace detail {
// The kinds of values. Each runs in the run loop (eval, and resume for the value of its
// first part) or directly; both give the same effects, values and exceptions.

// f(tx) in the transaction of the run.
template <class A, class F>
struct STMLeaf final : STMNode<A, STMLeaf<A, F>> {
  explicit STMLeaf(F fn) : f(std::move(fn)) { this->leaf = true; }
  const runloop::Node* eval(runloop::Machine& m) const override {
    Transaction& tx = *threadLog.current;
    if constexpr (std::is_void_v<A>) {
      f(tx);
      m.slot.put<void>();
    } else {
      m.slot.put<A>(f(tx));
    }
    return nullptr;
  }
  static A runDirect(const STMLeaf& s, Transaction& tx) { return s.f(tx); }
  mutable F f;
};

// first, then k(its value) (k() after a first of no value).
template <class A, class B, class F>
struct STMBind final : STMNode<B, STMBind<A, B, F>> {
  STMBind(STM<A> first, F k) : first_(std::move(first)), k_(std::move(k)) {}
  const runloop::Node* eval(runloop::Machine& m) const override {
    m.push(this);
    return first_.root();
  }
  const runloop::Node* resume(runloop::Machine& m, void*) const override {
    STM<B> next = [&] {
      if constexpr (std::is_void_v<A>) {
        m.slot.take<void>();
        return k_();
      } else {
        return k_(m.slot.take<A>());
      }
    }();
    return m.adopt(std::move(next).program().release());  // this node may be gone from here on
  }
  static B runDirect(const STMBind& s, Transaction& tx) {
    if constexpr (std::is_void_v<A>) {
      s.first_.run(tx);
      return s.k_().run(tx);
    } else {
      return s.k_(s.first_.run(tx)).run(tx);
    }
  }
  STM<A> first_;
  mutable F k_;
};

template <class A, class B>
struct STMThen final : STMNode<B, STMThen<A, B>> {
  STMThen(STM<A> first, STM<B> second) noexcept : first_(std::move(first)), second_(std::move(second)) {}
  const runloop::Node* eval(runloop::Machine& m) const override {
    m.push(this);
    return first_.root();
  }
  const runloop::Node* resume(runloop::Machine& m, void*) const override {
    m.slot.clear();
    return second_.root();
  }
  static B runDirect(const STMThen& s, Transaction& tx) {
    s.first_.run(tx);
    return s.second_.run(tx);
  }
  STM<A> first_;
  STM<B> second_;
};

template <class A, class B, class F>
struct STMMap final : STMNode<B, STMMap<A, B, F>> {
  STMMap(STM<A> first, F f) : first_(std::move(first)), f_(std::move(f)) {}
  const runloop::Node* eval(runloop::Machine& m) const override {
    m.push(this);
    return first_.root();
  }
  const runloop::Node* resume(runloop::Machine& m, void*) const override {
    using Put = runloop::MapNode<A, B, F>;
    if constexpr (std::is_void_v<A>) {
      m.slot.take<void>();
      Put::finish(m, [&]() -> B { return f_(); });
    } else {
      Put::finish(m, [&, a = m.slot.take<A>()]() mutable -> B { return f_(std::move(a)); });
    }
    return nullptr;
  }
  static B runDirect(const STMMap& s, Transaction& tx) {
    if constexpr (std::is_void_v<A>) {
      s.first_.run(tx);
      return s.f_();
    } else {
      return s.f_(s.first_.run(tx));
    }
  }
  STM<A> first_;
  mutable F f_;
};

// orElse: in the run loop the first side runs in a scope, and a retry inside it rolls it
// back and runs the second; directly, Transaction::orElse does the same.
template <class A>
struct STMOrElse final : STMNode<A, STMOrElse<A>> {
  STMOrElse(STM<A> first, STM<A> second) noexcept : first_(std::move(first)), second_(std::move(second)) {}
  const runloop::Node* eval(runloop::Machine& m) const override {
    STMScopes::open(STMScopes::current());
    m.pushScope(this);
    return first_.root();
  }
  void leave(runloop::Machine& m, void*) const override { STMScopes::orElseGave(m, this); }
  const runloop::Node* unwind(runloop::Machine&, void*, const std::exception_ptr& e) const override {
    return STMScopes::orElseRetried(e) ? second_.root() : nullptr;
  }
  static A runDirect(const STMOrElse& s, Transaction& tx) {
    return tx.orElse([&](Transaction& t) -> A { return s.first_.run(t); },
                     [&](Transaction& t) -> A { return s.second_.run(t); });
  }
  STM<A> first_;
  STM<A> second_;
};

// catchSTM: in the run loop the body runs in a scope; an exception the handler accepts
// (never a retry or a conflict) rolls the body back, and the handler's computation runs
// with the exception kept alive by a frame of this node until it has given its value.
// Directly, Transaction::catchSTM does the same.
template <class E, class A, class H>
struct STMCatch final : STMNode<A, STMCatch<E, A, H>> {
  STMCatch(STM<A> body, H handler) : body_(std::move(body)), handler_(std::move(handler)) {}
  const runloop::Node* eval(runloop::Machine& m) const override {
    STMScopes::open(STMScopes::current());
    m.pushScope(this);
    return body_.root();
  }
  void leave(runloop::Machine&, void*) const override { STMScopes::close(STMScopes::current()); }
  const runloop::Node* unwind(runloop::Machine& m, void*, const std::exception_ptr& e) const override {
    Transaction& tx = STMScopes::current();
    std::optional<E> caught;
    if (!STMScopes::isSignal(e)) {
      try {
        std::rethrow_exception(e);
      } catch (...) {
        if (!STMScopes::signalled(tx)) {
          try {
            caught = fromException<E>(SomeException::current());
          } catch (...) {
            STMScopes::close(tx);
            throw;
          }
        }
      }
    }
    if (!caught) {
      STMScopes::close(tx);
      return nullptr;
    }
    STMScopes::rollback(tx);
    E* held = new E(std::move(*caught));
    m.push(this, held);
    return m.adopt(runloop::releaseProgram(handler_(std::as_const(*held))));
  }
  // The handler's value passes: the exception it was given is freed.
  const runloop::Node* resume(runloop::Machine&, void* data) const override {
    delete static_cast<E*>(data);
    return nullptr;
  }
  void dropData(void* data) const noexcept override { delete static_cast<E*>(data); }
  static A runDirect(const STMCatch& s, Transaction& tx) {
    return tx.catchSTM<E>([&](Transaction& t) -> A { return s.body_.run(t); },
                          [&](const E& e, Transaction& t) -> A { return s.handler_(e).run(t); });
  }
  STM<A> body_;
  H handler_;
};
}  // namespace detail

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
  return STM<A>(new detail::STMOrElse<A>(std::move(first), std::move(second)));
}
template <class A, class E>
STM<A> throwSTM(E e) {
  return STM<A>([e](Transaction& tx) -> A { tx.throwSTM(e); });
}
// `handler` maps the caught exception to the computation run in its place.
template <class E, class A, class H>
STM<A> catchSTM(STM<A> body, H handler) {
  return STM<A>(new detail::STMCatch<E, A, H>(std::move(body), std::move(handler)));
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
// The combinators run as one loop of the run loop (Loop.hpp).
template <>
inline constexpr bool defersBind<STMTag> = true;
template <>
struct MonadLoop<STMTag> : detail::RunLoopOf<STM> {};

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
    return STM<C>(runloop::lift2(std::forward<Fn>(f), a.share(), b.share()));
  }
  template <class A, class B>
  static STM<B> thenR(const STM<A>& a, const STM<B>& b) {
    return a.then(b);
  }
  template <class A, class B>
  static STM<A> thenL(const STM<A>& a, const STM<B>& b) {
    // b's value (if any) is dropped once b has run.
    if constexpr (std::is_void_v<A>)
      return STM<A>(runloop::then(a.share(), runloop::map(b.share(), [](auto&&...) {})));
    else
      return STM<A>(runloop::lift2([](A x, Unit) { return x; }, a.share(),
                                   runloop::map(b.share(), [](auto&&...) { return Unit{}; })));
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
