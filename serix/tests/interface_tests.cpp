// A small record codec written only against the public core interface, as other libraries
// write theirs: the writer builds its record from a raw build step, the reader tests the
// current chunk itself, takes the slow path through withInputChunks and builds Fail itself.
#include <gtest/gtest.h>

#include <cstring>

#include <serix/Data/Binary/Get.hpp>
#include <serix/Data/Binary/Put.hpp>

using namespace serix;
using platform::ByteString;
using platform::LazyByteString;

namespace {

struct Id {
  std::uint64_t hi, lo;
  friend bool operator==(const Id&, const Id&) = default;
};

// Stores hi then lo, most significant byte first, whatever the host's byte order: {1, 2} becomes
// seven zeros, 1, seven zeros, 2.
Put putId(const Id& id) {
  auto store = [id](platform::Word8* p) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<platform::Word8>(id.hi >> (56 - 8 * i));
    for (int i = 0; i < 8; ++i) p[8 + i] = static_cast<platform::Word8>(id.lo >> (56 - 8 * i));
    return p + 16;
  };
  platform::Builder b = platform::Builder::step([store](platform::BufferRange r) {
    // The check comes before the store because store writes 16 bytes without looking at the space.
    // When they don't fit, nothing has been written, so r.next goes back unchanged. The step given
    // to bufferFull has no check of its own: it relies on getting at least the 16 bytes asked for.
    if (r.free() >= 16) return platform::BuildSignal::done(store(r.next));
    return platform::BuildSignal::bufferFull(16, r.next, [store](platform::BufferRange r2) { return platform::BuildSignal::done(store(r2.next)); });
  });
  return Put(PairS<Unit>{Unit{}, b});
}

// Needs at least 16 bytes in c, as the loops index them directly; bytes beyond those are ignored.
Id decodeId(const ByteString& c) {
  Id id{0, 0};
  for (int i = 0; i < 8; ++i) id.hi = id.hi << 8 | c[static_cast<std::size_t>(i)];
  for (int i = 8; i < 16; ++i) id.lo = id.lo << 8 | c[static_cast<std::size_t>(i)];
  return id;
}

// Reads an Id tagged with a version byte; versions other than 4 are refused.
Get<Id> getId() {
  return Get<Id>::make([](ByteString c, const Cont<Id>& k) -> Internal::Decoder {
    // Expects the version byte at all[0] and at least 17 bytes. A refusal hands back the whole of
    // all, so the tag counts as unread.
    auto body = [k](ByteString rest, const ByteString& all) -> Internal::Decoder {
      if (all[0] != 4) return Internal::Fail(all, U"bad version");
      return k(std::move(rest), decodeId(all.drop(1)));
    };
    if (c.size() >= 17) return body(c.drop(17), c);
    // Counts down the bytes still missing: with 17 wanted, a chunk of 5 leaves 12. The last chunk
    // is taken whole with an empty rest, so the joined bytes may run past the record, and
    // joined.drop(17) recovers what follows it.
    auto consume = [](Int missing, const ByteString& chunk) {
      if (chunk.length() >= missing) return ConsumeResult<Int>::split(chunk, ByteString());
      return ConsumeResult<Int>::more(missing - chunk.length());
    };
    auto join = [](const std::vector<ByteString>& cs) { return ByteString::concat(cs); };
    auto failure = [](const std::vector<ByteString>& cs) {
      ByteString all = ByteString::concat(cs);
      return Get<ByteString>::make([all](ByteString, const Cont<ByteString>&) { return Internal::Fail(all, U"not enough bytes"); });
    };
    return withInputChunks<ByteString>(Int(17), consume, join, failure, std::move(c),
                                       Cont<ByteString>([body](ByteString, ByteString joined) { return body(joined.drop(17), joined); }));
  });
}

}  // namespace

TEST(CoreInterface, HandWrittenCodecRoundTripsInEveryChunking) {
  std::vector<Id> ids{{1, 2}, {0xFFFFFFFFFFFFFFFFULL, 0}, {0x0123456789ABCDEFULL, 42}};
  Put all;
  for (const Id& id : ids) all = mappend(all, then(putWord8(4), putId(id)));
  all = mappend(all, putWord8(0xEE));
  std::vector<platform::Word8> bytes = runPut(all).unpack();
  ASSERT_EQ(bytes.size(), 3 * 17 + 1u);
  ByteString flat = ByteString::pack(std::span<const platform::Word8>(bytes));
  // The input is 52 bytes: steps of 1, 2 and 5 split the records, 17 gives each record a chunk of
  // its own, and 100 delivers everything at once.
  for (Int step : {Int(1), Int(2), Int(5), Int(17), Int(100)}) {
    Decoder<std::vector<Id>> d = runGetIncremental(replicateM(3, getId()));
    for (Int at = 0; at < flat.length(); at += step) d = pushChunk(d, flat.drop(at).take(step));
    d = pushEndOfInput(d);
    ASSERT_TRUE(d.isDone()) << step;
    EXPECT_EQ(d.value(), ids);
    EXPECT_EQ(d.offset(), 51);
    EXPECT_EQ(d.chunk(), ByteString::singleton(0xEE));
  }
}

TEST(CoreInterface, HandWrittenFailuresCarryTheirInputAndOffset) {
  // getWord8 takes the 9, which leaves three of the 17 bytes wanted. Length is tested before the
  // version, so the 5 is not refused as a bad version.
  Decoder<Id> bad = pushEndOfInput(pushChunk(runGetIncremental(then(getWord8(), getId())), ByteString::pack({9, 5, 1, 2})));
  ASSERT_TRUE(bad.isFail());
  EXPECT_EQ(bad.message(), U"not enough bytes");
  EXPECT_EQ(bad.chunk(), ByteString::pack({5, 1, 2}));
  EXPECT_EQ(bad.offset(), 1);
  std::vector<platform::Word8> wrong(17, 0);
  wrong[0] = 3;
  auto r = runGetOrFail(getId(), LazyByteString::pack(std::span<const platform::Word8>(wrong)));
  ASSERT_TRUE(r.isLeft());
  EXPECT_EQ(std::get<2>(r.leftValue()), U"bad version");
  EXPECT_EQ(std::get<1>(r.leftValue()), 0);
}
