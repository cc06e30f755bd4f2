// The input/output instances: direct C++ exceptions under the platform's masking.
#include <latch>
#include <memory>
#include <mutex>

#include <gtest/gtest.h>

#include <faultline/Control/Monad/Catch.hpp>
#include <platform/Control/Concurrent/MVar.hpp>
#include <platform/Control/Concurrent/Thread.hpp>
#include <platform/Control/Exception/Async.hpp>

#include "support.hpp"

namespace {
using namespace faultline;
using ftest::Boom;
using ftest::boomOf;
using ftest::boomRaisedBy;
using ftest::Log;
using platform::MaskingState;
using platform::getMaskingState;

// The throwing, catching, masking and bracketing calls below take a call stack as their first
// argument. No expectation in these tests reads it, so one constant serves them all.
const CallStack cs = platform::callSite(U"test", "faultline", "tests");

TEST(IOThrow, BuildingRaisesNothingRunningRaisesTheValue) {
  // The action is built outside boomRaisedBy on purpose: a throw during construction would escape
  // the test body and fail the test.
  IO<int> io = throwM<platform::IOTag, int>(cs, Boom(7));
  // boomRaisedBy gives the number of the Boom that left the callable, or -1 when it returned
  // normally, as the bracket rows below rely on.
  EXPECT_EQ(boomRaisedBy([&] { io.run(); }), 7);
  // Rerunning raises again.
  EXPECT_EQ(boomRaisedBy([&] { io.run(); }), 7);
}

TEST(IOCatch, SelectsByExceptionType) {
  auto thrower = []() -> int { throw Boom(3); };
  // A handler returns a further action, not a value. The number is copied out of b by the
  // init-capture because b is a reference that need not outlive the handler call. Boom(3) gives 3
  // * 10 = 30.
  auto caught = catch_<Boom>(cs, thrower, [](const Boom& b) { return [n = b.n()]() { return n * 10; }; });
  EXPECT_EQ(caught.run(), 30);

  // The handler's type does not match, so Boom(3) must go through. Had the handler run, the result
  // would be 0 and boomRaisedBy would report -1.
  auto passedBy = catch_<IOError>(cs, thrower, [](const IOError&) { return []() { return 0; }; });
  EXPECT_EQ(boomRaisedBy([&] { passedBy.run(); }), 3);

  // SomeException matches whatever was thrown; boomOf digs the number back out of the wrapper.
  auto all = catch_<SomeException>(cs, thrower, [](const SomeException& s) { return [n = boomOf(s)]() { return n; }; });
  EXPECT_EQ(all.run(), 3);

  // Counts handler calls, so that a handler run by mistake is noticed even if the result were
  // still right.
  int handlerCalls = 0;
  auto fine = catch_<Boom>(cs, []() { return 5; }, [&](const Boom&) {
    ++handlerCalls;
    return []() { return 0; };
  });
  EXPECT_EQ(fine.run(), 5);
  EXPECT_EQ(handlerCalls, 0);
}

// One general bracket per row: which steps throw, and what the caller and the log see.
struct BracketCase {
  // Becomes the suffix of the test's name, so it has to be unique within the table and made of
  // letters, digits or underscores.
  const char* name;
  bool useThrows;
  bool releaseThrows;
  // The exact sequence expected; comparing whole vectors also catches a step that runs twice or
  // out of order.
  std::vector<std::string> log;
  int raised;  // Boom number reaching the caller, -1 for a result
};

class IOGeneralBracket : public ::testing::TestWithParam<BracketCase> {};

// In the row without throws, acquire yields 1, use returns 1 + 41 = 42, and release is told
// "success 42", so the run returns the pair (42, "released").
TEST_P(IOGeneralBracket, ReleasesOnEveryPathInOrder) {
  const BracketCase& c = GetParam();
  Log log;
  auto io = generalBracket(
      cs, [&]() { log.add("acquire"); return 1; },
      [&](int r, const ExitCase<int>& ec) {
        // r and ec are parameters of the outer lambda and are gone by the time the returned action
        // runs, so they are copied. log and c live until the end of the test and may stay
        // references.
        return [&, r, ec]() {
          // Logged before the possible throw, so the rows with a failing release still show that
          // it was reached and what it was told.
          log.add("release " + std::to_string(r) + " " + ftest::describe(ec));
          if (c.releaseThrows) throw Boom(2);
          return std::string("released");
        };
      },
      [&](int r) {
        // r is copied for the same reason as in the release step.
        return [&, r]() {
          log.add("use");
          if (c.useThrows) throw Boom(1);
          return r + 41;
        };
      });
  // Keeps this placeholder when the run throws, which is why the pair is examined only in rows
  // that expect a result.
  std::pair<int, std::string> result{0, ""};
  int raised = boomRaisedBy([&] { result = io.run(); });
  EXPECT_EQ(raised, c.raised);
  EXPECT_EQ(log.entries, c.log);
  if (c.raised < 0) {
    EXPECT_EQ(result.first, 42);
    EXPECT_EQ(result.second, "released");
  }
}

// The last row separates the two views of a double failure: release is told about Boom 1 from use,
// while the caller receives Boom 2 from release.
INSTANTIATE_TEST_SUITE_P(
    Paths, IOGeneralBracket,
    ::testing::Values(BracketCase{"useSucceeds", false, false, {"acquire", "use", "release 1 success 42"}, -1},
                      BracketCase{"useThrows", true, false, {"acquire", "use", "release 1 exception 1"}, 1},
                      BracketCase{"releaseThrowsAfterSuccess", false, true, {"acquire", "use", "release 1 success 42"}, 2},
                      BracketCase{"releaseReplacesUseException", true, true, {"acquire", "use", "release 1 exception 1"}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// steps is raised in the functions that make the use and release actions, not in the actions, so 0
// proves that not even the making was attempted without a resource.
TEST(IOGeneralBracket, AcquireFailureRunsNeitherUseNorRelease) {
  int steps = 0;
  auto io = generalBracket(
      cs, []() -> int { throw Boom(9); },
      [&](int, const ExitCase<int>&) { ++steps; return []() {}; },
      [&](int) { ++steps; return []() { return 0; }; });
  EXPECT_EQ(boomRaisedBy([&] { io.run(); }), 9);
  EXPECT_EQ(steps, 0);
}

TEST(IOGeneralBracket, ReraisesTheExceptionTheReleaseSawAndDropsTheReleaseResult) {
  // Starts at a number that no Boom here carries, so a release that was skipped cannot pass for
  // one that saw Boom 4.
  int seen = -1;
  auto io = generalBracket(
      cs, []() { return 0; },
      [&](int, const ExitCase<int>& ec) {
        // Read without asking isException first, which holds here because the use step throws on
        // each run.
        seen = boomOf(ec.exceptionValue());
        return []() { return std::string("dropped"); };
      },
      [](int) { return []() -> int { throw Boom(4); }; });
  EXPECT_EQ(boomRaisedBy([&] { io.run(); }), 4);
  EXPECT_EQ(seen, 4);
}

// Masking states seen by each step of a bracket, by the state of the caller.
struct MaskCase {
  const char* name;
  MaskingState caller;
  MaskingState inAcquire, inUse, inRelease;
};

class IOBracketMasking : public ::testing::TestWithParam<MaskCase> {};

TEST_P(IOBracketMasking, AcquireAndReleaseMaskedUseRestored) {
  const MaskCase& c = GetParam();
  // Value-initialised so that the comparisons below stay defined even if a step did not run.
  MaskingState acq{}, use{}, rel{};
  auto io = generalBracket(
      cs, [&]() { acq = getMaskingState(); return 0; },
      [&](int, const ExitCase<int>&) { return [&]() { rel = getMaskingState(); }; },
      [&](int) { return [&]() { use = getMaskingState(); return 0; }; });
  MaskingState after{};
  // The bracket is built beforehand and merely run in here, so the states recorded depend on where
  // it runs and not on where it was made.
  platform::detail::withMaskingState(c.caller, [&] {
    io.run();
    // Read while still inside the callback, so it shows what the bracket left behind and not what
    // withMaskingState does on its way out.
    after = getMaskingState();
  });
  EXPECT_EQ(acq, c.inAcquire);
  EXPECT_EQ(use, c.inUse);
  EXPECT_EQ(rel, c.inRelease);
  EXPECT_EQ(after, c.caller);
}

// In each row use sees the caller's own state. Acquire and release change just the unmasked
// caller, to interruptible; a caller that is already masked, even uninterruptibly, keeps its
// state.
INSTANTIATE_TEST_SUITE_P(
    Callers, IOBracketMasking,
    ::testing::Values(MaskCase{"unmasked", MaskingState::Unmasked, MaskingState::MaskedInterruptible, MaskingState::Unmasked,
                               MaskingState::MaskedInterruptible},
                      MaskCase{"interruptible", MaskingState::MaskedInterruptible, MaskingState::MaskedInterruptible,
                               MaskingState::MaskedInterruptible, MaskingState::MaskedInterruptible},
                      MaskCase{"uninterruptible", MaskingState::MaskedUninterruptible, MaskingState::MaskedUninterruptible,
                               MaskingState::MaskedUninterruptible, MaskingState::MaskedUninterruptible}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IOMask, RestoreBringsBackTheCallersState) {
  MaskingState inBody{}, inRestore{}, inUBody{}, inURestore{};
  // The body's own state is read while the body function runs, the restored one when the action
  // wrapped by restore runs.
  auto io = mask<platform::IOTag>(cs, [&](const IORestore& restore) {
    inBody = getMaskingState();
    return restore([&]() { inRestore = getMaskingState(); });
  });
  io.run();
  EXPECT_EQ(inBody, MaskingState::MaskedInterruptible);
  EXPECT_EQ(inRestore, MaskingState::Unmasked);
  EXPECT_EQ(getMaskingState(), MaskingState::Unmasked);

  auto uio = uninterruptibleMask<platform::IOTag>(cs, [&](const IORestore& restore) {
    inUBody = getMaskingState();
    return restore([&]() { inURestore = getMaskingState(); });
  });
  // Run under an outer mask so that the caller's state is MaskedInterruptible. A restore that
  // simply unmasked would pass the first half of this test but fail here.
  platform::mask([&](platform::Restore) { uio.run(); });
  EXPECT_EQ(inUBody, MaskingState::MaskedUninterruptible);
  EXPECT_EQ(inURestore, MaskingState::MaskedInterruptible);
}

TEST(IOMask, MaskUnderscoreBodyStaysMasked) {
  MaskingState inBody{};
  mask_(cs, [&]() { inBody = getMaskingState(); }).run();
  EXPECT_EQ(inBody, MaskingState::MaskedInterruptible);
  // inBody is reused: the first run left MaskedInterruptible in it, so the next expectation can
  // hold only if this run wrote it anew.
  uninterruptibleMask_(cs, [&]() { inBody = getMaskingState(); }).run();
  EXPECT_EQ(inBody, MaskingState::MaskedUninterruptible);
}

// A thread blocked in the body of a bracket is sent ThreadKilled: the release runs, masked,
// with that exception.
TEST(IOGeneralBracket, AsynchronousExceptionDuringUseRunsTheRelease) {
  // State shared by the test thread and the forked one. It is held through a shared_ptr that the
  // lambdas copy, so it lives until the last user is done, whichever thread that is.
  struct Shared {
    // Opened by the use step just before it blocks.
    std::latch inUse{1};
    std::latch released{1};
    // Guards exit, releaseState and killedSeen, which the forked thread writes and the test thread
    // reads.
    std::mutex m;
    std::string exit;
    MaskingState releaseState{};
    bool killedSeen = false;
    // Nothing puts a value in here, so takeMVar on it can end only by an exception.
    platform::MVar<int> never = platform::newEmptyMVar<int>();
  };
  auto shared = std::make_shared<Shared>();
  platform::ThreadId t = platform::forkIO([shared]() {
    auto io = generalBracket(
        cs, []() { return 0; },
        [shared](int, const ExitCase<int>& ec) {
          return [shared, ec]() {
            std::lock_guard<std::mutex> lock(shared->m);
            shared->releaseState = getMaskingState();
            shared->exit = ec.isException() ? "exception" : "other";
            // The test of isException comes first so that exceptionValue is read only when there
            // is an exception to read.
            shared->killedSeen = ec.isException() && platform::fromException<platform::ThreadKilled>(ec.exceptionValue()).has_value();
            // Last step of the release: the results are written by the time the waiting thread
            // goes on.
            shared->released.count_down();
          };
        },
        [shared](int) {
          return [shared]() {
            shared->inUse.count_down();
            return platform::takeMVar(shared->never);  // blocks until interrupted
          };
        });
    // After the release the bracket raises ThreadKilled again, so the exception leaves this run
    // and the forked function with it.
    io.run();
  });
  // Without this wait the exception could reach the thread before it entered the bracket, and then
  // no release would run and the wait on released would hang.
  shared->inUse.wait();
  platform::throwTo(t, platform::ThreadKilled());
  shared->released.wait();
  // The lambda's copy of shared and the run loop are still in use after released opens; waiting
  // for the end keeps the thread from outliving the test.
  platform::detail::awaitThreadEnd(t);
  std::lock_guard<std::mutex> lock(shared->m);
  EXPECT_EQ(shared->exit, "exception");
  EXPECT_TRUE(shared->killedSeen);
  EXPECT_EQ(shared->releaseState, MaskingState::MaskedInterruptible);
}

// ---- Operations built on the classes, in IO ----

IOError ioFailure() { return platform::userError(U"disk"); }

TEST(IOOperations, TryCatchesOnlyItsType) {
  auto ok = try_<Boom>(cs, []() { return 1; }).run();
  ASSERT_TRUE(ok.isRight());
  EXPECT_EQ(ok.rightValue(), 1);
  auto caught = try_<Boom>(cs, []() -> int { throw Boom(5); }).run();
  ASSERT_TRUE(caught.isLeft());
  EXPECT_EQ(caught.leftValue().n(), 5);
  // Boom is no IOError, so try_ does not turn it into a Left; it leaves the run as an exception.
  auto other = try_<IOError>(cs, []() -> int { throw Boom(6); });
  EXPECT_EQ(boomRaisedBy([&] { other.run(); }), 6);
}

TEST(IOOperations, CatchIfAndCatchJust) {
  // Makes an action that throws the given number when run. The return type is spelled out because
  // the body has no return statement to deduce it from.
  auto thrower = [](int n) { return [n]() -> int { throw Boom(n); }; };
  auto even = [](const Boom& b) { return b.n() % 2 == 0; };
  EXPECT_EQ(catchIf<Boom>(cs, even, thrower(4), [](const Boom& b) { return [n = b.n()]() { return n; }; }).run(), 4);
  // 3 is odd, so the predicate declines although the type matches, and the exception goes on to
  // the caller.
  auto odd = catchIf<Boom>(cs, even, thrower(3), [](const Boom&) { return []() { return 0; }; });
  EXPECT_EQ(boomRaisedBy([&] { odd.run(); }), 3);

  // A selector both chooses and converts: an empty optional declines the exception, a value is
  // handed to the handler. Boom 8 gives 4, Boom 7 gives nothing.
  auto half = [](const Boom& b) { return b.n() % 2 == 0 ? std::optional<int>(b.n() / 2) : std::nullopt; };
  EXPECT_EQ(catchJust<Boom>(cs, half, thrower(8), [](int x) { return [x]() { return x; }; }).run(), 4);
  auto none = catchJust<Boom>(cs, half, thrower(7), [](int) { return []() { return 0; }; });
  EXPECT_EQ(boomRaisedBy([&] { none.run(); }), 7);

  // The Left carries what the selector made of the exception, 6 / 2 = 3, and not the exception
  // itself.
  auto tj = tryJust<Boom>(cs, half, thrower(6)).run();
  ASSERT_TRUE(tj.isLeft());
  EXPECT_EQ(tj.leftValue(), 3);
  auto tjNone = tryJust<Boom>(cs, half, thrower(5));
  EXPECT_EQ(boomRaisedBy([&] { tjNone.run(); }), 5);

  // The handle forms take the handler first.
  EXPECT_EQ(handle<Boom>(cs, [](const Boom& b) { return [n = b.n()]() { return n + 1; }; }, thrower(1)).run(), 2);
  EXPECT_EQ(handleIf<Boom>(cs, even, [](const Boom& b) { return [n = b.n()]() { return n; }; }, thrower(2)).run(), 2);
  EXPECT_EQ(handleJust<Boom>(cs, half, [](int x) { return [x]() { return x; }; }, thrower(2)).run(), 1);
  EXPECT_EQ(handleAll(cs, [](const SomeException& s) { return [n = boomOf(s)]() { return n; }; }, thrower(9)).run(), 9);
  EXPECT_EQ(handleIOError(cs, [](const IOError&) { return []() { return 11; }; }, []() -> int { throwIO(ioFailure()); }).run(), 11);
  // The handler returns the length of the description, and "disk" has 4 characters, so this also
  // shows that the handler receives the original error.
  EXPECT_EQ(catchIOError(cs, []() -> int { throwIO(ioFailure()); }, [](const IOError& e) {
              return [d = e.ioe_description]() { return static_cast<int>(d.size()); };
            }).run(),
            4);
}

TEST(IOOperations, CatchesTriesHandlersInOrder) {
  using H = Handler<platform::IOTag, std::string>;
  // Two handlers take Boom, and their order decides: the first match wins and the second is not
  // reached.
  std::vector<H> handlers{
      Handler([](const IOError&) { return []() { return std::string("io"); }; }),
      Handler([](const Boom&) { return []() { return std::string("first boom"); }; }),
      Handler([](const Boom&) { return []() { return std::string("second boom"); }; }),
  };
  auto boom = []() -> std::string { throw Boom(1); };
  auto io = []() -> std::string { throwIO(ioFailure()); };
  EXPECT_EQ(catches(cs, boom, handlers).run(), "first boom");
  EXPECT_EQ(catches(cs, io, handlers).run(), "io");

  // SomeException matches everything, so it stands last; placed first, it would shadow the
  // handlers after it.
  std::vector<H> anything{Handler([](const IOError&) { return []() { return std::string("io"); }; }),
                          Handler([](const SomeException&) { return []() { return std::string("any"); }; })};
  EXPECT_EQ(catches(cs, boom, anything).run(), "any");
  // With no handlers at all, the exception simply passes through.
  EXPECT_EQ(boomRaisedBy([&] { catches(cs, boom, std::vector<H>{}).run(); }), 1);
}

TEST(IOOperations, HandlerFunctorMapsTheResult) {
  auto h = Handler([](const Boom& b) { return [n = b.n()]() { return n; }; });
  // Mapping acts on the result of the handler's action: Boom 4 gives 4, then 4 * 2 = 8.
  auto doubled = platform::fmap([](int x) { return x * 2; }, h);
  auto replaced = platform::replace(std::string("y"), h);
  EXPECT_EQ(doubled.tryHandle(platform::toException(Boom(4)))->run(), 8);
  EXPECT_EQ(replaced.tryHandle(platform::toException(Boom(4)))->run(), "y");
  // tryHandle returns an empty optional for an exception of another type, and mapping does not
  // widen the set a handler accepts.
  EXPECT_FALSE(doubled.tryHandle(platform::toException(ioFailure())).has_value());
}

TEST(IOOperations, CleanUpFamilies) {
  Log log;
  auto cleanup = [&]() { log.add("cleanup"); };
  auto good = [&]() { log.add("body"); return 1; };
  auto bad = [&]() -> int { log.add("body"); throw Boom(2); };

  EXPECT_EQ(onException(cs, good, cleanup).run(), 1);
  EXPECT_EQ(boomRaisedBy([&] { onException(cs, bad, cleanup).run(); }), 2);
  EXPECT_EQ(finally(cs, good, cleanup).run(), 1);
  EXPECT_EQ(boomRaisedBy([&] { finally(cs, bad, cleanup).run(); }), 2);
  EXPECT_EQ(onError(cs, good, cleanup).run(), 1);
  EXPECT_EQ(boomRaisedBy([&] { onError(cs, bad, cleanup).run(); }), 2);
  // In order: onException and onError log a lone "body" for the good run and "body", "cleanup" for
  // the bad one, while finally adds "cleanup" to both of its runs.
  EXPECT_EQ(log.entries, (std::vector<std::string>{"body", "body", "cleanup", "body", "cleanup", "body", "cleanup", "body",
                                                    "body", "cleanup"}));

  // Starts the second half from an empty log, so its expected list holds bracket entries alone.
  log.entries.clear();
  auto acquire = [&]() { log.add("acquire"); return 3; };
  auto release = [&](int r) { return [&, r]() { log.add("release " + std::to_string(r)); }; };
  EXPECT_EQ(bracket(cs, acquire, release, [&](int r) { return [r]() { return r * 2; }; }).run(), 6);
  // A successful bracketOnError does not release, so this run adds just one "acquire" to the log.
  EXPECT_EQ(bracketOnError(cs, acquire, release, [&](int r) { return [r]() { return r; }; }).run(), 3);
  EXPECT_EQ(boomRaisedBy([&] {
              bracketOnError(cs, acquire, release, [&](int) { return []() -> int { throw Boom(8); }; }).run();
            }),
            8);
  EXPECT_EQ(bracket_(cs, [&]() { log.add("before"); }, [&]() { log.add("after"); }, [&]() { log.add("during"); return 0; }).run(), 0);
  // The two adjacent "acquire" entries are the successful bracketOnError and the start of the
  // failing one, whose "release 3" follows.
  EXPECT_EQ(log.entries, (std::vector<std::string>{"acquire", "release 3", "acquire", "acquire", "release 3", "before", "during",
                                                    "after"}));
}

TEST(IOOperations, FinallyRunsTheBodyInTheCallersStateAndTheFinaliserMasked) {
  MaskingState body{}, fin{};
  finally(cs, [&]() { body = getMaskingState(); }, [&]() { fin = getMaskingState(); }).run();
  EXPECT_EQ(body, MaskingState::Unmasked);
  EXPECT_EQ(fin, MaskingState::MaskedInterruptible);
}

}  // namespace
