#include <gtest/gtest.h>

#include <faultline/Control/Monad/Catch.hpp>

namespace {
using namespace faultline;
TEST(Smoke, Compiles) {
  CallStack cs;
  auto io = generalBracket(cs, []() { return 1; }, [](int, const ExitCase<int>&) { return []() { return 2; }; },
                           [](int r) { return [r]() { return r + 1; }; });
  auto p = io.run();
  EXPECT_EQ(p.first, 2);
  EXPECT_EQ(p.second, 2);
}
}  // namespace
