// Separators and search paths, under all four rule sets.
#include <cstdlib>
#include <optional>

#include <platform/System/IO/Error.hpp>

#include "path_support.hpp"

namespace pathtest {
namespace {

// Carries the rule-set tag only. The tests that change PATH use a separate fixture.
template <class R>
class PathSearchPath : public ::testing::Test {};
TYPED_TEST_SUITE(PathSearchPath, RuleSets, RuleSetNames);

// One input with the entries expected from each family. An empty list means no entries at all,
// which differs from a list holding one empty string.
struct SearchCase {
  const char* input;
  Strings posix;
  Strings windows;
};

// Under POSIX rules an empty entry becomes '.', and quotes are plain characters. Under Windows
// rules empty entries are dropped and a pair of quotes around an entry is removed after dividing.
// So '"a;b"' is cut at the semicolon and each half keeps its single quote, while '""' leaves an
// empty entry.
TYPED_TEST(PathSearchPath, SplitsAtTheRuleSetsSeparatorAndHandlesEmptyAndQuotedEntries) {
  using R = TypeParam;
  using P = typename R::P;
  const std::vector<SearchCase> cases = {
      {"", {"."}, {}},
      {":", {".", "."}, {":"}},
      {";", {";"}, {}},
      {"/bin::/usr/bin", {"/bin", ".", "/usr/bin"}, {"/bin::/usr/bin"}},
      {"/bin:", {"/bin", "."}, {"/bin:"}},
      {"C:\\a;;D:\\b", {"C", "\\a;;D", "\\b"}, {"C:\\a", "D:\\b"}},
      {"\"C:\\x y\";z", {"\"C", "\\x y\";z"}, {"C:\\x y", "z"}},
      {"\"a b\":c", {"\"a b\"", "c"}, {"\"a b\":c"}},
      {"\"", {"\""}, {"\""}},
      {"\"\"", {"\"\""}, {""}},
      {"\"a", {"\"a"}, {"\"a"}},
      {"a\"", {"a\""}, {"a\""}},
      {"\"a\"b\"", {"\"a\"b\""}, {"a\"b"}},
      {"\"a;b\"", {"\"a;b\""}, {"\"a", "b\""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PATH_CALL(R, splitSearchPath, mk<P>(c.input)), R::windows ? c.windows : c.posix) << c.input;
  }
}

TEST(PathSeparators, ConstantsAndPredicatesOfEachRuleSet) {
  EXPECT_EQ(routel::Posix::pathSeparator, U'/');
  EXPECT_EQ(routel::Windows::pathSeparator, U'\\');
  EXPECT_EQ(routel::Posix::pathSeparators, U"/");
  // The order matters: the preferred separator comes first, and the unit version of this list is
  // checked by index below.
  EXPECT_EQ(routel::Windows::pathSeparators, U"\\/");
  EXPECT_EQ(routel::Posix::searchPathSeparator, U':');
  EXPECT_EQ(routel::Windows::searchPathSeparator, U';');
  EXPECT_EQ(routel::Posix::extSeparator, U'.');
  EXPECT_EQ(routel::Windows::extSeparator, U'.');
  EXPECT_FALSE(routel::Posix::isPathSeparator(U'\\'));
  EXPECT_TRUE(routel::Windows::isPathSeparator(U'\\'));
  EXPECT_TRUE(routel::Windows::isPathSeparator(U'/'));
  EXPECT_FALSE(routel::Windows::isSearchPathSeparator(U':'));
  EXPECT_TRUE(routel::Posix::isSearchPathSeparator(U':'));
  EXPECT_TRUE(routel::Windows::isExtSeparator(U'.'));
  // Units match by their code alone: a byte or unit that only shares low bits never does.
  EXPECT_TRUE(routel::Posix::isPathSeparator(routel::PosixChar{'/'}));
  // The low byte of 0x012F is 0x2F, the code of '/', so a comparison that cut the unit down to a
  // byte would match.
  EXPECT_FALSE(routel::Windows::isPathSeparator(routel::WindowsChar{0x012F}));
  // The low 16 bits of U+1005C are 0x005C, a backslash, which catches narrowing to one unit.
  EXPECT_FALSE(routel::Windows::isPathSeparator(U'\U0001005C'));
  EXPECT_EQ(routel::Windows::ospath::pathSeparators[0], routel::WindowsChar{'\\'});
  EXPECT_EQ(routel::Windows::ospath::pathSeparators[1], routel::WindowsChar{'/'});
  EXPECT_EQ(routel::Posix::ospath::searchPathSeparator, routel::PosixChar{':'});
}

TEST(PathSeparators, SearchPathUnitsOutsideAsciiNeverDivide) {
  // U+013A has the low byte of ':' and U+003B's code sits in the high byte of U+3B00.
  String s = U"a\u013Ab";
  EXPECT_EQ(routel::Posix::splitSearchPath(s).size(), 1u);
  // Read in pairs with the low byte first, these are the units 0x0061, 0x3B00 and 0x0062. Scanning
  // byte by byte would find a semicolon in the middle unit. The braces give a string of six chars,
  // zeros included.
  std::string bytes = {'a', 0, 0, ';', 'b', 0};
  WindowsString w{platform::ShortByteString::pack(std::string_view(bytes))};
  EXPECT_EQ(routel::Windows::splitSearchPath(w).size(), 1u);
}

// Sets PATH for one test and puts the old value back.
class PathEnvironment : public ::testing::Test {
 protected:
  // The value is copied because the pointer from getenv may go stale once a test calls setenv.
  void SetUp() override {
    const char* old = std::getenv("PATH");
    if (old) saved_ = old;
  }
  // Also runs after a failed assertion, so a changed PATH does not leak into later tests in the
  // process. A PATH that was unset is removed again, not set to empty, since the two behave
  // differently.
  void TearDown() override {
    if (saved_)
      setenv("PATH", saved_->c_str(), 1);
    else
      unsetenv("PATH");
  }
  // Empty when PATH was not set at all; an empty PATH is held as an empty string.
  std::optional<std::string> saved_;
};

// Both modules read the same variable when called, so each setenv must come before the calls it is
// meant for. An empty PATH is one '.' entry under POSIX rules and no entry under Windows rules.
TEST_F(PathEnvironment, GetSearchPathSplitsPathByEachModulesRules) {
  setenv("PATH", "/bin::/usr/bin", 1);
  EXPECT_EQ(txt(routel::Posix::getSearchPath()), (Strings{"/bin", ".", "/usr/bin"}));
  EXPECT_EQ(txt(routel::Windows::getSearchPath()), (Strings{"/bin::/usr/bin"}));
  setenv("PATH", "", 1);
  EXPECT_EQ(txt(routel::Posix::getSearchPath()), (Strings{"."}));
  EXPECT_EQ(txt(routel::Windows::getSearchPath()), (Strings{}));
}

// An unset PATH is an error under both rule sets, unlike an empty one, which gives a list.
TEST_F(PathEnvironment, GetSearchPathWithPathUnsetRaisesDoesNotExist) {
  unsetenv("PATH");
  for (int windows = 0; windows < 2; ++windows) {
    try {
      windows ? routel::Windows::getSearchPath() : routel::Posix::getSearchPath();
      // Reached only when the call returned normally, so a missing exception is reported and the
      // loop still tries the other rule set.
      ADD_FAILURE() << "no error";
    } catch (const platform::IOError& e) {
      EXPECT_TRUE(platform::isDoesNotExistError(e));
    }
  }
}

}  // namespace
}  // namespace pathtest
