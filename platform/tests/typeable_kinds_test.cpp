// Type representations: vector descriptors, kinds with unbound kind variables, function
// types rebuilt from their parts, representations tied to a type.
#include <gtest/gtest.h>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Typeable.hpp>
#include <platform/Data/Version.hpp>

using namespace platform;

TEST(TypeableKinds, VectorMembersByPosition) {
  EXPECT_EQ(vecCountAt(0), VecCount::Count2);
  EXPECT_EQ(vecCountAt(5), VecCount::Count64);
  EXPECT_EQ(vecElemAt(9), VecElem::ElemDouble);
  try {
    (void)vecCountAt(6);
    ADD_FAILURE();
  } catch (const ErrorCall& e) {
    EXPECT_STREQ(e.what(), "toEnum{VecCount}: tag (6) is outside of enumeration's range (0,5)");
  }
  EXPECT_THROW((void)vecElemAt(-1), ErrorCall);
  RuntimeRep r;
  r.kind = RuntimeRep::Kind::VecRep;
  r.vecCount = 2;
  r.vecElem = 200;
  EXPECT_EQ(r.vecCountMember(), VecCount::Count8);
  EXPECT_THROW((void)r.vecElemMember(), ErrorCall);
}

TEST(TypeableKinds, UnboundKindVariablesAreReported) {
  TyCon poly = mkTyCon("test", "Test", "Poly", 1, KindRep::var(0));
  TypeRep bound = mkTrCon(poly, {typeRepOfType()});
  ASSERT_TRUE(kindOf(bound).has_value());
  EXPECT_TRUE(sameTypeRep(*kindOf(bound), typeRepOfType()));
  TypeRep unbound = mkTrCon(poly, {});
  EXPECT_FALSE(kindOf(unbound).has_value());
  EXPECT_TRUE(sameTypeRep(unbound.kind(), typeRepOfType()));
  // Also when the variable sits in the kind of a constructor used inside a kind.
  TyCon outer = mkTyCon("test", "Test", "Outer", 0, KindRep::fun(KindRep::tyConApp(poly, {}), KindRep::liftedType()));
  std::optional<TypeRep> k = kindOf(mkTrCon(outer, {}));
  ASSERT_TRUE(k.has_value());
  EXPECT_FALSE(kindOf(k->argument()).has_value());
  // Applications take the result of the function part's kind.
  TypeRep maybeInt = typeRep<std::optional<Int>>();
  EXPECT_TRUE(sameTypeRep(*kindOf(maybeInt), typeRepOfType()));
  EXPECT_EQ(showTypeRep(*kindOf(maybeInt.function())), U"* -> *");
}

TEST(TypeableKinds, FunctionTypesRebuiltFromTheirParts) {
  TypeRep fn = mkFunTy(typeRep<Int>(), typeRep<bool>());
  auto parts = splitApp(fn);
  auto& [f, x] = std::get<std::pair<TypeRep, TypeRep>>(parts);
  TypeRep plain = mkTrApp(f, x);
  TypeRep checked = mkTrAppChecked(f, x);
  EXPECT_TRUE(sameTypeRep(plain, fn));
  EXPECT_TRUE(sameTypeRep(checked, fn));
  EXPECT_EQ(checked.form(), TypeRep::Form::TrFun);
  EXPECT_EQ(showTypeRep(checked), U"Int -> Bool");
  EXPECT_TRUE(sameTypeRep(checked.multiplicity(), manyMultiplicity()));
  // Other applications stay applications.
  TypeRep maybeInt = typeRep<std::optional<Int>>();
  EXPECT_EQ(mkTrAppChecked(maybeInt.function(), maybeInt.argument()).form(), TypeRep::Form::TrApp);
}

TEST(TypeableKinds, RepresentationsTiedToAType) {
  EXPECT_TRUE(sameTypeRep(TypeRepOf<Int>().rep(), typeRep<Int>()));
  EXPECT_TRUE(TypeRepOf<Int>::fromTypeRep(typeRep<Int>()).has_value());
  EXPECT_FALSE(TypeRepOf<Int>::fromTypeRep(typeRep<bool>()).has_value());
  EXPECT_EQ(SomeTypeRep{typeRep<Int>()}, SomeTypeRep{typeRep<Int>()});
  EXPECT_FALSE(SomeTypeRep{typeRep<Int>()} == SomeTypeRep{typeRep<bool>()});
  EXPECT_EQ((Version{{1, 2}, {U"a"}}), (Version{{1, 2}, {U"a"}}));
  EXPECT_FALSE((Version{{1, 2}, {}}) == (Version{{1, 2}, {U"a"}}));
}

TEST(TypeableKinds, CheckedApplicationsKeepTheirKinds) {
  // A constructor of three arguments applied one argument at a time.
  TyCon three = mkTyCon("test", "Test", "Three", 0,
                        KindRep::fun(KindRep::liftedType(), KindRep::fun(KindRep::liftedType(), KindRep::fun(KindRep::liftedType(), KindRep::liftedType()))));
  TypeRep r = mkTrCon(three, {});
  for (int i = 0; i < 3; ++i) {
    r = mkTrAppChecked(r, typeRep<Int>());
    ASSERT_TRUE(r.node().kind.has_value());
    EXPECT_TRUE(sameTypeRep(*kindOf(r), r.kind()));
  }
  EXPECT_TRUE(sameTypeRep(*kindOf(r), typeRepOfType()));
  EXPECT_TRUE(sameTypeRep(r, mkTrApp(mkTrApp(mkTrApp(mkTrCon(three, {}), typeRep<Int>()), typeRep<Int>()), typeRep<Int>())));
  EXPECT_EQ(showTypeRep(r), U"Three Int Int Int");
}
