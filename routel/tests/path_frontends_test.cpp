// The platform path front ends: OsPath under this platform's rules, the fixed rule sets
// over PosixString and WindowsString, `/` for combine, and the path literal quoters.
#include <platform/Language/Reflect/Q.hpp>
#include <routel/System/OsPath/Internal.hpp>
#include <routel/System/Routel.hpp>

#include "path_support.hpp"

namespace pathtest {
namespace {

using routel::OsPath;

// Builds each element with mk, one byte per char. The inputs are C strings, so a path with an
// embedded NUL would be cut short here and has to be built another way.
std::vector<OsPath> osPaths(std::initializer_list<const char*> xs) {
  std::vector<OsPath> r;
  for (const char* x : xs) r.push_back(mk<OsPath>(x));
  return r;
}

// Holds only where OsString wraps a PosixString, since the separator constants are compared with a
// PosixChar inside an OsChar.
TEST(PathFrontEnds, OsPathFollowsThePosixRules) {
  EXPECT_EQ(txt(routel::joinPath(std::vector<OsPath>{})), "");
  EXPECT_EQ(txt(routel::joinPath(osPaths({"a"}))), "a");
  EXPECT_EQ(txt(routel::joinPath(osPaths({"a", "b", "c"}))), "a/b/c");
  // A component that starts with a separator discards what came before it, so 'a' is lost and the
  // join restarts at '/b'.
  EXPECT_EQ(txt(routel::joinPath(osPaths({"a", "/b", "c"}))), "/b/c");
  EXPECT_EQ(txt(routel::splitDirectories(mk<OsPath>("/a/b/"))), (Strings{"/", "a", "b"}));
  // A bare name gets './' as its directory, so the two parts joined give './bob' and not the input
  // text.
  EXPECT_EQ(txt(routel::splitFileName(mk<OsPath>("bob"))), (Pair{"./", "bob"}));
  EXPECT_EQ(txt(routel::normalise(mk<OsPath>("//home/./x"))), "/home/x");
  EXPECT_EQ(txt(routel::makeValid(mk<OsPath>(""))), "_");
  // This one is an ASSERT because the next line indexes element 0, which must not happen on an
  // empty list.
  ASSERT_EQ(routel::ospath::pathSeparators.size(), 1u);
  EXPECT_EQ(routel::ospath::pathSeparators[0], routel::OsChar{routel::PosixChar{'/'}});
  EXPECT_EQ(routel::ospath::pathSeparator, routel::OsChar{routel::PosixChar{'/'}});
  EXPECT_TRUE(routel::isPathSeparator(routel::OsChar{routel::PosixChar{'/'}}));
  EXPECT_FALSE(routel::isPathSeparator(routel::OsChar{routel::PosixChar{'\\'}}));
  // The character-string names of this platform are the POSIX ones.
  EXPECT_EQ(routel::pathSeparator, U'/');
  // Under POSIX rules 'C:' is an ordinary name, so a separator goes in between. The same pair
  // under Windows rules gives 'C:x', as the test of operator/ shows.
  EXPECT_EQ(txt(routel::combine(String(U"C:"), String(U"x"))), "C:/x");
}

TEST(PathFrontEnds, FixedRuleSetsOverPlatformStrings) {
  std::vector<PosixString> ps = {mk<PosixString>("a"), mk<PosixString>("b"), mk<PosixString>("c")};
  EXPECT_EQ(txt(routel::Posix::joinPath(ps)), "a/b/c");
  std::vector<WindowsString> ws = {mk<WindowsString>("a"), mk<WindowsString>("b"), mk<WindowsString>("c")};
  EXPECT_EQ(txt(routel::Windows::joinPath(ws)), "a\\b\\c");
  // The directory made up for a bare name is './' with a forward slash under Windows rules too.
  EXPECT_EQ(txt(routel::Windows::splitFileName(mk<WindowsString>("x"))), (Pair{"./", "x"}));
  // Each part keeps the separator that followed it, spelled as in the input: the drive ends in a
  // backslash and 'a/' keeps its slash.
  EXPECT_EQ(txt(routel::Windows::splitPath(mk<WindowsString>("C:\\a/b"))), (Strings{"C:\\", "a/", "b"}));
}

TEST(PathFrontEnds, SlashIsCombineUnderEachTypesRules) {
  EXPECT_EQ(txt(mk<OsPath>("/usr") / mk<OsPath>("bin")), "/usr/bin");
  EXPECT_EQ(txt(mk<PosixString>("C:") / mk<PosixString>("x")), "C:/x");
  EXPECT_EQ(txt(mk<WindowsString>("C:") / mk<WindowsString>("x")), "C:x");
  // A right-hand side that starts with a separator replaces the left one whole, so even the drive
  // 'C:' is gone from the result.
  EXPECT_EQ(txt(mk<WindowsString>("C:\\foo") / mk<WindowsString>("\\bar")), "\\bar");
  {
    using routel::Posix::operator/;
    // A character string does not say which rules it follows, so the using-declaration in this
    // block picks them. Separate blocks keep the two operators from being visible at once.
    EXPECT_EQ(txt(String(U"a") / String(U"b")), "a/b");
  }
  {
    using routel::Windows::operator/;
    EXPECT_EQ(txt(String(U"a") / String(U"b")), "a\\b");
  }
}

// Position 0 is an expression, 1 a pattern, 2 a type and any other value a declaration. Building
// the quotation and running it both sit inside the try, so a QFail from either step comes back as
// its message. Other exceptions pass through to the test.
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
  // Reached when nothing was thrown, so a test that expects a failure message shows 'accepted' as
  // the actual value.
  return "accepted";
}

// A valid literal must give the same expression as lifting the path itself. In a failure message
// units outside printable ASCII appear as decimal escapes: U+00E9 is 0xC3 0xA9 in UTF-8, hence 195
// and 169.
TEST(PathLiterals, ValidPathsLiftAndInvalidOnesFailWithTheirPrintedUnits) {
  using platform::lift;
  using platform::runQ;
  EXPECT_EQ(runQ(routel::osp().quoteExp(U"/usr/bin")), runQ(lift(mk<OsPath>("/usr/bin"))));
  EXPECT_EQ(quoteFailure(routel::osp(), 0, U""), "routel not valid: \"\"");
  // The length is given because a string built from the pointer alone would end at the NUL.
  EXPECT_EQ(quoteFailure(routel::osp(), 0, String(U"a\0b", 3)), "routel not valid: \"a\\NULb\"");
  // The message shows the encoded bytes.
  EXPECT_EQ(quoteFailure(routel::osp(), 0, String(U"\u00E9\0", 2)), "routel not valid: \"\\195\\169\\NUL\"");
  EXPECT_EQ(quoteFailure(routel::Posix::ospath::pstr(), 0, U""), "routel not valid: \"\"");
  EXPECT_EQ(runQ(routel::Posix::ospath::pstr().quoteExp(U"a*b")), runQ(lift(mk<PosixString>("a*b"))));
  EXPECT_EQ(quoteFailure(routel::Windows::ospath::pstr(), 0, U"a*b"), "routel not valid: \"a*b\"");
  // The colon after the drive letter is fine, but the second one makes the path invalid. The
  // message doubles the backslash.
  EXPECT_EQ(quoteFailure(routel::Windows::ospath::pstr(), 0, U"C:\\a:b"), "routel not valid: \"C:\\\\a:b\"");
  EXPECT_EQ(runQ(routel::Windows::ospath::pstr().quoteExp(U"C:\\Windows")), runQ(lift(mk<WindowsString>("C:\\Windows"))));
  // The path has 10 characters and each takes one 16-bit unit, so 20 bytes are stored.
  EXPECT_EQ(mk<WindowsString>("C:\\Windows").getWindowsString.size(), 20u);
}

TEST(PathLiterals, EncodingFailsBeforeValidityAndOnlyExpressionsAreAllowed) {
  const platform::QuasiQuoter quoters[] = {routel::osp(), routel::Posix::ospath::pstr(), routel::Windows::ospath::pstr()};
  for (const auto& q : quoters) {
    // A lone surrogate has no encoding, so the failure comes before any check of the path. Finding
    // the text at index 0 with rfind limited to 0 is a prefix test, which leaves the rest of the
    // message open.
    EXPECT_EQ(quoteFailure(q, 0, String{char32_t(0xD800)}).rfind("Cannot decode input: ", 0), 0u);
    // The text 'a' is a valid path under each rule set, so these three refusals can only come from
    // the position.
    EXPECT_EQ(quoteFailure(q, 1, U"a"), "illegal QuasiQuote (allowed as expression only, used as a pattern)");
    EXPECT_EQ(quoteFailure(q, 2, U"a"), "illegal QuasiQuote (allowed as expression only, used as a type)");
    EXPECT_EQ(quoteFailure(q, 3, U"a"), "illegal QuasiQuote (allowed as expression only, used as a declaration)");
  }
}

}  // namespace
}  // namespace pathtest
