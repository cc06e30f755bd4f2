// Fingerprints and versions: exact bytes, reads across chunk boundaries, short input.
#include <gtest/gtest.h>

#include <serix/Data/Binary.hpp>

#include "binary_support.hpp"

using namespace serix;
using namespace serix_test;
using platform::Fingerprint;
using platform::Version;


TEST(FingerprintVersionBinary, GoldenBytes) {
  struct Case {
    const char* name;
    std::vector<Word8> bytes;
    const char* expected;
  };
  // A fingerprint is two big-endian 64-bit words, and lists start with a 64-bit count. A version
  // is its list of components followed by its list of tags. A tag's count is in characters, not
  // bytes: the two-character tag here has count 2 but takes three bytes, 61 C3 A9.
  const Case cases[] = {
      {"fingerprint", enc(Fingerprint{0x0102, 0xA0}), "00 00 00 00 00 00 01 02 00 00 00 00 00 00 00 A0"},
      {"two fingerprints", enc(std::vector<Fingerprint>{{1, 2}, {~0ULL, 0x8000000000000000ULL}}),
       "00 00 00 00 00 00 00 02  00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02"
       "  FF FF FF FF FF FF FF FF 80 00 00 00 00 00 00 00"},
      {"version 1.2", enc(Version{{1, 2}, {}}),
       "00 00 00 00 00 00 00 02  00 00 00 00 00 00 00 01  00 00 00 00 00 00 00 02  00 00 00 00 00 00 00 00"},
      {"version with a tag", enc(Version{{}, {U"a\u00e9"}}),
       "00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 01  00 00 00 00 00 00 00 02  61 C3 A9"},
      {"negative component", enc(Version{{-1}, {}}),
       "00 00 00 00 00 00 00 01  FF FF FF FF FF FF FF FF  00 00 00 00 00 00 00 00"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.bytes, hex(c.expected)) << c.name;
}

TEST(FingerprintVersionBinary, RoundTripsAcrossChunks) {
  const Fingerprint f{0x0102, 0xA0};
  const std::vector<Word8> fb = enc(f);
  // A fingerprint takes 16 bytes, so 7 cuts inside both words, 9 cuts inside the second, and 16
  // leaves it whole.
  for (std::size_t n : {1, 7, 9, 16}) EXPECT_EQ(decode<Fingerprint>(inChunks(fb, n)), f) << n;
  const std::vector<Fingerprint> fs{{1, 2}, {3, 4}, {~0ULL, 0}};
  for (std::size_t n : {1, 5, 100}) EXPECT_EQ(decode<std::vector<Fingerprint>>(inChunks(enc(fs), n)), fs) << n;

  // Writers meeting the end of a buffer ask for a new one rather than split the field.
  std::vector<Fingerprint> many;
  // Pairing i with its complement makes the two halves differ in every element, so swapped or
  // shifted words cannot pass unnoticed.
  for (std::uint64_t i = 0; i < 1000; ++i) many.push_back({i, ~i});
  EXPECT_EQ(decode<std::vector<Fingerprint>>(encode(many)), many);
  // Each step moves the fingerprint one byte further along the output, so the end of a buffer is
  // tried at successive positions within the field.
  for (std::size_t pad = 4060; pad < 4080; ++pad) {
    auto x = std::make_pair(std::vector<std::uint8_t>(pad, 7), f);
    EXPECT_EQ(decode<decltype(x)>(encode(x)), x) << pad;
  }

  // Covers no tags, no components, a negative and the largest component, an empty tag, and
  // characters of two and four bytes.
  const Version versions[] = {Version{{1, 2}, {}}, Version{{}, {U"a\u00e9"}}, Version{{-1, 0, std::numeric_limits<Int>::max()}, {U"x", U"", U"\U0001F600"}}};
  for (const Version& v : versions) {
    for (std::size_t n : {1, 3, 1000}) EXPECT_EQ(decode<Version>(inChunks(enc(v), n)), v) << n;
  }
  EXPECT_EQ(decode<std::vector<Version>>(encode(std::vector<Version>(versions, versions + 3))),
            std::vector<Version>(versions, versions + 3));
}

// The first two inputs lose only their final byte, so the failure comes in the last field read.
// The third has complete counts and all four character bytes, so it fails on the character's
// value, 0x1FFFFF, rather than on length.
TEST(FingerprintVersionBinary, ShortOrBadInputFails) {
  std::vector<Word8> fb = enc(Fingerprint{5, 6});
  fb.pop_back();
  EXPECT_EQ(failure<Fingerprint>(fb).second, U"not enough bytes");
  std::vector<Word8> vb = enc(Version{{1, 2}, {U"ab"}});
  vb.pop_back();
  EXPECT_EQ(failure<Version>(vb).second, U"not enough bytes");
  // A tag character above U+10FFFF.
  EXPECT_EQ(failure<Version>(hex("00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 01  00 00 00 00 00 00 00 01  F7 BF BF BF")).second,
            U"Not a valid Unicode code point!");
}
