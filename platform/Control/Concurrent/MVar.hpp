#pragma once
// Synchronised boxes: an `MVar<T>` is empty or holds one value of type T.
//
// `take` waits while the box is empty, then empties it; `put` waits while it is full, then
// fills it; `read` waits while it is empty, then copies the value and leaves it. Waiting
// threads are served first come, first served: a put hands its value to every waiting
// reader and then to the oldest waiting taker, so a woken waiter has already completed its
// operation. The waits are interruptible (Mask.hpp): an asynchronous exception ends the
// wait and the operation has no effect. The try forms never wait.
//
// `modifyMVar_`, `modifyMVar` and `withMVar` take the value masked, run the caller's
// function under the restore operation, and put back the new value (or, when the function
// raises, the old one) before returning or raising, so the box is never left empty by an
// exception. `swapMVar` takes and puts masked.
//
// This layer never raises `BlockedIndefinitelyOnMVar` (Async.hpp): a wait that can never end
// blocks until an asynchronous exception ends it.
//
// An `MVar` is a shared handle: copies name the same box, and `==` compares identity.
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include <platform/Control/Concurrent/Mask.hpp>
#include <platform/Control/Concurrent/Runtime.hpp>

namespace platform {

template <class T>
class MVar;

namespace detail {
// How many threads wait on the box (for tests that must know a thread is waiting).
template <class T>
std::size_t mvarWaiterCount(const MVar<T>& m);
}  // namespace detail

template <class T>
class MVar {
 public:
  // A new empty box.
  MVar() : s_(std::make_shared<State>()) {}
  // A new box holding `value`.
  explicit MVar(T value) : MVar() { s_->value.emplace(std::move(value)); }

  T take() const {
    detail::ThreadRecord& self = detail::currentThread();
    detail::checkpoint(self);
    for (;;) {
      std::unique_lock lk(s_->m);
      if (s_->value) return s_->takeLocked();
      Waiter w{&self, Waiter::Take, std::nullopt, false};
      auto it = s_->waiters.insert(s_->waiters.end(), &w);
      if (detail::waitUntil(self, lk, [&] { return w.done; })) return std::move(*w.value);
      s_->waiters.erase(it);
      lk.unlock();
      detail::deliverPending(self);
    }
  }

  void put(T value) const {
    detail::ThreadRecord& self = detail::currentThread();
    detail::checkpoint(self);
    for (;;) {
      std::unique_lock lk(s_->m);
      if (!s_->value) {
        s_->putLocked(std::move(value));
        return;
      }
      Waiter w{&self, Waiter::Put, std::move(value), false};
      auto it = s_->waiters.insert(s_->waiters.end(), &w);
      if (detail::waitUntil(self, lk, [&] { return w.done; })) return;
      s_->waiters.erase(it);
      value = std::move(*w.value);
      lk.unlock();
      detail::deliverPending(self);
    }
  }

  T read() const {
    detail::ThreadRecord& self = detail::currentThread();
    detail::checkpoint(self);
    for (;;) {
      std::unique_lock lk(s_->m);
      if (s_->value) return *s_->value;
      Waiter w{&self, Waiter::Read, std::nullopt, false};
      auto it = s_->waiters.insert(s_->waiters.end(), &w);
      if (detail::waitUntil(self, lk, [&] { return w.done; })) return std::move(*w.value);
      s_->waiters.erase(it);
      lk.unlock();
      detail::deliverPending(self);
    }
  }

  std::optional<T> tryTake() const {
    std::lock_guard lk(s_->m);
    if (!s_->value) return std::nullopt;
    return s_->takeLocked();
  }

  bool tryPut(T value) const {
    std::lock_guard lk(s_->m);
    if (s_->value) return false;
    s_->putLocked(std::move(value));
    return true;
  }

  std::optional<T> tryRead() const {
    std::lock_guard lk(s_->m);
    return s_->value;
  }

  bool isEmpty() const {
    std::lock_guard lk(s_->m);
    return !s_->value.has_value();
  }

  friend bool operator==(const MVar& a, const MVar& b) noexcept { return a.s_ == b.s_; }

 private:
  friend std::size_t detail::mvarWaiterCount<T>(const MVar<T>& m);

  struct Waiter {
    detail::ThreadRecord* thread;
    enum Kind { Take, Read, Put } kind;
    std::optional<T> value;  // the value to put, or the value received
    bool done;
  };

  struct State {
    std::mutex m;
    std::optional<T> value;
    // Takers and readers wait only while the box is empty, putters only while it is full,
    // so the list never mixes the two sides.
    std::list<Waiter*> waiters;

    static void complete(Waiter* w) {
      w->done = true;
      detail::unpark(*w->thread);
    }

    T takeLocked() {
      T v = std::move(*value);
      value.reset();
      if (!waiters.empty()) {
        Waiter* w = waiters.front();  // a putter
        waiters.pop_front();
        value = std::move(w->value);
        complete(w);
      }
      return v;
    }

    void putLocked(T v) {
      for (auto it = waiters.begin(); it != waiters.end();) {
        if ((*it)->kind == Waiter::Read) {
          (*it)->value.emplace(v);
          complete(*it);
          it = waiters.erase(it);
        } else {
          ++it;
        }
      }
      if (!waiters.empty()) {
        Waiter* w = waiters.front();  // a taker
        waiters.pop_front();
        w->value.emplace(std::move(v));
        complete(w);
        return;
      }
      value.emplace(std::move(v));
    }
  };

  std::shared_ptr<State> s_;
};

template <class T>
std::size_t detail::mvarWaiterCount(const MVar<T>& m) {
  std::lock_guard lk(m.s_->m);
  return m.s_->waiters.size();
}

template <class T>
MVar<T> newMVar(T value) {
  return MVar<T>(std::move(value));
}
template <class T>
MVar<T> newEmptyMVar() {
  return MVar<T>();
}
template <class T>
T takeMVar(const MVar<T>& m) {
  return m.take();
}
template <class T>
void putMVar(const MVar<T>& m, T value) {
  m.put(std::move(value));
}
template <class T>
T readMVar(const MVar<T>& m) {
  return m.read();
}
template <class T>
std::optional<T> tryTakeMVar(const MVar<T>& m) {
  return m.tryTake();
}
template <class T>
bool tryPutMVar(const MVar<T>& m, T value) {
  return m.tryPut(std::move(value));
}
template <class T>
std::optional<T> tryReadMVar(const MVar<T>& m) {
  return m.tryRead();
}
template <class T>
bool isEmptyMVar(const MVar<T>& m) {
  return m.isEmpty();
}

// Puts `value` and yields the value taken before.
template <class T>
T swapMVar(const MVar<T>& m, T value) {
  return mask_([&] {
    T old = m.take();
    m.put(std::move(value));
    return old;
  });
}

namespace detail {
// Runs `g` under `restore`; if it raises, puts `a` back into `m` before the exception leaves.
template <class T, class G>
std::invoke_result_t<G&> restorePuttingBackOnException(const MVar<T>& m, T& a, Restore restore, G&& g) {
  try {
    return restore(g);
  } catch (...) {
    m.put(std::move(a));
    throw;
  }
}
}  // namespace detail

// Runs `f` on the value; the box holds the value again afterwards, also when `f` raises.
template <class T, class F>
std::invoke_result_t<F&, T&> withMVar(const MVar<T>& m, F&& f) {
  using R = std::invoke_result_t<F&, T&>;
  return mask([&](Restore restore) -> R {
    T a = m.take();
    auto body = [&]() -> R { return f(a); };
    if constexpr (std::is_void_v<R>) {
      detail::restorePuttingBackOnException(m, a, restore, body);
      m.put(std::move(a));
    } else {
      R b = detail::restorePuttingBackOnException(m, a, restore, body);
      m.put(std::move(a));
      return b;
    }
  });
}

// Replaces the value by `f(value)`; on an exception from `f` the old value goes back.
template <class T, class F>
void modifyMVar_(const MVar<T>& m, F&& f) {
  mask([&](Restore restore) {
    T a = m.take();
    T next = detail::restorePuttingBackOnException(m, a, restore, [&]() -> T { return f(a); });
    m.put(std::move(next));
  });
}

// `f` yields the pair (new value, result); the result is returned.
template <class T, class F>
auto modifyMVar(const MVar<T>& m, F&& f) -> typename std::invoke_result_t<F&, T>::second_type {
  using P = std::invoke_result_t<F&, T>;
  return mask([&](Restore restore) {
    T a = m.take();
    P p = detail::restorePuttingBackOnException(m, a, restore, [&]() -> P { return f(a); });
    m.put(std::move(p.first));
    return std::move(p.second);
  });
}

}  // namespace platform
