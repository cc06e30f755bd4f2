/*
 * Checks lazy byte strings by what they compute and also by when they compute it and which storage
 * they use. Counters inside delayed producers show how far a walk has forced the chunks, and data
 * addresses show whether bytes were shared or copied. Helpers turn a string into its list of
 * chunks, so boundaries can be tested apart from contents. Later tests hold a string made from one
 * chunk against the same chunk given as a list, and let several threads race on one shared string.
 * A producer must capture by value, or refer to objects that outlive the string.
 */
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

// Walks the string to its end and so forces each chunk it has. Don't call it before checking a
// counter that should still be low, nor on an endless string.
std::vector<std::string> chunksOf(const LazyByteString& l) {
  std::vector<std::string> out;
  for (const ByteString& c : l.toChunks()) out.push_back(c.toStdString());
  return out;
}

// A lazy string of n chunks "c0", "c1", ..., counting how many chunks were produced.
LazyByteString counted(int i, int n, std::shared_ptr<std::atomic<int>> produced) {
  // The end is returned undelayed and isn't counted, so a full walk from 0 raises the counter to
  // exactly n.
  if (i == n) return LazyByteString();
  return LazyByteString::delay([=] {
    produced->fetch_add(1);
    // The recursive call happens inside the producer but returns another delayed string straight
    // away, so making chunk i doesn't make chunk i + 1. The shared_ptr is copied into each
    // closure, which keeps the counter alive as long as the string.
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
  // Byte 4 is the first byte of "c2", which the walk of firstBytes has already forced. The count
  // stays at 3 because l and firstBytes share those results.
  EXPECT_EQ(l.index(4), 'c');  // already produced: nothing more
  EXPECT_EQ(produced->load(), 3);
  // drop is delayed as well: skipping six bytes passes "c0", "c1" and "c2", and "c3" is produced
  // only when head asks for a byte.
  LazyByteString later = l.drop(6);
  EXPECT_EQ(produced->load(), 3);
  EXPECT_EQ(later.head(), 'c');
  EXPECT_EQ(produced->load(), 4);
  // The chunk names are 2 bytes long for 0 to 9, 3 for 10 to 99 and 4 for 100 to 999, which gives
  // 20 + 270 + 3600 = 3890.
  EXPECT_EQ(l.length(), 10 * 2 + 90 * 3 + 900 * 4);
  EXPECT_EQ(produced->load(), 1000);  // each chunk produced once, whoever walked it
}

TEST(LazyByteString, ChunkBoundariesAreKeptAndEmptyChunksDropped) {
  LazyByteString l = LazyByteString::fromChunks({bs("ab"), bs(""), bs("c"), bs("")});
  EXPECT_EQ(chunksOf(l), (std::vector<std::string>{"ab", "c"}));
  EXPECT_EQ(l.toStrict().toStdString(), "abc");
  EXPECT_EQ(chunksOf(l.append(LazyByteString::fromStrict(bs("de")))), (std::vector<std::string>{"ab", "c", "de"}));
  EXPECT_EQ(chunksOf(l.drop(1)), (std::vector<std::string>{"b", "c"}));
  // The cut falls exactly on a chunk edge, and no empty chunk may follow "ab".
  EXPECT_EQ(chunksOf(l.take(2)), (std::vector<std::string>{"ab"}));
  EXPECT_TRUE(LazyByteString::fromChunks({bs(""), bs("")}).null());
  EXPECT_TRUE(LazyByteString::fromStrict(ByteString()).toChunks().null());
  auto [before, after] = l.breakByte('c');
  EXPECT_EQ(before.toStrict().toStdString(), "ab");
  EXPECT_EQ(after.toStrict().toStdString(), "c");
  auto u = l.uncons();
  // An assertion rather than an expectation, because the lines after it dereference u.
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
  // a and c first differ at their fourth byte, 'd' against 'e'. That byte sits inside the second
  // chunk of a but starts the second chunk of c, so the comparison can't work chunk by chunk.
  LazyByteString c = LazyByteString::fromChunks({bs("abc"), bs("e")});
  EXPECT_EQ(a, b);
  EXPECT_LT(a, c);
  EXPECT_LT(LazyByteString::pack(std::string_view("ab")), a);
  EXPECT_GT(LazyByteString::fromChunks({bs("b")}), a);
  EXPECT_EQ(LazyByteString(), LazyByteString::fromChunks({bs("")}));
  EXPECT_TRUE(LazyByteString::pack(std::string_view("ab")).isPrefixOf(b));
  // Positions count from the start of the string, not of the chunk: two bytes in "ab" plus offset
  // 1 in "cd" gives 3.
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
  // Each step puts a one-byte chunk in front of the previous string. At 300000 links, a walk or a
  // destructor that called itself once per link could exhaust the stack.
  for (int i = 0; i < 300000; ++i) l = LazyByteString::chunk(bs("x"), l);
  EXPECT_EQ(l.length(), 300000);
  EXPECT_EQ(l.drop(299999).length(), 1);
  l = LazyByteString();  // destruction of the whole chain
}

TEST(LazyByteString, SharedBetweenThreadsEachChunkIsProducedOnce) {
  auto produced = std::make_shared<std::atomic<int>>(0);
  LazyByteString l = counted(0, 200, produced);
  constexpr int kThreads = 8;
  // Holds the threads until all eight have arrived, so that their walks overlap and compete for
  // the same unproduced chunks.
  std::latch start(kThreads);
  std::vector<std::thread> ts;
  std::vector<Int> lengths(kThreads);
  for (int t = 0; t < kThreads; ++t)
    ts.emplace_back([&, t] {
      start.arrive_and_wait();
      // Each thread writes its own element of a vector that is never resized, so no lock is
      // needed; the results are read after the joins.
      lengths[t] = l.length();
    });
  for (auto& t : ts) t.join();
  for (Int n : lengths) EXPECT_EQ(n, 10 * 2 + 90 * 3 + 100 * 4);
  EXPECT_EQ(produced->load(), 200);
}

TEST(LazyByteString, AProducerFailureSurfacesWhereItsChunkIsDemanded) {
  // The lambda spells out its return type because its body just raises and has no value to deduce
  // one from. take(2) is satisfied by "ok" and must not touch the failing tail, whereas length has
  // to reach it.
  LazyByteString l = LazyByteString::chunk(bs("ok"), LazyByteString::delay([]() -> LazyByteString { error("broken"); }));
  EXPECT_EQ(l.take(2).toStrict().toStdString(), "ok");
  EXPECT_THROW(l.length(), ErrorCall);
  EXPECT_THROW(l.length(), ErrorCall);  // kept, raised again
}

// A string of one chunk made at once (held without a list) and the same chunk as a list of
// one: every operation gives the same bytes, chunks, results and errors.
TEST(LazyByteString, OneChunkMadeAtOnceBehavesAsTheListOfThatChunk) {
  const ByteString c = bs("hello, world");
  const Int n = c.length();
  const LazyByteString one = LazyByteString::fromStrict(c);
  // Built through the list constructor, so it holds a real list of one chunk; it serves as the
  // reference for the expected results below.
  const LazyByteString listed(List<ByteString>::cons(c, List<ByteString>()));
  const LazyByteString other = LazyByteString::fromStrict(bs("hello!"));
  auto same = [](const LazyByteString& a, const LazyByteString& b, const std::string& what) {
    EXPECT_EQ(chunksOf(a), chunksOf(b)) << what;
    EXPECT_EQ(a.null(), b.null()) << what;
    EXPECT_EQ(a.length(), b.length()) << what;
  };
  same(one, listed, "itself");
  // With n = 12 the counts are -1, 0, 1, 11, 12 and 13: both ends, one step inside and one step
  // outside. take and drop accept them all, but index is defined just for 0 to n - 1 and is
  // guarded below.
  for (Int k : {Int(-1), Int(0), Int(1), n - 1, n, n + 1}) {
    const std::string at = " at " + std::to_string(k);
    same(one.take(k), listed.take(k), "take" + at);
    same(one.drop(k), listed.drop(k), "drop" + at);
    same(one.splitAt(k).second, listed.splitAt(k).second, "splitAt" + at);
    if (k >= 0 && k < n) {
      EXPECT_EQ(one.index(k), listed.index(k)) << at;
    }
  }
  // Both forms run through the same operations, so a failure for &one alone points at the
  // single-chunk path.
  for (const LazyByteString* x : {&one, &listed}) {
    same(x->append(LazyByteString()), listed, "append empty");
    same(LazyByteString().append(*x), listed, "empty append");
    same(x->append(other), listed.append(other), "append");
    same(other.append(*x), other.append(listed), "appended");
    same(LazyByteString::chunk(bs("ab"), *x), LazyByteString::chunk(bs("ab"), listed), "chunk");
    same(x->uncons()->second, listed.uncons()->second, "uncons");
    same(x->breakByte(',').second, listed.breakByte(',').second, "breakByte");
    EXPECT_EQ(x->head(), 'h');
    EXPECT_EQ(x->elemIndex('w'), 7);
    EXPECT_TRUE(x->isPrefixOf(listed.append(other)));
    // "hello!" and "hello, world" part at byte 5, '!' (0x21) against ',' (0x2C). Hence other is no
    // prefix, and *x is the greater string.
    EXPECT_FALSE(other.isPrefixOf(*x));
    EXPECT_EQ(*x, listed);
    EXPECT_GT(*x, other);
    EXPECT_EQ(hash(*x), hash(c));
    EXPECT_EQ(show(*x), show(c));
    EXPECT_EQ(x->toStrict(), c);
    EXPECT_EQ(x->unpack(), c.unpack());
  }
  // Returns the message so that the two forms can be compared on their exact error text, not
  // merely on the fact that both raise.
  auto indexError = [](const LazyByteString& x, Int i) {
    try {
      static_cast<void>(x.index(i));
    } catch (const ErrorCall& e) {
      return e.message();
    }
    return String();
  };
  EXPECT_EQ(indexError(one, n), indexError(listed, n));
  EXPECT_EQ(indexError(one, -2), indexError(listed, -2));
  // Empty pieces make nothing, as they do for lists.
  EXPECT_TRUE(LazyByteString::fromStrict(ByteString()).null());
  EXPECT_TRUE(LazyByteString::chunk(ByteString(), LazyByteString()).toChunks().null());
  same(LazyByteString::fromChunks({bs(""), c, bs("")}), listed, "fromChunks");
  same(LazyByteString::pack(std::string_view("hello, world")), listed, "pack");
}

// The chunk is shared, never copied: from strict to lazy and back, through copies and moves,
// and the list of chunks asked for twice is the same list.
TEST(LazyByteString, OneChunkSharesItsBytesAndMakesItsListOnce) {
  const ByteString c = bs("shared bytes");
  LazyByteString l = LazyByteString::fromStrict(c);
  LazyByteString copy = l;
  EXPECT_EQ(copy.toStrict().data(), c.data());
  // Takes the address of the ByteString cell in the list, not of its bytes. Seeing the same cell
  // on the next call proves the list was kept; equal data pointers alone would also fit a rebuilt
  // list.
  const ByteString* first = &l.toChunks().head();
  EXPECT_EQ(first->data(), c.data());
  EXPECT_EQ(&l.toChunks().head(), first);
  EXPECT_EQ(l.toChunks().length(), 1);
  EXPECT_EQ(LazyByteString(l).toChunks().head().data(), c.data());  // a temporary's list
  // After the move copy is not used again. The bytes must stay at the same address through the
  // move and through toStrict on an rvalue.
  LazyByteString moved = std::move(copy);
  EXPECT_EQ(std::move(moved).toStrict().data(), c.data());
  EXPECT_EQ(LazyByteString::fromStrict(ByteString(c)).toStrict().data(), c.data());
}

// Threads asking a shared string of one chunk for its list together all get one list.
TEST(LazyByteString, OneChunkListAskedForByThreadsTogetherIsMadeOnce) {
  for (int round = 0; round < 20; ++round) {
    // A new string for each round, because its list is made once and a reused one would leave
    // later rounds nothing to race for.
    const LazyByteString l = LazyByteString::fromStrict(bs("one chunk"));
    constexpr int kThreads = 8;
    std::latch start(kThreads);
    std::vector<const ByteString*> heads(kThreads);
    std::vector<std::thread> ts;
    for (int t = 0; t < kThreads; ++t)
      ts.emplace_back([&, t] {
        start.arrive_and_wait();
        // Stores a pointer into the list owned by l. It stays valid after the join because l lives
        // to the end of the round.
        heads[t] = &l.toChunks().head();
      });
    for (auto& t : ts) t.join();
    for (const ByteString* h : heads) EXPECT_EQ(h, heads[0]);
    EXPECT_EQ(heads[0]->toStdString(), "one chunk");
  }
}

}  // namespace

TEST(LazyByteString, PackOfAByteListGrowsItsChunksAndWalksOnlyWhatItPacks) {
  EXPECT_TRUE(LazyByteString::pack(List<Word8>()).null());
  std::vector<Word8> bytes(200);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<Word8>(i);
  LazyByteString l = LazyByteString::pack(List<Word8>::fromVector(bytes));
  std::vector<std::size_t> sizes;
  for (const ByteString& c : l.toChunks()) sizes.push_back(c.size());
  // The first chunks hold 32 and 64 bytes, and the last takes the remaining 200 - 96 = 104.
  EXPECT_EQ(sizes, (std::vector<std::size_t>{32, 64, 104}));
  EXPECT_EQ(l.unpack(), bytes);
  // An endless list: the first chunk needs its own bytes and one cell more.
  std::atomic<int> walked{0};
  // The step function counts its calls. Cell 0 is given, so bytes 0 to 3 cost three steps and the
  // one further cell costs the fourth. b + 1 wraps from 255 to 0, so the list has no end.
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
  // The chunks grow from 4 to 8 bytes, so 12 bytes end exactly at the close of the second.
  EXPECT_EQ(e.take(12).toChunks().length(), 2);
}
