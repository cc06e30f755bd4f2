/*
 * Checks how platform strings display, compare, concatenate and lift into syntax trees. Each test
 * builds a short byte array, wraps it with `PS` or `WS`, sometimes inside `OsString`, and compares
 * a result with a literal. Two helpers turn display and failure into comparable text. The wrappers
 * accept any byte count, so a malformed Windows string stays usable until something reads it as
 * 16-bit units.
 */
#include <gtest/gtest.h>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Typeable.hpp>
#include <platform/Language/Reflect/Syntax.hpp>
#include <routel/System/OsString/Internal/Types.hpp>

using namespace routel;
using platform::String;

namespace {

ShortByteString bytes(std::initializer_list<Word8> b) { return ShortByteString::pack(b); }
template <class T>
String shown(const T& x) {
  String out;
  // Precedence 11 is that of a constructor argument, where an application would gain parentheses.
  // The expected texts have none, so values display as bare literals.
  platform::showsPrec(11, x, out);
  return out;
}
std::string errorText(const std::function<void()>& f) {
  try {
    f();
  } catch (const platform::ErrorCall& e) {
    return platform::toUtf8(e.message());
  }
  // A plain sentinel makes a missing throw show up as a text mismatch. Exceptions of other types
  // pass through to the test framework.
  return "no error";
}

TEST(PlatformStringDisplay, StringsAreLiteralsOfOneCharacterPerUnit) {
  struct Case {
    ShortByteString raw;
    String posix;
  };
  // The `\&` separates an escape from a character that would extend it: 0xC8 is `\200`, and a
  // following `1` would otherwise read as `\2001`; likewise `\SO` before `H` would read as `\SOH`.
  const Case cases[] = {
      {bytes({}), U"\"\""},
      {bytes({0xC8, 0x31}), U"\"\\200\\&1\""},
      {bytes({0x00}), U"\"\\NUL\""},
      {bytes({0x0E, 'H'}), U"\"\\SO\\&H\""},
      {bytes({'"', '\\', 0x7F, 0x07}), U"\"\\\"\\\\\\DEL\\a\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shown(PS(c.raw)), c.posix);
    EXPECT_EQ(shown(OsString{PS(c.raw)}), c.posix);
  }
  EXPECT_EQ(shown(WS(bytes({}))), U"\"\"");
  EXPECT_EQ(shown(WS(bytes({0x41, 0x00}))), U"\"A\"");
  // Low byte first, 00 D8 is unit 0xD800, or 55296. A lone surrogate is shown as a numeric escape,
  // not rejected.
  EXPECT_EQ(shown(WS(bytes({0x00, 0xD8}))), U"\"\\55296\"");
  EXPECT_EQ(shown(PW(0xFF)), U"255");
  EXPECT_EQ(shown(WW(0x2F)), U"47");
  EXPECT_EQ(shown(OsChar{PW(0x2F)}), U"47");
  String list;
  platform::Show<PosixString>::showList(std::vector<PosixString>{PS(bytes({'a'})), PS(bytes({}))}, list);
  EXPECT_EQ(list, U"[\"a\",\"\"]");
}

TEST(PlatformStringDisplay, OddWindowsStringsStopOnlyWhenDisplayed) {
  WindowsString odd = WS(bytes({1, 2, 3}));
  EXPECT_EQ(errorText([&] { shown(odd); }), "Uneven number of bytes: 3. This is not a Word16 bytestream.");
  // Equality, order and concatenation accept it.
  EXPECT_EQ(odd, WS(bytes({1, 2, 3})));
  EXPECT_LT(odd, WS(bytes({1, 2, 4})));
  // Joining works on bytes, 3 + 3 = 6, with no check of either operand.
  EXPECT_EQ(platform::sappend(odd, odd).getWindowsString.size(), 6u);
}

TEST(PlatformStringOrder, RawByteOrderShorterFirst) {
  auto p = [](std::string_view s) { return PS(ShortByteString::pack(s)); };
  EXPECT_LT(p("ab"), p("abc"));
  EXPECT_LT(p("abc"), p("abd"));
  EXPECT_GT(p("b"), p("abc"));
  EXPECT_LT(PS(bytes({0x00})), PS(bytes({0x01})));
  // This pair would compare the other way if bytes were taken as signed.
  EXPECT_LT(PS(bytes({0x7F})), PS(bytes({0x80})));
  // Windows strings order by raw bytes, units by value.
  EXPECT_LT(WS(bytes({0x00, 0x01})), WS(bytes({0xFF, 0x00})));
  // The same two units as above in the opposite order: as little-endian bytes 00 01 sorts before
  // FF 00, but by value 256 exceeds 255.
  EXPECT_GT(WW(0x0100), WW(0x00FF));
  EXPECT_NE(PS(bytes({1})), PS(bytes({1, 0})));
}

TEST(PlatformStringConcatenation, RepetitionAndFolds) {
  OsString ab{PS(ShortByteString::pack("ab"))};
  EXPECT_EQ(platform::stimes(3, ab), (OsString{PS(ShortByteString::pack("ababab"))}));
  EXPECT_EQ(platform::stimes(1, ab), ab);
  // Zero repetitions is an error, although folding an empty list below gives the empty string.
  EXPECT_THROW(platform::stimes(0, ab), platform::ErrorCall);
  std::vector<OsString> abc = {OsString{PS(bytes({'a'}))}, OsString{PS(bytes({'b'}))}, OsString{PS(bytes({'c'}))}};
  EXPECT_EQ(platform::mconcat(abc), (OsString{PS(ShortByteString::pack("abc"))}));
  EXPECT_EQ(platform::mconcat(std::vector<OsString>{}), OsString{});
  platform::NonEmpty<OsString> ne{abc[0], {abc[1], abc[2]}};
  EXPECT_EQ(platform::Semigroup<OsString>::sconcat(ne), (OsString{PS(ShortByteString::pack("abc"))}));
}

TEST(PlatformStringLift, RebuildsTheBytesThroughThisModulesConstructors) {
  using namespace platform;
  Exp e = runQ(lift(OsString{PS(ShortByteString::pack("a/b"))}));
  EXPECT_EQ(toUtf8(showSyntax(e)),
            "SigE (AppE (ConE System.OsString.Internal.Types.Hidden.OsString) (AppE (ConE "
            "System.OsString.Internal.Types.Hidden.PosixString) (AppE (VarE Data.ByteString.Short.pack) (ListE "
            "[LitE (IntegerL 97),LitE (IntegerL 47),LitE (IntegerL 98)])))) (ConT "
            "System.OsString.Internal.Types.Hidden.OsString)");
  const auto* sig = std::get_if<SigE>(&e.node());
  ASSERT_NE(sig, nullptr);
  const auto* con = std::get_if<ConT>(&sig->type.node());
  ASSERT_NE(con, nullptr);
  // The package name does not appear in the printed syntax, so it is read from the type's name
  // node.
  EXPECT_EQ(con->name.pkgName(), U"routel");
  // A Windows string also lifts as bytes: unit 0x0061 becomes 97 then 0, not one literal.
  Exp w = runQ(lift(WS(bytes({0x61, 0x00}))));
  EXPECT_NE(toUtf8(showSyntax(w)).find("[LitE (IntegerL 97),LitE (IntegerL 0)]"), std::string::npos);
  EXPECT_EQ(runQ(liftTyped(PS(bytes({7})))).unType, runQ(lift(PS(bytes({7})))));
  EXPECT_EQ(toUtf8(showSyntax(runQ(lift(ByteString::pack({1, 2}))))),
            "AppE (VarE Data.ByteString.pack) (ListE [LitE (IntegerL 1),LitE (IntegerL 2)])");
}

}  // namespace

namespace {
TEST(PlatformStringDeclarations, TypeRepresentationsUnderTheirOwnNames) {
  using namespace platform;
  EXPECT_EQ(toUtf8(showTypeRep(typeRep<WindowsString>())), "WindowsString");
  EXPECT_EQ(toUtf8(showTypeRep(typeRep<OsChar>())), "OsChar");
  EXPECT_TRUE(Declare<PosixString>::value.isNewtype);
  EXPECT_NE(typeRep<PosixString>(), typeRep<WindowsString>());
  EXPECT_EQ(typeRepTyCon(typeRep<WindowsString>()).tyConModule(), "System.OsString.Internal.Types.Hidden");
}
}  // namespace
