// Decoders that recurse through the combinators that wait for an inner decoder (label,
// isolate, lookAhead and its forms, alt), a million levels deep, with the last bytes in a
// later chunk (so that every level is suspended and then resumed): they decode within the
// stack bound and stop with StackOverflow below it, never crash. And the
// generic writer of a recursive type a million levels deep, built, run and freed.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <platform/Control/Monad.hpp>
#include <platform/System/StackGuard.hpp>
#include <serix/Data/Binary.hpp>
#include <serix/Data/Binary/Generic.hpp>

#include "binary_support.hpp"
#include <platform/tests/depth_support.hpp>

using namespace serix;
using namespace serix_test;
using platform::ByteString;
using platform::LazyByteString;

namespace nested_get_types {
// A list of bytes as a generic recursive type: Nil, or Cons of a byte and the rest held
// through a shared pointer (unlinked with a loop when destroyed).
struct Bytes {
  Word8 head = 0;
  std::shared_ptr<const Bytes> tail;
  Bytes() = default;
  Bytes(Word8 h, std::shared_ptr<const Bytes> t) : head(h), tail(std::move(t)) {}
  Bytes(const Bytes&) = default;
  Bytes(Bytes&&) noexcept = default;
  Bytes& operator=(const Bytes&) = default;
  Bytes& operator=(Bytes&&) noexcept = default;
  ~Bytes() {
    std::shared_ptr<const Bytes> p = std::move(tail);
    while (p && p.use_count() == 1) p = std::move(const_cast<Bytes&>(*p).tail);
  }
};
inline const Word8& headOf(const Bytes& b) { return b.head; }
inline const Bytes& tailOf(const Bytes& b) { return *b.tail; }
}  // namespace nested_get_types

using nested_get_types::Bytes;
template <>
struct platform::Declare<Bytes> {
  static constexpr auto value = decl::dataType<Bytes>(
      "Bytes", "Test.NestedGet", "main", decl::constructor<Bytes>("Nil", [] { return Bytes(); }, [](const Bytes& b) { return !b.tail; }),
      decl::constructor<Bytes>(
          "Cons", [](const Word8& h, const Bytes& t) { return Bytes(h, std::make_shared<const Bytes>(t)); },
          [](const Bytes& b) { return bool(b.tail); }, decl::fieldBy<Bytes, Word8>("", &nested_get_types::headOf),
          decl::fieldBy<Bytes, Bytes>("", &nested_get_types::tailOf)));
};
template <>
struct serix::Binary<Bytes> : BinaryGeneric<Bytes> {};

namespace {

constexpr long kDeep = depth_test::kDeep;
constexpr std::size_t MiB = std::size_t(1) << 20;

template <class T>
Get<T> ret(T x) {
  return platform::Applicative<GetTag>::pure(std::move(x));
}

// The decoder of one level, given the decoder of the next one (the recursion itself).
using Level = std::function<Get<long>(const Get<long>&)>;

// The recursion: a decoder that runs `level` with itself as the next level (made when it
// runs, so that the decoder holds no cycle).
Get<long> recursion(const Level& level) {
  return Get<long>::make([level](ByteString c, const Cont<long>& k) { return level(recursion(level))(std::move(c), k); });
}
Get<long> succ(const Get<long>& g) {
  return fmap([](long x) { return x + 1; }, g);
}
// A byte of 1 goes on to the next level (and counts one), a 0 ends.
Get<long> oneOrEnd(const Get<long>& next) {
  return bind(getWord8(), [next](Word8 b) { return b ? succ(next) : ret(0L); });
}

struct NestedCase {
  const char* name;
  Level level;
  // The input of kDeep levels, and the bytes the decoding consumes of it.
  std::vector<Word8> input;
  Int64 consumed;
};

// kDeep ones then a zero: kDeep levels of oneOrEnd.
std::vector<Word8> onesThenZero() {
  std::vector<Word8> in(static_cast<std::size_t>(kDeep), 1);
  in.push_back(0);
  return in;
}

std::vector<NestedCase> nestedCases() {
  using E = platform::Either<long, long>;
  return {
      {"label around every level", [](const Get<long>& next) { return label(String(U"node"), oneOrEnd(next)); }, onesThenZero(), kDeep + 1},
      {"alt whose first branch recurses",
       [](const Get<long>& next) {
         Get<Unit> one = bind(getWord8(), [](Word8 b) { return b ? ret(Unit{}) : serix::fail<Unit>(U"not one"); });
         return alt(then(one, succ(next)), then(getWord8(), ret(0L)));
       },
       onesThenZero(), kDeep + 1},
      {"lookAhead around every level, consuming nothing", [](const Get<long>& next) { return lookAhead(oneOrEnd(next)); }, onesThenZero(), 0},
      {"lookAheadE whose right value consumes",
       [](const Get<long>& next) {
         Get<E> inner = bind(getWord8(), [next](Word8 b) {
           return b ? fmap([](long x) { return E::right(x + 1); }, next) : ret(E::right(0L));
         });
         return fmap([](const E& e) { return e.rightValue(); }, lookAheadE(inner));
       },
       onesThenZero(), kDeep + 1},
      {"lookAheadM whose present value consumes",
       [](const Get<long>& next) {
         Get<std::optional<long>> inner = bind(getWord8(), [next](Word8 b) {
           return b ? fmap([](long x) { return std::optional<long>(x + 1); }, next) : ret(std::optional<long>(0L));
         });
         return fmap([](const std::optional<long>& m) { return *m; }, lookAheadM(inner));
       },
       onesThenZero(), kDeep + 1},
      {"isolate of the level's byte count around every level",
       [](const Get<long>& next) {
         // A level is its remaining length as 4 bytes, then that many bytes: the next level.
         return bind(getWord32be(), [next](std::uint32_t n) {
           return isolate(static_cast<Int>(n), n == 0 ? ret(0L) : succ(next));
         });
       },
       [] {
         std::vector<Word8> in;
         in.reserve(static_cast<std::size_t>(kDeep) * 4 + 4);
         for (long i = kDeep; i >= 0; --i) {
           const auto n = static_cast<std::uint32_t>(4 * i);
           for (int s = 24; s >= 0; s -= 8) in.push_back(static_cast<Word8>(n >> s));
         }
         return in;
       }(),
       4 * (kDeep + 1)},
  };
}

// The input with its last 3 bytes in a chunk of their own: every level is started, and is
// suspended waiting for input when the last chunk comes.
LazyByteString lastBytesLater(const std::vector<Word8>& in) {
  const std::size_t cut = in.size() - 3;
  std::vector<ByteString> parts{ByteString::pack(std::span<const Word8>(in.data(), cut)),
                                ByteString::pack(std::span<const Word8>(in.data() + cut, 3))};
  return LazyByteString::fromChunks(std::span<const ByteString>(parts));
}

TEST(StackSafeNestedGet, RecursionsThroughWaitingCombinatorsDecodeWithinTheBound) {
  depth_test::BoundScope bound(std::size_t(1) << 30);
  for (const NestedCase& c : nestedCases()) {
    SCOPED_TRACE(c.name);
    auto r = runGetOrFail(recursion(c.level), lastBytesLater(c.input));
    ASSERT_TRUE(r.isRight()) << platform::toUtf8(std::get<2>(r.leftValue()));
    EXPECT_EQ(std::get<2>(r.rightValue()), kDeep);
    EXPECT_EQ(std::get<1>(r.rightValue()), c.consumed);
  }
}

TEST(StackSafeNestedGet, RecursionsThroughWaitingCombinatorsStopWithStackOverflowBeyondTheBound) {
  depth_test::BoundScope bound(16 * MiB);
  for (const NestedCase& c : nestedCases()) {
    SCOPED_TRACE(c.name);
    const Get<long> g = recursion(c.level);
    EXPECT_THROW(runGetOrFail(g, lazyOf(c.input)), platform::StackOverflow);
    EXPECT_THROW(runGetOrFail(g, lastBytesLater(c.input)), platform::StackOverflow);
    // The thread's stack is whole again: a shallow decoding works.
    // (The last 20 bytes: 19 levels then the end, or 5 levels of isolate.)
    std::vector<Word8> shallow(c.input.end() - 20, c.input.end());
    EXPECT_TRUE(runGetOrFail(g, lazyOf(shallow)).isRight());
  }
}

// Failures deep inside keep their message (labelled once per level) and offset.
TEST(StackSafeNestedGet, AFailureDeepInsideIsLabelledByEveryLevel) {
  depth_test::BoundScope bound(std::size_t(1) << 30);
  const long depth = kDeep / 10;
  const Get<long> g = recursion([](const Get<long>& next) {
    return label(String(U"n"), bind(getWord8(), [next](Word8 b) {
                   return b == 1 ? succ(next) : b == 0 ? ret(0L) : serix::fail<long>(U"bad byte");
                 }));
  });
  std::vector<Word8> in(static_cast<std::size_t>(depth), 1);
  in.push_back(7);
  auto r = runGetOrFail(g, inChunks(in, 4096));
  ASSERT_TRUE(r.isLeft());
  EXPECT_EQ(std::get<1>(r.leftValue()), static_cast<Int64>(depth + 1));
  const String& m = std::get<2>(r.leftValue());
  String expected = U"bad byte";
  for (long i = 0; i <= depth; ++i) expected += U"\nn";
  EXPECT_EQ(m.size(), expected.size());
  EXPECT_TRUE(m == expected);
}

// The generic writer of a recursive type: built, run and freed at the default bound.
TEST(StackSafeNestedGet, TheGenericWriterOfADeepRecursiveValue) {
  Bytes value;
  std::vector<Word8> expected;
  for (long i = 0; i < kDeep; ++i) {
    const auto h = static_cast<Word8>(i % 251);
    value = Bytes(h, std::make_shared<const Bytes>(std::move(value)));
  }
  // Cons is code 1 then the byte, Nil code 0; the outermost cell was made last.
  for (long i = kDeep - 1; i >= 0; --i) {
    expected.push_back(1);
    expected.push_back(static_cast<Word8>(i % 251));
  }
  expected.push_back(0);
  {
    Put p = Binary<Bytes>::put(value);
    EXPECT_EQ(runPut(p).unpack(), expected);
    EXPECT_EQ(runPut(p).unpack(), expected);
  }
  EXPECT_EQ(encode(value).unpack(), expected);
  { Put dropped = Binary<Bytes>::put(value); }
}

}  // namespace
