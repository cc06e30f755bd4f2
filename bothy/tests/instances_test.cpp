// Class instances of the inclusive-or value: combination, mapping, folding, traversal,
// sequencing, comparison, text, hashing, deep evaluation and reflection.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Generic.hpp>
#include "support.hpp"
#include <bothy/Data/These.hpp>

using bothy::These;
using bothy_test::errorOf;
using bothy_test::shown;
using platform::Int;
using platform::Ordering;
using platform::String;

namespace {
using V = std::vector<Int>;
using TV = These<V, V>;
using TI = These<Int, Int>;

}  // namespace

// Each side is combined on its own, left operand first, and a side that one operand lacks is taken
// from the other. Concatenation does not commute, so swapped operands would show in the lists.
TEST(TheseSemigroup, CombinationTable) {
  struct Row {
    TV l, r, out;
  };
  const std::vector<Row> rows{
      {TV::mkThis({1}), TV::mkThis({2}), TV::mkThis({1, 2})},
      {TV::mkThis({1}), TV::mkThat({7}), TV({1}, {7})},
      {TV::mkThat({7}), TV::mkThis({1}), TV({1}, {7})},
      {TV::mkThat({7}), TV::mkThat({8}), TV::mkThat({7, 8})},
      {TV({1}, {7}), TV({2}, {8}), TV({1, 2}, {7, 8})},
      {TV({1}, {7}), TV::mkThis({2}), TV({1, 2}, {7})},
      {TV({1}, {7}), TV::mkThat({8}), TV({1}, {7, 8})},
      {TV::mkThis({1}), TV({2}, {8}), TV({1, 2}, {8})},
      {TV::mkThat({7}), TV({2}, {8}), TV({2}, {7, 8})},
  };
  for (const auto& r : rows) EXPECT_EQ(platform::Semigroup<TV>::sappend(r.l, r.r), r.out);
  // Step by step: That {7} with This {1} is ({1}, {7}), and That {8} then extends the right side
  // to {7, 8}.
  EXPECT_EQ(platform::Semigroup<TV>::sconcat(platform::NonEmpty<TV>(TV::mkThat({7}), {TV::mkThis({1}), TV::mkThat({8})})),
            TV({1}, {7, 8}));
  // Two copies are joined side by side, so {1} becomes {1, 1} and {2} becomes {2, 2}.
  EXPECT_EQ(platform::Semigroup<TV>::stimes(Int(2), TV({1}, {2})), TV({1, 1}, {2, 2}));
}

TEST(TheseFunctor, MapsTheRightValueOnly) {
  auto inc = [](Int x) { return x + 1; };
  // There is no right value here, so inc has nothing to act on and the left 1 stays 1. In TI(1, 1)
  // below both sides start equal, so a mapping of the wrong side would be visible.
  EXPECT_EQ(platform::fmap(inc, TI::mkThis(1)), TI::mkThis(1));
  EXPECT_EQ(platform::fmap(inc, TI::mkThat(1)), TI::mkThat(2));
  EXPECT_EQ(platform::fmap(inc, TI(1, 1)), TI(1, 2));
  // The replacement may have another type than the value it replaces: the right Int becomes a
  // string while the left 1 is kept.
  auto rep = platform::Functor<bothy::TheseTag<Int>>::replace(std::string("v"), TI(1, 1));
  EXPECT_EQ(rep, (These<Int, std::string>(1, "v")));
  // The left function gives 1 + 1 = 2 and the right one 2 * 10 = 20.
  EXPECT_EQ(platform::bimap(inc, [](Int y) { return y * 10; }, TI(1, 2)), TI(2, 20));
  EXPECT_EQ(platform::first(inc, TI::mkThat(5)), TI::mkThat(5));
  EXPECT_EQ(platform::second(inc, TI::mkThis(5)), TI::mkThis(5));
}

TEST(TheseFoldable, FoldsTheRightValue) {
  using F = platform::Foldable<bothy::TheseTag<Int>>;
  // The left value is not an element of this container, so the length is 1 for a value with both
  // sides and 0 for This.
  EXPECT_EQ(F::length(TI(1, 2)), 1u);
  EXPECT_TRUE(F::null(TI::mkThis(1)));
  EXPECT_EQ(F::toList(TI(1, 2)), V{2});
  EXPECT_EQ(F::toList(TI::mkThis(1)), V{});
  EXPECT_EQ(F::sum(TI::mkThis(1)), 0);
  // 9 is on the left and does not count; the product is that of 3 alone.
  EXPECT_EQ(F::product(TI(9, 3)), 3);
  EXPECT_TRUE(F::elem(Int(2), TI(1, 2)));
  EXPECT_FALSE(F::elem(Int(1), TI(1, 2)));
  EXPECT_EQ(F::foldr([](Int x, Int z) { return x - z; }, Int(10), TI(1, 3)), -7);
  EXPECT_EQ(F::foldl([](Int z, Int x) { return z - x; }, Int(10), TI(1, 3)), 7);
  EXPECT_EQ(F::maximum(TI::mkThat(4)), 4);
  // This holds a value, but on the left, so for these folds it is empty and they raise an error.
  // sum and product have a neutral start and need no such case.
  EXPECT_EQ(errorOf([] { F::maximum(TI::mkThis(1)); }), "maximum: empty structure");
  EXPECT_EQ(errorOf([] { F::minimum(TI::mkThis(1)); }), "minimum: empty structure");
  EXPECT_EQ(errorOf([] { F::foldr1([](Int a, Int) { return a; }, TI::mkThis(1)); }), "foldr1: empty structure");
  EXPECT_EQ(errorOf([] { F::foldl1([](Int a, Int) { return a; }, TI::mkThis(1)); }), "foldl1: empty structure");
  EXPECT_EQ(F::foldMap([](Int y) { return V{y, y}; }, TI(1, 3)), (V{3, 3}));
}

TEST(TheseBifoldable, BothSidesLeftFirst) {
  auto one = [](Int x) { return V{x}; };
  EXPECT_EQ(platform::Bifoldable<bothy::These2Tag>::bifoldMap(one, one, TI(1, 2)), (V{1, 2}));
  EXPECT_EQ(platform::Bifoldable<bothy::These2Tag>::bifold(TV({1}, {2})), (V{1, 2}));
  auto cons = [](Int x, V acc) { acc.insert(acc.begin(), x); return acc; };
  // The right fold handles 2 first and then puts 1 in front of it; the left fold below handles 1
  // first and appends 2. Both must end as {1, 2}.
  EXPECT_EQ(platform::Bifoldable<bothy::These2Tag>::bifoldr(cons, cons, V{}, TI(1, 2)), (V{1, 2}));
  auto snoc = [](V acc, Int x) { acc.push_back(x); return acc; };
  EXPECT_EQ(platform::Bifoldable<bothy::These2Tag>::bifoldl(snoc, snoc, V{}, TI(1, 2)), (V{1, 2}));
  // No starting value is needed, because each of the three constructors holds at least one value.
  EXPECT_EQ(platform::bifoldMap1(one, one, TI::mkThat(2)), V{2});
  EXPECT_EQ(platform::bifold1(TV({1}, {2})), (V{1, 2}));
}

TEST(TheseTraversable, EffectsInOrder) {
  std::vector<std::string> log;
  auto f = [&](Int x) { log.push_back("f" + std::to_string(x)); return std::optional<Int>(x * 2); };
  auto g = [&](Int y) { log.push_back("g" + std::to_string(y)); return std::optional<Int>(y + 1); };
  auto r = platform::Bitraversable<bothy::These2Tag>::bitraverse<platform::MaybeTag>(f, g, TI(1, 2));
  EXPECT_EQ(r, std::optional<TI>(TI(2, 3)));
  // The log must be compared before the next traversal, since f appends to it again there.
  EXPECT_EQ(log, (std::vector<std::string>{"f1", "g2"}));
  auto none = [](Int) { return std::optional<Int>(); };
  // The left effect succeeds and the right one does not, so the result as a whole is empty and the
  // left success is dropped.
  EXPECT_EQ((platform::Bitraversable<bothy::These2Tag>::bitraverse<platform::MaybeTag>(f, none, TI(1, 2))), std::nullopt);

  using T = platform::Traversable<bothy::TheseTag<Int>>;
  // The function would fail on any input, yet the result is present: This has no right value to
  // call it on.
  EXPECT_EQ(T::traverse<platform::MaybeTag>(none, TI::mkThis(4)), std::optional<TI>(TI::mkThis(4)));
  EXPECT_EQ(T::traverse<platform::MaybeTag>(g, TI(4, 5)), std::optional<TI>(TI(4, 6)));
  // Two outcomes for the right value give two whole values, in the order of the outcomes, each
  // with the left 4.
  EXPECT_EQ(T::traverse<platform::VectorTag>([](Int y) { return V{y, -y}; }, TI(4, 5)), (std::vector<TI>{TI(4, 5), TI(4, -5)}));
}

TEST(TheseApplicative, AccumulatesLeftValues) {
  using A = platform::Applicative<bothy::TheseTag<V>>;
  using Fn = std::function<Int(Int)>;
  using TF = These<V, Fn>;
  using TX = These<V, Int>;
  Fn inc = [](Int x) { return x + 1; };
  // A plain value goes to the right with no left part, so it adds nothing when left values are
  // joined.
  EXPECT_EQ(A::pure(Int(3)), TX::mkThat(3));
  struct Row {
    TF f;
    TX x, out;
  };
  // When the function is missing, the argument's left value is not joined on: This {1} with This
  // {2} stays {1}. When the function is there and the argument is not, both left values count, so
  // ({1}, inc) with This {2} gives {1, 2}.
  const std::vector<Row> rows{
      {TF::mkThis({1}), TX::mkThis({2}), TX::mkThis({1})},
      {TF::mkThis({1}), TX::mkThat(5), TX::mkThis({1})},
      {TF::mkThat(inc), TX::mkThis({2}), TX::mkThis({2})},
      {TF::mkThat(inc), TX::mkThat(5), TX::mkThat(6)},
      {TF::mkThat(inc), TX({2}, 5), TX({2}, 6)},
      {TF({1}, inc), TX::mkThis({2}), TX::mkThis({1, 2})},
      {TF({1}, inc), TX::mkThat(5), TX({1}, 6)},
      {TF({1}, inc), TX({2}, 5), TX({1, 2}, 6)},
  };
  for (const auto& r : rows) EXPECT_EQ(A::ap(r.f, r.x), r.out);
  // The right values meet in the function, 3 * 4 = 12, while the left lists are joined in argument
  // order.
  EXPECT_EQ(A::liftA2([](Int a, Int b) { return a * b; }, TX({1}, 3), TX({2}, 4)), TX({1, 2}, 12));
  // thenR and thenL differ in which right value they keep, 4 or 3. The left lists of both operands
  // are joined either way.
  EXPECT_EQ(A::thenR(TX({1}, 3), TX({2}, 4)), TX({1, 2}, 4));
  EXPECT_EQ(A::thenL(TX({1}, 3), TX({2}, 4)), TX({1, 2}, 3));
  // The first operand has no right value, so the second is not looked at for its left value: {2}
  // is absent from the result.
  EXPECT_EQ(A::thenR(TX::mkThis({1}), TX({2}, 4)), TX::mkThis({1}));
}

TEST(TheseMonad, BindAccumulates) {
  using M = platform::Monad<bothy::TheseTag<V>>;
  using TX = These<V, Int>;
  // k returns a left value of its own, so the checks below can tell whether bind joins it to the
  // one already there: {1} and {2} give {1, 2}, and 3 becomes 4.
  auto k = [](Int v) { return TX({2}, v + 1); };
  EXPECT_EQ(M::bind(TX({1}, 3), k), TX({1, 2}, 4));
  int calls = 0;
  // The count proves that the continuation is not run when there is no right value; the result
  // alone would not show it.
  EXPECT_EQ(M::bind(TX::mkThis({1}), [&](Int) { ++calls; return TX::mkThat(0); }), TX::mkThis({1}));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(M::bind(TX::mkThat(3), k), TX({2}, 4));
  // A continuation that ends in This drops the right value, but the left value gathered earlier is
  // kept in front: {1, 9}.
  EXPECT_EQ(M::bind(TX({1}, 3), [](Int) { return TX::mkThis({9}); }), TX::mkThis({1, 9}));
  // That brings no left value, so {1} passes through unchanged.
  EXPECT_EQ(M::bind(TX({1}, 3), [](Int v) { return TX::mkThat(v * 2); }), TX({1}, 6));
  EXPECT_EQ(M::then(TX({1}, 3), TX({2}, 0)), TX({1, 2}, 0));
}

// ---- Comparison, text, hashing, reflection ----

TEST(TheseOrd, ConstructorOrderThenFields) {
  using O = platform::Ord<TI>;
  struct Row {
    TI a, b;
    Ordering o;
  };
  // That 0 is above This 9 and This 9 is below These 0 0, so the constructor outranks the numbers.
  // With both sides present the left value decides, (1, 3) below (2, 0), and the right one only
  // breaks a tie.
  const std::vector<Row> rows{
      {TI::mkThat(0), TI::mkThis(9), Ordering::GT}, {TI(1, 5), TI(1, 3), Ordering::GT},
      {TI::mkThis(9), TI(0, 0), Ordering::LT},      {TI(1, 3), TI(2, 0), Ordering::LT},
      {TI::mkThat(4), TI::mkThat(4), Ordering::EQ},
  };
  for (const auto& r : rows) EXPECT_EQ(O::compare(r.a, r.b), r.o);
  EXPECT_FALSE(TI::mkThis(1) == TI::mkThat(1));
  EXPECT_TRUE(TI::mkThis(1) < TI::mkThat(0));
  // Equal values: min gives the first argument, max the second.
  TI x = TI(1, 1), y = TI(1, 1);
  // Comparing addresses is the only way to tell two equal arguments apart.
  EXPECT_EQ(&O::min(x, y), &x);
  EXPECT_EQ(&O::max(x, y), &y);

  auto eq = [](Int a, Int b) { return a == b; };
  EXPECT_TRUE(platform::Eq1<bothy::TheseTag<Int>>::liftEq(eq, TI(1, 2), TI(1, 2)));
  // The left values are equal and the right comparison says false for any pair, so the answer can
  // be false only if the passed function is used for the right side.
  EXPECT_FALSE(platform::Eq2<bothy::These2Tag>::liftEq2(eq, [](Int, Int) { return false; }, TI(1, 2), TI(1, 2)));
  auto rev = [](Int a, Int b) { return platform::Ord<Int>::compare(b, a); };
  // The left values tie at 1, so the reversed order is applied to 2 and 3 and gives GT.
  EXPECT_EQ(platform::Ord1<bothy::TheseTag<Int>>::liftCompare(rev, TI(1, 2), TI(1, 3)), Ordering::GT);
  // Here the left values 1 and 2 already differ, and the first reversed comparison settles the
  // result as GT.
  EXPECT_EQ(platform::Ord2<bothy::These2Tag>::liftCompare2(rev, rev, TI(1, 2), TI(2, 3)), Ordering::GT);
}

TEST(TheseShow, PrintedForms) {
  EXPECT_EQ(shown(TI(1, -2)), "These 1 (-2)");
  EXPECT_EQ(shown(TI::mkThis(5), 11), "(This 5)");
  // The inner value is an argument of This, so it is printed at the higher precedence and gets its
  // own parentheses.
  EXPECT_EQ(shown(These<These<Int, platform::Char>, Int>::mkThis(These<Int, platform::Char>::mkThat(U'c'))), "This (That 'c')");
  String list;
  platform::Show<TI>::showList(std::vector<TI>{TI::mkThis(1), TI::mkThat(2)}, list);
  // Elements of a list stand at the outermost precedence, so they carry no parentheses, and no
  // space follows the comma.
  EXPECT_EQ(platform::toUtf8(list), "[This 1,That 2]");
  String lifted;
  platform::ShowsPrecFn<Int> sp = [](int d, const Int& x, String& o) { platform::Show<Int>::showsPrec(d, x, o); };
  platform::ShowListFn<Int> sl = [](std::span<const Int> xs, String& o) { platform::Show<Int>::showList(xs, o); };
  // One pair of printers is enough here, as the left type Int is fixed by the tag and prints by
  // its own instance.
  platform::Show1<bothy::TheseTag<Int>>::liftShowsPrec(sp, sl, 11, TI(1, -2), lifted);
  EXPECT_EQ(platform::toUtf8(lifted), "(These 1 (-2))");
  String lifted2;
  // With both types left open, a printer and a list printer are passed for each side, left pair
  // first.
  platform::Show2<bothy::These2Tag>::liftShowsPrec2(sp, sl, sp, sl, 0, TI::mkThat(-3), lifted2);
  EXPECT_EQ(platform::toUtf8(lifted2), "That (-3)");
}

TEST(TheseRead, ReadsWhatShowPrints) {
  auto readTI = [](std::u32string_view s) { return platform::readMaybe<TI>(s); };
  EXPECT_EQ(readTI(U" ((These 1 2)) "), TI(1, 2));
  // The constructor with both sides needs two arguments; one is no parse, not a value with a part
  // left out.
  EXPECT_EQ(readTI(U"These 1"), std::nullopt);
  EXPECT_EQ(readTI(U"This (-1)"), TI::mkThis(-1));
  EXPECT_EQ(readTI(U"That 3"), TI::mkThat(3));
  using C = These<Int, platform::Char>;
  using N = These<C, Int>;
  for (const N& v : {N::mkThis(C::mkThat(U'c')), N(C(1, U'x'), -5), N::mkThat(0)}) {
    String s;
    platform::Show<N>::showsPrec(0, v, s);
    EXPECT_EQ(platform::readMaybe<N>(s), v);
  }
  // Without parentheses round That 'c' the argument of This is a bare application, which is
  // refused at argument precedence. The printed form read back in the loop above has them.
  EXPECT_EQ(platform::readMaybe<N>(U"This That 'c'"), std::nullopt);
  EXPECT_EQ(platform::readMaybe<std::vector<TI>>(U"[This 1,These 2 3]"), (std::vector<TI>{TI::mkThis(1), TI(2, 3)}));

  auto rp = platform::Read<Int>::readPrec();
  auto rl = platform::Read<std::vector<Int>>::readPrec();
  // The reader runs at precedence 11, where the parentheses in the text are required. The same
  // reader gives no parse for the bare That 2 below.
  auto r1 = platform::readprec::readPrecToS(platform::Read1<bothy::TheseTag<Int>>::liftReadPrec(rp, rl), 11, U"(These 1 2)");
  ASSERT_EQ(r1.size(), 1u);
  EXPECT_EQ(r1[0].first, TI(1, 2));
  EXPECT_TRUE(platform::readprec::readPrecToS(platform::Read1<bothy::TheseTag<Int>>::liftReadPrec(rp, rl), 11, U"That 2").empty());
  // This form takes functions from text to pairs of a value and the text left over, with a reader
  // and a list reader for each side.
  auto r2 = platform::Read2<bothy::These2Tag>::liftReadsPrec2<Int, Int>(
      [](int d, std::u32string_view s) { return platform::Read<Int>::readsPrec(d, s); },
      [](std::u32string_view s) { return platform::Read<Int>::readList(s); },
      [](int d, std::u32string_view s) { return platform::Read<Int>::readsPrec(d, s); },
      [](std::u32string_view s) { return platform::Read<Int>::readList(s); }, 0, U"That 7 rest");
  ASSERT_EQ(r2.size(), 1u);
  EXPECT_EQ(r2[0].first, TI::mkThat(7));
  // What follows the value is handed back untouched, with its leading space, so a caller can go on
  // reading from there.
  EXPECT_EQ(r2[0].second, U" rest");
}

TEST(TheseHash, ConstructorNumberMixedFirst) {
  const Int s = 12345;
  auto h = [](Int salt, const TI& t) { return platform::Hashable<TI>::hashWithSalt(salt, t); };
  // The constructor number, here 0, is mixed into the salt, and the result is the salt for hashing
  // the field. That and These use 1 and 2.
  EXPECT_EQ(h(s, TI::mkThis(7)), platform::Hashable<Int>::hashWithSalt(platform::hashMix(s, 0), 7));
  EXPECT_EQ(h(s, TI::mkThat(7)), platform::Hashable<Int>::hashWithSalt(platform::hashMix(s, 1), 7));
  // The calls are chained: the hash of the left value 7 becomes the salt for the right value 8, so
  // the order of the fields matters.
  EXPECT_EQ(h(s, TI(7, 8)), platform::Hashable<Int>::hashWithSalt(
                                platform::Hashable<Int>::hashWithSalt(platform::hashMix(s, 2), 7), 8));
  // Both hold 7 and differ just in the constructor, so equal hashes would mean that its number had
  // been left out.
  EXPECT_NE(h(s, TI::mkThis(7)), h(s, TI::mkThat(7)));
  EXPECT_EQ(platform::Hashable<TI>::hash(TI::mkThis(1)), h(platform::defaultSalt, TI::mkThis(1)));
  // The mix of constructor 0 is only the finalising step: spelled out on one salt.
  std::uint64_t x = static_cast<std::uint64_t>(s);
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  EXPECT_EQ(platform::hashMix(s, 0), static_cast<Int>(x));
  auto hi = [](Int salt, const Int& v) { return platform::Hashable<Int>::hashWithSalt(salt, v); };
  // Given the element's own hash function, the lifted forms must agree with the plain instance, or
  // one value would have two hashes.
  EXPECT_EQ(platform::Hashable1<bothy::TheseTag<Int>>::liftHashWithSalt(hi, s, TI(7, 8)), h(s, TI(7, 8)));
  EXPECT_EQ(platform::Hashable2<bothy::These2Tag>::liftHashWithSalt2(hi, hi, s, TI::mkThat(8)), h(s, TI::mkThat(8)));
}

TEST(TheseDeepEvaluation, LeftValueFirst) {
  std::vector<std::string> order;
  auto r1 = [&](const Int&) { order.push_back("left"); };
  auto r2 = [&](const Int&) { order.push_back("right"); };
  // Each function logs its side, so order records which of the two fields is evaluated first.
  platform::NFData2<bothy::These2Tag>::liftRnf2(r1, r2, TI(1, 2));
  EXPECT_EQ(order, (std::vector<std::string>{"left", "right"}));
  platform::rnf(TV({1}, {2}));
  // A left value that fails stops before the right one is touched.
  auto boom = [](const Int&) { platform::error("left failed"); };
  bool rightTouched = false;
  // boom raises on the left value, so the flag set by the right function must still be false
  // afterwards.
  EXPECT_EQ(errorOf([&] { platform::NFData2<bothy::These2Tag>::liftRnf2(boom, [&](const Int&) { rightTouched = true; }, TI(1, 2)); }),
            "left failed");
  EXPECT_FALSE(rightTouched);
}

TEST(TheseReflection, DataGenericTypeable) {
  using D = platform::Data<TI>;
  EXPECT_EQ(D::dataTypeOf().name(), "Data.These.These");
  EXPECT_EQ(D::toConstr(TI(1, 2)).index(), 3);
  EXPECT_EQ(D::toConstr(TI(1, 2)).name(), "These");
  EXPECT_EQ(D::toConstr(TI::mkThat(1)).name(), "That");
  // gmapT hands each direct field to the function, which is generic because the fields of a value
  // can differ in type.
  auto doubled = D::gmapT(TI(1, 2), [](const auto& c) { return c * 2; });
  EXPECT_EQ(doubled, TI(2, 4));
  auto qs = D::gmapQ<Int>(TI(1, 2), [](const auto& c) { return c; });
  EXPECT_EQ(qs, (V{1, 2}));
  Int next = 10;
  // Constructor 2 has one field, so next is taken once and goes from 10 to 11. Constructor 3 below
  // then takes 11 for the left field and 12 for the right one, so the two steps depend on their
  // order.
  auto built = D::gunfold(D::dataTypeOf().indexConstr(2), [&](auto) { return next++; });
  EXPECT_EQ(built, TI::mkThat(10));
  auto built3 = D::gunfold(D::dataTypeOf().indexConstr(3), [&](auto) { return next++; });
  EXPECT_EQ(built3, TI(11, 12));

  using G = platform::Generic<TI>;
  for (const TI& t : {TI::mkThis(1), TI::mkThat(2), TI(3, 4)}) EXPECT_EQ(G::to(G::from(t)), t);
  // The three constructors are nested as left, right-left and right-right, and the next two lines
  // check the other two places.
  EXPECT_TRUE(G::from(TI::mkThis(1)).unM1.isL1());
  EXPECT_TRUE(G::from(TI::mkThat(1)).unM1.r1().isL1());
  EXPECT_FALSE(G::from(TI(1, 2)).unM1.r1().isL1());

  EXPECT_EQ(platform::toUtf8(platform::showTypeRep(platform::typeRep<TI>())), "These Int Int");
}

// The one-parameter view: the left value is a constant field, the right one the parameter,
// in the same nested shape as the plain view; converting back is exact.
TEST(TheseReflection, Generic1OverTheRightValue) {
  using T = These<String, Int>;
  using G1 = platform::Generic1<bothy::TheseTag<String>>;
  // String on the left and Int on the right keep the two sides apart by type, so neither can pass
  // for the other in the conversion.
  for (const T& t : {T::mkThis(U"l"), T::mkThat(7), T(U"l", 8)}) EXPECT_EQ(G1::to1<Int>(G1::from1(t)), t);
  auto rep = platform::from1(T(U"l", 8));
  using Rep = decltype(rep);
  static_assert(std::is_same_v<Rep, platform::Rep1<bothy::TheseTag<String>, Int>>);
  EXPECT_EQ(Rep::meta::datatypeName(), "These");
  EXPECT_EQ(Rep::meta::moduleName(), "Data.These");
  // Both tests are ASSERTs, since r1().r1() below is valid only for the innermost right
  // alternative.
  ASSERT_FALSE(rep.unM1.isL1());
  ASSERT_FALSE(rep.unM1.r1().isL1());
  const auto& both = rep.unM1.r1().r1();
  EXPECT_EQ(std::remove_cvref_t<decltype(both)>::meta::conName(), "These");
  // unK1 opens a constant field and unPar1, on the next line, the parameter. The different
  // wrappers show that just the right value varies with the type argument.
  EXPECT_EQ(both.unM1.left.unM1.unK1, U"l");
  EXPECT_EQ(both.unM1.right.unM1.unPar1, 8);
  // That is reached by right, then left; This, on the next line, by left alone. After that one
  // unM1 opens the constructor and one the field.
  EXPECT_EQ(G1::from1(T::mkThat(7)).unM1.r1().l1().unM1.unM1.unPar1, 7);
  EXPECT_EQ(G1::from1(T::mkThis(U"x")).unM1.l1().unM1.unM1.unK1, U"x");
}
