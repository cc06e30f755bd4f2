// Laws and fixed behaviours of the classes over type constructors, the ordering tables
// and the combination classes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <platform/Control/Monad.hpp>
#include <platform/Data/Bifunctor.hpp>
#include <platform/Data/Foldable1.hpp>
#include <platform/Data/Functor/Compose.hpp>
#include <platform/Data/Functor/Const.hpp>
#include <platform/Data/Functor/Identity.hpp>
#include <platform/Data/Functor/Product.hpp>
#include <platform/Data/Functor/Sum.hpp>
#include <platform/Data/Proxy.hpp>
#include <platform/Data/Seq.hpp>
#include <platform/Data/Tree.hpp>

using namespace platform;

namespace {

// The recording applicative: a pair whose first component logs every effect in order.
using Log = std::vector<int>;
using Rec = std::pair<Log, int>;
// The log holds the raw argument and the second component the mapped value, so record(3) gives
// ({3}, 30) and a test can check effect order and rebuilt contents separately.
Rec record(int x) { return {Log{x}, x * 10}; }

std::string asString(const ErrorCall& e) { return toUtf8(e.message()); }

// Runs f, drops its result and returns the message of a thrown ErrorCall. A normal return yields
// "no error", so a missing failure shows up as a string mismatch; other exception types pass
// through.
template <class F>
std::string errorOf(F&& f) {
  try {
    f();
  } catch (const ErrorCall& e) {
    return asString(e);
  }
  return "no error";
}

TEST(FuncoreTraversable, EffectsRunInElementOrderForEveryShape) {
  std::vector<int> v{3, 1, 2};
  auto rv = traverse(record, v);
  EXPECT_EQ(rv.first, (Log{3, 1, 2}));
  EXPECT_EQ(rv.second, (std::vector<int>{30, 10, 20}));

  // The expected order is preorder: root 1, its child 2, then 3 below 2, and only then the sibling
  // 4.
  Tree<int> t(1, {Tree<int>(2, {Tree<int>(3)}), Tree<int>(4)});
  auto rt = traverse(record, t);
  EXPECT_EQ(rt.first, (Log{1, 2, 3, 4}));
  EXPECT_EQ(toList(rt.second), (std::vector<int>{10, 20, 30, 40}));

  NonEmpty<int> ne(5, {6, 7});
  EXPECT_EQ(traverse(record, ne).first, (Log{5, 6, 7}));

  // The entries are written in reverse, but the map iterates by key, so the value at key 1 is
  // logged first. Only the values reach record, not the keys.
  std::map<int, int> m{{2, 20}, {1, 10}};
  EXPECT_EQ(traverse(record, m).first, (Log{10, 20}));

  // The vector half of the product is visited before the optional half.
  functor::Product<VectorTag, MaybeTag, int> p{{1, 2}, 3};
  EXPECT_EQ(traverse(record, p).first, (Log{1, 2, 3}));

  EXPECT_EQ(traverse(record, Seq<int>::fromList({8, 9})).first, (Log{8, 9}));
}

TEST(FuncoreTraversable, IdentityAndCompositionLaws) {
  std::vector<int> v{1, 2, 3, 4};
  // traverse Identity == Identity
  auto id = traverse([](int x) { return Identity<int>{x}; }, v);
  EXPECT_EQ(id.runIdentity, v);
  // traverse (Compose . fmap g . f) == Compose . fmap (traverse g) . traverse f
  auto f = [](int x) { return std::optional<int>(x + 1); };
  auto g = [](int y) { return Rec{Log{y}, y * 2}; };
  using C = ComposeTag<MaybeTag, PairTag<Log>>;
  // For x = 1, f gives 2 and g gives ({2}, 4), still inside the optional. Over all of v both sides
  // must end with the log {2, 3, 4, 5} and the values {4, 6, 8, 10}.
  auto lhs = traverse<C>([&](int x) { return Compose<MaybeTag, PairTag<Log>, int>{fmap(g, f(x))}; }, v);
  auto rhs = fmap([&](const std::vector<int>& ys) { return traverse(g, ys); }, traverse(f, v));
  // This has to be an ASSERT, because the next line dereferences the optional.
  ASSERT_TRUE(lhs.getCompose.has_value());
  EXPECT_EQ(*lhs.getCompose, *rhs);
  // A failure anywhere gives Nothing.
  auto failing = traverse([](int x) { return x == 3 ? std::nullopt : std::optional<int>(x); }, v);
  EXPECT_FALSE(failing.has_value());
  // The optional and Either applicatives look no further than the first failure.
  int calls = 0;
  // Counts its own calls: 1 succeeds, 2 yields a left, and 3 and 4 must never be asked, which
  // leaves the count at 2.
  auto counting = [&calls](int x) {
    ++calls;
    return x == 2 ? Either<int, int>::left(x) : Either<int, int>::right(x);
  };
  EXPECT_EQ(traverse(counting, v).leftValue(), 2);
  EXPECT_EQ(calls, 2);
  // sequenceA with an explicit applicative.
  std::vector<std::optional<int>> ms{1, 2};
  EXPECT_EQ(*sequenceA(ms), (std::vector<int>{1, 2}));
}

TEST(FuncoreFunctor, LawsOnEveryInstance) {
  auto f = [](int x) { return x + 1; };
  auto g = [](int x) { return x * 3; };
  // Applies g first, so 2 becomes 2 * 3 + 1 = 7; the other order would give 9, which lets the
  // tests notice swapped composition.
  auto fg = [&](int x) { return f(g(x)); };
  std::vector<int> v{1, 2, 3};
  EXPECT_EQ(fmap(identity, v), v);
  EXPECT_EQ(fmap(fg, v), fmap(f, fmap(g, v)));
  Tree<int> t(1, {Tree<int>(2)});
  EXPECT_TRUE(Eq<Tree<int>>::eq(fmap(fg, t), fmap(f, fmap(g, t))));
  std::optional<int> m = 4;
  EXPECT_EQ(fmap(fg, m), fmap(f, fmap(g, m)));
  auto e = Either<std::string, int>::right(2);
  EXPECT_EQ(fmap(fg, e).rightValue(), 7);
  // A left has no value to map, so it stays a left and the function is not applied.
  EXPECT_TRUE(fmap(fg, Either<std::string, int>::left("no")).isLeft());
  std::function<int(int)> h = [](int x) { return x - 1; };
  // Mapping over a function composes after it: h(10) is 9 and f makes it 10.
  EXPECT_EQ(fmap(f, h)(10), 10);
  EXPECT_EQ(replace(7, v), (std::vector<int>{7, 7, 7}));
  auto s = functor::InR<VectorTag, MaybeTag, int>(std::optional<int>(5));
  EXPECT_EQ(*fmap(f, s).inR(), 6);
  // Const carries only the string; its int parameter has no stored value, so f has nothing to work
  // on.
  EXPECT_EQ(fmap(f, Const<std::string, int>{"kept"}).getConst, "kept");
}

TEST(FuncoreApplicative, CombinationOrderAndZipList) {
  // Puts its operands in separate decimal digits, so each result shows which value came from which
  // side.
  auto pairUp = [](int a, int b) { return a * 10 + b; };
  // The first list is the outer loop: 1 meets 3 and 4 before 2 does.
  EXPECT_EQ(liftA2(pairUp, std::vector<int>{1, 2}, std::vector<int>{3, 4}), (std::vector<int>{13, 14, 23, 24}));
  // Effects: the first argument's before the second's.
  auto lr = liftA2(pairUp, Rec{Log{1}, 1}, Rec{Log{2}, 2});
  EXPECT_EQ(lr.first, (Log{1, 2}));
  EXPECT_EQ(thenR(Rec{Log{1}, 1}, Rec{Log{2}, 2}).second, 2);
  EXPECT_EQ(thenL(Rec{Log{1}, 1}, Rec{Log{2}, 2}).second, 1);
  // ap from liftA2 and back.
  std::vector<std::function<int(int)>> fs{[](int x) { return x + 1; }, [](int x) { return x * 2; }};
  // Each function runs over the whole list before the next one starts: 5 + 1, 6 + 1, then 5 * 2, 6
  // * 2.
  EXPECT_EQ(ap(fs, std::vector<int>{5, 6}), (std::vector<int>{6, 7, 10, 12}));
  // ZipList: pure is endless, so it adapts to the other list's length.
  ZipList<int> z{{1, 2, 3}, std::nullopt};
  auto zz = liftA2(pairUp, pure<ZipListTag>(9), z);
  EXPECT_EQ(zz.getZipList, (std::vector<int>{91, 92, 93}));
  // One finite operand is enough to make the result finite; only two endless ones, as below, stay
  // endless.
  EXPECT_FALSE(zz.isEndless());
  auto both = liftA2(pairUp, pure<ZipListTag>(1), pure<ZipListTag>(2));
  EXPECT_TRUE(both.isEndless());
  EXPECT_EQ(both.at(1000), 12);
  EXPECT_TRUE(elem(12, both));  // searching an endless ZipList stops
  // The first list keeps its own positions and the second supplies only those beyond its end: 1
  // from the left, then 8 and 9, while 7 is dropped.
  EXPECT_EQ(alt(ZipList<int>{{1}, std::nullopt}, ZipList<int>{{7, 8, 9}, std::nullopt}).getZipList, (std::vector<int>{1, 8, 9}));
}

TEST(FuncoreMonad, BindJoinFailAndFix) {
  auto dup = [](int x) { return std::vector<int>{x, x}; };
  EXPECT_EQ(bind(std::vector<int>{1, 2}, dup), (std::vector<int>{1, 1, 2, 2}));
  EXPECT_EQ(join(std::vector<std::vector<int>>{{1}, {2, 3}}), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE((fail<MaybeTag, int>(U"x").has_value()));
  // The function does run on the right value, and the left it returns becomes the whole result.
  auto e = bind(Either<int, int>::right(1), [](int) { return Either<int, int>::left(5); });
  EXPECT_EQ(e.leftValue(), 5);
  // The accumulator goes 0, 1, 3, 6. An element of 0 would turn the whole fold into an empty
  // optional, but this input has none.
  auto r = foldM<MaybeTag>([](int acc, int x) { return x == 0 ? std::nullopt : std::optional<int>(acc + x); }, 0, std::vector<int>{1, 2, 3});
  EXPECT_EQ(*r, 6);
  // mfix: the result is reachable after the body, and reading it inside the body fails.
  auto fixed = MonadFix<IdentityTag>::mfix<int>([](const FixHandle<int>&) { return Identity<int>{3}; });
  EXPECT_EQ(fixed.runIdentity, 3);
  // The handle is read while the body is still producing the value it stands for, so get() throws
  // instead of returning something uninitialised.
  EXPECT_EQ(errorOf([] { MonadFix<MaybeTag>::mfix<int>([](const FixHandle<int>& h) { return std::optional<int>(h.get()); }); }),
            "mfix: value demanded before it was computed");
  // Reader monad over functions.
  std::function<int(int)> ask = [](int r) { return r; };
  // The same environment goes to both stages: ask returns 4 as r, and the function built from it
  // then adds env, again 4.
  auto rd = bind(ask, [](int r) { return std::function<int(int)>([r](int env) { return r + env; }); });
  EXPECT_EQ(rd(4), 8);
}

TEST(FuncoreFoldable, SlotsDefaultsAndErrors) {
  std::vector<std::string> words{"a", "b", "c"};
  // foldr is right-nested, foldl left-nested.
  EXPECT_EQ(foldr([](const std::string& x, std::string acc) { return "(" + x + acc + ")"; }, std::string("z"), words), "(a(b(cz)))");
  EXPECT_EQ(foldl([](std::string acc, const std::string& x) { return "(" + acc + x + ")"; }, std::string("z"), words), "(((za)b)c)");
  EXPECT_EQ(fold(words), "abc");
  EXPECT_EQ(foldMapPrime([](const std::string& s) { return s + s; }, words), "aabbcc");
  // Subtraction is not associative, so it exposes the nesting: 10 - (4 - 3) = 9 here, against (10
  // - 4) - 3 = 3 for foldl1 on the next line.
  EXPECT_EQ(foldr1([](int a, int b) { return a - b; }, std::vector<int>{10, 4, 3}), 9);
  EXPECT_EQ(foldl1([](int a, int b) { return a - b; }, std::vector<int>{10, 4, 3}), 3);
  Tree<int> t(5, {Tree<int>(1), Tree<int>(9, {Tree<int>(2)})});
  EXPECT_EQ(sum(t), 17);
  EXPECT_EQ(product(t), 90);
  EXPECT_EQ(maximum(t), 9);
  EXPECT_EQ(minimum(t), 1);
  EXPECT_EQ(length(t), 4u);
  EXPECT_TRUE(elem(2, t));
  EXPECT_FALSE(null(t));
  // In preorder the elements are 5, 1, 9, 2, so 9 is the first one above 5.
  EXPECT_EQ(*find([](int x) { return x > 5; }, t), 9);
  EXPECT_TRUE(all([](int x) { return x > 0; }, t));
  EXPECT_TRUE(null(std::optional<int>()));
  EXPECT_EQ(toList(std::set<int>{3, 1}), (std::vector<int>{1, 3}));
  // A map folds over its values; adding the keys as well would give 33.
  EXPECT_EQ(sum(std::map<int, int>{{1, 10}, {2, 20}}), 30);
  EXPECT_EQ(length(Proxy<int>{}), 0u);

  // Folds without a starting value have nothing to return for an empty structure, so each throws
  // an error carrying its own name.
  std::vector<int> none;
  EXPECT_EQ(errorOf([&] { foldr1([](int a, int) { return a; }, none); }), "foldr1: empty structure");
  EXPECT_EQ(errorOf([&] { foldl1([](int a, int) { return a; }, none); }), "foldl1: empty structure");
  EXPECT_EQ(errorOf([&] { maximum(none); }), "maximum: empty structure");
  EXPECT_EQ(errorOf([&] { minimum(std::optional<int>()); }), "minimum: empty structure");
}

// A foldable given only foldMap: every other slot comes from the defaults.
template <class A>
struct Pair3 {
  A a, b, c;
};
// Stands for Pair3 without its element type; apply puts the element type back.
struct Pair3Tag {
  template <class A>
  using apply = Pair3<A>;
};
}  // namespace
// Leads from a concrete Pair3<A> back to its tag and element type. A specialization has to be
// declared in a namespace enclosing platform, so the unnamed namespace is closed before it and
// reopened later.
template <class A>
struct platform::TagOf<Pair3<A>> {
  using type = Pair3Tag;
  using elem = A;
};
template <>
struct platform::Foldable<Pair3Tag> : FoldableBase<Pair3Tag, Foldable<Pair3Tag>> {
  template <class Fn, class A>
  static auto foldMap(Fn&& f, const Pair3<A>& p) {
    using M = ResultOf<Fn&, const A&>;
    // Keeps the order a, b, c. Needs only a semigroup and no empty value, because a Pair3 always
    // has three elements.
    return Semigroup<M>::sappend(f(p.a), Semigroup<M>::sappend(f(p.b), f(p.c)));
  }
};
// A functor that gives nothing and an Eq that gives nothing: the check finds them.
namespace {
struct NoOps {};
}  // namespace
// Inherits the base's defaults and supplies no operation of its own; the assertions below expect
// the instance check to reject that.
template <>
struct platform::Eq<NoOps> : EqBase<NoOps, Eq<NoOps>> {};
template <>
struct platform::Ord<NoOps> : OrdBase<NoOps, Ord<NoOps>> {};
namespace {
// Checked at compile time, so a regression here breaks the build rather than a test run. The third
// assertion is the counterpart: complete instances must still be accepted.
static_assert(!EqInstance<NoOps>, "an Eq with neither operation is incomplete");
static_assert(!OrdInstance<NoOps>, "an Ord with neither compare nor le is incomplete");
static_assert(EqInstance<int> && OrdInstance<std::vector<std::string>>);

TEST(FuncoreFoldable, DefaultsFromFoldMapAlone) {
  Pair3<int> p{1, 2, 3};
  EXPECT_EQ(toList(p), (std::vector<int>{1, 2, 3}));
  // Right-nested: 1 - (2 - (3 - 0)) = 2. The left fold below gives ((0 - 1) - 2) - 3 = -6, so both
  // directions must be recovered from foldMap alone.
  EXPECT_EQ(foldr([](int x, int acc) { return x - acc; }, 0, p), 2);
  EXPECT_EQ(foldl([](int acc, int x) { return acc - x; }, 0, p), -6);
  EXPECT_EQ(length(p), 3u);
  EXPECT_EQ(maximum(p), 3);
  EXPECT_TRUE(elem(2, p));
}

// A type with the other ordering table and a comparison that is not total: `compare` says
// GT whenever the first value is at least the second, so equal values compare GT both ways.
struct Odd {
  int v;
};
}  // namespace
template <>
struct platform::Eq<Odd> : EqBase<Odd, Eq<Odd>> {
  static bool eq(const Odd& a, const Odd& b) { return a.v == b.v; }
};
template <>
struct platform::Ord<Odd> : OrdFromCompare<Odd, Ord<Odd>> {
  // Records the operands of each compare in call order. The log is static and so shared between
  // tests; clear it before relying on its contents.
  static inline std::vector<std::pair<int, int>> calls;
  // Never returns EQ: compare(1, 1) is GT whichever operand comes first, while compare(1, 2) is
  // LT.
  static Ordering compare(const Odd& x, const Odd& y) {
    calls.emplace_back(x.v, y.v);
    return x.v >= y.v ? Ordering::GT : Ordering::LT;
  }
};
namespace {

TEST(FuncoreOrd, TableArgumentOrdersAndReturnedIdentities) {
  using O = Ord<Odd>;
  Odd one{1}, two{2}, oneAgain{1};
  // One row per operator: the result expected for (one, two) and the exact operand pair that must
  // reach compare.
  struct Case {
    const char* name;
    bool (*op)(const Odd&, const Odd&);
    bool expected;
    std::pair<int, int> call;
  };
  // For lt the operands arrive swapped: compare(2, 1) is GT, which makes 1 < 2 true. gt passes
  // them straight through, gets LT from compare(1, 2) and is false.
  const Case cases[] = {
      {"lt swaps", O::lt, true, {2, 1}},  {"le", O::le, true, {1, 2}}, {"gt", O::gt, false, {1, 2}},
      {"ge swaps", O::ge, false, {2, 1}},
  };
  for (const Case& c : cases) {
    O::calls.clear();
    EXPECT_EQ(c.op(one, two), c.expected) << c.name;
    // Each operator must settle with a single comparison. The ASSERT also guards the read of
    // calls[0] below.
    ASSERT_EQ(O::calls.size(), 1u) << c.name;
    EXPECT_EQ(O::calls[0], c.call) << c.name;
  }
  // With equal values the non-total comparison makes both < and > true.
  EXPECT_TRUE(O::lt(one, oneAgain));
  EXPECT_TRUE(O::gt(one, oneAgain));
  // max x y is x when compare x y is GT, else y; min the other way round — by identity.
  EXPECT_EQ(&O::max(one, oneAgain), &one);
  EXPECT_EQ(&O::min(one, oneAgain), &oneAgain);
  EXPECT_EQ(&O::max(one, two), &two);
  EXPECT_EQ(&O::min(one, two), &one);
}

TEST(FuncoreOrd, DefaultTableAndContainers) {
  int a = 3, b = 3;
  // The default: max x y is y when x <= y, min x y is x.
  EXPECT_EQ(&Ord<int>::max(a, b), &b);
  EXPECT_EQ(&Ord<int>::min(a, b), &a);
  // A list that is a proper prefix of another sorts before it.
  EXPECT_EQ(compare(std::vector<int>{1, 2}, std::vector<int>{1, 2, 0}), Ordering::LT);
  EXPECT_EQ(compare(std::optional<int>(), std::optional<int>(0)), Ordering::LT);
  // The side decides before the contents do: right(0) is above left(9).
  EXPECT_EQ(compare(Either<int, int>::right(0), Either<int, int>::left(9)), Ordering::GT);
  EXPECT_EQ(compare(0.0 / 0.0, 1.0), Ordering::GT);  // unordered compares GT
  // Containers compare through the element's trait, so Odd's table applies inside vectors.
  Ord<Odd>::calls.clear();
  EXPECT_EQ(compare(std::vector<Odd>{{1}}, std::vector<Odd>{{2}}), Ordering::LT);
  // One call settles a single pair of elements; no separate equality check goes through compare
  // first.
  EXPECT_EQ(Ord<Odd>::calls.size(), 1u);
}

TEST(FuncoreSemigroup, CombinationRepetitionAndWrappers) {
  EXPECT_EQ(mconcat(std::vector<std::string>{"a", "b", "c"}), "abc");
  EXPECT_EQ(stimes(3, std::string("ab")), "ababab");
  // Zero repetitions work for strings because there is an empty string to return. Max<int> and
  // NonEmpty below reject zero, each with its own message.
  EXPECT_EQ(stimes(0, std::string("ab")), "");
  EXPECT_EQ(errorOf([] { stimes(-1, std::string("ab")); }), "stimesMonoid: negative multiplier");
  EXPECT_EQ(errorOf([] { stimes(0, Max<int>{1}); }), "stimesIdempotent: positive multiplier expected");
  EXPECT_EQ(errorOf([] { stimes(0, NonEmpty<int>(1)); }), "stimes: positive multiplier expected");
  // Five copies of a two-element list make 5 * 2 = 10 elements.
  EXPECT_EQ(stimes(5, NonEmpty<int>(1, {2})).size(), 10u);
  // Dual swaps the operands, so "b" comes first.
  EXPECT_EQ(sappend(Dual<std::string>{"a"}, Dual<std::string>{"b"}).getDual, "ba");
  EXPECT_EQ(Semigroup<std::string>::sconcat(NonEmpty<std::string>("a", {"b", "c"})), "abc");
  // The monoid versions of First and Last skip empty optionals, while the semigroup versions
  // further down hold plain values and simply take the left or the right one.
  EXPECT_EQ((sappend(monoid::First<int>{std::nullopt}, monoid::First<int>{2}).getFirst), std::optional<int>(2));
  EXPECT_EQ((sappend(monoid::Last<int>{1}, monoid::Last<int>{std::nullopt}).getLast), std::optional<int>(1));
  EXPECT_EQ((sappend(semigroup::First<int>{1}, semigroup::First<int>{2}).getFirst), 1);
  EXPECT_EQ((sappend(semigroup::Last<int>{1}, semigroup::Last<int>{2}).getLast), 2);
  EXPECT_EQ(mconcat(std::vector<monoid::Sum<int>>{{1}, {2}}).getSum, 3);
  EXPECT_EQ(mempty<monoid::Product<int>>().getProduct, 1);
  EXPECT_FALSE(sappend(All{true}, All{false}).getAll);
  EXPECT_TRUE(sappend(Any{false}, Any{true}).getAny);
  // Min of Arg finds the payload of the least key; of equal keys, the first.
  auto m = foldMap1([](const std::pair<int, char>& p) { return Min<Arg<int, char>>{{p.first, p.second}}; },
                    NonEmpty<std::pair<int, char>>({3, 'a'}, {{1, 'b'}, {1, 'c'}}));
  EXPECT_EQ(m.getMin.payload, 'b');
  // The right function runs first: 5 * 2 = 10, then + 1 = 11. The opposite order would give 12.
  auto e = sappend(Endo<int>{[](int x) { return x + 1; }}, Endo<int>{[](int x) { return x * 2; }});
  EXPECT_EQ(e(5), 11);
  EXPECT_EQ(*sappend(Alt<std::optional<int>>{std::nullopt}, Alt<std::optional<int>>{4}).getAlt, 4);
  // An empty optional is the neutral element, so "a" comes through unchanged.
  EXPECT_EQ(sappend(std::optional<std::string>("a"), std::optional<std::string>()), std::optional<std::string>("a"));
  // The first result that is not EQ wins, which is how comparisons are chained: EQ defers to LT,
  // and the GT after it no longer matters.
  EXPECT_EQ(mconcat(std::vector<Ordering>{Ordering::EQ, Ordering::LT, Ordering::GT}), Ordering::LT);
}

TEST(FuncoreBifunctor, MapFoldTraverse) {
  std::pair<int, std::string> p{1, "x"};
  auto q = bimap([](int x) { return x + 1; }, [](const std::string& s) { return s + "!"; }, p);
  EXPECT_EQ(q, (std::pair<int, std::string>{2, "x!"}));
  EXPECT_EQ(first([](int x) { return x * 5; }, p).first, 5);
  EXPECT_EQ(second([](const std::string& s) { return s.size(); }, p).second, 1u);
  auto e = Either<int, std::string>::left(4);
  // Only the function for the side that is present applies, so identity goes unused and 4 becomes
  // 8.
  EXPECT_EQ(bimap([](int x) { return x * 2; }, identity, e).leftValue(), 8);
  EXPECT_EQ(bifoldl([](std::string acc, int x) { return acc + std::to_string(x); },
                    [](std::string acc, const std::string& s) { return acc + s; }, std::string(">"), p),
            ">1x");
  // The first component's effect is logged before the second's: 1 from record, then the 9 from the
  // lambda.
  auto t = bitraverse(record, [](const std::string& s) { return std::pair<Log, std::string>(Log{9}, s); }, p);
  EXPECT_EQ(t.first, (Log{1, 9}));
}

TEST(FuncoreFoldable1, NonEmptyFolds) {
  NonEmpty<int> xs(4, {7, 1});
  EXPECT_EQ(Foldable1<NonEmptyTag>::head(xs), 4);
  EXPECT_EQ(Foldable1<NonEmptyTag>::last(xs), 1);
  EXPECT_EQ(Foldable1<NonEmptyTag>::maximum(xs), 7);
  EXPECT_EQ(fold1(NonEmpty<std::string>("a", {"b"})), "ab");
  Tree<int> t(2, {Tree<int>(8)});
  // The minimum sits at the root here, so the root has to take part along with its children.
  EXPECT_EQ(Foldable1<TreeTag>::minimum(t), 2);
}

TEST(FuncoreTree, DeepTreesAreWalkedCopiedAndFreedWithoutRecursion) {
  Tree<int> deep(0);
  // Each round makes the previous tree the only child of a new root, giving a chain 100000 levels
  // deep with 99999 at the top and 0 at the bottom. One stack frame per level could overflow the
  // stack. The moves keep a round from copying the whole chain.
  for (int i = 1; i < 100000; ++i) {
    Tree<int> n(i);
    n.subForest.push_back(std::move(deep));
    deep = std::move(n);
  }
  Tree<int> copy = deep;
  EXPECT_TRUE(Eq<Tree<int>>::eq(copy, deep));
  EXPECT_EQ(length(fmap([](int x) { return x + 1; }, deep)), 100000u);
  EXPECT_EQ(maximum(deep), 99999);
}

TEST(FuncoreSeq, SharedAndIndexed) {
  auto s = Seq<int>::fromList({1, 2}).snoc(3).cons(0);
  EXPECT_EQ(toList(s), (std::vector<int>{0, 1, 2, 3}));
  Seq<int> copy = s;
  // A copy shares the original's storage, which equal identities show.
  EXPECT_EQ(copy.identity(), s.identity());
  EXPECT_EQ(s.index(3), 3);
  // The sequence has four elements, so 3 is the last valid index.
  EXPECT_EQ(errorOf([&] { s.index(4); }), "index out of bounds");
  EXPECT_EQ(toList(bind(s, [](int x) { return Seq<int>::fromList({x, x}); })).size(), 8u);
}

TEST(FuncoreSeq, BackAppendsAndFrontRemovalsKeepEveryVersion) {
  // Random appends and removals on random earlier versions, against vectors: filling a
  // shared store in place must never change a version that already exists.
  std::vector<std::pair<Seq<long>, std::vector<long>>> versions{{Seq<long>(), {}}};
  // A fixed seed gives the same steps on each run, so a failure can be reproduced.
  std::uint64_t state = 12345;
  // A linear congruential step; the unsigned product wraps by definition. The shift keeps the high
  // bits, since the low bits of such a generator repeat with short periods.
  auto next = [&state] { return (state = state * 6364136223846793005ULL + 1442695040888963407ULL) >> 33; };
  for (long i = 0; i < 4000; ++i) {
    // Binds to a copy, not a reference: the emplace_back calls below may reallocate versions,
    // which would leave a reference dangling.
    const auto [s, model] = versions[next() % versions.size()];
    // About one step in three removes the front element. An empty version always takes the append
    // branch, because tail throws on an empty sequence.
    if (!model.empty() && next() % 3 == 0) {
      versions.emplace_back(s.tail(), std::vector<long>(model.begin() + 1, model.end()));
    } else {
      std::vector<long> m = model;
      m.push_back(i);
      versions.emplace_back(s.snoc(i), std::move(m));
    }
    // At this point there are 65 versions and the erased index is between 0 and 63, so an old
    // version goes and the one just added always stays.
    if (versions.size() > 64) versions.erase(versions.begin() + static_cast<std::ptrdiff_t>(next() % 64));
  }
  // Comparing only after all the steps gives every later append the chance to have damaged an
  // older version.
  for (const auto& [s, model] : versions) {
    ASSERT_EQ(s.toVector(), model);
    ASSERT_EQ(s.length(), model.size());
    if (!model.empty()) EXPECT_EQ(s.index(model.size() - 1), model.back());
  }
  // a rolling window: the same sequence after many more steps than its length
  Seq<long> w = Seq<long>::fromList({0, 1, 2});
  const Seq<long> start = w;
  // Each step drops the front and appends one, so the length stays 3 while 997 values pass
  // through. The start sequence shares its origin with w and must still read 0, 1, 2 afterwards.
  for (long i = 3; i < 1000; ++i) w = w.tail().snoc(i);
  EXPECT_EQ(w.toVector(), (std::vector<long>{997, 998, 999}));
  EXPECT_EQ(start.toVector(), (std::vector<long>{0, 1, 2}));
  EXPECT_EQ(errorOf([] { Seq<long>().tail(); }), "tail: empty sequence");
  // Removing the only element leaves an empty sequence and is no error; only the tail of an
  // already empty one throws.
  EXPECT_TRUE(Seq<long>::singleton(1).tail().null());
}

}  // namespace

#include <platform/Data/Classes.hpp>

namespace {

TEST(FuncoreLifted, RelationsSeeTheFirstStructuresElementFirst) {
  std::vector<std::pair<int, std::string>> calls;
  // The parameter types differ, so the relation accepts its operands only in this order, and the
  // log shows which pairs were compared.
  auto rel = [&calls](int a, const std::string& b) {
    calls.emplace_back(a, b);
    return std::to_string(a) == b;
  };
  EXPECT_TRUE(liftEq(rel, std::vector<int>{1, 2}, std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(calls.size(), 2u);
  // The extra element has no partner, so lists of different length are unequal even though the
  // common part matches.
  EXPECT_FALSE(liftEq(rel, std::vector<int>{1}, std::vector<std::string>{"1", "2"}));
  auto byLength = [](const std::string& a, const std::string& b) { return compare(a.size(), b.size()); };
  EXPECT_EQ(liftCompare(byLength, std::optional<std::string>("abc"), std::optional<std::string>("z")), Ordering::GT);
  // By length "a" ties with "c" and "bb" with "dd"; the second list then has an element left over,
  // so the first is LT.
  EXPECT_EQ(liftCompare(byLength, NonEmpty<std::string>("a", {"bb"}), NonEmpty<std::string>("c", {"dd", ""})), Ordering::LT);
  auto e = Either<int, std::string>::right("x");
  // The relation for left values always says false, yet the result is true: both operands are
  // rights, so it has no say.
  EXPECT_TRUE(liftEq2([](int, int) { return false; }, [](const std::string& a, const std::string& b) { return a == b; }, e, e));
  // The first components tie at 1, and then length 2 against length 1 gives GT.
  EXPECT_EQ(liftCompare2([](int a, int b) { return compare(a, b); }, byLength, std::pair<int, std::string>{1, "aa"},
                         std::pair<int, std::string>{1, "b"}),
            Ordering::GT);
  // With the elements' own instances the lifted forms agree with the plain ones.
  std::vector<int> a{1, 3}, b{1, 2, 9};
  EXPECT_EQ(liftCompare([](int x, int y) { return compare(x, y); }, a, b), compare(a, b));
}

}  // namespace

namespace {

// The gathering monoid behind the default folds: a left-nested chain of a million
// combinations flattens in order and is destroyed without recursion.
TEST(FoldableDefaults, LongGatheredChainsFlattenAndFreeWithoutRecursion) {
  using C = detail::Collect<int>;
  C acc;
  constexpr int n = 1'000'000;
  // The accumulated value is always the left operand, so the chain grows one level per step until
  // it is a million deep.
  for (int i = 0; i < n; ++i) acc = Semigroup<C>::sappend(acc, C::one(i));
  std::vector<int> xs = acc.flatten();
  // Stops the test before front() and back() could touch an empty vector. With the size right, the
  // two ends show that the order was kept.
  ASSERT_EQ(xs.size(), static_cast<std::size_t>(n));
  EXPECT_EQ(xs.front(), 0);
  EXPECT_EQ(xs.back(), n - 1);
}

}  // namespace
