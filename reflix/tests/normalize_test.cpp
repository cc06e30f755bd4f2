/*
 * Runs declarations and single constructors through the normaliser and compares the records that
 * come out. A test builds its syntax with the fixture's helpers, enters what must be looked up
 * (fixities, kinds, synonyms, infos) in its Table before the run that needs it, and then calls
 * normalizeDec, normalizeCon or, starting from a name alone, reifyDatatype. Arguments in a GADT
 * constructor's result end up as renamings or as equality predicates. Failures come in two forms:
 * P::QFail, read through Table::failure, and P::ErrorCall, which the tests catch or expect
 * themselves. Fresh names are read back from the result, since a test cannot write them down
 * beforehand.
 */
#include <gtest/gtest.h>

#include "fixture.hpp"

using namespace reflix;
using namespace reflix::test;

namespace {

// What a field written with a default P::Bang is expected to normalise to.
const FieldStrictness plainField{Unpackedness::UnspecifiedUnpackedness, Strictness::UnspecifiedStrictness};

P::Bang bang(P::SourceUnpackedness u, P::SourceStrictness s) { return {u, s}; }

Dec dataD(const char32_t* name, std::vector<TyVarBndrUnit> bs, std::vector<Con> cons,
          std::optional<Type> kind = std::nullopt) {
  return P::DataD{{}, n(name), std::move(bs), std::move(kind), std::move(cons), {}};
}

TEST(Normalize, PlainRecordAndInfixConstructors) {
  Table t;
  Dec d = P::DataD{{con(U"Eq")},
                   n(U"T"),
                   {pv(U"a")},
                   std::nullopt,
                   {P::NormalC{n(U":+"), {field(var(U"a")), field(var(U"a"))}},
                    P::RecC{n(U"R"),
                            {{n(U"x"), bang(P::SourceUnpackedness::SourceUnpack, P::SourceStrictness::SourceStrict),
                              var(U"a")},
                             {n(U"y"), P::Bang{}, con(U"Int")}}},
                    P::InfixC{{bang(P::SourceUnpackedness::SourceNoUnpack, P::SourceStrictness::SourceLazy), var(U"a")},
                              n(U":*"),
                              field(con(U"Int"))}},
                   {}};
  // With a fixity and two fields, :+ has all that makes :& infix in the next test except the
  // surrounding ForallC, so the quantifier alone decides the outcome.
  t.decls->addFixity(n(U":+"), Fixity{FixityDirection::LeftAssociative, 6});
  DatatypeInfo info = t.run(normalizeDec(d));
  EXPECT_EQ(info.datatypeContext, Cxt{con(U"Eq")});
  EXPECT_EQ(info.datatypeName, n(U"T"));
  EXPECT_EQ(info.datatypeVars, std::vector<TyVarBndrUnit>{pv(U"a")});
  EXPECT_EQ(info.datatypeInstTypes, std::vector<Type>{var(U"a")});
  EXPECT_EQ(info.datatypeVariant, DatatypeVariant::Datatype);
  EXPECT_EQ(info.datatypeReturnKind, star());
  ASSERT_EQ(info.datatypeCons.size(), 3u);
  // A prefix constructor outside a quantifier is never infix, even with an operator name.
  EXPECT_EQ(info.datatypeCons[0],
            (ConstructorInfo{n(U":+"), {}, {}, {var(U"a"), var(U"a")}, {plainField, plainField}, NormalConstructor}));
  // Strictness is carried over field by field: x was written with both annotations, y with none.
  EXPECT_EQ(info.datatypeCons[1],
            (ConstructorInfo{n(U"R"),
                             {},
                             {},
                             {var(U"a"), con(U"Int")},
                             {{Unpackedness::Unpack, Strictness::Strict}, plainField},
                             RecordConstructor({n(U"x"), n(U"y")})}));
  EXPECT_EQ(info.datatypeCons[2],
            (ConstructorInfo{n(U":*"),
                             {},
                             {},
                             {var(U"a"), con(U"Int")},
                             {{Unpackedness::NoUnpack, Strictness::Lazy}, plainField},
                             InfixConstructor}));
  EXPECT_EQ(datatypeType(info), app(con(U"T"), var(U"a")));
}

TEST(Normalize, ExistentialConstructorsAndTheInfixTest) {
  Table t;
  t.decls->addFixity(n(U":&"), Fixity{FixityDirection::RightAssociative, 5});
  Con nested = P::ForallC{{ps(U"a")}, {app(con(U"Show"), var(U"a"))},
                          P::ForallC{{ps(U"b")}, {app(con(U"Eq"), var(U"b"))},
                                     P::NormalC{n(U":&"), {field(var(U"a")), field(var(U"b"))}}}};
  auto infos = t.run(normalizeCon(n(U"T"), {}, {}, star(), nested));
  ASSERT_EQ(infos.size(), 1u);
  // The inner quantifier's binders and context come before the outer one's: b ahead of a, and Eq b
  // ahead of Show a. The specified binders also come out as unit binders.
  EXPECT_EQ(infos[0].constructorVars, (std::vector<TyVarBndrUnit>{pv(U"b"), pv(U"a")}));
  EXPECT_EQ(infos[0].constructorContext, (Cxt{app(con(U"Eq"), var(U"b")), app(con(U"Show"), var(U"a"))}));
  EXPECT_EQ(infos[0].constructorVariant, InfixConstructor);
  // Wraps the constructor in an empty ForallC, which brings the infix test into play, so that only
  // the name and the number of fields vary between calls.
  auto variantOf = [&](const char32_t* name, std::size_t fields) {
    std::vector<P::BangType> fs(fields, field(con(U"Int")));
    Con c = P::ForallC{{}, {}, P::NormalC{n(name), fs}};
    return t.run(normalizeCon(n(U"T"), {}, {}, star(), c))[0].constructorVariant;
  };
  // One field or three rule out infix although :& has a fixity; the nested constructor above has
  // two and passes.
  EXPECT_EQ(variantOf(U":&", 1), NormalConstructor);
  EXPECT_EQ(variantOf(U":&", 3), NormalConstructor);
  EXPECT_EQ(variantOf(U":?", 2), NormalConstructor);  // no fixity declared
  // Reified: unkinded constructor variables get the ordinary kind.
  auto reified = t.run(normalizeConFor(true, n(U"T"), {}, {}, star(), nested));
  EXPECT_EQ(reified[0].constructorVars,
            (std::vector<TyVarBndrUnit>{kindedTVReq(n(U"b"), star()), kindedTVReq(n(U"a"), star())}));
}

// Normalises one constructor of a datatype T whose parameters are a and b. gadt reads vars and
// inst when it is called, so a test may replace them first; inst is matched position by position
// against the arguments of the constructor's result.
struct GadtFixture : ::testing::Test {
  Table t;
  std::vector<TyVarBndrUnit> vars{pv(U"a"), pv(U"b")};
  std::vector<Type> inst{var(U"a"), var(U"b")};
  std::vector<ConstructorInfo> gadt(Con c) { return t.run(normalizeCon(n(U"T"), vars, inst, star(), c)); }
};

TEST_F(GadtFixture, EqualitiesForFixedArguments) {
  // T x Int is matched against T a b. The variable x is renamed to a and stops being a variable of
  // the constructor, while Int cannot be renamed and leaves the predicate that b equals Int.
  auto r = gadt(P::GadtC{{n(U"C")}, {field(var(U"x"))}, app(con(U"T"), var(U"x"), con(U"Int"))});
  ASSERT_EQ(r.size(), 1u);
  EXPECT_TRUE(r[0].constructorVars.empty());
  EXPECT_EQ(r[0].constructorContext, Cxt{eq(var(U"b"), con(U"Int"))});
  EXPECT_EQ(r[0].constructorFields, std::vector<Type>{var(U"a")});
  EXPECT_EQ(r[0].constructorVariant, NormalConstructor);

  // x fills both positions but can be renamed to only one variable. With x as a, the second
  // position leaves the predicate that a equals b.
  auto same = gadt(P::GadtC{{n(U"D")}, {}, app(con(U"T"), var(U"x"), var(U"x"))});
  EXPECT_TRUE(same[0].constructorVars.empty());
  EXPECT_EQ(same[0].constructorContext, Cxt{eq(var(U"a"), var(U"b"))});
}

// A repeated instance type fixed to the same argument twice gives one predicate, whether
// or not the result also pairs a variable (the kind matching runs only in the second case).
TEST_F(GadtFixture, RepeatedEqualitiesAreListedOnce) {
  // The first two positions both hold a, so the two Int arguments each ask for the same predicate,
  // a equal to Int.
  inst = {var(U"a"), var(U"a"), var(U"b")};
  const Type results[] = {
      app(app(app(con(U"T"), con(U"Int")), con(U"Int")), con(U"Bool")),
      app(app(app(con(U"T"), con(U"Int")), con(U"Int")), var(U"x")),
  };
  for (const Type& result : results) {
    auto r = gadt(P::GadtC{{n(U"C")}, {}, result});
    ASSERT_EQ(r.size(), 1u);
    const Cxt& cx = r[0].constructorContext;
    // Counts this one predicate and does not compare the whole context, because the first result
    // also fixes b to Bool and the second does not.
    EXPECT_EQ(std::count(cx.begin(), cx.end(), eq(var(U"a"), con(U"Int"))), 1) << P::toUtf8(text(result));
    EXPECT_TRUE(r[0].constructorVars.empty());
  }
}

TEST_F(GadtFixture, DistinctVariablesAreRenamedAndExtraOnesKept) {
  // The result T x y decides the renaming, x to a and y to b, and the order of the binders in the
  // forall does not matter. e is absent from the result and so stays the constructor's own. The
  // kind signature around the result is looked through.
  Con c = P::ForallC{{ps(U"y"), ps(U"x"), ps(U"e")}, {app(con(U"Show"), var(U"e"))},
                     P::RecGadtC{{n(U"R1"), n(U"R2")},
                                 {{n(U"f"), P::Bang{}, var(U"e")}, {n(U"g"), P::Bang{}, var(U"y")}},
                                 sig(app(con(U"T"), var(U"x"), var(U"y")), star())}};
  auto r = gadt(c);
  // One declaration with two names gives one record per name, and the two have equal fields.
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].constructorName, n(U"R1"));
  EXPECT_EQ(r[1].constructorName, n(U"R2"));
  ASSERT_EQ(r[0].constructorVars.size(), 1u);
  // The kept variable comes back under a fresh name, so only its base name and flavour can be
  // predicted; the name itself is taken from the result to build the expectations below.
  Name e = tvName(r[0].constructorVars[0]);
  EXPECT_EQ(e.occName(), U"e");
  EXPECT_EQ(e.flavour(), P::NameFlavour::NameU);
  EXPECT_EQ(r[0].constructorContext, Cxt{app(con(U"Show"), Type(P::VarT{e}))});
  EXPECT_EQ(r[0].constructorFields, (std::vector<Type>{Type(P::VarT{e}), var(U"b")}));
  EXPECT_EQ(r[0].constructorVariant, RecordConstructor({n(U"f"), n(U"g")}));
  EXPECT_EQ(r[1].constructorFields, r[0].constructorFields);
}

TEST_F(GadtFixture, ResultMustBeTheDatatype) {
  // failure needs the computation and not its result, so these cases call normalizeCon directly
  // instead of going through gadt.
  EXPECT_EQ(t.failure(normalizeCon(n(U"T"), vars, inst, star(), P::GadtC{{n(U"C")}, {}, var(U"x")})),
            U"normalizeGadtC: Expected type constructor application");
  EXPECT_EQ(t.failure(normalizeCon(n(U"T"), vars, inst, star(), P::GadtC{{n(U"C")}, {}, con(U"U")})),
            U"normalizeGadtC: Expected type constructor application");
  // A synonym for the datatype is expanded first.
  t.synonym(U"TI", {pv(U"p")}, app(con(U"T"), var(U"p"), con(U"Int")));
  // TI Bool expands to T Bool Int. Neither argument is a variable, so both positions become
  // predicates.
  auto r = gadt(P::GadtC{{n(U"C")}, {}, app(con(U"TI"), con(U"Bool"))});
  EXPECT_EQ(r[0].constructorContext, (Cxt{eq(var(U"a"), con(U"Bool")), eq(var(U"b"), con(U"Int"))}));
}

TEST_F(GadtFixture, ForallInAKindStops) {
  // The result pairs x with a, which brings a's kind into the matching, and that kind is a forall.
  // The stop is a P::ErrorCall, hence EXPECT_THROW instead of failure.
  vars = {kindedTVReq(n(U"a"), P::ForallT{{ps(U"k")}, {}, var(U"k")}), pv(U"b")};
  EXPECT_THROW(gadt(P::GadtC{{n(U"C")}, {}, app(con(U"T"), var(U"x"), var(U"y"))}), P::ErrorCall);
}

TEST(Normalize, KindsFromSignaturesAndLookUps) {
  Table t;
  // A kind signature with one arrow gives one fresh variable of base x.
  DatatypeInfo p = t.run(normalizeDec(dataD(U"P", {}, {}, arrow(star(), star()))));
  ASSERT_EQ(p.datatypeVars.size(), 1u);
  // The declaration binds nothing, so the parameter is invented and its name has to be read back.
  Name x = tvName(p.datatypeVars[0]);
  EXPECT_EQ(x.occName(), U"x");
  EXPECT_EQ(p.datatypeVars[0], kindedTVReq(x, star()));
  EXPECT_EQ(p.datatypeInstTypes, std::vector<Type>{sig(Type(P::VarT{x}), star())});
  EXPECT_EQ(p.datatypeReturnKind, star());
  // The instance type carries a kind signature, x :: star, but datatypeType leaves it off and
  // gives plain P x.
  EXPECT_EQ(datatypeType(p), app(con(U"P"), Type(P::VarT{x})));

  // The looked-up kind forall k. Type -> k -> Type, instantiated by a and (b :: k).
  t.decls->addKind(n(U"Q"), P::ForallT{{ps(U"k")}, {}, arrow(star(), arrow(var(U"k"), star()))});
  DatatypeInfo q = t.run(normalizeDec(dataD(U"Q", {pv(U"a"), kindedTVReq(n(U"b"), var(U"k"))}, {})));
  EXPECT_EQ(q.datatypeInstTypes, (std::vector<Type>{var(U"a"), sig(var(U"b"), var(U"k"))}));
  EXPECT_EQ(q.datatypeReturnKind, star());
  // k occurs in the kind of b without a binder of its own, so it is added to the variables, and it
  // must stand before b, whose kind mentions it.
  EXPECT_EQ(q.datatypeVars, (std::vector<TyVarBndrUnit>{pv(U"a"), pv(U"k"), kindedTVReq(n(U"b"), var(U"k"))}));

  // A looked-up kind with a dependent binder: the binder's name becomes the parameter's.
  t.decls->addKind(n(U"D"), P::ForallVisT{{kindedTVReq(n(U"j"), star())}, arrow(var(U"j"), star())});
  // The written parameter m takes the place of j, and the arrow that is left calls for a second,
  // invented parameter. Its kind was j and therefore reads m.
  DatatypeInfo dep = t.run(normalizeDec(dataD(U"D", {pv(U"m")}, {})));
  ASSERT_EQ(dep.datatypeInstTypes.size(), 2u);
  const auto* extra = dep.datatypeInstTypes[1].as<P::SigT>();
  // as gives something that tests false when the type is not a SigT, so this must hold before
  // extra is dereferenced.
  ASSERT_TRUE(extra);
  EXPECT_EQ(extra->kind, var(U"m"));

  // Too few arguments in the looked-up kind.
  t.decls->addKind(n(U"Z"), star());
  EXPECT_THROW(t.run(normalizeDec(dataD(U"Z", {pv(U"a")}, {}))), P::ErrorCall);
}

TEST(Normalize, NewtypesInstancesAndTypeData) {
  Table t;
  Dec nt = P::NewtypeD{{}, n(U"N"), {pv(U"a")}, std::nullopt, P::NormalC{n(U"N"), {field(var(U"a"))}}, {}};
  DatatypeInfo ni = t.run(normalizeDec(nt));
  EXPECT_EQ(ni.datatypeVariant, DatatypeVariant::Newtype);
  EXPECT_EQ(ni.datatypeCons.size(), 1u);

  // The head applies F to a kind argument, then to Int and a. The kind argument does not appear
  // among the instance types, and the variables are those free in the head, here only a.
  Dec di = P::DataInstD{{},
                        std::nullopt,
                        app(app(P::AppKindT{con(U"F"), star()}, con(U"Int")), var(U"a")),
                        std::nullopt,
                        {P::NormalC{n(U"FI"), {field(var(U"a"))}}},
                        {}};
  DatatypeInfo d = t.run(normalizeDec(di));
  EXPECT_EQ(d.datatypeName, n(U"F"));
  EXPECT_EQ(d.datatypeVariant, DatatypeVariant::DataInstance);
  EXPECT_EQ(d.datatypeInstTypes, (std::vector<Type>{con(U"Int"), var(U"a")}));
  EXPECT_EQ(d.datatypeVars, std::vector<TyVarBndrUnit>{pv(U"a")});

  // The head is the variable f and not a constructor, so there is no datatype name to take; the
  // message shows the head without its argument.
  Dec ni2 = P::NewtypeInstD{{}, std::nullopt, app(var(U"f"), var(U"a")), std::nullopt,
                            P::NormalC{n(U"G"), {field(var(U"a"))}}, {}};
  EXPECT_EQ(t.failure(normalizeDec(ni2)), U"Unexpected newtype instance head: VarT f");

  Dec td = P::TypeDataD{n(U"TD"), {}, std::nullopt, {P::NormalC{n(U"TDC"), {}}}};
  EXPECT_EQ(t.run(normalizeDec(td)).datatypeVariant, DatatypeVariant::TypeData);

  Dec syn = P::TySynD{n(U"S"), {}, con(U"Int")};
  EXPECT_EQ(t.failure(normalizeDec(syn)), U"normalizeDecFor: DataD or NewtypeD required");

  // Reified: plain binders and bare variables get the ordinary kind.
  DatatypeInfo r = t.run(normalizeDecFor(true, nt));
  EXPECT_EQ(r.datatypeVars, std::vector<TyVarBndrUnit>{kindedTVReq(n(U"a"), star())});
  EXPECT_EQ(r.datatypeInstTypes, std::vector<Type>{sig(var(U"a"), star())});
}

// Fills a table with an entry for each route reifyDatatype is tested on: from a type, a
// constructor or a selector to its datatype, and the entries that must be refused. T is the
// ordinary case and DF the data family.
struct ReifyFixture : ::testing::Test {
  Table t;
  Name tName = n(U"T");
  void SetUp() override {
    Dec d = P::DataD{{}, tName, {pv(U"a")}, std::nullopt,
                     {P::RecC{n(U"MkT"), {{n(U"unT"), P::Bang{}, var(U"a")}}}, P::NormalC{n(U"Other"), {}}}, {}};
    t.decls->addInfo(tName, P::TyConI{d});
    t.decls->addInfo(n(U"MkT"), P::DataConI{n(U"MkT"), star(), tName});
    t.decls->addInfo(n(U"Other"), P::DataConI{n(U"Other"), star(), tName});
    // A selector's entry names no parent, unlike a constructor's; the datatype is found through
    // the argument of its type, T a. notSel below has type Int, offers no such argument and is
    // refused.
    t.decls->addInfo(n(U"unT"), P::VarI{n(U"unT"), P::ForallT{{ps(U"a")}, {}, arrow(app(con(U"T"), var(U"a")), var(U"a"))},
                                         std::nullopt});
    t.decls->addInfo(n(U"notSel"), P::VarI{n(U"notSel"), con(U"Int"), std::nullopt});
    Dec cls = P::ClassD{{}, n(U"C"), {pv(U"a")}, {}};
    t.decls->addInfo(n(U"C"), P::ClassI{cls, {}});
    t.decls->addInfo(n(U"Fam"), P::FamilyI{P::OpenTypeFamilyD{n(U"Fam"), {}, std::nullopt}, {}});
    t.synonym(U"Syn", {}, con(U"Int"));
    t.decls->addInfo(n(U"Int#"), P::PrimTyConI{n(U"Int#"), 0, true});
    t.decls->addKind(n(U"Arr#"), arrow(star(), star()));
    t.decls->addInfo(n(U"Arr#"), P::PrimTyConI{n(U"Arr#"), 1, true});
    t.decls->addInfo(n(U"op"), P::ClassOpI{n(U"op"), star(), n(U"C")});
    // A data family with two instances.
    Dec dfam = P::DataFamilyD{n(U"DF"), {pv(U"k")}, std::nullopt};
    Dec i1 = P::DataInstD{{}, std::nullopt, app(con(U"DF"), con(U"Int")), std::nullopt,
                          {P::NormalC{n(U"DInt"), {}}}, {}};
    Dec i2 = P::NewtypeInstD{{}, std::nullopt, app(con(U"DF"), app(con(U"Maybe"), var(U"b"))), std::nullopt,
                             P::NormalC{n(U"DMaybe"), {field(var(U"b"))}}, {}};
    t.decls->addInfo(n(U"DF"), P::FamilyI{dfam, {i1, i2}});
    t.decls->addInfo(n(U"DMaybe"), P::DataConI{n(U"DMaybe"), star(), n(U"DF")});
    // Lost claims DF as its parent, but neither instance has a constructor of that name. Orphan's
    // parent is op, which is a class method and not a type.
    t.decls->addInfo(n(U"Lost"), P::DataConI{n(U"Lost"), star(), n(U"DF")});
    t.decls->addInfo(n(U"Orphan"), P::DataConI{n(U"Orphan"), star(), n(U"op")});
  }
};

TEST_F(ReifyFixture, TypeConstructorsDataConstructorsAndSelectors) {
  DatatypeInfo d = t.run(reifyDatatype(tName));
  EXPECT_EQ(d.datatypeVars, std::vector<TyVarBndrUnit>{kindedTVReq(n(U"a"), star())});
  // A constructor and a selector lead to the same record as the type's own name.
  EXPECT_EQ(t.run(reifyDatatype(n(U"MkT"))), d);
  EXPECT_EQ(t.run(reifyDatatype(n(U"unT"))), d);
  EXPECT_EQ(t.run(reifyConstructor(n(U"Other"))).constructorName, n(U"Other"));
  // reifyRecord answers with the constructor that has the field, so unT gives MkT.
  EXPECT_EQ(t.run(reifyRecord(n(U"unT"))).constructorName, n(U"MkT"));
  EXPECT_EQ(datatypeType(d), app(con(U"T"), var(U"a")));
  // The lookups are plain calls that throw P::ErrorCall and not computations, so failure cannot
  // take them; the message is read in the handler.
  try {
    (void)lookupByConstructorName(n(U"Nope"), d);
    // Runs only if the lookup returns, which would otherwise let the test pass without a check.
    ADD_FAILURE();
  } catch (const P::ErrorCall& e) {
    EXPECT_EQ(e.message(), U"Datatype T does not have a constructor named Nope");
  }
  try {
    (void)lookupByRecordName(n(U"nope"), d);
    ADD_FAILURE();
  } catch (const P::ErrorCall& e) {
    EXPECT_EQ(e.message(), U"Datatype T does not have any constructors with a record selector named nope");
  }
}

TEST_F(ReifyFixture, FamilyInstancesThroughTheirConstructors) {
  // The parent of DMaybe is a family, so the instance has to be picked by its constructor. That is
  // the second one, DF (Maybe b), and not DF Int.
  DatatypeInfo d = t.run(reifyDatatype(n(U"DMaybe")));
  EXPECT_EQ(d.datatypeVariant, DatatypeVariant::NewtypeInstance);
  EXPECT_EQ(d.datatypeName, n(U"DF"));
  // Maybe b is not a bare variable, so it gets no kind signature although the declaration is
  // reified.
  EXPECT_EQ(d.datatypeInstTypes, std::vector<Type>{app(con(U"Maybe"), var(U"b"))});
  EXPECT_EQ(d.datatypeCons[0].constructorFields, std::vector<Type>{var(U"b")});
  EXPECT_EQ(t.failure(reifyDatatype(n(U"Lost"))), U"PANIC: reifyParent lost the instance");
  EXPECT_EQ(t.failure(reifyDatatype(n(U"Orphan"))), U"PANIC: reifyParent unexpected parent");
}

TEST_F(ReifyFixture, PrimitiveTypeConstructors) {
  DatatypeInfo p = t.run(reifyDatatype(n(U"Int#")));
  EXPECT_EQ(p.datatypeVariant, DatatypeVariant::Datatype);
  EXPECT_TRUE(p.datatypeCons.empty());
  EXPECT_TRUE(p.datatypeVars.empty());
  DatatypeInfo a = t.run(reifyDatatype(n(U"Arr#")));
  // One parameter, in line with the arity of 1 and the kind star -> star entered for Arr#. Int#
  // has arity 0 and gets none.
  ASSERT_EQ(a.datatypeVars.size(), 1u);
  EXPECT_EQ(a.datatypeInstTypes.size(), 1u);
}

TEST_F(ReifyFixture, EveryFailureMessage) {
  struct Case {
    const char32_t* name;
    const char32_t* message;
  };
  // DF is refused under its own name since it has several instances; a constructor such as DMaybe
  // singles one out.
  Case cases[] = {
      {U"C", U"reifyDatatype: Class not supported"},
      {U"Fam", U"reifyDatatype: Type families not supported"},
      {U"DF", U"reifyDatatype: Use a value constructor to reify a data family instance"},
      {U"op", U"reifyDatatype: Expected a type constructor"},
      {U"Syn", U"normalizeDecFor: DataD or NewtypeD required"},
      {U"notSel", U"reifyRecordType: Not a record selector type: notSel :: ConT Int"},
  };
  for (const Case& c : cases) EXPECT_EQ(t.failure(reifyDatatype(n(c.name))), c.message) << P::toUtf8(c.name);
  // Passing the entry directly skips reifyDatatype, so the message starts with normalizeInfo
  // instead.
  Info cls = *t.decls->info(n(U"C"));
  EXPECT_EQ(t.failure(normalizeInfo(cls)), U"normalizeInfo: Class not supported");
  // A missing constructor only fails when the lookup runs.
  EXPECT_THROW(t.run(reifyConstructor(n(U"unT"))), P::ErrorCall);
}

TEST(Normalize, ReifiedInstanceConstructorVariablesAreRepaired) {
  Table t;
  // The two names share the base a but differ from each other and from the plain name a.
  Name a1 = P::mkNameU(U"a", 1), a2 = P::mkNameU(U"a", 2);
  // Builds an instance F a1 with one constructor C, so that only the constructor's fields vary.
  auto inst = [&](std::vector<Type> fields) {
    std::vector<P::BangType> fs;
    for (auto& f : fields) fs.push_back(field(f));
    return Dec(P::DataInstD{{}, std::nullopt, app(con(U"F"), Type(P::VarT{a1})), std::nullopt,
                            {P::NormalC{n(U"C"), fs}}, {}});
  };
  // The field mentions the plain a while the head binds a1. Their base names agree, so the field
  // is rewritten to a1.
  DatatypeInfo d = t.run(normalizeDecFor(true, inst({var(U"a")})));
  EXPECT_EQ(d.datatypeCons[0].constructorFields, std::vector<Type>{Type(P::VarT{a1})});
  // No variable in the head has the base name z, so there is nothing to rewrite it to.
  EXPECT_EQ(t.failure(normalizeDecFor(true, inst({var(U"z")}))), U"Impossible free variable: z");
  // Both a1 and a2 have the base name a, so the field's plain a has two candidates and the run
  // fails instead of choosing one.
  Dec two = P::DataInstD{{}, std::nullopt, app(con(U"F"), Type(P::VarT{a1}), Type(P::VarT{a2})), std::nullopt,
                         {P::NormalC{n(U"C"), {field(var(U"a"))}}}, {}};
  EXPECT_EQ(t.failure(normalizeDecFor(true, two)), U"Ambiguous free variable: a");
}

}  // namespace

namespace {

TEST(Normalize, GadtKindVariablesAreMatchedThroughTheKinds) {
  Table t;
  // data T (a :: k) where C :: forall j (x :: j). Proxy j -> x' -> T x
  std::vector<TyVarBndrUnit> vars{pv(U"k"), kindedTVReq(n(U"a"), var(U"k"))};
  std::vector<Type> inst{sig(var(U"a"), var(U"k"))};
  Con c = P::ForallC{{ps(U"j"), kindedTVSpecified(n(U"x"), var(U"j"))}, {},
                     P::GadtC{{n(U"C")}, {field(app(con(U"Proxy"), var(U"j"))), field(var(U"x"))},
                              app(con(U"T"), var(U"x"))}};
  // x is paired with a, and comparing their kinds then pairs j with k. Both are renamed, so Proxy
  // j becomes Proxy k and the constructor keeps no variables.
  auto r = t.run(normalizeCon(n(U"T"), vars, inst, star(), c));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_TRUE(r[0].constructorVars.empty());
  EXPECT_TRUE(r[0].constructorContext.empty());
  EXPECT_EQ(r[0].constructorFields, (std::vector<Type>{app(con(U"Proxy"), var(U"k")), var(U"a")}));
}

TEST(Normalize, GadtResultWithAKindSignatureMatchesTheReturnKind) {
  Table t;
  // data P :: Type -> Type where MkP :: forall r. Int -> (P Int :: r)
  DatatypeInfo d = t.run(normalizeDec(P::DataD{
      {}, n(U"P"), {}, arrow(star(), star()),
      {P::ForallC{{ps(U"r")}, {}, P::GadtC{{n(U"MkP")}, {field(con(U"Int"))}, sig(app(con(U"P"), con(U"Int")), var(U"r"))}}},
      {}}));
  ASSERT_EQ(d.datatypeCons.size(), 1u);
  const ConstructorInfo& c = d.datatypeCons[0];
  // The fresh parameter is fixed to Int; the return kind is not a variable, so r stays the
  // constructor's own.
  ASSERT_EQ(c.constructorVars.size(), 1u);
  EXPECT_EQ(tvName(c.constructorVars[0]).occName(), U"r");
  ASSERT_EQ(c.constructorContext.size(), 1u);
  // Takes the predicate apart so that its second side can be compared alone; the first involves
  // the invented parameter, whose name is not known here.
  auto sides = asEqualPred(c.constructorContext[0]);
  ASSERT_TRUE(sides);
  EXPECT_EQ(sides->second, con(U"Int"));
  EXPECT_EQ(c.constructorFields, std::vector<Type>{con(U"Int")});
}

}  // namespace
