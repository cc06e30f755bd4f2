// The lifted printers: with the element's own printers they print what Show prints, and
// the element printer is the one used (a marking printer shows where it was called).
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <platform/Data/Classes.hpp>

using namespace platform;

namespace {

// Prints an Int as "<n@p>", p the precedence it was called at; lists as "L[...]".
const ShowsPrecFn<Int> marking = [](int p, const Int& x, String& out) {
  // Writes the value and the precedence it was given, so an expected string shows both which
  // printer ran and how it was called. The value is cast to unsigned for appendDecimal, so it must
  // not be negative; the tests print negative numbers with the ordinary printer.
  out += U"<";
  appendDecimal(static_cast<std::uint64_t>(x), out);
  out += U"@";
  appendDecimal(static_cast<std::uint64_t>(p), out);
  out += U">";
};
const ShowListFn<Int> markingList = [](std::span<const Int> xs, String& out) {
  // The L before the bracket tells this printer from the ordinary list printer. The elements are
  // printed at precedence 0.
  out += U"L";
  showListWith(xs, out, [](const Int& x, String& o) { marking(0, x, o); });
};

template <class FA>
String lifted(int d, const FA& fa) {
  String out;
  // The printer appends to out, which therefore starts empty.
  liftShowsPrec<FA, Int>(marking, markingList, d, fa, out);
  return out;
}
template <class FA>
String plain(int d, const FA& fa) {
  String out;
  liftShowsPrec<FA, Int>(showsPrecFn<Int>(), showListFn<Int>(), d, fa, out);
  return out;
}

TEST(FuncoreShow1, LiftedPrintersUseTheElementPrinterAtTheRightPrecedence) {
  // A constructor's argument is printed at 11 whatever the outer precedence; the outer one decides
  // only the parentheses, as the next two checks show. Nothing has no argument and stays bare even
  // at 11.
  EXPECT_EQ(lifted(0, std::optional<Int>(3)), U"Just <3@11>");
  EXPECT_EQ(lifted(11, std::optional<Int>(3)), U"(Just <3@11>)");
  EXPECT_EQ(lifted(11, std::optional<Int>()), U"Nothing");
  EXPECT_EQ(lifted(0, std::vector<Int>{1, 2}), U"L[<1@0>,<2@0>]");
  EXPECT_EQ(lifted(0, Identity<Int>{4}), U"Identity <4@11>");
  // The lifted printer covers only the last type parameter; the String on the left is printed by
  // its own Show.
  EXPECT_EQ(lifted(0, Either<String, Int>::left(U"no")), U"Left \"no\"");
  EXPECT_EQ(lifted(11, Either<String, Int>::right(5)), U"(Right <5@11>)");
  // The comma separates the components, so they are printed at 0, not at 11.
  EXPECT_EQ(lifted(0, std::pair<bool, Int>(true, 6)), U"(True,<6@0>)");
  // Const holds no Int, so the marking printer does not run.
  EXPECT_EQ(lifted(0, Const<String, Int>{U"k"}), U"Const \"k\"");
  // The inner constructor's list printer is built from the element printer.
  EXPECT_EQ(lifted(0, Compose<MaybeTag, VectorTag, Int>{std::vector<Int>{7}}), U"Compose (Just L[<7@0>])");
  // The vector is now the outer layer, so its list printer is built for optionals and carries no
  // L, while the Int inside is still marked.
  EXPECT_EQ(lifted(0, Compose<VectorTag, MaybeTag, Int>{{std::optional<Int>(8), std::nullopt}}),
            U"Compose [Just <8@11>,Nothing]");
}

TEST(FuncoreShow1, WithTheElementsOwnShowTheyAgreeWithShow) {
  EXPECT_EQ(plain(11, std::optional<Int>(-3)), U"(Just (-3))");
  EXPECT_EQ(plain(0, std::optional<Int>(-3)), U"Just (-3)");
  // Compared with show itself, not a fixed string, so the two printers are held to the same
  // format.
  EXPECT_EQ(plain(0, std::vector<Int>{1, -2}), show(std::vector<Int>{1, -2}));
  EXPECT_EQ(plain(0, Compose<MaybeTag, MaybeTag, Int>{std::optional<std::optional<Int>>(std::optional<Int>(1))}),
            U"Compose (Just (Just 1))");
}

TEST(FuncoreShow2, BothElementPrintersAreUsed) {
  String out;
  // The two sides get different printers, so a mix-up would show: only the first component may
  // carry the marks.
  liftShowsPrec2<std::pair<Int, Int>, Int, Int>(marking, markingList, showsPrecFn<Int>(), showListFn<Int>(), 0,
                                               std::pair<Int, Int>(1, -2), out);
  EXPECT_EQ(out, U"(<1@0>,-2)");
  // The printers append, so the text of the previous check has to be removed first.
  out.clear();
  liftShowsPrec2<Either<Int, Int>, Int, Int>(marking, markingList, showsPrecFn<Int>(), showListFn<Int>(), 11,
                                             Either<Int, Int>::right(-2), out);
  // Only the printer of the side present is used. At 11 both the application and the negative
  // argument get parentheses.
  EXPECT_EQ(out, U"(Right (-2))");
  out.clear();
  liftShowsPrec2<Either<Int, Int>, Int, Int>(marking, markingList, showsPrecFn<Int>(), showListFn<Int>(), 0,
                                             Either<Int, Int>::left(9), out);
  EXPECT_EQ(out, U"Left <9@11>");
}

}  // namespace
