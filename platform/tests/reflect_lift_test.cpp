/*
 * Quotation actions are run here and their results inspected, from fresh names and failure
 * handling up to values turned into expressions and back. Lifting produces a Q action, runQ turns
 * that into an Exp, and evalExp reads a C++ value out of the Exp, so most checks pass through all
 * three. Failures inside Q surface as QFail when the action is run, whereas a tree that does not
 * fit the requested type raises EvalError from evalExp. A small type with a partial lifting and
 * two hand-made quasi-quoters exercise the points where users plug in their own code.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include <platform/Language/Reflect/Eval.hpp>
#include <platform/Language/Reflect/Lift.hpp>
#include <platform/Language/Reflect/Q.hpp>
#include <platform/Language/Reflect/Quote.hpp>

using namespace platform;

namespace {

// A table of actions, each expected to raise E with the given message.
struct MessageCase {
  // Must raise when called; the message it raises is compared in full, not by prefix.
  std::function<void()> run;
  const char32_t* message;
};
template <class E>
void expectMessages(const std::vector<MessageCase>& cases) {
  // ADD_FAILURE does not stop the loop, so one silent case still lets the later ones run. An
  // exception of a type other than E is not caught here and ends the whole test.
  for (const MessageCase& c : cases) {
    try {
      c.run();
      ADD_FAILURE() << "nothing raised for " << toUtf8(c.message);
    } catch (const E& e) {
      EXPECT_EQ(e.message(), String(c.message));
    }
  }
}

// ---- Q ----

TEST(ReflectQ, FreshNamesAreDistinctWithinAndAcrossRunsAndThreads) {
  // This only describes three names; they are made when the action is run.
  Q<std::vector<Name>> three = sequenceQ<Name>({newName(U"x"), newName(U"x"), newName("y")});
  std::vector<Name> a = runQ(three);
  std::vector<Name> b = runQ(three);  // running again makes new names
  std::set<Name> all(a.begin(), a.end());
  all.insert(b.begin(), b.end());
  // Two runs of three names give six distinct ones, although the text "x" occurs four times among
  // them.
  EXPECT_EQ(all.size(), 6u);
  EXPECT_EQ(a[0].flavour(), NameFlavour::NameU);
  EXPECT_EQ(nameBase(a[0]), U"x");
  EXPECT_EQ(nameBase(a[2]), U"y");

  // All threads share this one context, so distinctness has to hold under concurrent use of it.
  QContext context;
  constexpr int threads = 4, perThread = 200;
  std::vector<std::vector<Name>> made(threads);
  // Holds every thread until all four have arrived, so that their loops overlap rather than run
  // one after another.
  std::latch start(threads);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    // The index t is copied because the loop goes on changing it. The outer vector already has its
    // full size, so each thread appends only to its own element and needs no lock.
    pool.emplace_back([&, t] {
      start.arrive_and_wait();
      for (int i = 0; i < perThread; ++i) made[t].push_back(runQ(newName(U"t"), context));
    });
  }
  // Joining first makes the threads' writes visible and complete before they are collected.
  for (auto& th : pool) th.join();
  std::set<Name> distinct;
  for (const auto& v : made) distinct.insert(v.begin(), v.end());
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(threads * perThread));
}

TEST(ReflectQ, BindSequencesAndFailStops) {
  std::vector<int> trace;
  // The number is recorded when the action runs, not when step is called, so the trace shows
  // execution order.
  auto step = [&trace](int i) {
    return Q<int>([&trace, i](QContext&) {
      trace.push_back(i);
      return i;
    });
  };
  // The first step gives 1, the second gives 2, and the map yields 1 * 10 + 2 = 12. The inner
  // lambda copies a because it may run after the outer one has returned.
  Q<int> q = step(1).bind([&](int a) { return step(2).fmap([a](int b) { return a * 10 + b; }); });
  EXPECT_EQ(runQ(q), 12);
  EXPECT_EQ(trace, (std::vector<int>{1, 2}));

  trace.clear();
  Q<int> failing = step(1).then(fail<int>(U"no luck")).then(step(3));
  try {
    runQ(failing);
    // Reached only if runQ returns normally; FAIL then leaves the test at once.
    FAIL() << "expected QFail";
  } catch (const QFail& f) {
    EXPECT_EQ(f.message(), U"no luck");
    EXPECT_STREQ(f.what(), "no luck");
  }
  EXPECT_EQ(trace, (std::vector<int>{1}));  // nothing after the failure ran
}

TEST(ReflectQ, RecoverRunsTheHandlerOnlyAfterAFailure) {
  Q<int> handler = Q<int>::pure(7);
  // The handler is the first argument and the guarded action the second.
  EXPECT_EQ(runQ(recover(handler, fail<int>(U"boom"))), 7);
  EXPECT_EQ(runQ(recover(handler, Q<int>::pure(1))), 1);
  // A failure inside a bind chain is recovered from; nested recovers take the innermost.
  Q<int> deep = Q<int>::pure(1).bind([](int) { return fail<int>(U"inner"); });
  // The inner recover turns the failure into 3, so the outer one sees a success and its 2 is not
  // used.
  EXPECT_EQ(runQ(recover(Q<int>::pure(2), recover(Q<int>::pure(3), deep))), 3);
  // A failing handler fails the whole.
  EXPECT_THROW(runQ(recover(fail<int>(U"again"), fail<int>(U"first"))), QFail);
  // Errors that are not quotation failures pass through.
  Q<int> erroring([](QContext&) -> int { error("plain error"); });
  EXPECT_THROW(runQ(recover(handler, erroring)), ErrorCall);
}

// ---- lifting and evaluation ----

template <class T>
void expectRoundTrip(const T& x) {
  // Evaluation is asked for the same type T that was lifted, since the tree alone does not fix it:
  // an integer literal looks alike for every width. The typed lift must wrap the very same tree.
  Exp e = runQ(lift(x));
  EXPECT_EQ(evalExp<T>(e), x) << toUtf8(showSyntax(e));
  TExp<T> typed = runQ(liftTyped(x));
  EXPECT_EQ(typed.unType, e);
}

TEST(ReflectLift, LiftThenEvaluateGivesTheValueBack) {
  expectRoundTrip<Int>(-42);
  expectRoundTrip(std::numeric_limits<Int>::min());
  // This value does not fit a signed 64-bit integer, so it would be lost if the literal passed
  // through one.
  expectRoundTrip(std::numeric_limits<std::uint64_t>::max());
  expectRoundTrip<std::uint8_t>(255);
  expectRoundTrip(Integer::parseDecimal("-123456789012345678901234567890123456789").value());
  expectRoundTrip(Natural(17));
  expectRoundTrip(Rational(-7, 3));
  expectRoundTrip(Char(0x1F600));
  expectRoundTrip(String(U"with \"quotes\" and \u00E9"));
  expectRoundTrip(pack(U"text"));
  expectRoundTrip(true);
  expectRoundTrip(Unit{});
  expectRoundTrip(Ordering::GT);
  expectRoundTrip(std::vector<int>{});

  using Nested = std::vector<std::tuple<Maybe<Either<String, std::vector<bool>>>, std::pair<Char, Unit>, Integer>>;
  // Covers an absent, a left and a right value in one list, so that each layer must lift its parts
  // through their own types. The last Integer is wider than 64 bits.
  Nested nested = {
      {std::nullopt, {U'a', Unit{}}, Integer(0)},
      {Either<String, std::vector<bool>>::left(U"l"), {U'\n', Unit{}}, Integer(-1)},
      {Either<String, std::vector<bool>>::right({true, false}), {U'z', Unit{}}, Integer::parseDecimal("1267650600228229401496703205376").value()},
  };
  expectRoundTrip(nested);
}

TEST(ReflectLift, ExpressionShapes) {
  // A present optional is the constructor applied to the lifted content, an absent one the bare
  // constructor.
  EXPECT_EQ(runQ(lift(std::optional<int>(3))), Exp(AppE{ConE{justName()}, LitE{IntegerL{3}}}));
  EXPECT_EQ(runQ(lift(std::optional<int>())), Exp(ConE{nothingName()}));
  EXPECT_EQ(runQ(lift(std::make_pair(1, U'c'))), Exp(TupE{{LitE{IntegerL{1}}, LitE{CharL{U'c'}}}}));
  // Unit is the name of the empty tuple constructor, not a TupE without components.
  EXPECT_EQ(runQ(lift(Unit{})), Exp(ConE{tupleDataName(0)}));
  EXPECT_EQ(runQ(lift(std::uint64_t(18446744073709551615u))),
            Exp(LitE{IntegerL{Integer::parseDecimal("18446744073709551615").value()}}));
  EXPECT_EQ(showSyntax(runQ(lift(std::vector<bool>{false}))), U"ListE [ConE Data.Bool.False]");
  // Packed text has no literal form of its own, so it lifts to a call of pack on a string literal.
  EXPECT_EQ(showSyntax(runQ(lift(pack(U"t")))), U"AppE (VarE Data.Text.pack) (LitE (StringL \"t\"))");
  // The number of commas is one less than the number of components, so 3 gives two.
  EXPECT_EQ(showName(tupleDataName(3)), U"Data.Tuple.(,,)");
  EXPECT_EQ(nameSpace(tupleTypeName(2)), NameSpace::TcClsName);
}

// A type whose lifting fails for some values, to see that failures surface in order.
struct Fragile {
  // Negative values refuse to be lifted.
  int n;
  friend bool operator==(const Fragile&, const Fragile&) = default;
};

}  // namespace

// A specialisation must be declared in a namespace that encloses the template, which is why the
// unnamed namespace is closed around it. It also has to come before the first use of lift on this
// type.
template <>
struct platform::Lift<Fragile> : LiftDefaults<Fragile> {
  static Q<Exp> lift(const Fragile& f) {
    // The failure is returned as an action, not thrown, so it takes effect only when its turn
    // comes in the run.
    if (f.n < 0) return fail<Exp>(U"cannot lift " + fromUtf8(std::to_string(f.n)));
    return Q<Exp>::pure(LitE{IntegerL{f.n}});
  }
};

namespace {

TEST(ReflectLift, TheFirstFailingElementStopsTheLifting) {
  // Two elements would fail; a message naming -2 shows that lifting goes from left to right and
  // stops there.
  std::vector<Fragile> xs{{1}, {-2}, {-3}};
  try {
    runQ(lift(xs));
    FAIL() << "expected QFail";
  } catch (const QFail& f) {
    EXPECT_EQ(f.message(), U"cannot lift -2");
  }
  // The handler's empty list replaces the whole result; the element lifted before the failure is
  // not kept.
  EXPECT_EQ(runQ(recover(Q<Exp>::pure(ListE{{}}), lift(xs))), Exp(ListE{{}}));
}

TEST(ReflectEval, LooksThroughSignaturesAndApplicationOperators) {
  Exp strict = InfixE{AppE{ConE{leftName()}, LitE{IntegerL{5}}}, VarE{strictApplyName()}, std::nullopt};
  EXPECT_THROW((evalExp<Either<int, int>>(strict)), EvalError);  // a section rebuilds nothing
  // Just applied through a qualified $! evaluates like a plain application, and the constructor is
  // accepted under an unqualified name too.
  Exp apply = InfixE{Exp(ConE{mkNameS(U"Just")}), VarE{mkNameQ(U"Prelude", U"$!")}, Exp(LitE{IntegerL{5}})};
  EXPECT_EQ(evalExp<std::optional<int>>(apply), std::optional<int>(5));
  // T does not name the type of the value, yet evaluation succeeds: signatures are looked through,
  // not checked.
  Exp sig = SigE{AppE{ConE{justName()}, SigE{LitE{CharL{U'q'}}, ConT{mkNameS(U"Char")}}}, ConT{mkNameS(U"T")}};
  EXPECT_EQ(evalExp<std::optional<Char>>(sig), std::optional<Char>(U'q'));
  // A string can be given as a list of character literals as well as by a string literal.
  EXPECT_EQ(evalExp<String>(ListE{{LitE{CharL{U'h'}}, LitE{CharL{U'i'}}}}), U"hi");
}

TEST(ReflectEval, MismatchesRaiseEvalErrorNamingTheExpression) {
  // 128 is one past the largest std::int8_t. The True from package "other" prints just like the
  // accepted one but is refused, so constructors are matched by full name, not by printed text.
  expectMessages<EvalError>({
      {[] { evalExp<std::int8_t>(LitE{IntegerL{128}}); },
       U"evalExp: expected an integer literal in the range of the type, got LitE (IntegerL 128)"},
      {[] { evalExp<Natural>(LitE{IntegerL{-1}}); },
       U"evalExp: expected a non-negative integer literal, got LitE (IntegerL (-1))"},
      {[] { evalExp<bool>(ConE{mkNameG_d("other", "Data.Bool", "True")}); },
       U"evalExp: expected True or False, got ConE Data.Bool.True"},
      {[] { evalExp<std::optional<int>>(AppE{ConE{nothingName()}, LitE{IntegerL{1}}}); },
       U"evalExp: expected Nothing or Just, got AppE (ConE Data.Maybe.Nothing) (LitE (IntegerL 1))"},
      {[] { evalExp<std::pair<int, int>>(TupE{{LitE{IntegerL{1}}}}); },
       U"evalExp: expected a tuple of 2 components, got TupE [Just (LitE (IntegerL 1))]"},
      {[] { evalExp<Char>(VarE{mkNameU(U"c", 4)}); }, U"evalExp: expected a character literal, got VarE c_4"},
  });
}

// ---- quasi-quoters ----

// A quoter of integer literals in expressions only, failing on anything but digits.
QuasiQuoter digits() {
  // The lambda serves the expression position only; the other three positions are filled with
  // actions that fail.
  return expressionOnly([](const String& text) -> Q<Exp> {
    // Without this check the loop would be skipped and the untouched n lifted as if it had been
    // written.
    if (text.empty()) return fail<Exp>(U"digits: empty literal");
    Integer n;
    for (Char c : text) {
      if (c < U'0' || c > U'9') return fail<Exp>(U"digits: not a digit");
      // Builds the number digit by digit: "1234" goes through 1, 12, 123 and 1234. Integer is not
      // bound to a machine width, so long literals do not overflow.
      n = n * Integer(10) + Integer(static_cast<int>(c - U'0'));
    }
    return lift(n);
  });
}

TEST(ReflectQuote, ExpressionOnlyQuoterInEveryPosition) {
  QuasiQuoter q = digits();
  EXPECT_EQ(evalExp<int>(runQ(q.quoteExp(U"1234"))), 1234);
  // The first two messages come from the quoter's own lambda, the last three from expressionOnly,
  // which names the position in which the quoter was used.
  expectMessages<QFail>({
      {[&] { runQ(q.quoteExp(U"12a")); }, U"digits: not a digit"},
      {[&] { runQ(q.quoteExp(U"")); }, U"digits: empty literal"},
      {[&] { runQ(q.quotePat(U"1")); }, U"illegal QuasiQuote (allowed as expression only, used as a pattern)"},
      {[&] { runQ(q.quoteType(U"1")); }, U"illegal QuasiQuote (allowed as expression only, used as a type)"},
      {[&] { runQ(q.quoteDec(U"1")); }, U"illegal QuasiQuote (allowed as expression only, used as a declaration)"},
  });
  // A failure in a position is a quotation failure, so it can be recovered from.
  EXPECT_EQ(runQ(recover(Q<Pat>::pure(WildP{}), q.quotePat(U"1"))), Pat(WildP{}));
}

TEST(ReflectQuote, QuoterWithPatternAndTypePositions) {
  // A quoter that gives the proxy of a named type in the three positions it supports.
  Name proxyD = mkNameG_d("base", "Data.Proxy", "Proxy");
  // Same package, module and text as proxyD but in the type name space, so the two are different
  // names that print alike.
  Name proxyT = mkNameG_tc("base", "Data.Proxy", "Proxy");
  // mkName splits a dotted text, so "Data.Map.Map" becomes a qualified name.
  auto typeOf = [proxyT](const String& s) { return Type(AppT{ConT{proxyT}, ConT{mkName(std::u32string_view(s))}}); };
  // The members are given by position: expression, pattern, type, declarations. Capturing by value
  // lets the quoter own copies of the names and of typeOf.
  QuasiQuoter proxy{
      [=](const String& s) { return Q<Exp>::pure(SigE{ConE{proxyD}, typeOf(s)}); },
      [=](const String& s) { return Q<Pat>::pure(SigP{ConP{proxyD, {}, {}}, typeOf(s)}); },
      [=](const String& s) { return Q<Type>::pure(typeOf(s)); },
      [](const String&) { return fail<std::vector<Dec>>(U"no declarations"); },
  };
  EXPECT_EQ(showSyntax(runQ(proxy.quoteExp(U"Data.Map.Map"))),
            U"SigE (ConE Data.Proxy.Proxy) (AppT (ConT Data.Proxy.Proxy) (ConT Data.Map.Map))");
  EXPECT_EQ(showSyntax(runQ(proxy.quotePat(U"A"))),
            U"SigP (ConP Data.Proxy.Proxy [] []) (AppT (ConT Data.Proxy.Proxy) (ConT A))");
  // Compares trees instead of text, so a name from the wrong name space would be noticed here.
  EXPECT_EQ(runQ(proxy.quoteType(U"A")), typeOf(U"A"));
  EXPECT_THROW(runQ(proxy.quoteDec(U"A")), QFail);
}

}  // namespace
