#pragma once
// The encoding of type constructors used by every class over a type constructor (functor,
// foldable, traversable, monad, …).
//
// A type constructor is a tag type with a member alias template `apply`: `VectorTag::apply<A>`
// is `std::vector<A>`. `TagOf<T>` goes the other way: specialised for a container type it
// names the tag (`type`) and the element (`elem`), so that free functions such as `fmap` or
// `traverse` deduce the class instance from their argument. A constructor of several
// parameters is curried: the tag fixes every parameter but the last (`PairTag<X>` for
// `std::pair<X, A>`).
#include <type_traits>
#include <utility>

namespace platform {

template <class T>
struct TagOf {};

template <class F, class A>
using Apply = typename F::template apply<A>;

template <class T>
using tagOf = typename TagOf<std::remove_cvref_t<T>>::type;
template <class T>
using elemOf = typename TagOf<std::remove_cvref_t<T>>::elem;

template <class T>
concept HasTag = requires { typename TagOf<std::remove_cvref_t<T>>::type; };

// The result type of a call, decayed: the element type a mapped function produces.
template <class Fn, class... A>
using ResultOf = std::remove_cvref_t<std::invoke_result_t<Fn, A...>>;

namespace detail {
// Marks the class defaults: an instance that declares an operation hides the default of the
// same name, so a call that passes this marker reaches the default only when the instance
// left the operation out. That is how a default learns whether its partner operation was
// given (mutually defined operations), and how a missing pair is caught at compile time.
struct DefaultSlot {};
template <class...>
inline constexpr bool alwaysFalse = false;
}  // namespace detail

// The identity function object, for traversals that sequence and folds that collect.
struct IdentityFn {
  template <class A>
  constexpr A&& operator()(A&& a) const noexcept {
    return std::forward<A>(a);
  }
};
inline constexpr IdentityFn identity{};

}  // namespace platform

// ---- Tags of the standard types ----
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <platform/Data/Either.hpp>

namespace platform {

struct VectorTag {
  template <class A>
  using apply = std::vector<A>;
};
struct MaybeTag {
  template <class A>
  using apply = std::optional<A>;
};
// The writer-like pair functor: the first component is fixed.
template <class X>
struct PairTag {
  template <class A>
  using apply = std::pair<X, A>;
};
// Functions from a fixed argument type (the reader functor), held as std::function.
template <class R>
struct FunctionTag {
  template <class A>
  using apply = std::function<A(R)>;
};
template <class K>
struct MapTag {
  template <class A>
  using apply = std::map<K, A>;
};
// Sets are foldable only; the tag names the constructor for that class.
struct SetTag {
  template <class A>
  using apply = std::set<A>;
};

// Either over a fixed Left type: the functor maps the Right value.
template <class L>
struct EitherTag {
  template <class A>
  using apply = Either<L, A>;
};
template <class L, class R>
struct TagOf<Either<L, R>> {
  using type = EitherTag<L>;
  using elem = R;
};
template <class A, class Al>
struct TagOf<std::vector<A, Al>> {
  using type = VectorTag;
  using elem = A;
};
template <class A>
struct TagOf<std::optional<A>> {
  using type = MaybeTag;
  using elem = A;
};
template <class X, class A>
struct TagOf<std::pair<X, A>> {
  using type = PairTag<X>;
  using elem = A;
};
template <class R, class A>
struct TagOf<std::function<A(R)>> {
  using type = FunctionTag<R>;
  using elem = A;
};
template <class K, class V, class C>
struct TagOf<std::map<K, V, C>> {
  using type = MapTag<K>;
  using elem = V;
};
template <class K, class C>
struct TagOf<std::set<K, C>> {
  using type = SetTag;
  using elem = K;
};

// Binary type constructors: `apply2<A, B>`; `TagOf2` names a type's binary tag and its two
// element types (`first`, `second`).
template <class T>
struct TagOf2 {};

struct Pair2Tag {
  template <class A, class B>
  using apply2 = std::pair<A, B>;
};
template <class A, class B>
struct TagOf2<std::pair<A, B>> {
  using type = Pair2Tag;
  using first = A;
  using second = B;
};
struct Either2Tag {
  template <class A, class B>
  using apply2 = Either<A, B>;
};
template <class A, class B>
struct TagOf2<Either<A, B>> {
  using type = Either2Tag;
  using first = A;
  using second = B;
};
template <class T>
using tagOf2 = typename TagOf2<std::remove_cvref_t<T>>::type;
// A binary tag applied to two element types.
template <class P, class A, class B>
using Apply2 = typename P::template apply2<A, B>;

}  // namespace platform
