/*
 * Expression, pattern and type trees are checked here for printing, equality and access to their
 * parts. Most tests write a small tree as nested braces and compare it with a text or with a
 * second tree built apart from it. The last test builds chains of 100000 levels, where any
 * operation that called itself once per level could exhaust the stack.
 */
#include <gtest/gtest.h>

#include <platform/Language/Reflect/Syntax.hpp>

using namespace platform;

namespace {

// A global name, so it prints with its module and is not equal to a plain name with the text Just.
Name just() { return mkNameG_d("base", "Data.Maybe", "Just"); }

TEST(ReflectSyntax, PrintedFormsAreTheDerivedConstructorForms) {
  struct Case {
    Exp e;
    const char32_t* printed;
  };
  // In the string row, \& keeps an escape from running into the next character: after \233 a digit
  // 1 would read as part of the number, and \SO followed by H would read as \SOH. Negative numbers
  // are parenthesised as arguments.
  Case cases[] = {
      {AppE{ConE{just()}, LitE{IntegerL{1}}}, U"AppE (ConE Data.Maybe.Just) (LitE (IntegerL 1))"},
      {LitE{IntegerL{-5}}, U"LitE (IntegerL (-5))"},
      {LitE{CharL{U'\''}}, U"LitE (CharL '\\'')"},
      {LitE{StringL{U"a\"b\n\u00E91\x0EH"}}, U"LitE (StringL \"a\\\"b\\n\\233\\&1\\SO\\&H\")"},
      {LitE{RationalL{Rational(-3, 4)}}, U"LitE (RationalL ((-3) % 4))"},
      {LitE{StringPrimL{{104, 105}}}, U"LitE (StringPrimL [104,105])"},
      {ListE{{}}, U"ListE []"},
      {TupE{{}}, U"TupE []"},
      {TupE{{VarE{mkNameS(U"x")}, std::nullopt}}, U"TupE [Just (VarE x),Nothing]"},
      {InfixE{VarE{mkNameS(U"a")}, VarE{mkNameQ(U"Prelude", U"+")}, std::nullopt},
       U"InfixE (Just (VarE a)) (VarE Prelude.+) Nothing"},
      {SigE{ConE{mkNameS(U"Proxy")}, AppT{ConT{mkNameS(U"Proxy")}, VarT{mkNameU(U"a", 7)}}},
       U"SigE (ConE Proxy) (AppT (ConT Proxy) (VarT a_7))"},
  };
  for (const Case& c : cases) EXPECT_EQ(showSyntax(c.e), String(c.printed)) << toUtf8(c.printed);

  String out;
  // At precedence 11, the level of a constructor argument, the whole application is wrapped in
  // parentheses.
  showsSyntax(11, Exp(ConE{just()}), out);
  EXPECT_EQ(out, U"(ConE Data.Maybe.Just)");
  EXPECT_EQ(showSyntax(Pat(ConP{mkNameS(U"Proxy"), {}, {WildP{}}})), U"ConP Proxy [] [WildP]");
  EXPECT_EQ(showSyntax(Type(AppT{AppT{PromotedConsT{}, LitT{StrTyLit{U"s"}}}, PromotedNilT{}})),
            U"AppT (AppT PromotedConsT (LitT (StrTyLit \"s\"))) PromotedNilT");
  EXPECT_EQ(showSyntax(Type(TupleT{2})), U"TupleT 2");
}

TEST(ReflectSyntax, StructuralEquality) {
  // Built separately from a, so equality has to come from the contents.
  Exp a = AppE{ConE{just()}, ListE{{LitE{CharL{U'x'}}, LitE{CharL{U'y'}}}}};
  Exp b = AppE{ConE{just()}, ListE{{LitE{CharL{U'x'}}, LitE{CharL{U'y'}}}}};
  EXPECT_EQ(a, b);
  EXPECT_NE(a, Exp(AppE{ConE{just()}, ListE{{LitE{CharL{U'x'}}}}}));
  EXPECT_NE(a, Exp(AppE{ConE{mkNameS(U"Just")}, ListE{{LitE{CharL{U'x'}}, LitE{CharL{U'y'}}}}}));
  // Both literals hold 1, but in different alternatives.
  EXPECT_NE(Exp(LitE{IntegerL{1}}), Exp(LitE{CharL{1}}));
  EXPECT_NE(Exp(TupE{{std::nullopt}}), Exp(TupE{{LitE{IntegerL{1}}}}));
  // The children agree, so only the kind of node tells these apart.
  EXPECT_NE(Pat(TupP{{WildP{}}}), Pat(ListP{{WildP{}}}));
  // Sub-trees of other categories are compared too.
  EXPECT_NE(Exp(SigE{ConE{just()}, ConT{mkNameS(U"A")}}), Exp(SigE{ConE{just()}, VarT{mkNameS(U"A")}}));
  Exp shared = a;
  // Using one subtree twice makes no difference to equality against two separate copies.
  EXPECT_EQ(Exp(AppE{shared, shared}), Exp(AppE{a, b}));
}

TEST(ReflectSyntax, AccessByAlternative) {
  // appsE nests to the left: Just applied to 1, and that applied to 2. The outermost argument is
  // therefore the last one given.
  Exp e = appsE(ConE{just()}, {LitE{IntegerL{1}}, LitE{IntegerL{2}}});
  const AppE* outer = e.as<AppE>();
  // A failed access gives a null pointer, so the test has to stop here before following it.
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->arg, Exp(LitE{IntegerL{2}}));
  ASSERT_TRUE(outer->fun.is<AppE>());
  EXPECT_EQ(outer->fun.as<AppE>()->fun, Exp(ConE{just()}));
  EXPECT_EQ(e.as<VarE>(), nullptr);
  // The index is the position of AppE among the alternatives, so reordering them changes this
  // value.
  EXPECT_EQ(e.index(), 3u);
}

// Trees far deeper than the C++ stack allows for recursion are built, compared, printed,
// copied and destroyed.
TEST(ReflectSyntax, DeepTreesNeedNoRecursion) {
  constexpr std::size_t depth = 100000;
  auto build = [] {
    Type t = PromotedNilT{};
    // The chain grows through the second argument only, like a type-level list with A at each
    // position.
    for (std::size_t i = 0; i < depth; ++i) t = AppT{AppT{PromotedConsT{}, ConT{mkNameS(U"A")}}, t};
    return t;
  };
  Type a = build();
  Type b = build();
  EXPECT_EQ(a, b);
  Type c = AppT{AppT{PromotedConsT{}, ConT{mkNameS(U"B")}}, a};
  // The temporary Exp lives until the comparison is done, so the pointer obtained from as stays
  // valid that long.
  EXPECT_NE(c, Exp(SigE{ConE{just()}, b}).as<SigE>()->type);
  String printed = showSyntax(a);
  // Every level but the outermost is parenthesised.
  std::u32string_view level = U"AppT (AppT PromotedConsT (ConT A)) (";
  // Each level adds its text and one closing parenthesis, 37 characters in all. The innermost
  // PromotedNilT needs no parentheses, hence the minus 2, and adds its own 12: 100000 * 37 - 2 +
  // 12 = 3700010.
  EXPECT_EQ(printed.size(), depth * (level.size() + 1) - 2 + std::u32string_view(U"PromotedNilT").size());
  EXPECT_EQ(printed.substr(0, 2 * level.size()), String(level) + String(level));
  // The match begins 22 characters before the run of depth - 1 closing parentheses that ends the
  // text; its 23rd character is the first of that run.
  EXPECT_EQ(printed.find(U"(ConT A)) PromotedNilT)"), printed.size() - 22 - (depth - 1));
  Exp e = LitE{IntegerL{0}};
  for (std::size_t i = 0; i < depth; ++i) e = AppE{ConE{just()}, e};
  Exp copy = e;
  e = LitE{IntegerL{1}};  // the copy keeps the chain alive
  EXPECT_TRUE(copy.is<AppE>());
}

}  // namespace
