// Deep values through the coder: what the decoder accepts prints, and deep type
// representations are written, without recursion.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include <platform/Data/Tree.hpp>
#include <serix/Data/Binary.hpp>

#include "binary_support.hpp"

using namespace serix;
using namespace serix_test;

namespace {

std::vector<Word8> writtenBytes(const Put& p) { return runPut(p).unpack(); }

// The fuzzer's input: a chain of 10,001 nodes labelled 0, 1, ..., each a big-endian 64-bit
// label and child count (1, and 0 for the last). Accepted by the decoder, its printed form
// once overflowed the stack.
std::vector<Word8> labelledChain(std::uint64_t depth) {
  std::vector<Word8> b;
  auto word = [&b](std::uint64_t w) {
    for (int i = 7; i >= 0; --i) b.push_back(static_cast<Word8>(w >> (8 * i)));
  };
  for (std::uint64_t i = 0; i <= depth; ++i) {
    word(i);
    word(i == depth ? 0 : 1);
  }
  return b;
}

TEST(DeepValues, TheDecodedDeepTreePrints) {
  std::vector<Word8> bytes = labelledChain(10000);
  ASSERT_EQ(bytes.size(), 160016u);
  auto r = decodeOrFail<platform::Tree<std::int64_t>>(lazyOf(bytes));
  ASSERT_TRUE(r.isRight());
  platform::String s = platform::show(std::get<2>(r.rightValue()));
  EXPECT_TRUE(s.starts_with(U"Node {rootLabel = 0, subForest = [Node {rootLabel = 1, subForest = ["));
  platform::String closing;
  for (int i = 0; i < 10000; ++i) closing += U"]}";
  EXPECT_TRUE(s.ends_with(U"Node {rootLabel = 10000, subForest = []}" + closing));
}

TEST(DeepValues, DeepTypeRepresentationsAreWrittenWithoutRecursion) {
  using platform::TypeRep;
  TypeRep maybe = std::get<0>(platform::splitApp(platform::typeRep<std::optional<Int>>())).first;
  TypeRep t = platform::typeRep<Int>();
  for (int i = 0; i < 5000; ++i) t = platform::mkTrApp(maybe, t);
  std::vector<Word8> deep = writtenBytes(putTypeRep(t));
  // each level: the application tag, then the constructor's own bytes
  const std::vector<Word8> one = writtenBytes(putTypeRep(platform::typeRep<std::optional<Int>>()));
  const std::vector<Word8> leaf = writtenBytes(putTypeRep(platform::typeRep<Int>()));
  const std::size_t perLevel = one.size() - leaf.size();
  EXPECT_EQ(deep.size(), 5000 * perLevel + leaf.size());
  EXPECT_EQ(std::vector<Word8>(deep.begin(), deep.begin() + static_cast<std::ptrdiff_t>(perLevel)),
            std::vector<Word8>(one.begin(), one.begin() + static_cast<std::ptrdiff_t>(perLevel)));
  EXPECT_EQ(std::vector<Word8>(deep.end() - static_cast<std::ptrdiff_t>(leaf.size()), deep.end()), leaf);
}

}  // namespace
