// Functor combinators and transformer wrappers: how indices combine, which part comes
// first, and which wrapper reverses the order.
#include <gtest/gtest.h>

#include <string>

#include "support.hpp"

using namespace platform;
using namespace ordix_test;
using ordix::Int;

namespace {
using V = VectorTag;
using IJ = std::pair<Int, Int>;
using LR = Either<Int, Int>;

std::string showLR(const LR& e) { return (e.isLeft() ? "L" : "R") + std::to_string(e.isLeft() ? e.leftValue() : e.rightValue()); }

TEST(ComposeInstance, OuterIndexThenInnerIndex) {
  Compose<V, V, char> c{{{'a', 'b'}, {'c'}}};
  EXPECT_EQ(rightPairs(c), (std::vector<std::pair<IJ, char>>{{{0, 0}, 'a'}, {{0, 1}, 'b'}, {{1, 0}, 'c'}}));
  auto mapped = ordix::imap([](const IJ& ij, char) { return ij; }, c);
  EXPECT_EQ(mapped.getCompose, (std::vector<std::vector<IJ>>{{{0, 0}, {0, 1}}, {{1, 0}}}));
  auto r = ordix::itraverse([](const IJ& ij, char ch) { return record(ij.first * 10 + ij.second, ch); }, c);
  EXPECT_EQ(r.first, (Log{0, 1, 10}));
  int calls = 0;
  auto empty = ordix::itraverse<MaybeTag>([&](const IJ&, char ch) { ++calls; return std::optional<char>(ch); },
                                          Compose<V, V, char>{{}});
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->getCompose.empty());
  EXPECT_EQ(calls, 0);
}

TEST(ComposeInstance, OnDemandInnerListKeepsTheSharedFunction) {
  Compose<V, ListTag, int> c{{List<int>::iterate([](int n) { return n + 1; }, 0)}};
  auto mapped = [&] { return ordix::imap([](const IJ& ij, int a) { return ij.second * 10 + a; }, c); }();
  EXPECT_EQ(mapped.getCompose[0].take(3).toVector(), (std::vector<Int>{0, 11, 22}));
}

TEST(SumInstance, LeftUnderInLRightUnderInR) {
  auto l = functor::InL<V, V, char>({'x', 'y'});
  auto r = functor::InR<V, V, char>({'z'});
  std::vector<std::string> seen;
  for (const auto& [i, a] : ordix::itoList(l)) seen.push_back(showLR(i) + a);
  for (const auto& [i, a] : ordix::itoList(r)) seen.push_back(showLR(i) + a);
  EXPECT_EQ(seen, (std::vector<std::string>{"L0x", "L1y", "R0z"}));
  auto m = ordix::imap([](const LR& i, char) { return showLR(i); }, r);
  EXPECT_EQ(m.inR(), (std::vector<std::string>{"R0"}));
  auto t = ordix::itraverse([](const LR& i, char c) { return record(i.isLeft() ? 0 : 1, c); }, l);
  EXPECT_EQ(t.first, (Log{0, 0}));
  EXPECT_TRUE(t.second.isInL());
}

TEST(ProductInstance, FirstPartBeforeSecond) {
  functor::Product<V, V, char> p{{'a'}, {'b', 'c'}};
  std::vector<std::string> seen;
  for (const auto& [i, a] : ordix::itoList(p)) seen.push_back(showLR(i) + a);
  EXPECT_EQ(seen, (std::vector<std::string>{"L0a", "R0b", "R1c"}));
  auto t = ordix::itraverse([](const LR&, char c) { return record(c, c); }, p);
  EXPECT_EQ(t.first, (Log{'a', 'b', 'c'}));
  EXPECT_EQ(t.second.second, (std::vector<char>{'b', 'c'}));
  auto m = ordix::imap([](const LR& i, char) { return showLR(i); }, p);
  EXPECT_EQ(m.first, (std::vector<std::string>{"L0"}));
  EXPECT_EQ(m.second, (std::vector<std::string>{"R0", "R1"}));
}

TEST(ReverseInstance, FoldsAndEffectsFromTheLastElementKeepingPlaces) {
  Reverse<V, char> r{{'a', 'b', 'c'}};
  using P = std::vector<std::pair<Int, char>>;
  EXPECT_EQ(ordix::ifoldMap([](Int i, char c) { return P{{i, c}}; }, r), (P{{2, 'c'}, {1, 'b'}, {0, 'a'}}));
  EXPECT_EQ(ordix::itoList(r), (P{{2, 'c'}, {1, 'b'}, {0, 'a'}}));
  EXPECT_EQ(ordix::ifoldl([](Int i, Log acc, char) { acc.push_back(i); return acc; }, Log(), r), (Log{2, 1, 0}));
  EXPECT_EQ(ordix::ifoldlPrime([](Int i, Log acc, char) { acc.push_back(i); return acc; }, Log(), r), (Log{2, 1, 0}));
  auto t = ordix::itraverse([](Int i, char c) { return record(i, static_cast<char>(c - 32)); }, r);
  EXPECT_EQ(t.first, (Log{2, 1, 0}));
  EXPECT_EQ(t.second.getReverse, (std::vector<char>{'A', 'B', 'C'}));
  EXPECT_EQ(ordix::imap([](Int i, char) { return i; }, r).getReverse, (std::vector<Int>{0, 1, 2}));
}

TEST(BackwardsInstance, KeepsTheWrappedOrder) {
  Backwards<V, char> b{{'a', 'b', 'c'}};
  auto t = ordix::itraverse([](Int i, char c) { return record(i, c); }, b);
  EXPECT_EQ(t.first, (Log{0, 1, 2}));
  EXPECT_EQ(t.second.forwards, (std::vector<char>{'a', 'b', 'c'}));
  EXPECT_EQ(ordix::itoList(b).back(), (std::pair<Int, char>(2, 'c')));
  EXPECT_EQ(ordix::imap([](Int i, char) { return i; }, b).forwards, (std::vector<Int>{0, 1, 2}));
}

TEST(ReaderTInstance, EnvironmentValueThenInnerIndex) {
  ReaderT<int, V, int> r{[](const int& v) { return std::vector<int>{v, v + 1}; }};
  int calls = 0;
  auto mapped = ordix::imap([&](const std::pair<int, Int>& vi, int a) { ++calls; return vi.first * 100 + vi.second * 10 + a; }, r);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(mapped.runReaderT(3), (std::vector<Int>{303, 314}));
  EXPECT_EQ(mapped.runReaderT(5), (std::vector<Int>{505, 516}));
}

TEST(IdentityTInstance, TheWrappedIndicesAndOrder) {
  IdentityT<V, char> m{[] { return std::vector<char>{'p', 'q'}; }};
  EXPECT_EQ(ordix::itoList(m), (std::vector<std::pair<Int, char>>{{0, 'p'}, {1, 'q'}}));
  EXPECT_EQ(ordix::imap([](Int i, char) { return i; }, m).runIdentityT(), (std::vector<Int>{0, 1}));
  auto t = ordix::itraverse([](Int i, char c) { return record(i, c); }, m);
  EXPECT_EQ(t.first, (Log{0, 1}));
  EXPECT_EQ(t.second.runIdentityT(), (std::vector<char>{'p', 'q'}));
}
}  // namespace
