// The combinators' loops over the state transformer, whose steps may be computations of the
// state alone (state, modify, gets, get, put, pure, a caller's function over Identity: run in
// place by the loop) or composed ones (bind, fmap, then: run through the base), mixed in one
// loop. Over the pure base and over IO, a million elements: each step sees the state the one
// before left, in element order, with its value where an element-by-element chain puts it;
// a loop run again starts afresh; a throwing step stops the loop with nothing after it run,
// and the effects of IO steps interleave with the state functions in element order.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <platform/Control/Monad.hpp>
#include <platform/Control/Monad/IO.hpp>
#include <platform/Control/Monad/Trans/State.hpp>
#include <platform/Data/Foldable.hpp>
#include <platform/Data/Functor/Identity.hpp>
#include <platform/Data/Traversable.hpp>

#include "depth_support.hpp"

namespace {
using namespace platform;

constexpr Int kElements = depth_test::kDeep;
constexpr Int kKinds = 6;

// Which elements' state functions ran: each must come after the one before.
struct Log {
  Int count = 0;
  Int last = -1;
  bool inOrder = true;
  void record(Int i) {
    if (i <= last) inOrder = false;
    last = i;
    ++count;
  }
};

// Sums and differences wrap (through unsigned), so a long loop's state never overflows.
Int plus(Int a, Int b) { return static_cast<Int>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b)); }
Int minus(Int a, Int b) { return static_cast<Int>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b)); }

// What step `kind` gives for input x from state s: (value, next state), and whether its
// function records its element.
std::pair<Int, Int> rule(Int kind, Int x, Int s) {
  switch (kind) {
    case 0: return {plus(s, x), plus(s, 1)};               // state
    case 1: return {plus(plus(s, s), x), s};               // fmap over get
    case 2: return {x, s};                                 // pure
    case 3: return {minus(x, s), plus(s, 3)};              // the caller's function of the state
    case 4: return {plus(s, x), minus(s, 1)};              // bind of get to a state
    default: return {plus(s, x) % 7, plus(s, x)};          // modify, then gets
  }
}
bool records(Int kind) { return kind != 2; }
std::vector<Int> upTo(Int n) {
  std::vector<Int> xs(static_cast<std::size_t>(n));
  for (Int i = 0; i < n; ++i) xs[static_cast<std::size_t>(i)] = i;
  return xs;
}

struct StateRow {
  using Tag = StateTTag<Int, IdentityTag>;
  template <class A>
  using M = State<Int, A>;
  template <class A>
  static std::pair<A, Int> run(const M<A>& m, Int s) {
    return runState(m, s);
  }
  static Identity<std::pair<Int, Int>> inner(std::pair<Int, Int> p) { return Identity<std::pair<Int, Int>>{p}; }
};
struct StateIORow {
  using Tag = StateTTag<Int, IOTag>;
  template <class A>
  using M = StateT<Int, IOTag, A>;
  template <class A>
  static std::pair<A, Int> run(const M<A>& m, Int s) {
    return runStateT(m, s).run();
  }
  static IO<std::pair<Int, Int>> inner(std::pair<Int, Int> p) {
    return IO<std::pair<Int, Int>>([p] { return p; });
  }
};

// Step of element i for input x, built the way `kind = i mod kKinds` says.
template <class R>
typename R::template M<Int> step(Log& log, Int i, Int x) {
  using T = typename R::Tag;
  switch (i % kKinds) {
    case 0:
      return state<T>([&log, i, x](Int s) {
        log.record(i);
        return std::pair<Int, Int>(rule(0, x, s));
      });
    case 1:
      return Functor<T>::fmap([&log, i, x](Int s) {
        log.record(i);
        return rule(1, x, s).first;
      }, get<T>());
    case 2:
      return Applicative<T>::pure(x);
    case 3:
      return typename R::template M<Int>([&log, i, x](Int s) {
        log.record(i);
        return R::inner(rule(3, x, s));
      });
    case 4:
      return Monad<T>::bind(get<T>(), [&log, i, x](Int s) {
        log.record(i);
        return state<T>([s, x](Int t) { return std::pair<Int, Int>(rule(4, x, s).first, minus(t, 1)); });
      });
    default:
      return Monad<T>::then(modify<T>([&log, i, x](Int s) {
        log.record(i);
        return plus(s, x);
      }), gets<T>([x](Int s) { return s % 7; }));
  }
}

// The same loop in plain C++: the values of every element (input i, or the accumulator plus
// i for the fold) and the final state.
struct Expected {
  std::vector<Int> values;
  Int foldValue = 0;
  Int state = 0;
  Int recorded = 0;
};
Expected simulate(Int n, Int s0, bool fold) {
  Expected e;
  Int s = s0, acc = 0;
  for (Int i = 0; i < n; ++i) {
    const auto [v, next] = rule(i % kKinds, fold ? plus(acc, i) : i, s);
    s = next;
    acc = v;
    if (!fold) e.values.push_back(v);
    if (records(i % kKinds)) ++e.recorded;
  }
  e.foldValue = acc;
  e.state = s;
  return e;
}

template <class R>
class StateLoops : public ::testing::Test {};
using Rows = ::testing::Types<StateRow, StateIORow>;
TYPED_TEST_SUITE(StateLoops, Rows);

// The combinators of the table, each a loop over the mixed steps of 0 … n-1, run from state
// 5 twice: the results are the plain loop's, the state functions run in element order, once
// per element and run.
TYPED_TEST(StateLoops, MixedStepsThreadTheState) {
  using R = TypeParam;
  using T = typename R::Tag;
  const Expected each = simulate(kElements, 5, false), folded = simulate(kElements, 5, true);
  struct Row {
    const char* name;
    std::function<std::pair<std::vector<Int>, Int>(Log&)> buildAndRun;
  };
  auto at = [](Log& log) { return [&log](Int i) { return step<R>(log, i, i); }; };
  const Row rows[] = {
      {"mapM",
       [&](Log& log) {
         auto m = mapM(at(log), upTo(kElements));
         return R::run(m, 5);
       }},
      {"sequence of held steps",
       [&](Log& log) {
         std::vector<typename R::template M<Int>> steps;
         for (Int i = 0; i < kElements; ++i) steps.push_back(step<R>(log, i, i));
         auto m = sequence(std::move(steps));
         return R::run(m, 5);
       }},
      {"mapM_",
       [&](Log& log) {
         auto m = mapM_(at(log), upTo(kElements));
         return std::pair<std::vector<Int>, Int>(each.values, R::run(m, 5).second);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (int run = 0; run < 2; ++run) {
      Log log;
      const auto [values, s] = row.buildAndRun(log);
      EXPECT_EQ(s, each.state);
      EXPECT_TRUE(values == each.values);
      EXPECT_EQ(log.count, each.recorded);
      EXPECT_TRUE(log.inOrder);
    }
  }
  Log log;
  auto m = foldM<T>([&log](Int acc, Int i) { return step<R>(log, i, plus(acc, i)); }, Int(0), upTo(kElements));
  for (int run = 0; run < 2; ++run) {  // the accumulator and the state start afresh
    const auto [v, s] = R::run(m, 5);
    EXPECT_EQ(v, folded.foldValue);
    EXPECT_EQ(s, folded.state);
  }
  EXPECT_EQ(log.count, 2 * folded.recorded);
}

// A state function that throws stops the loop: no later element's function runs, and the
// exception leaves the run as it was thrown.
TYPED_TEST(StateLoops, AThrowingStepStopsTheLoop) {
  using R = TypeParam;
  using T = typename R::Tag;
  const Int failing = kElements - 3;
  for (const Int kind : {Int(0), Int(3), Int(5)}) {  // state, the caller's function, modify
    SCOPED_TRACE(kind);
    Log log;
    auto m = mapM_(
        [&log, failing, kind](Int i) {
          if (i != failing) return step<R>(log, i, i);
          auto boom = [&log, i](Int) -> Int {
            log.record(i);
            throw std::runtime_error("step " + std::to_string(i));
          };
          if (kind == 0) return state<T>([boom](Int s) { return std::pair<Int, Int>(boom(s), s); });
          if (kind == 3) return typename R::template M<Int>([boom](Int s) { return R::inner({boom(s), s}); });
          return Monad<T>::then(modify<T>(boom), Applicative<T>::pure(Int(0)));
        },
        upTo(kElements));
    try {
      R::run(m, 0);
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "step " + std::to_string(failing));
    }
    EXPECT_EQ(log.last, failing);
    EXPECT_EQ(log.count, simulate(failing, 0, false).recorded + 1);
  }
}

// Over IO, lifted effects and the state functions of the steps between them come in element
// order, each step seeing the state the one before left.
TEST(StateIOLoops, EffectsAndStateFunctionsInterleaveInOrder) {
  using T = StateTTag<Int, IOTag>;
  std::vector<Int> trace;
  auto m = mapM(
      [&trace](Int i) {
        if (i % 2 == 0)
          return lift<T>(IO<Int>([&trace, i] {
            trace.push_back(i);
            return -i;
          }));
        return state<T>([&trace, i](Int s) {
          trace.push_back(i);
          return std::pair<Int, Int>(s, s + i);
        });
      },
      upTo(kElements));
  const auto [values, s] = runStateT(m, Int(0)).run();
  ASSERT_EQ(static_cast<Int>(trace.size()), kElements);
  Int expected = 0;
  for (Int i = 0; i < kElements; ++i) {
    if (trace[static_cast<std::size_t>(i)] != i) FAIL() << "effect " << i << " came as " << trace[static_cast<std::size_t>(i)];
    const Int v = values[static_cast<std::size_t>(i)];
    if (i % 2 == 0 ? v != -i : v != expected) FAIL() << "value " << i << " is " << v;
    if (i % 2 == 1) expected += i;
  }
  EXPECT_EQ(s, expected);
}

}  // namespace
