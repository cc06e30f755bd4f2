// The byte-string decoding rule, checked step by step on every reader: the strict view, the
// generic operations on each instance, and the lazy view under every way of cutting the
// input into chunks.
#include <gtest/gtest.h>

#include <random>

#include <runecode/Codec/Binary/UTF8/Generic.hpp>

#include "support.hpp"

using namespace rtest;
namespace S = runecode::strict;
namespace G = runecode::generic;
namespace Z = runecode::lazy;

namespace {

using Steps = std::vector<std::pair<Char, int>>;
constexpr Char R = 0xFFFD;

struct RuleCase {
  const char* bytes;
  Steps steps;  // (character, bytes used) of each decoding step from the front
};
const RuleCase kRuleCases[] = {
    {"", {}},
    {"24", {{0x24, 1}}},
    {"C2 A2", {{0xA2, 2}}},
    {"E2 82 AC", {{0x20AC, 3}}},
    {"F0 9F 98 80", {{0x1F600, 4}}},
    {"F4 8F BF BF", {{0x10FFFF, 4}}},
    {"F0 9F BF BE", {{0x1FFFE, 4}}},  // noncharacters of the four-byte range are accepted
    {"EF BF BD", {{R, 3}}},            // a real U+FFFD
    {"EF BF BC", {{0xFFFC, 3}}},
    {"80", {{R, 1}}},
    {"FF", {{R, 1}}},
    {"BF 41", {{R, 1}, {0x41, 1}}},
    // An overlong two-byte form gives up its lead byte only.
    {"C0 80", {{R, 1}, {R, 1}}},
    {"C1 BF", {{R, 1}, {R, 1}}},
    // Complete forms that are refused take all their bytes.
    {"E0 80 80", {{R, 3}}},
    {"ED A0 80", {{R, 3}}},
    {"ED BF BF", {{R, 3}}},
    {"EF BF BE", {{R, 3}}},
    {"EF BF BF", {{R, 3}}},
    {"F0 8F BF BF", {{R, 4}}},
    {"F4 90 80 80", {{R, 4}}},
    {"F5 80 80 80", {{R, 4}}},
    {"F7 BF BF BF 41", {{R, 4}, {0x41, 1}}},
    // Broken sequences take the lead and the continuation bytes read before the break.
    {"C3 41", {{R, 1}, {0x41, 1}}},
    {"E2 28 A1", {{R, 1}, {0x28, 1}, {R, 1}}},
    {"E2 82 41", {{R, 2}, {0x41, 1}}},
    {"F0 9F 98 41", {{R, 3}, {0x41, 1}}},
    {"F0 9F E2 82 AC", {{R, 2}, {0x20AC, 3}}},
    // Cut short by the end: all remaining bytes.
    {"C3", {{R, 1}}},
    {"E2 82", {{R, 2}}},
    {"E0 A0", {{R, 2}}},
    {"F0 9F 98", {{R, 3}}},
    {"F4", {{R, 1}}},
    // Five- and six-byte leads are invalid on their own.
    {"F8 88 80 80 80", {{R, 1}, {R, 1}, {R, 1}, {R, 1}, {R, 1}}},
    {"FC 84", {{R, 1}, {R, 1}}},
    {"61 E2 82 AC F0 9F 98 80 62", {{0x61, 1}, {0x20AC, 3}, {0x1F600, 4}, {0x62, 1}}},
};

template <class B>
Steps genericSteps(B s) {
  Steps out;
  while (auto d = G::decode(s)) {
    out.emplace_back(d->first, static_cast<int>(d->second));
    s = runecode::UTF8Bytes<B>::bdrop(d->second, s);
  }
  return out;
}

Steps strictSteps(ByteString s) {
  Steps out;
  while (auto d = S::decode(s)) {
    out.emplace_back(d->first, static_cast<int>(d->second));
    s = s.drop(d->second);
  }
  return out;
}

Steps lazySteps(LazyByteString s) {
  Steps out;
  while (auto d = Z::decode(s)) {
    const auto& [c, n] = d->force();
    out.emplace_back(c, static_cast<int>(n));
    auto u = Z::uncons(s);
    EXPECT_TRUE(u.has_value());
    EXPECT_EQ(u->first, c);
    EXPECT_EQ(bytesOf(u->second), bytesOf(s.drop(n)));
    s = u->second;
  }
  return out;
}

String charsOf(const Steps& steps) {
  String out;
  for (auto [c, n] : steps) out.push_back(c);
  return out;
}

TEST(DecodeRule, EveryReaderFollowsTheTable) {
  for (const auto& k : kRuleCases) {
    SCOPED_TRACE(k.bytes);
    const Bytes b = hex(k.bytes);
    const String text = charsOf(k.steps);
    const auto count = static_cast<platform::Int>(k.steps.size());
    EXPECT_EQ(strictSteps(bs(b)), k.steps);
    EXPECT_EQ(S::length(bs(b)), count);
    EXPECT_EQ(str(S::toString(bs(b))), text);
    EXPECT_EQ(genericSteps(byteList(b)), k.steps);
    EXPECT_EQ(G::length(byteList(b)), count);
    EXPECT_EQ(str(G::toString(byteList(b))), text);
    EXPECT_EQ(genericSteps(bs(b)), k.steps);
    EXPECT_EQ(S::foldl([](String acc, Char c) { return acc + c; }, String(), bs(b)), text);
    EXPECT_EQ(S::foldl([](String& acc, Char c) { acc.push_back(c); }, String(), bs(b)), text);
    // The same bytes with more after them, so that every sequence is read with four bytes
    // in view (the strict readers' path without end tests).
    Bytes padded = b;
    for (int j = 0; j < 5; ++j) padded.push_back(0x41);
    Steps paddedSteps = k.steps;
    paddedSteps.insert(paddedSteps.end(), 5, std::pair<Char, int>(0x41, 1));
    EXPECT_EQ(strictSteps(bs(padded)), paddedSteps);
    EXPECT_EQ(S::length(bs(padded)), count + 5);
    EXPECT_EQ(S::foldl([](String& acc, Char c) { acc.push_back(c); }, String(), bs(padded)), charsOf(paddedSteps));
    for (const auto& chunks : allChunkings(b)) {
      SCOPED_TRACE(describe(chunks));
      LazyByteString l = lazyOf(chunks);
      EXPECT_EQ(lazySteps(l), k.steps);
      EXPECT_EQ(genericSteps(l), k.steps);
      EXPECT_EQ(Z::length(l), count);
      EXPECT_EQ(str(Z::toString(l)), text);
      EXPECT_EQ(Z::foldl([](String acc, Char c) { return acc + c; }, String(), l), text);
      EXPECT_EQ(Z::foldl([](String& acc, Char c) { acc.push_back(c); }, String(), l), text);
      EXPECT_EQ(Z::foldr([](Char c, const platform::Lazy<String>& r) { return c + r.force(); }, String(), l), text);
    }
  }
}

// Random inputs over the bytes that matter to the rule: every character operation of the
// lazy view agrees with the strict view under every chunking.
TEST(DecodeRule, LazyOperationsIgnoreChunkBoundaries) {
  std::mt19937 gen(1405);
  const Word8 pool[] = {0x41, 0x0A, 0x80, 0xBF, 0xA0, 0x9F, 0x90, 0x8F, 0xC0, 0xC2, 0xC3,
                        0xE0, 0xE2, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xF8, 0xFF};
  for (int trial = 0; trial < 150; ++trial) {
    Bytes b;
    for (int n = gen() % 8; n > 0; --n) b.push_back(pool[gen() % std::size(pool)]);
    const ByteString strictText = bs(b);
    const String expected = str(S::toString(strictText));
    const auto count = S::length(strictText);
    const Char stopAt = expected.empty() ? Char(0) : expected[gen() % expected.size()];
    auto notStop = [stopAt](Char c) { return c != stopAt; };
    const auto strictSpan = S::span(notStop, strictText);
    for (const auto& chunks : allChunkings(b)) {
      SCOPED_TRACE(describe(chunks));
      LazyByteString l = lazyOf(chunks);
      EXPECT_EQ(str(Z::toString(l)), expected);
      EXPECT_EQ(Z::length(l), count);
      for (std::int64_t n = -1; n <= count + 1; ++n) {
        const auto [sa, sb] = S::splitAt(n, strictText);
        const auto [la, lb] = Z::splitAt(n, l);
        EXPECT_EQ(bytesOf(la), bytesOf(sa)) << n;
        EXPECT_EQ(bytesOf(lb), bytesOf(sb)) << n;
        EXPECT_EQ(bytesOf(Z::take(n, l)), bytesOf(sa)) << n;
        EXPECT_EQ(bytesOf(Z::drop(n, l)), bytesOf(sb)) << n;
      }
      const auto [pa, pb] = Z::span(notStop, l);
      EXPECT_EQ(bytesOf(pa), bytesOf(strictSpan.first));
      EXPECT_EQ(bytesOf(pb), bytesOf(strictSpan.second));
    }
  }
}

}  // namespace

namespace {

// Longer inputs cut at random places: the bulk paths (eight ASCII bytes at a time, whole
// characters inside a chunk) agree with the step-by-step rule.
TEST(DecodeRule, BulkCountingAgreesOnLongerInputs) {
  std::mt19937 gen(1406);
  const Word8 pool[] = {0x41, 0x42, 0x43, 0x44, 0x0A, 0x80, 0xA9, 0xBF, 0xC3, 0xE2, 0x82, 0xAC, 0xED, 0xA0, 0xF0, 0x9F, 0x98, 0xF8};
  for (int trial = 0; trial < 400; ++trial) {
    Bytes b;
    for (int n = gen() % 48; n > 0; --n) b.push_back(gen() % 3 == 0 ? pool[gen() % std::size(pool)] : Word8('a'));
    std::vector<Bytes> chunks(1);
    for (Word8 x : b) {
      if (!chunks.back().empty() && gen() % 6 == 0) chunks.emplace_back();
      chunks.back().push_back(x);
    }
    const Steps steps = strictSteps(bs(b));
    SCOPED_TRACE(describe(chunks));
    EXPECT_EQ(S::length(bs(b)), static_cast<platform::Int>(steps.size()));
    EXPECT_EQ(Z::length(lazyOf(chunks)), static_cast<platform::Int>(steps.size()));
    EXPECT_EQ(str(Z::toString(lazyOf(chunks))), charsOf(steps));
    EXPECT_EQ(S::foldl([](String& acc, Char c) { acc.push_back(c); }, String(), bs(b)), charsOf(steps));
    EXPECT_EQ(S::foldl([](String acc, Char c) { return acc + c; }, String(), bs(b)), charsOf(steps));
    const auto n = static_cast<platform::Int>(steps.size() / 2);
    std::size_t prefix = 0;
    for (platform::Int i = 0; i < n; ++i) prefix += static_cast<std::size_t>(steps[static_cast<std::size_t>(i)].second);
    EXPECT_EQ(S::take(n, bs(b)).size(), prefix);
    EXPECT_EQ(Z::take(n, lazyOf(chunks)).length(), static_cast<platform::Int>(prefix));
  }
}

}  // namespace

namespace {

// The strict readers decode a sequence with four bytes in view by the lead byte's form
// alone; over every lead byte and the follower bytes that matter to the rule (each side of
// every continuation and bound test), that gives what the rule gives byte by byte.
TEST(DecodeRule, FourBytesInViewAgreeWithTheRuleForEveryLead) {
  const Word8 followers[] = {0x00, 0x41, 0x7F, 0x80, 0x81, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2, 0xE0, 0xF0, 0xFF};
  for (int b0 = 0; b0 < 256; ++b0)
    for (Word8 b1 : followers)
      for (Word8 b2 : followers)
        for (Word8 b3 : followers) {
          const Bytes b = {static_cast<Word8>(b0), b1, b2, b3, 0x41};
          const runecode::detail::Decoded want =
              runecode::detail::decodeRule(b[0], [&b](std::size_t k) -> int { return b[k]; });
          const auto got = S::decode(bs(b));
          ASSERT_TRUE(got.has_value());
          ASSERT_EQ(got->first, want.c) << describe({b});
          ASSERT_EQ(got->second, static_cast<platform::Int>(want.length)) << describe({b});
        }
}

}  // namespace
