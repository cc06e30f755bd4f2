// The SplitMix generators against a plain re-implementation written here, the published
// values, and the seeding and process-wide generators.
#include <gtest/gtest.h>

#include <barrier>
#include <cstdlib>
#include <set>
#include <thread>
#include <vector>

#include <unistd.h>

#include <platform/Control/Exception.hpp>
#include <forkrand/System/Random/SplitMix.hpp>
#include <forkrand/System/Random/SplitMix/Init.hpp>
#include <forkrand/System/Random/SplitMix32.hpp>

using platform::Integer;
using platform::String;
namespace sm = forkrand::splitmix;
namespace sm32 = forkrand::splitmix32;

namespace {
// Reference 64-bit generator: state words, mixing written out step by step.
struct Ref64 {
  // Unlike SMGen this state is mutable: next() advances it in place, so the order of calls
  // matters.
  std::uint64_t seed, gamma;
  static std::uint64_t mix(std::uint64_t z) {
    z ^= z >> 33;
    z *= 0xff51afd7ed558ccdULL;
    z ^= z >> 33;
    z *= 0xc4ceb9fe1a85ec53ULL;
    z ^= z >> 33;
    return z;
  }
  static std::uint64_t gammaOf(std::uint64_t z) {
    z ^= z >> 30;
    z *= 0xbf58476d1ce4e5b9ULL;
    z ^= z >> 27;
    z *= 0x94d049bb133111ebULL;
    z ^= z >> 31;
    z |= 1;
    int transitions = 0;
    // Compares the 63 neighbouring pairs one at a time, which together with the top bit equals
    // popcount(z ^ (z >> 1)).
    for (int i = 0; i < 63; ++i) transitions += ((z >> i) & 1) != ((z >> (i + 1)) & 1);
    transitions += (z >> 63) & 1;  // the top bit against the zero shifted in
    return transitions < 24 ? z ^ 0xaaaaaaaaaaaaaaaaULL : z;
  }
  static Ref64 make(std::uint64_t s) { return {mix(s), gammaOf(s + 0x9e3779b97f4a7c15ULL)}; }
  // The gamma is added before mixing, so the first draw is mix(seed + gamma), and the starting
  // seed itself is not output.
  std::uint64_t next() { return mix(seed += gamma); }
};
// The same scheme on 32-bit words, with 31 neighbouring pairs and a threshold of 12 transitions.
struct Ref32 {
  std::uint32_t seed, gamma;
  static std::uint32_t mix(std::uint32_t z) {
    z ^= z >> 16;
    z *= 0x85ebca6bU;
    z ^= z >> 13;
    z *= 0xc2b2ae35U;
    z ^= z >> 16;
    return z;
  }
  static std::uint32_t gammaOf(std::uint32_t z) {
    z ^= z >> 16;
    z *= 0x69ad6ccbU;
    z ^= z >> 13;
    z *= 0xcd9ab5b3U;
    z ^= z >> 16;
    z |= 1;
    int transitions = 0;
    for (int i = 0; i < 31; ++i) transitions += ((z >> i) & 1) != ((z >> (i + 1)) & 1);
    transitions += (z >> 31) & 1;
    return transitions < 12 ? z ^ 0xaaaaaaaaU : z;
  }
  static Ref32 make(std::uint32_t s) { return {mix(s), gammaOf(s + 0x9e3779b9U)}; }
  std::uint32_t next() { return mix(seed += gamma); }
};
}  // namespace

TEST(SplitMix64, PublishedValues) {
  const sm::SMGen g = sm::mkSMGen(42);
  EXPECT_EQ(g.seed(), 9297814886316923340ULL);
  EXPECT_EQ(g.gamma(), 13679457532755275413ULL);
  EXPECT_EQ(sm::nextWord64(g).first, 1275548033995301424ULL);
  // Zero is a fixed point of the mixing function, so seed word 0 gives seed 0; the gamma is still
  // mixed from a nonzero word.
  EXPECT_EQ(sm::mkSMGen(0).seed(), 0U);
  EXPECT_EQ(platform::show(g), U"SMGen 9297814886316923340 13679457532755275413");
}

TEST(SplitMix64, StreamsAndSplitsMatchTheReference) {
  // The last seed makes the addition of the golden gamma wrap around 2^64.
  for (std::uint64_t s : {0ULL, 1ULL, 42ULL, 0xdeadbeefULL, ~0ULL}) {
    Ref64 r = Ref64::make(s);
    sm::SMGen g = sm::mkSMGen(s);
    ASSERT_EQ(g.gamma(), r.gamma) << "seed " << s;
    // Both sides advance in step, so after the loop r.seed equals g.seed(), which the split check
    // below relies on.
    for (int i = 0; i < 50; ++i) {
      auto [w, g1] = sm::nextWord64(g);
      ASSERT_EQ(w, r.next()) << "seed " << s << " draw " << i;
      g = g1;
    }
    // Split: the first continues two steps along, the second is seeded from the next value.
    auto [a, b] = sm::splitSMGen(g);
    const std::uint64_t s1 = r.seed + r.gamma, s2 = s1 + r.gamma;
    EXPECT_EQ(sm::unseedSMGen(a), std::make_pair(s2, r.gamma));
    EXPECT_EQ(sm::unseedSMGen(b), std::make_pair(Ref64::mix(s1), Ref64::gammaOf(s2)));
    EXPECT_EQ(b.gamma() & 1, 1U);
  }
}

TEST(SplitMix64, DrawShapes) {
  const sm::SMGen g = sm::mkSMGen(7);
  // Generators are values, so the draws below all start from the same g and are compared with this
  // one word.
  const std::uint64_t w = sm::nextWord64(g).first;
  EXPECT_EQ(sm::nextWord32(g).first, static_cast<std::uint32_t>(w));
  auto [hi, lo, g3] = sm::nextTwoWord32(g);
  EXPECT_EQ(hi, w >> 32);
  EXPECT_EQ(lo, static_cast<std::uint32_t>(w));
  EXPECT_EQ(g3, sm::nextWord64(g).second);
  EXPECT_EQ(sm::nextInt(g).first, static_cast<platform::Int>(w));
  // The divisor is 2^53; dividing by a power of two is exact here, so comparing for equality is
  // sound.
  EXPECT_EQ(sm::nextDouble(g).first, static_cast<double>(w >> 11) / 9007199254740992.0);
  // The float uses bits 8 to 31 of the word, and the divisor is 2^24.
  EXPECT_EQ(sm::nextFloat(g).first, static_cast<float>(static_cast<std::uint32_t>(w) >> 8) / 16777216.0f);
  // The largest results stay below 1.
  EXPECT_LT(static_cast<double>(~0ULL >> 11) * 0x1.0p-53, 1.0);
  // 0xffffff is the largest value left after the shift by 8; it gives 1 - 2^-24.
  EXPECT_LT(static_cast<float>(0xffffffU) * 0x1.0p-24f, 1.0f);
}

TEST(SplitMix64, Seeding) {
  // Seeding sets the lowest bit, so an even gamma 4 becomes 5, while 5 stays as it is.
  EXPECT_EQ(sm::seedSMGen(9, 4).gamma(), 5U);
  EXPECT_EQ(sm::seedSMGen(9, 5).gamma(), 5U);
  EXPECT_EQ(sm::unseedSMGen(sm::seedSMGenPrime({9, 5})), std::make_pair(std::uint64_t{9}, std::uint64_t{5}));
}

TEST(SplitMix64, BoundedDraws) {
  const sm::SMGen g = sm::mkSMGen(3);
  // Bound 1: mask 0, one step.
  auto [z, g1] = sm::bitmaskWithRejection64(1, g);
  // Bound 1 becomes r = 0, whose mask 0 turns the first word into an accepted 0.
  EXPECT_EQ(z, 0U);
  EXPECT_EQ(g1, sm::nextWord64(g).second);
  // All bits set: never rejects.
  EXPECT_EQ(sm::bitmaskWithRejection64Prime(~0ULL, g), sm::nextWord64(g));
  // Bound 1 over 32 bits: the first step whose low bit is clear.
  {
    // Starts from the state of g rather than through make, so it follows the same stream.
    Ref64 r{g.seed(), g.gamma()};
    int steps = 0;
    std::uint64_t v;
    do {
      v = r.next();
      ++steps;
    } while (v & 1);
    auto [x, g2] = sm::bitmaskWithRejection32(1, g);
    EXPECT_EQ(x, 0U);
    // The 32-bit draw uses mask 1 for r = 0, so each odd word costs one more step; the final seed
    // shows how many were taken.
    EXPECT_EQ(g2.seed(), g.seed() + static_cast<std::uint64_t>(steps) * g.gamma());
  }
  sm::SMGen cur = g;
  for (int i = 0; i < 500; ++i) {
    // Bound 10 means r = 9 and mask 15, so 10 to 15 are redrawn; bound 7 below has mask 7 and
    // redraws only 7.
    auto [x, n] = sm::bitmaskWithRejection64(10, cur);
    ASSERT_LT(x, 10U);
    auto [y, n2] = sm::bitmaskWithRejection32(7, n);
    ASSERT_LT(y, 7U);
    cur = n2;
  }
  EXPECT_THROW(sm::bitmaskWithRejection64(0, g), platform::ErrorCall);
  try {
    sm::bitmaskWithRejection32(0, g);
    // Reached only if the call returns instead of throwing.
    FAIL();
  } catch (const platform::ErrorCall& e) {
    // rfind from position 0 is a prefix test, so text after the message is allowed.
    EXPECT_EQ(std::string(e.what()).rfind("bitmaskWithRejection32 0", 0), 0U);
  }
}

TEST(SplitMix64, BigIntegerDraws) {
  const sm::SMGen g = sm::mkSMGen(11);
  // Equal bounds take no step, hence the generator comes back unchanged.
  auto [five, same] = sm::nextInteger(5, 5, g);
  EXPECT_EQ(five, Integer(5));
  EXPECT_EQ(same, g);
  sm::SMGen cur = g;
  std::set<long> seen;
  for (int i = 0; i < 400; ++i) {
    // Odd rounds pass the bounds as (10, 3) and even rounds as (3, 10); both must give values from
    // 3 to 10.
    auto [x, n] = sm::nextInteger(i % 2 ? 10 : 3, i % 2 ? 3 : 10, cur);
    ASSERT_GE(x, Integer(3));
    ASSERT_LE(x, Integer(10));
    seen.insert(*x.toInt());
    cur = n;
  }
  // The inclusive range 3 to 10 holds eight values. The seed is fixed, so the outcome is the same
  // in every run.
  EXPECT_EQ(seen.size(), 8U);
  // A range of exactly 2^64: a one-bit lead digit and one full digit per candidate.
  const Integer two64 = pow(Integer(2), 64);
  Ref64 r{g.seed(), g.gamma()};
  Integer expect;
  for (;;) {
    // Declarators are initialised left to right, so the lead digit is drawn before the low one, as
    // nextIntegerPrime does.
    const std::uint64_t lead = r.next() & 1, low = r.next();
    expect = Integer(lead) * two64 + Integer(low);
    // A lead of 0 is accepted whatever the low digit is; a lead of 1 only with a low digit of 0.
    if (expect <= two64) break;
  }
  auto [x, n] = sm::nextInteger(0, two64, g);
  EXPECT_EQ(x, expect);
  // Equal seeds show that each rejected candidate cost two steps, since both of its digits are
  // drawn before the comparison.
  EXPECT_EQ(n.seed(), r.seed);
  // Large negative ranges stay inside their bounds.
  const Integer lo = negate(pow(Integer(10), 40)), hi = lo + Integer(12345);
  for (int i = 0; i < 50; ++i) {
    // The larger bound comes first, so the draw is offset from the second argument.
    auto [y, m] = sm::nextInteger(hi, lo, cur);
    ASSERT_GE(y, lo);
    ASSERT_LE(y, hi);
    cur = m;
  }
}

// A range of k full digits (2^(64k) - 1, or 2^(32k) - 1 for the 32-bit generator) accepts
// its first candidate: the k next words, most significant first. Long ranges draw in time
// linear in their length.
TEST(SplitMix64, FullDigitRangesTakeTheNextWordsInOrder) {
  for (std::uint64_t k : {1ULL, 2ULL, 3ULL, 5ULL, 1ULL << 16}) {
    const sm::SMGen g = sm::mkSMGen(7 + k);
    Ref64 r{g.seed(), g.gamma()};
    const Integer range = pow(Integer(2), static_cast<platform::Int>(64 * k)) - Integer(1);
    auto [x, n] = sm::nextInteger(range, Integer(0), g);
    // The range has every bit set, so the lead mask is full and no candidate can exceed it:
    // exactly k steps.
    EXPECT_EQ(n.seed(), g.seed() + k * g.gamma()) << k;
    std::vector<std::uint64_t> words;
    for (std::uint64_t i = 0; i < k; ++i) words.push_back(r.next());
    // For the longest range only the first and last digits are compared, the first by a shift and
    // the last by a remainder.
    EXPECT_EQ(shiftR(x, static_cast<platform::Int>(64 * (k - 1))), Integer(words.front())) << k;
    EXPECT_EQ(x % pow(Integer(2), 64), Integer(words.back())) << k;
    // Rebuilding by repeated shifts takes quadratic time, so the full comparison is kept to short
    // ranges.
    if (k <= 5) {
      Integer expect;
      for (std::uint64_t w : words) expect = shiftL(expect, 64) + Integer(w);
      EXPECT_EQ(x, expect) << k;
    }
  }
  for (std::uint32_t k : {1U, 2U, 3U, 1U << 16}) {
    const sm32::SMGen g = sm32::mkSMGen(7 + k);
    Ref32 r{g.seed(), g.gamma()};
    const Integer range = pow(Integer(2), static_cast<platform::Int>(32 * k)) - Integer(1);
    // The bounds differ by exactly range, but start at -1; adding 1 to x below recovers the raw
    // candidate and covers a negative offset.
    auto [x, n] = sm32::nextInteger(Integer(-1), range - Integer(1), g);
    EXPECT_EQ(n.seed(), static_cast<std::uint32_t>(g.seed() + k * g.gamma())) << k;
    std::vector<std::uint32_t> words;
    for (std::uint32_t i = 0; i < k; ++i) words.push_back(r.next());
    EXPECT_EQ(shiftR(x + Integer(1), static_cast<platform::Int>(32 * (k - 1))), Integer(words.front())) << k;
    EXPECT_EQ((x + Integer(1)) % pow(Integer(2), 32), Integer(words.back())) << k;
  }
}

TEST(SplitMix64, PrintingAndReading) {
  const sm::SMGen g = sm::seedSMGen(1, 3);
  String out;
  // Parentheses appear only above precedence 10, so 11 adds them and 10 below does not.
  platform::showsPrec(11, g, out);
  EXPECT_EQ(out, U"(SMGen 1 3)");
  out.clear();
  platform::showsPrec(10, g, out);
  EXPECT_EQ(out, U"SMGen 1 3");
  EXPECT_EQ(platform::read<sm::SMGen>(U"SMGen 1 3"), g);
  EXPECT_EQ(platform::read<sm::SMGen>(U" ((SMGen 1 3)) "), g);
  // An even gamma is no parse; the reader does not round it up to 3 as seeding would.
  EXPECT_FALSE(platform::readMaybe<sm::SMGen>(U"SMGen 1 2"));
  EXPECT_FALSE(platform::readMaybe<sm::SMGen>(U"SMGen 1"));
  EXPECT_FALSE(platform::readMaybe<sm::SMGen>(U"SMGem 1 3"));
  // At precedence 11 the bare form gives no parse at all, while the parenthesised form gives
  // exactly one.
  EXPECT_TRUE(platform::readsPrec<sm::SMGen>(11, U"SMGen 1 3").empty());
  EXPECT_EQ(platform::readsPrec<sm::SMGen>(11, U"(SMGen 1 3)").size(), 1U);
  EXPECT_EQ(platform::show(std::vector<sm::SMGen>{g, g}), U"[SMGen 1 3,SMGen 1 3]");
  EXPECT_EQ(platform::read<std::vector<sm::SMGen>>(U"[SMGen 1 3, SMGen 1 3]"), (std::vector<sm::SMGen>{g, g}));
  const sm::SMGen big = sm::mkSMGen(42);
  // Both words exceed 2^63, so the round trip also covers numbers outside the signed 64-bit range.
  EXPECT_EQ(platform::read<sm::SMGen>(platform::show(big)), big);
  EXPECT_EQ(platform::showTypeRep(platform::typeRep<sm::SMGen>()), U"SMGen");
}

TEST(SplitMix32, MatchesTheReference) {
  for (std::uint32_t s : {0U, 1U, 42U, 0xdeadbeefU}) {
    Ref32 r = Ref32::make(s);
    sm32::SMGen g = sm32::mkSMGen(s);
    ASSERT_EQ(g.gamma(), r.gamma);
    for (int i = 0; i < 50; ++i) {
      auto [w, g1] = sm32::nextWord32(g);
      ASSERT_EQ(w, r.next());
      g = g1;
    }
    auto [a, b] = sm32::splitSMGen(g);
    const std::uint32_t s1 = r.seed + r.gamma, s2 = s1 + r.gamma;
    // The first half keeps the parent's gamma and resumes two steps along, with s1 and s2 wrapping
    // modulo 2^32.
    EXPECT_EQ(sm32::unseedSMGen(a), std::make_pair(s2, r.gamma));
    EXPECT_EQ(sm32::unseedSMGen(b), std::make_pair(Ref32::mix(s1), Ref32::gammaOf(s2)));
  }
  EXPECT_EQ(sm32::mkSMGen(0).seed(), 0U);
  // A gamma of 0 would leave the seed standing still; seeding turns it into 1.
  EXPECT_EQ(sm32::seedSMGen(5, 0).gamma(), 1U);
}

TEST(SplitMix32, WideDrawsTakeTwoSteps) {
  const sm32::SMGen g = sm32::mkSMGen(9);
  auto [a, g1] = sm32::nextWord32(g);
  auto [b, g2] = sm32::nextWord32(g1);
  // The earlier word has to land in the high half, so swapping the two steps would fail here.
  EXPECT_EQ(sm32::nextWord64(g), std::make_pair((std::uint64_t{a} << 32) | b, g2));
  EXPECT_EQ(sm32::nextTwoWord32(g), std::make_tuple(a, b, g2));
  // A float needs one 32-bit word and a double needs two, so the returned generators differ.
  EXPECT_EQ(sm32::nextFloat(g).second, g1);
  EXPECT_EQ(sm32::nextDouble(g).second, g2);
  // Bound 1 over 64 bits retries while the candidate's lowest bit is set.
  Ref32 r{g.seed(), g.gamma()};
  std::uint32_t draws = 0, lo;
  do {
    (void)r.next();
    // The word dropped just before is the high half of the candidate; mask 1 ignores it, but it
    // still advances the state.
    lo = r.next();
    draws += 2;
  } while (lo & 1);
  auto [z, g3] = sm32::bitmaskWithRejection64(1, g);
  EXPECT_EQ(z, 0U);
  // The product wraps modulo 2^32, just as the repeated additions in the generator do.
  EXPECT_EQ(g3.seed(), g.seed() + draws * g.gamma());
  EXPECT_THROW(sm32::bitmaskWithRejection64(0, g), platform::ErrorCall);
  sm32::SMGen cur = g;
  for (int i = 0; i < 200; ++i) {
    // The range is 2^40 + 3, so a candidate is a lead digit masked to nine bits (top digit 256)
    // and one full 32-bit digit.
    auto [x, n] = sm32::nextInteger(-3, pow(Integer(2), 40), cur);
    ASSERT_GE(x, Integer(-3));
    ASSERT_LE(x, pow(Integer(2), 40));
    cur = n;
  }
  EXPECT_EQ(platform::read<sm32::SMGen>(U"(SMGen 4 7)"), sm32::seedSMGen(4, 7));
  EXPECT_FALSE(platform::readMaybe<sm32::SMGen>(U"SMGen 4 6"));
  EXPECT_EQ(platform::show(sm32::seedSMGen(4, 7)), U"SMGen 4 7");
}

TEST(Seeding, FailingDevicesFallBackToTheClockMixOrTheShortReadWord) {
  // A device that cannot be opened gives the clock mix, not the fixed word.
  const std::uint64_t a = splitmix_init_from("/nonexistent/device");
  EXPECT_NE(a, 0xfeed1000U);
  // A device that opens but gives fewer than eight bytes gives exactly the fixed word,
  // whether it gives none or seven.
  char path[] = "/tmp/splitmix-short-XXXXXX";
  // mkstemp overwrites the X characters in place, so path must be a writable array; it then names
  // the created file.
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  // Seven bytes are one short of the single eight-byte item that fread asks for, so it reports
  // zero items.
  ASSERT_EQ(::write(fd, "1234567", 7), 7);
  ::close(fd);
  const char* shortDevices[] = {"/dev/null", path};
  for (const char* device : shortDevices) {
    EXPECT_EQ(splitmix_init_from(device), 0xfeed1000U) << device;
    EXPECT_EQ(sm::mkSMGen(splitmix_init_from(device)), sm::mkSMGen(0xfeed1000U)) << device;
  }
  ::unlink(path);
  // Two independent 64-bit random words agree with probability 2^-64.
  EXPECT_NE(forkrand::initialSeed(), forkrand::initialSeed());
  EXPECT_NE(sm::initSMGen(), sm::initSMGen());
}

TEST(Seeding, ProcessGeneratorSplitsAtomically) {
  // Creates the process-wide generator if nothing has used it yet; reading it does not advance it.
  const sm::SMGen first = sm::detail::currentProcessGenerator();
  const sm::SMGen a = sm::newSMGen();
  const sm::SMGen b = sm::newSMGen();
  EXPECT_NE(a, b);
  const sm::SMGen now = sm::detail::currentProcessGenerator();
  // Each split moves the state on by two gammas, so two calls make four.
  EXPECT_EQ(now.seed(), first.seed() + 4 * first.gamma());
  EXPECT_EQ(now.gamma(), first.gamma());
  EXPECT_EQ(a, sm::splitSMGen(first).second);

  // Many threads at once: every caller gets its own generator, no update is lost.
  constexpr int threads = 8, each = 200;
  std::vector<std::vector<sm::SMGen>> got(threads);
  // Holds the threads until all eight have arrived, so that their calls overlap.
  std::barrier start(threads);
  std::vector<std::thread> ts;
  for (int t = 0; t < threads; ++t) {
    // t is captured by value because the loop goes on changing it; the other locals outlive the
    // threads, which are joined below.
    ts.emplace_back([&, t] {
      start.arrive_and_wait();
      // Each thread appends only to its own inner vector, and the outer one was sized beforehand,
      // so no lock is needed.
      for (int i = 0; i < each; ++i) got[t].push_back(sm::newSMGen());
    });
  }
  for (auto& t : ts) t.join();
  std::set<std::pair<std::uint64_t, std::uint64_t>> distinct;
  for (auto& v : got)
    for (auto& g : v) distinct.insert(sm::unseedSMGen(g));
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(threads * each));
  // 1600 calls at two gammas each make 3200 steps modulo 2^64; a lost update would leave the seed
  // short of that.
  EXPECT_EQ(sm::detail::currentProcessGenerator().seed(), now.seed() + 2ULL * threads * each * now.gamma());
}

TEST(Seeding, ThirtyTwoBitProcessGenerator) {
  // The 32-bit module has its own process-wide state, untouched by the 64-bit calls above.
  const sm32::SMGen first = sm32::detail::currentProcessGenerator();
  const sm32::SMGen a = sm32::newSMGen();
  EXPECT_EQ(a, sm32::splitSMGen(first).second);
  EXPECT_EQ(sm32::detail::currentProcessGenerator().seed(), static_cast<std::uint32_t>(first.seed() + 2 * first.gamma()));
  // The seed word is folded to 32 bits, so two independent random words give equal generators with
  // probability 2^-32.
  EXPECT_NE(sm32::initSMGen(), sm32::initSMGen());
}
