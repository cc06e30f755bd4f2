#pragma once
// Type-equality deciders for two types given through their type representations.
#include <coreshim/Type/Reflection/Compat.hpp>

namespace coreshim {

template <class A, class B>
platform::Either<Refutation<HRefl>, HRefl> hdecT() {
  return decTypeRep(platform::typeRep<A>(), platform::typeRep<B>());
}

// decTypeRep converted to homogeneous proofs: a refutation of Refl applies the
// heterogeneous one to HRefl.
template <class A, class B>
platform::Either<Refutation<Refl>, Refl> decT() {
  using R = platform::Either<Refutation<Refl>, Refl>;
  auto d = hdecT<A, B>();
  if (d.isRight()) return R::right(Refl{});
  Refutation<HRefl> r = d.leftValue();
  return R::left(Refutation<Refl>([r](const Refl&) { return r(HRefl{}); }));
}

}  // namespace coreshim
