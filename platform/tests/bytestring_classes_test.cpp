// The functional core's classes on the byte strings, builders, arrays and handles.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <platform/Control/DeepSeq.hpp>
#include <platform/Data/ByteString.hpp>
#include <platform/Data/ByteString/Builder.hpp>
#include <platform/Data/ByteString/Lazy.hpp>
#include <platform/Data/ByteString/Short.hpp>
#include <platform/Data/Hashable.hpp>
#include <platform/Data/OrdClass.hpp>
#include <platform/Data/Primitive/Array.hpp>
#include <platform/Data/Primitive/ByteArray.hpp>
#include <platform/Data/SameObject.hpp>
#include <platform/Data/Semigroup.hpp>
#include <platform/Foreign/ForeignPtr.hpp>
#include <platform/System/IO/Handle.hpp>

using namespace platform;

namespace {

ByteString bs(std::string_view s) { return ByteString::pack(s); }

// The bytes cut into chunks at the given lengths (the last chunk takes the rest).
LazyByteString cut(std::string_view s, const std::vector<std::size_t>& lengths) {
  // Requested lengths may run past the data: substr shortens the last piece, and the loop stops
  // once the text is used up. "abc" with {1} gives "a" and "bc"; with {} it stays one chunk.
  std::vector<ByteString> chunks;
  std::size_t at = 0;
  for (std::size_t n : lengths) {
    if (at >= s.size()) break;
    chunks.push_back(bs(s.substr(at, n)));
    at += n;
  }
  if (at < s.size()) chunks.push_back(bs(s.substr(at)));
  return LazyByteString::fromChunks(std::span<const ByteString>(chunks));
}

TEST(ByteStringClasses, OrderingTraitIsByteWiseForEveryKind) {
  struct Case {
    const char* a;
    const char* b;
    Ordering expected;
  };
  // "\x80" against "\x7f" tells unsigned from signed comparison: as signed chars they would be
  // -128 and 127, and the order would flip. In "a\xff" against "b" the first byte decides, so the
  // large second byte must not matter.
  const Case cases[] = {{"", "", Ordering::EQ},      {"", "a", Ordering::LT},     {"ab", "a", Ordering::GT},
                        {"a\xff", "b", Ordering::LT}, {"\x80", "\x7f", Ordering::GT}, {"abc", "abd", Ordering::LT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(Ord<ByteString>::compare(bs(c.a), bs(c.b)), c.expected);
    EXPECT_EQ(Ord<ShortByteString>::compare(toShort(bs(c.a)), toShort(bs(c.b))), c.expected);
    // The two sides are cut at different places, so "abc" and "abd" arrive as "a","bc" and
    // "ab","d". The comparison has to step across chunk edges that don't line up.
    EXPECT_EQ(Ord<LazyByteString>::compare(cut(c.a, {1}), cut(c.b, {2})), c.expected);
    EXPECT_EQ(Eq<ByteString>::eq(bs(c.a), bs(c.b)), c.expected == Ordering::EQ);
  }
}

TEST(ByteStringClasses, HashDependsOnBytesAloneNotOnChunksOrKind) {
  // A fixed seed makes the engine yield the same sequence on each run, so a failing round number
  // is enough to reproduce the input.
  std::mt19937_64 rng(20240611);
  SCOPED_TRACE("seed 20240611");
  for (int round = 0; round < 200; ++round) {
    std::string s(rng() % 40, '\0');
    for (char& ch : s) ch = static_cast<char>(rng() & 0xFF);
    std::vector<std::size_t> lengths;
    // Each length is 1 to 9, never 0, so cut makes no empty chunks. The six lengths sum to 6 to 54
    // while the text has 0 to 39 bytes, so some rounds leave lengths unused and others end in a
    // longer last chunk.
    for (int k = 0; k < 6; ++k) lengths.push_back(1 + rng() % 9);
    const Int strict = hash(bs(s));
    EXPECT_EQ(hash(cut(s, lengths)), strict) << "round " << round;
    EXPECT_EQ(hash(toShort(bs(s))), strict) << "round " << round;
    EXPECT_EQ(hashWithSalt(7, cut(s, lengths)), hashWithSalt(7, bs(s))) << "round " << round;
  }
}

TEST(ByteStringClasses, HashFollowsTheWordMix) {
  // Nine bytes: one full little-endian word, then one byte padded with zeros, then the count.
  const std::string s = "\x01\x02\x03\x04\x05\x06\x07\x08\x09";
  const Int expected = hashMix(hashMix(hashMix(defaultSalt, 0x0807060504030201ULL), 0x09), 9);
  EXPECT_EQ(hash(bs(s)), expected);
  // With no bytes there is no word to mix, which leaves just the count 0.
  EXPECT_EQ(hash(ByteString()), hashMix(defaultSalt, 0));
  // Trailing zero bytes still change the hash through the count.
  EXPECT_NE(hash(bs("a")), hash(bs(std::string("a\0", 2))));
  // A slice hashes like a fresh copy of its bytes.
  EXPECT_EQ(hash(bs("xxhelloyy").drop(2).take(5)), hash(bs("hello")));
}

TEST(ByteStringClasses, SemigroupAndMonoidConcatenate) {
  EXPECT_EQ(sappend(bs("ab"), bs("cd")), bs("abcd"));
  EXPECT_EQ(mconcat(std::vector<ByteString>{bs("a"), ByteString(), bs("bc")}), bs("abc"));
  EXPECT_TRUE(mempty<ByteString>().null());
  EXPECT_EQ(stimes(3, bs("ab")), bs("ababab"));

  EXPECT_EQ(sappend(toShort(bs("ab")), toShort(bs("c"))), toShort(bs("abc")));
  EXPECT_EQ(mconcat(std::vector<ShortByteString>{toShort(bs("x")), toShort(bs("yz"))}), toShort(bs("xyz")));
  EXPECT_TRUE(mempty<ShortByteString>().null());

  // Lazy strings are compared through toStrict here, so the test fixes the joined bytes and says
  // nothing about where the chunks fall.
  LazyByteString joined = mconcat(std::vector<LazyByteString>{cut("abc", {1}), LazyByteString(), cut("de", {1})});
  EXPECT_EQ(joined.toStrict(), bs("abcde"));
  EXPECT_EQ(sappend(cut("ab", {1}), cut("c", {})).toStrict(), bs("abc"));
  EXPECT_TRUE(mempty<LazyByteString>().null());

  // A builder's bytes are observed by running it with toLazyByteString. The mempty in the middle
  // must add nothing between "he" and "llo".
  Builder b = mconcat(std::vector<Builder>{byteString(bs("he")), mempty<Builder>(), byteString(bs("llo"))});
  EXPECT_EQ(toLazyByteString(sappend(b, byteString(bs("!")))).toStrict(), bs("hello!"));
  EXPECT_TRUE(toLazyByteString(mempty<Builder>()).null());
}

TEST(ByteStringClasses, DeepEvaluationForcesEveryChunkOfALazyString) {
  auto produced = std::make_shared<std::atomic<int>>(0);
  // The function needs a name it can call from inside its own body, hence std::function. The
  // delayed lambda copies i, whose parameter is gone by the time the chunk is demanded, but refers
  // to from, which must therefore outlive the evaluation of l.
  std::function<LazyByteString(int)> from = [&](int i) -> LazyByteString {
    if (i == 5) return LazyByteString();
    return LazyByteString::delay([=, &from] {
      produced->fetch_add(1);
      // from(i + 1) runs at once here, yet it merely returns another delayed string, so one demand
      // raises the counter by one. Indices 0 to 4 are counted and 5 ends the string.
      return LazyByteString::chunk(bs("c"), from(i + 1));
    });
  };
  LazyByteString l = from(0);
  EXPECT_EQ(produced->load(), 0);
  rnf(l);
  EXPECT_EQ(produced->load(), 5);
  rnf(l);  // already evaluated: nothing recomputed
  EXPECT_EQ(produced->load(), 5);
  static_assert(NFData<ByteString>::trivial && NFData<ShortByteString>::trivial && !NFData<LazyByteString>::trivial);
}

TEST(ByteStringClasses, SameObjectIsReferenceIdentityOfSharedHandles) {
  MutableByteArray m = MutableByteArray::newByteArray(8);
  MutableByteArray alias = m;
  MutableByteArray other = MutableByteArray::newByteArray(8);
  EXPECT_TRUE(sameObject(m, alias));
  EXPECT_FALSE(sameObject(m, other));
  // Freezing and thawing in place keep the same underlying array, so identity survives the round
  // trip.
  EXPECT_TRUE(sameObject(m, m.unsafeFreeze().unsafeThaw()));

  auto st = STArray<int, int>::newSTArray({0, 1}, 2, Lazy<int>::ready(0));
  auto stAlias = st;
  EXPECT_TRUE(sameObject(st, stAlias));
  EXPECT_FALSE(sameObject(st, st.freeze().thaw()));  // a copy of the slots
  EXPECT_TRUE(sameObject(st, st.unsafeFreeze().unsafeThaw()));

  auto io = IOArray<int, int>::newIOArray({0, 1}, 2, Lazy<int>::ready(0));
  // An IOArray built around the STArray of another one is the same object, since the wrapper adds
  // no identity of its own.
  EXPECT_TRUE(sameObject(io, IOArray<int, int>(io.stArray())));
  EXPECT_FALSE(sameObject(io, IOArray<int, int>::thawIOArray(io.freezeIOArray())));

  const Handle& out = stdout_();
  // out and copy are two C++ variables, so a comparison of their addresses would fail; what must
  // match is the handle state they share.
  Handle copy = out;
  EXPECT_TRUE(sameObject(out, copy));
  EXPECT_FALSE(sameObject(out, stderr_()));
}

TEST(ByteStringClasses, ArraysPrintTheirIndicesAndElements) {
  auto st = STArray<int, int>::newSTArray({-1, 1}, 3, Lazy<int>::ready(0));
  // unsafeWrite takes a zero-based slot, not an index. With bounds (-1,1), slot 0 is index -1 and
  // slot 2 is index 1, while slot 1 keeps the initial 0.
  st.unsafeWrite(0, Lazy<int>::ready(-5));
  st.unsafeWrite(2, Lazy<int>::ready(7));
  Array<int, int> a = st.freeze();
  EXPECT_EQ(show(a), U"array (-1,1) [(-1,-5),(0,0),(1,7)]");
  String nested;
  // Precedence 11 is that of a function argument, so the whole array form gains outer parentheses.
  // The negative numbers inside the pairs get none.
  showsPrec(11, a, nested);
  EXPECT_EQ(nested, U"(array (-1,1) [(-1,-5),(0,0),(1,7)])");

  // A lower bound above the upper one describes an empty range, so the slot count is 0 and the
  // bounds are still printed as given.
  Array<Char, bool> empty = STArray<Char, bool>::newSTArray({U'b', U'a'}, 0, Lazy<bool>::ready(false)).freeze();
  EXPECT_EQ(show(empty), U"array ('b','a') []");
}

TEST(ByteStringClasses, ForeignPointersPrintTheirAddress) {
  EXPECT_EQ(show(ForeignPtr<int>()), U"0x0000000000000000");
  // cell is a local variable, so p must not try to free it when it is destroyed.
  int cell = 0;
  ForeignPtr<int> p = newForeignPtr_(&cell);
  const String printed = show(p);
  // "0x" plus 16 hexadecimal digits makes 18 characters. The assertion ends the test before stoull
  // would meet text of another shape.
  ASSERT_EQ(printed.size(), 18u);
  EXPECT_EQ(std::stoull(toUtf8(printed), nullptr, 16), reinterpret_cast<std::uintptr_t>(&cell));
}

}  // namespace
