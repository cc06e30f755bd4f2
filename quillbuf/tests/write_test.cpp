/*
 * Tests writes, which pair an upper bound on bytes with a poke that stores them and returns the
 * advanced position. Small writes are made from known bytes, combined or wrapped, and then either
 * run whole into a byte string or turned into builders. Some builders run on buffers of chosen
 * free space, where the first signal shows whether the bound fitted and its resume step carries on
 * in a second buffer. Other cases check when a bound is computed and when predicates or lifted
 * actions run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include <platform/Control/Exception.hpp>
#include <platform/tests/depth_support.hpp>
#include <quillbuf/Quill/ByteString/Builder/Compat/Write.hpp>
#include <quillbuf/Quill/ByteString/Builder/Int.hpp>
#include <quillbuf/Quill/ByteString/Builder/Internal/Write.hpp>

#include "support.hpp"

using namespace quillbuf;
using namespace qtest;

namespace {

// The bytes are captured by value, so the write outlives its argument and can be run repeatedly;
// its bound is exactly the byte count.
Write bytesWrite(std::vector<Word8> v) {
  Int n = static_cast<Int>(v.size());
  return exactWrite(n, [v](Word8* op) {
    // An empty vector may have a null data(), which memcpy must not receive even for a length of
    // zero.
    if (!v.empty()) std::memcpy(op, v.data(), v.size());
  });
}
std::vector<Word8> written(const Write& w) { return bytesOf(writeToByteString(w)); }

TEST(WriteCombination, AppendAddsBoundsAndKeepsOrder) {
  Write a = bytesWrite(V({1, 2}));
  Write b = bytesWrite(V({3, 4, 5}));
  Write ab = platform::Semigroup<Write>::sappend(a, b);
  EXPECT_EQ(ab.bound, 5);
  EXPECT_EQ(written(ab), V({1, 2, 3, 4, 5}));
  Write e = platform::Monoid<Write>::mempty();
  for (const Write& w : {appendWrite(e, a), appendWrite(a, e)}) {
    EXPECT_EQ(w.bound, 2);
    EXPECT_EQ(written(w), V({1, 2}));
  }
  Write all = platform::Monoid<Write>::mconcat({a, b, e, a});
  EXPECT_EQ(all.bound, 7);
  EXPECT_EQ(written(all), V({1, 2, 3, 4, 5, 1, 2}));
  EXPECT_EQ(platform::Monoid<Write>::mconcat({}).bound, 0);
  Write thrice = platform::Semigroup<Write>::stimes(3, a);
  EXPECT_EQ(thrice.bound, 6);
  EXPECT_EQ(written(thrice), V({1, 2, 1, 2, 1, 2}));
  EXPECT_THROW(platform::Semigroup<Write>::stimes(0, a), platform::ErrorCall);
}

TEST(WriteCombination, PokesThreadThePosition) {
  Poke one = pokeN(1, [](Word8* op) { *op = 7; });
  Poke two = pokeN(2, [](Word8* op) { op[0] = 8, op[1] = 9; });
  Word8 buf[8] = {};
  // Each poke starts where the one before it stopped: 1 + 0 + 2 + 1 bytes end at buf + 4.
  Poke p = platform::Monoid<Poke>::mconcat({one, platform::Monoid<Poke>::mempty(), two, one});
  EXPECT_EQ(runPoke(p, buf), buf + 4);
  EXPECT_EQ(std::vector<Word8>(buf, buf + 4), V({7, 8, 9, 7}));
  EXPECT_EQ(runPoke(Poke(), buf), buf);
  // pokeN advances by n whatever the action wrote.
  EXPECT_EQ(runPoke(pokeN(5, [](Word8*) {}), buf), buf + 5);
  EXPECT_EQ(runWrite(exactWrite(3, [](Word8*) {}), buf), buf + 3);
}

// Writes combined a million times (a hundred thousand under the address sanitizer), from
// either side or through nested concatenations, keep their bound and their order, and are
// built, run and dropped without deep recursion or copying what they hold.
TEST(WriteCombination, LongChainsRunAndDropInConstantStack) {
  constexpr Int n = depth_test::kDeep;
  // The pattern repeats every 251 bytes, so a block displaced by 256 shows up: 256 % 251 is 5, not
  // 0.
  auto byte = [](Int i) { return exactWrite(1, [b = static_cast<Word8>(i % 251)](Word8* op) { *op = b; }); };
  struct Shape {
    const char* name;
    std::function<Write(Int)> build;
  };
  const Shape shapes[] = {
      {"appended on the right", [&](Int k) {
         Write w;
         for (Int i = 0; i < k; ++i) w = appendWrite(w, byte(i));
         return w;
       }},
      {"appended on the left", [&](Int k) {
         Write w;
         // i is tested before it is decremented, so it runs from k - 1 down to 0; prepending in
         // that order yields the same ascending bytes as the first shape.
         for (Int i = k; i-- > 0;) w = platform::Semigroup<Write>::sappend(byte(i), w);
         return w;
       }},
      {"concatenations nested", [&](Int k) {
         Write w;
         for (Int i = k; i-- > 0;) w = concatWrites({byte(i), platform::Monoid<Write>::mempty(), w});
         return w;
       }},
  };
  for (const Shape& shape : shapes) {
    Write w = shape.build(n);
    EXPECT_EQ(w.bound, n) << shape.name;
    ByteString out = writeToByteString(w);
    // A short result must stop the test here, since the loop below reads n bytes from out.
    ASSERT_EQ(out.size(), static_cast<std::size_t>(n)) << shape.name;
    Int wrong = 0;
    for (Int i = 0; i < n; ++i) wrong += out.data()[i] != static_cast<Word8>(i % 251);
    EXPECT_EQ(wrong, 0) << shape.name;
  }
}

TEST(FromWrite, FitsExactlyOrAsksForItsBound) {
  Write w = bytesWrite(V({1, 2, 3, 4}));
  auto fits = firstSignal(fromWrite(w), 4);
  EXPECT_EQ(fits.sig.kind, BuildSignal::Kind::Done);
  EXPECT_EQ(fits.bytes(), V({1, 2, 3, 4}));

  // With 3 bytes free and a bound of 4 the position stays at the start, and resuming runs the
  // write from its first byte.
  auto full = firstSignal(fromWrite(w), 3);
  ASSERT_EQ(full.sig.kind, BuildSignal::Kind::BufferFull);
  EXPECT_EQ(full.sig.minSize, 4u);
  EXPECT_EQ(full.written(), 0u);
  std::vector<Word8> next(4);
  BuildSignal again = full.sig.resume(BufferRange{next.data(), next.data() + 4});
  EXPECT_EQ(again.kind, BuildSignal::Kind::Done);
  EXPECT_EQ(next, V({1, 2, 3, 4}));

  auto zero = firstSignal(fromWrite(Write()), 0);
  EXPECT_EQ(zero.sig.kind, BuildSignal::Kind::Done);
  EXPECT_EQ(zero.written(), 0u);
}

TEST(FromWriteList, TestsEachElementAndResumesAtTheOneThatDidNotFit) {
  auto w2 = [](int x) { return bytesWrite(V({x, x})); };
  auto empty = firstSignal(fromWriteList(w2, std::vector<int>{}), 0);
  EXPECT_EQ(empty.sig.kind, BuildSignal::Kind::Done);

  // Two elements use 4 of the 5 bytes; the 1 left is below the third's bound of 2, so the signal
  // asks for 2, and resuming writes only the third.
  auto f = firstSignal(fromWriteList(w2, std::vector<int>{1, 2, 3}), 5);
  ASSERT_EQ(f.sig.kind, BuildSignal::Kind::BufferFull);
  EXPECT_EQ(f.sig.minSize, 2u);
  EXPECT_EQ(f.bytes(), V({1, 1, 2, 2}));
  std::vector<Word8> next(2);
  EXPECT_EQ(f.sig.resume(BufferRange{next.data(), next.data() + 2}).kind, BuildSignal::Kind::Done);
  EXPECT_EQ(next, V({3, 3}));

  auto single = fromWriteSingleton(w2);
  EXPECT_EQ(bytesOf(single(6)), V({6, 6}));
  // Writes of differing bounds through small buffers.
  auto wn = [](int n) { return bytesWrite(std::vector<Word8>(static_cast<std::size_t>(n), static_cast<Word8>(n))); };
  // The 1 leaves 7 bytes of an 8-byte buffer, too few for the 8 that follows, which fills a buffer
  // exactly; the 0 has nothing to store.
  std::vector<int> ns{1, 8, 3, 0, 7, 2};
  std::vector<Word8> expect;
  for (int n : ns) expect.insert(expect.end(), static_cast<std::size_t>(n), static_cast<Word8>(n));
  EXPECT_EQ(bytesTiny(fromWriteList(wn, ns)), expect);
}

TEST(ConditionalWrites, BoundIsTheLargestAndTheBranchIsChosenWhenPoking) {
  auto w1 = [](int) { return bytesWrite(V({1})); };
  auto w4 = [](int) { return bytesWrite(V({4, 4, 4, 4})); };
  auto f = writeIf([](int x) { return x > 0; }, w1, w4);
  // The larger of 1 and 4 is the bound for either argument, so f(5) claims 4 bytes though its poke
  // stores only 1.
  EXPECT_EQ(f(5).bound, 4);
  EXPECT_EQ(f(-5).bound, 4);
  EXPECT_EQ(written(f(5)), V({1}));
  EXPECT_EQ(written(f(-5)), V({4, 4, 4, 4}));

  auto e = writeEq(3, w1, w4);
  EXPECT_EQ(written(e(3)), V({1}));
  EXPECT_EQ(written(e(2)), V({4, 4, 4, 4}));

  auto tag = [](int t) { return [t](int x) { return bytesWrite(V({t, x})); }; };
  auto o = writeOrd(5, tag(1), tag(2), tag(3));
  EXPECT_EQ(written(o(3)), V({1, 3}));
  EXPECT_EQ(written(o(5)), V({2, 5}));
  EXPECT_EQ(written(o(7)), V({3, 7}));

  int calls = 0;
  auto counted = writeIf([&calls](int) { return ++calls > 0; }, w1, w4);
  Write built = counted(1);
  EXPECT_EQ(calls, 0) << "the predicate runs when the poke does";
  written(built);
  EXPECT_EQ(calls, 1);
}

TEST(DataIndependentBounds, PlaceholderStopsWhenTheBoundLooksAtIt) {
  auto independent = [](const platform::Lazy<int>& x) {
    // x is forced only inside the poke, so the bound of 4 can be read from a placeholder that
    // throws when forced.
    return Write{4, Poke([x](Word8* op) { return writeInt32be(x.force()).poke.runPoke(op); })};
  };
  EXPECT_EQ(getBoundPrime<int>(U"here", independent), 4);
  auto dependent = [](const platform::Lazy<int>& x) { return Write{x.force() > 0 ? 1 : 2, Poke()}; };
  try {
    getBoundPrime<int>(U"here", dependent);
    FAIL() << "expected a stop";
  } catch (const platform::ErrorCall& e) {
    EXPECT_EQ(e.message(), U"getBound' called from here: write bound is not data-independent.");
  }
  try {
    // The throw comes from building the write, which asks for the bound through a placeholder;
    // nothing is poked here.
    writeLiftIO<int>(dependent, [] { return 1; });
    FAIL() << "expected a stop";
  } catch (const platform::ErrorCall& e) {
    EXPECT_EQ(e.message(), U"getBound' called from writeLiftIO: write bound is not data-independent.");
  }
  // Plain write functions take their bound from any value.
  EXPECT_EQ(getBoundPrime<std::int64_t>(U"x", writeInt64be), 8);
  int runs = 0;
  // The action runs again on each poke, so the two runs below store 0x0102 and then 0x0103.
  Write lifted = writeLiftIO<std::int16_t>(writeInt16be, [&runs] { return static_cast<std::int16_t>(0x0102 + runs++); });
  EXPECT_EQ(lifted.bound, 2);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(written(lifted), V({1, 2}));
  EXPECT_EQ(written(lifted), V({1, 3}));
  EXPECT_EQ(written(writeLiftIO<int>(independent, [] { return 0x01020304; })), V({1, 2, 3, 4}));
}

TEST(DataIndependentBounds, FailureOfTheLiftedActionPassesThrough) {
  // Building the write does not run the action; it throws only when the poke does, from inside
  // toByteString.
  Write w = writeLiftIO<std::int32_t>(writeInt32be, []() -> std::int32_t { platform::error(U"no value"); });
  EXPECT_THROW(toByteString(fromWrite(w)), platform::ErrorCall);
  EXPECT_THROW(toByteString(fromWriteList([w](int) { return w; }, std::vector<int>{1})), platform::ErrorCall);
}

TEST(Storables, BackToBackWithoutAlignment) {
  std::vector<std::uint64_t> xs{0x0102030405060708ull, 0x1112131415161718ull, 3};
  std::vector<Word8> expect;
  for (auto x : xs) {
    Word8 b[8];
    // Copying the object's own bytes makes the expectation follow the host's byte order.
    std::memcpy(b, &x, 8);
    expect.insert(expect.end(), b, b + 8);
  }
  Builder one = fromStorable(static_cast<std::uint16_t>(0x0A0B));
  std::vector<Word8> lead = bytesOf(one);
  EXPECT_EQ(lead.size(), 2u);
  std::vector<Word8> all = lead;
  all.insert(all.end(), expect.begin(), expect.end());
  // The 2-byte lead puts the three values at output offsets 2, 10 and 18, none a multiple of 8.
  EXPECT_EQ(bytesTiny(one.append(fromStorables(xs))), all);
  EXPECT_EQ(writeStorable(1.5).bound, 8);
  EXPECT_TRUE(bytesOf(fromStorables(std::vector<int>{})).empty());
}

TEST(PrimitiveAdapters, FixedAndBounded) {
  Write f = writePrimFixed(platform::prim::fixedBE<std::uint16_t>, std::uint16_t{0x0102});
  EXPECT_EQ(f.bound, 2);
  EXPECT_EQ(written(f), V({1, 2}));
  // The bound covers the longest UTF-8 form, 4 bytes, while U+00E9 takes 2: 0xC0 | (0xE9 >> 6) is
  // 0xC3 and 0x80 | (0xE9 & 0x3F) is 0xA9.
  Write b = writePrimBounded(platform::prim::charUtf8, platform::Char(U'\u00e9'));
  EXPECT_EQ(b.bound, 4);
  EXPECT_EQ(written(b), V({0xC3, 0xA9}));
}

}  // namespace
