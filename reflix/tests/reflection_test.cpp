/*
 * Checks the descriptors, generic conversions and field-by-field traversals available for the
 * datatype description types. The tests read constructor indices, field labels and type names,
 * then rebuild values through `from` and `to`, through `gunfold`, or through maps over the fields.
 * `sampleInfo` supplies one small record tree to the tests that need nested data, and `Nine`
 * exists to produce constructor descriptions whose indices run past the ends of the types under
 * test. No test changes shared state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include <platform/Data/Data.hpp>
#include <platform/Data/Generic.hpp>
#include <platform/Data/Typeable.hpp>

#include <reflix/Language/Hostlang/Metra/Datatype/Internal.hpp>

#include "fixture.hpp"

using namespace reflix;
using namespace reflix::test;

namespace {

TEST(Reflection, DescriptorsOfTheEnumerations) {
  const P::DataType& dt = P::dataTypeOf<DatatypeVariant>();
  EXPECT_EQ(dt.name(), "Language.Hostlang.Metra.Datatype.DatatypeVariant");
  // Constructor indices start at one, so the highest index is also the number of alternatives.
  // `TypeData` is the last of five and gets 5; adding an alternative after it would change this
  // count and the clamping expectations further down.
  EXPECT_EQ(dt.maxConstrIndex(), 5);
  P::Constr c = P::toConstr(DatatypeVariant::TypeData);
  EXPECT_EQ(c.index(), 5);
  EXPECT_EQ(P::showConstr(c), "TypeData");
  EXPECT_EQ(P::toConstr(Strictness::Lazy).index(), 2);
  EXPECT_EQ(P::dataTypeOf<FieldStrictness>().name(), "Language.Hostlang.Metra.Datatype.FieldStrictness");
  P::Constr fs = P::toConstr(FieldStrictness{Unpackedness::Unpack, Strictness::Lazy});
  auto labels = fs.fields();
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0], "fieldUnpackedness");
  EXPECT_EQ(labels[1], "fieldStrictness");
  EXPECT_EQ(P::showTypeRep(P::typeRep<Unpackedness>()), U"Unpackedness");
}

TEST(Reflection, GenericRoundTrips) {
  // The cast relies on the enumerators having the consecutive values 0 to 4. A new alternative
  // needs a higher bound here, or it goes unchecked.
  for (int i = 0; i < 5; ++i) {
    auto v = static_cast<DatatypeVariant>(i);
    EXPECT_EQ(P::to<DatatypeVariant>(P::from(v)), v);
  }
  FieldStrictness f{Unpackedness::NoUnpack, Strictness::Strict};
  EXPECT_EQ(P::to<FieldStrictness>(P::from(f)), f);
}

// A declared enumeration of nine alternatives, to take descriptions of other indices from.
enum class Nine : std::uint8_t { N1, N2, N3, N4, N5, N6, N7, N8, N9 };

}  // namespace

// A specialisation of a `platform` template has to stand in a namespace that encloses `platform`,
// so the unnamed namespace is closed before it and opened again after it. `Nine` stays visible
// here because both parts belong to the same translation unit. The names are listed in enumerator
// order, so `N7` is the constructor at index 7.
template <>
struct platform::Declare<Nine> {
  static constexpr auto value =
      decl::enumeration<Nine>("Nine", "Test.Nine", "reflix", "N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8", "N9");
};

namespace {

// Describes a newtype `T a` with the single constructor `MkT`, whose one field `unT` has type `a`.
// Other tests count on exactly one constructor in the last field and on a record variant holding
// one list of names, so extending the sample changes their expected results.
DatatypeInfo sampleInfo() {
  ConstructorInfo c{n(U"MkT"), {pv(U"a")}, {}, {var(U"a")}, {FieldStrictness{}}, RecordConstructor({n(U"unT")})};
  return DatatypeInfo{{}, n(U"T"), {pv(U"a")}, {var(U"a")}, DatatypeVariant::Newtype, star(), {c}};
}

// A result constructor that ignores its argument, for asking about casts.
struct ConstantInt {
  // Every argument type maps to `int`, so a cast result is an optional `int` and can be compared
  // with `std::nullopt` directly.
  template <class A>
  using apply = int;
};

TEST(Reflection, DescriptorsOfTheRecordsAndTheVariant) {
  struct Case {
    const P::DataType& dt;
    const char* name;
    int count;
  };
  const Case cases[] = {
      {P::dataTypeOf<DatatypeInfo>(), "Language.Hostlang.Metra.Datatype.DatatypeInfo", 1},
      {P::dataTypeOf<ConstructorInfo>(), "Language.Hostlang.Metra.Datatype.ConstructorInfo", 1},
      {P::dataTypeOf<ConstructorVariant>(), "Language.Hostlang.Metra.Datatype.ConstructorVariant", 3},
      {P::dataTypeOf<Unpackedness>(), "Language.Hostlang.Metra.Datatype.Unpackedness", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.dt.name(), c.name);
    // The type name is streamed into the message because the loop shares one assertion among the
    // rows; without it a failure would not say which type has the wrong count.
    EXPECT_EQ(c.dt.maxConstrIndex(), c.count) << c.name;
    EXPECT_TRUE(c.dt.isAlgebraic());
    for (const P::Constr& k : c.dt.constructors()) {
      EXPECT_EQ(P::constrRep(k), P::ConstrRep::AlgConstr);
      EXPECT_EQ(k.fixity(), P::ConstrFixity::Prefix);
    }
  }
  const DatatypeInfo info = sampleInfo();
  P::Constr top = P::toConstr(info);
  EXPECT_EQ(top.index(), 1);
  // Labels come in declaration order, and the same order gives the positions used by `gmapQi`:
  // `datatypeCons` is the seventh label and so has position 6.
  EXPECT_EQ(top.fields(), (std::vector<std::string>{"datatypeContext", "datatypeName", "datatypeVars",
                                                     "datatypeInstTypes", "datatypeVariant", "datatypeReturnKind",
                                                     "datatypeCons"}));
  EXPECT_EQ(P::toConstr(info.datatypeCons[0]).fields().size(), 6u);
  // An empty name list still selects the third alternative. It has no labels because its payload
  // is positional, which is a different matter from the list being empty.
  P::Constr rec = P::toConstr(RecordConstructor({}));
  EXPECT_EQ(rec.index(), 3);
  EXPECT_EQ(P::showConstr(rec), "RecordConstructor");
  EXPECT_TRUE(rec.fields().empty());
  EXPECT_EQ(P::toConstr(ConstructorVariant(InfixConstructor)).index(), 2);
  const P::TyCon tc = P::typeRepTyCon(P::typeRep<DatatypeInfo>());
  EXPECT_EQ(tc.tyConName(), "DatatypeInfo");
  EXPECT_EQ(tc.tyConModule(), "Language.Hostlang.Metra.Datatype");
  EXPECT_EQ(tc.tyConPackage(), "reflix");
  // Plain types: no cast through a type constructor.
  const auto one = [](auto) -> int { return 1; };
  // The extra parentheses keep the commas of the template argument list from being read as
  // separators between macro arguments.
  EXPECT_EQ((P::dataCast1<DatatypeInfo, P::VectorTag, ConstantInt>(one)), std::nullopt);
  EXPECT_EQ((P::dataCast2<DatatypeVariant, P::Pair2Tag, ConstantInt>(one)), std::nullopt);
}

// gunfold chooses the alternative as derived code does: indices past the last (or from
// another type) give the last alternative; single-constructor records never look.
TEST(Reflection, UnfoldingChoosesTheAlternativeByIndex) {
  // Throws if it is ever called, so these checks also show that building an enumeration value asks
  // for no field.
  auto none = [](auto) -> int { throw 0; };
  const P::DataType& nine = P::dataTypeOf<Nine>();
  EXPECT_EQ(P::Data<DatatypeVariant>::gunfold(P::dataTypeOf<DatatypeVariant>().indexConstr(5), none),
            DatatypeVariant::TypeData);
  // Index 7 exceeds the five alternatives and falls to the last one, whereas index 4 below is in
  // range and picks the fourth, although both descriptions belong to `Nine`.
  EXPECT_EQ(P::Data<DatatypeVariant>::gunfold(nine.indexConstr(7), none), DatatypeVariant::TypeData);
  EXPECT_EQ(P::Data<DatatypeVariant>::gunfold(nine.indexConstr(4), none), DatatypeVariant::NewtypeInstance);
  EXPECT_EQ(P::Data<Strictness>::gunfold(nine.indexConstr(9), none), Strictness::Strict);
  EXPECT_EQ(P::Data<Unpackedness>::gunfold(nine.indexConstr(2), none), Unpackedness::NoUnpack);
  std::vector<Name> names{n(U"x"), n(U"y")};
  // The argument is a tag whose nested `type` names the field wanted. The choice must be made with
  // `if constexpr`, since the two branches return different types for most tags.
  auto supplyNames = [&](auto t) {
    if constexpr (std::is_same_v<typename decltype(t)::type, std::vector<Name>>) return names;
    else return typename decltype(t)::type{};
  };
  // Index 8 is past the three alternatives, so the last one is built and its single field is
  // requested from `supplyNames`. Index 1 selects a fieldless alternative, so the names are not
  // used.
  EXPECT_EQ(P::Data<ConstructorVariant>::gunfold(nine.indexConstr(8), supplyNames), RecordConstructor(names));
  EXPECT_EQ(P::Data<ConstructorVariant>::gunfold(nine.indexConstr(1), supplyNames),
            ConstructorVariant(NormalConstructor));
  // A one-constructor record reads its fields whatever the description.
  auto supplyStrictness = [](auto t) {
    using C = typename decltype(t)::type;
    if constexpr (std::is_same_v<C, Unpackedness>) return Unpackedness::Unpack;
    else return Strictness::Lazy;
  };
  EXPECT_EQ(P::Data<FieldStrictness>::gunfold(nine.indexConstr(6), supplyStrictness),
            (FieldStrictness{Unpackedness::Unpack, Strictness::Lazy}));
}

TEST(Reflection, QueriesAndMapsOverTheFields) {
  const DatatypeInfo info = sampleInfo();
  auto count = [](const auto&) { return 1; };
  EXPECT_EQ(P::Data<DatatypeInfo>::gmapQ<int>(info, count).size(), 7u);
  EXPECT_EQ(P::Data<FieldStrictness>::gmapQ<int>(FieldStrictness{}, count).size(), 2u);
  EXPECT_TRUE(P::Data<Strictness>::gmapQ<int>(Strictness::Lazy, count).empty());
  // The value 99 marks any field of another type. Getting 1 therefore proves that position 6
  // reached the constructor list, which holds one entry in the sample.
  auto consCount = [](const auto& field) -> std::size_t {
    if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::vector<ConstructorInfo>>) return field.size();
    else return 99;
  };
  EXPECT_EQ(P::Data<DatatypeInfo>::gmapQi<std::size_t>(6, info, consCount), 1u);
  // Positions run from 0 to 6 for seven fields, so 7 is the first invalid one. A fieldless
  // alternative has no valid position, and even 0 throws.
  EXPECT_THROW(P::Data<DatatypeInfo>::gmapQi<std::size_t>(7, info, consCount), P::ErrorCall);
  EXPECT_THROW(P::Data<ConstructorVariant>::gmapQi<int>(0, ConstructorVariant(NormalConstructor), count),
               P::ErrorCall);

  // A field map must return the type it was given, so the field is copied into a decayed type and
  // only a list of names is altered.
  auto reverseNames = [](const auto& field) {
    std::decay_t<decltype(field)> out = field;
    if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::vector<Name>>) std::reverse(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(P::Data<ConstructorVariant>::gmapT(RecordConstructor({n(U"a"), n(U"b")}), reverseNames),
            RecordConstructor({n(U"b"), n(U"a")}));
  int calls = 0;
  auto counted = [&calls](const auto& field) {
    ++calls;
    return field;
  };
  EXPECT_EQ(P::Data<ConstructorVariant>::gmapT(ConstructorVariant(InfixConstructor), counted),
            ConstructorVariant(InfixConstructor));
  EXPECT_EQ(calls, 0);

  auto just = [](const auto& field) { return std::optional<std::decay_t<decltype(field)>>(field); };
  EXPECT_EQ(P::gmapM<P::MaybeTag>(DatatypeVariant::Datatype, just), std::optional(DatatypeVariant::Datatype));
  // `gmapMp` needs at least one field to be transformed successfully. An enumeration has none, so
  // the result is empty even though `just` cannot fail, while `gmapM` above simply returns the
  // value.
  EXPECT_EQ(P::gmapMp<P::MaybeTag>(DatatypeVariant::Datatype, just), std::nullopt);
  EXPECT_EQ(P::gmapMo<P::MaybeTag>(info.datatypeCons[0].constructorVariant, just),
            std::optional(info.datatypeCons[0].constructorVariant));
}

TEST(Reflection, GenericRepresentationsOfTheRecords) {
  const DatatypeInfo info = sampleInfo();
  EXPECT_EQ(P::to<DatatypeInfo>(P::from(info)), info);
  EXPECT_EQ(P::to<ConstructorInfo>(P::from(info.datatypeCons[0])), info.datatypeCons[0]);
  for (const ConstructorVariant& v : {ConstructorVariant(NormalConstructor), ConstructorVariant(InfixConstructor),
                                      RecordConstructor({n(U"f")})})
    EXPECT_EQ(P::to<ConstructorVariant>(P::from(v)), v);
  // NewtypeInstance is R (R (L U)) among the five alternatives.
  const auto rep = P::from(DatatypeVariant::NewtypeInstance).unM1;
  // The five alternatives split into two and three, and the three into one and two, which puts the
  // fourth at right, right, left. The assertions stop the test before `r1()` is read on a value
  // that holds the left side.
  ASSERT_FALSE(rep.isL1());
  ASSERT_FALSE(rep.r1().isL1());
  EXPECT_TRUE(rep.r1().r1().isL1());
  // Three alternatives split into one and two, so the third lies at right, right.
  const auto rec = P::from(RecordConstructor({})).unM1;
  ASSERT_FALSE(rec.isL1());
  EXPECT_FALSE(rec.r1().isL1());
}

// The two fixed names use the package and modules that the platform's own type
// representations give its built-in types and the kind of ordinary types.
TEST(Reflection, FixedNamesAgreeWithTypeRepresentations) {
  const P::TyCon kindCon = P::typeRepTyCon(P::typeRepOfType());
  const P::TyCon builtIn = P::typeRepTyCon(P::typeRep<bool>());
  const Name star = starKindName();
  const Name tilde = eqTypeName();
  // The expected package and modules are read from live type representations instead of being
  // spelled out, so the two sources cannot drift apart unnoticed.
  EXPECT_EQ(P::namePackage(star), P::fromUtf8(kindCon.tyConPackage()));
  EXPECT_EQ(P::nameModule(star), P::fromUtf8(kindCon.tyConModule()));
  EXPECT_EQ(P::nameBase(star), String(U"*"));
  EXPECT_EQ(P::namePackage(tilde), P::fromUtf8(builtIn.tyConPackage()));
  EXPECT_EQ(P::nameModule(tilde), P::fromUtf8(builtIn.tyConModule()));
  EXPECT_EQ(P::nameBase(tilde), String(U"~"));
}

}  // namespace
