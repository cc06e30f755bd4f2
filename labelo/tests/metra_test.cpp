// The proxy quasi-quoters: the syntax made for each text and position.
#include <gtest/gtest.h>

#include <labelo/Data/Proxy/Metra.hpp>
#include <platform/Control/Exception.hpp>

using namespace platform;

namespace {
// Compares the syntax trees that two quasi-quoters build from a text with trees assembled by hand.
// The small helpers build names, promoted lists and the applied Proxy type, while prType and
// pr1Type run a quoter in type position. Expression and pattern results are then checked as that
// same type attached to a Proxy constructor by a signature.
Type con(std::u32string_view n) { return ConT{mkName(n)}; }
Type var(std::u32string_view n) { return VarT{mkName(n)}; }
Type cons(Type x, Type xs) { return AppT{AppT{PromotedConsT{}, std::move(x)}, std::move(xs)}; }
Type nil() { return PromotedNilT{}; }
Type proxyOf(Type t) { return AppT{ConT{mkNameG_tc("base", "Data.Proxy", "Proxy")}, std::move(t)}; }
Type prType(const String& s) { return runQ(labelo::pr().quoteType(s)); }
Type pr1Type(const String& s) { return runQ(labelo::pr1().quoteType(s)); }
}  // namespace

TEST(ProxyQuoter, ChoosesTheTypeFromTheText) {
  struct Case {
    String text;
    Type type;
  };
  // Without a comma the first word becomes a bare constructor or variable. A comma switches to a
  // promoted list whose entries are all constructors, so "A, b" yields con b. A trailing comma
  // alone still gives the bare name, and blank text differs from empty text.
  const Case cases[] = {
      {U"A", con(U"A")},
      {U"a", var(U"a")},
      {U"Maybe Int", con(U"Maybe")},
      {U"A,B,C", cons(con(U"A"), cons(con(U"B"), cons(con(U"C"), nil())))},
      {U"A, b", cons(con(U"A"), cons(con(U"b"), nil()))},
      {U"A,", con(U"A")},
      {U",A", cons(con(U""), cons(con(U"A"), nil()))},
      {U"", nil()},
      {U"   ", cons(con(U""), nil())},
      {U"Data.Map.Map", ConT{mkName(U"Data.Map.Map")}},
      {U"\"x\"", var(U"\"x\"")},
  };
  for (const auto& c : cases) EXPECT_EQ(prType(c.text), proxyOf(c.type)) << toUtf8(c.text);
}

TEST(ProxyQuoter, OneNameQuoterTakesTheTextWhole) {
  EXPECT_EQ(pr1Type(U"A"), proxyOf(cons(con(U"A"), nil())));
  EXPECT_EQ(pr1Type(U"a"), proxyOf(cons(var(U"a"), nil())));
  // The text is not trimmed, so the leading space makes this a variable rather than a constructor.
  EXPECT_EQ(pr1Type(U" A"), proxyOf(cons(var(U" A"), nil())));
  try {
    (void)labelo::pr1().quoteExp(U"");
    FAIL() << "no error";
  } catch (const ErrorCall& e) {
    EXPECT_EQ(toUtf8(e.message()), "Empty string passed to pr1");
  }
}

TEST(ProxyQuoter, BuildsSignedExpressionsAndPatterns) {
  Type t = proxyOf(con(U"A"));
  Exp e = runQ(labelo::pr().quoteExp(U"A"));
  EXPECT_EQ(e, Exp(SigE{ConE{mkNameG_d("base", "Data.Proxy", "Proxy")}, t}));
  Pat p = runQ(labelo::pr().quotePat(U"A"));
  EXPECT_EQ(p, Pat(SigP{ConP{mkNameG_d("base", "Data.Proxy", "Proxy"), {}, {}}, t}));
  Exp e1 = runQ(labelo::pr1().quoteExp(U"A"));
  EXPECT_EQ(e1, Exp(SigE{ConE{mkNameG_d("base", "Data.Proxy", "Proxy")}, proxyOf(cons(con(U"A"), nil()))}));
}

TEST(ProxyQuoter, DeclarationsAreUndefined) {
  // The error comes from quoteDec itself, before anything is passed to runQ.
  try {
    (void)labelo::pr().quoteDec(U"A");
    FAIL() << "no error";
  } catch (const ErrorCall& e) {
    EXPECT_EQ(toUtf8(e.message()), "Prelude.undefined");
  }
  EXPECT_THROW((void)labelo::pr1().quoteDec(U"A"), ErrorCall);
}
