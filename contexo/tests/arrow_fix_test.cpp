// Comonad fixed points and the arrow classes: plain functions and co-Kleisli arrows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <contexo/Control/Comonad.hpp>
#include <contexo/Control/Comonad/Trans/Store.hpp>
#include <platform/Control/Arrow.hpp>
#include <platform/Data/Lazy/Knot.hpp>

using platform::Identity;
using platform::IdentityTag;
using platform::Lazy;
using platform::NonEmpty;
using platform::NonEmptyTag;

TEST(ComonadFix, CfixOverIdentityOfAConstantFunction) {
  auto r = contexo::cfix<IdentityTag, int>([](const Identity<Lazy<int>>&) { return 7; });
  EXPECT_EQ(r.runIdentity.force(), 7);
  contexo::FixFn<IdentityTag, int> seven = [](const Identity<Lazy<int>>&) { return 7; };
  EXPECT_EQ(contexo::wfix(Identity<contexo::FixFn<IdentityTag, int>>{seven}), 7);
}
