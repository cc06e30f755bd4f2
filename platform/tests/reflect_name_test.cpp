/*
 * Names are made in each of their flavours and checked for how they split, print, compare and
 * sort. The parametrised test drives mkName over a table of texts and prints each result again to
 * show that splitting loses nothing. The remaining tests call the constructors for a given flavour
 * directly, so that package, name space and number are known and their part in equality and order
 * can be seen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <platform/Language/Reflect/Name.hpp>

using namespace platform;

namespace {

// The module is compared only for NameQ rows; the other rows leave it empty and expect no module
// at all.
struct MkNameCase {
  const char32_t* text;
  NameFlavour flavour;
  const char32_t* module;
  const char32_t* base;
};

class MkNameSplit : public testing::TestWithParam<MkNameCase> {};

// The module part takes as many capitalised components as it can while something is left for the
// base. "M.x.y" gives M and x.y because x cannot be a module component, and "A..b" gives A and .b.
TEST_P(MkNameSplit, SplitsAtTheLastDotAfterAModuleName) {
  const MkNameCase& c = GetParam();
  Name n = mkName(std::u32string_view(c.text));
  EXPECT_EQ(n.flavour(), c.flavour) << toUtf8(c.text);
  EXPECT_EQ(nameBase(n), String(c.base)) << toUtf8(c.text);
  if (c.flavour == NameFlavour::NameQ) {
    EXPECT_EQ(nameModule(n), String(c.module));
  } else {
    // An unqualified name reports nullopt, not an empty module.
    EXPECT_EQ(nameModule(n), std::nullopt);
  }
  // Printing a split name gives the text back.
  EXPECT_EQ(showName(n), String(c.text));
}

// "Foo." stays whole because nothing follows the dot, and "M-N.x" because a hyphen cannot occur in
// a module name. The accented capital shows that upper case is not limited to ASCII.
INSTANTIATE_TEST_SUITE_P(
    Texts, MkNameSplit,
    testing::Values(MkNameCase{U"x", NameFlavour::NameS, U"", U"x"},
                    MkNameCase{U"Data.Map.lookup", NameFlavour::NameQ, U"Data.Map", U"lookup"},
                    MkNameCase{U"Prelude..", NameFlavour::NameQ, U"Prelude", U"."},
                    MkNameCase{U"A..b", NameFlavour::NameQ, U"A", U".b"},
                    MkNameCase{U"a.b", NameFlavour::NameS, U"", U"a.b"},
                    MkNameCase{U"Foo.", NameFlavour::NameS, U"", U"Foo."},
                    MkNameCase{U".x", NameFlavour::NameS, U"", U".x"},
                    MkNameCase{U"M.x.y", NameFlavour::NameQ, U"M", U"x.y"},
                    MkNameCase{U"M'1_.N.Just", NameFlavour::NameQ, U"M'1_.N", U"Just"},
                    MkNameCase{U"\u00C9cole.x", NameFlavour::NameQ, U"\u00C9cole", U"x"},
                    MkNameCase{U"M-N.x", NameFlavour::NameS, U"", U"M-N.x"},
                    MkNameCase{U"", NameFlavour::NameS, U"", U""}));

TEST(ReflectName, PrintedForms) {
  EXPECT_EQ(showName(mkNameS(U"x")), U"x");
  EXPECT_EQ(showName(mkNameQ(U"Data.Maybe", U"fromJust")), U"Data.Maybe.fromJust");
  EXPECT_EQ(showName(mkNameU(U"x", 12)), U"x_12");
  // A fresh name shows its number even when that is zero.
  EXPECT_EQ(showName(mkNameU(U"y", 0)), U"y_0");
  // The package is left out of the printed form.
  EXPECT_EQ(showName(mkNameG_d("base", "Data.Proxy", "Proxy")), U"Data.Proxy.Proxy");
}

TEST(ReflectName, PlacedPrintedForms) {
  struct Case {
    NameIs how;
    Name name;
    const char32_t* shown;
  };
  // Operators get parentheses when applied and identifiers get backquotes when infix; otherwise
  // the name stays bare. The last row shows that a leading underscore counts as an identifier and
  // that the backquotes go round the module as well.
  const Case cases[] = {
      {NameIs::Alone, mkNameS(U"+++"), U"+++"},       {NameIs::Alone, mkNameU(U"x", 3), U"x_3"},
      {NameIs::Applied, mkNameS(U"+++"), U"(+++)"},   {NameIs::Applied, mkNameS(U"f"), U"f"},
      {NameIs::Infix, mkNameS(U"elem"), U"`elem`"},   {NameIs::Infix, mkNameS(U":|"), U":|"},
      {NameIs::Infix, mkNameQ(U"M", U"_f'"), U"`M._f'`"},
  };
  for (const Case& c : cases) EXPECT_EQ(showNamePrime(c.how, c.name), String(c.shown));
}

TEST(ReflectName, GlobalNamesKeepSpacePackageAndModule) {
  Name d = mkNameG_d("base", "Data.Proxy", "Proxy");
  Name t = mkNameG_tc("base", "Data.Proxy", "Proxy");
  EXPECT_NE(d, t);  // same text, other name space
  EXPECT_EQ(nameSpace(d), NameSpace::DataName);
  EXPECT_EQ(nameSpace(t), NameSpace::TcClsName);
  EXPECT_EQ(namePackage(d), String(U"base"));
  EXPECT_EQ(nameModule(d), String(U"Data.Proxy"));
  EXPECT_EQ(nameBase(d), U"Proxy");
  // Only global names carry a name space and a package, so a qualified one gives nullopt for both.
  EXPECT_EQ(nameSpace(mkNameQ(U"M", U"x")), std::nullopt);
  EXPECT_EQ(namePackage(mkNameQ(U"M", U"x")), std::nullopt);
  // Two separately built names with equal parts are equal; a different package alone makes them
  // differ.
  EXPECT_EQ(mkNameG_d("base", "M", "X"), mkNameG_d("base", "M", "X"));
  EXPECT_NE(mkNameG_d("base", "M", "X"), mkNameG_d("other", "M", "X"));
}

// Fresh names compare by number first, so z with 1 comes before a with 2. Global names compare by
// name space, then package, then module: the value p comes before the data constructor from a.
TEST(ReflectName, OrderIsFlavourFirstThenText) {
  // Sorted as expected: plain < qualified < fresh < global, each flavour by its own
  // fields before the text.
  std::vector<Name> expected = {
      mkNameS(U"a"),
      mkNameS(U"z"),
      mkNameQ(U"A", U"z"),
      mkNameQ(U"B", U"a"),
      mkNameU(U"z", 1),
      mkNameU(U"a", 2),
      mkNameG_v("p", "M", "z"),
      mkNameG_d("a", "Z", "a"),
      mkNameG_d("b", "A", "a"),
      mkNameG_d("b", "B", "a"),
      mkNameG_tc("a", "A", "a"),
  };
  // Starting from the reverse, with two entries swapped, gives the sort an input that is neither
  // ordered nor simply reversed.
  std::vector<Name> shuffled(expected.rbegin(), expected.rend());
  std::swap(shuffled[1], shuffled[7]);
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, expected);
  // Checks neighbours directly, since the sorted result alone would not show that < is strict and
  // agrees with !=.
  for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
    EXPECT_LT(expected[i], expected[i + 1]) << i;
    EXPECT_NE(expected[i], expected[i + 1]) << i;
  }
  EXPECT_EQ(mkNameU(U"x", 3) <=> mkNameU(U"x", 3), std::strong_ordering::equal);
}

}  // namespace
