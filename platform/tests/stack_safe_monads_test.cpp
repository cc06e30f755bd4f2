// The quotation computation Q and the functions of the reader computation type run chains of
// any length and association (the combinators' loops, left-nested binds run twice, a user's
// recursion through bind, chains of maps and combinations, nested handlers) in constant
// stack and linear time, keep their results and fresh names at that depth, and free an unrun
// chain with a loop; and a traversal into each strict applicative that gathers its results
// into one value never copies what earlier steps gathered.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <platform/Control/Applicative/Backwards.hpp>
#include <platform/Control/Monad.hpp>
#include <platform/Data/Complex.hpp>
#include <platform/Data/Foldable.hpp>
#include <platform/Data/Functor/Compose.hpp>
#include <platform/Data/Functor/Identity.hpp>
#include <platform/Data/Functor/Product.hpp>
#include <platform/Data/Functor/Reverse.hpp>
#include <platform/Data/Monoid.hpp>
#include <platform/Data/Seq.hpp>
#include <platform/Data/Traversable.hpp>
#include <platform/Data/Tree.hpp>
#include <platform/Language/Reflect/Q.hpp>
#include "depth_support.hpp"

namespace {
using namespace platform;

// Sets the length of every chain and input here. The sums below multiply it by a neighbour, so kN
// * (kN + 1) has to fit in a long; an overflow in the constant kTriangle would not compile.
constexpr long kN = depth_test::kDeep;
// 0 + 1 + … + (kN - 1).
constexpr long kTriangle = kN * (kN - 1) / 2;

// Gives 0 … n-1, empty for n = 0. A negative n would turn into a huge size in the cast.
std::vector<long> upTo(long n) {
  std::vector<long> xs(static_cast<std::size_t>(n));
  std::iota(xs.begin(), xs.end(), 0L);
  return xs;
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and must be unique within its table.
struct Case {
  const char* name;
  std::function<void()> check;
};
// One fixture serves all three tables. The prefix given at each instantiation keeps equal names
// apart, such as RecursionThroughBind under both Q and Reader.
class Deep : public ::testing::TestWithParam<Case> {};
TEST_P(Deep, RunsAtDepth) { GetParam().check(); }
std::string caseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

// ---- Q ----
Q<long> qSumDown(long n, long acc) {
  if (n == 0) return Q<long>::pure(acc);
  // The recursive call sits inside the continuation, so building returns after one bind and the
  // next level is made only during the run. From qSumDown(3, 0) the accumulator goes 0, 3, 5, 6,
  // and n = 0 then gives 6.
  return Q<long>::pure(n).bind([n, acc](long x) { return qSumDown(n - 1, acc + x); });
}
// Each pass makes the whole chain so far the left operand of a new bind, so the starting 0 lies
// under n binds and a run must get down to it before any continuation can act. The result is n, as
// each continuation adds 1.
Q<long> qLeftChain(long n) {
  Q<long> q = Q<long>::pure(0);
  for (long i = 0; i < n; ++i) q = q.bind([](long a) { return Q<long>::pure(a + 1); });
  return q;
}

const std::vector<Case> qCases = {
    {"MapMGathersInOrder",
     [] {
       auto v = runQ(mapM<QTag>([](long x) { return Q<long>::pure(2 * x); }, upTo(kN)));
       // An ASSERT, since front and back need a non-empty vector; on failure it leaves the case
       // here.
       ASSERT_EQ(static_cast<long>(v.size()), kN);
       EXPECT_EQ(v.front(), 0);
       EXPECT_EQ(v.back(), 2 * (kN - 1));
     }},
    {"MapMUnderscoreRunsEachEffectOnce",
     [] {
       // Sums the elements instead of counting them, so a step run twice or left out changes the
       // total for any element but 0.
       long seen = 0;
       runQ(mapM_<QTag>(
           [&seen](long x) {
             return Q<Unit>([&seen, x](QContext&) {
               seen += x;
               return Unit{};
             });
           },
           upTo(kN)));
       EXPECT_EQ(seen, kTriangle);
     }},
    {"FoldMThreadsTheAccumulator",
     [] { EXPECT_EQ(runQ(foldM<QTag>([](long a, long x) { return Q<long>::pure(a + x); }, 0L, upTo(kN))), kTriangle); }},
    {"LeftNestedBindsRunTwice",
     [] {
       // The same object is run twice: the first run must leave the chain whole for the second to
       // give kN again.
       Q<long> q = qLeftChain(kN);
       EXPECT_EQ(runQ(q), kN);
       EXPECT_EQ(runQ(q), kN);
     }},
    {"RecursionThroughBind", [] { EXPECT_EQ(runQ(qSumDown(kN, 0)), kN * (kN + 1) / 2); }},
    {"ChainOfMapsAndCombinations",
     [] {
       Q<long> q = Q<long>::pure(0);
       // Even steps wrap the chain in a map and odd steps combine it with a pure 1. Both add 1, so
       // the result is kN for any mix of the two.
       for (long i = 0; i < kN; ++i)
         q = i % 2 == 0 ? q.fmap([](long a) { return a + 1; })
                        : Applicative<QTag>::liftA2([](long a, long b) { return a + b; }, q, Q<long>::pure(1L));
       EXPECT_EQ(runQ(q), kN);
     }},
    {"UnrunChainIsFreed", [] { Q<long> q = qLeftChain(kN); }},
    {"FreshNamesAlongAChainAreDistinctAndCounted",
     [] {
       // The context is held here, not left to runQ, so that its counter can be read after the run
       // and used again by a second one.
       QContext context;
       Q<Name> q = newName(std::string_view("x"));
       for (long i = 0; i < kN; ++i) q = q.bind([](Name) { return newName(std::string_view("x")); });
       Name last = runQ(q, context);
       // The chain makes kN + 1 names, the starting one and one for each bind. With kN = 3 that is
       // 4 names, and the next unique is expected to be 5.
       EXPECT_EQ(context.freshUnique(), static_cast<std::uint64_t>(kN) + 2);
       // The second run uses the same context, whose counter has moved on, so its last name must
       // differ although the text is again x.
       EXPECT_NE(last, runQ(q, context));
     }},
    {"NestedRecoversHandTheFailureToTheInnermost",
     [] {
       Q<long> q = fail<long>(String(U"deep"));
       for (long i = 0; i < kN; ++i) q = recover(Q<long>::pure(i + 1), q.fmap([](long a) { return a + 1; }));
       // The innermost handler's 1, raised by every outer body; an exception handed on past
       // a handler would have reached this one instead.
       EXPECT_EQ(runQ(q), kN);
     }},
};
INSTANTIATE_TEST_SUITE_P(Q, Deep, ::testing::ValuesIn(qCases), caseName);

// ---- Functions of the reader computation type ----
using Fn = std::function<long(long)>;
using FT = FunctionTag<long>;
Fn readerSumDown(long n, long acc) {
  // Here n only counts the steps; what each step adds is the argument, read afresh by the identity
  // function. For readerSumDown(2, 0) applied to 3 the accumulator goes 0, 3, 6.
  if (n == 0) return Applicative<FT>::pure(acc);
  return Monad<FT>::bind(Fn([](long env) { return env; }), [n, acc](long x) { return readerSumDown(n - 1, acc + x); });
}
// Nests to the left like the Q chain, but each step adds the argument instead of 1, so the result
// is n times the argument: n = 3 applied to 2 gives 0, 2, 4, 6.
Fn readerLeftChain(long n) {
  Fn f = Applicative<FT>::pure(0L);
  for (long i = 0; i < n; ++i) f = Monad<FT>::bind(f, [](long a) { return Fn([a](long env) { return a + env; }); });
  return f;
}

const std::vector<Case> readerCases = {
    {"MapMReadsTheArgumentAtEveryStep",
     [] {
       auto f = mapM<FT>([](long x) { return Fn([x](long env) { return x + env; }); }, upTo(kN));
       auto v = f(5);
       ASSERT_EQ(static_cast<long>(v.size()), kN);
       EXPECT_EQ(v.front(), 5);
       EXPECT_EQ(v.back(), kN + 4);
       // A second application with another argument: the last element is kN - 1 + 0, with nothing
       // left over from the 5.
       EXPECT_EQ(f(0).back(), kN - 1);
     }},
    {"MapMUnderscore",
     [] {
       // The count goes up inside the returned function, so it tells how many steps were applied,
       // not how many were built.
       long calls = 0;
       auto f = mapM_<FT>(
           [&calls](long) {
             return std::function<Unit(long)>([&calls](long) {
               ++calls;
               return Unit{};
             });
           },
           upTo(kN));
       f(1);
       EXPECT_EQ(calls, kN);
     }},
    {"FoldM",
     [] {
       // Each step adds x times the argument, which therefore factors out of the sum: over 0 … 3
       // with argument 2 it is 0 + 2 + 4 + 6 = 12, twice the triangle 6.
       auto f = foldM<FT>([](long a, long x) { return Fn([a, x](long env) { return a + x * env; }); }, 0L, upTo(kN));
       EXPECT_EQ(f(2), 2 * kTriangle);
     }},
    {"SequenceA",
     [] {
       std::vector<Fn> fs;
       for (long i = 0; i < kN; ++i) fs.push_back(Fn([i](long env) { return i * env; }));
       EXPECT_EQ(sequenceA<FT>(fs)(3).back(), 3 * (kN - 1));
     }},
    {"LeftNestedBindsAppliedTwice",
     [] {
       Fn f = readerLeftChain(kN);
       EXPECT_EQ(f(1), kN);
       EXPECT_EQ(f(2), 2 * kN);
     }},
    {"RecursionThroughBind", [] { EXPECT_EQ(readerSumDown(kN, 0)(3), 3 * kN); }},
    {"ChainOfMapsAndCombinations",
     [] {
       // The chain starts from the argument itself; even steps add 1 and odd steps add the
       // argument again. With 4 steps and argument 2 the values are 2, 3, 5, 6, 8. The expected
       // value counts kN / 2 steps of each kind, so kN must be even.
       Fn f = Fn([](long env) { return env; });
       for (long i = 0; i < kN; ++i)
         f = i % 2 == 0 ? Functor<FT>::fmap([](long a) { return a + 1; }, f)
                        : Applicative<FT>::liftA2([](long a, long b) { return a + b; }, f, Fn([](long env) { return env; }));
       EXPECT_EQ(f(2), 2 + kN / 2 + 2 * (kN / 2));
     }},
    {"CopiesShareTheChain",
     [] {
       Fn f = readerLeftChain(kN);
       // Copying a std::function copies its target, so 64 copies of a chain this long stay cheap
       // only if the target refers to the chain instead of holding all of it.
       std::vector<Fn> copies(64, f);
       EXPECT_EQ(copies.back()(1), kN);
     }},
    {"UnappliedChainIsFreed", [] { Fn f = readerLeftChain(kN); }},
};
INSTANTIATE_TEST_SUITE_P(Reader, Deep, ::testing::ValuesIn(readerCases), caseName);

// ---- Traversals into the strict applicatives that gather their results ----
// mapM<G>(mk, 0..kN-1) and sequenceA<G> of the same computations, each giving one
// structure whose values `values` reads back as a vector.
template <class G, class Mk, class Values>
Case gathering(const char* name, Mk mk, Values values) {
  // Captures mk and values by copy, because the check runs long after the call to gathering has
  // returned.
  return {name, [mk, values] {
            // A failed ASSERT in this lambda leaves only the lambda, so the sequenceA result is
            // still checked when the mapM one has the wrong size.
            auto check = [&](const auto& r) {
              std::vector<long> v = values(r);
              ASSERT_EQ(static_cast<long>(v.size()), kN);
              EXPECT_EQ(v.front(), 0);
              EXPECT_EQ(v.back(), kN - 1);
            };
            const std::vector<long> xs = upTo(kN);
            check(mapM<G>(mk, xs));
            // Takes the element type from what mk returns; the call inside decltype is never
            // executed.
            std::vector<decltype(mk(0L))> ms;
            ms.reserve(xs.size());
            for (long x : xs) ms.push_back(mk(x));
            check(sequenceA<G>(ms));
          }};
}
using ML = std::optional<long>;
using Sum = monoid::Sum<long>;

// Each computation holds exactly one value, so the combined structure also holds one, however many
// steps there are. In the vector applicative the sizes multiply: with two values a step, kN steps
// would give 2 to the power kN results.
const std::vector<Case> gatheringCases = {
    gathering<VectorTag>(
        "Vector", [](long x) { return std::vector<long>{x}; },
        [](const std::vector<std::vector<long>>& r) { return r.at(0); }),
    gathering<NonEmptyTag>(
        "NonEmpty", [](long x) { return NonEmpty<long>(x); }, [](const NonEmpty<std::vector<long>>& r) { return r.head; }),
    gathering<SeqTag>(
        "Seq", [](long x) { return Seq<long>::singleton(x); },
        [](const Seq<std::vector<long>>& r) { return r.index(0); }),
    gathering<TreeTag>(
        "Tree", [](long x) { return Tree<long>(x); }, [](const Tree<std::vector<long>>& r) { return r.rootLabel; }),
    gathering<ZipListTag>(
        "ZipList", [](long x) { return ZipList<long>{{x}, std::nullopt}; },
        [](const ZipList<std::vector<long>>& r) { return r.getZipList.at(0); }),
    gathering<ComplexTag>(
        "Complex", [](long x) { return Complex<long>{x, x}; },
        [](const Complex<std::vector<long>>& r) { return r.imagPart; }),
    gathering<PairTag<Sum>>(
        "WriterPair", [](long x) { return std::pair<Sum, long>(Sum{1}, x); },
        [](const std::pair<Sum, std::vector<long>>& r) {
          // Each step contributes Sum{1}, so the first half counts the steps combined while the
          // second gathers the values. This is checked for mapM and for sequenceA, as both results
          // pass through here.
          EXPECT_EQ(r.first.getSum, kN);
          return r.second;
        }),
    gathering<ComposeTag<MaybeTag, MaybeTag>>(
        "ComposeOfOptionals", [](long x) { return Compose<MaybeTag, MaybeTag, long>{std::optional<ML>(ML(x))}; },
        [](const Compose<MaybeTag, MaybeTag, std::vector<long>>& r) { return r.getCompose.value().value(); }),
    gathering<ReverseTag<MaybeTag>>(
        "ReverseOfOptional", [](long x) { return Reverse<MaybeTag, long>{ML(x)}; },
        [](const Reverse<MaybeTag, std::vector<long>>& r) { return r.getReverse.value(); }),
    gathering<ProductTag<MaybeTag, IdentityTag>>(
        "ProductOfOptionalAndIdentity",
        [](long x) { return functor::Product<MaybeTag, IdentityTag, long>{ML(x), Identity<long>{x}}; },
        [](const functor::Product<MaybeTag, IdentityTag, std::vector<long>>& r) {
          // Both halves are built from the same x but gathered separately, so they must come out
          // equal; only one of them is then handed back for the common checks.
          EXPECT_EQ(r.second.runIdentity, r.first.value());
          return r.second.runIdentity;
        }),
};
INSTANTIATE_TEST_SUITE_P(Gathering, Deep, ::testing::ValuesIn(gatheringCases), caseName);

}  // namespace
