// The reflection model in the functional core: Q as a computation type, the printing trait
// of names and syntax, and the lifting and evaluation derived from the one type declaration.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <platform/Data/Declare.hpp>
#include <platform/Language/Reflect/Eval.hpp>
#include <platform/Language/Reflect/Lift.hpp>
#include <platform/Language/Reflect/Q.hpp>
#include <platform/Language/Reflect/Syntax.hpp>

using namespace platform;

namespace rl {
struct Point {
  Int x;
  String label;
  std::optional<Int> z;
  friend bool operator==(const Point&, const Point&) = default;
};

// A sum: End | Number Int | Word String [Int] | Int :+ String
struct Token {
  // kind tells which of the other members carry data. The rest keep their defaults, so the
  // defaulted equality, which compares every member, works for values of the same constructor.
  enum Kind { End, Number, Word, Plus } kind;
  Int n = 0;
  String s{};
  std::vector<Int> ns{};
  friend bool operator==(const Token&, const Token&) = default;
};

enum class Colour { Red, Green, Blue };

// A recursive record: a level and the levels below it. Its destructor takes a deep chain
// apart in a loop.
struct Nest {
  Int level = 0;
  std::vector<Nest> inner{};
  Nest() = default;
  Nest(Int l, std::vector<Nest> in) : level(l), inner(std::move(in)) {}
  Nest(const Nest&) = default;
  // The user-declared destructor would suppress the implicit move operations, and moves would then
  // copy whole subtrees, so they are defaulted by hand.
  Nest(Nest&&) noexcept = default;
  Nest& operator=(const Nest&) = default;
  Nest& operator=(Nest&&) noexcept = default;
  // Left to itself, the vector would destroy each level from within the level above, and a chain
  // 100000 deep could exhaust the stack. Here a node's children move to pending before the node
  // dies, so its own destructor finds inner empty and returns at once.
  ~Nest() {
    std::vector<Nest> pending = std::move(inner);
    while (!pending.empty()) {
      Nest n = std::move(pending.back());
      pending.pop_back();
      for (Nest& c : n.inner) pending.push_back(std::move(c));
      n.inner.clear();
    }
  }
};
}  // namespace rl

template <>
struct platform::Declare<rl::Point> {
  // Module and constructor name make up the printed name Geo.Point.MkPoint; the package is carried
  // in the name without being printed. The fields are listed in the order in which the constructor
  // takes its arguments.
  static constexpr auto value = decl::dataType<rl::Point>(
      "Point", "Geo.Point", "geo",
      decl::product<rl::Point>("MkPoint", decl::field<&rl::Point::x>("x"), decl::field<&rl::Point::label>("label"),
                               decl::field<&rl::Point::z>("z")));
};
template <>
struct platform::Declare<rl::Token> {
  using T = rl::Token;
  // Each constructor gives a builder, a test that recognises its values, and the fields to take
  // out. The builder's parameters must match those fields in number, order and type, or a value
  // could not be rebuilt from them. The tests exclude one another, as each compares kind with a
  // different enumerator.
  static constexpr auto value = decl::dataType<T>(
      "Token", "Lex.Token", "lexer",
      decl::constructor<T>(
          "End", [] { return T{T::End}; }, [](const T& t) { return t.kind == T::End; }),
      decl::constructor<T>(
          "Number", [](Int n) { return T{T::Number, n}; }, [](const T& t) { return t.kind == T::Number; },
          decl::field<&T::n>()),
      decl::constructor<T>(
          "Word", [](String s, std::vector<Int> ns) { return T{T::Word, 0, std::move(s), std::move(ns)}; },
          [](const T& t) { return t.kind == T::Word; }, decl::field<&T::s>(), decl::field<&T::ns>()),
      decl::infixConstructor<T>(
          ":+", Fixity{Associativity::LeftAssociative, 6}, [](Int n, String s) { return T{T::Plus, n, std::move(s)}; },
          [](const T& t) { return t.kind == T::Plus; }, decl::field<&T::n>(), decl::field<&T::s>()));
};
template <>
struct platform::Declare<rl::Colour> {
  // The names stand for the enumerators by position, so both lists must keep the same order.
  static constexpr auto value = decl::enumeration<rl::Colour>("Colour", "Paint", "paint", "Red", "Green", "Blue");
};

template <>
struct platform::Declare<rl::Nest> {
  static constexpr auto value = decl::dataType<rl::Nest>(
      "Nest", "Geo.Nest", "geo",
      decl::product<rl::Nest>("Nest", decl::field<&rl::Nest::level>("level"), decl::field<&rl::Nest::inner>("inner")));
};

// Lifting and evaluation both derive from the Declare specialisations, which come first so that no
// use instantiates the primary template before them.
template <>
struct platform::Lift<rl::Point> : LiftDeclared<rl::Point> {};
template <>
struct platform::Lift<rl::Token> : LiftDeclared<rl::Token> {};
template <>
struct platform::Lift<rl::Colour> : LiftDeclared<rl::Colour> {};
template <>
struct platform::Lift<rl::Nest> : LiftDeclared<rl::Nest> {};
template <>
struct platform::EvalExp<rl::Nest> : EvalDeclared<rl::Nest> {};
template <>
struct platform::EvalExp<rl::Point> : EvalDeclared<rl::Point> {};
template <>
struct platform::EvalExp<rl::Token> : EvalDeclared<rl::Token> {};
template <>
struct platform::EvalExp<rl::Colour> : EvalDeclared<rl::Colour> {};

namespace {

TEST(ReflectClasses, QIsAComputationTypeWithFailure) {
  // The runs below share this context, which numbers the new names. Running two performs a twice
  // and gets two different names, so the next run of a prints a_3.
  QContext ctx;
  Q<Name> a = newName(U"a");
  Q<std::pair<Name, Name>> two = liftA2([](Name x, Name y) { return std::make_pair(x, y); }, a, a);
  auto [x, y] = runQ(two, ctx);
  EXPECT_LT(x.unique(), y.unique());  // the first computation ran first
  Q<String> printed = fmap([](Name n) { return showName(n); }, bind(a, [](Name n) { return Applicative<QTag>::pure(n); }));
  EXPECT_EQ(runQ(printed, ctx), U"a_3");
  EXPECT_EQ(runQ(then(a, Applicative<QTag>::pure(Int{7})), ctx), 7);

  Q<Int> failed = MonadFail<QTag>::fail<Int>(U"no such thing");
  // The fallback is the first argument, and the computation that may fail is the second.
  EXPECT_EQ(runQ(recover(Applicative<QTag>::pure(Int{1}), failed), ctx), 1);
  try {
    runQ(failed, ctx);
    FAIL() << "expected QFail";
  } catch (const QFail& f) {
    EXPECT_EQ(f.message(), U"no such thing");
  }
}

TEST(ReflectClasses, ShowTraitPrintsNamesAndTreesInTheDerivedForm) {
  const Name just = justName();
  EXPECT_EQ(show(just), U"Data.Maybe.Just");
  EXPECT_EQ(show(mkName(U"x")), U"x");
  const Exp e = AppE{ConE{just}, LitE{CharL{U'\''}}};
  EXPECT_EQ(show(e), U"AppE (ConE Data.Maybe.Just) (LitE (CharL '\\''))");
  String nested;
  // Precedence 11 is that of a constructor argument, so the same text comes back in parentheses.
  showsPrec(11, e, nested);
  EXPECT_EQ(nested, U"(" + show(e) + U")");
  // \SO followed by H would read as \SOH, a different character, so \& separates them. \DEL needs
  // no separator before the 1.
  EXPECT_EQ(show(Lit{StringL{U"a\"\x7f" U"1\x0e" U"H"}}), U"StringL \"a\\\"\\DEL1\\SO\\&H\"");
  EXPECT_EQ(show(Lit{StringL{U"\x80" U"9"}}), U"StringL \"\\128\\&9\"");
  EXPECT_EQ(show(Lit{IntegerL{Integer(-3)}}), U"IntegerL (-3)");
  EXPECT_EQ(show(TyLit{NumTyLit{Integer(4)}}), U"NumTyLit 4");
  EXPECT_EQ(show(Pat{WildP{}}), U"WildP");
  EXPECT_EQ(show(Type{ConT{mkName(U"Int")}}), U"ConT Int");
  // Vectors of trees go through the element trait.
  EXPECT_EQ(show(std::vector<Exp>{ConE{just}}), U"[ConE Data.Maybe.Just]");
}

TEST(ReflectClasses, DeclaredRecordLiftsToItsConstructorAppliedToItsFields) {
  const rl::Point p{-2, U"north", Int{5}};
  const Exp e = runQ(lift(p));
  EXPECT_EQ(showSyntax(e),
            U"AppE (AppE (AppE (ConE Geo.Point.MkPoint) (LitE (IntegerL (-2)))) (LitE (StringL \"north\"))) "
            U"(AppE (ConE Data.Maybe.Just) (LitE (IntegerL 5)))");
  // The applications nest to the left, one per field, so three steps into fun reach the
  // constructor. Its package doesn't show in the printed tree and is checked separately.
  const Exp head = e.as<AppE>()->fun.as<AppE>()->fun.as<AppE>()->fun;
  EXPECT_EQ(namePackage(head.as<ConE>()->name), std::optional<String>(U"geo"));
  EXPECT_EQ(evalExp<rl::Point>(e), p);
  EXPECT_EQ(runQ(liftTyped(p)).unType, e);
}

TEST(ReflectClasses, DeclaredSumLiftsEachAlternativeAndEvaluatesBack) {
  using T = rl::Token;
  const std::vector<T> values = {T{T::End}, T{T::Number, 42}, T{T::Word, 0, U"hi", {1, 2}}, T{T::Plus, 3, U"x"}};
  for (const T& v : values) {
    SCOPED_TRACE(static_cast<int>(v.kind));
    EXPECT_EQ(evalExp<T>(runQ(lift(v))), v);
  }
  EXPECT_EQ(showSyntax(runQ(lift(values[0]))), U"ConE Lex.Token.End");
  // The infix constructor is an infix application of its operator.
  EXPECT_EQ(showSyntax(runQ(lift(values[3]))),
            U"InfixE (Just (LitE (IntegerL 3))) (ConE Lex.Token.:+) (Just (LitE (StringL \"x\")))");
  // A whole structure of declared values round-trips.
  std::vector<std::pair<rl::Colour, std::optional<T>>> nested = {{rl::Colour::Blue, values[2]},
                                                                 {rl::Colour::Red, std::nullopt}};
  EXPECT_EQ((evalExp<std::vector<std::pair<rl::Colour, std::optional<T>>>>(runQ(lift(nested)))), nested);
  EXPECT_EQ(showSyntax(runQ(lift(rl::Colour::Green))), U"ConE Paint.Green");
}

TEST(ReflectClasses, EvaluatingTheWrongShapeNamesTheDeclaredType) {
  using T = rl::Token;
  // End takes no fields, so this tree has a right name with a wrong argument count. The second
  // tree has a constructor of another type.
  const Exp wrongArity = AppE{ConE{declaredConstructorName<T>("End")}, LitE{IntegerL{Integer(1)}}};
  const Exp otherType = runQ(lift(rl::Point{1, U"", std::nullopt}));
  for (const Exp& e : {wrongArity, otherType}) {
    try {
      evalExp<T>(e);
      ADD_FAILURE() << "expected EvalError";
    } catch (const EvalError& err) {
      // rfind with start 0 can match only at the beginning, which makes this a prefix check and
      // leaves the end of the message open.
      EXPECT_EQ(err.message().rfind(U"evalExp: expected a constructor of Token, got ", 0), 0u);
    }
  }
}

// A recursive value lifts and evaluates back level by level, as deep as it is, in time
// linear in its depth: its fields are moved into each level, never copied.
TEST(ReflectClasses, DeepRecursiveValueLiftsAndEvaluatesBack) {
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer enlarges stack frames and allocations, and this build uses a smaller depth.
  constexpr Int depth = 30'000;
#else
  constexpr Int depth = 100'000;
#endif
  rl::Nest t(depth, {});
  // Builds from the innermost level outwards, moving the chain into its new parent. Copying it at
  // each step would make the work quadratic in the depth.
  for (Int i = depth - 1; i >= 0; --i) {
    std::vector<rl::Nest> below;
    below.push_back(std::move(t));
    t = rl::Nest(i, std::move(below));
  }
  const Exp e = runQ(lift(t));
  rl::Nest back = evalExp<rl::Nest>(e);
  const rl::Nest* a = &back;
  Int levels = 0;
  // Walks down in a loop, using no stack per level. Levels 0 to depth - 1 have one child each, and
  // the innermost, which has none, holds depth itself.
  for (; !a->inner.empty(); a = &a->inner[0]) {
    ASSERT_EQ(a->level, levels);
    ++levels;
  }
  EXPECT_EQ(levels, depth);
  EXPECT_EQ(a->level, depth);
}

}  // namespace
