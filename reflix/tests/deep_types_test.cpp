#include <gtest/gtest.h>

#include <functional>

#include "fixture.hpp"

using namespace reflix;
using namespace reflix::test;

namespace {

// Far deeper than recursion could go on the main thread's 8 MiB stack (a level of synonym
// expansion took over 1 KiB of it, one of substitution some 100 bytes).
constexpr std::size_t kDeep = 100'000;

// `wrap` applied `depth` times around `inner`.
Type nest(std::size_t depth, Type inner, const std::function<Type(Type)>& wrap) {
  for (std::size_t i = 0; i < depth; ++i) inner = wrap(std::move(inner));
  return inner;
}
// Maybe (Maybe (... x)): nested in the argument.
Type maybes(std::size_t depth, Type x) {
  return nest(depth, std::move(x), [](Type t) { return app(con(U"Maybe"), std::move(t)); });
}
// T x x ... x: nested in the function.
Type wide(std::size_t depth, Type x) {
  return nest(depth, con(U"T"), [&](Type t) { return app(std::move(t), x); });
}
// forall c. Maybe (forall c. Maybe (... x)): quantifiers all the way down.
Type quantified(std::size_t depth, Type x) {
  return nest(depth, std::move(x), [](Type t) {
    return Type(P::ForallT{{ps(U"c")}, {}, app(con(U"Maybe"), std::move(t))});
  });
}
// x :: (k :: (k :: ... *)): nested through kind signatures.
Type kinded(std::size_t depth, Type x) {
  return sig(std::move(x), nest(depth, star(), [](Type k) { return sig(var(U"k"), std::move(k)); }));
}
// b + (b + (... x)) with each inner chain in parentheses.
Type parenthesisedChains(std::size_t depth, Type x) {
  return nest(depth, std::move(x), [](Type t) {
    return Type(P::UInfixT{var(U"b"), n(U"+"), P::ParensT{std::move(t)}});
  });
}

// A table that knows Maybe as a data type and + as an operator, so that looking them up on
// every level finds them.
Table knownNames() {
  Table t;
  t.decls->addInfo(n(U"Maybe"), P::TyConI{P::DataD{{}, n(U"Maybe"), {pv(U"x")}, std::nullopt, {}, {}}});
  t.decls->addFixity(n(U"+"), Fixity{FixityDirection::RightAssociative, 6});
  return t;
}

struct DeepCase {
  const char* name;
  std::function<void(std::size_t depth)> check;
};

// Every operation that walks a type, over types nested `depth` deep, with the exact result.
const DeepCase deepCases[] = {
    {"SubstitutionInArguments",
     [](std::size_t d) {
       EXPECT_EQ(applySubstitution({{n(U"a"), con(U"Int")}}, maybes(d, var(U"a"))), maybes(d, con(U"Int")));
     }},
    {"SubstitutionInFunctions",
     [](std::size_t d) {
       EXPECT_EQ(applySubstitution({{n(U"a"), con(U"Int")}}, wide(d, var(U"a"))), wide(d, con(U"Int")));
     }},
    {"SubstitutionUnderQuantifiers",
     [](std::size_t d) {
       EXPECT_EQ(applySubstitution({{n(U"a"), con(U"Int")}}, quantified(d, var(U"a"))), quantified(d, con(U"Int")));
     }},
    {"SubstitutionThroughKinds",
     [](std::size_t d) {
       EXPECT_EQ(applySubstitution({{n(U"k"), star()}}, kinded(d, var(U"a"))),
                 sig(var(U"a"), nest(d, star(), [](Type k) { return sig(star(), std::move(k)); })));
     }},
    {"FreeVariables",
     [](std::size_t d) {
       EXPECT_EQ(freeVariables(maybes(d, var(U"a"))), std::vector<Name>{n(U"a")});
       EXPECT_EQ(freeVariables(wide(d, var(U"a"))), std::vector<Name>{n(U"a")});
       EXPECT_EQ(freeVariables(quantified(d, app(var(U"c"), var(U"a")))), std::vector<Name>{n(U"a")});
       EXPECT_EQ(freeVariables(kinded(d, var(U"a"))), (std::vector<Name>{n(U"a"), n(U"k")}));
       ConstructorInfo c{n(U"C"), {pv(U"a")}, {}, {maybes(d, app(var(U"a"), var(U"b")))}, {{}}, NormalConstructor};
       EXPECT_EQ(freeVariables(c), std::vector<Name>{n(U"b")});
     }},
    {"WellScopedFreeVariablesAndQuantification",
     [](std::size_t d) {
       EXPECT_EQ(freeVariablesWellScoped({maybes(d, sig(var(U"a"), var(U"k")))}),
                 (std::vector<TyVarBndrUnit>{pv(U"k"), kindedTVReq(n(U"a"), var(U"k"))}));
       Type deep = wide(d, var(U"a"));
       EXPECT_EQ(quantifyType(deep), Type(P::ForallT{{ps(U"a")}, {}, deep}));
     }},
    {"Unification",
     [](std::size_t d) {
       EXPECT_EQ(unifyPrime(maybes(d, var(U"a")), maybes(d, con(U"Int"))).substitution,
                 (Substitution{{n(U"a"), con(U"Int")}}));
       EXPECT_EQ(unifyPrime(wide(d, var(U"a")), wide(d, var(U"b"))).substitution, (Substitution{{n(U"a"), var(U"b")}}));
       Table t = knownNames();
       EXPECT_EQ(t.failure(unifyTypes({maybes(d, var(U"a")), maybes(d, app(con(U"Maybe"), var(U"a")))})),
                 U"Unable to unify types (VarT a) and (AppT (ConT Maybe) (VarT a))");
     }},
    {"ArgumentMatching",
     [](std::size_t d) {
       auto [names, eqs] = matchTypeArguments({wide(d, var(U"a"))}, {wide(d, var(U"b"))});
       EXPECT_EQ(names, (NameMap{{n(U"b"), n(U"a")}}));
       EXPECT_TRUE(eqs.empty());
     }},
    {"SynonymExpansion",
     [](std::size_t d) {
       Table t = knownNames();
       t.synonym(U"I", {}, con(U"Int"));
       EXPECT_EQ(t.run(resolveTypeSynonyms(maybes(d, con(U"I")))), maybes(d, con(U"Int")));
       EXPECT_EQ(t.run(resolveTypeSynonyms(quantified(d, con(U"I")))), quantified(d, con(U"Int")));
     }},
    {"InfixResolution",
     [](std::size_t d) {
       Table t = knownNames();
       EXPECT_EQ(t.run(resolveInfixT(parenthesisedChains(d, var(U"a")))),
                 nest(d, var(U"a"), [](Type x) { return app(con(U"+"), var(U"b"), std::move(x)); }));
       EXPECT_EQ(t.run(resolveInfixT(wide(d, var(U"a")))), wide(d, var(U"a")));
     }},
    {"GadtNormalisation",
     [](std::size_t d) {
       // data G (a :: Maybe (... k)) where MkG :: Maybe (... a) -> G a
       Table t;
       Type kind = maybes(d, var(U"k"));
       P::Con mk = P::GadtC{{n(U"MkG")}, {field(maybes(d, var(U"a")))}, app(con(U"G"), var(U"a"))};
       DatatypeInfo info =
           t.run(normalizeDec(P::DataD{{}, n(U"G"), {kindedTVReq(n(U"a"), kind)}, std::nullopt, {mk}, {}}));
       EXPECT_EQ(info.datatypeVars, (std::vector<TyVarBndrUnit>{pv(U"k"), kindedTVReq(n(U"a"), kind)}));
       ASSERT_EQ(info.datatypeCons.size(), 1u);
       EXPECT_EQ(info.datatypeCons[0].constructorFields, std::vector<Type>{maybes(d, var(U"a"))});
       EXPECT_TRUE(info.datatypeCons[0].constructorVars.empty());
     }},
    {"FailuresDeepDown",
     [](std::size_t d) {
       // A failure at the bottom leaves through all the work pending above it.
       Table t = knownNames();
       t.synonym(U"Loop", {}, app(con(U"Maybe"), con(U"Loop")));
       EXPECT_EQ(t.failure(resolveTypeSynonyms(maybes(d, con(U"Loop")))),
                 U"resolveTypeSynonyms: the expansion of Loop does not terminate");
       t.decls->addFixity(n(U"=="), Fixity{FixityDirection::NotAssociative, 4});
       Type clash = P::UInfixT{var(U"x"), n(U"=="), P::UInfixT{var(U"y"), n(U"=="), var(U"z")}};
       EXPECT_EQ(t.failure(resolveInfixT(parenthesisedChains(d, clash))),
                 U"Precedence parsing error: cannot mix \u2018==\u2019 [infix 4] and \u2018==\u2019 [infix 4] in the "
                 U"same infix type expression");
     }},
    {"DroppingDeepValues",
     [](std::size_t d) {
       // The last owners of a deep type (a record holding it twice, then a substitution whose
       // range holds it under a deep spine) let go of it without nested destructors.
       Type deep = quantified(d, maybes(d, var(U"a")));
       std::vector<TyVarBndrUnit> vars{kindedTVReq(n(U"a"), kinded(d, var(U"k")))};
       ConstructorInfo c{n(U"C"), std::move(vars), {deep}, {deep}, {{}}, NormalConstructor};
       Substitution s{{n(U"x"), wide(d, deep)}};
       deep = star();
       c = ConstructorInfo{};
       s.clear();
     }},
};

class DeepTypes : public ::testing::TestWithParam<DeepCase> {};

TEST_P(DeepTypes, CompleteWithoutDeepRecursion) { GetParam().check(kDeep); }

INSTANTIATE_TEST_SUITE_P(Walks, DeepTypes, ::testing::ValuesIn(deepCases),
                         [](const ::testing::TestParamInfo<DeepCase>& info) { return std::string(info.param.name); });

}  // namespace
