// Hash sets: operations on the map, kept elements, and the sets' capabilities.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <trievo/Data/HashSet.hpp>

#include "support.hpp"

using namespace trievo_test;
using trievo::HashSet;
namespace hs = trievo::hashset;
using CSet = HashSet<CK, CKHash, CKEq>;
using ISet = HashSet<std::int64_t>;

namespace {
// Equality of keys ignores the tag, so the tags show which of several equal objects the set has
// kept. They come in the order of toList.
std::vector<int> tagsOf(const CSet& s) {
  std::vector<int> out;
  for (const CK& k : hs::toList(s)) out.push_back(k.tag);
  return out;
}
std::vector<int> idsOf(const CSet& s) {
  std::vector<int> out;
  for (const CK& k : hs::toList(s)) out.push_back(k.id);
  return out;
}
// d is the precedence of the surrounding text. Above 10 the printed form gets brackets, as in a
// function argument.
std::string txt(const auto& x, int d = 0) {
  platform::String out;
  platform::showsPrec(d, x, out);
  return platform::toUtf8(out);
}
}  // namespace

TEST(SetOperations, KeepsTheStoredElementInLeavesAndTheNewOneInCollisions) {
  // The arguments of ck are id, hash and tag, so the next insertion brings an equal element that
  // differs in its tag alone.
  CSet s = hs::singleton<CKHash, CKEq>(ck(1, 1, 1));
  EXPECT_EQ(hs::size(s), 1);
  // An equal element held in a leaf: the very set comes back, the old element stays.
  CSet again = hs::insert(ck(1, 1, 2), s);
  EXPECT_TRUE(trievo::ptrEq(again.asMap(), s.asMap()));
  EXPECT_EQ(tagsOf(again), (std::vector<int>{1}));
  // Inside a collision the new element replaces the stored one in its slot.
  CSet coll = hs::insert(ck(2, 1, 1), s);
  CSet coll2 = hs::insert(ck(2, 1, 2), coll);
  EXPECT_FALSE(trievo::ptrEq(coll2.asMap(), coll.asMap()));
  EXPECT_EQ(tagsOf(coll2), (std::vector<int>{1, 2}));
  EXPECT_TRIE_VALID(coll2.asMap());
  // fromList: first of equal elements in leaves, last in collisions, colliding ones in list order.
  CSet f = hs::fromList<CKHash, CKEq>(std::vector<CK>{ck(5, 9, 1), ck(3, 3, 1), ck(4, 3, 1), ck(5, 9, 2), ck(4, 3, 2)});
  EXPECT_EQ(idsOf(f), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(tagsOf(f), (std::vector<int>{1, 2, 1}));
  EXPECT_TRUE(hs::null(hs::fromList(std::vector<std::int64_t>{})));
  EXPECT_EQ(hs::size(hs::fromList(std::vector<std::int64_t>{4, 4})), 1);
}

TEST(SetOperations, MembershipAlgebraAndFolds) {
  // The sizes below follow from these two sets: the union has 1 to 5, the intersection 3 and 4,
  // and the difference 1 and 2.
  ISet a = hs::fromList(std::vector<std::int64_t>{1, 2, 3, 4});
  ISet b = hs::fromList(std::vector<std::int64_t>{3, 4, 5});
  EXPECT_TRUE(hs::member(std::int64_t{2}, a));
  EXPECT_FALSE(hs::member(std::int64_t{2}, ISet()));
  EXPECT_TRUE(trievo::ptrEq(hs::delete_(std::int64_t{9}, a).asMap(), a.asMap()));
  EXPECT_EQ(hs::size(hs::delete_(std::int64_t{1}, a)), 3);
  EXPECT_EQ(hs::size(hs::union_(a, b)), 5);
  EXPECT_EQ(hs::size(hs::intersection(a, b)), 2);
  EXPECT_EQ(hs::size(hs::difference(a, b)), 2);
  EXPECT_TRUE(hs::isSubsetOf(ISet(), a));
  EXPECT_TRUE(hs::isSubsetOf(hs::intersection(a, b), b));
  EXPECT_FALSE(hs::isSubsetOf(a, ISet()));
  EXPECT_TRUE(hs::null(hs::unions(std::vector<ISet>{})));
  EXPECT_TRUE(hs::unions(std::vector<ISet>{a}) == a);
  EXPECT_TRUE(hs::unions(std::vector<ISet>{a, b}) == hs::union_(a, b));
  // The fold runs from the right and puts each element in front, so the result has the order of
  // toList. The comma returns the changed accumulator, as insert itself returns an iterator.
  EXPECT_EQ(hs::foldr([](std::int64_t x, std::vector<std::int64_t> acc) { return acc.insert(acc.begin(), x), acc; },
                      std::vector<std::int64_t>(), a),
            hs::toList(a));
  // The function builds a decimal number, so the order of visits matters: 3, 4, 5 gives 345. Both
  // left folds must visit in the same order.
  EXPECT_EQ(hs::foldlPrime([](std::int64_t acc, std::int64_t x) { return acc * 10 + x; }, std::int64_t{0}, b),
            hs::foldl([](std::int64_t acc, std::int64_t x) { return acc * 10 + x; }, std::int64_t{0}, b));
  ISet even = hs::filter([](std::int64_t x) { return x % 2 == 0; }, a);
  EXPECT_EQ(hs::size(even), 2);
  EXPECT_TRIE_VALID(even.asMap());
  // filter keeping one of a two-element collision gives a leaf.
  CSet pair = hs::fromList<CKHash, CKEq>(std::vector<CK>{ck(1, 4), ck(2, 4)});
  // A collision with a single element would break the trie's rules, so the node has to shrink to a
  // leaf.
  EXPECT_EQ(hs::filter([](const CK& k) { return k.id == 2; }, pair).asMap().root().kind(), trievo::detail::Kind::Leaf);
  // map: images collapse; the image of the element first in trie order is kept.
  CSet three = hs::fromList<CKHash, CKEq>(std::vector<CK>{ck(3, 3), ck(1, 1), ck(2, 2)});
  // Every image has id 0 and hash 0, and its tag records the source id. Trie order follows the
  // hashes, so id 1 comes first although the list began with 3.
  CSet one = hs::map<CKHash, CKEq>([](const CK& k) { return ck(0, 0, k.id); }, three);
  EXPECT_EQ(tagsOf(one), (std::vector<int>{1}));
  EXPECT_TRUE(hs::null(hs::map([](std::int64_t x) { return x; }, ISet())));
  // keysSet, toMap and fromMap.
  auto m = trievo::fromList(std::vector<std::pair<std::int64_t, int>>{{1, 1}, {2, 2}});
  ISet ks = hs::keysSet(m);
  EXPECT_EQ(hs::toList(ks), trievo::keys(m));
  auto asMap = hs::toMap(ks);
  // Going from map to set and back must share the same root instead of rebuilding it.
  EXPECT_TRUE(trievo::ptrEq(hs::toMap(hs::fromMap(asMap)), asMap));
}

TEST(SetCapabilities, TextFormsAndReading) {
  EXPECT_EQ(txt(ISet()), "fromList []");
  ISet one = hs::singleton(std::int64_t{1});
  EXPECT_EQ(txt(one, 11), "(fromList [1])");
  EXPECT_EQ(txt(one, 10), "fromList [1]");
  EXPECT_EQ(txt(hs::singleton(platform::Char(U'a'))), "fromList \"a\"");
  // Reading builds the set through the same rules as any list, so the repeated 2 counts once.
  ISet r = platform::read<ISet>(U"fromList [1,2,2]");
  EXPECT_EQ(hs::size(r), 2);
  EXPECT_FALSE(platform::readMaybe<ISet>(U"(fromList [)").has_value());
  // At precedence 11 the unbracketed form must give no reading at all. Brackets make it
  // acceptable, and nesting them must still give one reading, not several.
  EXPECT_TRUE(platform::readsPrec<ISet>(11, U"fromList []").empty());
  EXPECT_EQ(platform::readsPrec<ISet>(11, U"((fromList []))").size(), 1u);
  EXPECT_EQ(hs::size(platform::read<HashSet<platform::Char>>(U"fromList \"abca\"")), 3);
  // The count is just a size hint, so even a negative one must not change the result.
  EXPECT_TRUE(hs::fromListN(-1, std::vector<std::int64_t>{1}) == one);
}

TEST(SetCapabilities, ComparisonHashingAndCombination) {
  // Both ids have hash 6, so the two sets hold the same collision with its elements in opposite
  // order. Comparison and hash must not depend on that order.
  CSet ab = hs::fromList<CKHash, CKEq>(std::vector<CK>{ck(1, 6), ck(2, 6)});
  CSet ba = hs::fromList<CKHash, CKEq>(std::vector<CK>{ck(2, 6), ck(1, 6)});
  EXPECT_TRUE(ab == ba);
  EXPECT_EQ(platform::compare(ab, ba), platform::Ordering::EQ);
  EXPECT_EQ(platform::hash(ab), platform::hash(ba));
  EXPECT_TRUE(CSet() < ab);
  EXPECT_TRUE(platform::liftEq([](const CK& a, const CK& b) { return a.id == b.id; }, ab, ba));
  ISet a = hs::singleton(std::int64_t{1});
  // Combining a set with itself gives the same set, so any positive multiplier returns it
  // unchanged, zero gives the empty set, and a negative one is an error.
  EXPECT_TRUE(hs::null(platform::stimes(0, a)));
  EXPECT_TRUE(trievo::ptrEq(platform::stimes(5, a).asMap(), a.asMap()));
  EXPECT_EQ(errorText([&] { platform::stimes(-1, a); }), "stimesIdempotentMonoid: negative multiplier");
  EXPECT_TRUE(trievo::ptrEq(platform::Semigroup<ISet>::sconcat(platform::NonEmpty<ISet>(a)).asMap(), a.asMap()));
  EXPECT_TRUE(hs::null(platform::mconcat(std::vector<ISet>{})));
}

TEST(SetCapabilities, FoldableViews) {
  ISet s = hs::fromList(std::vector<std::int64_t>{1, 2, 3});
  EXPECT_EQ(platform::sum(s), 6);
  EXPECT_EQ(platform::product(s), 6);
  EXPECT_EQ(platform::length(s), 3u);
  EXPECT_TRUE(platform::elem(std::int64_t{2}, s));
  EXPECT_EQ(platform::elem(std::int64_t{7}, s), hs::member(std::int64_t{7}, s));
  EXPECT_EQ(platform::toList(s), hs::toList(s));
  EXPECT_EQ(platform::maximum(s), 3);
  // foldr1 and minimum have no start value to return, so an empty set must raise an error with
  // this text.
  EXPECT_EQ(errorText([] { platform::foldr1([](std::int64_t a, std::int64_t) { return a; }, ISet()); }), "foldr1: empty structure");
  EXPECT_EQ(errorText([] { platform::minimum(ISet()); }), "minimum: empty structure");
}

TEST(SetCapabilities, ReflectionLiftingAndDeepEvaluation) {
  ISet s = hs::fromList(std::vector<std::int64_t>{1, 2, 40});
  EXPECT_EQ(platform::toConstr(s).name(), "fromList");
  EXPECT_EQ(platform::dataTypeOf(s).name(), "Data.HashSet.Internal.HashSet");
  using D = platform::Data<ISet>;
  // A set shows one child to generic code, the list of its elements, so the query runs once and
  // yields the single size 3.
  EXPECT_EQ(D::gmapQ<std::size_t>(s, [](const std::vector<std::int64_t>& xs) { return xs.size(); }), (std::vector<std::size_t>{3}));
  // The callback ignores its argument and supplies the element list, from which the set is
  // rebuilt.
  ISet back = D::gunfold(hs::fromListConstr(), [&](auto) { return hs::toList(s); });
  EXPECT_TRUE(back == s);
  // This constructor belongs to bool, so rebuilding a set from it has to fail.
  EXPECT_EQ(errorText([&] { D::gunfold(platform::dataTypeOf<bool>().indexConstr(2), [&](auto) { return hs::toList(s); }); }), "gunfold");
  EXPECT_EQ(platform::toUtf8(platform::showTypeRep(platform::typeRep<ISet>())), "HashSet Int");
  ISet lifted = platform::evalExp<ISet>(platform::runQ(platform::lift(s)));
  // Equality alone would accept another order inside a collision, so the next check compares the
  // lists too.
  EXPECT_TRUE(lifted == s);
  EXPECT_EQ(hs::toList(lifted), hs::toList(s));
  // There is no result to compare; the check is that the full evaluation returns without an error.
  platform::rnf(s);
}
