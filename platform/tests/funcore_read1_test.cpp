// The lifted readers: with the element's own readers they read back what the lifted
// printers print, and the element readers handed in are the ones used.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <platform/Data/Classes.hpp>

using namespace platform;

namespace {

// Reads the identifier "x" as 42, and lists of it as "<x x ...>" (so a test sees which
// reader ran).
ReadPrec<Int> xReader() {
  // Consumes the identifier and yields 42 regardless of any digits, so a 42 in a result can only
  // have come from this reader when the input holds just x.
  return readprec::expectP(Lexeme::ident("x")).then(readprec::pure(Int{42}));
}
ReadPrec<std::vector<Int>> xListReader() {
  // then keeps the result of its right side and before that of its left, so the angle brackets are
  // consumed and the elements remain. many also accepts none, and the identifiers need no commas
  // between them: "<x x>" gives {42, 42}.
  return readprec::expectP(Lexeme::symbol("<"))
      .then(readprec::lift(readp::many(lex::expect(Lexeme::ident("x")).then(readp::pure(Int{42})))))
      .before(readprec::expectP(Lexeme::symbol(">")));
}

// Compares with the type's own ==. Compose goes to the more specialised overload below, which
// compares the wrapped values.
template <class T>
bool same(const T& a, const T& b) {
  return a == b;
}
template <class F, class G, class A>
bool same(const Compose<F, G, A>& a, const Compose<F, G, A>& b) {
  return a.getCompose == b.getCompose;
}

// Both template arguments must be written out, since neither can be deduced from the text.
// completeReadings keeps only readings that use up the input.
template <class F, class FA>
std::vector<FA> readLifted(std::u32string_view s) {
  return completeReadings(liftReadPrec<F, Int>(Read<Int>::readPrec(), Read<Int>::readListPrec()), s);
}
// F is named by the caller and FA is deduced from x. The value is printed and read back twice, at
// precedence 0 and at 11.
template <class F, class FA>
void roundTrip(const FA& x) {
  String shown;
  liftShowsPrec<FA, Int>(showsPrecFn<Int>(), showListFn<Int>(), 0, x, shown);
  auto rs = readLifted<F, FA>(shown);
  // More than one reading would mean the printed form is ambiguous. The ASSERT also protects the
  // access to rs[0].
  ASSERT_EQ(rs.size(), 1u) << toUtf8(shown);
  EXPECT_TRUE(same(rs[0], x)) << toUtf8(shown);
  // The same at application precedence, where the printer adds parentheses.
  String inner;
  // 11 is one above function application, so optional(-3) prints as "(Just (-3))" here and as
  // "Just (-3)" above.
  liftShowsPrec<FA, Int>(showsPrecFn<Int>(), showListFn<Int>(), 11, x, inner);
  // This form returns pairs of value and unread text. Only the first value is compared; the
  // remaining text is not checked.
  auto high = readprec::readPrecToS(liftReadPrec<F, Int>(Read<Int>::readPrec(), Read<Int>::readListPrec()), 11, inner);
  ASSERT_FALSE(high.empty()) << toUtf8(inner);
  EXPECT_TRUE(same(high[0].first, x)) << toUtf8(inner);
}

TEST(FuncoreRead1, PrintedFormsReadBackThroughTheLiftedReaders) {
  // Negative numbers need parentheses of their own as arguments, so they test the precedence
  // passed to the element as well.
  roundTrip<MaybeTag>(std::optional<Int>(-3));
  roundTrip<MaybeTag>(std::optional<Int>());
  roundTrip<VectorTag>(std::vector<Int>{1, -2, 3});
  roundTrip<VectorTag>(std::vector<Int>{});
  roundTrip<IdentityTag>(Identity<Int>{-4});
  // The quotes inside the string make the printer escape them and the reader undo it.
  roundTrip<EitherTag<String>>(Either<String, Int>::left(U"a \"b\""));
  roundTrip<EitherTag<String>>(Either<String, Int>::right(-5));
  roundTrip<PairTag<bool>>(std::pair<bool, Int>(true, -6));
  roundTrip<ConstTag<String>>(Const<String, Int>{U"k"});
  roundTrip<ComposeTag<MaybeTag, VectorTag>>(Compose<MaybeTag, VectorTag, Int>{std::vector<Int>{7, -8}});
  roundTrip<ComposeTag<VectorTag, MaybeTag>>(
      Compose<VectorTag, MaybeTag, Int>{{std::optional<Int>(-1), std::nullopt}});
  // The inner optional is spelled out so that both layers are present: the value is Just (Just 2),
  // not an empty layer.
  roundTrip<ComposeTag<MaybeTag, MaybeTag>>(
      Compose<MaybeTag, MaybeTag, Int>{std::optional<std::optional<Int>>(std::optional<Int>(2))});
}

TEST(FuncoreRead1, ArgumentsNeedParenthesesAndPrecedenceIsRespected) {
  using M = std::optional<Int>;
  EXPECT_TRUE((readLifted<MaybeTag, M>(U"Just").empty()));
  // "Just 3" could be read, but the 4 would be left over, so there is no complete reading.
  EXPECT_TRUE((readLifted<MaybeTag, M>(U"Just 3 4").empty()));
  // Extra spaces and a redundant pair of parentheses are accepted and still give a single reading.
  EXPECT_EQ((readLifted<MaybeTag, M>(U" ( Just (-3) ) ").size()), 1u);
  EXPECT_TRUE((readLifted<ComposeTag<MaybeTag, MaybeTag>, Compose<MaybeTag, MaybeTag, Int>>(U"Compose Just (Just 1)")
                   .empty()));
  // An application is not read above precedence 10 without parentheses.
  auto rp = liftReadPrec<IdentityTag, Int>(Read<Int>::readPrec(), Read<Int>::readListPrec());
  // At 11 the bare application is refused; the parentheses in the next check reset the precedence
  // inside them.
  EXPECT_TRUE(readprec::readPrecToS(rp, 11, U"Identity 1").empty());
  EXPECT_FALSE(readprec::readPrecToS(rp, 11, U"(Identity 1)").empty());
}

TEST(FuncoreRead1, TheHandedInReadersAreTheOnesUsed) {
  auto maybeX = liftReadPrec<MaybeTag, Int>(xReader(), xListReader());
  auto m = completeReadings(maybeX, U"Just x");
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0], std::optional<Int>(42));
  // The usual reader of Int would accept 42. The handed-in one wants the identifier x, so nothing
  // is read.
  EXPECT_TRUE(completeReadings(maybeX, U"Just 42").empty());
  // The list reader is used for vectors, and built from the element's for the inner layer.
  auto vec = completeReadings(liftReadPrec<VectorTag, Int>(xReader(), xListReader()), U"<x x>");
  ASSERT_EQ(vec.size(), 1u);
  // The angle brackets show that the list reader ran, not a bracketed list built from xReader.
  EXPECT_EQ(vec[0], (std::vector<Int>{42, 42}));
  auto comp = completeReadings(liftReadPrec<ComposeTag<VectorTag, MaybeTag>, Int>(xReader(), xListReader()),
                               U"Compose [Just x,Nothing]");
  ASSERT_EQ(comp.size(), 1u);
  // The outer vector holds optionals, so its reader is built from that of the optional and uses
  // ordinary square brackets and commas; xReader runs only inside Just.
  EXPECT_EQ(comp[0].getCompose, (std::vector<std::optional<Int>>{42, std::nullopt}));
  auto inner = completeReadings(liftReadPrec<ComposeTag<MaybeTag, VectorTag>, Int>(xReader(), xListReader()),
                                U"Compose (Just <x>)");
  ASSERT_EQ(inner.size(), 1u);
  // Here the vector is the inner layer and holds Int directly, so xListReader reads it and the
  // angle brackets return.
  EXPECT_EQ(inner[0].getCompose, std::optional<std::vector<Int>>(std::vector<Int>{42}));
}

TEST(FuncoreRead1, TheReadSFormsAgreeWithThePrecedenceForms) {
  auto rs = liftReadsPrec<MaybeTag, Int>(readsPrecFn<Int>(), readListFn<Int>(), 11, U"(Just 5) rest");
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0].first, std::optional<Int>(5));
  // Reading stops right after the closing parenthesis, and the unread text keeps its leading
  // space.
  EXPECT_EQ(rs[0].second, U" rest");
  EXPECT_TRUE((liftReadsPrec<MaybeTag, Int>(readsPrecFn<Int>(), readListFn<Int>(), 11, U"Just 5").empty()));
  // The list form reads a bracketed list of whole optionals, while the vector check below uses the
  // list reader handed in for Int.
  auto ls = liftReadList<MaybeTag, Int>(readsPrecFn<Int>(), readListFn<Int>(), U"[Just 1,Nothing]");
  ASSERT_EQ(ls.size(), 1u);
  EXPECT_EQ(ls[0].first, (std::vector<std::optional<Int>>{1, std::nullopt}));
  auto vs = liftReadsPrec<VectorTag, Int>(readsPrecFn<Int>(), readListFn<Int>(), 0, U"[1,2]");
  ASSERT_EQ(vs.size(), 1u);
  EXPECT_EQ(vs[0].first, (std::vector<Int>{1, 2}));
}

}  // namespace
