// Comonad fixed points over deferred values, knot-tying, the arrow classes over plain
// functions and co-Kleisli arrows, and the type representations of the transformers.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <contexo/Control/Comonad.hpp>
#include <contexo/Control/Comonad/Trans/Env.hpp>
#include <contexo/Control/Comonad/Trans/Store.hpp>
#include <contexo/Control/Comonad/Trans/Traced.hpp>
#include <platform/Control/Arrow.hpp>
#include <platform/Data/Lazy/Knot.hpp>
#include <platform/System/StackGuard.hpp>

using platform::Either;
using platform::Identity;
using platform::IdentityTag;
using platform::Lazy;
using platform::NonEmpty;
using platform::NonEmptyTag;
using platform::NonTermination;

namespace {
template <class A>
Identity<A> I(A a) {
  return Identity<A>{std::move(a)};
}

// A stream that may refer back to itself: a head and a deferred tail.
struct Stream {
  int head;
  Lazy<Stream> tail;
};
std::vector<int> takeStream(const Stream& s, int n) {
  std::vector<int> out;
  const Stream* at = &s;
  for (int i = 0; i < n; ++i) {
    out.push_back(at->head);
    if (i + 1 < n) at = &at->tail.force();
  }
  return out;
}
}  // namespace

// ---- knot ----

TEST(Knot, ASelfReferentialValueIsBuiltOnDemandAndFreed) {
  // ones = 1 : ones, kept as a back reference: no reference cycle (the leak checker of the
  // sanitizer build sees every cell freed).
  Lazy<Stream> ones = platform::knot<Stream>([](const Lazy<Stream>& self) { return Stream{1, self}; });
  EXPECT_EQ(takeStream(ones.force(), 5), (std::vector<int>{1, 1, 1, 1, 1}));
  // A handle taken out of the value outlives the knot and still gives the same stream.
  Lazy<Stream> tail = ones.force().tail;
  ones = Lazy<Stream>::ready(Stream{0, tail});
  EXPECT_EQ(takeStream(tail.force(), 3), (std::vector<int>{1, 1, 1}));
}

TEST(Knot, AValueThatNeedsItselfHasNoValue) {
  Lazy<int> loop = platform::knot<int>([](const Lazy<int>& self) { return self.force() + 1; });
  EXPECT_THROW(loop.force(), NonTermination);
  EXPECT_THROW(loop.force(), NonTermination);  // the failure is kept
}

// ---- wfix, cfix, kfix ----

TEST(ComonadFix, ConstantFunctionsOverIdentity) {
  auto r = contexo::cfix<IdentityTag, int>([](const Identity<Lazy<int>>&) { return 7; });
  EXPECT_EQ(r.runIdentity.force(), 7);
  contexo::FixFn<IdentityTag, int> seven = [](const Identity<Lazy<int>>&) { return 7; };
  EXPECT_EQ(contexo::wfix(I(seven)), 7);
  EXPECT_EQ(contexo::kfix(I(seven)).runIdentity.force(), 7);
}

TEST(ComonadFix, CfixOverIdentityTiesAStreamAndDetectsSelfNeed) {
  // r = extend f r, f giving a stream whose tail is the focus of r itself.
  auto r = contexo::cfix<IdentityTag, Stream>([](const Identity<Lazy<Stream>>& self) { return Stream{2, self.runIdentity}; });
  EXPECT_EQ(takeStream(r.runIdentity.force(), 4), (std::vector<int>{2, 2, 2, 2}));
  auto bad = contexo::cfix<IdentityTag, int>([](const Identity<Lazy<int>>& self) { return self.runIdentity.force(); });
  EXPECT_THROW(bad.runIdentity.force(), NonTermination);
  auto badK = contexo::kfix(I(contexo::FixFn<IdentityTag, int>([](const Identity<Lazy<int>>& s) { return 1 + s.runIdentity.force(); })));
  EXPECT_THROW(badK.runIdentity.force(), NonTermination);
}

// A position whose function needs its own value has no value: wfix builds fresh cells at
// every level, so the recursion ends at the stack bound, promptly, with an error. The bound
// is lowered here because unwinding is slow under the address sanitizer; the time to the
// error at the default bound is a benchmark of its own.
template <class F>
void endsPromptlyWithAnError(F f) {
  struct LowBound {
    std::size_t old = platform::stackBound();
    LowBound() { platform::setStackBound(std::size_t(16) << 20); }
    ~LowBound() { platform::setStackBound(old); }
  } low;
  const auto start = std::chrono::steady_clock::now();
  bool failed = false;
  try {
    f();
  } catch (const platform::StackOverflow&) {
    failed = true;
  } catch (const NonTermination&) {
    failed = true;
  }
  EXPECT_TRUE(failed);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 20.0);
}

TEST(ComonadFix, APositionThatNeedsItselfEndsWithAnError) {
  contexo::FixFn<IdentityTag, int> self = [](const Identity<Lazy<int>>& s) { return s.runIdentity.force() + 1; };
  endsPromptlyWithAnError([&] { contexo::wfix(I(self)); });
  // The same over a non-empty list, where the focus reads itself through the structure.
  using F = contexo::FixFn<NonEmptyTag, int>;
  const F head = [](const NonEmpty<Lazy<int>>& rest) { return rest[0].force(); };
  endsPromptlyWithAnError([&] { contexo::wfix(NonEmpty<F>(head, {head})); });
  // A co-Kleisli loop whose arrow forces its own feedback to build its output.
  using In = std::pair<int, Lazy<int>>;
  using Out = std::pair<Lazy<int>, Lazy<int>>;
  contexo::Cokleisli<IdentityTag, In, Out> needsFeedback{[](const Identity<In>& w) {
    const int fed = w.runIdentity.second.force();
    return Out(Lazy<int>::ready(fed), Lazy<int>::ready(fed + 1));
  }};
  endsPromptlyWithAnError([&] { contexo::loop(needsFeedback)(I(6)).force(); });
  // The thread carries on: a loop that does not need its feedback still runs.
  contexo::Cokleisli<IdentityTag, In, Out> swap{[](const Identity<In>& w) { return Out(w.runIdentity.second, Lazy<int>::ready(w.runIdentity.first)); }};
  EXPECT_EQ(contexo::loop(swap)(I(6)).force(), 6);
}

TEST(ComonadFix, WfixOverNonEmptyReadsLaterPositions) {
  // Each position counts the positions from it to the end, reading the next one's result.
  using F = contexo::FixFn<NonEmptyTag, int>;
  const F step = [](const NonEmpty<Lazy<int>>& rest) { return rest.size() == 1 ? 1 : 1 + rest[1].force(); };
  EXPECT_EQ(contexo::wfix(NonEmpty<F>(step, {step, step, step})), 4);
  // The result at a position is computed only when a function asks for it.
  int calls = 0;
  const F counted = [&calls](const NonEmpty<Lazy<int>>&) { return ++calls, 5; };
  const F head = [](const NonEmpty<Lazy<int>>& rest) { return 10 + rest[2].force(); };
  EXPECT_EQ(contexo::wfix(NonEmpty<F>(head, {counted, counted})), 15);
  EXPECT_EQ(calls, 1);
}

TEST(ComonadFix, WfixOverAStoreEvaluatesASpreadsheet) {
  // Cells 0..5: cell 0 is 1, cell 1 is 1, cell n is the sum of the two before it; cell 5
  // also reads a cell defined through the store's own position.
  using F = contexo::FixFn<contexo::StoreTTag<int, IdentityTag>, long>;
  std::map<int, int> reads;
  auto sheet = [&reads](int cell) -> F {
    return [&reads, cell](const contexo::Store<int, Lazy<long>>& s) -> long {
      ++reads[cell];
      EXPECT_EQ(contexo::pos(s), cell);
      if (cell < 2) return 1;
      return contexo::peek(cell - 1, s).force() + contexo::peek(cell - 2, s).force();
    };
  };
  EXPECT_EQ(contexo::wfix(contexo::store(sheet, 5)), 8);
  EXPECT_EQ(contexo::wfix(contexo::store(sheet, 10)), 89);
  EXPECT_EQ(reads.count(11), 0u);  // never asked for
}

TEST(ComonadFix, KfixOverFunctionsFromAMonoidIsASheetOfRelativeReads) {
  // Positions are strings; each cell is the length of its position plus the value of the
  // cell one letter longer, until three letters.
  using M = std::string;
  using F = contexo::FixFn<platform::FunctionTag<M>, int>;
  const std::function<F(M)> cells = [](M here) -> F {
    return [here](const std::function<Lazy<int>(M)>& seen) -> int {
      if (here.size() >= 3) return 100;
      return static_cast<int>(here.size()) + seen("x").force();
    };
  };
  auto u = contexo::kfix(cells);
  EXPECT_EQ(u("").force(), 0 + 1 + 2 + 100);
  EXPECT_EQ(u("ab").force(), 102);
  auto r = contexo::cfix<platform::FunctionTag<M>, M>([](const std::function<Lazy<M>(M)>& seen) {
    return seen(M()).isEvaluated() ? M("?") : M("ok");
  });
  EXPECT_EQ(r("anything").force(), "ok");
}

TEST(ComonadFix, CfixThroughIdentityTAndTagged) {
  using T = platform::IdentityTTag<IdentityTag>;
  auto r = contexo::cfix<T, int>([](const platform::IdentityT<IdentityTag, Lazy<int>>&) { return 3; });
  EXPECT_EQ(r.runIdentityT().runIdentity.force(), 3);
  auto t = contexo::cfix<labelo::TaggedTag<int>, int>([](const labelo::Tagged<int, Lazy<int>>&) { return 4; });
  EXPECT_EQ(t.unTagged.force(), 4);
}

// ---- Plain functions as arrows ----

TEST(FunctionArrow, ClassOperationsAndDefaults) {
  using platform::FunctionArrow;
  std::function<int(int)> inc = [](int x) { return x + 1; };
  std::function<int(int)> dbl = [](int x) { return x * 2; };
  EXPECT_EQ(platform::thenArrow(inc, dbl)(3), 8);
  EXPECT_EQ(platform::composeArrow(inc, dbl)(3), 7);
  EXPECT_EQ((platform::idArrow<FunctionArrow, int>()(5)), 5);
  EXPECT_EQ(platform::split(inc, dbl)({1, 2}), (std::pair<int, int>{2, 4}));
  EXPECT_EQ(platform::fanout(inc, dbl)(5), (std::pair<int, int>{6, 10}));
  EXPECT_EQ(platform::first<char>(inc)({1, 'c'}), (std::pair<int, char>{2, 'c'}));
  EXPECT_EQ(platform::second<char>(inc)({'c', 1}), (std::pair<char, int>{'c', 2}));
  auto a = platform::app<FunctionArrow, int, int>();
  EXPECT_EQ(a({dbl, 21}), 42);
  using E = Either<int, std::string>;
  EXPECT_EQ(platform::left<std::string>(inc)(E::left(1)), E::left(2));
  EXPECT_EQ(platform::leftApp<std::string>(inc)(E::left(1)), E::left(2));
  EXPECT_EQ(platform::leftApp<std::string>(inc)(E::right("r")), E::right("r"));
  EXPECT_EQ(platform::fanin(inc, dbl)(Either<int, int>::right(4)), 8);
}

TEST(FunctionArrow, LoopFeedsTheFeedbackBackLazily) {
  // loop of exchanging the components gives back the input.
  using In = std::pair<int, Lazy<int>>;
  using Out = std::pair<Lazy<int>, Lazy<int>>;
  std::function<Out(In)> swap = [](In p) { return Out(p.second, Lazy<int>::ready(p.first)); };
  EXPECT_EQ(platform::loop(swap)(9).force(), 9);
  // Feedback needed to compute itself has no value.
  std::function<std::pair<int, Lazy<int>>(In)> self = [](In p) {
    int d = p.second.force();
    return std::pair<int, Lazy<int>>(d, Lazy<int>::ready(d));
  };
  EXPECT_THROW(platform::loop(self)(1), NonTermination);
}

// ---- Co-Kleisli arrows ----

namespace {
using NK = contexo::Cokleisli<NonEmptyTag, int, int>;
NonEmpty<int> ne(std::vector<int> v) {
  int h = v.front();
  return NonEmpty<int>(h, std::vector<int>(v.begin() + 1, v.end()));
}
struct NamedArrow {
  const char* name;
  NK k;
};
std::vector<NamedArrow> arrowTable() {
  return {
      {"head", contexo::idArrow<NonEmptyTag, int>()},
      {"length", NK{[](const NonEmpty<int>& w) { return static_cast<int>(w.size()); }}},
      {"sum", NK{[](const NonEmpty<int>& w) {
         int s = w.head;
         for (int x : w.tail) s += x;
         return s;
       }}},
      {"second or head", NK{[](const NonEmpty<int>& w) { return w.tail.empty() ? w.head : w.tail[0]; }}},
      {"arr negate", contexo::arr<NonEmptyTag, int>([](int x) { return -x; })},
  };
}
}  // namespace

TEST(CokleisliArrow, CategoryAndArrowLawsOverATableOfArrows) {
  const auto table = arrowTable();
  const std::vector<NonEmpty<int>> inputs{ne({3}), ne({1, 2, 3}), ne({5, -1, 4, 0})};
  const auto id = contexo::idArrow<NonEmptyTag, int>();
  auto inc = [](int x) { return x + 1; };
  auto dbl = [](int x) { return x * 2; };
  for (const auto& w : inputs) {
    const auto ab = platform::Functor<NonEmptyTag>::fmap([](int x) { return std::pair<int, int>(x, x * 10); }, w);
    const auto incThenDbl = contexo::thenArrow(contexo::arr<NonEmptyTag, int>(inc), contexo::arr<NonEmptyTag, int>(dbl));
    const auto both = contexo::arr<NonEmptyTag, int>([&](int x) { return dbl(inc(x)); });
    EXPECT_EQ(incThenDbl(w), both(w));
    for (const auto& f : table) {
      SCOPED_TRACE(f.name);
      EXPECT_EQ(contexo::composeArrow(id, f.k)(w), f.k(w));
      EXPECT_EQ(contexo::composeArrow(f.k, id)(w), f.k(w));
      // first k >>> arr fst == arr fst >>> k
      auto lhs = contexo::thenArrow(contexo::first<int>(f.k), contexo::arr<NonEmptyTag, std::pair<int, int>>([](const std::pair<int, int>& p) { return p.first; }));
      auto rhs = contexo::thenArrow(contexo::arr<NonEmptyTag, std::pair<int, int>>([](const std::pair<int, int>& p) { return p.first; }), f.k);
      EXPECT_EQ(lhs(ab), rhs(ab));
      for (const auto& g : table) {
        for (const auto& h : table) {
          EXPECT_EQ(contexo::composeArrow(f.k, contexo::composeArrow(g.k, h.k))(w),
                    contexo::composeArrow(contexo::composeArrow(f.k, g.k), h.k)(w));
        }
        // split through the class equals the pair of the halves.
        const auto seconds = platform::Functor<NonEmptyTag>::fmap([](const std::pair<int, int>& p) { return p.second; }, ab);
        EXPECT_EQ(contexo::split(f.k, g.k)(ab).second, g.k(seconds));
        EXPECT_EQ(contexo::fanout(f.k, g.k)(w), (std::pair<int, int>(f.k(w), g.k(w))));
      }
    }
  }
}

TEST(CokleisliArrow, ChoiceThroughLeftAppAndLoopThroughWfix) {
  using E = Either<int, std::string>;
  auto len = NK{[](const NonEmpty<int>& w) { return static_cast<int>(w.size()); }};
  // left through app: a focused Left runs k on the structure with its value everywhere.
  const NonEmpty<E> mixed(E::left(1), {E::right("x"), E::left(3)});
  EXPECT_EQ(contexo::left<std::string>(len)(mixed), (Either<int, std::string>::left(3)));
  EXPECT_EQ(contexo::right<std::string>(len)(NonEmpty<Either<std::string, int>>(Either<std::string, int>::left("keep"), {})),
            (Either<std::string, int>::left("keep")));
  // loop over Identity of the exchange gives back the input.
  using In = std::pair<int, Lazy<int>>;
  using Out = std::pair<Lazy<int>, Lazy<int>>;
  contexo::Cokleisli<IdentityTag, In, Out> swap{[](const Identity<In>& w) { return Out(w.runIdentity.second, Lazy<int>::ready(w.runIdentity.first)); }};
  EXPECT_EQ(contexo::loop(swap)(I(6)).force(), 6);
  // Over non-empty lists the feedback at the focus is the loop's own second component.
  using NIn = std::pair<int, Lazy<int>>;
  contexo::Cokleisli<NonEmptyTag, NIn, Out> total{[](const NonEmpty<NIn>& w) {
    return Out(w.head.second, Lazy<int>::ready(w.head.first * 100));
  }};
  EXPECT_EQ(contexo::loop(total)(ne({2, 5})).force(), 200);
}

// ---- Environment folds keep the first of equal extremes ----

TEST(EnvTFoldable, MaximumAndMinimumKeepTheFirstOfEqualKeys) {
  using P = std::pair<int, char>;
  // Pairs ordered by the key alone, through a wrapper whose order looks only at the key.
  struct K {
    P p;
    bool operator==(const K& o) const { return p.first == o.p.first; }
    auto operator<=>(const K& o) const { return p.first <=> o.p.first; }
  };
  contexo::EnvT<int, platform::VectorTag, K> w{10, {K{{1, 'a'}}, K{{3, 'b'}}, K{{3, 'c'}}, K{{1, 'd'}}}};
  EXPECT_EQ(platform::maximum(w).p.second, 'b');
  EXPECT_EQ(platform::minimum(w).p.second, 'a');
  contexo::EnvT<int, platform::VectorTag, K> none{10, {}};
  EXPECT_THROW(platform::maximum(none), platform::ErrorCall);
}

// ---- Type representations ----

TEST(TypeReps, TransformersAndTheirPromotedConstructors) {
  using platform::showTypeRep;
  EXPECT_EQ(contexo::envTTyCon().tyConName(), "EnvT");
  EXPECT_EQ(contexo::envTTyCon().tyConModule(), "Control.Comonad.Trans.Env");
  EXPECT_EQ(contexo::envTPromotedTyCon().tyConName(), "'EnvT");
  EXPECT_EQ(contexo::storeTTyCon().tyConModule(), "Control.Comonad.Trans.Store");
  EXPECT_EQ(contexo::storeTPromotedTyCon().tyConName(), "'StoreT");
  EXPECT_EQ(contexo::tracedTTyCon().tyConName(), "TracedT");
  EXPECT_EQ(contexo::tracedTPromotedTyCon().tyConModule(), "Control.Comonad.Trans.Traced");
  EXPECT_EQ(contexo::cokleisliTyCon().tyConName(), "Cokleisli");
  EXPECT_EQ(contexo::cokleisliTyCon().tyConModule(), "Control.Comonad");
  using Env = contexo::EnvT<std::int64_t, IdentityTag, bool>;
  const auto rep = platform::typeRep<Env>();
  EXPECT_EQ(showTypeRep(rep), U"EnvT Int Identity Bool");
  const auto args = platform::typeRepArgs(rep);
  ASSERT_EQ(args.size(), 3u);
  EXPECT_EQ(platform::typeRepTyCon(rep), contexo::envTTyCon());
  EXPECT_NE(platform::typeRep<Env>(), (platform::typeRep<contexo::EnvT<std::int64_t, IdentityTag, std::int64_t>>()));
  EXPECT_EQ(showTypeRep(platform::typeRep<contexo::StoreT<std::int64_t, IdentityTag, bool>>()), U"StoreT Int Identity Bool");
  EXPECT_EQ(showTypeRep(platform::typeRep<contexo::Cokleisli<IdentityTag, bool, std::int64_t>>()), U"Cokleisli Identity Bool Int");
}
