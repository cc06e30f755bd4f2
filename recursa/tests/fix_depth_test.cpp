// Deep fixed points: every scheme and every class of Fix at a depth far past the thread's
// stack, runaways stopped by the stack bound, deep values dropped, and the order in which
// the schemes meet the layers.
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <platform/System/StackGuard.hpp>

#include "Layers.hpp"
#include <platform/tests/depth_support.hpp>

using namespace recursa;
using layers::NatF;
using layers::NatTag;
using layers::TreeF;
using layers::TreeTag;
using platform::Lazy;
using platform::MaybeTag;
using platform::VectorTag;

namespace {

constexpr int kDeep = depth_test::kDeep;

using V = Fix<VectorTag>;
using N = Fix<NatTag>;
using T = Fix<TreeTag>;
using Down = std::vector<int>;

// The chain of n vector layers, built from the bottom with moves.
V chain(int n) {
  V x{};
  for (int i = 0; i < n; ++i) {
    std::vector<V> kids;
    kids.push_back(std::move(x));
    x = V{std::move(kids)};
  }
  return x;
}
// Its depth, by a loop (-1: not a chain).
int depthOf(const V& x) {
  int d = 0;
  for (const V* p = &x; !p->unFix.empty(); p = &p->unFix[0], ++d)
    if (p->unFix.size() != 1) return -1;
  return d;
}
const auto down = [](int n) { return n == 0 ? Down{} : Down{n - 1}; };
const auto count = [](const std::vector<int>& l) { return l.empty() ? 0 : l[0] + 1; };
const auto countM = [](const std::vector<int>& l) { return std::optional<int>(count(l)); };
const auto downM = [](int n) { return std::optional<Down>(down(n)); };

using depth_test::BoundScope;

// f() on a thread of its own, so that the stack segments the guard gives it go back when it
// ends; its exception, if any, is rethrown here.
void onFreshThread(const std::function<void()>& f) {
  std::exception_ptr e;
  std::thread t([&] {
    try {
      f();
    } catch (...) {
      e = std::current_exception();
    }
  });
  t.join();
  if (e) std::rethrow_exception(e);
}

std::string text(const platform::String& s) { return platform::toUtf8(s); }
template <class X>
std::string shown(const X& x) {
  platform::String out;
  platform::Show<X>::showsPrec(0, x, out);
  return text(out);
}

}  // namespace

// Each case walks a chain of kDeep vector layers (10^6, 10^5 under the sanitizers), within a
// bound of 1 GiB: the schemes, the classes of Fix and the conversions through Mu and Nu.
TEST(FixDepth, EveryWalkReachesTheBottomOfADeepChain) {
  BoundScope bound(std::size_t(1) << 30);
  const V deep = chain(kDeep);
  struct Case {
    const char* name;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"cata", [&] { EXPECT_EQ(cata(count, deep), kDeep); }},
      {"ana", [&] { EXPECT_EQ(depthOf(ana<VectorTag>(down, kDeep)), kDeep); }},
      {"hylo", [&] { EXPECT_EQ(hylo<VectorTag>(count, down, kDeep), kDeep); }},
      {"foldMu of unfoldMu", [&] { EXPECT_EQ(foldMu(count, unfoldMu<VectorTag>(down, kDeep)), kDeep); }},
      {"foldNu of unfoldNu", [&] { EXPECT_EQ(foldNu(count, unfoldNu<VectorTag>(down, kDeep)), kDeep); }},
      {"muToFix and nuToFix",
       [&] {
         EXPECT_EQ(depthOf(muToFix(unfoldMu<VectorTag>(down, kDeep))), kDeep);
         EXPECT_EQ(depthOf(nuToFix(unfoldNu<VectorTag>(down, kDeep))), kDeep);
       }},
      {"cataM", [&] { EXPECT_EQ(cataM<MaybeTag>(countM, deep), std::optional<int>(kDeep)); }},
      {"anaM",
       [&] {
         std::optional<V> built = anaM<MaybeTag, VectorTag>(downM, kDeep);
         ASSERT_TRUE(built);
         EXPECT_EQ(depthOf(*built), kDeep);
       }},
      {"hyloM", [&] { EXPECT_EQ((hyloM<MaybeTag, VectorTag>(countM, downM, kDeep)), std::optional<int>(kDeep)); }},
      {"hoistFix and hoistFixPrime",
       [&] {
         // The transformation takes the layer by value, so hoistFix moves each one; hoistFixPrime
         // hands it the source's layer to copy, which shares its positions on the on-demand layer.
         auto same = [](auto l) { return l; };
         EXPECT_EQ(depthOf(hoistFix<VectorTag>(same, deep)), kDeep);
         const N nat = unfoldFix<NatTag>([](int n) { return n == 0 ? NatF<int>{} : NatF<int>{Lazy<int>::ready(n - 1)}; }, kDeep);
         const N hoisted = hoistFixPrime<NatTag>(same, nat);
         int d = 0;
         for (const N* p = &hoisted; p->unFix.next; p = &p->unFix.next->force()) ++d;
         EXPECT_EQ(d, kDeep);
       }},
      {"==",
       [&] {
         EXPECT_TRUE(platform::Eq<V>::eq(deep, chain(kDeep)));
         EXPECT_FALSE(platform::Eq<V>::eq(deep, chain(kDeep + 1)));
       }},
      {"compare",
       [&] {
         EXPECT_EQ(platform::Ord<V>::compare(deep, chain(kDeep)), platform::Ordering::EQ);
         EXPECT_EQ(platform::Ord<V>::compare(deep, chain(kDeep + 1)), platform::Ordering::LT);
         EXPECT_EQ(platform::Ord<V>::compare(chain(kDeep + 1), deep), platform::Ordering::GT);
       }},
      {"Mu and Nu ==",
       [&] {
         EXPECT_TRUE(platform::Eq<Mu<VectorTag>>::eq(unfoldMu<VectorTag>(down, kDeep), unfoldMu<VectorTag>(down, kDeep)));
         EXPECT_FALSE(platform::Eq<Nu<VectorTag>>::eq(unfoldNu<VectorTag>(down, kDeep), unfoldNu<VectorTag>(down, kDeep - 1)));
       }},
      {"show",
       [&] {
         std::string expected;
         for (int i = 0; i <= kDeep; ++i) expected += "Fix [";
         expected.append(static_cast<std::size_t>(kDeep) + 1, ']');
         EXPECT_EQ(shown(deep), expected);
       }},
      {"hash",
       [&] {
         platform::Int salt = platform::hashMix(7, 0);
         for (int i = 0; i < kDeep; ++i) salt = platform::hashMix(salt, 1);
         EXPECT_EQ(platform::Hashable<V>::hashWithSalt(7, deep), salt);
       }},
      {"rnf", [&] { platform::rnf(deep); }},
      {"copy", [&] {
         const V copy = deep;
         EXPECT_EQ(depthOf(copy), kDeep);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    onFreshThread(c.run);
  }
}

// A structure without end: each walk that would go down it for ever stops with
// StackOverflow once its work stack or its recursion reaches the bound, and the thread goes
// on (the same walk over a finite structure still works afterwards).
TEST(FixDepth, RunawayWalksStopWithStackOverflow) {
  BoundScope bound(std::size_t(1) << 20);
  const auto up = [](int n) { return Down{n + 1}; };
  const auto upM = [](int n) { return std::optional<Down>(Down{n + 1}); };
  const auto countNat = [](const NatF<int>& l) { return l.next ? l.next->force() + 1 : 0; };
  const auto endlessNat = [] {
    return unfoldFix<NatTag>([](int n) { return NatF<int>{Lazy<int>::ready(n + 1)}; }, 0);
  };
  struct Case {
    const char* name;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"ana", [&] { (void)ana<VectorTag>(up, 0); }},
      {"hylo", [&] { (void)hylo<VectorTag>(count, up, 0); }},
      {"foldMu", [&] { (void)foldMu(count, unfoldMu<VectorTag>(up, 0)); }},
      {"foldNu", [&] { (void)foldNu(count, unfoldNu<VectorTag>(up, 0)); }},
      {"foldNu, on demand",
       [&] { (void)foldNu(countNat, unfoldNu<NatTag>([](int n) { return NatF<int>{Lazy<int>::ready(n + 1)}; }, 0)); }},
      {"nuToFix", [&] { (void)nuToFix(unfoldNu<VectorTag>(up, 0)); }},
      {"cata, on demand", [&] { (void)cata(countNat, endlessNat()); }},
      {"cataM", [&] { (void)cataM<MaybeTag>([](const NatF<int>&) { return std::optional<int>(0); }, endlessNat()); }},
      {"anaM", [&] { (void)anaM<MaybeTag, VectorTag>(upM, 0); }},
      {"hyloM", [&] { (void)hyloM<MaybeTag, VectorTag>(countM, upM, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(c.run(), platform::StackOverflow);
  }
  EXPECT_EQ(hylo<VectorTag>(count, down, 1000), 1000);
}

// Deep values of each kind are dropped by a loop: a vector chain, a tree chain, the same
// chain shared by two values, and chains of wrapped Mu and Nu layers.
TEST(FixDepth, DeepValuesAreDroppedWithoutStack) {
  onFreshThread([] {
    { V deep = chain(kDeep); }
    {
      T t{TreeF<T>{"leaf", {}}};
      for (int i = 0; i < kDeep; ++i) {
        std::vector<T> kids;
        kids.push_back(std::move(t));
        t = T{TreeF<T>{"node", std::move(kids)}};
      }
      T copy = t;
      EXPECT_TRUE(platform::Eq<T>::eq(copy, t));
    }
    {
      Mu<VectorTag> m = wrapMu<VectorTag>({});
      for (int i = 0; i < kDeep; ++i) m = wrapMu<VectorTag>(std::vector<Mu<VectorTag>>{m});
      EXPECT_EQ(foldMu(count, m), kDeep);
    }
    {
      Nu<VectorTag> v = wrapNu<VectorTag>({});
      for (int i = 0; i < kDeep; ++i) v = wrapNu<VectorTag>(std::vector<Nu<VectorTag>>{v});
    }
  });
}

namespace {
// The layers' labels in the order plain recursion meets them, to check the work stacks
// against: the algebra post-order, the coalgebra pre-order, each subtree before the next.
void refCata(const T& x, std::vector<std::string>& log) {
  for (const T& k : x.unFix.kids) refCata(k, log);
  log.push_back(x.unFix.label);
}
T leaf(std::string l) { return T{TreeF<T>{std::move(l), {}}}; }
T node(std::string l, std::vector<T> kids) { return T{TreeF<T>{std::move(l), std::move(kids)}}; }
// Seeds are paths: "" is the root; each node of path p with fewer than `width` letters has
// children p+"a", p+"b", ...
TreeF<std::string> grow(const std::string& p, std::size_t width) {
  TreeF<std::string> l{p.empty() ? "root" : p, {}};
  if (p.size() < width)
    for (std::size_t i = 0; i < width - p.size(); ++i) l.kids.push_back(p + char('a' + i));
  return l;
}
// A comb of n spine layers "s", each with a leaf "l" before the rest; the bottom is "e".
// Its seeds: the spine's depth, -1 for a leaf.
TreeF<int> combLayer(int n, int i) {
  if (i < 0) return TreeF<int>{"l", {}};
  if (i == n) return TreeF<int>{"e", {}};
  return TreeF<int>{"s", {-1, i + 1}};
}
std::string repeat(const std::string& piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}
}  // namespace

// The work stacks meet the layers in the order the layer-by-layer recursion does, at any
// depth, and an exception from the algebra or coalgebra leaves after the same calls.
TEST(FixDepth, SchemesMeetTheLayersInRecursionOrder) {
  // A comb a quarter of kDeep deep: each letter one call, upper case the coalgebra's.
  const int n = kDeep / 4;
  std::string calls;
  auto coalg = [&calls, n](int i) {
    TreeF<int> l = combLayer(n, i);
    calls += char(l.label[0] - 'a' + 'A');
    return l;
  };
  auto alg = [&calls](const TreeF<int>& l) {
    calls += l.label[0];
    int s = 1;
    for (int k : l.kids) s += k;
    return s;
  };
  EXPECT_EQ(hylo<TreeTag>(alg, coalg, 0), 2 * n + 1);
  EXPECT_EQ(calls, repeat("SLl", n) + "Ee" + repeat("s", n));
  calls.clear();
  const T comb = ana<TreeTag>(coalg, 0);
  EXPECT_EQ(calls, repeat("SL", n) + "E");
  calls.clear();
  EXPECT_EQ(cata(alg, comb), 2 * n + 1);
  EXPECT_EQ(calls, repeat("l", n) + "e" + repeat("s", n));
  calls.clear();
  auto failing = [&calls](const TreeF<int>& l) -> int {
    calls += l.label[0];
    if (l.label == "e") throw std::runtime_error("at the bottom");
    return 0;
  };
  EXPECT_THROW((void)cata(failing, comb), std::runtime_error);
  EXPECT_EQ(calls, repeat("l", n) + "e");

  // A small tree of several positions a layer.
  const T tree = node("r", {node("a", {leaf("x"), leaf("y")}), leaf("b"), node("c", {node("d", {leaf("z")})})});
  std::vector<std::string> expected;
  refCata(tree, expected);
  std::vector<std::string> log;
  auto logAlg = [&log](const TreeF<int>& l) {
    log.push_back(l.label);
    int s = 1;
    for (int k : l.kids) s += k;
    return s;
  };
  EXPECT_EQ(cata(logAlg, tree), 8);
  EXPECT_EQ(log, expected);

  // hylo: each coalgebra call ("+p") before the calls of its subtree, each algebra call after.
  std::vector<std::string> order;
  auto pathCoalg = [&order](const std::string& p) {
    order.push_back("+" + p);
    return grow(p, 3);
  };
  auto pathAlg = [&order](const TreeF<int>& l) {
    order.push_back("-" + l.label);
    return 1;
  };
  std::vector<std::string> refOrder;
  std::function<void(const std::string&)> ref = [&](const std::string& p) {
    refOrder.push_back("+" + p);
    TreeF<std::string> l = grow(p, 3);
    for (const std::string& k : l.kids) ref(k);
    refOrder.push_back("-" + l.label);
  };
  ref("");
  EXPECT_EQ(hylo<TreeTag>(pathAlg, pathCoalg, std::string()), 1);
  EXPECT_EQ(order, refOrder);
  // ana makes the same tree as the coalgebra's recursion, calling it pre-order.
  order.clear();
  const T grown = ana<TreeTag>(pathCoalg, std::string());
  std::vector<std::string> pre;
  for (const std::string& e : refOrder)
    if (e[0] == '+') pre.push_back(e);
  EXPECT_EQ(order, pre);
  EXPECT_EQ(shown(grown).substr(0, 32), "Fix (Node \"root\" [Fix (Node \"a\" ");

  // The algebra throws at "d": the calls before it are made, none after.
  log.clear();
  auto failingAt = [&log](const TreeF<int>& l) -> int {
    log.push_back(l.label);
    if (l.label == "d") throw std::runtime_error("at d");
    return 0;
  };
  EXPECT_THROW(
      {
        try {
          (void)cata(failingAt, tree);
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "at d");
          throw;
        }
      },
      std::runtime_error);
  EXPECT_EQ(log, (std::vector<std::string>{"x", "y", "a", "b", "z", "d"}));
  // The coalgebra throws at "ab": the whole subtree of "aa" is made first.
  order.clear();
  auto failingCo = [&order](const std::string& p) {
    order.push_back(p);
    if (p == "ab") throw std::runtime_error("at ab");
    return grow(p, 3);
  };
  EXPECT_THROW((void)ana<TreeTag>(failingCo, std::string()), std::runtime_error);
  EXPECT_EQ(order, (std::vector<std::string>{"", "a", "aa", "aaa", "ab"}));
}
