#pragma once
// Helpers of the task-library tests: boxes used as latches, and a blocking wait that only an
// asynchronous exception ends.
#include <platform/Control/Concurrent/MVar.hpp>
#include <platform/Data/Unit.hpp>
#include <platform/Data/String.hpp>
#include <tasklet/Control/Concurrent/Async.hpp>

namespace tasklet_test {

using platform::MVar;
using platform::SomeException;
using platform::Unit;

// An empty box: `signal` fills it, `await` empties it.
struct Latch {
  MVar<Unit> box;
  void signal() const { box.put(Unit{}); }
  void await() const { static_cast<void>(box.take()); }
};

// Blocks (interruptibly) until an asynchronous exception ends the wait.
template <class A = int>
A blockForever() {
  MVar<Unit> never;
  static_cast<void>(never.take());
  return A{};
}

// An action that signals once it runs and blocks until cancelled; it records the
// cancellation before letting it end the action. Copies share the latches.
struct Sleeper {
  Latch started, cancelled;
  int operator()() const {
    try {
      started.signal();
      return blockForever();
    } catch (const tasklet::AsyncCancelled&) {
      cancelled.signal();
      throw;
    }
  }
};

struct Failure final : platform::ExceptionBase<Failure> {
  explicit Failure(int c) : code(c) {}
  int code;
  void showsPrec(int, platform::String& out) const override { out += U"Failure"; }
};

inline int failureCode(const SomeException& e) {
  auto f = platform::fromException<Failure>(e);
  return f ? f->code : -1;
}

inline std::string utf8(const platform::String& s) { return platform::toUtf8(s); }

}  // namespace tasklet_test
