// The transformers over IO, ST and the pure base run chains of binds of any length and
// association (a user's recursion through bind, left- and right-nested chains, the
// combinators' loops) in constant stack, free a chain never run with a loop, and keep the
// results of local, listen, pass, catchE and callCC at that depth.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <platform/Control/Monad/IO.hpp>
#include <platform/Control/Monad/Loop.hpp>
#include <platform/Control/Monad/ST.hpp>
#include <platform/Control/Monad/Trans/Cont.hpp>
#include <platform/Control/Monad/Trans/Except.hpp>
#include <platform/Control/Monad/Trans/Identity.hpp>
#include <platform/Control/Monad/Trans/Maybe.hpp>
#include <platform/Control/Monad/Trans/RWS.hpp>
#include <platform/Control/Monad/Trans/Reader.hpp>
#include <platform/Control/Monad/Trans/State.hpp>
#include <platform/Control/Monad/Trans/Writer.hpp>
#include <platform/Data/Foldable.hpp>
#include <platform/Data/Traversable.hpp>
#include "depth_support.hpp"

namespace {
using namespace platform;

// Must be even and at least 10: the `pass` test keeps size - size / 2 characters and expects
// kSteps / 2, equal only for an even count, and the traverse test samples with a stride of kSteps
// / 10, which would be 0 below 10 and loop forever.
constexpr long kSteps = depth_test::kDeep;

// The effects counted by the cases whose count is an effect (IO, or a call in a pure
// computation).
long& ticks() {
  // One counter per thread, never reset by itself: a test that does not go through
  // `countedEffects` must set it to 0 before it runs a computation.
  static thread_local long n = 0;
  return n;
}
IO<Unit> tickIO() {
  // The increment sits inside the action, so building or copying a tick counts nothing; each run
  // of it counts one.
  return IO<Unit>([] {
    ++ticks();
    return Unit{};
  });
}
template <class T>
auto tickByMap() {
  // With no effect to lift, the count rides on the mapped function: a run that skipped the call or
  // made it twice would show up as a wrong total.
  return Functor<T>::fmap(
      [](Unit u) {
        ++ticks();
        return u;
      },
      Applicative<T>::pure(Unit{}));
}
// A tick of transformer T over Tag: a lifted IO effect, or a call in the pure computation.
template <class T, class Tag>
auto tickOver() {
  // The branch has to be `if constexpr`: the two returns may differ in type, and the lift of an IO
  // action fits only an IO base.
  if constexpr (std::is_same_v<Tag, IOTag>) return lift<T>(tickIO());
  else return tickByMap<T>();
}
template <class F>
long countedEffects(F run) {
  // Zeroing first drops ticks left by earlier runs. Calls must not nest, since an inner one would
  // wipe the outer one's count.
  ticks() = 0;
  run();
  return ticks();
}

// One computation type of the table: `tick()` is a computation of Unit that counts one,
// `count(m)` runs m and gives the number of ticks it saw.
template <class Tag, bool Strict = false>
struct StateCase {
  using T = StateTTag<long, Tag, Strict>;
  // The state itself is the counter, so `count` starts it at 0 and reads the final state instead
  // of `ticks()`.
  static auto tick() { return modify<T>([](long s) { return s + 1; }); }
  template <class A>
  static long count(const Apply<T, A>& m) {
    if constexpr (std::is_same_v<Tag, IdentityTag>) return execState(m, 0L);
    else if constexpr (std::is_same_v<Tag, IOTag>) return runStateT(m, 0L).run().second;
    else return runStateT(m, 0L).unsafeRun().second;
  }
};
// Used only as a type argument that names the ST computation's thread; no object of it is needed.
struct StateThread {};
template <class Tag>
struct ReaderCase {
  using T = ReaderTTag<long, Tag>;
  static auto tick() {
    // Over IO a tick ignores the environment. The pure version adds it, so a tick counts 1 under
    // the 1 that `count` supplies and 2 where `local` has doubled it, which the `local` test
    // depends on.
    if constexpr (std::is_same_v<Tag, IOTag>) return lift<T>(tickIO());
    else return reader<T>([](const long& r) {
      ticks() += r;
      return Unit{};
    });
  }
  template <class A>
  static long count(const Apply<T, A>& m) {
    return countedEffects([&] {
      if constexpr (std::is_same_v<Tag, IOTag>) runReaderT(m, 1L).run();
      else runReader(m, 1L);
    });
  }
};
template <class Tag, bool Strict = false>
struct WriterCase {
  using T = WriterTTag<std::string, Tag, Strict>;
  static auto tick() { return tell<T>(std::string("x")); }
  template <class A>
  static long count(const Apply<T, A>& m) {
    std::string out;
    if constexpr (std::is_same_v<Tag, IOTag>) out = runWriterT(m).run().second;
    else out = runWriter(m).second;
    // An empty output passes this check too; the caller's comparison of the returned length
    // catches that. The message leaves the text out, as it can be kSteps characters long.
    if (out.find_first_not_of('x') != std::string::npos) ADD_FAILURE() << "unexpected output";
    return static_cast<long>(out.size());
  }
};
template <class Tag, bool Strict = false>
struct RWSCase {
  using T = RWSTTag<long, std::string, long, Tag, Strict>;
  static auto tick() {
    // One tick uses all three parts: it writes one character, reads the environment and adds it to
    // the state. With an environment of 1, output length and state grow together.
    return Monad<T>::then(tell<T>(std::string("x")), bind(ask<T>(), [](long r) { return modify<T>([r](long s) { return s + r; }); }));
  }
  template <class A>
  static long count(const Apply<T, A>& m) {
    auto run = [&] {
      if constexpr (std::is_same_v<Tag, IOTag>) return runRWST(m, 1L, 0L).run();
      else return runRWS(m, 1L, 0L);
    };
    auto [a, s, w] = run();
    // A step that lost its output but kept its state change, or the reverse, would return a
    // plausible count; comparing the two exposes it.
    EXPECT_EQ(static_cast<long>(w.size()), s);
    return s;
  }
};
template <class Tag>
struct ExceptCase {
  using T = ExceptTTag<std::string, Tag>;
  static auto tick() { return tickOver<T, Tag>(); }
  template <class A>
  static long count(const Apply<T, A>& m) {
    return countedEffects([&] {
      // The check runs inside the counted call, so a computation that ended early in a Left fails
      // here as well as by its low count.
      if constexpr (std::is_same_v<Tag, IOTag>) EXPECT_TRUE(runExceptT(m).run().isRight());
      else EXPECT_TRUE(runExcept(m).isRight());
    });
  }
};
struct MaybeIOCase {
  using T = MaybeTTag<IOTag>;
  static auto tick() { return lift<T>(tickIO()); }
  template <class A>
  static long count(const Apply<T, A>& m) {
    return countedEffects([&] { EXPECT_TRUE(runMaybeT(m).run().has_value()); });
  }
};
template <class Tag>
struct ContCase {
  using T = ContTTag<long, Tag>;
  static auto tick() { return tickOver<T, Tag>(); }
  template <class A>
  static long count(const Apply<T, A>& m) {
    return countedEffects([&] {
      // The last continuation ignores its argument and answers 7. Getting 7 back shows that the
      // run reached the end of the chain and that the answer came out unchanged.
      auto k = [](const A&) { return Applicative<Tag>::pure(7L); };
      if constexpr (std::is_same_v<Tag, IOTag>) EXPECT_EQ(runContT(m, k).run(), 7);
      else EXPECT_EQ(runContT(m, k).runIdentity, 7);
    });
  }
};
struct IdentityIOCase {
  using T = IdentityTTag<IOTag>;
  static auto tick() { return lift<T>(tickIO()); }
  template <class A>
  static long count(const Apply<T, A>& m) {
    return countedEffects([&] { runIdentityT(m).run(); });
  }
};
// A transformer over a transformer: the state over a reader over IO.
struct StateOverReaderCase {
  using T = StateTTag<long, ReaderTTag<long, IOTag>>;
  // `ask` reaches through the state layer to the reader below, so every tick crosses both
  // transformers.
  static auto tick() {
    return bind(ask<T>(), [](long r) { return modify<T>([r](long s) { return s + r; }); });
  }
  template <class A>
  static long count(const Apply<T, A>& m) {
    // Layers come off from the outside in: the state first, then the reader with environment 1,
    // then IO. The final state is the second of the pair.
    return runReaderT(runStateT(m, 0L), 1L).run().second;
  }
};

template <class C>
class StackSafeTransformers : public ::testing::Test {};
using Cases = ::testing::Types<StateCase<IdentityTag>, StateCase<IdentityTag, true>, StateCase<IOTag>, StateCase<STTag<StateThread>>,
                               ReaderCase<IdentityTag>, ReaderCase<IOTag>, WriterCase<IdentityTag>, WriterCase<IdentityTag, true>,
                               WriterCase<IOTag>, RWSCase<IdentityTag>, RWSCase<IOTag, true>, ExceptCase<IdentityTag>,
                               ExceptCase<IOTag>, MaybeIOCase, ContCase<IdentityTag>, ContCase<IOTag>, IdentityIOCase,
                               StateOverReaderCase>;
TYPED_TEST_SUITE(StackSafeTransformers, Cases);

// loop(k) = tick >> loop(k - 1), the user's own recursion through bind.
template <class C>
Apply<typename C::T, Unit> loop(long k) {
  using T = typename C::T;
  // k must not be negative, or the countdown never meets 0.
  if (k == 0) return Applicative<T>::pure(Unit{});
  // The recursive call is inside the continuation, so `loop(k)` builds a single bind and returns;
  // the next one is made only when the run gets there.
  return Monad<T>::bind(C::tick(), [k](Unit) { return loop<C>(k - 1); });
}
// n ticks: bind(bind(bind(pure, tick), tick), …) or then(tick, then(tick, … pure)).
enum class Nesting { Left, Right };
template <class C>
Apply<typename C::T, Unit> chain(long n, Nesting nesting) {
  using T = typename C::T;
  auto m = Applicative<T>::pure(Unit{});
  // Left puts the chain so far in first position, so a run must descend through n binds before its
  // first tick, and each tick is built during the run. Right builds all n ticks up front and has
  // the next one at hand at once.
  for (long i = 0; i < n; ++i)
    m = nesting == Nesting::Left ? Monad<T>::bind(m, [](Unit) { return C::tick(); }) : Monad<T>::then(C::tick(), m);
  return m;
}
template <class C>
Apply<typename C::T, Unit> leftNested(long n) {
  return chain<C>(n, Nesting::Left);
}

TYPED_TEST(StackSafeTransformers, AUsersLoopThroughBindRunsInConstantStack) {
  using C = TypeParam;
  EXPECT_EQ(C::count(loop<C>(kSteps)), kSteps);
}

TYPED_TEST(StackSafeTransformers, ALeftNestedChainRunsAndRunsAgain) {
  using C = TypeParam;
  auto m = leftNested<C>(kSteps);
  EXPECT_EQ(C::count(m), kSteps);
  // The same value is counted twice: a run that consumed or altered the chain would give a
  // different second total.
  EXPECT_EQ(C::count(m), kSteps);
}

TYPED_TEST(StackSafeTransformers, ARightNestedChainRuns) {
  using C = TypeParam;
  EXPECT_EQ(C::count(chain<C>(kSteps, Nesting::Right)), kSteps);
}

TYPED_TEST(StackSafeTransformers, NestedMapsAndPairsRun) {
  using C = TypeParam;
  using T = typename C::T;
  auto f = C::tick();
  // Starting at 1 wraps the single tick in kSteps - 1 maps. Maps add no effects, so the count
  // stays 1 however deep they nest.
  for (long i = 1; i < kSteps; ++i) f = Functor<T>::fmap([](Unit u) { return u; }, f);
  EXPECT_EQ(C::count(f), 1);
  auto l = Applicative<T>::pure(Unit{});
  // Here each layer brings its own tick on the right of the pair, so the total is kSteps rather
  // than 1.
  for (long i = 0; i < kSteps; ++i) l = Applicative<T>::liftA2([](Unit, Unit u) { return u; }, l, C::tick());
  EXPECT_EQ(C::count(l), kSteps);
}

TYPED_TEST(StackSafeTransformers, AChainDroppedUnrunIsFreedByALoop) {
  using C = TypeParam;
  { auto gone = leftNested<C>(kSteps); }
  { auto gone = chain<C>(kSteps, Nesting::Right); }
  {
    using T = typename C::T;
    auto f = C::tick();
    for (long i = 0; i < kSteps; ++i) f = Functor<T>::fmap([](Unit u) { return u; }, f);
  }
  // Nothing is left to compare: destructors that recursed once per link would overflow the stack
  // and crash the test before this line.
  SUCCEED();
}

TYPED_TEST(StackSafeTransformers, ADirectLoopRunsInConstantStack) {
  using C = TypeParam;
  using T = typename C::T;
  // The initial accumulator comes from a function, so each run can make its own. The condition
  // looks at the index alone, and `count` discards the accumulator, so the ticks are what prove
  // the number of rounds.
  auto m = loopM<T, Unit, long>([] { return 0L; }, [](long&, std::size_t) { return C::tick(); },
                                [](const long&, std::size_t i) { return static_cast<long>(i) < kSteps; },
                                [](long& acc, std::size_t, Unit) { ++acc; }, [](long&& acc) { return acc; });
  EXPECT_EQ(C::count(m), kSteps);
  EXPECT_EQ(C::count(m), kSteps);
}

TYPED_TEST(StackSafeTransformers, TheCombinatorsRunOverManyElements) {
  using C = TypeParam;
  using T = typename C::T;
  const std::vector<long> xs(static_cast<std::size_t>(kSteps), 1L);
  EXPECT_EQ(C::count(mapM_<T>([](long) { return C::tick(); }, xs)), kSteps);
  // The new accumulator is made by mapping over the tick, so the sum cannot advance without the
  // effect. Only the effects are checked here, not the sum.
  EXPECT_EQ(C::count(foldM<T>([](long acc, long x) { return Functor<T>::fmap([acc, x](Unit) { return acc + x; }, C::tick()); },
                              0L, xs)),
            kSteps);
  auto each = traverse<T>([](long x) { return Functor<T>::fmap([x](Unit) { return x; }, C::tick()); }, xs);
  EXPECT_EQ(C::count(each), kSteps);
  { auto gone = traverse<T>([](long x) { return Functor<T>::fmap([x](Unit) { return x; }, C::tick()); }, xs); }
}

// ---- The operations of each transformer at depth ----

TEST(StackSafeTransformerOperations, TraverseInStateGivesEveryResultInOrder) {
  using T = StateTTag<long, IdentityTag>;
  std::vector<long> xs(static_cast<std::size_t>(kSteps));
  for (long i = 0; i < kSteps; ++i) xs[static_cast<std::size_t>(i)] = i;
  // The state counts the elements already visited, so in order it equals x on arrival: element 3
  // meets state 3 and gives 6. Any other order breaks the 2 * i pattern.
  auto step = [](long x) { return state<T>([x](long s) { return std::pair<long, long>(s + x, s + 1); }); };
  auto [ys, final] = runState(traverse<T>(step, xs), 0L);
  EXPECT_EQ(final, kSteps);
  ASSERT_EQ(ys.size(), xs.size());
  for (long i = 0; i < kSteps; i += kSteps / 10) EXPECT_EQ(ys[static_cast<std::size_t>(i)], 2 * i);
}

TEST(StackSafeTransformerOperations, ManyTellsGiveTheOutputInOrder) {
  using T = WriterTTag<std::vector<long>, IdentityTag>;
  // The first half right-nested, the second half left-nested.
  auto left = Applicative<T>::pure(Unit{});
  // Counts down from kSteps / 2 - 1 to 0, because prepending reverses the order. With 6 steps it
  // puts 2, 1, 0 in front, and the next loop appends 3, 4, 5.
  for (long i = kSteps / 2; i-- > 0;) left = Monad<T>::then(tell<T>(std::vector<long>{i}), left);
  for (long i = kSteps / 2; i < kSteps; ++i) left = Monad<T>::then(left, tell<T>(std::vector<long>{i}));
  auto out = execWriter(left);
  ASSERT_EQ(static_cast<long>(out.size()), kSteps);
  // `FAIL` returns at the first mismatch, so one misplaced element does not report a failure for
  // every index after it.
  for (long i = 0; i < kSteps; ++i)
    if (out[static_cast<std::size_t>(i)] != i) FAIL() << "output " << i << " is " << out[static_cast<std::size_t>(i)];
}

TEST(StackSafeTransformerOperations, ListenAndPassSeeTheOutputOfADeepComputation) {
  using T = WriterTTag<std::string, IdentityTag>;
  auto many = leftNested<WriterCase<IdentityTag>>(kSteps);
  // The "<" is written before `listen` starts, so it belongs to the whole output but not to the
  // part heard: kSteps + 1 against kSteps.
  auto heard = Monad<T>::then(tell<T>(std::string("<")), listen<T>(many));
  auto [r, w] = runWriter(heard);
  EXPECT_EQ(static_cast<long>(r.second.size()), kSteps);
  EXPECT_EQ(static_cast<long>(w.size()), kSteps + 1);
  EXPECT_EQ(w.front(), '<');
  // The function may only touch the output of `many`. With 10 characters it leaves 5, and the "ab"
  // written beforehand stays whole, giving 7.
  auto halved = pass<T>(Functor<T>::fmap(
      [](Unit) { return std::pair<Unit, std::function<std::string(std::string)>>(Unit{}, [](std::string s) { return s.substr(s.size() / 2); }); },
      many));
  EXPECT_EQ(static_cast<long>(execWriter(Monad<T>::then(tell<T>(std::string("ab")), halved)).size()), 2 + kSteps / 2);

  using RW = RWSTTag<long, std::string, long, IdentityTag>;
  auto deep = leftNested<RWSCase<IdentityTag>>(kSteps);
  auto [rr, s, ww] = runRWS(listen<RW>(deep), 1L, 0L);
  EXPECT_EQ(static_cast<long>(rr.second.size()), kSteps);
  EXPECT_EQ(s, kSteps);
  EXPECT_EQ(static_cast<long>(ww.size()), kSteps);
}

TEST(StackSafeTransformerOperations, LocalChangesTheEnvironmentOfADeepComputationOnly) {
  using T = ReaderTTag<long, IdentityTag>;
  auto deep = leftNested<ReaderCase<IdentityTag>>(kSteps);
  // The same chain runs under environment 2 and then 1, giving 2 * kSteps + kSteps. A doubled
  // environment that leaked past `local` would give 4 * kSteps.
  auto both = Monad<T>::then(local<T>([](long r) { return r * 2; }, deep), deep);
  ticks() = 0;
  runReader(both, 1L);
  EXPECT_EQ(ticks(), 3 * kSteps);
  // local passed through a state transformer to the reader below it.
  using S = StateOverReaderCase::T;
  auto twice = local<S>([](long r) { return r * 2; }, leftNested<StateOverReaderCase>(kSteps));
  EXPECT_EQ(runReaderT(runStateT(twice, 0L), 1L).run().second, 2 * kSteps);
}

TEST(StackSafeTransformerOperations, ALeftOrNothingStopsADeepLoop) {
  using E = ExceptTTag<std::string, IOTag>;
  // The continuations hold `go` by reference, so it must outlive every run of what it returns,
  // `handled` included.
  std::function<ExceptT<std::string, IOTag, Unit>(long)> go = [&go](long k) -> ExceptT<std::string, IOTag, Unit> {
    if (k == kSteps / 2) return throwE<Unit, IOTag>(std::string("half"));
    return Monad<E>::bind(lift<E>(tickIO()), [&go, k](Unit) { return go(k + 1); });
  };
  ticks() = 0;
  auto r = runExceptT(go(0)).run();
  ASSERT_TRUE(r.isLeft());
  EXPECT_EQ(r.leftValue(), "half");
  // Steps 0 to kSteps / 2 - 1 tick before the throw; a larger count would mean that binds went on
  // after the Left.
  EXPECT_EQ(ticks(), kSteps / 2);
  // The handler throws again with a changed text, so "half!" shows both that it ran and that its
  // own Left got out.
  auto handled = catchE(go(0), [](const std::string& e) { return throwE<Unit, IOTag>(e + "!"); });
  EXPECT_EQ(runExceptT(handled).run().leftValue(), "half!");

  using M = MaybeTTag<IOTag>;
  auto stopped = Monad<M>::then(leftNested<MaybeIOCase>(kSteps), Alternative<M>::empty<Unit>());
  // Falling back to the alternative does not undo IO: the kSteps ticks before `empty` stay
  // counted, and the second chain adds 2.
  auto after = Alternative<M>::alt(stopped, leftNested<MaybeIOCase>(2));
  ticks() = 0;
  EXPECT_TRUE(runMaybeT(after).run().has_value());
  EXPECT_EQ(ticks(), kSteps + 2);
}

TEST(StackSafeTransformerOperations, AnEscapeLeavesADeepLoop) {
  using C = ContTTag<long, IdentityTag>;
  std::function<Cont<long, long>(long, std::function<Cont<long, Unit>(long)>)> go =
      [&go](long k, std::function<Cont<long, Unit>(long)> exit) -> Cont<long, long> {
    // `exit(k)` abandons what follows it, so the -1 becomes the result only if the escape fails.
    if (k == kSteps) return Monad<C>::then(exit(k), pure<C>(-1L));
    return Monad<C>::bind(pure<C>(k + 1), [&go, exit](long next) { return go(next, exit); });
  };
  auto escaped = callCC<Unit, long, IdentityTag, long>([&go](auto exit) { return go(0, exit); });
  EXPECT_EQ(evalCont(escaped), kSteps);
  // Escaping leaves only the body of `callCC`; the map and the final continuation outside still
  // apply. An escape with 10 would give (10 + 1) * 2 = 22.
  EXPECT_EQ(runCont(Functor<C>::fmap([](long x) { return x + 1; }, escaped), [](long x) { return x * 2; }), 2 * (kSteps + 1));
}

TEST(StackSafeTransformerOperations, AnExceptionLeavesADeepChainOverIO) {
  using T = StateTTag<long, IOTag>;
  // The lambda needs its `-> Unit`, since a body that only throws would be deduced as void. The
  // throw happens when the action runs, after all the ticks.
  auto m = Monad<T>::then(leftNested<StateCase<IOTag>>(kSteps), lift<T>(IO<Unit>([]() -> Unit { throw std::runtime_error("deep"); })));
  EXPECT_THROW(runStateT(m, 0L).run(), std::runtime_error);
  // A second run must throw again, so unwinding the first one has to leave `m` intact.
  EXPECT_THROW(runStateT(m, 0L).run(), std::runtime_error);
}

TEST(StackSafeTransformerOperations, ARunFunctionsComputationRunsAgainFromItsStart) {
  using T = StateTTag<std::vector<long>, IOTag>;
  auto push = [](long x) { return modify<T>([x](std::vector<long> v) { v.push_back(x); return v; }); };
  auto m = Monad<T>::then(push(1), push(2));
  // The starting vector is part of `io`. If a run moved it out or pushed into it, the second run
  // would not start from {0} and its result would differ.
  IO<std::pair<Unit, std::vector<long>>> io = runStateT(m, std::vector<long>{0});
  EXPECT_EQ(io.run().second, (std::vector<long>{0, 1, 2}));
  EXPECT_EQ(io.run().second, (std::vector<long>{0, 1, 2}));
  using W = WriterTTag<std::string, IOTag>;
  auto w = runWriterT(Monad<W>::then(tell<W>(std::string("a")), tell<W>(std::string("b"))));
  EXPECT_EQ(w.run().second, "ab");
  EXPECT_EQ(w.run().second, "ab");
}

}  // namespace
