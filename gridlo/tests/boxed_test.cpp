// Boxed arrays (elements stored unevaluated, the placeholder element), the class defaults
// for implementations outside the library, the boxed state-thread builders and runners.
#include "array_support.hpp"

#include <gridlo/Data/Array.hpp>
#include <gridlo/Data/Array/IO.hpp>
#include <gridlo/Data/Array/ST.hpp>

using namespace gridlo;
using gridlo_test::messageOf;
using gridlo_test::Pos;
using gridlo_test::PosConfig;

namespace {

// A mutable array that gives only what the defaults need and records every write.
struct Recorder {
  Bounds<Int> b;
  Int n;
  // Held by shared_ptr, so copies of a Recorder see the same slots and unsafeWrite can change them
  // through a const reference.
  std::shared_ptr<std::vector<Lazy<int>>> slots;
  // Offsets in the order they were written, repeats included.
  std::shared_ptr<std::vector<Int>> writes;
};
// An immutable array that gives only the four slots without defaults.
struct Plain {
  Bounds<Int> b;
  Int n;
  std::vector<Lazy<int>> slots;
};

}  // namespace

template <>
struct gridlo::MArray<Recorder> : MArrayDefaults<Recorder, MArray<Recorder>> {
  using Index = Int;
  using Elem = int;
  static constexpr bool boxed = true;
  static Bounds<Int> getBounds(const Recorder& r) { return r.b; }
  static Int getNumElements(const Recorder& r) { return r.n; }
  static Recorder unsafeNewArray_(const Bounds<Int>& b) {
    // Clamped because a negative size converted to size_t would ask for a huge vector.
    const Int n = std::max<Int>(Ix<Int>::rangeSize(b), 0);
    // Slots start as a ready 0, not as the placeholder, so an undefined-element failure shows that
    // the default newArray_ wrote the placeholder itself.
    return Recorder{b, n, std::make_shared<std::vector<Lazy<int>>>(static_cast<std::size_t>(n), Lazy<int>::ready(0)),
                    std::make_shared<std::vector<Int>>()};
  }
  static Lazy<int> unsafeRead(const Recorder& r, Int k) { return (*r.slots)[static_cast<std::size_t>(k)]; }
  template <class X>
  static void unsafeWrite(const Recorder& r, Int k, const X& x) {
    r.writes->push_back(k);
    (*r.slots)[static_cast<std::size_t>(k)] = detail::delayElem<int>(x);
  }
};

template <>
struct gridlo::IArray<Plain> : IArrayDefaults<Plain, IArray<Plain>> {
  using Index = Int;
  using Elem = int;
  static constexpr bool boxed = true;
  static Bounds<Int> bounds(const Plain& p) { return p.b; }
  static Int numElements(const Plain& p) { return p.n; }
  template <class R>
  static Plain unsafeArray(const Bounds<Int>& b, R&& pairs) {
    const Int n = Ix<Int>::rangeSize(b);
    // Offsets that no pair names keep the placeholder and fail only when forced.
    Plain p{b, n, std::vector<Lazy<int>>(static_cast<std::size_t>(n), Lazy<int>(arrEleBottom))};
    // Pairs are applied in order without a check of k, so the last pair for an offset wins and the
    // caller must keep k within 0 .. n-1.
    for (auto&& [k, v] : pairs) p.slots[static_cast<std::size_t>(k)] = detail::delayElem<int>(v);
    return p;
  }
  static Lazy<int> unsafeAt(const Plain& p, Int k) { return p.slots[static_cast<std::size_t>(k)]; }
};

namespace {

TEST(ClassDefaults, NewArrayWritesEveryOffsetInOrder) {
  const Recorder r = MArray<Recorder>::newArray({0, 2}, 7);
  EXPECT_EQ(*r.writes, (std::vector<Int>{0, 1, 2}));
  EXPECT_EQ(readArray(r, 2).force(), 7);
  // Bounds 5 .. 4 are empty, so the default fill must not write at all.
  EXPECT_TRUE(MArray<Recorder>::newArray({5, 4}, 7).writes->empty());
  const Recorder bottom = MArray<Recorder>::newArray_({0, 1});
  EXPECT_EQ(messageOf([&] { readArray(bottom, 0).force(); }), "MArray: undefined array element");
}

TEST(ClassDefaults, ReplaceAndAccumThroughTheBoxedScratchArray) {
  const Plain p = listArray<Plain>({0, 2}, {1, 2, 3});
  // Offset 1 is named twice: 10 is stored first, then replaced by 20, while the source p keeps its
  // 2.
  const Plain replaced = update(p, {std::pair<Int, int>{1, 10}, {1, 20}});
  EXPECT_EQ(at(replaced, 1).force(), 20);
  EXPECT_EQ(at(p, 1).force(), 2);
  int calls = 0;
  // Counting the calls shows when the combining function runs, not just what it returns.
  auto f = [&calls](int old, int v) { ++calls; return old * 10 + v; };
  const Plain acc = accum(f, p, {std::pair<Int, int>{0, 1}, {0, 2}});
  // With boxed elements accum only builds delayed applications, so nothing has been combined yet.
  EXPECT_EQ(calls, 0);
  // Forcing runs both steps in list order: 1 * 10 + 1 = 11, then 11 * 10 + 2 = 112. The opposite
  // order would give 121.
  EXPECT_EQ(at(acc, 0).force(), 112);
  EXPECT_EQ(calls, 2);
  const Plain fresh = accumArray<Plain>(f, 0, {0, 1}, {std::pair<Int, int>{1, 4}});
  // Starts from the initial value 0: 0 * 10 + 4 = 4. Offset 0 has no pair and stays 0.
  EXPECT_EQ(at(fresh, 1).force(), 4);
  EXPECT_EQ(at(fresh, 0).force(), 0);
}

TEST(Boxed, CreationRefusesANegativeSizeWithoutARecord) {
  // Makes the index class report size -1 for bounds that really span four positions; the scope
  // object must live until the creation has run.
  PosConfig::Scope negative(0, -1);
  const auto boxedCreation = gridlo_test::catchError([] { MArray<STArray<Pos, int>>::newArray_({Pos{0}, Pos{3}}); });
  EXPECT_EQ(platform::toUtf8(boxedCreation.message()), "Negative range size");
  // Unlike the failure of safeRangeSize, which carries one call-site entry, this one has an empty
  // call stack.
  EXPECT_TRUE(boxedCreation.callStack().entries().empty());
}

TEST(Boxed, ElementsAreStoredUnevaluated) {
  const auto m = newArray_<STArray<Int, int>>({1, 10});
  EXPECT_EQ(getBounds(m), (Bounds<Int>{1, 10}));
  EXPECT_EQ(getNumElements(m), 10);
  const Lazy<int> read = readArray(m, 1);  // reading the placeholder succeeds
  EXPECT_EQ(messageOf([&] { read.force(); }), "MArray: undefined array element");
  // Storing a delayed computation does not run it; its error appears only when the element read
  // back is forced.
  writeArray(m, 2, Lazy<int>::delay([]() -> int { platform::error(std::string_view("later")); }));
  const Lazy<int> stored = readArray(m, 2);
  EXPECT_EQ(messageOf([&] { stored.force(); }), "later");
  EXPECT_EQ(getNumElements(newArray_<STArray<Int, int>>({3, 2})), 0);
}

TEST(Boxed, StateThreadBuilders) {
  // Two values for four slots: offsets 0 and 1 are filled, while 2 and 3 keep the placeholder.
  const auto l = listArrayST(Bounds<Int>{0, 3}, std::vector<int>{1, 2});
  EXPECT_EQ(l.unsafeRead(1).force(), 2);
  EXPECT_EQ(messageOf([&] { l.unsafeRead(2).force(); }), "MArray: undefined array element");
  EXPECT_EQ(messageOf([&] { l.unsafeRead(3).force(); }), "MArray: undefined array element");
  const auto u = listUArrayST<RealWorld>(Bounds<Int>{0, 3}, std::vector<Int>{1, 2});
  // Unboxed cells cannot hold a placeholder, so the two slots without a value read as 0 here.
  EXPECT_EQ(getElems(u), (std::vector<Int>{1, 2, 0, 0}));
  const auto acc = unsafeAccumArrayST<int>([](int x, int y) { return x + y; }, 5, Bounds<Int>{0, 1},
                                           std::vector<std::pair<Int, int>>{{1, 1}, {1, 2}});
  // Both pairs hit offset 1, starting from 5: 5 + 1 + 2 = 8.
  EXPECT_EQ(acc.unsafeRead(1).force(), 8);
  const auto src = listArray<Array<Int, int>>({0, 1}, {1, 2});
  const auto rep = unsafeReplaceST(src, std::vector<std::pair<Int, int>>{{0, 9}});
  EXPECT_EQ(rep.unsafeRead(0).force(), 9);
  // The replacement works on a copy, so the source still holds 1.
  EXPECT_EQ(at(src, 0).force(), 1);
}

// Needs no body: it is named only inside decltype, to recover the state type S from a token.
template <class S>
S stateOf(platform::STToken<S>);

TEST(Boxed, RunSTArraySharesTheBlock) {
  const auto a = runSTArray([](auto s) {
    auto m = newArray<STArray, Int>(s, Bounds<Int>{0, 2}, Int{1});
    writeArray(m, 2, Int{3});
    return m;
  });
  EXPECT_EQ(at(a, 2).force(), 3);
  // Lazy state threads use the same arrays.
  const Int v = platform::runLazyST([](auto s) {
    auto m = newArray<STArray, Int>(s, Bounds<Int>{0, 0}, Int{1});
    writeArray(m, 0, Int{6});
    using S = decltype(stateOf(s));
    // Captures m by value, because the returned computation runs after this lambda has ended and a
    // reference would dangle.
    return platform::LazyST<S, Int>([m] { return readArray(m, 0).force(); });
  });
  EXPECT_EQ(v, 6);
}

TEST(Boxed, IOArrayConversions) {
  const auto m = newArray<IOArray<Int, int>>({0, 1}, 1);
  // Both results are taken before the write to m, which tells them apart: the copy keeps 1, the
  // shared one shows 2.
  const auto copy = freezeIOArray(m);
  const auto shared = unsafeFreezeIOArray(m);
  writeArray(m, 0, 2);
  EXPECT_EQ(at(copy, 0).force(), 1);
  EXPECT_EQ(at(shared, 0).force(), 2);
  const auto src = listArray<Array<Int, int>>({0, 1}, {5, 6});
  const auto t = thawIOArray(src);
  writeArray(t, 0, 9);
  EXPECT_EQ(at(src, 0).force(), 5);
  // Shares the block with src, so the write below changes an array declared const from 5 to 9. The
  // copying thaw has to be checked first, while src still holds 5.
  const auto ut = unsafeThawIOArray(src);
  writeArray(ut, 0, 9);
  EXPECT_EQ(at(src, 0).force(), 9);
  EXPECT_TRUE(m == m);
  EXPECT_FALSE(m == t);
  EXPECT_EQ(getElems(thaw<IOArray<Int, int>>(src)).size(), 2u);
}

}  // namespace
