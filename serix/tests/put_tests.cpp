/*
 * Checks the byte writers from two sides: the bytes a writer yields and the way they are cut into
 * chunks. The tests build a Put, run it with runPut or runPutM, and compare the unpacked bytes,
 * the chunk sizes or the result value. Output is lazy, so the failure tests look at the first
 * chunk before they touch the rest of the list. The long mapped sequences are held against the
 * same writes joined one by one, and the builder layer is checked largely by comparing it with the
 * writers.
 */
#include <gtest/gtest.h>

#include <platform/Control/Exception.hpp>
#include <serix/Data/Binary/Builder.hpp>
#include <serix/Data/Binary/Put.hpp>

using namespace serix;
using platform::ByteString;
using platform::LazyByteString;
using Bytes = std::vector<platform::Word8>;

namespace {
Bytes bytesOf(const Put& p) { return runPut(p).unpack(); }
// Reads the list to its end, so the whole output is produced here, and a writer that fails late
// would throw from this loop.
std::vector<std::size_t> chunkSizes(const LazyByteString& l) {
  std::vector<std::size_t> out;
  for (const ByteString& c : l.toChunks()) out.push_back(c.size());
  return out;
}
// The walk matters more than the sum: visiting the chunks is what makes a lazy writer run to its
// end.
std::size_t walkAll(const platform::List<ByteString>& cs) {
  std::size_t n = 0;
  for (const ByteString& c : cs) n += c.size();
  return n;
}
}  // namespace

TEST(PutPrimitive, FixedWidthWritesGiveTheirBytes) {
  struct Case {
    Put put;
    Bytes bytes;
  };
  // The host-order rows expect the low byte first and eight bytes for putInthost, so they hold on
  // a little-endian machine with a 64-bit Int. 0xD800 is a lone surrogate, yet it is encoded by
  // the plain three-byte pattern: the bits 1101, 100000 and 000000 give ED A0 80.
  const Case cases[] = {
      {putWord16be(0x0102), {1, 2}},
      {putWord16le(0x0102), {2, 1}},
      {putWord16host(0x0102), {2, 1}},
      {putInt32be(-1), {0xFF, 0xFF, 0xFF, 0xFF}},
      {putInt16le(-2), {0xFE, 0xFF}},
      {putWord64be(1), {0, 0, 0, 0, 0, 0, 0, 1}},
      {putWord64le(1), {1, 0, 0, 0, 0, 0, 0, 0}},
      {putInt8(-128), {0x80}},
      {putWord8(7), {7}},
      {putWord32le(0x01020304), {4, 3, 2, 1}},
      {putInt64host(-2), {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {putInthost(1), {1, 0, 0, 0, 0, 0, 0, 0}},
      {putFloatbe(1.0f), {0x3F, 0x80, 0, 0}},
      {putFloatle(1.0f), {0, 0, 0x80, 0x3F}},
      {putDoublebe(-0.0), {0x80, 0, 0, 0, 0, 0, 0, 0}},
      {putDoublebe(wordToDouble(0x7FF8000000000123ULL)), {0x7F, 0xF8, 0, 0, 0, 0, 0x01, 0x23}},
      {putCharUtf8(U'A'), {0x41}},
      {putCharUtf8(U'\u00E9'), {0xC3, 0xA9}},
      {putCharUtf8(U'\u20AC'), {0xE2, 0x82, 0xAC}},
      {putCharUtf8(U'\U0001F600'), {0xF0, 0x9F, 0x98, 0x80}},
      {putCharUtf8(char32_t(0xD800)), {0xED, 0xA0, 0x80}},
      {putStringUtf8(U""), {}},
      {putStringUtf8(U"a\u00E9"), {0x61, 0xC3, 0xA9}},
      {putByteString(ByteString()), {}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(bytesOf(cases[i].put), cases[i].bytes) << "case " << i;
}

TEST(PutPrimitive, FloatCastsKeepBits) {
  EXPECT_EQ(floatToWord(1.0f), 0x3F800000u);
  // This pattern is a signalling NaN with its sign set; the trip through a double must neither
  // quiet it nor clear the sign.
  EXPECT_EQ(doubleToWord(wordToDouble(0xFFF0000000000001ULL)), 0xFFF0000000000001ULL);
  EXPECT_EQ(floatToWord(wordToFloat(0x7FC00001u)), 0x7FC00001u);
}

TEST(PutPrimitive, FieldsNeverStraddleBuffers) {
  // 4077 bytes leave 3 free in the 4080-byte first buffer: the next field moves on whole.
  Put p = mappend(putByteString(ByteString::replicate(4077, 0xAA)), putWord32be(0x01020304));
  LazyByteString out = runPut(p);
  Bytes all = out.unpack();
  ASSERT_EQ(all.size(), 4081u);
  EXPECT_EQ(Bytes(all.end() - 4, all.end()), (Bytes{1, 2, 3, 4}));
  std::vector<ByteString> cs = out.toChunks().toVector();
  ASSERT_GE(cs.size(), 2u);
  // Had the field been split, 3 bytes would fill the first buffer and the last chunk would hold
  // the 1 left over; a field moved whole makes it 4.
  EXPECT_EQ(cs.back().size() % 4, 0u);
}

TEST(PutByteStrings, CopyUpToThresholdInsertAbove) {
  // 8161 bytes is one past the copying limit, so the string becomes a chunk of its own and the
  // byte written before it is closed off as a chunk of 1.
  LazyByteString inserted = runPut(mappend(putWord8(1), putByteString(ByteString::replicate(8161, 7))));
  EXPECT_EQ(chunkSizes(inserted), (std::vector<std::size_t>{1, 8161}));
  LazyByteString copied = runPut(mappend(putWord8(1), putByteString(ByteString::replicate(8160, 7))));
  Bytes all = copied.unpack();
  ASSERT_EQ(all.size(), 8161u);
  EXPECT_EQ(all[0], 1);
  // At 8160 the string is copied instead. The exact sizes are left open; only the shape of an
  // inserted string is ruled out.
  EXPECT_NE(chunkSizes(copied), (std::vector<std::size_t>{1, 8160}));
  // The 3-byte piece keeps its own chunk although it is far below the copying limit, because a
  // 9000-byte piece follows in the same lazy string.
  LazyByteString lazy = runPut(putLazyByteString(LazyByteString::fromChunks({ByteString::replicate(3, 1), ByteString::replicate(9000, 2)})));
  EXPECT_EQ(chunkSizes(lazy), (std::vector<std::size_t>{3, 9000}));
  platform::ShortByteString s = platform::toShort(ByteString::replicate(9000, 3));
  EXPECT_EQ(runPut(putShortByteString(s)).length(), 9000);
}

TEST(PutWriter, RunnersAndResultValues) {
  EXPECT_TRUE(runPut(pure(Unit{})).null());
  EXPECT_TRUE(runPut(mempty()).null());
  EXPECT_TRUE(runPut(mconcat(std::vector<Put>{})).null());
  auto [x, bytes] = runPutM(pure(42));
  EXPECT_EQ(x, 42);
  EXPECT_TRUE(bytes.null());
  auto [y, b2] = runPutM(then(putWord8(9), pure(std::string("v"))));
  EXPECT_EQ(y, "v");
  EXPECT_EQ(b2.unpack(), Bytes{9});
  // <> keeps the unit value; *> and <* keep the right and left values.
  PutM<int> seven = then(putWord8(1), pure(7));
  // thenLeft returns the 7 of its left side but still writes its right side's byte, after the
  // left's.
  EXPECT_EQ(runPutM(thenLeft(seven, putWord8(2))).first, 7);
  EXPECT_EQ(runPutM(thenLeft(seven, putWord8(2))).second.unpack(), (Bytes{1, 2}));
  EXPECT_EQ(runPutM(fmap([](int v) { return v * 2; }, seven)).first, 14);
  EXPECT_EQ(runPutM(replace(std::string("r"), seven)).first, "r");
  // The values add up to 7 + 5 = 12, while the bytes 1 and 3 keep the order of the operands.
  auto sum = liftA2([](int a, int b) { return a + b; }, seven, then(putWord8(3), pure(5)));
  EXPECT_EQ(runPutM(sum).first, 12);
  EXPECT_EQ(runPutM(sum).second.unpack(), (Bytes{1, 3}));
  auto applied = ap(pure(std::function<int(int)>([](int v) { return v + 1; })), seven);
  EXPECT_EQ(runPutM(applied).first, 8);
}

TEST(PutWriter, BindComputesTheNextWriterOnceAndInOrder) {
  int calls = 0;
  PutM<int> m = then(putWord8(1), pure(3));
  auto w = bind(m, [&calls](int n) {
    ++calls;
    return then(putWord8(static_cast<std::uint8_t>(n)), pure(n * 10));
  });
  // Building the bind must not call the function; the first run does.
  EXPECT_EQ(calls, 0);
  auto [v, bytes] = runPutM(w);
  EXPECT_EQ(v, 30);
  EXPECT_EQ(bytes.unpack(), (Bytes{1, 3}));
  EXPECT_EQ(calls, 1);
  // w runs again inside a new writer and its bytes come out again, yet calls stays at 1: the
  // writer computed in the first run is reused.
  EXPECT_EQ(runPut(then(w, pure(Unit{}))).unpack(), (Bytes{1, 3}));
  EXPECT_EQ(calls, 1);
}

TEST(PutWriter, FlushEndsAChunkAndLaterFailuresWaitForTheirChunk) {
  // The error is raised inside the bound function, so building this writer raises nothing; it
  // comes when a run reaches this part.
  Put failing = bind(pure(0), [](int) -> Put { platform::error(std::string_view("boom")); });
  LazyByteString out = runPut(mappend(mappend(putWord8(5), flush()), failing));
  const platform::List<ByteString>& cs = out.toChunks();
  ASSERT_FALSE(cs.null());
  EXPECT_EQ(cs.head().unpack(), Bytes{5});
  // The rest of the writer runs when the tail is asked for, after flush has closed the chunk
  // holding the 5.
  EXPECT_THROW((void)cs.tail().null(), platform::ErrorCall);
  std::vector<ByteString> two = runPut(mappend(mappend(putWord8(1), flush()), putWord8(2))).toChunks().toVector();
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1].unpack(), Bytes{2});
}

TEST(PutWriter, SemigroupAndDirectRecords) {
  std::vector<Put> one{putWord8(4)};
  EXPECT_EQ(bytesOf(sconcat(one)), Bytes{4});
  EXPECT_EQ(bytesOf(sconcat({putWord8(1), putWord8(2), putWord8(3)})), (Bytes{1, 2, 3}));
  EXPECT_EQ(bytesOf(serix::stimes(3, putWord8(9))), (Bytes{9, 9, 9}));
  auto lst = platform::List<Put>::fromVector(std::vector<Put>{putWord8(1), putWord16be(0x0203)});
  EXPECT_EQ(bytesOf(mconcat(lst)), (Bytes{1, 2, 3}));
  // A record built by hand from a raw build step composes like any writer.
  platform::Builder raw = platform::Builder::step([](platform::BufferRange r) {
    // write does not look at the space, so it is called directly only with 2 bytes free; otherwise
    // bufferFull receives it as the step to go on with.
    auto write = [](platform::BufferRange at) {
      at.next[0] = 0xAB;
      at.next[1] = 0xCD;
      return platform::BuildSignal::done(at.next + 2);
    };
    if (r.free() >= 2) return write(r);
    return platform::BuildSignal::bufferFull(2, r.next, write);
  });
  Put direct(PairS<Unit>{Unit{}, raw});
  EXPECT_EQ(bytesOf(then(putWord8(1), then(direct, putWord8(2)))), (Bytes{1, 0xAB, 0xCD, 2}));
  // execPut takes the builder out of the record and putBuilder wraps it again; the bytes must
  // survive the trip.
  EXPECT_EQ(bytesOf(putBuilder(execPut(direct))), (Bytes{0xAB, 0xCD}));
}

TEST(PutWriter, MapWritesLongSequencesAcrossBuffers) {
  std::vector<std::int64_t> xs;
  for (int i = 0; i < 5000; ++i) xs.push_back(static_cast<std::int64_t>(i) * 0x0101010101LL - 7);
  // 5000 values of 8 bytes make 40000 bytes, far past the 4080-byte first buffer. The first value
  // is -7, so sign bytes are written too.
  Put p = mapM_([](std::int64_t x) { return putInt64be(x); }, xs);
  Bytes all = bytesOf(p);
  ASSERT_EQ(all.size(), xs.size() * 8);
  Put slow;
  for (std::int64_t x : xs) slow = mappend(slow, putInt64be(x));
  EXPECT_EQ(all, bytesOf(slow));
  // Elements that are not primitive writes keep their order among the others.
  std::vector<int> ys{1, 2, 3};
  Put mixed = mapM_([](int y) { return y == 2 ? putByteString(ByteString::pack({9, 9})) : putWord8(static_cast<std::uint8_t>(y)); }, ys);
  EXPECT_EQ(bytesOf(mixed), (Bytes{1, 9, 9, 3}));
}

// Elements of every kind of writer: runs of primitive writes (with short and long byte
// strings), builders (a flush among them), empty writers and lazy byte strings.
Put mixedElement(int i) {
  // The unsigned product wraps, which is well defined. An element depends on i alone, which the
  // comparison needs, since the mapped writer and the reference make their elements separately.
  const auto x = static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ull;
  switch (i % 9) {
    case 0:
      // Code points from 0x10000 up take four bytes in UTF-8, so this element is 8 + 4 + 2 = 14
      // bytes long.
      return mappend(mappend(putWord64be(x), putCharUtf8(platform::Char(0x10000 + i % 0x1000))), putWord16le(static_cast<std::uint16_t>(x)));
    case 1:
      return mappend(putInt32be(static_cast<std::int32_t>(x)), mappend(putByteString(ByteString::replicate(i % 40, 'b')), putWord8(1)));
    case 2:
      // 8161 is the first length past the copying limit, so the string is inserted at each of the
      // five lengths used here.
      return mappend(putWord8(2), putByteString(ByteString::replicate(8161 + i % 5, 'L')));
    case 3:
      return then(putWord16be(static_cast<std::uint16_t>(x)), putWord32le(static_cast<std::uint32_t>(x)));
    case 4:
      return mappend(putWord8(4), flush());
    case 5:
      return mempty();
    case 6:
      // The first piece can be empty: 42 lands in this case, and 42 % 7 is 0.
      return putLazyByteString(LazyByteString::fromChunks(std::vector<ByteString>{ByteString::replicate(i % 7, 'z'), ByteString::replicate(9000, 'y')}));
    case 7:
      return putCharUtf8(platform::Char(i % 0x800));
    default:
      return mappend(mappend(putInt64le(static_cast<std::int64_t>(x)), putInt64be(-1)), putFloatbe(1.5f));
  }
}

TEST(PutWriter, MapGivesTheBytesAndChunksOfItsElementsWrittenOneByOne) {
  std::vector<int> xs(4000);
  for (int i = 0; i < 4000; ++i) xs[i] = i;
  Put mapped = mapM_([](int i) { return mixedElement(i); }, xs);
  // The reference: each element's builder, as the runner walks a concatenation of them.
  std::vector<platform::Builder> parts;
  for (int i : xs) parts.push_back(mixedElement(i).builder());
  const platform::Builder reference = platform::Builder::concat(parts);
  // Sizes such as 1 and 3 fall below one 8-byte field, so fields keep meeting buffers too short
  // for them; the last strategy uses the platform's own default sizes.
  for (auto strategy : {platform::untrimmedStrategy(1, 3), platform::untrimmedStrategy(9, 16), platform::safeStrategy(64, 100),
                        platform::safeStrategy(platform::smallChunkSize, platform::defaultChunkSize)}) {
    LazyByteString want = platform::toLazyByteStringWith(strategy, LazyByteString(), reference);
    // Run twice: every run writes the same.
    for (int k = 0; k < 2; ++k) {
      LazyByteString got = platform::toLazyByteStringWith(strategy, LazyByteString(), mapped.builder());
      // Equal bytes are not enough: the mapping must also cut them where the reference does.
      EXPECT_EQ(chunkSizes(got), chunkSizes(want));
      EXPECT_EQ(got.unpack(), want.unpack());
    }
  }
  // 5 % 9 picks mempty, so both elements write nothing.
  EXPECT_TRUE(bytesOf(mapM_([](int i) { return mixedElement(i); }, std::vector<int>{5, 5})).empty());
}

// An element's writer is made when the run reaches it: a failure waits for its chunk, and
// the chunks before it are complete.
TEST(PutWriter, MapFailuresSurfaceWhenTheirChunkIsDemanded) {
  std::vector<int> xs(20000, 1);
  // The bad element comes after 19999 good ones, which write 79996 bytes, so it lies well beyond
  // the first chunk.
  xs.back() = -1;
  Put p = mapM_([](int x) -> Put {
    if (x < 0) platform::error(std::string_view("bad element"));
    return putWord32be(static_cast<std::uint32_t>(x));
  }, xs);
  const platform::List<ByteString>& cs = runPut(p).toChunks();
  ASSERT_FALSE(cs.null());
  // Rounding down to a multiple of 4 gives the room for whole 4-byte fields; a first buffer of
  // 4080 bytes holds exactly 1020 of them.
  EXPECT_EQ(cs.head().size(), static_cast<std::size_t>(platform::smallChunkSize) / 4 * 4);
  EXPECT_THROW((void)walkAll(cs), platform::ErrorCall);
}

TEST(BuilderLayer, SameBytesAsTheWriter) {
  namespace B = serix::Builder;
  auto lazy = [](const platform::Builder& b) { return platform::toLazyByteString(b).unpack(); };
  EXPECT_EQ(lazy(B::putWord32host(0x01020304)), lazy(B::putWord32le(0x01020304)));
  EXPECT_EQ(lazy(B::putWord32be(0x01020304)), bytesOf(serix::putWord32be(0x01020304)));
  EXPECT_EQ(lazy(B::putInt64be(-5)), bytesOf(serix::putInt64be(-5)));
  EXPECT_EQ(lazy(B::putInt16host(-2)), bytesOf(serix::putInt16host(-2)));
  EXPECT_EQ(lazy(B::putCharUtf8(U'\u20AC')), bytesOf(serix::putCharUtf8(U'\u20AC')));
  EXPECT_EQ(lazy(B::putStringUtf8(U"x\U0001F600")), bytesOf(serix::putStringUtf8(U"x\U0001F600")));
  EXPECT_EQ(lazy(B::append(B::empty(), B::singleton(3))), Bytes{3});
  // With nothing written before it, a long string gives one chunk, with no empty chunk in front.
  EXPECT_EQ(chunkSizes(platform::toLazyByteString(B::fromByteString(ByteString::replicate(8161, 1)))), std::vector<std::size_t>{8161});
}
