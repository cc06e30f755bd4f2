// Fixed points: equality, ordering, text forms, hashing, conversions and the recursion schemes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Layers.hpp"

using namespace recursa;
using layers::NatF;
using layers::NatTag;
using layers::TreeF;
using layers::TreeTag;
using platform::Lazy;

namespace {
using N = Fix<NatTag>;
using T = Fix<TreeTag>;

N nil() { return N{NatF<N>{}}; }
// The rest is moved into an already evaluated position, so nothing is left to compute when it is
// forced.
N cons(N rest) { return N{NatF<N>{Lazy<N>::ready(std::move(rest))}}; }
// Unfolds the seeds k, k-1, ..., 0 into k Cons layers and a Nil: natOf(2) is Cons, Cons, Nil. The
// only stop is n == 0, so k must not be negative.
N natOf(int k) {
  return unfoldFix<NatTag>([](int n) { return n == 0 ? NatF<int>{} : NatF<int>{Lazy<int>::ready(n - 1)}; }, k);
}
// n, n+1, … without end.
N endless() {
  // Only the next seed is ready here, not the next layer. A walk over the result has to stop of
  // its own accord.
  return unfoldFix<NatTag>([](int n) { return NatF<int>{Lazy<int>::ready(n + 1)}; }, 0);
}
// Counts the Cons layers by a loop, so a chain of 200000 costs no call stack. It forces each
// position on the way and needs a finite value.
int toInt(const N& x) {
  int k = 0;
  for (const N* p = &x; p->unFix.next; p = &p->unFix.next->force()) ++k;
  return k;
}
std::string text(const platform::String& s) { return platform::toUtf8(s); }
// d is the precedence of the surroundings: 0 prints the value bare, 11 prints it as an argument,
// in parentheses.
template <class X>
std::string shownAt(int d, const X& x) {
  platform::String out;
  platform::Show<X>::showsPrec(d, x, out);
  return text(out);
}
T leaf(std::string l) { return T{TreeF<T>{std::move(l), {}}}; }
T node(std::string l, std::vector<T> kids) { return T{TreeF<T>{std::move(l), std::move(kids)}}; }
}  // namespace

TEST(Fix, PrintsReadsAndCompares) {
  N two = cons(nil());
  EXPECT_EQ(shownAt(0, two), "Fix (Cons (Fix Nil))");
  EXPECT_EQ(shownAt(11, two), "(Fix (Cons (Fix Nil)))");
  N back = platform::read<N>(U"Fix (Cons (Fix Nil))");
  EXPECT_TRUE(platform::Eq<N>::eq(back, two));
  // At precedence 11 an application must be in parentheses, so the bare text has no reading and
  // the wrapped one has exactly one.
  EXPECT_EQ(platform::Read<N>::readsPrec(11, U"Fix Nil").size(), 0u);
  EXPECT_EQ(platform::Read<N>::readsPrec(11, U"(Fix Nil)").size(), 1u);
  EXPECT_EQ(platform::Ord<N>::compare(natOf(2), natOf(3)), platform::Ordering::LT);
  EXPECT_EQ(platform::Ord<N>::compare(natOf(3), natOf(3)), platform::Ordering::EQ);
  EXPECT_TRUE(platform::Ord<N>::gt(natOf(4), natOf(3)));
}

TEST(Fix, EqualityStopsAtTheFirstDifferenceAndNeedsNoStack) {
  // Five Cons layers match, then the sixth layer is Cons against Nil. This ends only if equality
  // forces no more of the endless side than it needs.
  EXPECT_FALSE(platform::Eq<N>::eq(endless(), natOf(5)));
  // The two differ only after 200000 equal layers, so the walk cannot answer early.
  EXPECT_FALSE(platform::Eq<N>::eq(natOf(200000), natOf(200001)));
  EXPECT_TRUE(platform::Eq<N>::eq(natOf(200000), natOf(200000)));
  T a = node("r", {leaf("a"), node("b", {leaf("c")})});
  // Differs from a only in the deepest leaf, "d" for "c".
  T b = node("r", {leaf("a"), node("b", {leaf("d")})});
  EXPECT_TRUE(platform::Eq<T>::eq(a, a));
  EXPECT_FALSE(platform::Eq<T>::eq(a, b));
}

TEST(Fix, HashesLikeItsLayer) {
  N x = natOf(3);
  // Hashes a nested Fix, as the layer's instance expects for its position. The next check then
  // says that Fix mixes in nothing of its own around the layer.
  auto h = [](platform::Int s, const N& y) { return platform::Hashable<N>::hashWithSalt(s, y); };
  EXPECT_EQ(platform::Hashable<N>::hashWithSalt(7, x), platform::Hashable1<NatTag>::liftHashWithSalt(h, 7, x.unFix));
  EXPECT_NE(platform::Hashable<N>::hash(natOf(3)), platform::Hashable<N>::hash(natOf(4)));
  platform::rnf(x);
  // Full evaluation of a long on-demand value forces every layer without recursion.
  N longNat = natOf(200000);
  platform::rnf(longNat);
  EXPECT_EQ(toInt(longNat), 200000);
}

// Ordering, printing and hashing keep no call stack per layer: a chain of 10^5 layers and
// more is compared, printed and hashed as its layers say.
TEST(Fix, OrderingPrintingAndHashingNeedNoStack) {
  constexpr int depth = 150000;
  const N deep = natOf(depth);
  EXPECT_EQ(platform::Ord<N>::compare(deep, natOf(depth + 1)), platform::Ordering::LT);
  EXPECT_EQ(platform::Ord<N>::compare(natOf(depth + 1), deep), platform::Ordering::GT);
  EXPECT_EQ(platform::Ord<N>::compare(deep, natOf(depth)), platform::Ordering::EQ);
  // The finite side reaches its Nil after 150000 layers while the endless side still has a Cons,
  // so the result is LT and the walk ends there.
  EXPECT_EQ(platform::Ord<N>::compare(deep, endless()), platform::Ordering::LT);

  std::string expected;
  // Each layer opens two parentheses, one after Fix and one after Cons, hence the 2 * depth
  // closing ones below. Depth 1 gives `Fix (Cons (Fix Nil))`.
  for (int i = 0; i < depth; ++i) expected += "Fix (Cons (";
  expected += "Fix Nil";
  expected.append(2 * static_cast<std::size_t>(depth), ')');
  EXPECT_EQ(shownAt(0, deep), expected);
  // Precedence 11 adds a single outer pair; the inner layers print as before.
  EXPECT_EQ(shownAt(11, deep), "(" + expected + ")");

  platform::Int salt = 11;
  // One 1 is mixed in for each Cons; the 0 in the check below is the Nil. Depth 1 would be
  // mix(mix(11, 1), 0).
  for (int i = 0; i < depth; ++i) salt = platform::hashMix(salt, 1);
  EXPECT_EQ(platform::Hashable<N>::hashWithSalt(11, deep), platform::hashMix(salt, 0));
}

// Hostile text: each layer is read by a nested run of the reader, which runs with stack room
// and gives no reading beyond the nesting limit (the installed build crashed on 2,000 layers of
// either form below with an 8 MB stack).
TEST(Fix, ReadingDeepTextNeedsNoStackAndStopsAtTheNestingLimit) {
  using V = Fix<platform::VectorTag>;
  // Taken from the reader itself, so the cases stay on either side of the bound if it changes.
  constexpr int limit = platform::readprec::maxNestingDepth;
  struct Case {
    bool vectorLayer;
    int depth;  // layers inside the outermost one
    bool reads;
  };
  // The outermost layer is not counted in depth: a chain with `limit` layers inside it still
  // reads, and one more gives no reading.
  const Case cases[] = {
      {false, limit, true}, {false, limit + 1, false}, {false, 1000000, false},
      {true, 300, true},    {true, limit + 1, false},  {true, 1000000, false},
  };
  for (const Case& c : cases) {
    std::u32string in;
    for (int i = 0; i < c.depth; ++i) in += c.vectorLayer ? U"Fix [" : U"Fix (Cons (";
    in += c.vectorLayer ? U"Fix []" : U"Fix Nil";
    // A vector layer closes with one bracket and a Cons layer with two parentheses. At depth 2 the
    // second form is `Fix (Cons (Fix (Cons (Fix Nil))))`, with four.
    in.append((c.vectorLayer ? 1 : 2) * static_cast<std::size_t>(c.depth), c.vectorLayer ? U']' : U')');
    if (c.vectorLayer) {
      std::optional<V> r = platform::readMaybe<V>(in);
      ASSERT_EQ(r.has_value(), c.reads) << c.depth;
      if (r) {
        // The input is written exactly as show prints it, so printing the value must give the same
        // text back.
        EXPECT_EQ(platform::fromUtf8(shownAt(0, *r)), in);
      }
    } else {
      std::optional<N> r = platform::readMaybe<N>(in);
      ASSERT_EQ(r.has_value(), c.reads) << c.depth;
      if (r) {
        EXPECT_EQ(toInt(*r), c.depth);
      }
    }
  }
  // The count is per reading: a reading that failed deep leaves none behind.
  EXPECT_EQ(toInt(platform::read<N>(U"Fix (Cons (Fix Nil))")), 1);
  // Parentheses around each layer's position read too.
  std::u32string wrapped;
  // Each of the 40 layers opens 101 parentheses: one after Fix and 100 around its position. The
  // closing loop must match that count.
  for (int i = 0; i < 40; ++i) wrapped += U"Fix (Cons " + std::u32string(100, U'(');
  wrapped += U"Fix Nil";
  for (int i = 0; i < 40; ++i) wrapped += std::u32string(100, U')') + U")";
  std::optional<N> r = platform::readMaybe<N>(wrapped);
  ASSERT_TRUE(r);
  // The extra parentheses add no layers.
  EXPECT_EQ(toInt(*r), 40);
}

namespace {
// The plain recursive forms over the tree layer, to check the stack walks against.
platform::Ordering refCompare(const T& a, const T& b) {
  // Passes itself as the comparison of children, so it uses call stack for each layer and suits
  // only small trees such as those below.
  return platform::Ord1<TreeTag>::liftCompare(refCompare, a.unFix, b.unFix);
}
// Recurses the same way, with the layer's instance threading the salt from child to child.
platform::Int refHash(platform::Int s, const T& x) {
  return platform::Hashable1<TreeTag>::liftHashWithSalt(refHash, s, x.unFix);
}
}  // namespace

// Layers with several positions, whose own data comes after (ordering) or between
// (hashing) the positions: the walks give what the layer-by-layer recursion gives.
TEST(Fix, StackWalksFollowTheLayersOrderOfWork) {
  // The trees are picked so that different rules decide. The two leaves differ by label, and a
  // leaf against a node by child count. The last two differ only in a grandchild, "x" against "w".
  // The "z" node against the "a" node after it differs by label alone, since their children are
  // equal.
  const std::vector<T> trees{
      leaf("a"),
      leaf("b"),
      node("a", {leaf("x")}),
      node("b", {leaf("x")}),
      node("a", {leaf("x"), leaf("y")}),
      node("a", {leaf("y")}),
      node("z", {node("q", {leaf("x")}), leaf("y")}),
      node("a", {node("q", {leaf("x")}), leaf("y")}),
      node("a", {node("q", {leaf("w")}), leaf("y")}),
  };
  for (const T& a : trees)
    for (const T& b : trees) {
      // The double loop meets each pair in both orders and each tree with itself, so LT, GT and EQ
      // all occur.
      EXPECT_EQ(platform::Ord<T>::compare(a, b), refCompare(a, b)) << shownAt(0, a) << " vs " << shownAt(0, b);
      // A tree hashes equal to itself, so it is skipped by address. The list must therefore hold
      // no two equal trees, or the check below would fail.
      if (&a == &b) continue;
      EXPECT_NE(platform::Hashable<T>::hashWithSalt(3, a), platform::Hashable<T>::hashWithSalt(3, b));
    }
  for (const T& a : trees) EXPECT_EQ(platform::Hashable<T>::hashWithSalt(5, a), refHash(5, a));
  // Children are printed as list elements, so each Fix inside the brackets is bare, and the commas
  // have no space after them.
  EXPECT_EQ(shownAt(0, trees[6]),
            "Fix (Node \"z\" [Fix (Node \"q\" [Fix (Node \"x\" [])]),Fix (Node \"y\" [])])");
  EXPECT_EQ(shownAt(11, trees[0]), "(Fix (Node \"a\" []))");
}

TEST(MuNu, PrintAndReadThroughTheirFixForms) {
  N two = cons(nil());
  Mu<NatTag> m = fixToMu(two);
  Nu<NatTag> v = fixToNu(two);
  // The Fix form is an argument here and so gets its own parentheses; at precedence 11 the whole
  // gets another pair.
  EXPECT_EQ(shownAt(0, m), "unfoldMu unFix (Fix (Cons (Fix Nil)))");
  EXPECT_EQ(shownAt(0, v), "unfoldNu unFix (Fix (Cons (Fix Nil)))");
  EXPECT_EQ(shownAt(11, v), "(unfoldNu unFix (Fix (Cons (Fix Nil))))");
  EXPECT_TRUE(platform::Eq<Mu<NatTag>>::eq(platform::read<Mu<NatTag>>(U"unfoldMu unFix (Fix (Cons (Fix Nil)))"), m));
  EXPECT_TRUE(platform::Eq<Nu<NatTag>>::eq(platform::read<Nu<NatTag>>(U"(unfoldNu unFix (Fix (Cons (Fix Nil))))"), v));
  // The leading word belongs to the type: text written for Nu does not read as Mu.
  EXPECT_FALSE(platform::readMaybe<Mu<NatTag>>(U"unfoldNu unFix (Fix Nil)"));
}

TEST(MuNu, CompareByTheirFixForms) {
  auto down = [](int n) { return n == 0 ? NatF<int>{} : NatF<int>{Lazy<int>::ready(n - 1)}; };
  // Counts up and stops at 10, so seed 7 gives 3 layers and seed 6 gives 4. A seed above 10 would
  // not reach the stop.
  auto up = [](int n) { return n == 10 ? NatF<int>{} : NatF<int>{Lazy<int>::ready(n + 1)}; };
  Mu<NatTag> a = unfoldMu<NatTag>(down, 3);
  Mu<NatTag> b = unfoldMu<NatTag>(up, 7);
  Mu<NatTag> c = unfoldMu<NatTag>(up, 6);
  // Both have three Cons layers. Their seeds and coalgebras differ, which shows that only the
  // unfolded shape counts.
  EXPECT_TRUE(platform::Eq<Mu<NatTag>>::eq(a, b));
  EXPECT_FALSE(platform::Eq<Mu<NatTag>>::eq(a, c));
  EXPECT_EQ(platform::Ord<Mu<NatTag>>::compare(a, c), platform::Ordering::LT);
  Nu<NatTag> endlessNu = unfoldNu<NatTag>([](int n) { return NatF<int>{Lazy<int>::ready(n + 1)}; }, 0);
  // The finite side ends at the fifth layer, where the endless one still has a Cons, so the
  // comparison stops there.
  EXPECT_FALSE(platform::Eq<Nu<NatTag>>::eq(endlessNu, fixToNu(natOf(4))));
}

TEST(MuNu, FoldsAndWrapping) {
  auto count = [](const NatF<int>& l) { return l.next ? l.next->force() + 1 : 0; };
  EXPECT_EQ(foldMu(count, fixToMu(natOf(6))), 6);
  EXPECT_EQ(foldNu(count, fixToNu(natOf(6))), 6);
  // An algebra that ignores its layer never looks at the positions.
  Mu<NatTag> poisoned = unfoldMu<NatTag>(
      [](int n) -> NatF<int> {
        // Seed 0 makes a Cons whose position is seed 1, so forcing that position would throw. The
        // fold to 42 passes only if unwrapping, wrapping and folding all leave it alone.
        if (n > 0) throw std::logic_error("position visited");
        return NatF<int>{Lazy<int>::ready(1)};
      },
      0);
  Mu<NatTag> wrapped = wrapMu<NatTag>(unwrapMu(poisoned));
  EXPECT_EQ(foldMu([](const NatF<int>&) { return 42; }, wrapped), 42);
  // Wrapping a Cons around a chain of 2 makes 3. On the next line unwrapping and wrapping cancel
  // out, so 5 stays 5.
  EXPECT_EQ(toInt(muToFix(wrapMu<NatTag>(NatF<Mu<NatTag>>{Lazy<Mu<NatTag>>::ready(fixToMu(natOf(2)))}))), 3);
  EXPECT_EQ(toInt(nuToFix(wrapNu<NatTag>(unwrapNu(fixToNu(natOf(5)))))), 5);
  // What comes out of the Mu is its fold, which is called with the algebra directly.
  auto fold = unMu(fixToMu(natOf(4)));
  EXPECT_EQ(fold(count), 4);
  // The function is generic in the algebra and hands it one Nil layer. There is no position to
  // fold, so count gives 0.
  Mu<NatTag> direct = muFromFold<NatTag>([](const auto& alg) { return alg(NatF<Mu<NatTag>>{}); });
  EXPECT_EQ(foldMu(count, direct), 0);
}

TEST(Schemes, PureFoldsUnfoldsAndRefolds) {
  auto count = [](const NatF<int>& l) { return l.next ? l.next->force() + 1 : 0; };
  EXPECT_EQ(foldFix(count, natOf(10)), 10);
  EXPECT_EQ(cata(count, natOf(3)), 3);
  // The algebra never looks at its position, so the endless value below is not folded.
  EXPECT_EQ(foldFix([](const NatF<int>&) { return 7; }, endless()), 7);
  // A prefix of an endless unfold.
  const N e = endless();
  const N* p = &e;
  // Goes down 100 layers by hand, forcing one position at a time, and must still find a Cons.
  for (int i = 0; i < 100; ++i) p = &p->unFix.next->force();
  EXPECT_TRUE(p->unFix.next.has_value());
  // The algebra meets every layer the coalgebra makes.
  auto coalg = [](int n) { return n == 0 ? NatF<int>{} : NatF<int>{Lazy<int>::ready(n - 1)}; };
  int calls = 0;
  auto fact = refold<NatTag, long>(
      [&calls](const NatF<long>& l) -> long {
        ++calls;
        // Hands the bottom's 1 up unchanged, so the result is 1. Forcing the position in each
        // layer is what makes the algebra run for the seeds 5, 4, 3, 2, 1 and 0, six calls.
        return l.next ? l.next->force() : 1;
      },
      coalg, 5);
  EXPECT_EQ(fact, 1);
  EXPECT_EQ(calls, 6);
  // n! without the list of layers: each layer's result carries its n and the product below.
  auto factAlg = [](const NatF<std::pair<long, long>>& l) {
    if (!l.next) return std::pair<long, long>(1, 1);
    auto [k, f] = l.next->force();
    // k is the next factor and f the product so far. From the bottom up: (1, 1), (2, 1), (3, 2),
    // (4, 6), (5, 24), (6, 120), so the second part for 5 is 120.
    return std::pair<long, long>(k + 1, f * k);
  };
  EXPECT_EQ(hylo<NatTag>(factAlg, coalg, 5).second, 120);
}

TEST(Schemes, MonadicFormsRunEffectsInOrder) {
  using platform::MaybeTag;
  T tree = node("root", {leaf("a"), leaf("b")});
  std::vector<std::string> log;
  // Logs the label and returns the size of the subtree, itself plus its children: 1 + 1 + 1 = 3
  // for the root.
  auto alg = [&log](const TreeF<int>& t) -> std::optional<int> {
    log.push_back(t.label);
    int s = 1;
    for (int k : t.kids) s += k;
    return s;
  };
  auto size = foldFixM<MaybeTag>(alg, tree);
  EXPECT_EQ(size, std::optional<int>(3));
  // Children run before their parent, from left to right.
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "root"}));

  log.clear();
  auto coalg = [&log](const std::string& s) -> std::optional<TreeF<std::string>> {
    log.push_back("co " + s);
    // Only "root" has seeds below it, so the unfolding ends after one level.
    if (s == "root") return TreeF<std::string>{s, {"a", "b"}};
    return TreeF<std::string>{s, {}};
  };
  auto built = unfoldFixM<MaybeTag, TreeTag>(coalg, std::string("root"));
  ASSERT_TRUE(built);
  EXPECT_TRUE(platform::Eq<T>::eq(*built, tree));
  // Building runs the other way round: a parent's effect comes before those of its children.
  EXPECT_EQ(log, (std::vector<std::string>{"co root", "co a", "co b"}));

  log.clear();
  auto r = refoldM<MaybeTag, TreeTag>(alg, coalg, std::string("root"));
  EXPECT_EQ(r, std::optional<int>(3));
  // The two orders interleave: "a" is unfolded and folded before "b" is begun. Building the whole
  // tree first would log "co b" ahead of "a".
  EXPECT_EQ(log, (std::vector<std::string>{"co root", "co a", "a", "co b", "b", "root"}));
}

TEST(Schemes, ChangingTheLayerFunctor) {
  // Keep only the first child of every node.
  auto firstOnly = [](const auto& t) {
    using K = typename std::decay_t<decltype(t.kids)>::value_type;
    // The position type K is read off the layer it is given, so the change works on the layer's
    // shape alone and does not depend on what its positions hold.
    TreeF<K> out{t.label, {}};
    if (!t.kids.empty()) out.kids.push_back(t.kids.front());
    return out;
  };
  T tree = node("r", {node("a", {leaf("x")}), leaf("b")});
  T h1 = hoistFix<TreeTag>(firstOnly, tree);
  T h2 = hoistFixPrime<TreeTag>(firstOnly, tree);
  EXPECT_TRUE(platform::Eq<T>::eq(h1, h2));
  // "b" is the second child of "r" and is dropped; "a" keeps its only child "x".
  EXPECT_TRUE(platform::Eq<T>::eq(h1, node("r", {node("a", {leaf("x")})})));

  auto count = [](const NatF<int>& l) { return l.next ? l.next->force() + 1 : 0; };
  auto same = [](const auto& l) { return l; };
  EXPECT_EQ(foldMu(count, hoistMu<NatTag>(same, fixToMu(natOf(4)))), 4);
  // With a change that does nothing, the Nu and the Fix routes must both still count 4.
  EXPECT_EQ(foldNu(count, hoistNu<NatTag>(same, fixToNu(natOf(4)))), foldFix(count, hoistFix<NatTag>(same, natOf(4))));
}

TEST(Fix, DataReflectionDescribesOneConstructor) {
  const auto& dt = fixDataType();
  EXPECT_EQ(dt.name(), "Data.Fix.Fix");
  ASSERT_EQ(dt.constructors().size(), 1u);
  // Constructors are indexed from 1, so this is the sole one.
  const auto& c = dt.indexConstr(1);
  EXPECT_EQ(c.name(), "Fix");
  EXPECT_EQ(c.fields(), (std::vector<std::string>{"unFix"}));
  EXPECT_EQ(c.fixity(), platform::ConstrFixity::Prefix);
}

TEST(Fix, GenericRepresentationHoldsTheLayer) {
  using G = platform::Generic<N>;
  N x = natOf(3);
  // Converting to the generic form and back must give an equal value; equality goes through all
  // three Cons layers.
  EXPECT_TRUE(platform::Eq<N>::eq(G::to(G::from(x)), x));
}
