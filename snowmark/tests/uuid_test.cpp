// Identifiers: words, fields, bytes, text forms, printing and reading, and the instances.
#include <gtest/gtest.h>

#include <cctype>
#include <random>

#include <platform/Data/ByteString/Lazy.hpp>
#include <platform/Data/Maybe.hpp>
#include <platform/Language/Reflect/Q.hpp>
#include <platform/Language/Reflect/Syntax.hpp>
#include <serix/Data/Binary.hpp>
#include <serix/Data/Binary/Get.hpp>
#include <serix/Data/Binary/Put.hpp>
#include <snowmark/Data/UUID/Types.hpp>

using namespace snowmark;
using platform::ByteString;
using platform::LazyByteString;
using platform::String;

namespace {
// Byte k of this value is k times 0x11, so a swapped, lost or repeated byte shows up in a
// comparison.
const UUID ramp = fromWords64(0x0011223344556677ULL, 0x8899aabbccddeeffULL);
const String rampText = U"00112233-4455-6677-8899-aabbccddeeff";

ByteString bytes(std::initializer_list<int> xs) {
  std::vector<platform::Word8> v;
  for (int x : xs) v.push_back(static_cast<platform::Word8>(x));
  return ByteString::pack(std::span<const platform::Word8>(v));
}
// Consecutive byte values starting at from, wrapping after 255; n = 0 gives an empty string.
// Because neighbours differ, a leftover identifies the position it was cut from.
ByteString seqBytes(int from, int n) {
  std::vector<platform::Word8> v;
  for (int i = 0; i < n; ++i) v.push_back(static_cast<platform::Word8>(from + i));
  return ByteString::pack(std::span<const platform::Word8>(v));
}
std::vector<int> asInts(const std::vector<platform::Word8>& v) { return std::vector<int>(v.begin(), v.end()); }
std::string ascii(const String& s) { return platform::toUtf8(s); }

// A generator of fixed words, in order, for the random instances.
struct ScriptGen {
  // Must not be empty, since genWord64 takes the index modulo the size.
  std::vector<std::uint64_t> words;
  // Counts draws and is not wrapped, so the tests can read it as the number of words consumed.
  std::size_t at = 0;
};
}  // namespace

template <>
struct platform::RandomGen<ScriptGen> {
  static std::pair<std::uint64_t, ScriptGen> genWord64(const ScriptGen& g) {
    // The generator passed in stays unchanged; the advanced copy is returned with the word.
    ScriptGen n = g;
    // The script repeats when it runs out, so a one-word script gives the same word for both draws
    // of an identifier.
    const std::uint64_t w = n.words[n.at % n.words.size()];
    ++n.at;
    return {w, n};
  }
};

TEST(Words, ConversionsAndFields) {
  const UUID u = fromWords(1, 2, 3, 4);
  // The first of each pair of 32-bit words is the upper half: 1 and 2 make 2^32 + 2.
  EXPECT_EQ(toWords64(u), std::make_pair(std::uint64_t{(1ULL << 32) + 2}, std::uint64_t{(3ULL << 32) + 4}));
  EXPECT_EQ(toWords(u), std::make_tuple(1U, 2U, 3U, 4U));
  EXPECT_EQ(asInts(toList(u)), (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4}));
  const UnpackedUUID f = unpack(u);
  // The second word, 2, splits into time_mid 0 and time_hi_and_version 2. The third, 3, gives the
  // bytes 0, 0, 0, 3, so its 3 lands in node_1, and the 4 lands in node_5.
  EXPECT_EQ(f, (UnpackedUUID{1, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4}));
  EXPECT_TRUE(null(nil));
  // One set bit in the low word, then one in the high word, shows that null looks at both.
  EXPECT_FALSE(null(UUID(0, 1)));
  EXPECT_FALSE(null(UUID(1ULL << 63, 0)));
  EXPECT_EQ(asInts(toList(nil)), std::vector<int>(16, 0));
  // The fixed seed makes a failing identifier come back on the next run.
  std::mt19937_64 rng(424242);
  for (int i = 0; i < 200; ++i) {
    const UUID r(rng(), rng());
    ASSERT_EQ(pack(unpack(r)), r);
    ASSERT_EQ(fromByteString(toByteString(r)), r);
    ASSERT_EQ(fromString(toString(r)), r);
    // Field order is the identifier's order.
    const UUID s(rng(), rng());
    // This holds because the fields are declared from the most significant byte down, so comparing
    // them one after another gives the same answer as comparing the two words.
    ASSERT_EQ(unpack(r) <=> unpack(s), r <=> s);
  }
}

TEST(Words, UnsignedOrder) {
  // Compared as signed numbers, the word with its top bit set would be negative and the order
  // would flip. The next line checks the same for the low word.
  EXPECT_GT(UUID(1ULL << 63, 0), UUID(0x7fffffffffffffffULL, ~0ULL));
  EXPECT_GT(UUID(5, 1ULL << 63), UUID(5, 1));
  EXPECT_TRUE(platform::Ord<UUID>::lt(UUID(0, 1), UUID(0, 2)));
  // Equal arguments: max gives the second, min the first.
  const UUID a = ramp, b = ramp;
  // Addresses are compared because the values are equal and could not tell which argument came
  // back.
  EXPECT_EQ(&platform::Ord<UUID>::max(a, b), &b);
  EXPECT_EQ(&platform::Ord<UUID>::min(a, b), &a);
}

TEST(ByteSources, MostSignificantFirst) {
  auto collect = [](const std::array<Word8, 4>& b) { return std::vector<int>(b.begin(), b.end()); };
  // A machine integer feeds its low 32 bits, so the 2^32 part is dropped and 5 remains.
  EXPECT_EQ(feedBytes(byteConsumer<4>(collect), Int{(1LL << 32) + 5}), (std::vector<int>{0, 0, 0, 5}));
  EXPECT_EQ(feedBytes(byteConsumer<4>(collect), Int{-1}), (std::vector<int>{255, 255, 255, 255}));
  // The low 24 bits of 2^24 + 2^8 are 0x000100, giving the bytes 0, 1, 0; the single byte 9 then
  // completes the four.
  EXPECT_EQ(feedBytes(byteConsumer<4>(collect), ThreeByte{(1 << 24) + (1 << 8)}, std::uint8_t{9}),
            (std::vector<int>{0, 1, 0, 9}));
  EXPECT_EQ(feedBytes(byteConsumer<4>(collect), std::uint16_t{0x0102}, std::uint16_t{0x0304}), (std::vector<int>{1, 2, 3, 4}));
  // A consumer can be fed in several steps.
  auto half = feedBytes(byteConsumer<4>(collect), std::uint8_t{7});
  // The first step stored 7 at index 0, so the three bytes 0x0a, 0x0b and 0x0c go to indexes 1 to
  // 3, and the last of them triggers the result.
  EXPECT_EQ(feedBytes(half, ThreeByte{0x0a0b0c}), (std::vector<int>{7, 10, 11, 12}));
}

TEST(Bytes, ExactlySixteen) {
  EXPECT_EQ(fromByteString(LazyByteString::fromStrict(seqBytes(0, 16))), fromWords64(0x0001020304050607ULL, 0x08090a0b0c0d0e0fULL));
  EXPECT_FALSE(fromByteString(LazyByteString::fromStrict(seqBytes(0, 15))));
  EXPECT_FALSE(fromByteString(LazyByteString::fromStrict(seqBytes(0, 17))));
  // The break after byte 5 falls inside the high word, so the reader has to carry its count from
  // one chunk to the next.
  EXPECT_EQ(fromByteString(LazyByteString::fromChunks({seqBytes(0, 5), seqBytes(5, 11)})),
            fromByteString(LazyByteString::fromStrict(seqBytes(0, 16))));
  EXPECT_EQ(toByteString(ramp).toChunks().length(), 1U);
  // An endless input is refused after its 17th byte.
  const LazyByteString endless = platform::LazyByteString::fromChunks(platform::List<ByteString>::repeat(seqBytes(0, 3)));
  // With chunks of three bytes the 17th is the second byte of the sixth chunk. A reader that
  // measured the whole length first would not return.
  EXPECT_FALSE(fromByteString(endless));
}

TEST(Stamping, VersionAndVariant) {
  std::array<Word8, 16> ones, zeros{};
  ones.fill(0xFF);
  // All-ones input shows which bits stamping clears: 0xFF becomes 0x4F in byte 6 and 0xBF in byte
  // 8.
  const UUID a = buildFromBytes(4, ones);
  std::vector<int> expect(16, 0xFF);
  expect[6] = 0x4F;
  expect[8] = 0xBF;
  EXPECT_EQ(asInts(toList(a)), expect);
  std::vector<int> expectZero(16, 0);
  // All-zero input shows which bits stamping sets, leaving 0x40 and 0x80.
  expectZero[6] = 0x40;
  expectZero[8] = 0x80;
  EXPECT_EQ(asInts(toList(buildFromBytes(4, zeros))), expectZero);
  // 20 is 0x14, and its low four bits are 4, so the result is the same as for version 4.
  EXPECT_EQ(buildFromBytes(20, ones), a);
  EXPECT_EQ(buildFromWords(4, ~0U, ~0U, ~0U, ~0U), a);
  // The consumer form, fed word by word.
  EXPECT_EQ(feedBytes(buildFromBytes(4), ~std::uint64_t{0}, ~std::uint64_t{0}), a);
  std::mt19937 rng(7);
  for (int i = 0; i < 100; ++i) {
    std::uint32_t w[4];
    for (auto& x : w) x = static_cast<std::uint32_t>(rng());
    // Any byte value may come up here, so versions above 15 are covered as well.
    const Word8 v = static_cast<Word8>(rng());
    const UUID u = fromWords(w[0], w[1], w[2], w[3]);
    std::array<Word8, 16> b;
    const auto l = toList(u);
    std::copy(l.begin(), l.end(), b.begin());
    // The two functions stamp separately, one on words and one on bytes. The high nibble of byte 6
    // is bits 15 to 12 of the second word, and the top of byte 8 is bits 31 and 30 of the third.
    ASSERT_EQ(buildFromWords(v, w[0], w[1], w[2], w[3]), buildFromBytes(v, b));
  }
}

TEST(Text, WritersAndReaders) {
  EXPECT_EQ(toString(nil), U"00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(toString(ramp), rampText);
  EXPECT_EQ(toASCIIBytes(ramp), ByteString::pack(ascii(rampText)));
  EXPECT_EQ(toText(ramp).toUtf8(), ascii(rampText));
  EXPECT_EQ(toLazyASCIIBytes(ramp).toChunks().length(), 1U);
  // Lower, upper and mixed case must all read as the same identifier, through each of the four
  // readers.
  for (const String& s : {rampText, String(U"00112233-4455-6677-8899-AABBCCDDEEFF"), String(U"00112233-4455-6677-8899-aAbBcCdDeEfF")}) {
    EXPECT_EQ(fromString(s), ramp) << ascii(s);
    EXPECT_EQ(fromText(platform::pack(s)), ramp);
    EXPECT_EQ(fromASCIIBytes(ByteString::pack(ascii(s))), ramp);
    EXPECT_EQ(fromLazyASCIIBytes(LazyByteString::fromStrict(ByteString::pack(ascii(s)))), ramp);
  }
  const std::string t = ascii(rampText);
  // The pieces are 1, 20 and 15 characters long, 36 together, so this takes the joining path,
  // while the single chunk above is parsed directly.
  EXPECT_EQ(fromLazyASCIIBytes(LazyByteString::fromChunks(
                {ByteString::pack(t.substr(0, 1)), ByteString::pack(t.substr(1, 20)), ByteString::pack(t.substr(21))})),
            ramp);
  EXPECT_EQ(fromString(toString(nil)), nil);
}

TEST(Text, RefusedForms) {
  const std::string t = ascii(rampText);
  // These break the form in different ways: missing dashes, wrappers, prefixes, surrounding
  // spaces, a length off by one, a wrong last digit, nothing at all, and 36 dashes, which pass the
  // length and dash tests and fail at the first digit.
  std::vector<std::string> bad = {
      "00112233445566778899aabbccddeeff", "{" + t + "}", "urn:uuid:" + t, " " + t, t + " ", t + "0", t.substr(0, 35),
      t.substr(0, 35) + "g", "", std::string(36, '-')};
  for (std::size_t i = 0; i < t.size(); ++i) {
    std::string s = t;
    if (s[i] == '-') {
      // At a dash the string keeps its 36 characters but the dash moves one place to the right, so
      // it is refused for its form and not for its length.
      s[i] = '0';
      if (i + 1 < s.size()) s[i + 1] = '-';
    } else {
      // 'g' is the first letter past the hexadecimal digits, so this probes the upper edge of the
      // accepted range at each digit position.
      s[i] = 'g';
    }
    bad.push_back(s);
  }
  for (const std::string& s : bad) {
    const String u = platform::fromUtf8(s);
    EXPECT_FALSE(fromString(u)) << s;
    EXPECT_FALSE(fromText(platform::pack(u))) << s;
    EXPECT_FALSE(fromASCIIBytes(ByteString::pack(s))) << s;
    EXPECT_FALSE(fromLazyASCIIBytes(LazyByteString::fromStrict(ByteString::pack(s)))) << s;
  }
  // Non-ASCII: one character of 36 that is two bytes long, and a fullwidth digit.
  EXPECT_FALSE(fromText(platform::pack(String(U"0011223\u00e9-4455-6677-8899-aabbccddeeff"))));
  // The fullwidth digit is one unit here, so the length is still 36 and the refusal has to come
  // from the digit test.
  EXPECT_FALSE(fromString(String(U"0011223\uff13-4455-6677-8899-aabbccddeeff")));
  // An endless lazy input is refused after its length passes 36.
  EXPECT_FALSE(fromLazyASCIIBytes(LazyByteString::fromChunks(platform::List<ByteString>::repeat(ByteString::pack("0")))));
}

TEST(Printing, BareTextAndReaders) {
  String out;
  // At precedence 11 a constructor application would be put in parentheses; the identifier stays
  // bare.
  platform::showsPrec(11, ramp, out);
  EXPECT_EQ(out, rampText);
  EXPECT_EQ(platform::show(std::vector<UUID>{ramp, nil}), U"[" + rampText + U"," + toString(nil) + U"]");
  EXPECT_EQ(platform::show(std::optional<UUID>(ramp)), U"Just " + rampText);
  const String input = U"  " + rampText + U" tail";
  // The leading blanks are skipped, and the rest starts right after the 36 characters, with its
  // own space still in place.
  auto rs = platform::reads<UUID>(input);
  ASSERT_EQ(rs.size(), 1U);
  EXPECT_EQ(rs[0].first, ramp);
  EXPECT_EQ(rs[0].second, U" tail");
  const String parenthesised = U"(" + rampText + U")";
  // The reader sees '(' where the first digit should be and gives no parse at all.
  EXPECT_TRUE(platform::reads<UUID>(parenthesised).empty());
  EXPECT_EQ(platform::read<std::vector<UUID>>(U"[" + rampText + U", " + toString(nil) + U"]"), (std::vector<UUID>{ramp, nil}));
  EXPECT_EQ(platform::read<UUID>(platform::show(ramp)), ramp);
}

TEST(Printing, UnpackedRecord) {
  const UnpackedUUID f = unpack(fromWords(1, 2, 3, 4));
  const String s = platform::show(f);
  EXPECT_EQ(s, U"UnpackedUUID {time_low = 1, time_mid = 0, time_hi_and_version = 2, clock_seq_hi_res = 0, "
               U"clock_seq_low = 0, node_0 = 0, node_1 = 3, node_2 = 0, node_3 = 0, node_4 = 0, node_5 = 4}");
  EXPECT_EQ(platform::read<UnpackedUUID>(s), f);
  String out;
  platform::showsPrec(11, f, out);
  // Unlike the identifier, the record does respect precedence and gains parentheses at 11.
  EXPECT_EQ(out, U"(" + s + U")");
  const UnpackedUUID g = unpack(ramp);
  EXPECT_EQ(platform::read<UnpackedUUID>(platform::show(g)), g);
  // Without parentheses the record is not accepted at precedence 12, so the reader yields an empty
  // list.
  EXPECT_TRUE(platform::readsPrec<UnpackedUUID>(12, s).empty());
}

TEST(Binary, Encoding) {
  EXPECT_EQ(serix::encode(nil).toStrict(), ByteString::pack(std::string(16, '\0')));
  EXPECT_EQ(serix::encode(ramp).toStrict(), (bytes({0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff})));
  EXPECT_EQ(serix::decode<UUID>(serix::encode(ramp)), ramp);
  // An empty list still writes its count, eight zero bytes.
  EXPECT_EQ(serix::encode(std::vector<UUID>{}).toStrict(), ByteString::pack(std::string(8, '\0')));
  const ByteString two = serix::encode(std::vector<UUID>{ramp, nil}).toStrict();
  // 8 bytes of count and two identifiers of 16 bytes each.
  EXPECT_EQ(two.size(), 40U);
  EXPECT_EQ(two.take(8), bytes({0, 0, 0, 0, 0, 0, 0, 2}));
  EXPECT_EQ(two.drop(8).take(16), serix::encode(ramp).toStrict());
  EXPECT_EQ(serix::decode<std::vector<UUID>>(LazyByteString::fromStrict(two)), (std::vector<UUID>{ramp, nil}));
}

TEST(Binary, BufferBoundaries) {
  // An identifier never straddles buffers: after 4081-16 bytes of padding, 15 are free.
  for (int pad = 4060; pad < 4085; ++pad) {
    // The varying padding moves the identifier's start one byte at a time, so it is written with
    // differing amounts of free space in the buffer.
    serix::Put p = serix::then(serix::putByteString(ByteString::pack(std::string(static_cast<std::size_t>(pad), 'x'))),
                               serix::put(ramp));
    const LazyByteString out = serix::runPut(p);
    // Comparing everything after the padding also rules out a gap, a repeated word or stray bytes
    // at the end.
    ASSERT_EQ(out.toStrict().drop(pad), serix::encode(ramp).toStrict()) << pad;
  }
}

TEST(Binary, DecodingAcrossChunks) {
  using serix::Internal::Decoder;
  // Returns a new decoder on each call, so the cases below do not share progress.
  auto start = [] { return serix::runGetIncremental(serix::get<UUID>()); };
  // 25 bytes are one identifier and 9 bytes of leftover.
  const ByteString all = seqBytes(0, 25);
  // 5 + 20: the high word through the slow path, the low word straight, 9 left.
  {
    // Five bytes cannot fill the high word, so the decoder waits. With the second chunk it has 25,
    // takes 8, and finds 17 left, enough to read the low word directly.
    auto d = start().feed(all.take(5)).feed(all.drop(5));
    ASSERT_EQ(d.kind(), serix::Decoder<UUID>::Kind::Done);
    EXPECT_EQ(d.chunk(), all.drop(16));
    EXPECT_EQ(d.value(), fromByteString(LazyByteString::fromStrict(all.take(16))));
  }
  // Three chunks of 7 with empty chunks between: both words gathered, 5 left.
  {
    // The high word takes 7 + 1 bytes, leaving 6; the low word needs 2 of the last 7, leaving 5.
    // An empty chunk must count as no news and not as the end, which is signalled by nullopt.
    auto d = start().feed(seqBytes(0, 7)).feed(ByteString()).feed(seqBytes(7, 7)).feed(ByteString()).feed(seqBytes(14, 7));
    ASSERT_EQ(d.kind(), serix::Decoder<UUID>::Kind::Done);
    EXPECT_EQ(d.chunk(), seqBytes(16, 5));
  }
  // 15 bytes and the end: the 7 gathered for the low word are reported.
  {
    auto d = start().feed(seqBytes(0, 15)).feed(std::nullopt);
    ASSERT_EQ(d.kind(), serix::Decoder<UUID>::Kind::Fail);
    EXPECT_EQ(d.message(), U"not enough bytes");
    // The 8 bytes of the high word are already consumed, so the reported input starts at byte 8.
    EXPECT_EQ(d.chunk(), seqBytes(8, 7));
  }
  {
    auto d = start().feed(seqBytes(0, 5)).feed(std::nullopt);
    ASSERT_EQ(d.kind(), serix::Decoder<UUID>::Kind::Fail);
    // Here the high word itself is incomplete, so all five bytes are reported.
    EXPECT_EQ(d.chunk(), seqBytes(0, 5));
  }
}

TEST(Storage, HostOrderFields) {
  // Room for three identifiers of 16 bytes, aligned to 4 as the instance asks.
  alignas(4) unsigned char buf[48] = {};
  using S = platform::Storable<UUID>;
  EXPECT_EQ(S::sizeOf(), 16);
  EXPECT_EQ(S::alignment(), 4);
  S::poke(reinterpret_cast<UUID*>(buf), ramp);
  // As laid out on a little-endian host: time_low 0x00112233 is stored as 33 22 11 00, the two
  // 16-bit fields are swapped likewise, and the single bytes keep their order.
  const std::vector<int> expect = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
  EXPECT_EQ(std::vector<int>(buf, buf + 16), expect);
  EXPECT_EQ(S::peek(reinterpret_cast<const UUID*>(buf)), ramp);
  // Element 2 begins at byte 32. The next line overwrites it through a byte offset, and the last
  // check reads it back by index, so both ways of addressing must agree.
  S::pokeElemOff(reinterpret_cast<UUID*>(buf), 2, nil);
  S::pokeByteOff(buf, 32, ramp);
  EXPECT_EQ(std::vector<int>(buf + 32, buf + 48), expect);
  EXPECT_EQ(S::peekElemOff(reinterpret_cast<const UUID*>(buf), 2), ramp);
}

TEST(Random, VersionFourFromTwoDraws) {
  ScriptGen ones{{~std::uint64_t{0}}};
  platform::StateGenM<ScriptGen> h(ones);
  const UUID a = platform::Uniform<UUID>::uniformM(h);
  // The handle works on the generator it was given, so the two draws are visible in ones itself.
  EXPECT_EQ(ones.at, 2U);
  std::array<Word8, 16> all;
  all.fill(0xFF);
  EXPECT_EQ(a, buildFromBytes(4, all));
  ScriptGen zeros{{0}};
  auto [z, g] = platform::Random<UUID>::random(zeros);
  // With zero draws just the stamped bits remain: version 4 in bits 15 to 12 of the high word and
  // the variant in the top two bits of the low word.
  EXPECT_EQ(z, UUID(0x4000, 0x8000000000000000ULL));
  EXPECT_EQ(g.at, 2U);
  ScriptGen mixed{{0x0123456789abcdefULL, 0xfedcba9876543210ULL, 7, 8}};
  // In the high word cdef becomes 4def. In the low word the leading byte 0xfe becomes 0xbe, since
  // 0xfe & 0x3f is 0x3e and the variant adds 0x80.
  EXPECT_EQ(platform::Random<UUID>::random(mixed).first, UUID(0x01234567'89ab'4def, 0xbedcba9876543210ULL));
  // The bounds are even given in descending order here; they have no influence, and the result
  // equals that of random.
  auto r = platform::Random<UUID>::randomR({ramp, nil}, mixed);
  EXPECT_EQ(r.first, platform::Random<UUID>::random(mixed).first);
  EXPECT_EQ(r.second.at, 2U);
  std::mt19937_64 rng(99);
  ScriptGen many;
  // 64 words are exactly enough for 32 identifiers, so the script does not repeat.
  for (int i = 0; i < 64; ++i) many.words.push_back(rng());
  const auto list = platform::Random<UUID>::randoms(many).take(32).toVector();
  ASSERT_EQ(list.size(), 32U);
  // The second identifier uses draws 2 and 3, which shows that the generator state is carried from
  // one element to the next.
  EXPECT_EQ(list[1], UUID((many.words[2] & ~0xF000ULL) | 0x4000, (many.words[3] & ~(3ULL << 62)) | (1ULL << 63)));
  for (const UUID& u : list) {
    const String s = toString(u);
    EXPECT_EQ(s[14], U'4');
    // Offset 19 is the first digit of byte 8. Its top two bits are 10, which leaves 8, 9, a or b.
    EXPECT_NE(String(U"89ab").find(s[19]), String::npos);
  }
  EXPECT_EQ(platform::Random<UUID>::randomRs({nil, nil}, many).take(3).toVector(),
            platform::Random<UUID>::randoms(many).take(3).toVector());
}

TEST(Hashing, WordsSaltedInOrder) {
  using W = platform::Hashable<std::uint32_t>;
  const UUID u = fromWords(1, 2, 3, 4);
  const platform::Int s = 12345;
  // The innermost call takes the salt and the first word, and each result becomes the salt for the
  // following word.
  EXPECT_EQ(platform::hashWithSalt(s, u),
            W::hashWithSalt(W::hashWithSalt(W::hashWithSalt(W::hashWithSalt(s, 1), 2), 3), 4));
  // Without a salt the chain starts from the plain hash of the first word.
  EXPECT_EQ(platform::Hashable<UUID>::hash(u),
            W::hashWithSalt(W::hashWithSalt(W::hashWithSalt(W::hash(1), 2), 3), 4));
  // Swapping two words must change the result, so a combination that ignores their order would
  // fail here.
  EXPECT_NE(platform::hashWithSalt(s, u), platform::hashWithSalt(s, fromWords(2, 1, 3, 4)));
}

TEST(Reflection, DataTypeableLift) {
  using D = platform::Data<UUID>;
  EXPECT_EQ(D::dataTypeOf().name(), "Data.UUID.Types.UUID");
  EXPECT_EQ(D::dataTypeOf().rep(), platform::DataRepKind::NoRep);
  EXPECT_EQ(D::toConstr(ramp).name(), ascii(rampText));
  // With no sub-terms there is nothing to visit: the query list is empty, the transformation
  // returns the value itself, and the fold below returns its start value 7.
  EXPECT_TRUE((D::gmapQ<int>(ramp, [](const auto&) { return 1; }).empty()));
  EXPECT_EQ(D::gmapT(ramp, [](const auto& x) { return x; }), ramp);
  EXPECT_EQ((D::gmapQl<int>(ramp, [](int a, int b) { return a + b; }, 7, [](const auto&) { return 1; })), 7);
  EXPECT_THROW((void)D::gunfold(D::toConstr(ramp), [](auto) { return 0; }), platform::ErrorCall);
  // The constructor named by the text has no fixity: asking for it stops with "fixity".
  try {
    (void)D::toConstr(ramp).fixity();
    // Reached when no exception is thrown, which would itself be the failure.
    FAIL();
  } catch (const platform::ErrorCall& e) {
    // rfind with position 0 matches at the very start, so this tests a prefix and leaves the rest
    // of the message open.
    EXPECT_EQ(std::string(e.what()).rfind("fixity", 0), 0U);
  }
  try {
    (void)D::gmapQi<int>(0, ramp, [](const auto&) { return 1; });
    FAIL();
  } catch (const platform::ErrorCall& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Maybe.fromJust: Nothing", 0), 0U);
  }
  EXPECT_EQ(platform::showTypeRep(platform::typeRep<UUID>()), U"UUID");
  const platform::Exp e = platform::runQ(platform::Lift<UUID>::lift(nil));
  EXPECT_EQ(e, platform::appsE(platform::ConE{platform::mkNameG_d("snowmark", "Data.UUID.Types.Internal", "UUID")},
                               {platform::integerLitE(0), platform::integerLitE(0)}));
  const platform::Exp big = platform::runQ(platform::Lift<UUID>::lift(UUID(~0ULL, 1)));
  EXPECT_EQ(big, platform::appsE(platform::ConE{platform::mkNameG_d("snowmark", "Data.UUID.Types.Internal", "UUID")},
                                 {platform::integerLitE(platform::Integer(~0ULL)), platform::integerLitE(1)}));
  // The typed route must end in the same expression as the untyped one, with the words in the same
  // order.
  EXPECT_EQ(platform::runQ(platform::Lift<UUID>::liftTyped(UUID(~0ULL, 1))).unType, big);
}

TEST(Properties, ReadersAgreeWithTheFormOnArbitraryText) {
  // Texts of 35..37 characters over digits, letters, dashes and a few others.
  const std::string alphabet = "0123456789abcdefABCDEFgG-{} ";
  // The expected answer is worked out on its own, in one pass over the string, without calling any
  // of the readers being tested.
  auto valid = [](const std::string& s) {
    if (s.size() != 36) return false;
    for (std::size_t i = 0; i < 36; ++i) {
      const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
      // Catches a dash in the wrong place as well as a missing one.
      if (dash != (s[i] == '-')) return false;
      if (!dash && !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    return true;
  };
  std::mt19937 rng(20261219);
  int accepted = 0;
  for (int n = 0; n < 3000; ++n) {
    // This generator yields 32-bit values, so the upper half of both words is zero before the
    // edits.
    std::string s = platform::toUtf8(toString(UUID(rng(), rng())));
    const int edits = static_cast<int>(rng() % 3);
    // An edit may replace one hexadecimal digit by another, so an edited string can still be
    // valid; the expected answer is therefore computed afterwards.
    for (int e = 0; e < edits; ++e) s[rng() % s.size()] = alphabet[rng() % alphabet.size()];
    if (rng() % 10 == 0) s.push_back('0');
    if (rng() % 10 == 0) s.pop_back();
    const bool ok = valid(s);
    accepted += ok;
    const auto a = fromASCIIBytes(ByteString::pack(s));
    ASSERT_EQ(a.has_value(), ok) << s;
    // Whole optionals are compared, so the readers must agree on the refusals as well as on the
    // value.
    ASSERT_EQ(fromString(platform::fromUtf8(s)), a) << s;
    ASSERT_EQ(fromText(platform::pack(platform::fromUtf8(s))), a) << s;
    if (a) {
      std::string lower = s;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // Writing gives lower case, so a valid input comes back as its lower-cased self.
      ASSERT_EQ(platform::toUtf8(toString(*a)), lower) << s;
    }
  }
  // Guards against a run in which nearly everything is refused and the round trip above is hardly
  // exercised.
  EXPECT_GT(accepted, 300);
}

TEST(Properties, DecodingAnyChunkingGivesTheIdentifierAndTheRest) {
  std::mt19937_64 rng(77);
  for (int n = 0; n < 300; ++n) {
    const UUID u(rng(), rng());
    const ByteString extra = seqBytes(static_cast<int>(rng() % 200), static_cast<int>(rng() % 10));
    const ByteString all = serix::encode(u).toStrict().append(extra);
    auto d = serix::runGetIncremental(serix::get<UUID>());
    std::size_t at = 0;
    while (d.isPartial() && at < all.size()) {
      // Pieces are 0 to 8 bytes long, so empty chunks occur and both words may be split at varying
      // points.
      const std::size_t take = std::min<std::size_t>(rng() % 9, all.size() - at);
      d = d.feed(all.drop(static_cast<platform::Int>(at)).take(static_cast<platform::Int>(take)));
      at += take;
    }
    // The end of input is announced only to a decoder that still asks for more after the bytes
    // have run out.
    if (d.isPartial()) d = d.feed(std::nullopt);
    ASSERT_TRUE(d.isDone()) << "seed 77 case " << n;
    ASSERT_EQ(d.value(), u);
    // The loop stops once the decoder is done, so the remainder is what it hands back followed by
    // the bytes it was not fed.
    ASSERT_EQ(d.chunk().append(all.drop(static_cast<platform::Int>(at))), extra);
  }
}
