/*
 * Checks the encoding layer beneath the string conversions: the exception and its display text,
 * the 16-bit unit helpers and encodings, the rule for which failures become a Left, and the
 * file-system bridges. The strict conversions refuse what they cannot represent, whereas the
 * bridges must carry arbitrary file names through characters and back. The POSIX bridge tests
 * depend on the locale, so they hold a ScopedLcAll while they run; it changes the environment of
 * the whole process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include <platform/Control/Exception/Async.hpp>
#include <platform/System/IO/Error.hpp>
#include <routel/System/OsPath/Data/ByteString/Short/Internal.hpp>
#include <routel/System/OsPath/Encoding.hpp>

using namespace routel;
using namespace std::string_literals;
using platform::String;

namespace {

using Units = std::vector<Word16>;
ShortByteString b(std::initializer_list<Word8> bytes) { return ShortByteString::pack(bytes); }

// Sets LC_ALL for the extent of a test and restores it.
class ScopedLcAll {
 public:
  explicit ScopedLcAll(const char* value) {
    // The old value is copied before setenv, which may invalidate the pointer that getenv
    // returned.
    if (const char* old = std::getenv("LC_ALL")) saved_ = old;
    setenv("LC_ALL", value, 1);
  }
  // Being a destructor, this also restores the variable when an ASSERT returns early or an
  // exception unwinds the test.
  ~ScopedLcAll() {
    if (saved_) setenv("LC_ALL", saved_->c_str(), 1);
    else unsetenv("LC_ALL");
  }

 private:
  // Empty means LC_ALL was unset, which is kept apart from being set to an empty string.
  std::optional<std::string> saved_;
};

TEST(EncodingException, DisplayEqualityAndConversion) {
  EXPECT_EQ(showEncodingException(EncodingError(U"m")), U"Cannot decode input: m");
  // The byte prints as lowercase hex without padding: 0x0A gives \xa and 0 gives \x0.
  EXPECT_EQ(showEncodingException(EncodingError(U"m", Word8(0x0A))), U"Cannot decode byte '\\xa': m");
  EXPECT_EQ(showEncodingException(EncodingError(U"m", Word8(0))), U"Cannot decode byte '\\x0': m");
  EXPECT_EQ(showEncodingException(EncodingError(U"m", Word8(0xFF))), U"Cannot decode byte '\\xff': m");
  String out = U"<";
  // showsPrec appends to the string it is given, so the leading "<" must survive. A precedence of
  // 11 would normally call for parentheses.
  EncodingError(U"x").showsPrec(11, out);
  EXPECT_EQ(out, U"<Cannot decode input: x");
  // The platform's printing gives the display text, never parenthesised, and lists it.
  EXPECT_EQ(platform::show(EncodingError(U"x", Word8(0x10))), U"Cannot decode byte '\\x10': x");
  String at11 = U"<";
  platform::showsPrec(11, EncodingError(U"x"), at11);
  EXPECT_EQ(at11, U"<Cannot decode input: x");
  String list;
  platform::Show<EncodingException>::showList(std::vector<EncodingException>{EncodingError(U"a"), EncodingError(U"b", Word8(0xFF))},
                                              list);
  EXPECT_EQ(list, U"[Cannot decode input: a,Cannot decode byte '\\xff': b]");
  EXPECT_EQ(platform::showUtf8(std::vector<EncodingException>{}), "[]");
  EXPECT_EQ(platform::toUtf8(platform::showTypeRep(platform::typeRep<EncodingException>())), "EncodingException");
  EXPECT_EQ(platform::typeRepTyCon(platform::typeRep<EncodingException>()).tyConModule(),
            "System.OsPath.Encoding.Internal.Hidden");
  EXPECT_EQ(EncodingError(U"x").displayException(), U"Cannot decode input: x");
  // A missing byte differs from byte 0, so equality must compare presence as well as value.
  EXPECT_NE(EncodingError(U"x"), EncodingError(U"x", Word8(0)));
  EXPECT_EQ(EncodingError(U"x", Word8(1)), EncodingError(U"x", Word8(1)));
  EXPECT_NE(EncodingError(U"x"), EncodingError(U"y"));
  platform::SomeException some = platform::toException(EncodingError(U"x", Word8(3)));
  EXPECT_EQ(platform::fromException<EncodingException>(some), EncodingError(U"x", Word8(3)));
  EXPECT_FALSE(platform::fromException<EncodingException>(platform::toException(platform::ErrorCall(U"no"))));
  try {
    // The exception is thrown from its wrapped form, yet a handler for the concrete type must
    // catch it.
    platform::throwException(some);
  } catch (const EncodingException& e) {
    EXPECT_STREQ(e.what(), "Cannot decode byte '\\x3': x");
  }
}

TEST(Utf16Units, CharactersAndUnits) {
  // The edges of the two forms: 0xFFFF is the last single unit, 0x10000 less 0x10000 is 0 and
  // gives the lowest pair, and 0x10FFFF leaves 0xFFFFF and gives the highest.
  EXPECT_EQ(charsToCWchars(U"\uFFFF"), (Units{0xFFFF}));
  EXPECT_EQ(charsToCWchars(U"\U00010000"), (Units{0xD800, 0xDC00}));
  EXPECT_EQ(charsToCWchars(U"\U0010FFFF"), (Units{0xDBFF, 0xDFFF}));
  EXPECT_EQ(charsToCWchars(String{Char(0xD800)}), (Units{0xD800}));
  EXPECT_TRUE(charsToCWchars(U"").empty());
  struct Case {
    Units in;
    String out;
  };
  // Only a high unit directly followed by a low one is joined. In the last case the first 0xD83D
  // finds no partner and stands alone, and the second must still be free to pair with 0xDE00.
  const Case cases[] = {
      {{0xD83D, 0xDE00}, U"\U0001F600"},
      {{0xD800}, String{Char(0xD800)}},
      {{0xDC00, 0xD800}, String{Char(0xDC00), Char(0xD800)}},
      {{0xD83D, 0xD83D, 0xDE00}, String{Char(0xD83D)} + U"\U0001F600"},
  };
  for (const auto& c : cases) EXPECT_EQ(cWcharsToChars(c.in), c.out);
  // The UCS2 form maps unit by unit, so even a proper pair stays as two characters.
  EXPECT_EQ(cWcharsToChars_UCS2(Units{0xD83D, 0xDE00}), (String{Char(0xD83D), Char(0xDE00)}));
  EXPECT_EQ(wNUL, 0);
}

TEST(SixteenBitEncodings, Utf16leBAndUcs2le) {
  EXPECT_EQ(utf16le_b().textEncodingName, U"UTF-16LE_b");
  EXPECT_EQ(mkUcs2le(platform::RoundtripFailure).textEncodingName, U"UCS-2LE");
  EXPECT_EQ(encodeWithTE(utf16le_b(), U"A\U0001F600").rightValue(), b({0x41, 0x00, 0x3D, 0xD8, 0x00, 0xDE}));
  EXPECT_TRUE(encodeWithTE(utf16le_b(), U"").rightValue().null());
  struct Case {
    ShortByteString in;
    String out;
  };
  // Unpaired surrogates decode to themselves, including a high one at the very end of the input,
  // where a strict decoder would report an incomplete sequence.
  const Case b_cases[] = {
      {b({0x3D, 0xD8, 0x00, 0xDE}), U"\U0001F600"},
      {b({0x3D, 0xD8}), String{Char(0xD83D)}},
      {b({0x00, 0xDE, 0x3D, 0xD8}), String{Char(0xDE00), Char(0xD83D)}},
      {b({}), U""},
  };
  for (const auto& c : b_cases) EXPECT_EQ(decodeWithTE(utf16le_b(), c.in).rightValue(), c.out);
  // The leniency covers whole units only. The leftover third byte makes no unit, so the conversion
  // fails.
  auto oddByte = decodeWithTE(utf16le_b(), b({0x41, 0x00, 0x42}));
  ASSERT_TRUE(oddByte.isLeft());
  EXPECT_FALSE(oddByte.leftValue().byte());
  EXPECT_EQ(showEncodingException(oddByte.leftValue()).rfind(U"Cannot decode input: ", 0), 0u);

  // One 16-bit unit cannot hold a character above 0xFFFF, and UCS-2 has no pairs. A lone surrogate
  // does fit in one unit, so it passes below.
  auto wide = encodeWithTE(ucs2le(), U"\U0001F600");
  ASSERT_TRUE(wide.isLeft());
  EXPECT_FALSE(wide.leftValue().byte());
  EXPECT_EQ(encodeWithTE(ucs2le(), String{Char(0xD800)}).rightValue(), b({0x00, 0xD8}));
  EXPECT_EQ(decodeWithTE(ucs2le(), b({0x3D, 0xD8, 0x00, 0xDE})).rightValue(), (String{Char(0xD83D), Char(0xDE00)}));
  // Another failure mode decides what the conversion gives.
  EXPECT_EQ(encodeWithTE(mkUcs2le(platform::TransliterateCodingFailure), U"a\U0001F600").rightValue(),
            b({'a', 0, '?'}));
}

TEST(SixteenBitEncodings, CodingStepLeavesAWideCharacterThatDoesNotFit) {
  String in = U"\U0001F600";
  // The pair needs four bytes. With room for two or three, nothing may be written and the
  // character stays in the input, so a retry with more room starts from it.
  for (platform::Int room : {2, 3}) {
    Word8 out[4] = {};
    auto st = utf16le_b_encode(CharBuffer{in.data(), 1, 0, 1}, ByteBuffer{out, room, 0, 0});
    EXPECT_EQ(st.progress, platform::OutputUnderflow);
    EXPECT_EQ(st.input.bufL, 0);
    EXPECT_EQ(st.input.bufR, 1);
    EXPECT_EQ(st.output.bufR, 0);
  }
  String two = U"ab";
  Word8 out[8] = {};
  auto st = utf16le_b_encode(CharBuffer{two.data(), 2, 0, 2}, ByteBuffer{out, 8, 0, 0});
  EXPECT_EQ(st.progress, platform::InputUnderflow);
  // Once all the input is consumed, both indexes return to 0 and do not stay at 2. The output
  // holds two characters of two bytes each.
  EXPECT_EQ(st.input.bufL, 0);
  EXPECT_EQ(st.input.bufR, 0);
  EXPECT_EQ(st.output.bufR, 4);
}

TEST(ConversionCatchAll, OrdinaryFailuresBecomeLeftButCancellationAndMemoryExhaustionPass) {
  // The thrower runs while the coder is being made, before any input is converted; the return
  // after it only gives the lambda its type.
  auto failingEncoding = [](auto thrower) {
    return TextEncoding{U"failing", [thrower]() -> platform::TextDecoder { thrower(); return {}; },
                        [thrower]() -> platform::TextEncoder { thrower(); return {}; }};
  };
  auto plain = failingEncoding([] { platform::error(String(U"boom")); });
  auto r = encodeWithTE(plain, U"x");
  ASSERT_TRUE(r.isLeft());
  EXPECT_EQ(r.leftValue().message(), U"boom");
  auto foreign = failingEncoding([] { throw std::runtime_error("std failure"); });
  ASSERT_TRUE(decodeWithTE(foreign, b({1})).isLeft());
  // Turning these two into a Left would let a cancelled thread carry on, or hide that memory ran
  // out.
  EXPECT_THROW(encodeWithTE(failingEncoding([] { throw platform::ThreadKilled(); }), U"x"), platform::ThreadKilled);
  EXPECT_THROW(decodeWithTE(failingEncoding([] { throw std::bad_alloc(); }), b({1})), std::bad_alloc);
}

TEST(ConversionCatchAll, TheCoderIsClosedOnEveryExit) {
  // Declared before the encoding because the close hooks capture it by reference. The three calls
  // below leave by success, by encode failure and by decode failure, and each must close its coder
  // once.
  int closed = 0;
  TextEncoding enc{U"counting",
                   [&] {
                     platform::TextDecoder d = platform::utf8().mkTextDecoder();
                     d.close = [&] { ++closed; };
                     return d;
                   },
                   [&] {
                     platform::TextEncoder e = platform::utf8().mkTextEncoder();
                     e.close = [&] { ++closed; };
                     return e;
                   }};
  EXPECT_TRUE(encodeWithTE(enc, U"ok").isRight());
  EXPECT_TRUE(encodeWithTE(enc, String{Char(0xD800)}).isLeft());
  EXPECT_TRUE(decodeWithTE(enc, b({0xFF})).isLeft());
  EXPECT_EQ(closed, 3);
}

TEST(FileSystemBridges, PosixUnderUtf8) {
  ScopedLcAll utf8("C.UTF-8");
  EXPECT_TRUE(encodeWithBasePosix(U"").null());
  EXPECT_EQ(decodeWithBasePosix(ShortByteString()), U"");
  EXPECT_EQ(encodeWithBasePosix(U"a\0b"s), b({0x61, 0x00, 0x62}));
  EXPECT_EQ(decodeWithBasePosix(b({0x61, 0x00, 0x62})), U"a\0b"s);
  // Each of these characters takes three bytes, so the output is three times as long as the
  // character count.
  EXPECT_EQ(encodeWithBasePosix(U"\u20AC\u20AC\u20AC\u20AC").size(), 12u);
  // A surrogate outside the escape range is the encoder's IOError, not an EncodingException.
  EXPECT_THROW(encodeWithBasePosix(String{U'a', Char(0xD800)}), platform::IOError);
  std::size_t seen = 0;
  // The callback gets a length in bytes, 2 for this one character. Starting seen at 0 shows that
  // the callback ran.
  withRoutelPosix(U"\u00E9", [&](const Word8* p, std::size_t n) {
    seen = n;
    EXPECT_EQ(p[0], 0xC3);
  });
  EXPECT_EQ(seen, 2u);
  const Word8 raw[] = {0x41, 0xFF};
  EXPECT_EQ(peekRoutelPosix(raw, 2), (String{U'A', Char(0xDCFF)}));
}

TEST(FileSystemBridges, RandomFileNamesRoundTrip) {
  // A fixed seed makes a failure repeatable. The generator is not restarted between locales, so
  // each locale gets its own names.
  const unsigned seed = 9101;
  std::mt19937 gen(seed);
  for (const char* locale : {"C.UTF-8", "C"}) {
    ScopedLcAll scoped(locale);
    for (int round = 0; round < 300; ++round) {
      std::vector<Word8> raw(gen() % 48);
      // About a third are letters and the rest arbitrary low bytes, which mixes valid text with
      // broken sequences. Lengths run from 0 to 47, so empty names occur too.
      for (auto& x : raw) x = static_cast<Word8>(gen() % 3 == 0 ? 'a' + gen() % 26 : gen());
      ShortByteString name = ShortByteString::pack(std::span<const Word8>(raw));
      // The promise runs from bytes to characters and back. The other direction can fail, as
      // 0xD800 does above.
      ASSERT_EQ(encodeWithBasePosix(decodeWithBasePosix(name)), name)
          << "seed " << seed << ", locale " << locale << ", round " << round;
    }
  }
}

TEST(FileSystemBridges, Windows) {
  EXPECT_EQ(encodeWithBaseWindows(U"a\U0001F600"), b({0x61, 0x00, 0x3D, 0xD8, 0x00, 0xDE}));
  EXPECT_TRUE(encodeWithBaseWindows(U"").null());
  // A lone surrogate is written as its own unit, unlike in the strict Windows encoding.
  EXPECT_EQ(encodeWithBaseWindows(String{Char(0xDC00)}), b({0x00, 0xDC}));
  EXPECT_EQ(decodeWithBaseWindows(b({0x3D, 0xD8, 0x41, 0x00})), (String{Char(0xD83D), U'A'}));
  EXPECT_EQ(decodeWithBaseWindows(b({0x3D, 0xD8, 0x00, 0xDE})), U"\U0001F600");
  // With a count of zero or less the pointer must not be read, so null is allowed.
  EXPECT_EQ(peekRoutelWin(nullptr, 0), U"");
  EXPECT_EQ(peekRoutelWin(nullptr, -3), U"");
  Int count = 0;
  // The count is in 16-bit units, so one character above 0xFFFF reports 2.
  withRoutelWin(U"\U0001F600", [&](Int n, const Word16*) { count = n; });
  EXPECT_EQ(count, 2);
}

}  // namespace
