#pragma once
// Run-time type representations of the transformers and the co-Kleisli arrow.
//
// Each type has its type constructor and the promoted constructor of its one data
// constructor (the constructor's name with a leading quote), made once on first use:
// "EnvT", "StoreT", "TracedT" of the transformer modules and "Cokleisli" of
// "Control.Comonad". A transformer type applied to its arguments is represented as its
// constructor applied in turn to the representations of the arguments (the comonad argument
// is a type-constructor tag, represented by its constructor), when each has one. `Identity`,
// the comonad under the plain environment, store and traced comonads, is represented here as
// "Identity" of "Data.Functor.Identity".
#include <platform/Data/Functor/Identity.hpp>
#include <platform/Data/Typeable.hpp>

namespace contexo {

template <class E, class W, class A>
struct EnvT;
template <class S, class W, class A>
struct StoreT;
template <class M, class W, class A>
struct TracedT;
template <class W, class A, class B>
struct Cokleisli;

const platform::TyCon& envTTyCon();
const platform::TyCon& envTPromotedTyCon();
const platform::TyCon& storeTTyCon();
const platform::TyCon& storeTPromotedTyCon();
const platform::TyCon& tracedTTyCon();
const platform::TyCon& tracedTPromotedTyCon();
const platform::TyCon& cokleisliTyCon();
const platform::TyCon& cokleisliPromotedTyCon();

namespace detail {
const platform::TyCon& identityTyCon();
template <class... Args>
platform::TypeRep appliedTo(const platform::TyCon& con) {
  platform::TypeRep r = platform::mkTrCon(con, {});
  ((r = platform::mkTrApp(r, platform::typeRep<Args>())), ...);
  return r;
}
}  // namespace detail

}  // namespace contexo

namespace platform {

template <>
struct Typeable<IdentityTag> {
  static TypeRep typeRep() { return mkTrCon(contexo::detail::identityTyCon(), {}); }
};
template <HasTypeRep E, HasTypeRep W, HasTypeRep A>
struct Typeable<contexo::EnvT<E, W, A>> {
  static TypeRep typeRep() { return contexo::detail::appliedTo<E, W, A>(contexo::envTTyCon()); }
};
template <HasTypeRep S, HasTypeRep W, HasTypeRep A>
struct Typeable<contexo::StoreT<S, W, A>> {
  static TypeRep typeRep() { return contexo::detail::appliedTo<S, W, A>(contexo::storeTTyCon()); }
};
template <HasTypeRep M, HasTypeRep W, HasTypeRep A>
struct Typeable<contexo::TracedT<M, W, A>> {
  static TypeRep typeRep() { return contexo::detail::appliedTo<M, W, A>(contexo::tracedTTyCon()); }
};
template <HasTypeRep W, HasTypeRep A, HasTypeRep B>
struct Typeable<contexo::Cokleisli<W, A, B>> {
  static TypeRep typeRep() { return contexo::detail::appliedTo<W, A, B>(contexo::cokleisliTyCon()); }
};

}  // namespace platform
