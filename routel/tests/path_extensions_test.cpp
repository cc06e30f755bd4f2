// Extensions and base names, under all four rule sets.
#include "path_support.hpp"

namespace pathtest {
namespace {

template <class R>
class PathExtensions : public ::testing::Test {};
TYPED_TEST_SUITE(PathExtensions, RuleSets, RuleSetNames);

TYPED_TEST(PathExtensions, SplitExtensionCutsAtTheLastDotOfTheFileName) {
  using R = TypeParam;
  using P = typename R::P;
  // The extension keeps its dot, so the halves concatenate to the input. A dot before the last
  // separator does not count, which makes doc.d\readme differ: POSIX sees one file name, Windows
  // sees a directory doc.d. On Windows \\host.lan is all drive and has no file name, hence no
  // extension.
  const std::vector<std::pair<const char*, Both<Pair>>> cases = {
      {"notes/report.txt", all(Pair{"notes/report", ".txt"})},
      {"Makefile", all(Pair{"Makefile", ""})},
      {"src.old/main", all(Pair{"src.old/main", ""})},
      {"src.old/main.c", all(Pair{"src.old/main", ".c"})},
      {"backup.tar.gz.part", all(Pair{"backup.tar.gz", ".part"})},
      {"logs/app.d/", all(Pair{"logs/app.d/", ""})},
      {"home/.profile", all(Pair{"home/", ".profile"})},
      {"memo.", all(Pair{"memo", "."})},
      {".", all(Pair{"", "."})},
      {"doc.d\\readme", {Pair{"doc", ".d\\readme"}, Pair{"doc.d\\readme", ""}}},
      {"\\\\host.lan", {Pair{"\\\\host", ".lan"}, Pair{"\\\\host.lan", ""}}},
      {"D:.cfg", {std::nullopt, Pair{"D:", ".cfg"}}},
  };
  for (const auto& [in, want] : cases) {
    // Skips a row with no expectation for this rule set; the lines below dereference without
    // checking again.
    if (!pick(R::windows, want)) continue;
    P p = mk<P>(in);
    EXPECT_EQ(PATH_CALL(R, splitExtension, p), *pick(R::windows, want)) << in;
    EXPECT_EQ(PATH_CALL(R, takeExtension, p), pick(R::windows, want)->second) << in;
    EXPECT_EQ(PATH_CALL(R, dropExtension, p), pick(R::windows, want)->first) << in;
  }
}

TYPED_TEST(PathExtensions, BaseNamesAndHasExtension) {
  using R = TypeParam;
  using P = typename R::P;
  // The base name is the file name without its last extension only: archive.tar.xz gives
  // archive.tar. A file name that starts with its only dot, such as .profile, is all extension and
  // leaves an empty base name.
  const std::vector<std::pair<const char*, Both<std::string>>> baseNames = {
      {"home/.profile", all<std::string>("")}, {"img/photo.jpeg", all<std::string>("photo")},
      {"archive.tar.xz", all<std::string>("archive.tar")}, {"README", all<std::string>("README")},
      {"", all<std::string>("")}, {"img/", all<std::string>("")}, {"D:", {std::nullopt, ""}},
  };
  for (const auto& [in, want] : baseNames)
    if (pick(R::windows, want)) {
      EXPECT_EQ(PATH_CALL(R, takeBaseName, mk<P>(in)), *pick(R::windows, want)) << in;
    }
  // A lone trailing dot counts as an extension, so memo. gives true.
  const std::vector<std::pair<const char*, Both<bool>>> has = {
      {"\\\\host.lan", {true, false}}, {"src/main.c", all(true)}, {"src.old/main", all(false)},
      {"memo.", all(true)}, {".profile", all(true)}, {"", all(false)},
  };
  for (const auto& [in, want] : has)
    EXPECT_EQ(PATH_CALL(R, hasExtension, mk<P>(in)), *pick(R::windows, want)) << in;
}

// One row for a function of two paths. The pointers refer to string literals, so rows can be
// copied freely.
struct TwoArgs {
  const char* a;
  const char* b;
  Both<std::string> want;
};

TYPED_TEST(PathExtensions, AddAndReplaceExtensions) {
  using R = TypeParam;
  using P = typename R::P;
  // A dot is supplied only if the extension does not begin with one, and an existing dot is never
  // merged: photo. and .jpeg give photo..jpeg. An empty extension adds nothing. On Windows a bare
  // \\host first gets a separator, since \\host.cfg would name another host; D: needs none.
  const std::vector<TwoArgs> add = {
      {"photo", "", all<std::string>("photo")},
      {"photo", "jpeg", all<std::string>("photo.jpeg")},
      {"photo", ".jpeg", all<std::string>("photo.jpeg")},
      {"photo.", ".jpeg", all<std::string>("photo..jpeg")},
      {"photo", "..", all<std::string>("photo..")},
      {"", "cfg", all<std::string>(".cfg")},
      {"/", "cfg", all<std::string>("/.cfg")},
      {"D:", "cfg", {"D:.cfg", "D:.cfg"}},
      {"D:\\", "cfg", {std::nullopt, "D:\\.cfg"}},
      {"\\\\host", "cfg", {"\\\\host.cfg", "\\\\host\\.cfg"}},
      {"\\\\?\\D:", "cfg", {std::nullopt, "\\\\?\\D:\\.cfg"}},
  };
  for (const auto& c : add)
    if (pick(R::windows, c.want)) {
      EXPECT_EQ(PATH_CALL(R, addExtension, mk<P>(c.a), mk<P>(c.b)), *pick(R::windows, c.want)) << c.a << " " << c.b;
    }
  // Only the last extension goes before the new one is added: archive.tar.gz becomes archive.tar,
  // then archive.tar.bz2. An empty replacement just drops it.
  const std::vector<TwoArgs> replace = {
      {"photo.png", ".jpeg", all<std::string>("photo.jpeg")},
      {"photo.png", "jpeg", all<std::string>("photo.jpeg")},
      {"photo.png", "", all<std::string>("photo")},
      {"archive.tar.gz", "bz2", all<std::string>("archive.tar.bz2")},
  };
  for (const auto& c : replace)
    EXPECT_EQ(PATH_CALL(R, replaceExtension, mk<P>(c.a), mk<P>(c.b)), *pick(R::windows, c.want)) << c.a;
  // The plural form drops from the first dot, so archive.tar.gz is cut to archive before .zip is
  // added.
  EXPECT_EQ(PATH_CALL(R, replaceExtensions, mk<P>("archive.tar.gz"), mk<P>("zip")), "archive.zip");
}

TYPED_TEST(PathExtensions, SplitExtensionsTakesEverythingFromTheFirstDotOfTheFileName) {
  using R = TypeParam;
  using P = typename R::P;
  // The first dot is looked for in the file name alone; the one in rel.d is passed over. In x..y
  // both dots go to the extension.
  const std::vector<std::pair<const char*, Pair>> cases = {
      {"archive.tar.gz", {"archive", ".tar.gz"}},
      {"rel.d/archive.tar.gz", {"rel.d/archive", ".tar.gz"}},
      {"x..y", {"x", "..y"}},
      {"home/.profile", {"home/", ".profile"}},
      {"plain", {"plain", ""}},
  };
  for (const auto& [in, want] : cases) {
    EXPECT_EQ(PATH_CALL(R, splitExtensions, mk<P>(in)), want) << in;
    EXPECT_EQ(PATH_CALL(R, dropExtensions, mk<P>(in)), want.first) << in;
    EXPECT_EQ(PATH_CALL(R, takeExtensions, mk<P>(in)), want.second) << in;
  }
}

TYPED_TEST(PathExtensions, IsExtensionOfAndStripExtensionCompareUnitsExactly) {
  using R = TypeParam;
  using P = typename R::P;
  // A missing leading dot is supplied before comparing, so ar.gz is tested as .ar.gz and fails
  // although the text ends in ar.gz. By the same rule an empty extension means a lone dot: it
  // matches memo. but not memo.txt. Case matters.
  const std::vector<std::tuple<const char*, const char*, bool>> of = {
      {"gz", "pkg/archive.tar.gz", true},  {".gz", "pkg/archive.tar.gz", true}, {"tar.gz", "pkg/archive.tar.gz", true},
      {"ar.gz", "pkg/archive.tar.gz", false}, {"png", "img/photo.pngx", false}, {"", "memo.", true},
      {"", "memo.txt", false},             {"TXT", "notes.txt", false},
  };
  for (const auto& [e, p, want] : of) EXPECT_EQ(PATH_CALL(R, isExtensionOf, mk<P>(e), mk<P>(p)), want) << e << " " << p;
  using Opt = std::optional<std::string>;
  // Here std::nullopt is an expected result, no match, and not a row to skip. An empty extension
  // strips nothing and returns the path whole, unlike in isExtensionOf, where it stands for a dot.
  // archivegz fails because the supplied dot is not in the path.
  const std::vector<std::tuple<const char*, const char*, Opt>> strip = {
      {"tar.gz", "archive.old.tar.gz", "archive.old"},
      {"tar.bz2", "archive.old.tar.gz", std::nullopt},
      {"gz", "archivegz", std::nullopt},
      {"", "any/path", "any/path"},
      {".", "memo.", "memo"},
      // The suffix test strips across separators.
      {"c", "a/b.c", "a/b"},
      {"b/c", "a.b/c", "a"},
  };
  for (const auto& [e, p, want] : strip) EXPECT_EQ(PATH_CALL(R, stripExtension, mk<P>(e), mk<P>(p)), want) << e << " " << p;
}

TYPED_TEST(PathExtensions, ReplaceBaseNameKeepsTheLastExtension) {
  using R = TypeParam;
  using P = typename R::P;
  // Directory and last extension stay, and what lies between is replaced: in pkg/archive.tar.gz
  // the base name is archive.tar, so data gives pkg/data.gz. A path without a directory gains no
  // ./ in front, and D: is joined with no separator.
  const std::vector<TwoArgs> cases = {
      {"img/photo.jpeg", "cover", all<std::string>("img/cover.jpeg")},
      {"README", "LICENSE", all<std::string>("LICENSE")},
      {"pkg/archive.tar.gz", "data", all<std::string>("pkg/data.gz")},
      {"img/photo.jpeg", "", all<std::string>("img/.jpeg")},
      {"img/", "cover", all<std::string>("img/cover")},
      {"img/photo", "", all<std::string>("img/")},
      {"D:photo.jpeg", "cover", {std::nullopt, "D:cover.jpeg"}},
  };
  for (const auto& c : cases)
    if (pick(R::windows, c.want)) {
      EXPECT_EQ(PATH_CALL(R, replaceBaseName, mk<P>(c.a), mk<P>(c.b)), *pick(R::windows, c.want)) << c.a;
    }
}

// Windows paths are read as 16-bit units, and three bytes do not divide into them. The path is
// built outside the try block, so the test expects the failure from takeExtension and not from
// construction.
TEST(PathExtensionsWindowsUnits, OddByteCountStopsWithTheUnitLayersFailure) {
  WindowsString odd{platform::ShortByteString::pack(std::string_view("abc"))};
  try {
    routel::Windows::takeExtension(odd);
    // Reached only if the call returns. An exception of another type passes the handler below and
    // fails the test through the framework.
    ADD_FAILURE() << "no failure";
  } catch (const platform::ErrorCall& e) {
    EXPECT_EQ(txt(e.message()), "Uneven number of bytes: 3. This is not a Word16 bytestream.");
  }
}

}  // namespace
}  // namespace pathtest
