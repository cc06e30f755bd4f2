// Fused compositions give exactly what the same reads and writes composed one by one give:
// the same bytes and chunks when writing; the same values, remaining input, offsets and
// failures when reading, wherever the chunks are cut.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <serix/Data/Binary.hpp>

using namespace serix;
using platform::ByteString;
using platform::Char;
using platform::LazyByteString;
using Bytes = std::vector<platform::Word8>;

namespace {

using Rec = std::tuple<Int, std::int32_t, Char, std::uint16_t, Int, Char>;

// The fields' writes, fused by mappend in two groupings, and composed as builder nodes.
Put fusedLeft(const Rec& r) {
  auto [a, b, c, d, e, f] = r;
  return mappend(mappend(mappend(mappend(mappend(putInt(a), putInt32be(b)), putCharUtf8(c)), putWord16be(d)), putInt(e)), putCharUtf8(f));
}
Put fusedGrouped(const Rec& r) {
  auto [a, b, c, d, e, f] = r;
  return mappend(mappend(mappend(putInt(a), putInt32be(b)), mappend(putCharUtf8(c), putWord16be(d))), mappend(putInt(e), putCharUtf8(f)));
}
Put unfused(const Rec& r) {
  auto [a, b, c, d, e, f] = r;
  return putBuilder(platform::Builder::concat({putInt(a).builder(), putInt32be(b).builder(), putCharUtf8(c).builder(),
                                               putWord16be(d).builder(), putInt(e).builder(), putCharUtf8(f).builder()}));
}

std::vector<std::size_t> chunkSizes(const LazyByteString& l) {
  std::vector<std::size_t> out;
  for (const ByteString& c : l.toChunks()) out.push_back(c.size());
  return out;
}

const std::vector<Rec>& records() {
  static const std::vector<Rec> v = [] {
    std::vector<Rec> x;
    for (int i = 0; i < 3000; ++i)
      x.emplace_back(Int(i) * 7919 - 5, std::int32_t(i % 1000) - 500, Char(i % 3 == 0 ? U'\u00e9' : i % 3 == 1 ? U'\U0001F600' : U'a'),
                     std::uint16_t(i), Int(i) << 40, Char(i % 5 == 0 ? U'\u4e2d' : U'z'));
    return x;
  }();
  return v;
}

TEST(FusedPut, SameBytesAndChunksAsBuilderNodes) {
  for (const Rec& r : {records()[0], records()[1], records()[2]}) {
    Bytes want = runPut(unfused(r)).unpack();
    EXPECT_EQ(runPut(fusedLeft(r)).unpack(), want);
    EXPECT_EQ(runPut(fusedGrouped(r)).unpack(), want);
    EXPECT_EQ(platform::toLazyByteString(fusedGrouped(r).builder()).unpack(), want);
  }
  // Many records across buffers: the same chunk boundaries, fields never straddling.
  auto xs = std::make_shared<const std::vector<Rec>>(records());
  LazyByteString want = runPut(mapM_([](const Rec& r) { return unfused(r); }, xs));
  LazyByteString got = runPut(mapM_([](const Rec& r) { return fusedGrouped(r); }, xs));
  EXPECT_EQ(got.unpack(), want.unpack());
  EXPECT_EQ(chunkSizes(got), chunkSizes(want));
  Put all = mempty();
  for (const Rec& r : records()) all = mappend(all, fusedLeft(r));
  EXPECT_EQ(chunkSizes(runPut(all)), chunkSizes(want));
  EXPECT_EQ(runPut(all).unpack(), want.unpack());
}

// runPut stores a small run straight into one chunk; the builder's own runner must give
// the same bytes and chunks, around the sizes where the run stops fitting its first buffer
// and where a byte string is inserted rather than copied.
TEST(FusedPut, RunPutOfASmallRunGivesTheRunnersBytesAndChunks) {
  auto withBytes = [](std::size_t n) {
    Bytes raw(n);
    for (std::size_t i = 0; i < n; ++i) raw[i] = static_cast<platform::Word8>(i * 7);
    ByteString b = ByteString::pack(std::span<const platform::Word8>(raw));
    return mappend(mappend(putInt(-2), putByteString(b)), putWord16be(0xBEEF));
  };
  const std::size_t first = static_cast<std::size_t>(platform::smallChunkSize), around = 8 + 2;
  std::vector<std::pair<std::string, Put>> cases = {
      {"one Int", putInt(42)},
      {"one short char", putCharUtf8(U'a')},
      {"one long char", putCharUtf8(U'\U0001F600')},
      {"a record", fusedGrouped(records()[2])},
      {"a byte string alone", putByteString(ByteString::pack({1, 2, 3}))},
  };
  for (std::size_t n : {std::size_t(1), first - around - 1, first - around, first - around + 1, platform::byteStringCopyThreshold,
                        platform::byteStringCopyThreshold + 1})
    cases.emplace_back("a byte string of " + std::to_string(n), withBytes(n));
  for (const auto& [what, p] : cases) {
    const LazyByteString want = platform::toLazyByteString(p.builder());
    const LazyByteString got = runPut(p);
    EXPECT_EQ(got.unpack(), want.unpack()) << what;
    EXPECT_EQ(chunkSizes(got), chunkSizes(want)) << what;
    EXPECT_EQ(got.toStrict(), want.toStrict()) << what;
  }
}

TEST(FusedPut, RunsLongerThanTheInlineLimitStayInOrder) {
  Put p = mempty();
  Bytes want;
  for (int i = 0; i < 3 * static_cast<int>(detail::maxFusedWrites) + 1; ++i) {
    p = mappend(p, putWord16be(static_cast<std::uint16_t>(i)));
    want.push_back(0);
    want.push_back(static_cast<platform::Word8>(i));
  }
  EXPECT_EQ(runPut(p).unpack(), want);
  EXPECT_EQ(runPut(mappend(putWord8(1), mappend(putByteString(ByteString::pack({2, 3})), putWord8(4)))).unpack(), (Bytes{1, 2, 3, 4}));
}

// Applicative (fusable) and monadic (never fused) decoders of the same record.
Get<Rec> applicative() {
  auto pair = [](const auto& a, const auto& b) { return std::pair(a, b); };
  auto head = liftA2(pair, liftA2(pair, getInt(), getInt32be()), liftA2(pair, getChar(), getWord16be()));
  return liftA2([](const auto& h, const auto& t) { return Rec{h.first.first, h.first.second, h.second.first, h.second.second, t.first, t.second}; },
                head, liftA2(pair, getInt(), getChar()));
}
Get<Rec> monadic() {
  return bind(getInt(), [](Int a) {
    return bind(getInt32be(), [a](std::int32_t b) {
      return bind(getChar(), [a, b](Char c) {
        return bind(getWord16be(), [a, b, c](std::uint16_t d) {
          return bind(getInt(), [a, b, c, d](Int e) { return fmap([a, b, c, d, e](Char f) { return Rec{a, b, c, d, e, f}; }, getChar()); });
        });
      });
    });
  });
}

template <class A>
Decoder<A> feed(const Get<A>& g, const std::vector<ByteString>& chunks) {
  Decoder<A> d = runGetIncremental(g);
  for (const ByteString& c : chunks) d = pushChunk(d, c);
  return pushEndOfInput(d);
}
// Whole, cut once at every point, and in 1-byte chunks.
std::vector<std::vector<ByteString>> cuts(const Bytes& in) {
  ByteString all = ByteString::pack(std::span<const platform::Word8>(in));
  std::vector<std::vector<ByteString>> out{{all}};
  for (std::size_t i = 0; i <= in.size(); ++i) out.push_back({all.take(Int(i)), all.drop(Int(i))});
  std::vector<ByteString> ones;
  for (platform::Word8 b : in) ones.push_back(ByteString::singleton(b));
  out.push_back(ones);
  return out;
}
template <class A>
void expectSame(const Decoder<A>& got, const Decoder<A>& want) {
  ASSERT_EQ(got.kind(), want.kind());
  EXPECT_EQ(got.offset(), want.offset());
  EXPECT_EQ(got.chunk().unpack(), want.chunk().unpack());
  if (want.isDone()) {
    EXPECT_EQ(got.value(), want.value());
  }
  if (want.isFail()) {
    EXPECT_EQ(got.message(), want.message());
  }
}

TEST(FusedGet, SameOutcomeAsMonadicReadsAtEverySplit) {
  Bytes one = runPut(fusedLeft(records()[1])).unpack();
  Bytes two = one;
  Bytes next = runPut(fusedLeft(records()[3])).unpack();
  two.insert(two.end(), next.begin(), next.end());
  Bytes badChar = one;
  badChar[12] = 0xF7;  // a lead byte of a four-byte form above U+10FFFF
  badChar[13] = badChar[14] = badChar[15] = 0xBF;
  for (const Bytes& in : {one, two, badChar}) {
    for (const auto& cs : cuts(in)) expectSame(feed(applicative(), cs), feed(monadic(), cs));
    // Every truncation: "not enough bytes" at the same offset.
    for (std::size_t n = 0; n < one.size(); ++n) {
      Bytes part(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(n));
      for (const auto& cs : cuts(part)) expectSame(feed(applicative(), cs), feed(monadic(), cs));
    }
  }
  EXPECT_EQ(feed(applicative(), {ByteString::pack(std::span<const platform::Word8>(one))}).value(), records()[1]);
  EXPECT_EQ(feed(applicative(), {ByteString::pack(std::span<const platform::Word8>(badChar))}).message(),
            String(U"Not a valid Unicode code point!"));
}

TEST(FusedGet, ReplicatedRecordsAtEverySplit) {
  std::vector<Rec> three(records().begin(), records().begin() + 3);
  Bytes in = encode(three).unpack();
  for (std::size_t n = in.size() - 4; n <= in.size(); ++n) {
    Bytes part(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(n));
    for (const auto& cs : cuts(part)) {
      expectSame(feed(bind(getInt(), [](Int k) { return replicateM(k, applicative()); }), cs),
                 feed(bind(getInt(), [](Int k) { return replicateM(k, monadic()); }), cs));
    }
  }
  EXPECT_EQ(decode<std::vector<Rec>>(encode(records())), records());
  // pure, fmap, then and thenLeft keep their values in place too.
  Get<int> g = then(getWord8(), thenLeft(fmap([](std::uint16_t x) { return int(x) + 1; }, getWord16be()), platform::pure<GetTag>(Unit{})));
  ByteString b = ByteString::pack({9, 0, 41, 7});
  for (const auto& cs : cuts(b.unpack())) {
    Decoder<int> d = feed(g, cs);
    ASSERT_TRUE(d.isDone());
    EXPECT_EQ(d.value(), 42);
    EXPECT_EQ(d.offset(), 3);
  }
}

// Records of fixed fields and one byte string: the byte string is fused into the run of the
// fields' writes (and read in place as a slice of the chunk).
using NamedRec = std::tuple<Int, std::uint16_t, ByteString, std::int32_t>;

Put namedFused(const NamedRec& r) {
  const auto& [a, b, name, d] = r;
  return mappend(mappend(putInt(a), putWord16be(b)), mappend(put(name), putInt32be(d)));
}
Put namedUnfused(const NamedRec& r) {
  const auto& [a, b, name, d] = r;
  return putBuilder(platform::Builder::concat({putInt(a).builder(), putWord16be(b).builder(), putInt(name.length()).builder(),
                                               platform::byteString(name), putInt32be(d).builder()}));
}
Get<NamedRec> namedApplicative() {
  auto pair = [](const auto& x, const auto& y) { return std::pair(x, y); };
  return liftA2([](const auto& h, const auto& t) { return NamedRec{h.first, h.second, t.first, t.second}; },
                liftA2(pair, getInt(), getWord16be()), liftA2(pair, get<ByteString>(), getInt32be()));
}
Get<NamedRec> namedMonadic() {
  return bind(getInt(), [](Int a) {
    return bind(getWord16be(), [a](std::uint16_t b) {
      return bind(get<ByteString>(), [a, b](ByteString name) {
        return fmap([a, b, name](std::int32_t d) { return NamedRec{a, b, name, d}; }, getInt32be());
      });
    });
  });
}
// Names of many lengths: empty, short, around a buffer's size, and longer than the copy
// threshold (inserted as chunks of their own).
const std::vector<NamedRec>& namedRecords() {
  static const std::vector<NamedRec> v = [] {
    std::vector<NamedRec> x;
    for (int i = 0; i < 1500; ++i) {
      std::size_t len = i % 50 == 7 ? 9000 : i % 97 == 3 ? 4090 : static_cast<std::size_t>(i % 13) * 3;
      Bytes name(len);
      for (std::size_t j = 0; j < len; ++j) name[j] = static_cast<platform::Word8>(i + j);
      x.emplace_back(Int(i) * 31 - 7, std::uint16_t(i), ByteString::pack(std::span<const platform::Word8>(name)), std::int32_t(-i));
    }
    return x;
  }();
  return v;
}

TEST(FusedPut, ByteStringInARunGivesTheSameBytesAndChunks) {
  auto xs = std::make_shared<const std::vector<NamedRec>>(namedRecords());
  Put fused = mapM_([](const NamedRec& r) { return namedFused(r); }, xs);
  Put unfused = mapM_([](const NamedRec& r) { return namedUnfused(r); }, xs);
  LazyByteString want = runPut(unfused);
  EXPECT_EQ(runPut(fused).unpack(), want.unpack());
  EXPECT_EQ(chunkSizes(runPut(fused)), chunkSizes(want));
  // Under small buffers (fields and byte strings straddle them), one record at a time too.
  for (auto strategy : {platform::untrimmedStrategy(9, 16), platform::safeStrategy(64, 100)}) {
    auto run = [&](const Put& p) { return platform::toLazyByteStringWith(strategy, LazyByteString(), p.builder()); };
    EXPECT_EQ(chunkSizes(run(fused)), chunkSizes(run(unfused)));
    EXPECT_EQ(run(fused).unpack(), want.unpack());
    for (std::size_t i : {0u, 1u, 7u, 57u}) {
      const NamedRec& r = namedRecords()[i];
      EXPECT_EQ(chunkSizes(run(namedFused(r))), chunkSizes(run(namedUnfused(r)))) << i;
      EXPECT_EQ(run(namedFused(r)).unpack(), runPut(namedUnfused(r)).unpack()) << i;
    }
  }
  // Two byte strings never share a run; the bytes stay in order.
  ByteString a = ByteString::pack({1, 2}), b = ByteString::pack({3});
  EXPECT_EQ(runPut(mappend(mappend(putByteString(a), putWord8(9)), putByteString(b))).unpack(), (Bytes{1, 2, 9, 3}));
  EXPECT_EQ(runPut(mappend(putByteString(ByteString()), putWord8(9))).unpack(), (Bytes{9}));
}

TEST(FusedGet, RecordsWithAByteStringAtEverySplit) {
  Bytes one = runPut(namedFused(namedRecords()[5])).unpack();
  Bytes empty = runPut(namedFused(namedRecords()[0])).unpack();
  Bytes negative = empty;
  negative[10] = 0x80;  // a negative count: an empty byte string, as for 0
  for (const Bytes& in : {one, empty, negative}) {
    for (std::size_t n = 0; n <= in.size(); ++n) {
      Bytes part(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(n));
      for (const auto& cs : cuts(part)) expectSame(feed(namedApplicative(), cs), feed(namedMonadic(), cs));
    }
  }
  std::vector<NamedRec> some(namedRecords().begin(), namedRecords().begin() + 60);
  Bytes in = encode(some).unpack();
  ByteString all = ByteString::pack(std::span<const platform::Word8>(in));
  for (std::size_t cut : {std::size_t(3), std::size_t(100), in.size() / 2, in.size() - 5}) {
    std::vector<ByteString> cs{all.take(Int(cut)), all.drop(Int(cut))};
    expectSame(feed(bind(getInt(), [](Int k) { return replicateM(k, namedApplicative()); }), cs),
               feed(bind(getInt(), [](Int k) { return replicateM(k, namedMonadic()); }), cs));
  }
  EXPECT_EQ(decode<std::vector<NamedRec>>(encode(namedRecords())), namedRecords());
  // A value read in place is a slice of its input, as the full decoder's is.
  Decoder<NamedRec> d = feed(namedApplicative(), {ByteString::pack(std::span<const platform::Word8>(one))});
  ASSERT_TRUE(d.isDone());
  EXPECT_EQ(std::get<2>(d.value()), std::get<2>(namedRecords()[5]));
}

}  // namespace
