// Drives: splitting, joining and testing, under all four rule sets; the Windows readers.
#include "path_support.hpp"

namespace pathtest {
namespace {

// An empty fixture: the type parameter carries what varies. TYPED_TEST compiles each body once per
// entry of RuleSets, so one table serves them all; R::P is the path type and R::windows picks the
// expected values.
template <class R>
class PathDrives : public ::testing::Test {};
TYPED_TEST_SUITE(PathDrives, RuleSets, RuleSetNames);

TYPED_TEST(PathDrives, SplitDriveKeepsEveryUnitAndFindsTheRuleSetsDrive) {
  using R = TypeParam;
  using P = typename R::P;
  const std::vector<std::pair<const char*, Pair>> windows = {
      {"C:\\foo", {"C:\\", "foo"}},
      {"c:/\\\\foo", {"c:/\\\\", "foo"}},
      {"C:foo", {"C:", "foo"}},
      {"C:", {"C:", ""}},
      {"1:\\foo", {"", "1:\\foo"}},
      {"\\\\shared\\test", {"\\\\shared\\", "test"}},
      {"//server//share/x", {"//server//", "share/x"}},
      {"\\\\shared", {"\\\\shared", ""}},
      {"\\\\", {"\\\\", ""}},
      {"\\\\?\\UNC\\shared\\file", {"\\\\?\\UNC\\shared\\", "file"}},
      {"\\\\?\\unc\\shared\\file", {"\\\\?\\unc\\shared\\", "file"}},
      {"\\\\?\\UNC\\", {"\\\\?\\UNC\\", ""}},
      {"\\\\?\\UNCshared\\file", {"\\\\?\\", "UNCshared\\file"}},
      {"\\\\?\\UNC", {"\\\\?\\", "UNC"}},
      {"\\\\?\\d:\\file", {"\\\\?\\d:\\", "file"}},
      {"\\\\?\\d:file", {"\\\\?\\d:", "file"}},
      {"//?/C:/x", {"//?/C:/", "x"}},
      {"\\\\?\\", {"\\\\?\\", ""}},
      {"/d", {"", "/d"}},
      {"\\foo", {"", "\\foo"}},
      {"", {"", ""}},
  };
  // Under POSIX the drive is just the run of leading slashes. Letters, colons and backslashes are
  // ordinary characters, so c:\x has no drive.
  const std::vector<std::pair<const char*, Pair>> posix = {
      {"/foo", {"/", "foo"}}, {"//foo", {"//", "foo"}}, {"///", {"///", ""}},
      {"foo", {"", "foo"}},   {"c:\\x", {"", "c:\\x"}}, {"", {"", ""}},
  };
  // Both tables have the same type, so the conditional yields a reference to one of them and the
  // loop copies nothing. The three shorter functions are held to the halves of the same row, which
  // keeps them in step with splitDrive.
  for (const auto& [in, want] : R::windows ? windows : posix) {
    P p = mk<P>(in);
    EXPECT_EQ(PATH_CALL(R, splitDrive, p), want) << in;
    EXPECT_EQ(PATH_CALL(R, takeDrive, p), want.first) << in;
    EXPECT_EQ(PATH_CALL(R, dropDrive, p), want.second) << in;
    EXPECT_EQ(PATH_CALL(R, hasDrive, p), !want.first.empty()) << in;
  }
}

TYPED_TEST(PathDrives, JoinDriveAddsThePreferredSeparatorOnlyWhereNeeded) {
  using R = TypeParam;
  using P = typename R::P;
  // Mind the column order: Windows comes before POSIX here, while the Both values and the combine
  // table put POSIX first. On Windows nothing goes between C: and foo, because C:\foo would be a
  // different path; 1: is no drive letter, so it gets the separator. An empty side returns the
  // other side unchanged.
  const std::vector<std::tuple<const char*, const char*, const char*, const char*>> cases = {
      // a, b, Windows, POSIX
      {"C:", "foo", "C:foo", "C:/foo"},
      {"C:\\", "foo", "C:\\foo", "C:\\/foo"},
      {"C:/", "foo", "C:/foo", "C:/foo"},
      {"\\\\shared", "test", "\\\\shared\\test", "\\\\shared/test"},
      {"1:", "x", "1:\\x", "1:/x"},
      {"a", "b", "a\\b", "a/b"},
      {"", "b", "b", "b"},
      {"a", "", "a", "a"},
      {"", "", "", ""},
  };
  for (const auto& [a, b, win, pos] : cases)
    EXPECT_EQ(PATH_CALL(R, joinDrive, mk<P>(a), mk<P>(b)), R::windows ? win : pos) << a << " " << b;
}

TYPED_TEST(PathDrives, IsDriveIsRelativeDrive) {
  using R = TypeParam;
  using P = typename R::P;
  // In a Both value the first entry is for POSIX, the second for Windows, and std::nullopt means
  // the row states nothing for that rule set. A path is a drive when it has one and nothing
  // follows: C:\x leaves x over, and the empty path has no drive at all.
  const std::vector<std::pair<const char*, Both<bool>>> isDrive = {
      {"C:", {std::nullopt, true}},          {"C:\\", {std::nullopt, true}},
      {"\\\\shared", {std::nullopt, true}},  {"\\\\shared\\", {std::nullopt, true}},
      {"\\\\?\\C:", {std::nullopt, true}},   {"\\\\?\\UNC\\shared\\", {std::nullopt, true}},
      {"C:\\x", {std::nullopt, false}},      {"\\\\shared\\share", {std::nullopt, false}},
      {"/", {true, std::nullopt}},           {"//", {true, std::nullopt}},
      {"/x", {false, std::nullopt}},         {"x", all(false)},
      {"", all(false)},
  };
  for (const auto& [in, want] : isDrive) {
    // Rows without an expectation must be skipped before the dereference below, which is undefined
    // on an empty optional.
    if (pick(R::windows, want)) {
      EXPECT_EQ(PATH_CALL(R, isDrive, mk<P>(in)), *pick(R::windows, want)) << in;
    }
  }
  const std::vector<std::pair<const char*, Both<bool>>> hasDrive = {
      {"C:foo", {std::nullopt, true}}, {"\\foo", {std::nullopt, false}}, {"/x", {true, std::nullopt}},
      {"x", all(false)},
  };
  for (const auto& [in, want] : hasDrive) {
    if (pick(R::windows, want)) {
      EXPECT_EQ(PATH_CALL(R, hasDrive, mk<P>(in)), *pick(R::windows, want)) << in;
    }
  }
  // These results hold for a letter and colon with no separator next, under POSIX too. Only c:\x
  // differs: the backslash is a separator on Windows alone, so POSIX still calls the path
  // relative.
  const std::vector<std::pair<const char*, Both<bool>>> relative = {
      {"c:", all(true)},    {"c:x", all(true)},  {"c:/x", all(false)},       {"c:\\x", {true, false}},
      {"/x", all(false)},   {"1:x", all(false)}, {"\\\\?\\c:x", all(false)}, {"", all(false)},
  };
  // No guard is needed while every row has a value for both sides; a row with std::nullopt would
  // need one.
  for (const auto& [in, want] : relative) EXPECT_EQ(PATH_CALL(R, isRelativeDrive, mk<P>(in)), *pick(R::windows, want)) << in;
}

// Typed by path type instead of rule set, since the readers exist for Windows rules only.
template <class P>
class PathWindowsReaders : public ::testing::Test {};
using WindowsTypes = ::testing::Types<String, WindowsString>;
TYPED_TEST_SUITE(PathWindowsReaders, WindowsTypes);

TYPED_TEST(PathWindowsReaders, EachReaderMatchesOnlyItsOwnForm) {
  using P = TypeParam;
  using Opt = std::optional<Pair>;
  // The lambdas turn each result into text, so the same literals serve both path types. Opt{}
  // stands for a reader that did not match.
  auto letter = [](const char* s) { return txt(routel::Windows::readDriveLetter(mk<P>(s))); };
  auto unc = [](const char* s) { return txt(routel::Windows::readDriveUNC(mk<P>(s))); };
  auto share = [](const char* s) { return txt(routel::Windows::readDriveShare(mk<P>(s))); };
  EXPECT_EQ(letter("C:\\/x"), (Opt{{"C:\\/", "x"}}));
  EXPECT_EQ(letter("C:x"), (Opt{{"C:", "x"}}));
  EXPECT_EQ(letter("\\\\x"), Opt{});
  EXPECT_EQ(letter("C"), Opt{});
  EXPECT_EQ(unc("\\\\?\\Unc\\srv\\\\share"), (Opt{{"\\\\?\\Unc\\srv\\\\", "share"}}));
  // The unc reader also takes the extended drive letter form, which the plain letter reader does
  // not cover.
  EXPECT_EQ(unc("\\\\?\\C:x"), (Opt{{"\\\\?\\C:", "x"}}));
  EXPECT_EQ(unc("\\\\?\\UNC"), Opt{});
  EXPECT_EQ(unc("\\\\?"), Opt{});
  EXPECT_EQ(share("\\/"), (Opt{{"\\/", ""}}));
  // Here ? is read as a share name, which is why the unc reader must be asked first.
  EXPECT_EQ(share("\\\\?\\UNC"), (Opt{{"\\\\?\\", "UNC"}}));
  EXPECT_EQ(share("\\x"), Opt{});
  EXPECT_EQ(txt(routel::Windows::readDriveShareName(mk<P>("srv\\/share"))), (Pair{"srv\\/", "share"}));
  EXPECT_EQ(txt(routel::Windows::readDriveShareName(mk<P>(""))), (Pair{"", ""}));
  // The leading separators of the second path move to the end of the first; those further in stay.
  EXPECT_EQ(txt(routel::Windows::addSlash(mk<P>("ab"), mk<P>("/\\cd/"))), (Pair{"ab/\\", "cd/"}));
}

TEST(PathDrivesWindows, JoinDriveIsNotTheInverseOfSplitDrive) {
  String d = U"C:";
  String r = U"\\\\x";
  String joined = routel::Windows::joinDrive(d, r);
  EXPECT_EQ(txt(joined), "C:\\\\x");
  EXPECT_EQ(txt(routel::Windows::splitDrive(joined)), (Pair{"C:\\\\", "x"}));
  auto [d2, r2] = routel::Windows::splitDrive(String(U"\\\\shared"));
  EXPECT_EQ(txt(routel::Windows::joinDrive(d2, r2)), "\\\\shared");
}

}  // namespace
}  // namespace pathtest
