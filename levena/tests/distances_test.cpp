// Distances under unit costs from every algorithm, agreement on random strings, and the
// choice of the entry points.
#include <gtest/gtest.h>

#include "levena_support.hpp"

#include <map>

#include <platform/Numeric/Integer.hpp>

namespace {

using namespace levena_test;
using levena::defaultEditCosts;

struct Known {
  String s1, s2;
  Int levenshtein, restricted;
};

String rep(std::size_t k, Char c) { return String(k, c); }

std::vector<Known> knownDistances() {
  return {
      {U"", U"", 0, 0},
      {U"", U"abc", 3, 3},
      {U"abc", U"", 3, 3},
      {U"flaw", U"lawn", 2, 2},
      {U"saturday", U"sunday", 3, 3},
      {U"kitten", U"sitting", 3, 3},
      {U"ca", U"abc", 3, 3},
      {U"ab", U"ba", 2, 1},
      {U"abcdef", U"abcdfe", 2, 1},
      {U"abcdef", U"azced", 3, 3},
      {U"abcd", U"badc", 3, 2},
      {U"abcd", U"acbd", 2, 1},
      {U"a\U0001F600b", U"ab\U0001F600", 2, 1},
      {U"\U0010FFFF\U00010000", U"\U00010000", 1, 1},
      {rep(64, U'a'), rep(64, U'a'), 0, 0},
      {rep(65, U'a'), rep(65, U'a'), 0, 0},
      {rep(64, U'a'), rep(64, U'b'), 64, 64},
      {rep(65, U'a'), rep(64, U'a') + U"b", 1, 1},
      {rep(64, U'a'), rep(65, U'a'), 1, 1},
      {U"ba" + rep(70, U'x'), U"ab" + rep(70, U'x'), 2, 1},
  };
}

// Every algorithm that computes the unit-cost distance.
struct Algorithm {
  const char* name;
  std::function<Int(const String&, const String&)> levenshtein, restricted;
};
std::vector<Algorithm> algorithms() {
  const auto& u = defaultEditCosts();
  return {
      {"entry", [&u](auto& a, auto& b) { return levena::levenshteinDistance(u, a, b); },
       [&u](auto& a, auto& b) { return levena::restrictedDamerauLevenshteinDistance(u, a, b); }},
      {"bits", [](auto& a, auto& b) { return levena::Bits::levenshteinDistance(a, b); },
       [](auto& a, auto& b) { return levena::Bits::restrictedDamerauLevenshteinDistance(a, b); }},
      {"matrix", [&u](auto& a, auto& b) { return levena::SquareSTUArray::levenshteinDistance(u, a, b); },
       [&u](auto& a, auto& b) { return levena::SquareSTUArray::restrictedDamerauLevenshteinDistance(u, a, b); }},
      {"rows", [&u](auto& a, auto& b) { return levena::STUArray::levenshteinDistance(u, a, b); },
       [&u](auto& a, auto& b) { return levena::STUArray::restrictedDamerauLevenshteinDistance(u, a, b); }},
  };
}

TEST(UnitCostDistances, KnownTableFromEveryAlgorithm) {
  for (const Algorithm& alg : algorithms())
    for (const Known& k : knownDistances()) {
      SCOPED_TRACE(std::string(alg.name) + ": " + platform::toUtf8(k.s1) + " / " + platform::toUtf8(k.s2));
      EXPECT_EQ(alg.levenshtein(k.s1, k.s2), k.levenshtein);
      EXPECT_EQ(alg.restricted(k.s1, k.s2), k.restricted);
      // Unit costs make both distances symmetric.
      EXPECT_EQ(alg.levenshtein(k.s2, k.s1), k.levenshtein);
      EXPECT_EQ(alg.restricted(k.s2, k.s1), k.restricted);
    }
}

// Random strings around the word size, over alphabets that give many matches and
// transposed pairs, with characters beyond the Basic Multilingual Plane.
TEST(UnitCostDistances, AlgorithmsAgreeOnRandomStrings) {
  const std::uint64_t seed = 20261219;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 g(seed);
  const std::vector<String> alphabets = {U"ab", U"abc\U0001F600", U"a\U00010000\U0010FFFF\u00e9xyz", U"\U0001F600\U0001F601"};
  const std::vector<std::size_t> lengths = {0, 1, 2, 7, 31, 32, 62, 63, 64, 65, 66, 127, 128, 129, 200};
  const auto algs = algorithms();
  for (int round = 0; round < 120; ++round) {
    std::uniform_int_distribution<std::size_t> pl(0, lengths.size() - 1), pa(0, alphabets.size() - 1);
    const String& alphabet = alphabets[pa(g)];
    const String a = randomString(g, lengths[pl(g)], alphabet);
    // Half the time the second string is an edited copy of the first.
    String b = randomString(g, lengths[pl(g)], alphabet);
    if (round % 2 == 0 && a.size() > 2) {
      b = a;
      for (int e = 0; e < 3; ++e) {
        const std::size_t at = std::uniform_int_distribution<std::size_t>(0, b.size() - 2)(g);
        std::swap(b[at], b[at + 1]);
      }
      if (round % 4 == 0) b.push_back(alphabet[0]);
    }
    SCOPED_TRACE("lengths " + std::to_string(a.size()) + ", " + std::to_string(b.size()));
    const Int lev = referenceDistance(a, b, false);
    const Int osa = referenceDistance(a, b, true);
    for (const Algorithm& alg : algs) {
      SCOPED_TRACE(alg.name);
      EXPECT_EQ(alg.levenshtein(a, b), lev);
      EXPECT_EQ(alg.restricted(a, b), osa);
    }
  }
}

// The entry points give the distances of the other algorithms on either side of the
// 64-character rule and for records that only look like the default.
TEST(EntryPoints, ChoiceNeverChangesTheResult) {
  using namespace levena;
  std::mt19937_64 g(7);
  const EditCosts transpositionTwo(ConstantCost(1), ConstantCost(1), ConstantCost(1), ConstantCost(2));
  const EditCosts variableOne(VariableCost([](Char) { return Int{1}; }), ConstantCost(1), ConstantCost(1), ConstantCost(1));
  for (auto [l1, l2] : std::vector<std::pair<std::size_t, std::size_t>>{{10, 64}, {65, 100}, {64, 65}, {0, 70}}) {
    const String a = randomString(g, l1, U"abc"), b = randomString(g, l2, U"abc");
    const Int lev = referenceDistance(a, b, false);
    EXPECT_EQ(levenshteinDistance(defaultEditCosts(), a, b), lev);
    EXPECT_EQ(levenshteinDistance(transpositionTwo, a, b), lev);  // the transposition cost is never read
    EXPECT_EQ(levenshteinDistance(variableOne, a, b), lev);
    EXPECT_EQ(restrictedDamerauLevenshteinDistance(defaultEditCosts(), a, b), referenceDistance(a, b, true));
  }
}

}  // namespace

namespace {

// The bit-vector recurrence on vectors of any width, one big integer a vector: the meaning
// of the word-array form, which must agree with it bit for bit, also when the claimed
// lengths are not the strings' own.
levena::Int bigVectorDistance(levena::Int m, levena::Int n, const String& p, const String& t, bool transpose) {
  using platform::Integer;
  if (p.empty()) return n;
  if (t.empty()) return m;
  const Integer vmask = pow(Integer(2), m) - Integer(1);
  const Integer top = shiftL(Integer(1), m - 1);
  std::map<Char, Integer> table;
  for (levena::Int i = 0; i < std::min(m, static_cast<levena::Int>(p.size())); ++i) {
    auto& slot = table.try_emplace(p[static_cast<std::size_t>(i)], Integer(0)).first->second;
    slot = shiftL(Integer(1), i) | slot;
  }
  Integer vp = vmask, vn(0), d0prev(0), pmprev(0);
  levena::Int d = m;
  for (const Char c : t) {
    const auto found = table.find(c);
    const Integer pm = found == table.end() ? Integer(0) : found->second;
    Integer d0 = ((((pm & vp) + vp) & vmask) ^ vp) | pm | vn;
    if (transpose) d0 = (shiftL((vmask ^ d0prev) & pm, 1) & pmprev) | d0;
    const Integer hn = d0 & vp;
    const Integer hp = vn | (vmask ^ (d0 | vp));
    const Integer hps = (shiftL(hp, 1) | Integer(1)) & vmask;
    const Integer hns = shiftL(hn, 1) & vmask;
    vn = d0 & hps;
    vp = hns | (vmask ^ (d0 | hps));
    if (!(hp & top).isZero()) ++d;
    else if (!(hn & top).isZero()) --d;
    d0prev = d0;
    pmprev = pm;
  }
  return d;
}

// Claimed lengths around the word boundaries, shorter and longer than the strings, so that
// carries and shifted bits cross words and masks have bits no character sets.
TEST(WithLengths, BitVectorsAgreeWithVectorsOfAnyWidth) {
  const std::uint64_t seed = 4711;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 g(seed);
  const std::vector<levena::Int> claims = {1, 2, 63, 64, 65, 100, 127, 128, 129, 191, 192, 193, 300};
  for (int round = 0; round < 200; ++round) {
    std::uniform_int_distribution<std::size_t> pick(0, claims.size() - 1);
    const String a = randomString(g, static_cast<std::size_t>(claims[pick(g)]), U"ab\U0001F600");
    const String b = randomString(g, static_cast<std::size_t>(claims[pick(g)]), U"ab\U0001F600");
    levena::Int l1 = claims[pick(g)], l2 = claims[pick(g)];
    if (round % 3 == 0) l1 = static_cast<levena::Int>(a.size()), l2 = static_cast<levena::Int>(b.size());
    SCOPED_TRACE("claimed " + std::to_string(l1) + ", " + std::to_string(l2) + " for " + std::to_string(a.size()) +
                 ", " + std::to_string(b.size()));
    const bool swap = l1 > l2;
    const levena::Int m = swap ? l2 : l1, n = swap ? l1 : l2;
    const String& p = swap ? b : a;
    const String& t = swap ? a : b;
    EXPECT_EQ(levena::Bits::levenshteinDistanceWithLengths(l1, l2, a, b), bigVectorDistance(m, n, p, t, false));
    EXPECT_EQ(levena::Bits::restrictedDamerauLevenshteinDistanceWithLengths(l1, l2, a, b),
              bigVectorDistance(m, n, p, t, true));
  }
}

}  // namespace
