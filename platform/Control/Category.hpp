#pragma once
// Categories over arrow tags.
//
// An arrow type constructor of two parameters is a tag with a member alias template
// `apply2<A, B>` (the arrow from A to B). `ArrowOf<K>`, specialised per arrow type, names the
// tag of a concrete arrow (`type`) and its two parameters (`input`, `output`), so that the
// free functions find the instance from their arguments.
//
// `Category<C>`: members `id<A>()` (the identity arrow on A) and `compose(k1, k2)` (`.`:
// k2 first, then k1). Free functions: `idArrow<C, A>()`, `composeArrow(k1, k2)` (`.`),
// `thenArrow(k2, k1)` (`>>>`, left to right: the same arrow as `composeArrow(k1, k2)`).
//
// The instance for plain functions is in Control/Arrow.hpp (`FunctionArrow`).
#include <type_traits>

namespace platform {

template <class K>
struct ArrowOf {};

template <class K>
using arrowOf = typename ArrowOf<std::remove_cvref_t<K>>::type;
template <class K>
using arrowInput = typename ArrowOf<std::remove_cvref_t<K>>::input;
template <class K>
using arrowOutput = typename ArrowOf<std::remove_cvref_t<K>>::output;
// An arrow tag applied to its two parameters.
template <class C, class A, class B>
using ArrowApply2 = typename C::template apply2<A, B>;

template <class C>
struct Category {};

template <class C, class Self>
struct CategoryBase {
  static constexpr bool isInstance = true;
};

template <class C>
concept CategoryInstance = requires { requires Category<C>::isInstance; };

template <class C, class A>
auto idArrow() {
  return Category<C>::template id<A>();
}
// `k1 . k2`: k2 first, then k1.
template <class K1, class K2>
auto composeArrow(const K1& k1, const K2& k2) {
  return Category<arrowOf<K1>>::compose(k1, k2);
}
// `k2 >>> k1`: k2 first, then k1.
template <class K2, class K1>
auto thenArrow(const K2& k2, const K1& k1) {
  return Category<arrowOf<K1>>::compose(k1, k2);
}

}  // namespace platform
