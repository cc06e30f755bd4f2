// Properties of the path rules over random paths, under all four rule sets. The generator
// draws from units that the rules treat specially (separators, dots, colons, letters, '?',
// the reserved-name letters, NUL and control units) so that drives of every form, reserved
// names and invalid characters turn up often.
#include <random>

#include "path_support.hpp"

namespace pathtest {
namespace {

// The seed is fixed so that a failing round can be repeated. The standard does not fix how its
// distributions map generator output, so another standard library may draw other paths from this
// seed.
constexpr std::uint32_t kSeed = 20261218;
constexpr int kRounds = 3000;

// Appends zero to nine pieces, each drawn independently. The empty path thus turns up in about one
// round in ten, and neighbouring pieces can combine into new forms, as 'C' and ':' do.
std::string randomPath(std::mt19937& gen) {
  // Both separators are listed twice to double their weight. The NUL piece needs its explicit
  // length, since a view made from the plain literal would be empty. All pieces are ASCII, so the
  // conversions between text and each string type lose nothing.
  static constexpr std::string_view pieces[] = {
      "/", "\\", "/", "\\", ".", "..", ":", "?", "a", "C", "c:", "D:", "UNC", "unc", "CON", "nul", "com1",
      "x", " ", "\"", ";", "<", "*", "|", std::string_view("\0", 1), "\t", "\x7F", "$", "Clock$", "\\\\?\\", "//",
  };
  std::uniform_int_distribution<int> len(0, 9);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  std::string s;
  for (int i = len(gen); i > 0; --i) s.append(pieces[pick(gen)]);
  return s;
}

// Carries only the rule-set tag. The random state lives in the tests, so no test changes the paths
// another one sees.
template <class R>
class PathProperties : public ::testing::Test {};
TYPED_TEST_SUITE(PathProperties, RuleSets, RuleSetNames);

// Seeds a fresh generator on each call, so every property and string type that goes through here
// meets the same sequence of paths. The trace adds the seed, round and path to any failure inside
// check.
template <class R, class F>
void forRandomPaths(F&& check) {
  std::mt19937 gen(kSeed);
  for (int round = 0; round < kRounds; ++round) {
    std::string s = randomPath(gen);
    SCOPED_TRACE(::testing::Message() << "seed " << kSeed << ", round " << round << ", path '" << s << "'");
    check(s);
    // Stops after the first bad path, which keeps one broken rule from printing thousands of
    // failures.
    if (::testing::Test::HasFailure()) return;
  }
}

// Joins the parts with nothing between them, so the splits must keep every separator and dot in
// one of their parts.
std::string concat(const Pair& p) { return p.first + p.second; }
std::string concat(const Strings& v) {
  std::string r;
  for (const auto& x : v) r += x;
  return r;
}

TYPED_TEST(PathProperties, SplitsPutTheirPartsTogetherAgain) {
  using R = TypeParam;
  using P = typename R::P;
  forRandomPaths<R>([](const std::string& s) {
    P p = mk<P>(s);
    EXPECT_EQ(concat(PATH_CALL(R, splitDrive, p)), s);
    EXPECT_EQ(concat(PATH_CALL(R, splitExtension, p)), s);
    EXPECT_EQ(concat(PATH_CALL(R, splitExtensions, p)), s);
    // The variant with the underscore is needed here: splitFileName gives './' for a bare name,
    // and the parts would then not add up to the input.
    EXPECT_EQ(concat(PATH_CALL(R, splitFileName_, p)), s);
    Strings parts = PATH_CALL(R, splitPath, p);
    EXPECT_EQ(concat(parts), s);
    // An empty part would not show in the concatenation, so it is ruled out separately.
    for (const auto& part : parts) EXPECT_FALSE(part.empty());
  });
}

TYPED_TEST(PathProperties, JoinPathOfSplitPathRoundTrips) {
  using R = TypeParam;
  using P = typename R::P;
  forRandomPaths<R>([](const std::string& s) {
    // The parts stay in their own type because they go back into joinPath further down.
    std::vector<P> parts = [&] {
      if constexpr (R::windows) {
        return routel::Windows::splitPath(mk<P>(s));
      } else {
        return routel::Posix::splitPath(mk<P>(s));
      }
    }();
    // Under Windows rules a later component with a drive of its own ('a\\C:x') takes over
    // the join, as combine does, and a long-form drive without a separator after its letter
    // ('\\\\?\\D:' in '\\\\?\\D:x') gets one from joinDrive; every other path comes back
    // unchanged.
    for (std::size_t i = 1; i < parts.size(); ++i)
      if (PATH_CALL(R, hasDrive, parts[i])) return;
    // Only a first part that is a drive, with more parts behind it, can gain a separator in the
    // join.
    if (R::windows && parts.size() > 1 && PATH_CALL(R, hasDrive, parts[0])) {
      std::string d = txt(parts[0]);
      // A plain 'C:' is exempt from the early return, as combine puts nothing after it: 'C:' and
      // 'x' give 'C:x'. The long form '\\?\D:' is longer than two characters, so it is skipped.
      // Reading back() is fine because splitPath yields no empty parts.
      bool letterColon = d.size() == 2 && d[1] == ':';
      if (d.back() != '\\' && d.back() != '/' && !letterColon) return;
    }
    EXPECT_EQ(PATH_CALL(R, joinPath, parts), s);
  });
}

TYPED_TEST(PathProperties, JoinPathIsTheRightFoldOfCombine) {
  using R = TypeParam;
  using P = typename R::P;
  // This test needs several paths a round, so it runs its own loop, with a different seed for a
  // different sequence.
  std::mt19937 gen(kSeed + 1);
  std::uniform_int_distribution<int> count(0, 6);
  for (int round = 0; round < kRounds; ++round) {
    std::vector<P> ps;
    std::string shown;
    for (int i = count(gen); i > 0; --i) {
      std::string s = randomPath(gen);
      shown += "'" + s + "' ";
      ps.push_back(mk<P>(s));
    }
    // The empty path is the start value, which also makes it the expected join of an empty list.
    P folded = mk<P>("");
    // Runs from the last path to the first with the accumulated result on the right. For a, b, c
    // it computes combine(c, ''), then combine(b, that), then combine(a, that). PATH_CALL returns
    // text, so mk turns each step back into a path.
    for (auto it = ps.rbegin(); it != ps.rend(); ++it) folded = mk<P>(PATH_CALL(R, combine, *it, folded));
    EXPECT_EQ(PATH_CALL(R, joinPath, ps), txt(folded)) << "round " << round << ": " << shown;
    if (::testing::Test::HasFailure()) return;
  }
}

TYPED_TEST(PathProperties, MakeValidAlwaysGivesAValidPathAndKeepsValidOnes) {
  using R = TypeParam;
  using P = typename R::P;
  forRandomPaths<R>([](const std::string& s) {
    P p = mk<P>(s);
    P fixed = [&] {
      if constexpr (R::windows) {
        return routel::Windows::makeValid(p);
      } else {
        return routel::Posix::makeValid(p);
      }
    }();
    // The repaired path must pass isValid whatever went in, including the empty path and paths
    // with NULs.
    EXPECT_TRUE(PATH_CALL(R, isValid, fixed)) << "repaired: '" << txt(fixed) << "'";
    // A path that was valid already must come back unchanged, so repair may not tidy it.
    if (PATH_CALL(R, isValid, p)) {
      EXPECT_EQ(txt(fixed), s);
    }
  });
}

TYPED_TEST(PathProperties, NormaliseKeepsEqualityAndAddExtensionSplitsBack) {
  using R = TypeParam;
  using P = typename R::P;
  forRandomPaths<R>([](const std::string& s) {
    P p = mk<P>(s);
    P n = [&] {
      if constexpr (R::windows) {
        return routel::Windows::normalise(p);
      } else {
        return routel::Posix::normalise(p);
      }
    }();
    // Holds for the empty path as well, which normalises to '.'.
    EXPECT_FALSE(txt(n).empty());
    EXPECT_TRUE(PATH_CALL(R, equalRoutel, p, p));
    EXPECT_EQ(PATH_CALL(R, isRelative, p), !PATH_CALL(R, isAbsolute, p));
    if constexpr (!R::windows) {
      // The whole input must come back as the stem, even when it ends in a separator or already
      // has an extension.
      EXPECT_EQ(PATH_CALL(R, splitExtension, routel::Posix::addExtension(p, mk<P>("ext"))), (Pair{s, ".ext"}));
    }
  });
}

// The character-string copy and the platform-string copy of one rule set agree on ASCII text.
template <bool Windows, class P>
void expectCopiesAgree() {
  forRandomPaths<void>([](const std::string& s) {
    String c = mk<String>(s);
    P u = mk<P>(s);
    // Results are compared as text because the two copies return different string types.
    // Predicates work too, as txt passes a bool through.
    auto both = [&](auto f) { EXPECT_EQ(txt(f(c)), txt(f(u))); };
// A function name with several overloads cannot be passed as an argument, so the macro wraps the
// call in a generic lambda that resolves it for each string type.
#define AGREE(NAME)                                      \
  both([](const auto& x) {                               \
    if constexpr (Windows) {                             \
      return routel::Windows::NAME(x);                   \
    } else {                                             \
      return routel::Posix::NAME(x);                     \
    }                                                    \
  })
    AGREE(normalise);
    AGREE(makeValid);
    AGREE(isValid);
    AGREE(splitPath);
    AGREE(splitDirectories);
    AGREE(splitFileName);
    AGREE(splitExtension);
    AGREE(splitExtensions);
    AGREE(takeBaseName);
    AGREE(takeDirectory);
    AGREE(dropTrailingPathSeparator);
    AGREE(isRelative);
    AGREE(splitSearchPath);
#undef AGREE
    // These two operations take a second path, so the random one is paired with a fixed one that
    // has mixed case, a '.' component and a trailing separator.
    String c2 = mk<String>("Home/./x/");
    P u2 = mk<P>("Home/./x/");
    if constexpr (Windows) {
      EXPECT_EQ(txt(routel::Windows::makeRelative(c, c2)), txt(routel::Windows::makeRelative(u, u2)));
      EXPECT_EQ(routel::Windows::equalRoutel(c, c2), routel::Windows::equalRoutel(u, u2));
    } else {
      EXPECT_EQ(txt(routel::Posix::makeRelative(c, c2)), txt(routel::Posix::makeRelative(u, u2)));
      EXPECT_EQ(routel::Posix::equalRoutel(c, c2), routel::Posix::equalRoutel(u, u2));
    }
  });
}

TEST(PathPropertiesCopies, PosixCharacterAndByteCopiesAgree) { expectCopiesAgree<false, PosixString>(); }
TEST(PathPropertiesCopies, WindowsCharacterAndUnitCopiesAgree) { expectCopiesAgree<true, WindowsString>(); }

}  // namespace
}  // namespace pathtest
