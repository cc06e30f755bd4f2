// The environment, store and traced capabilities, answered directly and through layers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <contexo/Control/Comonad/Env/Class.hpp>
#include <contexo/Control/Comonad/Store/Class.hpp>
#include <contexo/Control/Comonad/Traced/Class.hpp>

using platform::Identity;
using platform::IdentityT;
using S = std::string;

namespace {
using St = contexo::Store<int, int>;
// The accessor squares whatever position it is given, so squares(4) reads 16 at its own position
// and 9 when peeked at 3.
St squares(int at) {
  return contexo::store([](int s) { return s * s; }, at);
}
template <class W, class A>
IdentityT<W, A> wrap(platform::Apply<W, A> w) {
  // IdentityT is built from a nullary callable, and the capture is by copy because w is a
  // parameter that is gone once wrap returns.
  return IdentityT<W, A>{[w] { return w; }};
}
}  // namespace

TEST(ComonadEnv, DirectAndLifted) {
  const std::pair<S, int> p{"abc", 1};
  EXPECT_EQ(contexo::ask(p), "abc");
  EXPECT_EQ(contexo::asks([](const S& e) { return e.size(); }, p), 3u);
  EXPECT_EQ(contexo::ask(platform::Arg<S, int>{"key", 1}), "key");
  // A store over the pair comonad: the pair's first component whatever the position.
  using PT = platform::PairTag<S>;
  // The environment sits beside the accessor in the inner pair, and the position 42 sits outside
  // it, so ask has to look through the store layer.
  const contexo::StoreT<int, PT, int> st{{"env", [](int s) { return s; }}, 42};
  EXPECT_EQ(contexo::ask(st), "env");
  EXPECT_EQ(contexo::ask(wrap<PT, int>(p)), "abc");
  const contexo::TracedT<S, PT, int> tr{{"tenv", [](const S& m) { return static_cast<int>(m.size()); }}};
  EXPECT_EQ(contexo::ask(tr), "tenv");
}

TEST(ComonadStore, DefaultsThroughIdentityT) {
  using SW = contexo::StoreTTag<int, platform::IdentityTag>;
  auto w = wrap<SW, int>(squares(4));
  EXPECT_EQ(contexo::pos(w), 4);
  EXPECT_EQ(contexo::peek(3, w), 9);
  // The function is applied to the current position first, 4 + 1 = 5, and the accessor then reads
  // 25.
  EXPECT_EQ(contexo::peeks([](int s) { return s + 1; }, w), 25);
  EXPECT_EQ(contexo::pos(contexo::seek(9, w)), 9);
  EXPECT_EQ(contexo::pos(contexo::seeks([](int s) { return s + 1; }, w)), 5);
  // Each candidate position, 3 and 5, is read through the accessor, and the results stay in the
  // vector that supplied the positions.
  EXPECT_EQ(contexo::experiment([](int s) { return std::vector<int>{s - 1, s + 1}; }, w), (std::vector<int>{9, 25}));
  EXPECT_EQ(contexo::lowerPos(w), contexo::pos(squares(4)));
  EXPECT_EQ(contexo::lowerPeek(6, w), contexo::peek(6, squares(4)));
}

TEST(ComonadStore, EnvTOverStoreKeepsTheEnvironment) {
  using SW = contexo::StoreTTag<int, platform::IdentityTag>;
  const contexo::EnvT<S, SW, int> w{"e", squares(2)};
  EXPECT_EQ(contexo::pos(w), 2);
  // Seeking acts on the store inside EnvT and returns a new value: the position becomes 7, the
  // focus 49, and the environment is untouched.
  auto moved = contexo::seek(7, w);
  EXPECT_EQ(moved.environment, "e");
  EXPECT_EQ(contexo::pos(moved), 7);
  EXPECT_EQ(contexo::extract(moved), 49);
  EXPECT_EQ(contexo::ask(moved), "e");
}

TEST(ComonadTraced, DirectAndLifted) {
  const std::function<int(S)> f = [](S m) { return static_cast<int>(m.size()); };
  EXPECT_EQ(contexo::trace(S("abc"), f), 3);
  // The move is computed from the value in focus: f "" is 0, so the move is "xx".
  EXPECT_EQ(contexo::traces([](int v) { return S(static_cast<std::size_t>(v) + 2, 'x'); }, f), 2);
  auto t = contexo::traced<S>(f);
  using TW = contexo::TracedTTag<S, platform::IdentityTag>;
  EXPECT_EQ(contexo::trace(S("ab"), wrap<TW, int>(t)), contexo::trace(S("ab"), t));
  const contexo::EnvT<int, TW, int> e{0, t};
  EXPECT_EQ(contexo::trace(S("abcd"), e), 4);
  using FT = platform::FunctionTag<S>;
  // The inner function takes the move and returns an accessor, so the trace below supplies "abc"
  // and then reads position 10: 10 + 3 = 13.
  const contexo::StoreT<int, FT, int> st{std::function<std::function<int(int)>(S)>([](S m) {
                                           return std::function<int(int)>([m](int s) { return s + static_cast<int>(m.size()); });
                                         }),
                                         10};
  EXPECT_EQ(contexo::trace(S("abc"), st), 13);
}
