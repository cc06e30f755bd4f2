#pragma once
// `Assoc<P>`: regrouping a nested value of a two-parameter type constructor P (a binary
// tag, see platform/Data/Kind.hpp) between the left-nested and the right-nested form.
//
// The implementation for a tag is the specialisation `Assoc<P>`; it inherits
// `AssocBase<P>` and its members are, in this order:
//   `Bifunctor`  the platform's `Bifunctor<P>` implementation (the superclass);
//   `assoc`      P (P a b) c  ->  P a (P b c);
//   `unassoc`    P a (P b c)  ->  P (P a b) c.
// There are no defaults: an implementation gives both operations. Another library adds an
// implementation for its own tag the same way.
//
// Implementations here: pairs (`Pair2Tag`), `Either` (`Either2Tag`) and `Const`
// (`Const2Tag`). Components are copied, never looked into, so a `Lazy` component stays
// unevaluated.
#include <utility>

#include <platform/Data/Bifunctor.hpp>
#include <platform/Data/Either.hpp>
#include <platform/Data/Functor/Const.hpp>
#include <platform/Data/Kind.hpp>

namespace regroup {

template <class P>
struct Assoc {};

template <class P>
struct AssocBase {
  static constexpr bool isInstance = true;
  using Bifunctor = platform::Bifunctor<P>;
  static_assert(Bifunctor::isInstance, "an Assoc implementation needs a Bifunctor implementation of the same tag");
};

template <class P>
concept AssocInstance = requires { requires Assoc<P>::isInstance; };

template <class T>
auto assoc(const T& t) {
  return Assoc<platform::tagOf2<T>>::assoc(t);
}
template <class T>
auto unassoc(const T& t) {
  return Assoc<platform::tagOf2<T>>::unassoc(t);
}

// ((a, b), c) <-> (a, (b, c))
template <>
struct Assoc<platform::Pair2Tag> : AssocBase<platform::Pair2Tag> {
  template <class A, class B, class C>
  static std::pair<A, std::pair<B, C>> assoc(const std::pair<std::pair<A, B>, C>& p) {
    return {p.first.first, {p.first.second, p.second}};
  }
  template <class A, class B, class C>
  static std::pair<std::pair<A, B>, C> unassoc(const std::pair<A, std::pair<B, C>>& p) {
    return {{p.first, p.second.first}, p.second.second};
  }
};

// Left (Left a) -> Left a, Left (Right b) -> Right (Left b), Right c -> Right (Right c),
// and back.
template <>
struct Assoc<platform::Either2Tag> : AssocBase<platform::Either2Tag> {
  template <class A, class B, class C>
  static platform::Either<A, platform::Either<B, C>> assoc(const platform::Either<platform::Either<A, B>, C>& e) {
    using Inner = platform::Either<B, C>;
    using R = platform::Either<A, Inner>;
    if (e.isRight()) return R::right(Inner::right(e.rightValue()));
    const auto& ab = e.leftValue();
    if (ab.isLeft()) return R::left(ab.leftValue());
    return R::right(Inner::left(ab.rightValue()));
  }
  template <class A, class B, class C>
  static platform::Either<platform::Either<A, B>, C> unassoc(const platform::Either<A, platform::Either<B, C>>& e) {
    using Inner = platform::Either<A, B>;
    using R = platform::Either<Inner, C>;
    if (e.isLeft()) return R::left(Inner::left(e.leftValue()));
    const auto& bc = e.rightValue();
    if (bc.isRight()) return R::right(bc.rightValue());
    return R::left(Inner::right(bc.leftValue()));
  }
};

// Const (Const a b) c and Const a (Const b c) hold the same value.
template <>
struct Assoc<platform::Const2Tag> : AssocBase<platform::Const2Tag> {
  template <class A, class B, class C>
  static platform::Const<A, platform::Const<B, C>> assoc(const platform::Const<platform::Const<A, B>, C>& c) {
    return {c.getConst.getConst};
  }
  template <class A, class B, class C>
  static platform::Const<platform::Const<A, B>, C> unassoc(const platform::Const<A, platform::Const<B, C>>& c) {
    return {{c.getConst}};
  }
};

}  // namespace regroup
