/*
 * Checks the operations on type syntax: splitting and rebuilding, binders, substitution,
 * unification, synonym expansion, quantification, infix resolution and declaration builders. Most
 * tests build small terms with the fixture helpers and compare whole results structurally.
 * Operations that need declarations, fresh names or failures yield a `Q` action, which is run
 * through a `Table`; synonyms, infos and fixities must be entered in that table before the action
 * that looks them up is run. Tables are local to a test or to a fixture object, so nothing
 * registered in one test reaches another.
 */
#include <gtest/gtest.h>

#include "fixture.hpp"

#include <reflix/Language/Hostlang/Metra/Datatype/Internal.hpp>

using namespace reflix;
using namespace reflix::test;

namespace {

TEST(Decomposition, HeadsArgumentsAndTelescopes) {
  // The head is found by going through kind application, ordinary application and parentheses.
  // Arguments come back in source order with their sort kept: `(T) a @k` gives head `T` and then
  // `a` and `@k`, from which `filterTANormals` keeps only `a`.
  auto [head, args] = decomposeType(P::AppKindT{app(P::ParensT{con(U"T")}, var(U"a")), var(U"k")});
  EXPECT_EQ(head, con(U"T"));
  EXPECT_EQ(args, (std::vector<TypeArg>{TANormal(var(U"a")), TyArg(var(U"k"))}));
  EXPECT_EQ(filterTANormals(args), std::vector<Type>{var(U"a")});

  // A type without arrows or quantifiers gives an empty telescope and is itself the result.
  auto [t0, r0] = splitFunArgs(star());
  EXPECT_TRUE(t0.empty());
  EXPECT_EQ(r0, star());
  auto [t1, r1] = splitFunArgs(arrow(star(), star()));
  ASSERT_EQ(t1.size(), 1u);
  EXPECT_EQ(t1[0].tag, FunArg::Tag::FAAnon);
  EXPECT_EQ(r1, star());

  // forall a. C => k1 -> r splits and ravels back into one quantifier.
  Type k = P::ForallT{{ps(U"a")}, {con(U"C")}, arrow(var(U"k1"), var(U"r"))};
  auto [tele, res] = splitFunArgs(k);
  EXPECT_EQ(res, var(U"r"));
  // The quantifier and its context are separate telescope entries, so `ravelType` has to merge
  // neighbours into one `ForallT`. Producing two nested ones would break the round trip.
  EXPECT_EQ(ravelType(tele, res), k);
  // A quantified binder is represented here by its variable, so the three entries yield `a`, `C`
  // and `k1`.
  EXPECT_EQ(funArgTypes(tele), (std::vector<Type>{var(U"a"), con(U"C"), var(U"k1")}));
  // A context with no quantifier before it still needs a `ForallT` to hold it, and that one gets
  // an empty binder list.
  FunArgs cxtOnly{{FunArg::Tag::FACxt, {}, {}, {con(U"C")}, std::nullopt}};
  EXPECT_EQ(ravelType(cxtOnly, var(U"r")), Type(P::ForallT{{}, {con(U"C")}, var(U"r")}));

  // The telescope spelled by its alternatives is the one the split gives.
  EXPECT_EQ(tele, FAForalls(ForallInvis({ps(U"a")}), FACxt({con(U"C")}, FAAnon(var(U"k1"), FANil()))));
  EXPECT_EQ(ravelType(FACxt({con(U"C")}, FANil()), var(U"r")), Type(P::ForallT{{}, {con(U"C")}, var(U"r")}));
  Type vis = P::ForallVisT{{pv(U"b")}, star()};
  EXPECT_EQ(splitFunArgs(vis).first, FAForalls(ForallVis({pv(U"b")}), FANil()));
}

// The traversals run their effects in the order name, flag, kind, and a plain binder runs no
// kind action; shown here in the optional applicative and in `Q` with a step log.
TEST(Binders, TraversalsAndMonadicMapsRunInOrder) {
  using platform::MaybeTag;
  const TyVarBndrSpec plain = ps(U"a");
  const TyVarBndrSpec kinded = kindedTVSpecified(n(U"k"), var(U"j"));
  auto rename = [](const Name& x) { return std::optional<Name>(n((x.occName() + U"2").c_str())); };
  auto infer = [](Specificity) { return std::optional<Specificity>(Specificity::InferredSpec); };
  auto starK = [](const Type&) { return std::optional<Type>(star()); };
  // Always fails. A traversal that succeeds with it has therefore not run the kind action, which
  // is what the plain binder shows; the kinded binder does run it and the whole result is empty.
  auto noKind = [](const Type&) { return std::optional<Type>(); };
  EXPECT_EQ(traverseTV<MaybeTag>(rename, infer, starK, kinded),
            std::optional<TyVarBndrSpec>(kindedTVInferred(n(U"k2"), star())));
  EXPECT_EQ(traverseTV<MaybeTag>(rename, infer, noKind, plain),
            std::optional<TyVarBndrSpec>(plainTVInferred(n(U"a2"))));
  EXPECT_EQ(traverseTV<MaybeTag>(rename, infer, noKind, kinded), std::nullopt);
  EXPECT_EQ(traverseTVName<MaybeTag>(rename, kinded), std::optional<TyVarBndrSpec>(kindedTVSpecified(n(U"k2"), var(U"j"))));
  EXPECT_EQ(traverseTVFlag<MaybeTag>(infer, plain), std::optional<TyVarBndrSpec>(plainTVInferred(n(U"a"))));
  EXPECT_EQ(traverseTVKind<MaybeTag>(noKind, plain), std::optional<TyVarBndrSpec>(plain));
  EXPECT_EQ(traverseTVKind<MaybeTag>(starK, kinded), std::optional<TyVarBndrSpec>(kindedTVSpecified(n(U"k"), star())));

  std::vector<String> steps;
  // The step is recorded when the action runs, not when it is built, so the log shows the order of
  // effects. `step` and `value` are captured by copy because the action outlives this call;
  // `steps` is captured by reference and must outlive the run.
  auto logged = [&steps](String step, auto value) {
    using V = decltype(value);
    return Q<V>([&steps, step, value](P::QContext&) {
      steps.push_back(step);
      return value;
    });
  };
  Table t;
  auto name = [&](const Name& x) { return logged(U"name", x); };
  auto flag = [&](Specificity f) { return logged(U"flag", f); };
  auto kind = [&](const Type&) { return logged(U"kind", star()); };
  EXPECT_EQ(t.run(mapMTV<P::QTag>(name, flag, kind, kinded)), kindedTVSpecified(n(U"k"), star()));
  EXPECT_EQ(steps, (std::vector<String>{U"name", U"flag", U"kind"}));
  // The log accumulates across runs, so it is cleared before the next expectation. The plain
  // binder then leaves only two steps.
  steps.clear();
  EXPECT_EQ(t.run(mapMTV<P::QTag>(name, flag, kind, plain)), plain);
  EXPECT_EQ(steps, (std::vector<String>{U"name", U"flag"}));
  steps.clear();
  EXPECT_EQ(t.run(mapMTVName<P::QTag>(name, plain)), plain);
  EXPECT_EQ(t.run(mapMTVFlag<P::QTag>(flag, kinded)), kinded);
  EXPECT_EQ(steps, (std::vector<String>{U"name", U"flag"}));

  // At the unit flag the `BndrReq` pattern accepts `bndrInvis` as well, while the `BndrInvis`
  // pattern rejects even `bndrReq`. Code that tests both patterns thus ends up in the `BndrReq`
  // branch. The check costs nothing at run time.
  static_assert(matches(BndrReq, bndrInvis) && !matches(BndrInvis, bndrReq));
}

TEST(Binders, AccessorsAndMaps) {
  TyVarBndrSpec plain = ps(U"a");
  // A plain binder reports the kind `*`, yet `mapTVKind` does not treat that as a stored kind: the
  // callback is not run and the binder stays plain.
  EXPECT_EQ(tvKind(plain), star());
  int calls = 0;
  EXPECT_EQ(mapTVKind([&](const Type& k) { ++calls; return k; }, plain), plain);
  EXPECT_EQ(calls, 0);
  // With unit flags, required and invisible binders compare equal, so equality cannot be used to
  // tell them apart.
  EXPECT_EQ(plainTVReq(n(U"a")), plainTVInvis(n(U"a")));
  EXPECT_EQ(kindedTVReq(n(U"a"), star()), kindedTVInvis(n(U"a"), star()));
  // Only the flag is replaced, and its type with it; the name and the kind `k` are carried over.
  auto changed = changeTVFlags(Specificity::SpecifiedSpec, std::vector<TyVarBndrUnit>{kindedTVReq(n(U"b"), var(U"k"))});
  EXPECT_EQ(changed, std::vector<TyVarBndrSpec>{kindedTVSpecified(n(U"b"), var(U"k"))});
  EXPECT_EQ(DefaultBndrFlag<Specificity>::defaultBndrFlag(), Specificity::SpecifiedSpec);
  EXPECT_TRUE(isBndrReq(bndrReq));
  EXPECT_FALSE(isBndrInvis(bndrInvis));
}

TEST(Substitution, SubstitutesFreeVariablesOnly) {
  Substitution s{{n(U"a"), con(U"Int")}};
  EXPECT_EQ(applySubstitution({}, app(var(U"a"), var(U"b"))), app(var(U"a"), var(U"b")));
  EXPECT_EQ(applySubstitution(s, var(U"a")), con(U"Int"));
  // Keys apply to variables only, so a constructor spelled `a` is left alone.
  EXPECT_EQ(applySubstitution(s, con(U"a")), con(U"a"));
  Type shadowed = P::ForallT{{ps(U"a")}, {}, var(U"a")};
  EXPECT_EQ(applySubstitution(s, shadowed), shadowed);
  // A binder's kind sees the substitution before the binder.
  Substitution k{{n(U"k"), star()}};
  // The `k` in the binder's kind refers to the outer variable and becomes `*`. The `k` in the body
  // refers to the binder itself and stays.
  EXPECT_EQ(applySubstitution(k, P::ForallT{{kindedTVSpecified(n(U"k"), var(U"k"))}, {}, var(U"k")}),
            Type(P::ForallT{{kindedTVSpecified(n(U"k"), star())}, {}, var(U"k")}));
}

TEST(Substitution, RenamesBindersThatWouldCapture) {
  Substitution s{{n(U"b"), var(U"a")}};
  Type t = P::ForallT{{ps(U"a")}, {}, app(var(U"a"), var(U"b"))};
  // Putting `a` for `b` under a binder named `a` would capture it. The binder is renamed by
  // prefixing `f`, so the inserted `a` remains free.
  EXPECT_EQ(applySubstitution(s, t), Type(P::ForallT{{ps(U"fa")}, {}, app(var(U"fa"), var(U"a"))}));
  Substitution both{{n(U"b"), app(var(U"a"), var(U"fa"))}};
  // The prefix is repeated until the name is unused: `fa` is free in the inserted type, so the
  // binder becomes `ffa`.
  EXPECT_EQ(applySubstitution(both, t), Type(P::ForallT{{ps(U"ffa")}, {}, app(var(U"ffa"), app(var(U"a"), var(U"fa")))}));
  // The new name also avoids the quantified term's own free variables.
  Type withFa = P::ForallT{{ps(U"a")}, {}, app(var(U"a"), app(var(U"b"), var(U"fa")))};
  EXPECT_EQ(applySubstitution(s, withFa),
            Type(P::ForallT{{ps(U"ffa")}, {}, app(var(U"ffa"), app(var(U"a"), var(U"fa")))}));
  // A binder that is a key and free in another value is renamed too.
  Substitution keyed{{n(U"a"), con(U"Int")}, {n(U"b"), var(U"a")}};
  EXPECT_EQ(applySubstitution(keyed, t), Type(P::ForallT{{ps(U"fa")}, {}, app(var(U"fa"), var(U"a"))}));
}

TEST(FreeVariables, FirstOccurrenceOrder) {
  // Duplicates are dropped and the first occurrence decides the place, so `b a b` gives `b`, `a`.
  EXPECT_EQ(freeVariables(app(var(U"b"), app(var(U"a"), var(U"b")))), (std::vector<Name>{n(U"b"), n(U"a")}));
  // The binder removes `a` from the body, but its kind lies outside its own scope, so `k` is free
  // and comes before `c`.
  Type q = P::ForallT{{kindedTVSpecified(n(U"a"), var(U"k"))}, {}, app(var(U"a"), var(U"c"))};
  EXPECT_EQ(freeVariables(q), (std::vector<Name>{n(U"k"), n(U"c")}));
  EXPECT_EQ(freeVariables(Type(P::InfixT{var(U"x"), n(U"op"), var(U"y")})), (std::vector<Name>{n(U"x"), n(U"y")}));
  EXPECT_EQ(freeVariables(std::vector<Type>{var(U"a"), var(U"b"), var(U"a")}), (std::vector<Name>{n(U"a"), n(U"b")}));
  // The constructor's own variable list binds `a`, leaving only `b` free. For the same reason a
  // substitution for `a` leaves the constructor unchanged.
  ConstructorInfo c{n(U"C"), {pv(U"a")}, {}, {app(var(U"a"), var(U"b"))}, {{}}, NormalConstructor};
  EXPECT_EQ(freeVariables(c), std::vector<Name>{n(U"b")});
  EXPECT_EQ(applySubstitution(Substitution{{n(U"a"), con(U"Int")}}, c), c);
}

TEST(Substitution, CombineAndFreshen) {
  Substitution s1{{n(U"a"), var(U"b")}}, s2{{n(U"b"), con(U"Int")}};
  // The second substitution is applied to the values of the first and its own entries are then
  // added: `a` leads to `b`, which becomes `Int`.
  EXPECT_EQ(combineSubstitutions(s1, s2), (Substitution{{n(U"a"), con(U"Int")}, {n(U"b"), con(U"Int")}}));
  Substitution x{{n(U"a"), var(U"b")}}, y{{n(U"a"), con(U"Y")}, {n(U"b"), con(U"Z")}};
  // When both have the key `a`, the first one's entry wins after rewriting: `b` becomes `Z`, and
  // `Y` is discarded. Swapping the arguments would give another answer.
  EXPECT_EQ(combineSubstitutions(x, y).at(n(U"a")), con(U"Z"));

  Table t;
  Type in = P::ForallT{{ps(U"q")}, {}, app(var(U"q"), app(var(U"b"), var(U"a")))};
  Type out = t.run(freshenFreeVariables(in));
  // The pointer refers into `out`, so `out` must stay alive while `f` is used. It is null when the
  // type is not a quantifier, hence the assertion before it is read.
  const auto* f = out.as<P::ForallT>();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->binders, std::vector<TyVarBndrSpec>{ps(U"q")});
  auto fv = freeVariables(out);
  ASSERT_EQ(fv.size(), 2u);
  // The output still lists `b` before `a` by occurrence, so `fv[0]` is the new name of `b` and
  // `fv[1]` that of `a`.
  EXPECT_EQ(fv[0].flavour(), P::NameFlavour::NameU);
  // a orders before b, so a's fresh name is made first.
  EXPECT_EQ(fv[1].occName(), U"a");
  EXPECT_LT(fv[1].unique(), fv[0].unique());
}

TEST(Unification, SolvesAndReportsFailures) {
  Table t;
  // With fewer than two types there is nothing to compare, and the result is the empty
  // substitution instead of a failure.
  EXPECT_TRUE(t.run(unifyTypes({})).empty());
  EXPECT_TRUE(t.run(unifyTypes({var(U"a")})).empty());
  EXPECT_EQ(t.run(unifyTypes({app(con(U"Maybe"), var(U"a")), app(con(U"Maybe"), con(U"Int"))})),
            (Substitution{{n(U"a"), con(U"Int")}}));
  // A failure ends the action with a message, which `failure` returns for comparison.
  EXPECT_EQ(t.failure(unifyTypes({con(U"Int"), con(U"Bool")})), U"Unable to unify types (ConT Int) and (ConT Bool)");
  // Binding `a` to a type that contains `a` would have no finite solution, so the occurrence is
  // reported as a failure.
  EXPECT_EQ(t.failure(unifyTypes({var(U"a"), app(con(U"Maybe"), var(U"a"))})),
            U"Unable to unify types (VarT a) and (AppT (ConT Maybe) (VarT a))");
  // Later comparisons see earlier bindings.
  EXPECT_EQ(t.failure(unifyTypes({var(U"a"), con(U"Int"), con(U"Bool")})),
            U"Unable to unify types (ConT Int) and (ConT Bool)");
  // Synonyms are expanded first.
  t.synonym(U"I", {}, con(U"Int"));
  EXPECT_TRUE(t.run(unifyTypes({con(U"I"), con(U"Int")})).empty());

  // A variable against itself must give no binding; an entry from `a` to `a` would add nothing.
  EXPECT_TRUE(unifyPrime(var(U"a"), var(U"a")).substitution.empty());
  EXPECT_EQ(unifyPrime(var(U"a"), var(U"b")).substitution, (Substitution{{n(U"a"), var(U"b")}}));
  // The signature on a variable is dropped when the variable is bound. Against a bare variable, as
  // in the next check, the binding goes the other way, so `b` receives the whole signed type.
  EXPECT_EQ(unifyPrime(sig(var(U"a"), var(U"k")), con(U"Int")).substitution, (Substitution{{n(U"a"), con(U"Int")}}));
  EXPECT_EQ(unifyPrime(sig(var(U"a"), var(U"k")), var(U"b")).substitution,
            (Substitution{{n(U"b"), sig(var(U"a"), var(U"k"))}}));
  // Quantified types are not unified up to renaming, so even two that differ only in the bound
  // name fail.
  EXPECT_TRUE(unifyPrime(P::ForallT{{ps(U"a")}, {}, var(U"a")}, P::ForallT{{ps(U"b")}, {}, var(U"b")}).failure);
}

TEST(Matching, NameMapsAndPredicates) {
  struct Case {
    std::vector<Type> xs, ys;
    // The map goes from variables of `ys` to variables of `xs`. Pairs that a renaming cannot
    // express are returned in `eqs` as equality predicates.
    NameMap names;
    Cxt eqs;
  };
  // In the third row `p` meets `n` and then `o`: the later name stays in the map and `n ~ p`
  // records the earlier pair. The fifth row, with a constructor on the left, yields nothing, and
  // the sixth stops at the shorter list. The last row looks through signatures on the left and on
  // the application's head, but keeps the one on the right inside the predicate.
  Case cases[] = {
      {{var(U"n")}, {var(U"p")}, {{n(U"p"), n(U"n")}}, {}},
      {{var(U"n"), var(U"n")}, {var(U"p"), var(U"q")}, {{n(U"p"), n(U"n")}, {n(U"q"), n(U"n")}}, {}},
      {{var(U"n"), var(U"o")}, {var(U"p"), var(U"p")}, {{n(U"p"), n(U"o")}}, {eq(var(U"n"), var(U"p"))}},
      {{var(U"n")}, {con(U"Int")}, {}, {eq(var(U"n"), con(U"Int"))}},
      {{con(U"Int")}, {var(U"p")}, {}, {}},
      {{var(U"n"), var(U"o")}, {var(U"p")}, {{n(U"p"), n(U"n")}}, {}},
      {{app(sig(var(U"f"), star()), var(U"n"))}, {app(var(U"g"), sig(var(U"p"), star()))},
       {{n(U"g"), n(U"f")}}, {eq(var(U"n"), sig(var(U"p"), star()))}},
  };
  for (const Case& c : cases) {
    auto [names, eqs] = matchTypeArguments(c.xs, c.ys);
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(eqs, c.eqs);
  }
  // A dependent argument pairs the type with the binder as a signed variable, here `t` with `b ::
  // k`. An anonymous argument pairs kinds, so `u :: j` contributes `j` against `*`, and `v`, which
  // carries no signature, contributes nothing.
  auto [first, second] = pairVisibleArguments({{var(U"t"), VisFADep(kindedTVReq(n(U"b"), var(U"k")))},
                                               {sig(var(U"u"), var(U"j")), VisFAAnon(star())},
                                               {var(U"v"), VisFAAnon(star())}});
  EXPECT_EQ(first, (std::vector<Type>{var(U"t"), var(U"j")}));
  EXPECT_EQ(second, (std::vector<Type>{sig(var(U"b"), var(U"k")), star()}));
}

TEST(Synonyms, ExpandsSaturatedSynonyms) {
  Table t;
  // The parameters are swapped on the right-hand side, so an expansion that mixed up the argument
  // order would show in the results.
  t.synonym(U"S", {pv(U"a"), pv(U"b")}, app(con(U"Either"), var(U"b"), var(U"a")));
  t.synonym(U"U", {pv(U"x")}, app(con(U"S"), var(U"x"), con(U"Int")));
  // `T` is known to the table but is a data type, which lets the test tell a name that is found
  // and not expandable from one that is not found at all.
  t.decls->addInfo(n(U"T"), P::TyConI{P::DataD{{}, n(U"T"), {}, std::nullopt, {}, {}}});
  auto r = [&](Type x) { return t.run(resolveTypeSynonyms(x)); };
  EXPECT_EQ(r(app(P::ParensT{con(U"Maybe")}, var(U"a"))), app(con(U"Maybe"), var(U"a")));
  EXPECT_EQ(r(app(con(U"S"), var(U"x"), var(U"y"))), app(con(U"Either"), var(U"y"), var(U"x")));
  // `S` takes two arguments, so the third is applied to the expanded result. With only one
  // argument, below, the application is left as it was.
  EXPECT_EQ(r(app(app(con(U"S"), var(U"x"), var(U"y")), var(U"z"))),
            app(app(con(U"Either"), var(U"y"), var(U"x")), var(U"z")));
  EXPECT_EQ(r(app(con(U"S"), var(U"x"))), app(con(U"S"), var(U"x")));
  // Expansion repeats on its own result: `U q` becomes `S q Int`, and that becomes `Either Int q`.
  EXPECT_EQ(r(app(con(U"U"), var(U"q"))), app(con(U"Either"), con(U"Int"), var(U"q")));
  // A kind argument does not count towards the synonym's parameters and disappears on expansion.
  // On the data type `T` it is kept, with its parentheses removed.
  EXPECT_EQ(r(app(app(P::AppKindT{con(U"S"), var(U"k")}, var(U"x")), var(U"y"))),
            app(con(U"Either"), var(U"y"), var(U"x")));
  EXPECT_EQ(r(P::AppKindT{con(U"T"), P::ParensT{var(U"k")}}), Type(P::AppKindT{con(U"T"), var(U"k")}));
  EXPECT_EQ(r(con(U"Nowhere")), con(U"Nowhere"));
  // A synonym used as an infix operator is not expanded; only the operands are resolved.
  EXPECT_EQ(r(P::InfixT{var(U"x"), n(U"S"), P::ParensT{var(U"y")}}), Type(P::InfixT{var(U"x"), n(U"S"), var(U"y")}));
  t.synonym(U"K", {}, star());
  // Places a synonym in the binder's kind, in the context and in the body, as each is reached by a
  // separate step.
  Type q = P::ForallT{{kindedTVSpecified(n(U"a"), con(U"K"))}, {app(con(U"U"), var(U"a"))}, con(U"K")};
  Type expected = P::ForallT{{kindedTVSpecified(n(U"a"), star())}, {app(con(U"Either"), con(U"Int"), var(U"a"))}, star()};
  EXPECT_EQ(r(q), expected);
  EXPECT_EQ(t.run(resolveKindSynonyms(q)), expected);
  EXPECT_EQ(t.run(resolvePredSynonyms(q)), expected);
}

TEST(Synonyms, ASelfReferentialSynonymFailsInsteadOfLooping) {
  Table t;
  t.synonym(U"Loop", {}, app(con(U"Maybe"), con(U"Loop")));
  EXPECT_EQ(t.failure(resolveTypeSynonyms(con(U"Loop"))),
            U"resolveTypeSynonyms: the expansion of Loop does not terminate");
}

// Five synonyms, each applying the one before twice (D0 a = Either a a, Dk a = Dk-1 (Dk-1 a)),
// nest only 32 expansions deep but expand to 2^32 leaves: it ran out of memory.
TEST(Synonyms, AnExpansionOfExponentialSizeFails) {
  Table t;
  t.synonym(U"D0", {pv(U"a")}, app(con(U"Either"), var(U"a"), var(U"a")));
  const char32_t* names[] = {U"D0", U"D1", U"D2", U"D3", U"D4", U"D5"};
  // Each level doubles the number of `D0` uses, so `D5` applies `D0` along 2^5 = 32 nested steps,
  // and each step doubles the leaves.
  for (int i = 1; i <= 5; ++i) t.synonym(names[i], {pv(U"a")}, app(con(names[i - 1]), app(con(names[i - 1]), var(U"a"))));
  EXPECT_EQ(t.failure(resolveTypeSynonyms(app(con(U"D5"), con(U"Int")))),
            U"resolveTypeSynonyms: the expansion of D0 is too large");
  // Three levels (2^8 leaves) expand in full.
  const String d3 = text(t.run(resolveTypeSynonyms(app(con(U"D3"), con(U"Int")))));
  std::size_t leaves = 0;
  // Counts the leaves in the printed form. The search resumes one character past each match, so it
  // ends when no further `Int` is found.
  for (std::size_t at = d3.find(U"Int"); at != String::npos; at = d3.find(U"Int", at + 1)) ++leaves;
  EXPECT_EQ(leaves, std::size_t{256});
}

TEST(WellScoped, OrdersVariablesAfterTheirKinds) {
  EXPECT_TRUE(freeVariablesWellScoped({}).empty());
  EXPECT_TRUE(freeVariablesWellScoped({con(U"Int")}).empty());
  EXPECT_EQ(freeVariablesWellScoped({app(var(U"b"), var(U"a"))}), (std::vector<TyVarBndrUnit>{pv(U"b"), pv(U"a")}));
  // A variable has to follow those its kind mentions, so `k` comes before `a` although `a` occurs
  // first.
  EXPECT_EQ(freeVariablesWellScoped({sig(var(U"a"), var(U"k"))}),
            (std::vector<TyVarBndrUnit>{pv(U"k"), kindedTVReq(n(U"a"), var(U"k"))}));
  // The first signature fixes the kind of `a`. The second is ignored for that purpose, but its
  // variable `k` is still collected.
  EXPECT_EQ(freeVariablesWellScoped({sig(var(U"a"), star()), sig(var(U"a"), var(U"k"))}),
            (std::vector<TyVarBndrUnit>{kindedTVReq(n(U"a"), star()), pv(U"k")}));
  // A signature inside parentheses is not taken as the variable's kind, so `a` gets a plain
  // binder.
  EXPECT_EQ(freeVariablesWellScoped({P::ParensT{sig(var(U"a"), star())}}), std::vector<TyVarBndrUnit>{pv(U"a")});
  EXPECT_EQ(freeVariablesWellScoped({P::ForallT{{ps(U"a")}, {}, sig(var(U"a"), var(U"k"))}}),
            std::vector<TyVarBndrUnit>{pv(U"k")});

  EXPECT_EQ(quantifyType(con(U"Int")), con(U"Int"));
  EXPECT_EQ(quantifyType(var(U"a")), Type(P::ForallT{{ps(U"a")}, {}, var(U"a")}));
  Type inner = P::ForallT{{ps(U"b")}, {con(U"C")}, app(var(U"a"), var(U"b"))};
  // The new binder goes in front of the existing ones in the same quantifier, and the context
  // stays where it was. A closed type, above, gains no quantifier.
  EXPECT_EQ(quantifyType(inner), Type(P::ForallT{{ps(U"a"), ps(U"b")}, {con(U"C")}, app(var(U"a"), var(U"b"))}));
}

TEST(Predicates, BuildAndRecognise) {
  EXPECT_EQ(classPred(n(U"C"), {}), con(U"C"));
  Type show = app(P::AppKindT{con(U"Show"), var(U"k")}, var(U"x"));
  // Kind arguments are left out of the class arguments, so `k` does not appear in the result.
  EXPECT_EQ(asClassPred(show), (std::pair<Name, std::vector<Type>>{n(U"Show"), {var(U"x")}}));
  EXPECT_EQ(asClassPred(app(P::ParensT{con(U"C")}, var(U"x"))), (std::pair<Name, std::vector<Type>>{n(U"C"), {var(U"x")}}));
  // Parentheses around the head are looked through, but a signature is not, so this is no class
  // predicate.
  EXPECT_FALSE(asClassPred(app(sig(con(U"C"), var(U"k")), var(U"x"))));
  // Equality can be written with the constructor named by `eqTypeName` or with `EqualityT`. Both
  // are recognised as equalities, and the named form must not be mistaken for a class with two
  // arguments.
  Type tilde = app(Type(P::ConT{eqTypeName()}), var(U"a"), var(U"b"));
  EXPECT_FALSE(asClassPred(tilde));
  EXPECT_EQ(asEqualPred(tilde), (std::pair<Type, Type>{var(U"a"), var(U"b")}));
  EXPECT_EQ(asEqualPred(eq(var(U"a"), var(U"b"))), (std::pair<Type, Type>{var(U"a"), var(U"b")}));
  EXPECT_FALSE(asEqualPred(app(Type(P::EqualityT{}), var(U"a"))));
  EXPECT_EQ(showFixity(Fixity{FixityDirection::LeftAssociative, 9}), U"infixl 9");
  EXPECT_EQ(showFixity(Fixity{FixityDirection::RightAssociative, -1}), U"infixr -1");
  EXPECT_EQ(showFixityDirection(FixityDirection::NotAssociative), U"infix");
  Table t;
  t.decls->addInfo(n(U"+++"), P::VarI{n(U"+++"), con(U"Int"), std::nullopt});
  // An unknown name gives an empty result, while a known one without a declared fixity gives the
  // default.
  EXPECT_EQ(t.run(reifyFixityCompat(n(U"missing"))), std::nullopt);
  EXPECT_EQ(t.run(reifyFixityCompat(n(U"+++"))), P::defaultFixity());
}

// Holds the table in which each test declares its operators. A new object is made for every test,
// which is why `+` can associate to the left in one and to the right in another.
struct InfixFixture : ::testing::Test {
  Table t;
  void fixity(const char32_t* op, FixityDirection d, int p) { t.decls->addFixity(n(op), Fixity{d, p}); }
  // Builds an unresolved chain, the input form; `ap` builds the prefix application that a resolved
  // chain turns into.
  static Type chain(Type l, const char32_t* op, Type r) { return P::UInfixT{std::move(l), n(op), std::move(r)}; }
  static Type ap(const char32_t* op, Type l, Type r) { return app(con(op), std::move(l), std::move(r)); }
};

TEST_F(InfixFixture, ReassociatesChainsByFixity) {
  fixity(U"+", FixityDirection::LeftAssociative, 6);
  fixity(U"-", FixityDirection::LeftAssociative, 6);
  fixity(U"*", FixityDirection::LeftAssociative, 7);
  Type a = var(U"a"), b = var(U"b"), c = var(U"c"), d = var(U"d");
  // The nesting of the input carries no meaning; fixity decides. `*` at 7 binds tighter than `+`
  // at 6, so `b * c` becomes the right operand.
  EXPECT_EQ(t.run(resolveInfixT(chain(a, U"+", chain(b, U"*", c)))), ap(U"+", a, ap(U"*", b, c)));
  EXPECT_EQ(t.run(resolveInfixT(chain(chain(a, U"+", b), U"+", c))), ap(U"+", ap(U"+", a, b), c));
  EXPECT_EQ(t.run(resolveInfixT(chain(a, U"+", chain(b, U"*", chain(c, U"-", d))))),
            ap(U"+", a, ap(U"-", ap(U"*", b, c), d)));
  // A parenthesised chain stays one operand.
  EXPECT_EQ(t.run(resolveInfixT(chain(P::ParensT{chain(a, U"+", b)}, U"*", c))), ap(U"*", ap(U"+", a, b), c));
  // An `InfixT` node is already grouped, and resolution only turns it into a prefix application.
  EXPECT_EQ(t.run(resolveInfixT(P::InfixT{a, n(U"+"), b})), ap(U"+", a, b));
  Type promoted = P::PromotedUInfixT{a, n(U":"), chain(b, U"+", c)};
  // ':' has the default fixity (infixl 9), so it binds tighter than '+'.
  EXPECT_EQ(t.run(resolveInfixT(promoted)), ap(U"+", app(Type(P::PromotedT{n(U":")}), a, b), c));
  EXPECT_EQ(t.run(resolveInfixT(app(con(U"Maybe"), a))), app(con(U"Maybe"), a));
  // Operators without a declared fixity get the default (infixl 9).
  EXPECT_EQ(t.run(resolveInfixT(chain(chain(a, U"&", b), U"%", c))), ap(U"%", ap(U"&", a, b), c));
}

TEST_F(InfixFixture, RightAssociativeAndMixedChains) {
  fixity(U"+", FixityDirection::RightAssociative, 6);
  fixity(U"==", FixityDirection::NotAssociative, 4);
  fixity(U"-", FixityDirection::LeftAssociative, 6);
  Type a = var(U"a"), b = var(U"b"), c = var(U"c");
  EXPECT_EQ(t.run(resolveInfixT(chain(a, U"+", chain(b, U"+", c)))), ap(U"+", a, ap(U"+", b, c)));
  // Two operators of equal precedence need the same direction, and it must be left or right. Two
  // uses of a non-associative operator therefore fail, as does the mix of `infixl 6` and `infixr
  // 6` below.
  EXPECT_EQ(t.failure(resolveInfixT(chain(a, U"==", chain(b, U"==", c)))),
            U"Precedence parsing error: cannot mix \u2018==\u2019 [infix 4] and \u2018==\u2019 [infix 4] in the same "
            U"infix type expression");
  EXPECT_EQ(t.failure(resolveInfixT(chain(a, U"-", chain(b, U"+", c)))),
            U"Precedence parsing error: cannot mix \u2018-\u2019 [infixl 6] and \u2018+\u2019 [infixr 6] in the same "
            U"infix type expression");
}

TEST_F(InfixFixture, ChainsFlattenLeftToRightIntoOneList) {
  Type a = var(U"a"), b = var(U"b"), c = var(U"c"), d = var(U"d");
  // (a + b) :* (c - d), both sides unresolved: one flat list a + b :* c - d
  InfixList flat = flattenInfixList(P::PromotedUInfixT{chain(a, U"+", b), n(U":*"), chain(c, U"-", d)});
  std::vector<std::pair<Type, bool>> seen;
  std::vector<String> ops;
  const InfixList* at = &flat;
  // The loop ends when the node is no longer an `ILCons`, which leaves `at` on the closing
  // `ILNil`. That node is read after the loop for the last operand.
  for (; const ILCons* k = std::get_if<ILCons>(&at->node); at = k->rest.get()) {
    seen.push_back({k->left, k->promoted});
    ops.push_back(k->op.occName());
  }
  // Each cell holds an operand and the operator to its right, so four operands take three cells
  // and the end node. The `true` beside `b` belongs to `:*`.
  EXPECT_EQ(seen, (std::vector<std::pair<Type, bool>>{{a, false}, {b, true}, {c, false}}));
  EXPECT_EQ(ops, (std::vector<String>{U"+", U":*", U"-"}));
  EXPECT_EQ(std::get<ILNil>(at->node).last, d);
  // a resolved form is a list of one operand
  Type resolved = P::InfixT{a, n(U"+"), b};
  EXPECT_EQ(std::get<ILNil>(flattenInfixList(resolved).node).last, resolved);
  // a long chain resolves and is released without deep recursion
  Type longChain = a;
  // Nests 5000 levels on the left. Both the chain and its flat list are destroyed at the end of
  // the test, so their release is exercised too.
  for (int i = 0; i < 5000; ++i) longChain = chain(longChain, U"&", b);
  InfixList many = flattenInfixList(longChain);
  EXPECT_TRUE(std::holds_alternative<ILCons>(many.node));
}

}  // namespace

namespace {

TEST(Builders, DeclarationsInTheirFixedForms) {
  Table t;
  std::vector<String> log;
  auto logged = [&](const char32_t* what, Type ty) {
    // Logs when the action is run, so the order of the entries is the order in which the builder
    // runs its parts.
    return Q<Type>([&log, what, ty](P::QContext&) {
      log.push_back(what);
      return ty;
    });
  };
  Q<Cxt> noCxt = Q<Cxt>::pure({});
  Q<Con> mk = Q<Con>::pure(P::NormalC{n(U"MkT"), {}});
  Dec plain = t.run(dataDCompat(noCxt, n(U"T"), {pv(U"a")}, {mk}, {}));
  // An empty list of derived names gives no deriving clause at all, while the two names below
  // share a single clause without a strategy.
  EXPECT_EQ(plain, Dec(P::DataD{{}, n(U"T"), {pv(U"a")}, std::nullopt, {P::NormalC{n(U"MkT"), {}}}, {}}));
  Dec derived = t.run(newtypeDCompat(noCxt, n(U"N"), {}, mk, {n(U"Eq"), n(U"Ord")}));
  std::vector<P::DerivClause> clauses{P::DerivClause{std::nullopt, {con(U"Eq"), con(U"Ord")}}};
  EXPECT_EQ(derived.as<P::NewtypeD>()->deriving, clauses);
  Dec inst = t.run(tySynInstDCompat(n(U"F"), std::nullopt, {logged(U"x", var(U"x")), logged(U"y", con(U"Int"))},
                                    logged(U"rhs", con(U"Bool"))));
  // The arguments are applied to `F` to form the left-hand side. They run from left to right and
  // before the right-hand side, as the log confirms.
  EXPECT_EQ(inst, Dec(P::TySynInstD{P::TySynEqn{std::nullopt, app(con(U"F"), var(U"x"), con(U"Int")), con(U"Bool")}}));
  EXPECT_EQ(log, (std::vector<String>{U"x", U"y", U"rhs"}));
  auto line = pragLineDCompat(7, U"gen.metra");
  // The builder returns an optional action, so its presence is asserted before it is dereferenced.
  ASSERT_TRUE(line);
  EXPECT_EQ(t.run(*line), Dec(P::PragmaD{P::LineP{7, U"gen.metra"}}));
}

TEST(Binders, EliminatorsAndMonadicKindMap) {
  TyVarBndrUnit k = kindedTVReq(n(U"a"), var(U"k"));
  // The handlers return different numbers to show which was chosen: the first serves plain
  // binders, the second kinded ones.
  EXPECT_EQ(elimTV([](const Name&) { return 0; }, [](const Name&, const Type&) { return 1; }, k), 1);
  EXPECT_EQ(elimTVFlag([](const Name&, Unit) { return 0; }, [](const Name&, Unit, const Type&) { return 1; }, pv(U"a")),
            0);
  EXPECT_EQ(tvFlag(ps(U"a")), Specificity::SpecifiedSpec);
  Table t;
  // Counts actions that were run, not built, so zero after the plain binder means that no kind
  // effect took place.
  int runs = 0;
  auto action = [&](const Type&) {
    return Q<Type>([&runs](P::QContext&) {
      ++runs;
      return Type(P::StarT{});
    });
  };
  EXPECT_EQ(t.run(mapMTVKind<Q<TyVarBndrUnit>>(action, pv(U"a"))), pv(U"a"));
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(t.run(mapMTVKind<Q<TyVarBndrUnit>>(action, k)), kindedTVReq(n(U"a"), star()));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(mapTVName([](const Name&) { return n(U"b"); }, k), kindedTVReq(n(U"b"), var(U"k")));
}

}  // namespace
