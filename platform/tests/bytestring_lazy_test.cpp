#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Data/ByteString/Lazy.hpp>
#include <platform/Text/Show.hpp>

using namespace platform;

namespace {

ByteString bs(std::string_view s) { return ByteString::pack(s); }

std::vector<std::string> chunksOf(const LazyByteString& l) {
  std::vector<std::string> out;
  for (const ByteString& c : l.toChunks()) out.push_back(c.toStdString());
  return out;
}

// A lazy string of n chunks "c0", "c1", ..., counting how many chunks were produced.
LazyByteString counted(int i, int n, std::shared_ptr<std::atomic<int>> produced) {
  if (i == n) return LazyByteString();
  return LazyByteString::delay([=] {
    produced->fetch_add(1);
    return LazyByteString::chunk(bs("c" + std::to_string(i)), counted(i + 1, n, produced));
  });
}

TEST(LazyByteString, ChunksAreProducedOnlyAsFarAsTheyAreWalked) {
  auto produced = std::make_shared<std::atomic<int>>(0);
  LazyByteString l = counted(0, 1000, produced);
  EXPECT_EQ(produced->load(), 0);
  LazyByteString firstBytes = l.take(5);  // "c0c1c": three chunks
  EXPECT_EQ(produced->load(), 0);
  EXPECT_EQ(chunksOf(firstBytes), (std::vector<std::string>{"c0", "c1", "c"}));
  EXPECT_EQ(produced->load(), 3);
  EXPECT_EQ(l.index(4), 'c');  // already produced: nothing more
  EXPECT_EQ(produced->load(), 3);
  LazyByteString later = l.drop(6);
  EXPECT_EQ(produced->load(), 3);
  EXPECT_EQ(later.head(), 'c');
  EXPECT_EQ(produced->load(), 4);
  EXPECT_EQ(l.length(), 10 * 2 + 90 * 3 + 900 * 4);
  EXPECT_EQ(produced->load(), 1000);  // each chunk produced once, whoever walked it
}

TEST(LazyByteString, ChunkBoundariesAreKeptAndEmptyChunksDropped) {
  LazyByteString l = LazyByteString::fromChunks({bs("ab"), bs(""), bs("c"), bs("")});
  EXPECT_EQ(chunksOf(l), (std::vector<std::string>{"ab", "c"}));
  EXPECT_EQ(l.toStrict().toStdString(), "abc");
  EXPECT_EQ(chunksOf(l.append(LazyByteString::fromStrict(bs("de")))), (std::vector<std::string>{"ab", "c", "de"}));
  EXPECT_EQ(chunksOf(l.drop(1)), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(chunksOf(l.take(2)), (std::vector<std::string>{"ab"}));
  EXPECT_TRUE(LazyByteString::fromChunks({bs(""), bs("")}).null());
  EXPECT_TRUE(LazyByteString::fromStrict(ByteString()).toChunks().null());
  auto [before, after] = l.breakByte('c');
  EXPECT_EQ(before.toStrict().toStdString(), "ab");
  EXPECT_EQ(after.toStrict().toStdString(), "c");
  auto u = l.uncons();
  ASSERT_TRUE(u);
  EXPECT_EQ(u->first, 'a');
  EXPECT_EQ(chunksOf(u->second), (std::vector<std::string>{"b", "c"}));
  // A single chunk converts to strict without a copy.
  ByteString one = bs("single");
  EXPECT_EQ(LazyByteString::fromStrict(one).toStrict().data(), one.data());
  // Dropped prefixes share the chunks' storage.
  ByteString big = bs("0123456789");
  EXPECT_EQ(LazyByteString::fromStrict(big).drop(4).toChunks().head().data(), big.data() + 4);
}

TEST(LazyByteString, EqualityAndOrderIgnoreChunkBoundaries) {
  LazyByteString a = LazyByteString::fromChunks({bs("ab"), bs("cd")});
  LazyByteString b = LazyByteString::fromChunks({bs("a"), bs("bcd")});
  LazyByteString c = LazyByteString::fromChunks({bs("abc"), bs("e")});
  EXPECT_EQ(a, b);
  EXPECT_LT(a, c);
  EXPECT_LT(LazyByteString::pack(std::string_view("ab")), a);
  EXPECT_GT(LazyByteString::fromChunks({bs("b")}), a);
  EXPECT_EQ(LazyByteString(), LazyByteString::fromChunks({bs("")}));
  EXPECT_TRUE(LazyByteString::pack(std::string_view("ab")).isPrefixOf(b));
  EXPECT_EQ(a.elemIndex('d'), 3);
  EXPECT_EQ(show(a), U"\"abcd\"");  // printed as its bytes, whatever the chunks
}

TEST(LazyByteString, PackCutsIntoDefaultSizedChunks) {
  std::vector<Word8> bytes(static_cast<std::size_t>(defaultChunkSize) * 2 + 5, 7);
  LazyByteString l = LazyByteString::pack(bytes);
  std::vector<std::size_t> sizes;
  for (const ByteString& c : l.toChunks()) sizes.push_back(c.size());
  EXPECT_EQ(sizes, (std::vector<std::size_t>{static_cast<std::size_t>(defaultChunkSize),
                                             static_cast<std::size_t>(defaultChunkSize), 5}));
  EXPECT_EQ(l.unpack(), bytes);
}

TEST(LazyByteString, LongChainsAreWalkedAndDestroyedWithoutRecursion) {
  LazyByteString l;
  for (int i = 0; i < 300000; ++i) l = LazyByteString::chunk(bs("x"), l);
  EXPECT_EQ(l.length(), 300000);
  EXPECT_EQ(l.drop(299999).length(), 1);
  l = LazyByteString();  // destruction of the whole chain
}

TEST(LazyByteString, SharedBetweenThreadsEachChunkIsProducedOnce) {
  auto produced = std::make_shared<std::atomic<int>>(0);
  LazyByteString l = counted(0, 200, produced);
  constexpr int kThreads = 8;
  std::latch start(kThreads);
  std::vector<std::thread> ts;
  std::vector<Int> lengths(kThreads);
  for (int t = 0; t < kThreads; ++t)
    ts.emplace_back([&, t] {
      start.arrive_and_wait();
      lengths[t] = l.length();
    });
  for (auto& t : ts) t.join();
  for (Int n : lengths) EXPECT_EQ(n, 10 * 2 + 90 * 3 + 100 * 4);
  EXPECT_EQ(produced->load(), 200);
}

TEST(LazyByteString, AProducerFailureSurfacesWhereItsChunkIsDemanded) {
  LazyByteString l = LazyByteString::chunk(bs("ok"), LazyByteString::delay([]() -> LazyByteString { error("broken"); }));
  EXPECT_EQ(l.take(2).toStrict().toStdString(), "ok");
  EXPECT_THROW(l.length(), ErrorCall);
  EXPECT_THROW(l.length(), ErrorCall);  // kept, raised again
}

}  // namespace

TEST(LazyByteString, PackOfAByteListGrowsItsChunksAndWalksOnlyWhatItPacks) {
  EXPECT_TRUE(LazyByteString::pack(List<Word8>()).null());
  std::vector<Word8> bytes(200);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<Word8>(i);
  LazyByteString l = LazyByteString::pack(List<Word8>::fromVector(bytes));
  std::vector<std::size_t> sizes;
  for (const ByteString& c : l.toChunks()) sizes.push_back(c.size());
  EXPECT_EQ(sizes, (std::vector<std::size_t>{32, 64, 104}));
  EXPECT_EQ(l.unpack(), bytes);
  // An endless list: the first chunk needs its own bytes and one cell more.
  std::atomic<int> walked{0};
  List<Word8> endless = List<Word8>::iterate(
      [&](const Word8& b) {
        ++walked;
        return static_cast<Word8>(b + 1);
      },
      Word8(0));
  LazyByteString e = LazyByteString::pack(endless, 4);
  EXPECT_EQ(walked.load(), 0);
  EXPECT_EQ(e.toChunks().head().unpack(), (std::vector<Word8>{0, 1, 2, 3}));
  EXPECT_EQ(walked.load(), 4);
  EXPECT_EQ(e.take(12).toChunks().length(), 2);
}
