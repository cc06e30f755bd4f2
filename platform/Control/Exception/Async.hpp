#pragma once
// The exceptions of the runtime-thread layer.
//
// `ThreadKilled` is asynchronous: it derives from `AsyncException`, so its value travels
// wrapped in `SomeAsyncException` and code can tell it from a failure. `killThread` sends it.
//
// `StackOverflow` ("stack overflow") is asynchronous in the same way: the stack guard
// (platform/System/StackGuard.hpp) raises it in a computation that needs more stack than its
// thread's bound allows, such as a recursion through on-demand cells that never ends.
//
// `BlockedIndefinitelyOnMVar` and `BlockedIndefinitelyOnSTM` name a thread that waits on a
// synchronised box or in a transaction retry that nothing can ever end. They are ordinary
// (synchronous-kind) exceptions, as the runtime raises them in the blocked thread itself.
// This layer defines them so that code can handle them, but never raises them: detecting a
// wait that can never end needs a reachability analysis of every reference, which C++
// does not give cheaply. A wait that can never end simply blocks until an asynchronous
// exception ends it.
#include <platform/Control/Exception.hpp>

namespace platform {

class ThreadKilled final : public ExceptionBase<ThreadKilled, AsyncException> {
 public:
  void showsPrec(int precedence, String& out) const override;
  friend bool operator==(const ThreadKilled&, const ThreadKilled&) { return true; }
};

class StackOverflow final : public ExceptionBase<StackOverflow, AsyncException> {
 public:
  void showsPrec(int precedence, String& out) const override;
  friend bool operator==(const StackOverflow&, const StackOverflow&) { return true; }
};

class BlockedIndefinitelyOnMVar final : public ExceptionBase<BlockedIndefinitelyOnMVar> {
 public:
  void showsPrec(int precedence, String& out) const override;
  friend bool operator==(const BlockedIndefinitelyOnMVar&, const BlockedIndefinitelyOnMVar&) { return true; }
};

class BlockedIndefinitelyOnSTM final : public ExceptionBase<BlockedIndefinitelyOnSTM> {
 public:
  void showsPrec(int precedence, String& out) const override;
  friend bool operator==(const BlockedIndefinitelyOnSTM&, const BlockedIndefinitelyOnSTM&) { return true; }
};

// Raised by `atomically` when it is called inside a running transaction.
class NestedAtomically final : public ExceptionBase<NestedAtomically> {
 public:
  void showsPrec(int precedence, String& out) const override;
  friend bool operator==(const NestedAtomically&, const NestedAtomically&) { return true; }
};

}  // namespace platform
