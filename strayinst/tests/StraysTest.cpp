/*
 * Checks equality, ordering, printing and reading of the generic representation types when the
 * element's own functions are passed in by the caller. The int functions defined first are handed
 * to the lifted classes, either directly or through `showAt` and `readAt`, which fix the
 * precedence and convert the text. `roundTrip` joins the two helpers: what is printed at a
 * precedence must read back at that same precedence as an equal value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <strayinst/Data/Strays.hpp>

namespace {

using namespace platform;
using strayinst::Comp1Tag;
using strayinst::K1Tag;
using strayinst::M1Tag;
using strayinst::Par1Tag;
using strayinst::PlusTag;
using strayinst::Rec1Tag;
using strayinst::TimesTag;
using strayinst::U1Tag;
using strayinst::V1Tag;

using Meta = MetaCons<"C">;
using SumTag = PlusTag<Par1Tag, U1Tag>;
using ProdTag = TimesTag<Par1Tag, Rec1Tag<MaybeTag>>;
using Sum = Apply<SumTag, int>;
using Prod = Apply<ProdTag, int>;

auto eqInt = [](const int& a, const int& b) { return a == b; };
auto cmpInt = [](const int& a, const int& b) { return Ord<int>::compare(a, b); };
ShowsPrecFn<int> spInt = [](int d, const int& x, String& o) { Show<int>::showsPrec(d, x, o); };
ShowListFn<int> slInt = [](std::span<const int> xs, String& o) { Show<int>::showList(xs, o); };

template <class F, class FA>
std::string showAt(int d, const FA& x) {
  String out;
  Show1<F>::liftShowsPrec(spInt, slInt, d, x, out);
  return toUtf8(out);
}
// Returns the complete readings of `s`. A parse that leaves anything but spaces is dropped, so a
// size of 1 means one unambiguous reading and an empty result means the text is rejected at
// precedence `d`.
template <class F>
std::vector<Apply<F, int>> readAt(int d, std::u32string_view s) {
  std::vector<Apply<F, int>> out;
  auto p = Read1<F>::liftReadPrec(Read<int>::readPrec(), Read<int>::readListPrec());
  for (auto& [v, rest] : readprec::readPrecToS(p, d, s))
    if (rest.find_first_not_of(U' ') == std::u32string_view::npos) out.push_back(v);
  return out;
}

TEST(LiftedRepresentations, CompareStructurally) {
  EXPECT_TRUE(Eq1<U1Tag>::liftEq(eqInt, U1{}, U1{}));
  EXPECT_EQ(Ord1<V1Tag>::liftCompare(cmpInt, V1{}, V1{}), Ordering::EQ);
  // The payload 100 plays no part: a left value orders before a right one whatever it holds.
  Sum l = L1<Par1<int>, U1>({100}), r = R1<Par1<int>, U1>(U1{});
  EXPECT_EQ(Ord1<SumTag>::liftCompare(cmpInt, l, r), Ordering::LT);
  EXPECT_EQ(Ord1<SumTag>::liftCompare(cmpInt, r, l), Ordering::GT);
  EXPECT_FALSE(Eq1<SumTag>::liftEq(eqInt, l, r));
  // Deduced through the values' tags, with the element function reaching Par1 and Rec1.
  Prod a{{1}, {std::optional<int>(5)}}, b{{1}, {std::optional<int>(6)}};
  EXPECT_EQ(liftCompare(cmpInt, a, b), Ordering::LT);
  auto reversed = [](const int& x, const int& y) { return Ord<int>::compare(y, x); };
  // The first components tie at 1, so the `Rec1` parts decide: 5 against 6 is LT, and the reversed
  // function turns it into GT. This shows that the passed function reaches the nested element.
  EXPECT_EQ(liftCompare(reversed, a, b), Ordering::GT);
  EXPECT_TRUE(liftEq(eqInt, a, a));
  using CTag = Comp1Tag<VectorTag, MaybeTag>;
  Apply<CTag, int> c1{{1, std::nullopt}}, c2{{1, 2}};
  // The first elements are equal, so the second pair decides, and an empty optional orders before
  // a filled one.
  EXPECT_EQ(Ord1<CTag>::liftCompare(cmpInt, c1, c2), Ordering::LT);
  EXPECT_EQ((Ord1<K1Tag<int>>::liftCompare(cmpInt, K1<int>{1}, K1<int>{2})), Ordering::LT);
  EXPECT_TRUE((Eq1<M1Tag<Meta, Par1Tag>>::liftEq(eqInt, M1<Meta, Par1<int>>{{3}}, M1<Meta, Par1<int>>{{3}})));
}

TEST(LiftedRepresentations, UnboxedComparisons) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  using DT = strayinst::UDoubleTag;
  EXPECT_FALSE(Eq1<DT>::liftEq(eqInt, UDouble{nan}, UDouble{nan}));
  // NaN is neither less than nor equal to anything, and the comparison then answers GT in both
  // directions. Such values therefore have no consistent order to sort by.
  EXPECT_EQ(Ord1<DT>::liftCompare(cmpInt, UDouble{nan}, UDouble{1}), Ordering::GT);
  EXPECT_EQ(Ord1<DT>::liftCompare(cmpInt, UDouble{1}, UDouble{nan}), Ordering::GT);
  EXPECT_EQ(Ord1<DT>::liftCompare(cmpInt, UDouble{0.0}, UDouble{-0.0}), Ordering::EQ);
  EXPECT_EQ(Ord1<strayinst::UFloatTag>::liftCompare(cmpInt, UFloat{std::nanf("")}, UFloat{0}), Ordering::GT);
  EXPECT_EQ(Ord1<strayinst::UIntTag>::liftCompare(cmpInt, UInt{-1}, UInt{0}), Ordering::LT);
  // All bits set is the largest unsigned word; read as signed it would be -1 and give LT.
  EXPECT_EQ(Ord1<strayinst::UWordTag>::liftCompare(cmpInt, UWord{~Word{0}}, UWord{0}), Ordering::GT);
  EXPECT_EQ(Ord1<strayinst::UCharTag>::liftCompare(cmpInt, UChar{U'\U0010FFFF'}, UChar{U'a'}), Ordering::GT);
}

TEST(LiftedRepresentations, PrintedForms) {
  EXPECT_EQ(showAt<V1Tag>(11, V1{}), "V1");
  EXPECT_EQ(showAt<U1Tag>(11, U1{}), "U1");
  Apply<PlusTag<Par1Tag, U1Tag>, int> l = L1<Par1<int>, U1>({5});
  // A prefix constructor gets parentheses above precedence 10. Its argument is printed at 11, so
  // the inner `Par1` has them in both cases.
  EXPECT_EQ((showAt<PlusTag<Par1Tag, U1Tag>>(11, l)), "(L1 (Par1 {unPar1 = 5}))");
  EXPECT_EQ((showAt<PlusTag<Par1Tag, U1Tag>>(10, l)), "L1 (Par1 {unPar1 = 5})");
  Prod p{{1}, {std::optional<int>(-2)}};
  // The infix product has precedence 6: bare at 6, in parentheses at 7. The -2 is an argument of
  // `Just`, so it gets its own, unlike the -4 directly in a record field below.
  EXPECT_EQ(showAt<ProdTag>(6, p), "Par1 {unPar1 = 1} :*: Rec1 {unRec1 = Just (-2)}");
  EXPECT_EQ(showAt<ProdTag>(7, p), "(Par1 {unPar1 = 1} :*: Rec1 {unRec1 = Just (-2)})");
  EXPECT_EQ((showAt<M1Tag<Meta, Par1Tag>>(11, M1<Meta, Par1<int>>{{3}})), "(M1 {unM1 = Par1 {unPar1 = 3}})");
  EXPECT_EQ(showAt<K1Tag<int>>(0, K1<int>{-4}), "K1 {unK1 = -4}");
  using CTag = Comp1Tag<VectorTag, Par1Tag>;
  EXPECT_EQ(showAt<CTag>(0, Apply<CTag, int>{{{1}, {2}}}), "Comp1 {unComp1 = [Par1 {unPar1 = 1},Par1 {unPar1 = 2}]}");
  String out;
  std::vector<V1> two(2);
  Show1<V1Tag>::liftShowList(spInt, slInt, std::span<const V1>(two), out);
  EXPECT_EQ(toUtf8(out), "[V1,V1]");
  EXPECT_EQ(toUtf8(show(UInt{-3})), "UInt {uInt# = -3#}");
  EXPECT_EQ(showAt<strayinst::UWordTag>(11, UWord{7}), "(UWord {uWord# = 7##})");
  EXPECT_EQ(toUtf8(show(UAddr{nullptr})), "UAddr {uAddr# = 0x0000000000000000}");
  // The printing functions append to `out`, so the earlier text has to go first.
  out.clear();
  strayinst::showsSingleFieldRecordWith(spInt, "Con", "lbl", 10, 5, out);
  EXPECT_EQ(toUtf8(out), "Con {lbl = 5}");
}

TEST(LiftedRepresentations, ReadingFollowsTheParenthesisRules) {
  EXPECT_EQ(readAt<U1Tag>(11, U"U1").size(), 1u);
  EXPECT_EQ(readAt<U1Tag>(11, U"((U1))").size(), 1u);
  // `V1` prints as a word but has no values, so no text reads as one.
  EXPECT_TRUE(readAt<V1Tag>(0, U"V1").empty());
  EXPECT_EQ(readAt<Par1Tag>(11, U"Par1 {unPar1 = 5}").size(), 1u);
  // At 11 `M1` needs the parentheses, while the bare `Par1` record above is accepted.
  EXPECT_TRUE((readAt<M1Tag<Meta, Par1Tag>>(11, U"M1 {unM1 = Par1 {unPar1 = 5}}").empty()));
  EXPECT_EQ((readAt<M1Tag<Meta, Par1Tag>>(11, U"(M1 {unM1 = Par1 {unPar1 = 5}})").size()), 1u);
  EXPECT_TRUE(readAt<ProdTag>(7, U"Par1 {unPar1 = 1} :*: Rec1 {unRec1 = Nothing}").empty());
  EXPECT_EQ(readAt<ProdTag>(6, U"Par1 {unPar1 = 1} :*: Rec1 {unRec1 = Nothing}").size(), 1u);
}

template <class F>
void roundTrip(const Apply<F, int>& x) {
  // These depths lie on both sides of the two limits where parentheses appear: 6 and 7 for the
  // infix product, 10 and 11 for constructor application.
  for (int d : {0, 6, 7, 10, 11}) {
    std::string text = showAt<F>(d, x);
    auto back = readAt<F>(d, fromUtf8(text));
    // The assertion leaves `roundTrip` on failure, so `back[0]` below is not reached when there is
    // no reading.
    ASSERT_EQ(back.size(), 1u) << text << " at " << d;
    EXPECT_TRUE(Eq1<F>::liftEq(eqInt, back[0], x)) << text;
  }
}

// `V1` is absent because its printed form cannot be read. Negative numbers and an empty optional
// are included for their special printed forms.
TEST(LiftedRepresentations, EveryPrintedFormReadsBackAtItsPrecedence) {
  roundTrip<U1Tag>(U1{});
  roundTrip<Par1Tag>(Par1<int>{-5});
  roundTrip<Rec1Tag<MaybeTag>>(Rec1<std::optional<int>>{std::optional<int>(3)});
  roundTrip<K1Tag<int>>(K1<int>{-9});
  roundTrip<M1Tag<Meta, Par1Tag>>(M1<Meta, Par1<int>>{{3}});
  roundTrip<SumTag>(R1<Par1<int>, U1>(U1{}));
  roundTrip<SumTag>(L1<Par1<int>, U1>({-1}));
  roundTrip<ProdTag>(Prod{{1}, {std::nullopt}});
  roundTrip<Comp1Tag<VectorTag, Par1Tag>>(Apply<Comp1Tag<VectorTag, Par1Tag>, int>{{{1}, {2}}});
}

}  // namespace
