// The index-aware effectful operations over a computation type whose binds wait for the
// run (IO): a million elements in constant stack and linear time, the element actions
// run in visiting order (the right fold from the last), only when the result runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include <ordix/WithIndex.hpp>
#include <platform/Control/Monad/IO.hpp>
#include <platform/Data/Functor/Identity.hpp>
#include <platform/Control/Monad/Trans/Except.hpp>
#include <platform/Control/Monad/Trans/State.hpp>

#include "support.hpp"
#include <platform/tests/depth_support.hpp>

using namespace platform;
using ordix::Int;

namespace {

constexpr Int kElements = depth_test::kDeep;

std::vector<Int> upTo(Int n) {
  std::vector<Int> xs(static_cast<std::size_t>(n));
  std::iota(xs.begin(), xs.end(), Int{0});
  return xs;
}
Int sumOf(const std::vector<Int>& v) { return std::accumulate(v.begin(), v.end(), Int{0}); }

// An action that records its index when it runs and gives index + element.
auto recording(std::vector<Int>& log) {
  return [&log](Int i, Int a) {
    return IO<Int>([&log, i, a] {
      log.push_back(i);
      return i + a;
    });
  };
}

// The same in the state transformer over IO, built from its pure and fmap.
using StateIO = StateTTag<Int, IOTag>;
auto recordingInState(std::vector<Int>& log) {
  return [&log](Int i, Int a) {
    return Functor<StateIO>::fmap(
        [&log, i, a](Unit) {
          log.push_back(i);
          return i + a;
        },
        Applicative<StateIO>::pure(Unit{}));
  };
}
template <class A>
A runInState(const StateT<Int, IOTag, A>& m) {
  return runStateT(m, Int{0}).run().first;
}

struct DeepCase {
  const char* name;
  // Builds the computation over n elements, runs it and gives a checksum of its value.
  std::function<Int(std::vector<Int>& log, Int n)> run;
  Int expected;       // the checksum for kElements
  bool fromLast;      // the element actions run from the last index to the first
  Int indexScale;     // the index of element k is k * indexScale
};

TEST(DeepEffects, IndexedLoopsTraversalsAndFoldsRunInConstantStack) {
  const Int n = kElements;
  const Int sumIndexPlusElement = n * (n - 1);  // Σ (i + i)
  auto keyed = [](Int count) {
    std::map<Int, Int> m;
    for (Int k = 0; k < count; ++k) m.emplace_hint(m.end(), 2 * k, k);
    return m;
  };
  const DeepCase cases[] = {
      {"itraverse", [](std::vector<Int>& log, Int c) { return sumOf(ordix::itraverse(recording(log), upTo(c)).run()); },
       sumIndexPlusElement, false, 1},
      {"ifor", [](std::vector<Int>& log, Int c) { return sumOf(ordix::ifor(upTo(c), recording(log)).run()); },
       sumIndexPlusElement, false, 1},
      {"imapM", [](std::vector<Int>& log, Int c) { return sumOf(ordix::imapM(recording(log), upTo(c)).run()); },
       sumIndexPlusElement, false, 1},
      {"iforM", [](std::vector<Int>& log, Int c) { return sumOf(ordix::iforM(upTo(c), recording(log)).run()); },
       sumIndexPlusElement, false, 1},
      {"itraverse of a List",
       [](std::vector<Int>& log, Int c) {
         return sumOf(ordix::itraverse(recording(log), List<Int>::fromVector(upTo(c))).run().toVector());
       },
       sumIndexPlusElement, false, 1},
      {"itraverse of a NonEmpty",
       [](std::vector<Int>& log, Int c) {
         std::vector<Int> tail = upTo(c);
         tail.erase(tail.begin());
         const auto r = ordix::itraverse(recording(log), NonEmpty<Int>(Int{0}, tail)).run();
         return r.head + sumOf(r.tail);
       },
       sumIndexPlusElement, false, 1},
      {"itraverse of a map",
       [&keyed](std::vector<Int>& log, Int c) {
         Int s = 0;
         for (const auto& [k, v] : ordix::itraverse(recording(log), keyed(c)).run()) s += v - k;
         return s;  // Σ (2k + k) - 2k
       },
       n * (n - 1) / 2, false, 2},
      {"itraverse_", [](std::vector<Int>& log, Int c) { return (ordix::itraverse_(recording(log), upTo(c)).run(), Int{0}); },
       0, false, 1},
      {"ifor_", [](std::vector<Int>& log, Int c) { return (ordix::ifor_(upTo(c), recording(log)).run(), Int{0}); }, 0,
       false, 1},
      {"imapM_", [](std::vector<Int>& log, Int c) { return (ordix::imapM_(recording(log), upTo(c)).run(), Int{0}); },
       0, false, 1},
      {"iforM_ of a map",
       [&keyed](std::vector<Int>& log, Int c) { return (ordix::iforM_(keyed(c), recording(log)).run(), Int{0}); }, 0,
       false, 2},
      {"itraverse in StateT over IO",
       [](std::vector<Int>& log, Int c) { return sumOf(runInState(ordix::itraverse(recordingInState(log), upTo(c)))); },
       sumIndexPlusElement, false, 1},
      {"imapM_ in StateT over IO",
       [](std::vector<Int>& log, Int c) { return (runInState(ordix::imapM_(recordingInState(log), upTo(c))), Int{0}); },
       0, false, 1},
      {"ifoldrM in StateT over IO",
       [](std::vector<Int>& log, Int c) {
         auto step = [&log](Int i, Int a, Int acc) {
           return Functor<StateIO>::fmap([&log, i, a, acc](Unit) {
             log.push_back(i);
             return acc + i + a;
           }, Applicative<StateIO>::pure(Unit{}));
         };
         return runInState(ordix::ifoldrM(step, Int{0}, upTo(c)));
       },
       sumIndexPlusElement, true, 1},
      {"ifoldlM",
       [](std::vector<Int>& log, Int c) {
         auto step = [&log](Int i, Int acc, Int a) {
           return IO<Int>([&log, i, acc, a] {
             log.push_back(i);
             return acc + i + a;
           });
         };
         return ordix::ifoldlM(step, Int{0}, upTo(c)).run();
       },
       sumIndexPlusElement, false, 1},
      {"ifoldrM",
       [](std::vector<Int>& log, Int c) {
         auto step = [&log](Int i, Int a, Int acc) {
           return IO<Int>([&log, i, acc, a] {
             log.push_back(i);
             return acc + i + a;
           });
         };
         return ordix::ifoldrM(step, Int{0}, upTo(c)).run();
       },
       sumIndexPlusElement, true, 1},
  };
  for (const DeepCase& c : cases) {
    std::vector<Int> log;
    log.reserve(static_cast<std::size_t>(n));
    EXPECT_EQ(c.run(log, n), c.expected) << c.name;
    ASSERT_EQ(static_cast<Int>(log.size()), n) << c.name;
    bool inOrder = true;
    for (Int k = 0; k < n && inOrder; ++k)
      inOrder = log[static_cast<std::size_t>(k)] == (c.fromLast ? n - 1 - k : k) * c.indexScale;
    EXPECT_TRUE(inOrder) << c.name;
  }
}

// A failing step ends the loop: the later element actions never run.
TEST(DeepEffects, AFailureStopsTheIndexedLoops) {
  const Int n = kElements;
  std::vector<Int> log;
  auto failing = [&log, n](Int i, Int) {
    return ExceptT<String, IOTag, Int>{[&log, i, n]() {
      return IO<Either<String, Int>>([&log, i, n] {
        log.push_back(i);
        return i == n - 2 ? Either<String, Int>::left(U"stop") : Either<String, Int>::right(i);
      });
    }};
  };
  EXPECT_TRUE(runExceptT(ordix::imapM_(failing, upTo(n))).run().isLeft());
  EXPECT_EQ(static_cast<Int>(log.size()), n - 1);
  log.clear();
  EXPECT_THROW(ordix::itraverse(
                   [&log, n](Int i, Int) {
                     return IO<Int>([&log, i, n]() -> Int {
                       log.push_back(i);
                       if (i == n - 2) throw std::runtime_error("stop");
                       return i;
                     });
                   },
                   upTo(n))
                   .run(),
               std::runtime_error);
  EXPECT_EQ(static_cast<Int>(log.size()), n - 1);
}

// The counting applicative the default indexed traversal runs in: a million actions
// combined by a traversal, a sequencing or a left-nested chain number the elements in
// order when run (through the stack guard), and the gathered results move from step to
// step.
TEST(DeepEffects, AMillionCountingActionsNumberTheirElementsInOrder) {
  const depth_test::BoundScope roomy(std::size_t(2) << 30);
  using G = platform::IdentityTag;
  using Tag = ordix::IndexingTag<G>;
  const Int n = kElements;
  // The action of element x: the counter on entry plus x, the counter moved on by one.
  const auto counted = [](Int x) {
    return ordix::Indexing<G, Int>{[x](Int c) { return std::pair<Int, Identity<Int>>(c + 1, Identity<Int>{c + x}); }};
  };
  struct Case {
    const char* name;
    std::function<std::pair<Int, Int>()> run;  // the counter on exit, and the value
  };
  const Case cases[] = {
      {"traverse",
       [&] {
         auto [exit, v] = platform::traverse<Tag>(counted, upTo(n)).runIndexing(0);
         EXPECT_EQ(v.runIdentity[static_cast<std::size_t>(n / 2)], n);  // entered at n/2, plus n/2
         return std::pair(exit, v.runIdentity.back());
       }},
      {"traverse_", [&] { return std::pair(platform::traverse_<Tag>(counted, upTo(n)).runIndexing(0).first, 2 * (n - 1)); }},
      {"left-nested liftA2",
       [&] {
         auto m = Applicative<Tag>::pure(Int(0));
         for (Int i = 0; i < n; ++i) m = Applicative<Tag>::liftA2([](Int a, Int b) { return std::max(a, b); }, m, counted(i));
         auto [exit, v] = m.runIndexing(0);
         return std::pair(exit, v.runIdentity);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [exit, last] = c.run();
    EXPECT_EQ(exit, n);
    EXPECT_EQ(last, 2 * (n - 1));
  }
}

}  // namespace
