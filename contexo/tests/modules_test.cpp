// Each one-include module gives its comonad's names; the five headers are included together.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <contexo/Control/Comonad/Env.hpp>
#include <contexo/Control/Comonad/Identity.hpp>
#include <contexo/Control/Comonad/Store.hpp>
#include <contexo/Control/Comonad/Trans/Identity.hpp>
#include <contexo/Control/Comonad/Traced.hpp>

TEST(Modules, EachGivesItsComonad) {
  auto e = contexo::env(std::string("ab"), 5);
  EXPECT_EQ(contexo::asks([](const std::string& s) { return s.size(); }, e), 2u);
  // The focus of a duplicated value is the original value itself, so its environment is still
  // "ab".
  EXPECT_EQ(contexo::extract(contexo::duplicate(e)).environment, "ab");

  auto s = contexo::store([](int p) { return p * 2; }, 4);
  // The stored position 4 is moved to 5 for this one reading, and the accessor doubles it to 10.
  EXPECT_EQ(contexo::peeks([](int p) { return p + 1; }, s), 10);
  EXPECT_EQ(contexo::lower(s).runIdentity, 8);

  auto t = contexo::traced<std::vector<int>>([](const std::vector<int>& v) { return static_cast<int>(v.size()); });
  // The function gets the value read at the empty vector, which is 0, and builds a vector of 0 + 3
  // elements whose size is then read.
  EXPECT_EQ(contexo::traces([](int n) { return std::vector<int>(static_cast<std::size_t>(n) + 3, 0); }, t), 3);

  const contexo::Identity<int> i{7};
  EXPECT_EQ(contexo::extract(contexo::duplicate(i)).runIdentity, 7);
  // The transformer is filled from a lambda returning the inner Identity, captured by copy.
  // Mapping it with an identity function must leave 7 in focus.
  const contexo::IdentityT<contexo::IdentityTag, int> it{[i] { return i; }};
  EXPECT_EQ(contexo::lower(it).runIdentity, 7);
  EXPECT_EQ(contexo::extract(contexo::cohoist([](const contexo::Identity<int>& x) { return x; }, it)), 7);
}
