// Chains of any length and association through the decoder and the writer, on the thread's
// own stack: the platform's combinators (traverse, mapM_, foldM) over Get and PutM, chains
// nested to the left, recursions through bind, chains dropped without running, decoding
// fed in small chunks and resumed twice, and a generic decoder of a recursive type.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <platform/Control/Monad.hpp>
#include <platform/Data/Foldable.hpp>
#include <platform/Data/Traversable.hpp>
#include <serix/Data/Binary.hpp>
#include <serix/Data/Binary/Generic.hpp>

#include "binary_support.hpp"
#include <platform/tests/depth_support.hpp>

using namespace serix;
using namespace serix_test;
using platform::ByteString;
using platform::LazyByteString;

// A natural number as a generic recursive type, for its derived decoder.
namespace stack_safe_types {
// Zero, or the successor of a natural held through a shared pointer; a long chain is
// unlinked with a loop when destroyed.
struct Nat {
  // Null stands for Zero. Copies of a Nat share the chain below it, so a node may have several
  // owners.
  std::shared_ptr<const Nat> pred;
  Nat() = default;
  explicit Nat(std::shared_ptr<const Nat> p) : pred(std::move(p)) {}
  Nat(const Nat&) = default;
  Nat(Nat&&) noexcept = default;
  Nat& operator=(const Nat&) = default;
  Nat& operator=(Nat&&) noexcept = default;
  ~Nat() {
    // Left to the members, destroying the chain would nest one destructor call per level. Here
    // each step takes the next pointer out of a node before letting the node go, so that node's
    // own destructor finds null and stops at once. The use_count test ends the walk at a node
    // someone else still holds, whose pred must stay in place.
    std::shared_ptr<const Nat> p = std::move(pred);
    while (p && p.use_count() == 1) p = std::move(const_cast<Nat&>(*p).pred);
  }
};
// Must be called on a successor only: it dereferences pred, which is null for Zero.
inline const Nat& predOf(const Nat& n) { return *n.pred; }
}  // namespace stack_safe_types

using stack_safe_types::Nat;
template <>
struct platform::Declare<Nat> {
  // The two tests on pred exclude each other, so a value matches exactly one constructor, and
  // predOf is listed as a field of Succ alone. The order matters to the bytes: Zero comes first
  // and has code 0, Succ has code 1.
  static constexpr auto value = decl::dataType<Nat>(
      "Nat", "Test.StackSafe", "main", decl::constructor<Nat>("Zero", [] { return Nat(); }, [](const Nat& n) { return !n.pred; }),
      decl::constructor<Nat>(
          "Succ", [](const Nat& p) { return Nat(std::make_shared<const Nat>(p)); }, [](const Nat& n) { return bool(n.pred); },
          decl::fieldBy<Nat, Nat>("", &stack_safe_types::predOf)));
};
template <>
struct serix::Binary<Nat> : BinaryGeneric<Nat> {};

namespace {

constexpr long kDeep = depth_test::kDeep;

using Bytes = std::vector<Word8>;

// n bytes that tell their positions apart (i mod 251).
Bytes pattern(long n) {
  // 251 is below 256 and shares no factor with the chunk sizes used here, so a lost or repeated
  // chunk shows up: skipping 4096 bytes shifts the values by 80.
  Bytes b(static_cast<std::size_t>(n));
  for (long i = 0; i < n; ++i) b[static_cast<std::size_t>(i)] = static_cast<Word8>(i % 251);
  return b;
}
// The 0L start makes the sum run in long rather than int.
long sumOf(const Bytes& b) { return std::accumulate(b.begin(), b.end(), 0L); }
// The elements are all 0; the tests use only the length, as a count of steps, unless they
// overwrite some.
std::vector<int> indices(long n) { return std::vector<int>(static_cast<std::size_t>(n), 0); }
// from + count must not exceed b.size(), since the span is formed without a check.
ByteString strict(const Bytes& b, std::size_t from, std::size_t count) {
  return ByteString::pack(std::span<const Word8>(b.data() + from, count));
}

template <class T>
Get<T> ret(T x) {
  // Goes through the platform's Applicative instance, the one that its generic combinators rely
  // on.
  return platform::Applicative<GetTag>::pure(std::move(x));
}
template <class T>
PutM<T> retPut(T x) {
  return platform::Applicative<PutMTag>::pure(std::move(x));
}
// A read that is not fixed-width, so that every step goes through continuations.
Get<Word8> boundByte() {
  // The bind adds nothing to the value; it is there to change the path the read takes.
  return bind(getWord8(), [](Word8 b) { return ret(b); });
}

// Feeds a decoder chunks of `size` bytes through pushChunk, then the end of input.
template <class A>
Decoder<A> feedInPieces(const Get<A>& g, const Bytes& b, std::size_t size) {
  Decoder<A> d = runGetIncremental(g);
  // Stops early once the decoder is done or has failed, so later input is then never pushed. size
  // must be above 0 or the loop would not advance. The last piece is cut to fit: 10 bytes in
  // pieces of 3 go in as 3, 3, 3 and 1.
  for (std::size_t at = 0; at < b.size() && d.isPartial(); at += size)
    d = pushChunk(std::move(d), strict(b, at, std::min(size, b.size() - at)));
  return pushEndOfInput(d);
}

// ---- The decoder ----

struct GetCase {
  const char* name;
  std::function<void(const Bytes&)> check;
};

TEST(StackSafeGet, TheCombinatorsRunAnyNumberOfSteps) {
  const Bytes input = pattern(kDeep);
  const GetCase cases[] = {
      {"traverse of a fixed-width read",
       [](const Bytes& in) {
         auto g = platform::traverse([](int) { return getWord8(); }, indices(kDeep));
         EXPECT_EQ(runGet(g, lazyOf(in)), in);
       }},
      {"traverse of a bind, in chunks of 7 bytes",
       [](const Bytes& in) {
         auto g = platform::traverse([](int) { return boundByte(); }, indices(kDeep));
         EXPECT_EQ(runGet(g, inChunks(in, 7)), in);
       }},
      {"mapM_ consumes every step's bytes and no more",
       [](const Bytes& in) {
         // Three bytes beyond the steps' own must come back unread, which would show a loop that
         // reads ahead without giving back.
         Bytes more = in;
         more.insert(more.end(), {7, 8, 9});
         auto r = runGetOrFail(platform::mapM_([](int) { return boundByte(); }, indices(kDeep)), inChunks(more, 4096));
         ASSERT_TRUE(r.isRight());
         EXPECT_EQ(std::get<1>(r.rightValue()), kDeep);
         EXPECT_EQ(std::get<0>(r.rightValue()).unpack(), (Bytes{7, 8, 9}));
       }},
      {"foldM threads its accumulator",
       [](const Bytes& in) {
         // Each step reads one byte and returns the old accumulator plus that byte, so the result
         // is the sum of the input.
         auto g = platform::foldM<GetTag>(
             [](long acc, int) { return fmap([acc](Word8 b) { return acc + b; }, getWord8()); }, 0L, indices(kDeep));
         EXPECT_EQ(runGet(g, inChunks(in, 3)), sumOf(in));
       }},
      {"a step that fails ends the loop with its message and offset",
       [](const Bytes& in) {
         // The steps before this one take one byte each and the failing step takes none, so the
         // offset reported equals its index.
         const long at = kDeep - 5;
         std::vector<int> xs = indices(kDeep);
         for (long i = 0; i < kDeep; ++i) xs[static_cast<std::size_t>(i)] = static_cast<int>(i == at);
         auto g = platform::traverse(
             [](int bad) { return bad ? serix::fail<Word8>(U"bad step") : boundByte(); }, xs);
         EXPECT_EQ(failureOf(g, in), std::make_pair(Int64(at), String(U"bad step")));
         // One read more than there are bytes: the first kDeep succeed and the last fails at
         // offset kDeep.
         EXPECT_EQ(failureOf(platform::traverse([](int) { return getWord8(); }, indices(kDeep + 1)), in),
                   std::make_pair(Int64(kDeep), String(U"not enough bytes")));
       }},
  };
  for (const GetCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(input);
  }
}

TEST(StackSafeGet, ChainsOfEveryAssociationRun) {
  const Bytes input = pattern(kDeep);
  const GetCase cases[] = {
      {"binds nested to the left, run twice",
       [](const Bytes& in) {
         // Each round makes the chain so far the left side of a new bind, so a run must get
         // through kDeep nested binds before the first read. Run by plain recursion, that would
         // cost a stack frame per bind.
         Get<long> g = ret(0L);
         for (long i = 0; i < kDeep; ++i) g = bind(g, [](long acc) { return fmap([acc](Word8 b) { return acc + b; }, getWord8()); });
         EXPECT_EQ(runGet(g, lazyOf(in)), sumOf(in));
         // The same g is run again with other chunking: the first run must not have used it up.
         EXPECT_EQ(runGet(g, inChunks(in, 5)), sumOf(in));
       }},
      {"fmaps nested to the left",
       [](const Bytes& in) {
         Get<long> g = fmap([](Word8 b) { return long(b); }, getWord8());
         // The first byte of the pattern is 0, so adding 1 kDeep times gives exactly kDeep.
         for (long i = 0; i < kDeep; ++i) g = fmap([](long x) { return x + 1; }, g);
         EXPECT_EQ(runGet(g, lazyOf(in)), kDeep);
       }},
      {"applicative thens nested to the left",
       [](const Bytes& in) {
         Get<Word8> g = getWord8();
         // Starts at 1 because g already reads one byte; the chain then reads kDeep bytes and
         // keeps the last.
         for (long i = 1; i < kDeep; ++i) g = then(g, getWord8());
         EXPECT_EQ(runGet(g, lazyOf(in)), in.back());
         EXPECT_EQ(runGet(g, inChunks(in, 3)), in.back());
       }},
      {"a recursion through bind, building its value on the way back",
       [](const Bytes& in) {
         // The inner decoder is made only after its byte is read, and the addition waits until
         // that decoder has finished, so one pending fmap builds up per level. For bytes 0, 1, 2
         // the sum forms as 0 + 2, + 1, + 0. The lambda refers to go itself, which must outlive
         // the runs.
         std::function<Get<long>(long)> go = [&go](long left) -> Get<long> {
           if (left == 0) return ret(0L);
           return bind(getWord8(), [&go, left](Word8 b) { return fmap([b](long r) { return r + b; }, go(left - 1)); });
         };
         EXPECT_EQ(runGet(go(kDeep), lazyOf(in)), sumOf(in));
         EXPECT_EQ(feedInPieces(go(kDeep), in, 3).value(), sumOf(in));
       }},
      {"the generic decoder of a recursive type",
       [](const Bytes&) {
         // Succ is code 1, Zero code 0.
         Bytes nat(static_cast<std::size_t>(kDeep), 1);
         // kDeep ones and a closing zero make a chain of depth kDeep from kDeep + 1 bytes.
         nat.push_back(0);
         auto r = decodeOrFail<Nat>(inChunks(nat, 7));
         ASSERT_TRUE(r.isRight());
         long depth = 0;
         // Follows the pointers in a loop, so that measuring the depth needs no recursion either.
         for (const Nat* n = &std::get<2>(r.rightValue()); n->pred; n = n->pred.get()) ++depth;
         EXPECT_EQ(depth, kDeep);
         EXPECT_EQ(std::get<1>(r.rightValue()), kDeep + 1);
         // Without the closing zero the decoder still expects a constructor code after kDeep
         // bytes, and that is where it fails.
         nat.pop_back();
         auto cut = decodeOrFail<Nat>(lazyOf(nat));
         ASSERT_TRUE(cut.isLeft());
         EXPECT_EQ(std::get<1>(cut.leftValue()), kDeep);
         EXPECT_EQ(std::get<2>(cut.leftValue()), U"not enough bytes");
       }},
  };
  for (const GetCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(input);
  }
}

TEST(StackSafeGet, UnrunAndSuspendedChainsAreDropped) {
  {
    // Nothing runs here: the test is the end of the scope, where destroying the chain must not
    // recurse once per link.
    Get<long> g = ret(0L);
    for (long i = 0; i < kDeep; ++i) g = bind(g, [](long acc) { return ret(acc + 1); });
  }
  {
    Get<Word8> g = getWord8();
    for (long i = 0; i < kDeep; ++i) g = then(g, getWord8());
  }
  // Suspended at the last byte: a loop holding its gathered values, a left-nested chain
  // holding every pending step, a recursion holding a continuation per level.
  const Bytes most = pattern(kDeep - 1);
  // d is still partial when the lambda returns, so its pending state is destroyed there; getting
  // through that without exhausting the stack is the point.
  auto suspended = [&most](const auto& g) {
    auto d = pushChunk(runGetIncremental(g), strict(most, 0, most.size()));
    EXPECT_TRUE(d.isPartial());
  };
  suspended(platform::traverse([](int) { return boundByte(); }, indices(kDeep)));
  Get<long> left = ret(0L);
  for (long i = 0; i < kDeep; ++i) left = bind(left, [](long acc) { return fmap([acc](Word8 b) { return acc + b; }, getWord8()); });
  suspended(left);
  std::function<Get<long>(long)> go = [&go](long n) -> Get<long> {
    if (n == 0) return ret(0L);
    return bind(getWord8(), [&go, n](Word8 b) { return fmap([b](long r) { return r + b; }, go(n - 1)); });
  };
  suspended(go(kDeep));
}

// The loop keeps its accumulator for every later feed: a result fed twice gives two
// decodings, each with its own values; fed through its last handle, it hands them on.
TEST(StackSafeGet, AFedLoopCanBeResumedAgain) {
  const Bytes in = pattern(kDeep);
  auto g = platform::traverse([](int) { return boundByte(); }, indices(kDeep));
  Decoder<std::vector<Word8>> d = runGetIncremental(g);
  // Feeds everything but the last byte: the bound is in.size() - 1, so 5000 bytes would go in as
  // 4096 and 903.
  for (std::size_t at = 0; at + 1 < in.size(); at += 4096)
    d = pushChunk(std::move(d), strict(in, at, std::min<std::size_t>(4096, in.size() - 1 - at)));
  ASSERT_TRUE(d.isPartial());
  // d is passed as it stands, so it can be resumed again; the next call moves it, giving up the
  // last handle. If both runs appended to one shared list of values, the second would carry traces
  // of the first.
  Decoder<std::vector<Word8>> a = pushChunk(d, strict(Bytes{200}, 0, 1));
  Decoder<std::vector<Word8>> b = pushChunk(std::move(d), strict(Bytes{201}, 0, 1));
  ASSERT_TRUE(a.isDone() && b.isDone());
  EXPECT_EQ(a.offset(), kDeep);
  EXPECT_EQ(a.value().back(), 200);
  EXPECT_EQ(b.value().back(), 201);
  EXPECT_TRUE(std::equal(in.begin(), in.end() - 1, a.value().begin()));
  EXPECT_TRUE(std::equal(in.begin(), in.end() - 1, b.value().begin()));
}

TEST(StackSafeGet, IncrementalDecodingOfALongChainInSmallChunks) {
  const Bytes in = pattern(kDeep);
  auto loop = feedInPieces(platform::traverse([](int) { return boundByte(); }, indices(kDeep)), in, 3);
  ASSERT_TRUE(loop.isDone());
  EXPECT_EQ(loop.value(), in);
  EXPECT_EQ(loop.offset(), kDeep);
  // A fold that asks for its offset at every step.
  auto offsets = platform::foldM<GetTag>(
      [](long acc, int) { return then(getWord8(), fmap([acc](Int64 at) { return acc + at; }, bytesRead())); }, 0L,
      indices(kDeep));
  auto r = feedInPieces(offsets, in, 5);
  ASSERT_TRUE(r.isDone());
  // The offset after each read is 1, 2, up to kDeep, and their sum is kDeep * (kDeep + 1) / 2;
  // four bytes would give 1 + 2 + 3 + 4 = 10.
  EXPECT_EQ(r.value(), kDeep * (kDeep + 1) / 2);
  // Short by one byte: the failure and its offset are the last step's.
  auto shortOne = feedInPieces(platform::traverse([](int) { return boundByte(); }, indices(kDeep + 1)), in, 3);
  ASSERT_TRUE(shortOne.isFail());
  // kDeep steps succeed and step kDeep + 1 finds no byte, so nothing has moved the offset past
  // kDeep.
  EXPECT_EQ(shortOne.offset(), kDeep);
  EXPECT_EQ(shortOne.message(), U"not enough bytes");
}

// ---- The writer ----

struct PutCase {
  const char* name;
  std::function<void()> check;
};

Bytes bytesOf(const platform::LazyByteString& l) { return l.unpack(); }

TEST(StackSafePut, ChainsAndCombinatorsRunAnyNumberOfSteps) {
  const Bytes expected = pattern(kDeep);
  // Writes the byte that pattern has at position i, so calling it for 0 up to kDeep - 1 in order
  // must give expected.
  auto put = [](long i) { return putWord8(static_cast<Word8>(i % 251)); };
  const PutCase cases[] = {
      {"thens nested to the left",
       [&] {
         Put p;
         for (long i = 0; i < kDeep; ++i) p = then(p, put(i));
         EXPECT_EQ(bytesOf(runPut(p)), expected);
       }},
      {"thens nested to the right",
       [&] {
         Put p;
         // Counts down because each round puts its byte in front of the chain; counting up would
         // reverse the output.
         for (long i = kDeep - 1; i >= 0; --i) p = then(put(i), p);
         EXPECT_EQ(bytesOf(runPut(p)), expected);
       }},
      {"a recursion through bind with a value, built on the way back",
       [&] {
         std::function<PutM<long>(long)> go = [&go, &put](long i) -> PutM<long> {
           // The recursion ends past the last index, so its value is the sum 0 + 1 + ... + (kDeep
           // - 1), which is kDeep * (kDeep - 1) / 2.
           if (i == kDeep) return retPut(0L);
           return bind(put(i), [&go, i](Unit) { return fmap([i](long r) { return r + i; }, go(i + 1)); });
         };
         auto [v, out] = runPutM(go(0));
         EXPECT_EQ(v, kDeep * (kDeep - 1) / 2);
         EXPECT_EQ(bytesOf(out), expected);
       }},
      {"binds nested to the left, the value first, each next writer made once",
       [&] {
         long calls = 0;
         PutM<long> m = retPut(0L);
         for (long i = 0; i < kDeep; ++i)
           m = bind(m, [&calls, &put, i](long acc) {
             ++calls;
             return then(put(i), retPut(acc + 1));
           });
         // The first run asks for the value alone and the later ones for the bytes. calls is
         // compared after all three, so the writers made by the first must be reused.
         EXPECT_EQ(runPutM(m).first, kDeep);
         EXPECT_EQ(bytesOf(runPut(then(m, retPut(Unit{})))), expected);
         EXPECT_EQ(bytesOf(runPutM(m).second), expected);
         EXPECT_EQ(calls, kDeep);
       }},
      {"platform mapM_",
       [&] {
         std::vector<long> xs(static_cast<std::size_t>(kDeep));
         std::iota(xs.begin(), xs.end(), 0L);
         EXPECT_EQ(bytesOf(runPut(platform::mapM_(put, xs))), expected);
       }},
      {"platform traverse keeps every value",
       [&] {
         std::vector<long> xs(static_cast<std::size_t>(kDeep));
         std::iota(xs.begin(), xs.end(), 0L);
         // Doubling the index sets the values apart from the bytes, so a mix-up of the two would
         // show.
         auto [vs, out] = runPutM(platform::traverse([&put](long i) { return then(put(i), retPut(i * 2)); }, xs));
         ASSERT_EQ(vs.size(), xs.size());
         EXPECT_EQ(vs.back(), 2 * (kDeep - 1));
         EXPECT_EQ(bytesOf(out), expected);
       }},
      {"platform foldM threads its accumulator",
       [&] {
         std::vector<long> xs(static_cast<std::size_t>(kDeep));
         std::iota(xs.begin(), xs.end(), 0L);
         // The accumulator adds up the indices while the bytes are written beside it, so one run
         // checks both.
         auto m = platform::foldM<PutMTag>([&put](long acc, long i) { return then(put(i), retPut(acc + i)); }, 0L, xs);
         auto [v, out] = runPutM(m);
         EXPECT_EQ(v, kDeep * (kDeep - 1) / 2);
         EXPECT_EQ(bytesOf(out), expected);
       }},
      {"a value that fails deep in a chain keeps its exception",
       [&] {
         // The step for i == 500 throws when the value is computed, not while the chain is built,
         // and the exception must pass through the fmaps stacked above it.
         PutM<long> m = retPut(0L);
         for (long i = 0; i < kDeep; ++i)
           m = fmap([i](long x) { return i == 500 ? throw std::runtime_error("at 500") : x + 1; }, m);
         // The second round asks the same m again: a failed computation must raise the same error,
         // not yield a half-made value.
         for (int round = 0; round < 2; ++round) {
           try {
             (void)runPutM(m).first;
             ADD_FAILURE() << "no exception";
           } catch (const std::runtime_error& e) {
             EXPECT_EQ(std::string(e.what()), "at 500");
           }
         }
       }},
      {"an unrun chain is dropped",
       [&] {
         PutM<long> m = retPut(0L);
         for (long i = 0; i < kDeep; ++i) m = bind(m, [](long acc) { return retPut(acc + 1); });
         PutM<long> f = retPut(0L);
         for (long i = 0; i < kDeep; ++i) f = fmap([](long x) { return x + 1; }, f);
         // Only f is run; m is left as built and is destroyed with the lambda's scope.
         EXPECT_EQ(runPutM(f).first, kDeep);
       }},
  };
  for (const PutCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.check();
  }
}

}  // namespace
