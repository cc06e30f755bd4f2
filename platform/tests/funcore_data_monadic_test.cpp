// The monadic data traversals over a declared product and sum: order of effects, which
// children are transformed under gmapMp and gmapMo, and values without children.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <platform/Data/Data.hpp>
#include <platform/Text/Show.hpp>

using namespace platform;

namespace dmon {
struct Two {
  Int a;
  Int b;
  friend bool operator==(const Two&, const Two&) = default;
};
// A sum whose alternatives have children of different types and none at all.
struct Mixed {
  // Says which alternative is held: 0 for Empty, 1 for Three. It is not declared as a child, so
  // traversals never see it; real, whole and flag are the children of Three.
  int tag;
  double real;
  Int whole;
  bool flag;
  friend bool operator==(const Mixed&, const Mixed&) = default;
};
}  // namespace dmon

template <>
struct platform::Declare<dmon::Two> {
  // The order of the fields here is the order in which traversals visit the children.
  static constexpr auto value = decl::dataType<dmon::Two>(
      "Two", "Test.Two", "tests",
      decl::product<dmon::Two>("Two", decl::field<&dmon::Two::a>(), decl::field<&dmon::Two::b>()));
};
template <>
struct platform::Declare<dmon::Mixed> {
  // Each alternative gives a builder, a test that recognises its values and its fields. The
  // builder's parameters must follow the field order, since rebuilding passes the children back in
  // that order.
  static constexpr auto value = decl::dataType<dmon::Mixed>(
      "Mixed", "Test.Mixed", "tests",
      decl::constructor<dmon::Mixed>(
          "Empty", [] { return dmon::Mixed{0, 0, 0, false}; }, [](const dmon::Mixed& m) { return m.tag == 0; }),
      decl::constructor<dmon::Mixed>(
          "Three", [](double r, Int w, bool f) { return dmon::Mixed{1, r, w, f}; },
          [](const dmon::Mixed& m) { return m.tag == 1; }, decl::field<&dmon::Mixed::real>(),
          decl::field<&dmon::Mixed::whole>(), decl::field<&dmon::Mixed::flag>()));
};

namespace {

using dmon::Mixed;
using dmon::Two;

// Adds one to integers, negates booleans, fails on everything else; records each call.
struct Bump {
  // A pointer, so that copies of Bump and its const call operators all write to one log. The
  // vector belongs to the test and must outlive the traversal.
  std::vector<std::string>* calls;
  std::optional<Int> operator()(Int x) const {
    // Logged before the sign check, so a child that fails is recorded too.
    calls->push_back("Int " + std::to_string(x));
    if (x < 0) return std::nullopt;
    return x + 1;
  }
  std::optional<bool> operator()(bool x) const {
    calls->push_back("Bool");
    return !x;
  }
  std::optional<double> operator()(double) const {
    calls->push_back("Double");
    return std::nullopt;
  }
};

TEST(DataMonadic, GfoldlHandsTheChildrenLeftToRightAndRebuilds) {
  std::vector<std::string> seen;
  // c is the constructor with the children so far already applied; c(child) supplies the next one.
  // Returning that unchanged rebuilds an equal value.
  auto rebuilt = gfoldl(
      Mixed{1, 2.5, 7, true},
      [&](auto c, const auto& child) {
        seen.push_back(toUtf8(show(child)));
        return c(child);
      },
      [](auto g) { return g; });
  EXPECT_EQ(rebuilt, (Mixed{1, 2.5, 7, true}));
  EXPECT_EQ(seen, (std::vector<std::string>{"2.5", "7", "True"}));
  // A nullary constructor goes straight to z.
  int zCalls = 0;
  auto empty = gfoldl(
      Mixed{0, 0, 0, false}, [](auto c, const auto& child) { return c(child); },
      [&](auto g) {
        ++zCalls;
        return g;
      });
  EXPECT_EQ(empty, (Mixed{0, 0, 0, false}));
  EXPECT_EQ(zCalls, 1);
}

TEST(DataMonadic, GmapMWithMaybeStopsAtTheFirstFailure) {
  std::vector<std::string> calls;
  EXPECT_EQ(gmapM<MaybeTag>(Two{1, 2}, Bump{&calls}), std::optional<Two>(Two{2, 3}));
  EXPECT_EQ(calls, (std::vector<std::string>{"Int 1", "Int 2"}));
  calls.clear();
  EXPECT_EQ(gmapM<MaybeTag>(Two{-1, 2}, Bump{&calls}), std::nullopt);
  // The failure at -1 ends the traversal, so the second child is never asked.
  EXPECT_EQ(calls, (std::vector<std::string>{"Int -1"}));
  calls.clear();
  // An Int has no children, so gmapM succeeds with the value unchanged and f is not called.
  EXPECT_EQ(gmapM<MaybeTag>(Int{5}, Bump{&calls}), std::optional<Int>(5));
  EXPECT_TRUE(calls.empty());
}

TEST(DataMonadic, GmapMWithVectorsGivesEveryCombinationInOrder) {
  auto twoWays = [](Int x) { return std::vector<Int>{x + 10, x + 20}; };
  // The first child varies slowest: both results for 2 are paired with 11 before 21 is tried.
  EXPECT_EQ(gmapM<VectorTag>(Two{1, 2}, twoWays),
            (std::vector<Two>{{11, 12}, {11, 22}, {21, 12}, {21, 22}}));
}

TEST(DataMonadic, GmapMpWithMaybeTransformsEverySucceedingChild) {
  std::vector<std::string> calls;
  // The failing -1 keeps its value while 2 still becomes 3; one success is enough for the whole to
  // succeed.
  EXPECT_EQ(gmapMp<MaybeTag>(Two{-1, 2}, Bump{&calls}), std::optional<Two>(Two{-1, 3}));
  EXPECT_EQ(gmapMp<MaybeTag>(Two{1, 2}, Bump{&calls}), std::optional<Two>(Two{2, 3}));
  EXPECT_EQ(gmapMp<MaybeTag>(Two{-1, -2}, Bump{&calls}), std::nullopt);
  // Children of several types, one failing.
  EXPECT_EQ(gmapMp<MaybeTag>(Mixed{1, 2.5, 7, true}, Bump{&calls}), std::optional<Mixed>(Mixed{1, 2.5, 8, false}));
  // No children: nothing was transformed.
  EXPECT_EQ(gmapMp<MaybeTag>(Mixed{0, 0, 0, false}, Bump{&calls}), std::nullopt);
  // Unlike gmapM, which returns a childless value unchanged, gmapMp fails because no child was
  // transformed.
  EXPECT_EQ(gmapMp<MaybeTag>(Int{3}, Bump{&calls}), std::nullopt);
}

TEST(DataMonadic, GmapMoWithMaybeTransformsOnlyTheFirstSucceedingChild) {
  std::vector<std::string> calls;
  EXPECT_EQ(gmapMo<MaybeTag>(Two{1, 2}, Bump{&calls}), std::optional<Two>(Two{2, 2}));
  EXPECT_EQ(calls, (std::vector<std::string>{"Int 1"}));  // f is not asked after the first success
  EXPECT_EQ(gmapMo<MaybeTag>(Two{-1, 2}, Bump{&calls}), std::optional<Two>(Two{-1, 3}));
  // The double and the negative integer both fail, so the first success is the flag, which flips
  // to false.
  EXPECT_EQ(gmapMo<MaybeTag>(Mixed{1, 2.5, -7, true}, Bump{&calls}), std::optional<Mixed>(Mixed{1, 2.5, -7, false}));
  EXPECT_EQ(gmapMo<MaybeTag>(Two{-1, -2}, Bump{&calls}), std::nullopt);
  EXPECT_EQ(gmapMo<MaybeTag>(Mixed{0, 0, 0, false}, Bump{&calls}), std::nullopt);
}

TEST(DataMonadic, OverVectorsMpAndMoEnumerateTheirChoices) {
  auto twoWays = [](Int x) { return std::vector<Int>{x + 10, x + 20}; };
  // At least one child changed: every combination but the unchanged one.
  EXPECT_EQ(gmapMp<VectorTag>(Two{1, 2}, twoWays),
            (std::vector<Two>{{11, 12}, {11, 22}, {11, 2}, {21, 12}, {21, 22}, {21, 2}, {1, 12}, {1, 22}}));
  // Exactly one child changed.
  EXPECT_EQ(gmapMo<VectorTag>(Two{1, 2}, twoWays), (std::vector<Two>{{11, 2}, {21, 2}, {1, 12}, {1, 22}}));
  auto never = [](Int) { return std::vector<Int>{}; };
  // With no results for either child, only the unchanged value would be left, and that does not
  // count, so the list is empty.
  EXPECT_TRUE(gmapMp<VectorTag>(Two{1, 2}, never).empty());
  EXPECT_TRUE(gmapMo<VectorTag>(Two{1, 2}, never).empty());
}

}  // namespace
