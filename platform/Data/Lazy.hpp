#pragma once
// On-demand values: a shared cell computed at most once.
//
// `Lazy<T>` is a handle to a cell that holds either a computation (a callable returning T)
// or its result. Copies share the cell (the reference count is atomic). `force()` runs the
// computation on first use and keeps the value; later forces return it.
//
// - Several threads may force one cell: one runs the computation, the others block until it
//   has finished (they sleep, they do not spin). The fast path on an evaluated cell is a
//   single acquire load. The wait is an interruptible point of the runtime-thread layer:
//   an exception thrown to a waiting thread (`throwTo`) ends its wait and is raised by the
//   force, under the layer's masking rules (unmasked: also just before the wait begins;
//   masked interruptibly: while waiting; masked uninterruptibly: never). The computation
//   goes on in the thread running it. Forcing an evaluated cell, or running the
//   computation, is never an interruptible point.
// - An exception thrown by the computation is kept and rethrown, as the same exception
//   object, by every later force. An asynchronous exception (a class derived from
//   `AsyncException`, i.e. cancellation) is not kept: the cell goes back to unevaluated and
//   the next force runs the computation again.
// - Forcing a cell from inside its own computation on the same thread raises
//   `NonTermination` ("<<loop>>") instead of deadlocking. (A cycle through two threads, each
//   computing a cell that the other forces, is not detected and blocks both.)
// - The computation and whatever it captured are released as soon as it has run.
// - `fix` ties a knot: the computation receives a `LazyRef<T>`, a reference to its own cell
//   that does not keep the cell alive, so a value that refers to itself does not leak.
// - Computations run through the stack guard (platform/System/StackGuard.hpp): a chain of
//   cells whose computations force one another may be as deep as the thread's stack bound
//   allows (128 MiB of further stack by default); one that never ends stops with
//   `StackOverflow`, an asynchronous exception, so every cell it was forcing goes back to
//   unevaluated.
// - Destroying the last handle of a cell whose value holds further cells (a long list, a
//   chain of thunks) releases the whole chain with a loop, never by recursion.
//
// A moved-from `Lazy` may only be assigned to or destroyed.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

#include <platform/Control/Exception.hpp>
#include <platform/Control/Exception/Async.hpp>
#include <platform/System/SingleThreaded.hpp>

namespace platform {

// A value that depends on itself: forcing a cell from inside its own computation.
class NonTermination final : public ExceptionBase<NonTermination> {
 public:
  void showsPrec(int precedence, String& out) const override;
  friend bool operator==(const NonTermination&, const NonTermination&) { return true; }
};

template <class T>
class Lazy;
template <class T>
class LazyRef;
template <class T>
class List;

namespace detail {

// The untyped part of every cell: reference counts, evaluation state and the kept
// exception. The state machine and the release logic are compiled once, in the library.
class CellBase {
 public:
  enum State : std::uint32_t {
    Unevaluated,    // the computation is there and has not run (or was cancelled)
    Running,        // one thread is running the computation
    RunningWaited,  // as Running, and at least one other thread is waiting
    Evaluated,      // the value is there
    Failed,         // the computation threw; the exception is kept
  };

  CellBase(const CellBase&) = delete;
  CellBase& operator=(const CellBase&) = delete;

  bool evaluated() const noexcept { return state_.load(std::memory_order_acquire) == Evaluated; }
  // Brings the cell to Evaluated, running the computation if needed, or throws.
  void evaluate();

  void retain() noexcept { countUp(strong_); }
  // Drops one owning reference; the last one destroys the contents (iteratively, see the
  // source file) and, when no LazyRef remains, frees the cell.
  void release() noexcept {
    if (countDown(strong_)) releaseDead(this);
  }
  void retainWeak() noexcept { countUp(weak_); }
  void releaseWeak() noexcept;
  // Takes an owning reference if the contents still live.
  bool tryRetain() noexcept;

 protected:
  explicit CellBase(State initial) noexcept : state_(initial) {}
  virtual ~CellBase();

  // Runs the computation and constructs the value in place; may throw.
  virtual void run() = 0;
  // Destroys the computation (it is there while Unevaluated or Running).
  virtual void dropClosure() noexcept = 0;
  // Destroys the value (it is there once Evaluated).
  virtual void destroyValue() noexcept = 0;

 private:
  friend void destroyDeadCell(CellBase* cell) noexcept;
  static void releaseDead(CellBase* cell) noexcept;
  void runOwned(const void* self);
  void finish(State final) noexcept;
  // Blocks while another thread runs the computation (see the source file).
  void awaitRunner();
  // Wakes the threads blocked in awaitRunner on this cell.
  void wakeWaiters() noexcept;
  // Leaves Running or RunningWaited for `next`, waking the waiters if there are any.
  void leaveRunning(State next) noexcept;
  void destroyContents() noexcept;

  std::atomic<std::size_t> strong_{1};
  // LazyRefs, plus one for all owning references together.
  std::atomic<std::size_t> weak_{1};
  std::atomic<std::uint32_t> state_;
  // The thread running the computation (a per-thread tag), for re-entry detection.
  std::atomic<const void*> owner_{nullptr};
  std::exception_ptr error_;
  // Links dead cells waiting to be destroyed by the releasing thread's loop.
  CellBase* nextDead_ = nullptr;
};

template <class T>
class Cell : public CellBase {
 public:
  const T& value() const noexcept { return value_; }
  // The value, evaluating the cell first if needed.
  const T& force() const {
    if (!evaluated()) const_cast<Cell*>(this)->evaluate();
    return value_;
  }

  // A cell that is evaluated from the start.
  template <class... Args>
  static Cell* ready(Args&&... args) {
    return new Cell(std::in_place, std::forward<Args>(args)...);
  }

 protected:
  Cell() noexcept : CellBase(Unevaluated) {}
  ~Cell() override {}
  template <class... Args>
  void construct(Args&&... args) {
    ::new (static_cast<void*>(std::addressof(value_))) T(std::forward<Args>(args)...);
  }

 private:
  template <class... Args>
  explicit Cell(std::in_place_t, Args&&... args) : CellBase(Evaluated) {
    construct(std::forward<Args>(args)...);
  }
  void run() override {}  // never called: the cell is born evaluated
  void dropClosure() noexcept override {}
  void destroyValue() noexcept override { value_.~T(); }

  union {
    T value_;
  };
};

// What a cell's computation is called with.
enum class ThunkArg {
  None,  // nothing
  Ref,   // a LazyRef to the cell (knot-tying)
  Cell,  // the cell's own address, for checks by the list code
};

// A cell whose value is computed by F.
template <class T, class F, ThunkArg Arg = ThunkArg::None>
class ThunkCell final : public Cell<T> {
 public:
  explicit ThunkCell(F f) : Cell<T>() { ::new (static_cast<void*>(std::addressof(f_))) F(std::move(f)); }
  ~ThunkCell() override {}

 private:
  void run() override;
  void dropClosure() noexcept override { f_.~F(); }
  union {
    F f_;
  };
};

// An owning, possibly empty pointer to a cell.
template <class T>
class CellPtr {
 public:
  CellPtr() noexcept = default;
  // Adopts a fresh cell (its count starts at one).
  explicit CellPtr(Cell<T>* adopt) noexcept : p_(adopt) {}
  static CellPtr share(const Cell<T>* c) noexcept {
    if (c) const_cast<Cell<T>*>(c)->retain();
    return CellPtr(const_cast<Cell<T>*>(c));
  }
  CellPtr(const CellPtr& o) noexcept : p_(o.p_) {
    if (p_) p_->retain();
  }
  CellPtr(CellPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  CellPtr& operator=(CellPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~CellPtr() {
    if (p_) p_->release();
  }
  Cell<T>* get() const noexcept { return p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  // For a pointer that is filled once while other threads may read it (a cache in a shared
  // value): until it is filled, every access goes through these two. `publish` stores
  // `fresh` unless a cell is there already (then `fresh` is released); after either call
  // has seen a cell, plain reads are safe, since the pointer never changes again.
  Cell<T>* loadAcquire() const noexcept {
    return std::atomic_ref<Cell<T>*>(const_cast<Cell<T>*&>(p_)).load(std::memory_order_acquire);
  }
  void publish(CellPtr fresh) const noexcept {
    Cell<T>* expected = nullptr;
    if (std::atomic_ref<Cell<T>*>(const_cast<Cell<T>*&>(p_))
            .compare_exchange_strong(expected, fresh.p_, std::memory_order_acq_rel, std::memory_order_acquire))
      fresh.p_ = nullptr;
  }
  // The value, evaluating the cell first if needed.
  const T& force() const { return p_->force(); }

 private:
  Cell<T>* p_ = nullptr;
};

}  // namespace detail

template <class T>
class Lazy {
  static_assert(std::is_object_v<T> && !std::is_const_v<T> && !std::is_array_v<T>,
                "Lazy holds a plain object type");

 public:
  // A value computed by f() when first forced.
  template <class F>
    requires std::is_invocable_r_v<T, std::decay_t<F>&>
  static Lazy delay(F&& f) {
    using Fn = std::decay_t<F>;
    return Lazy(detail::CellPtr<T>(new detail::ThunkCell<T, Fn>(Fn(std::forward<F>(f)))));
  }
  // A value that is already there.
  static Lazy ready(const T& value) { return Lazy(detail::CellPtr<T>(detail::Cell<T>::ready(value))); }
  static Lazy ready(T&& value) { return Lazy(detail::CellPtr<T>(detail::Cell<T>::ready(std::move(value)))); }
  // A value that may refer to itself: f(self) computes it, where self is a non-owning
  // reference to the cell being defined. Forcing self inside f raises NonTermination; the
  // value may keep self and force it later, while the cell lives. (An owning handle taken
  // from self, by lock() or by copying a handle out of the value, and stored in the value
  // makes a reference cycle that is never freed.)
  template <class F>
    requires std::is_invocable_r_v<T, std::decay_t<F>&, const LazyRef<T>&>
  static Lazy fix(F&& f) {
    using Fn = std::decay_t<F>;
    return Lazy(detail::CellPtr<T>(new detail::ThunkCell<T, Fn, detail::ThunkArg::Ref>(Fn(std::forward<F>(f)))));
  }

  // The value, computing it on first use. The reference lives as long as the cell.
  const T& force() const { return cell_.force(); }
  // Whether the value is there (a kept exception is not a value).
  bool isEvaluated() const noexcept { return cell_.get()->evaluated(); }
  // Whether two handles share one cell.
  bool sameCell(const Lazy& o) const noexcept { return cell_.get() == o.cell_.get(); }

 private:
  friend class LazyRef<T>;
  template <class>
  friend class List;
  explicit Lazy(detail::CellPtr<T> c) noexcept : cell_(std::move(c)) {}
  detail::CellPtr<T> cell_;
};

// A reference to a cell that does not keep it alive (the back reference given to `fix`).
template <class T>
class LazyRef {
 public:
  LazyRef(const LazyRef& o) noexcept : c_(o.c_) { c_->retainWeak(); }
  LazyRef& operator=(const LazyRef& o) noexcept {
    LazyRef copy(o);
    std::swap(c_, copy.c_);
    return *this;
  }
  ~LazyRef() { c_->releaseWeak(); }

  // An owning handle to the cell, or nothing once the cell is gone.
  std::optional<Lazy<T>> lock() const noexcept {
    if (!c_->tryRetain()) return std::nullopt;
    return Lazy<T>(detail::CellPtr<T>(c_));
  }
  // The cell's value; the reference lives as long as the cell. Throws ErrorCall when the
  // cell is gone, NonTermination when called inside the cell's own computation.
  const T& force() const {
    auto held = lock();
    if (!held) error("Lazy: the cell referred to no longer exists");
    return held->force();
  }

 private:
  template <class, class, detail::ThunkArg>
  friend class detail::ThunkCell;
  explicit LazyRef(detail::Cell<T>* c) noexcept : c_(c) { c_->retainWeak(); }
  detail::Cell<T>* c_;
};

template <class T, class F, detail::ThunkArg Arg>
void detail::ThunkCell<T, F, Arg>::run() {
  if constexpr (Arg == ThunkArg::None) {
    this->construct(std::invoke(f_));
  } else if constexpr (Arg == ThunkArg::Cell) {
    this->construct(std::invoke(f_, static_cast<const Cell<T>*>(this)));
  } else {
    const LazyRef<T> self(this);
    this->construct(std::invoke(f_, self));
  }
}

// Whether a type is a deferred cell, and the evaluation of a value to its outermost form:
// a deferred cell is forced (its failure raised here); any other value already is evaluated.
template <class T>
inline constexpr bool isLazy = false;
template <class T>
inline constexpr bool isLazy<Lazy<T>> = true;
template <class T>
void evaluate(const T& x) {
  if constexpr (isLazy<T>) (void)x.force();
}

}  // namespace platform
