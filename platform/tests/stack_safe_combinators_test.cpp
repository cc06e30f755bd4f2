// The monadic combinators (mapM_, traverse_, forM_, sequence_, sequenceA_, mapM, traverse,
// forM, sequence, foldM) over every computation type whose binds wait for the run: a
// million elements in constant stack and linear time, effects from the first element to
// the last, results and failures as an element-by-element chain gives them, and a
// computation that runs again starts afresh.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#include <platform/Control/Monad.hpp>
#include <platform/Control/Monad/IO.hpp>
#include <platform/Control/Monad/Program.hpp>
#include <platform/Control/Monad/ST.hpp>
#include <platform/Control/Monad/Trans/Except.hpp>
#include <platform/Control/Monad/Trans/Maybe.hpp>
#include <platform/Control/Monad/Trans/RWS.hpp>
#include <platform/Control/Monad/Trans/Reader.hpp>
#include <platform/Control/Monad/Trans/State.hpp>
#include <platform/Control/Monad/Trans/Writer.hpp>
#include <platform/Data/Foldable.hpp>
#include <platform/Data/Monoid.hpp>
#include <platform/Data/Traversable.hpp>

#include "memory_support.hpp"
#include "depth_support.hpp"

namespace {
using namespace platform;

constexpr Int kElements = depth_test::kDeep;

// What the steps did when they ran: element i must be the i-th to run.
struct Log {
  Int count = 0;
  bool inOrder = true;
  void record(Int x) {
    if (x != count) inOrder = false;
    ++count;
  }
};

std::vector<Int> upTo(Int n) {
  std::vector<Int> xs(static_cast<std::size_t>(n));
  for (Int i = 0; i < n; ++i) xs[static_cast<std::size_t>(i)] = i;
  return xs;
}

// A computation type: its tag, its computations and how to run one to its value. A step
// records its element when it runs (not when it is built) and gives twice the element.
template <class T, template <class> class Comp, class Run>
struct Case {
  using Tag = T;
  template <class A>
  using M = Comp<A>;
  template <class A>
  static A run(const M<A>& m) {
    return Run::template run<A>(m);
  }
  static M<Int> step(Log& log, Int x) {
    return Functor<Tag>::fmap(
        [&log, x](Unit) {
          log.record(x);
          return 2 * x;
        },
        Applicative<Tag>::pure(Unit{}));
  }
  // The same as a step of a fold: the accumulator plus twice the element.
  static M<Int> add(Log& log, Int acc, Int x) {
    return Functor<Tag>::fmap(
        [&log, acc, x](Unit) {
          log.record(x);
          return acc + 2 * x;
        },
        Applicative<Tag>::pure(Unit{}));
  }
};

struct ST_S {};
struct LazyST_S {};
template <class A>
using IOOf = IO<A>;
template <class A>
using ProgramOf = Program<A>;
template <class A>
using STOf = ST<ST_S, A>;
template <class A>
using LazySTOf = LazyST<LazyST_S, A>;
template <class A>
using StateOf = State<Int, A>;
template <class A>
using StateIOOf = StateT<Int, IOTag, A>;
template <class A>
using ReaderOf = Reader<Int, A>;
template <class A>
using WriterOf = Writer<monoid::Sum<Int>, A>;
template <class A>
using ExceptIOOf = ExceptT<String, IOTag, A>;
template <class A>
using MaybeIOOf = MaybeT<IOTag, A>;
template <class A>
using RWSOf = RWS<Int, monoid::Sum<Int>, Int, A>;

struct RunIO {
  template <class A>
  static A run(const IO<A>& m) {
    return m.run();
  }
};
struct RunProgram {
  template <class A>
  static A run(const Program<A>& m) {
    return m.run();
  }
};
struct RunST {
  template <class A, class S>
  static A run(const ST<S, A>& m) {
    return m.unsafeRun();
  }
  template <class A, class S>
  static A run(const LazyST<S, A>& m) {
    return m.unsafeRun();
  }
};
struct RunState {
  template <class A>
  static A run(const State<Int, A>& m) {
    return runState(m, Int(0)).first;
  }
};
struct RunStateIO {
  template <class A>
  static A run(const StateT<Int, IOTag, A>& m) {
    return runStateT(m, Int(0)).run().first;
  }
};
struct RunReader {
  template <class A>
  static A run(const Reader<Int, A>& m) {
    return runReader(m, Int(0));
  }
};
struct RunWriter {
  template <class A>
  static A run(const Writer<monoid::Sum<Int>, A>& m) {
    return runWriter(m).first;
  }
};
struct RunExceptIO {
  template <class A>
  static A run(const ExceptT<String, IOTag, A>& m) {
    return runExceptT(m).run().rightValue();
  }
};
struct RunMaybeIO {
  template <class A>
  static A run(const MaybeT<IOTag, A>& m) {
    return *runMaybeT(m).run();
  }
};
struct RunRWS {
  template <class A>
  static A run(const RWS<Int, monoid::Sum<Int>, Int, A>& m) {
    return std::get<0>(runRWS(m, Int(0), Int(0)));
  }
};

using IOCase = Case<IOTag, IOOf, RunIO>;
using ProgramCase = Case<ProgramTag, ProgramOf, RunProgram>;
using STCase = Case<STTag<ST_S>, STOf, RunST>;
using LazySTCase = Case<LazySTTag<LazyST_S>, LazySTOf, RunST>;
// The transformer rows need their tags' binds to wait for the run (defersBind).
using StateCase = Case<StateTTag<Int, IdentityTag>, StateOf, RunState>;
using StateIOCase = Case<StateTTag<Int, IOTag>, StateIOOf, RunStateIO>;
using ReaderCase = Case<ReaderTTag<Int, IdentityTag>, ReaderOf, RunReader>;
using WriterCase = Case<WriterTTag<monoid::Sum<Int>, IdentityTag>, WriterOf, RunWriter>;
using ExceptIOCase = Case<ExceptTTag<String, IOTag>, ExceptIOOf, RunExceptIO>;
using MaybeIOCase = Case<MaybeTTag<IOTag>, MaybeIOOf, RunMaybeIO>;
using RWSCase = Case<RWSTTag<Int, monoid::Sum<Int>, Int, IdentityTag>, RWSOf, RunRWS>;

// The table: every combinator below is a typed test over these rows.
using Rows = ::testing::Types<IOCase, STCase, LazySTCase, ProgramCase, StateCase, StateIOCase, ReaderCase, WriterCase,
                              ExceptIOCase, MaybeIOCase, RWSCase>;

template <class C>
class Combinators : public ::testing::Test {};
TYPED_TEST_SUITE(Combinators, Rows);

// The computations of the steps over 0 … n-1, for the sequencing combinators.
template <class C>
std::vector<typename C::template M<Int>> stepsOver(Log& log, Int n) {
  std::vector<typename C::template M<Int>> out;
  out.reserve(static_cast<std::size_t>(n));
  for (Int i = 0; i < n; ++i) out.push_back(C::step(log, i));
  return out;
}

void expectDoubles(const std::vector<Int>& ys, Int n) {
  ASSERT_EQ(static_cast<Int>(ys.size()), n);
  for (Int i = 0; i < n; ++i)
    if (ys[static_cast<std::size_t>(i)] != 2 * i) FAIL() << "element " << i << " is " << ys[static_cast<std::size_t>(i)];
}

// Each combinator of the table builds its computation over the steps of 0 … n-1 (the input
// moved in, or held as a const vector that the computation must copy).
template <class C, class R>
struct Combinator {
  const char* name;
  std::function<typename C::template M<R>(Log&, Int)> build;
};

TYPED_TEST(Combinators, TheResultsDropped) {
  using C = TypeParam;
  auto step = [](Log& log) { return [&log](Int x) { return C::step(log, x); }; };
  const Combinator<C, Unit> rows[] = {
      {"mapM_", [&](Log& log, Int n) { return mapM_(step(log), upTo(n)); }},
      {"traverse_ of a const vector",
       [&](Log& log, Int n) {
         const std::vector<Int> xs = upTo(n);
         return traverse_(step(log), xs);
       }},
      {"forM_", [&](Log& log, Int n) { return forM_(upTo(n), step(log)); }},
      // Moved in: computations of the run-loop types are move-only.
      {"sequence_", [](Log& log, Int n) { return sequence_(stepsOver<C>(log, n)); }},
      {"sequenceA_", [](Log& log, Int n) { return sequenceA_(stepsOver<C>(log, n)); }},
  };
  for (const auto& row : rows) {
    Log log;
    auto m = row.build(log, kElements);
    EXPECT_EQ(log.count, 0) << row.name;  // nothing runs before the computation does
    C::run(m);
    EXPECT_EQ(log.count, kElements) << row.name;
    EXPECT_TRUE(log.inOrder) << row.name;
    C::run(m);  // runs again, from the first element
    EXPECT_EQ(log.count, 2 * kElements) << row.name;
  }
}

TYPED_TEST(Combinators, TheResultsGathered) {
  using C = TypeParam;
  auto step = [](Log& log) { return [&log](Int x) { return C::step(log, x); }; };
  const Combinator<C, std::vector<Int>> rows[] = {
      {"mapM", [&](Log& log, Int n) { return mapM(step(log), upTo(n)); }},
      {"traverse of a const vector",
       [&](Log& log, Int n) {
         const std::vector<Int> xs = upTo(n);
         return traverse(step(log), xs);
       }},
      {"forM", [&](Log& log, Int n) { return forM(upTo(n), step(log)); }},
      {"sequence", [](Log& log, Int n) { return sequence(stepsOver<C>(log, n)); }},
      {"sequenceA", [](Log& log, Int n) { return sequenceA(stepsOver<C>(log, n)); }},
  };
  for (const auto& row : rows) {
    Log log;
    auto m = row.build(log, kElements);
    EXPECT_EQ(log.count, 0) << row.name;  // nothing runs before the computation does
    SCOPED_TRACE(row.name);
    expectDoubles(C::run(m), kElements);
    EXPECT_TRUE(log.inOrder);
    expectDoubles(C::run(m), kElements);  // the results of a second run are its own
    EXPECT_EQ(log.count, 2 * kElements);
  }
}
TYPED_TEST(Combinators, FoldM) {
  using C = TypeParam;
  Log log;
  auto m = foldM<typename C::Tag>([&log](Int acc, Int x) { return C::add(log, acc, x); }, Int(0), upTo(kElements));
  EXPECT_EQ(C::run(m), kElements * (kElements - 1));
  EXPECT_TRUE(log.inOrder);
  EXPECT_EQ(C::run(m), kElements * (kElements - 1));  // the accumulator starts afresh
}

// Other containers go through the same loops (here in the state transformer over IO): a
// map keeps its keys, a non-empty list its head, a zip list its shape.
TEST(CombinatorContainers, MapsNonEmptyListsAndZipLists) {
  using C = StateIOCase;
  Log log;
  auto step = [&log](Int x) { return C::step(log, x); };
  std::map<Int, Int> m;
  for (Int i = 0; i < kElements; ++i) m.emplace_hint(m.end(), 10 * i, i);
  const std::map<Int, Int> doubled = C::run(traverse(step, m));
  ASSERT_EQ(static_cast<Int>(doubled.size()), kElements);
  EXPECT_EQ(doubled.begin()->first, 0);
  EXPECT_EQ(doubled.rbegin()->first, 10 * (kElements - 1));
  EXPECT_EQ(doubled.rbegin()->second, 2 * (kElements - 1));
  EXPECT_TRUE(log.inOrder);
  C::run(mapM_(step, m));
  EXPECT_EQ(log.count, 2 * kElements);

  Log log2;
  std::vector<Int> tail = upTo(kElements);
  tail.erase(tail.begin());
  const NonEmpty<Int> ne = C::run(traverse([&log2](Int x) { return C::step(log2, x); }, NonEmpty<Int>(Int(0), tail)));
  EXPECT_EQ(ne.head, 0);
  ASSERT_EQ(static_cast<Int>(ne.tail.size()), kElements - 1);
  EXPECT_EQ(ne.tail.back(), 2 * (kElements - 1));
  EXPECT_EQ(log2.count, kElements);
  EXPECT_TRUE(log2.inOrder);

  Log log3;
  const ZipList<Int> z = C::run(
      traverse([&log3](Int x) { return C::step(log3, x); }, ZipList<Int>{upTo(kElements), std::nullopt}));
  expectDoubles(z.getZipList, kElements);
  EXPECT_TRUE(log3.inOrder);
}

// A failure stops the loop where an element-by-element chain stops: an exception in IO
// after the effects before it, a Left or a Nothing with no later element run.
TEST(CombinatorFailures, StopAtTheFirstFailure) {
  const Int last = kElements - 1;
  {
    Log log;
    auto failing = [&log, last](Int x) {
      return IO<Int>([&log, x, last]() -> Int {
        log.record(x);
        if (x == last - 1) throw std::runtime_error("element");
        return x;
      });
    };
    auto failingAdd = [&failing](Int, Int x) { return failing(x); };
    EXPECT_THROW(mapM_(failing, upTo(kElements)).run(), std::runtime_error);
    EXPECT_EQ(log.count, last);
    EXPECT_TRUE(log.inOrder);
    log = Log{};
    EXPECT_THROW(mapM(failing, upTo(kElements)).run(), std::runtime_error);
    EXPECT_EQ(log.count, last);
    log = Log{};
    EXPECT_THROW(foldM<IOTag>(failingAdd, Int(0), upTo(kElements)).run(), std::runtime_error);
    EXPECT_EQ(log.count, last);
    EXPECT_TRUE(log.inOrder);
  }
  {
    Log log;
    auto failing = [&log, last](Int x) {
      return ExceptT<String, IOTag, Int>{[&log, x, last]() {
        return IO<Either<String, Int>>([&log, x, last]() {
          log.record(x);
          return x == last - 1 ? Either<String, Int>::left(U"stopped") : Either<String, Int>::right(x);
        });
      }};
    };
    const auto r = runExceptT(mapM(failing, upTo(kElements))).run();
    ASSERT_TRUE(r.isLeft());
    EXPECT_TRUE(r.leftValue() == U"stopped");
    EXPECT_EQ(log.count, last);
    EXPECT_TRUE(log.inOrder);
  }
  {
    Log log;
    auto failing = [&log, last](Int acc, Int x) {
      return MaybeT<IOTag, Int>{[&log, acc, x, last]() {
        return IO<std::optional<Int>>([&log, acc, x, last]() {
          log.record(x);
          return x == last - 1 ? std::optional<Int>() : std::optional<Int>(acc + x);
        });
      }};
    };
    EXPECT_FALSE(runMaybeT(foldM<MaybeTTag<IOTag>>(failing, Int(0), upTo(kElements))).run().has_value());
    EXPECT_EQ(log.count, last);
    EXPECT_TRUE(log.inOrder);
  }
}

// mapM_ in IO holds its input and one step at a time, not a chain of a node per element.
TEST(CombinatorMemory, MapMUnderscoreInIOHoldsOneStepAtATime) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's quarantine holds freed memory";
#else
  constexpr Int n = 1'000'000;
  const std::vector<Int> xs = upTo(n);
  const std::size_t before = residentBytes();
  std::size_t peak = before;
  Int seen = 0;
  auto m = mapM_(
      [&](Int x) {
        return IO<Unit>([&, x] {
          if (x % 4096 == 0) peak = std::max(peak, residentBytes());
          ++seen;
          return Unit{};
        });
      },
      xs);
  peak = std::max(peak, residentBytes());
  m.run();
  EXPECT_EQ(seen, n);
  EXPECT_LT(peak - before, std::size_t(64) << 20);
#endif
}

}  // namespace
