#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <Fixtures.hpp>
#include <liftshim/Data/Functor/Classes/Generic.hpp>
#include <platform/Control/Exception.hpp>
#include <platform/Text/Read/Nested.hpp>
#include <platform/tests/depth_support.hpp>

// The recursive fixtures read through the generic defaults: L lifted, Tr plain.
template <>
struct platform::Read1<fx::LTag> : platform::Read1Defaults<fx::LTag> {
  template <class A>
  static platform::ReadPrec<fx::L<A>> liftReadPrec(const platform::ReadPrec<A>& rp,
                                                    const platform::ReadPrec<std::vector<A>>& rl) {
    return liftshim::liftReadPrecDefault<fx::L<A>, A>(rp, rl);
  }
};
template <class A>
struct platform::Read<fx::Tr<A>> : platform::ReadDefaults<fx::Tr<A>> {
  static platform::ReadPrec<fx::Tr<A>> readPrec() {
    return liftshim::liftReadPrecDefault<fx::Tr<A>, A>(platform::Read<A>::readPrec(), platform::Read<A>::readListPrec());
  }
};

// The recursive fixtures compare and print through the generic defaults too: L lifted (its
// recursion a `Rec1` field), KL plain (its recursion a `K1` field).
template <>
struct platform::Eq1<fx::LTag> {
  template <class R, class A, class B>
  static bool liftEq(R&& r, const fx::L<A>& x, const fx::L<B>& y) {
    return liftshim::liftEqDefault(std::forward<R>(r), x, y);
  }
};
template <>
struct platform::Ord1<fx::LTag> {
  template <class C, class A, class B>
  static platform::Ordering liftCompare(C&& c, const fx::L<A>& x, const fx::L<B>& y) {
    return liftshim::liftCompareDefault(std::forward<C>(c), x, y);
  }
};
template <>
struct platform::Show1<fx::LTag> {
  template <class A>
  static void liftShowsPrec(const platform::ShowsPrecFn<A>& sp, const platform::ShowListFn<A>& sl, int d,
                            const fx::L<A>& x, platform::String& out) {
    liftshim::liftShowsPrecDefault(sp, sl, d, x, out);
  }
};
template <class A>
struct platform::Eq<fx::KL<A>> : platform::EqBase<fx::KL<A>, platform::Eq<fx::KL<A>>> {
  static bool eq(const fx::KL<A>& x, const fx::KL<A>& y) { return liftshim::eqDefault(x, y); }
};
template <class A>
struct platform::Ord<fx::KL<A>> : platform::OrdBase<fx::KL<A>, platform::Ord<fx::KL<A>>> {
  static platform::Ordering compare(const fx::KL<A>& x, const fx::KL<A>& y) { return liftshim::compareDefault(x, y); }
};
template <class A>
struct platform::Show<fx::KL<A>> : platform::ShowDefaults<fx::KL<A>> {
  static void showsPrec(int d, const fx::KL<A>& x, platform::String& out) { liftshim::showsPrecDefault(d, x, out); }
};

namespace {

using namespace liftshim;
using platform::Ordering;

template <class FA>
std::string showAt(int d, const FA& x, const Options& o = defaultOptions) {
  String out;
  showsPrecOptions(o, d, x, out);
  return platform::toUtf8(out);
}

fx::Opt<int> some(int x) { return {x}; }
fx::Cons<int> bar(int a, std::vector<int> rest) { return {0, a, std::move(rest), 0}; }
fx::Cons<int> foo(int a, int b) { return {1, a, {}, b}; }
fx::Cons<int> pct(int a, int b) { return {2, a, {}, b}; }
fx::Ub<int> ubInt(Int i) { return {0, i, 0, 0}; }
fx::Ub<int> ubDouble(double d) { return {1, 0, d, 0}; }
fx::Ub<int> ubWord(platform::Word w) { return {2, 0, 0, w}; }

// ---- equality and ordering ----

TEST(GenericCompare, ConstructorsOrderByDeclarationThenFieldsFirstToLast) {
  EXPECT_EQ(compareDefault(fx::Opt<int>{}, some(-100)), Ordering::LT);
  EXPECT_EQ(compareDefault(some(3), fx::Opt<int>{}), Ordering::GT);
  EXPECT_EQ(compareDefault(some(3), some(4)), Ordering::LT);
  EXPECT_TRUE(eqDefault(some(3), some(3)));
  EXPECT_FALSE(eqDefault(some(3), fx::Opt<int>{}));
  // Three constructors nest as L1 / R1 (L1 / R1); the order still follows declaration.
  EXPECT_EQ(compareDefault(bar(9, {9}), foo(0, 0)), Ordering::LT);
  EXPECT_EQ(compareDefault(foo(9, 9), pct(0, 0)), Ordering::LT);
  EXPECT_EQ(compareDefault(pct(0, 0), bar(9, {})), Ordering::GT);
  // The first differing field decides, whatever later fields hold.
  EXPECT_EQ(compareDefault(fx::Pt<int>{1, 9, {9}}, fx::Pt<int>{2, 0, {}}), Ordering::LT);
  EXPECT_EQ(compareDefault(fx::Pt<int>{1, 2, {9}}, fx::Pt<int>{1, 3, {}}), Ordering::LT);
  EXPECT_EQ(compareDefault(fx::Pt<int>{1, 2, {1, 2}}, fx::Pt<int>{1, 2, {1}}), Ordering::GT);
  EXPECT_TRUE(eqDefault(fx::Pt<int>{1, 2, {3}}, fx::Pt<int>{1, 2, {3}}));
  // Compositions compare through the outer and inner lifted comparisons.
  fx::Nest<int> n1{{1, std::nullopt}}, n2{{1, 2}};
  EXPECT_EQ(compareDefault(n1, n2), Ordering::LT);
  EXPECT_TRUE(eqDefault(n2, n2));
  // A type without constructors is equal without looking.
  EXPECT_TRUE(eqDefault(fx::Empty<int>{}, fx::Empty<int>{}));
  EXPECT_EQ(compareDefault(fx::Empty<int>{}, fx::Empty<int>{}), Ordering::EQ);
}

TEST(GenericCompare, UnboxedFields) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(eqUDouble({nan}, {nan}));
  EXPECT_EQ(compareUDouble({nan}, {1.0}), Ordering::GT);
  EXPECT_EQ(compareUDouble({1.0}, {nan}), Ordering::GT);
  EXPECT_EQ(compareUDouble({0.0}, {-0.0}), Ordering::EQ);
  EXPECT_TRUE(eqUFloat({0.0f}, {-0.0f}));
  EXPECT_EQ(compareUFloat({std::nanf("")}, {std::nanf("")}), Ordering::GT);
  EXPECT_EQ(compareUWord({std::numeric_limits<platform::Word>::max()}, {0}), Ordering::GT);
  EXPECT_EQ(compareUInt({-1}, {0}), Ordering::LT);
  EXPECT_EQ(compareUChar({U'a'}, {U'b'}), Ordering::LT);
  int cells[2] = {0, 0};
  EXPECT_EQ(compareUAddr({&cells[0]}, {&cells[1]}), Ordering::LT);
  EXPECT_TRUE(eqUAddr({&cells[1]}, {&cells[1]}));
  // Through a representation: a NaN field is unequal to itself and greater both ways.
  EXPECT_FALSE(eqDefault(ubDouble(nan), ubDouble(nan)));
  EXPECT_EQ(compareDefault(ubDouble(nan), ubDouble(nan)), Ordering::GT);
  EXPECT_EQ(compareDefault(ubInt(-1), ubInt(0)), Ordering::LT);
}

TEST(GenericCompare, LiftedFormsUseTheCallersElementFunction) {
  // Element types may differ: an int against the length of a string.
  auto sameLength = [](const int& n, const std::string& s) { return n == static_cast<int>(s.size()); };
  EXPECT_TRUE(liftEqDefault(sameLength, some(3), fx::Opt<std::string>{"abc"}));
  EXPECT_FALSE(liftEqDefault(sameLength, some(2), fx::Opt<std::string>{"abc"}));
  // The reversed element order reaches both the Par1 field and the Rec1 list.
  auto reversed = [](const int& a, const int& b) { return platform::Ord<int>::compare(b, a); };
  EXPECT_EQ(liftCompareDefault(reversed, fx::Pt<int>{1, 0, {}}, fx::Pt<int>{2, 0, {}}), Ordering::GT);
  EXPECT_EQ(liftCompareDefault(reversed, fx::Pt<int>{1, 0, {5}}, fx::Pt<int>{1, 0, {6}}), Ordering::GT);
  // The K1 field keeps its own ordering.
  EXPECT_EQ(liftCompareDefault(reversed, fx::Pt<int>{1, 0, {}}, fx::Pt<int>{1, 1, {}}), Ordering::LT);
  auto eqInt = [](const int& a, const int& b) { return a == b; };
  EXPECT_TRUE(liftEqDefault(eqInt, fx::Nest<int>{{1, std::nullopt}}, fx::Nest<int>{{1, std::nullopt}}));
  // Options are accepted and ignored.
  for (Options o : {Options{true}, Options{false}}) {
    EXPECT_TRUE(liftEqOptions(o, sameLength, some(3), fx::Opt<std::string>{"abc"}));
    EXPECT_EQ(liftCompareOptions(o, reversed, some(1), some(2)), Ordering::GT);
  }
}

// ---- printing ----

struct ShowCase {
  std::string name;
  std::function<std::string()> render;
  std::string expected;
};

TEST(GenericShow, PrintedFormsFollowDerivedPrinting) {
  const ShowCase cases[] = {
      {"nullary", [] { return showAt(11, fx::Opt<int>{}); }, "None"},
      {"prefix", [] { return showAt(0, some(5)); }, "Some 5"},
      {"prefix at 10", [] { return showAt(10, some(5)); }, "Some 5"},
      {"prefix at 11", [] { return showAt(11, some(5)); }, "(Some 5)"},
      {"negative field", [] { return showAt(0, some(-5)); }, "Some (-5)"},
      {"nested", [] { return showAt(0, fx::Opt<std::optional<int>>{std::optional<int>(1)}); }, "Some (Just 1)"},
      {"record", [] { return showAt(0, fx::Pt<int>{1, -2, {3}}); }, "P {x = 1, y = -2, (+++) = [3]}"},
      {"record at 11", [] { return showAt(11, fx::Pt<int>{1, 2, {}}); }, "(P {x = 1, y = 2, (+++) = []})"},
      {"tuple", [] { return showAt(0, fx::Tup<int>{1, 2}); }, "(1,2)"},
      {"tuple at 11", [] { return showAt(11, fx::Tup<int>{1, -2}); }, "(1,-2)"},
      {"infix at 5", [] { return showAt(5, bar(1, {2})); }, "1 :| [2]"},
      {"infix at 6", [] { return showAt(6, bar(1, {2})); }, "(1 :| [2])"},
      {"infix field at 6", [] { return showAt(0, fx::Cons<std::optional<int>>{0, 1, {}, {}}); }, "Just 1 :| []"},
      {"backquoted infix", [] { return showAt(0, foo(1, -2)); }, "1 `Foo` -2"},
      {"symbolic prefix", [] { return showAt(0, pct(1, 2)); }, "(:%) 1 2"},
      {"unboxed int", [] { return showAt(0, ubInt(-3)); }, "U -3#"},
      {"unboxed int at 11", [] { return showAt(11, ubInt(-3)); }, "(U -3#)"},
      {"unboxed int boxed", [] { return showAt(0, ubInt(-3), Options{false}); }, "U (-3)"},
      {"unboxed double", [] { return showAt(0, ubDouble(-2.5)); }, "D -2.5##"},
      {"unboxed double boxed", [] { return showAt(0, ubDouble(-2.5), Options{false}); }, "D (-2.5)"},
      {"unboxed word", [] { return showAt(0, ubWord(std::numeric_limits<platform::Word>::max())); },
       "W 18446744073709551615##"},
      {"composition", [] { return showAt(0, fx::Nest<int>{{1, std::nullopt, -2}}); }, "N [Just 1,Nothing,Just (-2)]"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.render(), c.expected) << c.name;
}

TEST(GenericShow, UnboxedFieldPrinters) {
  auto run = [](auto printer, bool flag, int p, auto field) {
    String out;
    printer(Options{flag}, p, field, out);
    return platform::toUtf8(out);
  };
  EXPECT_EQ(run(uCharShowsPrec, true, 11, UChar{U'\''}), "'\\''#");
  EXPECT_EQ(run(uCharShowsPrec, false, 11, UChar{U'x'}), "'x'");
  EXPECT_EQ(run(uFloatShowsPrec, true, 11, UFloat{-1.5f}), "-1.5#");
  EXPECT_EQ(run(uFloatShowsPrec, false, 11, UFloat{-1.5f}), "(-1.5)");
  EXPECT_EQ(run(uWordShowsPrec, false, 11, UWord{7}), "7");
  EXPECT_EQ(run(uIntShowsPrec, false, 6, UInt{-7}), "-7");
}

TEST(GenericShow, OperatorNamesAndSymbols) {
  EXPECT_TRUE(isSymVar(std::string_view("+++")));
  EXPECT_TRUE(isSymVar(std::string_view("\\")));
  EXPECT_TRUE(isSymVar(std::u32string_view(U"\u2192x")));  // a Unicode symbol first
  EXPECT_FALSE(isSymVar(std::string_view(":+")));
  EXPECT_FALSE(isSymVar(std::string_view("")));
  EXPECT_FALSE(isSymVar(std::string_view("x+")));
  EXPECT_FALSE(isSymVar(std::u32string_view(U"\u00e9")));  // a letter
}

TEST(GenericShow, LiftedFormPassesTheCallersPrinters) {
  ShowsPrecFn<int> sp = [](int, const int& x, String& out) {
    platform::showString("<" + std::to_string(x) + ">", out);
  };
  ShowListFn<int> sl = [](std::span<const int> xs, String& out) {
    platform::showString("L" + std::to_string(xs.size()), out);
  };
  String out;
  liftShowsPrecDefault(sp, sl, 0, fx::Pt<int>{1, 2, {3, 4}}, out);
  EXPECT_EQ(platform::toUtf8(out), "P {x = <1>, y = 2, (+++) = L2}");
  out.clear();
  liftShowsPrecOptions(Options{false}, sp, sl, 11, some(7), out);
  EXPECT_EQ(platform::toUtf8(out), "(Some <7>)");
}

TEST(GenericShow, TypeWithoutConstructorsIsAProgramError) {
  String out;
  EXPECT_THROW(showsPrecDefault(0, fx::Empty<int>{}, out), platform::ErrorCall);
}

// ---- reading ----

template <class FA>
std::vector<FA> readsAt(int d, std::u32string_view s) {
  std::vector<FA> complete;
  for (auto& [v, rest] : readsPrecDefault<FA>(d, s))
    if (rest.find_first_not_of(U" ") == std::u32string_view::npos) complete.push_back(v);
  return complete;
}

template <class FA>
void expectRoundTrip(const FA& x) {
  std::string text = showAt(0, x);
  std::vector<FA> back = readsAt<FA>(0, platform::fromUtf8(text));
  ASSERT_EQ(back.size(), 1u) << text;
  EXPECT_TRUE(eqDefault(back[0], x)) << text;
}

TEST(GenericRead, EveryPrintedFormReadsBack) {
  expectRoundTrip(fx::Opt<int>{});
  expectRoundTrip(some(-5));
  expectRoundTrip(fx::Opt<std::optional<int>>{std::optional<int>(1)});
  expectRoundTrip(fx::Pt<int>{1, -2, {3, 4}});
  expectRoundTrip(fx::Tup<int>{1, -2});
  expectRoundTrip(bar(1, {2, 3}));
  expectRoundTrip(foo(-1, 2));
  expectRoundTrip(pct(1, 2));
  expectRoundTrip(fx::Nest<int>{{1, std::nullopt, -2}});
  expectRoundTrip(fx::Cons<std::optional<int>>{0, 1, {std::nullopt}, {}});
}

TEST(GenericRead, PrecedenceAndParentheses) {
  EXPECT_EQ(readsAt<fx::Opt<int>>(11, U"Some 5").size(), 0u);
  EXPECT_EQ(readsAt<fx::Opt<int>>(11, U"(Some 5)").size(), 1u);
  EXPECT_EQ(readsAt<fx::Opt<int>>(0, U" ((Some (5))) ").size(), 1u);
  EXPECT_EQ(readsAt<fx::Opt<int>>(11, U"None").size(), 1u);
  EXPECT_EQ(readsAt<fx::Pt<int>>(11, U"P {x = 1, y = 2, (+++) = []}").size(), 1u);
  // A tuple is read under precedence 10, unlike its printing.
  EXPECT_EQ(readsAt<fx::Tup<int>>(11, U"(1,2)").size(), 0u);
  EXPECT_EQ(readsAt<fx::Tup<int>>(11, U"((1,2))").size(), 1u);
  EXPECT_EQ(readsAt<fx::Cons<int>>(5, U"1 :| []").size(), 1u);
  EXPECT_EQ(readsAt<fx::Cons<int>>(6, U"1 :| []").size(), 0u);
}

TEST(GenericRead, RejectsOtherSyntax) {
  // Fields in declaration order, each named, an operator name in parentheses.
  EXPECT_EQ(readsAt<fx::Pt<int>>(0, U"P {y = 2, x = 1, (+++) = []}").size(), 0u);
  EXPECT_EQ(readsAt<fx::Pt<int>>(0, U"P {x = 1, y = 2, +++ = []}").size(), 0u);
  EXPECT_EQ(readsAt<fx::Pt<int>>(0, U"P 1 2 []").size(), 0u);
  // An alphanumeric infix constructor needs backquotes, a symbolic one none.
  EXPECT_EQ(readsAt<fx::Cons<int>>(0, U"1 Foo 2").size(), 0u);
  EXPECT_EQ(readsAt<fx::Cons<int>>(0, U"1 `:|` []").size(), 0u);
  EXPECT_EQ(readsAt<fx::Cons<int>>(0, U":% 1 2").size(), 0u);
  // A type without constructors never reads.
  EXPECT_TRUE(readsPrecDefault<fx::Empty<int>>(0, U"Empty").empty());
}

TEST(GenericRead, LiftedReadersUseTheCallersParsers) {
  // The element is read as a character-quoted digit; lists of them as "<n>" is not needed.
  platform::ReadsPrecFn<int> rs = [](int d, std::u32string_view s) { return platform::Read<int>::readsPrec(d, s); };
  platform::ReadListFn<int> rl = [](std::u32string_view s) { return platform::Read<int>::readList(s); };
  for (Options o : {Options{true}, Options{false}}) {
    auto r = liftReadsPrecOptions<fx::Pt<int>>(o, rs, rl, 0, U"P {x = 1, y = 2, (+++) = [3]}");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].first.ops, std::vector<int>{3});
  }
  platform::ReadsPrecFn<int> none = [](int, std::u32string_view) { return platform::ReadSResults<int>{}; };
  EXPECT_TRUE(liftReadsPrecDefault<fx::Opt<int>>(none, rl, 0, U"Some 1").empty());
  EXPECT_EQ(liftReadsPrecDefault<fx::Opt<int>>(none, rl, 0, U"None").size(), 1u);
}

// A recursive type reads through its own reader in a `Rec1` or `K1` field, built as each
// layer is reached; input nested deeper than the platform's bound gives no reading.
TEST(GenericRead, RecursiveTypesReadLayerByLayerUpToTheNestingBound) {
  auto nestedL = [](int depth) {
    std::u32string s;
    for (int i = 0; i < depth; ++i) s += U"C " + platform::fromUtf8(std::to_string(i)) + U" (";
    s += U"N";
    return s + std::u32string(static_cast<std::size_t>(depth), U')');
  };
  auto nestedTr = [](int depth) {
    std::u32string s;
    for (int i = 0; i < depth; ++i) s += U"T {v = 1, kids = [";
    s += U"T {v = 2, kids = []}";
    for (int i = 0; i < depth; ++i) s += U"]}";
    return s;
  };
  auto lengthOf = [](const fx::L<int>& l) {
    int n = 0;
    for (const auto* c = l.cell.get(); c; c = c->second.cell.get()) ++n;
    return n;
  };
  auto depthOf = [](const fx::Tr<int>& t) {
    int n = 0;
    for (const fx::Tr<int>* c = &t; !c->kids.empty(); c = &c->kids.front()) ++n;
    return n;
  };
  const int bound = platform::readprec::maxNestingDepth;
  for (int depth : {0, 1, 3, bound - 1}) {
    auto l = readsAt<fx::L<int>>(0, nestedL(depth));
    ASSERT_EQ(l.size(), 1u) << depth;
    EXPECT_EQ(lengthOf(l[0]), depth);
    if (depth > 0) {
      EXPECT_EQ(l[0].cell->first, 0);
    }
    // Tr's layers are copied by value into the layer around them: kept shallower.
    const int trDepth = depth < 100 ? depth : 100;
    auto t = platform::readMaybe<fx::Tr<int>>(nestedTr(trDepth));
    ASSERT_TRUE(t) << trDepth;
    EXPECT_EQ(depthOf(*t), trDepth);
  }
  EXPECT_TRUE(readsAt<fx::L<int>>(0, nestedL(bound + 1)).empty());
  EXPECT_FALSE(platform::readMaybe<fx::Tr<int>>(nestedTr(bound + 1)));
}

// A chain of `n` cells holding 0, 1, 2, … (mod 10) and `last` in the final cell, with its
// cells kept so that the test can free it front to back (the fixtures' own destructors
// recurse through the tail).
template <class T>
struct Chain {
  T head;
  std::vector<std::shared_ptr<const std::pair<int, T>>> cells;
  Chain(int n, int last) {
    cells.reserve(static_cast<std::size_t>(n));
    for (int i = n; i-- > 0;) {
      head = T{std::make_shared<const std::pair<int, T>>(i == n - 1 ? last : i % 10, head)};
      cells.push_back(head.cell);
    }
  }
  Chain(const Chain&) = delete;
  Chain& operator=(const Chain&) = delete;
  ~Chain() {
    head = T{};
    for (std::size_t i = cells.size(); i-- > 0;) cells[i].reset();
  }
};

// Comparing and printing a recursive type walks one layer of the value per nested call of
// the field's own class; those calls pass through the stack guard, so a million layers (a
// hundred thousand under the address sanitizer) compare and print like short values, through
// a `Rec1` field (L, lifted) and through a `K1` field (KL, plain). Printing takes up to some
// 800 bytes of stack a layer, comparing up to some 400: more than the default bound of
// 128 MiB holds for a million layers, so the bound is raised to 1 GiB here.
TEST(GenericRecursiveTypes, DeepValuesCompareAndPrintWithinTheStackGuard) {
  constexpr auto n = static_cast<int>(depth_test::kDeep);
  depth_test::BoundScope roomy(std::size_t(1) << 30);
  // The printed form: "C 0 (C 1 (… (C d N)…))" with the constructor's own names, every
  // tail but the last in parentheses.
  auto expectedShape = [](const std::string& con, const std::string& nil, int last) {
    std::string prefix = con + " 0 (" + con + " 1 (" + con + " 2 (";
    std::string suffix = con + " " + std::to_string(last) + " " + nil + std::string(n - 1, ')');
    return std::pair(prefix, suffix);
  };
  {
    auto eq = [](const int& a, const int& b) { return a == b; };
    auto cmp = [](const int& a, const int& b) { return platform::Ord<int>::compare(a, b); };
    Chain<fx::L<int>> a(n, 1), b(n, 1), c(n, 2);
    EXPECT_TRUE(liftEqDefault(eq, a.head, b.head));
    EXPECT_FALSE(liftEqDefault(eq, a.head, c.head));
    EXPECT_EQ(liftCompareDefault(cmp, a.head, b.head), Ordering::EQ);
    EXPECT_EQ(liftCompareDefault(cmp, a.head, c.head), Ordering::LT);
    String out;
    ShowsPrecFn<int> sp = [](int d, const int& x, String& o) { platform::Show<int>::showsPrec(d, x, o); };
    ShowListFn<int> sl = [](std::span<const int> xs, String& o) { platform::Show<int>::showList(xs, o); };
    liftShowsPrecDefault(sp, sl, 0, a.head, out);
    const std::string text = platform::toUtf8(out);
    auto [prefix, suffix] = expectedShape("C", "N", 1);
    EXPECT_EQ(text.size(), 6u * n - 1);  // "C d (" and ")" a layer but the last, "C d N" the last
    EXPECT_EQ(text.substr(0, prefix.size()), prefix);
    EXPECT_EQ(text.substr(text.size() - suffix.size()), suffix);
  }
  {
    Chain<fx::KL<int>> a(n, 1), b(n, 1), c(n, 2);
    EXPECT_TRUE(eqDefault(a.head, b.head));
    EXPECT_FALSE(eqDefault(a.head, c.head));
    EXPECT_EQ(compareDefault(a.head, b.head), Ordering::EQ);
    EXPECT_EQ(compareDefault(c.head, a.head), Ordering::GT);
    String out;
    showsPrecDefault(0, a.head, out);
    const std::string text = platform::toUtf8(out);
    auto [prefix, suffix] = expectedShape("KC", "KN", 1);
    EXPECT_EQ(text.substr(0, prefix.size()), prefix);
    EXPECT_EQ(text.substr(text.size() - suffix.size()), suffix);
  }
}

// ---- the constructor-level classes ----

// The fields of one constructor print and read on their own, with the classification the
// constructor level would pass down; the lifted forms reach the element through the
// caller's functions.
TEST(GenericConstructorFields, PrintAndReadWithTheClassification) {
  using Fields = platform::Generic1<fx::PtTag>::Fields<int>;
  using Rep = platform::Generic1<fx::PtTag>::Rep1<int>;
  static_assert(GShowCon<Fields> && GShow1Con<NonV4, Fields> && GReadCon<Fields> && GRead1Con<NonV4, Fields>);
  static_assert(GShow1<NonV4, Rep> && GRead1<NonV4, Rep> && GEq1<NonV4, Rep> && GOrd1<NonV4, Rep>);
  static_assert(!GShowCon<int> && !GEq1<int, Rep>);
  const Fields f = platform::Generic1<fx::PtTag>::from1(fx::Pt<int>{1, -2, {3}}).unM1.unM1;

  String out;
  gshowsPrecCon(defaultOptions, Rec, 11, f, out);
  EXPECT_EQ(platform::toUtf8(out), "x = 1, y = -2, (+++) = [3]");
  auto read = platform::readprec::readPrecToS(greadPrecCon<Fields>(Rec), 0, U"x = 4, y = 5, (+++) = []");
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].first.right.left.unM1.unK1, 5);
  EXPECT_TRUE(read[0].second.empty());
  EXPECT_TRUE(platform::readprec::readPrecToS(greadPrecCon<Fields>(Pref), 0, U"x = 4, y = 5, (+++) = []").empty());

  ShowsPrecFn<int> sp = [](int, const int& x, String& o) { platform::showString("<" + std::to_string(x) + ">", o); };
  ShowListFn<int> sl = [](std::span<const int> xs, String& o) { platform::showString("L" + std::to_string(xs.size()), o); };
  out.clear();
  gliftShowsPrecCon(defaultOptions, Rec, NonV4Show1Args<int>(sp, sl), 0, f, out);
  EXPECT_EQ(platform::toUtf8(out), "x = <1>, y = -2, (+++) = L1");

  // The lifted reader takes the element through the caller's parser: here a digit in
  // angle brackets.
  ReadPrec<int> angled = platform::readprec::lift(platform::readp::skipSpaces().then(platform::readp::between(
      platform::readp::char_(U'<'), platform::readp::char_(U'>'),
      platform::readp::satisfy([](platform::Char c) { return c >= U'0' && c <= U'9'; })
          .map([](platform::Char c) { return static_cast<int>(c - U'0'); }))));
  auto lifted = platform::readprec::readPrecToS(
      gliftReadPrecCon<Fields>(Rec, NonV4Read1Args<int>(angled, platform::Read<int>::readListPrec())), 0,
      U"x = <7>, y = 1, (+++) = [2]");
  ASSERT_EQ(lifted.size(), 1u);
  EXPECT_EQ(lifted[0].first.left.unM1.unPar1, 7);
}

// ---- the defaults wrapper ----

template <class F>
using W = FunctorClassesDefault<F, int>;

TEST(FunctorClassesDefault, OrderingOperationsMakeOneComparisonEach) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  using WU = W<fx::UbTag>;
  WU x{ubDouble(nan)};
  using O = platform::Ord<WU>;
  EXPECT_FALSE(platform::Eq<WU>::eq(x, x));
  EXPECT_TRUE(platform::Eq<WU>::ne(x, x));
  EXPECT_EQ(O::compare(x, x), Ordering::GT);
  EXPECT_TRUE(O::lt(x, x));
  EXPECT_TRUE(O::gt(x, x));
  EXPECT_FALSE(O::le(x, x));
  EXPECT_FALSE(O::ge(x, x));
  WU a{ubInt(1)}, b{ubInt(2)};
  EXPECT_EQ(O::max(a, b).getFunctorClassesDefault.i, 2);
  EXPECT_EQ(O::min(a, b).getFunctorClassesDefault.i, 1);
}

TEST(FunctorClassesDefault, PrintsAndReadsThroughTheGenericDefaults) {
  using WO = W<fx::OptTag>;
  EXPECT_EQ(platform::toUtf8(platform::show(WO{some(-1)})), "Some (-1)");
  String out;
  platform::Show<WO>::showsPrec(11, WO{some(1)}, out);
  EXPECT_EQ(platform::toUtf8(out), "(Some 1)");
  std::vector<WO> xs{WO{some(1)}, WO{fx::Opt<int>{}}};
  EXPECT_EQ(platform::toUtf8(platform::show(xs)), "[Some 1,None]");
  WO r = platform::read<WO>(U" (Some 4) ");
  EXPECT_EQ(r.getFunctorClassesDefault.v, std::optional<int>(4));
  EXPECT_EQ(platform::read<std::vector<WO>>(U"[None,Some 2]").size(), 2u);
}

TEST(FunctorClassesDefault, LiftedClassesPassTheCallersFunctions) {
  using Tag = FunctorClassesDefaultTag<fx::PtTag>;
  FunctorClassesDefault<fx::PtTag, int> p{{1, 2, {3}}};
  FunctorClassesDefault<fx::PtTag, std::string> q{{"a", 2, {"bcd"}}};
  auto eqLen = [](const int& n, const std::string& s) { return n == static_cast<int>(s.size()); };
  EXPECT_TRUE(platform::Eq1<Tag>::liftEq(eqLen, p, q));
  auto reversed = [](const int& a, const int& b) { return platform::Ord<int>::compare(b, a); };
  FunctorClassesDefault<fx::PtTag, int> p2{{1, 2, {4}}};
  EXPECT_EQ(platform::Ord1<Tag>::liftCompare(reversed, p, p2), Ordering::GT);

  ShowsPrecFn<int> sp = [](int, const int& x, String& o) { platform::showString("#" + std::to_string(x), o); };
  ShowListFn<int> sl = [](std::span<const int>, String& o) { platform::showString("L", o); };
  String out;
  platform::Show1<Tag>::liftShowsPrec(sp, sl, 0, p, out);
  EXPECT_EQ(platform::toUtf8(out), "P {x = #1, y = 2, (+++) = L}");
  out.clear();
  std::vector<FunctorClassesDefault<fx::PtTag, int>> ps{p, p2};
  platform::Show1<Tag>::liftShowList(sp, sl, std::span<const FunctorClassesDefault<fx::PtTag, int>>(ps), out);
  EXPECT_EQ(platform::toUtf8(out), "[P {x = #1, y = 2, (+++) = L},P {x = #1, y = 2, (+++) = L}]");

  auto back = platform::Read1<Tag>::liftReadPrec(platform::Read<int>::readPrec(), platform::Read<int>::readListPrec());
  auto rs = platform::readprec::readPrecToS(back, 0, U"P {x = 7, y = 8, (+++) = [9]}");
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0].first.getFunctorClassesDefault.x, 7);
}

}  // namespace
