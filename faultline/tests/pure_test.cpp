// The catch transformer: exceptions carried as values.
#include <gtest/gtest.h>

#include <faultline/Control/Monad/Catch/Pure.hpp>
#include <platform/Control/Monad/Trans/RWS.hpp>
#include <platform/Control/Monad/Trans/State.hpp>
#include <platform/Control/Monad/Trans/Writer.hpp>

#include "support.hpp"

namespace {
using namespace faultline;
using ftest::Boom;
using ftest::boomOf;
using platform::Identity;
using platform::IdentityTag;

const CallStack cs = platform::callSite(U"test", "faultline", "tests");
using CTag = CatchTTag<IdentityTag>;
using Mo = platform::Monad<CTag>;
using Ap = platform::Applicative<CTag>;
using Alt = platform::Alternative<CTag>;

// A computation that ends in a Left holding Boom(n); nothing is thrown as a C++ exception.
Catch<int> boom(int n) { return MonadThrow<CTag>::throwM<int>(cs, Boom(n)); }
Catch<int> ok(int n) { return Ap::pure(n); }

// fail carries its message as the description of a user error and leaves the location blank.
TEST(CatchT, FailAndEmptyAreUserErrors) {
  auto f = runCatch(platform::MonadFail<CTag>::fail<int>(U"no luck"));
  ASSERT_TRUE(f.isLeft());
  auto e = platform::fromException<IOError>(f.leftValue());
  // The optional is dereferenced right below, so the test has to stop here if the Left holds some
  // other type.
  ASSERT_TRUE(e.has_value());
  EXPECT_TRUE(platform::isUserError(*e));
  EXPECT_EQ(e->ioe_description, U"no luck");
  EXPECT_EQ(e->ioe_location, U"");

  auto a = runCatch(Alt::empty<int>());
  auto b = runCatch(platform::MonadPlus<CTag>::mzero<int>());
  // leftValue is meaningful only for a Left, so both are asserted before the pointers are
  // compared.
  ASSERT_TRUE(a.isLeft() && b.isLeft());
  EXPECT_EQ(a.leftValue().pointer(), b.leftValue().pointer());  // one shared value
  EXPECT_EQ(platform::fromException<IOError>(a.leftValue())->ioe_description, U"");
}

TEST(CatchT, ChainsStopAtLeftAndAlternativesRunOnLeft) {
  int ran = 0;
  // The increment sits in the function given to bind, so ran counts the runs of the computation
  // and not the calls to counted. n is copied because the lambda outlives this call.
  auto counted = [&](int n) {
    return Mo::bind(ok(0), [&, n](int) {
      ++ran;
      return ok(n);
    });
  };
  // then stops at the Left from boom(1); counted(2) was built but must not run.
  EXPECT_EQ(boomOf(runCatch(Mo::then(boom(1), counted(2))).leftValue()), 1);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(runCatch(Alt::alt(Alt::empty<int>(), ok(3))).rightValue(), 3);
  // The first alternative is already Right, so the second is built and left alone, which ran
  // confirms.
  EXPECT_EQ(runCatch(Alt::alt(ok(4), counted(5))).rightValue(), 4);
  EXPECT_EQ(ran, 0);
  // The first exception is lost even when the second also fails.
  EXPECT_EQ(boomOf(runCatch(Alt::alt(boom(1), boom(2))).leftValue()), 2);
  // fmap has no value to work on in a Left, so Boom 6 comes out unchanged.
  EXPECT_EQ(boomOf(runCatch(platform::Functor<CTag>::fmap([](int x) { return x + 1; }, boom(6))).leftValue()), 6);
  EXPECT_EQ(runCatch(Ap::liftA2([](int x, int y) { return x * y; }, ok(6), ok(7))).rightValue(), 42);
}

// Computations whose outcome is known as they are made (pure, throwM) take shortcuts; the
// caller's functions on them must still be called when the computation runs, once per run,
// never while it is built, and only where a run would reach them.
TEST(CatchT, FunctionsOnAKnownOutcomeAreCalledAtEachRunOnly) {
  struct Case {
    const char* name;
    // A plain function pointer, so the rows are lambdas without captures. The counter therefore
    // comes in as a pointer, which the computation keeps and increments on its runs.
    Catch<std::string> (*build)(int* calls);
    std::string outcome;  // "right <value>" or "left <boom number>"
    // How often a run reaches the function being counted: 0 where the outcome bypasses it.
    int callsPerRun;
  };
  const Case cases[] = {
      {"bindOnPure", [](int* c) { return Mo::bind(ok(2), [c](int x) { ++*c; return Ap::pure(std::to_string(x + 1)); }); }, "right 3", 1},
      {"bindOnPureString",
       [](int* c) { return Mo::bind(Ap::pure(std::string("a")), [c](std::string x) { ++*c; return Ap::pure(x + "b"); }); }, "right ab", 1},
      {"bindOnThrow", [](int* c) { return Mo::bind(boom(4), [c](int) { ++*c; return Ap::pure(std::string("no")); }); }, "left 4", 0},
      {"fmapOnPure", [](int* c) { return platform::Functor<CTag>::fmap([c](int x) { ++*c; return std::to_string(x * 2); }, ok(5)); },
       "right 10", 1},
      {"catchOfItsType",
       [](int* c) {
         // catch_ yields an int here; it is mapped to a string because the table has one result
         // type. Boom 6 gives 6 + 1 = 7.
         return platform::fmap([](int x) { return std::to_string(x); },
                               catch_<Boom>(cs, boom(6), [c](const Boom& b) { ++*c; return ok(b.n() + 1); }));
       },
       "right 7", 1},
      {"catchOfAnotherType",
       [](int* c) {
         // boom gives a Catch<int>, and the bind is there to make it a Catch<std::string>. Its
         // function returns "no" but is bypassed by the Left.
         return catch_<IOError>(cs, Mo::bind(boom(8), [](int) { return Ap::pure(std::string("no")); }),
                                [c](const IOError&) { ++*c; return Ap::pure(std::string("caught")); });
       },
       "left 8", 0},
      {"catchOfAPureValue",
       [](int* c) { return catch_<Boom>(cs, Ap::pure(std::string("kept")), [c](const Boom&) { ++*c; return Ap::pure(std::string("no")); }); },
       "right kept", 0},
      {"handlerThrowingIntoAnOuterCatch",
       [](int* c) {
         // The handler fails in its turn, and the outer catch must see that Boom 2 and not the
         // Boom 1 that began it: 10 * 2 = 20. Both handlers run, hence 2 calls per run.
         auto inner = catch_<Boom>(cs, boom(1), [c](const Boom&) { ++*c; return boom(2); });
         return platform::fmap([](int x) { return std::to_string(x); },
                               catch_<Boom>(cs, inner, [c](const Boom& b) { ++*c; return ok(10 * b.n()); }));
       },
       "right 20", 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    int calls = 0;
    Catch<std::string> m = k.build(&calls);
    // Taking the shortcut while building would already show as a call here.
    EXPECT_EQ(calls, 0);
    // Two runs tell a computation that calls the function anew from one that remembers its first
    // outcome, since the count must grow by callsPerRun each time.
    for (int run = 1; run <= 2; ++run) {
      auto e = runCatch(m);
      EXPECT_EQ(e.isRight() ? "right " + e.rightValue() : "left " + std::to_string(boomOf(e.leftValue())), k.outcome);
      EXPECT_EQ(calls, run * k.callsPerRun);
    }
  }
}

TEST(CatchT, ManyAndSome) {
  // A counter over a state layer gives three values, then Left.
  using STag = CatchTTag<platform::StateTTag<int, IdentityTag>>;
  using SMo = platform::Monad<STag>;
  // With state s below 3 the step yields s * 10 and stores s + 1; from 3 on it is a Left and
  // leaves the state as it is.
  auto step = SMo::bind(platform::get<STag>(), [](int s) {
    if (s >= 3) return MonadThrow<STag>::throwM<int>(cs, Boom(9));
    return SMo::then(platform::put<STag>(s + 1), platform::Applicative<STag>::pure(s * 10));
  });
  auto many = platform::Alternative<STag>::many(step);
  // From 0 the steps yield 0, 10 and 20, and the fourth attempt fails at state 3. The earlier
  // updates stay, because the state lies beneath the catch layer.
  auto r = platform::runState(runCatchT(many), 0);
  EXPECT_EQ(r.first.rightValue(), (std::vector<int>{0, 10, 20}));
  EXPECT_EQ(r.second, 3);
  // Starting at 5, the first attempt already fails. many turns that into an empty list, whereas
  // some needs one success and so passes the Left on.
  auto none = platform::runState(runCatchT(platform::Alternative<STag>::many(step)), 5);
  EXPECT_TRUE(none.first.rightValue().empty());
  auto some = platform::runState(runCatchT(platform::Alternative<STag>::some(step)), 5);
  EXPECT_EQ(boomOf(some.first.leftValue()), 9);

  // Over Identity and IO the repetition is a loop.
  int left = 3;
  // Each attempt calls this function again, and the postfix decrement hands out 3, 2, 1 before
  // left reaches 0 and the Left ends the repetition.
  auto countdown = Catch<int>{[&left]() {
    if (left == 0) return Identity<Either<SomeException, int>>{Either<SomeException, int>::left(platform::toException(Boom(0)))};
    return Identity<Either<SomeException, int>>{Either<SomeException, int>::right(left--)};
  }};
  EXPECT_EQ(runCatch(Alt::many(countdown)).rightValue(), (std::vector<int>{3, 2, 1}));
}

TEST(CatchT, CatchSeesOnlyItsTypeAndOnlyLefts) {
  int calls = 0;
  auto h = [&](const Boom& b) {
    ++calls;
    return ok(b.n() * 2);
  };
  EXPECT_EQ(runCatch(catch_<Boom>(cs, boom(4), h)).rightValue(), 8);
  auto thrown = boom(4);
  // This handler would also raise calls, so the final count of 1 covers it too.
  auto other = runCatch(catch_<IOError>(cs, thrown, [&](const IOError&) { ++calls; return ok(0); }));
  EXPECT_EQ(boomOf(other.leftValue()), 4);
  EXPECT_EQ(runCatch(catch_<Boom>(cs, ok(1), h)).rightValue(), 1);
  // Only the first catch, with a Left of the right type, ran its handler: Boom 4 gave 8.
  EXPECT_EQ(calls, 1);

  // Over IO an exception raised by IO itself passes through.
  using IOC = CatchTTag<platform::IOTag>;
  // Lifting wraps an action that throws a real C++ exception when run, which is not the same as a
  // computation whose outcome is a Left.
  auto raising = platform::MonadTrans<IOC>::lift(IO<int>([]() -> int { throw Boom(7); }));
  auto io = catch_<Boom>(cs, raising, [](const Boom&) { return platform::Applicative<IOC>::pure(0); });
  // catch_ looks at Lefts, so its handler is bypassed although the type matches, and Boom leaves
  // run as a C++ exception.
  EXPECT_THROW(runCatchT(io).run(), Boom);
}

TEST(CatchT, GeneralBracketRunsReleaseOnlyForCarriedOutcomes) {
  struct Case {
    const char* name;
    // 0 lets the step succeed; another number is that of the Boom it carries.
    int acquireLeft, useLeft, releaseLeft;
    // 0 stands for a result; otherwise the number of the Boom in the final Left.
    int resultLeft;
    // What the release was told, left blank where it must not run.
    const char* exit;
  };
  // With everything Right, acquire gives 1, use gives 1 + 1 = 2 and release gives 8, so the result
  // is the pair (2, 8). In bothLeft the release still hears of Boom 2, but its own Boom 3 is what
  // comes out.
  const Case cases[] = {
      {"allRight", 0, 0, 0, 0, "success 2"},
      {"acquireLeft", 1, 0, 0, 1, ""},
      {"useLeft", 0, 2, 0, 2, "exception 2"},
      {"bothLeft", 0, 2, 3, 3, "exception 2"},
      {"releaseLeft", 0, 0, 3, 3, "success 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh for each row, so a release that does not run leaves it blank and cannot inherit the
    // text of the row before.
    std::string exit;
    auto orBoom = [](int left, int v) { return left ? boom(left) : ok(v); };
    auto r = runCatch(generalBracket(
        cs, orBoom(c.acquireLeft, 1),
        [&](int, const ExitCase<int>& ec) {
          // Recorded before the release's own outcome is chosen, so a failing release still leaves
          // its note.
          exit = ftest::describe(ec);
          return orBoom(c.releaseLeft, 8);
        },
        [&](int x) { return orBoom(c.useLeft, x + 1); }));
    EXPECT_EQ(exit, c.exit);
    if (c.resultLeft) EXPECT_EQ(boomOf(r.leftValue()), c.resultLeft);
    else EXPECT_EQ(r.rightValue(), (std::pair<int, int>(2, 8)));
  }

  // mask masks nothing over IO.
  using IOC = CatchTTag<platform::IOTag>;
  platform::MaskingState inside{};
  auto m = mask<IOC>(cs, [&](const auto& restore) {
    return restore(platform::MonadTrans<IOC>::lift(IO<Unit>([&] {
      // Runs as part of the lifted action, so it sees the state in force during the run and not
      // while m was built.
      inside = platform::getMaskingState();
      return Unit{};
    })));
  });
  runCatchT(m).run();
  EXPECT_EQ(inside, platform::MaskingState::Unmasked);
}

TEST(CatchT, WriterListenAndPassLeaveLeftsAlone) {
  using W = std::vector<std::string>;
  using WTag = platform::WriterTTag<W, IdentityTag>;
  using C = CatchTTag<WTag>;
  using CMo = platform::Monad<C>;
  // The writer lies beneath the catch layer, so the output is gathered by the inner run whatever
  // the outcome above it.
  auto writesThenFails = CMo::then(platform::tell<C>(W{"w"}), MonadThrow<C>::throwM<int>(cs, Boom(1)));
  auto listened = platform::runWriter(runCatchT(platform::MonadWriter<C>::listen(writesThenFails)));
  EXPECT_EQ(boomOf(listened.first.leftValue()), 1);
  EXPECT_EQ(listened.second, W{"w"});  // what was written stays written

  auto fine = CMo::then(platform::tell<C>(W{"x"}), platform::Applicative<C>::pure(2));
  auto heard = platform::runWriter(runCatchT(platform::MonadWriter<C>::listen(fine)));
  // On success listen pairs the result with what was written: the first half of the pair is 2, the
  // second the output.
  EXPECT_EQ(heard.first.rightValue().second, W{"x"});

  using F = std::function<W(const W&)>;
  // Throws away all output, so it is easy to tell whether pass applied it.
  auto clear = F([](const W&) { return W{}; });
  // pass takes its function from the result. A Left has none to give, so "kept" must survive.
  auto passLeft = CMo::then(platform::tell<C>(W{"kept"}), MonadThrow<C>::throwM<std::pair<int, F>>(cs, Boom(2)));
  EXPECT_EQ(platform::runWriter(runCatchT(platform::MonadWriter<C>::pass(passLeft))).second, W{"kept"});
  // Here the result does carry clear, so "gone" is wiped from the output.
  auto passRight = CMo::then(platform::tell<C>(W{"gone"}), platform::Applicative<C>::pure(std::pair<int, F>(1, clear)));
  EXPECT_EQ(platform::runWriter(runCatchT(platform::MonadWriter<C>::pass(passRight))).second, W{});
}

TEST(CatchT, ReaderWriterStateComeFromTheInnerType) {
  using W = std::vector<std::string>;
  using RWSTag = platform::RWSTTag<int, W, int, IdentityTag>;
  using C = CatchTTag<RWSTag>;
  static_assert(platform::MonadRWS<RWSTag>::isInstance);
  // The combined class holds for the catch transformer when the type beneath it offers reader,
  // writer and state together. The next two lines check that Identity or a writer alone is not
  // enough.
  static_assert(platform::MonadRWSInstance<C>);
  static_assert(!platform::MonadRWS<CTag>::isInstance);
  static_assert(!platform::MonadRWS<CatchTTag<platform::WriterTTag<W, IdentityTag>>>::isInstance);
  using CMo = platform::Monad<C>;
  // Reads the environment, adds it to the state and writes a note, then fails: every effect
  // before the Left stays.
  auto step = CMo::bind(platform::ask<C>(), [](int r) {
    return CMo::then(platform::modify<C>([r](int s) { return s + r; }),
                     CMo::then(platform::tell<C>(W{"added"}), MonadThrow<C>::throwM<int>(cs, Boom(3))));
  });
  // Run with environment 10 and state 1, so the state ends at 1 + 10 = 11. The Boom is found in
  // the result while state and output come back beside it.
  auto [result, state, out] = platform::runRWS(runCatchT(step), 10, 1);
  EXPECT_EQ(boomOf(result.leftValue()), 3);
  EXPECT_EQ(state, 11);
  EXPECT_EQ(out, W{"added"});
}

TEST(CatchT, LocalHoldsForAComputationEndingInLeft) {
  using RTag = platform::ReaderTTag<int, IdentityTag>;
  using C = CatchTTag<RTag>;
  using CMo = platform::Monad<C>;
  int seen = 0;
  // Notes the environment before failing, since a Left could not bring the value out.
  auto reads = CMo::bind(platform::ask<C>(), [&](int r) {
    seen = r;
    return MonadThrow<C>::throwM<int>(cs, Boom(1));
  });
  // The outer environment is 10 and local adds 1, so the computation must have seen 11 even though
  // it ended in a Left.
  auto r = platform::runReader(runCatchT(platform::local<C>([](int x) { return x + 1; }, reads)), 10);
  EXPECT_TRUE(r.isLeft());
  EXPECT_EQ(seen, 11);
}

TEST(CatchT, FoldingSkipsLefts) {
  using LTag = CatchTTag<platform::VectorTag>;
  using Ex = Either<SomeException, int>;
  auto e = platform::toException(Boom(0));
  // Three elements with a Left in the middle: the folds see 1 and 2, so the length is 2 and the
  // sum 3.
  CatchT<platform::VectorTag, int> mixed{[e]() { return std::vector<Ex>{Ex::right(1), Ex::left(e), Ex::right(2)}; }};
  using Fo = platform::Foldable<LTag>;
  EXPECT_EQ(Fo::toList(mixed), (std::vector<int>{1, 2}));
  EXPECT_EQ(Fo::length(mixed), 2u);
  EXPECT_FALSE(Fo::null(mixed));
  EXPECT_EQ(Fo::sum(mixed), 3);

  // The vector holds two elements, yet to a fold it is empty, which is what drives the error
  // messages checked below.
  CatchT<platform::VectorTag, int> lefts{[e]() { return std::vector<Ex>{Ex::left(e), Ex::left(e)}; }};
  EXPECT_TRUE(Fo::null(lefts));
  // Returns the text of the ErrorCall or "none", so a fold that fails to throw shows up as a
  // differing string.
  auto message = [](auto&& f) {
    try {
      f();
    } catch (const platform::ErrorCall& err) {
      return platform::toUtf8(err.message());
    }
    return std::string("none");
  };
  EXPECT_EQ(message([&] { Fo::foldr1([](int a, int b) { return a + b; }, lefts); }), "foldr1: empty structure");
  EXPECT_EQ(message([&] { Fo::foldl1([](int a, int b) { return a + b; }, lefts); }), "foldl1: empty structure");
  EXPECT_EQ(message([&] { Fo::maximum(lefts); }), "maximum: empty structure");
  EXPECT_EQ(message([&] { Fo::minimum(lefts); }), "minimum: empty structure");

  // Traversing keeps Left elements and maps the Right ones.
  auto t = platform::Traversable<LTag>::traverse<platform::MaybeTag>([](int x) { return std::optional<int>(x * 10); }, mixed);
  ASSERT_TRUE(t.has_value());
  auto inner = runCatchT(*t);
  // All three positions are still there, unlike in the folds: the Left keeps its place between 10
  // and 20.
  ASSERT_EQ(inner.size(), 3u);
  EXPECT_EQ(inner[0].rightValue(), 10);
  EXPECT_TRUE(inner[1].isLeft());
  EXPECT_EQ(inner[2].rightValue(), 20);
}

TEST(CatchT, MfixFailsOnlyWhenALeftValueIsDemanded) {
  // The function ignores its argument, so the Left comes out as it is and the unavailable value
  // causes no error.
  auto leftFix = platform::MonadFix<CTag>::mfix<int>([](auto) { return boom(3); });
  EXPECT_EQ(boomOf(runCatch(leftFix).leftValue()), 3);

  // Holds a reader of the fixed-point argument, so that the value can be demanded after the run is
  // over.
  std::function<int()> later;
  auto demanded = platform::MonadFix<CTag>::mfix<int>([&later](auto x) {
    later = [x]() { return x.get(); };
    return boom(4);
  });
  // The result is of no interest; the run is needed because it is what sets later.
  runCatch(demanded);
  try {
    // The run ended in a Left, so there is no value behind x, and demanding it raises an
    // ErrorCall.
    later();
    FAIL() << "no error";
  } catch (const platform::ErrorCall& err) {
    EXPECT_EQ(err.message(), U"empty mfix argument");
    auto entries = platform::getCallStack(err.callStack());
    // Asserted before entries[0] is read, as an empty stack would make that access invalid.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].first, U"error");
  }

  auto rightFix = platform::MonadFix<CTag>::mfix<int>([&later](auto x) {
    later = [x]() { return x.get(); };
    return ok(5);
  });
  EXPECT_EQ(runCatch(rightFix).rightValue(), 5);
  // This run ended in Right 5, so the same kind of reader now finds the value.
  EXPECT_EQ(later(), 5);
}

TEST(CatchT, MapCatchTAndOperationsRunPurely) {
  // The function receives the whole inner result, Either included, and may change the type around
  // it: here Identity becomes std::optional.
  auto mapped = mapCatchT([](Identity<Either<SomeException, int>> e) { return std::optional<Either<SomeException, int>>(e.runIdentity); },
                          ok(2));
  EXPECT_EQ(runCatchT(mapped)->rightValue(), 2);

  // The operations written once over the classes work on pure computations.
  auto tried = runCatch(try_<Boom>(cs, boom(1)));
  // Two layers: the outer Right says that the run succeeded, the inner Left is the exception try_
  // turned into a value.
  EXPECT_EQ(tried.rightValue().leftValue().n(), 1);
  // The body's value 3 comes out, not the Unit of the finaliser.
  EXPECT_EQ(runCatch(finally(cs, ok(3), Ap::pure(Unit{}))).rightValue(), 3);
  EXPECT_EQ(runCatch(catchIf<Boom>(cs, [](const Boom& b) { return b.n() > 0; }, boom(2), [](const Boom&) { return ok(0); })).rightValue(), 0);
}

}  // namespace
