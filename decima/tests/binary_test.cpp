// The byte format, hashing, reflection and lifting.
#include <random>

#include <platform/Data/ByteString/Lazy.hpp>
#include <platform/Data/Typeable.hpp>
#include <platform/Language/Reflect/Syntax.hpp>
#include <serix/Data/Binary/Get.hpp>
#include <serix/Data/Binary/Put.hpp>

#include "Support.hpp"

using namespace decima;
using namespace decima::testing;
using Bytes = std::vector<platform::Word8>;
using platform::ByteString;

namespace {
Bytes encode(const Scientific& s) { return serix::runPut(serix::Binary<Scientific>::put(s)).unpack(); }
Bytes encodeList(const std::vector<Scientific>& xs) {
  return serix::runPut(serix::Binary<Scientific>::putList(xs)).unpack();
}
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// Feeds the chunks one by one, then the end of input.
serix::Decoder<Scientific> decodeChunks(const std::vector<Bytes>& chunks) {
  auto d = serix::runGetIncremental(serix::Binary<Scientific>::get());
  for (const Bytes& c : chunks) d = serix::pushChunk(d, ByteString::pack(std::span<const platform::Word8>(c)));
  // Without this step a decoder short of bytes would still be waiting for more; the truncation
  // tests rely on it turning into a failure.
  return serix::pushEndOfInput(d);
}
serix::Decoder<Scientific> decode(const Bytes& b) { return decodeChunks({b}); }
}  // namespace

// Each value is its coefficient followed by its exponent. A number that fits in 32 signed bits is
// tag 0 and four bytes, most significant first; a larger one is tag 1, a sign byte (1 or 0xFF), an
// eight-byte count, also most significant first, and that many magnitude bytes, least significant
// first.
TEST(BinaryFormat, GoldenBytes) {
  EXPECT_EQ(encode(S(15, -1)), (Bytes{0, 0, 0, 0, 0x0F, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(encode(S(0, 0)), Bytes(10, 0));
  // Trailing zeros survive: 1.50 is written as 150 and -2, not reduced to 15 and -1.
  EXPECT_EQ(encode(S(150, -2)), (Bytes{0, 0, 0, 0, 150, 0, 0xFF, 0xFF, 0xFF, 0xFE}));
  // 2^31 is the first positive value past the short form; its negative counterpart below, -2^31,
  // still fits in it.
  EXPECT_EQ(encode(S(big("2147483648"), 0)), (Bytes{1, 1, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0x80, 0, 0, 0, 0, 0}));
  EXPECT_EQ(encode(S(-2147483648, 3)), (Bytes{0, 0x80, 0, 0, 0, 0, 0, 0, 0, 3}));
  Bytes neg = encode(S(big("-2147483649"), 0));
  EXPECT_EQ(Bytes(neg.begin(), neg.begin() + 14), (Bytes{1, 0xFF, 0, 0, 0, 0, 0, 0, 0, 4, 1, 0, 0, 0x80}));
  EXPECT_EQ(encode(S(1, Int(1) << 40)), (Bytes{0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(encode(S(1, std::numeric_limits<Int>::min())),
            (Bytes{0, 0, 0, 0, 1, 1, 0xFF, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0x80}));
  EXPECT_EQ(encodeList({}), Bytes(8, 0));
  EXPECT_EQ(encodeList({S(15, -1)}), cat({Bytes{0, 0, 0, 0, 0, 0, 0, 1}, encode(S(15, -1))}));
}

TEST(BinaryFormat, ReadsEveryTagAndSign) {
  const Bytes shortExp{0, 0, 0, 0, 2};
  // The reader accepts more than the writer emits: a sign byte of 0 means negative here, and tag 7
  // below is read like tag 1.
  auto d = decode(cat({Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 5}, shortExp}));
  ASSERT_TRUE(d.isDone());
  EXPECT_EQ(fields(d.value()), "(-5, 2)");
  auto t = decode(cat({Bytes{7, 1, 0, 0, 0, 0, 0, 0, 0, 1, 5}, shortExp}));
  ASSERT_TRUE(t.isDone());
  EXPECT_EQ(fields(t.value()), "(5, 2)");
  // An exponent of 2^64 + 5 keeps its low 64 bits.
  auto w = decode(cat({Bytes{0, 0, 0, 0, 1}, Bytes{1, 1, 0, 0, 0, 0, 0, 0, 0, 9, 5, 0, 0, 0, 0, 0, 0, 0, 1}}));
  ASSERT_TRUE(w.isDone());
  EXPECT_EQ(fields(w.value()), "(1, 5)");
  // A count of 0 means that no magnitude bytes follow, which reads as zero despite the positive
  // sign.
  auto zeroCount = decode(cat({Bytes{1, 1, 0, 0, 0, 0, 0, 0, 0, 0}, shortExp}));
  ASSERT_TRUE(zeroCount.isDone());
  EXPECT_EQ(fields(zeroCount.value()), "(0, 2)");
}

TEST(BinaryFormat, TruncatedAndHostileInputFailsCleanly) {
  auto cut = decode(Bytes{0, 0, 0});
  ASSERT_TRUE(cut.isFail());
  EXPECT_EQ(ascii(cut.message()), "not enough bytes");
  // A negative count and a count far beyond the input never reserve memory.
  for (Bytes count : {Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, Bytes{0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}) {
    auto d = decode(cat({Bytes{1, 1}, count, Bytes{1, 2, 3}}));
    ASSERT_TRUE(d.isFail());
    EXPECT_EQ(ascii(d.message()), "not enough bytes");
  }
  // Every proper prefix of a valid encoding fails; the whole succeeds, however it is cut.
  const Scientific value = S(pow(Integer(7), 50), -(Int(1) << 40));
  // Both fields need the long form: 7^50 takes 18 magnitude bytes and 2^40 takes six, so the cuts
  // fall in tags, signs, counts and magnitudes alike.
  const Bytes all = encode(value);
  for (std::size_t n = 0; n < all.size(); ++n) {
    EXPECT_TRUE(decode(Bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n))).isFail()) << n;
  }
  std::mt19937 rng(5);
  for (int round = 0; round < 30; ++round) {
    std::vector<Bytes> chunks;
    std::size_t at = 0;
    while (at < all.size()) {
      // Piece sizes run from 0 to 3, so empty chunks can be fed too, and an eight-byte count is
      // always split across several.
      std::size_t n = std::min<std::size_t>(rng() % 4, all.size() - at);
      chunks.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(at), all.begin() + static_cast<std::ptrdiff_t>(at + n));
      at += n;
    }
    auto d = decodeChunks(chunks);
    ASSERT_TRUE(d.isDone());
    EXPECT_EQ(fields(d.value()), fields(value));
  }
}

TEST(BinaryFormat, RandomBytesDecodeOrFailAndTheValuesStayUsable) {
  std::mt19937 rng(17);
  SCOPED_TRACE("seed 17");
  for (int round = 0; round < 400; ++round) {
    Bytes b(rng() % 40);
    // About three bytes in four are 0, 1 or 2, which makes known tags and small counts common
    // enough for some inputs to decode; the rest take any value.
    for (auto& x : b) x = static_cast<platform::Word8>(rng() % 4 == 0 ? rng() : rng() % 3);
    auto d = decode(b);
    ASSERT_TRUE(d.isDone() || d.isFail());
    if (!d.isDone()) continue;
    // Whatever was decoded can be compared, hashed, printed and converted without blowing up.
    const Scientific& x = d.value();
    (void)(x == S(1, 0));
    (void)platform::Hashable<Scientific>::hash(x);
    (void)toBoundedInteger<Int>(x);
    (void)toRealFloat<double>(x);
    (void)isInteger(x);
    // Only the arithmetic exception is tolerated; anything else escapes and fails the test.
    try {
      (void)formatScientific(FormatStyle::Generic, std::nullopt, x);
    } catch (const platform::ArithException&) {
      // a digit exponent beyond 64 bits
    }
  }
}

TEST(BinaryFormat, RoundTripsKeepTheRepresentation) {
  // Picked for the edges: trailing zeros, a zero with an exponent, both ends of Int, and
  // coefficients on either side of the 32-bit limit.
  std::vector<Scientific> xs{S(150, -2), S(0, 7), S(-pow(Integer(10), 60), std::numeric_limits<Int>::max()),
                             S(big("-2147483649"), std::numeric_limits<Int>::min()), S(2147483647, -2147483648)};
  for (const Scientific& x : xs) {
    auto d = decode(encode(x));
    ASSERT_TRUE(d.isDone());
    // Compared by fields, since == treats 1.50 and 1.5 as equal and would miss a lost
    // representation.
    EXPECT_EQ(fields(d.value()), fields(x));
  }
}

TEST(Hashing, FollowsEquality) {
  using H = platform::Hashable<Scientific>;
  // 1.50 and 1.5 are equal values, so they must hash alike, with or without a salt, or a hashed
  // container could hold both.
  EXPECT_EQ(H::hash(S(150, -2)), H::hash(S(15, -1)));
  EXPECT_EQ(H::hash(S(0, 5)), H::hash(S(0, -9)));
  for (Int salt : {Int(0), Int(1), Int(-77), Int(123456789)}) {
    EXPECT_EQ(H::hashWithSalt(salt, S(150, -2)), H::hashWithSalt(salt, S(15, -1)));
  }
  EXPECT_NE(H::hash(S(15, -1)), H::hash(S(15, -2)));
  // No power of ten is formed, whatever the exponent.
  EXPECT_EQ(H::hash(S(10, std::numeric_limits<Int>::max() - 5)), H::hash(S(100, std::numeric_limits<Int>::max() - 6)));
}

TEST(Reflection, OneConstructorTwoFields) {
  using D = platform::Data<Scientific>;
  const Scientific x = S(15, -1);
  EXPECT_EQ(D::toConstr(x).name(), "Scientific");
  EXPECT_EQ(D::toConstr(x).index(), 1);
  EXPECT_EQ(D::toConstr(x).fields(), (std::vector<std::string>{"coefficient", "base10Exponent"}));
  EXPECT_EQ(D::dataTypeOf().name(), "Data.Scientific.Scientific");
  auto shownChild = [](const auto& c) {
    platform::String out;
    platform::Show<std::decay_t<decltype(c)>>::showsPrec(0, c, out);
    return ascii(out);
  };
  EXPECT_EQ(D::gmapQ<std::string>(x, shownChild), (std::vector<std::string>{"15", "-1"}));
  EXPECT_EQ(D::gmapQi<std::string>(1, x, shownChild), "-1");
  EXPECT_EQ(errorMessage([&] { (void)D::gmapQi<std::string>(2, x, shownChild); }), "Maybe.fromJust: Nothing");
  // Each field is doubled on its own, so 1.5 becomes 0.30; the traversal works on the fields, not
  // on the numeric value.
  auto doubled = D::gmapT(x, [](const auto& c) { return c + c; });
  EXPECT_EQ(fields(doubled), "(30, -2)");
  // Folds from the right: z is first combined with -1, and that result with 15.
  auto qr = D::gmapQr<std::string>(x, [](std::string a, std::string b) { return "(" + a + " " + b + ")"; }, std::string("z"),
                                   shownChild);
  EXPECT_EQ(qr, "(15 (-1 z))");
  EXPECT_EQ(platform::showTypeRep(platform::typeRep<Scientific>()), U"Scientific");
}

TEST(Reflection, MonadicTraversalsAndUnfolding) {
  using platform::MaybeTag;
  // Succeeds on positive children only, adding one.
  struct Positive {
    std::optional<Integer> operator()(const Integer& c) const {
      return c.sign() > 0 ? std::optional<Integer>(c + Integer(1)) : std::nullopt;
    }
    std::optional<Int> operator()(Int e) const { return e > 0 ? std::optional<Int>(e + 1) : std::nullopt; }
  };
  auto all = platform::gmapM<MaybeTag>(S(15, 2), Positive{});
  ASSERT_TRUE(all);
  EXPECT_EQ(fields(*all), "(16, 3)");
  // gmapM needs success on both children, and the exponent -1 fails.
  EXPECT_FALSE(platform::gmapM<MaybeTag>(S(15, -1), Positive{}));
  // gmapMp needs just one success and keeps a failing child as it was, so 15 becomes 16 while -1
  // stays.
  auto some = platform::gmapMp<MaybeTag>(S(15, -1), Positive{});
  ASSERT_TRUE(some);
  EXPECT_EQ(fields(*some), "(16, -1)");
  EXPECT_FALSE(platform::gmapMp<MaybeTag>(S(-15, -1), Positive{}));
  // gmapMo changes only the first child that succeeds; the exponent 2 would succeed as well but is
  // left alone.
  auto one = platform::gmapMo<MaybeTag>(S(15, 2), Positive{});
  ASSERT_TRUE(one);
  EXPECT_EQ(fields(*one), "(16, 2)");
  int calls = 0;
  auto supply = [&](auto t) {
    using C = typename decltype(t)::type;
    ++calls;
    if constexpr (std::is_same_v<C, Integer>) {
      return Integer(150);
    } else {
      return C(-2);
    }
  };
  using D = platform::Data<Scientific>;
  // Only the constructor is taken from S(0, 0); its field values play no part, and supply provides
  // both.
  EXPECT_EQ(fields(D::gunfold(D::toConstr(S(0, 0)), supply)), "(150, -2)");
  EXPECT_EQ(calls, 2);
}

TEST(Lifting, TheStoredFieldsAsLiterals) {
  auto q = platform::Lift<Scientific>::lift(S(150, -2));
  platform::Exp e = platform::runQ(q);
  const std::string text = ascii(platform::showSyntax(e));
  // Looking for substrings leaves the layout of the syntax open; 150 and -2 show that trailing
  // zeros were not stripped.
  EXPECT_NE(text.find("Scientific"), std::string::npos) << text;
  EXPECT_NE(text.find("150"), std::string::npos) << text;
  EXPECT_NE(text.find("-2"), std::string::npos) << text;
}
