// The lazy view: building in growing chunks, what each operation produces and when,
// splitting by characters and lines, span and break, and long inputs.
#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include <platform/Control/Exception.hpp>
#include <runecode/Data/ByteString/Lazy/UTF8.hpp>

#include "support.hpp"

using namespace rtest;
namespace Z = runecode::lazy;

namespace {

String repeated(std::size_t n, Char c) { return String(n, c); }

// The expected layout of one text: `sizes` lists the byte length of each chunk in order, so the
// entries add up to the encoded length of `text`, not to its number of characters.
struct BuildCase {
  String text;
  std::vector<std::size_t> sizes;
};

// A chunk closes once fewer than four bytes of its buffer are free, since the next character may
// need four. A 32-byte buffer of ASCII thus ends at 29 bytes, a 64-byte one at 61, and the
// largest, 4080, at 4077.
TEST(LazyBuild, ChunksGrowFrom32To4080AndNeverSplitACharacter) {
  const String grin = U"\U0001F600";
  // Wider characters leave other gaps. After 27 letters five bytes are free, so the four-byte
  // character still fits and gives 31; after 28 it fills the buffer to 32. Two-byte characters
  // stop at 30, and three-byte ones at 30 and then 63.
  const BuildCase cases[] = {
      {U"", {}},
      {repeated(29, 'a'), {29}},
      {repeated(30, 'a'), {29, 1}},
      {repeated(100, 'a'), {29, 61, 10}},
      {repeated(8000, 'a'), {29, 61, 125, 253, 509, 1021, 2045, 3957}},
      {repeated(20000, 'a'), {29, 61, 125, 253, 509, 1021, 2045, 4077, 4077, 4077, 3726}},
      {repeated(27, 'a') + grin + U"b", {31, 1}},
      {repeated(28, 'a') + grin + U"b", {32, 1}},
      {repeated(40, 0xE9), {30, 50}},
      {repeated(40, 0x20AC), {30, 63, 27}},
      {repeated(40, 0x1F600), {32, 64, 64}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text.size());
    LazyByteString l = Z::fromString(chars(k.text));
    EXPECT_EQ(chunkSizes(l), k.sizes);
    EXPECT_EQ(str(Z::toString(l)), k.text);
  }
  // A lone surrogate is written in its three-byte form, which the decoder refuses as one unit. It
  // reads back as a single U+FFFD, so this text does not survive the round trip.
  EXPECT_EQ(bytesOf(Z::fromString(chars(U"\xD800"))), hex("ED A0 80"));
  EXPECT_EQ(str(Z::toString(Z::fromString(chars(U"\xD800")))), U"\uFFFD");
}

TEST(LazyBuild, ChunksKeepTheirWholeBufferAndAreMadeOnDemand) {
  LazyByteString l = Z::fromString(chars(repeated(30, 'a')));
  std::vector<std::size_t> blocks;
  // This reads the size of the allocation behind the chunk, not the chunk's length: 32 and 64 here
  // against lengths of 29 and 1.
  for (const ByteString& c : l.toChunks()) blocks.push_back(c.block().get()->size);
  EXPECT_EQ(blocks, (std::vector<std::size_t>{32, 64}));  // the 1-byte last chunk is not trimmed
  // An endless text: each chunk evaluates its characters and one list cell more.
  int made = 0;
  // The first cell holds the seed, and each later cell costs one call when it is forced, so `made`
  // counts the cells evaluated beyond the first.
  List<Char> endless = List<Char>::iterate(
      [&made](const Char& c) {
        ++made;
        return c;
      },
      Char('x'));
  LazyByteString e = Z::fromString(endless);
  // Building defers even the first chunk; asking for the head of the chunk list is what starts the
  // encoding.
  EXPECT_EQ(made, 0);
  EXPECT_EQ(e.toChunks().head().size(), 29u);
  EXPECT_EQ(made, 29);  // cells 0..29 forced; cell 0 needed no call
  EXPECT_EQ(e.toChunks().tail().head().size(), 61u);
  // The second chunk holds characters 29 to 89 and looks at cell 90, so the total is 90 calls. The
  // cell looked at by the first chunk is not evaluated again.
  EXPECT_EQ(made, 29 + 61);
}

TEST(LazyDecode, ProducesOnlyTheChunksTheRuleReads) {
  struct Case {
    const char* chunks;
    Char c;
    std::int64_t n;
    int produced;  // chunks produced once the pair is known
  };
  // Reading stops at the byte that settles the character. In "E2 | 41 | AC" the 41 must be
  // produced to see the break but is not counted, giving length 1 from two chunks. In "80 | 41"
  // the first byte decides alone, so the second chunk stays untouched.
  const Case cases[] = {
      {"41 | 42", 'A', 1, 1},
      {"E2 | 82 | AC | 7A", 0x20AC, 3, 3},
      {"F0 | 9F | 98 | 80 | 7A", 0x1F600, 4, 4},
      {"E2 | 41 | AC", 0xFFFD, 1, 2},
      {"C0 | 80", 0xFFFD, 1, 2},
      {"EF | BF BE | 41", 0xFFFD, 3, 2},
      {"ED A0 | 80 | 41", 0xFFFD, 3, 2},
      {"E0 | 80 | 80", 0xFFFD, 3, 3},
      {"F4 90 | 80 80", 0xFFFD, 4, 2},
      {"F0 | 8F | BF | BF", 0xFFFD, 4, 4},
      {"EF BF | BD", 0xFFFD, 3, 2},
      {"80 | 41", 0xFFFD, 1, 1},
      {"F8 | 88", 0xFFFD, 1, 1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.chunks);
    Tracked t = trackedHex(k.chunks);
    auto d = Z::decode(t.text);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(t.count(), 1);  // presence alone needs the first chunk only
    // The optional answers only whether there is a character; the pair inside it is a deferred
    // value, and forcing it is what pulls in the continuation bytes.
    EXPECT_FALSE(d->isEvaluated());
    EXPECT_EQ(d->force(), (std::pair<Char, std::int64_t>(k.c, k.n)));
    EXPECT_EQ(t.count(), k.produced);
  }
  // Cut short by the end: the end is found, the count takes what remains.
  for (const auto& [chunks, n] : std::vector<std::pair<const char*, std::int64_t>>{
           {"C3", 1}, {"F0 | 9F", 2}, {"E2 82", 2}, {"F0 9F | 98", 3}}) {
    Tracked t = trackedHex(chunks);
    EXPECT_EQ(Z::decode(t.text)->force(), (std::pair<Char, std::int64_t>(0xFFFD, n))) << chunks;
    EXPECT_TRUE(t.endFound());
  }
  EXPECT_FALSE(Z::decode(LazyByteString()).has_value());
  EXPECT_FALSE(Z::uncons(LazyByteString()).has_value());
}

TEST(LazyDecode, UnconsDecodesFirstAndDefersTheRest) {
  Tracked t = trackedHex("E2 | 82 | AC | 7A");
  auto u = Z::uncons(t.text);
  ASSERT_TRUE(u.has_value());
  EXPECT_EQ(u->first, 0x20ACu);
  // Unlike `decode`, `uncons` hands out the character itself, so the three chunks it spans are
  // produced during the call. The fourth chunk appears only when the rest is read.
  EXPECT_EQ(t.count(), 3);
  EXPECT_EQ(bytesOf(u->second), hex("7A"));
  EXPECT_EQ(t.count(), 4);
}

TEST(LazyDecode, ToStringDecodesOneCharacterPerCell) {
  Tracked t = trackedHex("E2 | 82 | AC | 7A | 79");
  List<Char> s = Z::toString(t.text);
  // The list is deferred as a whole: no chunk is produced until its first cell is asked for.
  EXPECT_EQ(t.count(), 0);
  EXPECT_EQ(s.head(), 0x20ACu);
  EXPECT_EQ(t.count(), 3);
  EXPECT_EQ(s.tail().head(), U'z');
  EXPECT_EQ(t.count(), 4);
  EXPECT_FALSE(t.chunk(4));
}

TEST(LazyDecode, FoldsAndCount) {
  Tracked t = trackedHex("61 | 62 | 63 | 64");
  EXPECT_EQ(Z::length(t.text), 4);
  EXPECT_TRUE(t.endFound());
  EXPECT_EQ(Z::length(lazyHex("E2 | 82 AC")), 1);
  EXPECT_EQ(Z::length(LazyByteString()), 0);

  Tracked f = trackedHex("61 | 62 | 63");
  // The folding function ignores its lazy second argument, so the fold ends after the first
  // character and the chunks behind it are not produced.
  EXPECT_EQ(Z::foldr([](Char c, const platform::Lazy<Char>&) { return c; }, Char(0), f.text), U'a');
  EXPECT_EQ(f.count(), 1);
  EXPECT_EQ(Z::foldr([](Char, const platform::Lazy<int>& r) { return r.force(); }, 7, LazyByteString()), 7);
  // Putting each character in front makes the order of calls visible: a, é, b from the left comes
  // out reversed. The é also straddles two chunks.
  EXPECT_EQ(Z::foldl([](String acc, Char c) { return String(1, c) + acc; }, String(), lazyHex("61 | C3 | A9 62")), U"b\u00E9a");
  EXPECT_EQ(Z::foldl([](int acc, Char) { return acc + 1; }, 5, LazyByteString()), 5);
}

TEST(LazyDecode, AFailingChunkReachesTheCaller) {
  // E2 announces a three-byte character, so decoding it has to force the tail, which throws. The
  // later checks force the same tail again and expect the error each time, not only the first.
  LazyByteString bad = LazyByteString::chunk(bsHex("E2"), LazyByteString::delay([]() -> LazyByteString {
                                               platform::error("chunk failed");
                                             }));
  // Presence is known from the first chunk, so the call succeeds and the error waits inside the
  // deferred pair. `uncons` below has no such delay and throws from the call itself.
  EXPECT_NO_THROW(Z::decode(bad));
  EXPECT_THROW(Z::decode(bad)->force(), platform::ErrorCall);
  EXPECT_THROW(Z::length(bad), platform::ErrorCall);
  EXPECT_THROW(Z::uncons(bad), platform::ErrorCall);
}

// `n` counts characters as the decoder sees them, while `prefix` and `rest` are bytes. The two
// joined must give back the input, including its invalid bytes.
struct SplitCase {
  const char* chunks;
  std::int64_t n;
  const char* prefix;
  const char* rest;
};
// An invalid sequence counts as one character for each U+FFFD it decodes to. "E2 82 | 41" at 1
// gives up both broken bytes, while in "F8 88 80 80 80" every byte stands alone, so 2 takes just
// F8 88. Negative counts act as 0, and a count past the end takes everything.
const SplitCase kSplitCases[] = {
    {"61 62 63", 0, "", "61 62 63"},
    {"61 62 63", -2, "", "61 62 63"},
    {"61 62 63", 1, "61", "62 63"},
    {"61 62 63", 2, "61 62", "63"},
    {"61 62 63", 3, "61 62 63", ""},
    {"61 62 63", 5, "61 62 63", ""},
    {"C3 | A9 41", 1, "C3 A9", "41"},
    {"C0 80", 1, "C0", "80"},
    {"E2 82 | 41", 1, "E2 82", "41"},
    {"E2 41", 1, "E2", "41"},
    {"F0 9F 98", 1, "F0 9F 98", ""},
    {"ED A0 80 41", 1, "ED A0 80", "41"},
    {"EF BF BD", 1, "EF BF BD", ""},
    {"F8 88 80 80 80", 2, "F8 88", "80 80 80"},
    {"C2 | A9 | E2 | 82 | AC", 2, "C2 A9 E2 82 AC", ""},
    {"61 | E2 82 AC | F0 9F | 98 80 | 62", 4, "61 E2 82 AC F0 9F 98 80 62", ""},
    {"61 | E2 82 AC | F0 9F | 98 80 | 62", 2, "61 E2 82 AC", "F0 9F 98 80 62"},
};

TEST(LazySplit, TakeDropAndSplitAtCutBetweenCharacters) {
  for (const auto& k : kSplitCases) {
    SCOPED_TRACE(std::string(k.chunks) + " at " + std::to_string(k.n));
    LazyByteString s = lazyHex(k.chunks);
    EXPECT_EQ(bytesOf(Z::take(k.n, s)), hex(k.prefix));
    EXPECT_EQ(bytesOf(Z::drop(k.n, s)), hex(k.rest));
    auto [a, b] = Z::splitAt(k.n, s);
    EXPECT_EQ(bytesOf(a), hex(k.prefix));
    EXPECT_EQ(bytesOf(b), hex(k.rest));
  }
}

TEST(LazySplit, CountsBelowOneTouchNothingAndTheWalkStopsAfterTheLastCharacter) {
  for (std::int64_t n : {0, -1}) {
    Tracked t = trackedHex("61 | 62 | 63");
    EXPECT_TRUE(Z::take(n, t.text).null());
    auto [a, b] = Z::splitAt(n, t.text);
    EXPECT_TRUE(a.null());
    // Comparing iterators tests identity, not equal content: dropping nothing must return the same
    // chunks and not a copy. Calling `begin` forces the first chunk, which accounts for the count
    // of 1 below.
    EXPECT_TRUE(Z::drop(n, t.text).toChunks().begin() == t.text.toChunks().begin());  // the input itself
    EXPECT_EQ(t.count(), 1);  // only by the identity check above
  }
  struct Eval {
    const char* chunks;
    std::int64_t n;
    int produced;
  };
  // In "C3 | 41" the second chunk is needed to learn that the character ends after one byte. In
  // the last case two characters end exactly with the second chunk, so the third is not looked at.
  const Eval cases[] = {
      {"61 | 62 | 63", 1, 1},         {"61 | 62 | 63", 2, 2},       {"E2 | 82 | AC | 78", 1, 3},
      {"C3 | 41", 1, 2},              {"F0 | 9F | 98 | 80", 1, 4},  {"61 | E2 82 AC | F0 9F | 98 80 | 62", 2, 2},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.chunks);
    Tracked t = trackedHex(k.chunks);
    LazyByteString p = Z::take(k.n, t.text);
    EXPECT_EQ(t.count(), 0);  // nothing until the result is walked
    p.unpack();
    EXPECT_EQ(t.count(), k.produced);
    Tracked u = trackedHex(k.chunks);
    auto [a, b] = Z::splitAt(k.n, u.text);
    // Asking only whether the front is empty already runs the whole walk over `n` characters, so
    // the chunk count has reached its final value before either part is read.
    a.null();
    EXPECT_EQ(u.count(), k.produced);
    a.unpack();
    b.unpack();
    for (std::size_t i = 0; i < u.produced->size(); ++i) EXPECT_LE((*u.produced)[i], 1);  // one walk for both
  }
  // An endless input holding enough characters.
  LazyByteString endless = LazyByteString::fromChunks(List<ByteString>::repeat(bsHex("E2 82")).map([](const ByteString& c) {
    return c;
  }));
  // The first character is E2 82 AC. The second starts with E2 82 and is broken off by the E2 of
  // the next chunk, so it takes two bytes. The walk ends there, which is why an endless input is
  // fine.
  EXPECT_EQ(bytesOf(Z::take(2, lazyHex("E2 82").append(lazyHex("AC")).append(endless))), hex("E2 82 AC E2 82"));
}

TEST(LazyLines, SplitAtNewlineBytesUnderEveryChunking) {
  for (const auto& k : kLinesCases) {
    SCOPED_TRACE(k.chunks);
    EXPECT_EQ(allBytes(Z::lines(lazyHex(k.chunks))), hexAll(k.lines));
    // The same bytes are cut in every possible way, so a newline may begin, end or fill a chunk,
    // and a line may cross several chunks, without changing the result.
    for (const auto& chunks : allChunkings(hex(k.chunks))) {
      SCOPED_TRACE(describe(chunks));
      EXPECT_EQ(allBytes(Z::lines(lazyOf(chunks))), hexAll(k.lines));
      EXPECT_EQ(allBytes(Z::linesPrime(lazyOf(chunks))), hexAll(k.linesPrime));
    }
  }
}

TEST(LazyLines, LinesAreProducedOneByOne) {
  Tracked t = trackedHex("61 0A | 62 | 0A 63 | 64");
  List<LazyByteString> ls = Z::lines(t.text);
  EXPECT_EQ(t.count(), 0);
  EXPECT_EQ(bytesOf(ls.head()), hex("61"));
  EXPECT_EQ(t.count(), 1);
  EXPECT_EQ(bytesOf(ls.tail().head()), hex("62"));
  // The line "62" ends only at the 0A that opens the third chunk, so that chunk must be produced;
  // the one holding 64 is not.
  EXPECT_EQ(t.count(), 3);
  // An endless input gives its lines one by one.
  LazyByteString endless = LazyByteString::fromChunks(List<ByteString>::repeat(bsHex("61 0A 62")));
  List<LazyByteString> el = Z::linesPrime(endless);
  // `linesPrime` keeps the newline byte on each line. From the second line on, the 62 left over
  // from one chunk joins the 61 0A of the next.
  EXPECT_EQ(allBytes(el.take(3)), hexAll({"61 0A", "62 61 0A", "62 61 0A"}));
}

struct SpanRun {
  std::vector<Char> seen;
  int producedAtFirstCall = -1;
};

TEST(LazySpan, CallsTheTestInOrderAndStopsAtTheFirstRejection) {
  struct Case {
    const char* chunks;
    std::vector<Char> rejected;  // characters the test rejects
    std::vector<Char> seen;
    const char* prefix;
    const char* rest;
    int produced;  // chunks produced by the scan
  };
  const Char R = 0xFFFD;
  // The rejected character must be complete before it can be tested, so "61 | E2 | 82 | AC | 78"
  // takes four chunks though the prefix is only 61. The rest begins at the first byte of the
  // rejected character, even when that is a broken sequence, as in "E2 82 41" with U+FFFD
  // rejected.
  const Case cases[] = {
      {"", {}, {}, "", "", 0},
      {"61 62 63", {'b'}, {'a', 'b'}, "61", "62 63", 1},
      {"61 62 63", {'a'}, {'a'}, "", "61 62 63", 1},
      {"61 | 62 | 63", {}, {'a', 'b', 'c'}, "61 62 63", "", 3},
      {"61 | E2 | 82 | AC | 78", {0x20AC}, {'a', 0x20AC}, "61", "E2 82 AC 78", 4},
      {"61 62 | 63 | 64", {'c'}, {'a', 'b', 'c'}, "61 62", "63 64", 2},
      {"E2 82 41", {}, {R, 'A'}, "E2 82 41", "", 1},
      {"E2 82 41", {'A'}, {R, 'A'}, "E2 82", "41", 1},
      {"E2 82 41", {R}, {R}, "", "E2 82 41", 1},
      {"C0 80", {}, {R, R}, "C0 80", "", 1},
      {"ED A0 80 | EF BF BE | EF BF BF", {}, {R, R, R}, "ED A0 80 EF BF BE EF BF BF", "", 3},
      {"F4 90 80 80 F8 80", {}, {R, R, R}, "F4 90 80 80 F8 80", "", 1},
      {"F0 9F 98", {}, {R}, "F0 9F 98", "", 1},
      {"EF BF BD 41", {R}, {R}, "", "EF BF BD 41", 1},
      {"F0 | 9F | 98 | 80", {}, {0x1F600}, "F0 9F 98 80", "", 4},
      {"F0 9F 98 80", {}, {0x1F600}, "F0 9F 98 80", "", 1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.chunks);
    Tracked t = trackedHex(k.chunks);
    SpanRun run;
    auto test = [&](Char c) {
      if (run.seen.empty()) run.producedAtFirstCall = t.count();
      run.seen.push_back(c);
      return std::find(k.rejected.begin(), k.rejected.end(), c) == k.rejected.end();
    };
    auto [a, b] = Z::span(test, t.text);
    // These two checks come before either part is read: `span` runs its scan, and all calls of the
    // test, inside the call itself. `splitAt` instead waits until a part is used.
    EXPECT_EQ(run.seen, k.seen);
    EXPECT_EQ(t.count(), k.produced);
    EXPECT_EQ(bytesOf(a), hex(k.prefix));
    EXPECT_EQ(bytesOf(b), hex(k.rest));
    if (a.null()) {
      EXPECT_TRUE(b.toChunks().begin() == t.text.toChunks().begin());  // the input itself
    }
  }
  // A character straddling chunks is complete before the test sees it.
  Tracked t = trackedHex("F0 | 9F | 98 | 80");
  int atCall = -1;
  // The comma expression records the number of chunks produced at the time of the call and then
  // accepts the character.
  Z::span([&](Char) { return atCall = t.count(), true; }, t.text);
  EXPECT_EQ(atCall, 4);
  // The chunk after an accepted character that ends a chunk is looked at; the end is found.
  Tracked all = trackedHex("61 | 62");
  Z::span([](Char) { return true; }, all.text);
  EXPECT_TRUE(all.endFound());
}

TEST(LazySpan, BreakNegatesTheTestAndCallsItOncePerCharacter) {
  std::vector<Char> seen;
  auto [a, b] = Z::break_(
      [&](Char c) {
        seen.push_back(c);
        return c == ' ';
      },
      lazyHex("61 62 20 63"));
  // The space is tested and ends the prefix, so it is the last character seen; the 63 after it is
  // not tested.
  EXPECT_EQ(seen, (std::vector<Char>{'a', 'b', ' '}));
  EXPECT_EQ(bytesOf(a), hex("61 62"));
  EXPECT_EQ(bytesOf(b), hex("20 63"));
}

TEST(LazyShared, DeferredResultsForcedFromTwoThreadsAreComputedOnce) {
  Tracked t = trackedHex("61 | 62 | C3 | A9 | 63 0A 64");
  auto [a, b] = Z::splitAt(3, t.text);
  List<LazyByteString> ls = Z::lines(t.text);
  // The latch holds each thread until both have arrived, so they start forcing at about the same
  // time. One reads the front and the other the rest, which share a walk, and both force the same
  // first line.
  std::latch go(2);
  Bytes ra, rb, la, lb;
  std::thread x([&] {
    go.arrive_and_wait();
    ra = bytesOf(a);
    la = bytesOf(ls.head());
  });
  std::thread y([&] {
    go.arrive_and_wait();
    rb = bytesOf(b);
    lb = bytesOf(ls.head());
  });
  x.join();
  y.join();
  EXPECT_EQ(ra, hex("61 62 C3 A9"));
  EXPECT_EQ(rb, hex("63 0A 64"));
  EXPECT_EQ(la, hex("61 62 C3 A9 63"));
  EXPECT_EQ(lb, la);
  // Each entry counts how often one chunk was produced. A value of 2 would mean that both threads
  // had run the same deferred step.
  for (int p : *t.produced) EXPECT_LE(p, 1);
}

// Long inputs in many small chunks, characters straddling them: every walk is a loop.
TEST(LazyLong, LongInputsRunInConstantStack) {
  // Each pair is é and a newline, three bytes in two chunks with the é cut in half. The number
  // must be even, because taking `pairs` characters below covers half the pairs, or 3 * 100000 / 2
  // = 150000 bytes.
  const std::size_t pairs = 100000;
  std::vector<ByteString> parts;
  parts.reserve(2 * pairs);
  for (std::size_t i = 0; i < pairs; ++i) {
    parts.push_back(bsHex("C3"));
    parts.push_back(bsHex("A9 0A"));
  }
  LazyByteString l = LazyByteString::fromChunks(std::span<const ByteString>(parts));
  EXPECT_EQ(Z::length(l), static_cast<platform::Int>(2 * pairs));
  EXPECT_EQ(Z::toString(l).length(), static_cast<platform::Int>(2 * pairs));
  EXPECT_EQ(Z::foldl([](std::size_t n, Char c) { return n + (c == 0xE9); }, std::size_t{0}, l), pairs);
  EXPECT_EQ(Z::take(static_cast<std::int64_t>(pairs), l).length(), static_cast<platform::Int>(3 * pairs / 2));
  // Dropping all characters but one leaves the final newline, a single byte.
  EXPECT_EQ(Z::drop(static_cast<std::int64_t>(2 * pairs - 1), l).length(), 1);
  // The newline at the very end closes the last line and does not open an empty one after it, so
  // there are as many lines as pairs.
  EXPECT_EQ(Z::lines(l).length(), static_cast<platform::Int>(pairs));
  EXPECT_EQ(Z::span([](Char c) { return c != 'x'; }, l).first.length(), static_cast<platform::Int>(3 * pairs));
  LazyByteString built = Z::fromString(List<Char>::repeat(0x20AC).take(300000));
  EXPECT_EQ(Z::length(built), 300000);
  EXPECT_EQ(Z::foldr([](Char c, const platform::Lazy<Char>&) { return c; }, Char(0), built), 0x20ACu);
}

}  // namespace
