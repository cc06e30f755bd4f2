// The cost record and the dynamic programmes under arbitrary costs.
#include <gtest/gtest.h>

#include "levena_support.hpp"

namespace {

using namespace levena_test;
using namespace levena;

// A field whose production fails.
template <class A>
platform::Lazy<Costs<A>> failing() {
  // The error sits inside the delayed function, so building a record with this field is harmless
  // and only evaluating the field fails.
  return platform::Lazy<Costs<A>>::delay([]() -> Costs<A> { platform::error("field evaluated"); });
}

EditCosts unitCosts() { return EditCosts(ConstantCost(1), ConstantCost(1), ConstantCost(1), ConstantCost(1)); }

TEST(EditCosts, DefaultTestLooksForConstantOneInEveryField) {
  EXPECT_TRUE(isDefaultEditCosts(defaultEditCosts()));
  EXPECT_TRUE(isDefaultEditCosts(unitCosts()));
  // The third alternative costs 1 for every character and still must not count as the default: the
  // test looks for a constant and does not try out the function.
  const Costs<Char> charCosts[] = {ConstantCost(0), ConstantCost(2), VariableCost([](Char) { return Int{1}; })};
  const Costs<CharPair> pairCosts[] = {ConstantCost(0), ConstantCost(2), VariableCost([](CharPair) { return Int{1}; })};
  for (int field = 0; field < 4; ++field)
    for (int k = 0; k < 3; ++k) {
      // A fresh unit record for each round means that exactly one field differs, so a field left
      // out of the test would show up by its number.
      EditCosts e = unitCosts();
      if (field == 0) e.deletionCosts = platform::Lazy<Costs<Char>>::ready(charCosts[k]);
      if (field == 1) e.insertionCosts = platform::Lazy<Costs<Char>>::ready(charCosts[k]);
      if (field == 2) e.substitutionCosts = platform::Lazy<Costs<CharPair>>::ready(pairCosts[k]);
      if (field == 3) e.transpositionCosts = platform::Lazy<Costs<CharPair>>::ready(pairCosts[k]);
      EXPECT_FALSE(isDefaultEditCosts(e)) << "field " << field << ", alternative " << k;
    }
}

TEST(EditCosts, DefaultTestStopsAtTheFirstDifferentField) {
  // The first field already differs from 1, and the other three fail when evaluated, so reading
  // past the first field would end in an error instead of false.
  const EditCosts e(ConstantCost(2), failing<Char>(), failing<CharPair>(), failing<CharPair>());
  EXPECT_FALSE(isDefaultEditCosts(e));
  EXPECT_FALSE(e.insertionCosts.isEvaluated());
  // The entry points make the same test, then run the matrix, which never needs the
  // insertion field when the second string is empty.
  EXPECT_EQ(levenshteinDistance(e, U"abc", U""), 6);
}

TEST(EditCosts, LookupsPassOperandsInOrderAndConstantsUnchanged) {
  std::vector<CharPair> seen;
  // The four fields give four different kinds of answer, so a lookup that went to the wrong field
  // would return a visibly wrong number. The negative constant must come back as it is.
  const EditCosts e(ConstantCost(-4), VariableCost([](Char c) { return Int{c}; }), VariableCost([&](CharPair p) {
                      seen.push_back(p);
                      return Int{7};
                    }),
                    ConstantCost(9));
  EXPECT_EQ(deletionCost(e, U'x'), -4);
  // The function returns the character's own code, which shows that a character beyond 16 bits
  // arrives whole.
  EXPECT_EQ(insertionCost(e, U'\U0001F600'), 0x1F600);
  EXPECT_EQ(substitutionCost(e, U'a', U'b'), 7);
  EXPECT_EQ(transpositionCost(e, U'a', U'b'), 9);
  // Only the substitution function records its pair, so one entry shows that it was called once
  // and that the constant transposition cost did not go through it.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], CharPair(U'a', U'b'));
}

// Both programmes of each distance, behind one signature.
using Programme = Int (*)(const EditCosts&, const String&, const String&);
const Programme levenshteinForms[] = {SquareSTUArray::levenshteinDistance, STUArray::levenshteinDistance};
const Programme restrictedForms[] = {SquareSTUArray::restrictedDamerauLevenshteinDistance,
                                     STUArray::restrictedDamerauLevenshteinDistance};

// Each case carries two expected distances, because the transposition cost can change the
// restricted one only.
struct CostCase {
  const char* what;
  Weights w;
  String x, y;
  Int levenshtein, restricted;
};

TEST(VariableCosts, KnownCases) {
  const auto k = [](Int v) { return [v](Char) { return v; }; };
  const auto pairOf = [](Int v) { return [v](Char, Char) { return v; }; };
  // Deletion and insertion differ by a factor of ten, so swapping the strings or the two costs
  // would turn 300 into 30.
  Weights asym{k(100), k(10), pairOf(1), pairOf(1)};
  // Only the pair (a, b) is cheap. From "b" to "a" the substitution costs 100, so deleting and
  // inserting wins with 3 + 3 = 6.
  Weights ab{k(3), k(3), [](Char a, Char b) { return a == U'a' && b == U'b' ? Int{1} : Int{100}; }, pairOf(1)};
  // Negative costs are summed like any others: three deletions give -3, with no floor at 0.
  Weights negDel{k(-1), k(1), pairOf(1), pairOf(1)};
  // Each character has its own insertion cost, so "abc" must give 1 + 5 + 7 = 13 along the border.
  Weights perChar{k(1), [](Char c) { return c == U'a' ? Int{1} : c == U'b' ? Int{5} : Int{7}; }, pairOf(1), pairOf(1)};
  // A swap at 5 loses to two substitutions at 1 each, so the restricted distance stays at 2.
  Weights tra5{k(1), k(1), pairOf(1), pairOf(5)};
  // The transposition function receives the current character of X, then that of Y. For "ab" to
  // "ba" this is (b, a), which is free; for "ba" to "ab" it is (a, b) at 100, and two
  // substitutions win with 2.
  Weights traBA{k(1), k(1), pairOf(1), [](Char a, Char b) { return a == U'b' && b == U'a' ? Int{0} : Int{100}; }};
  // The transposition condition does not ask for two different characters, so "aa" against "aa"
  // meets it at (2, 2) and gives 0 - 5 = -5.
  Weights traNeg{k(1), k(1), pairOf(1), pairOf(-5)};
  const CostCase cases[] = {
      {"two empty strings", asym, U"", U"", 0, 0},
      {"deletions", asym, U"abc", U"", 300, 300},
      {"insertions", asym, U"", U"abc", 30, 30},
      {"substitution pair order", ab, U"a", U"b", 1, 1},
      {"substitution pair reversed", ab, U"b", U"a", 6, 6},
      {"negative deletion", negDel, U"abc", U"", -3, -3},
      {"insertion running sum", perChar, U"", U"abc", 13, 13},
      {"dearer transposition", tra5, U"ab", U"ba", 2, 2},
      {"transposition pair order", traBA, U"ab", U"ba", 2, 0},
      {"transposition pair reversed", traBA, U"ba", U"ab", 2, 2},
      {"equal pair transposed", traNeg, U"aa", U"aa", 0, -5},
  };
  for (const CostCase& c : cases) {
    SCOPED_TRACE(c.what);
    const EditCosts e = variableCosts(c.w);
    for (Programme f : levenshteinForms) EXPECT_EQ(f(e, c.x, c.y), c.levenshtein);
    for (Programme f : restrictedForms) EXPECT_EQ(f(e, c.x, c.y), c.restricted);
    // The general entry points are held to the same numbers as the programmes they choose between.
    EXPECT_EQ(levenshteinDistance(e, c.x, c.y), c.levenshtein);
    EXPECT_EQ(restrictedDamerauLevenshteinDistance(e, c.x, c.y), c.restricted);
  }
}

// Random weights that differ per character: the matrix, the rows and the reference agree.
TEST(VariableCosts, ProgrammesAgreeWithTheReference) {
  // The seed is fixed, so a failing round can be repeated exactly.
  const std::uint64_t seed = 99;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 g(seed);
  for (int round = 0; round < 60; ++round) {
    // The factors a and b lie in 0..6, while c and d lie in -2..6. The cast comes before the
    // subtraction, since the generator's unsigned result would wrap below 0.
    const Int a = static_cast<Int>(g() % 7), b = static_cast<Int>(g() % 7), c = static_cast<Int>(g() % 9) - 2,
              d = static_cast<Int>(g() % 9) - 2;
    // The pair costs depend on the order of the characters: for (a, b) the term (x + 2 * y) % 3 is
    // 2, for (b, a) it is 1. Substitutions can cost as little as 3 - 4 = -1.
    Weights w{[a](Char ch) { return Int{1} + a * (ch % 3); }, [b](Char ch) { return Int{2} + b * (ch % 2); },
              [c](Char x, Char y) { return Int{3} + c * ((x + 2 * y) % 3); }, [d](Char x, Char y) { return d + (x % 2) - (y % 2); }};
    const String x = randomString(g, g() % 70, U"ab\U0001F600"), y = randomString(g, g() % 70, U"ab\U0001F600");
    const EditCosts e = variableCosts(w);
    // The flag switches the transposition term on, so the same strings and weights give both
    // expected values.
    const Int lev = referenceDistance(x, y, false, w), osa = referenceDistance(x, y, true, w);
    for (Programme f : levenshteinForms) EXPECT_EQ(f(e, x, y), lev);
    for (Programme f : restrictedForms) EXPECT_EQ(f(e, x, y), osa);
  }
}

// Each lookup as a line: kind and characters.
struct Recorder {
  std::vector<std::string> log;
  // The cost functions keep a pointer to this recorder, so it must outlive the costs and stay in
  // place while they are used.
  EditCosts costs(bool withTransposition) {
    auto one = [this](const char* kind) {
      return VariableCost<Char>([this, kind](Char c) {
        // The character is narrowed to one byte, so the log is readable for plain ASCII strings
        // only.
        log.push_back(std::string(kind) + " " + char(c));
        return Int{1};
      });
    };
    auto two = [this](const char* kind) {
      return VariableCost<CharPair>([this, kind](CharPair p) {
        log.push_back(std::string(kind) + " " + char(p.first) + char(p.second));
        return Int{1};
      });
    };
    // Without transposition the last field fails when evaluated, so a Levenshtein form that
    // touched it would break the test.
    if (!withTransposition) return EditCosts(one("del"), one("ins"), two("sub"), failing<CharPair>());
    return EditCosts(one("del"), one("ins"), two("sub"), two("tra"));
  }
};

TEST(VariableCosts, LookupOrder) {
  // The first two entries fill the border along X. Then each character of Y starts with its own
  // border insertion, followed by two entries of the matrix. Equal characters, such as b with b,
  // add no "sub" line.
  const std::vector<std::string> levenshtein = {"del a", "del b", "ins b", "del a", "ins b", "sub ab", "del b", "ins b",
                                                "ins a", "del a", "ins a", "del b", "ins a", "sub ba"};
  std::vector<std::string> restricted = levenshtein;
  // Only the entry (2, 2) meets the transposition condition, and its lookup follows the
  // three-neighbour ones, so the line comes last.
  restricted.push_back("tra ba");
  for (Programme f : levenshteinForms) {
    // Each programme gets its own recorder, so its log starts out empty.
    Recorder r;
    EXPECT_EQ(f(r.costs(false), U"ab", U"ba"), 2);  // the transposition field is never evaluated
    EXPECT_EQ(r.log, levenshtein);
  }
  for (Programme f : restrictedForms) {
    Recorder r;
    EXPECT_EQ(f(r.costs(true), U"ab", U"ba"), 1);
    EXPECT_EQ(r.log, restricted);
  }
}

TEST(VariableCosts, FieldsAreEvaluatedOnlyWhenFirstLookedUp) {
  // No two compared characters differ: the substitution field is never needed.
  const EditCosts noSub(ConstantCost(1), ConstantCost(1), failing<CharPair>(), failing<CharPair>());
  for (Programme f : levenshteinForms) EXPECT_EQ(f(noSub, U"aaa", U"aa"), 1);
  // A substitution function that fails on equal characters is never asked for them.
  const EditCosts strictSub(ConstantCost(1), ConstantCost(1), VariableCost([](CharPair p) -> Int {
                              // The recurrence compares the characters before it looks up a
                              // substitution, so this error must never be reached, even for
                              // "hello" against itself.
                              if (p.first == p.second) platform::error("equal characters");
                              return 1;
                            }),
                            ConstantCost(1));
  for (Programme f : levenshteinForms) EXPECT_EQ(f(strictSub, U"hello", U"hello"), 0);
  for (Programme f : restrictedForms) EXPECT_EQ(f(strictSub, U"hello", U"hallo"), 1);
  // No entry meets the transposition condition.
  const EditCosts noTra(ConstantCost(1), ConstantCost(1), ConstantCost(1), failing<CharPair>());
  for (Programme f : restrictedForms) {
    EXPECT_EQ(f(noTra, U"abc", U"abd"), 1);
    EXPECT_EQ(f(noTra, U"a", U"b"), 1);
    // Here the condition does hold, at (2, 2). The failure shows that the field would have been
    // noticed had the two lines above evaluated it.
    EXPECT_EQ(errorMessage([&] { f(noTra, U"ab", U"ba"); }), "field evaluated");
  }
}

TEST(VariableCosts, CostFunctionFailurePassesThrough) {
  // The z ends the first string, so the failure already arises while the border along X is summed,
  // before any insertion is looked up.
  const EditCosts e(VariableCost([](Char c) -> Int {
                      if (c == U'z') platform::error("no z");
                      return 1;
                    }),
                    ConstantCost(1), ConstantCost(1), ConstantCost(1));
  for (Programme f : levenshteinForms) EXPECT_EQ(errorMessage([&] { f(e, U"abz", U"abc"); }), "no z");
  for (Programme f : restrictedForms) EXPECT_EQ(errorMessage([&] { f(e, U"abz", U"abc"); }), "no z");
}

}  // namespace
