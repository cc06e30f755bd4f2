#pragma once
// Non-empty folds over a binary tag: `Bifoldable1<P>` with the slots `bifold1(t)` and
// `bifoldMap1(f, g, t)`, combining with the semigroup operation (no neutral value is
// needed, every value holds at least one element). An instance gives `bifoldMap1`;
// `bifold1` is `bifoldMap1` with both functions the identity.
#include <utility>

#include <platform/Data/Kind.hpp>
#include <platform/Data/Semigroup.hpp>

namespace platform {

template <class P>
struct Bifoldable1 {};

template <class P, class Self>
struct Bifoldable1Base {
  static constexpr bool isInstance = true;
  template <class T>
  static auto bifold1(const T& t) {
    return Self::bifoldMap1(identity, identity, t);
  }
};

template <class T>
auto bifold1(const T& t) {
  return Bifoldable1<tagOf2<T>>::bifold1(t);
}
template <class F, class G, class T>
auto bifoldMap1(F&& f, G&& g, const T& t) {
  return Bifoldable1<tagOf2<T>>::bifoldMap1(std::forward<F>(f), std::forward<G>(g), t);
}

}  // namespace platform
