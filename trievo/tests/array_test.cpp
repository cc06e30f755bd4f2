// The node-array layer: edits, the filler and whole-array operations.
#include "support.hpp"

using namespace trievo;
using namespace trievo_test;

namespace {
using N = Node<CK, int>;
// Hash, key id and value all come from i, and the key carries the leaf's hash, so an id alone
// identifies a leaf below.
N lf(int i) { return Leaf<CK, int>(static_cast<Hash>(i), ck(i, static_cast<Hash>(i)), i); }
std::vector<int> ids(const Array<N>& a) {
  std::vector<int> out;
  for (const N& n : a) out.push_back(n.key().id);
  return out;
}
Array<N> of(std::vector<int> xs) {
  std::vector<N> ns;
  for (int x : xs) ns.push_back(lf(x));
  // The length is passed apart from the list and may exceed it; here they are equal, so no slot is
  // left as filler.
  return array::fromList(static_cast<std::int64_t>(ns.size()), ns);
}
}  // namespace

TEST(ArrayLayer, CopyOnWriteEdits) {
  Array<N> a = of({1, 2, 3});
  EXPECT_EQ(ids(array::insert(a, 3, lf(9))), (std::vector<int>{1, 2, 3, 9}));
  EXPECT_EQ(ids(array::insert(a, 0, lf(9))), (std::vector<int>{9, 1, 2, 3}));
  EXPECT_EQ(ids(array::delete_(a, 1)), (std::vector<int>{1, 3}));
  // Deleting the only element gives a zero-length array; the later tests get their empty arrays
  // this way.
  EXPECT_EQ(array::delete_(of({4}), 0).length(), 0);
  EXPECT_EQ(ids(array::update(a, 2, lf(7))), (std::vector<int>{1, 2, 7}));
  EXPECT_EQ(ids(array::snoc(a, lf(5))), (std::vector<int>{1, 2, 3, 5}));
  EXPECT_EQ(ids(a), (std::vector<int>{1, 2, 3}));  // the input is unchanged
  EXPECT_EQ(ids(array::updateWithPrime(a, 0, [](const N&) { return lf(8); })), (std::vector<int>{8, 2, 3}));
  // unsafeUpdateM writes into the array it is given, so it gets one of its own instead of a.
  Array<N> mine = of({1, 2});
  array::unsafeUpdateM(mine, 1, lf(6));
  EXPECT_EQ(ids(mine), (std::vector<int>{1, 6}));
}

TEST(ArrayLayer, MutableArraysAndTheFiller) {
  MArray<N> m = array::new_<N>(3);
  EXPECT_EQ(array::lengthM(m), 3);
  array::write(m, 0, lf(1));
  // Source offset 0, target offset 1, count 2: m becomes 1, 5, 6.
  array::copy(of({5, 6}), 0, m, 1, 2);
  // The clone takes slots 1 and 2 before the shrink, so it must still hold 5 and 6 after m loses
  // its last slot.
  MArray<N> c = array::cloneM(m, 1, 2);
  array::shrink(m, 2);
  auto* storage = m.unMArray();
  Array<N> fm = array::unsafeFreeze(std::move(m));
  EXPECT_EQ(fm.unArray(), storage);  // frozen in place, not copied
  EXPECT_EQ(ids(fm), (std::vector<int>{1, 5}));
  EXPECT_EQ(ids(array::unsafeFreeze(std::move(c))), (std::vector<int>{5, 6}));
  // Length 3 with one element leaves slots 1 and 2 as filler: slot 0 reads normally, slot 2 must
  // throw.
  Array<N> partial = array::fromList(3, std::vector<N>{lf(1)});
  EXPECT_EQ(array::index(partial, 0).key().id, 1);
  try {
    (void)array::index(partial, 2);
    FAIL() << "no error";
  } catch (const platform::ErrorCall& e) {
    EXPECT_EQ(platform::toUtf8(e.message()), "Data.HashMap.Internal.Array: Undefined element");
  }
  // Offset 1 and length 2 make t hold 2, 3; copying slot 0 over slot 1 of the same array then
  // gives 2, 2.
  MArray<N> t = array::thaw(of({1, 2, 3}), 1, 2);
  array::copyM(t, 0, t, 1, 1);
  EXPECT_EQ(ids(array::unsafeFreeze(std::move(t))), (std::vector<int>{2, 2}));
  // Freezing and building a node from a private array reuses its storage.
  Array<N> fresh = of({1, 2});
  auto* block = fresh.block();
  N node = BitmapIndexed<CK, int>(0b11, std::move(fresh));
  EXPECT_EQ(static_cast<void*>(node.childBlock()), static_cast<void*>(block));
  Array<N> shared = of({1, 2});
  // shared is passed without a move and read again afterwards, so the node must get storage of its
  // own.
  N copied = BitmapIndexed<CK, int>(0b11, shared);
  EXPECT_NE(static_cast<void*>(copied.childBlock()), static_cast<void*>(shared.block()));
  EXPECT_EQ(ids(shared), (std::vector<int>{1, 2}));
}

TEST(ArrayLayer, WholeArrayOperations) {
  Array<N> a = of({1, 2, 3});
  Array<N> e = array::delete_(of({1}), 0);
  auto id = [](const N& n) { return n.key().id; };
  EXPECT_EQ(array::foldlPrime([&](int acc, const N& n) { return acc * 10 + id(n); }, 0, a), 123);
  // The right fold starts at the last slot: 3, then 32, then 321.
  EXPECT_EQ(array::foldrPrime([&](const N& n, int acc) { return acc * 10 + id(n); }, 0, a), 321);
  EXPECT_TRUE(array::all([](const N&) { return false; }, e));
  EXPECT_FALSE(array::all([&](const N& n) { return id(n) < 3; }, a));
  int calls = 0;
  auto rel = [&](const N& x, const N& y) {
    ++calls;
    return id(x) == id(y);
  };
  EXPECT_TRUE(array::sameArray1(rel, e, e));
  EXPECT_FALSE(array::sameArray1(rel, a, of({1, 2})));
  // Neither check needed rel: two empty arrays are the same, and lengths 3 and 2 settle the other.
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(array::sameArray1(rel, a, of({1, 5, 3})));
  // 1 matches 1, 2 fails against 5, and the equal third pair is not looked at.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(ids(array::map([](const N& n) { return lf(n.key().id * 2); }, a)), (std::vector<int>{2, 4, 6}));
  std::vector<int> order;
  (void)array::traverseIO([&](const N& n) {
    order.push_back(n.key().id);
    return n;
  }, a);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  // Sameness means shared storage: a copied handle has it, an equal array built separately does
  // not.
  EXPECT_TRUE(unsafeSameArray(a, Array<N>(a)));
  EXPECT_FALSE(unsafeSameArray(a, of({1, 2, 3})));
  EXPECT_EQ(array::toList(a).size(), 3u);
}

TEST(ArrayLayer, PrintsAsTheListOfItsElements) {
  auto txt = [](const Array<N>& a, int d) {
    platform::String out;
    platform::showsPrec(d, a, out);
    return platform::toUtf8(out);
  };
  EXPECT_EQ(txt(array::delete_(of({1}), 0), 0), "[]");
  EXPECT_EQ(txt(array::delete_(of({1}), 0), 11), "[]");
  // Children print as the maps they are the roots of; the precedence is not used.
  EXPECT_EQ(txt(of({1, 2}), 11), "[fromList [(1,1)],fromList [(2,2)]]");
}

// Both traversals run f from slot 0 upwards and give one array per combination of results,
// in the order the applicative combines them.
TEST(ArrayLayer, TraversalsRunSlotsInOrder) {
  Array<N> a = of({1, 2});
  auto twoEach = [](const N& n) { return std::vector<N>{lf(n.key().id), lf(n.key().id * 10)}; };
  // Each leaf offers its id and ten times its id, and slot 0 varies slowest.
  const std::vector<std::vector<int>> want{{1, 2}, {1, 20}, {10, 2}, {10, 20}};
  for (const auto& arrays : {array::traverse(twoEach, a), array::traversePrime(twoEach, a)}) {
    std::vector<std::vector<int>> got;
    for (const Array<N>& r : arrays) got.push_back(ids(r));
    EXPECT_EQ(got, want);
  }
  std::vector<int> order;
  auto stopAtTwo = [&](const N& n) {
    order.push_back(n.key().id);
    return n.key().id == 2 ? std::optional<N>() : std::optional<N>(n);
  };
  EXPECT_FALSE(array::traversePrime(stopAtTwo, of({1, 2, 3})).has_value());
  // Only the first two calls are fixed; whether f still runs on slot 2 after the failure is left
  // open.
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order[0], 1);
  EXPECT_EQ(order[1], 2);
  // With no slots f never runs, so a function that always fails still yields a present, empty
  // array.
  EXPECT_EQ(array::traversePrime([](const N&) { return std::optional<N>(); }, array::delete_(of({1}), 0))->length(), 0);
}
