/*
 * Runs the common map operations once each on small maps of long and checks mainly that the
 * resulting tries are valid. One map of 500 odd keys feeds nearly all the later calls, and each of
 * those returns a new map, so their order matters just where one result is passed on, as from
 * alter to insertWith to adjust.
 */
#include "support.hpp"
using namespace trievo;
TEST(Smoke, Builds) {
  HashMap<long, long> m;
  for (long i = 0; i < 1000; ++i) m = insert(i, i * 2, m);
  EXPECT_EQ(size(m), 1000);
  EXPECT_TRIE_VALID(m);
  // Deleting the even keys forces nodes throughout the trie to shrink.
  for (long i = 0; i < 1000; i += 2) m = delete_(i, m);
  EXPECT_EQ(size(m), 500);
  EXPECT_TRIE_VALID(m);
  // Key 1 is in both maps and key 2 is new.
  auto u = union_(m, fromList(std::vector<std::pair<long, long>>{{1, 1}, {2, 2}}));
  auto in = intersection(m, u);
  auto d = difference(u, m);
  EXPECT_TRIE_VALID(u);
  EXPECT_TRIE_VALID(in);
  EXPECT_TRIE_VALID(d);
  auto a = alter([](const long* v) -> Maybe<long> { return v ? Maybe<long>(*v + 1) : std::nullopt; }, 1L, m);
  auto w = insertWith([](long a, long b) { return a + b; }, 1L, 5L, a);
  auto j = adjust([](long a) { return a + 1; }, 1L, w);
  EXPECT_TRUE(isSubmapOf(in, u));
  auto c = compose(m, m);
  auto mk = mapKeys([](long k) { return k / 2; }, m);
  auto iw = intersectionWith([](long a, long b) { return a + b; }, m, u);
  auto dw = differenceWith([](long a, long) -> Maybe<long> { return a; }, m, u);
  auto uw = unionWith([](long a, long b) { return a + b; }, m, u);
  auto fl = fromListWith([](long a, long b) { return a + b; }, std::vector<std::pair<long, long>>{{1, 1}, {1, 2}});
  auto up = update([](long v) -> Maybe<long> { return v; }, 1L, m);
  std::vector<HashMap<long, long>> v{m, u};
  auto us = unions(v);
  EXPECT_TRIE_VALID(us);
  EXPECT_TRIE_VALID(c);
  EXPECT_TRIE_VALID(mk);
  EXPECT_TRIE_VALID(j);
  EXPECT_TRIE_VALID(iw);
  EXPECT_TRIE_VALID(dw);
  EXPECT_TRIE_VALID(uw);
  EXPECT_TRIE_VALID(fl);
  EXPECT_TRIE_VALID(up);
}
