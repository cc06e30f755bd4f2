// The zipping wrapper's capabilities and the crosswalk classes.
#include <string>
#include <vector>

#include <zipwise/Data/Crosswalk.hpp>
#include <zipwise/Data/Zip.hpp>

#include "support.hpp"

namespace zipwise::test {
namespace {

using S = std::string;
using VS = std::vector<S>;

TEST(Zippy, SemigroupMonoidApplicative) {
  using Z = Zippy<VS>;
  // Positions are paired and their strings appended: "a" and "c" give "ac", while "b" has no
  // partner and is dropped.
  EXPECT_EQ(platform::Semigroup<Z>::sappend(Z{{"a", "b"}}, Z{{"c"}}).getZippy, VS{"ac"});
  using ZM = Zippy<std::optional<std::vector<int>>>;
  EXPECT_EQ(platform::Semigroup<ZM>::sappend(ZM{std::vector<int>{1}}, ZM{std::nullopt}).getZippy, std::nullopt);
  // mempty over lists is endless; mconcat of one list keeps its length.
  using ZL = Zippy<List<S>>;
  // take(3) has to come before toVector, which would otherwise walk an endless list and not
  // return.
  EXPECT_EQ(platform::Monoid<ZL>::mempty().getZippy.take(3).toVector(), (VS{"", "", ""}));
  // An identity for zipping must be at least as long as the other side. A finite mempty combined
  // with this list could cut off "x" or "y".
  auto one = platform::Monoid<ZL>::mconcat({ZL{list<S>({"x", "y"})}});
  EXPECT_EQ(one.getZippy.toVector(), (VS{"x", "y"}));
  // pure is repeat: a finite list of functions applied to an endless one.
  using Fn = std::function<int(int)>;
  auto fs = Zippy<List<Fn>>{list<Fn>({[](int x) { return x + 1; }, [](int x) { return x * 10; }})};
  // The length comes from the finite side, fs. The repeated 1 meets both functions, giving 1 + 1 =
  // 2 and 1 * 10 = 10.
  auto applied = platform::Applicative<ZippyTag<platform::ListTag>>::ap(fs, platform::Applicative<ZippyTag<platform::ListTag>>::pure(1));
  EXPECT_EQ(applied.getZippy.toVector(), (std::vector<int>{2, 10}));
  EXPECT_EQ(platform::Applicative<ZippyTag<platform::MaybeTag>>::pure(5).getZippy, std::optional<int>(5));
  // <* and *> keep the positions both have.
  Zippy<std::vector<int>> a{{1, 2, 3}};
  Zippy<std::vector<char>> b{{'a'}};
  // Only position 0 exists in both vectors, so a loses its 2 and 3 even though its own values are
  // the ones kept.
  EXPECT_EQ(zippyThenL(a, b).getZippy, std::vector<int>{1});
  EXPECT_EQ(zippyThenR(a, b).getZippy, std::vector<char>{'a'});
}

TEST(Zippy, TextFormAndComparison) {
  Zippy<std::vector<int>> z{{1, 2}};
  EXPECT_EQ(platform::show(z), U"Zippy {getZippy = [1,2]}");
  platform::String out;
  // Precedence 11 stands for a function argument, where the record text needs brackets; 10 is the
  // highest level here that leaves them out. Clearing out in between keeps the first text from the
  // second comparison.
  platform::Show<decltype(z)>::showsPrec(11, z, out);
  EXPECT_EQ(out, U"(Zippy {getZippy = [1,2]})");
  out.clear();
  platform::Show<decltype(z)>::showsPrec(10, z, out);
  EXPECT_EQ(out, U"Zippy {getZippy = [1,2]}");
  EXPECT_EQ(platform::read<decltype(z)>(U" Zippy { getZippy = [1,2] } "), z);
  // Reading follows the same idea: at precedence 12 the bare text has no parse, while brackets
  // make the same text acceptable.
  EXPECT_TRUE(platform::readsPrec<decltype(z)>(12, U"Zippy {getZippy = [1,2]}").empty());
  EXPECT_FALSE(platform::readsPrec<decltype(z)>(12, U"(Zippy {getZippy = [1,2]})").empty());
  EXPECT_LT(z, (Zippy<std::vector<int>>{{1, 3}}));
}

TEST(Crosswalk, TransposesAndKeepsContext) {
  using VV = std::vector<std::vector<int>>;
  // Result k collects element k of each row that has one, in row order. Here position 0 gives {1,
  // 3}, and position 1 gives {2} because the second row has ended; no filler is added. The next
  // check puts the short row first.
  EXPECT_EQ(zipwise::sequenceL<platform::VectorTag>(VV{{1, 2}, {3}}), (VV{{1, 3}, {2}}));
  EXPECT_EQ(zipwise::sequenceL<platform::VectorTag>(VV{{1}, {2, 3}}), (VV{{1, 2}, {3}}));
  auto overList = zipwise::sequenceL<platform::VectorTag>(list<std::vector<int>>({{1, 2}, {3}}));
  ASSERT_EQ(overList.size(), 2u);
  EXPECT_EQ(overList[0].toVector(), (std::vector<int>{1, 3}));
  auto overSeq = zipwise::sequenceL<platform::VectorTag>(platform::Seq<std::vector<int>>::fromList({{1}, {2, 3}}));
  EXPECT_EQ(overSeq[1].toVector(), (std::vector<int>{3}));
  // Empty inputs give nil whatever the function.
  auto boom = [](int) -> std::vector<int> { platform::error("not called"); };
  // boom throws if it is ever called, so these checks show both that the result is empty and that
  // the function is not reached. The last input holds only a left part, which is not passed to the
  // function.
  EXPECT_TRUE(zipwise::crosswalk<platform::VectorTag>(boom, std::vector<int>{}).empty());
  EXPECT_TRUE(zipwise::crosswalk<platform::VectorTag>(boom, std::optional<int>()).empty());
  EXPECT_TRUE(zipwise::crosswalk<platform::VectorTag>(boom, These<char, int>::mkThis('a')).empty());
  // Pairs and These keep their left part in every result.
  auto dup = [](int x) { return std::vector<int>{x, x + 1}; };
  // dup(5) yields {5, 6}, and 'k' is repeated beside each of them, so the result has the length of
  // dup's output.
  EXPECT_EQ(zipwise::crosswalk<platform::VectorTag>(dup, std::pair<char, int>('k', 5)),
            (std::vector<std::pair<char, int>>{{'k', 5}, {'k', 6}}));
  auto th = zipwise::crosswalk<platform::VectorTag>(dup, These<char, int>('k', 5));
  EXPECT_EQ(th, (std::vector<These<char, int>>{These<char, int>('k', 5), These<char, int>('k', 6)}));
}

TEST(Bicrosswalk, EitherAndThese) {
  auto f = [](int) { return std::vector<int>{1, 2}; };
  auto g = [](char) { return std::vector<int>{3}; };
  using T = These<int, int>;
  // The outputs {1, 2} and {3} are aligned, not zipped: position 0 has both sides, and position 1
  // has only the left, so it becomes a This rather than being dropped.
  EXPECT_EQ(zipwise::bicrosswalk<platform::VectorTag>(f, g, These<int, char>(0, 'c')),
            (std::vector<T>{T(1, 3), T::mkThis(2)}));
  EXPECT_EQ(zipwise::bicrosswalk<platform::VectorTag>(f, g, These<int, char>::mkThis(0)),
            (std::vector<T>{T::mkThis(1), T::mkThis(2)}));
  using E = platform::Either<int, char>;
  // The side of the Either is kept for each element: a Left of {7, 8} becomes a Left 7 and a Left
  // 8.
  auto ls = zipwise::bisequenceL<platform::VectorTag>(platform::Either<std::vector<int>, std::vector<char>>::left({7, 8}));
  EXPECT_EQ(ls, (std::vector<E>{E::left(7), E::left(8)}));
}

}  // namespace
}  // namespace zipwise::test

namespace zipwise::test {
namespace {

// Over result kinds whose alignment does not look at the rest of the fold, an endless list
// crosswalks on demand; any finite prefix agrees with the finite fold over that prefix.
TEST(Crosswalk, EndlessListsOnDemand) {
  using platform::Int;
  const List<Int> naturals = List<Int>::iterate([](const Int& i) { return i + 1; }, 0);
  Int calls = 0;
  // The counter is captured by reference and changes when cells are forced, not when crosswalk
  // returns. It must therefore outlive viaIdentity.
  auto viaIdentity = zipwise::crosswalk<platform::IdentityTag>([&calls](const Int& x) {
    ++calls;
    return platform::Identity<Int>{x * 2};
  }, naturals);
  // Zero calls here shows that building the result forces no element. Taking four then costs
  // exactly four calls, so the prefix does not compute a fifth.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(viaIdentity.runIdentity.take(4).toVector(), (std::vector<Int>{0, 2, 4, 6}));
  EXPECT_EQ(calls, 4);

  using Fn = std::function<Int(Int)>;
  // The result is one function returning a list. Its argument reaches every element's function, so
  // 100 gives 100 + 0, 100 + 1, 100 + 2.
  auto viaFunction = zipwise::crosswalk<platform::FunctionTag<Int>>([](const Int& x) { return Fn([x](Int r) { return x + r; }); },
                                                                    naturals);
  EXPECT_EQ(viaFunction(100).take(3).toVector(), (std::vector<Int>{100, 101, 102}));

  auto viaTagged = zipwise::crosswalk<labelo::TaggedTag<char>>([](const Int& x) { return labelo::Tagged<char, Int>{-x}; },
                                                               naturals);
  EXPECT_EQ(viaTagged.unTagged.drop(5).head(), -5);
  // A Proxy carries no value, so only its type can be checked; returning at all shows that the
  // endless input was not walked to its end.
  auto viaProxy = zipwise::crosswalk<platform::ProxyTag>([](const Int&) { return platform::Proxy<Int>{}; }, naturals);
  EXPECT_TRUE((std::is_same_v<decltype(viaProxy), platform::Proxy<List<Int>>>));

  // Finite input: the same as the right fold gives, also for kinds walked to the end.
  const List<Int> three = list<Int>({1, 2, 3});
  EXPECT_EQ(zipwise::crosswalk<platform::IdentityTag>([](const Int& x) { return platform::Identity<Int>{x}; }, three)
                .runIdentity.toVector(),
            (std::vector<Int>{1, 2, 3}));
  // Each x becomes x copies of itself: {1}, {2, 2}, {3, 3, 3}. Row 0 takes from all three, and row
  // 2 only from the last. The input is finite because this kind is walked to the end.
  auto rows = zipwise::crosswalk<platform::VectorTag>(
      [](const Int& x) { return std::vector<Int>(static_cast<std::size_t>(x), x); }, three);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].toVector(), (std::vector<Int>{1, 2, 3}));
  EXPECT_EQ(rows[2].toVector(), (std::vector<Int>{3}));
}

TEST(ZipListIndexed, CountsFromZeroAsLists) {
  using platform::Int;
  using Z = platform::ZipList<Int>;
  using TI = These<Int, Int>;
  // Aligning keeps the longer length: index 0 pairs 10 with 1, and index 1 has only 20, hence a
  // This.
  auto ia = zipwise::ialignWith([](const Int& i, const TI& t) { return std::pair(i, t); }, Z{{10, 20}, std::nullopt},
                                Z{{1}, std::nullopt});
  EXPECT_EQ(ia.getZipList, (std::vector<std::pair<Int, TI>>{{0, TI(10, 1)}, {1, TI::mkThis(20)}}));
  EXPECT_FALSE(ia.isEndless());
  std::vector<Int> seen;
  // Recording the indices shows that the function runs once per complete pair, in order from 0;
  // the unmatched 6 and 7 never reach it.
  auto iz = zipwise::izipWith([&seen](const Int& i, const Int& a, const Int& b) {
    seen.push_back(i);
    return a + b;
  }, Z{{1, 2}, std::nullopt}, Z{{4, 5, 6, 7}, std::nullopt});
  EXPECT_EQ(iz.getZipList, (std::vector<Int>{5, 7}));
  EXPECT_EQ(seen, (std::vector<Int>{0, 1}));
  // An endless side zipped with a finite one is finite.
  auto withEndless = zipwise::izipWith([](const Int& i, const Int& a, const Int& b) { return i * 100 + a + b; },
                                       Z{{1, 2}, std::nullopt}, zipwise::repeat<platform::ZipListTag>(Int{0}));
  EXPECT_EQ(withEndless.getZipList, (std::vector<Int>{1, 102}));
  // An endless result cannot hold values that vary with the index.
  const Z endless = zipwise::repeat<platform::ZipListTag>(Int{1});
  // Aligning with an empty side leaves the result endless, so the call must throw. ADD_FAILURE
  // runs only if it returns, and comparing the message keeps a different ErrorCall from passing.
  try {
    zipwise::ialignWith([](const Int& i, const TI&) { return i; }, endless, Z{});
    ADD_FAILURE() << "no error";
  } catch (const platform::ErrorCall& e) {
    EXPECT_EQ(platform::toUtf8(e.message()), "imap: endless ZipList");
  }
}

}  // namespace
}  // namespace zipwise::test
