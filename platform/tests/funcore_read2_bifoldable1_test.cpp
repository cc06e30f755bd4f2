// The lifted reader over a binary tag and the non-empty binary folds: the defaults built
// on an instance's one operation, with the element readers and functions handed in.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include <platform/Data/Bifoldable1.hpp>
#include <platform/Data/Classes.hpp>
#include <platform/Data/Either.hpp>

using namespace platform;

// Test instances for Either: "L a" and "R b", given only through liftReadPrec2; and the
// one-element fold.
template <>
struct platform::Read2<Either2Tag> : Read2Defaults<Either2Tag> {
  template <class A, class B>
  static ReadPrec<Either<A, B>> liftReadPrec2(const ReadPrec<A>& rp1, const ReadPrec<std::vector<A>>&,
                                              const ReadPrec<B>& rp2, const ReadPrec<std::vector<B>>&) {
    return readprec::alt(readprec::constructor("L", [](const A& a) { return Either<A, B>::left(a); }, rp1),
                         readprec::constructor("R", [](const B& b) { return Either<A, B>::right(b); }, rp2));
  }
};
template <>
struct platform::Bifoldable1<Either2Tag> : Bifoldable1Base<Either2Tag, Bifoldable1<Either2Tag>> {
  template <class F, class G, class A, class B>
  static auto bifoldMap1(F&& f, G&& g, const Either<A, B>& e) {
    return e.isLeft() ? f(e.leftValue()) : g(e.rightValue());
  }
};

TEST(Read2, DefaultsGoThroughTheInstanceReader) {
  static_assert(std::is_same_v<Apply2<Either2Tag, Int, bool>, Either<Int, bool>>);
  auto rs = [](int d, std::u32string_view s) { return Read<Int>::readsPrec(d, s); };
  auto rl = [](std::u32string_view s) { return Read<Int>::readList(s); };
  auto one = Read2<Either2Tag>::liftReadsPrec2<Int, Int>(rs, rl, rs, rl, 0, U"R 5 tail");
  ASSERT_EQ(one.size(), 1u);
  EXPECT_TRUE(one[0].first.isRight());
  EXPECT_EQ(one[0].first.rightValue(), 5);
  EXPECT_EQ(one[0].second, U" tail");
  // Above precedence 10 the bare form gives nothing, the parenthesised one reads.
  EXPECT_TRUE((Read2<Either2Tag>::liftReadsPrec2<Int, Int>(rs, rl, rs, rl, 11, U"L 1").empty()));
  EXPECT_EQ((Read2<Either2Tag>::liftReadsPrec2<Int, Int>(rs, rl, rs, rl, 11, U"(L 1)").size()), 1u);
  auto list = Read2<Either2Tag>::liftReadList2<Int, Int>(rs, rl, rs, rl, U"[L 1,R 2]");
  ASSERT_EQ(list.size(), 1u);
  ASSERT_EQ(list[0].first.size(), 2u);
  EXPECT_TRUE(list[0].first[0].isLeft());
  EXPECT_EQ(list[0].first[1].rightValue(), 2);
  auto prec = liftReadPrec2<Either2Tag>(Read<Int>::readPrec(), Read<std::vector<Int>>::readPrec(), Read<Int>::readPrec(),
                                        Read<std::vector<Int>>::readPrec());
  EXPECT_EQ(readprec::readPrecToS(prec, 0, U"L 3").size(), 1u);
}

TEST(Bifoldable1, FoldOneIsTheMapWithIdentities) {
  using E = Either<std::string, std::string>;
  EXPECT_EQ(bifold1(E::left("a")), "a");
  EXPECT_EQ(bifoldMap1([](const std::string& s) { return s + "!"; }, [](const std::string& s) { return s + "?"; },
                       E::right("b")),
            "b?");
}
