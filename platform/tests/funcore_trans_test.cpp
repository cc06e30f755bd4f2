// Computation values and transformers: IO, ST, the state, writer and reader-writer-state
// transformers in both forms, and the others over IO and Identity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <platform/Control/Monad/IO.hpp>
#include <platform/Control/Monad/ST.hpp>
#include <platform/Control/Monad/Trans/Cont.hpp>
#include <platform/Control/Monad/Trans/Except.hpp>
#include <platform/Control/Monad/Trans/Identity.hpp>
#include <platform/Control/Monad/Trans/Maybe.hpp>
#include <platform/Control/Monad/Trans/RWS.hpp>
#include <platform/Control/Monad/Trans/Reader.hpp>
#include <platform/Control/Monad/Trans/State.hpp>
#include <platform/Control/Monad/Trans/Writer.hpp>
#include <platform/Data/Traversable.hpp>

using namespace platform;

namespace {

using Log = std::vector<std::string>;

// Building a program must do nothing. Each run then repeats its effects from the start, which the
// shared log shows.
TEST(FuncoreIO, ActionsRunWhenAskedAndInOrder) {
  Log log;
  // The action logs its word when it runs and yields the word's length. It keeps s by value,
  // because it runs after this call has returned.
  auto say = [&log](std::string s) { return makeIO([&log, s] { log.push_back(s); return static_cast<int>(s.size()); }); };
  // "a" gives n = 1 and the result of "bb" is dropped, so a run yields 1 + 10 = 11.
  auto prog = bind(say("a"), [&](int n) { return then(say("bb"), pure<IOTag>(n + 10)); });
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(prog.run(), 11);
  EXPECT_EQ(prog.run(), 11);
  EXPECT_EQ(log, (Log{"a", "bb", "a", "bb"}));
  // The lengths 1 and 2 give 1 * 100 + 2 = 102. The two weights differ, so swapped arguments would
  // show.
  auto both = liftA2([](int a, int b) { return a * 100 + b; }, say("x"), say("yy"));
  log.clear();
  EXPECT_EQ(both(), 102);
  EXPECT_EQ(log, (Log{"x", "yy"}));
  // traverse_ in IO: effects in element order, results dropped.
  log.clear();
  std::vector<std::string> ws{"p", "q"};
  traverse_(say, ws).run();
  EXPECT_EQ(log, (Log{"p", "q"}));
  // A move-only value captured by an action.
  auto owned = std::make_unique<int>(7);
  IO<int> readOwned([p = std::move(owned)] { return *p; });
  EXPECT_EQ(fmap([](int x) { return x * 2; }, std::move(readOwned)).run(), 14);
  EXPECT_THROW((fail<IOTag, int>(U"boom").run()), ErrorCall);
}

TEST(FuncoreST, FreshStatePerRunAndComputationValues) {
  // The cell starts at 1 and is doubled five times, which gives 32.
  int direct = runST([](auto s) {
    auto r = newSTRef(s, 1);
    for (int i = 0; i < 5; ++i) modifySTRef(r, [](int x) { return x * 2; });
    return readSTRef(r);
  });
  EXPECT_EQ(direct, 32);
  // A run that returns an ST computation is run by runST.
  int viaValue = runST([](auto s) {
    using S = typename decltype(s)::state;
    auto r = newSTRef(s, 40);
    // The computation runs after this lambda has returned, so it holds the reference r by value. A
    // capture by reference would name a dead local.
    return fmap([](int x) { return x + 2; }, makeST<S>([r] { return readSTRef(r); }));
  });
  EXPECT_EQ(viaValue, 42);
  // Two runs of the same code get tokens of different serials.
  auto serial = [] { return runST([](auto s) { return s.serial; }); };
  EXPECT_NE(serial(), serial());
  // The lazy state thread and its conversions.
  int lazy = runLazyST([](auto s) {
    auto r = newSTRef(s, 5);
    using S = typename decltype(s)::state;
    // As above, r is copied into the computation, which runs later and yields 5 * 3 = 15.
    return strictToLazyST(makeST<S>([r] { return readSTRef(r) * 3; }));
  });
  EXPECT_EQ(lazy, 15);
}

// The same state program in the lazy and the strict form gives the same result.
template <bool Strict>
void checkState() {
  using T = StateTTag<int, IdentityTag, Strict>;
  // Each step adds x to the state and returns the state from before the addition. From 10, the
  // elements 1, 2 and 3 give the old states 10, 11 and 13 and leave 16, so the order of the
  // traversal shows in the results.
  auto step = [](int x) { return bind(get<T>(), [x](int s) { return then(put<T>(s + x), pure<T>(s)); }); };
  auto prog = traverse<T>(step, std::vector<int>{1, 2, 3});
  auto [olds, final] = runState(prog, 10);
  EXPECT_EQ(olds, (std::vector<int>{10, 11, 13}));
  EXPECT_EQ(final, 16);
  EXPECT_EQ(evalState(gets<T>([](int s) { return s * 2; }), 4), 8);
  EXPECT_EQ(execState(modify<T>([](int s) { return s - 1; }), 4), 3);
}
TEST(FuncoreState, LazyAndStrictForms) {
  checkState<false>();
  checkState<true>();
}

template <bool Strict>
void checkWriter() {
  using T = WriterTTag<Log, IdentityTag, Strict>;
  // listen hands on the result together with the output of its own computation, here (1, {"b"}),
  // so the final value is 1 + 1 = 2. The listened output still goes to the whole log, which is why
  // "b" stands between "a" and "c".
  auto prog = then(tell<T>(Log{"a"}), bind(listen<T>(then(tell<T>(Log{"b"}), pure<T>(1))), [](std::pair<int, Log> p) {
                     return then(tell<T>(Log{"c"}), pure<T>(p.second.size() + p.first));
                   }));
  auto [r, w] = runWriter(prog);
  EXPECT_EQ(r, 2u);
  EXPECT_EQ(w, (Log{"a", "b", "c"}));
  // pass applies the function to the output of its computation.
  auto censored = pass<T>(then(tell<T>(Log{"x", "y"}), pure<T>(std::pair<int, std::function<Log(Log)>>(
                                                            7, [](Log l) { return Log{l.back()}; }))));
  // The function paired with the result 7 keeps the last entry, so {"x", "y"} becomes {"y"}.
  EXPECT_EQ(runWriter(censored).second, (Log{"y"}));
}
TEST(FuncoreWriter, LazyAndStrictForms) {
  checkWriter<false>();
  checkWriter<true>();
}

template <bool Strict>
void checkRWS() {
  using T = RWSTTag<int, Log, int, IdentityTag, Strict>;
  // One round logs environment plus state, doubles the state and returns the environment seen
  // inside local. From environment 1 and state 3, the first round logs 4 and leaves 6, and the
  // second logs 7 and leaves 12. The second entry would be 107 if the change made by local
  // outlasted its computation; the result 101 shows that it holds inside.
  auto prog = bind(ask<T>(), [](int env) {
    return bind(get<T>(), [env](int s) {
      return then(tell<T>(Log{std::to_string(env + s)}),
                  then(put<T>(s * 2), local<T>([](int e) { return e + 100; }, ask<T>())));
    });
  });
  auto [r, s, w] = runRWS(then(prog, prog), 1, 3);
  EXPECT_EQ(r, 101);
  EXPECT_EQ(s, 12);
  EXPECT_EQ(w, (Log{"4", "7"}));
}
TEST(FuncoreRWS, LazyAndStrictForms) {
  checkRWS<false>();
  checkRWS<true>();
}

TEST(FuncoreTransformers, OverIOEffectsRunOncePerRun) {
  int effects = 0;
  using T = StateTTag<int, IOTag>;
  auto tick = makeIO([&effects] { return ++effects; });
  // The number from the IO action is added to the state, so the state tells which run it was: the
  // first gives 100 + 1 and the second 100 + 2. A result kept from the first run would give 101
  // twice.
  auto prog = bind(lift<T>(std::move(tick)), [](int n) { return then(modify<T>([n](int s) { return s + n; }), get<T>()); });
  EXPECT_EQ(effects, 0);
  auto first = runStateT(prog, 100).run();
  EXPECT_EQ(first, (std::pair<int, int>{101, 101}));
  auto second = runStateT(prog, 100).run();
  EXPECT_EQ(second.first, 102);
  EXPECT_EQ(effects, 2);
  // liftIO through two layers.
  using R = ReaderTTag<int, StateTTag<int, IOTag>>;
  // ask reaches the reader layer, while put and get pass through it to the state below. The value
  // 5 from IO plus the environment 1 replaces the starting state 0, and get returns 6.
  auto viaIO = bind(liftIO<R>(makeIO([] { return 5; })), [](int x) { return bind(ask<R>(), [x](int e) { return then(put<R>(x + e), get<R>()); }); });
  EXPECT_EQ(runStateT(runReaderT(viaIO, 1), 0).run().first, 6);
}

TEST(FuncoreTransformers, AbortsAndContinuations) {
  using E = ExceptTTag<std::string, IdentityTag>;
  int reached = 0;
  // The bound function must not run after a throw; the counter would give it away.
  auto prog = bind(throwE<int, IdentityTag>(std::string("bad")), [&reached](int x) { ++reached; return pure<E>(x); });
  EXPECT_EQ(runExcept(prog).leftValue(), "bad");
  EXPECT_EQ(reached, 0);
  // The handler turns the error into a normal result, the length of "bad".
  auto handled = catchE(prog, [](const std::string& e) { return pure<E>(static_cast<int>(e.size())); });
  EXPECT_EQ(runExcept(handled).rightValue(), 3);

  using M = MaybeTTag<IOTag>;
  int second = 0;
  // The second alternative counts its runs. It must stay at 0, since the first already has a value
  // and alt must not run effects it does not need.
  auto firstSome = alt(pure<M>(1), MaybeT<IOTag, int>{[&second] { return makeIO([&second] { ++second; return std::optional<int>(2); }); }});
  EXPECT_EQ(*runMaybeT(firstSome).run(), 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(*runMaybeT(alt(empty<M, int>(), pure<M>(3))).run(), 3);
  EXPECT_FALSE((runMaybeT(fail<M, int>(U"no")).run().has_value()));

  using C = ContTTag<int, IdentityTag>;
  int after = 0;
  // Calling k leaves the whole callCC block with 5. What is bound after it is dropped, so neither
  // the counter nor the 99 is reached.
  auto escaped = callCC<int, int, IdentityTag, int>([&after](auto k) {
    return bind(k(5), [&after](int) { ++after; return pure<C>(99); });
  });
  EXPECT_EQ(evalContT(escaped).runIdentity, 5);
  EXPECT_EQ(after, 0);
  // fmap applies before the final continuation: 1 becomes 2, then 2 * 10 = 20.
  EXPECT_EQ(runContT(fmap([](int x) { return x + 1; }, pure<C>(1)), [](int x) { return Identity<int>{x * 10}; }).runIdentity, 20);

  using I = IdentityTTag<IdentityTag>;
  // Subtraction tells the argument order: 5 - 2 = 3, where swapped arguments would give -3.
  EXPECT_EQ(runIdentityT(liftA2([](int a, int b) { return a - b; }, pure<I>(5), pure<I>(2))).runIdentity, 3);
}

}  // namespace
