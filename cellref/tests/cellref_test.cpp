// State variables: get, assign and update over every kind of variable.
#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include <cellref/Data/Cellref.hpp>
#include <platform/Control/Exception.hpp>

using namespace cellref;
using platform::ErrorCall;
using platform::IORef;
using platform::Lazy;
using platform::TVar;

namespace {
template <class Action>
auto run(const Action& a) {
  return a.run();
}
// Building this value raises nothing; the error comes out only when something calls force on it.
Lazy<int> failing() {
  return Lazy<int>::delay([]() -> int { platform::error("boom"); });
}
// Raises as soon as it is called, before any Lazy is returned. For a Lazy variable, deferApply
// puts the call itself inside a delayed value, so even this failure can be stored.
Lazy<int> fails(const Lazy<int>&) { platform::error("update failed"); }
}  // namespace

TEST(Cellref, IORefReadsWritesAndUpdates) {
  IORef<int> r(5);
  EXPECT_EQ(run(get(r)), 5);
  run(assign(r, 7));
  EXPECT_EQ(r.read(), 7);
  run(update(r, [](int x) { return x * 2; }));
  EXPECT_EQ(r.read(), 14);
  run(updateStrict(r, [](int x) { return x + 1; }));
  EXPECT_EQ(r.read(), 15);
  // An action is built first and does its work only when run.
  auto later = assign(r, 0);
  EXPECT_EQ(r.read(), 15);
  run(later);
  EXPECT_EQ(r.read(), 0);
}

TEST(Cellref, DeferredValuesFailOnlyWhereTheStrictFormsSaySo) {
  IORef<Lazy<int>> r(Lazy<int>::ready(1));
  run(assign(r, failing()));  // stored unevaluated
  EXPECT_THROW(r.read().force(), ErrorCall);
  r.write(Lazy<int>::ready(1));
  // The force runs before the setter, so the exception leaves the ready 1 in place.
  EXPECT_THROW(run(assignStrict(r, failing())), ErrorCall);
  EXPECT_EQ(r.read().force(), 1);  // nothing stored

  run(update(r, fails));  // succeeds, the failure is stored deferred
  EXPECT_THROW(r.read().force(), ErrorCall);
  r.write(Lazy<int>::ready(1));
  // On an IORef the swap comes first and the force second, so the exception arrives after the
  // contents have been replaced.
  EXPECT_THROW(run(updateStrict(r, fails)), ErrorCall);
  EXPECT_THROW(r.read().force(), ErrorCall);  // the failing deferred value stays

  TVar<Lazy<int>> v(Lazy<int>::ready(3));
  EXPECT_THROW(run(updateStrict(v, fails)), ErrorCall);
  EXPECT_EQ(run(get(v)).force(), 3);  // the transaction was abandoned
  // The whole call is wrapped in a new delay, so although the function returns a ready value, it
  // has not run when the transaction commits. The later force computes 3 + 1.
  run(update(v, [](const Lazy<int>& x) { return Lazy<int>::ready(x.force() + 1); }));
  Lazy<int> now = run(get(v));
  EXPECT_FALSE(now.isEvaluated());  // evaluated only when demanded
  EXPECT_EQ(now.force(), 4);
}

TEST(Cellref, AtomicUpdatesOfAnIORefLoseNothing) {
  IORef<int> r(0);
  std::latch start(2);
  auto work = [&] {
    // Holds each thread until both have arrived, so that the two loops are likely to overlap.
    start.arrive_and_wait();
    // Each pass is one atomic modification, so 2 * 1000 increments must all show. A separate get
    // and assign could overwrite the other thread's increment.
    for (int i = 0; i < 1000; ++i) run(update(r, [](int x) { return x + 1; }));
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(r.read(), 2000);
}

TEST(Cellref, TVarOperationsAreTransactions) {
  TVar<int> v(1);
  run(assign(v, 10));
  run(update(v, [](int x) { return x + 5; }));
  EXPECT_EQ(run(get(v)), 15);
  platform::STM<int> tx = platform::readTVar(v);
  EXPECT_EQ(run(get(tx)), 15);
}

TEST(Cellref, GetterSetterPairsAndTheirMaps) {
  IORef<int> r(5);
  auto c = makeCellref([r] { return r.read(); }, [r](int x) { r.write(x); });
  // The write function comes first, the read function second: with 5 in r a read gives 5 - 1 = 4,
  // and assigning 7 stores 7 + 1 = 8.
  auto m = mapCellref([](int x) { return x + 1; }, [](int x) { return x - 1; }, c);
  EXPECT_EQ(run(get(m)), 4);
  run(assign(m, 7));
  EXPECT_EQ(r.read(), 8);
  run(update(c, [](int x) { return x * 10; }));
  EXPECT_EQ(r.read(), 80);

  int calls = 0;
  // The counter is captured by reference, so the copies of the callable held by separate get
  // actions advance the same count.
  auto action = [&calls] { return ++calls; };
  auto g = makeGettableCellref(action);
  static_assert(std::is_same_v<decltype(g), decltype(action)>);
  EXPECT_EQ(run(get(g)), 1);
  EXPECT_EQ(run(get(g)), 2);

  int stored = 0;
  auto s = makeSettableCellref<int>([&stored](int x) { stored = x; });
  auto doubled = platform::contramap<int>([](int x) { return 2 * x; }, s);
  run(assign(doubled, 3));
  EXPECT_EQ(stored, 6);
  auto fixed = platform::replaceContra<std::string>(9, s);
  run(assign(fixed, std::string("ignored")));
  EXPECT_EQ(stored, 9);
}

TEST(Cellref, PointersPeekAndPoke) {
  double cell = 1.5;
  double* p = &cell;
  EXPECT_EQ(run(get(p)), 1.5);
  run(assign(p, 2.5));
  EXPECT_EQ(cell, 2.5);
  run(updateStrict(p, [](double x) { return x * 2; }));
  EXPECT_EQ(cell, 5.0);
  // The assign must precede the update, which peeks the element before poking it: 41 is read and
  // 42 written.
  auto fp = platform::mallocForeignPtr<std::int32_t>();
  run(assign(fp, std::int32_t{41}));
  run(update(fp, [](std::int32_t x) { return x + 1; }));
  EXPECT_EQ(run(get(fp)), 42);
}
