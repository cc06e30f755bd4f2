// The operations written once over the classes, on unboxed and boxed arrays: construction,
// access, update, accumulation, mapping and re-indexing, and the mutable operations.
#include "array_support.hpp"

#include <gridlo/Data/Array.hpp>
#include <gridlo/Data/Array/MArray.hpp>
#include <gridlo/Data/Array/ST.hpp>

using namespace gridlo;
using gridlo_test::messageOf;

namespace {

template <class E>
using U = UArray<Int, E>;
template <class E>
using MU = STUArray<RealWorld, Int, E>;
using IxPair = std::pair<Int, Int>;

// Stands for an element that must not be evaluated: forcing it raises an error with the given
// text. The lambda keeps the pointer, so the text has to outlive the Lazy; the callers pass string
// literals. The return type is spelled out because the body returns nothing to deduce it from.
Lazy<Int> failing(const char* what) {
  return Lazy<Int>::delay([what]() -> Int { platform::error(std::string_view(what)); });
}
// Forces the elements in order, so that a boxed array can be compared with a list of plain
// numbers.
std::vector<Int> forced(const std::vector<Lazy<Int>>& xs) {
  std::vector<Int> out;
  for (const auto& x : xs) out.push_back(x.force());
  return out;
}

TEST(ImmutableOps, ListArrayTakesAtMostTheCount) {
  // The fourth element has no place in (0,2) and is dropped. In the next line the list is too
  // short, and the remaining unboxed elements read as 0.
  EXPECT_EQ(elems(listArray<U<Int>>({0, 2}, {Int{1}, Int{2}, Int{3}, Int{4}})), (std::vector<Int>{1, 2, 3}));
  EXPECT_EQ(elems(listArray<U<Int>>({0, 4}, {Int{1}, Int{2}})), (std::vector<Int>{1, 2, 0, 0, 0}));
  // Surplus elements are never evaluated, and an empty range looks at nothing.
  const std::vector<Lazy<Int>> xs{Lazy<Int>::ready(1), Lazy<Int>::ready(2), failing("surplus")};
  // The third element would raise an error if evaluated, so the loop must stop once the two places
  // are filled.
  EXPECT_EQ(elems(listArray<U<Int>>({0, 1}, xs)), (std::vector<Int>{1, 2}));
  EXPECT_EQ(numElements(listArray<U<Int>>({1, 0}, std::vector<Lazy<Int>>{failing("looked at")})), 0);
  // Boxed slots beyond the list hold a placeholder. Reading slot 2 succeeds, and the error appears
  // when its value is forced.
  const auto boxed = listArray<Array<Int, Int>>({0, 3}, {Int{7}, Int{8}});
  EXPECT_EQ(at(boxed, 1).force(), 8);
  EXPECT_EQ(messageOf([&] { at(boxed, 2).force(); }), "MArray: undefined array element");
}

TEST(ImmutableOps, ArrayFromAssociations) {
  // Index 3 is given twice and the later 40 wins over 30. Index 2 is not given and stays 0.
  const auto a = array<U<Int>>({1, 3}, {IxPair{3, 30}, {1, 10}, {3, 40}});
  EXPECT_EQ(assocs(a), (std::vector<IxPair>{{1, 10}, {2, 0}, {3, 40}}));
  EXPECT_EQ(messageOf([] { array<U<Int>>({1, 3}, {IxPair{4, 1}}); }), "Ix{Int}.index: Index (4) out of range ((1,3))");
  // In the empty range (1,0) no index is valid, so a single pair is enough to fail.
  EXPECT_EQ(messageOf([] { array<U<Int>>({1, 0}, {IxPair{0, 1}}); }), "Ix{Int}.index: Index (0) out of range ((1,0))");
  // A boxed array checks every index while being built, but evaluates no element.
  const auto boxed = array<Array<Int, Int>>({0, 1}, std::vector<std::pair<Int, Lazy<Int>>>{{0, failing("lazy")}});
  EXPECT_EQ(messageOf([&] { at(boxed, 0).force(); }), "lazy");
}

TEST(ImmutableOps, AccumArrayCombinesInListOrder) {
  // The result depends on the order of the calls, unlike that of a plain sum. At index 0 the steps
  // are 0*10+1 = 1 and 1*10+2 = 12; the reverse order would give 21.
  auto minus = [](Int acc, Int v) { return acc * 10 + v; };
  const auto a = accumArray<U<Int>>(minus, Int{0}, {0, 2}, {IxPair{0, 1}, {2, 5}, {0, 2}});
  EXPECT_EQ(elems(a), (std::vector<Int>{12, 0, 5}));
  const auto b = accumArray<Array<Int, Int>>(minus, Int{0}, {0, 2}, {IxPair{0, 1}, {2, 5}, {0, 2}});
  EXPECT_EQ(forced(elems(b)), (std::vector<Int>{12, 0, 5}));
  EXPECT_EQ(messageOf([&] { accumArray<U<Int>>(minus, Int{0}, {0, 2}, {IxPair{3, 1}}); }),
            "Ix{Int}.index: Index (3) out of range ((0,2))");
}

TEST(ImmutableOps, GenArrayAndIndexing) {
  const auto g = genArray<U<Int>>({2, 4}, [](Int i) { return i * i; });
  EXPECT_EQ(elems(g), (std::vector<Int>{4, 9, 16}));
  // The operator takes an index, not an offset: 3 is the second element of (2,4), hence 9.
  EXPECT_EQ(g[3], 9);
  // Outside the bounds on either side atMaybe gives nullopt where at would raise an error.
  EXPECT_EQ(atMaybe(g, 4), std::optional<Int>(16));
  EXPECT_EQ(atMaybe(g, 5), std::nullopt);
  EXPECT_EQ(atMaybe(g, 1), std::nullopt);
  EXPECT_EQ(indices(g), (std::vector<Int>{2, 3, 4}));
  EXPECT_TRUE(elems(listArray<U<Int>>({1, 0}, std::vector<Int>{})).empty());
  // The boxed generator runs when an element is demanded.
  int calls = 0;
  // Building runs the generator for no element, and forcing element 2 runs it once, for that
  // element alone. The lambda holds calls by reference, so calls must still exist when an element
  // is forced.
  const auto lazyGen = genArray<Array<Int, Int>>({0, 2}, [&calls](Int i) { ++calls; return i; });
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(at(lazyGen, 2).force(), 2);
  EXPECT_EQ(calls, 1);
}

TEST(ImmutableOps, UpdateAndAccumCopy) {
  const auto a = listArray<U<Int>>({0, 2}, {Int{1}, Int{2}, Int{3}});
  // Both pairs name index 1 and are applied in order, so 8 remains.
  EXPECT_EQ(elems(update(a, {IxPair{1, 7}, {1, 8}})), (std::vector<Int>{1, 8, 3}));
  // Repeated indices build on each other: 3 - 1 = 2, then 2 - 1 = 1.
  EXPECT_EQ(elems(accum([](Int x, Int y) { return x - y; }, a, {IxPair{2, 1}, {2, 1}})), (std::vector<Int>{1, 2, 1}));
  EXPECT_EQ(elems(a), (std::vector<Int>{1, 2, 3}));
  EXPECT_EQ(messageOf([&] { update(a, {IxPair{3, 0}}); }), "Ix{Int}.index: Index (3) out of range ((0,2))");
  // accum on a boxed array: f runs only when the element is demanded.
  int calls = 0;
  const auto b = listArray<Array<Int, Int>>({0, 1}, {Int{10}, Int{20}});
  // The two pairs for index 0 are chained, so forcing that one element runs f twice: 10 + 1 + 2 =
  // 13. The source array b keeps its 10.
  const auto c = accum([&calls](Int x, Int y) { ++calls; return x + y; }, b, {IxPair{0, 1}, {0, 2}});
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(at(c, 0).force(), 13);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(at(b, 0).force(), 10);
}

TEST(ImmutableOps, AmapAndIxmap) {
  const auto a = listArray<U<Int>>({0, 3}, {Int{1}, Int{2}, Int{3}, Int{4}});
  const auto halves = amap([](Int x) { return static_cast<double>(x) / 2; }, a);
  // With no result type named, amap keeps the kind of array and takes the element type from what
  // the function returns.
  static_assert(std::is_same_v<decltype(halves), const U<double>>);
  EXPECT_EQ(elems(halves), (std::vector<double>{0.5, 1.0, 1.5, 2.0}));
  EXPECT_EQ(bounds(amap([](Int x) { return x; }, listArray<U<Int>>({5, 4}, std::vector<Int>{}))), (Bounds<Int>{5, 4}));
  // The function leads from a new index to an old one: new index 0 reads a at 1, so the first
  // element 1 falls away.
  const auto shifted = ixmap(Bounds<Int>{0, 2}, [](Int i) { return i + 1; }, a);
  EXPECT_EQ(elems(shifted), (std::vector<Int>{2, 3, 4}));
  const auto small = listArray<U<Int>>({0, 2}, {Int{1}, Int{2}, Int{3}});
  // An unboxed result evaluates every element while being built...
  EXPECT_EQ(messageOf([&] { ixmap(Bounds<Int>{0, 2}, [](Int i) { return i + 1; }, small); }),
            "Ix{Int}.index: Index (3) out of range ((0,2))");
  // ...a boxed one when the element is demanded.
  const auto boxed = listArray<Array<Int, Int>>({0, 2}, {Int{1}, Int{2}, Int{3}});
  // For new index 2 the function gives 3, outside the source. Here that is found when element 2 is
  // forced, so element 1 can still be read.
  const auto lazyMap = ixmap(Bounds<Int>{0, 2}, [](Int i) { return i + 1; }, boxed);
  EXPECT_EQ(at(lazyMap, 1).force(), 3);
  EXPECT_EQ(messageOf([&] { at(lazyMap, 2).force(); }), "Ix{Int}.index: Index (3) out of range ((0,2))");
  // Unboxed to boxed and back, by naming the result type.
  const auto asBoxed = amap<Array<Int, Int>>([](Int x) { return x * 3; }, a);
  EXPECT_EQ(forced(elems(asBoxed)), (std::vector<Int>{3, 6, 9, 12}));
  EXPECT_EQ(elems(amap<U<Int>>([](Int x) { return x + 1; }, asBoxed)), (std::vector<Int>{4, 7, 10, 13}));
}

TEST(ImmutableOps, DeferredConstructionFailsOnFirstUse) {
  // Index 2 is outside (0,1), but nothing is checked at this point. Each force raises the error,
  // so a failed first attempt does not leave a usable array behind.
  const auto bad = deferredArray<U<Int>>({0, 1}, std::vector<IxPair>{{2, 1}});
  EXPECT_FALSE(bad.isEvaluated());
  EXPECT_EQ(messageOf([&] { bad.force(); }), "Ix{Int}.index: Index (2) out of range ((0,1))");
  EXPECT_EQ(messageOf([&] { bad.force(); }), "Ix{Int}.index: Index (2) out of range ((0,1))");
  // The pairs of the unsafe form hold offsets instead of indices; with a lower bound of 0 the two
  // are the same. Offset 0 gets no value and keeps the placeholder.
  const auto good = deferredUnsafeArray<Array<Int, Int>>({0, 1}, std::vector<std::pair<Int, Int>>{{1, 5}});
  EXPECT_EQ(at(good.force(), 1).force(), 5);
  EXPECT_EQ(messageOf([&] { at(good.force(), 0).force(); }), "MArray: undefined array element");
}

TEST(ImmutableOps, TupleIndices) {
  using P = std::pair<Int, Int>;
  const auto m = genArray<UArray<P, Int>>({P{0, 0}, P{1, 2}}, [](P p) { return p.first * 10 + p.second; });
  // The last component varies fastest: (0,0), (0,1), (0,2), (1,0) and so on. With rows of 3, the
  // pair (1,1) is at offset 1*3 + 1 = 4, which holds 11.
  EXPECT_EQ(elems(m), (std::vector<Int>{0, 1, 2, 10, 11, 12}));
  EXPECT_EQ(at(m, P{1, 1}), 11);
}

// ---- mutable operations -------------------------------------------------------------------

TEST(MutableOps, NewListArrayAndNewGenArray) {
  const auto m = newListArray<MU<Int>>({0, 4}, {Int{1}, Int{2}});
  EXPECT_EQ(getElems(m), (std::vector<Int>{1, 2, 0, 0, 0}));
  const std::vector<Lazy<Int>> xs{Lazy<Int>::ready(1), Lazy<Int>::ready(2), failing("third")};
  EXPECT_EQ(getElems(newListArray<MU<Int>>({0, 1}, xs)), (std::vector<Int>{1, 2}));
  std::vector<Int> order;
  const auto g = newGenArray<MU<Int>>({3, 5}, [&order](Int i) { order.push_back(i); return i * 2; });
  // The order matters for generators with side effects: they run once per index, from the lower
  // bound upwards.
  EXPECT_EQ(order, (std::vector<Int>{3, 4, 5}));
  EXPECT_EQ(getElems(g), (std::vector<Int>{6, 8, 10}));
  bool called = false;
  // For an empty range the generator is not called at all.
  EXPECT_EQ(getNumElements(newGenArray<MU<Int>>({1, 0}, [&called](Int) { called = true; return Int{0}; })), 0);
  EXPECT_FALSE(called);
  // Boxed: the rest of the slots hold the placeholder.
  const auto boxed = newListArray<STArray<Int, Int>>({0, 3}, {Int{1}, Int{2}});
  EXPECT_EQ(readArray(boxed, 1).force(), 2);
  EXPECT_EQ(messageOf([&] { readArray(boxed, 3).force(); }), "MArray: undefined array element");
}

TEST(MutableOps, ReadWriteModify) {
  const auto m = newArray<MU<Int>>({1, 3}, Int{5});
  writeArray(m, 3, Int{7});
  EXPECT_EQ(readArray(m, 3), 7);
  EXPECT_EQ(messageOf([&] { readArray(m, 4); }), "Ix{Int}.index: Index (4) out of range ((1,3))");
  // Just index 1 changes, 5 * 3 = 15, and the next line changes index 2, 5 + 1 = 6.
  modifyArray(m, 1, [](Int x) { return x * 3; });
  modifyArrayPrime(m, 2, [](Int x) { return x + 1; });
  EXPECT_EQ(getElems(m), (std::vector<Int>{15, 6, 7}));
  EXPECT_EQ(getAssocs(newArray<MU<Int>>({10, 12}, Int{0})), (std::vector<IxPair>{{10, 0}, {11, 0}, {12, 0}}));
  EXPECT_TRUE(getAssocs(newArray<MU<Int>>({1, 0}, Int{0})).empty());
  EXPECT_TRUE(getElems(newArray<MU<Int>>({1, 0}, Int{0})).empty());
}

TEST(MutableOps, ModifyOnBoxedArraysDefersModifyPrimeDoesNot) {
  auto bad = [](Int) -> Int { platform::error(std::string_view("bad function")); };
  const auto m = newArray<STArray<Int, Int>>({0, 1}, Int{4});
  modifyArray(m, 0, bad);  // stored unevaluated
  EXPECT_EQ(messageOf([&] { readArray(m, 0).force(); }), "bad function");
  // modifyArrayPrime evaluates the new value before storing it, so the failure comes at once and
  // slot 1 still holds 4.
  EXPECT_EQ(messageOf([&] { modifyArrayPrime(m, 1, bad); }), "bad function");
  EXPECT_EQ(readArray(m, 1).force(), 4);
  // Unboxed: both evaluate at once, and the element keeps its value.
  const auto u = newArray<MU<Int>>({0, 0}, Int{4});
  // An unboxed cell has no room for an unevaluated value, so modifyArray has to run the function
  // before it writes.
  EXPECT_EQ(messageOf([&] { modifyArray(u, 0, bad); }), "bad function");
  EXPECT_EQ(readArray(u, 0), 4);
}

TEST(MutableOps, MapArrayAndMapIndices) {
  const auto src = newListArray<MU<Int>>({10, 12}, {Int{1}, Int{2}, Int{3}});
  // The result is a new array with the same bounds and its own element type; src stays as it was.
  const auto doubled = mapArray([](Int x) { return static_cast<double>(x) * 2; }, src);
  EXPECT_EQ(getBounds(doubled), (Bounds<Int>{10, 12}));
  EXPECT_EQ(getElems(doubled), (std::vector<double>{2, 4, 6}));
  EXPECT_EQ(getElems(src), (std::vector<Int>{1, 2, 3}));
  const auto moved = mapIndices(Bounds<Int>{0, 2}, [](Int i) { return i + 10; }, src);
  EXPECT_EQ(getElems(moved), (std::vector<Int>{1, 2, 3}));
  // New index 3 leads to 13, past the upper bound 12. The source index is checked against the
  // bounds of src, which is why they appear in the message.
  EXPECT_EQ(messageOf([&] { mapIndices(Bounds<Int>{0, 3}, [](Int i) { return i + 10; }, src); }),
            "Ix{Int}.index: Index (13) out of range ((10,12))");
}

TEST(MutableOps, TokenFormsInsideAStateThread) {
  // The lambda is generic because runST chooses the type of s. The token is passed to each
  // operation that makes an array, while reads take the array alone.
  const auto sum = platform::runST([](auto s) {
    auto m = newArray<STUArray, Int>(s, Bounds<Int>{0, 9}, Int{1});
    auto b = newArray<STArray, Int>(s, Bounds<Int>{0, 9}, Int{2});
    auto l = newListArray<STUArray, Int>(s, Bounds<Int>{0, 1}, std::vector<Int>{3, 4});
    auto t = thaw<STUArray>(s, listArray<U<Int>>({0, 0}, {Int{5}}));
    Int total = 0;
    for (Int i = 0; i < 10; ++i) total += readArray(m, i) + readArray(b, i).force();
    // The loop gives 10 * (1 + 2) = 30; element 1 of l adds 4 and element 0 of t adds 5, so the
    // sum is 39.
    return total + readArray(l, 1) + readArray(t, 0);
  });
  EXPECT_EQ(sum, 39);
}

}  // namespace
