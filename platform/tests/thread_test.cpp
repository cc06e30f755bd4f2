#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <latch>
#include <limits>
#include <stdexcept>
#include <unordered_set>

#include <platform/Control/Concurrent/MVar.hpp>
#include <platform/Control/Concurrent/STM.hpp>
#include <platform/Control/Concurrent/Thread.hpp>
#include <platform/Data/Seq.hpp>

#include "thread_support.hpp"

using namespace platform;
using threadtest::Joiner;

namespace {

constexpr auto U = MaskingState::Unmasked;
constexpr auto MI = MaskingState::MaskedInterruptible;
constexpr auto MU = MaskingState::MaskedUninterruptible;

// Runs `f` with the calling thread in state `s`.
template <class F>
void inState(MaskingState s, F f) {
  unmask([&] {
    if (s == U) f();
    else if (s == MI) mask_(f);
    else uninterruptibleMask_(f);
  });
}

TEST(ThreadId, IdentityOrderingHashingAndPrintedForm) {
  ThreadId me = myThreadId();
  EXPECT_EQ(me, myThreadId());
  std::promise<ThreadId> seen;
  Joiner j;
  ThreadId child = j.fork([&] { seen.set_value(myThreadId()); });
  ThreadId reported = seen.get_future().get();
  EXPECT_EQ(child, reported);
  EXPECT_NE(child, me);
  EXPECT_EQ(child <=> me, threadNumber(child) <=> threadNumber(me));
  EXPECT_EQ(std::hash<ThreadId>{}(child), std::hash<ThreadId>{}(reported));
  std::unordered_set<ThreadId> set{me, child, reported};
  EXPECT_EQ(set.size(), 2u);

  const String n = ascii(std::to_string(threadNumber(child)));
  EXPECT_EQ(child.show(), U"ThreadId " + n);
  String out;
  showsPrec(11, child, out);
  EXPECT_EQ(out, U"(ThreadId " + n + U")");
  out.clear();
  showsPrec(10, child, out);
  EXPECT_EQ(out, U"ThreadId " + n);
  EXPECT_TRUE(rtsSupportsBoundThreads());
}

TEST(ThreadStart, UncaughtExceptionsEndOnlyTheirThread) {
  Joiner j;
  std::atomic<int> ran{0};
  j.fork([&] { ++ran; throw ErrorCall(U"boom"); });
  j.fork([&] { ++ran; throw std::runtime_error("foreign"); });
  j.add(detail::forkRaw([&] { ++ran; throw ThreadKilled(); }));
  j.add(forkOn(3, [&] { ++ran; throw 42; }));
  j.add(forkOS([&] { ++ran; }));
  j.joinAll();
  EXPECT_EQ(ran.load(), 5);
}

TEST(ThreadStart, ChildInheritsMaskingStateAndWithUnmaskCanUnmask) {
  for (MaskingState s : {U, MI, MU}) {
    SCOPED_TRACE(static_cast<int>(s));
    std::promise<std::pair<MaskingState, MaskingState>> got;
    Joiner j;
    inState(s, [&] {
      j.add(forkIOWithUnmask([&](Restore unmaskIt) {
        MaskingState outer = getMaskingState();
        MaskingState inner = unmaskIt([] { return getMaskingState(); });
        got.set_value({outer, inner});
      }));
    });
    auto [outer, inner] = got.get_future().get();
    EXPECT_EQ(outer, s);
    EXPECT_EQ(inner, U);
  }
}

// The masking table: for each state at the call, the state inside mask's body, inside its
// restore, and the same for uninterruptibleMask; the caller's state is back afterwards.
TEST(Masking, MaskAndUninterruptibleMaskRestoreTheCallersState) {
  struct Case {
    MaskingState at, maskBody, uninterruptibleBody;
  };
  const Case cases[] = {{U, MI, MU}, {MI, MI, MU}, {MU, MU, MU}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.at));
    inState(c.at, [&] {
      mask([&](Restore restore) {
        EXPECT_EQ(getMaskingState(), c.maskBody);
        EXPECT_EQ(restore([] { return getMaskingState(); }), c.at);
        EXPECT_EQ(restore.state(), c.at);
        // Nested: the inner restore returns to the outer mask's state.
        uninterruptibleMask([&](Restore inner) {
          EXPECT_EQ(getMaskingState(), MU);
          EXPECT_EQ(inner([] { return getMaskingState(); }), c.maskBody);
          EXPECT_EQ(restore([] { return getMaskingState(); }), c.at);
        });
        EXPECT_EQ(getMaskingState(), c.maskBody);
      });
      EXPECT_EQ(getMaskingState(), c.at);
      uninterruptibleMask([&](Restore restore) {
        EXPECT_EQ(getMaskingState(), c.uninterruptibleBody);
        EXPECT_EQ(restore([] { return getMaskingState(); }), c.at);
      });
      EXPECT_EQ(getMaskingState(), c.at);
      // interruptible unmasks only an interruptible mask; unmask always unmasks.
      EXPECT_EQ(interruptible([] { return getMaskingState(); }), c.at == MI ? U : c.at);
      EXPECT_EQ(unmask([] { return getMaskingState(); }), U);
      EXPECT_EQ(getMaskingState(), c.at);
    });
  }
}

TEST(Masking, StateIsRestoredWhenTheBodyRaises) {
  EXPECT_THROW(mask_([] { throw ErrorCall(U"x"); }), ErrorCall);
  EXPECT_EQ(getMaskingState(), U);
  mask_([] {
    EXPECT_THROW(uninterruptibleMask_([] { unmask([] { throw ErrorCall(U"x"); }); }), ErrorCall);
    EXPECT_EQ(getMaskingState(), MI);
  });
  EXPECT_EQ(getMaskingState(), U);
}

// One kind of interruptible wait, and how to make it end normally for a test that wants
// it to complete.
struct WaitKind {
  const char* name;
  std::function<void()> wait;  // blocks until interrupted
};

std::vector<WaitKind> waitKinds() {
  MVar<int> empty;
  MVar<int> full(1);
  TVar<int> never(0);
  return {
      {"takeMVar", [empty] { empty.take(); }},
      {"readMVar", [empty] { empty.read(); }},
      {"putMVar", [full] { full.put(2); }},
      {"threadDelay", [] { threadDelay(std::numeric_limits<Int>::max()); }},
      {"retry", [never] {
         atomically([&](Transaction& tx) {
           if (tx.read(never) == 0) tx.retry();
         });
       }},
      {"throwTo a masked thread", [] {
         // The target stays masked until it is killed itself, which never happens here.
         std::promise<ThreadId> target;
         auto blocker = std::make_shared<MVar<int>>();
         ThreadId t = forkIO([&target, blocker] {
           uninterruptibleMask_([&] {
             target.set_value(myThreadId());
             blocker->take();
           });
         });
         ThreadId tid = target.get_future().get();
         struct Release {
           std::shared_ptr<MVar<int>> b;
           ThreadId t;
           ~Release() {
             b->put(0);
             detail::awaitThreadEnd(t);
           }
         } release{blocker, t};
         throwTo(tid, ErrorCall(U"to the masked thread"));
       }},
  };
}

TEST(AsyncDelivery, ReachesAThreadBlockedInEveryKindOfWaitMaskedOrNot) {
  for (const auto& kind : waitKinds()) {
    for (MaskingState s : {U, MI}) {
      SCOPED_TRACE(std::string(kind.name) + (s == U ? " unmasked" : " masked"));
      std::promise<void> blocked;
      std::promise<std::optional<ThreadKilled>> outcome;
      Joiner j;
      ThreadId t = j.fork([&] {
        inState(s, [&] {
          try {
            blocked.set_value();
            kind.wait();
            outcome.set_value(std::nullopt);
          } catch (...) {
            EXPECT_EQ(getMaskingState(), s);
            outcome.set_value(fromException<ThreadKilled>(SomeException::current()));
          }
        });
      });
      blocked.get_future().wait();
      killThread(t);  // returns once the thread has received it
      auto got = outcome.get_future().get();
      EXPECT_TRUE(got.has_value());
    }
  }
}

TEST(AsyncDelivery, UninterruptiblyMaskedWaitCompletesAndTheThrowArrivesAtUnmask) {
  MVar<int> box;
  std::promise<void> started;
  std::atomic<int> taken{-1};
  std::atomic<bool> killedAfterMask{false};
  Joiner j;
  ThreadId t = j.fork([&] {
    try {
      uninterruptibleMask_([&] {
        started.set_value();
        taken = box.take();
      });
      threadtest::spinUntil([] { return false; });  // not reached
    } catch (const ThreadKilled&) {
      killedAfterMask = true;
    }
  });
  started.get_future().wait();
  Joiner throwers;
  throwers.fork([&] { killThread(t); });
  threadtest::awaitPendingThrow(t);
  box.put(7);
  throwers.joinAll();
  j.joinAll();
  EXPECT_EQ(taken.load(), 7);
  EXPECT_TRUE(killedAfterMask.load());
}

TEST(AsyncDelivery, ThrowToAMaskedThreadWaitsUntilItUnmasks) {
  std::latch inMask(1), release(1);
  std::atomic<bool> throwReturned{false};
  std::atomic<bool> returnedWhileMasked{true};
  std::atomic<bool> caught{false};
  Joiner j;
  ThreadId t = j.fork([&] {
    try {
      mask_([&] {
        inMask.count_down();
        release.wait();
        // Plain computation while masked: the throw is pending and cannot arrive.
        returnedWhileMasked = throwReturned.load();
      });
    } catch (const ErrorCall&) {
      caught = true;
    }
  });
  inMask.wait();
  j.fork([&] {
    throwTo(t, ErrorCall(U"late"));
    throwReturned = true;
  });
  threadtest::awaitPendingThrow(t);
  release.count_down();
  j.joinAll();
  EXPECT_FALSE(returnedWhileMasked.load());
  EXPECT_TRUE(caught.load());
  EXPECT_TRUE(throwReturned.load());
}

TEST(AsyncDelivery, CheckInterruptDeliversUnderAnInterruptibleMaskOnly) {
  for (MaskingState s : {MI, MU}) {
    SCOPED_TRACE(static_cast<int>(s));
    std::latch ready(1), go(1);
    std::atomic<int> where{0};
    Joiner j;
    ThreadId t = j.fork([&] {
      try {
        inState(s, [&] {
          ready.count_down();
          go.wait();
          checkInterrupt();
          where = 1;  // passed the checkpoint
        });
      } catch (const ThreadKilled&) {
        where = where == 1 ? 3 : 2;  // 2: at the checkpoint, 3: after the mask ended
      }
    });
    ready.wait();
    Joiner thrower;
    thrower.fork([&] { killThread(t); });
    threadtest::awaitPendingThrow(t);
    go.count_down();
    thrower.joinAll();
    j.joinAll();
    EXPECT_EQ(where.load(), s == MI ? 2 : 3);
  }
}

TEST(AsyncDelivery, ThrowToSelfRaisesAtOnceEvenMasked) {
  uninterruptibleMask_([] {
    EXPECT_THROW(throwTo(myThreadId(), ErrorCall(U"self")), ErrorCall);
  });
}

TEST(AsyncDelivery, ThrowToAnEndedThreadReturnsAtOnce) {
  Joiner j;
  ThreadId t = j.fork([] {});
  j.joinAll();
  killThread(t);
  throwTo(t, ErrorCall(U"nobody"));
}

TEST(AsyncDelivery, ReachesTheMainThreadWhichGotItsRecordOnFirstUse) {
  MVar<int> never;
  ThreadId me = myThreadId();
  Joiner j;
  j.fork([me] { throwTo(me, ErrorCall(U"wake up")); });
  try {
    never.take();
    ADD_FAILURE() << "take returned";
  } catch (const ErrorCall& e) {
    EXPECT_EQ(e.message(), U"wake up");
  }
}

TEST(AsyncDelivery, KilledValueIsAnAsynchronousException) {
  std::promise<SomeException> got;
  Joiner j;
  std::latch ready(1);
  ThreadId t = j.fork([&] {
    try {
      ready.count_down();
      threadDelay(std::numeric_limits<Int>::max());
    } catch (...) {
      got.set_value(SomeException::current());
    }
  });
  ready.wait();
  killThread(t);
  SomeException e = got.get_future().get();
  EXPECT_TRUE(isAsyncException(e));
  EXPECT_TRUE(fromException<ThreadKilled>(e).has_value());
  EXPECT_EQ(e.show(), U"thread killed");
}

// Each throw waits interruptibly while its target is masked, so neither thread is stuck:
// a throw either completes (and its target receives it) or is abandoned because its
// thrower received the other one.
TEST(AsyncDelivery, TwoMaskedThreadsThrowingToEachOtherNeverDeadlock) {
  std::promise<ThreadId> pa, pb;
  auto fa = pa.get_future().share(), fb = pb.get_future().share();
  std::atomic<int> received{0}, completed{0};
  Joiner j;
  auto body = [&](std::promise<ThreadId>& mine, std::shared_future<ThreadId> other) {
    return [&mine, other, &received, &completed] {
      mask_([&] {
        mine.set_value(myThreadId());
        try {
          throwTo(other.get(), ThreadKilled());
          ++completed;
        } catch (const ThreadKilled&) {
          ++received;
        }
      });
    };
  };
  j.fork(body(pa, fb));
  j.fork(body(pb, fa));
  j.joinAll();
  EXPECT_GE(received.load(), 1);
  EXPECT_GE(received.load(), completed.load());
  EXPECT_EQ(received.load() + completed.load(), 2);
}

TEST(ThreadDelay, WaitsAtLeastTheDelayAndAcceptsAnyCount) {
  const auto start = std::chrono::steady_clock::now();
  threadDelay(2000);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds(2000));
  threadDelay(0);
  threadDelay(std::numeric_limits<Int>::min());
  yield();
}

}  // namespace

// Threads appending to one shared sequence at once: each gets a sequence of its own, and
// the shared one never changes (one thread may fill the shared store's next slot in place,
// the others copy).
TEST(SharedSequence, ConcurrentAppendsToOneVersionStayApart) {
  const platform::Seq<long> base = platform::Seq<long>::fromList({1, 2, 3}).snoc(4);
  constexpr int threads = 4;
  std::vector<platform::Seq<long>> got(threads);
  std::latch start(threads);
  std::vector<std::thread> ts;
  for (int t = 0; t < threads; ++t)
    ts.emplace_back([&, t] {
      start.arrive_and_wait();
      platform::Seq<long> s = base;
      for (long i = 0; i < 1000; ++i) s = s.tail().snoc(100 * t + i);
      got[static_cast<std::size_t>(t)] = s;
    });
  for (auto& th : ts) th.join();
  EXPECT_EQ(base.toVector(), (std::vector<long>{1, 2, 3, 4}));
  for (int t = 0; t < threads; ++t)
    EXPECT_EQ(got[static_cast<std::size_t>(t)].toVector(),
              (std::vector<long>{100 * t + 996, 100 * t + 997, 100 * t + 998, 100 * t + 999}));
  // the vector of a slice is made once, whichever thread asks first
  const platform::Seq<long> slice = base.tail();
  std::latch again(threads);
  std::vector<const std::vector<long>*> seen(threads);
  std::vector<std::thread> readers;
  for (int t = 0; t < threads; ++t)
    readers.emplace_back([&, t] {
      again.arrive_and_wait();
      seen[static_cast<std::size_t>(t)] = &slice.toVector();
    });
  for (auto& th : readers) th.join();
  for (const auto* v : seen) EXPECT_EQ(v, seen[0]);
  EXPECT_EQ(*seen[0], (std::vector<long>{2, 3, 4}));
}
