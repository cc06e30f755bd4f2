// Validity and repair, under all four rule sets.
#include "path_support.hpp"

namespace pathtest {
namespace {

// Carries only the rule-set tag; the cases live in one table that all four types share.
template <class R>
class PathValidity : public ::testing::Test {};
TYPED_TEST_SUITE(PathValidity, RuleSets, RuleSetNames);

// The path is a std::string so that it can hold a NUL. Only the Windows repair is listed, as the
// test works out the POSIX one.
struct ValidCase {
  std::string path;
  bool posixValid;
  bool windowsValid;
  const char* windowsRepair;  // nullptr: unchanged
};

// Rows with a NUL use the s suffix, which keeps the full literal length. Repair swaps a bad
// character for '_', and puts '_' after a reserved name but before its extension: 'CON .log'
// becomes 'CON _.log'. A drive that lacks something is completed, so '\\?\C:' gains a backslash
// and '\\' becomes '\\drive'.
const std::vector<ValidCase>& validCases() {
  using namespace std::string_literals;
  static const std::vector<ValidCase> rows = {
      {"", false, false, "_"},
      {"a\0b"s, false, false, "a_b"},
      {"notes.txt", true, true, nullptr},
      {"C:\\docs\\a<b>.txt", true, false, "C:\\docs\\a_b_.txt"},
      {"C:\\docs\\what?", true, false, "C:\\docs\\what_"},
      {"C:\\a\tb", true, false, "C:\\a_b"},
      {"C:\\a\x7F", true, true, nullptr},
      {"x:y:z", true, false, "x:y_z"},
      {"C:", true, true, nullptr},
      {"C:\\", true, true, nullptr},
      {"C:\\CON", true, false, "C:\\CON_"},
      {"C:\\dev\\con.txt", true, false, "C:\\dev\\con_.txt"},
      {"C:\\CON .log", true, false, "C:\\CON _.log"},
      {"C:\\aux\\file", true, false, "C:\\aux_\\file"},
      {"C:\\CON\\", true, false, "C:\\CON_\\"},
      {"C:CON", true, false, "C:CON_"},
      {"C:\\clock$.x", true, false, "C:\\clock$_.x"},
      {"aux.tar.gz", true, false, "aux_.tar.gz"},
      {"C:\\COM0", true, true, nullptr},
      {"C:\\LPT10", true, true, nullptr},
      {"C:\\CONX", true, true, nullptr},
      {"C:\\ CON", true, true, nullptr},
      {"NUL", true, false, "NUL_"},
      {"\\\\", true, false, "\\\\drive"},
      {"\\\\\\foo", true, false, "\\\\drive"},
      {"//x", true, true, nullptr},
      {"\\\\host", true, true, nullptr},
      {"\\\\host\\CON", true, false, "\\\\host\\CON_"},
      {"\\\\?\\C:", true, false, "\\\\?\\C:\\"},
      {"\\\\?\\C:\\", true, true, nullptr},
      {"\\\\?\\UNC\\host", true, false, "\\\\?\\UNC\\host\\"},
      {"\\\\?\\UNC\\host\\share", true, true, nullptr},
      // A control unit in a server name is allowed; a NUL there is repaired like any other.
      {"\\\\h\x01st\\x", true, true, nullptr},
      {"\\\\h\0st\\x"s, false, false, "\\\\h_st\\x"},
      {"\\\\?\\UNC\\h\0\\x"s, false, false, "\\\\?\\UNC\\h_\\x"},
      {"C:\\a<b", true, false, "C:\\a_b"},
  };
  return rows;
}

TYPED_TEST(PathValidity, IsValidAndMakeValid) {
  using R = TypeParam;
  using P = typename R::P;
  for (const auto& c : validCases()) {
    P p = mk<P>(c.path);
    bool valid = PATH_CALL(R, isValid, p);
    std::string repaired = PATH_CALL(R, makeValid, p);
    if constexpr (R::windows) {
      EXPECT_EQ(valid, c.windowsValid) << c.path;
      // A null repair means the path must come back as it was.
      EXPECT_EQ(repaired, c.windowsRepair ? std::string(c.windowsRepair) : c.path) << c.path;
    } else {
      EXPECT_EQ(valid, c.posixValid) << c.path;
      // POSIX rules reject only the empty path and NULs among these rows, so the expected repair
      // follows from the input: '_' for an empty path, and '_' for each NUL otherwise.
      std::string want = c.path.empty() ? "_" : c.path;
      for (char& ch : want)
        if (ch == '\0') ch = '_';
      EXPECT_EQ(repaired, want) << c.path;
    }
    // The repair must itself be valid, which guards against one that removes one problem and
    // leaves another.
    EXPECT_TRUE(PATH_CALL(R, isValid, mk<P>(repaired))) << c.path;
  }
}

TEST(PathValidityWindows, ReservedNameKeys) {
  // The name is compared without regard to case, up to its first dot and without trailing spaces,
  // so 'CON .log' and 'con.tar.gz' both count as CON.
  for (const char* name : {"con", "Con.txt", "CON ", "CON .log", "con.tar.gz", "Clock$.x", "lpt9", "COM1.x.y"})
    EXPECT_FALSE(routel::Windows::isValid(mk<String>(name))) << name;
  // Near misses: a leading space counts, the digit must be 1 to 9 and a single one, and '.CON' has
  // nothing before its first dot.
  for (const char* name : {" CON", "CONX", "CON_", "COM0", "COM10", ".CON", "LPT", "LPT0"})
    EXPECT_TRUE(routel::Windows::isValid(mk<String>(name))) << name;
}

}  // namespace
}  // namespace pathtest
