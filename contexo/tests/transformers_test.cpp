// The environment and store transformers: their functions and instances.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <contexo/Control/Comonad/Trans/Env.hpp>
#include <contexo/Control/Comonad/Trans/Store.hpp>
#include <platform/Data/Either.hpp>

using platform::Either;
using platform::Identity;
using platform::NonEmpty;
using S = std::string;

namespace {
// The child builder for gunfold: every child is its type's empty value.
struct Blank {
  // The std::type_identity argument names the wanted child type without needing a value of it, so
  // one overload serves children of different types.
  template <class C>
  C operator()(std::type_identity<C>) const {
    return C{};
  }
};
}  // namespace

TEST(EnvT, Functions) {
  auto w = contexo::env(S("a"), 5);
  EXPECT_EQ(contexo::runEnv(w), (std::pair<S, int>{"a", 5}));
  const contexo::EnvT<int, platform::VectorTag, int> v{1, {2, 3}};
  EXPECT_EQ(contexo::runEnvT(v), (std::pair<int, std::vector<int>>{1, {2, 3}}));
  // The environment changes type as well as value: the int 1 becomes a string of one 'x', while
  // the underlying vector stays as it was.
  auto l = contexo::local([](int e) { return S(static_cast<std::size_t>(e), 'x'); }, v);
  EXPECT_EQ(contexo::ask(l), "x");
  EXPECT_EQ(contexo::lowerEnvT(l), contexo::lowerEnvT(v));
  EXPECT_EQ(contexo::asks([](const S& e) { return e.size(); }, contexo::env(S("ab"), 0)), 2u);
}

TEST(EnvT, ApplicativeAndComonadApplyCombineLeftFirst) {
  using Fn = std::function<int(int)>;
  auto f = contexo::env(S("a"), Fn([](int x) { return x * 2; }));
  // Environments are appended with the function's side first, giving "ab", and the function
  // doubles 3 to 6.
  auto r = platform::Applicative<platform::tagOf<decltype(f)>>::ap(f, contexo::env(S("b"), 3));
  EXPECT_EQ(contexo::runEnv(r), (std::pair<S, int>{"ab", 6}));
  auto p = platform::Applicative<contexo::EnvTTag<S, platform::IdentityTag>>::pure(1);
  // With nothing to take an environment from, pure uses the monoid's empty value, which for a
  // string is "".
  EXPECT_EQ(contexo::ask(p), "");
  // A semigroup without a monoid is enough for <@>.
  using Mx = platform::Max<int>;
  const contexo::EnvT<Mx, platform::IdentityTag, Fn> g{Mx{1}, Identity<Fn>{[](int x) { return x + 1; }}};
  // Combining under Max keeps the larger environment, 7 out of 1 and 7, and the focus is 4 + 1.
  auto q = contexo::wap(g, contexo::EnvT<Mx, platform::IdentityTag, int>{Mx{7}, Identity<int>{4}});
  EXPECT_EQ(contexo::ask(q).getMax, 7);
  EXPECT_EQ(contexo::extract(q), 5);
}

TEST(EnvT, ComonadKeepsTheEnvironment) {
  const contexo::EnvT<S, platform::NonEmptyTag, int> w{"e", NonEmpty<int>(1, {2, 3})};
  EXPECT_EQ(contexo::extract(w), 1);
  auto d = contexo::duplicate(w);
  // Duplicating puts a whole EnvT at each position of the underlying list, and these all carry the
  // same environment.
  for (std::size_t i = 0; i < d.underlying.size(); ++i) EXPECT_EQ(d.underlying[i].environment, "e");
  EXPECT_EQ(contexo::extract(d).underlying.size(), 3u);
  // The function sees the suffix starting at each position, so the sizes run 3, 2, 1 while the
  // environment is kept.
  auto sizes = contexo::extend([](const auto& x) { return static_cast<int>(x.underlying.size()); }, w);
  EXPECT_EQ(sizes.environment, "e");
  EXPECT_EQ(sizes.underlying.head, 3);
  EXPECT_EQ(sizes.underlying.tail, (std::vector<int>{2, 1}));
  EXPECT_EQ(contexo::lower(w).head, 1);
}

TEST(EnvT, FoldsIgnoreTheEnvironment) {
  const contexo::EnvT<int, platform::VectorTag, int> w{10, {1, 2, 3}};
  EXPECT_EQ(platform::foldr([](int x, int acc) { return x + acc; }, 0, w), 6);
  using Fold = platform::Foldable<contexo::EnvTTag<int, platform::VectorTag>>;
  EXPECT_EQ(Fold::foldMap([](int x) { return std::vector<int>{x}; }, w), (std::vector<int>{1, 2, 3}));
  // The effects come from the elements alone; the environment 10 is carried through and is not
  // incremented.
  auto t = platform::traverse([](int x) { return std::optional<int>(x + 1); }, w);
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(t->environment, 10);
  EXPECT_EQ(t->underlying, (std::vector<int>{2, 3, 4}));
  // One absent result, here for the element 2, makes the whole traversal absent.
  auto none = platform::traverse([](int x) { return x == 2 ? std::nullopt : std::optional<int>(x); }, w);
  EXPECT_FALSE(none.has_value());
}

TEST(EnvT, FoldsThatNeedAnElementStopWithTheirTexts) {
  // The structure holds an environment but no elements, so it must still count as empty.
  const contexo::EnvT<int, platform::VectorTag, int> none{10, {}};
  EXPECT_TRUE(platform::null(none));
  auto minus = [](int a, int b) { return a - b; };
  // The text serves both as the label of a failing case and as the expected error message.
  struct Case {
    const char* text;
    std::function<void()> run;
  };
  // The lambdas capture none and minus by reference; both are locals of this test and outlive the
  // table.
  const Case cases[] = {
      {"maximum: empty structure", [&] { platform::maximum(none); }},
      {"minimum: empty structure", [&] { platform::minimum(none); }},
      {"foldr1: empty structure", [&] { platform::foldr1(minus, none); }},
      {"foldl1: empty structure", [&] { platform::foldl1(minus, none); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      c.run();
      // Reached when a fold returns normally. ADD_FAILURE does not leave the test, so the
      // remaining cases still run.
      ADD_FAILURE() << "no failure";
    } catch (const platform::ErrorCall& e) {
      EXPECT_EQ(platform::toUtf8(e.message()), c.text);
    }
  }
  const contexo::EnvT<int, platform::VectorTag, int> w{10, {1, 2, 3}};
  EXPECT_EQ(platform::sum(w), 6);
  EXPECT_EQ(platform::length(w), 3);
  // 10 is the environment and not an element, so the search must miss it.
  EXPECT_FALSE(platform::elem(10, w));
  // Grouped from the right: 1 - (2 - 3) = 2.
  EXPECT_EQ(platform::foldr1(minus, w), 2);
  // Grouped from the left: (1 - 2) - 3 = -4.
  EXPECT_EQ(platform::foldl1(minus, w), -4);
}

TEST(StoreT, ReadingAndMoving) {
  auto f = [](int s) { return s * s; };
  auto st = contexo::store(f, 7);
  EXPECT_EQ(contexo::runStore(st).second, 7);
  EXPECT_EQ(contexo::pos(st), 7);
  EXPECT_EQ(contexo::extract(st), 49);
  EXPECT_EQ(contexo::peek(3, st), 9);
  // Moving the store and then extracting must agree with peeking at the same position directly.
  EXPECT_EQ(contexo::extract(contexo::seek(2, st)), contexo::peek(2, st));
  EXPECT_EQ(contexo::pos(contexo::seeks([](int s) { return s + 1; }, st)), 8);
  // The function is applied to the current position 7, and the accessor squares the result 8 to
  // 64.
  EXPECT_EQ(contexo::peeks([](int s) { return s + 1; }, st), 64);
  // The accessor is read at both positions the function offers, 9 and 11, and the results stay in
  // the vector: 81 and 121.
  auto ex = contexo::experiment([](int s) { return std::vector<int>{s - 1, s + 1}; }, contexo::store(f, 10));
  EXPECT_EQ(ex, (std::vector<int>{81, 121}));
  // Mapping changes what is read, 3 * 3 + 1 = 10, and leaves the position at 3.
  auto m = platform::fmap([](int x) { return x + 1; }, contexo::store(f, 3));
  EXPECT_EQ(contexo::extract(m), 10);
  EXPECT_EQ(contexo::pos(m), 3);
  EXPECT_EQ(contexo::lower(contexo::store(f, 2)).runIdentity, 4);
}

TEST(StoreT, DuplicateAndExtendRefocus) {
  auto f = [](int s) { return s * 10; };
  auto st = contexo::store(f, 0);
  auto d = contexo::duplicate(st);
  EXPECT_EQ(contexo::pos(contexo::extract(d)), 0);
  // Peeking into the duplicated store at 4 gives a store positioned at 4, whose own reading is 40.
  EXPECT_EQ(contexo::extract(contexo::peek(4, d)), 40);
  // The function peeks at the fixed position 1, so the extended store reads 10 although its
  // position is 0.
  auto e = contexo::extend([](const contexo::Store<int, int>& x) { return contexo::peek(1, x); }, st);
  EXPECT_EQ(contexo::extract(e), 10);
}

TEST(StoreT, PositionsCombineLeftFirst) {
  using Fn = std::function<int(int)>;
  // Both accessors depend on the length of the position, so the results show which position each
  // side was read at.
  auto fs = contexo::store([](S t) { return Fn([t](int x) { return x + static_cast<int>(t.size()); }); }, S("a"));
  auto xs = contexo::store([](S t) { return static_cast<int>(t.size()) * 100; }, S("b"));
  auto r = platform::Applicative<contexo::StoreTTag<S, platform::IdentityTag>>::ap(fs, xs);
  EXPECT_EQ(contexo::pos(r), "ab");
  // Both sides are read at the same "xyz": the right gives 300 and the left adds 3.
  EXPECT_EQ(contexo::peek(S("xyz"), r), 303);
  auto w = contexo::wap(fs, xs);
  EXPECT_EQ(contexo::pos(w), "ab");
  // Extracting reads both sides at the combined position "ab" and not at their own: 200 + 2 = 202.
  EXPECT_EQ(contexo::extract(w), 202);
  auto p = platform::Applicative<contexo::StoreTTag<S, platform::IdentityTag>>::pure(1);
  EXPECT_EQ(contexo::pos(p), "");
}

TEST(EnvT, Reflection) {
  using W = contexo::EnvT<int, platform::VectorTag, int>;
  using D = platform::Data<W>;
  const W w{10, {1, 2}};
  EXPECT_EQ(platform::showConstr(D::toConstr(w)), "EnvT");
  EXPECT_EQ(D::dataTypeOf().name(), "Control.Comonad.Trans.Env.EnvT");
  // Constructor indices start at 1, and this is the first constructor.
  EXPECT_EQ(D::toConstr(w).index(), 1);
  // The query is applied to the environment and then to the underlying vector. The branch must be
  // chosen at compile time, because an int has no size().
  auto parts = D::gmapQ<int>(w, [](const auto& c) {
    if constexpr (std::is_same_v<std::decay_t<decltype(c)>, int>) return c;
    else return static_cast<int>(c.size());
  });
  EXPECT_EQ(parts, (std::vector<int>{10, 2}));
  // Child 0 is the environment, so the answer is 10 and not the -1 given for other types.
  EXPECT_EQ(D::gmapQi<int>(0, w, [](const auto& c) {
    if constexpr (std::is_same_v<std::decay_t<decltype(c)>, int>) return c;
    else return -1;
  }), 10);
  try {
    // The children are numbered 0 and 1, so 2 is the first index out of range and ends in an
    // error.
    D::gmapQi<int>(2, w, [](const auto&) { return 0; });
    FAIL() << "gmapQi 2 succeeded";
  } catch (const platform::ErrorCall& e) {
    EXPECT_EQ(platform::toUtf8(e.message()), "Maybe.fromJust: Nothing");
  }
  // gunfold builds from the one constructor and refuses any other index.
  const W built = D::gunfold(contexo::envTConstr(), Blank{});
  // Blank supplies C{} for both children: 0 for the int and an empty vector for the underlying
  // structure.
  EXPECT_EQ(built.environment, 0);
  EXPECT_TRUE(built.underlying.empty());
  try {
    // Either is used here for its second constructor, whose index 2 does not match EnvT's single
    // constructor.
    D::gunfold(platform::Data<Either<int, int>>::dataTypeOf().indexConstr(2), Blank{});
    FAIL() << "gunfold with index 2 succeeded";
  } catch (const platform::ErrorCall& e) {
    EXPECT_EQ(platform::toUtf8(e.message()), "gunfold");
  }
}

// The derived `@>` and `<@`: the first argument's environment or position stays on the left,
// and each keeps the values of its own side.
TEST(Transformers, DerivedSequencingKeepsOperandOrder) {
  using I = platform::IdentityTag;
  const contexo::EnvT<S, I, int> ea{"a", Identity<int>{1}};
  const contexo::EnvT<S, I, int> eb{"b", Identity<int>{2}};
  // The two accessors differ by a factor of ten, so the focus tells which store's value was kept:
  // at "ab" this one gives 2 and the other 20.
  auto sa = contexo::store([](S t) { return static_cast<int>(t.size()); }, S("a"));
  auto sb = contexo::store([](S t) { return static_cast<int>(t.size()) * 10; }, S("b"));
  // The context and focus are computed while the table is built; the loop below then just compares
  // them with the wanted values.
  struct Case {
    const char* what;
    S context;
    int focus;
    S wantContext;
    int wantFocus;
  };
  // Swapping the operands in the "b <@ a" rows gives "ba", which shows that the order follows the
  // arguments and not the side being kept.
  const Case cases[] = {
      {"EnvT a @> b", contexo::wthenR(ea, eb).environment, contexo::extract(contexo::wthenR(ea, eb)), "ab", 2},
      {"EnvT a <@ b", contexo::wthenL(ea, eb).environment, contexo::extract(contexo::wthenL(ea, eb)), "ab", 1},
      {"EnvT b <@ a", contexo::wthenL(eb, ea).environment, contexo::extract(contexo::wthenL(eb, ea)), "ba", 2},
      // A store is read at its combined position, so the kept side's accessor sees "ab".
      {"StoreT a @> b", contexo::pos(contexo::wthenR(sa, sb)), contexo::extract(contexo::wthenR(sa, sb)), "ab", 20},
      {"StoreT a <@ b", contexo::pos(contexo::wthenL(sa, sb)), contexo::extract(contexo::wthenL(sa, sb)), "ab", 2},
      {"StoreT b <@ a", contexo::pos(contexo::wthenL(sb, sa)), contexo::extract(contexo::wthenL(sb, sa)), "ba", 20},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.context, c.wantContext) << c.what;
    EXPECT_EQ(c.focus, c.wantFocus) << c.what;
  }
}
