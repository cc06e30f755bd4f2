/*
 * Syntax trees for types, constructors and declarations are built by hand here, then checked for
 * their printed text, for equality and for how they cope with great depth. The last test goes
 * another way: it fills a Declarations table, hands it to a QContext and asks for entries by
 * running reify actions in that context. Names come from one small shortcut, which makes plain
 * names without a module.
 */
#include <gtest/gtest.h>

#include <platform/Language/Reflect/Reify.hpp>

using namespace platform;

namespace {

Name n(const char32_t* s) { return mkNameS(s); }

TEST(ReflectDeclarations, PrintedFormsOfBindersConstructorsAndDeclarations) {
  Type forall = ForallT{{PlainTV<Specificity>{n(U"a"), SpecifiedSpec}, KindedTV<Specificity>{n(U"k"), InferredSpec, StarT{}}},
                        {AppT{ConT{n(U"Show")}, VarT{n(U"a")}}},
                        SigT{VarT{n(U"a")}, VarT{n(U"k")}}};
  // The checks compare whole strings, so spacing counts: list items are joined by a bare comma,
  // and an argument that itself has arguments is put in parentheses.
  EXPECT_EQ(showSyntax(forall),
            U"ForallT [PlainTV a SpecifiedSpec,KindedTV k InferredSpec StarT] [AppT (ConT Show) (VarT a)] "
            U"(SigT (VarT a) (VarT k))");
  Con c = RecC{n(U"P"), {VarBangType{n(U"x"), Bang{SourceUnpackedness::SourceUnpack, SourceStrictness::SourceStrict},
                                     ConT{n(U"Int")}}}};
  // The VarBangType prints as a bare triple without its own name, and the Bang inside it needs no
  // parentheses because commas already delimit it.
  EXPECT_EQ(showSyntax(c), U"RecC P [(x,Bang SourceUnpack SourceStrict,ConT Int)]");
  Dec d = DataD{{}, n(U"T"), {PlainTV<Unit>{n(U"a"), Unit{}}}, std::nullopt,
                {NormalC{n(U"T"), {BangType{Bang{}, VarT{n(U"a")}}}}},
                {DerivClause{std::nullopt, {ConT{n(U"Eq")}}}}};
  // A default Bang prints as the two "No" values, Unit as () and an absent kind as Nothing.
  EXPECT_EQ(showSyntax(d),
            U"DataD [] T [PlainTV a ()] Nothing [NormalC T [(Bang NoSourceUnpackedness NoSourceStrictness,VarT a)]] "
            U"[DerivClause Nothing [ConT Eq]]");
  Info i = PrimTyConI{n(U"Int#"), 0, true};
  EXPECT_EQ(showSyntax(i), U"PrimTyConI Int# 0 True");
  Dec p = PragmaD{LineP{3, U"f.metra"}};
  EXPECT_EQ(showSyntax(p), U"PragmaD (LineP 3 \"f.metra\")");
}

TEST(ReflectDeclarations, EqualityLooksIntoPairsRecordsAndBinders) {
  // Only the variable's name and its strictness vary, so each unequal pair below differs in a
  // single leaf deep inside the declaration.
  auto mk = [](const char32_t* field, SourceStrictness s) {
    return Dec(NewtypeD{{}, n(U"N"), {KindedTV<Unit>{n(U"a"), Unit{}, StarT{}}}, std::nullopt,
                        InfixC{BangType{Bang{SourceUnpackedness::NoSourceUnpackedness, s}, VarT{n(field)}}, n(U":+"),
                               BangType{Bang{}, ConT{n(U"Int")}}},
                        {}});
  };
  EXPECT_EQ(mk(U"a", SourceStrictness::SourceLazy), mk(U"a", SourceStrictness::SourceLazy));
  EXPECT_FALSE(mk(U"a", SourceStrictness::SourceLazy) == mk(U"a", SourceStrictness::SourceStrict));
  EXPECT_FALSE(mk(U"a", SourceStrictness::SourceLazy) == mk(U"b", SourceStrictness::SourceLazy));
}

TEST(ReflectDeclarations, DeepQuantifiedTypesAreWalkedWithoutRecursion) {
  Type t = VarT{n(U"a")};
  // Each round adds a ForallT and a ParensT, giving 400000 nested nodes over the leaf.
  for (int i = 0; i < 200000; ++i) t = ForallT{{PlainTV<Specificity>{n(U"a"), SpecifiedSpec}}, {}, ParensT{t}};
  Type u = t;
  EXPECT_TRUE(t == u);
  String text;
  showsSyntax(0, t, text);
  EXPECT_GT(text.size(), 200000u);
}

TEST(ReflectDeclarations, TheTableAnswersLookUps) {
  auto table = std::make_shared<Declarations>();
  Name plus = n(U"+");
  Name t = n(U"T");
  // T gets an info and a kind but no fixity, while + gets only a fixity; the lookups below rest on
  // these gaps.
  table->addInfo(t, TyConI{TySynD{t, {}, ConT{n(U"Int")}}});
  table->addKind(t, StarT{});
  table->addFixity(plus, Fixity{Associativity::LeftAssociative, 6});
  QContext context(table);
  EXPECT_TRUE(runQ(reify(t), context).is<TyConI>());
  EXPECT_EQ(runQ(reifyType(t), context), Type(StarT{}));
  EXPECT_EQ(runQ(reifyFixity(plus), context), (Fixity{Associativity::LeftAssociative, 6}));
  // A name the table knows but has no fixity for gives nullopt; a name it has never seen fails
  // instead.
  EXPECT_EQ(runQ(reifyFixity(t), context), std::nullopt);
  EXPECT_THROW(runQ(reifyFixity(n(U"missing")), context), QFail);
  // The fixity entry for + does not count as an info, so reify fails on it.
  EXPECT_THROW(runQ(reify(plus), context), QFail);
  EXPECT_THROW(runQ(reifyType(n(U"missing")), context), QFail);
  EXPECT_THROW(runQ(reify(t)), QFail);  // the default context has no table
  EXPECT_EQ(defaultFixity(), (Fixity{Associativity::LeftAssociative, 9}));
}

}  // namespace
