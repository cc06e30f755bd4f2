// Throw, catch, mask and the general bracket through the computation transformers, over IO
// and over an except layer over IO (whose Left is the abort a bracket must report).
#include <gtest/gtest.h>

#include <faultline/Control/Monad/Catch.hpp>

#include "support.hpp"

namespace {
using namespace faultline;
using ftest::Boom;
using ftest::boomOf;
using ftest::boomRaisedBy;
using ftest::Log;
using platform::IOTag;
using platform::MaskingState;
using platform::Monad;
using platform::MonadIO;
using platform::MonadTrans;

const CallStack cs = platform::callSite(U"test", "faultline", "tests");

// The except layer over IO whose Left ("abort") the outer transformers must report.
using EIOTag = platform::ExceptTTag<std::string, IOTag>;

// The loops in the tests below list these enumerators by hand. A new one must be added there, and
// also to name and ending, whose fall-through cases would otherwise treat it as an abort and as a
// success.
enum class Outcome { Done, Raise, Quit };
// Used for SCOPED_TRACE labels alone. The expected strings come from ftest::describe, which spells
// the raise case "exception", not "throw".
const char* name(Outcome o) { return o == Outcome::Done ? "success" : o == Outcome::Raise ? "throw" : "abort"; }

// An effect of any transformer stacked over IO: one log entry.
template <class T>
auto note(Log& log, std::string entry) {
  // The entry is written when the action runs, not when note is called, and once for each run. The
  // log is held by reference and must outlive the last run, while the entry is copied into the
  // closure.
  return MonadIO<T>::liftIO(IO<Unit>([&log, entry]() {
    log.add(entry);
    return Unit{};
  }));
}
// The use step's ending: a result, an exception thrown through the stack, or the except
// layer's Left lifted through the outer transformer.
template <class T, class A>
auto ending(Outcome o, A value) {
  // All three returns must have the same type for the deduced return type to hold, which is why A
  // is spelled out for throwM and throwE.
  if (o == Outcome::Raise) return MonadThrow<T>::template throwM<A>(cs, Boom(1));
  // The lift takes a computation of the except layer over IO, so T has to be a transformer placed
  // directly on EIOTag. The Left then arises below T, which has no abort of its own here.
  if (o == Outcome::Quit) return MonadTrans<T>::lift(platform::throwE<A, IOTag>(std::string("abort")));
  return platform::Applicative<T>::pure(value);
}

// ---- StateT ----

template <bool Strict>
void stateBracket(Outcome o) {
  // Names the outcome in failure messages, since one helper serves all three outcomes and both
  // values of Strict.
  SCOPED_TRACE(name(o));
  using T = platform::StateTTag<int, EIOTag, Strict>;
  using Mo = Monad<T>;
  Log log;
  // Leaves state 1, distinct from the initial 0 and from the 2 that the use step puts, so the
  // number logged by release tells which step's state it received.
  auto acquire = Mo::then(note<T>(log, "acquire"), Mo::then(platform::put<T>(1), platform::Applicative<T>::pure(std::string("r"))));
  auto use = [&](const std::string& r) {
    // The state is set before the ending, so a raise or an abort has a change to lose.
    return Mo::then(note<T>(log, "use " + r), Mo::then(platform::put<T>(2), ending<T>(o, 5)));
  };
  auto release = [&](const std::string& r, const ExitCase<int>& ec) {
    // r and ec are copied into the inner function because bind may call it after release has
    // returned, when references to its parameters would no longer be valid.
    return Mo::bind(platform::get<T>(), [&, r, ec](int s) {
      return Mo::then(note<T>(log, "release " + r + " " + ftest::describe(ec) + " state " + std::to_string(s)),
                      platform::put<T>(s + 10));
    });
  };
  auto m = generalBracket(cs, acquire, release, use);
  // On the right sits ((use result, release result), final state). The starting Left "unset"
  // remains if the run throws, and it differs from the "abort" expected for Quit.
  Either<std::string, std::pair<std::pair<int, Unit>, int>> result = Either<std::string, std::pair<std::pair<int, Unit>, int>>::left("unset");
  // boomRaisedBy catches Boom alone and gives -1 when nothing was raised. A throw skips the
  // assignment, so result is then still "unset".
  int raised = boomRaisedBy([&] { result = platform::runStateT(m, 0).runExceptT().run(); });
  switch (o) {
    case Outcome::Done:
      // The state goes from 0 to 1 in acquire and to 2 in use. Release logs that 2 and stores 2 +
      // 10 = 12.
      EXPECT_EQ(log.entries, (std::vector<std::string>{"acquire", "use r", "release r success 5 state 2"}));
      ASSERT_TRUE(result.isRight());
      EXPECT_EQ(result.rightValue().first.first, 5);
      EXPECT_EQ(result.rightValue().second, 12);  // the release's state, after the use step's
      break;
    case Outcome::Raise:
      // The use step's state change is lost: the release sees the state acquire left.
      EXPECT_EQ(log.entries, (std::vector<std::string>{"acquire", "use r", "release r exception 1 state 1"}));
      EXPECT_EQ(raised, 1);
      break;
    case Outcome::Quit:
      // A Left from the layer below carries no state, so release resumes from acquire's 1, just as
      // after an exception. Its own put of 11 does not show in the result, which is the Left
      // again.
      EXPECT_EQ(log.entries, (std::vector<std::string>{"acquire", "use r", "release r abort state 1"}));
      ASSERT_TRUE(result.isLeft());
      EXPECT_EQ(result.leftValue(), "abort");
      break;
  }
}

TEST(StateTBracket, ReleaseStateAndExitCase) {
  // The strict and the lazy form of the transformer must meet the same expectations.
  for (Outcome o : {Outcome::Done, Outcome::Raise, Outcome::Quit}) {
    stateBracket<false>(o);
    stateBracket<true>(o);
  }
}

TEST(StateTCatch, HandlerStartsFromTheEntryState) {
  using T = platform::StateTTag<int, IOTag>;
  using Mo = Monad<T>;
  // The state becomes 5 before the throw, so a handler that saw the body's state would be told
  // apart from one that sees the entry state.
  auto body = Mo::then(platform::put<T>(5), MonadThrow<T>::throwM<int>(cs, Boom(1)));
  auto caught = catch_<Boom>(cs, body, [](const Boom&) {
    return Mo::bind(platform::get<T>(), [](int s) { return Mo::then(platform::put<T>(s + 100), platform::Applicative<T>::pure(s)); });
  });
  // The put of 3 runs outside catch_ and makes the entry state differ from the initial 0. The
  // handler returns 3 and stores 3 + 100 = 103; with the body's state these would be 5 and 105.
  auto r = platform::runStateT(Mo::then(platform::put<T>(3), caught), 0).run();
  EXPECT_EQ(r.first, 3);  // the handler read the state from before catch, not 5
  EXPECT_EQ(r.second, 103);

  // Another exception type passes through.
  auto other = catch_<IOError>(cs, body, [](const IOError&) { return platform::Applicative<T>::pure(0); });
  EXPECT_EQ(boomRaisedBy([&] { platform::runStateT(other, 0).run(); }), 1);
}

TEST(StateTMask, StateChangesInAndOutsideRestoreAllReachTheCaller) {
  using T = platform::StateTTag<std::vector<MaskingState>, IOTag>;
  using Mo = Monad<T>;
  // The masking state is read when the action runs, so one recorder gives different answers
  // depending on where it is placed. The state of the transformer is the list of readings.
  auto record = [] {
    return Mo::bind(MonadIO<T>::liftIO(IO<MaskingState>([] { return platform::getMaskingState(); })), [](MaskingState m) {
      return platform::modify<T>([m](std::vector<MaskingState> v) {
        v.push_back(m);
        return v;
      });
    });
  };
  // The first reading is taken under the mask, the second inside restore, which brings back the
  // state from before mask. The expected Unmasked therefore relies on the test itself starting
  // unmasked.
  auto m = mask<T>(cs, [&](const auto& restore) { return Mo::then(record(), restore(record())); });
  auto r = platform::runStateT(m, {}).run();
  EXPECT_EQ(r.second, (std::vector<MaskingState>{MaskingState::MaskedInterruptible, MaskingState::Unmasked}));
}

// ---- WriterT ----

template <bool Strict>
void writerBracket(Outcome o) {
  SCOPED_TRACE(name(o));
  using W = std::vector<std::string>;
  using T = platform::WriterTTag<W, EIOTag, Strict>;
  using Mo = Monad<T>;
  // Kept outside the writer because its output does not come back when the run ends in an
  // exception or a Left. This variable still shows which exit case release was given.
  std::string released;
  auto tell = [](std::string w) { return platform::tell<T>(W{std::move(w)}); };
  auto acquire = Mo::then(tell("a"), platform::Applicative<T>::pure(1));
  auto use = [&](int) { return Mo::then(tell("b"), ending<T>(o, 7)); };
  auto release = [&](int, const ExitCase<int>& ec) {
    released = ftest::describe(ec);
    return Mo::then(tell("c"), platform::Applicative<T>::pure(Unit{}));
  };
  auto m = generalBracket(cs, acquire, release, use);
  using R = Either<std::string, std::pair<std::pair<int, Unit>, W>>;
  R result = R::left("unset");
  int raised = boomRaisedBy([&] { result = platform::runWriterT(m).runExceptT().run(); });
  switch (o) {
    case Outcome::Done:
      ASSERT_TRUE(result.isRight());
      // Outputs are appended in the order the steps run, so the release's "c" comes last although
      // release is passed to generalBracket before use.
      EXPECT_EQ(result.rightValue().second, (W{"a", "b", "c"}));
      EXPECT_EQ(released, "success 7");
      break;
    case Outcome::Raise:
      EXPECT_EQ(raised, 1);
      EXPECT_EQ(released, "exception 1");
      break;
    case Outcome::Quit:
      ASSERT_TRUE(result.isLeft());
      EXPECT_EQ(released, "abort");
      break;
  }
}

TEST(WriterTBracket, OutputOrderAndExitCase) {
  for (Outcome o : {Outcome::Done, Outcome::Raise, Outcome::Quit}) {
    writerBracket<false>(o);
    writerBracket<true>(o);
  }
}

TEST(WriterTCatch, HandlerOutputReplacesTheBodys) {
  using W = std::vector<std::string>;
  using T = platform::WriterTTag<W, IOTag>;
  using Mo = Monad<T>;
  // The output "A" travels with the body's result, and a throw produces no result, so only what
  // the handler tells is left.
  auto body = Mo::then(platform::tell<T>(W{"A"}), MonadThrow<T>::throwM<int>(cs, Boom(1)));
  auto caught = catch_<Boom>(cs, body, [](const Boom&) { return Mo::then(platform::tell<T>(W{"B"}), platform::Applicative<T>::pure(2)); });
  auto r = platform::runWriterT(caught).run();
  EXPECT_EQ(r.first, 2);
  EXPECT_EQ(r.second, W{"B"});
}

// ---- RWST ----

template <bool Strict>
void rwsBracket(Outcome o) {
  SCOPED_TRACE(name(o));
  using W = std::vector<std::string>;
  using T = platform::RWSTTag<std::string, W, int, EIOTag, Strict>;
  using Mo = Monad<T>;
  std::vector<std::string> seen;
  // Each step notes the environment and state it was given, then tells its label and puts the new
  // state. The list seen is ordinary memory, so its entries outlast a throw or a Left, unlike the
  // writer output.
  auto step = [&](std::string label, int newState) {
    return Mo::bind(platform::ask<T>(), [&, label, newState](const std::string& env) {
      return Mo::bind(platform::get<T>(), [&, label, newState, env](int s) {
        seen.push_back(label + " env " + env + " state " + std::to_string(s));
        return Mo::then(platform::tell<T>(W{label}), platform::put<T>(newState));
      });
    });
  };
  auto acquire = Mo::then(step("a", 1), platform::Applicative<T>::pure(0));
  auto use = [&](int) { return Mo::then(step("u", 2), ending<T>(o, 3)); };
  auto release = [&](int, const ExitCase<int>& ec) {
    // Pushed while release is building its action, before that action runs, so the exit entry
    // comes ahead of the "r" entry in the expected list.
    seen.push_back("exit " + ftest::describe(ec));
    return step("r", 9);
  };
  auto m = generalBracket(cs, acquire, release, use);
  using R = Either<std::string, std::tuple<std::pair<int, Unit>, int, W>>;
  R result = R::left("unset");
  int raised = boomRaisedBy([&] { result = platform::runRWST(m, std::string("E"), 0).runExceptT().run(); });
  // Only a successful use step hands its state 2 on. After a raise or an abort, release starts
  // from the 1 that acquire left.
  const std::string releaseState = o == Outcome::Done ? "2" : "1";
  const std::string exit = o == Outcome::Done ? "success 3" : o == Outcome::Raise ? "exception 1" : "abort";
  EXPECT_EQ(seen, (std::vector<std::string>{"a env E state 0", "u env E state 1", "exit " + exit, "r env E state " + releaseState}));
  if (o == Outcome::Done) {
    ASSERT_TRUE(result.isRight());
    // The final state is the 9 put by release, which replaces the use step's 2.
    EXPECT_EQ(std::get<1>(result.rightValue()), 9);
    EXPECT_EQ(std::get<2>(result.rightValue()), (W{"a", "u", "r"}));
  } else if (o == Outcome::Raise) {
    EXPECT_EQ(raised, 1);
  } else {
    ASSERT_TRUE(result.isLeft());
  }
}

TEST(RWSTBracket, EnvironmentStateOutputAndExitCase) {
  for (Outcome o : {Outcome::Done, Outcome::Raise, Outcome::Quit}) {
    rwsBracket<false>(o);
    rwsBracket<true>(o);
  }
}

TEST(RWSTCatch, HandlerKeepsEnvironmentAndRestartsFromEntryState) {
  using W = std::vector<std::string>;
  using T = platform::RWSTTag<int, W, int, IOTag>;
  using Mo = Monad<T>;
  // Both the output and the state change come before the throw, so the test can show that neither
  // reaches the handler.
  auto body = Mo::then(platform::tell<T>(W{"lost"}), Mo::then(platform::put<T>(50), MonadThrow<T>::throwM<int>(cs, Boom(1))));
  auto caught = catch_<Boom>(cs, body, [](const Boom&) {
    return Mo::bind(platform::ask<T>(), [](int env) {
      return Mo::bind(platform::get<T>(), [env](int s) { return platform::Applicative<T>::pure(env * 100 + s); });
    });
  });
  // With environment 7 and entry state 4 the handler returns 7 * 100 + 4 = 704. Had the body's 50
  // been kept, it would be 750.
  auto r = platform::runRWST(caught, 7, 4).run();
  EXPECT_EQ(std::get<0>(r), 704);
  EXPECT_EQ(std::get<1>(r), 4);
  EXPECT_EQ(std::get<2>(r), W{});
}

// ---- ReaderT and IdentityT ----

TEST(ReaderTBracket, EveryStepSeesTheEnvironmentAndTheInnerExitCase) {
  using T = platform::ReaderTTag<std::string, EIOTag>;
  using Mo = Monad<T>;
  for (Outcome o : {Outcome::Done, Outcome::Raise, Outcome::Quit}) {
    SCOPED_TRACE(name(o));
    std::vector<std::string> seen;
    auto look = [&](std::string label) {
      return Mo::bind(platform::ask<T>(), [&, label](const std::string& env) {
        seen.push_back(label + " " + env);
        return platform::Applicative<T>::pure(Unit{});
      });
    };
    auto m = generalBracket(
        cs, Mo::then(look("acquire"), platform::Applicative<T>::pure(1)),
        [&](int, const ExitCase<int>& ec) {
          // Recorded as release is called, hence between "use env" and "release env" in the
          // expected order.
          seen.push_back(ftest::describe(ec));
          return look("release");
        },
        [&](int) { return Mo::then(look("use"), ending<T>(o, 4)); });
    using R = Either<std::string, std::pair<int, Unit>>;
    R result = R::left("unset");
    int raised = boomRaisedBy([&] { result = platform::runReaderT(m, std::string("env")).runExceptT().run(); });
    const std::string exit = o == Outcome::Done ? "success 4" : o == Outcome::Raise ? "exception 1" : "abort";
    EXPECT_EQ(seen, (std::vector<std::string>{"acquire env", "use env", exit, "release env"}));
    EXPECT_EQ(raised, o == Outcome::Raise ? 1 : -1);
    // Right for Done alone: a raise leaves the "unset" Left in place, and an abort assigns a Left.
    EXPECT_EQ(result.isRight(), o == Outcome::Done);
  }
}

TEST(IdentityTBracket, PassesTheInnerExitCaseThrough) {
  using T = platform::IdentityTTag<EIOTag>;
  for (Outcome o : {Outcome::Done, Outcome::Raise, Outcome::Quit}) {
    SCOPED_TRACE(name(o));
    std::string exit;
    auto m = generalBracket(
        cs, platform::Applicative<T>::pure(1),
        [&](int, const ExitCase<int>& ec) {
          exit = ftest::describe(ec);
          return platform::Applicative<T>::pure(Unit{});
        },
        [&](int) { return ending<T>(o, 6); });
    int raised = boomRaisedBy([&] { platform::runIdentityT(m).runExceptT().run(); });
    EXPECT_EQ(exit, o == Outcome::Done ? "success 6" : o == Outcome::Raise ? "exception 1" : "abort");
    EXPECT_EQ(raised, o == Outcome::Raise ? 1 : -1);
  }
}

// ---- MaybeT and ExceptT: their own aborts ----

TEST(MaybeTBracket, AbsentResultsAbort) {
  using T = platform::MaybeTTag<IOTag>;
  using Mo = Monad<T>;
  auto nothing = [] { return platform::Alternative<T>::empty<int>(); };
  auto just = [](int x) { return platform::Applicative<T>::pure(x); };
  struct Case {
    // The rows below are filled by position and several neighbouring fields are bools, so a change
    // of field order must be made in every row too.
    const char* name;
    bool acquireAbsent, useAbsent, releaseAbsent, useThrows;
    const char* exit;  // what release received ("" when it did not run)
    bool present;
    bool useRan;
  };
  const Case cases[] = {
      {"allPresent", false, false, false, false, "success 2", true, true},
      {"acquireAbsent", true, false, false, false, "", false, false},
      {"useAbsent", false, true, false, false, "abort", false, true},
      {"releaseAbsent", false, false, true, false, "success 2", false, true},
      {"useThrows", false, false, false, true, "exception 1", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string exit;
    bool useRan = false;
    auto m = generalBracket(
        cs, c.acquireAbsent ? nothing() : just(1),
        [&](int, const ExitCase<int>& ec) {
          exit = ftest::describe(ec);
          // Release returns an int instead of Unit so that nothing and just, which share one type,
          // can serve here as well.
          return c.releaseAbsent ? nothing() : just(0);
        },
        [&](int r) {
          useRan = true;
          if (c.useThrows) return MonadThrow<T>::throwM<int>(cs, Boom(1));
          // Acquire gives 1 and the use step adds 1, which is the 2 in "success 2".
          return c.useAbsent ? nothing() : Mo::bind(just(r), [](int x) { return platform::Applicative<T>::pure(x + 1); });
        });
    std::optional<std::pair<int, int>> result;
    int raised = boomRaisedBy([&] { result = platform::runMaybeT(m).run(); });
    EXPECT_EQ(exit, c.exit);
    EXPECT_EQ(useRan, c.useRan);
    // An absent release makes the whole result absent even though the use step succeeded and
    // release was told "success 2". When use throws, result is never assigned and stays empty.
    EXPECT_EQ(result.has_value(), c.present);
    EXPECT_EQ(raised, c.useThrows ? 1 : -1);
  }
}

TEST(ExceptTBracket, LeftsAbortAndTheReleasesLeftWins) {
  using T = platform::ExceptTTag<std::string, IOTag>;
  auto left = [](std::string x) { return platform::throwE<int, IOTag>(std::move(x)); };
  auto right = [](int x) { return platform::Applicative<T>::pure(x); };
  struct Case {
    const char* name;
    // In these three fields nullptr means that the step succeeds; otherwise the text is the Left
    // it ends with.
    const char* acquireLeft;
    const char* useLeft;
    const char* releaseLeft;
    const char* exit;
    const char* result;  // "right" or the Left value
  };
  const Case cases[] = {
      {"allRight", nullptr, nullptr, nullptr, "success 3", "right"},
      {"acquireLeft", "x0", nullptr, nullptr, "", "x0"},
      {"useLeft", nullptr, "x1", nullptr, "abort", "x1"},
      {"bothLeft", nullptr, "x1", "x2", "abort", "x2"},
      {"releaseLeftAfterSuccess", nullptr, nullptr, "x2", "success 3", "x2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string exit;
    bool useRan = false;
    auto m = generalBracket(
        cs, c.acquireLeft ? left(c.acquireLeft) : right(1),
        [&](int, const ExitCase<int>& ec) {
          exit = ftest::describe(ec);
          return c.releaseLeft ? left(c.releaseLeft) : right(0);
        },
        [&](int) {
          useRan = true;
          return c.useLeft ? left(c.useLeft) : right(3);
        });
    auto result = platform::runExceptT(m).run();
    EXPECT_EQ(exit, c.exit);
    // A Left from acquire skips both use and release, so the exit text stays empty in that row.
    EXPECT_EQ(useRan, c.acquireLeft == nullptr);
    // The word "right" marks a success, so no row may use it as a Left value. In "bothLeft" the
    // use step's "x1" gives way to the release's "x2".
    EXPECT_EQ(result.isRight() ? std::string("right") : result.leftValue(), c.result);
  }
}

TEST(AbortingLayers, CatchLetsTheirOwnAbortThroughAndThrowStaysAnException) {
  using MT = platform::MaybeTTag<IOTag>;
  int calls = 0;
  // Even a handler for SomeException is not called, because an absent result is a value of the
  // MaybeT layer and not an exception.
  auto absent = catch_<SomeException>(cs, platform::Alternative<MT>::empty<int>(), [&](const SomeException&) {
    ++calls;
    return platform::Applicative<MT>::pure(1);
  });
  EXPECT_FALSE(platform::runMaybeT(absent).run().has_value());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(boomRaisedBy([&] { platform::runMaybeT(MonadThrow<MT>::throwM<int>(cs, Boom(2))).run(); }), 2);

  // In ExceptT over Either SomeException, throwM gives the inner Left, not the transformer's.
  using ET = platform::ExceptTTag<std::string, platform::EitherTag<SomeException>>;
  // Running gives an outer Either for the inner monad, whose Left is the exception, around the
  // transformer's own Either. The outer Left is what is checked.
  auto inner = platform::runExceptT(MonadThrow<ET>::throwM<int>(cs, Boom(3)));
  ASSERT_TRUE(inner.isLeft());
  EXPECT_EQ(boomOf(inner.leftValue()), 3);

  // onError and bracketOnError run their clean-up on an abort, onException does not.
  using ExT = platform::ExceptTTag<std::string, IOTag>;
  Log log;
  auto aborting = platform::throwE<int, IOTag>(std::string("no"));
  // One action value is shared by the three runs below, and each run that performs it adds another
  // entry to the log.
  auto cleanup = note<ExT>(log, "cleanup");
  platform::runExceptT(onError(cs, aborting, cleanup)).run();
  platform::runExceptT(onException(cs, aborting, cleanup)).run();
  platform::runExceptT(bracketOnError(cs, platform::Applicative<ExT>::pure(0), [&](int) { return cleanup; },
                                      [&](int) { return aborting; }))
      .run();
  EXPECT_EQ(log.entries, (std::vector<std::string>{"cleanup", "cleanup"}));
}

TEST(ContTThrow, NeverCallsTheContinuation) {
  using T = platform::ContTTag<int, IOTag>;
  bool called = false;
  auto m = MonadThrow<T>::throwM<int>(cs, Boom(5));
  // The continuation would set the flag and return normally. The exception must surface as 5 once
  // the IO action is run, with the flag still false.
  EXPECT_EQ(boomRaisedBy([&] { platform::runContT(m, [&](int x) { called = true; return platform::Applicative<IOTag>::pure(x); }).run(); }), 5);
  EXPECT_FALSE(called);
}

}  // namespace
