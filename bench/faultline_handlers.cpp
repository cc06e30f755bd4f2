// Handlers and brackets of the input/output world in the run loop.
//
// A flat loop of n steps, each inside a catch (every seventh step throwing, its handler
// counting), against the raw loop: the same steps as plain calls, each in a C++ try block. A
// flat loop of n steps each inside finally, against the raw loop with a clean-up after each
// step on both paths. And a catch nested n deep around one throwing step, every handler
// raising the next exception, against the raw recursion of n nested try blocks (run on a
// thread whose stack holds the whole depth).
//
// The pure catch transformer (over Identity, run on the run loop): a flat loop of n steps
// each inside a catch, a left-nested chain of n binds, and a catch nested n deep, each at
// 10^3, 10^4 and 10^6 (the cost of a step should not grow with n), against plain C++ loops over the
// same Either values.
#include <benchmark/benchmark.h>

#include "support/BigStack.hpp"
#include "support/Times.hpp"

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include <faultline/Control/Monad/Catch.hpp>
#include <faultline/Control/Monad/Catch/Pure.hpp>
#include <platform/Data/Foldable.hpp>

using namespace faultline;

namespace {

const CallStack cs;

class BoomE final : public platform::ExceptionBase<BoomE> {
 public:
  explicit BoomE(int n) : n_(n) {}
  int n() const noexcept { return n_; }
  void showsPrec(int, String& out) const override { out += U"BoomE"; }

 private:
  int n_;
};

// The time of one step (or level) of an iteration of n of them.
void perUnit(benchmark::State& state, const char* name, std::int64_t n) {
  state.counters[name] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

[[gnu::noinline]] void step(std::int64_t i, std::int64_t* sum) {
  if (i % 7 == 0) throw BoomE(1);
  *sum += i;
}

void BM_CatchLoop(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  std::int64_t sum = 0, caught = 0;
  std::vector<std::int64_t> xs(n);
  for (std::int64_t i = 0; i < n; ++i) xs[i] = i + 1;
  auto loop = platform::mapM_(
      [&](std::int64_t i) {
        return catch_<BoomE>(cs, IO<Unit>([i, &sum] {
                               step(i, &sum);
                               return Unit{};
                             }),
                             [&caught](const BoomE&) { return IO<Unit>([&caught] {
                               ++caught;
                               return Unit{};
                             }); });
      },
      xs);
  for (auto _ : state) loop.run();
  benchmark::DoNotOptimize(sum);
  if (caught != n / 7 * static_cast<std::int64_t>(state.iterations())) throw std::logic_error("wrong count");
  perUnit(state, "ns_per_step", n);
}
BENCHMARK(BM_CatchLoop)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_RawTryLoop(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  std::int64_t sum = 0, caught = 0;
  for (auto _ : state) {
    for (std::int64_t i = 1; i <= n; ++i) {
      try {
        step(i, &sum);
      } catch (const BoomE&) {
        ++caught;
      }
    }
  }
  benchmark::DoNotOptimize(sum);
  benchmark::DoNotOptimize(caught);
  perUnit(state, "ns_per_step", n);
}
BENCHMARK(BM_RawTryLoop)->Arg(1000000)->Unit(benchmark::kMillisecond);

[[gnu::noinline]] void plainStep(std::int64_t i, std::int64_t* sum) { *sum += i; }

void BM_FinallyLoop(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  std::int64_t sum = 0, cleanups = 0;
  std::vector<std::int64_t> xs(n, 1);
  auto loop = platform::mapM_(
      [&](std::int64_t i) {
        return finally(cs, IO<Unit>([i, &sum] {
                         plainStep(i, &sum);
                         return Unit{};
                       }),
                       IO<Unit>([&cleanups] {
                         ++cleanups;
                         return Unit{};
                       }));
      },
      xs);
  for (auto _ : state) loop.run();
  benchmark::DoNotOptimize(sum);
  benchmark::DoNotOptimize(cleanups);
  perUnit(state, "ns_per_step", n);
}
BENCHMARK(BM_FinallyLoop)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_RawCleanupLoop(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  std::int64_t sum = 0, cleanups = 0;
  for (auto _ : state) {
    for (std::int64_t i = 0; i < n; ++i) {
      try {
        plainStep(1, &sum);
      } catch (...) {
        ++cleanups;
        throw;
      }
      ++cleanups;
    }
  }
  benchmark::DoNotOptimize(sum);
  benchmark::DoNotOptimize(cleanups);
  perUnit(state, "ns_per_step", n);
}
BENCHMARK(BM_RawCleanupLoop)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_NestedCatch(benchmark::State& state) {
  const std::int64_t depth = state.range(0);
  IO<int> io = IO<int>([]() -> int { throw BoomE(0); });
  for (std::int64_t i = 0; i < depth; ++i)
    io = catch_<BoomE>(cs, std::move(io), [](const BoomE& b) { return IO<int>([k = b.n() + 1]() -> int { throw BoomE(k); }); });
  io = catch_<BoomE>(cs, std::move(io), [](const BoomE& b) { return platform::Applicative<platform::IOTag>::pure(b.n()); });
  for (auto _ : state) {
    int r = io.run();
    if (r != depth) throw std::logic_error("wrong depth");
  }
  perUnit(state, "ns_per_level", depth);
}
BENCHMARK(BM_NestedCatch)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

[[gnu::noinline]] int nestedTry(std::int64_t level) {
  if (level == 0) throw BoomE(0);
  try {
    return nestedTry(level - 1);
  } catch (const BoomE& b) {
    throw BoomE(b.n() + 1);
  }
}

void BM_RawNestedTry(benchmark::State& state) {
  const std::int64_t depth = state.range(0);
  strata_bench::onBigStack([&] {
    for (auto _ : state) {
      int r = -1;
      try {
        nestedTry(depth);
      } catch (const BoomE& b) {
        r = b.n();
      }
      if (r != depth) throw std::logic_error("wrong depth");
    }
  });
  perUnit(state, "ns_per_level", depth);
}
BENCHMARK(BM_RawNestedTry)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// ---- The pure catch transformer ----
using PT = CatchTTag<platform::IdentityTag>;
using PureUnit = Either<SomeException, Unit>;

Catch<Unit> pureUnit() { return platform::Applicative<PT>::pure(Unit{}); }

void BM_PureCatchLoop(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  std::int64_t caught = 0;
  std::vector<std::int64_t> xs(n);
  for (std::int64_t i = 0; i < n; ++i) xs[i] = i + 1;
  auto loop = platform::mapM_(
      [&caught](std::int64_t i) {
        Catch<Unit> body = i % 7 == 0 ? MonadThrow<PT>::throwM<Unit>(cs, BoomE(1)) : pureUnit();
        return catch_<BoomE>(cs, body, [&caught](const BoomE&) {
          ++caught;
          return pureUnit();
        });
      },
      xs);
  for (auto _ : state) benchmark::DoNotOptimize(runCatch(loop));
  if (caught != n / 7 * static_cast<std::int64_t>(state.iterations())) throw std::logic_error("wrong count");
  perUnit(state, "ns_per_step", n);
}
BENCHMARK(BM_PureCatchLoop)->Arg(1000)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same steps as Either values in a plain loop, each Left looked at and handled.
[[gnu::noinline]] PureUnit eitherStep(std::int64_t i, const SomeException& boom) {
  return i % 7 == 0 ? PureUnit::left(boom) : PureUnit::right(Unit{});
}
void BM_RawEitherLoop(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  const SomeException boom = platform::toException(BoomE(1));
  std::int64_t caught = 0;
  for (auto _ : state) {
    for (std::int64_t i = 1; i <= n; ++i) {
      PureUnit e = eitherStep(i, boom);
      if (e.isLeft() && platform::fromException<BoomE>(e.leftValue())) ++caught;
    }
  }
  benchmark::DoNotOptimize(caught);
  perUnit(state, "ns_per_step", n);
}
BENCHMARK(BM_RawEitherLoop)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_PureLeftChain(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  Catch<std::int64_t> chain = platform::Applicative<PT>::pure(std::int64_t{0});
  for (std::int64_t i = 0; i < n; ++i)
    chain = platform::Monad<PT>::bind(chain, [](std::int64_t x) { return platform::Applicative<PT>::pure(x + 1); });
  for (auto _ : state)
    if (runCatch(chain).rightValue() != n) throw std::logic_error("wrong sum");
  perUnit(state, "ns_per_bind", n);
}
BENCHMARK(BM_PureLeftChain)->Arg(1000)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_PureNestedCatch(benchmark::State& state) {
  const std::int64_t depth = state.range(0);
  Catch<int> c = MonadThrow<PT>::throwM<int>(cs, BoomE(0));
  for (std::int64_t i = 0; i < depth; ++i)
    c = catch_<BoomE>(cs, c, [](const BoomE& b) { return MonadThrow<PT>::throwM<int>(cs, BoomE(b.n() + 1)); });
  c = catch_<BoomE>(cs, c, [](const BoomE& b) { return platform::Applicative<PT>::pure(b.n()); });
  for (auto _ : state)
    if (runCatch(c).rightValue() != depth) throw std::logic_error("wrong depth");
  perUnit(state, "ns_per_level", depth);
}
BENCHMARK(BM_PureNestedCatch)->Arg(1000)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Each level as a plain loop: the Left looked at and the next one made.
void BM_RawEitherNested(benchmark::State& state) {
  const std::int64_t depth = state.range(0);
  for (auto _ : state) {
    Either<SomeException, int> e = Either<SomeException, int>::left(platform::toException(BoomE(0)));
    for (std::int64_t i = 0; i < depth; ++i) {
      auto b = platform::fromException<BoomE>(e.leftValue());
      e = Either<SomeException, int>::left(platform::toException(BoomE(b->n() + 1)));
    }
    if (platform::fromException<BoomE>(e.leftValue())->n() != depth) throw std::logic_error("wrong depth");
  }
  perUnit(state, "ns_per_level", depth);
}
BENCHMARK(BM_RawEitherNested)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    t.line("catch per step / raw try per step, 10^6 steps", "BM_CatchLoop/1000000", "BM_RawTryLoop/1000000");
    t.line("finally per step / raw clean-up per step, 10^6 steps", "BM_FinallyLoop/1000000", "BM_RawCleanupLoop/1000000");
    t.line("nested catch / nested try, 10^3 levels", "BM_NestedCatch/1000", "BM_RawNestedTry/1000");
    t.line("nested catch / nested try, 10^6 levels", "BM_NestedCatch/1000000", "BM_RawNestedTry/1000000");
    t.line("pure catch loop / raw Either loop, 10^6 steps", "BM_PureCatchLoop/1000000", "BM_RawEitherLoop/1000000");
    t.line("pure nested catch / raw Either loop, 10^6 levels", "BM_PureNestedCatch/1000000", "BM_RawEitherNested/1000000");
    // The cost of one step at 10^6 over its cost at 10^3 (1 when linear).
    const auto growth = [&t](const char* label, const char* name) {
      const double small = t[std::string(name) + "/1000"], big = t[std::string(name) + "/1000000"];
      if (small > 0 && big > 0) std::printf("  %-48s %.2f\n", label, big / (1000 * small));
    };
    growth("pure catch loop, per step 10^6 / 10^3", "BM_PureCatchLoop");
    growth("pure left-nested binds, per bind 10^6 / 10^3", "BM_PureLeftChain");
    growth("pure nested catch, per level 10^6 / 10^3", "BM_PureNestedCatch");
  });
}
