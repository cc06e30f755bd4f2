/*
 * Checks the conversions between character strings and the POSIX, Windows and OsString forms,
 * together with the quoters and compile-time literals built on them. Expected values are spelled
 * out as bytes, so an encoder and decoder that share the same mistake cannot cancel each other
 * out. The tag passed to a conversion picks how failure shows: an IO result must be run before it
 * yields or throws, which raised relies on, while Maybe and Either results are inspected directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <platform/Language/Reflect/Syntax.hpp>
#include <routel/System/OsString.hpp>

using namespace routel;
using namespace std::string_literals;
using platform::String;

namespace {

// The length comes from the list, so zero bytes count as data, which the embedded NUL cases below
// need.
ShortByteString b(std::initializer_list<Word8> bytes) { return ShortByteString::pack(bytes); }
using IOTag = platform::IOTag;
using MaybeTag = platform::MaybeTag;
using EitherTag = platform::EitherTag<platform::SomeException>;

// The exception an IO computation raises, as an EncodingException.
template <class IOA>
std::optional<EncodingException> raised(IOA io) {
  // Only an EncodingException is turned into a value. Any other exception leaves the helper and
  // fails the test, and an empty result means the computation finished.
  try {
    io.run();
  } catch (const EncodingException& e) {
    return e;
  }
  return std::nullopt;
}

TEST(PosixConversions, StrictUtf8BothWays) {
  EXPECT_TRUE(Posix::encodeUtf<IOTag>(U"").run().getPosixString.null());
  // 0xE9 needs two bytes: its top bits give 0xC3 and its low six bits, 0x29, give 0xA9.
  EXPECT_EQ(Posix::encodeUtf<IOTag>(U"\u00E9").run(), PS(b({0xC3, 0xA9})));
  EXPECT_EQ(Posix::encodeUtf<IOTag>(U"\U0001F600").run(), PS(b({0xF0, 0x9F, 0x98, 0x80})));
  // A lone surrogate has no UTF-8 form. The input is a character and not a byte, so the exception
  // carries no byte and uses the general message.
  auto e = raised(Posix::encodeUtf<IOTag>(String{Char(0xD800)}));
  ASSERT_TRUE(e);
  EXPECT_FALSE(e->byte());
  EXPECT_EQ(showEncodingException(*e).rfind(U"Cannot decode input: ", 0), 0u);
  // In turn: a byte that UTF-8 never uses, a lead byte with its continuation missing, and an
  // overlong form of '/' that strict decoding must not turn into a separator.
  for (ShortByteString bad : {b({0xFF}), b({0xC3}), b({0xC0, 0xAF})})
    EXPECT_TRUE(raised(Posix::decodeUtf<IOTag>(PS(bad))));
  EXPECT_EQ(Posix::decodeUtf<IOTag>(PS(b({0xC3, 0xA9}))).run(), U"\u00E9");
  EXPECT_EQ(Posix::decodeUtf<IOTag>(PS(ShortByteString())).run(), U"");
}

TEST(PosixConversions, TheCallersComputationTypeDecidesHowFailureShows) {
  EXPECT_FALSE(Posix::encodeUtf<MaybeTag>(String{Char(0xD800)}).has_value());
  EXPECT_EQ(Posix::encodeUtf<MaybeTag>(U"a"), PS(b({'a'})));
  auto left = Posix::encodeUtf<EitherTag>(String{Char(0xD800)});
  ASSERT_TRUE(left.isLeft());
  EXPECT_TRUE(platform::fromException<EncodingException>(left.leftValue()));
  EXPECT_TRUE(Posix::decodeUtf<EitherTag>(PS(b({'a'}))).isRight());
  // encodeWith never raises, and a lenient mode gives what that mode produces.
  auto l = Posix::encodeWith(platform::utf8(), String{Char(0xD800)});
  ASSERT_TRUE(l.isLeft());
  EXPECT_EQ(Posix::encodeWith(platform::mkUTF8(platform::TransliterateCodingFailure), String{U'a', Char(0xD800)})
                .rightValue(),
            PS(b({'a', '?'})));
  // The s suffix keeps the literal's full length. Built from a bare pointer, the expected string
  // would end at the NUL.
  EXPECT_EQ(Posix::decodeWith(platform::utf8(), PS(b({'a', 0, 'b'}))).rightValue(), U"a\0b"s);
}

TEST(PosixConversions, BytesUnitsAndCharacters) {
  // 0xFF is not valid UTF-8, yet it is kept, because fromBytes on this side takes the bytes
  // without decoding them.
  EXPECT_EQ(Posix::fromBytes<IOTag>(platform::ByteString::pack({0x61, 0x00, 0xFF})).run(), PS(b({0x61, 0x00, 0xFF})));
  EXPECT_EQ(Posix::pack({PW(1), PW(2)}), PS(b({1, 2})));
  EXPECT_EQ(Posix::unpack(PS(b({1, 2}))).toVector(), (std::vector<PosixChar>{PW(1), PW(2)}));
  EXPECT_EQ(Posix::unpack(PS(b({1, 2, 3}))).take(1).toVector(), (std::vector<PosixChar>{PW(1)}));
  EXPECT_EQ(Posix::unsafeFromChar(0xE9), PW(0xE9));
  // A byte maps to the character with the same number and is not decoded: 0x80 alone would be
  // invalid UTF-8 but gives U+0080 here.
  EXPECT_EQ(Posix::toChar(PW(0xE9)), U'\u00E9');
  EXPECT_EQ(Posix::toChar(PW(0x80)), U'\u0080');
  // Only the low eight bits survive, so 0x100 becomes 0.
  EXPECT_EQ(Posix::unsafeFromChar(0x100), PW(0));
}

TEST(WindowsConversions, StrictUtf16leBothWays) {
  // 0x1F600 less 0x10000 is 0xF600, which splits into the units 0xD83D and 0xDE00, each written
  // low byte first.
  EXPECT_EQ(Windows::encodeUtf<IOTag>(U"A\U0001F600").run(), WS(b({0x41, 0x00, 0x3D, 0xD8, 0x00, 0xDE})));
  EXPECT_TRUE(raised(Windows::encodeUtf<IOTag>(String{Char(0xD800)})));
  // Three bytes cannot form whole units. The next case has an even count but holds 0xD800, a high
  // surrogate with no partner.
  EXPECT_TRUE(raised(Windows::decodeUtf<IOTag>(WS(b({0x41, 0x00, 0x42})))));
  EXPECT_TRUE(raised(Windows::decodeUtf<IOTag>(WS(b({0x00, 0xD8})))));
  EXPECT_EQ(Windows::decodeUtf<IOTag>(WS(b({0x3D, 0xD8, 0x00, 0xDE}))).run(), U"\U0001F600");
}

TEST(WindowsConversions, FromBytesChecksOnlyTheByteCount) {
  // These are the bytes decodeUtf refuses above. Pairing of surrogates is not looked at here, only
  // whether the count is even, and zero is even.
  EXPECT_EQ(Windows::fromBytes<IOTag>(platform::ByteString::pack({0x00, 0xD8})).run(), WS(b({0x00, 0xD8})));
  EXPECT_TRUE(raised(Windows::fromBytes<IOTag>(platform::ByteString::pack({1, 2, 3}))));
  EXPECT_TRUE(Windows::fromBytes<IOTag>(platform::ByteString()).run().getWindowsString.null());
  EXPECT_FALSE(Windows::fromBytes<MaybeTag>(platform::ByteString::pack({1})).has_value());
}

TEST(WindowsConversions, UnitsAndCharacters) {
  EXPECT_EQ(Windows::unpack(WS(b({0x41, 0, 0x42, 0}))), (std::vector<WindowsChar>{WW(0x41), WW(0x42)}));
  // An odd count raises ErrorCall here, not the EncodingException that fromBytes gives.
  EXPECT_THROW(Windows::unpack(WS(b({1, 2, 3}))), platform::ErrorCall);
  EXPECT_EQ(Windows::pack({WW(0x20AC)}), WS(b({0xAC, 0x20})));
  // The value is cut to its low 16 bits, 0xF600, and not split into a surrogate pair as the
  // encoders do.
  EXPECT_EQ(Windows::unsafeFromChar(0x1F600), WW(0xF600));
  EXPECT_EQ(Windows::toChar(WW(0xD800)), Char(0xD800));
  EXPECT_EQ(Windows::encodeFS(U"a\U0001F600"), WS(b({0x61, 0x00, 0x3D, 0xD8, 0x00, 0xDE})));
  EXPECT_EQ(Windows::decodeFS(WS(b({0x00, 0xD8}))), String{Char(0xD800)});
}

TEST(OsStringConversions, ThePosixFormsWrapped) {
  EXPECT_EQ(encodeUtf<IOTag>(U"\u00E9").run(), (OsString{PS(b({0xC3, 0xA9}))}));
  // 0xDC80 lies among the surrogates that stand for undecodable bytes in decodeFS, but strict
  // encoding still refuses it.
  EXPECT_FALSE(encodeUtf<MaybeTag>(String{Char(0xDC80)}).has_value());
  EXPECT_EQ(decodeUtf<IOTag>(OsString{PS(b({'h', 'i'}))}).run(), U"hi");
  // The second (Windows) encoding is ignored.
  EXPECT_EQ(encodeWith(platform::utf8(), ucs2le(), U"a").rightValue(), (OsString{PS(b({'a'}))}));
  EXPECT_EQ(decodeWith(platform::utf8(), ucs2le(), OsString{PS(b({'a'}))}).rightValue(), U"a");
  EXPECT_EQ(fromBytes<IOTag>(platform::ByteString::pack({0xFF})).run(), (OsString{PS(b({0xFF}))}));
  EXPECT_EQ(pack({OsChar{PW(1)}}), (OsString{PS(b({1}))}));
  EXPECT_EQ(unpack(OsString{PS(b({7}))}).toVector(), (std::vector<OsChar>{OsChar{PW(7)}}));
  EXPECT_EQ(toChar(unsafeFromChar(0xE9)), U'\u00E9');
}

TEST(OsStringConversions, FileSystemEncodingRoundTripsUndecodableBytes) {
  const char* old = std::getenv("LC_ALL");
  // The value is copied before setenv, which may invalidate the pointer from getenv. After that,
  // old is only tested for null.
  std::string saved = old ? old : "";
  setenv("LC_ALL", "C.UTF-8", 1);
  OsString raw{PS(b({'a', 0xFF, 0xC3, 0xA9}))};
  String chars = decodeFS(raw);
  // 0xFF cannot be decoded and becomes 0xDC00 + 0xFF = 0xDCFF, while the valid pair 0xC3 0xA9
  // still decodes to one character.
  EXPECT_EQ(chars, (String{U'a', Char(0xDCFF), U'\u00E9'}));
  EXPECT_EQ(encodeFS(chars), raw);
  if (old) setenv("LC_ALL", saved.c_str(), 1);
  else unsetenv("LC_ALL");
}

// Runs the quoter in one position: 0 expression, 1 pattern, 2 type, anything else declaration.
// Returns the failure message, or "accepted" when the quoter did not refuse.
std::string quoteFailure(const platform::QuasiQuoter& q, int position, const String& text) {
  try {
    switch (position) {
      case 0: platform::runQ(q.quoteExp(text)); break;
      case 1: platform::runQ(q.quotePat(text)); break;
      case 2: platform::runQ(q.quoteType(text)); break;
      default: platform::runQ(q.quoteDec(text)); break;
    }
  } catch (const platform::QFail& f) {
    return platform::toUtf8(f.message());
  }
  return "accepted";
}

TEST(Literals, QuotersLiftTheEncodedBytesAndRefuseOtherPositions) {
  using namespace platform;
  String nul = U"a\0b"s;
  // The quoted expression must equal what lifting the finished value gives, so comparing the
  // syntax also compares the encoded bytes.
  EXPECT_EQ(runQ(osstr().quoteExp(nul)), runQ(lift(OsString{PS(b({'a', 0, 'b'}))})));
  EXPECT_EQ(runQ(Posix::pstr().quoteExp(nul)), runQ(lift(PS(b({'a', 0, 'b'})))));
  EXPECT_EQ(runQ(Windows::pstr().quoteExp(U"a")), runQ(lift(WS(b({97, 0})))));
  for (const QuasiQuoter& q : {osstr(), Posix::pstr(), Windows::pstr()}) {
    EXPECT_EQ(quoteFailure(q, 1, U"a"), "illegal QuasiQuote (allowed as expression only, used as a pattern)");
    EXPECT_EQ(quoteFailure(q, 2, U"a"), "illegal QuasiQuote (allowed as expression only, used as a type)");
    EXPECT_EQ(quoteFailure(q, 3, U"a"), "illegal QuasiQuote (allowed as expression only, used as a declaration)");
    // "Cannot decode input: " even though the failure arose while encoding.
    EXPECT_EQ(quoteFailure(q, 0, String{Char(0xD800)}).rfind("Cannot decode input: ", 0), 0u);
  }
}

TEST(Literals, CompileTimeLiteralsHoldTheEncodedBytes) {
  using namespace routel::literals;
  EXPECT_EQ("a/b"_osstr, (OsString{PS(ShortByteString::pack("a/b"))}));
  {
    using namespace routel::Posix::literals;
    // Both literal namespaces offer _pstr, so each is opened in its own block; with both visible
    // the suffix would be ambiguous.
    EXPECT_EQ("\u00E9"_pstr, PS(b({0xC3, 0xA9})));
    EXPECT_EQ("a\0b"_pstr, PS(b({'a', 0, 'b'})));
  }
  {
    using namespace routel::Windows::literals;
    EXPECT_EQ("a\U0001F600"_pstr, WS(b({0x61, 0x00, 0x3D, 0xD8, 0x00, 0xDE})));
    EXPECT_TRUE(""_pstr.getWindowsString.null());
  }
}

}  // namespace
