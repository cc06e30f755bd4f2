// Ordered maps, sequences and vectors: key-wise and position-wise alignment, the indexed
// forms, unalign/unzip.
#include <map>
#include <string>
#include <vector>

#include "support.hpp"

namespace zipwise::test {
namespace {

using platform::Int;
using TC = These<char, char>;

TEST(MapAlign, KeysOfEitherSideInOrder) {
  std::map<Int, char> m{{1, 'a'}, {2, 'b'}};
  std::map<Int, char> n{{2, 'c'}, {3, 'd'}};
  auto al = zipwise::align(m, n);
  // Key 2 is in both maps and holds both values, while 1 and 3 keep the tag of the side they came
  // from.
  EXPECT_EQ(al, (std::map<Int, TC>{{1, TC::mkThis('a')}, {2, TC('b', 'c')}, {3, TC::mkThat('d')}}));
  auto [l, r] = zipwise::unalign(al);
  // Each side gets back only the keys it had: 3 is dropped from the left map because its value has
  // no left part, and 1 from the right for the same reason.
  EXPECT_EQ(l, (std::map<Int, char>{{1, 'a'}, {2, 'b'}}));
  EXPECT_EQ(r, (std::map<Int, char>{{2, 'c'}, {3, 'd'}}));
  // With an empty side: the other side's keys, each tagged.
  auto withNil = zipwise::align(m, zipwise::nil<platform::MapTag<Int>, char>());
  EXPECT_EQ(withNil.size(), 2u);
  EXPECT_TRUE(withNil.at(1).isThis());
  EXPECT_EQ(zipwise::zip(m, n), (std::map<Int, std::pair<char, char>>{{2, {'b', 'c'}}}));
  EXPECT_TRUE(zipwise::zip(m, std::map<Int, char>{{9, 'z'}}).empty());
  auto ia = zipwise::ialignWith([](const Int& k, const TC& t) { return k * 10 + Int(t.index()); }, m, n);
  // Tens carry the key and units the case index, so 2 * 10 + 2 = 22 shows that key 2 reached the
  // function with both values.
  EXPECT_EQ(ia, (std::map<Int, Int>{{1, 10}, {2, 22}, {3, 31}}));
  auto iz = zipwise::izipWith([](const Int& k, char a, char b) { return std::string{char('0' + k), a, b}; }, m, n);
  // The key is turned into a digit and put before the left and right values, which checks the
  // argument order as well as the key.
  EXPECT_EQ(iz, (std::map<Int, std::string>{{2, "2bc"}}));
  auto [u1, u2] = zipwise::unzip(std::map<Int, std::pair<int, char>>{{5, {1, 'x'}}});
  EXPECT_EQ(u1.at(5), 1);
  EXPECT_EQ(u2.at(5), 'x');
}

TEST(SeqAndVector, PositionWise) {
  struct Case {
    std::vector<int> xs, ys;
    std::vector<These<int, int>> want;
  };
  using T = These<int, int>;
  // Left longer, right longer, both empty. The surplus positions stay in the result, tagged with
  // the side that has them.
  const std::vector<Case> cases = {
      {{1, 2, 3}, {4}, {T(1, 4), T::mkThis(2), T::mkThis(3)}},
      {{1}, {4, 5}, {T(1, 4), T::mkThat(5)}},
      {{}, {}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zipwise::align(c.xs, c.ys), c.want);
    auto s = zipwise::align(platform::Seq<int>::fromList(c.xs), platform::Seq<int>::fromList(c.ys));
    EXPECT_EQ(s.toVector(), c.want);
    auto ia = zipwise::ialignWith([](const Int& i, const T&) { return i; }, c.xs, c.ys);
    EXPECT_EQ(ia.size(), c.want.size());
    // The function returns its index alone, so element i must equal i, also past the end of the
    // shorter input.
    for (std::size_t i = 0; i < ia.size(); ++i) EXPECT_EQ(ia[i], Int(i));
  }
  std::vector<int> three{1, 2, 3}, five{1, 2, 3, 4, 5};
  EXPECT_EQ(zipwise::zip(three, five).size(), 3u);
  std::vector<Int> seen;
  // The result is dropped and only the recorded indices count. The function must have run by the
  // time the call returns, once for positions 0 and 1 and not for the right side's surplus.
  zipwise::izipWith([&seen](const Int& i, int, int) {
    seen.push_back(i);
    return 0;
  }, std::vector<int>{1, 2}, std::vector<int>{1, 2, 3, 4});
  EXPECT_EQ(seen, (std::vector<Int>{0, 1}));
  auto [a, b] = zipwise::unzip(std::vector<std::pair<int, char>>{});
  EXPECT_TRUE(a.empty() && b.empty());
  auto sz = zipwise::izipWith([](const Int& i, int, int) { return i; }, platform::Seq<int>::fromList(three),
                              platform::Seq<int>::fromList(five));
  // Stops at the shorter sequence, so five's last two positions produce no index.
  EXPECT_EQ(sz.toVector(), (std::vector<Int>{0, 1, 2}));
}

}  // namespace
}  // namespace zipwise::test
