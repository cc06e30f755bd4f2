// The inclusive-or value: case analysis, partitions, distribution, combinators.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <bothy/Data/These.hpp>
#include <bothy/Data/These/Combinators.hpp>

using bothy::That;
using bothy::These;
using bothy::This;
using platform::Either;
using platform::Int;
using platform::List;
using platform::NonEmpty;

namespace {
using TI = These<Int, char>;
// Spelling out the whole type here matters: a lone left or right value says nothing about the type
// of the other side. A value with both sides is written TI(x, y) in the tests.
TI thisI(Int x) { return TI::mkThis(x); }
TI thatC(char y) { return TI::mkThat(y); }
}  // namespace

TEST(TheseValue, ConstructorsAndCaseAnalysis) {
  // This(...) and That(...) carry one side and no type for the other; the declared type TI
  // supplies it in the conversion.
  TI a = This(Int(1));
  TI b = That('x');
  // No template arguments are given, so both types are deduced from the constructor's arguments.
  // The literal is wrapped in Int because the assertion below demands exactly TI.
  These c(Int(2), 'y');
  static_assert(std::is_same_v<decltype(c), TI>);
  auto describe = [](const TI& t) {
    // The three handlers come in the order left, right, both, and must agree on a result type,
    // here std::string. For (2, 'y') the third one appends the character to "2", giving "2y".
    return bothy::these([](Int x) { return std::to_string(x); }, [](char y) { return std::string(1, y); },
                        [](Int x, char y) { return std::to_string(x) + y; }, t);
  };
  EXPECT_EQ(describe(a), "1");
  EXPECT_EQ(describe(b), "x");
  EXPECT_EQ(describe(c), "2y");
  // Pins the numbering of the alternatives: 0 for This, 1 for That, 2 for These. Code that
  // switches on index() depends on it.
  EXPECT_EQ(a.index(), 0u);
  EXPECT_EQ(b.index(), 1u);
  EXPECT_EQ(c.index(), 2u);
  // Both sides of one type still build the intended alternative.
  These<Int, Int> same = That(Int(3));
  // With Int on both sides the value's type cannot tell left from right, so the wrapper That has
  // to decide.
  EXPECT_TRUE(same.isThat());
}

TEST(TheseValue, FromTheseAndMerge) {
  // The two defaults stand in for a missing side: That('q') takes 0 from them and keeps its own
  // 'q'. When both sides are present, as in the third case, neither default shows up.
  EXPECT_EQ(bothy::fromThese(Int(0), 'z', thatC('q')), std::make_pair(Int(0), 'q'));
  EXPECT_EQ(bothy::fromThese(Int(0), 'z', thisI(4)), std::make_pair(Int(4), 'z'));
  EXPECT_EQ(bothy::fromThese(Int(0), 'z', TI(4, 'w')), std::make_pair(Int(4), 'w'));
  auto plus = [](Int x, Int y) { return x + y; };
  // The function runs when both sides are present (2 + 3 = 5); a lone 7 comes back as it is, which
  // is why both sides must share one type.
  EXPECT_EQ(bothy::mergeThese(plus, These<Int, Int>(2, 3)), 5);
  EXPECT_EQ(bothy::mergeThese(plus, These<Int, Int>::mkThat(7)), 7);
  int leftCalls = 0;
  auto f = [&](Int x) { ++leftCalls; return std::to_string(x); };
  auto g = [](char c) { return std::string(1, c); };
  // Each side is converted first, 1 to "1" and 'a' to "a", and the results are then combined. The
  // combiner joins them in reverse, so "a1" also proves that the left result is its first
  // argument.
  EXPECT_EQ(bothy::mergeTheseWith(f, g, [](std::string a, std::string b) { return b + a; }, TI(1, 'a')), "a1");
  // This combiner would return an empty string, so getting "b" shows that it is not consulted when
  // one side is missing.
  EXPECT_EQ(bothy::mergeTheseWith(f, g, [](std::string, std::string) { return std::string(); }, thatC('b')), "b");
  // The one call comes from TI(1, 'a'); That('b') has no left value to convert.
  EXPECT_EQ(leftCalls, 1);
}

TEST(TheseValue, PartitionsOfAList) {
  std::vector<TI> xs{thisI(1), TI(2, 'x'), thatC('y'), thisI(3)};
  // Here an element lands in exactly one of the three results: (2, 'x') goes to the pairs and is
  // absent from both as and bs.
  auto [as, bs, ps] = bothy::partitionThese(List<TI>::fromVector(xs));
  EXPECT_EQ(as.toVector(), (std::vector<Int>{1, 3}));
  EXPECT_EQ(bs.toVector(), (std::vector<char>{'y'}));
  EXPECT_EQ(ps.toVector(), (std::vector<std::pair<Int, char>>{{2, 'x'}}));
  // This split has no list of pairs; an element with both sides feeds both results, so 2 appears
  // among the lefts and 'x' among the rights, in input order.
  auto [hs, ts] = bothy::partitionHereThere(List<TI>::fromVector(xs));
  EXPECT_EQ(hs.toVector(), (std::vector<Int>{1, 2, 3}));
  EXPECT_EQ(ts.toVector(), (std::vector<char>{'x', 'y'}));

  auto [va, vb, vp] = bothy::partitionThese(xs);
  EXPECT_EQ(va, (std::vector<Int>{1, 3}));
  EXPECT_EQ(vb, (std::vector<char>{'y'}));
  EXPECT_EQ(vp, (std::vector<std::pair<Int, char>>{{2, 'x'}}));
  auto [vh, vt] = bothy::partitionHereThere(xs);
  EXPECT_EQ(vh, (std::vector<Int>{1, 2, 3}));
  EXPECT_EQ(vt, (std::vector<char>{'x', 'y'}));

  auto [ea, eb, ep] = bothy::partitionThese(List<TI>::nil());
  EXPECT_TRUE(ea.null() && eb.null() && ep.null());
  auto [eh, et] = bothy::partitionHereThere(List<TI>::nil());
  EXPECT_TRUE(eh.null() && et.null());
}

TEST(TheseValue, PartitionsAreOnDemandAndShareOnePass) {
  // An endless list alternating This and That.
  int evaluated = 0;
  Int n = 0;
  // Even k gives This(k), odd k a letter: 1, 3, 5 become 'b', 'd', 'f'. The generator holds both
  // counters by reference, so they must outlive any reading of the list.
  List<TI> endless = List<TI>::generate([&]() -> TI {
    ++evaluated;
    Int k = n++;
    return k % 2 == 0 ? thisI(k) : thatC(static_cast<char>('a' + k % 26));
  });
  auto [as, bs, ps] = bothy::partitionThese(endless);
  // Reaching the lefts 0 and 2 means passing element 1, whose 'b' belongs to the rights. The count
  // is saved right after this, before the rights are read.
  EXPECT_EQ(as.take(2).toVector(), (std::vector<Int>{0, 2}));
  int afterLefts = evaluated;
  // The rights were found on the way: reading them does not walk the input again.
  EXPECT_EQ(bs.take(1).toVector(), (std::vector<char>{'b'}));
  EXPECT_EQ(evaluated, afterLefts);
  auto [hs, ts] = bothy::partitionHereThere(endless);
  // The counter n has already moved past 1 by now, so starting again at 'b' shows that the list
  // keeps the elements it has produced instead of generating them anew.
  EXPECT_EQ(ts.take(3).toVector(), (std::vector<char>{'b', 'd', 'f'}));
  (void)ps;
}

TEST(TheseValue, PartitionEithersNonEmpty) {
  using E = Either<Int, char>;
  using R = These<NonEmpty<Int>, NonEmpty<char>>;
  auto check = [](const R& r, std::vector<Int> ls, std::vector<char> rs) {
    // A missing side is compared as an empty vector. Nothing is lost by that, since a NonEmpty
    // that is present holds at least one element.
    EXPECT_EQ(r.here() ? r.here()->toVector() : std::vector<Int>{}, ls);
    EXPECT_EQ(r.there() ? r.there()->toVector() : std::vector<char>{}, rs);
  };
  R a = bothy::partitionEithersNE(NonEmpty<E>(E::left(1), {E::left(2)}));
  EXPECT_TRUE(a.isThis());
  check(a, {1, 2}, {});
  // The left value sits between two rights: the sides are separated, yet 'a' still precedes 'b'.
  R b = bothy::partitionEithersNE(NonEmpty<E>(E::right('a'), {E::left(1), E::right('b')}));
  EXPECT_TRUE(b.isThese());
  check(b, {1}, {'a', 'b'});
  R c = bothy::partitionEithersNE(NonEmpty<E>(E::right('a')));
  EXPECT_TRUE(c.isThat());
  check(c, {}, {'a'});
  R d = bothy::partitionEithersNE(NonEmpty<E>(E::left(1), {E::left(2), E::right('r'), E::right('s')}));
  check(d, {1, 2}, {'r', 's'});
}

TEST(TheseValue, DistributingPairs) {
  using TP = These<std::pair<Int, Int>, char>;
  auto [l1, r1] = bothy::distrThesePair(TP::mkThis({1, 2}));
  EXPECT_EQ(l1, (These<Int, char>::mkThis(1)));
  EXPECT_EQ(r1, (These<Int, char>::mkThis(2)));
  auto [l2, r2] = bothy::distrThesePair(TP::mkThat('c'));
  EXPECT_EQ(l2, thatC('c'));
  EXPECT_EQ(r2, thatC('c'));
  // The pair is split over two results and the right value is repeated in both: ({1, 2}, 'c')
  // becomes (1, 'c') and (2, 'c').
  auto [l3, r3] = bothy::distrThesePair(TP({1, 2}, 'c'));
  EXPECT_EQ(l3, TI(1, 'c'));
  EXPECT_EQ(r3, TI(2, 'c'));

  // Every row of the recombination table.
  struct Row {
    TI u, v;
    TP expected;
  };
  // Nine rows cover three shapes of u against three of v. The right value is u's if it has one,
  // otherwise v's. The pair survives when both have a left value; otherwise a lone left is
  // dropped, as in This(1) with That('d'), which gives That('d').
  const std::vector<Row> rows{
      {thisI(1), thisI(2), TP::mkThis({1, 2})},      {thisI(1), thatC('d'), TP::mkThat('d')},
      {thisI(1), TI(2, 'd'), TP({1, 2}, 'd')},       {thatC('c'), thisI(2), TP::mkThat('c')},
      {thatC('c'), thatC('d'), TP::mkThat('c')},     {thatC('c'), TI(2, 'd'), TP::mkThat('c')},
      {TI(1, 'c'), thisI(2), TP({1, 2}, 'c')},       {TI(1, 'c'), thatC('d'), TP::mkThat('c')},
      {TI(1, 'c'), TI(2, 'd'), TP({1, 2}, 'c')},
  };
  for (const auto& r : rows) EXPECT_EQ(bothy::undistrThesePair(std::make_pair(r.u, r.v)), r.expected);

  using TQ = These<std::pair<Int, char>, std::pair<Int, char>>;
  EXPECT_EQ(bothy::distrPairThese(std::make_pair(thisI(1), 'c')), (These<std::pair<Int, char>, std::pair<char, char>>::mkThis({1, 'c'})));
  EXPECT_EQ(bothy::distrPairThese(std::make_pair(These<Int, Int>::mkThat(2), 'c')),
            (These<std::pair<Int, char>, std::pair<Int, char>>::mkThat({2, 'c'})));
  using TB = These<Int, Int>;
  // With both sides present, the companion 'c' is copied into both pairs.
  EXPECT_EQ(bothy::distrPairThese(std::make_pair(TB(1, 2), 'c')), TQ({1, 'c'}, {2, 'c'}));
  // The way back has two candidates for the companion and keeps the left pair's 'c', dropping 'd'.
  // A value whose pairs disagree therefore cannot be rebuilt from the result.
  auto [t, c] = bothy::undistrPairThese(TQ({1, 'c'}, {2, 'd'}));
  EXPECT_EQ(t, TB(1, 2));
  EXPECT_EQ(c, 'c');
  auto [t2, c2] = bothy::undistrPairThese(TQ::mkThat({2, 'd'}));
  EXPECT_EQ(t2, TB::mkThat(2));
  EXPECT_EQ(c2, 'd');
}

// ---- Combinators ----

TEST(TheseCombinators, ProjectionsAndTests) {
  const std::vector<TI> shapes{thisI(1), thatC('y'), TI(2, 'x')};
  struct Expect {
    std::optional<Int> here, this_;
    std::optional<char> there, that;
    std::optional<std::pair<Int, char>> these;
  };
  // Runs parallel to shapes, index by index, so the two must be reordered or extended together. In
  // the last row here and there are filled while this_ and that stay empty: the latter two demand
  // a value with one side alone.
  const std::vector<Expect> expected{
      {1, 1, std::nullopt, std::nullopt, std::nullopt},
      {std::nullopt, std::nullopt, 'y', 'y', std::nullopt},
      {2, std::nullopt, 'x', std::nullopt, std::pair<Int, char>(2, 'x')},
  };
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const auto& t = shapes[i];
    EXPECT_EQ(bothy::justHere(t), expected[i].here);
    EXPECT_EQ(bothy::justThis(t), expected[i].this_);
    EXPECT_EQ(bothy::justThere(t), expected[i].there);
    EXPECT_EQ(bothy::justThat(t), expected[i].that);
    EXPECT_EQ(bothy::justThese(t), expected[i].these);
    EXPECT_EQ(bothy::hasHere(t), expected[i].here.has_value());
    EXPECT_EQ(bothy::hasThere(t), expected[i].there.has_value());
    // Adding the three tests as integers checks that they exclude one another and that one of them
    // holds for each shape.
    EXPECT_EQ(int(bothy::isThis(t)) + int(bothy::isThat(t)) + int(bothy::isThese(t)), 1);
  }
}

TEST(TheseCombinators, ListFilters) {
  std::vector<TI> xs{thisI(1), TI(2, 'a'), thatC('b'), TI(3, 'c')};
  EXPECT_EQ(bothy::catThese(xs), (std::vector<std::pair<Int, char>>{{2, 'a'}, {3, 'c'}}));
  EXPECT_EQ(bothy::catHere(xs), (std::vector<Int>{1, 2, 3}));
  EXPECT_EQ(bothy::catThat(xs), (std::vector<char>{'b'}));
  EXPECT_EQ(bothy::catThis(xs), (std::vector<Int>{1}));
  EXPECT_EQ(bothy::catThere(xs), (std::vector<char>{'a', 'b', 'c'}));
  // On demand over an endless list.
  List<TI> cyc = List<TI>::fromVector(xs).cycle();
  // One element in four is a lone right, so three results take the walk into the third round of
  // the cycle. An eager filter would never return.
  EXPECT_EQ(bothy::catThat(cyc).take(3).toVector(), (std::vector<char>{'b', 'b', 'b'}));
  EXPECT_EQ(bothy::catHere(cyc).take(4).toVector(), (std::vector<Int>{1, 2, 3, 1}));
}

TEST(TheseCombinators, MappingsOfOneAlternative) {
  int calls = 0;
  auto inc = [&](Int x) { ++calls; return x + 1; };
  // The function must be neither applied nor called when a right value is present too, hence the
  // call count. Compare mapHere below, which does change the left of such a value.
  EXPECT_EQ(bothy::mapThis(inc, TI(1, 'x')), TI(1, 'x'));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(bothy::mapThis(inc, thisI(1)), thisI(2));
  EXPECT_EQ(bothy::mapHere(inc, TI(1, 'x')), TI(2, 'x'));
  EXPECT_EQ(bothy::mapThat([](char c) { return char(c + 1); }, thatC('a')), thatC('b'));
  EXPECT_EQ(bothy::mapThat([](char c) { return char(c + 1); }, TI(1, 'a')), TI(1, 'a'));
  auto swapish = [](std::pair<Int, char> p) { return std::pair<Int, char>(p.first * 10, 'q'); };
  // The function receives both values as one pair and may change either: (3, 'a') becomes (30,
  // 'q').
  EXPECT_EQ(bothy::mapThese(swapish, TI(3, 'a')), TI(30, 'q'));
  EXPECT_EQ(bothy::mapThese(swapish, thisI(3)), thisI(3));
  EXPECT_EQ(bothy::mapThere([](char c) { return std::string(2, c); }, TI(1, 'a')), (These<Int, std::string>(1, "aa")));
  EXPECT_EQ(bothy::bimapThese([](Int x) { return x * 2; }, [](char c) { return int(c); }, TI(4, 'A')),
            (These<Int, int>(8, 65)));
}

TEST(TheseCombinators, SwapAndAssociation) {
  using In = These<These<Int, char>, std::string>;
  using Out = These<Int, These<char, std::string>>;
  using BC = These<char, std::string>;
  struct Row {
    In in;
    Out out;
  };
  // Three values that may each be present, but not all absent, give 2^3 - 1 = 7 combinations, one
  // per row. Both nestings can express all seven, so regrouping loses nothing and the loop can
  // check each row in both directions.
  const std::vector<Row> rows{
      {In::mkThis(thisI(1)), Out::mkThis(1)},
      {In::mkThis(thatC('b')), Out::mkThat(BC::mkThis('b'))},
      {In::mkThis(TI(1, 'b')), Out(1, BC::mkThis('b'))},
      {In::mkThat("c"), Out::mkThat(BC::mkThat("c"))},
      {In(thisI(1), "c"), Out(1, BC::mkThat("c"))},
      {In(thatC('b'), "c"), Out::mkThat(BC('b', "c"))},
      {In(TI(1, 'b'), "c"), Out(1, BC('b', "c"))},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(bothy::assocThese(r.in), r.out);
    EXPECT_EQ(bothy::unassocThese(r.out), r.in);
    EXPECT_EQ(regroup::unassoc(regroup::assoc(r.in)), r.in);
  }
  // The types change places along with the values, so a lone left Int becomes a lone right one.
  EXPECT_EQ(bothy::swapThese(thisI(1)), (These<char, Int>::mkThat(1)));
  EXPECT_EQ(bothy::swapThese(thatC('c')), (These<char, Int>::mkThis('c')));
  EXPECT_EQ(bothy::swapThese(TI(1, 'c')), (These<char, Int>('c', 1)));
  for (const auto& t : {thisI(1), thatC('c'), TI(1, 'c')}) EXPECT_EQ(regroup::swap(regroup::swap(t)), t);
}
