// Normalisation, equality and relative paths, under all four rule sets.
#include "path_support.hpp"

namespace pathtest {
namespace {

// Empty on purpose: the fixture only carries the rule-set tag, which each test reads as TypeParam.
template <class R>
class PathNormalise : public ::testing::Test {};
TYPED_TEST_SUITE(PathNormalise, RuleSets, RuleSetNames);

using Row = std::pair<const char*, const char*>;

// Pairs of input and expected text. Runs of separators shrink to one and '.' components vanish,
// but a final '.' leaves its separator, so 'a/.' becomes 'a/'. A '..' stays, as in '/a/../c', and
// so does a backslash, which is a plain character here.
const std::vector<Row>& posixNormal() {
  static const std::vector<Row> rows = {
      {"", "."},           {".", "."},           {"./", "./"},
      {"./.", "./"},       {".//", "./"},        {"/", "/"},
      {"/./", "/"},        {"//home", "/home"},  {"///a//b", "/a/b"},
      {"a//b", "a/b"},     {"a/.", "a/"},        {"a/./b/.", "a/b/"},
      {"./bob/fred/", "bob/fred/"},              {"/a/../c", "/a/../c"},
      {"../bob/fred/", "../bob/fred/"},          {"a/b/../", "a/b/../"},
      {"/file/\\test////", "/file/\\test/"},
  };
  return rows;
}
// Slashes turn into backslashes and a leading drive letter becomes upper case, yet the letter in
// the long form '\\?\c:' keeps its case. Two leading separators survive because they start a
// share, while '/./' shrinks to one backslash. 'C:.\' becomes 'C:' and not 'C:\', since it names
// no root.
const std::vector<Row>& windowsNormal() {
  static const std::vector<Row> rows = {
      {"", "."},
      {".", "."},
      {"c:", "C:"},
      {"c:\\", "C:\\"},
      {"c:\\\\\\\\", "C:\\"},
      {"c:/file", "C:\\file"},
      {"c:\\file/bob\\", "C:\\file\\bob\\"},
      {"C:.\\", "C:"},
      {"c:foo/", "C:foo"},
      {"C:.\\a\\", "C:a"},
      {"c:\\a\\..\\b", "C:\\a\\..\\b"},
      {"a/b/", "a\\b\\"},
      {"a\\.\\b\\", "a\\b\\"},
      {"\\", "\\"},
      {"/./", "\\"},
      {"/file", "\\file"},
      {"//server/test", "\\\\server\\test"},
      {"\\\\server", "\\\\server"},
      {"//server//share/x", "\\\\server\\\\share\\x"},
      {"//", "\\\\"},
      {"\\\\?\\c:/foo", "\\\\?\\c:\\foo"},
      {"\\\\?\\unc/server/share", "\\\\?\\unc\\server\\share"},
      {"x\\c:\\y", "c:\\y"},
      {"c:\\Foo", "C:\\Foo"},
  };
  return rows;
}

TYPED_TEST(PathNormalise, NormaliseGivesTheCanonicalText) {
  using R = TypeParam;
  using P = typename R::P;
  // The two string types of a family share one table, so they must agree on every row.
  for (const auto& [in, want] : R::windows ? windowsNormal() : posixNormal()) {
    // The lambda keeps the result in its own string type, because PATH_CALL would turn it into
    // text and the second pass below needs a path.
    P once = [&] {
      if constexpr (R::windows) {
        return routel::Windows::normalise(mk<P>(in));
      } else {
        return routel::Posix::normalise(mk<P>(in));
      }
    }();
    EXPECT_EQ(txt(once), want) << in;
    // Normalising again changes nothing, except where an inner drive became the drive.
    std::string twice = PATH_CALL(R, normalise, once);
    // The first pass drops 'x' and leaves 'c:\y' with its small letter, as that was no drive in
    // the input. Now it is one, so the second pass gives 'C:\y'. The string_view makes this a
    // comparison of contents, not of pointers.
    if (std::string_view(in) == "x\\c:\\y") {
      EXPECT_EQ(twice, "C:\\y");
    } else {
      EXPECT_EQ(twice, want) << in;
    }
  }
}

TYPED_TEST(PathNormalise, EqualRoutelComparesNormalisedText) {
  using R = TypeParam;
  using P = typename R::P;
  // A trailing separator does not matter but case does. '/a/../c' differs from '/c' because '..'
  // is not resolved.
  const std::vector<std::tuple<const char*, const char*, bool>> posix = {
      {"foo", "foo/", true}, {"a/b", "a//b", true}, {"a/./b", "a/b", true},  {"./a", "a", true},
      {"a", "./a/", true},   {"", ".", true},       {"/", "//", true},        {"foo", "FOO", false},
      {"/a/../c", "/c", false},
  };
  // Case and the kind of slash are ignored, also in share names. 'C:' and 'C:/' stay different:
  // the first has no root after the drive.
  const std::vector<std::tuple<const char*, const char*, bool>> windows = {
      {"foo", "FOO", true},
      {"a/b", "a\\b", true},
      {"c:\\foo", "C:/FOO/", true},
      {"c:foo", "C:FOO\\", true},
      {"\\\\Server\\Share", "//server/share/", true},
      {"\\\\?\\c:\\x", "\\\\?\\C:\\x", true},
      {"C:", "C:/", false},
      {"/a/../c", "/c", false},
  };
  for (const auto& [a, b, want] : R::windows ? windows : posix) {
    EXPECT_EQ(PATH_CALL(R, equalRoutel, mk<P>(a), mk<P>(b)), want) << a << " " << b;
    // The swapped call checks that the answer does not depend on the order of the arguments.
    EXPECT_EQ(PATH_CALL(R, equalRoutel, mk<P>(b), mk<P>(a)), want) << b << " " << a;
  }
}

TYPED_TEST(PathNormalise, MakeRelativeGivesASuffixOfThePathOrThePathItself) {
  using R = TypeParam;
  using P = typename R::P;
  // Rows are root, path and result. The result is cut from the path as written, so '/a' with
  // '/a/./b' gives './b' and doubled separators stay. Equal paths give '.'. When the root does not
  // match, the whole path comes back: '/a/b' is no root of '/a/bc', as components must match
  // whole.
  const std::vector<std::tuple<const char*, const char*, const char*>> posix = {
      {"/directory", "/directory/file.ext", "file.ext"},
      {"/", "/a/b", "a/b"},
      {"/home/", "/home/bob/foo/bar", "bob/foo/bar"},
      {"/file/test", "/file/test/fred/", "fred/"},
      {"some/path", "some/path/a/b/c", "a/b/c"},
      {"/a/", "/a/b//c/", "b//c/"},
      {"/a", "/a/./b", "./b"},
      {"/", "/", "."},
      {"/a", "/a/", "."},
      {"/Home", "/home/bob", "/home/bob"},
      {"/fred", "bob", "bob"},
      {"/", "//a", "//a"},
      {"a/b", "a", "a"},
      {"/a/b", "/a/bc", "/a/bc"},
      {"", "a", "a"},
      {"./x", "x/y", "x/y"},
  };
  // Components match without regard to case, and the result keeps the spelling of the path.
  // Another drive, or a drive without a root such as 'C:Home\Bob' against 'C:\Home', gives the
  // path back unchanged. '//' is not under '/' because it opens a share.
  const std::vector<std::tuple<const char*, const char*, const char*>> windows = {
      {"C:\\Home", "c:\\home\\bob", "bob"},
      {"C:\\", "c:/x/y", "x/y"},
      {"C:\\Home", "c:/home/bob", "bob"},
      {"c:\\a", "c:/A/", "."},
      {"/Home", "/home/bob", "bob"},
      {"\\\\server\\share\\a", "\\\\SERVER\\share\\a\\b", "b"},
      {"C:\\Home", "D:\\Home\\Bob", "D:\\Home\\Bob"},
      {"C:\\Home", "C:Home\\Bob", "C:Home\\Bob"},
      {"/", "//", "//"},
  };
  for (const auto& [root, p, want] : R::windows ? windows : posix)
    EXPECT_EQ(PATH_CALL(R, makeRelative, mk<P>(root), mk<P>(p)), want) << root << " " << p;
}

TYPED_TEST(PathNormalise, IsRelativeAndIsAbsolute) {
  using R = TypeParam;
  using P = typename R::P;
  const std::vector<std::pair<const char*, bool>> posix = {
      {"a", true}, {"", true}, {"\\a", true}, {"C:\\a", true}, {"/a", false}, {"//", false},
  };
  // An absolute path needs a drive with a root, or a share. '\a' therefore counts as relative for
  // want of a drive, and 'C:a' for want of a separator after the drive.
  const std::vector<std::pair<const char*, bool>> windows = {
      {"a", true},       {"", true},     {"\\a", true},          {"/a", true},
      {"C:", true},      {"C:a", true},  {"C:\\a", false},       {"C:/", false},
      {"\\\\server\\x", false},          {"\\\\?\\C:\\", false}, {"//", false},
  };
  for (const auto& [in, want] : R::windows ? windows : posix) {
    EXPECT_EQ(PATH_CALL(R, isRelative, mk<P>(in)), want) << in;
    // The two predicates must be exact opposites, so one expected column serves both.
    EXPECT_EQ(PATH_CALL(R, isAbsolute, mk<P>(in)), !want) << in;
  }
}

TEST(PathNormaliseWindows, CaseFoldingIsPerCharacterForStringsAndPerUnitForWindowsStrings) {
  // U+10400 and its lower-case form U+10428.
  EXPECT_TRUE(routel::Windows::equalRoutel(String(U"\U00010400"), String(U"\U00010428")));
  // Builds a Windows string from raw 16-bit units, low byte first: 0x00C9 is stored as C9 00.
  // Unlike mk it can make surrogates and other units above 0xFF.
  auto units = [](std::initializer_list<std::uint16_t> us) {
    std::string bytes;
    for (auto u : us) {
      bytes.push_back(static_cast<char>(u & 0xFF));
      bytes.push_back(static_cast<char>(u >> 8));
    }
    return WindowsString{platform::ShortByteString::pack(std::string_view(bytes))};
  };
  // In UTF-16 the pair is D801 DC00 and D801 DC28. Folding looks at one unit at a time and leaves
  // surrogates alone, so DC00 and DC28 stay different, although the same characters compare equal
  // as character strings above.
  EXPECT_FALSE(routel::Windows::equalRoutel(units({0xD801, 0xDC00}), units({0xD801, 0xDC28})));
  // Within the Basic Multilingual Plane both fold alike.
  EXPECT_TRUE(routel::Windows::equalRoutel(units({0x00C9}), units({0x00E9})));
  EXPECT_TRUE(routel::Windows::equalRoutel(String(U"\u00C9"), String(U"\u00E9")));
  EXPECT_EQ(routel::Windows::toLower(routel::WindowsChar{0x00C9}), routel::WindowsChar{0x00E9});
  // Half of a surrogate pair has no case of its own, so it comes back unchanged.
  EXPECT_EQ(routel::Windows::toLower(routel::WindowsChar{0xD801}), routel::WindowsChar{0xD801});
  // A drive letter outside ASCII is no drive letter, so it is not upper-cased.
  EXPECT_EQ(txt(routel::Windows::normalise(String(U"\u00E9:x"))), "\xE9:x");
}

}  // namespace
}  // namespace pathtest
