// A monad seen as a functor through liftM.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <platform/Control/Applicative/WrappedMonad.hpp>

using platform::WrappedMonad;

TEST(WrappedMonad, FmapIsLiftM) {
  const WrappedMonad<platform::MaybeTag, int> some{std::optional<int>(4)};
  EXPECT_EQ(platform::fmap([](int x) { return x * 2; }, some).unwrapMonad, std::optional<int>(8));
  const WrappedMonad<platform::MaybeTag, int> none{std::nullopt};
  EXPECT_EQ(platform::fmap([](int x) { return x * 2; }, none).unwrapMonad, std::nullopt);
  const WrappedMonad<platform::VectorTag, int> xs{{1, 2, 3}};
  EXPECT_EQ(platform::fmap([](int x) { return x + 1; }, xs).unwrapMonad, (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(platform::liftM<platform::VectorTag>([](int x) { return -x; }, std::vector<int>{5}), (std::vector<int>{-5}));
}
