/*
 * Checks the value types that describe datatypes and constructors: how they print, compare and
 * parse. Printing takes a precedence that decides whether outer parentheses are added. Reading
 * returns a list of pairs, a value and the text left over, and the list is empty when nothing
 * matches. No test here runs a Q computation, so none needs a Table.
 */
#include <gtest/gtest.h>

#include "fixture.hpp"

using namespace reflix;
using namespace reflix::test;

namespace {

TEST(Model, PrintedFormsOfTheEnumerationsAndVariants) {
  FieldStrictness fs{Unpackedness::UnspecifiedUnpackedness, Strictness::Lazy};
  EXPECT_EQ(shown(fs), U"FieldStrictness {fieldUnpackedness = UnspecifiedUnpackedness, fieldStrictness = Lazy}");
  // At precedence 11 a record or a constructor with an argument gains parentheses, while a bare
  // name such as Newtype stays as it is.
  EXPECT_EQ(shown(fs, 11), U"(" + shown(fs) + U")");
  EXPECT_EQ(shown(DatatypeVariant::Newtype, 11), U"Newtype");
  EXPECT_EQ(shown(RecordConstructor({}), 11), U"(RecordConstructor [])");
  EXPECT_EQ(shown(RecordConstructor({n(U"x"), n(U"y")})), U"RecordConstructor [x,y]");
  EXPECT_EQ(shown(ConstructorVariant(InfixConstructor), 11), U"InfixConstructor");
  String list;
  std::vector<DatatypeVariant> vs{DatatypeVariant::Datatype, DatatypeVariant::TypeData};
  P::Show<DatatypeVariant>::showList(std::span<const DatatypeVariant>(vs), list);
  EXPECT_EQ(list, U"[Datatype,TypeData]");
}

TEST(Model, PrintedFormsOfTheRecords) {
  ConstructorInfo c{n(U"C"), {}, {}, {}, {}, NormalConstructor};
  EXPECT_EQ(shown(c),
            U"ConstructorInfo {constructorName = C, constructorVars = [], constructorContext = [], "
            U"constructorFields = [], constructorStrictness = [], constructorVariant = NormalConstructor}");
  ConstructorInfo r{n(U"R"),
                    {pv(U"a")},
                    {},
                    {var(U"a")},
                    {{Unpackedness::Unpack, Strictness::Strict}},
                    RecordConstructor({n(U"f")})};
  DatatypeInfo d{{}, n(U"T"), {pv(U"a")}, {var(U"a")}, DatatypeVariant::Datatype, star(), {r}};
  EXPECT_EQ(shown(d, 11),
            U"(DatatypeInfo {datatypeContext = [], datatypeName = T, datatypeVars = [PlainTV a ()], "
            U"datatypeInstTypes = [VarT a], datatypeVariant = Datatype, datatypeReturnKind = StarT, "
            U"datatypeCons = [ConstructorInfo {constructorName = R, constructorVars = [PlainTV a ()], "
            U"constructorContext = [], constructorFields = [VarT a], constructorStrictness = "
            U"[FieldStrictness {fieldUnpackedness = Unpack, fieldStrictness = Strict}], "
            U"constructorVariant = RecordConstructor [f]}]})");
}

TEST(Model, OrderingFollowsDeclarationOrder) {
  EXPECT_LT(ConstructorVariant(InfixConstructor), RecordConstructor({}));
  // A list that is a prefix of a longer one sorts first: [a] comes before [a, b].
  EXPECT_LT(RecordConstructor({n(U"a")}), RecordConstructor({n(U"a"), n(U"b")}));
  EXPECT_EQ(RecordConstructor({n(U"a")}), RecordConstructor({n(U"a")}));
  // Unpackedness is compared before strictness, so the Lazy and Strict fields have no say here.
  EXPECT_GT((FieldStrictness{Unpackedness::Unpack, Strictness::Lazy}),
            (FieldStrictness{Unpackedness::NoUnpack, Strictness::Strict}));
  EXPECT_EQ(maxOf(DatatypeVariant::Datatype, DatatypeVariant::TypeData), DatatypeVariant::TypeData);
  // On a tie max gives its second argument and min its first.
  FieldStrictness a{Unpackedness::Unpack, Strictness::Lazy}, b = a;
  // Addresses are compared because a and b hold equal values; only identity shows which argument
  // came back.
  EXPECT_EQ(&maxOf(a, b), &b);
  EXPECT_EQ(&minOf(a, b), &a);
}

TEST(Model, RecordsDifferingInOneFieldAreUnequal) {
  DatatypeInfo d{{}, n(U"T"), {}, {}, DatatypeVariant::Datatype, star(), {}};
  DatatypeInfo e = d;
  EXPECT_EQ(d, e);
  e.datatypeCons.push_back({n(U"C"), {}, {}, {}, {}, NormalConstructor});
  EXPECT_NE(d, e);
  // Starting again from d makes the context the sole difference; the constructor added above would
  // already make the two unequal.
  e = d;
  e.datatypeContext.push_back(con(U"Eq"));
  EXPECT_NE(d, e);
}

TEST(Model, ReadingTheDeclarationVariant) {
  using R = P::Read<DatatypeVariant>;
  // Blanks and repeated parentheses around the name are read along with it, and the result is
  // still a single parse.
  auto whole = R::readsPrec(0, U" (( TypeData )) ");
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].first, DatatypeVariant::TypeData);
  // A failed read gives an empty list and does not throw. Case matters, and Data alone names no
  // variant.
  EXPECT_TRUE(R::readsPrec(0, U"typedata").empty());
  EXPECT_TRUE(R::readsPrec(0, U"Data").empty());
  auto rest = R::readsPrec(11, U"Newtype and more");
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].first, DatatypeVariant::Newtype);
  // Reading stops right after the name, so the blank that follows stays in the rest.
  EXPECT_EQ(rest[0].second, U" and more");
  auto list = R::readList(U"[Datatype, DataInstance]");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].first, (std::vector<DatatypeVariant>{DatatypeVariant::Datatype, DatatypeVariant::DataInstance}));
}

}  // namespace
