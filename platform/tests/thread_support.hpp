#pragma once
// Helpers for the runtime-thread tests: joining runtime threads and waiting for a state
// that another thread reaches (a spin with yields, never a timed sleep).
#include <thread>
#include <vector>

#include <platform/Control/Concurrent/Thread.hpp>

namespace threadtest {

// Waits until `pred()` holds.
template <class P>
void spinUntil(P pred) {
  while (!pred()) std::this_thread::yield();
}

// Waits until a throw to `t` is queued in its mailbox.
inline void awaitPendingThrow(const platform::ThreadId& t) {
  spinUntil([&] { return t.record()->hasPending.load(); });
}

// Joins every runtime thread added to it.
class Joiner {
 public:
  Joiner() = default;
  Joiner(const Joiner&) = delete;
  Joiner& operator=(const Joiner&) = delete;
  ~Joiner() { joinAll(); }
  platform::ThreadId add(platform::ThreadId t) {
    threads_.push_back(t);
    return t;
  }
  template <class F>
  platform::ThreadId fork(F&& f) {
    return add(platform::forkIO(std::forward<F>(f)));
  }
  void joinAll() {
    for (auto& t : threads_) platform::detail::awaitThreadEnd(t);
    threads_.clear();
  }

 private:
  std::vector<platform::ThreadId> threads_;
};

}  // namespace threadtest
