// Handlers, masks and brackets at scale: loops of any length whose every step runs inside
// one, and nestings of any depth, run in constant thread stack (in IO, in every transformer
// over IO and in the catch transformer over IO), chains of them are freed by a loop, and at
// depth each handler sees exactly the exceptions of its type that leave its body, clean-ups
// run innermost first, and every step sees the masking state the masking rules give. The
// pure catch transformer (over Identity) runs its chains, loops and nestings on the run loop
// in the same way.
#include <atomic>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <faultline/Control/Monad/Catch.hpp>
#include <faultline/Control/Monad/Catch/Pure.hpp>
#include <platform/Control/Concurrent/Thread.hpp>
#include <platform/Control/Exception/Async.hpp>
#include <platform/Control/Monad/Trans/Class.hpp>
#include <platform/Data/Foldable.hpp>

#include <platform/tests/depth_support.hpp>

#include "support.hpp"

namespace {
using namespace faultline;
using ftest::Boom;
using platform::Applicative;
using platform::IOTag;
using platform::MaskingState;
using platform::Monad;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer adds work to allocations and memory accesses, so the loops take a tenth of the
// steps under it.
constexpr long kSteps = 100000;
// Read by the million-level nesting test, which skips itself when this is false.
constexpr bool kOptimisedBuild = false;
#else
constexpr long kSteps = 1000000;
constexpr bool kOptimisedBuild = true;
#endif
// Nesting that the thread's own stack could never hold as C++ recursion.
constexpr long kNested = 100000;

const CallStack cs = platform::callSite(U"test", "faultline", "tests");

// The action that does nothing, used as handler, clean-up or resource step where just the wrapper
// matters.
IO<Unit> unitIO() { return Applicative<IOTag>::pure(Unit{}); }
// Adds 1 on each run, not when it is built. It keeps the bare pointer, so the counter has to
// outlive the last run.
IO<Unit> count(long* n) {
  return IO<Unit>([n] {
    ++*n;
    return Unit{};
  });
}
// Copies of one move-only action, each running the one shared program in place.
auto shared(IO<Unit> io) { return platform::detail::reusable(std::move(io)); }

// ---- Every wrapper of the library around one action, in IO ----
struct IOWrap {
  const char* name;
  // A plain function pointer, so the rows are lambdas without captures. The action comes by value
  // because it is moved into the wrapper.
  IO<Unit> (*wrap)(IO<Unit>);
};
// Each row has to give back an IO<Unit> so that its result can be wrapped again. That is why "try"
// maps its Either to Unit, and why clean-ups and handlers do nothing: only the innermost action
// changes a counter.
const IOWrap ioWraps[] = {
    {"catch", [](IO<Unit> io) { return catch_<Boom>(cs, std::move(io), [](const Boom&) { return unitIO(); }); }},
    {"handle", [](IO<Unit> io) { return handle<SomeException>(cs, [](const SomeException&) { return unitIO(); }, std::move(io)); }},
    {"try", [](IO<Unit> io) { return platform::fmap([](const Either<Boom, Unit>&) { return Unit{}; }, try_<Boom>(cs, std::move(io))); }},
    {"finally", [](IO<Unit> io) { return finally(cs, std::move(io), unitIO()); }},
    {"onException", [](IO<Unit> io) { return onException(cs, std::move(io), unitIO()); }},
    {"bracket_", [](IO<Unit> io) { return bracket_(cs, unitIO(), unitIO(), std::move(io)); }},
    {"bracket",
     [](IO<Unit> io) {
       // bracket takes functions that make its steps and may call them on each run, while an IO
       // can be moved from just once. shared turns the action into something that can be asked for
       // it repeatedly.
       return bracket(cs, Applicative<IOTag>::pure(7), [](int) { return unitIO(); },
                      [mk = shared(std::move(io))](int) { return mk(); });
     }},
    {"mask_", [](IO<Unit> io) { return mask_(cs, std::move(io)); }},
    {"uninterruptibleMask_", [](IO<Unit> io) { return uninterruptibleMask_(cs, std::move(io)); }},
    {"maskRestore",
     [](IO<Unit> io) { return mask<IOTag>(cs, [mk = shared(std::move(io))](const IORestore& r) { return r(mk()); }); }},
};

class IOWrappers : public ::testing::TestWithParam<IOWrap> {};

TEST_P(IOWrappers, AFlatLoopOfStepsEachInsideOneRunsInConstantStack) {
  long n = 0;
  // Only the length matters; the loop's function ignores the elements.
  const std::vector<long> xs(kSteps, 0);
  // The function builds the wrapped step for an element, and every step adds 1 to n, so n after a
  // run is the number of steps done.
  auto loop = platform::mapM_([&](long) { return GetParam().wrap(count(&n)); }, xs);
  loop.run();
  EXPECT_EQ(n, kSteps);
  loop.run();  // the loop runs again
  // n is not reset, so a second full run doubles it; a loop used up by its first run would fall
  // short.
  EXPECT_EQ(n, 2 * kSteps);
  // A million masks or brackets have been entered and left by now, and a single one that failed to
  // restore the state would show here.
  EXPECT_EQ(platform::getMaskingState(), MaskingState::Unmasked);
}

// The counting action sits innermost and each round puts one more wrapper around it, so a complete
// run adds exactly 1 to n, whatever the depth.
IO<Unit> nestedChain(const IOWrap& w, long depth, long* n) {
  IO<Unit> io = count(n);
  for (long i = 0; i < depth; ++i) io = w.wrap(std::move(io));
  return io;
}

TEST_P(IOWrappers, NestedAHundredThousandDeepRunsAndRunsAgain) {
  long n = 0;
  IO<Unit> io = nestedChain(GetParam(), kNested, &n);
  // Run twice on the same nesting: n must be 2, so neither run may consume the chain or skip the
  // innermost action.
  io.run();
  io.run();
  EXPECT_EQ(n, 2);
  EXPECT_EQ(platform::getMaskingState(), MaskingState::Unmasked);
}

TEST_P(IOWrappers, NestedAMillionDeepCompletesOrEndsWithStackOverflow) {
  if (!kOptimisedBuild) GTEST_SKIP() << "a million levels in the optimised build only";
  long n = 0;
  IO<Unit> io = nestedChain(GetParam(), 1000000, &n);
  // Two endings are accepted at this depth: the run completes with n at 1, or it ends with the
  // StackOverflow exception. A crash of the process or another exception fails the test.
  try {
    io.run();
    EXPECT_EQ(n, 1);
  } catch (const platform::StackOverflow&) {
  }
  // Outside the try on purpose: the masking state must be back to normal after an overflow in the
  // middle of the nesting too.
  EXPECT_EQ(platform::getMaskingState(), MaskingState::Unmasked);
}

TEST_P(IOWrappers, ADroppedChainThatNeverRanIsFreedByALoop) {
  long n = 0;
  { IO<Unit> io = nestedChain(GetParam(), kSteps, &n); }
  // The chain was destroyed at the end of the block above, where freeing link by link through
  // recursion would exhaust the stack. A count of 0 shows that destroying it ran nothing.
  EXPECT_EQ(n, 0);
}

INSTANTIATE_TEST_SUITE_P(Wrappers, IOWrappers, ::testing::ValuesIn(ioWraps),
                         [](const auto& info) { return std::string(info.param.name); });

// A user's own loop through bind: every step in a catch, every seventh step throwing.
IO<long> catchLoop(long k, long* caught) {
  // *caught is read when this call is made, and the call happens inside the last continuation, so
  // all earlier steps have already counted.
  if (k == 0) return Applicative<IOTag>::pure(*caught);
  IO<Unit> step = catch_<Boom>(
      cs,
      IO<Unit>([k]() -> Unit {
        // The remainder keeps the number small enough for an int; the handler does not look at it.
        if (k % 7 == 0) throw Boom(static_cast<int>(k % 1000));
        return Unit{};
      }),
      [caught](const Boom&) { return count(caught); });
  // The recursive call stands in the function given to bind, so the next level is built only once
  // this step is done. Called directly, it would recurse through all the steps while building.
  return Monad<IOTag>::bind(std::move(step), [k, caught](Unit) { return catchLoop(k - 1, caught); });
}

TEST(IOHandlers, AUsersLoopThroughBindWithEveryStepInACatch) {
  long caught = 0;
  // k runs from kSteps down to 1, which holds kSteps / 7 multiples of 7: for 1000000 steps,
  // 142857.
  EXPECT_EQ(catchLoop(kSteps, &caught).run(), kSteps / 7);
}

// ---- What handlers see at depth ----

TEST(IOHandlers, AnExceptionPassesEveryHandlerOfAnotherTypeToTheOneOfItsType) {
  long ioErrorHandlers = 0;
  IO<int> io = IO<int>([]() -> int { throw Boom(5); });
  // Each layer is for IOError, so the Boom from the centre has to leave through all of them
  // untouched.
  for (long i = 0; i < kNested; ++i)
    io = catch_<IOError>(cs, std::move(io), [&](const IOError&) {
      ++ioErrorHandlers;
      return Applicative<IOTag>::pure(0);
    });
  // The one handler of the right type, outermost, turns Boom 5 into the value 5.
  io = catch_<Boom>(cs, std::move(io), [](const Boom& b) { return Applicative<IOTag>::pure(b.n()); });
  EXPECT_EQ(io.run(), 5);
  // The value alone would not show a handler that ran and was then overruled, so the calls are
  // counted too.
  EXPECT_EQ(ioErrorHandlers, 0);
}

TEST(IOHandlers, EachHandlerSeesWhatTheHandlerInsideItRaised) {
  IO<int> io = IO<int>([]() -> int { throw Boom(0); });
  // Each handler catches the Boom of the layer inside it and raises one with the next number, so
  // the number counts the handlers passed.
  for (long i = 0; i < kNested; ++i)
    io = catch_<Boom>(cs, std::move(io), [](const Boom& b) { return throwM<IOTag, int>(cs, Boom(b.n() + 1)); });
  io = catch_<Boom>(cs, std::move(io), [](const Boom& b) { return Applicative<IOTag>::pure(b.n()); });
  // It starts at 0 and gains 1 in each of the 100000 layers; a handler skipped or run twice would
  // give another number.
  EXPECT_EQ(io.run(), static_cast<int>(kNested));
}

// Clean-ups at depth run innermost first, each once, on success and on failure alike, and an
// exception passes them all unchanged.
TEST(IOHandlers, NestedCleanUpsRunInnermostFirst) {
  struct Case {
    const char* name;
    bool fails;
    // Takes the body first and the clean-up second.
    IO<Unit> (*wrap)(IO<Unit>, IO<Unit>);
  };
  // onException appears just with a failing body, since it runs no clean-up on success and the log
  // would stay empty.
  const Case cases[] = {
      {"finallyOnSuccess", false, [](IO<Unit> b, IO<Unit> c) { return finally(cs, std::move(b), std::move(c)); }},
      {"finallyOnFailure", true, [](IO<Unit> b, IO<Unit> c) { return finally(cs, std::move(b), std::move(c)); }},
      {"onExceptionOnFailure", true, [](IO<Unit> b, IO<Unit> c) { return onException(cs, std::move(b), std::move(c)); }},
      {"bracketOnFailure", true,
       [](IO<Unit> b, IO<Unit> c) {
         // Body and clean-up are each shared, as bracket asks for both through functions.
         return bracket(cs, Applicative<IOTag>::pure(0), [mk = shared(std::move(c))](int) { return mk(); },
                        [mk = shared(std::move(b))](int) { return mk(); });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<long> log;
    log.reserve(kNested);
    IO<Unit> io = IO<Unit>([fails = c.fails]() -> Unit {
      if (fails) throw Boom(3);
      return Unit{};
    });
    // Clean-up i belongs to the wrapper added in round i, and round 0 is the innermost, so running
    // from the inside out logs 0, 1, 2 and so on.
    for (long i = 0; i < kNested; ++i) io = c.wrap(std::move(io), IO<Unit>([&log, i] {
                                                     log.push_back(i);
                                                     return Unit{};
                                                   }));
    // -1 means that no Boom came out. A failing body must still deliver its own number 3 after
    // passing all the clean-ups.
    EXPECT_EQ(ftest::boomRaisedBy([&] { io.run(); }), c.fails ? 3 : -1);
    // Stops here on a wrong length, because the loop below indexes the log up to kNested.
    ASSERT_EQ(static_cast<long>(log.size()), kNested);
    // Leaves at the first wrong position, so one slip does not report up to 100000 failures.
    for (long i = 0; i < kNested; ++i)
      if (log[i] != i) FAIL() << "clean-up " << log[i] << " ran at position " << i;
  }
}

// ---- Masking states at depth ----
// Level k of a nesting masks (interruptibly or not) and runs level k + 1 in its masked state
// or under its restore; every level records its state on the way in and on the way out.
enum class Level { Mask, MaskRestore, Uninterruptible, UninterruptibleRestore };
// A fixed mix of the four kinds, so that the prediction and the nesting agree on each level.
// Levels 0 to 5 give 0, 3, 2, 2, 1, 0, that is Mask, UninterruptibleRestore, Uninterruptible
// twice, MaskRestore, Mask. It relies on k not being negative and on the enum having four values
// from 0.
Level levelKind(long k) { return static_cast<Level>((k * 7 + k / 3) % 4); }

// Reads the state when it runs. The log must outlive the run, as only its pointer is kept.
IO<Unit> record(std::vector<MaskingState>* log) {
  return IO<Unit>([log] {
    log->push_back(platform::getMaskingState());
    return Unit{};
  });
}
IO<Unit> maskLevel(long k, long depth, std::vector<MaskingState>* log) {
  // The innermost level records once, while each level around it records twice, so a nesting of
  // depth d leaves 2 * d + 1 entries.
  if (k == depth) return record(log);
  auto body = [k, depth, log](const IORestore& restore) {
    const Level kind = levelKind(k);
    // Deferred so that level k + 1 is built when level k reaches it. Calling maskLevel directly
    // would recurse through the whole depth on the thread's stack.
    IO<Unit> inner = IO<Unit>::defer([k, depth, log] { return maskLevel(k + 1, depth, log); });
    // restore goes around the inner levels alone; the two records of this level stay outside it
    // and so see the masked state.
    if (kind == Level::MaskRestore || kind == Level::UninterruptibleRestore) inner = restore(std::move(inner));
    return Monad<IOTag>::then(record(log), Monad<IOTag>::then(std::move(inner), record(log)));
  };
  // The body is the same for all kinds; what differs is the mask applied here and whether the body
  // used restore.
  if (levelKind(k) == Level::Mask || levelKind(k) == Level::MaskRestore) return mask<IOTag>(cs, body);
  return uninterruptibleMask<IOTag>(cs, body);
}

TEST(IOMasking, EveryLevelOfADeepNestingOfMasksAndRestoresSeesItsState) {
  const long depth = kNested;
  // The states the masking rules give: a mask keeps a masked caller's state, masks an
  // unmasked one interruptibly; restore gives back the state of the mask's caller.
  std::vector<MaskingState> in(depth);
  // The state in which the mask of level k is entered, starting with that of the test thread.
  MaskingState caller = MaskingState::Unmasked;
  for (long k = 0; k < depth; ++k) {
    const Level kind = levelKind(k);
    const bool uninterruptible = kind == Level::Uninterruptible || kind == Level::UninterruptibleRestore;
    // An uninterruptible mask overrides whatever the caller had. An interruptible one changes an
    // unmasked caller only, so it does not weaken an uninterruptible state.
    in[k] = uninterruptible                          ? MaskingState::MaskedUninterruptible
            : caller == MaskingState::Unmasked ? MaskingState::MaskedInterruptible
                                                     : caller;
    // The next level inherits the masked state unless this one used restore, in which case the
    // caller's state carries over unchanged. Level 0 is a Mask, so caller becomes interruptible;
    // level 1 restores, so it stays so; level 2 makes it uninterruptible.
    if (kind == Level::Mask || kind == Level::Uninterruptible) caller = in[k];
  }
  std::vector<MaskingState> expected(in.begin(), in.end());
  // The innermost record runs in the state handed down by the last level.
  expected.push_back(caller);
  // On the way out the levels record again in reverse order. For depth 2 the list is in[0], in[1],
  // caller, in[1], in[0].
  expected.insert(expected.end(), in.rbegin(), in.rend());

  std::vector<MaskingState> log;
  log.reserve(expected.size());
  maskLevel(0, depth, &log).run();
  // Equal lengths first, since the loop below reads expected at each index of the log.
  ASSERT_EQ(log.size(), expected.size());
  for (std::size_t i = 0; i < log.size(); ++i)
    if (log[i] != expected[i]) FAIL() << "step " << i << " saw state " << static_cast<int>(log[i]);
  EXPECT_EQ(platform::getMaskingState(), MaskingState::Unmasked);
}

// A throw to a thread deep inside masks waits until the outermost mask is left, arrives
// there, after the whole body has run, and is caught outside.
TEST(IOMasking, AThrowHeldBackByDeepMasksArrivesWhenTheOutermostIsLeft) {
  // Opened by the innermost action, so once it is open the thread is inside all the masks.
  std::latch masked(1);
  // Atomic because one thread writes it and another reads it.
  std::atomic<bool> bodyDone{false};
  // 0 until the guarded action ends, then 1 if it ran through without the exception or 2 if the
  // handler took over.
  std::atomic<int> outcome{0};
  // The lambda refers to this test's local variables, which is sound because the test waits for
  // the thread to end before it returns.
  platform::ThreadId target = platform::forkIO([&] {
    IO<Unit> io = IO<Unit>([&] {
      masked.count_down();
      while (!platform::detail::currentThread().hasPending.load()) std::this_thread::yield();
      // Reached only after the loop above has seen the exception pending, so a true value proves
      // that the thread went on working with the throw held back.
      bodyDone = true;
      return Unit{};
    });
    for (long i = 0; i < kNested; ++i) io = mask_(cs, std::move(io));
    // The catch lies outside all the masks. Delivery as the outermost mask is left therefore falls
    // within its body and replaces the 1 by a 2.
    IO<int> guarded = catch_<platform::ThreadKilled>(cs, platform::fmap([](Unit) { return 1; }, std::move(io)),
                                                     [](const platform::ThreadKilled&) { return Applicative<IOTag>::pure(2); });
    outcome = guarded.run();
  });
  // Ensures that the throw meets a thread that is already masked; sent earlier, it could arrive
  // before the masks or even before the catch.
  masked.wait();
  platform::throwTo(target, platform::ThreadKilled());  // returns once delivered
  platform::detail::awaitThreadEnd(target);
  EXPECT_TRUE(bodyDone.load());
  EXPECT_EQ(outcome.load(), 2);
}

// ---- The same in a state transformer over IO ----
using ST = platform::StateTTag<long, IOTag>;
using SIO = platform::StateT<long, IOTag, Unit>;
// The state takes the place of the counter used in the IO tests: its final value tells how many
// steps ran.
SIO bump() {
  return platform::modify<ST>([](long s) { return s + 1; });
}
SIO unitS() { return Applicative<ST>::pure(Unit{}); }

struct StateWrap {
  const char* name;
  SIO (*wrap)(SIO);
};
// These rows copy m freely where the IO rows had to move or share, so the bracket and restore rows
// simply capture it.
const StateWrap stateWraps[] = {
    {"catch", [](SIO m) { return catch_<Boom>(cs, m, [](const Boom&) { return unitS(); }); }},
    {"handle", [](SIO m) { return handle<SomeException>(cs, [](const SomeException&) { return unitS(); }, m); }},
    {"try", [](SIO m) { return platform::fmap([](const Either<Boom, Unit>&) { return Unit{}; }, try_<Boom>(cs, m)); }},
    {"finally", [](SIO m) { return finally(cs, m, unitS()); }},
    {"onException", [](SIO m) { return onException(cs, m, unitS()); }},
    {"bracket", [](SIO m) { return bracket(cs, Applicative<ST>::pure(7), [](long) { return unitS(); }, [m](long) { return m; }); }},
    {"mask_", [](SIO m) { return mask_(cs, m); }},
    {"maskRestore", [](SIO m) { return mask<ST>(cs, [m](const auto& restore) { return restore(m); }); }},
};

class StateTWrappers : public ::testing::TestWithParam<StateWrap> {};

TEST_P(StateTWrappers, AFlatLoopOfStepsEachInsideOneRunsInConstantStack) {
  const std::vector<long> xs(kSteps, 0);
  // The steps do nothing but add 1 to the state, and each wrapper must hand the changed state on
  // to the next step.
  auto loop = platform::mapM_([](long) { return GetParam().wrap(bump()); }, xs);
  EXPECT_EQ(platform::execStateT(loop, 0L).run(), kSteps);
}

TEST_P(StateTWrappers, NestedAHundredThousandDeepRuns) {
  SIO m = bump();
  for (long i = 0; i < kNested; ++i) m = GetParam().wrap(m);
  // One bump at the centre of 100000 wrappers takes the state from 5 to 6; a wrapper that dropped
  // the state of its body would leave 5.
  EXPECT_EQ(platform::execStateT(m, 5L).run(), 6);
}

INSTANTIATE_TEST_SUITE_P(Wrappers, StateTWrappers, ::testing::ValuesIn(stateWraps),
                         [](const auto& info) { return std::string(info.param.name); });

// The state counts the handled throws, and the end of the loop returns it as the result.
platform::StateT<long, IOTag, long> stateCatchLoop(long k) {
  if (k == 0) return platform::get<ST>();
  // The step does nothing itself unless k is a multiple of 7, when its Boom makes the handler bump
  // the state.
  SIO step = catch_<Boom>(
      cs, k % 7 == 0 ? MonadThrow<ST>::throwM<Unit>(cs, Boom(1)) : unitS(), [](const Boom&) { return bump(); });
  return Monad<ST>::bind(step, [k](Unit) { return stateCatchLoop(k - 1); });
}

TEST(StateTHandlers, AUsersLoopThroughBindWithEveryStepInACatch) {
  EXPECT_EQ(platform::evalStateT(stateCatchLoop(kSteps), 0L).run(), kSteps / 7);
}

// ---- Every transformer over IO: handlers, clean-ups and restores nested deep ----
// Each case names the transformer and runs a computation of it to its success value.
struct ReaderCase {
  using T = platform::ReaderTTag<int, IOTag>;
  template <class A>
  static bool runs(const platform::Apply<T, A>& m) {
    // A reader has no outcome to inspect, so getting through the run without an exception is the
    // success; the environment 1 is not used by the tests.
    platform::runReaderT(m, 1).run();
    return true;
  }
};
struct WriterCase {
  using T = platform::WriterTTag<std::vector<int>, IOTag>;
  template <class A>
  static bool runs(const platform::Apply<T, A>& m) {
    // The computations tested write nothing, so the output must still be empty after all the
    // wrappers.
    return platform::runWriterT(m).run().second.empty();
  }
};
struct StrictStateCase {
  using T = platform::StateTTag<long, IOTag, true>;
  template <class A>
  static bool runs(const platform::Apply<T, A>& m) {
    // Nothing tested changes the state, so the 4 put in has to come out again.
    return platform::runStateT(m, 4L).run().second == 4;
  }
};
struct RWSCase {
  using T = platform::RWSTTag<int, std::vector<int>, long, IOTag>;
  template <class A>
  static bool runs(const platform::Apply<T, A>& m) {
    // The element at index 1 is the state, checked against the 4 given at the start.
    return std::get<1>(platform::runRWST(m, 1, 4L).run()) == 4;
  }
};
struct ExceptCase {
  using T = platform::ExceptTTag<std::string, IOTag>;
  template <class A>
  static bool runs(const platform::Apply<T, A>& m) {
    // A Left here would mean that the transformer's own failure arose from a wrapper.
    return platform::runExceptT(m).run().isRight();
  }
};
struct MaybeCase {
  using T = platform::MaybeTTag<IOTag>;
  template <class A>
  static bool runs(const platform::Apply<T, A>& m) {
    return platform::runMaybeT(m).run().has_value();
  }
};
struct IdentityCase {
  using T = platform::IdentityTTag<IOTag>;
  template <class A>
  static bool runs(const platform::Apply<T, A>& m) {
    platform::runIdentityT(m).run();
    return true;
  }
};

// The fixture has no members; the type parameter is all it brings to the tests.
template <class C>
class TransformersOverIO : public ::testing::Test {};
using TransformerCases = ::testing::Types<ReaderCase, WriterCase, StrictStateCase, RWSCase, ExceptCase, MaybeCase, IdentityCase>;
TYPED_TEST_SUITE(TransformersOverIO, TransformerCases);

TYPED_TEST(TransformersOverIO, HandlersCleanUpsAndRestoresNestedAHundredThousandDeep) {
  using T = typename TypeParam::T;
  using TU = platform::Apply<T, Unit>;
  long n = 0;
  // Copied into all three nestings below, so these share one counter.
  const TU tick = platform::MonadIO<T>::liftIO(count(&n));
  const TU none = Applicative<T>::pure(Unit{});
  TU caught = tick, cleaned = tick, restored = tick;
  for (long i = 0; i < kNested; ++i) {
    // none is captured by copy, because the handler is kept in the nesting after this round.
    caught = catch_<Boom>(cs, caught, [none](const Boom&) { return none; });
    cleaned = finally(cs, cleaned, none);
    // Captures the nesting built so far by value before the assignment replaces it; a reference
    // would make the computation refer to itself.
    restored = mask<T>(cs, [restored](const auto& restore) { return restore(restored); });
  }
  EXPECT_TRUE(TypeParam::runs(caught));
  EXPECT_TRUE(TypeParam::runs(cleaned));
  EXPECT_TRUE(TypeParam::runs(restored));
  // One tick for each of the three nestings: 1 + 1 + 1.
  EXPECT_EQ(n, 3);
}

TYPED_TEST(TransformersOverIO, AFlatLoopOfStepsEachInACatchRunsInConstantStack) {
  using T = typename TypeParam::T;
  long n = 0, caught = 0;
  const std::vector<long> xs(kSteps, 0);
  // Counts the calls of the loop's function, so the position of the throws depends on one call for
  // each element. The loop is run once here; a further run would go on from the old count.
  long i = 0;
  auto loop = platform::mapM_(
      [&](long) {
        // ++i is taken before the remainder, so the steps count from 1 and the 7th, 14th and so on
        // throw. The word template is needed because T depends on the test's type parameter.
        platform::Apply<T, Unit> body = ++i % 7 == 0 ? MonadThrow<T>::template throwM<Unit>(cs, Boom(1))
                                                     : platform::MonadIO<T>::liftIO(count(&n));
        return catch_<Boom>(cs, body, [&caught](const Boom&) { return platform::MonadIO<T>::liftIO(count(&caught)); });
      },
      xs);
  EXPECT_TRUE(TypeParam::runs(loop));
  EXPECT_EQ(caught, kSteps / 7);
  // Each step counts in exactly one place, as its body succeeded or its handler ran, so the two
  // add up to the number of steps.
  EXPECT_EQ(n + caught, kSteps);
}

// ---- The catch transformer over IO: exceptions carried as Left values ----
using CT = CatchTTag<IOTag>;
// Lifts the counting action, which runs in IO beneath the catch layer and adds 1 on each run.
CatchT<IOTag, Unit> tickC(long* n) { return platform::MonadTrans<CT>::lift(count(n)); }
// Every seventh step throws (a Left), and its catch runs the handler.
CatchT<IOTag, Unit> caughtStep(long i, long* n, long* caught) {
  // The throw is a Left and not a C++ exception, so this tests the transformer's own catch rather
  // than the one of IO.
  CatchT<IOTag, Unit> body = i % 7 == 0 ? MonadThrow<CT>::throwM<Unit>(cs, Boom(1)) : tickC(n);
  return catch_<Boom>(cs, body, [caught](const Boom&) { return tickC(caught); });
}

TEST(CatchTOverIO, AFlatLoopOfCaughtStepsAndAUsersLoopRunInConstantStack) {
  long n = 0, caught = 0;
  std::vector<long> xs(kSteps);
  // Numbers the steps from 1, so that exactly kSteps / 7 of them are multiples of 7; counting from
  // 0 would make step 0 throw as well.
  for (long i = 0; i < kSteps; ++i) xs[i] = i + 1;
  auto loop = platform::mapM_([&](long i) { return caughtStep(i, &n, &caught); }, xs);
  EXPECT_TRUE(runCatchT(loop).run().isRight());
  EXPECT_EQ(caught, kSteps / 7);
  // The throwing steps do not reach n: out of 1000000 steps, 857143 count here and 142857 in
  // caught.
  EXPECT_EQ(n, kSteps - kSteps / 7);

  // A local struct with a static function, because the recursion needs a name to call from within
  // its own continuation.
  struct Rec {
    static CatchT<IOTag, long> go(long k, long* n, long* caught) {
      if (k == 0) return Applicative<CT>::pure(*caught);
      // The next level is built inside the continuation, once the step has run, so go does not
      // recurse while building.
      return Monad<CT>::bind(caughtStep(k, n, caught), [k, n, caught](Unit) { return go(k - 1, n, caught); });
    }
  };
  // The loop above left its own total here, and the recursion returns this counter as its result.
  // n is not read again and may keep growing.
  caught = 0;
  EXPECT_EQ(runCatchT(Rec::go(kSteps, &n, &caught)).run().rightValue(), kSteps / 7);
}

TEST(CatchTOverIO, LeftNestedChainsAndNestedCatchesRunInConstantStack) {
  long n = 0;
  CatchT<IOTag, Unit> chain = tickC(&n);
  // Nests to the left, so the first action lies under all the others and running it means
  // descending the whole chain. It starts at 1 because the chain already holds one tick.
  for (long i = 1; i < kSteps; ++i) chain = Monad<CT>::then(chain, tickC(&n));
  EXPECT_TRUE(runCatchT(chain).run().isRight());
  EXPECT_EQ(n, kSteps);

  CatchT<IOTag, int> nested = MonadThrow<CT>::throwM<int>(cs, Boom(0));
  for (long i = 0; i < kNested; ++i)
    nested = catch_<Boom>(cs, nested, [](const Boom& b) { return MonadThrow<CT>::throwM<int>(cs, Boom(b.n() + 1)); });
  // Each of the kNested handlers raised a Boom one higher, and none outside them catches the last,
  // so it arrives as a Left.
  Either<SomeException, int> r = runCatchT(nested).run();
  ASSERT_TRUE(r.isLeft());
  EXPECT_EQ(ftest::boomOf(r.leftValue()), static_cast<int>(kNested));
}

// ---- The pure catch transformer: chains, loops and nestings on the run loop ----
using PT = CatchTTag<platform::IdentityTag>;
using PureResult = Either<SomeException, Unit>;
constexpr long kDeep = depth_test::kDeep;

Catch<Unit> unitP() { return Applicative<PT>::pure(Unit{}); }
Catch<Unit> boomP(int k) { return MonadThrow<PT>::throwM<Unit>(cs, Boom(k)); }
// A step that counts each time it runs.
Catch<Unit> tickP(long* n) {
  // Built from a function, so the increment happens on each run. An outcome made with pure would
  // leave no place to count.
  return Catch<Unit>{[n] {
    ++*n;
    return platform::Identity<PureResult>{PureResult::right(Unit{})};
  }};
}
// How a pure outcome looks, for comparisons: "right <value>" or "left <boom number>".
template <class A, class Show>
std::string outcome(const Either<SomeException, A>& e, Show show) {
  // show is used for a Right alone; a Left is expected to hold a Boom, whose number is printed.
  return e.isRight() ? "right " + show(e.rightValue()) : "left " + std::to_string(ftest::boomOf(e.leftValue()));
}
std::string outcome(const Either<SomeException, long>& e) {
  return outcome(e, [](long v) { return std::to_string(v); });
}
std::string outcome(const Either<SomeException, Unit>& e) {
  return outcome(e, [](Unit) { return std::string("()"); });
}
std::string ticked(const std::string& out, long ticks) { return out + " after " + std::to_string(ticks); }
// The outcome of running m, with the count of ticks its run left (read after the run).
template <class A>
std::string ranWith(const Catch<A>& m, const long& ticks) {
  // The run finishes in a statement of its own before ticks is read. As two arguments of one call,
  // the count could be read before the run, since the order of evaluating arguments is not fixed.
  std::string out = outcome(runCatch(m));
  return ticked(out, ticks);
}

// A user's own recursion through bind: every seventh step a throw that its catch handles.
Catch<long> pureCatchLoop(long k, long* caught) {
  using R = Either<SomeException, long>;
  // Reads *caught when run, not when built.
  if (k == 0) return Catch<long>{[caught] { return platform::Identity<R>{R::right(*caught)}; }};
  // On a multiple of 7 the handler's tick is the step; otherwise the step does nothing, so caught
  // grows by the number of multiples alone.
  Catch<Unit> step = k % 7 == 0 ? catch_<Boom>(cs, boomP(1), [caught](const Boom&) { return tickP(caught); }) : unitP();
  return Monad<PT>::bind(step, [k, caught](Unit) { return pureCatchLoop(k - 1, caught); });
}
// A recursion through bind that ends in a throw, which leaves through every level.
Catch<long> pureThrowingLoop(long k) {
  // The function captures nothing: the counter travels as the value j, and the throw comes when it
  // reaches 0 with all the levels still open.
  return Monad<PT>::bind(Applicative<PT>::pure(k), [](long j) {
    if (j == 0) return MonadThrow<PT>::throwM<long>(cs, Boom(3));
    return pureThrowingLoop(j - 1);
  });
}

TEST(PureCatchT, DeepChainsLoopsAndRecursionsRunInConstantStack) {
  struct Case {
    const char* name;
    // Returns the outcome as text, so that rows with different result types fit in one table.
    std::string (*run)(long n);
    // Works out the same text by arithmetic from n, without running a computation.
    std::string (*expected)(long n);
  };
  const Case cases[] = {
      {"leftNestedBinds",
       [](long n) {
         Catch<long> c = Applicative<PT>::pure(0L);
         // Each bind takes the chain so far as its left side, and the value passed along gains 1
         // per link, so n links give n.
         for (long i = 0; i < n; ++i) c = Monad<PT>::bind(c, [](long x) { return Applicative<PT>::pure(x + 1); });
         return outcome(runCatch(c));
       },
       [](long n) { return "right " + std::to_string(n); }},
      {"leftNestedThensStopAtTheirLeft",
       [](long n) {
         long ticks = 0;
         Catch<Unit> c = tickP(&ticks);
         // The Left replaces link n / 2. Before it lie the first tick and links 1 to n / 2 - 1,
         // which makes n / 2 ticks; for n = 10 that is 5.
         for (long i = 1; i < n; ++i) c = Monad<PT>::then(c, i == n / 2 ? boomP(7) : tickP(&ticks));
         return ranWith(c, ticks);
       },
       [](long n) { return ticked("left 7", n / 2); }},
      {"rightNestedUsersRecursionWithCatches",
       [](long n) {
         // Lives in this function until the run has ended, as the loop holds a pointer to it.
         long caught = 0;
         return outcome(runCatch(pureCatchLoop(n, &caught)));
       },
       [](long n) { return "right " + std::to_string(n / 7); }},
      {"usersRecursionEndingInAThrow", [](long n) { return outcome(runCatch(pureThrowingLoop(n))); },
       [](long) { return std::string("left 3"); }},
      {"mapM_WithCaughtThrows",
       [](long n) {
         long ticks = 0, caught = 0;
         std::vector<long> xs(n);
         for (long i = 0; i < n; ++i) xs[i] = i + 1;
         auto loop = platform::mapM_(
             [&](long i) {
               // Steps that throw add to caught and the rest to ticks, so together they account
               // for all n.
               return catch_<Boom>(cs, i % 7 == 0 ? boomP(1) : tickP(&ticks), [&caught](const Boom&) { return tickP(&caught); });
             },
             xs);
         std::string out = ranWith(loop, ticks);
         // caught is read after ranWith has returned, when the run is complete.
         return out + " caught " + std::to_string(caught);
       },
       [](long n) { return ticked("right ()", n - n / 7) + " caught " + std::to_string(n / 7); }},
      {"mapM_StopsAtTheFirstLeft",
       [](long n) {
         long ticks = 0;
         const std::vector<long> xs(n, 0);
         long i = 0;
         // Call number n / 2 yields the Left, so just the n / 2 - 1 steps before it tick; for n =
         // 10 that is 4.
         auto loop = platform::mapM_([&](long) { return ++i == n / 2 ? boomP(9) : tickP(&ticks); }, xs);
         return ranWith(loop, ticks);
       },
       [](long n) { return ticked("left 9", n / 2 - 1); }},
      {"foldM",
       [](long n) {
         std::vector<long> xs(n);
         for (long i = 0; i < n; ++i) xs[i] = i + 1;
         // Sums 1 to n, which is n * (n + 1) / 2: for n = 4, 1 + 2 + 3 + 4 = 10.
         return outcome(runCatch(platform::foldM<PT>([](long acc, long x) { return Applicative<PT>::pure(acc + x); }, 0L, xs)));
       },
       [](long n) { return "right " + std::to_string(n * (n + 1) / 2); }},
      {"traverse",
       [](long n) {
         std::vector<long> xs(n);
         for (long i = 0; i < n; ++i) xs[i] = i + 1;
         auto r = runCatch(platform::traverse([](long x) { return Applicative<PT>::pure(2 * x); }, xs));
         // Size and last element together show that no element was lost and that the order held:
         // the last is 2 * n.
         return outcome(r, [](const std::vector<long>& v) { return std::to_string(v.size()) + " last " + std::to_string(v.back()); });
       },
       [](long n) { return "right " + std::to_string(n) + " last " + std::to_string(2 * n); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.run(kDeep), c.expected(kDeep));
  }
}

// Every wrapper of the library around one pure step.
struct PureWrap {
  const char* name;
  // Takes and returns the same type, so that a wrapper can go around its own result.
  Catch<Unit> (*wrap)(Catch<Unit>);
};
// As in the IO table, handlers and clean-ups do nothing and results are mapped back to Unit, so a
// run counts the innermost step alone. The catchIf predicate accepts everything.
const PureWrap pureWraps[] = {
    {"catch", [](Catch<Unit> m) { return catch_<Boom>(cs, m, [](const Boom&) { return unitP(); }); }},
    {"handle", [](Catch<Unit> m) { return handle<SomeException>(cs, [](const SomeException&) { return unitP(); }, m); }},
    {"catchIf", [](Catch<Unit> m) { return catchIf<Boom>(cs, [](const Boom&) { return true; }, m, [](const Boom&) { return unitP(); }); }},
    {"try", [](Catch<Unit> m) { return platform::fmap([](const Either<Boom, Unit>&) { return Unit{}; }, try_<Boom>(cs, m)); }},
    {"finally", [](Catch<Unit> m) { return finally(cs, m, unitP()); }},
    {"onException", [](Catch<Unit> m) { return onException(cs, m, unitP()); }},
    {"onError", [](Catch<Unit> m) { return onError(cs, m, unitP()); }},
    {"bracket", [](Catch<Unit> m) { return bracket(cs, Applicative<PT>::pure(7), [](int) { return unitP(); }, [m](int) { return m; }); }},
    {"bracket_", [](Catch<Unit> m) { return bracket_(cs, unitP(), unitP(), m); }},
    {"bracketOnError",
     [](Catch<Unit> m) { return bracketOnError(cs, Applicative<PT>::pure(7), [](int) { return unitP(); }, [m](int) { return m; }); }},
};

class PureWrappers : public ::testing::TestWithParam<PureWrap> {};

TEST_P(PureWrappers, AFlatLoopOfStepsEachInsideOneRunsAndRunsAgain) {
  long n = 0;
  const std::vector<long> xs(kDeep, 0);
  auto loop = platform::mapM_([&](long) { return GetParam().wrap(tickP(&n)); }, xs);
  EXPECT_TRUE(runCatch(loop).isRight());
  EXPECT_TRUE(runCatch(loop).isRight());
  // Two runs of kDeep steps each, which shows that the loop is not used up by its first run.
  EXPECT_EQ(n, 2 * kDeep);
}

// Wraps one ticking step depth times; the result ticks once per run.
Catch<Unit> pureNested(const PureWrap& w, long depth, long* n) {
  Catch<Unit> m = tickP(n);
  for (long i = 0; i < depth; ++i) m = w.wrap(m);
  return m;
}

TEST_P(PureWrappers, NestedAHundredThousandDeepRunsAndADroppedDeepChainIsFreed) {
  long n = 0;
  { Catch<Unit> dropped = pureNested(GetParam(), kDeep, &n); }
  // The dropped nesting was freed at the end of the block above, which must neither run the step
  // nor recurse through the links.
  EXPECT_EQ(n, 0);
  // The nesting that is run has kNested levels, while the one merely dropped had kDeep.
  Catch<Unit> m = pureNested(GetParam(), kNested, &n);
  EXPECT_TRUE(runCatch(m).isRight());
  EXPECT_TRUE(runCatch(m).isRight());
  EXPECT_EQ(n, 2);
}

INSTANTIATE_TEST_SUITE_P(Wrappers, PureWrappers, ::testing::ValuesIn(pureWraps),
                         [](const auto& info) { return std::string(info.param.name); });

// At depth each pure handler sees exactly the Lefts of its type that leave its body, and
// clean-ups run innermost first, each once, on success and on failure alike.
TEST(PureCatchT, HandlersAndCleanUpsNestedDeepSeeWhatTheyShould) {
  long otherHandlers = 0;
  Catch<long> passing = MonadThrow<PT>::throwM<long>(cs, Boom(5));
  for (long i = 0; i < kNested; ++i)
    passing = catch_<IOError>(cs, passing, [&](const IOError&) {
      ++otherHandlers;
      return Applicative<PT>::pure(0L);
    });
  // The chain carries long while a Boom number is an int; the braces widen it and would refuse a
  // narrowing conversion.
  passing = catch_<Boom>(cs, passing, [](const Boom& b) { return Applicative<PT>::pure(long{b.n()}); });
  EXPECT_EQ(outcome(runCatch(passing)), "right 5");
  // Zero shows that the Left went past the IOError handlers without any of them being asked to
  // run.
  EXPECT_EQ(otherHandlers, 0);

  Catch<long> raising = MonadThrow<PT>::throwM<long>(cs, Boom(0));
  for (long i = 0; i < kNested; ++i)
    raising = catch_<Boom>(cs, raising, [](const Boom& b) { return MonadThrow<PT>::throwM<long>(cs, Boom(b.n() + 1)); });
  // Without a final handler the last Boom stays in the Left. Its number started at 0 and grew by 1
  // in each layer.
  EXPECT_EQ(outcome(runCatch(raising)), "left " + std::to_string(kNested));

  struct Case {
    const char* name;
    bool fails;
    // Takes the body first and the clean-up second, as in the IO version of this table.
    Catch<Unit> (*wrap)(Catch<Unit>, Catch<Unit>);
  };
  const Case cases[] = {
      {"finallyOnSuccess", false, [](Catch<Unit> b, Catch<Unit> c) { return finally(cs, b, c); }},
      {"finallyOnFailure", true, [](Catch<Unit> b, Catch<Unit> c) { return finally(cs, b, c); }},
      {"onExceptionOnFailure", true, [](Catch<Unit> b, Catch<Unit> c) { return onException(cs, b, c); }},
      {"bracketOnFailure", true,
       [](Catch<Unit> b, Catch<Unit> c) { return bracket(cs, Applicative<PT>::pure(0), [c](int) { return c; }, [b](int) { return b; }); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<long> log;
    log.reserve(kNested);
    // The outcome at the centre is fixed here, and each round then adds one clean-up around it.
    Catch<Unit> m = c.fails ? boomP(3) : unitP();
    for (long i = 0; i < kNested; ++i)
      m = c.wrap(m, Catch<Unit>{[&log, i] {
                   // Round 0 is the innermost, so clean-ups that run from the inside out log their
                   // numbers in rising order.
                   log.push_back(i);
                   return platform::Identity<PureResult>{PureResult::right(Unit{})};
                 }});
    // The clean-ups succeed, so they may not alter the outcome: Boom 3 or the plain success has to
    // come through all the layers.
    EXPECT_EQ(outcome(runCatch(m)), c.fails ? "left 3" : "right ()");
    // A clean-up that ran twice or was left out changes the length, and the loop below needs
    // kNested entries to index.
    ASSERT_EQ(static_cast<long>(log.size()), kNested);
    for (long i = 0; i < kNested; ++i)
      if (log[i] != i) FAIL() << "clean-up " << log[i] << " ran at position " << i;
  }
}

}  // namespace
